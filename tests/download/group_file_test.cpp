// The group name in the permission message comes from the group file itself: the lines
// that matter are the ones a hand-edited or odd file holds.
#include <gtest/gtest.h>

#include <grp.h>

#include "download/posix_group_file.h"

namespace zepbc::download {
namespace {

// A name of std::nullopt means that the lookup has to find nothing at all, which is a different
// result from an empty string.
struct GroupCase {
  const char* what;
  const char* file;
  gid_t gid;
  std::optional<std::string> name;
};

class GroupNames : public ::testing::TestWithParam<GroupCase> {};

// The text is passed in directly, so these rows do not depend on the groups of the machine the
// test runs on.
TEST_P(GroupNames, Found) {
  const GroupCase& c = GetParam();
  EXPECT_EQ(GroupNameInText(c.file, c.gid), c.name) << c.what;
}

// 99999999999999 modulo 2^32 is 276447231, so asking for that gid shows that a number too large
// for a 32-bit gid is refused and not wrapped. In the sign and blank row, reading -20 or " 20" as
// 20 would give neg or sp in place of ok.
INSTANTIATE_TEST_SUITE_P(
    GroupFile, GroupNames,
    ::testing::Values(
        GroupCase{"plain", "root:x:0:\ndialout:x:20:alice,bob\n", 20, "dialout"},
        GroupCase{"first line", "root:x:0:\n", 0, "root"},
        GroupCase{"absent", "root:x:0:\ndialout:x:20:\n", 21, std::nullopt},
        GroupCase{"no final line feed", "root:x:0:\nuucp:x:10:", 10, "uucp"},
        GroupCase{"no members field", "uucp:x:10\n", 10, "uucp"},
        GroupCase{"first of two with one id", "one:x:5:\ntwo:x:5:\n", 5, "one"},
        GroupCase{"an id is not a prefix", "big:x:200:\nsmall:x:20:\n", 20, "small"},
        GroupCase{"no sign, no blanks", "neg:x:-20:\nsp:x: 20:\nok:x:20:\n", 20, "ok"},
        GroupCase{"a line of too few fields", "broken:x\ngood:x:7:\n", 7, "good"},
        GroupCase{"empty name skipped", ":x:9:\nnamed:x:9:\n", 9, "named"},
        GroupCase{"id beyond its type", "huge:x:99999999999999:\n", 276447231u, std::nullopt},
        GroupCase{"empty file", "", 0, std::nullopt}),
    [](const ::testing::TestParamInfo<GroupCase>& test) {
      std::string name = test.param.what;
      for (char& c : name) {
        // Test names may hold just letters, digits and underscores. The cast is needed because
        // std::isalnum is undefined for negative char values.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST(GroupFile, AgreesWithTheSystemForRoot) {
  const group* root = ::getgrgid(0);
  if (root == nullptr) GTEST_SKIP() << "no group 0 here";
  EXPECT_EQ(GroupName(0), root->gr_name);
}

TEST(GroupFile, UnknownGroupIsItsNumber) {
  // The number lies above the signed 32-bit range, so printing it through a signed type would give
  // -294967297.
  constexpr gid_t kUnlikely = 3'999'999'999u;
  if (::getgrgid(kUnlikely) != nullptr) GTEST_SKIP() << "the group exists here";
  EXPECT_EQ(GroupName(kUnlikely), "3999999999");
}

}  // namespace
}  // namespace zepbc::download
