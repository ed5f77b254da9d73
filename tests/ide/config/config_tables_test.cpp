// The configuration dialogs' row tables, which carry widget kinds and so stay with the widgets.

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

#include "ide/dialogs/config/dbf_file_dialog.h"
#include "ide/dialogs/config/rfid_dialog.h"
#include "ide/dialogs/config/transaction_file_dialog.h"

namespace zepbc::ide {
namespace {

// Every table's ids are distinct: the dialogs and the tests find controls by them.
TEST(ConfigImages, TableIdsAreDistinct) {
  for (std::span<const ControlBinding> table : {TransactionFileFields(), Dbf8Fields(), Dbf17Fields(), RfidFields()}) {
    std::vector<int> ids;
    for (const ControlBinding& row : table) {
      ids.push_back(row.id);
      if (row.kind == ControlKind::kCheckedNumber) ids.push_back(row.boxId);
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
  }
}

}  // namespace
}  // namespace zepbc::ide
