#include "controls/PanelModels.h"

#include <gtest/gtest.h>

namespace {

// ---------------------------------------------------------------------------
// Check panel

enum Action { ClickBox, SetCheckedOn, SetCheckedOff, Glyph, Header, SetOpenOn, SetOpenOff };

TEST(CheckPanelState, ChangeCountsPerStartStateAndAction) {
    const struct {
        bool open, checked;
        Action action;
        int changes;
        bool openAfter, checkedAfter;
    } cases[] = {
        // open, unchecked (a new panel)
        {true, false, ClickBox, 1, true, true},
        {true, false, SetCheckedOn, 1, true, true},
        {true, false, SetCheckedOff, 0, true, false},
        {true, false, Glyph, 1, false, false},
        {true, false, Header, 1, false, false},
        {true, false, SetOpenOn, 0, true, false},
        {true, false, SetOpenOff, 1, false, false},
        // closed, unchecked: ticking opens and notifies twice
        {false, false, ClickBox, 2, true, true},
        {false, false, SetCheckedOn, 2, true, true},
        {false, false, SetCheckedOff, 0, false, false},
        {false, false, Glyph, 1, true, false},
        {false, false, Header, 1, true, false},
        {false, false, SetOpenOn, 1, true, false},
        {false, false, SetOpenOff, 0, false, false},
        // open, checked: unticking closes and notifies twice
        {true, true, ClickBox, 2, false, false},
        {true, true, SetCheckedOn, 0, true, true},
        {true, true, SetCheckedOff, 2, false, false},
        {true, true, Glyph, 1, false, true},
        {true, true, Header, 1, false, true},
        {true, true, SetOpenOn, 0, true, true},
        {true, true, SetOpenOff, 1, false, true},
        // closed, checked
        {false, true, ClickBox, 1, false, false},
        {false, true, SetCheckedOn, 0, false, true},
        {false, true, SetCheckedOff, 1, false, false},
        {false, true, Glyph, 1, true, true},
        {false, true, Header, 1, true, true},
        {false, true, SetOpenOn, 1, true, true},
        {false, true, SetOpenOff, 0, false, true},
    };
    for (const auto& c : cases) {
        TCheckPanelState s;
        s.Open = c.open;
        s.Checked = c.checked;
        int changes = 0, shown = 0;
        s.OnChange = [&] { ++changes; };
        s.OnOpenApplied = [&] { ++shown; };
        switch (c.action) {
            case ClickBox: s.CheckBoxChanged(!c.checked); break;
            case SetCheckedOn: s.SetChecked(true); break;
            case SetCheckedOff: s.SetChecked(false); break;
            case Glyph: s.GlyphChanged(!c.open); break;
            case Header: s.HeaderPressed(); break;
            case SetOpenOn: s.SetOpen(true); break;
            case SetOpenOff: s.SetOpen(false); break;
        }
        const std::string where = std::to_string(c.open) + std::to_string(c.checked) + " action " +
                                  std::to_string(c.action);
        EXPECT_EQ(changes, c.changes) << where;
        EXPECT_EQ(s.Open, c.openAfter) << where;
        EXPECT_EQ(s.Checked, c.checkedAfter) << where;
        EXPECT_EQ(shown, c.open != c.openAfter) << where;
    }
}

// ---------------------------------------------------------------------------
// Options panel

std::string Describe(const std::vector<TOptionsPanelOption>& AOptions) {
    std::string s;
    for (const auto& o : AOptions) s += o.Value + "=" + o.Caption + (o.Checked ? "+ " : "- ");
    return s;
}

TEST(OptionsPanelModel, ParsesOptions) {
    const struct {
        const char *checked, *values, *captions;
        bool all;
        const char* result;
    } cases[] = {
        {"all", "text;image;audio", "Text,Image", true, "text=Text+ image=Image+ audio=audio+ "},
        {"all", "text;image;audio", "Text,Image", false, "text=Text- image=Image- audio=audio- "},
        {"", " a , b ;; c ", "", false, "a=a- b=b- c=c- "},
        {"b; c", "a,b,c", "A,B,C,D", false, "a=A- b=B+ c=C+ "},
        {"B,ALL", "a,b", "", true, "a=a- b=b- "},  // exact, case-sensitive
        {" all ", "a,b", "", true, "a=a- b=b- "},  // only the exact word
        {"a", "", "X", true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Describe(ParseOptions(c.checked, c.values, c.captions, c.all)), c.result) << c.values;
}

TEST(OptionsPanelModel, CheckedValuesAsString) {
    auto options = ParseOptions("a,b,c", "a,b,c", "", true);
    EXPECT_EQ(CheckedValuesAsString(options, ";", true), "all");
    EXPECT_EQ(CheckedValuesAsString(options, ", ", false), "a, b, c");
    options[1].Checked = false;
    EXPECT_EQ(CheckedValuesAsString(options, ";", true), "a;c");
    for (auto& o : options) o.Checked = false;
    EXPECT_EQ(CheckedValuesAsString(options, ";", true), "");
    EXPECT_EQ(CheckedValuesAsString({}, ";", true), "all");  // nothing unticked
    EXPECT_EQ(CheckedValuesAsString({}, ";", false), "");
}

TEST(OptionsPanelModel, ColumnLayout) {
    auto text = [](int32_t count, int32_t columns) {
        std::string s;
        for (const auto& p : OptionsPlaces(count, columns))
            s += std::to_string(p.Row) + ":" + std::to_string(p.Column) + " ";
        return s;
    };
    EXPECT_EQ(text(7, 3), "0:0 0:1 0:2 1:0 1:1 1:2 2:0 ");
    EXPECT_EQ(text(3, 1), "-1:0 -1:0 -1:0 ");  // stacked on the panel
    EXPECT_EQ(text(3, 0), "-1:0 -1:1 -1:2 ");  // one line on the panel
    EXPECT_EQ(text(3, -2), "0:0 1:0 2:0 ");    // one box per row
    EXPECT_EQ(text(0, 3), "");
}

TEST(OptionsPanelModel, BoxWidthRules) {
    const std::vector<int32_t> best = {40, 70, 55, 30, 20, 10, 65};
    std::vector<TOptionsBoxWidth> r;
    ASSERT_TRUE(OptionsBoxWidths(1, 3, 300, best, r));
    for (size_t i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i].MinWidth, 70) << i;
        EXPECT_EQ(r[i].LeftSpacing, i % 3 ? 10 : 0) << i;
    }
    ASSERT_TRUE(OptionsBoxWidths(0, 3, 300, best, r));
    for (const auto& b : r) EXPECT_EQ(b.MinWidth, 97);  // 300 div 3 - 3
    EXPECT_FALSE(OptionsBoxWidths(0, 1, 300, best, r));
    EXPECT_FALSE(OptionsBoxWidths(2, 3, 300, best, r));
    // no columns: no division by zero, and no second column to set apart
    ASSERT_TRUE(OptionsBoxWidths(1, 0, 300, best, r));
    for (const auto& b : r) EXPECT_EQ(b.LeftSpacing, 0);
    ASSERT_TRUE(OptionsBoxWidths(1, 3, 300, {0, 0}, r));
    EXPECT_EQ(r[0].MinWidth, 1);
}

TEST(OptionsPanelModel, PopupShowsOnlyWhatCanChange) {
    auto options = ParseOptions("a,b", "a,b", "", false);
    auto v = OptionsPopupVisibility(options);
    EXPECT_FALSE(v.SelectAll);
    EXPECT_TRUE(v.DeselectAll);
    options[0].Checked = false;
    v = OptionsPopupVisibility(options);
    EXPECT_TRUE(v.SelectAll && v.DeselectAll);
    options[1].Checked = false;
    v = OptionsPopupVisibility(options);
    EXPECT_TRUE(v.SelectAll);
    EXPECT_FALSE(v.DeselectAll);
}

// ---------------------------------------------------------------------------
// Tab strip

// 7 pixels a character, 8 in bold; "Wg" is 10 high.
int32_t Width(const std::string& s, bool bold) { return static_cast<int32_t>(s.size()) * (bold ? 8 : 7); }

TEST(TabStrip, PlainTabsAndHitTest) {
    TTabStripSettings s;
    s.Tabs = {"One", "Two", "Three"};
    s.TabIndex = 0;
    const TTabStripLayout l = LayoutTabStrip(s, Width, 10);
    EXPECT_EQ(l.TabEnds, (std::vector<int32_t>{36, 87, 152}));
    ASSERT_EQ(l.Texts.size(), 3u);
    EXPECT_EQ(l.Texts[0].X, 0);  // bold, centred on the regular place, never below 0
    EXPECT_TRUE(l.Texts[0].Bold);
    EXPECT_EQ(l.Texts[1].X, 51);
    EXPECT_EQ(l.Texts[2].X, 102);
    EXPECT_EQ(l.Texts[2].Y, 7);
    // borders between tabs, none after the last
    EXPECT_EQ(l.Lines, (std::vector<TTabStripLine>{{36, 0, 36, 25}, {87, 0, 87, 25}}));
    EXPECT_TRUE(l.HandCursor);

    const struct {
        int32_t x, tab;
    } hits[] = {{-1, -1}, {0, 0}, {35, 0}, {36, 1}, {151, 2}, {152, -1}, {400, -1}};
    for (const auto& h : hits) EXPECT_EQ(TabStripHitTest(l, h.x), h.tab) << h.x;
    EXPECT_FALSE(TabStripHandAt(l, 0));
    EXPECT_TRUE(TabStripHandAt(l, 1));
    EXPECT_FALSE(TabStripHandAt(l, 152));

    EXPECT_EQ(TabStripPreferredWidth(s, Width), 77 + 3 * 2 * 15);
    s.TabSpacingSidewards = true;
    EXPECT_EQ(TabStripPreferredWidth(s, Width), 77 + 3 * 2 * 15 - 15);
    EXPECT_EQ(TabStripPreferredHeight(10), 15);
    EXPECT_EQ(TabStripPreferredHeight(13), 19);

    TTabStripLayout none;  // before the first paint
    EXPECT_EQ(TabStripHitTest(none, 10), -1);
    s.Tabs = {"One"};
    EXPECT_FALSE(LayoutTabStrip(s, Width, 10).HandCursor);
}

TEST(TabStrip, FixedWidthCellsIgnoreTheStartForTheirText) {
    TTabStripSettings s;
    s.Tabs = {"One", "Two", "Three"};
    s.TabIndex = 0;
    s.FixedTabWidth = 80;
    s.TabStartPosition = 30;
    const TTabStripLayout l = LayoutTabStrip(s, Width, 10);
    EXPECT_EQ(l.TabEnds, (std::vector<int32_t>{80, 160, 240}));
    EXPECT_EQ(l.Texts[0].X, 28);  // (80 - 21) div 2 - (24 - 21) div 2
    EXPECT_EQ(l.Texts[1].X, 80 + 29);
    EXPECT_EQ(l.Texts[2].X, 160 + 22);
    EXPECT_EQ(l.Lines, (std::vector<TTabStripLine>{{80, 0, 80, 25}, {160, 0, 160, 25}}));
    EXPECT_EQ(TabStripHitTest(l, 29), -1);  // before the strip's start
    EXPECT_EQ(TabStripHitTest(l, 30), 0);
    EXPECT_EQ(TabStripHitTest(l, 239), 2);
    EXPECT_EQ(TabStripPreferredWidth(s, Width), 270);
}

TEST(TabStrip, CaptionAndRects) {
    TTabStripSettings s;
    s.Caption = "Cap";
    s.Tabs = {"One", "Two"};
    s.TabIndex = 1;
    s.DrawTabRects = true;
    s.TabSpacingSidewards = true;
    const TTabStripLayout l = LayoutTabStrip(s, Width, 10);
    ASSERT_EQ(l.Texts.size(), 3u);
    EXPECT_EQ(l.Texts[0].Text, "Cap");
    EXPECT_TRUE(l.Texts[0].Bold);
    EXPECT_EQ(l.FirstTabStart, 24);
    EXPECT_EQ(l.Texts[1].X, 54);
    EXPECT_EQ(l.Texts[2].X, 104);
    EXPECT_EQ(l.TabEnds, (std::vector<int32_t>{90, 141}));
    const std::vector<TTabStripLine> lines = {
        {0, 24, 39, 24},                                                     // base under the caption
        {90, 0, 90, 25},   {39, 0, 39, 25}, {39, 0, 90, 0}, {39, 24, 90, 24},  // first tab, open box
        {141, 0, 141, 25}, {90, 0, 141, 0},                                  // selected: no bottom edge
        {141, 24, 250, 24}};                                                 // base to the end
    EXPECT_EQ(l.Lines, lines);
    EXPECT_EQ(TabStripHitTest(l, 23), -1);
    EXPECT_EQ(TabStripHitTest(l, 24), 0);  // the caption's spacing counts to the first tab
}

TEST(TabPanelRules, RegistrationSelectionAndCaptions) {
    TTabPanelSelection sel;
    std::string log;
    sel.OnHidePage = [&](int32_t i) { log += "h" + std::to_string(i); };
    sel.OnShowPage = [&](int32_t i) { log += "s" + std::to_string(i); };
    sel.OnTabChange = [&](int32_t i) { log += "c" + std::to_string(i); };
    for (int i = 0; i < 3; ++i) sel.Register();
    EXPECT_EQ(log, "h0s0c0h1h2");  // the first page is selected at once
    log.clear();
    for (int32_t refused : {3, -2, 0}) EXPECT_FALSE(sel.SetTabIndex(refused)) << refused;
    EXPECT_TRUE(sel.SetTabIndex(-1));
    EXPECT_EQ(log, "h0");  // hidden, no event
    EXPECT_TRUE(sel.SetTabIndex(2));
    EXPECT_EQ(log, "h0s2c2");
    EXPECT_EQ(sel.TabIndex(), 2);
    EXPECT_EQ(sel.TabCount(), 3);

    std::vector<std::string> tabs = {"a"};
    SetStripTab(tabs, 3, "d");
    EXPECT_EQ(tabs, (std::vector<std::string>{"a", "", "", "d"}));
    SetStripTab(tabs, 0, "x");
    SetStripTab(tabs, -1, "y");
    EXPECT_EQ(tabs, (std::vector<std::string>{"x", "", "", "d"}));
    EXPECT_EQ(NewTabCaption("", 2), "Tab3");
    EXPECT_EQ(NewTabCaption("Files", 2), "Files");
}

}  // namespace
