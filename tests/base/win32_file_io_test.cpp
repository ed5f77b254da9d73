// What files are on Windows only: device names, the read-only attribute, files another
// program holds without sharing, long paths and names beyond ASCII.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/private_directory.h"
#include "base/system_file.h"
#include "common/temp_folder.h"

namespace zepbc::base {
namespace {

namespace fs = std::filesystem;

// 1 MiB, far above the few bytes written here, so the size limit never decides a result.
constexpr InputLimit kAnyInput{.maxBytes = 1 << 20};

class Win32Files : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = zepbc::testing::MakeTempFolder("zepbc-win32-"); }
  void TearDown() override {
    // With an error code, a folder that cannot be removed does not throw out of the teardown.
    std::error_code error;
    fs::remove_all(dir_, error);
  }

  // Names directly inside the folder, as text. The iterator's order is unspecified, so the tests
  // compare a single name or just the count.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(system::PathText(entry.path().filename()));
    return names;
  }

  fs::path dir_;
};

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Case and extension make no difference to a device name: "nul" and "NUL.txt" are both refused.
// The check is on the whole stem, so "com10" and "nully" pass as ordinary files.
TEST_F(Win32Files, DeviceNamesAreNeitherReadNorWritten) {
  for (const char* name : {"CON", "nul", "NUL.txt", "com1", "COM9.bas", "lpt1.ini", "aux", "PRN.zep"}) {
    SCOPED_TRACE(name);
    const fs::path path = dir_ / name;
    const auto read = ReadFileBytes(path, kAnyInput);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.message(), "Not a regular file: a device");
    const Status written = WriteFileAtomically(path, Bytes("x"), Durability::kDurable);
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.message(), "Not a regular file: a device");
  }
  // The raw string keeps the backslashes of the device path as they are. Here the last component
  // alone is the device, without the folder in front.
  EXPECT_FALSE(ReadFileBytes(R"(\\.\COM1)", kAnyInput).ok());
  // Names that only begin like a device are files.
  for (const char* name : {"CONSOLE.bas", "com10.bas", "nully.ini"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(WriteFileAtomically(dir_ / name, Bytes("ok"), Durability::kDurable).ok());
    EXPECT_EQ(ReadFileBytes(dir_ / name, kAnyInput)->bytes, Bytes("ok"));
  }
  // Just the three ordinary files are there, so none of the refused writes left an entry behind.
  EXPECT_EQ(Entries().size(), 3u);
}

TEST_F(Win32Files, AReadOnlyFileIsPermissionDeniedAndKept) {
  const fs::path file = dir_ / "kept.bas";
  ASSERT_TRUE(WriteFileAtomically(file, Bytes("old"), Durability::kDurable).ok());
  // The attribute is taken off again at the end of the test, before the teardown removes the
  // folder.
  ASSERT_TRUE(::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
  const Status written = WriteFileAtomically(file, Bytes("new"), Durability::kDurable);
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.message(), "Permission denied");
  EXPECT_EQ(ReadFileBytes(file, kAnyInput)->bytes, Bytes("old"));
  // The old file being the sole entry shows that the failed write left no temporary file beside
  // it.
  EXPECT_EQ(Entries(), std::vector<std::string>{"kept.bas"});
  ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(Win32Files, AFileHeldWithoutSharingIsReportedAndNothingIsLeft) {
  const fs::path file = dir_ / "held.ini";
  ASSERT_TRUE(WriteFileAtomically(file, Bytes("old"), Durability::kDurable).ok());
  // Another program's open without sharing, as an editor or a virus scanner may hold a file.
  const HANDLE held = ::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  // CreateFileW signals failure with INVALID_HANDLE_VALUE, not with a null handle.
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const auto read = ReadFileBytes(file, kAnyInput);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.message(), "The file is in use by another program");
  EXPECT_FALSE(WriteFileAtomically(file, Bytes("new"), Durability::kDurable).ok());
  ::CloseHandle(held);
  // Reading works again only because the handle was closed just before; a share mode of 0 shuts
  // out other opens, even from this process.
  EXPECT_EQ(ReadFileBytes(file, kAnyInput)->bytes, Bytes("old"));
  EXPECT_EQ(Entries(), std::vector<std::string>{"held.ini"});
}

TEST_F(Win32Files, NamesBeyondAsciiAndLongPathsAreReadAndWritten) {
  // The name is spelled as UTF-8 bytes, so it does not depend on the source file's encoding or the
  // system's code page. Entries must give the same bytes back.
  const fs::path unicode = dir_ / system::PathFromText("\xC3\xA9tiquette \xE6\x97\xA5\xE6\x9C\xAC.bas");
  ASSERT_TRUE(WriteFileAtomically(unicode, Bytes("PRINT 1"), Durability::kDurable).ok());
  EXPECT_EQ(ReadFileBytes(unicode, kAnyInput)->bytes, Bytes("PRINT 1"));
  EXPECT_EQ(Entries(), std::vector<std::string>{"\xC3\xA9tiquette \xE6\x97\xA5\xE6\x9C\xAC.bas"});

  // Deeper than the 260 characters of the old limit.
  fs::path deep = dir_;
  // Six levels of 60 characters, from a to f, add 366 with their separators, while a single name
  // stays well under the 255 that NTFS allows.
  for (int level = 0; level < 6; ++level) deep /= std::string(60, static_cast<char>('a' + level));
  ASSERT_GT(deep.native().size(), 300u);
  // None of the six levels exists yet, so this call has to create the whole chain before the file
  // can be written.
  ASSERT_TRUE(UsePrivateDirectory(deep).ok());
  const fs::path file = deep / "long.bas";
  ASSERT_TRUE(WriteFileAtomically(file, Bytes("long"), Durability::kAtomicOnly).ok());
  EXPECT_EQ(ReadFileBytes(file, kAnyInput)->bytes, Bytes("long"));
}

TEST_F(Win32Files, TheWorkFolderLockIsHeldOnce) {
  const fs::path lock = dir_ / "lock";
  auto first = FileLock::TryLock(lock);
  ASSERT_TRUE(first.ok());
  ASSERT_TRUE(first->has_value());
  auto second = FileLock::TryLock(lock);
  ASSERT_TRUE(second.ok());
  EXPECT_FALSE(second->has_value());
  // Emptying the optional destroys the lock while the Result around it lives on, which is why
  // first is not const. The third attempt succeeds only after this.
  first->reset();
  auto third = FileLock::TryLock(lock);
  ASSERT_TRUE(third.ok());
  EXPECT_TRUE(third->has_value());
}

}  // namespace
}  // namespace zepbc::base
