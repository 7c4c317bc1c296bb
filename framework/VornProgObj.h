// The framework's application object: the program's identity and start-up
// switches, the start-up sequence, the command line, the shared menus, the
// tray icon, the splash screen, window-size memory and web links.
//
// The main window holds one instance (component "VP") and calls InitProgram
// once from its creation code, after it has registered its settings (the
// registration and read API is inherited from TVornProgObjSettings).
//
// What comes before InitProgram, in the main window's creation code:
// - the identity (SetProgID, SetProgName, SetProgFileExtSettings...) and the
//   start-up switches;
// - the settings pages (Settings().RegisterSettingsContainer) and file lists
//   (Settings().RegisterComponent), so that the start settings reach them;
// - the program's own handlers: OnSettingsLoad/OnSettingsSave (its own
//   saves, which run with every settings save, the exit's included),
//   ExitSaveText and AskCloseAnyway, and RegisterMenu for a designed menu;
// - the main window's own wxEVT_CLOSE_WINDOW handler: InitProgram binds the
//   object's, which runs first (the later-bound handler runs first), so the
//   window's own handler runs after the exit save and only when the close
//   goes on.
// The application object is a TVornApp (framework/VornApp.h).
//
// Menus: wx menu items have no component names, so the object keeps its own
// name map. A program that designs one of the shared menus itself (the
// colour picker designs an empty "m_settings") registers it with RegisterMenu
// before InitProgram; the object fills it in place.
//
// Ending at once: when InitProgram returns False the main window must not be
// shown (ShowMainForm() is False) and the application ends its event loop as
// soon as it runs (ApplicationTerminated() is True).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/image.h>

#include "core/QelArrayObjects.h"
#include "core/QelBasic.h"
#include "framework/CommandLine.h"
#include "framework/ScreenScale.h"  // KeepWindowOnScreen was declared here
#include "framework/VornProgObjSettings.h"
#include "framework/WebLinks.h"
#include "framework/WindowSize.h"

class wxFrame;
class wxWindow;
class wxMenu;
class wxMenuItem;
class wxMenuBar;
class wxCloseEvent;
class wxShowEvent;
class wxCommandEvent;
class wxIconizeEvent;
class wxMouseEvent;
class wxTimer;
class wxTimerEvent;
class TInfoDialogObj;
class TInstanceManager;
class TVornTrayIcon;

class TVornProgObj;
struct TScreenInfo;

// Frees the info dialog object (its type is complete only in one unit).
struct TInfoDialogObjDeleter {
  void operator()(TInfoDialogObj* AObj) const;
};

using TWindowSizeLoadOrSaveNotification =
    std::function<void(const std::string& APreferredSection, TConfigSaver& ASettings)>;
using TProgObjOpenFilesNotification = std::function<void(const TStrArray& AFiles, const TStrArray& AFolders)>;
using TProgObjBatchProcessProc = std::function<void(const TStrArray& AFiles, const TStrArray& AFolders,
                                                    const TStrArray& AParameters, TKeyValueArrayObj& AKeyValues)>;
using TProgObjNewInstanceProc = std::function<void(const TStrArray& AParams, bool ABatchProcess)>;

// What the object asks of the desktop. Every member has a working default;
// tests replace single members.
struct TVornProgObjPlatform {
  // Opens an address in the desktop's web browser (never through a shell).
  std::function<void(const std::string& AURL)> OpenURL;
  // Pixels per inch of the screen (0 when unknown).
  std::function<int32_t()> ScreenPPI;
  // Size of the whole screen in pixels and the number of monitors.
  std::function<void(int32_t& AWidth, int32_t& AHeight, int32_t& AMonitorCount)> ScreenMetrics;
  // A warning message box with one OK button.
  std::function<void(const std::string& ACaption, const std::string& AText)> ShowWarning;
  // Environment variables (LC_ALL, LC_MESSAGES, LANG); empty when unset.
  std::function<std::string(const std::string& AName)> GetEnv;
  std::function<void(int32_t AMilliseconds)> Sleep;
  // Ends the application's event loop as soon as it runs.
  std::function<void()> TerminateApplication;
};

class TVornProgObj : public TVornProgObjSettings {
 public:
  // AOwner: the main window; every window operation does nothing without it.
  // It also installs the settings window on its settings object (Settings()),
  // with AOwner as parent; the program does not call InstallSettingsWindow.
  explicit TVornProgObj(wxWindow* AOwner);
  ~TVornProgObj() override;
  TVornProgObj(const TVornProgObj&) = delete;
  TVornProgObj& operator=(const TVornProgObj&) = delete;

  TVornProgObjPlatform Platform;

  // ---- Identity ----
  const std::string& ProgID() const { return FProgID; }
  void SetProgID(const std::string& AValue) { FProgID = AValue; }
  const std::string& ProgName() const { return FProgName; }
  void SetProgName(const std::string& AValue);  // forwarded
  const std::string& ProgNameDE() const { return FProgNameDE; }
  void SetProgNameDE(const std::string& AValue) { FProgNameDE = AValue; }
  const std::string& ProgWebsiteEN() const { return FProgWebsites.EN; }
  void SetProgWebsiteEN(const std::string& AValue) { FProgWebsites.EN = AValue; }
  const std::string& ProgWebsiteDE() const { return FProgWebsites.DE; }
  void SetProgWebsiteDE(const std::string& AValue) { FProgWebsites.DE = AValue; }
  const std::string& ProgWebsiteES() const { return FProgWebsites.ES; }
  void SetProgWebsiteES(const std::string& AValue) { FProgWebsites.ES = AValue; }
  const std::string& ProgWebsiteFR() const { return FProgWebsites.FR; }
  void SetProgWebsiteFR(const std::string& AValue) { FProgWebsites.FR = AValue; }
  const std::string& ProgYear() const { return FProgYear; }
  void SetProgYear(const std::string& AValue) { FProgYear = AValue; }
  const std::string& ProgCompilationDate() const { return FProgCompilationDate; }
  std::string ProgCompilationYear() const;
  std::string ProgVersion() const;
  std::string GetProgVersionAsYYMMDD() const;
  const std::string& ProgFileExtSettings() const { return FProgFileExtSettings; }
  void SetProgFileExtSettings(const std::string& AValue);  // forwarded
  const TStrArray& FileExtensions() const { return FFileExtensions; }
  void SetFileExtensions(const TStrArray& AValue);  // forwarded
  bool FileExtensionSettings() const { return FFileExtensionSettings; }
  void SetFileExtensionSettings(bool AValue);  // forwarded
  const TStrArray& InfoThanks() const { return FInfoThanks; }
  void SetInfoThanks(const TStrArray& AValue);  // passed to the info dialog
  // Where the maker's pages live; settings, so a build may point elsewhere.
  const TWebLinkSites& WebSites() const { return FWebSites; }
  void SetWebSites(const TWebLinkSites& AValue);  // also the info dialog's

  // ---- Language and text encoding ----
  int32_t Language() const { return FLanguage; }
  TLanguageSet Languages() const { return FLanguages; }
  void SetLanguages(TLanguageSet AValue);  // forwarded
  int32_t CodePage() const { return FCodePage; }
  bool CodePageWriteBOM() const { return FCodePageWriteBOM; }

  // ---- Start-up switches ----
  bool AllowMultipleInstances() const { return FAllowMultipleInstances; }
  void SetAllowMultipleInstances(bool AValue) { FAllowMultipleInstances = AValue; }
  bool EnableParameterHide() const { return FEnableParameterHide; }
  void SetEnableParameterHide(bool AValue) { FEnableParameterHide = AValue; }
  bool EnableParameterTray() const { return FEnableParameterTray; }
  void SetEnableParameterTray(bool AValue);  // forwarded
  bool EnableBatchProcessor() const { return FEnableBatchProcessor; }
  void SetEnableBatchProcessor(bool AValue) { FEnableBatchProcessor = AValue; }
  bool EnableAutoMaximizeIfProgIsTooBigForScreen() const { return FEnableAutoMaximize; }
  void SetEnableAutoMaximizeIfProgIsTooBigForScreen(bool AValue) { FEnableAutoMaximize = AValue; }
  bool ShowWarningIfAppIsNotExtracted() const { return FShowWarningIfAppIsNotExtracted; }
  void SetShowWarningIfAppIsNotExtracted(bool AValue) { FShowWarningIfAppIsNotExtracted = AValue; }
  bool SplashScreenAutoShow() const { return FSplashScreenAutoShow; }
  void SetSplashScreenAutoShow(bool AValue) { FSplashScreenAutoShow = AValue; }
  int32_t SplashScreenDuration() const { return FSplashScreenDuration; }
  void SetSplashScreenDuration(int32_t AValue) { FSplashScreenDuration = AValue; }
  // Pictures: a picture "holds a graphic" when it IsOk().
  const wxImage& ImgSplashScreenEN() const { return FImgSplashScreenEN; }
  void SetImgSplashScreenEN(const wxImage& AValue);
  const wxImage& ImgSplashScreenDE() const { return FImgSplashScreenDE; }
  void SetImgSplashScreenDE(const wxImage& AValue);
  const wxImage& ImgHeaderEN() const { return FImgHeaderEN; }
  void SetImgHeaderEN(const wxImage& AValue);
  const wxImage& ImgHeaderDE() const { return FImgHeaderDE; }
  void SetImgHeaderDE(const wxImage& AValue);
  bool BatchMode() const { return FBatchMode; }
  bool BatchLoadStartSettingsInBatchMode() const { return FBatchLoadStartSettingsInBatchMode; }
  void SetBatchLoadStartSettingsInBatchMode(bool AValue) { FBatchLoadStartSettingsInBatchMode = AValue; }
  bool InstanceWillBeClosed() const { return FInstanceWillBeClosed; }

  // ---- Menus and tray ----
  bool MenuSettings() const { return FMenuSettings; }
  void SetMenuSettings(bool AValue) { FMenuSettings = AValue; }
  bool MenuSettingsShowReset() const { return FMenuSettingsShowReset; }
  void SetMenuSettingsShowReset(bool AValue) { FMenuSettingsShowReset = AValue; }
  bool MenuSoftware() const { return FMenuSoftware; }
  void SetMenuSoftware(bool AValue) { FMenuSoftware = AValue; }
  bool MenuInfo() const { return FMenuInfo; }
  void SetMenuInfo(bool AValue) { FMenuInfo = AValue; }
  bool TrayIconAlwaysVisible() const { return FTrayIconAlwaysVisible; }
  void SetTrayIconAlwaysVisible(bool AValue) { FTrayIconAlwaysVisible = AValue; }
  bool TrayMinimizeToTrayIcon() const { return FTrayMinimizeToTrayIcon; }
  void SetTrayMinimizeToTrayIcon(bool AValue) { FTrayMinimizeToTrayIcon = AValue; }
  bool TrayCloseToTrayIcon() const { return FTrayCloseToTrayIcon; }
  void SetTrayCloseToTrayIcon(bool AValue) { FTrayCloseToTrayIcon = AValue; }

  // ---- Settings switches ----
  bool SettingsAutoSaveOnExit() const { return FSettingsAutoSaveOnExit; }
  void SetSettingsAutoSaveOnExit(bool AValue);  // forwarded
  bool SettingsSaveToAppDir() const { return FSettingsSaveToAppDir; }
  void SetSettingsSaveToAppDir(bool AValue);  // forwarded
  bool SettingsSaveWindowSize() const { return FSettingsSaveWindowSize; }
  void SetSettingsSaveWindowSize(bool AValue);  // forwarded
  bool SettingsSaveNoDefaultValues() const { return FSettingsSaveNoDefaultValues; }
  void SetSettingsSaveNoDefaultValues(bool AValue);  // forwarded
  bool SettingsLoadDefaultValueIfNoKey() const { return FSettingsLoadDefaultValueIfNoKey; }
  void SetSettingsLoadDefaultValueIfNoKey(bool AValue);  // forwarded
  bool SettingsTabCodePage() const { return FSettingsTabCodePage; }
  void SetSettingsTabCodePage(bool AValue);  // forwarded
  bool SettingsTabLanguage() const { return FSettingsTabLanguage; }
  void SetSettingsTabLanguage(bool AValue);  // forwarded
  bool SettingsTabSaveSettings() const { return FSettingsTabSaveSettings; }
  void SetSettingsTabSaveSettings(bool AValue);  // forwarded
  bool SettingsTabFileAssociations() const { return FSettingsTabFileAssociations; }
  void SetSettingsTabFileAssociations(bool AValue) { FSettingsTabFileAssociations = AValue; }
  bool SettingsTabContextMenu() const { return FSettingsTabContextMenu; }
  void SetSettingsTabContextMenu(bool AValue) { FSettingsTabContextMenu = AValue; }
  bool SettingsTabProgramShortCut() const { return FSettingsTabProgramShortCut; }
  void SetSettingsTabProgramShortCut(bool AValue) { FSettingsTabProgramShortCut = AValue; }
  bool SettingsTabAutoStart() const { return FSettingsTabAutoStart; }
  void SetSettingsTabAutoStart(bool AValue) { FSettingsTabAutoStart = AValue; }
  TColor ColorLinks() const { return FColorLinks; }
  void SetColorLinks(TColor AValue) { FColorLinks = AValue; }

  // ---- Events ----
  // Raised by a whole language switch (SettingsLanguageChange, which picking
  // a language on the settings window runs) after the settings object's
  // language pass (the catalogue, the registered pages and lists, the open
  // settings window) and the shared menus; captions the handler gives the
  // registered pages reach the window's tabs at once. Settings().SetLanguage
  // alone does not raise it.
  TLanguageChangeNotification OnLanguageChange;
  TCodePageChangeNotification OnCodePageChange;
  TTabCustomControlChangeNotification OnSettingsCustomInputChange;
  // Settings load, save and reset reach the program last: the registered
  // options, settings containers (pages) and components (file lists) of
  // Settings() come first, in that order, then the window size, then these
  // events; a handler reads its pages and lists already loaded and may
  // overwrite what they wrote. Register pages and lists before InitProgram,
  // which loads the start settings.
  // OnSettingsLoad runs at every start, in InitProgram, whether or not the
  // start settings file exists or could be read (then with an empty
  // document), and again with every settings file loaded later (a profile).
  // OnSettingsSave runs with every settings save: the exit's save, which
  // runs only while the user's "save at exit" switch is on, and a save the
  // user asks for. A program's own files written here follow that switch;
  // data that must not (a document, a list the user made) is saved when it
  // changes. Write own files with WriteFileAtomic (core/QelBasic.h), which
  // replaces a file only once its new content is whole on disk.
  TSettingsLoadOrSaveNotification OnSettingsLoad;
  TSettingsLoadOrSaveNotification OnSettingsSave;
  // A reset (the settings menu's Reset Settings, Settings().ResetSettings)
  // raises OnSettingsReset and nothing else: no OnSettingsLoad, no
  // OnSettingsCustomInputChange, no OnCodePageChange, no OnLanguageChange.
  // The options, pages and lists hold their defaults when it comes, so a
  // program that keeps copies of their values reads them again here.
  TSettingsObjChangeNotification OnSettingsReset;
  TSettingsButtonClickNotification OnSettingsButtonClick;
  TWindowSizeLoadOrSaveNotification OnWindowSizeLoad;
  TWindowSizeLoadOrSaveNotification OnWindowSizeSave;
  TProgObjOpenFilesNotification OnOpenFiles;
  TProgObjBatchProcessProc OnBatchProcess;
  TProgObjNewInstanceProc OnNewInstance;

  // ---- Owned parts ----
  wxFrame* OwnerForm() const { return FOwnerForm; }
  TSettingsObj& Settings() { return SettingsObj(); }
  TInfoDialogObj& InfoDialog() { return *FInfoDialog; }
  const TKeyValueArrayObj& BatchDefaults() const { return FBatchDefaults; }
  // Batch targets of a program that processes files; not owned.
  TBatchFileListTarget* BatchFileList = nullptr;
  TBatchSaveTarget* BatchSaveSettings = nullptr;
  const std::string& BatchActions() const { return FBatchActions; }
  TInstanceManager* InstanceManager() const { return FInstanceManager.get(); }
  TVornTrayIcon* TrayIcon() const { return FTrayIcon.get(); }
  bool TrayIconCreated() const { return FTrayIconCreated; }
  bool Initialized() const { return FInitialized; }
  bool WindowSizeLoaded() const { return FWindowSizeLoaded; }
  // False once start-up decided the main window stays hidden.
  bool ShowMainForm() const { return FShowMainForm; }
  bool ApplicationTerminated() const { return FApplicationTerminated; }
  // The message of an exception the batch handler raised; empty when none.
  const std::string& BatchError() const { return FBatchError; }
  // The menus read right to left (the language is written that way).
  bool FormRightToLeft() const { return FFormRightToLeft; }

  // ---- Start-up ----
  bool InitProgram();
  void DetectInitialLanguage();
  void UpdateTitle();
  void AutoShowSplashScreen();
  // The main window's title: the program's name, " - " and the maker's name.
  std::string TitleText() const;

  // ---- Settings files ----
  using TVornProgObjSettings::GetSettingsFilePaths;
  // The file in every settings folder, per-user folder first; only
  // existing files when AOnlyExisting.
  TStrArray GetSettingsFilePaths(const std::string& AFileName, bool AOnlyExisting) const;

  // ---- Command line ----
  void HandleParameters(const TStrArray& AArguments, bool ABatchMode);

  // ---- Language ----
  void ApplyLanguage(int32_t ALanguage);
  // The German, Spanish or French text for those languages, else the English.
  std::string TextByLanguage(const std::string& AEnglish, const std::string& AGerman, const std::string& ASpanish,
                             const std::string& AFrench) const;

  // ---- Menus and tray ----
  // Makes a designed menu (top-level, e.g. "m_settings") or menu item known
  // by its name; call before InitProgram.
  void RegisterMenu(const std::string& AName, wxMenu* AMenu);
  void RegisterMenuItem(const std::string& AName, wxMenuItem* AItem);
  wxMenu* FindMenu(const std::string& AName) const;
  wxMenuItem* FindMenuItem(const std::string& AName) const;
  // The names of the items of a registered menu, in menu order; "" for an
  // item without a name.
  TStrArray MenuItemNames(const std::string& AMenuName) const;
  void BuildMainMenu();
  void BuildProfilesMenu();
  void CreateTrayIcon();
  void AutoMaximizeIfTooBig();
  // Fits the main window into its work area (FitToWorkArea), the size the
  // start settings gave it counting as needed.
  void KeepOwnerFormOnScreen();
  void MinimizeToTray();
  void TrayOpenClick();
  // Closes the program from the tray; a close that is refused (the user
  // went back) leaves the close box going to the tray as before.
  void TrayExitClick();
  // ---- The end of the program ----
  // Closing the owner form saves the settings (with automatic saving on) and
  // everything registered to save with them; when a file was not written
  // the user is told before the window goes: by the question AskCloseAnyway
  // where the program gives one (No keeps the program open), else by an
  // error message with the first paragraph of the text. Where no one is
  // there to answer (Unattended) the first paragraph goes to standard
  // error and the close goes on.
  //
  // An ending signal (SIGTERM, SIGHUP, SIGINT) ends every modal window as
  // if cancelled and then closes the owner form as above, unattended; when
  // the display goes away, the saves that need none run with no window
  // touched (a program's save handlers must then not use the display).
  // Both are active from InitProgram on.
  //
  // What the settings save of the last close of the owner form wrote
  // (Saved false when it saved nothing).
  const TSettingsSaveResult& ExitSave() const { return FExitSave; }
  // The text saying what the exit save could not write; its first paragraph
  // says what failed, the rest may ask whether to close anyway. Unset: the
  // framework's own (what was saved, and each file that was not).
  std::function<std::string(const TSettingsSaveResult& ASaved)> ExitSaveText;
  // Asks ACaption/AText as a Yes/No question; true closes anyway. Unset: no
  // question, the close goes on after the message.
  std::function<bool(const std::string& ACaption, const std::string& AText)> AskCloseAnyway;
  // True once the program is being ended by a signal or has lost its
  // display: messages go to standard error.
  bool Unattended() const;
  // Closes the owner form as the window manager's close does, with the
  // saves, where no one is there to answer.
  void CloseUnattended();
  // The display has gone: the exit saves that need none, failures to
  // standard error.
  void SaveWithoutDisplay();
  // The owner form's close went through and it goes at the next idle: its
  // exit saves are made, once.
  bool ClosedAlready() const;
  static std::string DefaultExitSaveText(const TSettingsSaveResult& ASaved);

  // ---- Window size and web links ----
  void SaveWindowSize(TConfigSaver& ASettings);
  void LoadWindowSize(TConfigSaver& ASettings);
  std::string GetWebLink(int32_t AId) const;
  std::string GetReferralTag(const std::string& ASource) const;
  void OpenWebLink(const std::string& AAddress, const std::string& ASource);
  // Opens the caption of a menu item (the part before " - "); any other
  // sender does nothing.
  void OpenMenuCaptionLink(wxObject* ASender);
  // A label of the program becomes a link to the donation page.
  void RegisterLinkLabel(wxWindow* ALabel);
  void LinkLabelClick();

  // ---- Single instance ----
  void InstanceParamsReceived(const TStrArray& AParams, bool ABatchProcess);
  void InstanceActivate();

  // ---- Relays from the settings object ----
  // Switches the program's language whole: the settings object's pass
  // (catalogue, registered pages and lists, open settings window), the
  // shared menus, link labels and title, then OnLanguageChange. Picking a
  // language on the settings window runs it; a program with a language
  // switch of its own calls it (not Settings().SetLanguage).
  void SettingsLanguageChange(int32_t ALanguage);
  void SettingsCodePageChange(int32_t ACodePage, bool AWriteBOM);
  void SettingsSaveOptionsChange();
  void SettingsProfilesChange();
  void SettingsCustomControlChange(int32_t AControlID, const std::string& ANewValue, int32_t ANewValueInt);
  void SettingsButtonClick(int32_t AControlID);
  void SettingsLoad(TConfigSaver& ASettings);
  void SettingsSave(TConfigSaver& ASettings);
  void SettingsReset(TSettingsObj* ASender);
  // The info dialog's request for its header picture.
  void FetchHeaderImage(int32_t ALanguage, wxImage& AHeaderImage) const;

 private:
  struct TMenuAction {
    enum Kind { Settings, Info, Link, Profile, Reset, TrayOpen, TrayExit } What;
    int32_t Tag = 0;
  };
  void DoFormCloseQuery(wxCloseEvent& AEvent);
  // Tells what the exit save could not write; false when the user chose to
  // go back (only where AMayGoBack).
  bool TellExitSave(bool AMayGoBack);
  void DoFormShow(wxShowEvent& AEvent);
  void DoFormIconize(wxIconizeEvent& AEvent);
  void DoMenuCommand(wxCommandEvent& AEvent);
  void DoFormIdle(wxIdleEvent& AEvent);
  void DoInstanceTimer(wxTimerEvent& AEvent);
  void DoLinkLabelClick(wxMouseEvent& AEvent);
  int32_t ScreenPPI() const;
  TScreenInfo Screen() const;
  void RemoveProfileItems(wxMenu* AMenu);
  wxMenuItem* AppendMenuItem(wxMenu* AMenu, const std::string& AName, const std::string& ACaption,
                             TMenuAction AAction, const std::string& AShortcut = {});
  void SetMenuCaption(const std::string& AName, const std::string& ACaption);
  void PushPropertiesToInfoDialog();

  wxFrame* FOwnerForm = nullptr;
  wxMenuBar* FMainMenu = nullptr;
  std::unique_ptr<TInfoDialogObj, TInfoDialogObjDeleter> FInfoDialog;
  std::unique_ptr<TInstanceManager> FInstanceManager;
  std::unique_ptr<wxTimer> FInstanceTimer;
  std::unique_ptr<TVornTrayIcon> FTrayIcon;
  std::map<std::string, wxMenu*> FMenus;
  std::map<std::string, wxMenuItem*> FMenuItems;
  std::map<int32_t, TMenuAction> FMenuActions;
  std::map<std::string, std::string> FMenuShortcuts;
  TStrArray FProfileNames;
  bool FMenuCommandBound = false;
  std::vector<wxWindow*> FLinkLabels;
  TKeyValueArrayObj FBatchDefaults;
  std::string FBatchActions;

  std::string FProgID = "XX";
  std::string FProgName = "ProgName";
  std::string FProgNameDE;
  TProgWebsites FProgWebsites;
  TWebLinkSites FWebSites;
  std::string FProgYear = "2008";
  std::string FProgCompilationDate = "2023/06/13";
  std::string FProgFileExtSettings = "cfg";
  TStrArray FFileExtensions;
  bool FFileExtensionSettings = true;
  TStrArray FInfoThanks;
  int32_t FLanguage = 0;
  TLanguageSet FLanguages{langEN, langDE};
  int32_t FCodePage = 65001;
  bool FCodePageWriteBOM = false;
  bool FAllowMultipleInstances = true;
  bool FEnableParameterHide = false;
  bool FEnableParameterTray = false;
  bool FEnableBatchProcessor = false;
  bool FEnableAutoMaximize = true;
  bool FShowWarningIfAppIsNotExtracted = true;
  bool FSplashScreenAutoShow = true;
  int32_t FSplashScreenDuration = 2500;
  wxImage FImgSplashScreenEN, FImgSplashScreenDE, FImgHeaderEN, FImgHeaderDE;
  bool FBatchMode = false;
  bool FBatchLoadStartSettingsInBatchMode = false;
  bool FInstanceWillBeClosed = false;
  bool FMenuSettings = true;
  bool FMenuSettingsShowReset = true;
  bool FMenuSoftware = true;
  bool FMenuInfo = true;
  bool FTrayIconAlwaysVisible = false;
  bool FTrayMinimizeToTrayIcon = false;
  bool FTrayCloseToTrayIcon = false;
  bool FSettingsAutoSaveOnExit = false;
  bool FSettingsSaveToAppDir = false;
  bool FSettingsSaveWindowSize = true;
  bool FSettingsSaveNoDefaultValues = true;
  bool FSettingsLoadDefaultValueIfNoKey = true;
  bool FSettingsTabCodePage = false;
  bool FSettingsTabLanguage = true;
  bool FSettingsTabSaveSettings = true;
  bool FSettingsTabFileAssociations = true;
  bool FSettingsTabContextMenu = false;
  bool FSettingsTabProgramShortCut = false;
  bool FSettingsTabAutoStart = false;
  TColor FColorLinks = 0xB57254;

  bool FTrayIconCreated = false;
  bool FExitRequested = false;
  TSettingsSaveResult FExitSave;
  bool FSettingsLoadRaised = false;  // a settings load reached the program
  // A close that made the exit saves was passed on to the form's own.
  bool FCloseWentThrough = false;
  bool FInitialized = false;
  bool FWindowSizeLoaded = false;
  // The client size the start settings asked for; applied again once the
  // menu bar is in place, which takes its height out of the window.
  int FStartClientWidth = 0, FStartClientHeight = 0;
  bool FStartSizeSettled = false;  // the stored size applied again once shown
  bool FShowMainForm = true;
  bool FApplicationTerminated = false;
  bool FFormRightToLeft = false;
  std::string FBatchError;
};
