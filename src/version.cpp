#include "version.h"

namespace zepbc {

std::string_view Version() { return ZEPBC_VERSION; }

}  // namespace zepbc
