#include "controls/TabbedLabel.h"

#include <wx/dcbuffer.h>
#include <wx/wx.h>

TTabbedLabel::TTabbedLabel(wxWindow* AParent, wxWindowID AId, const wxPoint& APos, const wxSize& ASize)
    : wxControl(AParent, AId, APos, wxDefaultSize, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE) {
    SetSize(ASize);  // a size, not a minimum: the preferred size stays the strip's
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetCursor(wxCursor(wxCURSOR_HAND));
    Bind(wxEVT_PAINT, &TTabbedLabel::Paint, this);
    for (auto type : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_MIDDLE_DOWN})
        Bind(type, &TTabbedLabel::MouseDown, this);
    Bind(wxEVT_MOTION, &TTabbedLabel::MouseMove, this);
}

void TTabbedLabel::Changed(bool ASizeToo) {
    if (ASizeToo) {
        InvalidateBestSize();
        if (GetParent() && GetParent()->GetSizer()) GetParent()->Layout();
    }
    Refresh();
}

void TTabbedLabel::SetCaption(const std::string& AValue) {
    if (AValue == FSettings.Caption) return;
    FSettings.Caption = AValue;
    Changed(false);
}

void TTabbedLabel::SetTabs(const std::vector<std::string>& AValue) {
    FSettings.Tabs = AValue;
    if (!AValue.empty()) FSettings.TabIndex = 0;
    Changed(true);
}

void TTabbedLabel::SetTab(int32_t AIndex, const std::string& ACaption) {
    SetStripTab(FSettings.Tabs, AIndex, ACaption);
    Changed(true);
}

void TTabbedLabel::AddTab(const std::string& ACaption) {
    FSettings.Tabs.push_back(ACaption);
    Changed(true);
}

void TTabbedLabel::SetTabIndex(int32_t AValue) {
    if (AValue == FSettings.TabIndex) return;
    FSettings.TabIndex = AValue;
    Changed(false);
}

#define TABBED_SETTER(Name, Type, SizeToo)                \
    void TTabbedLabel::Set##Name(Type AValue) {           \
        if (AValue == FSettings.Name) return;             \
        FSettings.Name = AValue;                          \
        Changed(SizeToo);                                 \
    }
TABBED_SETTER(TabSelectedBold, bool, false)
TABBED_SETTER(FixedTabWidth, int32_t, true)
TABBED_SETTER(TabSpacing, int32_t, true)
TABBED_SETTER(TabSpacingSidewards, bool, true)
TABBED_SETTER(TabStartPosition, int32_t, false)
TABBED_SETTER(DrawTabBorders, bool, false)
TABBED_SETTER(DrawTabRects, bool, false)
#undef TABBED_SETTER

void TTabbedLabel::SetTabBorderColor(TColor AValue) {
    if (AValue == FTabBorderColor) return;
    FTabBorderColor = AValue;
    Changed(false);
}

TTabTextWidthFunc TTabbedLabel::Measurer(wxDC& ADC) const {
    const wxFont regular = GetFont();
    const wxFont bold = regular.Bold();
    return [&ADC, regular, bold](const std::string& AText, bool ABold) {
        ADC.SetFont(ABold ? bold : regular);
        return static_cast<int32_t>(ADC.GetTextExtent(wxString::FromUTF8(AText)).x);
    };
}

int32_t TTabbedLabel::TextHeight(wxDC& ADC) const {
    ADC.SetFont(GetFont());
    return ADC.GetTextExtent("Wg").y;
}

wxSize TTabbedLabel::DoGetBestSize() const {
    wxClientDC dc(const_cast<TTabbedLabel*>(this));
    return wxSize(TabStripPreferredWidth(FSettings, Measurer(dc)), TabStripPreferredHeight(TextHeight(dc)));
}

void TTabbedLabel::DrawStrip(wxDC& ADC) {
    const wxSize size = GetClientSize();
    FSettings.Width = size.x;
    FSettings.Height = size.y;
    FLayout = LayoutTabStrip(FSettings, Measurer(ADC), TextHeight(ADC));
    SetCursor(wxCursor(FLayout.HandCursor ? wxCURSOR_HAND : wxCURSOR_ARROW));
    ADC.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    ADC.SetTextForeground(GetForegroundColour());
    const wxFont regular = GetFont();
    for (const TTabStripText& t : FLayout.Texts) {
        ADC.SetFont(t.Bold ? regular.Bold() : regular);
        ADC.DrawText(wxString::FromUTF8(t.Text), t.X, t.Y);
    }
    ADC.SetPen(wxPen(FTabBorderColor == clBtnShadow ? wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)
                                           : ColorToWx(FTabBorderColor)));
    for (const TTabStripLine& l : FLayout.Lines) DrawLineExclusive(ADC, l.X1, l.Y1, l.X2, l.Y2);
}

void TTabbedLabel::Paint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetParent() ? GetParent()->GetBackgroundColour() : GetBackgroundColour()));
    dc.Clear();
    DrawStrip(dc);
}

void TTabbedLabel::MouseDown(wxMouseEvent& AEvent) {
    AEvent.Skip();
    const int32_t tab = TabStripHitTest(FLayout, AEvent.GetX());
    if (tab < 0) return;
    if (OnTabClick) OnTabClick(this, tab);
    FSettings.TabIndex = tab;
    Refresh();
}

void TTabbedLabel::MouseMove(wxMouseEvent& AEvent) {
    AEvent.Skip();
    SetCursor(wxCursor(TabStripHandAt(FLayout, AEvent.GetX()) ? wxCURSOR_HAND : wxCURSOR_ARROW));
}
