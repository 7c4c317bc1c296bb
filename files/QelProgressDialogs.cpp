/*
 * Shows the progress of an operation that runs on the GUI thread and so has to let events through
 * itself. The setters store a value and, unless automatic refreshing is off, call Refresh, which
 * copies all stored values into the labels once the gate says the interval has passed, then yields
 * to the toolkit. The window is built at the first Show from the flags and texts set until then;
 * rows left out keep null pointers, which Refresh skips. Cancel merely sets Canceled, and the
 * window stays until the object is destroyed.
 */
#include "files/QelProgressDialogs.h"
#include "controls/MirrorPanels.h"
#include "framework/ModalFocus.h"
#include "framework/MenuAccessKeys.h"
#include "framework/ScreenScale.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/control.h>
#include <wx/gauge.h>
#include <wx/iconbndl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>

namespace {
wxString W(const std::string& s) { return wxString::FromUTF8(s); }
}  // namespace

TBaseProgressDialogObj::TBaseProgressDialogObj(wxWindow* AOwner, int32_t AFileCount)
    : FOwner(AOwner), FFileCount(AFileCount) {}

TBaseProgressDialogObj::~TBaseProgressDialogObj() {
  // Without a Show there is no window, and the keyboard was never taken from anyone. FFocusBefore
  // is a weak reference, so a control destroyed during the operation reads as null below.
  if (!FWindow) return;
  FWindow->Destroy();
  // The window had the keyboard; without it nothing would hold it until a
  // click, even where the window manager activates the owner again.
  if (wxWindow* focus = FFocusBefore.get(); focus && focus->IsShownOnScreen() && focus->IsEnabled()) {
    // Raised first, so that the control gets the keyboard inside the window in front.
    if (wxWindow* top = wxGetTopLevelParent(focus)) top->Raise();
    GiveKeyboardBack(focus);
  }
}

// The steady clock keeps the interval independent of changes to the system time. The 32-bit value
// wraps after about 49.7 days.
uint32_t TBaseProgressDialogObj::TickCount() const {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Adds one caption and value pair and returns the value label, which FWindow owns as its parent.
// The value label does not resize itself to each new text, so the layout stays still while paths
// of different length pass through.
wxStaticText* TBaseProgressDialogObj::AddRow(wxSizer* AGrid, const std::string& ACaption, int ACaptionWidth) {
  auto* caption = new wxStaticText(FWindow, wxID_ANY, W(ACaption));
  caption->SetMinSize(wxSize(ACaptionWidth, -1));
  auto* value = new wxStaticText(FWindow, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_START);
  AGrid->Add(caption, 0, wxBOTTOM, ScaleFrom96(5));
  AGrid->Add(value, 1, wxEXPAND | wxBOTTOM | wxRIGHT, ScaleFrom96(5));
  return value;
}

// Runs once per object, so changes to the ShowLabel flags or the Str texts after the first Show
// have no effect on the window.
void TBaseProgressDialogObj::Build() {
  FWindow = new wxDialog(FOwner, wxID_ANY, W(StrCaption), wxDefaultPosition, wxDefaultSize,
                         wxCAPTION | wxSTAY_ON_TOP);
  ReadInCatalogueDirection(FWindow);
  // No close box: the window goes with its operation; Cancel asks it to stop.
  auto* columns = new wxBoxSizer(wxHORIZONTAL);
  // The icon comes from the application's top window, which may be missing, or be no top-level
  // window, in which case the cast gives null and only a left margin is added.
  auto* top = wxTheApp ? dynamic_cast<wxTopLevelWindow*>(wxTheApp->GetTopWindow()) : nullptr;
  if (top && top != FWindow && !top->GetIcons().IsEmpty()) {
    const wxSize side = ScaleFrom96(wxSize(48, 48));
    const wxIcon icon = top->GetIcons().GetIcon(side, wxIconBundle::FALLBACK_NEAREST_LARGER);
    if (icon.IsOk()) {
      wxBitmap bmp;
      bmp.CopyFromIcon(icon);
      // The bundle may hand back another size than asked for, so the image is scaled to exactly
      // the space reserved.
      const wxImage img = bmp.ConvertToImage().Scale(side.x, side.y, wxIMAGE_QUALITY_HIGH);
      columns->Add(new wxStaticBitmap(FWindow, wxID_ANY, wxBitmap(img), wxDefaultPosition, side), 0,
                   wxLEFT | wxTOP, ScaleFrom96(20));
      columns->AddSpacer(ScaleFrom96(26));
    }
  } else {
    columns->AddSpacer(ScaleFrom96(20));
  }
  auto* content = new wxBoxSizer(wxVERTICAL);
  auto* title = new wxStaticText(FWindow, wxID_ANY, W(StrCaption));
  wxFont big = title->GetFont();
  big.SetPointSize(12);
  title->SetFont(big);
  content->AddSpacer(ScaleFrom96(20));
  content->Add(title, 0, wxBOTTOM, ScaleFrom96(14));
  // A count of 0 means the total is unknown, and no bar is made. Otherwise the range is the count,
  // so each file moves the bar one step.
  if (FFileCount > 0) {
    FGauge = new wxGauge(FWindow, wxID_ANY, FFileCount);
    content->Add(FGauge, 0, wxEXPAND | wxRIGHT | wxBOTTOM, ScaleFrom96(20));
  }
  // One caption width for all rows: the widest shown caption plus 20 at
  // 96 dpi.
  const std::string fileCaption = ShowLabelTargetFile ? StrSourceFile : StrCurrentFile;
  int width = 0;
  auto measure = [&](bool AShown, const std::string& AText) {
    if (AShown) width = std::max(width, FWindow->GetTextExtent(W(AText)).GetWidth());
  };
  // Hidden rows do not widen the column: with shown captions of 60 and 90 pixels at 96 dpi, the
  // width becomes 90 + 20 = 110.
  measure(ShowLabelStatus, StrStatus);
  measure(ShowLabelCurrentFile, fileCaption);
  measure(ShowLabelTargetFile, StrTargetFile);
  measure(ShowLabelSearchedFiles, StrSearchedFiles);
  measure(ShowLabelCurrentFolder, StrCurrentFolder);
  measure(ShowLabelSearchedFolders, StrSearchedFolders);
  width += ScaleFrom96(20);
  auto* grid = new wxFlexGridSizer(2, 0, 0);
  grid->AddGrowableCol(1, 1);
  // The order of these calls is the order of the rows on screen. The pointer of a row not shown
  // stays null.
  if (ShowLabelStatus) FStatus = AddRow(grid, StrStatus, width);
  if (ShowLabelCurrentFile) FFile = AddRow(grid, fileCaption, width);
  if (ShowLabelTargetFile) FTarget = AddRow(grid, StrTargetFile, width);
  if (ShowLabelSearchedFiles) FFiles = AddRow(grid, StrSearchedFiles, width);
  if (ShowLabelCurrentFolder) FFolder = AddRow(grid, StrCurrentFolder, width);
  if (ShowLabelSearchedFolders) FFolders = AddRow(grid, StrSearchedFolders, width);
  content->Add(grid, 0, wxEXPAND | wxRIGHT, ScaleFrom96(15));

  // The question area and its buttons exist for operations that ask before
  // overwriting; a search never shows them.
  auto* question = new wxBoxSizer(wxVERTICAL);
  auto* qTitle = new wxStaticText(FWindow, wxID_ANY, wxEmptyString);
  qTitle->SetFont(qTitle->GetFont().Bold());
  question->Add(qTitle);
  question->Add(new wxStaticText(FWindow, wxID_ANY, wxEmptyString));
  question->Add(new wxStaticText(FWindow, wxID_ANY, wxEmptyString));
  question->Add(new wxCheckBox(FWindow, wxID_ANY, W(StrRememberDecisionForFurtherConflicts)));
  content->Add(question);
  // Hidden through the sizer after everything is added, so the area takes no room when the window
  // is fitted below.
  content->Hide(question);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  // Cancel by its id: closing the window (as the program's end does) presses it.
  FCancel = new wxButton(FWindow, wxID_CANCEL, W(StrCancel));
  // The event is not skipped, so the dialog's own handling of wxID_CANCEL, which would close the
  // window, does not run. The operation has to poll Canceled and stop by itself.
  FCancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Canceled = true; });
  buttons->Add(FCancel, 0, wxRIGHT, ScaleFrom96(7));
  const std::pair<const std::string*, int> hidden[] = {
      {&StrYes, wxID_YES}, {&StrYesToAll, wxID_YESTOALL}, {&StrNo, wxID_NO}, {&StrNoToAll, wxID_NOTOALL}};
  for (const auto& [text, id] : hidden) {
    auto* b = new wxButton(FWindow, id, W(*text));
    b->SetMinSize(ScaleFrom96(wxSize(80, -1)));
    b->Hide();
    buttons->Add(b, 0, wxRIGHT, ScaleFrom96(7));
  }
  // Keys for the buttons, the ones shown later included; then Cancel's
  // width, from the caption shown.
  SetButtonAccessKeys(FWindow);
  FCancel->SetMinSize(wxSize(std::max(ScaleFrom96(80), FCancel->GetBestSize().GetWidth()), -1));
  content->Add(buttons, 0, wxTOP | wxBOTTOM, ScaleFrom96(15));
  content->AddSpacer(ScaleFrom96(5));
  columns->Add(content, 1, wxEXPAND);
  FWindow->SetSizer(columns);
  FWindow->SetMinSize(ScaleFrom96(wxSize(700, -1)));
  // The size is settled before centring, since the centred position depends on it.
  FWindow->Fit();
  FitToWorkArea(*FWindow);
  FWindow->CentreOnScreen();
}

void TBaseProgressDialogObj::Show() {
  if (!FWindow) {
    // Has to be noted before the window exists, as showing it moves the keyboard away.
    FFocusBefore = ControlWithKeyboard();
    Build();
  }
  FWindow->Show();
  // Paint the first values at once.
  FGate = TProgressRefreshGate{};
  FGate.Interval = RefreshGUIInterval;
  Refresh();
}

// Reads the label rather than the stored value, so it can lag behind the setters until the next
// refresh that is due.
std::string TBaseProgressDialogObj::StatusValueText() const {
  return FStatus ? FStatus->GetLabel().utf8_string() : std::string();
}
std::string TBaseProgressDialogObj::CurrentFileValueText() const {
  return FFile ? FFile->GetLabel().utf8_string() : std::string();
}

void TBaseProgressDialogObj::Refresh() {
  // Copied on each call, so a changed RefreshGUIInterval takes effect at once.
  FGate.Interval = RefreshGUIInterval;
  // Before the first Show the values are only stored, and the gate is not asked. A call that comes
  // too early neither paints nor handles events, so Canceled can change only in a call that gets
  // past here.
  if (!FWindow || !FGate.Due(TickCount())) return;
  ++FRefreshCount;
  // The labels shorten long paths from the front, keeping the file name.
  if (FFile) FFile->SetLabel(W(FCurrentFile));
  if (FTarget) FTarget->SetLabel(W(FTargetFile));
  if (FStatus) FStatus->SetLabel(W(ProgressStatusText(FCurrentFileNumber, FFileCount)));
  // More files than announced leave the bar full: with a count of 10, the eleventh file still sets
  // 10.
  if (FGauge) FGauge->SetValue(std::clamp(FCurrentFileNumber, 0, FFileCount));
  if (FFiles) FFiles->SetLabel(W(std::to_string(FSearchedFiles)));
  if (FFolder) FFolder->SetLabel(W(FCurrentFolder));
  if (FFolders) FFolders->SetLabel(W(std::to_string(FSearchedFolders)));
  // Repaint and let the Cancel button be clicked; the other windows stay
  // disabled meanwhile, so nothing else starts in the middle of the work.
  wxSafeYield(FWindow, true);
}

// Has no test for an unchanged value, unlike the folder and count setters: each call stands for
// one more file, even when two in a row have the same name.
void TBaseProgressDialogObj::SetCurrentFile(const std::string& AValue) {
  FCurrentFile = AValue;
  ++FCurrentFileNumber;
  AutoRefresh();
}

void TBaseProgressDialogObj::SetTargetFile(const std::string& AValue) {
  FTargetFile = AValue;
  AutoRefresh();
}

// The same folder again returns without a refresh, so such calls do not let a click on Cancel
// through either.
void TBaseProgressDialogObj::SetCurrentFolder(const std::string& AValue) {
  if (AValue == FCurrentFolder) return;
  FCurrentFolder = AValue;
  AutoRefresh();
}

void TBaseProgressDialogObj::SetSearchedFiles(int32_t AValue) {
  if (AValue == FSearchedFiles) return;
  FSearchedFiles = AValue;
  AutoRefresh();
}

void TBaseProgressDialogObj::SetSearchedFolders(int32_t AValue) {
  if (AValue == FSearchedFolders) return;
  FSearchedFolders = AValue;
  AutoRefresh();
}

// Passes 0 as the count, since a search cannot know its total, so there is no bar. The flags and
// texts are set here because Build reads them at the first Show. With the target row off, the file
// row takes its caption from StrCurrentFile. Each SetCurrentFile call raises the number behind the
// "Found:" row.
TFileSearchProgressObj::TFileSearchProgressObj(wxWindow* AOwner) : TBaseProgressDialogObj(AOwner, 0) {
  ShowLabelStatus = ShowLabelCurrentFile = ShowLabelCurrentFolder = true;
  ShowLabelSearchedFiles = ShowLabelSearchedFolders = true;
  StrStatus = "Found:";
  StrCurrentFile = "Last found:";
}
