#include "files/QelFileFilterOptionsDialog.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "controls/CheckBoxML.h"
#include "controls/LineEdit.h"
#include "controls/MirrorPanels.h"
#include "controls/OptionsPanel.h"
#include "controls/RadioButtonML.h"
#include "controls/RawPanel.h"
#include "framework/QelControlHelpers.h"
#include "framework/ScreenScale.h"

namespace {
wxString W(const std::string& s) { return wxString::FromUTF8(s); }

// Stacks controls from the top of a page: headings bold, with more room
// above them except at the top of the page.
class TPageStack {
 public:
  explicit TPageStack(wxWindow* APage) : FPage(APage), FSizer(new wxBoxSizer(wxVERTICAL)) {
    APage->SetSizer(FSizer);
  }
  void Heading(const std::string& AText) {
    auto* label = new wxStaticText(FPage, wxID_ANY, W(AText));
    label->SetFont(label->GetFont().Bold());
    FSizer->AddSpacer(ScaleFrom96(FEmpty ? 10 : 15));
    Row(label, 10, 5);
  }
  void Label(const std::string& AText) { Row(new wxStaticText(FPage, wxID_ANY, W(AText)), 10, 5); }
  template <class T>
  T* Add(T* AControl) {
    Row(AControl, 10, 4);
    return AControl;
  }

 private:
  wxWindow* FPage;
  wxBoxSizer* FSizer;
  bool FEmpty = true;

  // Left and right spacing 10 around a control that takes the width.
  void Row(wxWindow* AControl, int ALeft, int ABelow) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddSpacer(ScaleFrom96(ALeft));
    row->Add(AControl, 1, wxEXPAND);
    row->AddSpacer(ScaleFrom96(10));
    FSizer->Add(row, 0, wxEXPAND | wxBOTTOM, ScaleFrom96(ABelow));
    FEmpty = false;
  }
};

// The file types offered, with their keys.
const char* const kFileTypeValues = "audio;text;archive;video;document;executable;image;spreadsheet;sourcecode;font;"
                                    "website;playlist;other";
}  // namespace

TFileFilterOptionsDialog::~TFileFilterOptionsDialog() {
  if (FForm) FForm->Destroy();
}

wxCheckBox* TFileFilterOptionsDialog::MatchCaseBox() const { return FMatchCase; }
wxCheckBox* TFileFilterOptionsDialog::RegexBox() const { return FRegex; }
wxCheckBox* TFileFilterOptionsDialog::SubDirsBox() const { return FSubDirs; }
wxCheckBox* TFileFilterOptionsDialog::HiddenBox() const { return FHidden; }
wxCheckBox* TFileFilterOptionsDialog::OnlyTextBox() const { return FOnlyText; }
wxRadioButton* TFileFilterOptionsDialog::SingleFilesRadio() const { return FSingleToo; }
wxRadioButton* TFileFilterOptionsDialog::UpdateRadio(TAlwaysNeverAskOption AOption) const {
  return AOption == anaOptAlways ? FAlways : AOption == anaOptNever ? FNever : FAsk;
}

void TFileFilterOptionsDialog::Build() {
  FForm = new wxDialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, wxID_ANY, W(StrCaption), wxDefaultPosition,
                       wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  FPages = new wxNotebook(FForm, wxID_ANY);

  // First page: the filters and the adding options.
  // The first page scrolls when its sections are taller than the window.
  auto* page1 = new wxScrolledWindow(FPages, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL);
  page1->SetScrollRate(0, ScaleFrom96(10));
  TPageStack p1(page1);
  p1.Heading(StrName);
  FNameEdit = p1.Add(new TLineEdit(page1, wxID_ANY, W(FilterNameStr)));
  FMatchCase = p1.Add(new TCheckBoxML(page1, wxID_ANY, W(StrMatchCase)));
  FMatchCase->SetValue(FilterNameMatchCase);
  FRegex = p1.Add(new TCheckBoxML(page1, wxID_ANY, W(StrInterpretAsRegex)));
  FRegex->SetValue(FilterNameIsRegEx);
  auto optionsPanel = [&](int32_t AColumns) {
    auto* panel = new TOptionsPanel(page1, wxID_ANY, wxDefaultPosition, wxDefaultSize);
    panel->Columns = AColumns;
    panel->UseValueStrAll = true;
    panel->SetShowPopUpMenuSelectAll(true);
    panel->SetPopUpMenuCaptions(StrActivateAll, StrDeactivateAll);
    return panel;
  };
  if (!FilterExtensionGeneral.empty()) {
    p1.Heading(StrFormat);
    FExtPanel = p1.Add(optionsPanel(4));
    FExtPanel->SetOptions(FilterExtensionCurrent, FilterExtensionGeneral, FilterExtensionGeneral);
  } else {
    p1.Heading(StrExtension);
    FExtEdit = p1.Add(new TLineEdit(page1, wxID_ANY, W(FilterExtensionCurrent)));
    if (!StrExtensionFilterDesc.empty()) FExtEdit->SetToolTip(W(StrExtensionFilterDesc));
  }
  if (ShowFilterFileType) {
    p1.Heading(StrFileType);
    FTypePanel = p1.Add(optionsPanel(3));
    const std::string captions = StrAudioFiles + ";" + StrTextFiles + ";" + StrArchives + ";" + StrVideos + ";" +
                                 StrDocuments + ";Executables;" + StrImages + ";Spreadsheets;Source Codes;" +
                                 StrFonts + ";Websites;Playlists;" + StrOthers;
    FTypePanel->SetOptions(FilterFileType, kFileTypeValues, captions);
  }
  p1.Heading(StrOptionen);
  FSubDirs = p1.Add(new TCheckBoxML(page1, wxID_ANY, W(StrSearchSubDirs)));
  FSubDirs->SetValue(SearchSubDirs);
  FHidden = p1.Add(new TCheckBoxML(page1, wxID_ANY, W(StrIncludeHiddenFilesAndFolders)));
  FHidden->SetValue(AddHiddenFiles);
  FOnlyText = p1.Add(new TCheckBoxML(page1, wxID_ANY, W(StrOnlyTextFiles)));
  FOnlyText->SetValue(AddOnlyTextFiles);
  FOnlyText->Show(ShowOptionOnlyTextFiles);
  FPages->AddPage(page1, W(StrCaption));

  // Second page: where the filters apply and what a change does to the list.
  auto* page2 = new wxPanel(FPages);
  TPageStack p2(page2);
  p2.Heading(StrApplicationApply);
  FFolderOnly = p2.Add(new TRadioButtonML(page2, wxID_ANY, W(StrApplyFilterOnlyForFolderSearch), wxDefaultPosition,
                                          wxDefaultSize, wxRB_GROUP));
  FSingleToo = p2.Add(new TRadioButtonML(page2, wxID_ANY, W(StrApplyFilterAlsoForSingleFiles)));
  (ApplyFilterForSingleFiles ? FSingleToo : FFolderOnly)->SetValue(true);
  p2.Heading(StrUpdateN);
  p2.Label(StrUpdateFileListAfterFilterChange);
  auto* group = new TRawPanel(page2, wxID_ANY, wxDefaultPosition, wxDefaultSize);
  auto* groupSizer = new wxBoxSizer(wxVERTICAL);
  FAlways = new wxRadioButton(group, wxID_ANY, W(StrAlways), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  FNever = new wxRadioButton(group, wxID_ANY, W(StrNever));
  FAsk = new wxRadioButton(group, wxID_ANY, W(StrAsk));
  for (auto* r : {FAlways, FNever, FAsk}) groupSizer->Add(r, 0, wxBOTTOM, ScaleFrom96(4));
  // Sized to its buttons at once: laid out at a default size while its page
  // is hidden, GTK would get buttons narrower than it needs.
  group->SetSizerAndFit(groupSizer);
  p2.Add(group);
  UpdateRadio(UpdateFileListAfterFilterChange)->SetValue(true);
  FPages->AddPage(page2, W(StrSettings));

  auto* bottom = new TRawPanel(FForm, wxID_ANY, wxDefaultPosition, wxDefaultSize);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  FCancel = new wxButton(bottom, wxID_CANCEL, W(StrCancel));
  FOk = new wxButton(bottom, wxID_OK, W(StrOk));
  // Access keys first: the widths come from the captions shown.
  SetButtonAccessKeys(bottom);
  for (auto* b : {FCancel, FOk}) b->SetMinSize(wxSize(std::max(75, b->GetBestSize().GetWidth()), -1));
  buttons->Add(FCancel, 0, wxLEFT | wxRIGHT | wxTOP | wxBOTTOM, ScaleFrom96(6));
  buttons->Add(FOk, 0, wxLEFT | wxRIGHT | wxTOP | wxBOTTOM, ScaleFrom96(6));
  bottom->SetSizer(buttons);
  FOk->SetDefault();

  sizer->Add(FPages, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, ScaleFrom96(10));
  sizer->Add(bottom, 0, wxEXPAND | wxTOP | wxBOTTOM, ScaleFrom96(4));
  FForm->SetSizer(sizer);

  // Sizes are given at 96 dpi and grow with the screen's resolution; the
  // window keeps a reserve of 1.4 inches to the screen's edges.
  auto scaled = [](int AWidth, int AHeight) { return ScaleFrom96(wxSize(AWidth, AHeight)); };
  wxSize client = scaled(400, 550);
  // The first page scrolls in height only: the window is at least as wide
  // as its widest row, with room for the scroll bar beside it, and as tall
  // as its rows where the screen allows.
  wxSize least = scaled(250, ShowFilterFileType ? 500 : 350);
  least.x = std::max(least.x, sizer->CalcMin().x + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, page1));
  client.x = std::max(client.x, least.x);
  if (wxSizer* rows = page1->GetSizer())
    client.y = std::max(client.y, sizer->CalcMin().y - page1->GetBestSize().y + rows->CalcMin().y);
  // The first page's rows scroll in height; the second page does not, so
  // its height is what the window needs.
  const int settingsHeight = std::max(
      0, sizer->CalcMin().y - FPages->GetEffectiveMinSize().y + FPages->CalcSizeFromPage(page2->GetBestSize()).y);
  FForm->SetClientSize(client);
  FitToWorkArea(*FForm, wxSize(least.x, settingsHeight));
  client = FForm->GetClientSize();
  FForm->SetMinClientSize(
      wxSize(std::min(least.x, client.x), std::max(std::min(least.y, client.y), std::min(settingsHeight, client.y))));
  FForm->Layout();
  FForm->CentreOnScreen();
  // The handlers hold the window's own controls, not this object: GTK may
  // report the window shown after Execute returned and this object is gone;
  // the form's pending calls go with the form.
  FForm->Bind(wxEVT_SHOW, [form = FForm, ok = FOk, pages = FPages, bottom, rtl = BidiMode != bdLeftToRight](wxShowEvent& e) {
    if (e.IsShown()) {
      ok->SetFocus();
      // Wrapped captions know their height only once they have their width:
      // lay the pages out again when the window is up.
      form->CallAfter([form, pages, bottom, rtl] {
        for (size_t i = 0; i < pages->GetPageCount(); ++i) pages->GetPage(i)->Layout();
        form->Layout();
        if (auto* scrolled = dynamic_cast<wxScrolledWindow*>(pages->GetPage(0))) scrolled->FitInside();
        if (rtl)
          for (wxWindow* panel : {static_cast<wxWindow*>(bottom), pages->GetPage(0), pages->GetPage(1)})
            ReapplyPanelMirror(panel);
      });
    }
    e.Skip();
  });
  if (BidiMode != bdLeftToRight) {
    SetPanelRightToLeft(bottom, true);
    // The tab bar and the pages read right to left as the buttons do: the
    // tabs through the toolkit, the rows of each page by its mirror.
    FPages->SetLayoutDirection(wxLayout_RightToLeft);
    for (wxWindow* page : {static_cast<wxWindow*>(page1), static_cast<wxWindow*>(page2)}) {
      SetPanelRightToLeft(page, true);
      ReadControlsRightToLeft(page);
    }
  }
}

void TFileFilterOptionsDialog::WriteBack() {
  if (FExtPanel) FilterExtensionCurrent = FExtPanel->GetCheckedValuesAsString(",");
  else if (FExtEdit) FilterExtensionCurrent = TrimText(FExtEdit->GetValue().utf8_string());
  if (FTypePanel) FilterFileType = FTypePanel->GetCheckedValuesAsString(",");
  SearchSubDirs = FSubDirs->GetValue();
  AddHiddenFiles = FHidden->GetValue();
  AddOnlyTextFiles = FOnlyText->GetValue();
  ApplyFilterForSingleFiles = FSingleToo->GetValue();
  FilterNameStr = FNameEdit->GetValue().utf8_string();
  FilterNameMatchCase = FMatchCase->GetValue();
  FilterNameIsRegEx = FRegex->GetValue();
  UpdateFileListAfterFilterChange = FAlways->GetValue() ? anaOptAlways : FNever->GetValue() ? anaOptNever : anaOptAsk;
}

int TFileFilterOptionsDialog::Execute() {
  if (!FForm) Build();
  const int result = FForm->ShowModal();
  WriteBack();
  return result == wxID_OK ? wxID_OK : wxID_CANCEL;
}
