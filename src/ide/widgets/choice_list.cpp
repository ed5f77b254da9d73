/*
 * Fills a combo box with items that carry their stored value as data, and looks the selection up
 * by that value, not by position.
 */
#include "ide/widgets/choice_list.h"

#include "ide/widgets/latin_text.h"

namespace zepbc::ide {

ChoiceList::ChoiceList(QWidget* parent) : QComboBox(parent) {}

void ChoiceList::setChoices(std::span<const Choice> choices) {
  clear();
  for (const Choice& choice : choices) addItem(LatinText(choice.text), choice.value);
  // Qt selects the first item added to an empty combo box; this puts back the value last shown, or
  // no selection.
  showValue(shownValue_);
}

void ChoiceList::setIndexTexts(std::span<const std::string_view> texts) {
  clear();
  unsigned index = 0;
  for (std::string_view text : texts) addItem(LatinText(text), index++);
  showValue(shownValue_);
}

void ChoiceList::showValue(unsigned stored) {
  shownValue_ = stored;
  setCurrentIndex(findData(stored));  // -1, no selection, when no item carries it
}

unsigned ChoiceList::value() const {
  return currentIndex() < 0 ? shownValue_ : currentData().toUInt();
}

}  // namespace zepbc::ide
