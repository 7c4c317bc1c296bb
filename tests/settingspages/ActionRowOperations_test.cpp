#include "settingspages/ActionRowOperations.h"

#include <gtest/gtest.h>

namespace {

// P: swappable, offers c and r. Q: offers c, w, i and the scope options.
// C: choice whose "opt" choice uses options and "plain" does not.
struct ActionRows : ::testing::Test {
  TActionListObject list;
  int32_t p = -1, q = -1, c = -1;
  void SetUp() override {
    TActionListActionType t;
    t.Name = "P";
    t.Param1Kind = t.Param2Kind = 1;
    t.CanSwapParams = true;
    t.OptionTypes = 0x3;
    p = RegisterActionType(list, t);
    t.Name = "Q";
    t.CanSwapParams = false;
    t.OptionTypes = 0x1 | 0x8 | 0x10 | 0x20;
    q = RegisterActionType(list, t);
    t.Name = "C";
    t.Param1Kind = 6;
    t.OptionTypes = 0x1F;
    t.Choices = {{1, "opt", "", -1, 3, -1}, {1, "plain", "", -1, 1, -1}};
    c = RegisterActionType(list, t);
  }
  TActionListRow Row(int32_t type, std::string p1, std::string p2, std::string options, bool selected = false) {
    return {0, {"x", "", std::move(p1), std::move(p2), std::move(options)}, type, selected};
  }
  static TStrArray Options(const std::vector<TActionListRow>& rows) {
    TStrArray out;
    for (const auto& r : rows) out.push_back(r.Cells[4]);
    return out;
  }
};

TEST_F(ActionRows, AddsAndRemovesLettersInConsideredRows) {
  std::vector<TActionListRow> rows{Row(p, "a", "b", ""), Row(q, "a", "b", "-i"), Row(-1, "", "", ""),
                                   Row(c, "opt", "", ""), Row(c, "plain", "", "")};
  EXPECT_EQ(AddOption(rows, list, 0), 3);  // c: P, Q and the choice that uses options
  EXPECT_EQ(Options(rows), (TStrArray{"-c", "-ic", "", "-c", ""}));
  EXPECT_EQ(AddOption(rows, list, 1), 2);  // r: Q does not offer it
  EXPECT_EQ(Options(rows), (TStrArray{"-cr", "-ic", "", "-cr", ""}));
  EXPECT_EQ(AddOption(rows, list, 1), 0);  // already there
  EXPECT_EQ(AddOption(rows, list, 5), 0);  // no letter
  EXPECT_EQ(AddOption(rows, list, -1), 0);
  EXPECT_EQ(RemoveOption(rows, list, 0), 3);
  EXPECT_EQ(RemoveOption(rows, list, 1), 2);
  EXPECT_EQ(Options(rows), (TStrArray{"", "-i", "", "", ""}));

  // With a selection only the selected rows change.
  rows[1].Selected = true;
  EXPECT_EQ(AddOption(rows, list, 3), 1);
  EXPECT_EQ(AddOption(rows, list, 0), 1);
  EXPECT_EQ(Options(rows), (TStrArray{"", "-iwc", "", "", ""}));
  EXPECT_EQ(RemoveOption(rows, list, 4), 1);
  EXPECT_EQ(Options(rows)[1], "-wc");
}

TEST_F(ActionRows, SwapsOnlyTypesThatAllowIt) {
  std::vector<TActionListRow> rows{Row(q, "a", "b", ""), Row(p, "a", "b", ""), Row(-1, "a", "b", "")};
  EXPECT_TRUE(HasSwappableRows(rows, list));
  EXPECT_EQ(SwapParameters(rows, list), 1);
  EXPECT_EQ(rows[0].Cells[2], "a");
  EXPECT_EQ(rows[1].Cells[2], "b");
  EXPECT_EQ(rows[1].Cells[3], "a");
  rows[0].Selected = true;
  EXPECT_FALSE(HasSwappableRows(rows, list));
  EXPECT_EQ(SwapParameters(rows, list), 0);
  EXPECT_EQ(rows[1].Cells[2], "b");
}

TEST_F(ActionRows, OptionMasks) {
  std::vector<TActionListRow> rows{Row(p, "", "", "-c"), Row(q, "", "", "-wc"), Row(c, "plain", "", "-r")};
  auto m = GetOptionMasks(rows, list, true);
  EXPECT_EQ(m.Addable, 0x2u | 0x10u | 0x20u);  // r for P; i and a scope bit for Q
  EXPECT_EQ(m.Removable, 0x1u | 0x8u);          // the "plain" row takes no part
  m = GetOptionMasks(rows, list, false);
  EXPECT_EQ(m.Addable, 0x3u | 0x39u);
  rows[0].Selected = true;
  m = GetOptionMasks(rows, list, true);
  EXPECT_EQ(m.Addable, 0x2u);
  EXPECT_EQ(m.Removable, 0x1u);
  EXPECT_EQ(GetOptionMasks({}, list, true).Addable, 0u);
}

}  // namespace
