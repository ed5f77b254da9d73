/*
 * Each table row becomes a binder that creates its Qt widgets in the form layout and carries a
 * value between them and a ControlValue. MakeRowBinder chooses the binder from the row's variant
 * alternative; afterwards show() loads a value and value() reads it back. show() unpacks with
 * std::get, so a value of another kind than the row's throws. The widgets belong to their Qt
 * parents and the binders keep plain pointers to them, so a binder is usable only while those
 * widgets live. Number fields start correcting input at startEditing(), after the first show(),
 * except the 1D length fields, which correct from construction on.
 */
#include "ide/dialogs/barcode/row_binders.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <array>
#include <utility>

#include "ide/dialogs/barcode/correcting_field.h"
#include "ide/dialogs/barcode/widget_names.h"

namespace zepbc::ide {
namespace {

// Ids of the length statics and of the 1D length fields, the same in every length dialog.
constexpr int kFirstLengthLabelId = 501;
constexpr int kSecondLengthLabelId = 502;
constexpr int kFirstLength1DFieldId = 601;
constexpr int kSecondLength1DFieldId = 602;

QLabel* MakeLabel(std::string_view text, int id, QWidget* parent) {
  return Named(new QLabel(Latin1(text), parent), id);
}

// The length limit cuts off set text as well as typed text; what number is acceptable is left to
// the CorrectingField that wraps the edit.
QLineEdit* MakeNumberEdit(int id, QWidget* parent) {
  auto* edit = Named(new QLineEdit(parent), id);
  edit->setMaxLength(kNumberFieldDigits);
  edit->setMaximumWidth(60);
  return edit;
}

// Radio buttons with consecutive ids in a titled group; a button group keeps them exclusive
// and can also show no selection at all.
class RadioSet {
 public:
  // Each button has two numbers: its object name uses firstId plus the position, its id in the
  // group is the position alone. With firstId 700 the third button is named for 702 but is item 2
  // to select() and selected().
  RadioSet(std::string_view title, int firstId, ItemList items, QFormLayout* layout, QWidget* parent)
      : box_(new QGroupBox(Latin1(title), parent)), group_(new QButtonGroup(box_)) {
    auto* column = new QVBoxLayout(box_);
    for (std::size_t i = 0; i < items.size(); ++i) {
      auto* button = Named(new QRadioButton(Latin1(items[i]), box_), firstId + static_cast<int>(i));
      group_->addButton(button, static_cast<int>(i));
      column->addWidget(button);
    }
    layout->addRow(box_);
  }
  // A position without a button is treated like no value: with three items, 5 finds no button and
  // clears the selection.
  void select(std::optional<int> item) {
    if (item && group_->button(*item) != nullptr) {
      group_->button(*item)->setChecked(true);
      return;
    }
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while all
    // of them are cleared.
    group_->setExclusive(false);
    for (QAbstractButton* button : group_->buttons()) button->setChecked(false);
    group_->setExclusive(true);
  }
  std::optional<int> selected() const {
    // checkedId() is -1 when nothing is checked, and real ids start at 0, so the sign alone tells
    // the two apart.
    const int id = group_->checkedId();
    return id >= 0 ? std::optional<int>(id) : std::nullopt;
  }
  QButtonGroup* group() const { return group_; }
  QGroupBox* box() const { return box_; }

 private:
  QGroupBox* box_;
  QButtonGroup* group_;
};

class CheckBinder final : public RowBinder {
 public:
  CheckBinder(const CheckRow& row, QFormLayout* layout, QWidget* parent)
      : box_(Named(new QCheckBox(Latin1(row.label), parent), row.id)) {
    layout->addRow(box_);
  }
  void show(const ControlValue& value) override { box_->setChecked(std::get<bool>(value)); }
  ControlValue value() const override { return box_->isChecked(); }

 private:
  QCheckBox* box_;
};

class RadioBinder final : public RowBinder {
 public:
  RadioBinder(std::string_view title, int firstId, ItemList items, bool disabled, QFormLayout* layout, QWidget* parent)
      : radios_(title, firstId, items, layout, parent) {
    // Disabling the group box disables the buttons inside it, yet the stored choice is still shown
    // and still returned by value().
    radios_.box()->setEnabled(!disabled);
  }
  void show(const ControlValue& value) override { radios_.select(std::get<std::optional<int>>(value)); }
  ControlValue value() const override { return radios_.selected(); }

 private:
  RadioSet radios_;
};

class ListBinder final : public RowBinder {
 public:
  ListBinder(std::string_view label, int id, int labelId, ItemList items, bool disabled, QFormLayout* layout,
             QWidget* parent)
      : list_(Named(new QComboBox(parent), id)) {
    // The first item added to an empty list becomes current, so before show() the list reads as
    // item 0 and not as empty.
    for (std::string_view item : items) list_->addItem(Latin1(item));
    QLabel* caption = MakeLabel(label, labelId, parent);
    caption->setEnabled(!disabled);
    list_->setEnabled(!disabled);
    layout->addRow(caption, list_);
  }
  void show(const ControlValue& value) override {
    // No value maps to index -1, which displays nothing, and value() maps -1 back to no value, so
    // an unset choice survives being shown and read.
    list_->setCurrentIndex(std::get<std::optional<int>>(value).value_or(-1));
  }
  ControlValue value() const override {
    const int index = list_->currentIndex();
    return index >= 0 ? std::optional<int>(index) : std::nullopt;
  }

 private:
  QComboBox* list_;
};

class NumberBinder final : public RowBinder {
 public:
  NumberBinder(const NumberRow& row, QFormLayout* layout, QWidget* parent)
      : caption_(MakeLabel(row.label, row.labelId, parent)), field_(MakeNumberEdit(row.id, parent), row.rule) {
    auto* line = new QHBoxLayout;
    line->addWidget(field_.edit());
    if (!row.suffix.empty()) {
      suffix_ = new QLabel(Latin1(row.suffix), parent);
      line->addWidget(suffix_);
    }
    line->addStretch();
    layout->addRow(caption_, line);
    // row.disabled sets only the starting state; when a list is followed, its next notification
    // decides instead. The suffix label must exist by now to be switched along with the field.
    setEditable(!row.disabled);
    if (row.disablingListId != 0) followList(row.disablingListId, row.disablingItem, parent);
  }
  void show(const ControlValue& value) override { field_.setNumber(std::get<int>(value)); }
  ControlValue value() const override { return field_.number(); }
  void startEditing() override { field_.setCorrecting(true); }

 private:
  void setEditable(bool editable) {
    caption_->setEnabled(editable);
    field_.edit()->setEnabled(editable);
    if (suffix_ != nullptr) suffix_->setEnabled(editable);
  }
  // Any notification of the list re-decides whether the field can be edited.
  void followList(int listId, int disablingItem, QWidget* parent) {
    // The list is looked up by object name in the window, so its row must be built before this
    // one. If it is not found, the field keeps the state it was given above.
    auto* list = parent->window()->findChild<QComboBox*>(ControlName(listId));
    if (list == nullptr) return;
    // With disablingItem 2, picking item 2 greys the field and any other index frees it. The
    // lambda uses this binder, so the binder must last as long as the list can signal.
    auto follow = [this, list, disablingItem] { setEditable(list->currentIndex() != disablingItem); };
    // This signal also reports changes made by the program, so loading another index into the list
    // updates the field. Loading the index it already has sends nothing, and the starting state
    // then stands until the next pick.
    QObject::connect(list, &QComboBox::currentIndexChanged, field_.edit(), follow);
    QObject::connect(list, &QComboBox::activated, field_.edit(), follow);
  }

  QLabel* caption_;
  QLabel* suffix_ = nullptr;
  CorrectingField field_;
};

// Mode radios and the two length fields of the 1D 2 of 5 and MSI dialogs. The fields keep
// working values: a cleared field still counts as 127 (first) or 1 (second).
class Length1DBinder final : public RowBinder {
 public:
  Length1DBinder(const Length1DRow& row, QFormLayout* layout, QWidget* parent)
      : modes_({}, row.modeId, kLength1DModes, layout, parent),
        firstLabel_(MakeLabel("Max Length :", kFirstLengthLabelId, parent)),
        secondLabel_(MakeLabel("Min Length :", kSecondLengthLabelId, parent)),
        first_(MakeNumberEdit(kFirstLength1DFieldId, parent), CorrectionRule::kLength1DFirst),
        second_(MakeNumberEdit(kSecondLength1DFieldId, parent), CorrectionRule::kLength1DSecond) {
    layout->addRow(firstLabel_, first_.edit());
    layout->addRow(secondLabel_, second_.edit());
    // idClicked reports user clicks only, which is why show() has to call relabel() itself.
    QObject::connect(modes_.group(), &QButtonGroup::idClicked, firstLabel_,
                     [this](int item) { relabel(ModeAt(item)); });
    // The 1D fields correct every change, the dialog's own writes included.
    first_.setCorrecting(true);
    second_.setCorrecting(true);
  }
  void show(const ControlValue& value) override {
    const auto& lengths = std::get<LengthValues>(value);
    // Every option other than kMaxMin selects item 0 and is therefore read back as kFixed.
    modes_.select(lengths.option == LengthOption::kMaxMin ? 1 : 0);
    relabel(lengths.option);
    first_.setNumber(lengths.first);
    second_.setNumber(lengths.second);
  }
  ControlValue value() const override {
    // Without a checked radio the mode counts as item 1, kMaxMin. The working values are used so
    // that a cleared field still yields a length.
    return LengthValues{ModeAt(modes_.selected().value_or(1)), first_.workingValue(), second_.workingValue()};
  }

 private:
  static LengthOption ModeAt(int item) { return item == 0 ? LengthOption::kFixed : LengthOption::kMaxMin; }
  void relabel(LengthOption option) {
    const LengthLabels labels = LengthFieldLabels(option);
    firstLabel_->setText(Latin1(labels.first));
    secondLabel_->setText(Latin1(labels.second));
  }

  RadioSet modes_;
  QLabel* firstLabel_;
  QLabel* secondLabel_;
  CorrectingField first_;
  CorrectingField second_;
};

// "Length Option :" with its two fields in a 2D length-option dialog.
class LengthOptionBinder final : public RowBinder {
 public:
  // bounds_ has to stay the first member, because fieldRule() reads it while the two fields are
  // being initialised.
  LengthOptionBinder(const LengthOptionRow& row, QFormLayout* layout, QWidget* parent)
      : bounds_(row.bounds),
        list_(Named(new QComboBox(parent), row.listId)),
        firstLabel_(MakeLabel("Length 1:", kFirstLengthLabelId, parent)),
        secondLabel_(MakeLabel("Length 2:", kSecondLengthLabelId, parent)),
        first_(MakeNumberEdit(row.firstFieldId, parent), fieldRule(LengthOption::kAnyLength)),
        second_(MakeNumberEdit(row.secondFieldId, parent), fieldRule(LengthOption::kAnyLength)) {
    for (LengthOption option : kLengthOptionItems) list_->addItem(Latin1(barcode::LengthOptionLabel(option)));
    layout->addRow(new QLabel(QStringLiteral("Length Option :"), parent), list_);
    layout->addRow(firstLabel_, first_.edit());
    layout->addRow(secondLabel_, second_.edit());
    // activated fires only when the user picks an item. Reacting to index changes would make
    // show() run OptionPicked and replace the stored lengths with the option's own.
    QObject::connect(list_, &QComboBox::activated, list_, [this](int index) { OptionPicked(index); });
    if (bounds_ == LengthOptionRow::Bounds::kMsi) {
      for (CorrectingField* field : {&first_, &second_}) {
        // Bounding at each keystroke would get in the way of typing 13, since its first digit, 1,
        // is below the minimum; editingFinished comes only with Enter or loss of focus.
        QObject::connect(field->edit(), &QLineEdit::editingFinished, field->edit(),
                         [this, field] { field->setNumber(LowerBound(field->number())); });
      }
    }
  }
  // Stored lengths are shown without LowerBound(), unlike those of a newly picked option.
  // arrange() goes first so that the fields have the option's rule before they receive numbers.
  void show(const ControlValue& value) override {
    const auto& lengths = std::get<LengthValues>(value);
    list_->setCurrentIndex(LengthOptionItem(lengths.option));
    arrange(lengths.option);
    first_.setNumber(lengths.first);
    second_.setNumber(lengths.second);
  }
  ControlValue value() const override {
    // The list position indexes kLengthOptionItems directly, so an item must be current. Both
    // numbers are returned even if the option has disabled their fields.
    return LengthValues{kLengthOptionItems[list_->currentIndex()], first_.number(), second_.number()};
  }
  void startEditing() override {
    first_.setCorrecting(true);
    second_.setCorrecting(true);
  }

 private:
  // The option matters only for kAtLeastOneInRange, where kRange gets the stricter rule; MSI keeps
  // its own rule for every option.
  CorrectionRule fieldRule(LengthOption option) const {
    switch (bounds_) {
      case LengthOptionRow::Bounds::kMsi:
        return CorrectionRule::kLength2DMsi;
      case LengthOptionRow::Bounds::kAtLeastOneInRange:
        return option == LengthOption::kRange ? CorrectionRule::kLength2DAtLeastOne : CorrectionRule::kLength2D;
      case LengthOptionRow::Bounds::kPlain:
        break;
    }
    return CorrectionRule::kLength2D;
  }
  void arrange(LengthOption option) {
    const LengthLabels labels = LengthFieldLabels(option);
    firstLabel_->setText(Latin1(labels.first));
    secondLabel_->setText(Latin1(labels.second));
    const bool firstOn = FirstLengthEnabled(option);
    const bool secondOn = SecondLengthEnabled(option);
    firstLabel_->setEnabled(firstOn);
    first_.edit()->setEnabled(firstOn);
    secondLabel_->setEnabled(secondOn);
    second_.edit()->setEnabled(secondOn);
    first_.setRule(fieldRule(option));
    second_.setRule(fieldRule(option));
  }
  // MSI lengths are 0 or 3-31; while typing, the bound waits until the user leaves the field,
  // but what the dialog writes itself is bounded at once.
  int LowerBound(int value) const {
    return bounds_ == LengthOptionRow::Bounds::kMsi ? ApplyMsiLowerBound(value) : value;
  }
  // Picking an option discards the lengths typed so far, even when the same option is picked
  // again, because activated fires then too.
  void OptionPicked(int index) {
    const LengthValues fields = FieldsForOption(kLengthOptionItems[index]);
    arrange(fields.option);
    first_.setNumber(LowerBound(fields.first));
    second_.setNumber(LowerBound(fields.second));
  }

  LengthOptionRow::Bounds bounds_;
  QComboBox* list_;
  QLabel* firstLabel_;
  QLabel* secondLabel_;
  CorrectingField first_;
  CorrectingField second_;
};

// Inheriting the call operator of each lambda makes one visitor whose overload is chosen by the
// row's type.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

// The visitor needs a lambda for every alternative of ControlRow, so a new row kind does not
// compile until it has one. Each lambda spells out its return type because std::visit requires the
// same type from all of them.
std::unique_ptr<RowBinder> MakeRowBinder(const ControlRow& row, QFormLayout* layout, QWidget* parent) {
  return std::visit(
      Overloaded{
          [&](const CheckRow& r) -> std::unique_ptr<RowBinder> {
            return std::make_unique<CheckBinder>(r, layout, parent);
          },
          [&](const ChoiceRow& r) -> std::unique_ptr<RowBinder> {
            if (r.style == ChoiceRow::Style::kRadios) {
              return std::make_unique<RadioBinder>(r.label, r.id, r.items, r.disabled, layout, parent);
            }
            return std::make_unique<ListBinder>(r.label, r.id, r.labelId, r.items, r.disabled, layout, parent);
          },
          [&](const CodedChoiceRow& r) -> std::unique_ptr<RowBinder> {
            if (r.style == ChoiceRow::Style::kRadios) {
              return std::make_unique<RadioBinder>(r.label, r.id, CodingItems(r.coding), false, layout, parent);
            }
            // Label id 0 leaves the caption without an object name. The binder handles item
            // positions only, not the codes behind them.
            return std::make_unique<ListBinder>(r.label, r.id, 0, CodingItems(r.coding), false, layout, parent);
          },
          [&](const NumberRow& r) -> std::unique_ptr<RowBinder> {
            return std::make_unique<NumberBinder>(r, layout, parent);
          },
          [&](const Length1DRow& r) -> std::unique_ptr<RowBinder> {
            return std::make_unique<Length1DBinder>(r, layout, parent);
          },
          [&](const LengthOptionRow& r) -> std::unique_ptr<RowBinder> {
            return std::make_unique<LengthOptionBinder>(r, layout, parent);
          },
      },
      row);
}

}  // namespace zepbc::ide
