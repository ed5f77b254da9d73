/*
 * Turns a table of ControlBinding rows into widgets and moves values between them and a byte
 * image. The constructor makes one Entry per row; load() passes each field from ReadField to
 * loadEntry(), and store() passes each storedValue() to WriteField. The row's kind decides the
 * widget class at construction and the cast later, so the switches here must agree on it.
 */
#include "ide/widgets/bound_controls.h"

#include <algorithm>

#include "ide/widgets/latin_text.h"
#include "ide/widgets/number_edit.h"

namespace zepbc::ide {
namespace {

QWidget* NewValueWidget(const ControlBinding& binding, QWidget* parent) {
  QWidget* widget = nullptr;
  if (binding.kind == ControlKind::kChoiceList) {
    auto* list = new ChoiceList(parent);
    // A list row fills either choices or indexTexts; without index texts the items carry the
    // values given in choices.
    if (binding.indexTexts.empty()) {
      list->setChoices(binding.choices);
    } else {
      list->setIndexTexts(binding.indexTexts);
    }
    widget = list;
  } else {
    widget = new NumberEdit(binding.typedMaximum, binding.maxDigits, parent);
  }
  widget->setObjectName(ControlName(binding.id));
  return widget;
}

QLabel* NewLabel(const ControlBinding& binding, QWidget* buddy, QWidget* parent) {
  if (binding.label.empty()) return nullptr;
  auto* label = new QLabel(LatinText(binding.label), parent);
  label->setBuddy(buddy);
  return label;
}

}  // namespace

QCheckBox* CreateCheckBox(int id, std::string_view text, QWidget* parent) {
  auto* box = new QCheckBox(LatinText(text), parent);
  box->setObjectName(ControlName(id));
  return box;
}

BoundControls::BoundControls(std::span<const ControlBinding> table, QWidget* parent) {
  entries_.reserve(table.size());
  for (const ControlBinding& binding : table) {
    // Keeps a pointer into the caller's table, which load(), store() and the lookups follow later.
    Entry entry{&binding, nullptr, nullptr, nullptr};
    switch (binding.kind) {
      case ControlKind::kCheckBox:
      case ControlKind::kClearedCheckBox:
        entry.widget = CreateCheckBox(binding.id, binding.label, parent);
        break;
      case ControlKind::kCheckedNumber: {
        entry.box = CreateCheckBox(binding.boxId, binding.label, parent);
        entry.widget = NewValueWidget(binding, parent);
        QWidget* edit = entry.widget;
        // The edit follows the box from here on, but only when the box changes; the state at load
        // time is set in loadEntry().
        QObject::connect(entry.box, &QCheckBox::toggled, edit, &QWidget::setEnabled);
        break;
      }
      case ControlKind::kChoiceList:
      case ControlKind::kNumberEdit:
        entry.widget = NewValueWidget(binding, parent);
        entry.label = NewLabel(binding, entry.widget, parent);
        break;
    }
    entries_.push_back(entry);
  }
}

void BoundControls::load(base::ConstBytes image) {
  for (const Entry& entry : entries_) loadEntry(entry, ReadField(image, *entry.binding));
}

void BoundControls::store(base::Bytes image) const {
  // WriteField limits the value to the field's width: 20 for a 4-bit field is written as 15.
  for (const Entry& entry : entries_) WriteField(image, *entry.binding, storedValue(entry));
}

void BoundControls::loadEntry(const Entry& entry, unsigned value) const {
  switch (entry.binding->kind) {
    case ControlKind::kCheckBox:
      static_cast<QCheckBox*>(entry.widget)->setChecked(value != 0);
      break;
    case ControlKind::kClearedCheckBox:
      static_cast<QCheckBox*>(entry.widget)->setChecked(value == 0);
      break;
    case ControlKind::kChoiceList:
      static_cast<ChoiceList*>(entry.widget)->showValue(value);
      break;
    case ControlKind::kNumberEdit:
      static_cast<NumberEdit*>(entry.widget)->showNumber(value);
      break;
    case ControlKind::kCheckedNumber:
      entry.box->setChecked(value != 0);
      // Needed besides the toggled connection: a new box is already unticked, so loading 0 emits
      // no signal and the edit would stay enabled.
      entry.widget->setEnabled(value != 0);
      static_cast<NumberEdit*>(entry.widget)->showNumber(value);
      break;
  }
}

unsigned BoundControls::storedValue(const Entry& entry) const {
  switch (entry.binding->kind) {
    case ControlKind::kCheckBox:
      return static_cast<QCheckBox*>(entry.widget)->isChecked() ? 1 : 0;
    case ControlKind::kClearedCheckBox:
      return static_cast<QCheckBox*>(entry.widget)->isChecked() ? 0 : 1;
    case ControlKind::kChoiceList:
      return static_cast<ChoiceList*>(entry.widget)->value();
    case ControlKind::kNumberEdit:
      return static_cast<NumberEdit*>(entry.widget)->number();
    case ControlKind::kCheckedNumber:
      // Unticking leaves the number in the edit, so ticking again brings it back, but 0 is what
      // gets stored meanwhile. A ticked box with the number 0 also stores 0 and loads as unticked.
      return entry.box->isChecked() ? static_cast<NumberEdit*>(entry.widget)->number() : 0;
  }
  return 0;
}

QWidget* BoundControls::control(int id) const {
  for (const Entry& entry : entries_) {
    if (entry.binding->id == id) return entry.widget;
    // Rows other than checked numbers have boxId 0 and no box. Without the null test, looking up
    // id 0 would stop at such a row and return nullptr even if a later row had that id.
    if (entry.box != nullptr && entry.binding->boxId == id) return entry.box;
  }
  return nullptr;
}

// For a checked number only the edit's id matches, and its label is nullptr because the text sits
// on the box.
QLabel* BoundControls::labelFor(int id) const {
  const auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [id](const Entry& entry) { return entry.binding->id == id; });
  return found == entries_.end() ? nullptr : found->label;
}

}  // namespace zepbc::ide
