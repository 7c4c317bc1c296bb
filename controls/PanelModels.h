// Window-free rules of the check panel, the options panel and the tab strip
// and tab panel; the wx controls drive these and only draw and place.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// ---------------------------------------------------------------------------
// Check panel: a header check box that opens the content page when ticked.

class TCheckPanelState {
public:
    bool Open = true;
    bool Checked = false;

    // The window layer shows Open on the glyph and the page.
    std::function<void()> OnOpenApplied;
    // The window layer puts Checked on its check box (without an event).
    std::function<void()> OnCheckedApplied;
    std::function<void()> OnChange;

    void SetOpen(bool AValue);
    // Setting Checked runs the check box's change logic, as a click would.
    void SetChecked(bool AValue);
    // The header's check box changed to AState (by the user or SetChecked).
    void CheckBoxChanged(bool AState);
    // The glyph changed to AChecked; a press on the header toggles.
    void GlyphChanged(bool AChecked) { SetOpen(AChecked); }
    void HeaderPressed() { SetOpen(!Open); }
};

// ---------------------------------------------------------------------------
// Options panel.

struct TOptionsPanelOption {
    std::string Caption;
    std::string Value;
    bool Checked = false;
};

// Values and captions are split at "," and ";", trimmed, empties dropped; a
// value without a caption is its own caption. "all" ticks every option only
// under AUseValueStrAll; otherwise the checked values are compared exactly.
std::vector<TOptionsPanelOption> ParseOptions(std::string_view AChecked, std::string_view AValues,
                                              std::string_view ACaptions, bool AUseValueStrAll);

// "all" (under AUseValueStrAll) when every option is ticked, also when there
// are none; else the ticked values joined by ASeparator.
std::string CheckedValuesAsString(const std::vector<TOptionsPanelOption>& AOptions, std::string_view ASeparator,
                                  bool AUseValueStrAll);

// Where box i goes: Row -1 is the panel itself (Columns 1 stacks the boxes,
// Columns 0 puts them in one line); otherwise a row panel and the column.
struct TOptionsPlace {
    int32_t Row = -1;
    int32_t Column = 0;
};
std::vector<TOptionsPlace> OptionsPlaces(int32_t ACount, int32_t AColumns);

// The width rule of the boxes at a resize. ABestWidths are the boxes'
// natural widths. Returns false when the rule changes nothing.
struct TOptionsBoxWidth {
    int32_t MinWidth = 0;
    int32_t LeftSpacing = 0;
};
bool OptionsBoxWidths(int32_t AFixedControlWidth, int32_t AColumns, int32_t APanelWidth,
                      const std::vector<int32_t>& ABestWidths, std::vector<TOptionsBoxWidth>& AResult);

struct TOptionsPopupVisibility {
    bool SelectAll = false;
    bool DeselectAll = false;
};
TOptionsPopupVisibility OptionsPopupVisibility(const std::vector<TOptionsPanelOption>& AOptions);

// ---------------------------------------------------------------------------
// Tab strip (the tabbed label) and tab panel.

using TTabTextWidthFunc = std::function<int32_t(const std::string& AText, bool ABold)>;

struct TTabStripSettings {
    std::string Caption;
    std::vector<std::string> Tabs;
    int32_t TabIndex = -1;
    bool TabSelectedBold = true;
    int32_t FixedTabWidth = 0;
    int32_t TabSpacing = 15;
    bool TabSpacingSidewards = false;
    int32_t TabStartPosition = 0;
    bool DrawTabBorders = true;
    bool DrawTabRects = false;
    int32_t Width = 250;
    int32_t Height = 25;
};

struct TTabStripText {
    std::string Text;
    int32_t X = 0;
    int32_t Y = 0;
    bool Bold = false;
};

struct TTabStripLine {
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // the second point is not drawn
    bool operator==(const TTabStripLine&) const = default;
};

struct TTabStripLayout {
    std::vector<int32_t> TabEnds;
    int32_t FirstTabStart = 0;
    int32_t LastTabEnd = 250;
    std::vector<TTabStripText> Texts;  // the caption first when there is one
    std::vector<TTabStripLine> Lines;
    bool HandCursor = false;  // two tabs or more
};

// The picture of one paint. ATextHeight is the height of "Wg".
TTabStripLayout LayoutTabStrip(const TTabStripSettings& ASettings, const TTabTextWidthFunc& AWidth, int32_t ATextHeight);
// The tab under AX by the last layout, -1 for none.
int32_t TabStripHitTest(const TTabStripLayout& ALayout, int32_t AX);
// The pointer shows a hand strictly between the first start and last end.
bool TabStripHandAt(const TTabStripLayout& ALayout, int32_t AX);
int32_t TabStripPreferredWidth(const TTabStripSettings& ASettings, const TTabTextWidthFunc& AWidth);
inline int32_t TabStripPreferredHeight(int32_t ATextHeight) { return ATextHeight * 3 / 2; }

// Re-captions strip tab AIndex: nothing below 0, padding with empty tabs.
void SetStripTab(std::vector<std::string>& ATabs, int32_t AIndex, const std::string& ACaption);
// An empty caption of a new page becomes "Tab" and its number.
std::string NewTabCaption(const std::string& ACaption, int32_t ATabCount);

// The page selection of the tab panel. The window layer shows and hides
// pages and marks the strip through the callbacks.
class TTabPanelSelection {
public:
    int32_t TabIndex() const { return FTabIndex; }
    int32_t TabCount() const { return FCount; }
    // A page was registered (appended) and hidden; the first is selected.
    void Register();
    // False when the value is refused (below -1, at or above the count, or
    // the current one).
    bool SetTabIndex(int32_t AValue);

    std::function<void(int32_t)> OnHidePage;
    std::function<void(int32_t)> OnShowPage;  // shows, fills the client area and marks the strip
    std::function<void(int32_t)> OnTabChange;

private:
    int32_t FTabIndex = -1;
    int32_t FCount = 0;
};
