/*
 * Builds a dialog from a table of rows, with one binder for each row, and moves values between the
 * binders and the barcode block. The constructor creates the controls, loads and shows the values,
 * and only then lets the binders correct what is typed. accept() collects the values in the same
 * order and stores them. Rows, binders and values are matched by index alone, so all three have to
 * keep the table's order.
 */
#include "ide/dialogs/barcode/parameter_dialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "configure/control_values.h"
#include "ide/dialogs/configure_names.h"
#include "ide/dialogs/barcode/row_binders.h"
#include "ide/dialogs/barcode/widget_names.h"
#include "ide/widgets/dialog_buttons.h"

namespace zepbc::ide {
namespace {

// Row kinds not tested here, the two length rows among them, give null and so stand outside any
// group box.
const GroupTemplate* GroupOf(const ControlRow& row) {
  if (const auto* check = std::get_if<CheckRow>(&row)) return check->group;
  if (const auto* choice = std::get_if<ChoiceRow>(&row)) return choice->group;
  if (const auto* coded = std::get_if<CodedChoiceRow>(&row)) return coded->group;
  if (const auto* number = std::get_if<NumberRow>(&row)) return number->group;
  return nullptr;
}

}  // namespace

ParameterDialog::ParameterDialog(const DialogTemplate& dialogTemplate, barcode::BarcodeSettings& settings, CouponFlags* couponFlags,
                                 QWidget* parent)
    : QDialog(parent), dialogTemplate_(dialogTemplate), settings_(settings), couponFlags_(couponFlags) {
  setObjectName(Latin1(dialogTemplate.objectName));
  setWindowTitle(Latin1(dialogTemplate.title));
  buildRows();

  const std::vector<ControlValue> values = LoadValues(dialogTemplate_.rows, settings_);
  for (std::size_t i = 0; i < binders_.size(); ++i) binders_[i]->show(values[i]);
  // From here on, a field change is the user's and is corrected.
  for (const auto& binder : binders_) binder->startEditing();
  copyPreambleToCouponFlags();
}

// Defined here, where row_binders.h is included, because destroying the unique_ptr elements needs
// the complete RowBinder type and the header only declares it.
ParameterDialog::~ParameterDialog() = default;

void ParameterDialog::buildRows() {
  auto* column = new QVBoxLayout(this);
  QFormLayout* section = nullptr;
  const GroupTemplate* sectionGroup = nullptr;
  for (const ControlRow& row : dialogTemplate_.rows) {
    const GroupTemplate* group = GroupOf(row);
    // A new section starts whenever the group pointer differs from that of the row before. Rows of
    // one group therefore have to be adjacent in the table: the order A, A, B, A gives three
    // boxes, two of them for A.
    if (section == nullptr || group != sectionGroup) {
      section = new QFormLayout;
      sectionGroup = group;
      if (group != nullptr) {
        auto* box = new QGroupBox(Latin1(group->title), this);
        if (group->id != 0) box->setObjectName(ControlName(group->id));
        box->setLayout(section);
        box->setEnabled(!group->disabled);
        column->addWidget(box);
      } else {
        column->addLayout(section);
      }
    }
    // The section is already installed in its box or in the main column, so parentWidget() can
    // name the owner. Controls of a group become children of its box and are disabled along with
    // it.
    QWidget* parent = section->parentWidget() != nullptr ? section->parentWidget() : this;
    binders_.push_back(MakeRowBinder(row, section, parent));
  }

  column->addWidget(CreateOkCancel(this));
}

void ParameterDialog::accept() {
  std::vector<ControlValue> values;
  values.reserve(binders_.size());
  for (const auto& binder : binders_) values.push_back(binder->value());
  StoreValues(dialogTemplate_.rows, values, settings_);
  // Has to follow StoreValues(), since it reads the preamble from the block and not from the
  // controls.
  copyPreambleToCouponFlags();
  QDialog::accept();
}

// The UPC-A dialog keeps the barcode dialog's view of the UPC-A preamble (F4, F5) in step
// with the block, on opening and on OK.
void ParameterDialog::copyPreambleToCouponFlags() {
  if (couponFlags_ == nullptr) return;
  for (const ControlRow& row : dialogTemplate_.rows) {
    const auto* coded = std::get_if<CodedChoiceRow>(&row);
    // Only a table with a UPC-A preamble row touches the flags; every other dialog leaves them as
    // they are.
    if (coded == nullptr || coded->coding != Coding::kPreambleUpcA) continue;
    couponFlags_->preambleSystem = barcode::GetField(settings_, BarcodeField::k2DUpcAPreambleSystemCharacter) != 0;
    couponFlags_->preambleCountry = barcode::GetField(settings_, BarcodeField::k2DUpcAPreambleCountryCode) != 0;
  }
}

}  // namespace zepbc::ide
