// Port descriptions from a faked sysfs tree laid out as the kernel lays out USB serial
// adapters: a usb-serial port (ttyUSB) two folders below its USB device, an ACM modem one
// below, a built-in UART with no USB device at all.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cli/ports_command.h"
#include "download/port_descriptions.h"

namespace zepbc::download {
namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary root holding dev and class/tty. The tests pass these two
// folders to the functions they check, so the ports of the machine running them play no part.
class FakeSysfs : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X in place and returns the same buffer, so it needs a writable,
    // null-terminated string; root_ takes its own copy before pattern goes out of scope.
    std::string pattern = (fs::temp_directory_path() / "zepbc-sysfs-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    fs::create_directories(root_ / "dev");
    fs::create_directories(root_ / "class/tty");
  }
  // remove_all deletes the device links themselves and does not follow them.
  void TearDown() override { fs::remove_all(root_); }

  // Ends the text with a newline, which the expected descriptions lack, so whatever reads an
  // attribute has to drop it. The parent folder must exist already, because ofstream creates none.
  static void Write(const fs::path& file, const std::string& text) { std::ofstream(file) << text << '\n'; }

  // A USB device folder with the given attributes ("" leaves one out).
  fs::path UsbDevice(const std::string& name, const std::string& manufacturer, const std::string& product,
                     const std::string& serial) {
    const fs::path folder = root_ / "devices/pci0000:00/usb1" / name;
    fs::create_directories(folder);
    // Both ids are the same for each device, so one without any strings is described as 0403:6001.
    Write(folder / "idVendor", "0403");
    Write(folder / "idProduct", "6001");
    if (!manufacturer.empty()) Write(folder / "manufacturer", manufacturer);
    if (!product.empty()) Write(folder / "product", product);
    if (!serial.empty()) Write(folder / "serial", serial);
    return folder;
  }

  // /dev/NAME and its class folder, whose device link points at `deviceFolder`.
  void Tty(const std::string& name, const fs::path& deviceFolder, const std::string& type = "") {
    Write(root_ / "dev" / name, "");
    const fs::path classFolder = root_ / "class/tty" / name;
    fs::create_directories(classFolder);
    // Also creates the folders between the USB device and the link's target, so that the link
    // resolves and the search can climb from it.
    fs::create_directories(deviceFolder);
    fs::create_directory_symlink(deviceFolder, classFolder / "device");
    if (!type.empty()) Write(classFolder / "type", type);
  }

  fs::path root_;
};

TEST_F(FakeSysfs, NamesMakerProductAndSerialOfUsbAdapters) {
  // The link ends in 1-1/1-1:1.0/ttyUSB0, two folders below the ids, while ttyACM0's ends one
  // below; both have to lead to the USB device.
  const fs::path ftdi = UsbDevice("1-1", "FTDI", "FT232R USB UART", "A50285BI");
  Tty("ttyUSB0", ftdi / "1-1:1.0/ttyUSB0");
  const fs::path acm = UsbDevice("1-2", "", "", "");
  Tty("ttyACM0", acm / "1-2:1.0");
  const fs::path modem = UsbDevice("1-3", "", "Modem", "");
  Tty("ttyACM1", modem / "1-3:1.0");
  // No folder above this one holds USB ids, so the port is listed with an empty description.
  Tty("ttyS0", root_ / "devices/platform/serial8250/ttyS0", "4");
  Tty("ttyS1", root_ / "devices/platform/serial8250/ttyS1", "0");  // no UART: not listed

  struct Row {
    const char* device;
    const char* description;
  };
  // The order counts as well: ttyUSB, then ttyACM, then ttyS, which is not alphabetical.
  const Row expected[] = {
      {"ttyUSB0", "FTDI FT232R USB UART (A50285BI)"},
      {"ttyACM0", "0403:6001"},
      {"ttyACM1", "Modem"},
      {"ttyS0", ""},
  };
  const auto devices = DescribeSerialDevices(root_ / "dev", root_ / "class/tty");
  // Stops here on a wrong count, since a longer list would make the loop read past the end of
  // expected.
  ASSERT_EQ(devices.size(), std::size(expected));
  for (std::size_t i = 0; i < devices.size(); ++i) {
    SCOPED_TRACE(expected[i].device);
    EXPECT_EQ(devices[i].device, root_ / "dev" / expected[i].device);
    EXPECT_EQ(devices[i].description, expected[i].description);
  }

  std::string outText, errText;
  cli::TextOutput out(outText), err(errText);
  cli::CommandIo io{out, err};
  // The same tree through the command: two blanks part device and description, and a port without
  // a description ends right after its path.
  EXPECT_EQ(cli::ListPorts(io, root_ / "dev", root_ / "class/tty"), 0);
  const std::string dev = (root_ / "dev").string();
  EXPECT_EQ(outText, dev + "/ttyUSB0  FTDI FT232R USB UART (A50285BI)\n" + dev + "/ttyACM0  0403:6001\n" + dev +
                           "/ttyACM1  Modem\n" + dev + "/ttyS0\n");
  EXPECT_EQ(errText, "");
}

// A port as typed keeps its words; the description is the device's it names.
TEST_F(FakeSysfs, APortIsDescribedByTheDeviceItNames) {
  Tty("ttyUSB1", UsbDevice("1-4", "FTDI", "FT232R USB UART", "B1") / "1-4:1.0/ttyUSB1");
  // COM1 is ttyS0, one number lower, so a USB product behind that name gives the lookup of "1"
  // something to find.
  Tty("ttyS0", UsbDevice("1-5", "", "Serial Bridge", "") / "1-5:1.0");
  const fs::path classes = root_ / "class/tty";
  const SerialDeviceInfo usb = DescribePort("/dev/ttyUSB1", classes);
  EXPECT_EQ(usb.device, "/dev/ttyUSB1");
  EXPECT_EQ(usb.description, "FTDI FT232R USB UART (B1)");
  const SerialDeviceInfo com = DescribePort("1", classes);  // COM1, /dev/ttyS0
  EXPECT_EQ(com.device, "1");
  EXPECT_EQ(com.description, "Serial Bridge");
  // A name without a class folder and an empty name both give an empty description.
  EXPECT_EQ(DescribePort("/dev/pts/7", classes).description, "");
  EXPECT_EQ(DescribePort("", classes).description, "");
}

TEST_F(FakeSysfs, ADeviceWithoutSysfsEntryHasNoDescription) {
  Write(root_ / "dev/ttyUSB3", "");
  EXPECT_EQ(DescribeSerialDevice(root_ / "class/tty", "ttyUSB3"), "");
  std::string outText, errText;
  cli::TextOutput out(outText), err(errText);
  cli::CommandIo io{out, err};
  EXPECT_EQ(cli::ListPorts(io, root_ / "dev", root_ / "class/tty"), 0);
  EXPECT_EQ(outText, (root_ / "dev/ttyUSB3").string() + "\n");
}

TEST(PortFieldTest, EntriesNameTheDeviceAndATypedFieldIsTakenAsItIs) {
  EXPECT_EQ(PortFieldEntry({"/dev/ttyUSB0", "FTDI FT232R USB UART (A50285BI)"}),
            "/dev/ttyUSB0  FTDI FT232R USB UART (A50285BI)");
  EXPECT_EQ(PortFieldEntry({"/dev/ttyS0", ""}), "/dev/ttyS0");
  // Blanks around the device are dropped and a list entry loses its description, so a field of
  // blanks alone comes out empty, just like an empty one.
  const std::pair<std::string_view, std::string_view> kFields[] = {
      {"/dev/ttyUSB0  FTDI FT232R USB UART (A50285BI)", "/dev/ttyUSB0"},
      {" /dev/ttyS1 ", "/dev/ttyS1"},
      {"2", "2"},
      {"", ""},
      {"   ", ""},
  };
  for (const auto& [field, device] : kFields) EXPECT_EQ(DeviceOfPortField(field), device) << field;
}

}  // namespace
}  // namespace zepbc::download
