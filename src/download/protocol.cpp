/*
 * Runs one download attempt as a chain of write-and-answer steps over the SerialLink. RunAttempt
 * does the handshake first, because the terminal's answer sets checksumMode_, which fixes both the
 * form of the later frames and how often they may be sent. Transfer then sends the settings block,
 * the planned frames and the end mark, stopping at the first step that does not succeed. An absent
 * response means cancellation and becomes kCancelled; silence arrives as an empty string and
 * counts as an answer.
 */
#include "download/protocol.h"

#include <optional>
#include <string>
#include <vector>

namespace zepbc::download {

namespace {

// Closes the progress window however the transfer ends.
class ProgressWindow {
 public:
  explicit ProgressWindow(DownloadUi& ui) : ui_(ui) { ui_.OpenProgress(); }
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;
  ~ProgressWindow() { ui_.CloseProgress(); }

 private:
  DownloadUi& ui_;
};

class Attempt {
 public:
  Attempt(SerialLink& link, DownloadUi& ui) : link_(link), ui_(ui) {}

  Outcome Handshake();
  Outcome Transfer(const AttemptInput& input);

 private:
  Outcome Confirm();
  Outcome SendFrame(std::span<const std::uint8_t> bytes);

  SerialLink& link_;
  DownloadUi& ui_;
  bool checksumMode_ = false;  // decided by the terminal's answer to the handshake
};

Outcome Attempt::Handshake() {
  // Anything but the two known answers, silence included, uses up one request; the notice appears
  // only after the last.
  for (int request = 0; request < kHandshakeRequests; ++request) {
    const std::optional<std::string> response = link_.WriteRaw(kHandshakeRequest);
    if (!response) return Outcome::kCancelled;
    if (*response == kAccepted) {
      checksumMode_ = false;
      return Outcome::kSucceeded;
    }
    if (*response == kChecksumAnswer) {
      checksumMode_ = true;
      return Confirm();
    }
  }
  ui_.Show(kTerminalNotReady, {});
  return Outcome::kFailed;
}

// Only "NAK" refuses the confirmation; any other answer, silence included, accepts it.
Outcome Attempt::Confirm() {
  for (int send = 0; send < kConfirmationSends; ++send) {
    const std::optional<std::string> response = link_.WriteRaw(kConfirmation);
    if (!response) return Outcome::kCancelled;
    if (*response != kRefused) return Outcome::kSucceeded;
  }
  ui_.Show(kCommunicationError, {});
  return Outcome::kFailed;
}

Outcome Attempt::SendFrame(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> frame(bytes.begin(), bytes.end());
  // The checksum is added once, before the loop, so a resend carries identical bytes. For the
  // bytes 1, 2, 3 the sum is 6 and the added byte 249.
  if (checksumMode_) frame.push_back(FrameChecksum(bytes));
  const int sends = checksumMode_ ? kChecksumFrameSends : kPlainFrameSends;
  for (int send = 0; send < sends; ++send) {
    const std::optional<std::string> response = link_.WriteRaw(frame);
    if (!response) return Outcome::kCancelled;
    if (*response == kAccepted) return Outcome::kSucceeded;
  }
  ui_.Show(kFrameRefused, {});
  return Outcome::kFailed;
}

Outcome Attempt::Transfer(const AttemptInput& input) {
  const SettingsBlockResult settings = input.settingsBlock.Obtain();
  if (!settings.ok()) {
    ui_.Show(settings.failure(), {});
    return Outcome::kFailed;
  }
  if (const Outcome sent = SendFrame(settings->Bytes()); sent != Outcome::kSucceeded) return sent;

  const std::size_t fileSize = input.objectProgram.size();
  std::size_t progress = 0;
  for (const ObjectFrame& frame : input.frames) {
    const Outcome sent = SendFrame(input.objectProgram.subspan(frame.offset, frame.size));
    if (sent != Outcome::kSucceeded) return sent;
    // The counter holds the bytes sent; the bar follows after every block only.
    progress += frame.size;
    // Whole percent, rounded down: 300 of 900 bytes gives 33. Multiplying first matters, since
    // progress / fileSize alone would stay 0 until the last byte.
    if (frame.movesProgress) ui_.SetProgress(static_cast<int>(progress * 100 / fileSize));
  }

  const std::optional<std::string> response = link_.WriteRaw(kEndMark);
  if (!response) return Outcome::kCancelled;
  // A matching start is enough here, while the answer to a frame must equal kAccepted exactly.
  return response->starts_with(kAccepted) ? Outcome::kSucceeded : Outcome::kFailed;
}

}  // namespace

Outcome RunAttempt(SerialLink& link, DownloadUi& ui, const AttemptInput& input) {
  link.port().SetTimeouts(WriteTimeouts{});
  Attempt attempt(link, ui);
  if (const Outcome handshake = attempt.Handshake(); handshake != Outcome::kSucceeded) return handshake;
  Outcome transferred = Outcome::kFailed;
  {
    // The inner scope closes the window before the completion notice is shown, whichever way
    // Transfer returns.
    ProgressWindow progress(ui);
    transferred = attempt.Transfer(input);
  }
  if (transferred == Outcome::kSucceeded) ui.Show(kDownloadComplete, {});
  return transferred;
}

}  // namespace zepbc::download
