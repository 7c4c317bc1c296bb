#include "framework/QelSystemIntegrationDialogsSpr.h"
#include "framework/ScreenScale.h"

#include <wx/wx.h>

#include "controls/ColumnLabel.h"
#include "controls/PaddingButton.h"
#include "controls/RawPanel.h"
#include "framework/QelControlHelpers.h"
#include "framework/MenuAccessKeys.h"
#include "framework/MessageBox.h"
#include "lang/SprResGlobal.h"

namespace {

wxString WX(const std::string& s) { return wxString::FromUTF8(s); }
std::string T(int32_t AId) { return SprText(AId); }

// Dialog layout with sizers: each panel stacks its children from the top.
TRawPanel* AddSectionPanel(wxWindow* AParent, wxSizer* AOuter, int AProportion) {
  auto* p = new TRawPanel(AParent, wxID_ANY, wxDefaultPosition, wxDefaultSize);
  p->SetSizer(new wxBoxSizer(wxVERTICAL));
  AOuter->Add(p, AProportion, wxEXPAND | wxLEFT | wxRIGHT, ScaleFrom96(10));
  return p;
}

TRawPanel* AddRowPanel(TRawPanel* AParent, int ABottom) {
  auto* p = new TRawPanel(AParent, wxID_ANY, wxDefaultPosition, wxDefaultSize);
  p->SetSizer(new wxBoxSizer(wxHORIZONTAL));
  AParent->GetSizer()->Add(p, 0, wxEXPAND | wxBOTTOM, ABottom);
  return p;
}

wxStaticText* AddCaptionLabel(TRawPanel* AParent, const std::string& ACaption, bool ABold) {
  auto* la = new wxStaticText(AParent, wxID_ANY, WX(ACaption));
  if (ABold) {
    wxFont f = la->GetFont();
    f.SetWeight(wxFONTWEIGHT_BOLD);
    la->SetFont(f);
  }
  AParent->GetSizer()->Add(la, 0, wxBOTTOM | (ABold ? wxTOP : 0), ABold ? 10 : 5);
  if (ABold) AParent->GetSizer()->GetItem(la)->SetBorder(10);
  return la;
}

TColumnLabel* AddStatusLabel(TRawPanel* AParent, const std::string& ACaption, int ATopBottom) {
  auto* cl = new TColumnLabel(AParent);
  cl->SetFormattingEnabled(true);
  cl->SetCaption(ACaption);
  AParent->GetSizer()->Add(cl, 0, wxEXPAND | wxTOP | wxBOTTOM, ATopBottom);
  return cl;
}

wxRadioButton* AddOptionRadio(TRawPanel* AParent, const std::string& ACaption, bool AChecked, bool AFirst) {
  auto* rb = new wxRadioButton(AParent, wxID_ANY, WX(ACaption), wxDefaultPosition, wxDefaultSize,
                               AFirst ? wxRB_GROUP : 0);
  rb->SetValue(AChecked);
  AParent->GetSizer()->Add(rb, 0, wxBOTTOM, ScaleFrom96(5));
  return rb;
}

wxButton* AddDialogButton(wxWindow* AParent, wxSizer* ARow, const std::string& ACaption, int AModalResult,
                          bool ALeftAligned) {
  auto* bt = new wxButton(AParent, AModalResult == wxID_NONE ? wxID_ANY : AModalResult, WX(ACaption));
  ARow->Add(bt, 0, wxTOP | wxBOTTOM | (ALeftAligned ? wxRIGHT : wxLEFT), ScaleFrom96(5));
  return bt;
}

TPaddingButton* AddPaddingButton(TRawPanel* AParent, const std::string& ACaption) {
  auto* bt = new TPaddingButton(AParent, wxID_ANY, WX(ACaption));
  bt->SetPaddingVertical(4);
  AParent->GetSizer()->Add(bt, 0, wxBOTTOM | wxRIGHT, ScaleFrom96(5));
  return bt;
}

void SetupDialogForm(wxDialog* ADialog) {
  FitToWorkArea(*ADialog);
  if (ADialog->GetParent())
    ADialog->CentreOnParent();
  else
    ADialog->CentreOnScreen();
}

wxWindow* MainWindow() { return wxTheApp ? wxTheApp->GetTopWindow() : nullptr; }

void ShowResultMessage(bool AOk, const std::string& AOkText, const std::string& AErrorText) {
  ShowMessageBox(nullptr, T(AOk ? 1 : 7), AOk ? AOkText : AErrorText, AOk ? mbInformation : mbError);
}

}  // namespace

// ---------------------------------------------------------------------------

TSystemIntegrationContextMenuDialog::TSystemIntegrationContextMenuDialog(const std::string& ALinkName,
                                                                         const std::string& AProgName,
                                                                         const std::string& AProgNameDE,
                                                                         const std::string& AExeName)
    : wxDialog(MainWindow(), wxID_ANY, WX(T(761)), wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      FLinkName(ALinkName),
      FProgName(AProgName),
      FProgNameDE(AProgNameDE),
      FExeName(AExeName) {
  SetMinSize(ScaleFrom96(wxSize(400, -1)));
  auto* outer = new wxBoxSizer(wxVERTICAL);
  pa_client = AddSectionPanel(this, outer, 1);
  AddCaptionLabel(pa_client, T(763), true);
  cl_sendto = AddStatusLabel(pa_client, "Status", 7);
  pa_sendto_buttons = AddRowPanel(pa_client, 4);
  bt_sendto_add = AddPaddingButton(pa_sendto_buttons, T(523));
  bt_sendto_remove = AddPaddingButton(pa_sendto_buttons, T(47));
  bt_sendto_add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ButtonSendToMenuAddClick(); });
  bt_sendto_remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ButtonSendToMenuRemoveClick(); });
  SetButtonAccessKeys(this);  // before the fit measures the buttons
  SetSizerAndFit(outer);
  RefreshStatusInGUI();
  SetupDialogForm(this);
}

void TSystemIntegrationContextMenuDialog::RefreshStatusInGUI() {
  const bool active = SendToLinkActive(SystemIntegration(), FProgName, FProgNameDE);
  cl_sendto->SetCaption(SendToStatusText(active));
  bt_sendto_add->Enable(!active);
  bt_sendto_remove->Enable(active);
  Layout();
}

void TSystemIntegrationContextMenuDialog::ButtonSendToMenuAddClick() {
  SystemIntegration().CreateShortcutLink(FExeName, "", FLinkName, siLocationSendTo, "", "");
  RefreshStatusInGUI();
}

void TSystemIntegrationContextMenuDialog::ButtonSendToMenuRemoveClick() {
  RemoveSendToLinks(SystemIntegration(), FProgName, FProgNameDE);
  RefreshStatusInGUI();
}

// ---------------------------------------------------------------------------

TSystemIntegrationAutostartDialog::TSystemIntegrationAutostartDialog(const std::string& AProgName,
                                                                     const std::string& AExeName, int32_t AOptions,
                                                                     int32_t AUseLinks)
    : wxDialog(MainWindow(), wxID_ANY, WX(T(775)), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX) {
  SetMinSize(ScaleFrom96(wxSize(450, -1)));
  TSystemIntegrationAutoStartOption option;
  bool allUsers;
  GetAutoStartState(SystemIntegration(), AProgName, AExeName, AUseLinks != 0, option, allUsers);

  auto* outer = new wxBoxSizer(wxVERTICAL);
  pa_client = AddSectionPanel(this, outer, 0);
  AddCaptionLabel(pa_client, T(775), true);
  bool first = true;
  if (AOptions & 1) {
    rb_autostart_off = AddOptionRadio(pa_client, T(769), option == siAutoStartOff, first);
    first = false;
  }
  if (AOptions & 2) {
    rb_autostart_normal = AddOptionRadio(pa_client, T(770), option == siAutoStartNormal, first);
    first = false;
  }
  if (AOptions & 4) rb_autostart_tray = AddOptionRadio(pa_client, T(771), option == siAutoStartTray, first);

  pa_options = AddSectionPanel(this, outer, 1);
  AddCaptionLabel(pa_options, T(26), true);
  rb_currentuser = AddOptionRadio(pa_options, T(776), !allUsers, true);
  rb_allusers = AddOptionRadio(pa_options, T(777), allUsers, false);

  pa_bottom = AddSectionPanel(this, outer, 0);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->AddStretchSpacer();
  AddDialogButton(pa_bottom, row, T(203), wxID_OK, false);
  AddDialogButton(pa_bottom, row, T(199), wxID_CANCEL, false);
  pa_bottom->GetSizer()->Add(row, 0, wxEXPAND | wxBOTTOM, ScaleFrom96(10));
  SetButtonAccessKeys(this);  // before the fit measures the buttons
  SetSizerAndFit(outer);
  SetupDialogForm(this);
}

void TSystemIntegrationAutostartDialog::FormShowProc() { Fit(); }

TSystemIntegrationAutoStartOption TSystemIntegrationAutostartDialog::SelectedAutoStartOption() const {
  TSystemIntegrationAutoStartOption r = siAutoStartOff;
  if (rb_autostart_normal && rb_autostart_normal->GetValue()) r = siAutoStartNormal;
  if (rb_autostart_tray && rb_autostart_tray->GetValue()) r = siAutoStartTray;
  return r;
}

bool TSystemIntegrationAutostartDialog::ForAllUsers() const { return rb_allusers && rb_allusers->GetValue(); }

// ---------------------------------------------------------------------------

TSystemIntegrationFileAssociationsDialog::TSystemIntegrationFileAssociationsDialog(
    const std::string& AProgName, const std::string& AExeName, const TKeyValueArrayObj& AExtensions)
    : wxDialog(MainWindow(), wxID_ANY, WX(T(747)), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      FProgName(AProgName),
      FExeName(AExeName) {
  SetMinSize(ScaleFrom96(wxSize(400, -1)));
  auto* outer = new wxBoxSizer(wxVERTICAL);
  pa_client = AddSectionPanel(this, outer, 1);
  TRawPanel* lastRow = nullptr;
  for (int32_t i = 0; i < AExtensions.Count(); ++i) {
    TAssociationRow row;
    row.Extension = AExtensions.GetKey(i);
    row.Caption = AExtensions.GetValueAt(i);
    AddCaptionLabel(pa_client, row.Caption, true);
    row.StatusLabel = AddStatusLabel(pa_client, "", 10);
    pa_client->GetSizer()->GetItem(row.StatusLabel)->SetFlag(wxEXPAND | wxTOP | wxBOTTOM);
    auto* panel = AddRowPanel(pa_client, 4);
    row.AssociateButton = AddDialogButton(panel, panel->GetSizer(), T(753), wxID_NONE, true);
    row.DeleteButton = AddDialogButton(panel, panel->GetSizer(), T(754), wxID_NONE, true);
    row.AssociateButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { AssociateButtonClick(e.GetEventObject()); });
    row.DeleteButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { AssociateButtonClick(e.GetEventObject()); });
    FTags[row.AssociateButton] = i + 1;
    FTags[row.DeleteButton] = -(i + 1);
    FRows.push_back(row);
    lastRow = panel;
    RefreshRow(FRows.size() - 1);
  }
  if (lastRow) {
    lastRow->GetSizer()->AddStretchSpacer();
    bt_close = AddDialogButton(lastRow, lastRow->GetSizer(), T(224), wxID_OK, false);
  }
  SetButtonAccessKeys(this);  // before the fit measures the buttons
  SetSizerAndFit(outer);
  SetupDialogForm(this);
  if (bt_close) bt_close->SetFocus();
}

TSystemIntegrationFileAssociationsDialog::~TSystemIntegrationFileAssociationsDialog() { FormDestroyProc(); }

void TSystemIntegrationFileAssociationsDialog::FormShowProc() {
  Fit();
  if (bt_close) bt_close->SetFocus();
}

void TSystemIntegrationFileAssociationsDialog::FormDestroyProc() { FRows.clear(); }

int32_t TSystemIntegrationFileAssociationsDialog::TagOf(const wxObject* AButton) const {
  auto it = FTags.find(AButton);
  return it == FTags.end() ? 0 : it->second;
}

void TSystemIntegrationFileAssociationsDialog::RefreshRow(std::size_t AIndex) {
  TAssociationRow& row = FRows[AIndex];
  bool associated = false;
  const std::string text = FileAssociationStatusText(SystemIntegration(), row.Extension, FExeName, associated);
  row.AssociateButton->Show(!associated);
  row.DeleteButton->Show(associated);
  row.StatusLabel->SetCaption(text);
  Layout();
  Fit();
}

void TSystemIntegrationFileAssociationsDialog::AssociateButtonClick(wxObject* ASender) {
  if (!dynamic_cast<wxButton*>(ASender)) return;
  const int32_t t = TagOf(ASender);
  if (t == 0) return;
  const std::size_t i = static_cast<std::size_t>(t < 1 ? -t - 1 : t - 1);
  if (i >= FRows.size()) return;
  const std::string ext = UTF8LowerCase(FRows[i].Extension);
  auto withExt = [&](int32_t AId) { return ReplaceAll(T(AId), "<EXT>", ext); };
  TSystemIntegrationLayer& layer = SystemIntegration();
  if (t < 1) {
    const bool ok = layer.RemoveFileAssociation(FRows[i].Extension, true);
    RefreshRow(i);
    ShowResultMessage(ok, withExt(757), withExt(758));
    return;
  }
  const std::string description = FProgName + " " + FRows[i].Caption;
  const std::string current = layer.GetAssociatedProgram(FRows[i].Extension);
  if (current != NoValueText() && UTF8LowerCase(current) != UTF8LowerCase(FExeName)) {
    const std::string question = withExt(759) + "\n\n" + current + "\n\n" + withExt(760);
    if (!AskQuestion(T(3), question, T(192), T(193), false)) return;
  }
  const bool ok = layer.RegisterFileAssociation(FRows[i].Extension, description, FExeName, "", "\"%1\"", "", true);
  RefreshRow(i);
  ShowResultMessage(ok, withExt(755), withExt(756));
}

// ---------------------------------------------------------------------------

bool EnsureElevated(const std::string& ARestartParams) {
  TSystemIntegrationLayer& layer = SystemIntegration();
  const bool elevated = layer.IsElevated();
  if (!elevated && AskQuestion(T(1), T(778) + " " + T(780) + "\n\n" + T(781), T(192), T(199), false))
    layer.RestartElevated(ARestartParams);
  return elevated;
}

void ShowContextMenuDialog(const std::string& ALinkName, const std::string& AProgName,
                           const std::string& AProgNameDE, const std::string& AExeName) {
  TSystemIntegrationContextMenuDialog dlg(ALinkName, AProgName, AProgNameDE, AExeName);
  dlg.ShowModal();
}

void ShowAutostartDialog(const std::string& AProgName, const std::string& AExeName, int32_t AOptions,
                         int32_t AUseLinks) {
  if (!EnsureElevated("-wait750")) return;
  TSystemIntegrationAutostartDialog dlg(AProgName, AExeName, AOptions, AUseLinks);
  if (dlg.ShowModal() != wxID_OK) return;
  const bool ok = ApplyAutoStartChoice(SystemIntegration(), AProgName, AExeName, AUseLinks != 0,
                                       dlg.SelectedAutoStartOption(), dlg.ForAllUsers());
  ShowResultMessage(ok, T(772), T(773));
}

void ShowFileAssociationsDialog(const std::string& AProgName, const std::string& AExeName,
                                const TKeyValueArrayObj& AExtensions) {
  // Without extensions there is nothing to offer (and no button to close).
  if (AExtensions.Count() == 0) return;
  if (!EnsureElevated("-wait750")) return;
  TSystemIntegrationFileAssociationsDialog dlg(AProgName, AExeName, AExtensions);
  dlg.ShowModal();
}
