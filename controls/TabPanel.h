// A tab strip over a stack of pages, of which only the selected one shows.
#pragma once
#include <wx/panel.h>
#include <wx/weakref.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controls/PanelModels.h"
#include "controls/TabbedLabel.h"

class TTabPanel;

using TTabPanelChangeNotification = std::function<void(wxObject* Sender, int32_t ANewOpenTabIndex)>;

enum TTabPosition { tpTop, tpBottom, tpLeft, tpRight };

class TTabPanelTab : public wxPanel {
public:
    // Registers with AParent when that is a tab panel.
    explicit TTabPanelTab(wxWindow* AParent, const std::string& ACaption = "");
    bool Reparent(wxWindowBase* ANewParent) override;
    bool AcceptsFocus() const override { return false; }

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& AValue);
    std::string StrID;
    // Its place among its panel's pages, -1 without a tab panel parent.
    int32_t Index() const;

private:
    std::string FCaption;
};

class TTabPanel : public wxPanel {
public:
    explicit TTabPanel(wxWindow* AParent, wxWindowID AId = wxID_ANY, const wxPoint& APos = wxDefaultPosition,
                       const wxSize& ASize = wxSize(300, 150));

    TTabPanelTab* AddTab(const std::string& ACaption);
    TTabPanelTab* GetTab(int32_t AIndex) const;
    int32_t TabCount() const { return static_cast<int32_t>(FPages.size()); }
    int32_t TabIndex() const { return FSelection.TabIndex(); }
    void SetTabIndex(int32_t AValue) { FSelection.SetTabIndex(AValue); }
    // Selects APage when it is another page of this panel.
    void ShowControl(wxWindow* APage);

    const std::string& Caption() const { return FStrip->Caption(); }
    void SetCaption(const std::string& AValue) { FStrip->SetCaption(AValue); }
    int32_t TabsAlignment() const { return FStrip->TabAlignment; }
    void SetTabsAlignment(int32_t AValue) { FStrip->TabAlignment = AValue; }
    TColor TabsBorderColor() const { return FStrip->TabBorderColor(); }
    void SetTabsBorderColor(TColor AValue) { FStrip->SetTabBorderColor(AValue); }
    bool TabsDrawBorders() const { return FStrip->DrawTabBorders(); }
    void SetTabsDrawBorders(bool AValue) { FStrip->SetDrawTabBorders(AValue); }
    bool TabsDrawRects() const { return FStrip->DrawTabRects(); }
    void SetTabsDrawRects(bool AValue) { FStrip->SetDrawTabRects(AValue); }
    TTabPosition TabsPosition() const { return FTabsPosition; }
    // Top and bottom place the strip; left and right are only stored.
    void SetTabsPosition(TTabPosition AValue);
    int32_t TabsSpacing() const { return FStrip->TabSpacing(); }
    void SetTabsSpacing(int32_t AValue) { FStrip->SetTabSpacing(AValue); }
    bool TabsSpacingSidewards() const { return FStrip->TabSpacingSidewards(); }
    void SetTabsSpacingSidewards(bool AValue) { FStrip->SetTabSpacingSidewards(AValue); }
    int32_t TabsStartPosition() const { return FStrip->TabStartPosition(); }
    void SetTabsStartPosition(int32_t AValue) { FStrip->SetTabStartPosition(AValue); }

    TTabbedLabel* Strip() const { return FStrip; }
    TTabPanelChangeNotification OnTabChange;

    // Page registration: appended, hidden, the first one selected.
    void RegisterPage(TTabPanelTab* APage);
    int32_t IndexOf(const TTabPanelTab* APage) const;
    void RecaptionPage(const TTabPanelTab* APage);

private:
    void Arrange();

    TTabbedLabel* FStrip = nullptr;
    // A page destroyed elsewhere leaves an empty entry, never a dangling one.
    std::vector<wxWeakRef<TTabPanelTab>> FPages;
    TTabPanelSelection FSelection;
    TTabPosition FTabsPosition = tpTop;
};
