#include "framework/VornProgObj.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>

#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>

#include "controls/MirrorPanels.h"
#include "framework/QelControlHelpers.h"
#include "framework/QelInstanceManager.h"
#include "framework/QelSplashScreen.h"
#include "framework/MessageBox.h"
#include "framework/ModalFocus.h"
#include "framework/WebBrowser.h"
#include "framework/ProgramEnd.h"
#include "framework/ScreenScale.h"
#include "framework/SettingsWindow.h"
#include "framework/SharedMenus.h"
#include "framework/TrayIcon.h"
#include "framework/VornProgObjCore.h"
#include "framework/VornProgObjInfo.h"
#include "lang/SprResGlobal.h"

namespace {

constexpr int32_t kInstancePollMs = 250;

std::string FromWx(const wxString& AText) { return AText.utf8_string(); }
wxString ToWx(const std::string& AText) { return wxString::FromUTF8(AText); }

// Suspends the owner form's layout and repainting for the lifetime of the
// guard, also when a step throws.
class TFreezeGuard {
 public:
  explicit TFreezeGuard(wxWindow* AWindow) : FWindow(AWindow) {
    if (FWindow) FWindow->Freeze();
  }
  ~TFreezeGuard() {
    if (FWindow && FWindow->IsFrozen()) FWindow->Thaw();
  }
  TFreezeGuard(const TFreezeGuard&) = delete;
  TFreezeGuard& operator=(const TFreezeGuard&) = delete;

 private:
  wxWindow* FWindow;
};

}  // namespace

TVornProgObj::TVornProgObj(wxWindow* AOwner) {
  FOwnerForm = wxDynamicCast(AOwner, wxFrame);
  Platform.OpenURL = [](const std::string& AURL) { OpenInWebBrowser(AURL); };
  Platform.ScreenPPI = [] { return static_cast<int32_t>(std::lround(ScreenPixelsPerInch())); };
  Platform.ScreenMetrics = [](int32_t& AWidth, int32_t& AHeight, int32_t& AMonitorCount) {
    const wxSize s = wxGetDisplaySize();
    AWidth = s.GetWidth();
    AHeight = s.GetHeight();
    AMonitorCount = static_cast<int32_t>(wxDisplay::GetCount());
  };
  Platform.ShowWarning = [this](const std::string& ACaption, const std::string& AText) {
    ShowMessageBox(FOwnerForm, ACaption, AText, mbWarning);
  };
  Platform.GetEnv = [](const std::string& AName) {
    const char* v = std::getenv(AName.c_str());
    return v ? std::string(v) : std::string();
  };
  Platform.Sleep = [](int32_t AMilliseconds) { wxMilliSleep(static_cast<unsigned long>(AMilliseconds)); };
  Platform.TerminateApplication = [] {
    if (wxTheApp) wxTheApp->CallAfter([] { wxTheApp->ExitMainLoop(); });
  };

  TSettingsObj& s = SettingsObj();
  s.OnLanguageChange = [this](int32_t L) { SettingsLanguageChange(L); };
  s.OnCodePageChange = [this](int32_t C, bool B) { SettingsCodePageChange(C, B); };
  s.OnSaveSettingsChange = [this](TSettingsObj*) { SettingsSaveOptionsChange(); };
  s.OnProfilesChange = [this](TSettingsObj*) { SettingsProfilesChange(); };
  s.OnCustomControlChange = [this](int32_t AID, const std::string& AText, int32_t AInt) {
    SettingsCustomControlChange(AID, AText, AInt);
  };
  s.OnLoadSettings = [this](TConfigSaver& ADoc) { SettingsLoad(ADoc); };
  s.OnSaveSettings = [this](TConfigSaver& ADoc) { SettingsSave(ADoc); };
  s.OnResetSettings = [this](TSettingsObj* ASender) { SettingsReset(ASender); };
  s.OnButtonClick = [this](int32_t AID) { SettingsButtonClick(AID); };
  InstallSettingsWindow(s, FOwnerForm);

  FInfoDialog = CreateInfoDialogObj();
  InfoDialogSetOwnerWindow(*FInfoDialog, FOwnerForm);
  InfoDialogSetHeaderImageFetcher(*FInfoDialog, [this](int32_t ALanguage, wxImage& AImage) {
    FetchHeaderImage(ALanguage, AImage);
  });
  OnHelpTextsChange = [this](const TIntArray& AIDs) { InfoDialogSetHelpTexts(*FInfoDialog, AIDs); };
  InfoDialogSetSites(*FInfoDialog, FWebSites);

  FillBatchDefaults(FBatchDefaults);
  LoadLanguageTexts(0);
}

TVornProgObj::~TVornProgObj() {
  // Going with the main window after its close: the program is ending, and
  // a display lost before the process has ended must not make it a failure.
  if (FCloseWentThrough)
    HoldProgramEnd(this);
  else
    UnregisterProgramEnd(this);
  // The menus and labels belong to the form; only our hooks go.
  if (FOwnerForm) {
    FOwnerForm->Unbind(wxEVT_CLOSE_WINDOW, &TVornProgObj::DoFormCloseQuery, this);
    FOwnerForm->Unbind(wxEVT_SHOW, &TVornProgObj::DoFormShow, this);
    FOwnerForm->Unbind(wxEVT_ICONIZE, &TVornProgObj::DoFormIconize, this);
    FOwnerForm->Unbind(wxEVT_MENU, &TVornProgObj::DoMenuCommand, this);
    FOwnerForm->Unbind(wxEVT_IDLE, &TVornProgObj::DoFormIdle, this);
    if (FInstanceTimer)
      FOwnerForm->Unbind(wxEVT_TIMER, &TVornProgObj::DoInstanceTimer, this, FInstanceTimer->GetId());
  }
  for (wxWindow* l : FLinkLabels) l->Unbind(wxEVT_LEFT_UP, &TVornProgObj::DoLinkLabelClick, this);
  if (FInstanceTimer) FInstanceTimer->Stop();
}

// ---------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------

void TVornProgObj::SetProgName(const std::string& AValue) {
  if (AValue == FProgName) return;
  FProgName = AValue;
  SettingsObj().SetProgName(AValue);
}

void TVornProgObj::SetProgFileExtSettings(const std::string& AValue) {
  if (AValue == FProgFileExtSettings) return;
  FProgFileExtSettings = AValue;
  SettingsObj().SetProgFileExtSettings(AValue);
}

void TVornProgObj::SetFileExtensions(const TStrArray& AValue) {
  FFileExtensions = AValue;
  SettingsObj().SetFileExtensions(AValue);
}

void TVornProgObj::SetFileExtensionSettings(bool AValue) {
  if (AValue == FFileExtensionSettings) return;
  FFileExtensionSettings = AValue;
  SettingsObj().SetFileExtensionSettings(AValue);
}

void TVornProgObj::SetInfoThanks(const TStrArray& AValue) {
  FInfoThanks = AValue;
  InfoDialogSetInfoThanks(*FInfoDialog, AValue);
}

void TVornProgObj::SetWebSites(const TWebLinkSites& AValue) {
  FWebSites = AValue;
  InfoDialogSetSites(*FInfoDialog, AValue);
}

void TVornProgObj::SetLanguages(TLanguageSet AValue) {
  if (AValue == FLanguages) return;
  FLanguages = AValue;
  SettingsObj().SetLanguages(AValue);
}

void TVornProgObj::SetEnableParameterTray(bool AValue) {
  if (AValue == FEnableParameterTray) return;
  FEnableParameterTray = AValue;
  SettingsObj().SetEnableParameterTray(AValue);
}

void TVornProgObj::SetImgSplashScreenEN(const wxImage& AValue) {
  if (&AValue != &FImgSplashScreenEN) FImgSplashScreenEN = AValue.IsOk() ? AValue.Copy() : wxImage();
}
void TVornProgObj::SetImgSplashScreenDE(const wxImage& AValue) {
  if (&AValue != &FImgSplashScreenDE) FImgSplashScreenDE = AValue.IsOk() ? AValue.Copy() : wxImage();
}
void TVornProgObj::SetImgHeaderEN(const wxImage& AValue) {
  if (&AValue != &FImgHeaderEN) FImgHeaderEN = AValue.IsOk() ? AValue.Copy() : wxImage();
}
void TVornProgObj::SetImgHeaderDE(const wxImage& AValue) {
  if (&AValue != &FImgHeaderDE) FImgHeaderDE = AValue.IsOk() ? AValue.Copy() : wxImage();
}

void TVornProgObj::SetSettingsAutoSaveOnExit(bool AValue) {
  if (AValue == FSettingsAutoSaveOnExit) return;
  FSettingsAutoSaveOnExit = AValue;
  SettingsObj().SetAutoSaveOnExit(AValue);
}

void TVornProgObj::SetSettingsSaveToAppDir(bool AValue) {
  if (AValue == FSettingsSaveToAppDir) return;
  FSettingsSaveToAppDir = AValue;
  SettingsObj().SetSaveToAppDir(AValue);
}

void TVornProgObj::SetSettingsSaveWindowSize(bool AValue) {
  if (AValue == FSettingsSaveWindowSize) return;
  FSettingsSaveWindowSize = AValue;
  SettingsObj().SetSaveWindowSize(AValue);
}

void TVornProgObj::SetSettingsSaveNoDefaultValues(bool AValue) {
  if (AValue == FSettingsSaveNoDefaultValues) return;
  FSettingsSaveNoDefaultValues = AValue;
  SettingsObj().SetSaveNoDefaultValues(AValue);
}

void TVornProgObj::SetSettingsLoadDefaultValueIfNoKey(bool AValue) {
  if (AValue == FSettingsLoadDefaultValueIfNoKey) return;
  FSettingsLoadDefaultValueIfNoKey = AValue;
  SettingsObj().SetLoadDefaultValueIfNoKey(AValue);
}

void TVornProgObj::SetSettingsTabCodePage(bool AValue) {
  if (AValue == FSettingsTabCodePage) return;
  FSettingsTabCodePage = AValue;
  SettingsObj().SetTabCodePage(AValue);
}

void TVornProgObj::SetSettingsTabLanguage(bool AValue) {
  if (AValue == FSettingsTabLanguage) return;
  FSettingsTabLanguage = AValue;
  SettingsObj().SetTabLanguage(AValue);
}

void TVornProgObj::SetSettingsTabSaveSettings(bool AValue) {
  if (AValue == FSettingsTabSaveSettings) return;
  FSettingsTabSaveSettings = AValue;
  SettingsObj().SetTabSaveSettings(AValue);
}

std::string TVornProgObj::ProgCompilationYear() const { return CompilationYearOfDate(FProgCompilationDate); }
std::string TVornProgObj::ProgVersion() const { return VersionOfDate(FProgCompilationDate); }
std::string TVornProgObj::GetProgVersionAsYYMMDD() const { return VersionYYMMDDOfDate(FProgCompilationDate); }

std::string TVornProgObj::TextByLanguage(const std::string& AEnglish, const std::string& AGerman,
                                         const std::string& ASpanish, const std::string& AFrench) const {
  return TextForLanguage(FLanguage, AEnglish, AGerman, ASpanish, AFrench);
}

// ---------------------------------------------------------------------------
// Relays
// ---------------------------------------------------------------------------

void TVornProgObj::SettingsLanguageChange(int32_t ALanguage) {
  FLanguage = ALanguage;
  ApplyLanguage(ALanguage);
  if (OnLanguageChange) OnLanguageChange(ALanguage);
  // Access keys for the captions the handler and the language pass gave.
  if (FOwnerForm) SetMenuAccessKeys(FOwnerForm->GetMenuBar());
  // The captions the handler gave the registered pages reach the open
  // settings window's tabs.
  if (TSOWindow* w = SettingsWindowOf(SettingsObj())) w->CaptionContainerPages();
}

void TVornProgObj::SettingsCodePageChange(int32_t ACodePage, bool AWriteBOM) {
  FCodePage = ACodePage;
  FCodePageWriteBOM = AWriteBOM;
  if (OnCodePageChange) OnCodePageChange(ACodePage, AWriteBOM);
}

void TVornProgObj::SettingsSaveOptionsChange() {
  const TSettingsObj& s = SettingsObj();
  FSettingsSaveToAppDir = s.SaveToAppDir();
  FSettingsSaveWindowSize = s.SaveWindowSize();
  FSettingsAutoSaveOnExit = s.AutoSaveOnExit();
}

void TVornProgObj::SettingsProfilesChange() { BuildProfilesMenu(); }

void TVornProgObj::SettingsCustomControlChange(int32_t AControlID, const std::string& ANewValue,
                                               int32_t ANewValueInt) {
  if (OnSettingsCustomInputChange) OnSettingsCustomInputChange(AControlID, ANewValue, ANewValueInt);
}

void TVornProgObj::SettingsButtonClick(int32_t AControlID) {
  if (OnSettingsButtonClick) OnSettingsButtonClick(AControlID);
}

void TVornProgObj::SettingsLoad(TConfigSaver& ASettings) {
  FSettingsLoadRaised = true;
  if (FSettingsSaveWindowSize) LoadWindowSize(ASettings);
  if (OnSettingsLoad) OnSettingsLoad(ASettings);
}

void TVornProgObj::SettingsSave(TConfigSaver& ASettings) {
  if (FSettingsSaveWindowSize) SaveWindowSize(ASettings);
  if (OnSettingsSave) OnSettingsSave(ASettings);
}

void TVornProgObj::SettingsReset(TSettingsObj* ASender) {
  if (OnSettingsReset) OnSettingsReset(ASender);
}

void TVornProgObj::FetchHeaderImage(int32_t ALanguage, wxImage& AHeaderImage) const {
  if (ALanguage == LANG_DE && FImgHeaderDE.IsOk())
    AHeaderImage = FImgHeaderDE.Copy();
  else if (FImgHeaderEN.IsOk())
    AHeaderImage = FImgHeaderEN.Copy();
}

// ---------------------------------------------------------------------------
// Owner-form hooks
// ---------------------------------------------------------------------------

bool TVornProgObj::ClosedAlready() const {
  return FOwnerForm && wxTheApp && wxTheApp->IsScheduledForDestruction(FOwnerForm);
}

void TVornProgObj::DoFormCloseQuery(wxCloseEvent& AEvent) {
  // A close that went through made the exit saves; the window only waits
  // for the next idle to go. A request meanwhile (an ending signal, the
  // program's own signal handler, the window manager) saves nothing again.
  if (ClosedAlready()) return;
  FExitSave = SettingsObj().SaveOnExit();
  if (FTrayCloseToTrayIcon && FTrayIconCreated && FOwnerForm && !FExitRequested && AEvent.CanVeto()) {
    AEvent.Veto();
    FOwnerForm->Hide();
    FTrayIcon->SetVisible(true);
    return;
  }
  // Only the save made by this close counts: without automatic saving
  // closing saves nothing, and a failure of an earlier save is old news.
  if (!FExitSave.Ok() && !TellExitSave(AEvent.CanVeto())) {
    AEvent.Veto();
    return;
  }
  FCloseWentThrough = true;
  AEvent.Skip();  // the form's own close handling
  // A close from outside the toolkit's events (a signal source of the
  // program's own) would otherwise wait for the next event to finish.
  wxWakeUpIdle();
}

std::string TVornProgObj::DefaultExitSaveText(const TSettingsSaveResult& ASaved) {
  std::string text = SprText(ASaved.SettingsWritten ? 853 : 157);
  for (const std::string& f : ASaved.FailedFiles) text += "\n" + f;
  for (const std::string& v : ASaved.UnstoredValues) text += "\n" + v;
  return text;
}

bool TVornProgObj::TellExitSave(bool AMayGoBack) {
  const std::string text = ExitSaveText ? ExitSaveText(FExitSave) : DefaultExitSaveText(FExitSave);
  const std::string caption = SprText(155);
  // Values not written as they are leave every file written: nothing more
  // is lost by closing, so there is nothing to ask.
  if (AMayGoBack && AskCloseAnyway && !Unattended() && !FExitSave.FailedFiles.empty()) {
    if (AskCloseAnyway(caption, text)) return true;
    // Gone back to keep what was not saved, unless the program was ended
    // while asking.
    if (!Unattended()) return false;
  }
  const std::string said = text.substr(0, text.find("\n\n"));
  if (Unattended())
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), said.c_str());
  else
    ShowMessageBox(FOwnerForm, caption, said, mbError);
  return true;
}

bool TVornProgObj::Unattended() const { return ProgramEnding(); }

void TVornProgObj::CloseUnattended() {
  // A close already under way (the program ended while its exit question
  // was open) finishes by itself.
  if (!FOwnerForm || FOwnerForm->IsBeingDeleted()) return;
  FOwnerForm->Close(true);
  wxWakeUpIdle();
}

void TVornProgObj::SaveWithoutDisplay() {
  if (ClosedAlready()) return;
  FExitSave = SettingsObj().SaveOnExit();
  if (!FExitSave.Ok()) TellExitSave(false);
}

void TVornProgObj::DoFormShow(wxShowEvent& AEvent) {
  SettingsObj().ApplyLayoutValuesIfEnabled();
  AEvent.Skip();
}

void TVornProgObj::DoFormIconize(wxIconizeEvent& AEvent) {
  AEvent.Skip();
  if (AEvent.IsIconized()) MinimizeToTray();
}

TStrArray TVornProgObj::GetSettingsFilePaths(const std::string& AFileName, bool AOnlyExisting) const {
  TStrArray r;
  TVornProgObjSettings::GetSettingsFilePaths(r, AFileName, AOnlyExisting);
  return r;
}

// ---------------------------------------------------------------------------
// Command line
// ---------------------------------------------------------------------------

void TVornProgObj::HandleParameters(const TStrArray& AArguments, bool ABatchMode) {
  TSortedParameters p = SortParameters(AArguments, FProgFileExtSettings, FBatchDefaults,
                                       [this](const std::string& AFile) {
                                         return SettingsObj().LoadSettings(CommandLineSettingsPath(AFile), false);
                                       });
  FBatchActions += p.Actions;
  if (ABatchMode) {
    ApplyBatchTargets(p, BatchFileList, BatchSaveSettings);
    if (OnBatchProcess && (!p.Files.empty() || !p.Folders.empty() || !p.Parameters.empty() || p.Values.Count() > 0)) {
      try {
        OnBatchProcess(p.Files, p.Folders, p.Parameters, p.Values);
      } catch (const std::exception& e) {
        // A failed batch run must not end as if it had succeeded.
        FBatchError = e.what();
      } catch (...) {
        FBatchError = "unknown error";
      }
    }
  } else if (OnOpenFiles && (!p.Files.empty() || !p.Folders.empty())) {
    OnOpenFiles(p.Files, p.Folders);
  }
}

// ---------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------

std::string TVornProgObj::TitleText() const {
  const std::string name = (FLanguage == LANG_DE && !FProgNameDE.empty()) ? FProgNameDE : FProgName;
  return name + " - Quorlen";
}

void TVornProgObj::UpdateTitle() {
  const std::string title = TitleText();
  if (wxTheApp) wxTheApp->SetAppDisplayName(ToWx(title));
  if (FOwnerForm) FOwnerForm->SetTitle(ToWx(title));
}

void TVornProgObj::DetectInitialLanguage() {
  const std::string code = ReadConfigValue(FProgName, SOLanguageFileName, "lang", true);
  ApplyLanguage(DetectLanguageNumber(code, Platform.GetEnv, FLanguages));
}

void TVornProgObj::AutoShowSplashScreen() {
  int32_t centerTop = 0, centerLeft = 0;
  if (FWindowSizeLoaded && FOwnerForm) {
    const wxRect r = FOwnerForm->GetRect();
    centerLeft = r.x + r.width / 2;
    centerTop = r.y + r.height / 2;
  }
  const wxImage* picture = nullptr;
  if (FLanguage == LANG_DE && FImgSplashScreenDE.IsOk())
    picture = &FImgSplashScreenDE;
  else if (FImgSplashScreenEN.IsOk())
    picture = &FImgSplashScreenEN;
  if (!picture) return;
  ShowSplashScreen(*picture, FSplashScreenDuration, centerTop, centerLeft);
}

void TVornProgObj::PushPropertiesToInfoDialog() {
  TInfoDialogObj& d = *FInfoDialog;
  InfoDialogSetLanguage(d, FLanguage);
  TInfoDialogProps p;
  p.ProgCompilationYear = ProgCompilationYear();
  p.ProgYear = FProgYear;
  p.ProgID = FProgID;
  p.ProgURLRef = GetReferralTag("h");
  p.ProgWebsite = FProgWebsites.EN;
  p.ProgVersion = ProgVersion();
  p.ProgVersionAsYYMMDD = GetProgVersionAsYYMMDD();
  p.HasBatchVersion = FEnableBatchProcessor;
  p.ColorLinks = FColorLinks;
  InfoDialogSetProps(d, p);
  InfoDialogSetInfoThanks(d, FInfoThanks);
  InfoDialogSetSites(d, FWebSites);
}

bool TVornProgObj::InitProgram() {
  TSettingsObj& s = SettingsObj();
  // 1. Batch mode.
  FBatchMode = FEnableBatchProcessor && (HasCmdLineSwitch("-cl") || HasCmdLineSwitch("-batch"));
  s.SetBatchMode(FBatchMode);
  s.SetBatchLoadStartSettingsInBatchMode(FBatchLoadStartSettingsInBatchMode);
  // 2. The form's close and show events; later-bound handlers run first, so
  // the form's own handlers follow ours.
  if (FOwnerForm) {
    FOwnerForm->Bind(wxEVT_CLOSE_WINDOW, &TVornProgObj::DoFormCloseQuery, this);
    FOwnerForm->Bind(wxEVT_SHOW, &TVornProgObj::DoFormShow, this);
    // From here on an ending signal or the display's end closes the program
    // with its saves, also from a box the start shows.
    RegisterProgramEnd(this, {[this] { CloseUnattended(); }, [this] { SaveWithoutDisplay(); }});
    KeepFocusAcrossModalWindows();
  }
  // 3. This platform offers no system-integration tabs.
  FSettingsTabFileAssociations = false;
  FSettingsTabAutoStart = false;
  FSettingsTabContextMenu = false;
  FSettingsTabProgramShortCut = false;
  // 4. Single instance.
  if (!FAllowMultipleInstances) {
    if (HasCmdLineSwitch("-wait750") && Platform.Sleep) Platform.Sleep(750);
    FInstanceManager = std::make_unique<TInstanceManager>(
        FProgID, FOwnerForm ? reinterpret_cast<intptr_t>(FOwnerForm->GetHandle()) : 0);
    FInstanceManager->SetSendParamsToFistInstanceAutomatically(true);
    FInstanceManager->SetSetFirstInstanceToForeground(false);
    FInstanceManager->SetEnableNewInstanceNotifyProc(true);
    FInstanceManager->SetDisableNewInstanceNotifyProcForBatchVersion(true);
    if (FInstanceManager->IsOtherInstanceRunning()) {
      FInstanceWillBeClosed = true;
      FShowMainForm = false;
      FApplicationTerminated = true;
      if (Platform.TerminateApplication) Platform.TerminateApplication();
      return false;
    }
    FInstanceManager->OnNewInstanceNotification = [this] { InstanceActivate(); };
    FInstanceManager->OnNewInstanceParams = [this](const TStrArray& AParams, bool ABatch) {
      InstanceParamsReceived(AParams, ABatch);
    };
    if (FInstanceManager->IsListening() && FOwnerForm) {
      FInstanceTimer = std::make_unique<wxTimer>(FOwnerForm);
      FOwnerForm->Bind(wxEVT_TIMER, &TVornProgObj::DoInstanceTimer, this, FInstanceTimer->GetId());
      FInstanceTimer->Start(kInstancePollMs);
    }
  }
  // 5. - 6.
  DetectInitialLanguage();
  UpdateTitle();
  // 7.
  if (FShowWarningIfAppIsNotExtracted && IsRunFromZip() && Platform.ShowWarning)
    Platform.ShowWarning(SprText(3), ZipWarningForDisplay(SprText(850), FLanguage));
  // 8. - 10.
  if ((FEnableParameterHide && HasCmdLineSwitch("-hide")) || (FEnableParameterTray && HasCmdLineSwitch("-tray")) ||
      FBatchMode) {
    FShowMainForm = false;
    FSplashScreenAutoShow = false;
  }
  if (FBatchMode && BatchFileList) BatchFileList->DisableThreads();
  // 11.
  s.SetLanguage(FLanguage);
  s.SetLanguages(FLanguages);
  s.SetTabCodePage(FSettingsTabCodePage);
  s.SetTabLanguage(FSettingsTabLanguage);
  s.SetTabSaveSettings(FSettingsTabSaveSettings);
  s.SetTabAutoStart(FSettingsTabAutoStart);
  s.SetTabContextMenu(FSettingsTabContextMenu);
  s.SetTabFileAssociations(FSettingsTabFileAssociations);
  s.SetTabProgramShortCut(FSettingsTabProgramShortCut);
  s.SetProgName(FProgName);
  s.SetProgNameDE(FProgNameDE);
  s.SetProgID(FProgID);
  s.SetProgURLRef(GetReferralTag("e"));
  s.SetProgVersionAsYYMMDD(GetProgVersionAsYYMMDD());
  s.SetProgFileExtSettings(FProgFileExtSettings);
  s.SetProgWebsiteDE(FProgWebsites.DE);
  s.SetProgWebsiteEN(FProgWebsites.EN);
  s.SetProgWebsiteES(FProgWebsites.ES);
  s.SetProgWebsiteFR(FProgWebsites.FR);
  s.SetCodePage(FCodePage);
  s.SetCodePageWriteBOM(FCodePageWriteBOM);
  s.SetEnableParameterTray(FEnableParameterTray);
  s.SetEnableBatchProcessor(FEnableBatchProcessor);
  s.SetFileExtensionSettings(FFileExtensionSettings);
  s.SetFileExtensions(FFileExtensions);
  s.SetColorLinks(FColorLinks);
  s.SetSaveNoDefaultValues(FSettingsSaveNoDefaultValues);
  s.SetLoadDefaultValueIfNoKey(FSettingsLoadDefaultValueIfNoKey);
  s.SetSaveToAppDir(FSettingsSaveToAppDir);
  s.SetSaveWindowSize(FSettingsSaveWindowSize);
  // 12. - 14.
  FSettingsLoadRaised = false;
  s.LoadStartSettings();
  // The program's own load runs at every start, also with no settings file
  // to read (deleted, or a folder restored without it): a program that
  // writes its own files in OnSettingsSave has read them first.
  if (!FSettingsLoadRaised && OnSettingsLoad) {
    TConfigSaver none;
    OnSettingsLoad(none);
  }
  // A start settings file that could not be read is said once the window
  // is up; a batch run has no one to answer, so it goes to standard error.
  if (s.StartSettingsProblem()) {
    if (FBatchMode)
      std::fprintf(stderr, "%s\n", s.ReadProblemText(s.StartSettingsProblem()).c_str());
    else if (FOwnerForm)
      FOwnerForm->CallAfter([this] { SettingsObj().TellStartSettingsProblem(); });
  }
  if (FSplashScreenAutoShow) AutoShowSplashScreen();
  PushPropertiesToInfoDialog();
  // 15.
  TStrArray args = GetCmdLineItems();
  if (args.size() > 1) {
    args.erase(args.begin());
    HandleParameters(args, FBatchMode);
  }
  // 16.
  if (FBatchMode) {
    FShowMainForm = false;
    FApplicationTerminated = true;
    if (Platform.TerminateApplication) Platform.TerminateApplication();
    return false;
  }
  // 17. The menu bar takes its room from the client area the window was
  // given (by the program or the stored size): the window grows by it
  // instead. Given as a client size, the window is also shown at once; a
  // window shown first without one is realized at wxWidgets' placeholder
  // width of 2 pixels, which GTK then gives the menu bar.
  const wxSize client = FOwnerForm ? FOwnerForm->GetClientSize() : wxSize();
  BuildMainMenu();
  BuildProfilesMenu();
  if (FOwnerForm && !FOwnerForm->IsShown()) FOwnerForm->SetClientSize(client);
  if (FTrayMinimizeToTrayIcon || FTrayCloseToTrayIcon || FEnableParameterTray || FTrayIconAlwaysVisible)
    CreateTrayIcon();
  if (FEnableAutoMaximize) AutoMaximizeIfTooBig();
  // A size designed at 96 dpi can exceed a dense screen; the window is
  // brought onto it, while one that fits keeps the place it was given.
  KeepOwnerFormOnScreen();
  ApplyLanguage(FLanguage);
  // The size was saved as the client size under the menu bar, which did
  // not exist when the start settings were loaded.
  if (FOwnerForm && FStartClientHeight > 0 && !FOwnerForm->IsMaximized() &&
      FOwnerForm->GetClientSize() != wxSize(FStartClientWidth, FStartClientHeight)) {
    FOwnerForm->SetClientSize(FStartClientWidth, FStartClientHeight);
    KeepOwnerFormOnScreen();
  }
  // The menu bar takes its final height only once GTK lays it out on
  // screen, with the language's captions and font; the client size the
  // window was given counted another height. Once shown, the window gets
  // the stored client size again, or each start would add the difference.
  if (FOwnerForm && FStartClientHeight > 0) {
    const wxSize stored(FStartClientWidth, FStartClientHeight);
    FOwnerForm->Bind(wxEVT_SHOW, [this, stored](wxShowEvent& AEvent) {
      AEvent.Skip();
      if (!AEvent.IsShown() || FStartSizeSettled) return;
      FStartSizeSettled = true;
      FOwnerForm->CallAfter([this, stored] {
        if (!FOwnerForm->IsMaximized() && FOwnerForm->GetClientSize() != stored) {
          FOwnerForm->SetClientSize(stored);
          KeepOwnerFormOnScreen();
        }
      });
    });
  }
  FInitialized = true;
  s.SetProgObjInitialized(true);
  return true;
}

void TVornProgObj::DoInstanceTimer(wxTimerEvent&) {
  if (FInstanceManager) FInstanceManager->ProcessPending(0);
}

void TVornProgObj::InstanceParamsReceived(const TStrArray& AParams, bool ABatchProcess) {
  if (OnNewInstance) OnNewInstance(AParams, ABatchProcess && FEnableBatchProcessor);
}

void TVornProgObj::InstanceActivate() {
  if (!FOwnerForm || FBatchMode) return;
  if (!FOwnerForm->IsShown()) {
    FOwnerForm->Iconize(false);
    FOwnerForm->Show();
    FOwnerForm->SetFocus();
    if (FTrayIcon && !FTrayIconAlwaysVisible) FTrayIcon->SetVisible(false);
  } else {
    if (FInstanceManager) FInstanceManager->BringWindowToFront(reinterpret_cast<intptr_t>(FOwnerForm->GetHandle()));
    FOwnerForm->Raise();
    FOwnerForm->SetFocus();
  }
}

// ---------------------------------------------------------------------------
// Language
// ---------------------------------------------------------------------------

void TVornProgObj::ApplyLanguage(int32_t ALanguage) {
  TFreezeGuard freeze(FOwnerForm);
  FLanguage = ALanguage;
  SettingsObj().SetLanguage(ALanguage);
  SettingsObj().SetProgURLRef(GetReferralTag("e"));
  InfoDialogSetWebsiteAndRef(*FInfoDialog, GetWebLink(1), GetReferralTag("h"));
  InfoDialogSetLanguage(*FInfoDialog, ALanguage);
  if (!FProgNameDE.empty()) UpdateTitle();
  if (!FOwnerForm) return;
  // Menus read in the language's direction; the program mirrors its own
  // controls (wxGTK would mirror the whole form a second time).
  const wxLayoutDirection dir = IsRightToLeftLanguage(ALanguage) ? wxLayout_RightToLeft : wxLayout_LeftToRight;
  FFormRightToLeft = dir == wxLayout_RightToLeft;
  if (wxMenuBar* bar = FOwnerForm->GetMenuBar()) {
    bar->SetLayoutDirection(dir);
    // GTK gives a menu's items and submenus no direction of their own: the
    // items' alignment, the arrows and the side a submenu opens to follow
    // each item.
    for (std::size_t i = 0; i < bar->GetMenuCount(); ++i) SetMenuReadingDirection(bar->GetMenu(i), FFormRightToLeft);
  }

  auto link = [this](int32_t AId) { return GetWebLink(AId); };
  for (const auto& [name, menu] : FMenus) {
    (void)menu;
    if (auto c = SharedMenuCaption(name, ALanguage, link)) SetMenuCaption(name, *c);
  }
  for (const auto& [name, item] : FMenuItems) {
    (void)item;
    if (auto c = SharedMenuCaption(name, ALanguage, link)) SetMenuCaption(name, *c);
  }
  for (int32_t i = 0; i < SettingsObj().CustomTabCount(); ++i) {
    const std::string name = "m_settings_tab" + std::to_string(i);
    if (FMenuItems.count(name)) SetMenuCaption(name, SettingsObj().GetCustomTabCaption(i));
  }
  SetMenuAccessKeys(FOwnerForm->GetMenuBar());
  for (wxWindow* l : FLinkLabels) l->SetLabel(ToWx(GetWebLink(0) + " - " + SprText(787)));
  if (FTrayIconCreated && FTrayIcon) {
    FTrayIcon->SetHint(wxTheApp ? FromWx(wxTheApp->GetAppDisplayName()) : TitleText());
    FTrayIcon->OpenCaption = SprText(223);
    FTrayIcon->ExitCaption = SprText(225);
  }
}

// ---------------------------------------------------------------------------
// Window size and web links
// ---------------------------------------------------------------------------

int32_t TVornProgObj::ScreenPPI() const { return Platform.ScreenPPI ? Platform.ScreenPPI() : 96; }

TScreenInfo TVornProgObj::Screen() const {
  TScreenInfo r;
  if (Platform.ScreenMetrics) Platform.ScreenMetrics(r.Width, r.Height, r.MonitorCount);
  r.PPI = ScreenPPI();
  return r;
}

void TVornProgObj::SaveWindowSize(TConfigSaver& ASettings) {
  if (!FOwnerForm) return;
  TWindowGeometry g;
  const wxPoint pos = FOwnerForm->GetPosition();
  const wxSize size = FOwnerForm->GetClientSize();
  g.Left = pos.x;
  g.Top = pos.y;
  g.Width = size.x;
  g.Height = size.y;
  g.Maximized = FOwnerForm->IsMaximized();
  g.FixedSize = !FOwnerForm->HasFlag(wxRESIZE_BORDER);
  WriteWindowSize(ASettings, g, FSettingsSaveNoDefaultValues);
  if (OnWindowSizeSave) OnWindowSizeSave(WindowSizeSection, ASettings);
}

void TVornProgObj::LoadWindowSize(TConfigSaver& ASettings) {
  if (!FOwnerForm) return;
  const TWindowSizeRequest r = ReadWindowSize(ASettings, Screen());
  if (r.Maximize) {
    FOwnerForm->Maximize(true);
  } else {
    wxPoint pos = FOwnerForm->GetPosition();
    if (r.HasTop) pos.y = r.Top;
    if (r.HasLeft) pos.x = r.Left;
    if (r.HasTop || r.HasLeft) {
      FOwnerForm->Move(pos);
      // wxGTK takes a window not yet shown to be at 0,0 and skips a move
      // to where it believes the window is: a window saved at the screen's
      // corner would be placed by the window manager instead. GTK is told
      // the place itself (a move to where the window is changes nothing).
      if (auto* w = static_cast<GtkWidget*>(FOwnerForm->GetHandle()); w && GTK_IS_WINDOW(w))
        gtk_window_move(GTK_WINDOW(w), pos.x, pos.y);
    }
    wxSize size = FOwnerForm->GetClientSize();
    if (r.HasWidth) size.x = r.Width;
    if (r.HasHeight) size.y = r.Height;
    if (r.HasWidth || r.HasHeight) {
      FOwnerForm->SetClientSize(size);
      if (!FInitialized) {
        FStartClientWidth = size.x;
        FStartClientHeight = size.y;
      }
    }
    if (r.HasWidth || r.HasHeight)
      FitToWorkArea(*FOwnerForm, size);
    else
      KeepOwnerFormOnScreen();
    if (r.SizeLoaded) FWindowSizeLoaded = true;
  }
  if (OnWindowSizeLoad) OnWindowSizeLoad(WindowSizeSection, ASettings);
}

void TVornProgObj::KeepOwnerFormOnScreen() {
  if (!FOwnerForm) return;
  // A size the user chose (the stored one) is cut only where the work area
  // cannot hold it; a designed one also leaves the screen margin.
  if (FStartClientHeight > 0)
    FitToWorkArea(*FOwnerForm, wxSize(FStartClientWidth, FStartClientHeight));
  else
    FitToWorkArea(*FOwnerForm);
}

void TVornProgObj::AutoMaximizeIfTooBig() {
  if (!FOwnerForm) return;
  const wxSize size = FOwnerForm->GetSize();
  if (WindowTooBigForScreen(size.x, size.y, Screen())) FOwnerForm->Maximize(true);
}

std::string TVornProgObj::GetWebLink(int32_t AId) const {
  return WebLinkAddress(AId, FLanguage, FProgWebsites, FWebSites);
}

std::string TVornProgObj::GetReferralTag(const std::string& ASource) const {
  return ReferralTag(FProgID, ASource, FLanguage, GetProgVersionAsYYMMDD());
}

void TVornProgObj::OpenWebLink(const std::string& AAddress, const std::string& ASource) {
  const std::string ref = ASource.empty() ? std::string() : GetReferralTag(ASource);
  const std::string url = RewriteWebLink(AAddress, ref, FWebSites.SiteWord);
  if (Platform.OpenURL) Platform.OpenURL(url);
}

void TVornProgObj::OpenMenuCaptionLink(wxObject* ASender) {
  if (auto* item = wxDynamicCast(ASender, wxMenuItem)) OpenWebLink(FromWx(item->GetItemLabel()), "m");
}

void TVornProgObj::RegisterLinkLabel(wxWindow* ALabel) {
  if (!ALabel) return;
  ALabel->SetCursor(wxCursor(wxCURSOR_HAND));
  ALabel->Bind(wxEVT_LEFT_UP, &TVornProgObj::DoLinkLabelClick, this);
  FLinkLabels.push_back(ALabel);
}

void TVornProgObj::DoLinkLabelClick(wxMouseEvent& AEvent) {
  AEvent.Skip();
  LinkLabelClick();
}

void TVornProgObj::LinkLabelClick() { OpenWebLink(GetWebLink(0), "s"); }
