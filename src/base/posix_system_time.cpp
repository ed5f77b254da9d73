/*
 * Breaks a time into local calendar fields with its UTC offset.
 */
#include "base/system_time.h"

namespace zepbc::base {

LocalTime LocalTimeAt(std::time_t time) {
  LocalTime local;
  localtime_r(&time, &local.fields);
  local.utcOffsetSeconds = local.fields.tm_gmtoff;
  return local;
}

}  // namespace zepbc::base
