/*
 * Two modal dialogs edit one set of coupon flags that the caller lends by reference. OK in the
 * first dialog does not close it at once: accept() turns the two check boxes into a mode and runs
 * the content dialog on top, whose result decides how both end. The flags are worked on in place,
 * so each cancel path copies the snapshot saved_ back over them. The settings block is written
 * only by the content dialog's accept(), which is why cancelling never has to undo anything there.
 */
#include "ide/dialogs/barcode/coupon_dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QStyle>
#include <QVBoxLayout>

#include "barcode/bit_fields.h"
#include "ide/dialogs/barcode/widget_names.h"
#include "ide/user_interaction.h"
#include "ide/widgets/dialog_buttons.h"

namespace zepbc::ide {
namespace {

constexpr int kUpcACouponId = 1008;
constexpr int kEan13CouponId = 1009;
constexpr int kPreambleRowId = 1010;
// The five ticks take consecutive ids from here, 1011 to 1015, in the order of the entries of
// `ticks` in the content dialog.
constexpr int kFirstTickId = 1011;

// The box starts without a parent; adding it to a layout that is already installed on the group
// box hands it over, so Qt deletes it with the dialog.
QCheckBox* AddCheck(QLayout* layout, int id, std::string_view text, bool on) {
  auto* box = new QCheckBox(Latin1(text));
  box->setObjectName(ControlName(id));
  box->setChecked(on);
  layout->addWidget(box);
  return box;
}

// One row of the content dialog: its text with a tick mark beside it when the row applies.
void AddContentRow(QGridLayout* grid, int row, QLabel* text, int tickId, bool ticked) {
  auto* tick = new QLabel(QStringLiteral("\u2714"));
  tick->setObjectName(ControlName(tickId));
  tick->setVisible(ticked);
  grid->addWidget(text, row, 0);
  grid->addWidget(tick, row, 1);
}

}  // namespace

// saved_ is a copy taken before any click can change the flags; the content dialog borrows the
// same copy.
CouponParametersDialog::CouponParametersDialog(CouponFlags& flags, barcode::BarcodeSettings& settings,
                                               UserInteraction& user, QWidget* parent)
    : QDialog(parent), flags_(flags), saved_(flags), settings_(settings), user_(user) {
  setObjectName(Latin1(coupon_dialog::kName.objectName));
  setWindowTitle(Latin1(coupon_dialog::kName.title));
  auto* column = new QVBoxLayout(this);
  auto* group = new QGroupBox(Latin1(coupon_dialog::kGroup), this);
  auto* checks = new QVBoxLayout(group);
  const CouponChoice choice = InitialCouponChoice(flags_);
  upcA_ = AddCheck(checks, kUpcACouponId, coupon_dialog::kUpcAText, choice.upcA);
  ean13_ = AddCheck(checks, kEan13CouponId, coupon_dialog::kEan13Text, choice.ean13);
  column->addWidget(group);
  column->addWidget(CreateOkCancel(this));
  // clicked comes from the user only, so the setChecked(false) in upcAClicked does not call the
  // handler again. The EAN-13 box needs no handler because accept() reads its state.
  connect(upcA_, &QCheckBox::clicked, this, &CouponParametersDialog::upcAClicked);
}

// UPC-A coupons cannot carry the country code preamble: turning them on asks first.
void CouponParametersDialog::upcAClicked(bool on) {
  // Unticking leaves the flags alone: a preamble change agreed to earlier stays in flags_ until a
  // cancel restores saved_.
  if (!on || !NeedsPreambleWarning(flags_)) return;
  const auto answer = user_.showMessage({this, QMessageBox::Warning, QStringLiteral("Warning"),
                                         Latin1(kPreambleWarning), QMessageBox::Ok | QMessageBox::Cancel});
  if (answer == QMessageBox::Ok) {
    AcceptPreambleChange(flags_);
  } else {
    upcA_->setChecked(false);
  }
}

// The boxes themselves never write the flags; their state travels only as the mode. The content
// dialog lives on the stack for the length of this call, so its references to flags_ and saved_
// stay valid.
void CouponParametersDialog::accept() {
  const CouponMode mode = ModeOf({upcA_->isChecked(), ean13_->isChecked()});
  CouponContentDialog content(mode, flags_, saved_, settings_, this);
  if (user_.execDialog(content) == QDialog::Accepted) {
    QDialog::accept();
    return;
  }
  // A cancelled content dialog ends this one as well instead of returning the user to the check
  // boxes.
  flags_ = saved_;
  QDialog::reject();
}

// Escape and the close box also arrive here, so a preamble change accepted in the warning is
// undone for them too.
void CouponParametersDialog::reject() {
  flags_ = saved_;
  QDialog::reject();
}

CouponContentDialog::CouponContentDialog(CouponMode mode, CouponFlags& flags, const CouponFlags& saved,
                                         barcode::BarcodeSettings& settings, QWidget* parent)
    : QDialog(parent), mode_(mode), flags_(flags), saved_(saved), settings_(settings) {
  setObjectName(QStringLiteral("dlg111"));
  setWindowTitle(QStringLiteral("Coupon Code Content"));
  // This is a preview worked out from the flags as they stand; nothing is applied until accept().
  const auto ticks = CouponContentTicks(mode_, flags_);

  auto* column = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* warning = new QLabel(this);
  warning->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  top->addWidget(warning, 0, Qt::AlignTop);

  auto* groups = new QVBoxLayout;
  auto* coupon = new QGroupBox(Latin1(coupon_dialog::kGroup), this);
  auto* couponRows = new QGridLayout(coupon);
  AddContentRow(couponRows, 0, new QLabel(Latin1(coupon_dialog::kUpcAText)), kFirstTickId, ticks[0]);
  AddContentRow(couponRows, 1, new QLabel(Latin1(coupon_dialog::kEan13Text)), kFirstTickId + 1, ticks[1]);
  groups->addWidget(coupon);

  auto* decoding = new QGroupBox(QStringLiteral("New Decoding Setting"), this);
  auto* decodingRows = new QGridLayout(decoding);
  auto* preamble = new QLabel(Latin1(PreambleRowText(flags_)));
  preamble->setObjectName(ControlName(kPreambleRowId));
  AddContentRow(decodingRows, 0, preamble, kFirstTickId + 2, ticks[2]);
  AddContentRow(decodingRows, 1, new QLabel(QStringLiteral("EAN-13")), kFirstTickId + 3, ticks[3]);
  AddContentRow(decodingRows, 2, new QLabel(QStringLiteral("GS1-128")), kFirstTickId + 4, ticks[4]);
  groups->addWidget(decoding);

  top->addLayout(groups);
  column->addLayout(top);
  column->addWidget(CreateOkCancel(this));
}

// The coupon types decide the decoding settings; the UPC-A preamble reaches the block at
// once, the enables only with the barcode dialog's own OK.
void CouponContentDialog::accept() {
  // This has to run before the two SetField calls, which store the preamble flags as it leaves
  // them. With preambleSystem true and preambleCountry false the block receives 1 and 0.
  ApplyCouponContent(mode_, flags_);
  barcode::SetField(settings_, barcode::BarcodeField::k2DUpcAPreambleSystemCharacter, flags_.preambleSystem ? 1 : 0);
  barcode::SetField(settings_, barcode::BarcodeField::k2DUpcAPreambleCountryCode, flags_.preambleCountry ? 1 : 0);
  QDialog::accept();
}

void CouponContentDialog::reject() {
  flags_ = saved_;
  QDialog::reject();
}

}  // namespace zepbc::ide
