#include "base/system_time.h"

namespace zepbc::base {

LocalTime LocalTimeAt(std::time_t time) {
  LocalTime local;
  localtime_s(&local.fields, &time);
  // The zone's offset is what the local fields, read as UTC, are ahead of the moment.
  std::tm asUtc = local.fields;
  asUtc.tm_isdst = 0;
  local.utcOffsetSeconds = static_cast<long>(_mkgmtime(&asUtc) - time);
  return local;
}

}  // namespace zepbc::base
