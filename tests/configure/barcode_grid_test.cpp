// The rules of the barcode dialog's grid and of the coupon flow, on the blocks alone.

#include "configure/barcode_grid.h"

#include <gtest/gtest.h>

#include <set>

#include "barcode/barcode_settings.h"
#include "barcode/bit_fields.h"
#include "configure/coupon_flow.h"

namespace zepbc::configure {
namespace {

using barcode::BarcodeField;
using barcode::BarcodeSettings;

// Apart from the reader type, the settings keep their default bits. The tests count on this when
// they expect a slot to start checked or compare a block with its default.
BarcodeSettings WithReader(barcode::ReaderType type) {
  BarcodeSettings settings;
  settings.readerType = type;
  return settings;
}

bool Get(const BarcodeSettings& settings, BarcodeField field) { return barcode::GetField(settings, field) != 0; }

// Covers the labels at both ends of the grid, the slots that carry a config button, and the rule
// that such a button is enabled exactly while its symbology is checked.
TEST(BarcodeGrid, OneDimensionalGridShowsEverySlotWithItsConfigButtons) {
  BarcodeGrid grid;
  grid.Load(WithReader(barcode::kReader1DLaser));
  EXPECT_EQ(grid.Slot(0).label, "Code 39");
  EXPECT_EQ(grid.Slot(26).label, "ISBT 128");
  const std::set<int> configs = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 18, 21, 24, 25};
  for (int i = 0; i < kSlotCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(grid.Slot(i).shown);
    EXPECT_TRUE(grid.Slot(i).enabled);
    EXPECT_EQ(grid.Slot(i).configShown, configs.count(i) == 1);
    // This holds for slots without a visible button too: slot 26 is not in the set, yet its
    // enabled flag must still match its check mark.
    EXPECT_EQ(grid.Slot(i).configEnabled, grid.Slot(i).checked);
  }
  EXPECT_FALSE(grid.OptionButtonsShown());
  // Defaults: Code 39 on, Italy Pharmacode off, Code 128 and GS1-128 on.
  EXPECT_TRUE(grid.Slot(0).checked);
  EXPECT_FALSE(grid.Slot(1).checked);
  EXPECT_TRUE(grid.Slot(slot::kCode128).checked);
  EXPECT_TRUE(grid.Slot(slot::kGs1128In1D).checked);
}

// The family bit gates two symbologies. With it at 0 both open unchecked although their own
// default bits are still 1, so storing without a single click changes the settings: it writes what
// the boxes show.
TEST(BarcodeGrid, Code128SlotsShowOffWithoutTheFamilyBitAndOkClearsThem) {
  BarcodeSettings settings = WithReader(barcode::kReader1DLaser);
  barcode::SetField(settings, BarcodeField::k1DCode128Family, 0);
  BarcodeGrid grid;
  grid.Load(settings);
  EXPECT_FALSE(grid.Slot(slot::kCode128).checked);
  EXPECT_FALSE(grid.Slot(slot::kGs1128In1D).checked);
  EXPECT_FALSE(grid.Slot(slot::kGs1128In1D).configEnabled);
  grid.Store(settings);
  EXPECT_FALSE(Get(settings, BarcodeField::k1DCode128));
  EXPECT_FALSE(Get(settings, BarcodeField::k1DGs1128));
  EXPECT_FALSE(Get(settings, BarcodeField::k1DCode128Family));
}

// Store derives the family bit as Code 128 or GS1-128. The three stores go through off/on, off/off
// and off/on, so the bit must read 1, 0 and 1, which shows that it is set again as well as
// cleared.
TEST(BarcodeGrid, FamilyBitFollowsCode128OrGs1128) {
  BarcodeSettings settings = WithReader(barcode::kReader1DLaser);
  BarcodeGrid grid;
  grid.Load(settings);
  grid.Click(slot::kCode128);  // Code 128 off, GS1-128 stays on
  grid.Store(settings);
  EXPECT_TRUE(Get(settings, BarcodeField::k1DCode128Family));
  EXPECT_FALSE(Get(settings, BarcodeField::k1DCode128));
  // Store leaves the grid's check marks as they are, so these clicks carry on from the earlier
  // ones without another Load.
  grid.Click(slot::kGs1128In1D);  // both off
  EXPECT_FALSE(grid.Slot(slot::kGs1128In1D).configEnabled);
  grid.Store(settings);
  EXPECT_FALSE(Get(settings, BarcodeField::k1DCode128Family));
  grid.Click(slot::kGs1128In1D);  // GS1-128 alone
  grid.Store(settings);
  EXPECT_TRUE(Get(settings, BarcodeField::k1DCode128Family));
}

// Load followed by Store must be an exact round trip. Both blocks are compared for each reader
// type, so a store for one kind of reader must also leave the other kind's block alone.
TEST(BarcodeGrid, OkWithTheDefaultsRewritesNothing) {
  for (barcode::ReaderType type : {barcode::kReader1DLaser, barcode::kReader2D, barcode::kReader2DBasic}) {
    SCOPED_TRACE(static_cast<int>(type));
    BarcodeSettings settings = WithReader(type);
    BarcodeGrid grid;
    grid.Load(settings);
    grid.Store(settings);
    EXPECT_EQ(settings.block1D, barcode::kDefault1DBlock);
    EXPECT_EQ(settings.block2D, barcode::kDefault2DBlock);
  }
}

// The 2D symbologies fill slots 0 to 21, and 22 to 26 stay hidden. The loop runs over the hidden
// slots as well, because a config button left visible there would stand without its check box.
TEST(BarcodeGrid, TwoDimensionalGridHidesTheLastFiveSlots) {
  BarcodeGrid grid;
  grid.Load(WithReader(barcode::kReader2D));
  EXPECT_EQ(grid.Slot(0).label, "UPC-A");
  EXPECT_EQ(grid.Slot(21).label, "Coupon Code");
  const std::set<int> configs = {0, 1, 2, 3, 4, 5, 9, 10, 11, 12, 13, 14, 17, 18, 19, 21};
  for (int i = 0; i < kSlotCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(grid.Slot(i).shown, i <= slot::kLast2D);
    EXPECT_EQ(grid.Slot(i).configShown, configs.count(i) == 1);
  }
  EXPECT_TRUE(grid.OptionButtonsShown());
}

// Bookland depends on EAN-13: switching EAN-13 off clears and disables it, and switching EAN-13 on
// again only makes it available. The earlier check mark is not remembered.
TEST(BarcodeGrid, BooklandEanFollowsEan13) {
  BarcodeSettings settings = WithReader(barcode::kReader2D);
  barcode::SetField(settings, BarcodeField::k2DBooklandEan, 1);
  BarcodeGrid grid;
  grid.Load(settings);
  EXPECT_TRUE(grid.Slot(slot::kBookland).checked);
  EXPECT_TRUE(grid.Slot(slot::kBookland).configEnabled);
  grid.Click(slot::kEan13);  // off
  EXPECT_FALSE(grid.Slot(slot::kBookland).checked);
  EXPECT_FALSE(grid.Slot(slot::kBookland).enabled);
  EXPECT_FALSE(grid.Slot(slot::kBookland).configEnabled);
  grid.Click(slot::kBookland);  // a disabled check box does not toggle
  EXPECT_FALSE(grid.Slot(slot::kBookland).checked);
  grid.Click(slot::kEan13);  // on again: Bookland can be switched on, but stays off
  EXPECT_TRUE(grid.Slot(slot::kBookland).enabled);
  EXPECT_FALSE(grid.Slot(slot::kBookland).checked);
  EXPECT_FALSE(grid.Slot(slot::kBookland).configEnabled);

  // Stored with EAN-13 off, Bookland opens off and disabled, and OK stores it off.
  barcode::SetField(settings, BarcodeField::k2DEan13, 0);
  // Nothing was stored since the settings were set up, so they still hold Bookland 1, now beside
  // EAN-13 0. Load has to resolve that contradiction itself, with no click to trigger the rule.
  grid.Load(settings);
  EXPECT_FALSE(grid.Slot(slot::kBookland).checked);
  EXPECT_FALSE(grid.Slot(slot::kBookland).enabled);
  grid.Store(settings);
  EXPECT_FALSE(Get(settings, BarcodeField::k2DBooklandEan));
}

// The button belongs to the DataBar-14 slot but is enabled while either symbology is checked.
// Going from on/on to off/on keeps it enabled, off/off disables it, and off/on enables it again,
// so a click on Limited must also update the other slot.
TEST(BarcodeGrid, OneConfigButtonServesBothDataBars) {
  BarcodeSettings settings = WithReader(barcode::kReader2D);
  BarcodeGrid grid;
  grid.Load(settings);
  grid.Click(slot::kDataBar14);  // DataBar-14 off, Limited still on
  EXPECT_TRUE(grid.Slot(slot::kDataBar14).configEnabled);
  grid.Click(slot::kDataBarLimited);
  EXPECT_FALSE(grid.Slot(slot::kDataBar14).configEnabled);
  grid.Click(slot::kDataBarLimited);
  EXPECT_TRUE(grid.Slot(slot::kDataBar14).configEnabled);
}

// Both bits are set to 1 first, so the unchecked boxes can come only from the reader type. Store
// treats these disabled slots differently from a disabled Bookland, which is written back as off.
TEST(BarcodeGrid, BasicReaderHasNoMatrixOrChinese25) {
  BarcodeSettings settings = WithReader(barcode::kReader2DBasic);
  barcode::SetField(settings, BarcodeField::k2DMatrix25, 1);
  barcode::SetField(settings, BarcodeField::k2DChinese25, 1);
  BarcodeGrid grid;
  grid.Load(settings);
  for (int slotIndex : {slot::kMatrix25, slot::kChinese25}) {
    EXPECT_FALSE(grid.Slot(slotIndex).checked);
    EXPECT_FALSE(grid.Slot(slotIndex).enabled);
    EXPECT_FALSE(grid.Slot(slotIndex).configEnabled);
  }
  // Being a 2D reader is not enough for the option buttons: they appear for kReader2D but not for
  // the basic type.
  EXPECT_FALSE(grid.OptionButtonsShown());
  grid.Store(settings);  // their bits are left as stored
  EXPECT_TRUE(Get(settings, BarcodeField::k2DMatrix25));
  EXPECT_TRUE(Get(settings, BarcodeField::k2DChinese25));
}

// With a reader type the grid has no layout for, no slot is shown and Store must write to neither
// block, or opening and confirming the dialog would damage settings it cannot display.
TEST(BarcodeGrid, UnknownReaderTypeShowsNoSymbologies) {
  BarcodeSettings settings = WithReader(5);
  BarcodeGrid grid;
  grid.Load(settings);
  for (int i = 0; i < kSlotCount; ++i) EXPECT_FALSE(grid.Slot(i).shown);
  grid.Store(settings);
  EXPECT_EQ(settings.block1D, barcode::kDefault1DBlock);
  EXPECT_EQ(settings.block2D, barcode::kDefault2DBlock);
}

TEST(BarcodeGrid, CouponFlagsFollowTheirCheckBoxes) {
  BarcodeGrid grid;
  grid.Load(WithReader(barcode::kReader2D));
  // The flags stand in the order UPC-A, EAN-13, GS1-128, coupon, preamble system, preamble
  // country. The three clicks below flip the first, third and fourth and leave the rest.
  EXPECT_EQ(grid.Coupon(), (CouponFlags{true, true, true, false, true, false}));
  grid.Click(slot::kUpcA);
  grid.Click(slot::kGs1128);
  grid.Click(slot::kCoupon);
  EXPECT_EQ(grid.Coupon(), (CouponFlags{false, true, false, true, true, false}));
  // Coupon() hands out the grid's own flags, so this assignment changes them without touching a
  // check box. ApplyCouponFlags then carries them over, including the dependent states: EAN-13
  // going off disables Bookland just as a click would.
  grid.Coupon() = {true, false, true, true, true, false};
  grid.ApplyCouponFlags();
  EXPECT_TRUE(grid.Slot(slot::kUpcA).checked);
  EXPECT_TRUE(grid.Slot(slot::kUpcA).configEnabled);
  EXPECT_FALSE(grid.Slot(slot::kEan13).checked);
  EXPECT_FALSE(grid.Slot(slot::kBookland).enabled);
  EXPECT_TRUE(grid.Slot(slot::kGs1128).checked);
  EXPECT_TRUE(grid.Slot(slot::kCoupon).checked);
}

// ---- the coupon flow ----

TEST(CouponFlow, OpeningChoiceAndWarning) {
  CouponFlags flags{true, true, true, false, true, false};
  EXPECT_TRUE(InitialCouponChoice(flags).upcA);
  EXPECT_TRUE(InitialCouponChoice(flags).ean13);
  flags.preambleSystem = false;
  flags.preambleCountry = true;
  EXPECT_FALSE(InitialCouponChoice(flags).upcA);  // a UPC-A coupon cannot have the country code
  EXPECT_TRUE(NeedsPreambleWarning(flags));
  // Accepting moves the preamble from country back to system, 0/1 to 1/0, and leaves the other
  // four flags alone, which gives the value the test began with.
  AcceptPreambleChange(flags);
  EXPECT_EQ(flags, (CouponFlags{true, true, true, false, true, false}));
}

TEST(CouponFlow, ContentTicksAndRowText) {
  // One set of flags serves the four modes, so differences between the ticks come from the mode
  // alone: rows 0 and 2 go with UPC-A, rows 1 and 3 with EAN-13, and kBoth ticks the union. The
  // UPC-A flag is on here, yet row 0 stays unticked under kNone.
  const CouponFlags flags{true, false, true, false, false, true};
  using Ticks = std::array<bool, kCouponContentRows>;
  EXPECT_EQ(CouponContentTicks(CouponMode::kNone, flags), (Ticks{false, false, false, false, true}));
  EXPECT_EQ(CouponContentTicks(CouponMode::kUpcA, flags), (Ticks{true, false, true, false, true}));
  EXPECT_EQ(CouponContentTicks(CouponMode::kEan13, flags), (Ticks{false, true, false, true, true}));
  EXPECT_EQ(CouponContentTicks(CouponMode::kBoth, flags), (Ticks{true, true, true, true, true}));
  // The country flag decides the text when both preamble flags are set, so that case reads the
  // same as country alone.
  EXPECT_EQ(PreambleRowText({}), "UPC-A -> No Preamble");
  EXPECT_EQ(PreambleRowText({.preambleSystem = true}), "UPC-A -> System Character");
  EXPECT_EQ(PreambleRowText({.preambleCountry = true}), "UPC-A -> System Character & Country Code");
  EXPECT_EQ(PreambleRowText({.preambleSystem = true, .preambleCountry = true}),
            "UPC-A -> System Character & Country Code");
}

// A mode with a coupon switches on its own symbologies, GS1-128 and the coupon flag. The single
// modes also switch the other symbology off, and kNone clears just the coupon flag.
TEST(CouponFlow, ContentOkSetsWhatTheCouponModeNeeds) {
  struct Case {
    CouponMode mode;
    CouponFlags before;
    CouponFlags after;
  };
  // The first and third cases start with the country preamble on and must end with it off, since a
  // UPC-A coupon cannot carry it. The system flag comes through unchanged in each case: off stays
  // off in the first, on stays on in the others.
  const Case cases[] = {
      {CouponMode::kUpcA, {false, true, false, false, false, true}, {true, false, true, true, false, false}},
      {CouponMode::kEan13, {true, false, false, false, true, false}, {false, true, true, true, true, false}},
      {CouponMode::kBoth, {false, false, false, false, true, true}, {true, true, true, true, true, false}},
      {CouponMode::kNone, {true, true, false, true, true, false}, {true, true, false, false, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    CouponFlags flags = c.before;
    ApplyCouponContent(c.mode, flags);
    EXPECT_EQ(flags, c.after);
  }
}

}  // namespace
}  // namespace zepbc::configure
