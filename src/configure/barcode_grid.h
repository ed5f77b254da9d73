#pragma once

// What the barcode settings dialog's grid shows: for each of the 27 slots the label, the
// check state and which of its check box and Config button are shown and enabled, and the
// coupon working flags. The rules of relabelling, refreshing, clicking and storing live
// here, apart from the widgets, so they are tested on the blocks alone.

#include <array>
#include <string_view>

#include "barcode/barcode_settings.h"
#include "configure/barcode_slots.h"
#include "configure/coupon_flow.h"
#include "configure/dialog_name.h"

namespace zepbc::configure {

// The barcode settings dialog's own texts (the grid's labels are the slot table's).
namespace barcode_dialog {
inline constexpr DialogName kName{"BARCODEDLG", "Barcode Settings"};
inline constexpr std::string_view kReaderTypeGroup = "Reader Type";
inline constexpr std::string_view kReaderTypeLabel = "Barcode Reader :";
inline constexpr std::string_view kResetText = "Reset";
inline constexpr std::string_view kGridGroup = "Barcode && Parameters";
}  // namespace barcode_dialog

struct SlotView {
  std::string_view label;
  bool shown = false;
  bool checked = false;
  bool enabled = false;
  bool configShown = false;
  bool configEnabled = false;
};

class BarcodeGrid {
 public:
  // Relabel and refresh from the block of `settings.readerType`; for the 2D reader also
  // sets the coupon working flags from the block.
  void Load(const barcode::BarcodeSettings& settings);

  // A click on a slot's check box: the check box toggles, its Config button follows, and
  // the 2D rules for Bookland EAN, GS1 DataBar and the coupon flags apply.
  void Click(int slot);

  // OK: the check states into the enable bits of the reader type's block.
  void Store(barcode::BarcodeSettings& settings) const;

  // After the Coupon Code dialogs: UPC-A, EAN-13, GS1-128 and Coupon Code follow F0-F3.
  void ApplyCouponFlags();

  const SlotView& Slot(int slot) const { return slots_[static_cast<std::size_t>(slot)]; }
  CouponFlags& Coupon() { return coupon_; }
  const CouponFlags& Coupon() const { return coupon_; }
  barcode::ReaderType ReaderType() const { return readerType_; }
  // Buttons 541-544 are for the full 2D reader only.
  bool OptionButtonsShown() const { return readerType_ == barcode::kReader2D; }

 private:
  void Load1D(const barcode::Barcode1DBlock& block);
  void Load2D(const barcode::BarcodeSettings& settings);
  SlotView& At(int slot) { return slots_[static_cast<std::size_t>(slot)]; }
  bool Is2D() const { return barcode::Uses2DBlock(readerType_); }
  void SetSlot(int slot, bool checked);
  void FollowEan13();
  void FollowDataBar();

  barcode::ReaderType readerType_ = barcode::kReader1DLaser;
  std::array<SlotView, kSlotCount> slots_{};
  CouponFlags coupon_;
};

}  // namespace zepbc::configure
