#pragma once

// The dialogs' logic without widgets (row tables, control values, length codings, field
// corrections, the coupon flow, the grid's rules, the configuration images) lives in the
// core's configure layer, where the sanitizer run and other front ends reach it. The dialogs
// built from it use its names as their own.

namespace zepbc::configure {}

namespace zepbc::ide {
using namespace zepbc::configure;
}  // namespace zepbc::ide
