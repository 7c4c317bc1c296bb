// Chooser of ID items in which custom items take a typed value: picking one
// shows an edit under the list, and its text follows the item's key in the
// selected string ID. The rules live in TIDComboBoxWithEditModel.
#pragma once
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <functional>

#include "controls/IDComboBoxModel.h"

class TIDComboBoxWithEdit : public wxPanel {
public:
    explicit TIDComboBoxWithEdit(wxWindow* AParent, wxWindowID AId = wxID_ANY);

    int32_t AddItem(const std::string& ACaption, const std::string& AStrId, int32_t AIntId, bool ACustom);
    void Clear();
    void BeginUpdate();
    void EndUpdate();
    int32_t SelectFirstItem();
    int32_t Count() const { return FModel.Count(); }

    int32_t SelectedIntId() const { return FModel.SelectedIntId; }
    void SetSelectedIntId(int32_t AValue);
    const std::string& SelectedStrId() const { return FModel.SelectedStrId; }
    void SetSelectedStrId(const std::string& AValue);
    bool CaseSensitiveStrIds() const { return FModel.CaseSensitiveStrIds; }
    void SetCaseSensitiveStrIds(bool AValue) { FModel.CaseSensitiveStrIds = AValue; }
    int32_t ControlSpacing() const { return FControlSpacing; }
    void SetControlSpacing(int32_t AValue);
    bool Sorted() const { return FSorted; }
    void SetSorted(bool AValue);
    int32_t ItemIndex() const { return FList->GetSelection(); }
    void SetItemIndex(int32_t AIndex);

    wxChoice* List() const { return FList; }
    wxTextCtrl* Edit() const { return FEdit; }

    std::function<void(wxObject*)> OnChange;

private:
    void Show();
    void InnerControlChange(bool AFromEdit);
    TIDComboBoxWithEditModel FModel;
    wxChoice* FList;
    wxTextCtrl* FEdit;
    int32_t FUpdating = 0;
    int32_t FControlSpacing = 5;
    bool FSorted = false;
};
