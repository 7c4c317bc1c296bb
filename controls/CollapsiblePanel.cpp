#include "controls/CollapsiblePanel.h"

#include <wx/wx.h>

TCollapsiblePanelTab::TCollapsiblePanelTab(wxWindow* AParent)
    : wxPanel(AParent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxTAB_TRAVERSAL) {
    if (auto* panel = dynamic_cast<TCollapsiblePanel*>(AParent)) panel->TakePage(this);
}

TCollapsiblePanelTab::~TCollapsiblePanelTab() {
    if (auto* panel = dynamic_cast<TCollapsiblePanel*>(GetParent())) panel->ForgetPage(this);
}

bool TCollapsiblePanelTab::Reparent(wxWindowBase* ANewParent) {
    if (ANewParent == GetParent()) return false;
    if (auto* old = dynamic_cast<TCollapsiblePanel*>(GetParent())) old->ForgetPage(this);
    const bool changed = wxPanel::Reparent(ANewParent);
    if (auto* panel = dynamic_cast<TCollapsiblePanel*>(GetParent())) panel->TakePage(this);
    return changed;
}

TCollapsiblePanel::TCollapsiblePanel(wxWindow* AParent, wxWindowID AId, const wxPoint& APos, const wxSize& ASize)
    : wxPanel(AParent, AId, APos, ASize, wxBORDER_NONE | wxTAB_TRAVERSAL) {
    FHeader = new TCaptionBar(this);
    FHeader->OnClick = [this](wxObject*) { Toggle(); };
    FArrow = new TImageCheckBox(FHeader);
    FArrow->SetIconSize(10);
    FArrow->SetChecked(FOpen);
    FArrow->OnChange = [this](wxObject*) { SetOpen(FArrow->Checked()); };
    FLabel = new wxStaticText(FHeader, wxID_ANY, wxString::FromUTF8(FCaption));
    FLabel->SetFont(FLabel->GetFont().Bold());
    // A press on the caption toggles; it does not reach the header too.
    FLabel->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { Toggle(); });
    FHeader->CaptionPart = FLabel;
    FHeader->GlyphPart = FArrow;
    FHeader->Arrange();

    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(FHeader, 0, wxEXPAND);
    SetSizer(box);
    auto* page = new TCollapsiblePanelTab(this);
    page->CreatedByPanel = true;
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& AEvent) {
        AEvent.Skip();
        if (OnClick) OnClick(this);
    });
}

TCollapsiblePanel::~TCollapsiblePanel() {
    FDestroying = true;
    FMenuLink.Unlink();
    DestroyChildren();
}

void TCollapsiblePanel::TakePage(TCollapsiblePanelTab* APage) {
    if (FDestroying || FPage) return;
    FPage = APage;
    FPage->Show(FOpen);
    GetSizer()->Add(FPage, 1, wxEXPAND);
    Layout();
}

void TCollapsiblePanel::ForgetPage(TCollapsiblePanelTab* APage) {
    if (APage != FPage) return;
    if (GetSizer()) GetSizer()->Detach(FPage);
    FPage = nullptr;
}

void TCollapsiblePanel::SetCaption(const std::string& AValue) {
    if (AValue == FCaption) return;
    FCaption = AValue;
    FLabel->SetLabel(wxString::FromUTF8(AValue));
    FHeader->Arrange();
}

void TCollapsiblePanel::SetCaptionBold(bool AValue) {
    if (AValue == FCaptionBold) return;
    FCaptionBold = AValue;
    wxFont font = FLabel->GetFont();
    font.SetWeight(AValue ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    FLabel->SetFont(font);
    FHeader->Arrange();
}

void TCollapsiblePanel::ApplySpacings() {
    FHeader->CaptionSpacing = FSpacingLeft;
    FHeader->GlyphSpacing = FSpacingRight;
    FHeader->SpacingTop = FSpacingTop;
    FHeader->SpacingBottom = FShrunk ? 0 : FSpacingBottom;
    FHeader->Arrange();
    RelayoutUpwards(this);
}

void TCollapsiblePanel::SetCaptionBorderSpacingLeft(int32_t AValue) {
    if (AValue == FSpacingLeft) return;
    FSpacingLeft = AValue;
    ApplySpacings();
}

void TCollapsiblePanel::SetCaptionBorderSpacingRight(int32_t AValue) {
    if (AValue == FSpacingRight) return;
    FSpacingRight = AValue;
    ApplySpacings();
}

void TCollapsiblePanel::SetCaptionBorderSpacingTop(int32_t AValue) {
    if (AValue == FSpacingTop) return;
    FSpacingTop = AValue;
    ApplySpacings();
}

void TCollapsiblePanel::SetCaptionBorderSpacingBottom(int32_t AValue) {
    if (AValue == FSpacingBottom) return;
    FSpacingBottom = AValue;
    FShrunk = false;  // the new spacing holds whatever the open state
    ApplySpacings();
}

void TCollapsiblePanel::SetOpen(bool AValue) {
    if (AValue == FOpen) return;
    FOpen = AValue;
    FShrunk = !AValue && CollapseBehaviorCaptionBorderSpacing == cbcbsShrink;
    FArrow->SetChecked(AValue);
    if (FPage) FPage->Show(AValue);
    ApplySpacings();
    if (OnChange) OnChange(this);
    FMenuLink.ShowChecked(AValue);
}

void TCollapsiblePanel::SetMenuItem(wxMenuItem* AItem) {
    if (AItem == FMenuLink.Item()) return;
    FMenuLink.Link(AItem, [this] { Toggle(); });
}
