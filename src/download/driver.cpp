#include "download/driver.h"

#include <optional>
#include <string>
#include <vector>

#include "codegen/object_reader.h"
#include "download/ir_transceiver.h"
#include "download/protocol.h"
#include "download/serial_link.h"

namespace zepbc::download {

namespace {

bool OpenPort(const DownloadJob& job, const DownloadServices& services) {
  const base::Result<std::string> device = DevicePathForPort(job.portSettings.device);
  if (!device.ok()) {
    services.ui.Show(kCantOpenPort, device.message());
    return false;
  }
  if (const base::Status opened = services.port.Open(*device); !opened.ok()) {
    services.ui.Show(kCantOpenPort, opened.message());
    return false;
  }
  return true;
}

// Sets the line up for the attempts: from the port settings, or through the transceiver.
Outcome ConfigureLine(const DownloadJob& job, const DownloadServices& services, SerialLink& link) {
  LineSettings line = LineSettingsFor(job.portSettings);
  if (job.portSettings.viaIrTransceiver) {
    if (const Outcome setup = IrSetup(link, services.ui, job.portSettings.baudIndex, line);
        setup != Outcome::kSucceeded) {
      return setup;
    }
  }
  if (const base::Status applied = services.port.Apply(line); !applied.ok()) {
    services.ui.Show(kCantSetLine, applied.message());
    return Outcome::kFailed;
  }
  return Outcome::kSucceeded;
}

Outcome RunAttempts(const DownloadJob& job, const DownloadServices& services, SerialLink& link,
                    std::span<const ObjectFrame> frames) {
  const AttemptInput input{job.settingsBlock, job.objectProgram, frames};
  for (;;) {
    const Outcome attempt = RunAttempt(link, services.ui, input);
    if (attempt != Outcome::kFailed) return attempt;
    if (services.cancel.IsCancelled()) return Outcome::kCancelled;
    if (!services.ui.Ask(kRetryQuestion)) return Outcome::kFailed;
    services.ui.AwaitTerminal();
  }
}

DownloadResult ResultOf(Outcome outcome) {
  switch (outcome) {
    case Outcome::kSucceeded:
      return DownloadResult::kSucceeded;
    case Outcome::kCancelled:
      return DownloadResult::kCancelled;
    case Outcome::kFailed:
      break;
  }
  return DownloadResult::kFailed;
}

}  // namespace

DownloadResult RunDownload(const DownloadJob& job, const DownloadServices& services) {
  // A terminal gets only what the object-program reader accepts, checked before the port is
  // opened; the reader names what is wrong.
  const base::Result<codegen::ObjectProgram> read = codegen::ReadObjectProgram(job.objectProgram);
  if (!read.ok()) {
    services.ui.Show(kObjectProgramDamaged, read.message());
    return DownloadResult::kDamagedProgram;
  }
  const std::optional<std::vector<ObjectFrame>> frames = PlanObjectFrames(job.objectProgram);
  if (!frames) {
    services.ui.Show(kObjectProgramDamaged, {});
    return DownloadResult::kDamagedProgram;
  }
  if (!OpenPort(job, services)) return DownloadResult::kFailed;
  services.ui.AwaitTerminal();
  SerialLink link(services.port, services.clock, services.cancel);
  Outcome outcome = ConfigureLine(job, services, link);
  // A set-up that failed closes the port as it is; after the attempts, or a cancellation,
  // what the terminal sent last is cleared first.
  const bool clearInput = outcome != Outcome::kFailed;
  if (outcome == Outcome::kSucceeded) outcome = RunAttempts(job, services, link, *frames);
  if (clearInput) services.port.PurgeInput();
  services.port.Close();
  if (outcome == Outcome::kCancelled) services.ui.Show(kDownloadCancelled, {});
  return ResultOf(outcome);
}

}  // namespace zepbc::download
