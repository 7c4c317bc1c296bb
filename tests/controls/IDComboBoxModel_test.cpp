/*
 * Tests two combo box models that tie each line to a string ID and an integer ID and keep the
 * selection in step with both. The second model adds entries with a typed value, whose string ID
 * is a fixed key followed by that value. The usual path is to add items, select by ID or set the
 * index and call Change, then read the selected IDs. Sorting and deleting must keep lines and
 * entries aligned.
 */
#include "controls/IDComboBoxModel.h"

#include <gtest/gtest.h>

namespace {

std::vector<int32_t> IntIds(const TIDComboBoxModel& m) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < m.Count(); ++i) ids.push_back(m.GetItemIntId(i));
    return ids;
}

TEST(IDComboBoxModel, EmptySelectionIsDistinctFromAnEmptyStringId) {
    TIDComboBoxModel m;
    EXPECT_EQ(m.SelectedIntId, -1);
    // No selection is a string holding one zero byte, not an empty string. An entry may have an
    // empty ID, and since setting an unchanged ID does nothing, it could otherwise not be selected
    // first.
    EXPECT_EQ(m.SelectedStrId, std::string(1, '\0'));
    m.AddItem("None", "", 0);
    m.AddItem("One", "one", 1);
    m.SetSelectedStrId("");  // selects the entry with the empty ID
    EXPECT_EQ(m.ItemIndex, 0);
    EXPECT_EQ(m.SelectedIntId, 0);
    m.Clear();
    EXPECT_EQ(m.Count(), 0);
    EXPECT_TRUE(m.Lines.empty());
    EXPECT_EQ(m.SelectedStrId, std::string(1, '\0'));
}

TEST(IDComboBoxModel, SettersSelectFirstMatchAndIgnoreUnknownOrUnchanged) {
    TIDComboBoxModel m;
    m.AddItem("a", "a", 5);
    m.AddItem("b", "b", 5);  // same integer ID: the first one wins
    m.AddItem("c", "C", 7);
    m.SetSelectedIntId(5);
    EXPECT_EQ(m.ItemIndex, 0);
    EXPECT_EQ(m.SelectedStrId, "a");
    m.ItemIndex = 2;  // the user moved the list meanwhile
    m.SetSelectedIntId(5);
    // The setter compares with the stored ID and not with the list position, so an index moved
    // from outside stays at 2.
    EXPECT_EQ(m.ItemIndex, 2) << "an unchanged value does not re-select";
    // An unknown ID leaves the old selection in place rather than clearing it.
    m.SetSelectedIntId(99);
    EXPECT_EQ(m.SelectedIntId, 5);
    m.SetSelectedStrId("c");  // case-sensitive: no entry
    EXPECT_EQ(m.SelectedIntId, 5);
    m.SetSelectedStrId("C");
    EXPECT_EQ(m.SelectedIntId, 7);
    EXPECT_EQ(m.ItemIndex, 2);
}

TEST(IDComboBoxModel, ChangeWithoutSelectedLineRaisesNothing) {
    TIDComboBoxModel m;
    m.AddItem("a", "a", 1);
    // Change takes the line now selected in the box. With -1 it returns false, so the caller has
    // no event to raise, and the IDs stay unset.
    EXPECT_FALSE(m.Change(-1));
    EXPECT_EQ(m.SelectedIntId, -1);
    EXPECT_TRUE(m.Change(0));
    EXPECT_EQ(m.SelectedStrId, "a");
}

TEST(IDComboBoxModel, DeleteSelectsTheEntryTakingThePlace) {
    struct Case {
        int32_t deleteId;
        bool deleted;
        std::vector<int32_t> left;
        int32_t selectedId;
    };
    // Deleting moves the selection to the place of the deleted entry, even if another one was
    // selected: with 3 selected, deleting 1 leaves 2 and 3 and selects 2. If the last entry goes,
    // the one before it is taken.
    const Case cases[] = {
        {9, false, {1, 2, 3}, 3},  // no such entry: nothing changes
        {1, true, {2, 3}, 2},      // in front of the selection: the next one is selected
        {3, true, {1, 2}, 2},      // the last entry: the new last one
    };
    for (const Case& c : cases) {
        TIDComboBoxModel m;
        // All string IDs are the same here, so the integer ID decides which entry goes.
        for (int32_t id : {1, 2, 3}) m.AddItem("t" + std::to_string(id), "s", id);
        m.SetSelectedIntId(3);
        bool changed = false;
        EXPECT_EQ(m.DeleteItemById("s", c.deleteId, changed), c.deleted) << c.deleteId;
        EXPECT_EQ(changed, c.deleted);
        EXPECT_EQ(IntIds(m), c.left);
        EXPECT_EQ(m.Lines.size(), c.left.size());
        EXPECT_EQ(m.SelectedIntId, c.selectedId);
    }
    TIDComboBoxModel m;
    m.AddItem("x", "x", 1);
    m.AddItem("x", "x", 1);
    bool changed = false;
    // Both entries have the same pair of IDs, and one call removes them both. With nothing left
    // the index is -1.
    EXPECT_TRUE(m.DeleteItemById("x", 1, changed));
    EXPECT_EQ(m.Count(), 0);
    EXPECT_EQ(m.ItemIndex, -1);
}

TEST(IDComboBoxModel, SortFoldsCaseAndAccentsAndKeepsSelection) {
    TIDComboBoxModel m;
    m.AddItem("zebra", "z", 1);
    m.AddItem("Éclair", "e", 2);
    m.AddItem("apple", "a", 3);
    m.AddItem("Egg", "g", 4);
    m.SetSelectedIntId(1);
    m.SortItems();
    // Accents are folded for comparing only: Éclair sorts as "eclair", before "egg", but is still
    // shown with its accent.
    EXPECT_EQ(m.Lines, (std::vector<std::string>{"apple", "Éclair", "Egg", "zebra"}));
    EXPECT_EQ(IntIds(m), (std::vector<int32_t>{3, 2, 4, 1}));
    // The selected entry, zebra, moved from index 0 to 3, and the index follows it.
    EXPECT_EQ(m.ItemIndex, 3);
    // An item added after sorting is appended, so the list is in order again only after the next
    // SortItems.
    m.AddItem("banana", "b", 5);  // added later: goes to the end
    EXPECT_EQ(m.Lines.back(), "banana");
    m.SortItems();
    EXPECT_EQ(m.Lines[1], "banana");
}

TEST(IDComboBoxModel, TextIdEntriesAndCaptions) {
    TIDComboBoxModel m;
    EXPECT_EQ(m.AddItemWithTextId(42, "k", 8), 0);
    EXPECT_EQ(m.GetItemTextId(0), 42);
    // An entry added by text ID has an empty caption and line until SetItemCaption fills both.
    EXPECT_EQ(m.GetItemCaption(0), "");
    EXPECT_EQ(m.Lines[0], "");
    // Positions outside the list give -1 for either ID, and setting a caption there returns false.
    EXPECT_EQ(m.GetItemTextId(3), -1);
    EXPECT_EQ(m.GetItemIntId(-1), -1);
    m.SetSelectedIntId(8);
    EXPECT_TRUE(m.SetItemCaption(0, "Shown"));
    EXPECT_EQ(m.Lines[0], "Shown");
    EXPECT_FALSE(m.SetItemCaption(5, "x"));
}

// One plain entry and two with a typed value. Their keys differ by a single s before the dash,
// which tests that the longer key is not taken for the shorter one plus a value.
TIDComboBoxWithEditModel CustomModel() {
    TIDComboBoxWithEditModel m;
    m.AddItem("Comma ,", "comma", 11, false);
    m.AddItem("Custom String:", "customstr-", 30, true);
    m.AddItem("Custom Strings:", "customstrs-", 31, true);
    return m;
}

TEST(IDComboBoxWithEditModel, StrIdMatching) {
    struct Case {
        bool caseSensitive;
        const char* wanted;
        int32_t index;
        const char* edit;
    };
    // A custom entry matches when the wanted ID starts with its key, and the rest becomes the edit
    // text: "customstrs-;,|" gives ";,|". The rest may be empty, but the key must be complete, so
    // "custom" matches nothing. Plain entries have to match as a whole.
    const Case cases[] = {
        {false, "COMMA", 0, ""},
        {true, "COMMA", -1, ""},
        {false, "CustomStr-abc", 1, "abc"},
        {true, "CustomStr-abc", -1, ""},
        {false, "customstrs-;,|", 2, ";,|"},
        {false, "customstr-", 1, ""},
        {false, "custom", -1, ""},
    };
    for (const Case& c : cases) {
        TIDComboBoxWithEditModel m = CustomModel();
        m.CaseSensitiveStrIds = c.caseSensitive;
        m.SetSelectedStrId(c.wanted);
        EXPECT_EQ(m.ItemIndex, c.index) << c.wanted;
        if (c.index >= 0) {
            // The ID is kept as the caller wrote it, so "COMMA" stays in upper case although the
            // entry says "comma".
            EXPECT_EQ(m.SelectedStrId, c.wanted);
            EXPECT_EQ(m.EditText, c.edit) << c.wanted;
            EXPECT_EQ(m.EditVisible, m.Item(c.index).Custom);
        } else {
            EXPECT_EQ(m.SelectedIntId, -1);
            EXPECT_FALSE(m.EditVisible);
        }
    }
}

TEST(IDComboBoxWithEditModel, NewAndClearedSelectionCanPickAnEmptyStringId) {
    TIDComboBoxWithEditModel m;
    EXPECT_EQ(m.SelectedIntId, -1);
    EXPECT_EQ(m.SelectedStrId, std::string(1, '\0'));
    EXPECT_FALSE(m.EditVisible);
    m.AddItem("none", "", 0, false);
    m.SetSelectedStrId("");
    EXPECT_EQ(m.ItemIndex, 0);
    m.Clear();
    EXPECT_EQ(m.Count(), 0);
    EXPECT_EQ(m.SelectedStrId, std::string(1, '\0'));
    // There is no first item in an empty list, which is reported as -1.
    EXPECT_EQ(m.SelectFirstItem(), -1);
}

TEST(IDComboBoxWithEditModel, ChangeComposesKeyAndTypedValue) {
    TIDComboBoxWithEditModel m = CustomModel();
    // The first argument tells whether the edit was typed in (true) or the list line changed
    // (false). The second is the text of the edit.
    EXPECT_FALSE(m.Change(false, "")) << "nothing selected";
    m.ItemIndex = 1;
    EXPECT_TRUE(m.Change(false, ""));
    EXPECT_TRUE(m.EditVisible);
    EXPECT_EQ(m.SelectedStrId, "customstr-");
    EXPECT_TRUE(m.Change(true, ";"));
    // The typed text is joined to the key of the selected entry, while the integer ID stays that
    // of the entry.
    EXPECT_EQ(m.SelectedStrId, "customstr-;");
    EXPECT_EQ(m.SelectedIntId, 30);
    m.ItemIndex = 0;  // a plain entry hides the edit
    // The edit's text is still passed in, but a plain entry has no place for it, so its ID stays
    // just "comma".
    m.Change(false, ";");
    EXPECT_FALSE(m.EditVisible);
    EXPECT_EQ(m.SelectedStrId, "comma");
    // The value is remembered per entry, so the empty text passed here does not overwrite the ";"
    // kept for entry 1.
    m.ItemIndex = 1;  // back: the value typed for it returns
    m.Change(false, "");
    EXPECT_EQ(m.EditText, ";");
    EXPECT_EQ(m.SelectedStrId, "customstr-;");
    // A value assigned through the ID is kept the same way.
    m.SetSelectedStrId("customstrs-|");
    m.ItemIndex = 0;
    m.Change(false, "");
    m.ItemIndex = 2;
    m.Change(false, "");
    EXPECT_EQ(m.EditText, "|");
    EXPECT_EQ(m.SelectedStrId, "customstrs-|");
}

TEST(IDComboBoxWithEditModel, SortUsesUpperCasedFoldedKeysAndKeepsSelection) {
    TIDComboBoxWithEditModel m;
    m.AddItem("zeta", "z", 1, false);
    m.AddItem("Éclair", "e", 2, false);
    m.AddItem("custom:", "custom-", 3, true);
    m.AddItem("dog", "d", 4, false);
    // This selects the custom entry with the typed value "x", which starts at index 2 and is
    // expected at 0 after sorting.
    m.SetSelectedStrId("custom-x");
    m.SortItems();
    EXPECT_EQ(m.Lines, (std::vector<std::string>{"custom:", "dog", "Éclair", "zeta"}));
    EXPECT_EQ(m.ItemIndex, 0);
    // The entries move together with their lines: Éclair is at index 2 and still has its integer
    // ID 2.
    EXPECT_EQ(m.Item(2).IntId, 2);
}

}  // namespace
