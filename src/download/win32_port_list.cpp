// The serial ports of Windows: the COM ports the system's device list has, and COM N's name.

#include <windows.h>

#include <initguid.h>

#include <devguid.h>
#include <setupapi.h>

#include <algorithm>
#include <charconv>

#include "base/win32_text.h"
#include "download/port_settings.h"

namespace zepbc::download {

namespace {

// The number of "COMn"; ports with other names sort after every numbered one.
unsigned ComNumber(const std::string& name) {
  unsigned number = ~0U;
  if (name.size() > 3) std::from_chars(name.data() + 3, name.data() + name.size(), number);
  return number;
}

// The port name ("COM5") a device's own registry key holds.
std::string PortNameOf(HDEVINFO devices, SP_DEVINFO_DATA& device) {
  HKEY key = ::SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
  if (key == INVALID_HANDLE_VALUE) return {};
  wchar_t name[64] = {};
  DWORD size = sizeof name - sizeof name[0];
  DWORD type = 0;
  const LSTATUS read = ::RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(name), &size);
  ::RegCloseKey(key);
  if (read != ERROR_SUCCESS || type != REG_SZ) return {};
  return base::win32::Utf8FromWide(name);
}

}  // namespace

std::string ComPortDevice(unsigned number) { return "COM" + std::to_string(number); }

std::vector<std::filesystem::path> ListSerialDevices(const std::filesystem::path&, const std::filesystem::path&) {
  std::vector<std::string> names;
  HDEVINFO devices = ::SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
  if (devices != INVALID_HANDLE_VALUE) {
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD index = 0; ::SetupDiEnumDeviceInfo(devices, index, &device); ++index) {
      std::string name = PortNameOf(devices, device);
      if (name.starts_with("COM")) names.push_back(std::move(name));
    }
    ::SetupDiDestroyDeviceInfoList(devices);
  }
  std::ranges::sort(names, [](const std::string& a, const std::string& b) {
    return std::pair(ComNumber(a), a) < std::pair(ComNumber(b), b);
  });
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return {names.begin(), names.end()};
}

}  // namespace zepbc::download
