#include "ide/widgets/choice_list.h"

namespace zepbc::ide {

ChoiceList::ChoiceList(QWidget* parent) : QComboBox(parent) {}

void ChoiceList::setChoices(std::span<const Choice> choices) {
  clear();
  for (const Choice& choice : choices) addItem(QString::fromLatin1(choice.text), choice.value);
  showValue(shownValue_);
}

void ChoiceList::setIndexTexts(std::span<const char* const> texts) {
  clear();
  unsigned index = 0;
  for (const char* text : texts) addItem(QString::fromLatin1(text), index++);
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
