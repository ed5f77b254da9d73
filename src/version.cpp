#include "version.h"

#include "build_version.h"

namespace zepbc {

std::string_view Version() { return ZEPBC_BUILD_VERSION; }

}  // namespace zepbc
