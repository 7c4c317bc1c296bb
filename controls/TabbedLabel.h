// A flat, owner-drawn strip of tab captions: an optional bold caption, then
// clickable tab texts separated by thin lines (geometry in PanelModels).
#pragma once
#include <wx/control.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controls/ControlTypes.h"
#include "controls/PanelModels.h"

using TTabClickNotification = std::function<void(wxObject* Sender, int32_t ATab)>;

// The theme's button shadow, the default colour of the lines.
constexpr TColor clBtnShadow = static_cast<TColor>(0x80000010u);

class TTabbedLabel : public wxControl {
public:
    explicit TTabbedLabel(wxWindow* AParent, wxWindowID AId = wxID_ANY, const wxPoint& APos = wxDefaultPosition,
                          const wxSize& ASize = wxSize(250, 25));

    const std::string& Caption() const { return FSettings.Caption; }
    void SetCaption(const std::string& AValue);
    const std::vector<std::string>& Tabs() const { return FSettings.Tabs; }
    // Takes a copy; a list with entries selects the first tab.
    void SetTabs(const std::vector<std::string>& AValue);
    // Re-captions tab AIndex (padding with empty tabs as needed).
    void SetTab(int32_t AIndex, const std::string& ACaption);
    void AddTab(const std::string& ACaption);
    int32_t TabCount() const { return static_cast<int32_t>(FSettings.Tabs.size()); }
    int32_t TabIndex() const { return FSettings.TabIndex; }
    void SetTabIndex(int32_t AValue);
    bool TabSelectedBold() const { return FSettings.TabSelectedBold; }
    void SetTabSelectedBold(bool AValue);
    int32_t FixedTabWidth() const { return FSettings.FixedTabWidth; }
    void SetFixedTabWidth(int32_t AValue);
    int32_t TabSpacing() const { return FSettings.TabSpacing; }
    void SetTabSpacing(int32_t AValue);
    bool TabSpacingSidewards() const { return FSettings.TabSpacingSidewards; }
    void SetTabSpacingSidewards(bool AValue);
    int32_t TabStartPosition() const { return FSettings.TabStartPosition; }
    void SetTabStartPosition(int32_t AValue);
    bool DrawTabBorders() const { return FSettings.DrawTabBorders; }
    void SetDrawTabBorders(bool AValue);
    bool DrawTabRects() const { return FSettings.DrawTabRects; }
    void SetDrawTabRects(bool AValue);
    TColor TabBorderColor() const { return FTabBorderColor; }
    void SetTabBorderColor(TColor AValue);
    // Stored only (0 left, 1 right, 2 centre); the drawing is the same for
    // every alignment.
    int32_t TabAlignment = 0;

    TTabClickNotification OnTabClick;

    // The geometry of the last paint (the hit test works on it).
    const TTabStripLayout& LastLayout() const { return FLayout; }
    // Lays the strip out as a paint would, and draws it on ADC.
    void DrawStrip(wxDC& ADC);

protected:
    wxSize DoGetBestSize() const override;

private:
    TTabTextWidthFunc Measurer(wxDC& ADC) const;
    int32_t TextHeight(wxDC& ADC) const;
    void Changed(bool ASizeToo);
    void Paint(wxPaintEvent& AEvent);
    void MouseDown(wxMouseEvent& AEvent);
    void MouseMove(wxMouseEvent& AEvent);

    TTabStripSettings FSettings;
    TTabStripLayout FLayout;
    TColor FTabBorderColor = clBtnShadow;
};
