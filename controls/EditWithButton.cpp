#include "controls/EditWithButton.h"
#include "framework/ScreenScale.h"
#include "controls/LineEdit.h"

#include <wx/sizer.h>

TEditWithButtonBase::TEditWithButtonBase(wxWindow* AParent, wxWindowID AId, int AWidth)
    : wxPanel(AParent, AId, wxDefaultPosition, wxSize(AWidth, -1)) {
    FEdit = new TLineEdit(this, wxID_ANY);
    FButton = new wxButton(this, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    FButton->SetMinSize({FButton->GetTextExtent("...").x + 14, -1});
    SetSizer(new wxBoxSizer(wxHORIZONTAL));
    Arrange();
    FEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { EditChanged(); });
    FButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ButtonClicked(); });
}

void TEditWithButtonBase::Arrange() {
    // The sizer is rebuilt by hand in both directions, so the panel itself
    // keeps a left-to-right layout and nothing is mirrored twice.
    wxSizer* s = GetSizer();
    s->Detach(FEdit);
    s->Detach(FButton);
    if (FRightToLeft) {
        s->Add(FButton, 0, wxEXPAND | wxRIGHT, ScaleFrom96(1));
        s->Add(FEdit, 1, wxEXPAND);
    } else {
        s->Add(FEdit, 1, wxEXPAND);
        s->Add(FButton, 0, wxEXPAND | wxLEFT, ScaleFrom96(1));
    }
    Layout();
}

void TEditWithButtonBase::SetRightToLeft(bool AValue) {
    if (AValue == FRightToLeft) return;
    FRightToLeft = AValue;
    FEdit->SetLayoutDirection(AValue ? wxLayout_RightToLeft : wxLayout_LeftToRight);
    Arrange();
    Refresh();
}

wxSize TEditWithButtonBase::DoGetBestSize() const {
    // Only the height follows the content; the width is the owner's.
    return {GetSize().x > 0 ? GetSize().x : 100, wxPanel::DoGetBestSize().y};
}

TEditWithButton::TEditWithButton(wxWindow* AParent, wxWindowID AId) : TEditWithButtonBase(AParent, AId, 100) {}

void TEditWithButton::SetValue(const std::string& AValue) {
    if (AValue == FValue) return;
    FValue = AValue;
    // The text set here is a change of the edit like a typed one.
    Edit()->ChangeValue(wxString::FromUTF8(AValue));
    EditChanged();
}

void TEditWithButton::EditChanged() {
    FValue = Edit()->GetValue().utf8_string();
    Edit()->SetToolTip(wxString::FromUTF8(FValue));
    if (OnChange) OnChange(this);
}

void TEditWithButton::ButtonClicked() {
    if (OnButtonClick) OnButtonClick(this);
}
