#include "controls/TabPanel.h"

#include <wx/wx.h>

#include <algorithm>

TTabPanelTab::TTabPanelTab(wxWindow* AParent, const std::string& ACaption)
    : wxPanel(AParent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxTAB_TRAVERSAL),
      FCaption(ACaption) {
    Hide();
    if (auto* panel = dynamic_cast<TTabPanel*>(AParent)) panel->RegisterPage(this);
}

bool TTabPanelTab::Reparent(wxWindowBase* ANewParent) {
    if (ANewParent == GetParent()) return false;
    // Moving away keeps the page in its old panel's list.
    const bool changed = wxPanel::Reparent(ANewParent);
    if (auto* panel = dynamic_cast<TTabPanel*>(GetParent())) panel->RegisterPage(this);
    return changed;
}

int32_t TTabPanelTab::Index() const {
    auto* panel = dynamic_cast<TTabPanel*>(GetParent());
    return panel ? panel->IndexOf(this) : -1;
}

void TTabPanelTab::SetCaption(const std::string& AValue) {
    if (AValue == FCaption) return;
    FCaption = AValue;
    if (auto* panel = dynamic_cast<TTabPanel*>(GetParent())) panel->RecaptionPage(this);
}

TTabPanel::TTabPanel(wxWindow* AParent, wxWindowID AId, const wxPoint& APos, const wxSize& ASize)
    : wxPanel(AParent, AId, APos, ASize, wxBORDER_NONE | wxTAB_TRAVERSAL) {
    FStrip = new TTabbedLabel(this);
    FStrip->OnTabClick = [this](wxObject*, int32_t ATab) { SetTabIndex(ATab); };
    FSelection.OnHidePage = [this](int32_t AIndex) {
        if (TTabPanelTab* page = GetTab(AIndex)) page->Hide();
        Arrange();
    };
    FSelection.OnShowPage = [this](int32_t AIndex) {
        if (TTabPanelTab* page = GetTab(AIndex)) page->Show();
        FStrip->SetTabIndex(AIndex);
        Arrange();
    };
    FSelection.OnTabChange = [this](int32_t AIndex) {
        if (OnTabChange) OnTabChange(this, AIndex);
    };
    Arrange();
}

void TTabPanel::Arrange() {
    SetSizer(nullptr, true);
    auto* box = new wxBoxSizer(wxVERTICAL);
    TTabPanelTab* shown = GetTab(TabIndex());
    if (FTabsPosition != tpBottom) box->Add(FStrip, 0, wxEXPAND);
    if (shown) box->Add(shown, 1, wxEXPAND);
    else box->AddStretchSpacer(1);
    if (FTabsPosition == tpBottom) box->Add(FStrip, 0, wxEXPAND);
    SetSizer(box, true);
    Layout();
    Refresh();
}

void TTabPanel::SetTabsPosition(TTabPosition AValue) {
    if (AValue == FTabsPosition) return;
    FTabsPosition = AValue;
    Arrange();
}

TTabPanelTab* TTabPanel::AddTab(const std::string& ACaption) {
    auto* page = new TTabPanelTab(this, NewTabCaption(ACaption, TabCount()));
    Refresh();
    return page;
}

TTabPanelTab* TTabPanel::GetTab(int32_t AIndex) const {
    if (AIndex < 0 || AIndex >= TabCount()) return nullptr;
    return FPages[static_cast<size_t>(AIndex)].get();
}

void TTabPanel::RegisterPage(TTabPanelTab* APage) {
    if (IndexOf(APage) >= 0) return;
    FPages.push_back(APage);
    FStrip->AddTab(APage->Caption());
    FSelection.Register();
}

int32_t TTabPanel::IndexOf(const TTabPanelTab* APage) const {
    if (!APage) return -1;
    auto it = std::find_if(FPages.begin(), FPages.end(), [APage](const auto& p) { return p.get() == APage; });
    return it == FPages.end() ? -1 : static_cast<int32_t>(it - FPages.begin());
}

void TTabPanel::RecaptionPage(const TTabPanelTab* APage) {
    FStrip->SetTab(IndexOf(APage), APage->Caption());
    Refresh();
}

void TTabPanel::ShowControl(wxWindow* APage) {
    auto* page = dynamic_cast<TTabPanelTab*>(APage);
    const int32_t index = IndexOf(page);
    if (index >= 0 && index != TabIndex()) SetTabIndex(index);
}
