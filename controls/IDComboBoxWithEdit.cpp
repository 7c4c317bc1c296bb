#include "controls/IDComboBoxWithEdit.h"
#include "framework/ScreenScale.h"
#include "controls/LineEdit.h"

#include <wx/sizer.h>

TIDComboBoxWithEdit::TIDComboBoxWithEdit(wxWindow* AParent, wxWindowID AId)
    : wxPanel(AParent, AId, wxDefaultPosition, ScaleFrom96(wxSize(100, -1))) {
    FList = new wxChoice(this, wxID_ANY);
    FEdit = new TLineEdit(this, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(FList, 0, wxEXPAND);
    sizer->Add(FEdit, 0, wxEXPAND | wxTOP, FControlSpacing);
    SetSizer(sizer);
    FEdit->Hide();
    // wxChoice reports only the user's picks; the edit is written with
    // ChangeValue, so its event means typing.
    FList->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { InnerControlChange(false); });
    FEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { InnerControlChange(true); });
    Layout();
}

void TIDComboBoxWithEdit::Show() {
    if (FUpdating > 0) return;
    const int32_t shown = static_cast<int32_t>(FList->GetCount());
    bool same = shown == static_cast<int32_t>(FModel.Lines.size());
    for (int32_t i = 0; same && i < shown; ++i)
        same = FList->GetString(static_cast<unsigned>(i)).utf8_string() == FModel.Lines[static_cast<size_t>(i)];
    if (!same) {
        wxArrayString lines;
        for (const auto& l : FModel.Lines) lines.Add(wxString::FromUTF8(l));
        FList->Set(lines);
    }
    FList->SetSelection(FModel.ItemIndex >= 0 ? FModel.ItemIndex : wxNOT_FOUND);
    if (FEdit->GetValue().utf8_string() != FModel.EditText) FEdit->ChangeValue(wxString::FromUTF8(FModel.EditText));
    if (FEdit->IsShown() != FModel.EditVisible) {
        FEdit->Show(FModel.EditVisible);
        InvalidateBestSize();
        Layout();
        if (GetParent()) GetParent()->Layout();
    }
}

int32_t TIDComboBoxWithEdit::AddItem(const std::string& ACaption, const std::string& AStrId, int32_t AIntId,
                                     bool ACustom) {
    const int32_t i = FModel.AddItem(ACaption, AStrId, AIntId, ACustom);
    Show();
    return i;
}

void TIDComboBoxWithEdit::Clear() {
    FModel.Clear();
    Show();
}

void TIDComboBoxWithEdit::BeginUpdate() { ++FUpdating; }

void TIDComboBoxWithEdit::EndUpdate() {
    if (FUpdating > 0) --FUpdating;
    Show();
    Refresh();
}

int32_t TIDComboBoxWithEdit::SelectFirstItem() {
    const int32_t id = FModel.SelectFirstItem();
    Show();
    return id;
}

void TIDComboBoxWithEdit::SetSelectedIntId(int32_t AValue) {
    FModel.SetSelectedIntId(AValue);
    Show();
}

void TIDComboBoxWithEdit::SetSelectedStrId(const std::string& AValue) {
    FModel.SetSelectedStrId(AValue);
    Show();
}

void TIDComboBoxWithEdit::SetItemIndex(int32_t AIndex) {
    FModel.ItemIndex = AIndex >= 0 && AIndex < Count() ? AIndex : -1;
    Show();
}

void TIDComboBoxWithEdit::SetControlSpacing(int32_t AValue) {
    if (AValue == FControlSpacing) return;
    FControlSpacing = AValue;
    if (wxSizerItem* item = GetSizer()->GetItem(FEdit)) item->SetBorder(AValue);
    Layout();
}

void TIDComboBoxWithEdit::SetSorted(bool AValue) {
    if (AValue) {
        FModel.SortItems();
        Show();
    }
    FSorted = AValue;
}

void TIDComboBoxWithEdit::InnerControlChange(bool AFromEdit) {
    FModel.ItemIndex = FList->GetSelection();
    if (!FModel.Change(AFromEdit, FEdit->GetValue().utf8_string())) return;
    Show();
    if (OnChange) OnChange(this);
}
