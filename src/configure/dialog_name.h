#pragma once

#include <string_view>

namespace zepbc::configure {

// A dialog's template name (its objectName) and title.
struct DialogName {
  std::string_view objectName;
  std::string_view title;
};

}  // namespace zepbc::configure
