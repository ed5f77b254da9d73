/*
 * Checks that WithRecentFile puts a path at the front of the list, drops its earlier entry and
 * keeps at most eight.
 */
#include <gtest/gtest.h>

#include "settings/recent_files.h"

namespace zepbc::settings {
namespace {

using List = std::vector<std::string>;

TEST(RecentFiles, NewestFirstEachOnceAtMostEight) {
  struct Case {
    List before;
    std::string path;
    List after;
  };
  // With eight entries, adding /9 pushes out /8, while adding /8 again moves it to the front and
  // loses nothing.
  for (const Case& c : {
           Case{{}, "/a.bas", {"/a.bas"}},
           Case{{"/a.bas", "/b.bas"}, "/c.bas", {"/c.bas", "/a.bas", "/b.bas"}},
           Case{{"/a.bas", "/b.bas", "/c.bas"}, "/c.bas", {"/c.bas", "/a.bas", "/b.bas"}},
           Case{{"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"}, "/9", {"/9", "/1", "/2", "/3", "/4", "/5", "/6", "/7"}},
           Case{{"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"}, "/8", {"/8", "/1", "/2", "/3", "/4", "/5", "/6", "/7"}},
       }) {
    EXPECT_EQ(WithRecentFile(c.before, c.path), c.after) << c.path;
  }
}

}  // namespace
}  // namespace zepbc::settings
