#include "controls/VirtualListViewModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <random>
#include <set>

namespace {

// The model with a pretend toolkit: a selection, an editor text, a width.
class FakeList : public TVirtualListViewModel {
public:
    // Starts at -1, a count no list can have, so a first report of 0 is visible too.
    int32_t itemCount = -1;
    // Holds shown positions, not row indexes; with a filter on the two differ.
    std::set<long> selected;
    bool editorOpen = false;
    // Keeps what the model put into the editor, while editorText is overwritten by tests to
    // imitate typing.
    std::string editorStart;
    std::string editorText = vlvNoValue;  // what the user typed
    int32_t clientWidth = 0;
    std::vector<int32_t> widths;
    std::vector<std::string> captions;
    std::vector<long> madeVisible;

    // Events as one log line each.
    std::vector<std::string> log;
    // Replaces all seven handlers but keeps the existing log, so tests clear it themselves. The
    // handlers hold the object's address, so it must not be moved afterwards.
    void Record() {
        OnAddingDone = [this](wxObject*, const TIntArray& a) { log.push_back("added " + std::to_string(a.at(0))); };
        OnReplacingDone = [this](wxObject*, int32_t r) { log.push_back("replaced " + std::to_string(r)); };
        OnDeletionDone = [this](wxObject*) { log.push_back("deleted"); };
        OnChange = [this](wxObject*) { log.push_back("change"); };
        OnSortingDone = [this](wxObject*) { log.push_back("sorted"); };
        OnCellChangeDone = [this](wxObject*) { log.push_back("done"); };
        OnRearrangingDone = [this](wxObject*) { log.push_back("rearranged"); };
    }
    // Reads the stored text of all rows and ignores the filter. Shown below goes through the shown
    // positions and the display formatting instead.
    TStrArray Column(int32_t c) {
        TStrArray out;
        for (int32_t r = 0; r < GetItemCount(); ++r) out.push_back(GetCellText(r, c));
        return out;
    }
    TStrArray Shown(int32_t c) {
        TStrArray out;
        for (long p = 0; p < ShownCount(); ++p) out.push_back(DisplayText(RowAtPosition(p), c));
        return out;
    }

protected:
    void ToolkitSetItemCount(int32_t n) override { itemCount = n; }
    bool ToolkitIsSelected(long p) const override { return selected.count(p) > 0; }
    int32_t ToolkitSelectedCount() const override { return static_cast<int32_t>(selected.size()); }
    void ToolkitClearSelection() override { selected.clear(); }
    void ToolkitAddColumn(const std::string& caption, int32_t width, TAlignment) override {
        captions.push_back(caption);
        widths.push_back(width);
    }
    void ToolkitDeleteColumns() override {
        captions.clear();
        widths.clear();
    }
    int32_t ToolkitColumnCount() const override { return static_cast<int32_t>(widths.size()); }
    // A null pointer means "leave this part as it is", so caption and width can be changed
    // separately.
    void ToolkitSetColumn(int32_t i, const std::string* caption, const int32_t* width) override {
        if (caption) captions.at(i) = *caption;
        if (width) widths.at(i) = *width;
    }
    int32_t ToolkitClientWidth() const override { return clientWidth; }
    void ToolkitOpenEditor(const TVirtualListViewCellInfo&, const std::string& text,
                           const TVirtualListViewColumnInfo&) override {
        editorOpen = true;
        editorStart = text;
        editorText = text;
    }
    // A closed editor answers with the marker, which differs from an empty text that the user may
    // have typed.
    std::string ToolkitEditorText() const override { return editorOpen ? editorText : vlvNoValue; }
    void ToolkitCloseEditor() override { editorOpen = false; }
    void ToolkitEnsureVisible(long p) override { madeVisible.push_back(p); }
};

// Three string columns and one integer column.
void AddColumns(FakeList& l) {
    // Display columns 0 to 2 show string values 0 to 2; display column 3 shows integer value 0.
    for (int i = 0; i < 3; ++i)
        l.AddColumn(vlvColCustomStr, i, "s" + std::to_string(i), 100, 10 + i, taLeftJustify, vlvEditText,
                    vlvFormatDefault, {});
    l.AddColumn(vlvColCustomInt, 0, "n", 50, 20, taRightJustify, vlvEditText, vlvFormatDefault, {});
}

TEST(VirtualListViewRows, AddItemCopiesOnlyArraysThatFit) {
    struct Case {
        TStrArray strs;
        TIntArray ints;
        TStrArray wantStrs;
        TInt64Array wantInts;
    };
    const Case cases[] = {
        {{}, {}, {"", "", ""}, {0}},
        {{"a", "b"}, {}, {"a", "b", ""}, {0}},             // shorter: the rest empty
        {{"a", "b", "c"}, {-5}, {"a", "b", "c"}, {-5}},    // exact; sign-extended
        {{"a", "b", "c", "d"}, {1, 2}, {"", "", ""}, {0}}, // longer: nothing at all
    };
    for (const Case& c : cases) {
        FakeList l;
        AddColumns(l);
        // Uses the returned row index to look at the raw values, since the cell functions would
        // turn the integers into text.
        const int32_t r = l.AddItem(7, c.strs, c.ints, false);
        EXPECT_EQ(l.VirtualItems.at(r).StrValues, c.wantStrs);
        EXPECT_EQ(l.VirtualItems.at(r).IntValues, c.wantInts);
    }
}

TEST(VirtualListViewRows, AddingAtTopAndEvents) {
    FakeList l;
    AddColumns(l);
    l.Record();
    l.AddItem(1, {"a"}, {}, false);
    l.AddItem(2, {"b"}, {}, true);
    EXPECT_EQ(l.Column(0), (TStrArray{"b", "a"}));
    EXPECT_EQ(l.VirtualItems[0].ImageIndex, -1);
    EXPECT_EQ(l.VirtualItems[0].BackgroundColor, 0xFFFFFF);
    EXPECT_EQ(l.itemCount, 2);
    // Both events carry index 0: the first row entered an empty list and the second was put on
    // top.
    EXPECT_EQ(l.log, (std::vector<std::string>{"added 0", "change", "added 0", "change"}));

    // TypeID is set before anyone hears of the row
    l.log.clear();
    int32_t typeSeen = -1;
    // Replaces just the adding handler, so the log afterwards shows "change" alone. Reading the
    // row inside the handler proves the type is already there.
    l.OnAddingDone = [&](wxObject*, const TIntArray& a) { typeSeen = l.VirtualItems[a.at(0)].TypeID; };
    l.AddItemWithTypeID(3, 9, {}, {}, false);
    EXPECT_EQ(typeSeen, 9);
    EXPECT_EQ(l.log, (std::vector<std::string>{"change"}));

    // inside an update: no events, no count until the end; the bracket does not nest
    l.Record();
    l.log.clear();
    l.BeginUpdate();
    // The second call adds no level: a single EndUpdate closes the update. Until then the toolkit
    // keeps its old count of 3 although the list already holds 5 rows.
    l.BeginUpdate();
    l.AddItem(4, {}, {}, false);
    l.AddItemWithTypeID(5, 1, {}, {}, false);
    EXPECT_EQ(l.itemCount, 3);
    l.EndUpdate();
    EXPECT_FALSE(l.InUpdate());
    EXPECT_EQ(l.itemCount, 5);
    EXPECT_TRUE(l.log.empty());
}

TEST(VirtualListViewRows, AddItemWithValuesUsesTheMarker) {
    const std::string& no = vlvNoValue;
    FakeList l;
    for (int i = 0; i < 6; ++i)
        l.AddColumn(vlvColCustomStr, i, "", 10, i, taLeftJustify, vlvEditNone, vlvFormatDefault, {});
    l.Record();
    // Value 4 is the marker here, so "e" and "f" are dropped with it. In the next row 4 is given
    // and 5 is the marker, and "f" is still stored.
    l.AddItemWithValues(true, 1, "a", no, "c", no, "e", "f");  // 5 and 6 need 4
    l.AddItemWithValues(false, 2, "a", "b", "c", "d", no, "f");
    EXPECT_EQ(l.VirtualItems[0].StrValues, (TStrArray{"a", "", "c", "", "", ""}));
    EXPECT_EQ(l.VirtualItems[1].StrValues, (TStrArray{"a", "b", "c", "d", "", "f"}));
    EXPECT_TRUE(l.VirtualItems[0].Checked);
    // Handlers were installed before the rows were added, so this way of adding reports nothing.
    EXPECT_TRUE(l.log.empty());

    // values with no place in the row are dropped, not written past it
    FakeList two;
    // A column on value index 1 gives the rows two string values, 0 and 1. That leaves room for
    // "a" and "b".
    two.AddColumn(vlvColCustomStr, 1, "", 10, 0, taLeftJustify, vlvEditNone, vlvFormatDefault, {});
    two.AddItemWithValues(false, 1, "a", "b", "c", "d", "e", "f");
    EXPECT_EQ(two.VirtualItems[0].StrValues, (TStrArray{"a", "b"}));
}

TEST(VirtualListViewRows, ReplaceItemChangesTheFirstRowWithTheID) {
    FakeList l;
    AddColumns(l);
    l.AddItem(4, {"a", "b", "c"}, {1}, false);
    l.AddItem(4, {"x", "y", "z"}, {2}, false);
    l.Record();
    l.BeginUpdate();
    // A shorter array replaces the leading values and leaves the others, unlike adding, where the
    // rest is empty. The result is the row index.
    EXPECT_EQ(l.ReplaceItem(4, {"A"}, {}, false), 0);
    l.EndUpdate();
    EXPECT_EQ(l.VirtualItems[0].StrValues, (TStrArray{"A", "b", "c"}));
    EXPECT_EQ(l.VirtualItems[1].StrValues, (TStrArray{"x", "y", "z"}));
    EXPECT_EQ(l.log, (std::vector<std::string>{"replaced 0", "change"}));  // also inside an update
    EXPECT_EQ(l.ReplaceItem(8, {"n"}, {}, false), -1);
    // The last argument allows adding when the ID is unknown; the new row gets index 2. Without it
    // the call above returned -1.
    EXPECT_EQ(l.ReplaceItem(8, {"n"}, {3}, true), 2);
    EXPECT_EQ(l.VirtualItems[2].IntValues, (TInt64Array{3}));
}

TEST(VirtualListViewRows, DeleteSelectedAndUnselected) {
    auto make = [](std::set<long> sel) {
        // Held by pointer because Record stores the object's address in the handlers. Selection
        // and recording are set after the rows are in, so the log starts empty.
        auto l = std::make_unique<FakeList>();
        AddColumns(*l);
        for (int i = 0; i < 5; ++i) l->AddItem(i, {std::string(1, char('a' + i))}, {}, false);
        l->selected = std::move(sel);
        l->Record();
        return l;
    };
    {  // no handler, nothing selected: delete-selected does nothing at all
        auto l = make({});
        l->DeleteSelectedItems();
        EXPECT_EQ(l->GetItemCount(), 5);
        EXPECT_TRUE(l->log.empty());
        // Nothing is selected, so all five rows count as unselected.
        l->DeleteUnselectedItems();  // ... and delete-unselected empties the list
        EXPECT_EQ(l->GetItemCount(), 0);
        EXPECT_EQ(l->log, (std::vector<std::string>{"deleted", "change"}));
    }
    {  // a handler is asked even with nothing to delete
        auto l = make({});
        int asked = 0;
        l->OnDeleteItem = [&](wxObject*, long, int32_t, int32_t, bool&, bool&) { ++asked; };
        l->DeleteSelectedItems();
        EXPECT_EQ(asked, 0);
        // Installing a handler is enough to get the completion events, even though it was not
        // called once.
        EXPECT_EQ(l->log, (std::vector<std::string>{"deleted", "change"}));
    }
    {
        auto l = make({1, 3});
        l->DeleteSelectedItems();
        EXPECT_EQ(l->Column(0), (TStrArray{"a", "c", "e"}));
        EXPECT_TRUE(l->selected.empty());
        EXPECT_EQ(l->itemCount, 3);
    }
    {  // the first answer for all keeps every remaining row unasked
        auto l = make({0, 2, 4});
        std::vector<int32_t> asked;
        l->OnDeleteItem = [&](wxObject*, long, int32_t index, int32_t, bool& can, bool& all) {
            asked.push_back(index);
            can = false;
            // Setting this flag applies the current answer to the remaining rows, so positions 2
            // and 4 are kept without a question.
            all = true;
        };
        l->DeleteSelectedItems();
        EXPECT_EQ(asked, (std::vector<int32_t>{0}));
        EXPECT_EQ(l->GetItemCount(), 5);
    }
    {  // a handler that empties the list itself leaves a consistent list
        auto l = make({1, 2});
        // The rows vanish while the deletion is still working through two positions; indexes
        // collected earlier are no longer valid after the call.
        l->OnDeleteItem = [&](wxObject*, long, int32_t, int32_t, bool&, bool&) { l->ClearItems(); };
        l->DeleteSelectedItems();
        EXPECT_EQ(l->GetItemCount(), 0);
        EXPECT_EQ(l->itemCount, 0);
    }
}

TEST(VirtualListViewRows, IDsLimitAndUnknownIndexes) {
    FakeList l;
    AddColumns(l);
    EXPECT_EQ(l.NextFreeID(1), 1);
    l.AddItem(5, {}, {}, false);
    l.AddItem(3, {}, {}, false);
    // One above the highest ID, 5 + 1 = 6; gaps such as 4 are not filled.
    EXPECT_EQ(l.NextFreeID(1), 6);
    EXPECT_EQ(l.IndexOfID(3), 1);
    EXPECT_EQ(l.IndexOfID(4), -1);
    FakeList n;
    n.AddItem(0, {}, {}, false);
    n.AddItem(-4, {}, {}, false);
    // The highest ID is 0 here, so the answer is 1 again.
    EXPECT_EQ(n.NextFreeID(1), 1);

    for (int i = 0; i < 3; ++i) l.AddItem(10 + i, {std::to_string(i)}, {}, false);
    // A negative limit removes nothing.
    l.SetItemLimit(-1);
    EXPECT_EQ(l.GetItemCount(), 5);
    l.SetItemLimit(2);
    EXPECT_EQ(l.GetItemCount(), 2);
    EXPECT_EQ(l.itemCount, 2);
    // Raising the limit does not bring rows back; they were deleted, not hidden.
    l.SetItemLimit(10);
    EXPECT_EQ(l.GetItemCount(), 2);
    l.AddItem(20, {}, {}, false);  // adding ignores the limit
    l.SetItemLimit(0);
    EXPECT_EQ(l.GetItemCount(), 0);

    // indexes outside the table: failure values, nothing changed
    l.AddItem(1, {"a"}, {4}, false);
    // One row and four columns exist, so these pairs lie just before and just after the table,
    // plus the integer extremes. For the pairs with row 0 the row is good and the column alone is
    // wrong.
    for (auto [r, c] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 4}, {INT32_MAX, INT32_MIN}}) {
        EXPECT_EQ(l.GetCellText(r, c), "");
        EXPECT_EQ(l.DisplayText(r, c), "");
        EXPECT_FALSE(l.SetCellText(r, c, "9"));
        EXPECT_EQ(l.CellAt(r, c).ColumnIndex, -1);
        EXPECT_EQ(l.RowAtPosition(r), r == 0 ? 0 : -1);
    }
    EXPECT_EQ(l.GetCellText(0, 0), "a");
    EXPECT_EQ(l.GetCellText(0, 3), "4");
}

TEST(VirtualListViewColumns, SameValueSharesOneInfo) {
    FakeList l;
    // A column without a type and one with a negative value index are both refused with -1 and
    // leave the column count at 0.
    EXPECT_EQ(l.AddColumn(vlvColNone, 0, "x", 10, 0, taLeftJustify, vlvEditNone, vlvFormatDefault, {}), -1);
    EXPECT_EQ(l.AddColumn(vlvColCustomStr, -1, "x", 10, 0, taLeftJustify, vlvEditNone, vlvFormatDefault, {}), -1);
    EXPECT_EQ(l.DisplayColumnCount(), 0);
    // Value index 2 makes room for values 0 to 2, so the string count becomes 3. The options are
    // split at "=" and trimmed, and "plain" without "=" serves as its own key.
    EXPECT_EQ(l.AddColumn(vlvColCustomStr, 2, "a", 10, 1, taLeftJustify, vlvEditText, vlvFormatDefault,
                          {" k1 = One ", "k2=Two", "plain"}),
              0);
    EXPECT_EQ(l.StrValueCount(), 3);
    EXPECT_EQ(l.IntValueCount(), 0);
    const auto& first = l.ColumnInfos()[0];
    EXPECT_EQ(first.Options, (TStrArray{"One", "Two", "plain"}));
    EXPECT_EQ(first.OptionMap.GetValue("k1", "?"), "One");
    EXPECT_EQ(first.OptionMap.GetValue("plain", "?"), "plain");
    // A second column on the same value does not get an info of its own. It overwrites the shared
    // one, so the new edit type holds for both display columns; the empty option list clears
    // Options but not the key map.
    EXPECT_EQ(l.AddColumn(vlvColCustomStr, 2, "b", 20, 2, taCenter, vlvEditDropDownList, vlvFormatShowOption, {}), 1);
    ASSERT_EQ(l.ColumnInfos().size(), 1u);
    EXPECT_EQ(l.ColumnOrder, (TIntArray{0, 0}));
    EXPECT_TRUE(l.ColumnInfos()[0].Options.empty());
    EXPECT_EQ(l.ColumnInfos()[0].OptionMap.Count(), 3);  // the map stays
    EXPECT_EQ(l.ColumnInfos()[0].EditType, vlvEditDropDownList);

    // growing counts extend existing rows; the captions reach the toolkit
    l.AddItem(1, {"a", "b", "c"}, {}, false);
    l.AddColumn(vlvColCustomInt, 1, "n", 30, 3, taRightJustify, vlvEditNone, vlvFormatDefault, {"No", "Yes"});
    // The integer count grew from 0 to 2 with value index 1, and the existing row was filled up
    // with zeros.
    EXPECT_EQ(l.VirtualItems[0].IntValues, (TInt64Array{0, 0}));
    EXPECT_EQ(l.ColumnInfos()[1].Options, (TStrArray{"No", "Yes"}));
    // The caption is set by type and value index, so both display columns that show string value 2
    // change.
    l.SetColumnCaption(vlvColCustomStr, 2, "new");
    EXPECT_EQ(l.captions, (std::vector<std::string>{"new", "new", "n"}));
    l.ClearAll();
    EXPECT_EQ(l.DisplayColumnCount(), 0);
    EXPECT_EQ(l.GetItemCount(), 0);
    EXPECT_TRUE(l.captions.empty());
    EXPECT_EQ(l.StrValueCount(), 3);  // counts stay
}

TEST(VirtualListViewColumns, AutoSizeSharesTheClientWidth) {
    FakeList l;
    l.AddColumn(vlvColCustomStr, 0, "a", 100, 0, taLeftJustify, vlvEditNone, vlvFormatDefault, {});
    l.AddColumn(vlvColCustomStr, 1, "b", 300, 1, taLeftJustify, vlvEditNone, vlvFormatDefault, {});
    // The columns ask for 400 in total and 30 of the client width is kept free, so 430 scales by
    // exactly one.
    l.clientWidth = 430;
    l.SetColumnAutoSize(true);
    EXPECT_EQ(l.widths, (std::vector<int32_t>{100, 300}));  // 400 over 400
    // 230 - 30 leaves 200 for 400, a factor of one half: 100 becomes 50 and 300 becomes 150.
    l.clientWidth = 230;
    l.ApplyColumnInfos(false, true);
    EXPECT_EQ(l.widths, (std::vector<int32_t>{50, 150}));
    l.clientWidth = 20;  // no room: the widths stay
    l.ApplyColumnInfos(false, true);
    EXPECT_EQ(l.widths, (std::vector<int32_t>{50, 150}));
    l.SetColumnAutoSize(false);
    l.ApplyColumnInfos(false, true);
    // The widths from AddColumn come back, so scaling goes to the toolkit and does not overwrite
    // the stored widths.
    EXPECT_EQ(l.widths, (std::vector<int32_t>{100, 300}));
}

TEST(VirtualListViewContent, TableRoundTrip) {
    FakeList l;
    l.AddColumn(vlvColCustomStr, 0, "S0", 10, 0, taLeftJustify, vlvEditNone, vlvFormatDefault, {});
    l.AddColumn(vlvColCustomStr, 1, "S1", 10, 0, taLeftJustify, vlvEditNone, vlvFormatDefault, {});
    l.AddColumn(vlvColCustomInt, 0, "N", 10, 0, taLeftJustify, vlvEditNone, vlvFormatDefault, {});
    const int32_t r = l.AddItemWithTypeID(7, 2, {"a", "b"}, {12}, false);
    l.VirtualItems[r].Checked = true;
    l.AddItem(8, {"c", "d"}, {}, false);
    // Too big for 32 bits, while AddItem takes a 32-bit array, so the value is set in the row
    // itself.
    l.VirtualItems[1].IntValues[0] = int64_t(1) << 40;  // owners write sizes directly

    TStrArray2D table;
    // With all flags on, the cells follow ID, type and check mark, and a first row carries the
    // captions with three blanks in front. With all flags off, just the cells remain.
    l.ContentToStrArray2D(table, true, true, true);
    EXPECT_EQ(table, (TStrArray2D{{"", "", "", "S0", "S1", "N"},
                                  {"7", "2", "1", "a", "b", "12"},
                                  {"8", "0", "0", "c", "d", "1099511627776"}}));
    l.ContentToStrArray2D(table, false, false, false);
    EXPECT_EQ(table[0], (TStrArray{"a", "b", "12"}));

    FakeList back;
    back.AddColumn(vlvColCustomStr, 0, "S0", 10, 0, taLeftJustify, vlvEditNone, vlvFormatDefault, {});
    back.AddColumn(vlvColCustomStr, 1, "S1", 10, 0, taLeftJustify, vlvEditNone, vlvFormatDefault, {});
    back.AddColumn(vlvColCustomInt, 0, "N", 10, 0, taLeftJustify, vlvEditNone, vlvFormatDefault, {});
    back.Record();
    // A row needs three leading fields and three cells, six in total. The seven-field row is
    // accepted without its extra field, while the four-field row is left out.
    back.ContentFromStrArray2D({{"7", "2", "1", "a", "b", "12"},
                                {"8", "0", "0", "c", "d", "1099511627776"},  // 64-bit survives
                                {"x", "", "yes", "e", "f", "12a", "extra"},  // invalid numbers become 0
                                {"1", "2", "1", "short"}},                   // too short: skipped
                               true, true, false);
    EXPECT_TRUE(back.log.empty());
    ASSERT_EQ(back.GetItemCount(), 3);
    EXPECT_EQ(back.itemCount, 3);
    const auto& a = back.VirtualItems[0];
    EXPECT_EQ(std::tie(a.ID, a.TypeID, a.Checked), std::make_tuple(7, 2, true));
    EXPECT_EQ(a.StrValues, (TStrArray{"a", "b"}));
    EXPECT_EQ(back.VirtualItems[1].IntValues[0], int64_t(1) << 40);
    const auto& c = back.VirtualItems[2];
    // "x" and the empty text fail as numbers and become 0, and "yes" does not count as a check
    // mark.
    EXPECT_EQ(std::tie(c.ID, c.TypeID, c.Checked), std::make_tuple(0, 0, false));
    EXPECT_EQ(c.IntValues[0], 0);
    back.ContentFromStrArray2D({{"9", "0", "0", "z", "z", "-3"}}, true, true, true);
    // This load leaves its own row alone; the three rows from before are gone.
    ASSERT_EQ(back.GetItemCount(), 1);
    EXPECT_EQ(back.VirtualItems[0].IntValues[0], -3);
}

TEST(VirtualListViewDisplay, IntegerFormats) {
    // File dates are shown in local time, so zone and time locale are fixed for the expected
    // texts. tzset makes the C library take up the new TZ. All three settings apply to the whole
    // process.
    setenv("TZ", "UTC", 1);
    tzset();
    std::setlocale(LC_TIME, "C");
    struct Case {
        TVirtualListViewFormatType format;
        int64_t value;
        const char* text;
    };
    // A few worked values: 3725 seconds are 1 * 3600 + 2 * 60 + 5, 1536 bytes are 1.5 * 1024, and
    // 86400 + 3661 is one day after the epoch plus 01:01:01. An option index outside the list
    // shows the plain number.
    const Case cases[] = {
        {vlvFormatDefault, 1234, "1234"},
        {vlvFormatDefault, -9000000000, "-9000000000"},
        {vlvFormatShowOption, 1, "Yes"},
        {vlvFormatShowOption, 0, "No"},
        {vlvFormatShowOption, 5, "5"},
        {vlvFormatShowOption, -1, "-1"},
        {vlvFormatShowOption, (int64_t(1) << 32) + 1, "Yes"},  // the low 32 bits
        {vlvFormatSecToHMS, 3725, "01:02:05"},
        {vlvFormatSecToHMS, 125, "00:02:05"},
        {vlvFormatSecToMSorHMS, 125, "02:05"},
        {vlvFormatSecToMSorHMS, 3725, "01:02:05"},
        {vlvFormatBytesToBestUnit, 1536, "1.500 KB"},
        {vlvFormatFileDate, 86400 + 3661, "01/02/70 01:01:01"},
        {vlvFormatFileDate, 86400, "01/02/70"},  // midnight: the date alone
        {vlvFormat100To1Percent, 1234, "12.34 %"},
        {vlvFormat100To1Percent, 5, "0.05 %"},
        {vlvFormat100To1Percent, -5, "-0.05 %"},
        {vlvFormatLeadingZeros2, 7, "07"},
        {vlvFormatLeadingZeros2, 123, "123"},
        {vlvFormatLeadingZeros3, 7, "007"},
        {vlvFormatLeadingZeros4, 7, "0007"},
    };
    TVirtualListViewColumnInfo info;
    info.Options = {"No", "Yes"};
    for (const Case& c : cases) {
        info.FormatType = c.format;
        EXPECT_EQ(FormatVirtualListViewInt(c.value, info), c.text) << c.format << " " << c.value;
    }
}

TEST(VirtualListViewDisplay, OptionCaptionsAndDynamicColumns) {
    FakeList l;
    l.AddColumn(vlvColCustomStr, 0, "", 10, 0, taLeftJustify, vlvEditNone, vlvFormatShowOption,
                {"k1 = One", "k2=Two"});
    l.AddColumn(vlvColCustomStrDynamic, 1, "", 10, 0, taLeftJustify, vlvEditNone, vlvFormatDefault, {"x=y"});
    // Shares string value 0 with the first column. Its empty option list leaves the key map in
    // place, so "k2" is still shown as "Two" in both columns.
    l.AddColumn(vlvColCustomStr, 0, "", 10, 0, taLeftJustify, vlvEditNone, vlvFormatShowOption, {});
    l.AddItem(1, {"k2", "stored"}, {}, false);
    l.AddItem(2, {"zz", "stored"}, {}, false);
    EXPECT_EQ(l.Shown(0), (TStrArray{"Two", "zz"}));
    EXPECT_EQ(l.Shown(2), (TStrArray{"Two", "zz"}));
    EXPECT_EQ(l.Shown(1), (TStrArray{"stored", "stored"}));
    // The text arrives holding the stored value and changes for display only. The ID is passed by
    // reference into the row, so drawing row 0 once turns ID 1 into 101.
    l.OnFetchDynamicStrColumnContent = [](wxObject*, int32_t r, int32_t v, int32_t& id, std::string& s) {
        s += "/" + std::to_string(r) + std::to_string(v);
        id += 100;  // kept in the row
    };
    EXPECT_EQ(l.Shown(1), (TStrArray{"stored/01", "stored/11"}));
    EXPECT_EQ(l.VirtualItems[0].ID, 101);
    EXPECT_EQ(l.VirtualItems[0].StrValues[1], "stored");

    // a handler that empties the list while a cell is drawn
    l.OnFetchDynamicStrColumnContent = [&](wxObject*, int32_t, int32_t, int32_t&, std::string&) { l.ClearItems(); };
    // The row is gone when the handler returns, so its data must not be touched any more; the
    // result is empty.
    EXPECT_EQ(l.DisplayText(1, 1), "");
    EXPECT_EQ(l.GetItemCount(), 0);

    // check boxes replace the row image
    l.AddItem(3, {}, {}, false);
    l.VirtualItems[0].ImageIndex = 7;
    // Without check boxes the row's own image counts. With them the image is 0 for unchecked and 1
    // for checked, and a position without a row gives -1.
    EXPECT_EQ(l.ImageAtPosition(0), 7);
    l.SetCheckboxes(true);
    EXPECT_EQ(l.ImageAtPosition(0), 0);
    l.VirtualItems[0].Checked = true;
    EXPECT_EQ(l.ImageAtPosition(0), 1);
    EXPECT_EQ(l.ImageAtPosition(1), -1);
}

// IDs equal the insertion index, so reading the IDs after a sort gives the permutation directly.
// Missing integers become 0. Display column 2 is a dynamic column, which the header click test
// needs.
FakeList& Letters(FakeList& l, const TStrArray& strs, const TIntArray& ints) {
    l.AddColumn(vlvColCustomStr, 0, "s", 10, 0, taLeftJustify, vlvEditNone, vlvFormatDefault, {});
    l.AddColumn(vlvColCustomInt, 0, "n", 10, 0, taLeftJustify, vlvEditNone, vlvFormatDefault, {});
    l.AddColumn(vlvColCustomStrDynamic, 1, "d", 10, 0, taLeftJustify, vlvEditNone, vlvFormatDefault, {});
    for (size_t i = 0; i < strs.size(); ++i)
        l.AddItem(static_cast<int32_t>(i), {strs[i]}, {i < ints.size() ? ints[i] : 0}, false);
    return l;
}

TEST(VirtualListViewSort, StableKeysDirectionsAndFixedRows) {
    struct Case {
        TStrArray strs;
        TIntArray ints;
        bool text;
        bool descending;
        int32_t fixedBottom;
        TIntArray wantIDs;
    };
    // Text compares without regard to case, so "A" and "a" tie and keep their order of insertion,
    // in descending order as well: {0, 1, 2} and not {0, 2, 1}. Fixed bottom rows take no part in
    // the sort; with 9 of them for 3 rows nothing moves.
    const Case cases[] = {
        {{"b", "A", "a"}, {}, true, false, 0, {1, 2, 0}},
        {{"b", "A", "a"}, {}, true, true, 0, {0, 1, 2}},
        {{"é", "E", "f", "É"}, {}, true, false, 0, {1, 2, 0, 3}},  // UTF-8 lower case, then bytes
        {{"ab", "a", "abc"}, {}, true, false, 0, {1, 0, 2}},        // a prefix first
        {{"", "", "", ""}, {3, -1, 3, -1}, false, false, 0, {1, 3, 0, 2}},
        {{"", "", "", ""}, {3, -1, 3, -1}, false, true, 0, {0, 2, 1, 3}},
        {{"", "", "", ""}, {3, 2, 1, 0}, false, false, 1, {2, 1, 0, 3}},  // the last row stays
        {{"", "", ""}, {3, 2, 1}, false, false, 9, {0, 1, 2}},           // more fixed rows than rows
    };
    for (const Case& c : cases) {
        FakeList l;
        Letters(l, c.strs, c.ints);
        l.SetFixedRowsBottom(c.fixedBottom);
        l.Record();
        l.SortByColumn(c.text ? vlvColCustomStr : vlvColCustomInt, 0, c.descending);
        TIntArray ids;
        for (const auto& row : l.VirtualItems) ids.push_back(row.ID);
        EXPECT_EQ(ids, c.wantIDs) << c.text << c.descending;
        EXPECT_EQ(l.log, (std::vector<std::string>{"sorted", "change"}));
    }
}

TEST(VirtualListViewSort, MatchesStdStableSortOnManyTies) {
    // The constant seed gives the same rows in each run.
    std::mt19937 random(42);
    TStrArray strs;
    TIntArray ints;
    for (int i = 0; i < 2000; ++i) {
        // Five letters, followed by an x in either case. With case ignored there are five
        // different keys for 2000 rows, so ties are plentiful.
        strs.push_back(std::string(1, char('a' + random() % 5)) + (random() % 2 ? "X" : "x"));
        ints.push_back(static_cast<int32_t>(random() % 7) - 3);
    }
    for (bool text : {true, false})
        for (bool descending : {false, true})
            for (bool stable : {true, false}) {
                FakeList l;
                Letters(l, strs, ints);
                l.SetSortStable(stable);
                l.SortByColumn(text ? vlvColCustomStr : vlvColCustomInt, 0, descending);
                TIntArray want(strs.size());
                std::iota(want.begin(), want.end(), 0);
                // The first letter is enough as the key, because the second differs only in case.
                auto key = [&](int32_t i) { return text ? (int64_t)std::tolower(strs[i][0]) : (int64_t)ints[i]; };
                std::stable_sort(want.begin(), want.end(), [&](int32_t a, int32_t b) {
                    // Descending swaps the arguments instead of negating the result. Equal keys
                    // then still compare as false both ways, which the standard requires and which
                    // keeps ties in order.
                    return descending ? key(b) < key(a) : key(a) < key(b);
                });
                TIntArray got;
                for (const auto& row : l.VirtualItems) got.push_back(row.ID);
                if (stable) {
                    EXPECT_EQ(got, want) << text << descending;
                } else {  // same keys in order, rows kept
                    // An unstable sort may order ties freely, so the keys are compared place by
                    // place. The search for equal neighbours after sorting the IDs then shows that
                    // no row was duplicated.
                    for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(key(got[i]), key(want[i]));
                    std::sort(got.begin(), got.end());
                    EXPECT_TRUE(std::adjacent_find(got.begin(), got.end()) == got.end());
                }
            }
}

TEST(VirtualListViewSort, HeaderClicksShareOneDirection) {
    FakeList l;
    Letters(l, {"b", "c", "a"}, {2, 1, 3});
    l.Record();
    l.selected = {0};
    l.ColumnClick(0);  // ascending by text
    EXPECT_EQ(l.Column(0), (TStrArray{"a", "b", "c"}));
    // Selected positions would point at other rows after the sort, so the selection is dropped.
    EXPECT_TRUE(l.selected.empty());
    // The direction belongs to the list, not to the column, so the first click on another column
    // already sorts descending.
    l.ColumnClick(1);  // descending by number
    EXPECT_EQ(l.Column(1), (TStrArray{"3", "2", "1"}));
    l.log.clear();
    l.ColumnClick(2);  // a dynamic column sorts nothing, but the direction flips
    EXPECT_TRUE(l.log.empty());
    // That click used up the ascending turn, so the next one sorts descending again.
    EXPECT_FALSE(l.SortAscendingNext());
    l.ColumnClick(1);
    EXPECT_EQ(l.Column(1), (TStrArray{"3", "2", "1"}));
    EXPECT_TRUE(l.SortAscendingNext());
    l.SetAllowSortingColumnHeaders(false);
    l.ColumnClick(1);
    l.ColumnClick(7);
    // With header sorting switched off, neither a real column nor index 7, which does not exist,
    // flips the direction.
    EXPECT_TRUE(l.SortAscendingNext());
}

TEST(VirtualListViewFilter, RuleKinds) {
    using R = TVirtualListViewFilterRec;
    struct Case {
        std::vector<R> rules;
        TStrArray shown;
    };
    // The fifth field is the operation: 0 equal, 1 not equal, 2 contains, 3 begins with, and for
    // integers just the first two. The last field is 0 for text and 1 for integers. Text rules
    // respect case. A row appears only if a rule accepts it, so an empty or unusable rule set
    // shows nothing.
    const Case cases[] = {
        {{}, {}},
        {{R{vlvColCustomStr, 0, "apple", 0, 0, 0, 0}}, {"apple"}},
        {{R{vlvColCustomStr, 0, "apple", 0, 1, 0, 0}}, {"Apple", "pineapple", "banana"}},
        {{R{vlvColCustomStr, 0, "apple", 0, 2, 0, 0}}, {"apple", "pineapple"}},
        {{R{vlvColCustomStr, 0, "app", 0, 3, 0, 0}}, {"apple"}},
        {{R{vlvColCustomStr, 0, "", 0, 2, 0, 0}}, {}},                     // empty text: never contained
        {{R{vlvColCustomInt, 0, "", 2, 0, 0, 1}}, {"Apple", "banana"}},     // numbers 1, 2, 3, 2
        {{R{vlvColCustomInt, 0, "", 2, 1, 0, 1}}, {"apple", "pineapple"}},
        {{R{vlvColCustomInt, 0, "", 2, 2, 0, 1}}, {}},                      // no such integer operation
        {{R{vlvColCustomStr, 0, "", 2, 0, 0, 1}}, {}},                      // kind and type disagree
        {{R{vlvColCustomStr, 5, "x", 0, 1, 0, 0}}, {}},                     // no such value
        // the last rule that applies decides
        {{R{vlvColCustomStr, 0, "apple", 0, 2, 0, 0}, R{vlvColCustomInt, 0, "", 3, 0, 0, 1}}, {"pineapple"}},
    };
    for (const Case& c : cases) {
        FakeList l;
        Letters(l, {"apple", "Apple", "pineapple", "banana"}, {1, 2, 3, 2});
        l.FilterRules = c.rules;
        l.SetFilterOn(true);
        EXPECT_EQ(l.Shown(0), c.shown) << c.rules.size();
        EXPECT_EQ(l.itemCount, static_cast<int32_t>(c.shown.size()));
        l.SetFilterOn(false);
        // Switching the filter off brings all four rows back, so filtering hides rows without
        // removing them.
        EXPECT_EQ(l.itemCount, 4);
    }
}

TEST(VirtualListViewFilter, SortDeleteAndChecksFollowTheShownRows) {
    FakeList l;
    Letters(l, {"d", "x", "c", "y", "b", "a"}, {1, 0, 1, 0, 1, 1});
    // Shows the rows whose integer is 1 and hides "x" and "y".
    l.FilterRules = {TVirtualListViewFilterRec{vlvColCustomInt, 0, "", 1, 0, 0, 1}};
    l.SetFilterOn(true);
    EXPECT_EQ(l.Shown(0), (TStrArray{"d", "c", "b", "a"}));
    l.SortAscending(vlvColCustomStr, 0);
    EXPECT_EQ(l.Shown(0), (TStrArray{"a", "b", "c", "d"}));

    // deleting shown position 1 ("b") leaves the hidden rows alone
    l.selected = {1};
    // A handler that touches neither flag lets the deletion go ahead.
    l.OnDeleteItem = [](wxObject*, long, int32_t, int32_t, bool&, bool&) {};
    l.DeleteSelectedItems();
    EXPECT_EQ(l.Shown(0), (TStrArray{"a", "c", "d"}));
    // Six rows minus "b"; the hidden "x" and "y" are still counted.
    EXPECT_EQ(l.GetItemCount(), 5);
    EXPECT_EQ(l.itemCount, 3);

    // a check toggled at shown position 2 is row "d"
    l.SetCheckboxes(true);
    l.ToggleCheckAt(2, true);
    // "d" was inserted first and has ID 0. After the sort its index has changed, so it is looked
    // up by ID.
    EXPECT_TRUE(l.VirtualItems[l.IndexOfID(0)].Checked);
    // a row added at the top keeps the shown rows on their rows
    l.AddItem(50, {"new"}, {1}, true);
    // All stored indexes move up by one when a row goes on top, and the shown positions are
    // adjusted. The new row matches the rule but appears only after ApplyFilter runs again.
    EXPECT_EQ(l.Shown(0), (TStrArray{"a", "c", "d"}));
    l.ApplyFilter();
    EXPECT_EQ(l.Shown(0), (TStrArray{"new", "a", "c", "d"}));
}

TEST(VirtualListViewRearrange, DropPositions) {
    struct Case {
        TBooleanArray taken;
        int32_t drop;
        TIntArray order;
    };
    // Taken flags the dragged rows. The side depends on the direction: dragging 1 and 2 down to 4
    // puts them after row 4, and dragging 3 up to 1 puts it before row 1. A drop on a dragged row
    // changes nothing.
    const Case cases[] = {
        {{0, 1, 1, 0, 0}, 4, {0, 3, 4, 1, 2}},   // dragged down: after the drop row
        {{0, 0, 0, 1, 0}, 1, {0, 3, 1, 2, 4}},   // dragged up: before it
        {{0, 1, 1, 0, 0}, -1, {0, 3, 4, 1, 2}},  // below the last row: to the end
        {{0, 1, 0, 0, 0}, 4, {0, 2, 3, 4, 1}},
        {{0, 1, 1}, 2, {0, 1, 2}},               // onto itself: stays (was written past the end)
        {{0, 1, 1, 0, 0}, 1, {0, 1, 2, 3, 4}},
        {{1, 1, 1}, 0, {0, 1, 2}},
        {{0, 0, 0}, 1, {0, 1, 2}},
        {{}, -1, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(RearrangedOrder(c.taken, c.drop), c.order) << c.drop;

    FakeList l;
    Letters(l, {"0", "1", "2", "3", "4"}, {});
    l.Record();
    l.selected = {1, 2};
    l.RearrangeSelected(4);
    EXPECT_EQ(l.Column(0), (TStrArray{"0", "3", "4", "1", "2"}));
    // The dragged rows sit at new positions now, so the old selection is cleared.
    EXPECT_TRUE(l.selected.empty());
    EXPECT_EQ(l.log, (std::vector<std::string>{"rearranged", "change"}));
    l.SetAllowItemRearranging(false);
    l.selected = {0};
    l.RearrangeSelected(4);
    EXPECT_EQ(l.Column(0), (TStrArray{"0", "3", "4", "1", "2"}));
}

// Two rows: a text column, a number column shown as No/Yes, a string
// column of option keys, a column that cannot be edited.
FakeList& EditTable(FakeList& l) {
    l.AddColumn(vlvColCustomStr, 0, "text", 10, 0, taLeftJustify, vlvEditText, vlvFormatDefault, {});
    // Display index and value index part ways from here on: display column 1 shows integer value
    // 0, column 2 shows string value 1 and column 4 shows integer value 1.
    l.AddColumn(vlvColCustomInt, 0, "yes", 10, 1, taLeftJustify, vlvEditDropDownList, vlvFormatShowOption,
                {"No", "Yes"});
    l.AddColumn(vlvColCustomStr, 1, "key", 10, 2, taLeftJustify, vlvEditDropDownList, vlvFormatShowOption,
                {"k1=One", "k2=Two"});
    l.AddColumn(vlvColCustomStr, 2, "fixed", 10, 3, taLeftJustify, vlvEditNone, vlvFormatDefault, {});
    l.AddColumn(vlvColCustomInt, 1, "num", 10, 4, taLeftJustify, vlvEditText, vlvFormatDefault, {});
    l.AddItem(1, {"a", "k1", "f"}, {0, 5}, false);
    l.AddItem(2, {"b", "k2", "g"}, {1, 6}, false);
    // Recording starts after the rows are added, so tests find an empty log.
    l.Record();
    return l;
}

TEST(VirtualListViewEdit, CommitMapsOptionsAndRejectsBadNumbers) {
    struct Case {
        int32_t column;
        std::string start, typed, stored;
    };
    // A drop-down shows the caption but stores the option's index or key, so "Yes" becomes 1 and
    // "Two" becomes "k2". Unknown text leaves an integer as it was but empties a string value.
    // Numbers may have blanks around them.
    const Case cases[] = {
        {0, "a", "new", "new"},
        {1, "No", "Yes", "1"},
        {1, "No", "Maybe", "0"},  // no such option: unchanged
        {2, "One", "Two", "k2"},
        {2, "One", "Three", ""},  // typed text that is no caption stores empty
        {4, "5", " 42 ", "42"},
        {4, "5", "12a", "5"},     // no integer: unchanged
    };
    for (const Case& c : cases) {
        FakeList l;
        EditTable(l);
        l.BeginCellEdit(l.CellAt(0, c.column));
        ASSERT_TRUE(l.editorOpen);
        EXPECT_EQ(l.editorStart, c.start);
        l.editorText = c.typed;
        l.EditorExit();
        EXPECT_EQ(l.GetCellText(0, c.column), c.stored) << c.typed;
        EXPECT_TRUE(l.editorOpen);  // a commit leaves the editor open
        // done and change fire whether or not the value changed
        EXPECT_EQ(l.log, (std::vector<std::string>{"done", "change"})) << c.typed;
    }
}

TEST(VirtualListViewEdit, OwnerVetoesAndSuppliesValues) {
    FakeList l;
    EditTable(l);
    std::vector<std::string> changes;
    l.OnCellChange = [&](wxObject*, const TVirtualListViewCellInfo& cell, int32_t r, int32_t id,
                         const std::string& o, const std::string& n, bool& can) {
        // The parts are column ID, row index, row ID, then old and new value.
        changes.push_back(std::to_string(cell.ColumnID) + ":" + std::to_string(r) + ":" + std::to_string(id) + ":" +
                          o + ">" + n);
        can = n != "veto";
    };
    std::string supply = vlvNoValue;
    bool show = true;
    l.OnCellChangeInit = [&](wxObject*, const TVirtualListViewCellInfo&, int32_t, int32_t, std::string& v, bool&,
                             bool& s) {
        // The value stays untouched only while an editor is wanted and nothing is supplied. With
        // show off and no supply the marker itself is handed back, which means that the cell is
        // not to change.
        if (supply != vlvNoValue || !show) v = supply;
        s = show;
    };
    // the marker: no editor, no change
    show = false;
    l.BeginCellEdit(l.CellAt(0, 0));
    EXPECT_FALSE(l.editorOpen);
    EXPECT_FALSE(l.Editing());
    EXPECT_TRUE(changes.empty());
    // a value without an editor
    supply = "given";
    l.BeginCellEdit(l.CellAt(0, 0));
    EXPECT_FALSE(l.editorOpen);
    // A supplied value takes the normal commit path: OnCellChange is asked first, then done and
    // change follow.
    EXPECT_EQ(l.GetCellText(0, 0), "given");
    EXPECT_EQ(changes, (std::vector<std::string>{"0:0:1:a>given"}));
    EXPECT_EQ(l.log, (std::vector<std::string>{"done", "change"}));
    // a veto keeps the value and fires nothing more
    l.log.clear();
    show = true;
    supply = vlvNoValue;
    l.BeginCellEdit(l.CellAt(1, 0));
    l.editorText = "veto";
    l.EditorExit();
    EXPECT_EQ(l.GetCellText(1, 0), "b");
    EXPECT_TRUE(l.log.empty());
    // Esc: nothing stored, nothing fired
    l.editorText = "typed";
    l.CancelCellEdit();
    EXPECT_FALSE(l.editorOpen);
    EXPECT_EQ(l.GetCellText(1, 0), "b");
    EXPECT_TRUE(l.log.empty());
    // Cancelling resets the edit cell, and row index -1 stands for no cell.
    EXPECT_EQ(l.EditCell().RowIndex, -1);

    // no editor on a column without editing, or on a disabled row
    l.BeginCellEdit(l.CellAt(0, 3));
    EXPECT_FALSE(l.editorOpen);
    // The column can be edited, so here the disabled row alone prevents the editor.
    l.VirtualItems[0].Enabled = false;
    l.BeginCellEdit(l.CellAt(0, 0));
    EXPECT_FALSE(l.editorOpen);
    l.BeginCellEdit(l.CellAt(5, 0));
    EXPECT_FALSE(l.editorOpen);
}

TEST(VirtualListViewEdit, EnterAndTabMoveTheEditor) {
    FakeList l;
    EditTable(l);
    l.BeginCellEdit(l.CellAt(0, 0));
    l.editorText = "x";
    // Enter stays in the same column and opens the editor again with the next row's own text, "b".
    l.EditorEnter();  // stored, next row
    EXPECT_EQ(l.GetCellText(0, 0), "x");
    EXPECT_EQ(l.EditCell().RowIndex, 1);
    EXPECT_EQ(l.editorStart, "b");
    l.editorText = "y";
    l.EditorEnter();  // last row: stored, editing ends
    EXPECT_EQ(l.GetCellText(1, 0), "y");
    EXPECT_FALSE(l.Editing());
    EXPECT_FALSE(l.editorOpen);

    // Tab skips the column that cannot be edited and wraps to the next row
    l.BeginCellEdit(l.CellAt(0, 2));
    // From column 2 the next stop is 4, because 3 has no edit type. The following Tab wraps to row
    // 1, column 0, and Shift+Tab takes the same way back.
    l.EditorTab(false);
    EXPECT_EQ(std::make_pair(l.EditCell().RowIndex, l.EditCell().ColumnIndex), std::make_pair(0, 4));
    l.EditorTab(false);
    EXPECT_EQ(std::make_pair(l.EditCell().RowIndex, l.EditCell().ColumnIndex), std::make_pair(1, 0));
    l.EditorTab(true);
    EXPECT_EQ(std::make_pair(l.EditCell().RowIndex, l.EditCell().ColumnIndex), std::make_pair(0, 4));
    l.BeginCellEdit(l.CellAt(0, 0));
    l.editorText = "z";
    // There is no cell before this one, so editing ends, but the typed text is stored first. Tab
    // on the last editable cell ends the same way.
    l.EditorTab(true);  // first cell of row 0: stores and ends
    EXPECT_FALSE(l.Editing());
    EXPECT_EQ(l.GetCellText(0, 0), "z");
    l.BeginCellEdit(l.CellAt(1, 4));
    l.EditorTab(false);  // last editable cell of the last row
    EXPECT_FALSE(l.Editing());

    // a handler that empties the list on commit: the move just ends
    l.BeginCellEdit(l.CellAt(0, 0));
    // The commit empties the list before Enter moves on, so the target row has to be checked again
    // after the handlers have run.
    l.OnCellChangeDone = [&](wxObject*) { l.ClearItems(); };
    l.EditorEnter();
    EXPECT_FALSE(l.Editing());
    EXPECT_EQ(l.GetItemCount(), 0);
}

TEST(VirtualListViewInput, CheckToggling) {
    FakeList l;
    Letters(l, {"a", "b"}, {});
    std::vector<std::string> checks;
    l.OnCheckItem = [&](wxObject*, long p, bool c, int32_t r, int32_t id) {
        // Joins position, new state, row index and ID: "0100" is position 0, checked, row 0, ID 0.
        checks.push_back(std::to_string(p) + std::to_string(c) + std::to_string(r) + std::to_string(id));
    };
    l.ToggleCheckAt(0, true);  // check boxes off
    EXPECT_FALSE(l.VirtualItems[0].Checked);
    l.SetCheckboxes(true);
    l.ToggleCheckAt(0, true);
    // The second argument tells whether the click hit the check box strip. Outside it nothing
    // toggles until SetCheckboxViaRow lets the whole row count.
    l.ToggleCheckAt(1, false);  // outside the strip
    EXPECT_TRUE(l.VirtualItems[0].Checked);
    EXPECT_FALSE(l.VirtualItems[1].Checked);
    l.SetCheckboxViaRow(true);
    l.ToggleCheckAt(1, false);
    l.VirtualItems[0].Enabled = false;
    l.ToggleCheckAt(0, true);
    l.ToggleCheckAt(9, true);
    // Just the two real toggles were reported; the refused ones, for check boxes off, a disabled
    // row or position 9, fired no event.
    EXPECT_EQ(checks, (std::vector<std::string>{"0100", "1111"}));
}

}  // namespace
