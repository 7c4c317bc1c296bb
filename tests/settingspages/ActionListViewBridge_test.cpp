/*
 * Checks the way from action list text to the rows of a virtual list view and back to text. The
 * fixture registers action types in a list and fills a view that has no window. The list parses
 * the text and answers questions about types, while the rows keep the cell texts and type indices
 * that the writer reads later. Types have to be registered before a fill, because a line is
 * matched against them when it is read.
 */
#include "settingspages/ActionListViewBridge.h"

#include <gtest/gtest.h>

#include <set>

#include "lang/SprResGlobal.h"

namespace {

// A list view without a window whose selection and repaints the test sets
// and counts.
class TestView : public TVirtualListViewModel {
 public:
  TestView() {
    // Rows carry five cells, so columns 0 to 4 are type name, scope, parameter 1, parameter 2 and
    // options. The column numbers passed to Cells rely on this order.
    for (int32_t c = 0; c < 5; ++c) AddColumn(vlvColCustomStr, c, "c", 50, c, taLeftJustify, vlvEditText, vlvFormatDefault, {});
  }
  std::set<long> Selected;
  int Repaints = 0;
  TStrArray Cells(int32_t col) const {
    TStrArray out;
    for (const auto& item : VirtualItems) out.push_back(item.StrValues.at(static_cast<size_t>(col)));
    return out;
  }

 protected:
  // Selected holds zero-based row positions, not the row IDs, which start at 1.
  bool ToolkitIsSelected(long APosition) const override { return Selected.count(APosition) > 0; }
  int32_t ToolkitSelectedCount() const override { return static_cast<int32_t>(Selected.size()); }
  void ToolkitRepaint() override { ++Repaints; }
};

TActionListActionType MakeType(std::string name, int32_t scopeKind, int32_t p1, int32_t p2, uint32_t options,
                               bool swap = false) {
  TActionListActionType t;
  t.Name = std::move(name);
  t.ScopeKind = scopeKind;
  t.Param1Kind = p1;
  t.Param2Kind = p2;
  t.OptionTypes = options;
  t.CanSwapParams = swap;
  return t;
}

struct ActionListView : ::testing::Test {
  TActionListObject list;
  TestView view;
  void SetUp() override {
    // Captions such as "All" and "Comment" are looked up in the loaded texts, so this has to run
    // before rows are filled.
    LoadLanguageTexts(0);
    RegisterActionType(list, MakeType("T", 0, 1, 1, 0x1F, true));  // no scope, swappable
    auto s = MakeType("S", 1, 1, 0, 0x3);
    RegisterActionType(list, s);
    auto n = MakeType("N", 0, 1, 0, 0);
    n.Scope1AllCaptionID = 100000;  // beyond the catalogue
    RegisterActionType(list, n);
    auto e = MakeType("E", 0, 1, 1, 0x1F | ActionOptionBit(alOptTypeParam1CanBeEmptyString));
    e.Scope1AllCaptionID = 523;
    RegisterActionType(list, e);
    // Scope kind 5 makes D the default type, which takes lines whose first word names no type. The
    // order of registration gives the type indices: T 0, S 1, N 2, E 3, D 4.
    RegisterActionType(list, MakeType("D", 5, 1, 0, 0));
  }
  TIntArray IDs() const {
    TIntArray out;
    for (const auto& item : view.VirtualItems) out.push_back(item.ID);
    return out;
  }
};

TEST_F(ActionListView, FillsRowsAndWritesThemBackUnchanged) {
  const std::string text =
      "T a b -cr\n"
      "S 1-3,7 \"x y\"\n"
      "E \"\" b -i\n"
      "T multi\\nline \"say \"\"hi\"\"\"\n";
  EXPECT_EQ(FillActionListView(view, &list, text, true), 4);
  EXPECT_EQ(IDs(), (TIntArray{1, 2, 3, 4}));
  EXPECT_EQ(view.Cells(0), (TStrArray{"T", "S", "E", "T"}));
  EXPECT_EQ(view.Cells(1), (TStrArray{"All", "1-3,7", "Add", "All"}));
  EXPECT_EQ(view.Cells(2), (TStrArray{"a", "x y", "", "multi\\nline"}));  // escapes kept
  EXPECT_EQ(view.VirtualItems[1].TypeID, 1);
  EXPECT_EQ(ActionCount(list), 0);  // the view holds the only copy
  // The writer works from the cells and the type indices, so it still needs the list for its types
  // although the records are gone. Without a list the result is empty.
  EXPECT_EQ(ActionListViewToLines(view, &list, false), text);
  EXPECT_EQ(ActionListViewToLines(view, nullptr, false), "");

  // Appending continues the IDs; replacing starts again at 1.
  EXPECT_EQ(FillActionListView(view, &list, "T 1 2\nT 3 4\nN x\n", false), 3);
  EXPECT_EQ(IDs(), (TIntArray{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(view.Cells(1)[6], "All");  // caption ID past the catalogue
  EXPECT_EQ(FillActionListView(view, &list, "N y\n", true), 1);
  EXPECT_EQ(IDs(), (TIntArray{1}));
}

TEST_F(ActionListView, CommentsAndRowsWithoutAction) {
  FillActionListView(view, &list, "free text here\n", true);
  ASSERT_EQ(view.GetItemCount(), 1);
  EXPECT_EQ(view.Cells(1)[0], "Comment");
  EXPECT_EQ(view.Cells(2)[0], "free text here");
  EXPECT_EQ(ActionListViewToLines(view, &list, false), "D \"free text here\"\n");

  // A row carrying no type index is not written.
  view.AddItemWithTypeID(9, -1, {"T", "", "a", "b", ""}, {}, false);
  EXPECT_EQ(ActionListViewToLines(view, &list, false), "D \"free text here\"\n");
}

TEST_F(ActionListView, SelectedRowsOnly) {
  FillActionListView(view, &list, "T a b\nT c d\nT e f\n", true);
  // Writing the selected rows with nothing selected gives no text, whereas the row operations take
  // an empty selection as all rows.
  EXPECT_EQ(ActionListViewToLines(view, &list, true), "");
  view.Selected = {0, 2};
  EXPECT_EQ(ActionListViewToLines(view, &list, true), "T a b\nT e f\n");
}

TEST_F(ActionListView, OperationsChangeTheConsideredRowsAndRepaint) {
  FillActionListView(view, &list, "T a b\nS 1 x\nT c d -c\n", true);
  view.Selected = {1, 2};
  view.Repaints = 0;
  EXPECT_EQ(AddOption(view, list, 1), 2);  // r: S and the last T
  EXPECT_EQ(view.Cells(4), (TStrArray{"", "-r", "-cr"}));
  EXPECT_GT(view.Repaints, 0);
  // The masks are unions over the selected rows. S offers 0x3 and has r, which leaves 0x1; the
  // last T offers 0x1F and has c and r, which leaves 0x1C; together 0x1D can be added and 0x3
  // removed.
  const auto masks = GetOptionMasks(view, list, true);
  EXPECT_EQ(masks.Removable, 0x3u);
  EXPECT_EQ(masks.Addable & 0x1Fu, 0x1Du);  // c for S, a w i for T

  EXPECT_TRUE(HasSwappableRows(view, list));
  EXPECT_EQ(SwapParameters(view, list), 1);
  EXPECT_EQ(view.Cells(2), (TStrArray{"a", "x", "d"}));
  EXPECT_EQ(view.Cells(3), (TStrArray{"b", "", "c"}));

  // Only the non-swappable row selected: nothing swaps, nothing repaints.
  view.Selected = {1};
  view.Repaints = 0;
  EXPECT_FALSE(HasSwappableRows(view, list));
  EXPECT_EQ(SwapParameters(view, list), 0);
  EXPECT_EQ(view.Repaints, 0);

  view.Selected.clear();  // no selection: every row
  // The first T has no r to lose, so two of the three rows count as changed.
  EXPECT_EQ(RemoveOption(view, list, 1), 2);
  EXPECT_EQ(view.Cells(4), (TStrArray{"", "", "-c"}));
  EXPECT_EQ(ActionListViewToLines(view, &list, false), "T a b\nS 1 x\nT d c -c\n");
}

}  // namespace
