#include "ExampleProgram.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "files/FileListViewSpr.h"
#include "files/QelDirSelectDialog.h"
#include "lang/SprResGlobal.h"
#include "settingspages/SaveSettingsContainerSpr.h"
#include "settingspages/SettingsContainerSpr.h"

TExampleFrame::TExampleFrame() : wxFrame(nullptr, wxID_ANY, "Example", wxDefaultPosition, wxDefaultSize) {
  FVP = std::make_unique<TVornProgObj>(this);
  TVornProgObj& vp = *FVP;
  vp.SetProgID("EX");
  vp.SetProgName("FrameworkExample");
  vp.SetProgFileExtSettings("fex");
  vp.SetLanguages(TLanguageSet{langEN, langDE, langAR});
  vp.SetSplashScreenAutoShow(false);
  vp.SetShowWarningIfAppIsNotExtracted(false);
  vp.SetEnableAutoMaximizeIfProgIsTooBigForScreen(false);
  vp.SetSettingsTabFileAssociations(false);
  vp.OnLanguageChange = [this](int32_t ALanguage) { LanguageChanged(ALanguage); };

  auto* root = new wxPanel(this);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  FSettingsButton = new wxButton(root, wxID_ANY, "Settings...");
  FFolderButton = new wxButton(root, wxID_ANY, "Add Folder...");
  buttons->Add(FSettingsButton, 0, wxRIGHT, 8);
  buttons->Add(FFolderButton);

  FList = new TFileListViewSpr(root);
  FList->AllowColumnCustomization = true;
  // Every column this program offers is available; these show at first.
  for (TFileListViewColumnType t :
       {flvColName, flvColSize, flvColAudioArtist, flvColAudioDuration, flvColVideoWidth, flvColImageWidth,
        flvColDocumentTitle, flvColTextLineCount, flvColCheckSumMD5, flvColExt, flvColDate}) {
    const int32_t i = FList->FindColumnInfo(t, 0, true);
    const TFileListViewColumnInfo c = FList->ColumnInfos()[static_cast<size_t>(i)];
    FList->SetColumnInfo(i, c.Caption, c.Width, c.FetchID, c.Alignment, c.EditType, c.FormatType, c.EditItems, true,
                         c.Visible);
  }
  FList->SetVisibleColumns({flvColName, flvColSize, flvColAudioArtist, flvColAudioDuration, flvColVideoWidth,
                            flvColImageWidth, flvColDocumentTitle, flvColTextLineCount, flvColCheckSumMD5});

  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(buttons, 0, wxALL, 8);
  sizer->Add(FList, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
  root->SetSizer(sizer);

  // The pages live hidden in the main window until the settings window
  // takes them in.
  FPage = new TSettingsContainerSpr(root);
  FPage->Hide();
  DeclarePage();
  FSavePage = new TSaveSettingsContainerSpr(root);
  FSavePage->Hide();
  FSavePage->SettingsSection = "output";

  // Registered before InitProgram, so the start settings reach them.
  TSettingsObj& s = vp.Settings();
  s.RegisterSettingsContainer(FPage);
  s.RegisterSettingsContainer(FSavePage);
  s.RegisterComponent(FList, "filelist");

  FSettingsButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { FVP->Settings().ShowSettingsWindow(SOTabSave); });
  FFolderButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    TDirSelectDialogSpr dialog(true);
    if (dialog.Execute()) FList->AddFolder(dialog.SelectedDir());
  });

  SetClientSize(FromDIP(wxSize(900, 500)));
  vp.InitProgram();
  LanguageChanged(vp.Language());
}

TExampleFrame::~TExampleFrame() {
  // The settings object goes with VP; the containers are told first.
  TSettingsObj& s = FVP->Settings();
  s.UnregisterSettingsContainer(FPage);
  s.UnregisterSettingsContainer(FSavePage);
}

void TExampleFrame::DeclarePage() {
  const int32_t tab = FPage->AddTab("General", 26, "general", scTabTypeLabel, true, true);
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
  const int32_t items = FPage->AddItemList({{1, "fast", -1, "Fast"}, {2, "full", -1, "Full"}});
  ChoiceID = add(sct::IDComboLabel, "mode", "fast", 1, -1);
  FPage->Decl(ChoiceID).ItemListIndex = items;
  NumberID = add(sct::NumberLabel, "limit", "0", 0, -1);
  FPage->Decl(NumberID).NumbersA = {0, 100000, 1000};
  LargeNumberID = add(sct::NumberLabel, "bytes", "0", 0, -1);
  FPage->Decl(LargeNumberID).NumbersA = {0, 2000000000, 1};
  OrderID = FPage->AddOrderedList(tab, "order", {"name", "size", "date"}, {"Name", "Size", "Date"});
  FolderID = add(sct::Folder, "target", "", 0, -1);
}

// The page's caption is the program's own; it follows the language here.
void TExampleFrame::LanguageChanged(int32_t) { FPage->Caption = SprText(26); }
