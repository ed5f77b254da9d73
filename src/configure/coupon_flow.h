#pragma once

// The coupon working flags of the barcode settings dialog and the decisions of the two
// Coupon Code dialogs over them. The flags live in the open barcode dialog; the Coupon Code
// dialogs read and change them, and only the UPC-A preamble reaches the block before the
// barcode dialog's own OK. Qt-free, so the whole flow is tested without widgets.

#include <array>
#include <string_view>

#include "configure/dialog_name.h"

namespace zepbc::configure {

// The texts of "Coupon Code Parameters" (template 110).
namespace coupon_dialog {
inline constexpr DialogName kName{"dlg110", "Coupon Code Parameters"};
inline constexpr std::string_view kGroup = "Coupon Code";
inline constexpr std::string_view kUpcAText = "UPC-A Coupon Code";
inline constexpr std::string_view kEan13Text = "EAN-13 Coupon Code";
}  // namespace coupon_dialog

inline constexpr std::string_view kPreambleWarning =
    "The transmit preamble parameter of UPC-A will be changed from \"System Character & Country Code\" to "
    "\"System Character\"";

struct CouponFlags {
  bool upcA = false;             // F0: UPC-A enabled
  bool ean13 = false;            // F1: EAN-13 enabled
  bool gs1128 = false;           // F2: GS1-128 enabled
  bool coupon = false;           // F3: Coupon Code enabled
  bool preambleSystem = false;   // F4: UPC-A preamble "System Character"
  bool preambleCountry = false;  // F5: UPC-A preamble "System Character & Country Code"

  friend bool operator==(const CouponFlags&, const CouponFlags&) = default;
};

// Which coupon types the terminal decodes: bit 0 UPC-A coupons, bit 1 EAN-13 coupons.
enum class CouponMode { kNone = 0, kUpcA = 1, kEan13 = 2, kBoth = 3 };

// What "Coupon Code Parameters" shows on opening.
struct CouponChoice {
  bool upcA = false;
  bool ean13 = false;
};
CouponChoice InitialCouponChoice(const CouponFlags& flags);

// A UPC-A coupon needs the preamble without the country code: the user is warned first.
bool NeedsPreambleWarning(const CouponFlags& flags);
void AcceptPreambleChange(CouponFlags& flags);

CouponMode ModeOf(const CouponChoice& choice);

// The tick marks of "Coupon Code Content", in row order: "UPC-A Coupon Code",
// "EAN-13 Coupon Code", the UPC-A preamble row, "EAN-13", "GS1-128".
inline constexpr int kCouponContentRows = 5;
std::array<bool, kCouponContentRows> CouponContentTicks(CouponMode mode, const CouponFlags& flags);

// Text of the UPC-A preamble row (id 1010).
std::string_view PreambleRowText(const CouponFlags& flags);

// OK of "Coupon Code Content": the decoding settings the chosen coupon mode needs. The caller
// then writes the UPC-A preamble (F4, F5) into the block.
void ApplyCouponContent(CouponMode mode, CouponFlags& flags);

}  // namespace zepbc::configure
