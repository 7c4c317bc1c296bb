#include "controls/CheckPanel.h"

#include <wx/wx.h>

TCheckPanelTab::TCheckPanelTab(wxWindow* AParent)
    : wxPanel(AParent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxTAB_TRAVERSAL) {
    if (auto* panel = dynamic_cast<TCheckPanel*>(AParent)) panel->TakePage(this);
}

TCheckPanelTab::~TCheckPanelTab() {
    if (auto* panel = dynamic_cast<TCheckPanel*>(GetParent())) panel->ForgetPage(this);
}

bool TCheckPanelTab::Reparent(wxWindowBase* ANewParent) {
    if (ANewParent == GetParent()) return false;
    if (auto* old = dynamic_cast<TCheckPanel*>(GetParent())) old->ForgetPage(this);
    const bool changed = wxPanel::Reparent(ANewParent);
    if (auto* panel = dynamic_cast<TCheckPanel*>(GetParent())) panel->TakePage(this);
    return changed;
}

TCheckPanel::TCheckPanel(wxWindow* AParent, wxWindowID AId, const wxPoint& APos, const wxSize& ASize)
    : wxPanel(AParent, AId, APos, ASize, wxBORDER_NONE | wxTAB_TRAVERSAL) {
    FHeader = new TCaptionBar(this);
    FHeader->OnClick = [this](wxObject*) { FState.HeaderPressed(); };
    FGlyph = new TImageCheckBox(FHeader);
    FGlyph->SetIconSize(10);
    FGlyph->SetChecked(FState.Open);
    FGlyph->OnChange = [this](wxObject*) { FState.GlyphChanged(FGlyph->Checked()); };
    FCheckBox = new TCheckBoxML(FHeader, wxID_ANY, wxString::FromUTF8(FCaption));
    FCheckBox->SetValue(FState.Checked);
    FCheckBox->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { FState.CheckBoxChanged(FCheckBox->GetValue()); });
    FHeader->CaptionPart = FCheckBox;
    FHeader->GlyphPart = FGlyph;
    FHeader->Arrange();

    FState.OnOpenApplied = [this] {
        FGlyph->SetChecked(FState.Open);
        if (FPage) FPage->Show(FState.Open);
        RelayoutUpwards(this);
    };
    // wx check boxes report no programmatic change: the state runs the
    // change logic itself after putting the value on the box.
    FState.OnCheckedApplied = [this] { FCheckBox->SetValue(FState.Checked); };
    FState.OnChange = [this] {
        if (OnChange) OnChange(this);
    };

    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(FHeader, 0, wxEXPAND);
    SetSizer(box);
    auto* page = new TCheckPanelTab(this);
    page->CreatedByPanel = true;
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& AEvent) {
        AEvent.Skip();
        if (OnClick) OnClick(this);
    });
}

TCheckPanel::~TCheckPanel() {
    FDestroying = true;
    FState.OnOpenApplied = nullptr;
    FState.OnChange = nullptr;
    DestroyChildren();
}

void TCheckPanel::TakePage(TCheckPanelTab* APage) {
    if (FDestroying || FPage) return;
    FPage = APage;
    FPage->Show(FState.Open);
    GetSizer()->Add(FPage, 1, wxEXPAND);
    Layout();
}

void TCheckPanel::ForgetPage(TCheckPanelTab* APage) {
    if (APage != FPage) return;
    if (GetSizer()) GetSizer()->Detach(FPage);
    FPage = nullptr;
}

void TCheckPanel::SetCaption(const std::string& AValue) {
    if (AValue == FCaption) return;
    FCaption = AValue;
    FCheckBox->SetLabel(wxString::FromUTF8(AValue));
    FHeader->Arrange();
}

void TCheckPanel::SetSpacing(int32_t& AField, int32_t AValue) {
    if (AValue == AField) return;
    AField = AValue;
    FHeader->Arrange();
    RelayoutUpwards(this);
}

void TCheckPanel::SetCaptionBorderSpacingLeft(int32_t AValue) { SetSpacing(FHeader->CaptionSpacing, AValue); }
void TCheckPanel::SetCaptionBorderSpacingRight(int32_t AValue) { SetSpacing(FHeader->GlyphSpacing, AValue); }
void TCheckPanel::SetCaptionBorderSpacingTop(int32_t AValue) { SetSpacing(FHeader->SpacingTop, AValue); }
void TCheckPanel::SetCaptionBorderSpacingBottom(int32_t AValue) { SetSpacing(FHeader->SpacingBottom, AValue); }
