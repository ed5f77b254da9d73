// The shared pieces of the settings dialogs: numbers that correct themselves while typed,
// lists that keep values they do not define, and the table-driven load and store.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <array>
#include <cstdint>

#include "ide/widgets/bound_controls.h"
#include "ide/widgets/choice_list.h"
#include "ide/widgets/control_binding.h"
#include "ide/widgets/number_edit.h"

namespace zepbc::ide {
namespace {

// Tests the building blocks of the settings dialogs from the bottom up: parsing digits, the
// self-correcting number edit, the choice list, bit fields in a byte image, and BoundControls,
// which joins them. A table of ControlBinding rows says which control stands for which bits.
// BoundControls creates the controls from it, load fills them from an image and store writes them
// back. Bits outside the rows stay as they are in the image given to store.
TEST(ParseUnsigned, AcceptsDigitsOnly) {
  struct Case {
    const char* text;
    std::optional<unsigned> expected;
  };
  const Case cases[] = {
      {"", std::nullopt},   {"0", 0u},           {"250", 250u},        {"007", 7u},
      {"12a", std::nullopt}, {" 1", std::nullopt}, {"-1", std::nullopt}, {"+1", std::nullopt},
      {"99999999999999999999", 4294967295u},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseUnsigned(QString::fromLatin1(c.text)), c.expected) << c.text;
}

// The first argument is the largest number allowed, so 300 becomes 255 at the third key. Text that
// is no number, including empty text, becomes 0.
TEST(NumberEdit, CorrectsWhileTyped) {
  NumberEdit edit(255, 3);
  QSignalSpy reported(&edit, &NumberEdit::numberChanged);
  QTest::keyClicks(&edit, "300");
  EXPECT_EQ(edit.text(), "255");
  ASSERT_FALSE(reported.isEmpty());
  EXPECT_EQ(reported.last().at(0).toUInt(), 255u);  // the corrected value is reported too

  edit.clear();
  EXPECT_EQ(edit.text(), "0");
  QTest::keyClick(&edit, Qt::Key_Backspace);
  EXPECT_EQ(edit.text(), "0");
  EXPECT_EQ(reported.last().at(0).toUInt(), 0u);

  edit.selectAll();
  QTest::keyClicks(&edit, "x");
  EXPECT_EQ(edit.text(), "0");
}

// A stored number may exceed the limit. showNumber displays it uncorrected and sends no signal, so
// merely opening a dialog does not alter it.
TEST(NumberEdit, ShowsStoredValuesAsTheyAre) {
  NumberEdit edit(250, 3);
  QSignalSpy reported(&edit, &NumberEdit::numberChanged);
  edit.showNumber(255);
  EXPECT_EQ(edit.text(), "255");
  EXPECT_TRUE(reported.isEmpty());
  edit.setText("251");  // a set text is corrected like a typed one
  EXPECT_EQ(edit.text(), "250");
}

TEST(ChoiceList, KeepsAValueItDoesNotDefine) {
  constexpr std::array<std::string_view, 3> kTexts{"None", "Odd", "Even"};
  ChoiceList list;
  // With index texts an item's value is its position; with setChoices below it is the number
  // paired with the text.
  list.setIndexTexts(kTexts);
  list.showValue(7);
  EXPECT_EQ(list.currentIndex(), -1);
  EXPECT_EQ(list.value(), 7u);
  // Picking an item replaces the kept 7.
  list.setCurrentIndex(2);
  EXPECT_EQ(list.value(), 2u);

  constexpr std::array<Choice, 2> kCodes{{{"Alder", 4}, {"Cedar", 9}}};
  list.setChoices(kCodes);
  list.showValue(9);
  EXPECT_EQ(list.currentText(), "Cedar");
  EXPECT_EQ(list.value(), 9u);
}

TEST(ControlBinding, FieldsTouchOnlyTheirBits) {
  std::array<std::uint8_t, 2> image{0xFF, 0x00};
  // Shift 0 and width 7 give the mask 0x7F. Writing 3 over 0xFF keeps bit 7 and gives 0x83.
  constexpr ControlBinding kLowBits = ListField(301, "", 0, {}, 0, 7);
  constexpr ControlBinding kTopBit = CheckBoxField(101, "", 0, 7);
  EXPECT_EQ(ReadField(image, kLowBits), 0x7Fu);
  WriteField(image, kLowBits, 3);
  EXPECT_EQ(image[0], 0x83);
  WriteField(image, kTopBit, 0);
  EXPECT_EQ(image[0], 0x03);
  // The edit limit 999 exceeds a byte, so the write clamps to 255; plain truncation would leave
  // 44.
  WriteField(image, NumberField(601, "", 1, 999, 3), 300);  // too large for the byte
  EXPECT_EQ(image[1], 255);
  // Byte 2 lies outside a two-byte image, whose last index is 1.
  EXPECT_FALSE(FieldsFit(std::array{NumberField(601, "", 2, 255, 3)}, 2));
}

// One row of every kind over a three-byte image.
constexpr std::array<std::string_view, 3> kParity{"None", "Odd", "Even"};
// Byte 0 holds the two boxes in bits 0 and 1 and the parity in bits 4 to 7, leaving bits 2 and 3
// uncovered. The cleared box is ticked when its bit is 0. The last row joins box 103 and edit 401
// on byte 2, where 0 means unticked.
constexpr std::array kMixed{
    CheckBoxField(101, "SD", 0, 0),
    ClearedCheckBoxField(102, "Share", 0, 1),
    IndexListField(301, "&Parity :", 0, kParity, 4, 4),
    NumberField(601, "Start Byte :", 1, 255, 3),
    CheckedNumberField(103, 401, "Fix data length (1..255)", 2, 999, 3),
};
// A row that reaches past the third byte stops the build.
static_assert(FieldsFit(kMixed, 3));

TEST(BoundControls, StoresWhatItLoaded) {
  QWidget dialog;
  BoundControls controls(kMixed, &dialog);
  const std::array<std::uint8_t, 3> stored{0x2B, 44, 12};  // SD on, share off, parity 2, bit 3 foreign
  controls.load(stored);
  EXPECT_TRUE(controls.control<QCheckBox>(101)->isChecked());
  EXPECT_FALSE(controls.control<QCheckBox>(102)->isChecked());
  EXPECT_EQ(controls.control<ChoiceList>(301)->currentText(), "Even");
  EXPECT_EQ(controls.control<NumberEdit>(601)->text(), "44");
  EXPECT_TRUE(controls.control<QCheckBox>(103)->isChecked());
  EXPECT_TRUE(controls.control(401)->isEnabled());
  EXPECT_EQ(controls.labelFor(301)->text(), "&Parity :");
  EXPECT_EQ(dialog.findChild<QWidget*>("id401"), controls.control(401));

  std::array<std::uint8_t, 3> written{};
  // store merges into the image it is given: 0x08 plus SD 0x01, share off 0x02 and parity 0x20
  // gives 0x2B again.
  written[0] = 0x08;  // a bit no row covers survives
  controls.store(written);
  EXPECT_EQ(written, stored);
}

TEST(BoundControls, StoresWhatTheUserChanged) {
  QWidget dialog;
  BoundControls controls(kMixed, &dialog);
  std::array<std::uint8_t, 3> image{0x00, 0, 0};
  controls.load(image);
  EXPECT_TRUE(controls.control<QCheckBox>(102)->isChecked());
  EXPECT_FALSE(controls.control(401)->isEnabled());

  controls.control<QCheckBox>(102)->click();
  controls.control<ChoiceList>(301)->setCurrentIndex(1);
  controls.control<NumberEdit>(601)->selectAll();
  QTest::keyClicks(controls.control<NumberEdit>(601), "300");
  controls.control<QCheckBox>(103)->click();
  EXPECT_TRUE(controls.control(401)->isEnabled());
  controls.control<NumberEdit>(401)->setText("300");  // not clamped while typed, only stored
  EXPECT_EQ(controls.control<NumberEdit>(401)->text(), "300");
  controls.store(image);
  // In byte 0, unticking share sets 0x02 and parity 1 adds 0x10. Byte 1 was corrected to 255 while
  // typed, byte 2 is clamped from 300 by store.
  EXPECT_EQ(image, (std::array<std::uint8_t, 3>{0x12, 255, 255}));

  controls.control<QCheckBox>(103)->click();  // unticked: the length is 0 whatever the edit shows
  controls.store(image);
  EXPECT_EQ(image[2], 0);
}

TEST(BoundControls, LeavesAnUndefinedListValueAlone) {
  QWidget dialog;
  BoundControls controls(kMixed, &dialog);
  std::array<std::uint8_t, 3> image{0x90, 0, 0};  // parity 9 is no item
  controls.load(image);
  EXPECT_EQ(controls.control<ChoiceList>(301)->currentIndex(), -1);
  controls.store(image);
  EXPECT_EQ(image[0] >> 4, 9);
}

}  // namespace
}  // namespace zepbc::ide
