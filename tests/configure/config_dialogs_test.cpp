// The Configure dialogs' row tables.

#include "configure/config_dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

namespace zepbc::configure {
namespace {

// Every table's ids are distinct: the dialogs and the tests find controls by them.
TEST(ConfigDialogs, TableIdsAreDistinct) {
  for (std::span<const ControlBinding> table : {std::span<const ControlBinding>(kComPortFields),
                                                std::span<const ControlBinding>(kTransactionFileFields),
                                                std::span<const ControlBinding>(kDbf8Fields),
                                                std::span<const ControlBinding>(kDbf17Fields),
                                                std::span<const ControlBinding>(kRfidFields)}) {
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
}  // namespace zepbc::configure
