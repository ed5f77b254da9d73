#pragma once

// One dialog class for every table-driven barcode dialog (symbology parameters of both
// readers, the two scanner dialogs, the 2D option dialogs). It builds the controls of its
// table, shows the block's values on opening and stores them into the block on OK; Cancel
// and the close box write nothing.

#include <QDialog>
#include <memory>
#include <vector>

#include "barcode/barcode_settings.h"
#include "configure/control_rows.h"
#include "configure/coupon_flow.h"
#include "ide/dialogs/configure_names.h"

namespace zepbc::ide {

class RowBinder;

class ParameterDialog : public QDialog {
 public:
  // `settings` is edited in place and borrowed for the dialog's lifetime. `couponFlags` are
  // the barcode dialog's working flags, for the UPC-A dialog that keeps F4 and F5 (may be null).
  ParameterDialog(const DialogTemplate& dialogTemplate, barcode::BarcodeSettings& settings, CouponFlags* couponFlags,
                  QWidget* parent);
  ~ParameterDialog() override;

  void accept() override;

 private:
  void buildRows();
  void copyPreambleToCouponFlags();

  const DialogTemplate& dialogTemplate_;
  barcode::BarcodeSettings& settings_;
  CouponFlags* couponFlags_;
  std::vector<std::unique_ptr<RowBinder>> binders_;
};

}  // namespace zepbc::ide
