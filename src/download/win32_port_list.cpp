// The serial ports of Windows: the COM ports of the system's device list with what each one
// is, and COM N's name.

#include <windows.h>

#include <initguid.h>

#include <cfgmgr32.h>
#include <devguid.h>
#include <devpkey.h>
#include <setupapi.h>

#include <algorithm>
#include <charconv>
#include <functional>

#include "base/win32_text.h"
#include "download/port_descriptions.h"
#include "download/port_settings.h"

namespace zepbc::download {

namespace {

using base::win32::Utf8FromWide;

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
  return Utf8FromWide(name);
}

// Calls `visit` for every present COM port of the device list, with its name.
void ForEachComPort(const std::function<void(HDEVINFO, SP_DEVINFO_DATA&, const std::string&)>& visit) {
  HDEVINFO devices = ::SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
  if (devices == INVALID_HANDLE_VALUE) return;
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  for (DWORD index = 0; ::SetupDiEnumDeviceInfo(devices, index, &device); ++index) {
    const std::string name = PortNameOf(devices, device);
    if (name.starts_with("COM")) visit(devices, device, name);
  }
  ::SetupDiDestroyDeviceInfoList(devices);
}

std::string RegistryText(HDEVINFO devices, SP_DEVINFO_DATA& device, DWORD property) {
  wchar_t text[256] = {};
  if (!::SetupDiGetDeviceRegistryPropertyW(devices, &device, property, nullptr, reinterpret_cast<BYTE*>(text),
                                           sizeof text - sizeof text[0], nullptr)) {
    return {};
  }
  return Utf8FromWide(text);
}

// What the device says it is on its bus ("FT232R USB UART"), else the driver's description.
std::string ProductOf(HDEVINFO devices, SP_DEVINFO_DATA& device) {
  wchar_t text[256] = {};
  DEVPROPTYPE type = 0;
  if (::SetupDiGetDevicePropertyW(devices, &device, &DEVPKEY_Device_BusReportedDeviceDesc, &type,
                                  reinterpret_cast<BYTE*>(text), sizeof text - sizeof text[0], nullptr, 0) &&
      type == DEVPROP_TYPE_STRING) {
    return Utf8FromWide(text);
  }
  return RegistryText(devices, device, SPDRP_DEVICEDESC);
}

// A USB device's serial number: the last part of its instance id, of the device or its parent
// ("A50285BI" of USB\VID_0403&PID_6001\A50285BI); none where Windows made that part up (it
// has an "&").
std::string SerialNumberOf(const SP_DEVINFO_DATA& device) {
  for (DEVINST instance = device.DevInst, level = 0; level < 2; ++level) {
    wchar_t id[MAX_DEVICE_ID_LEN] = {};
    if (::CM_Get_Device_IDW(instance, id, MAX_DEVICE_ID_LEN, 0) != CR_SUCCESS) return {};
    const std::wstring_view text = id;
    if (text.starts_with(L"USB\\")) {
      const std::wstring_view last = text.substr(text.rfind(L'\\') + 1);
      return last.find(L'&') == std::wstring_view::npos ? Utf8FromWide(last) : std::string();
    }
    DEVINST parent = 0;
    if (::CM_Get_Parent(&parent, instance, 0) != CR_SUCCESS) return {};
    instance = parent;
  }
  return {};
}

}  // namespace

std::string ComPortDevice(unsigned number) { return "COM" + std::to_string(number); }

std::vector<std::filesystem::path> ListSerialDevices(const std::filesystem::path&, const std::filesystem::path&) {
  std::vector<std::string> names;
  ForEachComPort([&](HDEVINFO, SP_DEVINFO_DATA&, const std::string& name) { names.push_back(name); });
  std::ranges::sort(names, [](const std::string& a, const std::string& b) {
    return std::pair(ComNumber(a), a) < std::pair(ComNumber(b), b);
  });
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return {names.begin(), names.end()};
}

// "MAKER PRODUCT (SERIAL)" as on Linux ("FTDI FT232R USB UART (A50285BI)"); the folder is not
// used on Windows.
std::string DescribeSerialDevice(const std::filesystem::path&, const std::string& deviceName) {
  std::string description;
  ForEachComPort([&](HDEVINFO devices, SP_DEVINFO_DATA& device, const std::string& name) {
    if (name != deviceName || !description.empty()) return;
    const std::string maker = RegistryText(devices, device, SPDRP_MFG);
    const std::string product = ProductOf(devices, device);
    description = maker;
    if (!product.empty()) description += (description.empty() ? "" : " ") + product;
    if (const std::string serial = SerialNumberOf(device); !serial.empty()) description += " (" + serial + ")";
  });
  return description;
}

}  // namespace zepbc::download
