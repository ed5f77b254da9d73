#pragma once

// Setting values by key as the dialogs set them. A SettingsEditor works through the keys in
// the order given the way a user works through the dialogs: it opens the dialog a key lives
// in (keys of one dialog in a row share one visit), changes the control, applies the
// corrections and dependencies the dialog applies while typing and clicking, and presses
// OK when the next key is in another dialog or at Finish. What a dialog cannot express (a
// disabled control, a value that no item or number stands for, a setting the target does
// not store) is refused with the reason.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "configure/barcode_grid.h"
#include "configure/control_values.h"
#include "configure/coupon_flow.h"
#include "settings/project_settings.h"
#include "settings_edit/setting_schema.h"

namespace zepbc::settings_edit {

// Whether the settings hold an entry's value, and whether its control can be used now.
struct Availability {
  bool stored = true;
  bool editable = true;
  std::string reason;  // why not, when either is false
};

class SettingsEditor {
 public:
  explicit SettingsEditor(settings::ProjectSettings& settings);

  // KEY=VALUE: VALUE is "on"/"off" (or 1/0) for a check box, an item's text or its index
  // from 0 for a choice, a decimal number, or a text. A correction the dialog makes is
  // appended to `notes` ("com1.baud_rate ...: 300 became 255").
  base::Status Set(std::string_view key, std::string_view value, std::vector<std::string>& notes);
  // OK of the dialogs still open.
  void Finish();

  // The schema of the current target.
  const std::vector<SettingEntry>& Schema() const { return schema_; }
  // What the entry's control shows now: "on"/"off", the item text ("" when no item is
  // selected), the number or the text (UTF-8).
  std::optional<std::string> Shown(const SettingEntry& entry);
  Availability AvailabilityOf(const SettingEntry& entry);

 private:
  struct DbfVisit {
    std::uint8_t sdMask = 0;
    bool share = false;
  };
  struct ParameterVisit {
    const configure::DialogTemplate* dialog = nullptr;
    std::vector<configure::ControlValue> values;
  };
  struct CouponVisit {
    configure::CouponChoice choice;
  };
  struct BarcodeVisit {
    configure::BarcodeGrid grid;
    std::optional<ParameterVisit> parameter;
    std::optional<CouponVisit> coupon;
  };

  void OpenFor(const SettingEntry& entry);
  void CloseDbf();
  void CloseBarcode();
  void CloseParameter();
  void CloseCoupon();
  BarcodeVisit& Barcode();
  const configure::BarcodeGrid& Grid();

  Availability DbfAvailability(const SettingEntry& entry);
  Availability BarcodeAvailability(const SettingEntry& entry);
  Availability RowAvailability(const SettingEntry& entry);

  base::Status Apply(const SettingEntry& entry, std::string_view value, std::vector<std::string>& notes);
  base::Status ApplyBinding(const SettingEntry& entry, std::string_view value, std::vector<std::string>& notes);
  base::Status ApplyBarcode(const SettingEntry& entry, std::string_view value, std::vector<std::string>& notes);
  base::Status ApplyRow(const SettingEntry& entry, std::string_view value, std::vector<std::string>& notes);

  std::optional<std::string> ShownBarcode(const SettingEntry& entry);
  std::vector<configure::ControlValue> RowValues(const configure::DialogTemplate& dialog);

  settings::ProjectSettings& settings_;
  std::vector<SettingEntry> schema_;
  std::optional<DbfVisit> dbf_;
  std::optional<BarcodeVisit> barcode_;
};

// What enables an entry, in words, for the schema.
std::string EnabledBy(const SettingEntry& entry);

}  // namespace zepbc::settings_edit
