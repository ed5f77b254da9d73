#pragma once

// Set-up of a serial infrared transceiver: find the rate it listens at by probing, then tell
// it to switch to the download rate. It takes commands while RTS is off and passes data
// through while RTS is on.

#include <cstdint>

#include "download/notices.h"
#include "download/protocol.h"
#include "download/serial_link.h"
#include "download/serial_port.h"

namespace zepbc::download {

inline constexpr std::uint8_t kIrProbe = 0x0F;       // echoed by the transceiver
inline constexpr std::uint8_t kIrChooseRate = 0x07;  // announces the rate digit
inline constexpr std::uint8_t kIrEndCommands = 'Q';
// The transceiver's rate is not known beforehand: tried in this order.
inline constexpr std::uint32_t kIrProbeRates[] = {9600, 38400, 115200, 57600, 19200};
// Every step gives the transceiver this long.
inline constexpr Milliseconds kIrSettleTime{100};

struct IrRate {
  std::uint32_t baudRate;
  char digit;
};

// The rate and command digit of a baud index; an index outside the list gives 9600.
IrRate IrRateFor(int baudIndex);

// Probes, switches the transceiver to the rate of `baudIndex` and leaves in `line` the
// setting the driver applies next: that rate, 8 data bits, no parity, no flow control, RTS
// and DTR on. Shows its message when no rate answers.
Outcome IrSetup(SerialLink& link, DownloadUi& ui, int baudIndex, LineSettings& line);

// Whether the transceiver echoes a probe at `baudRate` (nothing when cancelled); `line`
// keeps the rate.
std::optional<bool> IrProbe(SerialLink& link, LineSettings& line, std::uint32_t baudRate);

}  // namespace zepbc::download
