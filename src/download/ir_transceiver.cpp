#include "download/ir_transceiver.h"

#include <array>
#include <iterator>

#include "download/port_settings.h"

namespace zepbc::download {

namespace {

constexpr IrRate kFallbackIrRate{9600, '2'};

// Applies `line` with RTS as given; the transceiver's set-up takes no notice of a refusal,
// the driver's own apply afterwards reports it.
void ApplyWithRts(SerialLink& link, LineSettings& line, bool rtsOn) {
  line.rtsOn = rtsOn;
  static_cast<void>(link.port().Apply(line));
}

void WriteCommand(SerialLink& link, std::uint8_t command) {
  const std::array<std::uint8_t, 1> bytes{command};
  link.WritePlain(bytes);
}

// One read that returns at once decides; only a read the system reports as failed is
// repeated, until the settle time is over.
std::optional<bool> ReadProbeEcho(SerialLink& link) {
  const Clock::TimePoint end = link.clock().Now() + kIrSettleTime;
  for (;;) {
    std::array<std::uint8_t, 1> echo{};
    const ReadResult read = link.port().Read(echo, Milliseconds{0});
    if (!read.failed) return read.count == 1 && echo[0] == kIrProbe;
    if (link.clock().Now() >= end) return false;
    if (!link.Wait(Milliseconds{10})) return std::nullopt;
  }
}

}  // namespace

IrRate IrRateFor(int baudIndex) {
  if (baudIndex < 0 || baudIndex >= static_cast<int>(std::size(kDownloadRates))) return kFallbackIrRate;
  return {kDownloadRates[baudIndex].baudRate, kDownloadRates[baudIndex].irDigit};
}

std::optional<bool> IrProbe(SerialLink& link, LineSettings& line, std::uint32_t baudRate) {
  line.baudRate = baudRate;
  ApplyWithRts(link, line, false);
  if (!link.Wait(kIrSettleTime)) return std::nullopt;
  WriteCommand(link, kIrProbe);
  if (!link.Wait(kIrSettleTime)) return std::nullopt;
  const std::optional<bool> answered = ReadProbeEcho(link);
  if (!answered) return std::nullopt;
  ApplyWithRts(link, line, true);
  if (!link.Wait(kIrSettleTime)) return std::nullopt;
  return answered;
}

Outcome IrSetup(SerialLink& link, DownloadUi& ui, int baudIndex, LineSettings& line) {
  line = LineSettings{};  // 38400, 8 data bits, no parity, one stop bit, no flow control
  link.port().SetTimeouts(WriteTimeouts{});
  line.dtrOn = true;
  ApplyWithRts(link, line, true);
  if (!link.Wait(kIrSettleTime)) return Outcome::kCancelled;

  bool found = false;
  for (const std::uint32_t rate : kIrProbeRates) {
    const std::optional<bool> answered = IrProbe(link, line, rate);
    if (!answered) return Outcome::kCancelled;
    if (*answered) {
      found = true;
      break;
    }
  }
  if (!found) {
    ui.Show(kIrNotConfigured, {});
    return Outcome::kFailed;
  }

  ApplyWithRts(link, line, false);
  if (!link.Wait(kIrSettleTime)) return Outcome::kCancelled;
  WriteCommand(link, kIrChooseRate);
  if (!link.Wait(kIrSettleTime)) return Outcome::kCancelled;
  // The digit still goes out at the probed rate; the new rate is applied with RTS on.
  const IrRate target = IrRateFor(baudIndex);
  WriteCommand(link, static_cast<std::uint8_t>(target.digit));
  if (!link.Wait(kIrSettleTime)) return Outcome::kCancelled;
  WriteCommand(link, kIrEndCommands);
  if (!link.Wait(kIrSettleTime)) return Outcome::kCancelled;
  line.baudRate = target.baudRate;
  ApplyWithRts(link, line, true);
  if (!link.Wait(kIrSettleTime)) return Outcome::kCancelled;

  line.dataBits = 8;
  line.parity = Parity::kNone;
  line.ctsOutputFlow = false;
  line.xonXoffOutput = false;
  return Outcome::kSucceeded;
}

}  // namespace zepbc::download
