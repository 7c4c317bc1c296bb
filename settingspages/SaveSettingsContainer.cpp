/*
 * Builds the save-settings panel and keeps its controls and the values in FValues in step, in both
 * directions. Setters and loading write FValues first and then the control, while the user's edits
 * arrive through BoxChanged, ChoiceClicked and OptionClicked, which write FValues and then call
 * OnChange. Code that refills or reselects a box raises FUpdating, so the events it causes are not
 * taken for user input. FillBox may leave a box showing something other than its value, so
 * ShowValue or ShowValues has to follow it. A change to which controls exist or are visible, or to
 * their spacing or direction, ends in ArrangeControls, which rebuilds the sizers from scratch.
 */
#include "settingspages/SaveSettingsContainer.h"
#include "framework/ScreenScale.h"

#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <vector>

#include "controls/ComboBoxHost.h"
#include "controls/CheckBoxML.h"
#include "controls/MirrorPanels.h"
#include "controls/RadioButtonML.h"
#include "controls/RawPanel.h"

namespace {

// Values are held as UTF-8 while the controls use wxString, so text crosses through these two
// helpers. FromUTF8 yields an empty string for bytes that are not valid UTF-8.
wxString WX(const std::string& s) { return wxString::FromUTF8(s); }
std::string U8(const wxString& s) { return s.utf8_string(); }

constexpr int LabelGap = 8;

// Indexed by TSaveSettingsOption, so the order must follow the enum; the order on screen comes
// from OptionOrder instead.
const char* const OptionCaptions[SaveSettingsOptionCount] = {
    "Overwrite File", "Delete original File", "Open File after creating", "Save only in case of a Change",
    "Keep Date of original File"};
// The option boxes from top to bottom.
constexpr TSaveSettingsOption OptionOrder[] = {soSaveOnlyInCaseOfChange, soKeepDateOfOriginalFile,
                                               soDeleteOriginalFile, soOpenFileAfterCreating};

// The line of ABox that stands for AValue, or wxNOT_FOUND.
int FindValueLine(wxComboBox* ABox, const std::string& AValue, bool AFormat) {
  // Searches from the top, so the first of several matching lines wins.
  for (unsigned i = 0; i < ABox->GetCount(); ++i) {
    const std::string line = U8(ABox->GetString(i));
    // With AFormat a line also matches by the value it stands for, not just by its full text.
    if (line == AValue || (AFormat && FormatValueFromBoxText(line) == AValue)) return static_cast<int>(i);
  }
  return wxNOT_FOUND;
}

// A check box's or radio button's direction, its caption's included (GTK
// does not hand a widget's direction down to the label inside).
void SetButtonDirection(wxWindow* AButton, bool ARightToLeft) {
  AButton->SetLayoutDirection(ARightToLeft ? wxLayout_RightToLeft : wxLayout_LeftToRight);
  auto* widget = static_cast<GtkWidget*>(AButton->GetHandle());
  // Without a native widget, or with one that is not a single-child container, there is no inner
  // label to turn and the wx direction set above is all that applies.
  if (!widget || !GTK_IS_BIN(widget)) return;
  if (GtkWidget* label = gtk_bin_get_child(GTK_BIN(widget)))
    gtk_widget_set_direction(label, ARightToLeft ? GTK_TEXT_DIR_RTL : GTK_TEXT_DIR_LTR);
}

}  // namespace

// The rows must exist before their boxes, which are created as children of them, and the boxes
// before they are filled and arranged. FOptions gets no entry for soOverwriteFile, since the two
// radio buttons stand for that option.
TSaveSettingsContainer::TSaveSettingsContainer(wxWindow* AParent, wxWindowID AId)
    : wxPanel(AParent, AId, wxDefaultPosition, ScaleFrom96(wxSize(150, 250)), wxTAB_TRAVERSAL, "save_settings"),
      FFileNameCreator(std::make_unique<TFileNameCreatorObj>()) {
  // wxRB_GROUP starts a new group that the next radio button joins, so choosing one clears the
  // other.
  FOverwrite = new TRadioButtonML(this, wxID_ANY, "Overwrite File", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  FNewFile = new TRadioButtonML(this, wxID_ANY, "Save as new File");
  // Set before the handlers are bound, so this first choice cannot reach OnChange.
  FNewFile->SetValue(true);
  FOverwrite->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ChoiceClicked(); });
  FNewFile->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ChoiceClicked(); });

  auto makeRow = [this](TRawPanel*& ARow, wxStaticText*& ALabel, const std::string& ACaption) {
    ARow = new TRawPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize);
    ALabel = new wxStaticText(ARow, wxID_ANY, WX(ACaption));
  };
  makeRow(FFolderRow, FFolderLabel, FCaptionFolder);
  makeRow(FNameRow, FNameLabel, FCaptionName);
  makeRow(FFormatRow, FFormatLabel, FCaptionFormat);
  auto makeBox = [this](wxWindow* ARow) {
    auto* box = new wxComboBox(ARow, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                               wxCB_DROPDOWN);
    OpenAtCurrentLine(box);
    box->Bind(wxEVT_TEXT, [this, box](wxCommandEvent&) { BoxChanged(box); });
    box->Bind(wxEVT_COMBOBOX, [this, box](wxCommandEvent&) { BoxChanged(box); });
    return box;
  };
  FFolderBox = makeBox(FFolderRow);
  FFolderButton = new wxButton(FFolderRow, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
  // As wide as the framework's other "..." buttons (TEditWithButton).
  FFolderButton->SetMinSize({FFolderButton->GetTextExtent("...").x + 14, -1});
  FNameBox = makeBox(FNameRow);
  // Made by its own method because SetAllowCustomFormat has to create this box again later.
  FFormatBox = CreateFormatBox(true);

  for (TSaveSettingsOption o : OptionOrder) {
    FOptions[o] = new TCheckBoxML(this, wxID_ANY, OptionCaptions[o]);
    FOptions[o]->Bind(wxEVT_CHECKBOX, [this, o](wxCommandEvent&) { OptionClicked(o); });
  }

  // Until a storage profile supplies suggestions, the boxes offer this one line.
  const TStrArray keep = {KeepToken};
  FillBox(FFolderBox, keep, 0);
  FillBox(FNameBox, keep, 0);
  FillBox(FFormatBox, keep, 0);
  // Every box shows its value from the start, the name box too.
  ShowValues();
  ArrangeControls();
}

TSaveSettingsContainer::~TSaveSettingsContainer() = default;

// Needs FFormatRow as parent. The new box is empty and in no sizer yet: the caller fills it and
// has ArrangeControls place it.
wxComboBox* TSaveSettingsContainer::CreateFormatBox(bool AEditable) {
  auto* box = new wxComboBox(FFormatRow, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                             AEditable ? wxCB_DROPDOWN : wxCB_READONLY);
  OpenAtCurrentLine(box);
  box->Bind(wxEVT_TEXT, [this, box](wxCommandEvent&) { BoxChanged(box); });
  box->Bind(wxEVT_COMBOBOX, [this, box](wxCommandEvent&) { BoxChanged(box); });
  return box;
}

// Null for a number outside the enum and also for soOverwriteFile, which has radio buttons instead
// of a check box.
TCheckBoxML* TSaveSettingsContainer::OptionBox(TSaveSettingsOption AOption) const {
  return AOption >= 0 && AOption < SaveSettingsOptionCount ? FOptions[AOption] : nullptr;
}

// ---- Values ----

void TSaveSettingsContainer::SetValFolder(const std::string& AValue) {
  if (AValue == FValues.ValFolder) return;
  FValues.ValFolder = AValue;
  ShowValue(FFolderBox, AValue);
}

// Like the other value setters, it shows the new value without calling OnChange, because ShowValue
// holds FUpdating while it works.
void TSaveSettingsContainer::SetValName(const std::string& AValue) {
  if (AValue == FValues.ValName) return;
  FValues.ValName = AValue;
  ShowValue(FNameBox, AValue);
}

void TSaveSettingsContainer::SetValFormat(const std::string& AValue) {
  if (AValue == FValues.ValFormat) return;
  FValues.ValFormat = AValue;
  ShowValue(FFormatBox, AValue);
}

void TSaveSettingsContainer::SetOpt(TSaveSettingsOption AOption, bool AValue) {
  // The range test comes first, as it protects the array access after it.
  if (AOption < 0 || AOption >= SaveSettingsOptionCount || FValues.Opt[AOption] == AValue) return;
  FValues.Opt[AOption] = AValue;
  // A radio button is switched off by choosing its partner, so a false value selects FNewFile
  // rather than clearing FOverwrite.
  if (AOption == soOverwriteFile)
    (AValue ? FOverwrite : FNewFile)->SetValue(true);
  else
    FOptions[AOption]->SetValue(AValue);
}

// Hiding alone is not enough: the sizer and the row indent depend on the Show flags, so the layout
// is rebuilt as well.
void TSaveSettingsContainer::SetShowOpt(TSaveSettingsOption AOption, bool AValue) {
  if (AOption < 0 || AOption >= SaveSettingsOptionCount || FValues.Show[AOption] == AValue) return;
  FValues.Show[AOption] = AValue;
  if (AOption == soOverwriteFile) {
    FOverwrite->Show(AValue);
    FNewFile->Show(AValue);
  } else {
    FOptions[AOption]->Show(AValue);
  }
  ArrangeControls();
}

// Replaces the window behind FFormatBox, so a pointer taken from FormatBox() before a change here
// must not be used afterwards.
void TSaveSettingsContainer::SetAllowCustomFormat(bool AValue) {
  if (AValue == FAllowCustomFormat) return;
  FAllowCustomFormat = AValue;
  // GTK fixes a combo box's editability when it is created: build it anew
  // with the same lines.
  TStrArray lines;
  // Lines and selection are read out now, while the old box still exists.
  for (unsigned i = 0; i < FFormatBox->GetCount(); ++i) lines.push_back(U8(FFormatBox->GetString(i)));
  const int index = FFormatBox->GetSelection();
  wxComboBox* old = FFormatBox;
  // The member has to point to the new box before ShowValue runs, since ShowValue compares against
  // it to decide whether lines match by format value.
  FFormatBox = CreateFormatBox(AValue);
  old->Destroy();
  FillBox(FFormatBox, lines, index);
  ShowValue(FFormatBox, FValues.ValFormat);
  ArrangeControls();
}

void TSaveSettingsContainer::SetStorageProfile(TSaveSettingsContainerStorageProfile AValue) {
  if (AValue == FStorageProfile) return;
  FStorageProfile = AValue;
  TSaveSettingsProfileLists lists;
  // A profile without lists is still remembered, but boxes and values stay as they were.
  if (!GetStorageProfileLists(AValue, lists)) return;
  // May replace FFormatBox, and sets the FAllowCustomFormat that the check further down relies on.
  SetAllowCustomFormat(lists.AllowCustomFormat);
  FillBox(FFolderBox, lists.Folders, lists.FolderIndex);
  FillBox(FNameBox, lists.Names, lists.NameIndex);
  FillBox(FFormatBox, lists.Formats, lists.FormatIndex);
  // A pick-only list cannot show a format it does not offer: the value
  // becomes the line the profile selects, so that what is shown is saved.
  if (!FAllowCustomFormat && !lists.Formats.empty() &&
      FindValueLine(FFormatBox, FValues.ValFormat, true) == wxNOT_FOUND)
    FValues.ValFormat = FormatValueFromBoxText(lists.Formats[std::max(0, lists.FormatIndex)]);
  // The profile's indexes were only a provisional selection. If FolderIndex is 0 but ValFolder
  // equals the third line, the third line ends up selected.
  ShowValues();
}

void TSaveSettingsContainer::SetCaptionFolder(const std::string& AValue) {
  if (AValue == FCaptionFolder) return;
  FCaptionFolder = AValue;
  FFolderLabel->SetLabel(WX(AValue));
}

void TSaveSettingsContainer::SetCaptionName(const std::string& AValue) {
  if (AValue == FCaptionName) return;
  FCaptionName = AValue;
  FNameLabel->SetLabel(WX(AValue));
}

void TSaveSettingsContainer::SetCaptionFormat(const std::string& AValue) {
  if (AValue == FCaptionFormat) return;
  FCaptionFormat = AValue;
  FFormatLabel->SetLabel(WX(AValue));
}

void TSaveSettingsContainer::SetVerticalControlDistanceLarge(int32_t AValue) {
  if (AValue == FDistanceLarge) return;
  // Negative distances count as 0.
  FDistanceLarge = std::max<int32_t>(0, AValue);
  ArrangeControls();
}

void TSaveSettingsContainer::SetVerticalControlDistanceSmall(int32_t AValue) {
  if (AValue == FDistanceSmall) return;
  FDistanceSmall = std::max<int32_t>(0, AValue);
  ArrangeControls();
}

void TSaveSettingsContainer::SetBiDiMode(TBiDiMode AValue) {
  if (AValue == FBiDiMode) return;
  FBiDiMode = AValue;
  for (wxComboBox* box : {FFolderBox, FNameBox, FFormatBox})
    if (!box->HasFlag(wxCB_READONLY)) box->SetInsertionPointEnd();  // no text stays selected
  SetPanelRightToLeft(this, AValue == bdRightToLeft);
  // The choices and option boxes span the whole width, so moving them
  // changes nothing: their own direction puts the mark on the reading side.
  const bool rtl = AValue == bdRightToLeft;
  SetButtonDirection(FOverwrite, rtl);
  SetButtonDirection(FNewFile, rtl);
  for (TSaveSettingsOption o : OptionOrder) SetButtonDirection(FOptions[o], rtl);
  ArrangeControls();
}

// ---- Operations ----

bool TSaveSettingsContainer::SetValuesFromPath(const std::string& APath) {
  // Works on a copy for two reasons: a path that is refused leaves the panel untouched, and the
  // setters still see a difference from FValues. Had FValues been changed directly, they would
  // return early and the boxes would keep the old text.
  TSaveSettingsValues v = FValues;
  if (!v.SetValuesFromPath(APath)) return false;
  SetValFolder(v.ValFolder);
  SetValName(v.ValName);
  SetValFormat(v.ValFormat);
  return true;
}

// Goes through SetOpt so that the controls follow; hidden options keep their current value.
void TSaveSettingsContainer::ResetOptions() {
  for (int32_t i = 0; i < SaveSettingsOptionCount; ++i)
    if (FValues.Show[i]) SetOpt(static_cast<TSaveSettingsOption>(i), FValues.DefaultOpt[i]);
}

void TSaveSettingsContainer::LoadSettings(const TDocINI& ASettings, const std::string& ASection, bool AResetMissing) {
  // Loaded into a copy so that the setters below notice what differs and update the controls.
  // Whatever the loading leaves alone equals the current value, and its setter does nothing.
  TSaveSettingsValues v = FValues;
  v.LoadSettings(ASettings, ASection, AResetMissing);
  SetValFolder(v.ValFolder);
  SetValName(v.ValName);
  SetValFormat(v.ValFormat);
  for (int32_t i = 0; i < SaveSettingsOptionCount; ++i) SetOpt(static_cast<TSaveSettingsOption>(i), v.Opt[i]);
}

void TSaveSettingsContainer::SaveSettings(TDocINI& ASettings, const std::string& ASection,
                                          bool AOmitDefaults) const {
  // Reads no control: the event handlers have already brought FValues up to date.
  FValues.SaveSettings(ASettings, ASection, AOmitDefaults);
}

// ---- Boxes ----

void TSaveSettingsContainer::FillBox(wxComboBox* ABox, const TStrArray& ALines, int32_t AIndex) {
  // The earlier state is restored at the end instead of plain false, so a call made while
  // FUpdating is already set does not lift the outer guard.
  const bool was = FUpdating;
  FUpdating = true;
  ABox->Freeze();
  ABox->Clear();
  for (const std::string& line : ALines) ABox->Append(WX(line));
  // An index outside the lines, such as -1, leaves the box without a selection.
  if (AIndex >= 0 && static_cast<size_t>(AIndex) < ALines.size()) ABox->SetSelection(AIndex);
  ABox->Thaw();
  FUpdating = was;
}

void TSaveSettingsContainer::ShowValue(wxComboBox* ABox, const std::string& AValue) {
  const bool was = FUpdating;
  FUpdating = true;
  // Only the format box has lines that match by the value they stand for; folder and name need the
  // exact text.
  const int line = FindValueLine(ABox, AValue, ABox == FFormatBox);
  // A format line may carry a caption after the value ("PNG - ..."); it is
  // shown as it is, since it stands for the value.
  ABox->SetSelection(line);
  // Free text can be put only into an editable box; a pick-only one is limited to its lines.
  if (line == wxNOT_FOUND && !ABox->HasFlag(wxCB_READONLY)) ABox->SetValue(WX(AValue));
  FUpdating = was;
}

void TSaveSettingsContainer::ShowValues() {
  ShowValue(FFolderBox, FValues.ValFolder);
  ShowValue(FNameBox, FValues.ValName);
  ShowValue(FFormatBox, FValues.ValFormat);
}

// Lines and values go through the same translation, so a value that matched a line can be found
// again by ShowValues. The values are assigned directly and OnChange is not called.
void TSaveSettingsContainer::TranslateBoxes(int32_t ALanguage) {
  for (wxComboBox* box : {FFolderBox, FNameBox, FFormatBox}) {
    // Translation keeps the number and order of the lines, so the index stays valid.
    const int index = box->GetSelection();
    TStrArray lines;
    for (unsigned i = 0; i < box->GetCount(); ++i)
      lines.push_back(TranslatePlaceholders(U8(box->GetString(i)), ALanguage));
    FillBox(box, lines, index);
  }
  FValues.ValFolder = TranslatePlaceholders(FValues.ValFolder, ALanguage);
  FValues.ValName = TranslatePlaceholders(FValues.ValName, ALanguage);
  FValues.ValFormat = TranslatePlaceholders(FValues.ValFormat, ALanguage);
  ShowValues();
}

void TSaveSettingsContainer::BoxChanged(wxComboBox* ABox) {
  // Events caused by FillBox or ShowValue end here.
  if (FUpdating) return;
  const std::string text = U8(ABox->GetValue());
  std::string& value =
      ABox == FFolderBox ? FValues.ValFolder : ABox == FNameBox ? FValues.ValName : FValues.ValFormat;
  const std::string next = ABox == FFormatBox ? FormatValueFromBoxText(text) : text;
  // The toolkit reports a chosen line both as a choice and as new text.
  if (next == value) return;
  // Stored before OnChange runs, so the listener reads the new value, and the second event for the
  // same choice finds nothing to do.
  value = next;
  Changed();
}

void TSaveSettingsContainer::ChoiceClicked() {
  // Both radio buttons report here, and as they exclude each other the state of FOverwrite is
  // enough.
  FValues.Opt[soOverwriteFile] = FOverwrite->GetValue();
  Changed();
}

void TSaveSettingsContainer::OptionClicked(TSaveSettingsOption AOption) {
  FValues.Opt[AOption] = FOptions[AOption]->GetValue();
  Changed();
}

void TSaveSettingsContainer::Changed() {
  if (OnChange) OnChange(this);
}

// ---- Layout ----

bool TSaveSettingsContainer::Layout() {
  wxSizer* sizer = GetSizer();
  if (!sizer) return wxPanel::Layout();
  // Too small a panel clips its controls instead of squeezing them: GTK
  // cannot draw a check box below its own minimum size.
  const wxSize have = GetClientSize(), need = sizer->CalcMin();
  // Each dimension is decided alone: a client area of 100 x 250 with a need of 150 x 200 is laid
  // out as 150 x 250, and the right edge is clipped.
  sizer->SetDimension(wxPoint(0, 0), wxSize(std::max(have.x, need.x), std::max(have.y, need.y)));
  return true;
}

// Can be called repeatedly: the old sizers are dropped and new ones built from the current Show
// flags, captions and distances.
void TSaveSettingsContainer::ArrangeControls() {
  const bool choices = FValues.Show[soOverwriteFile];
  // The three rows are set in beneath the radio buttons, and start at the left edge when those are
  // hidden.
  const int indent = choices ? GetTextExtent("wo").x : 0;
  int labelWidth = 0;
  // All labels get the width of the widest caption, so the three boxes start at the same x
  // position.
  for (const std::string* c : {&FCaptionFormat, &FCaptionName, &FCaptionFolder})
    labelWidth = std::max(labelWidth, GetTextExtent(WX(*c)).x);

  // A row: label, gap, box filling the rest, and the folder's button.
  auto arrangeRow = [&](TRawPanel* ARow, wxStaticText* ALabel, wxComboBox* ABox, wxButton* AButton) {
    ARow->SetSizer(nullptr);  // frees the windows for the new sizer
    auto* h = new wxBoxSizer(wxHORIZONTAL);
    ALabel->SetMinSize(wxSize(labelWidth, -1));
    h->Add(ALabel, 0, wxALIGN_CENTER_VERTICAL);
    h->AddSpacer(std::max(LabelGap, indent));
    h->Add(ABox, 1, wxALIGN_CENTER_VERTICAL);
    if (AButton) {
      h->AddSpacer(ScaleFrom96(1));
      h->Add(AButton, 0, wxEXPAND);
    }
    ARow->SetSizer(h, true);
  };
  arrangeRow(FFolderRow, FFolderLabel, FFolderBox, FFolderButton);
  arrangeRow(FNameRow, FNameLabel, FNameBox, nullptr);
  arrangeRow(FFormatRow, FFormatLabel, FFormatBox, nullptr);

  // Top to bottom, each control with its spacing above and below; two
  // neighbours are as far apart as the larger of their spacings.
  struct Item {
    wxWindow* W;
    int Top, Bottom, Left;
  };
  // With the default distances 8 and 3 and everything shown, the gaps are 1 between the choices, 8
  // before each row and before the first option box, and 1 between option boxes. Between name and
  // format, for instance, it is max(3, 8) = 8.
  const int L = FDistanceLarge, S = FDistanceSmall;
  bool anyOption = false;
  for (TSaveSettingsOption o : OptionOrder) anyOption = anyOption || FValues.Show[o];
  std::vector<Item> items;
  if (choices) {
    items.push_back({FOverwrite, 0, 1, 0});
    items.push_back({FNewFile, 0, 1, 0});
  }
  // Without the choices the folder row is the first item, so it gets no space above.
  items.push_back({FFolderRow, choices ? L : 0, choices ? L : S, indent});
  items.push_back({FNameRow, L, S, indent});
  items.push_back({FFormatRow, L, anyOption ? L : S, indent});
  for (TSaveSettingsOption o : OptionOrder)
    if (FValues.Show[o]) items.push_back({FOptions[o], 1, 0, 0});

  // Deletes the old sizer and releases its windows, which wxWidgets requires before they can be
  // added to another one. Hidden controls are simply not added again.
  SetSizer(nullptr);
  auto* v = new wxBoxSizer(wxVERTICAL);
  int below = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const int gap = i == 0 ? items[i].Top : std::max(below, items[i].Top);
    if (gap > 0) v->AddSpacer(gap);
    v->Add(items[i].W, 0, wxEXPAND | wxLEFT, items[i].Left);
    below = items[i].Bottom;
  }
  // The last item has no neighbour, so its own lower spacing is added in full: 3 when the format
  // row comes last, nothing after an option box.
  if (below > 0) v->AddSpacer(below);
  SetSizer(v, true);
  // The cached best size belongs to the previous arrangement.
  InvalidateBestSize();
  Layout();
  // Has to come after Layout, which has just given the controls new positions.
  ReapplyMirrorOver(this);
}
