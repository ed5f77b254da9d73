#pragma once

// The widgets of a binding table (control_binding.h) with the generic load and store: a
// dialog builds them once from its table, lays them out, and moves values between them
// and its byte image with load() and store().

#include <QCheckBox>
#include <QLabel>
#include <span>
#include <vector>

#include "base/byte_io.h"
#include "ide/widgets/choice_list.h"
#include "ide/widgets/control_binding.h"

namespace zepbc::ide {

// A check box named by ControlName, for the boxes a dialog keeps outside its table.
QCheckBox* CreateCheckBox(int id, std::string_view text, QWidget* parent);

class BoundControls {
 public:
  // Creates every row's widget (and the label in front of lists and edits) as children of
  // `parent`, named by ControlName. The rows are referred to, not copied: the table must
  // outlive the controls (dialog tables are constexpr arrays).
  BoundControls(std::span<const ControlBinding> table, QWidget* parent);

  void load(base::ConstBytes image);
  // Writes every row's field; bytes and bits no row covers keep what they hold.
  void store(base::Bytes image) const;

  // The control with this id (a checked number's box and edit both count), or nullptr.
  QWidget* control(int id) const;
  template <class Widget>
  Widget* control(int id) const {
    return qobject_cast<Widget*>(control(id));
  }
  // The label created in front of the list or edit with this id, or nullptr.
  QLabel* labelFor(int id) const;

 private:
  struct Entry {
    const ControlBinding* binding;
    QWidget* widget;  // the check box, list or edit
    QCheckBox* box;   // checked numbers: the switching check box
    QLabel* label;    // lists and edits: the label in front
  };

  void loadEntry(const Entry& entry, unsigned value) const;
  unsigned storedValue(const Entry& entry) const;

  std::vector<Entry> entries_;
};

}  // namespace zepbc::ide
