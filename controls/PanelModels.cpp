#include "controls/PanelModels.h"

#include <algorithm>

#include "core/QelBasic.h"

// ---------------------------------------------------------------------------

void TCheckPanelState::SetOpen(bool AValue) {
    if (AValue == Open) return;
    Open = AValue;
    if (OnOpenApplied) OnOpenApplied();
    if (OnChange) OnChange();
}

void TCheckPanelState::SetChecked(bool AValue) {
    if (AValue == Checked) return;
    Checked = AValue;
    if (OnCheckedApplied) OnCheckedApplied();
    CheckBoxChanged(AValue);
}

void TCheckPanelState::CheckBoxChanged(bool AState) {
    Checked = AState;
    SetOpen(AState);
    if (OnChange) OnChange();
}

// ---------------------------------------------------------------------------

namespace {

TStrArray SplitOptionList(std::string_view AText) {
    TStrArray pieces;
    ExplodeByCharsTrim(pieces, AText, true, true, true, CharSetOf(",;"));
    return pieces;
}

}  // namespace

std::vector<TOptionsPanelOption> ParseOptions(std::string_view AChecked, std::string_view AValues,
                                              std::string_view ACaptions, bool AUseValueStrAll) {
    const TStrArray values = SplitOptionList(AValues);
    const TStrArray captions = SplitOptionList(ACaptions);
    const bool all = AUseValueStrAll && AChecked == "all";
    const TStrArray checked = all ? TStrArray{} : SplitOptionList(AChecked);
    std::vector<TOptionsPanelOption> options;
    options.reserve(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        TOptionsPanelOption o;
        o.Value = values[i];
        o.Caption = i < captions.size() ? captions[i] : values[i];
        o.Checked = all || std::find(checked.begin(), checked.end(), values[i]) != checked.end();
        options.push_back(std::move(o));
    }
    return options;
}

std::string CheckedValuesAsString(const std::vector<TOptionsPanelOption>& AOptions, std::string_view ASeparator,
                                  bool AUseValueStrAll) {
    const bool every = std::all_of(AOptions.begin(), AOptions.end(), [](const auto& o) { return o.Checked; });
    if (AUseValueStrAll && every) return "all";
    std::string result;
    bool first = true;
    for (const auto& o : AOptions) {
        if (!o.Checked) continue;
        if (!first) result += ASeparator;
        result += o.Value;
        first = false;
    }
    return result;
}

std::vector<TOptionsPlace> OptionsPlaces(int32_t ACount, int32_t AColumns) {
    std::vector<TOptionsPlace> places;
    int32_t row = -1, column = 0;
    for (int32_t i = 0; i < ACount; ++i) {
        if (AColumns == 1 || AColumns == 0) {
            places.push_back({-1, AColumns == 1 ? 0 : i});
            continue;
        }
        if (column == 0) ++row;
        places.push_back({row, column});
        ++column;
        // below 1 the counter never reaches the columns: one box per row
        if (column >= AColumns) column = 0;
    }
    return places;
}

bool OptionsBoxWidths(int32_t AFixedControlWidth, int32_t AColumns, int32_t APanelWidth,
                      const std::vector<int32_t>& ABestWidths, std::vector<TOptionsBoxWidth>& AResult) {
    AResult.assign(ABestWidths.size(), {});
    if (AFixedControlWidth == 0) {
        if (AColumns <= 1) return false;
        for (auto& b : AResult) b.MinWidth = APanelWidth / AColumns - AColumns;
        return true;
    }
    if (AFixedControlWidth != 1) return false;
    int32_t widest = 1;
    for (int32_t w : ABestWidths) widest = std::max(widest, w);
    for (size_t i = 0; i < AResult.size(); ++i) {
        AResult[i].MinWidth = widest;
        // without columns there is no second column to set apart
        if (AColumns >= 1 && static_cast<int32_t>(i) % AColumns != 0) AResult[i].LeftSpacing = 10;
    }
    return true;
}

TOptionsPopupVisibility OptionsPopupVisibility(const std::vector<TOptionsPanelOption>& AOptions) {
    TOptionsPopupVisibility v;
    for (const auto& o : AOptions) (o.Checked ? v.DeselectAll : v.SelectAll) = true;
    return v;
}

// ---------------------------------------------------------------------------

TTabStripLayout LayoutTabStrip(const TTabStripSettings& S, const TTabTextWidthFunc& AWidth, int32_t ATextHeight) {
    TTabStripLayout L;
    int32_t x = S.TabStartPosition;
    const int32_t textY = (S.Height - ATextHeight) / 2;
    L.FirstTabStart = x;
    L.HandCursor = S.Tabs.size() >= 2;
    if (!S.Caption.empty()) {
        L.Texts.push_back({S.Caption, x, textY, true});
        x += AWidth(S.Caption, true) + S.TabSpacing;
        L.FirstTabStart = x - S.TabSpacing;
    }
    if (S.DrawTabRects && x > 0) L.Lines.push_back({0, S.Height - 1, x, S.Height - 1});
    const int32_t n = static_cast<int32_t>(S.Tabs.size());
    const int32_t f = S.FixedTabWidth;
    for (int32_t i = 0; i < n; ++i) {
        const std::string& text = S.Tabs[i];
        const int32_t w = AWidth(text, false);
        const int32_t s = x;
        if (f > 0)
            x = i * f + (f - w) / 2;
        else if (i > 0 || S.TabSpacingSidewards)
            x += S.TabSpacing;
        if (i == S.TabIndex && S.TabSelectedBold)
            L.Texts.push_back({text, std::max(0, x - (AWidth(text, true) - w) / 2), textY, true});
        else
            L.Texts.push_back({text, x, textY, false});
        x = f > 0 ? (i + 1) * f : x + w + S.TabSpacing;
        if (S.DrawTabBorders && (S.DrawTabRects || i < n - 1)) {
            L.Lines.push_back({x, 0, x, S.Height});
            if (S.DrawTabRects && i == 0) L.Lines.push_back({s, 0, s, S.Height});
        }
        if (S.DrawTabRects) {
            L.Lines.push_back({s, 0, x, 0});
            if (i != S.TabIndex) L.Lines.push_back({s, S.Height - 1, x, S.Height - 1});
        }
        L.TabEnds.push_back(x);
        L.LastTabEnd = x;
    }
    if (S.DrawTabRects) L.Lines.push_back({x, S.Height - 1, S.Width, S.Height - 1});
    return L;
}

int32_t TabStripHitTest(const TTabStripLayout& L, int32_t AX) {
    if (AX < L.FirstTabStart) return -1;
    for (size_t i = 0; i < L.TabEnds.size(); ++i)
        if (L.TabEnds[i] > AX) return static_cast<int32_t>(i);
    return -1;
}

bool TabStripHandAt(const TTabStripLayout& L, int32_t AX) { return AX > L.FirstTabStart && AX < L.LastTabEnd; }

int32_t TabStripPreferredWidth(const TTabStripSettings& S, const TTabTextWidthFunc& AWidth) {
    const int32_t n = static_cast<int32_t>(S.Tabs.size());
    if (S.FixedTabWidth > 0) return n * S.FixedTabWidth + S.TabStartPosition;
    int32_t w = S.TabStartPosition;
    for (const auto& t : S.Tabs) w += AWidth(t, false);
    w += n * 2 * S.TabSpacing;
    if (S.TabSpacingSidewards) w -= S.TabSpacing;
    return w;
}

void SetStripTab(std::vector<std::string>& ATabs, int32_t AIndex, const std::string& ACaption) {
    if (AIndex < 0) return;
    if (static_cast<size_t>(AIndex) >= ATabs.size()) ATabs.resize(static_cast<size_t>(AIndex) + 1);
    ATabs[static_cast<size_t>(AIndex)] = ACaption;
}

std::string NewTabCaption(const std::string& ACaption, int32_t ATabCount) {
    return ACaption.empty() ? "Tab" + std::to_string(ATabCount + 1) : ACaption;
}

void TTabPanelSelection::Register() {
    ++FCount;
    if (OnHidePage) OnHidePage(FCount - 1);
    if (FTabIndex == -1) SetTabIndex(FCount - 1);
}

bool TTabPanelSelection::SetTabIndex(int32_t AValue) {
    if (AValue < -1 || AValue >= FCount || AValue == FTabIndex) return false;
    if (FTabIndex >= 0 && OnHidePage) OnHidePage(FTabIndex);
    FTabIndex = AValue;
    if (AValue == -1) return true;
    if (OnShowPage) OnShowPage(AValue);
    if (OnTabChange) OnTabChange(AValue);
    return true;
}
