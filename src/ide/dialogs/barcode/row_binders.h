#pragma once

// The widgets of one table row and the translation between them and the row's value
// (control_values.h). One binder kind per row kind; the dialog only creates, loads and reads
// them.

#include <QString>
#include <memory>

#include "configure/control_rows.h"
#include "configure/control_values.h"
#include "ide/dialogs/configure_names.h"
#include "ide/widgets/control_binding.h"

class QFormLayout;
class QWidget;

namespace zepbc::ide {

class RowBinder {
 public:
  virtual ~RowBinder() = default;
  virtual void show(const ControlValue& value) = 0;
  virtual ControlValue value() const = 0;
  // Called once the dialog has shown the stored values: from now on field changes are the
  // user's typing (or the dialog's reaction to it) and are corrected.
  virtual void startEditing() {}
};

// Builds the widgets of `row` into `layout` (children of `parent`).
std::unique_ptr<RowBinder> MakeRowBinder(const ControlRow& row, QFormLayout* layout, QWidget* parent);

}  // namespace zepbc::ide
