#pragma once

// The two Coupon Code dialogs of the 2D reader: "Coupon Code Parameters" picks the coupon
// types, "Coupon Code Content" shows what that choice does to the decoding settings and,
// on OK, applies it to the barcode dialog's working flags and writes the UPC-A preamble.

#include <QDialog>

#include "barcode/barcode_settings.h"
#include "configure/coupon_flow.h"
#include "ide/dialogs/configure_names.h"

class QCheckBox;

namespace zepbc::ide {

class UserInteraction;

// Template 110. Works on the barcode dialog's flags; Cancel, and a cancelled content dialog,
// give them back as they were on opening.
class CouponParametersDialog : public QDialog {
 public:
  // The warning and the content dialog run through `user`.
  CouponParametersDialog(CouponFlags& flags, barcode::BarcodeSettings& settings, UserInteraction& user,
                         QWidget* parent);

  void accept() override;
  void reject() override;

 private:
  void upcAClicked(bool on);

  CouponFlags& flags_;
  const CouponFlags saved_;
  barcode::BarcodeSettings& settings_;
  UserInteraction& user_;
  QCheckBox* upcA_;
  QCheckBox* ean13_;
};

// Template 111, for one coupon mode.
class CouponContentDialog : public QDialog {
 public:
  CouponContentDialog(CouponMode mode, CouponFlags& flags, const CouponFlags& saved, barcode::BarcodeSettings& settings,
                      QWidget* parent);

  void accept() override;
  void reject() override;

 private:
  CouponMode mode_;
  CouponFlags& flags_;
  const CouponFlags& saved_;
  barcode::BarcodeSettings& settings_;
};

}  // namespace zepbc::ide
