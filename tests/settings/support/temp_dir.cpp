/*
 * Gives each settings test its own scratch directory and byte-exact file access in it, plus a
 * predictable byte image to compare against.
 */
#include "temp_dir.h"

#include <fstream>
#include <iterator>
#include <string>

#include "common/temp_folder.h"

namespace zepbc::settings::testing {

void TempDirTest::SetUp() {
  dir_ = zepbc::testing::MakeTempFolder("zepbc-settings-");
}

void TempDirTest::TearDown() {
  std::error_code ec;
  // A failed removal is reported through ec, which is ignored, so leftover files do not fail the
  // test.
  std::filesystem::remove_all(dir_, ec);
}

void TempDirTest::Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // ASSERT_TRUE returns from Write only: the calling test goes on after a failed write.
  ASSERT_TRUE(out.good()) << path;
}

std::vector<std::uint8_t> TempDirTest::Read(const std::filesystem::path& path) const {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as an empty vector.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> PatternImage(std::size_t size) {
  std::vector<std::uint8_t> image(size);
  for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>((i * 7 + 3) & 0xFF);
  return image;
}

}  // namespace zepbc::settings::testing
