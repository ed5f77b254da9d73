/*
 * Composes the version text from the build's stamp, the product name and one fixed sentence.
 */
#include "version.h"

#include "build_version.h"

namespace zepbc {

namespace {

constexpr std::string_view kWhatItIs =
    "Compiles BASIC programs for data-collection terminals and downloads them to a terminal.";

}  // namespace

std::string_view Version() { return ZEPBC_BUILD_VERSION; }

std::string VersionText(std::string_view executable) {
  // The views are copied because + joins strings, not string views.
  return std::string(executable) + " (" + std::string(kProductName) + ") " + std::string(Version()) + "\n" +
         std::string(kWhatItIs) + "\n";
}

}  // namespace zepbc
