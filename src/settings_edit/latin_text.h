#pragma once

// The settings hold texts as bytes, one Latin-1 character each; the command line and JSON
// speak UTF-8.

#include <string>
#include <string_view>

#include "base/status.h"

namespace zepbc::settings_edit {

std::string LatinToUtf8(std::string_view latin);
// Printable Latin-1 characters only (no control characters): what the dialog's edit holds.
base::Result<std::string> Utf8ToLatin(std::string_view utf8);

}  // namespace zepbc::settings_edit
