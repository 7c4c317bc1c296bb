#include "ExampleProgram.h"

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <string>

#include "controls/MirrorPanels.h"
#include "core/QelBasic.h"
#include "files/FileListViewSpr.h"
#include "files/QelDirSelectDialog.h"
#include "lang/SprResGlobal.h"
#include "settingspages/SaveSettingsContainerSpr.h"
#include "settingspages/SettingsContainerSpr.h"
#include "framework/ScreenScale.h"

namespace {
constexpr int32_t kTakenColumn = 1;

// "yyyy-mm-dd" from the first run of eight digits in the file's name, or
// nothing.
std::string DateTakenFromName(const std::string& APath) {
  const std::string name = APath.substr(APath.find_last_of('/') + 1);
  size_t run = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    run = name[i] >= '0' && name[i] <= '9' ? run + 1 : 0;
    if (run == 8) {
      const std::string d = name.substr(i - 7, 8);
      return d.substr(0, 4) + "-" + d.substr(4, 2) + "-" + d.substr(6, 2);
    }
  }
  return {};
}
}  // namespace

// The main window sets everything up in this order: the application object,
// the windows, the columns of the list, the settings pages, their
// registration, and only then InitProgram, which loads the start settings
// into all that is registered.
TExampleFrame::TExampleFrame(bool AOwnMenuBar)
    : wxFrame(nullptr, wxID_ANY, "Example", wxDefaultPosition, wxDefaultSize) {
  // 1. The application object, owned by the main window. It creates the
  // settings object and installs the settings window on it (with this frame
  // as parent), so the program never calls InstallSettingsWindow itself.
  FVP = std::make_unique<TVornProgObj>(this);
  TVornProgObj& vp = *FVP;
  // Identity: the settings folder and file names come from the program's
  // name and settings extension ("start.fex").
  vp.SetProgID("EX");
  vp.SetProgName("FrameworkExample");
  vp.SetProgFileExtSettings("fex");
  // The languages offered on the settings window's language page.
  vp.SetLanguages(TLanguageSet{langEN, langDE, langAR});
  // Start-up extras and a settings page a small program does without.
  vp.SetSplashScreenAutoShow(false);
  vp.SetShowWarningIfAppIsNotExtracted(false);
  vp.SetEnableAutoMaximizeIfProgIsTooBigForScreen(false);
  vp.SetSettingsTabFileAssociations(false);
  // Texts the program sets itself follow a language switch here. The
  // program hooks the application object's events, never those of
  // vp.Settings(), which the application object relays. A whole switch
  // (the settings window's language page, or vp.SettingsLanguageChange for
  // a switch of the program's own) raises OnLanguageChange;
  // vp.Settings().SetLanguage alone translates only the settings object's
  // part and raises nothing. A reset (Settings, Reset Settings) raises
  // OnSettingsReset and nothing else: no load, change, code-page or
  // language event. This program keeps no copies of its values, so it
  // needs no reset handler.
  vp.OnLanguageChange = [this](int32_t ALanguage) { LanguageChanged(ALanguage); };

  // 2. The windows. Everything sits on one panel, which the frame (without
  // a sizer) fills as its only child; so every other window of the program,
  // the settings pages below included, is a child of that panel: a second
  // child of the frame would leave the main window empty.
  auto* root = new wxPanel(this);
  // The buttons sit in a row of their own, which LanguageChanged mirrors
  // for a language written right to left.
  FButtonRow = new wxPanel(root);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  FSettingsButton = new wxButton(FButtonRow, wxID_ANY, "Settings...");
  FFolderButton = new wxButton(FButtonRow, wxID_ANY, "Add Folder...");
  buttons->Add(FSettingsButton, 0, wxRIGHT, 8);
  buttons->Add(FFolderButton);
  FButtonRow->SetSizer(buttons);

  // 3. The file list and its columns. With AllowColumnCustomization the
  // list offers the columns dialog and keeps the user's arrangement in the
  // settings.
  FList = new TFileListViewSpr(root);
  FList->AllowColumnCustomization = true;
  // A right-click on the list opens its menu of commands.
  FList->SetShowStandardPopUpMenu(true);
  // The list registers every built-in column, none of them available. Each
  // column this program offers is made available: found by kind (ID 0) and
  // set again with its own caption, width and alignment, available true.
  for (TFileListViewColumnType t :
       {flvColName, flvColSize, flvColAudioArtist, flvColAudioDuration, flvColVideoWidth, flvColImageWidth,
        flvColDocumentTitle, flvColTextLineCount, flvColCheckSumMD5, flvColExt, flvColDate}) {
    const int32_t i = FList->FindColumnInfo(t, 0, true);
    const TFileListViewColumnInfo c = FList->ColumnInfos()[static_cast<size_t>(i)];
    FList->SetColumnInfo(i, c.Caption, c.Width, c.FetchID, c.Alignment, c.EditType, c.FormatType, c.EditItems, true,
                         c.Visible);
  }
  // Then the columns shown at first, in this order (before the settings
  // load: a saved arrangement replaces it).
  FList->SetVisibleColumns({flvColName, flvColSize, flvColAudioArtist, flvColAudioDuration, flvColVideoWidth,
                            flvColImageWidth, flvColDocumentTitle, flvColTextLineCount, flvColCheckSumMD5});
  // A column of the program's own: the date a photo was taken, as cameras
  // write it into the file name (the first eight digits, yyyymmdd). Its
  // cells are asked for when painted and when the list is sorted by it; the
  // column's ID (1 here) tells the program's dynamic columns apart. Added
  // after the built-in ones, it is shown second; registered hidden, so a
  // saved arrangement that leaves it out keeps it out.
  FList->AddColumnInfo(flvColCustomDynamicContent, kTakenColumn, "Taken", 100, 0, taLeftJustify, flvEditNone,
                       flvFormatDefault, {}, true, false);
  FList->VisibleColumns.insert(FList->VisibleColumns.begin() + 1,
                               FList->FindColumnInfo(flvColCustomDynamicContent, kTakenColumn, false));
  FList->UpdateColumns(true, true, true);
  FList->OnFetchDynamicColumnContent = [](const TFileListViewModel*, int32_t, int32_t AFetchID,
                                          const std::string& AFileName, int32_t&, std::string& AContent) {
    if (AFetchID == kTakenColumn) AContent = DateTakenFromName(AFileName);
  };

  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(FButtonRow, 0, wxEXPAND | wxALL, 8);
  sizer->Add(FList, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
  root->SetSizer(sizer);

  // 4. The settings pages. They live hidden on the main window's panel; the
  // settings window takes them onto its own pages when it opens and gives
  // them back when it closes, so they outlive it.
  FPage = new TSettingsContainerSpr(root);
  FPage->Hide();
  // Its tabs and controls are declared now; the windows are built when the
  // settings window first opens.
  DeclarePage();
  // The save page keeps its values in a section of the program's choice.
  FSavePage = new TSaveSettingsContainerSpr(root);
  FSavePage->Hide();
  FSavePage->SettingsSection = "output";

  // 5. Registered before InitProgram, so the start settings reach them. From
  // then on the settings object loads, saves, resets and translates them
  // with its own settings (the pages as tabs of its window, the list in its
  // section "filelist"; in Arabic the list reads right to left).
  TSettingsObj& s = vp.Settings();
  s.RegisterSettingsContainer(FPage);
  s.RegisterSettingsContainer(FSavePage);
  s.RegisterComponent(FList, "filelist");

  // The settings window opens on a tab chosen by its number (here the
  // standard save tab); the folder dialog fills the list.
  FSettingsButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { FVP->Settings().ShowSettingsWindow(SOTabSave); });
  FFolderButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    TDirSelectDialogSpr dialog(true);
    dialog.SetInitialDir(FLastFolder);
    if (!dialog.Execute()) return;
    FLastFolder = dialog.SelectedDir();
    FList->AddFolder(FLastFolder);
  });
  // A file of the program's own beside the settings, kept with them: the
  // folder dialog opens where the last folder came from. The settings
  // folder exists when the save handler runs, also at the first save; a
  // file that could not be written is told with the settings' report.
  // WriteFileAtomic replaces the file only once the new one is whole, so an
  // end in the middle of the write (a KILL, a power cut) leaves the old one.
  // The load runs at every start, with or without a settings file, so the
  // save never writes over a file it has not read. Both follow the user's
  // "save at exit" switch; data that must not is saved when it changes.
  vp.OnSettingsSave = [this](TConfigSaver&) {
    const std::string path = FVP->GetSettingsFilePath("recent.txt");
    if (!WriteFileAtomic(path, FLastFolder + "\n")) FVP->Settings().FileNotSaved(path);
  };
  // Files from outside are read within a size; the first line is the folder.
  vp.OnSettingsLoad = [this](TConfigSaver&) {
    std::string text;
    if (ReadFileBytes(FVP->GetSettingsFilePath("recent.txt"), text, 64 * 1024))
      FLastFolder = text.substr(0, text.find('\n'));
  };

  // 6. The start: InitProgram picks the language, loads the start settings
  // into everything registered, hands on the files named on the command
  // line and captions the shared menus. It raises no OnLanguageChange, so
  // the program's own texts take the start language here.
  if (AOwnMenuBar) {
    // A program may design its main window as a form is designed: a menu
    // bar of its own, to which the application object adds its menus, and
    // the window's whole size.
    auto* bar = new wxMenuBar;
    auto* file = new wxMenu;
    file->Append(wxID_EXIT, wxString::FromUTF8(SprText(225)));
    bar->Append(file, wxString::FromUTF8(SprText(9)));
    SetMenuBar(bar);
    FFileMenu = file;
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, wxID_EXIT);
    SetSize(ScaleFrom96(wxSize(700, 450)));
  } else {
    SetClientSize(ScaleFrom96(wxSize(900, 500)));
  }
  vp.InitProgram();
  LanguageChanged(vp.Language());
  // 7. The list reads only the information it is told to read. Its
  // readers for what the shown columns need (tags, text lines, check
  // sums...) are switched on once the start settings have brought the
  // user's arrangement; the columns dialog switches them as the user
  // changes the columns.
  FList->UpdateReadOutSwitches();
}

TExampleFrame::~TExampleFrame() {
  // The settings object holds plain pointers to its pages, so a page is
  // unregistered before it goes (the pages go with the windows, after VP);
  // the list, a component, unregisters itself.
  TSettingsObj& s = FVP->Settings();
  s.UnregisterSettingsContainer(FPage);
  s.UnregisterSettingsContainer(FSavePage);
}

// The declared page: one tab and its controls, each a record the page turns
// into windows when the settings window first opens. Every declaration is
// named by the index AddControl returns.
void TExampleFrame::DeclarePage() {
  // A label tab (always active) that starts open; its caption is catalogue
  // text 26, its values go to the section "general" of the settings file.
  const int32_t tab = FPage->AddTab("General", 26, "general", scTabTypeLabel, true, true);
  // What every control here needs: its tab, type, key (the settings key;
  // empty keeps it out of the file), caption (catalogue text when
  // ACaptionID is 0 or more) and its default, in the field its type reads
  // (DefaultInt for check boxes and numbers, DefaultValue for texts and ID
  // combos; the other one is given to match). The check box below starts
  // ticked (its value is 1/0).
  auto add = [&](int32_t AType, const std::string& AKey, const std::string& ADefault, int32_t ADefaultInt,
                 int32_t ACaptionID) {
    TSettingsContainerControl d;
    d.TabIndex = tab;
    d.ControlType = AType;
    d.Key = AKey;
    d.Caption = AKey;
    d.CaptionTextID = ACaptionID;
    d.DefaultValue = ADefault;
    d.DefaultInt = ADefaultInt;
    return FPage->AddControl(d);
  };
  CheckID = add(sct::CheckBox, "subfolders", "1", 1, 29);
  LongCheckID = add(sct::CheckBox, "hidden", "0", 0, 351);  // a caption as long as most
  // An ID combo with a label: its items are an item list ({IntId, StrId,
  // caption text ID, caption}); the value saved is the chosen StrId, so the
  // default names one. It lists its items sorted by caption (Variant 0);
  // an odd Variant keeps this order.
  const int32_t items = FPage->AddItemList({{1, "fast", -1, "Fast"}, {2, "full", -1, "Full"}});
  ChoiceID = add(sct::IDComboLabel, "mode", "fast", 1, -1);
  FPage->Decl(ChoiceID).ItemListIndex = items;
  // Number fields with a label: NumbersA is {minimum, maximum, step}. The
  // first lists its 101 values; the second holds more than a list should,
  // so it takes typed numbers.
  NumberID = add(sct::NumberLabel, "limit", "0", 0, -1);
  FPage->Decl(NumberID).NumbersA = {0, 100000, 1000};
  LargeNumberID = add(sct::NumberLabel, "bytes", "0", 0, -1);
  FPage->Decl(LargeNumberID).NumbersA = {0, 2000000000, 1};
  // A list the user reorders: one member declaration per item, keyed for
  // the saved order; the declared order is the default.
  OrderID = FPage->AddOrderedList(tab, "order", {"name", "size", "date"}, {"Name", "Size", "Date"});
  // A folder field: its button opens the folder chooser; the value is the path.
  FolderID = add(sct::Folder, "target", "", 0, -1);
}

// The page's caption (its tab in the settings window) is the program's own,
// so the program sets it for each language; the settings window shows it
// after OnLanguageChange. For a language written right to left the
// program's own row of buttons is mirrored.
void TExampleFrame::LanguageChanged(int32_t ALanguage) {
  FPage->Caption = SprText(26);
  if (FFileMenu) {
    GetMenuBar()->SetMenuLabel(0, wxString::FromUTF8(SprText(9)));
    FFileMenu->SetLabel(wxID_EXIT, wxString::FromUTF8(SprText(225)));
  }
  SetPanelRightToLeft(FButtonRow, IsRightToLeftLanguage(ALanguage));
}
