/*
 * Decides, from the working flags alone, what the coupon dialogs show and which decoders a chosen
 * mode switches on. A choice becomes a CouponMode bit mask through ModeOf, CouponContentTicks
 * previews that mode, and ApplyCouponContent writes it into the flags. Nothing here touches the
 * barcode block.
 */
#include "configure/coupon_flow.h"

namespace zepbc::configure {
namespace {

bool Has(CouponMode mode, CouponMode part) { return (static_cast<int>(mode) & static_cast<int>(part)) != 0; }

}  // namespace

CouponChoice InitialCouponChoice(const CouponFlags& flags) {
  return {flags.upcA && !flags.preambleCountry, flags.ean13};
}

bool NeedsPreambleWarning(const CouponFlags& flags) { return flags.preambleCountry; }

void AcceptPreambleChange(CouponFlags& flags) {
  flags.upcA = true;
  flags.preambleSystem = true;
  flags.preambleCountry = false;
}

CouponMode ModeOf(const CouponChoice& choice) {
  return static_cast<CouponMode>((choice.upcA ? 1 : 0) | (choice.ean13 ? 2 : 0));
}

std::array<bool, kCouponContentRows> CouponContentTicks(CouponMode mode, const CouponFlags& flags) {
  // Without a coupon mode the ticks show the current flags; otherwise they show what
  // ApplyCouponContent will set.
  if (mode == CouponMode::kNone) {
    return {false, false, flags.upcA && !flags.preambleCountry, flags.ean13, flags.gs1128};
  }
  const bool upcA = Has(mode, CouponMode::kUpcA);
  const bool ean13 = Has(mode, CouponMode::kEan13);
  return {upcA, ean13, upcA, ean13, true};
}

std::string_view PreambleRowText(const CouponFlags& flags) {
  if (flags.preambleCountry) return "UPC-A -> System Character & Country Code";
  if (flags.preambleSystem) return "UPC-A -> System Character";
  return "UPC-A -> No Preamble";
}

void ApplyCouponContent(CouponMode mode, CouponFlags& flags) {
  // kNone enters none of these branches, so it keeps upcA, ean13 and gs1128 and only clears
  // coupon.
  if (Has(mode, CouponMode::kUpcA)) {
    flags.upcA = true;
    flags.preambleCountry = false;
  } else if (mode == CouponMode::kEan13) {
    flags.upcA = false;
  }
  if (Has(mode, CouponMode::kEan13)) {
    flags.ean13 = true;
  } else if (mode == CouponMode::kUpcA) {
    flags.ean13 = false;
  }
  flags.coupon = mode != CouponMode::kNone;
  if (flags.coupon) flags.gs1128 = true;
}

}  // namespace zepbc::configure
