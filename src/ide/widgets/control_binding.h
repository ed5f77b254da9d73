#pragma once

// The IDE's side of the binding rows (configure/control_binding.h): the names by which
// dialogs and tests find a row's widget.

#include <QString>

#include "configure/control_binding.h"

namespace zepbc::ide {

using configure::CheckBoxField;
using configure::CheckedNumberField;
using configure::Choice;
using configure::ClearedCheckBoxField;
using configure::ControlBinding;
using configure::ControlKind;
using configure::FieldMaximum;
using configure::FieldsFit;
using configure::IndexListField;
using configure::ListField;
using configure::NumberField;
using configure::ReadField;
using configure::WriteField;

// The objectName of the control with this id, by which tests and the dialogs find it.
inline QString ControlName(int id) { return QStringLiteral("id%1").arg(id); }

}  // namespace zepbc::ide
