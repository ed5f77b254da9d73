/*
 * Translates the chosen port settings into line settings and a device path. An index outside its
 * list falls back to a default instead of failing; only COM port 0 or an empty field is a failure,
 * and DeviceOfPort replaces even that with the text as given.
 */
#include "download/port_settings.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <system_error>

namespace zepbc::download {

namespace {

constexpr std::uint32_t kFallbackLineRate = 38400;

constexpr int kFlowHardware = 1;
constexpr int kFlowXonXoff = 2;

std::optional<unsigned> ParseNumber(std::string_view text) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number that fits: "3a" stops early and "-1" has no digit first, so
  // DevicePathForPort takes both as device paths.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::uint32_t LineBaudRate(int baudIndex) {
  if (baudIndex < 0 || baudIndex >= static_cast<int>(std::size(kDownloadRates))) return kFallbackLineRate;
  return kDownloadRates[baudIndex].baudRate;
}

LineSettings LineSettingsFor(const DownloadPortSettings& settings) {
  LineSettings line;
  line.baudRate = LineBaudRate(settings.baudIndex);
  line.dataBits = settings.dataBitsIndex == 0 ? 7 : 8;
  line.parity = settings.parityIndex == 1 ? Parity::kOdd : settings.parityIndex == 2 ? Parity::kEven : Parity::kNone;
  line.ctsOutputFlow = settings.flowControlIndex == kFlowHardware;
  line.xonXoffOutput = settings.flowControlIndex == kFlowXonXoff;
  return line;
}

base::Result<std::string> DevicePathForPort(std::string_view port) {
  const base::Failure noDevice{std::string(kNoComPortZero)};
  if (port.empty()) return noDevice;  // an empty port field is COM port 0
  const std::optional<unsigned> number = ParseNumber(port);
  if (!number) return std::string(port);
  // ComPortDevice counts from 1; on POSIX systems it subtracts 1, which would wrap around for 0.
  if (*number == 0) return noDevice;
  return ComPortDevice(*number);
}

std::string DeviceOfPort(std::string_view port) { return DevicePathForPort(port).value_or(std::string(port)); }

}  // namespace zepbc::download
