/*
 * Opens the two non-modal windows of a settings page and turns what the user does there into
 * callbacks. The memo dialog reports its text while the user types, so Discard has to send back
 * the text it was opened with. The row dialog collects its fields first, builds a form from them
 * and hands the field values to a callback on OK. The list view's button handler gives it one
 * field per column and uses the values to add or replace a row. Since neither window blocks, the
 * row callback works with a row ID and a weak reference.
 */
#include "settingspages/SettingsContainerDialogs.h"
#include "framework/MenuAccessKeys.h"
#include "framework/ScreenScale.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "controls/AdvancedMemo.h"
#include "controls/LineEdit.h"
#include "controls/VirtualListView.h"
#include "lang/SprResGlobal.h"
#include "settingspages/SettingsContainer.h"

namespace {
// Takes UTF-8; bytes that are not valid UTF-8 give an empty string.
wxString WX(const std::string& s) { return wxString::FromUTF8(s); }
}  // namespace

TSettingsContainerMemoDialogSpr::TSettingsContainerMemoDialogSpr(wxWindow* AParent)
    : wxDialog(AParent, wxID_ANY, WX(SprText(30)), wxDefaultPosition, ScaleFrom96(wxSize(500, 250)),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxSTAY_ON_TOP) {
  SetMinSize(ScaleFrom96(wxSize(400, 200)));
  auto* box = new wxBoxSizer(wxVERTICAL);
  FMemo = new TAdvancedMemo(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
  box->Add(FMemo, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, ScaleFrom96(10));
  box->AddSpacer(ScaleFrom96(2));
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  FDiscard = new wxButton(this, wxID_ANY, WX(SprText(69)));
  FOk = new wxButton(this, wxID_OK, WX(SprText(191)));
  // Access keys before the buttons are measured.
  SetButtonAccessKeys(this);
  FDiscard->SetMinSize(wxSize(std::max(80, FDiscard->GetBestSize().x), -1));
  FOk->SetMinSize(wxSize(std::max(80, FOk->GetBestSize().x), -1));
  buttons->Add(FDiscard, 0, wxLEFT | wxTOP | wxBOTTOM, ScaleFrom96(5));
  buttons->Add(FOk, 0, wxLEFT | wxTOP | wxBOTTOM, ScaleFrom96(5));
  box->Add(buttons, 0, wxLEFT | wxBOTTOM, ScaleFrom96(5));
  SetSizer(box);
  // Typing reaches the owner at once; FSettingUp keeps the text that Setup puts in from being
  // reported as an edit.
  FMemo->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
    if (!FSettingUp) Report(FMemo->GetValue().utf8_string());
  });
  FOk->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    Report(FMemo->GetValue().utf8_string());
    Close();
  });
  FDiscard->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    Report(FInitialText);
    Close();
  });
  // Each opening makes a new dialog: closing must free it, not hide it.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
    // Destroy defers the deletion of a top-level window to idle time, so the callback is dropped
    // first and nothing is reported in between. Closing by the title bar sends no last report: the
    // text reported while typing stands.
    OnChange = nullptr;
    Destroy();
  });
}

void TSettingsContainerMemoDialogSpr::Report(const std::string& AText) {
  if (OnChange) OnChange(this, FControlIndex, AText);
}

void TSettingsContainerMemoDialogSpr::Setup(int32_t AControlIndex, const std::string& ACaption,
                                            const std::string& AText, const std::string& AFontName,
                                            int32_t AFontSize) {
  // An empty caption keeps the title given by the constructor; likewise an empty font name or a
  // size of 0 or less keeps that part of the memo's own font.
  if (!ACaption.empty()) SetTitle(WX(ACaption));
  FControlIndex = AControlIndex;
  FInitialText = AText;
  FSettingUp = true;
  FMemo->ChangeValue(WX(AText));
  FSettingUp = false;
  wxFont f = FMemo->GetFont();
  if (!AFontName.empty()) f.SetFaceName(WX(AFontName));
  if (AFontSize > 0) f.SetPointSize(AFontSize);
  FMemo->SetFont(f);
}

TSettingsContainerMemoDialogSpr* ShowSettingsContainerMemoDialog(wxWindow* AParent, int32_t AControlIndex,
                                                                 const std::string& ACaption, const std::string& AText,
                                                                 const std::string& AFontName, int32_t AFontSize,
                                                                 TSettingsContainerMemoDialogSprChange AChange) {
  auto* d = new TSettingsContainerMemoDialogSpr(AParent);
  d->Setup(AControlIndex, ACaption, AText, AFontName, AFontSize);
  // Set after Setup, so filling the dialog cannot reach the caller's callback.
  d->OnChange = std::move(AChange);
  FitToWorkArea(*d);
  d->CentreOnParent();
  d->Show();
  return d;
}

int32_t TSettingsContainerVirtualListViewDialog::AddField(int32_t AKind, const std::string& ACaption,
                                                          const std::string& AValue) {
  // The returned index is also the position of this field's value in the vector that OnOk
  // receives. A field added while a form is open appears in the next form that is built.
  FFields.push_back({AKind, ACaption, AValue});
  return static_cast<int32_t>(FFields.size()) - 1;
}

bool TSettingsContainerVirtualListViewDialog::Execute(wxWindow* AParent) {
  // A destroyed dialog lingers until idle time, so the weak reference may still point to one that
  // is on its way out; that one must not be shown again. A live form is just fitted, centred and
  // shown, with its old fields.
  if (!FForm || FForm->IsBeingDeleted()) {
    FForm = new wxDialog(AParent, wxID_ANY, WX(StrCaption), wxDefaultPosition, ScaleFrom96(wxSize(400, 500)),
                         wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxSTAY_ON_TOP);
    FForm->SetMinSize(ScaleFrom96(wxSize(400, 100)));
    auto* box = new wxBoxSizer(wxVERTICAL);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* inputs = new wxBoxSizer(wxVERTICAL);
    auto bold = [this](const std::string& s) {
      auto* l = new wxStaticText(FForm, wxID_ANY, WX(s));
      l->SetFont(l->GetFont().Bold());
      return l;
    };
    // One "Options" heading stands above the first check box; later check boxes get none, even
    // with text fields between them.
    bool optionsLabel = false;
    std::vector<wxWindow*> editors;
    for (const auto& f : FFields) {
      if (f.Kind == 2) {
        if (!optionsLabel) inputs->Add(bold("Options"), 0, wxBOTTOM, ScaleFrom96(5));
        optionsLabel = true;
        auto* cb = new wxCheckBox(FForm, wxID_ANY, WX(f.Caption));
        cb->SetValue(f.Value == "1");
        inputs->Add(cb, 0, wxBOTTOM, ScaleFrom96(5));
        editors.push_back(cb);
      } else {
        inputs->Add(bold(f.Caption), 0, wxBOTTOM, ScaleFrom96(5));
        auto* e = new TLineEdit(FForm, wxID_ANY, WX(f.Value), wxDefaultPosition, wxDefaultSize,
                                 f.Kind == 0 ? wxTE_MULTILINE : 0);
        if (f.Kind == 0) e->SetMinSize(wxSize(-1, 120));
        inputs->Add(e, 0, wxEXPAND | wxBOTTOM, ScaleFrom96(5));
        editors.push_back(e);
      }
    }
    auto* cancel = new wxButton(FForm, wxID_CANCEL, WX(StrCancel));
    auto* ok = new wxButton(FForm, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(cancel, 0, wxRIGHT, ScaleFrom96(6));
    buttons->Add(ok, 0, wxRIGHT, ScaleFrom96(6));
    box->Add(buttons, 0, wxALL, ScaleFrom96(10));
    box->Add(inputs, 0, wxEXPAND | wxALL, ScaleFrom96(10));
    FForm->SetSizerAndFit(box);
    // Not modal: the buttons only close the form.
    cancel->Bind(wxEVT_BUTTON, [form = FForm.get()](wxCommandEvent&) { form->Destroy(); });
    // OnOk is copied here, when the form is built, so it must be set before Execute; a later
    // assignment does not reach this form. The editors are in field order, which gives the values
    // the same order.
    ok->Bind(wxEVT_BUTTON, [form = FForm.get(), editors, done = OnOk](wxCommandEvent&) {
      std::vector<std::string> values;
      for (wxWindow* e : editors)
        if (auto* cb = dynamic_cast<wxCheckBox*>(e))
          values.push_back(cb->GetValue() ? "1" : "0");
        else
          values.push_back(static_cast<wxTextCtrl*>(e)->GetValue().utf8_string());
      // The values were read before this, and the deferred deletion leaves this handler and its
      // captures alive while the callback runs.
      form->Destroy();
      if (done) done(values);
    });
  }
  FitToWorkArea(*FForm);
  FForm->CentreOnParent();
  FForm->Show();
  return true;
}

void TSettingsContainer::ListViewButtonClick(int32_t ARowIndex, int32_t AButton) {
  if (!ValidIndex(ARowIndex)) return;
  // The clicked row of buttons holds in its ValueInt the declaration index of the list view it
  // serves.
  const int32_t v = Decl(ARowIndex).ValueInt;
  auto* lv = dynamic_cast<TVirtualListView*>(GetControl(v));
  if (!lv) return;
  switch (AButton) {
    case 1: case 2: {
      // Edit works on the first selected row; without one it does nothing.
      int32_t row = -1;
      if (AButton == 2) {
        const long pos = lv->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        // A position in the view is not used as a row index directly; RowAtPosition translates it
        // into an index of VirtualItems.
        row = pos < 0 ? -1 : lv->RowAtPosition(pos);
        if (row < 0) return;
      }
      TSettingsContainerVirtualListViewDialog dlg;
      const TIntArray& members = Decl(v).Members;
      for (size_t k = 0; k < members.size(); ++k) {
        const int32_t def = ValidIndex(members[k]) ? Decl(members[k]).Variant : -1;
        // A column without a valid definition keeps kind 1 and no caption, which FieldKindOfColumn
        // turns into a multi-line field (0).
        int32_t kind = 1, textId = -1;
        if (def >= 0 && def < static_cast<int32_t>(FColumnDefinitions.size())) {
          kind = FColumnDefinitions[static_cast<size_t>(def)].FieldKind;
          textId = FColumnDefinitions[static_cast<size_t>(def)].CaptionTextID;
        }
        // Null for a new row, whose fields then start with "1", so its check boxes are checked. An
        // edited row with fewer cells than columns gets empty text for the rest.
        const TStrArray* cells = row >= 0 ? &lv->VirtualItems[static_cast<size_t>(row)].StrValues : nullptr;
        dlg.AddField(TSettingsContainerVirtualListViewDialog::FieldKindOfColumn(kind),
                     TextProvider && textId >= 0 ? TextProvider(textId) : std::string(),
                     cells ? (k < cells->size() ? (*cells)[k] : std::string()) : "1");
      }
      // The fields are the columns in order: OK adds them as a new row, or
      // puts them into the edited row when it is still there.
      wxWeakRef<TVirtualListView> list(lv);
      // The ID is kept instead of the row index, because rows can be added or deleted while the
      // dialog is open.
      const int32_t id = row >= 0 ? lv->VirtualItems[static_cast<size_t>(row)].ID : 0;
      dlg.OnOk = [list, id, edit = row >= 0](const std::vector<std::string>& AValues) {
        if (!list || AValues.empty()) return;  // no columns, no row
        if (edit)
          list->ReplaceItem(id, AValues, {}, false);
        else
          list->AddItem(list->NextFreeID(1), AValues, {}, false);
      };
      // The local dlg ends with this case, but the form lives on: it belongs to wx, and its OK
      // handler has its own copy of the callback.
      dlg.Execute(this);
      break;
    }
    case 3: lv->DeleteSelectedItems(); break;
    case 4: lv->DeleteAllItems(); break;
    default: break;
  }
}
