#pragma once

// A new, empty folder of its own in the system's temporary folder, on every system.

#include <filesystem>
#include <random>
#include <string>
#include <string_view>

namespace zepbc::testing {

inline std::filesystem::path MakeTempFolder(std::string_view prefix) {
  std::random_device random;
  for (;;) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / (std::string(prefix) + std::to_string(random()));
    if (std::filesystem::create_directory(folder)) return folder;
  }
}

}  // namespace zepbc::testing
