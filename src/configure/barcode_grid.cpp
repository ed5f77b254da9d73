/*
 * Carries check states between the barcode settings blocks and the slots of the grid. Load
 * rebuilds the slots from the 1D or 2D block, Click changes them, and Store writes them back to
 * the block of the reader type seen by the last Load. Load has to come first: a fresh grid counts
 * as a 1D one with nothing checked, so storing it would clear the 1D enable bits. For 2D readers
 * the coupon flags mirror four slots; Click updates the flags from the slots, and ApplyCouponFlags
 * does the reverse.
 */
#include "configure/barcode_grid.h"

#include "barcode/bit_fields.h"

namespace zepbc::configure {
namespace {

using barcode::BarcodeField;

bool Bit(std::span<const std::uint8_t> block, const BitField& field) { return barcode::GetField(block, field) != 0; }

bool Is1DCode128Slot(int slot) { return slot == slot::kCode128 || slot == slot::kGs1128In1D; }

// Reader type 3 has no Matrix 25 and no Chinese 25.
bool MissingOnBasic2D(int slot) { return slot == slot::kMatrix25 || slot == slot::kChinese25; }

}  // namespace

void BarcodeGrid::Load(const barcode::BarcodeSettings& settings) {
  readerType_ = settings.readerType;
  // Drops the state of the previous reader type, so slots that Load2D skips stay hidden and
  // unchecked.
  slots_ = {};
  if (readerType_ == barcode::kReader1DLaser) Load1D(settings.block1D);
  if (Is2D()) Load2D(settings);
}

void BarcodeGrid::Load1D(const barcode::Barcode1DBlock& block) {
  // Code 128 and GS1-128 show their own bits only while the family bit is set.
  const bool family = Bit(block, barcode::FieldInfo(BarcodeField::k1DCode128Family));
  for (int i = 0; i < kSlotCount; ++i) {
    const BarcodeSlot& row = kBarcodeSlots[i];
    SlotView& view = At(i);
    view.label = row.label1D;
    view.shown = true;
    view.enabled = true;
    // With the family bit clear, a GS1-128 bit of 1 still shows as unchecked; the other slots go
    // by their own bit alone.
    view.checked = Bit(block, *row.field1D) && (family || !Is1DCode128Slot(i));
    view.configShown = row.config1D != nullptr;
    view.configEnabled = view.checked;
  }
}

void BarcodeGrid::Load2D(const barcode::BarcodeSettings& settings) {
  const bool basic = readerType_ == barcode::kReader2DBasic;
  for (int i = 0; i < kSlotCount; ++i) {
    const BarcodeSlot& row = kBarcodeSlots[i];
    SlotView& view = At(i);
    view.label = row.label2D;
    if (row.field2D == nullptr) continue;  // slots 22-26 are hidden
    view.shown = true;
    // A slot the basic reader lacks stays visible but is disabled, and shows unchecked even when
    // its bit is set.
    view.enabled = !(basic && MissingOnBasic2D(i));
    view.checked = view.enabled && Bit(settings.block2D, *row.field2D);
    view.configShown = row.config2D != nullptr || i == slot::kCoupon;
    view.configEnabled = view.checked;
  }
  // Both rules read the check states of other slots, so they run after the loop has filled them
  // all.
  FollowDataBar();
  FollowEan13();
  const auto& block = settings.block2D;
  coupon_ = {
      .upcA = Bit(block, barcode::FieldInfo(BarcodeField::k2DUpcA)),
      .ean13 = Bit(block, barcode::FieldInfo(BarcodeField::k2DEan13)),
      .gs1128 = Bit(block, barcode::FieldInfo(BarcodeField::k2DGs1128)),
      .coupon = Bit(block, barcode::FieldInfo(BarcodeField::k2DCouponCode)),
      .preambleSystem = Bit(block, barcode::FieldInfo(BarcodeField::k2DUpcAPreambleSystemCharacter)),
      .preambleCountry = Bit(block, barcode::FieldInfo(BarcodeField::k2DUpcAPreambleCountryCode)),
  };
}

void BarcodeGrid::SetSlot(int slot, bool checked) {
  At(slot).checked = checked;
  At(slot).configEnabled = checked;
}

// Bookland EAN can be on only while EAN-13 is: with EAN-13 off it is turned off and disabled.
void BarcodeGrid::FollowEan13() {
  SlotView& bookland = At(slot::kBookland);
  bookland.enabled = At(slot::kEan13).checked;
  // Turning EAN-13 on again enables Bookland EAN but leaves it unchecked.
  if (!bookland.enabled) SetSlot(slot::kBookland, false);
}

// One Config button serves GS1 DataBar-14 and Limited.
void BarcodeGrid::FollowDataBar() {
  // SetSlot ties the button to its own check box, so this has to run after it: with DataBar-14 off
  // and Limited on, the button is enabled again.
  At(slot::kDataBar14).configEnabled = At(slot::kDataBar14).checked || At(slot::kDataBarLimited).checked;
}

void BarcodeGrid::Click(int slot) {
  const SlotView& view = Slot(slot);
  if (!view.shown || !view.enabled) return;
  // The view refers to the slot itself, so from here on it shows the new state.
  SetSlot(slot, !view.checked);
  if (!Is2D()) return;
  if (slot == slot::kEan13) FollowEan13();
  if (slot == slot::kDataBar14 || slot == slot::kDataBarLimited) FollowDataBar();
  const bool on = Slot(slot).checked;
  if (slot == slot::kUpcA) coupon_.upcA = on;
  if (slot == slot::kEan13) coupon_.ean13 = on;
  if (slot == slot::kGs1128) coupon_.gs1128 = on;
  if (slot == slot::kCoupon) coupon_.coupon = on;
}

void BarcodeGrid::Store(barcode::BarcodeSettings& settings) const {
  if (readerType_ == barcode::kReader1DLaser) {
    for (int i = 0; i < kSlotCount; ++i) {
      barcode::SetField(settings.block1D, *kBarcodeSlots[i].field1D, Slot(i).checked ? 1 : 0);
    }
    // Runs once the slots' own bits are in the block. Load1D shows the two Code 128 slots as
    // checked only while the family bit is set.
    barcode::UpdateCode128FamilyBit(settings.block1D);
    return;
  }
  if (!Is2D()) return;
  const bool basic = readerType_ == barcode::kReader2DBasic;
  // Stops at the last 2D slot because field2D is dereferenced without a null test.
  for (int i = 0; i <= slot::kLast2D; ++i) {
    // Skipped, so the block keeps the bits that Load2D showed as unchecked.
    if (basic && MissingOnBasic2D(i)) continue;
    barcode::SetField(settings.block2D, *kBarcodeSlots[i].field2D, Slot(i).checked ? 1 : 0);
  }
}

void BarcodeGrid::ApplyCouponFlags() {
  SetSlot(slot::kUpcA, coupon_.upcA);
  SetSlot(slot::kEan13, coupon_.ean13);
  SetSlot(slot::kGs1128, coupon_.gs1128);
  SetSlot(slot::kCoupon, coupon_.coupon);
  // Comes last because it reads the EAN-13 state just set.
  FollowEan13();
}

}  // namespace zepbc::configure
