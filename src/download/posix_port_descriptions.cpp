// What a serial device is, from the kernel's sysfs tree.

#include "download/port_descriptions.h"

#include <fstream>
#include <optional>
#include <system_error>

namespace zepbc::download {

namespace {

namespace fs = std::filesystem;

// A sysfs attribute is one short line; a missing or empty one gives "".
std::string Attribute(const fs::path& folder, const char* name) {
  std::ifstream file(folder / name);
  std::string value;
  std::getline(file, value);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\r')) value.pop_back();
  return value;
}

// The USB device folder above a tty's device link: the first folder upwards that carries a
// vendor id (the interface and the usb-serial port folders below it do not).
std::optional<fs::path> UsbDeviceFolder(const fs::path& ttyClassDirectory, const std::string& deviceName) {
  std::error_code error;
  fs::path folder = fs::canonical(ttyClassDirectory / deviceName / "device", error);
  if (error) return std::nullopt;
  // The walk ends at the tree's root; a handful of levels is all a USB tree has.
  for (int level = 0; level < 8 && folder.has_relative_path(); ++level, folder = folder.parent_path()) {
    if (fs::exists(folder / "idVendor", error)) return folder;
  }
  return std::nullopt;
}

}  // namespace

std::string DescribeSerialDevice(const fs::path& ttyClassDirectory, const std::string& deviceName) {
  const std::optional<fs::path> usb = UsbDeviceFolder(ttyClassDirectory, deviceName);
  if (!usb) return {};
  std::string manufacturer = Attribute(*usb, "manufacturer");
  std::string product = Attribute(*usb, "product");
  std::string description;
  if (manufacturer.empty() && product.empty()) {
    description = Attribute(*usb, "idVendor") + ":" + Attribute(*usb, "idProduct");
  } else {
    description = manufacturer;
    if (!product.empty()) description += (description.empty() ? "" : " ") + product;
  }
  if (const std::string serial = Attribute(*usb, "serial"); !serial.empty()) description += " (" + serial + ")";
  return description;
}

}  // namespace zepbc::download
