/*
 * Checks the fixed keyword table against its lookup function, then the small tables that hold
 * pending items, variables and line labels. The keyword tests pin some rows to literal values and
 * walk the whole table for rules that concern every row. The other tests each build a fresh table
 * and probe its edges: the capacity, slot numbering and a label of zero.
 */
#include "language/keyword_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "language/pending_items.h"
#include "language/symbol_tables.h"

namespace zepbc::language {
namespace {

TEST(KeywordTable, AliasesShareOneCode) {
  struct Alias {
    TokenCode code;
    std::set<std::string> names;
  };
  const Alias aliases[] = {
      {211, {"BACKLIT", "BACKLITE", "BACKLIGHT"}},
      {213, {"CLS", "CLEAR_SCREEN"}},
      {187, {"READ_NET", "READ_NETWORK"}},
      {188, {"WRITE_NET", "WRITE_NETWORK"}},
      {304, {"GET_NET_PARAMETER", "SOCKET_IP"}},
      {307, {"TCP_ERR_CODE", "TCPIP_ERR_CODE"}},
      {308, {"IP_CFG", "IP_CONFIGURE", "SET_NET_PARAMETER"}},
      {328, {"IOPIN_STATUS", "IRDA_STATUS"}},
      {331, {"GET_WLAN_STATUS", "GET_NET_STATUS"}},
      {424, {"NET", "NETWORK"}},
  };
  for (const Alias& alias : aliases) {
    // Collected as a set and compared whole, so both a missing alias and an extra spelling of the
    // code fail.
    std::set<std::string> found;
    for (const KeywordRow& row : kKeywordTable) {
      if (row.code == alias.code) found.emplace(row.name);
    }
    EXPECT_EQ(found, alias.names) << alias.code;
  }
  // Apart from the aliases every code is spelled one way.
  std::set<TokenCode> codes;
  for (const KeywordRow& row : kKeywordTable) codes.insert(row.code);
  // The ten groups above hold 22 names for 10 codes, which leaves 12 rows that add no new code.
  // Adding an alias raises this number by one and needs an entry above.
  EXPECT_EQ(codes.size(), kKeywordCount - 12);
}

TEST(KeywordTable, MarksOfSelectedRows) {
  struct Case {
    std::string_view name;
    TokenCode code;
    KeywordDollar dollar;
    KeywordSet set;
  };
  const Case cases[] = {
      {"CHR", 130, kDollar, kBasic},          {"LEN", 139, kNoDollar, kBasic},
      {"WIFI_SCAN", 512, kDollar, kExtended}, {"SET_TRIGGER", 513, kNoDollar, kExtended},
      {"ERROR", 0, kNoDollar, kBasic},        {"REM", 454, kNoDollar, kBasic},
      {"MOD", 37, kNoDollar, kBasic},         {"XOR", 120, kNoDollar, kBasic},
      {"BT_INQUIRY", 334, kDollar, kBasic},   {"WRITE_NET", 188, kDollar, kBasic},
  };
  for (const Case& c : cases) {
    const KeywordRow* row = FindKeyword(c.name, TargetTerminal::kBirch);
    // Fatal, because the next lines dereference the row.
    ASSERT_NE(row, nullptr) << c.name;
    EXPECT_EQ(row->code, c.code) << c.name;
    EXPECT_EQ(row->dollar, c.dollar) << c.name;
    EXPECT_EQ(row->set, c.set) << c.name;
  }
}

TEST(KeywordTable, SetTrig2KeyOnlyForCedar) {
  EXPECT_EQ(FindKeyword("SET_TRIG2KEY", TargetTerminal::kAlder), nullptr);
  EXPECT_EQ(FindKeyword("SET_TRIG2KEY", TargetTerminal::kBirch), nullptr);
  ASSERT_NE(FindKeyword("SET_TRIG2KEY", TargetTerminal::kCedar), nullptr);
  // Words starting with J, Q, Y, Z or _ are never keywords.
  for (char letter : std::string("JQYZ_")) {
    for (const KeywordRow& row : kKeywordTable) EXPECT_NE(row.name.front(), letter);
  }
}

// Lookup is hashed: every row must be reachable by its name, and only by its exact name.
TEST(KeywordTable, FindsEveryRowByItsNameAndNothingElse) {
  for (const KeywordRow& row : kKeywordTable) {
    // A name may stand in several rows, and lookup must give the earliest. The search ends at this
    // row at the latest, since it matches itself.
    const KeywordRow* first = &row;
    for (const KeywordRow& earlier : kKeywordTable) {
      if (earlier.name == row.name) {
        first = &earlier;
        break;
      }
    }
    // Pointers are compared, so an equal row elsewhere in the table is not accepted.
    EXPECT_EQ(FindKeyword(row.name, TargetTerminal::kCedar), first) << row.name;
    // If the first row of a name is for the extended forms alone, Birch must get nothing, even
    // when a later row repeats the name.
    const bool onBirch = first->target != KeywordTarget::kExtendedFormsOnly;
    EXPECT_EQ(FindKeyword(row.name, TargetTerminal::kBirch), onBirch ? first : nullptr) << row.name;
    const std::string name(row.name);
    for (const std::string& other : {name.substr(0, name.size() - 1), name + "X", name + "_", "_" + name}) {
      const KeywordRow* found = FindKeyword(other, TargetTerminal::kCedar);
      if (found != nullptr) {
        // A near miss can be a keyword itself: BACKLITE without its last letter is BACKLIT. A hit
        // is therefore fine as long as the row bears exactly the name asked for.
        EXPECT_EQ(found->name, other) << "looking up " << other;
      }
    }
  }
  for (std::string_view word : {"", "print", "Print", "A", "IFF", "O", "ZZZ", "PRINT "}) {
    EXPECT_EQ(FindKeyword(word, TargetTerminal::kCedar), nullptr) << word;
  }
}

TEST(PendingItemList, HoldsExactly127RecordsAfterTheSentinel) {
  PendingItemList list;
  for (int i = 1; i <= PendingItemList::kCapacity; ++i) {
    ASSERT_TRUE(list.Append({448, i, 143, 1, 0}));
  }
  EXPECT_FALSE(list.Append({448, 0, 143, 1, 0}));
  // Item i sits at position i, with the sentinel at 0 left out of the count. The refused record
  // carried 0, so a last value of 127 shows that it left no trace.
  EXPECT_EQ(list.Count(), 127);
  EXPECT_EQ(list.At(0).depth, 0);
  EXPECT_EQ(list.Last().value, 127);
  list.Truncate(3);
  EXPECT_EQ(list.Last().value, 3);
}

TEST(VariableTable, SlotsFollowIndexOrderAndArraySizes) {
  VariableTable table;
  table.Add("A", 0);
  VariableRecord* a = table.MutableRecord(0);
  a->dims = 1;
  a->lower1 = 1;
  a->upper1 = 10;
  table.Add("B", 0);
  table.AssignSlot(0);
  table.AssignSlot(1);
  // A runs from 1 to 10 and takes slots 0 to 9, so the scalar B gets slot 10 and the total is 11.
  // The bounds must be set before AssignSlot, which takes the size from them.
  EXPECT_EQ(table.Record(0)->slot, 0u);
  EXPECT_EQ(table.Record(1)->slot, 10u);
  EXPECT_EQ(table.TotalSlots(), 11);
}

TEST(VariableTable, NamesBeyondTheCapacityAreCountedOnce) {
  VariableTable table;
  for (int i = 0; i < 101; ++i) table.Add("V" + std::to_string(i), 0);
  EXPECT_EQ(table.Count(), 101);
  // V0 to V99 fill the 100 records. V100 still gets an index and is counted, but has no record
  // behind it, so callers must expect null.
  EXPECT_EQ(table.Find("V100"), 100);
  EXPECT_EQ(table.Record(100), nullptr);
  EXPECT_NE(table.Record(99), nullptr);
}

TEST(LineLabelTable, ZeroIsAnOrdinaryLabel) {
  LineLabelTable table;
  EXPECT_EQ(table.FirstLineWith(0, 10), std::nullopt);
  table.Store(3, 0);
  table.Store(5, 0);
  EXPECT_EQ(table.FirstLineWith(0, 10), 3);
  EXPECT_EQ(table.FirstLineWith(0, 2), std::nullopt);
  // The optional result keeps a line without a label apart from a line labelled 0.
  EXPECT_EQ(table.LabelOf(1), std::nullopt);
  EXPECT_EQ(table.LabelOf(3), 0);
}

}  // namespace
}  // namespace zepbc::language
