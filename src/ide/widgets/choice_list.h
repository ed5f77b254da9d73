#pragma once

// A drop-down list whose items carry the values stored for them. A stored value that no
// item carries (only old or foreign data has one) shows no selection and is handed back
// unchanged until the user picks an item, so opening and accepting a dialog never
// rewrites a value the user did not touch.

#include <QComboBox>
#include <span>
#include <string_view>

#include "configure/control_binding.h"

namespace zepbc::ide {

using configure::Choice;

class ChoiceList : public QComboBox {
  Q_OBJECT

 public:
  explicit ChoiceList(QWidget* parent = nullptr);

  void setChoices(std::span<const Choice> choices);
  // Items whose value is their position, for lists that store an index.
  void setIndexTexts(std::span<const std::string_view> texts);

  // Selects the item carrying `stored`, or nothing when no item carries it.
  void showValue(unsigned stored);
  // The selected item's value; with nothing selected, the value last shown.
  unsigned value() const;

 private:
  unsigned shownValue_ = 0;
};

}  // namespace zepbc::ide
