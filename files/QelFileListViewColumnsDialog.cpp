/*
 * Shows the columns of a file list as rows with check boxes and turns the rows back into an
 * arrangement. FEntries holds what is to be shown; FillList copies it into the list control, which
 * from then on holds the user's changes. The window is built on the first Execute and reused
 * afterwards, so SetEntries refills the control once it exists. RunColumnsDialog joins the steps
 * and changes the column widths and order only after OK.
 */
#include "files/QelFileListViewColumnsDialog.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>

#include <algorithm>

#include "controls/MirrorPanels.h"
#include "controls/RawPanel.h"
#include "controls/VirtualListView.h"
#include "framework/MenuAccessKeys.h"
#include "framework/ScreenScale.h"

namespace {
wxString W(const std::string& s) { return wxString::FromUTF8(s); }
}  // namespace

// The model is kept by reference and must outlive the dialog.
TFileListViewColumnsDialog::TFileListViewColumnsDialog(const TFileListViewModel& AList) : FListModel(AList) {}

TFileListViewColumnsDialog::~TFileListViewColumnsDialog() {
  // Destroy lets wxWidgets delete the window, and its controls with it, once pending events are
  // done.
  if (FForm) FForm->Destroy();
}

// Returns the position in FEntries. A list control already built is not refreshed here, unlike in
// SetEntries.
int32_t TFileListViewColumnsDialog::AddEntry(int32_t AInfoIndex, TFileListViewColumnType AColumnType, bool AVisible,
                                             const std::string& ACaption, const std::string& ACategory) {
  FEntries.push_back({AInfoIndex, AColumnType, ACaption, ACategory, AVisible});
  return static_cast<int32_t>(FEntries.size()) - 1;
}

void TFileListViewColumnsDialog::SetEntries(const TFileListViewColumnVisInfoArray& AArrangement) {
  FEntries.clear();
  const auto& infos = FListModel.ColumnInfos();
  for (const auto& a : AArrangement) {
    // An index outside the list's columns names nothing to show.
    if (a.InfoIndex < 0 || a.InfoIndex >= static_cast<int32_t>(infos.size())) continue;
    const auto& info = infos[a.InfoIndex];
    // Without a ColumnGroupCaption callback the category stays empty.
    AddEntry(a.InfoIndex, info.ColumnType, a.Visible, info.Caption,
             ColumnGroupCaption ? ColumnGroupCaption(info.ColumnType) : std::string());
  }
  // Before the first Execute there is no control yet; Build then fills it from FEntries.
  if (FList) FillList();
}

void TFileListViewColumnsDialog::FillList() {
  FList->BeginUpdate();
  FList->DeleteAllItems();
  for (const auto& e : FEntries) {
    // The column's info index travels as the row's ID, which is how GetArrangement knows the
    // column again after rows were moved.
    const int32_t row = FList->AddItem(e.InfoIndex, {e.Caption, e.Category}, {}, false);
    if (row >= 0) FList->VirtualItems[row].Checked = e.Visible;
  }
  FList->EndUpdate();
}

TFileListViewColumnVisInfoArray TFileListViewColumnsDialog::GetArrangement() const {
  TFileListViewColumnVisInfoArray out;
  // Before the window is built the entries themselves are the answer. Afterwards only the control
  // counts: with columns 0, 1 and 2, dragging 2 to the top and deleting 1 gives 2, 0, while
  // FEntries stays unchanged.
  if (!FList) {
    for (const auto& e : FEntries) out.push_back({e.InfoIndex, e.Visible});
    return out;
  }
  for (const auto& row : FList->VirtualItems) out.push_back({row.ID, row.Checked});
  return out;
}

void TFileListViewColumnsDialog::Build() {
  FForm = new wxDialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, wxID_ANY, W(StrColumns), wxDefaultPosition,
                       wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  auto* client = new TRawPanel(FForm, wxID_ANY, wxDefaultPosition, wxDefaultSize);
  auto* clientSizer = new wxBoxSizer(wxVERTICAL);
  FList = new TVirtualListView(client);
  FList->SetCheckboxes(true);
  FList->SetCheckboxViaRow(false);
  FList->SetAllowDublicates(true);
  // The categories are few and known now: their column shows each whole,
  // beside the 8 pixels the list keeps free next to a cell's text.
  int categoryWidth = ScaleFrom96(190);
  // Measured from the entries present at this moment, so they should be set before the first
  // Execute; a later SetEntries does not widen the column.
  for (const auto& e : FEntries) categoryWidth = std::max(categoryWidth, FList->GetTextExtent(W(e.Category)).x + 8);
  FList->AddColumn(vlvColCustomStr, 0, StrColumn, ScaleFrom96(190), 0, taLeftJustify, vlvEditNone, vlvFormatDefault,
                   {});
  FList->AddColumn(vlvColCustomStr, 1, StrCategory, categoryWidth, 1, taLeftJustify, vlvEditNone, vlvFormatDefault,
                   {});
  clientSizer->Add(FList, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, ScaleFrom96(10));
  client->SetSizer(clientSizer);

  FBottom = new TRawPanel(FForm, wxID_ANY, wxDefaultPosition, wxDefaultSize);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto button = [&](const std::string& ACaption, wxWindowID AId) { return new wxButton(FBottom, AId, W(ACaption)); };
  FCancel = button(StrCancel, wxID_CANCEL);
  FOk = button(StrOk, wxID_OK);
  // OK and Cancel carry the standard ids with which wxDialog ends the modal loop by itself. Reset
  // has none of these, so the dialog stays open and the handler bound below does the work.
  FReset = button(StrReset, wxID_ANY);
  // Access keys first: the widths come from the captions shown.
  SetButtonAccessKeys(FBottom);
  for (wxButton* b : {FCancel, FOk, FReset})
    b->SetMinSize(wxSize(std::max(ScaleFrom96(75), b->GetBestSize().GetWidth()), -1));
  FReset->SetToolTip(W(StrResetToDefault));
  // Cancel 6 left and right, OK 10 left and 6 right, Reset 6 left and 10
  // right; 10 above and below each.
  buttons->AddSpacer(ScaleFrom96(6));
  buttons->Add(FCancel, 0, wxTOP | wxBOTTOM, ScaleFrom96(10));
  buttons->AddSpacer(ScaleFrom96(16));
  buttons->Add(FOk, 0, wxTOP | wxBOTTOM, ScaleFrom96(10));
  buttons->AddSpacer(ScaleFrom96(6));
  // Takes up the spare width, which keeps Reset at the far end from Cancel and OK.
  buttons->AddStretchSpacer();
  buttons->AddSpacer(ScaleFrom96(6));
  buttons->Add(FReset, 0, wxTOP | wxBOTTOM, ScaleFrom96(10));
  buttons->AddSpacer(ScaleFrom96(10));
  FBottom->SetSizer(buttons);
  FOk->SetDefault();
  // Goes through SetEntries, so deleted rows come back and the user's order and checks are
  // replaced; the model itself is only read.
  FReset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SetEntries(FListModel.GetDefaultColumnArrangement()); });
  // Runs at every showing, since the reused window would otherwise keep the focus where it was
  // last.
  FForm->Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
    if (e.IsShown()) {
      FOk->SetFocus();
      // The toolkit lays the buttons out again once the window is shown.
      if (BidiMode != bdLeftToRight) FForm->CallAfter([this] { ReapplyPanelMirror(FBottom); });
    }
    e.Skip();
  });

  sizer->Add(client, 1, wxEXPAND);
  sizer->Add(FBottom, 0, wxEXPAND);
  FForm->SetSizer(sizer);
  FForm->SetMinClientSize(ScaleFrom96(wxSize(350, 350)));
  FForm->SetClientSize(ScaleFrom96(wxSize(430, 480)));
  FitToWorkArea(*FForm);
  FForm->Layout();
  // The button panel is mirrored by the program's own helper, the list by the toolkit.
  if (BidiMode != bdLeftToRight) {
    SetPanelRightToLeft(FBottom, true);
    // The list reads right to left through the toolkit, which mirrors its
    // header, rows and mouse positions alike.
    FList->SetLayoutDirection(wxLayout_RightToLeft);
    for (wxWindow* w : FList->GetChildren()) w->SetLayoutDirection(wxLayout_RightToLeft);
  }
  FForm->CentreOnScreen();
  // Comes last because a SetEntries made before the window existed could not fill the list.
  FillList();
}

// Captions are read while building, so the Str texts must be set before the first call.
int TFileListViewColumnsDialog::Execute() {
  if (!FForm) Build();
  return FForm->ShowModal();
}

bool RunColumnsDialog(TFileListViewModel& AList, TFileListViewColumnsDialog& ADialog,
                      const std::vector<int32_t>& AViewWidths,
                      const std::function<void(const TFileListViewColumnVisInfoArray&)>& AApply) {
  // Done before the arrangement is asked for, and so also when the user cancels afterwards.
  AList.StoreColumnVisibility();
  ADialog.SetEntries(AList.GetColumnArrangement());
  if (ADialog.Execute() != wxID_OK) return false;
  // The widths go by display position and therefore belong to the old order. Stored after the new
  // arrangement, the width of position 0 would go to whichever column had been moved there.
  AList.StoreColumnWidths(AViewWidths);
  const auto arrangement = ADialog.GetArrangement();
  // A given AApply replaces the direct change to the model, so applying the arrangement is then up
  // to the caller.
  if (AApply) AApply(arrangement);
  else AList.ApplyColumnArrangement(arrangement);
  return true;
}
