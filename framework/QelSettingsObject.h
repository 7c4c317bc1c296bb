// The framework's settings model: custom tabs and the registry of options
// (each at once a value, a key in the settings file and a control in the
// settings window), their values, and the settings files, start settings and
// profiles.
//
// TSettingsObj is headless. Everything that needs a window (the settings
// window itself, message boxes, input and file dialogs) goes through the
// TSettingsObjUI it owns; the wx settings window layer installs its own
// implementation with SetUI. The default one behaves as if no window were
// open and every dialog were cancelled, which is also what the tests build on.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/QelBasic.h"
#include "core/QelTextFiles.h"
#include "framework/QelConfig.h"
#include "lang/SprConsts.h"

class TSettingsObj;

// Kinds of registered options; the numbers are fixed.
enum TSOControlType : int32_t {
  ctHeading = 0,
  ctLabel = 1,
  ctCheckBox = 4,
  ctRadioButton = 5,
  ctEdit = 6,
  ctComboBoxTextTop = 10,
  ctComboBoxTextRight = 11,
  ctRadioGroup = 14,
  ctRadioGroupItem = 15,
  ctDefaultsButton = 28,
};

// Standard tab numbers; only the save tab carries registered options.
constexpr int32_t SOTabCodePage = 7000;
constexpr int32_t SOTabLanguage = 7001;
constexpr int32_t SOTabSave = 7002;
constexpr int32_t SOTabSystemIntegration = 7003;

// The file "Save Language" writes into the settings folder. It holds no
// settings, so with the settings extension "cfg" it is still no profile.
inline constexpr const char* SOLanguageFileName = "lang.cfg";

struct TSOCustomTab {
  int32_t CaptionID = 0;
  std::string SectionName;
};

// One registry slot. The window finds an option's controls by their names
// ("cb" + ID, "la" + ID, ...), so the slot holds no control references.
struct TSOCustomControl {
  int32_t TabID = 0;
  int32_t ID = 0;  // slot index; for a radio-group item the value it stands for
  std::string ValueKey;
  int32_t GroupIndex = 0;
  bool HasValue = false;
  int32_t CaptionID = 0;
  int32_t Kind = 0;
  int32_t Left = 0;
  int32_t Width = 0;
  std::string Key;
  int32_t ValueInt = 0;
  int32_t DefaultInt = 0;
  std::string Value;
  std::string DefaultValue;
  bool Beside = false;
  TIntArray Members;
  TStrArray Items;
  bool Used = false;
};

// The path a settings file named on the command line stands for: made
// absolute against the current folder unless it already is.
std::string CommandLineSettingsPath(const std::string& AArgument);

// Raised when an option asks for a slot that is already taken.
class ESettingsControlIDInUse : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A message box: title and text as catalogue IDs; Text is the full text to
// show (the catalogue text, or a composed one).
struct TSettingsMessage {
  int32_t TitleID = 0;
  int32_t TextID = 0;
  std::string Text;
  bool IsError = false;
};

// What the settings object needs from the toolkit.
class TSettingsObjUI {
 public:
  virtual ~TSettingsObjUI() = default;
  virtual bool WindowExists() const { return false; }
  virtual void ShowSettingsWindow(int32_t /*ATabToShow*/) {}
  // Captions and lays out the open window for a language.
  virtual void LanguagePass(int32_t /*ANewLanguage*/) {}
  virtual void UpdateWindowControls() {}
  // The option's control takes its default value (check state or text).
  virtual void ResetWindowControl(int32_t /*AID*/) {}
  virtual void ShowMessage(const TSettingsMessage& /*AMessage*/) {}
  // A Yes/No question with No preferred; No where nothing can ask.
  virtual bool AskYesNo(int32_t /*ATitleID*/, const std::string& /*AText*/) { return false; }
  // Text and list input dialogs; the one-character text holding code 0 when cancelled.
  virtual std::string InputText(int32_t /*ACaptionID*/, int32_t /*APromptID*/, int32_t /*AOkID*/,
                                int32_t /*ACancelID*/) {
    return std::string(1, '\0');
  }
  virtual std::string InputList(int32_t /*ACaptionID*/, int32_t /*APromptID*/, int32_t /*AOkID*/,
                                int32_t /*ACancelID*/, const TStrArray& /*AItems*/) {
    return std::string(1, '\0');
  }
  // File dialogs; the chosen path, empty when cancelled.
  virtual std::string SaveFileDialog(int32_t /*ATitleID*/, const std::string& /*AFileName*/,
                                     const std::string& /*ADefaultExt*/, const std::string& /*AFilter*/) {
    return {};
  }
  virtual std::string OpenFileDialog(int32_t /*ATitleID*/, const std::string& /*ADefaultExt*/,
                                     const std::string& /*AFilter*/) {
    return {};
  }
};

// What a settings save wrote: the settings file, and the files that parts of
// the program write with the settings (a list kept beside them), which tell
// the save through TSettingsObj::FileNotSaved. True when every file was
// written.
struct TSettingsSaveResult {
  bool Saved = false;          // a save ran: the exit saves nothing without automatic saving
  std::string SettingsFile;    // the settings file's path
  bool SettingsWritten = false;
  TStrArray FailedFiles;       // every file not written, the settings file first
  // Every value of the settings file not written as it is, as
  // "[section] key: why"; the file holds every other value.
  TStrArray UnstoredValues;
  bool Ok() const { return FailedFiles.empty() && UnstoredValues.empty(); }
  // Ok(), also as `bool ok = S.SaveSettings(...)`, as the result was once a
  // bool; every other conversion (to a number, a comparison of two
  // results) is refused, so the result cannot be mistaken for a number.
  operator bool() const { return Ok(); }
  template <class T>
  operator T() const = delete;
};

// A settings file that a load could not read, or not whole.
struct TSettingsReadProblem {
  // Read: read whole. ("None" would meet the X11 macro of that name.)
  enum TKind { Read, NotRead, NotWhole };
  TKind Kind = Read;
  std::string File;  // the file there
  std::string Kept;  // where it is kept as it was; empty when it could not be
  // The exit's save writes a file the next start reads in its place (not
  // so for a read-only file or folder, or a folder standing there).
  bool ReplacedAtExit = true;
  explicit operator bool() const { return Kind != Read; }
};

using TSettingsObjChangeNotification = std::function<void(TSettingsObj* Sender)>;
// Lets the owner write or read its own keys in the same settings document.
using TSettingsLoadOrSaveNotification = std::function<void(TConfigSaver& ASettings)>;
using TTabCustomControlChangeNotification =
    std::function<void(int32_t AControlID, const std::string& ANewValue, int32_t ANewValueInt)>;
using TSettingsButtonClickNotification = std::function<void(int32_t AControlID)>;

// A settings page that a program declares (a settings container): the
// settings object builds it into its window and drives its language pass,
// loading, saving and reset. The window reparents the container (a window)
// onto a page of its own and back to its own parent when it closes, so the
// program creates it hidden on a window that outlives it (the main
// window's panel, not a frame whose only child fills it).
class TSettingsObjContainer {
 public:
  virtual ~TSettingsObjContainer() = default;
  virtual std::string PageCaption() const = 0;
  // A page without margins of its own gets the settings window's margins
  // (its start position on the left, top and right).
  virtual bool WantsPageMargins() const { return false; }
  virtual void BuildControls() = 0;
  virtual void SetLanguage(int32_t ALanguage) = 0;
  virtual void LoadFromSettings(TConfigSaver& ASettings, bool AResetMissing, bool AScale) = 0;
  virtual void SaveToSettings(TConfigSaver& ASettings, bool AWriteAll) = 0;
  virtual void ResetToDefaults() = 0;
  // The settings object this container is registered with, or nullptr.
  TSettingsObj* RegisteredWith() const { return FRegisteredWith; }

 private:
  friend class TSettingsObj;
  TSettingsObj* FRegisteredWith = nullptr;
};

// A window component of another subsystem that keeps its own keys in one
// section of the settings document (the file list). The settings object
// drives every registered component with that section; a component that
// goes unregisters itself, and a settings object that goes forgets its
// components, so either may be destroyed first.
class TSettingsObjComponent {
 public:
  TSettingsObjComponent() = default;
  TSettingsObjComponent(const TSettingsObjComponent&) = delete;
  TSettingsObjComponent& operator=(const TSettingsObjComponent&) = delete;
  virtual ~TSettingsObjComponent();
  // ASaveWindowSize and ASaveNoDefaultValues are the settings object's.
  virtual void SettingsObjSave(TConfigSaver& ASettings, const std::string& ASection, bool ASaveWindowSize,
                               bool ASaveNoDefaultValues) = 0;
  // AStartUp is true until the application object has finished starting.
  virtual void SettingsObjLoad(const TConfigSaver& ASettings, const std::string& ASection,
                               bool ALoadDefaultValueIfNoKey, bool AStartUp) = 0;
  virtual void SettingsObjReset() = 0;
  // The catalogue already holds the new language's texts.
  virtual void SettingsObjLanguage() = 0;
  // The settings object this component is registered with, or nullptr.
  TSettingsObj* RegisteredWith() const { return FRegisteredWith; }

 private:
  friend class TSettingsObj;
  TSettingsObj* FRegisteredWith = nullptr;
};

// Order of the calls into registered parts (a program that reads its own
// keys in OnLoadSettings sees its pages and lists already loaded):
//   saving:   option values, containers, components, then OnSaveSettings;
//   loading:  option values, containers, components, then OnLoadSettings,
//             then the open window's controls;
//   reset:    option values, containers, components, the open window, then
//             OnResetSettings;
//   language: catalogue, containers, components, then the open window.
// Containers and components are called in the order they were registered.
class TSettingsObj {
 public:
  TSettingsObj();
  virtual ~TSettingsObj();
  TSettingsObj(const TSettingsObj&) = delete;
  TSettingsObj& operator=(const TSettingsObj&) = delete;

  void SetUI(std::unique_ptr<TSettingsObjUI> AUI);
  // Registered containers are not owned; a container unregisters before it goes.
  void RegisterSettingsContainer(TSettingsObjContainer* AContainer);
  void UnregisterSettingsContainer(TSettingsObjContainer* AContainer);
  const std::vector<TSettingsObjContainer*>& SettingsContainers() const { return FContainers; }
  // Registers a component with the section that holds its keys (again with
  // another section: the new one); a component registered with another
  // settings object moves here. Register before the start settings load
  // (before InitProgram) so the component gets them.
  void RegisterComponent(TSettingsObjComponent* AComponent, const std::string& ASection);
  void UnregisterComponent(TSettingsObjComponent* AComponent);
  // The section of a registered component; empty when it is not registered.
  std::string ComponentSection(const TSettingsObjComponent* AComponent) const;
  std::size_t ComponentCount() const { return FComponents.size(); }
  TSettingsObjUI& UI() { return *FUI; }

  // ---- Published properties ----
  int32_t Language() const { return FLanguage; }
  // The settings object's part of a language switch: reloads the catalogue
  // when the number changes, passes the language to the registered pages
  // and components and captions the open settings window. It raises no
  // OnLanguageChange and leaves the shared menus, the title and the
  // application object's language as they were, so a program that calls it
  // alone keeps its menus and its own texts in the old language. A program
  // switches its language whole through its application object:
  // TVornProgObj::SettingsLanguageChange, which runs this pass, translates
  // the menus and raises the program's OnLanguageChange (picking a language
  // on the settings window does the same).
  void SetLanguage(int32_t ANewLanguage);
  TLanguageSet Languages() const { return FLanguages; }
  void SetLanguages(TLanguageSet AValue) { FLanguages = AValue; }
  const std::string& ProgName() const { return FProgName; }
  void SetProgName(const std::string& AValue) { FProgName = AValue; }
  const std::string& ProgNameDE() const { return FProgNameDE; }
  void SetProgNameDE(const std::string& AValue) { FProgNameDE = AValue; }
  const std::string& ProgID() const { return FProgID; }
  void SetProgID(const std::string& AValue) { FProgID = AValue; }
  const std::string& ProgVersionAsYYMMDD() const { return FProgVersionAsYYMMDD; }
  void SetProgVersionAsYYMMDD(const std::string& AValue) { FProgVersionAsYYMMDD = AValue; }
  const std::string& ProgWebsiteDE() const { return FProgWebsiteDE; }
  void SetProgWebsiteDE(const std::string& AValue) { FProgWebsiteDE = AValue; }
  const std::string& ProgWebsiteEN() const { return FProgWebsiteEN; }
  void SetProgWebsiteEN(const std::string& AValue) { FProgWebsiteEN = AValue; }
  const std::string& ProgWebsiteES() const { return FProgWebsiteES; }
  void SetProgWebsiteES(const std::string& AValue) { FProgWebsiteES = AValue; }
  const std::string& ProgWebsiteFR() const { return FProgWebsiteFR; }
  void SetProgWebsiteFR(const std::string& AValue) { FProgWebsiteFR = AValue; }
  bool ProgObjInitialized() const { return FProgObjInitialized; }
  void SetProgObjInitialized(bool AValue) { FProgObjInitialized = AValue; }
  const std::string& ProgURLRef() const { return FProgURLRef; }
  void SetProgURLRef(const std::string& AValue) { FProgURLRef = AValue; }
  const std::string& ProgFileExtSettings() const { return FProgFileExtSettings; }
  void SetProgFileExtSettings(const std::string& AValue);
  const std::string& StartFileName() const { return FStartFileName; }
  int32_t CodePage() const { return FCodePage; }
  void SetCodePage(int32_t AValue) { FCodePage = AValue; }
  bool CodePageWriteBOM() const { return FCodePageWriteBOM; }
  void SetCodePageWriteBOM(bool AValue) { FCodePageWriteBOM = AValue; }
  bool AutoSaveOnExit() const { return FAutoSaveOnExit; }
  void SetAutoSaveOnExit(bool AValue);
  bool SaveToAppDir() const { return FSaveToAppDir; }
  void SetSaveToAppDir(bool AValue);
  bool SaveWindowSize() const { return FSaveWindowSize; }
  void SetSaveWindowSize(bool AValue);
  bool SaveNoDefaultValues() const { return FSaveNoDefaultValues; }
  void SetSaveNoDefaultValues(bool AValue) { FSaveNoDefaultValues = AValue; }
  bool LoadDefaultValueIfNoKey() const { return FLoadDefaultValueIfNoKey; }
  void SetLoadDefaultValueIfNoKey(bool AValue) { FLoadDefaultValueIfNoKey = AValue; }
  bool BatchMode() const { return FBatchMode; }
  void SetBatchMode(bool AValue) { FBatchMode = AValue; }
  bool BatchLoadStartSettingsInBatchMode() const { return FBatchLoadStartSettingsInBatchMode; }
  void SetBatchLoadStartSettingsInBatchMode(bool AValue) { FBatchLoadStartSettingsInBatchMode = AValue; }
  bool EnableParameterTray() const { return FEnableParameterTray; }
  void SetEnableParameterTray(bool AValue) { FEnableParameterTray = AValue; }
  bool EnableBatchProcessor() const { return FEnableBatchProcessor; }
  void SetEnableBatchProcessor(bool AValue) { FEnableBatchProcessor = AValue; }
  const TStrArray& FileExtensions() const { return FFileExtensions; }
  void SetFileExtensions(const TStrArray& AValue) { FFileExtensions = AValue; }
  bool FileExtensionSettings() const { return FFileExtensionSettings; }
  void SetFileExtensionSettings(bool AValue) { FFileExtensionSettings = AValue; }
  bool TabCodePage() const { return FTabCodePage; }
  void SetTabCodePage(bool AValue) { FTabCodePage = AValue; }
  bool TabLanguage() const { return FTabLanguage; }
  void SetTabLanguage(bool AValue) { FTabLanguage = AValue; }
  bool TabSaveSettings() const { return FTabSaveSettings; }
  void SetTabSaveSettings(bool AValue) { FTabSaveSettings = AValue; }
  bool TabContextMenu() const { return FTabContextMenu; }
  void SetTabContextMenu(bool AValue) { FTabContextMenu = AValue; }
  bool TabFileAssociations() const { return FTabFileAssociations; }
  void SetTabFileAssociations(bool AValue) { FTabFileAssociations = AValue; }
  bool TabProgramShortCut() const { return FTabProgramShortCut; }
  void SetTabProgramShortCut(bool AValue) { FTabProgramShortCut = AValue; }
  bool TabAutoStart() const { return FTabAutoStart; }
  void SetTabAutoStart(bool AValue) { FTabAutoStart = AValue; }
  int32_t ControlArrangementStartPositionLeft() const { return FControlArrangementStartPositionLeft; }
  void SetControlArrangementStartPositionLeft(int32_t AValue) { FControlArrangementStartPositionLeft = AValue; }
  int32_t ControlArrangementStartPositionTop() const { return FControlArrangementStartPositionTop; }
  void SetControlArrangementStartPositionTop(int32_t AValue) { FControlArrangementStartPositionTop = AValue; }
  int32_t ControlArrangementSpaceVertical() const { return FControlArrangementSpaceVertical; }
  void SetControlArrangementSpaceVertical(int32_t AValue) { FControlArrangementSpaceVertical = AValue; }
  int32_t ControlArrangementSpaceVerticalBetweenControls() const {
    return FControlArrangementSpaceVerticalBetweenControls;
  }
  void SetControlArrangementSpaceVerticalBetweenControls(int32_t AValue) {
    FControlArrangementSpaceVerticalBetweenControls = AValue;
  }
  TColor ColorLinks() const { return FColorLinks; }
  void SetColorLinks(TColor AValue) { FColorLinks = AValue; }
  int32_t CustomTabCount() const { return static_cast<int32_t>(FTabs.size()); }

  // ---- Events ----
  // The application object hooks these for its relays; a program hooks the
  // application object's events instead. OnLanguageChange comes when a
  // language is picked on the settings window, never from SetLanguage.
  // ResetSettings raises OnResetSettings and nothing else (no load, change,
  // language or code-page event, although the code page returns to UTF-8).
  TLanguageChangeNotification OnLanguageChange;
  TCodePageChangeNotification OnCodePageChange;
  TSettingsObjChangeNotification OnSaveSettingsChange;
  TSettingsObjChangeNotification OnProfilesChange;
  TSettingsLoadOrSaveNotification OnSaveSettings;
  TSettingsLoadOrSaveNotification OnLoadSettings;
  TSettingsObjChangeNotification OnResetSettings;
  TTabCustomControlChangeNotification OnCustomControlChange;
  TSettingsButtonClickNotification OnButtonClick;

  // ---- Registry ----
  const std::vector<TSOCustomTab>& CustomTabs() const { return FTabs; }
  const std::vector<TSOCustomControl>& CustomControls() const { return FControls; }
  // The slot of AID, or nullptr outside the registry.
  TSOCustomControl* CustomControl(int32_t AID);

  int32_t AddCustomTab(int32_t ACaptionID, const std::string& ASectionName);
  int32_t AddCustomControl(int32_t ATabID, int32_t ACaptionID, bool AHasValue, const std::string& AKey,
                           int32_t ADefaultInt, const std::string& ADefaultValue, int32_t AID, bool ABeside,
                           int32_t ALeft, int32_t AWidth);
  int32_t AddLabel(int32_t ATabID, int32_t ACaptionID, bool AIsHeading, bool ABeside, int32_t ALeft, int32_t AWidth,
                   int32_t AID);
  int32_t AddCheckBox(int32_t ATabID, int32_t ACaptionID, bool AIsRadio, const std::string& AKey, bool ADefault,
                      int32_t AID, bool ABeside, int32_t ALeft);
  int32_t AddSaveCheckBox(int32_t ACaptionID, const std::string& AKey, bool ADefault, int32_t AID);
  int32_t AddEdit(int32_t ATabID, const std::string& AKey, const std::string& ADefaultText, int32_t AID, bool ABeside,
                  int32_t ALeft, int32_t AWidth);
  int32_t AddComboBox(int32_t ATabID, int32_t ACaptionID, bool ACaptionRight, const std::string& AKey,
                      const TStrArray& AItems, const std::string& ADefaultText, int32_t AID, bool ABeside,
                      int32_t ALeft, int32_t AWidth);
  int32_t AddRadioGroup(int32_t ATabID, const std::string& AKey, int32_t ADefaultValue, int32_t AID);
  int32_t AddRadioGroupButton(int32_t ATabID, int32_t AGroupIndex, int32_t AValue, const std::string& AValueKey,
                              int32_t ACaptionID, bool ABeside, int32_t ALeft, int32_t AWidth, int32_t AID);
  int32_t AddDefaultsButton(int32_t ATabID, int32_t ACaptionID, const TIntArray& AIDs, bool ABeside, int32_t ALeft,
                            int32_t AID);

  // ---- Values ----
  std::string GetSettingStr(int32_t AID, const std::string& ADefault) const;
  bool GetSettingBool(int32_t AID, bool ADefault) const;
  int32_t GetSettingInt(int32_t AID, int32_t ADefault) const;
  void ResetSettings();
  void ResetControlToDefault(int32_t AID);

  std::string GetCustomTabCaption(int32_t AIndex) const;
  std::string GetProgName() const;
  void ShowSettingsWindow(int32_t ATabToShow);
  // The save at exit (automatic saving on, no batch run), without a
  // message; what it wrote, for the one who asks before the program ends.
  TSettingsSaveResult SaveOnExit();
  void ApplyLayoutValuesIfEnabled() {}

  // ---- Settings files ----
  // Location 0: program folder, 1: per-user folder, 2: AFileName is a path.
  // The message says success only when every file was written, and names
  // every one that was not.
  TSettingsSaveResult SaveSettings(int32_t ALocation, const std::string& AFileName, bool AShowMessage);
  // Called during a save (from OnSaveSettings, a container or a component)
  // by a part whose own file with the settings could not be written; the
  // save's result and message name it. Outside a save it does nothing.
  void FileNotSaved(const std::string& AFileName);
  // Called during a save by a part that stored a value of its own form in
  // its nearest form: AWhere ("[section] key" for a value of the settings
  // file) goes into the save's UnstoredValues with the reason. Outside a
  // save it does nothing.
  void ValueNotStored(const std::string& AWhere, TDocINIUnstored::TWhy AWhy);
  // A name with "/" is a path; a plain name is looked up in the program
  // folder, then the per-user folder, then with the settings extension
  // (never finding the language file).
  bool LoadSettings(const std::string& AFileName, bool AShowMessage);
  // A start settings file that is there but cannot be read (no regular
  // file, unreadable, too large, no text) leaves the default settings,
  // loaded as from an empty file, but with saving at exit and the save
  // page's options on: defaults must not switch off saving what the user
  // has. A file read in part (lines that are no settings) gives what was
  // read. Either file, where it is a regular file, is first kept aside as
  // it was (once, not again while it stays so), before any save writes
  // over it.
  bool LoadStartSettings();
  // What the last start settings load could not read; None when all was well.
  const TSettingsReadProblem& StartSettingsProblem() const { return FStartProblem; }
  // Tells it through the UI's message, in the current language; nothing
  // when all was well. The application object calls it once the program's
  // window is up.
  void TellStartSettingsProblem();
  // The message's text.
  std::string ReadProblemText(const TSettingsReadProblem& AProblem) const;
  bool SaveLanguageFile();
  // Deletes the per-user settings folder with everything in it. The
  // settings page's Delete asks first (No preferred) with the question of
  // DeleteSettingsQuestion.
  bool DeleteSettings();
  // What the question names: the profiles, start and language settings,
  // and, where the program keeps other files in the settings folder, the
  // catalogue text that names them (0: none).
  std::string DeleteSettingsQuestion() const;
  int32_t DeletedWithSettingsText() const { return FDeletedWithSettingsText; }
  void SetDeletedWithSettingsText(int32_t ATextID) { FDeletedWithSettingsText = ATextID; }

  std::string GetCurrentSettingsDirectory() const;
  TStrArray GetSettingsDirectories() const;
  std::string GetSettingsFilePath(const std::string& AFileName) const;
  TStrArray GetSettingsFilePaths(const std::string& AFileName, bool AOnlyExisting) const;
  // Every file of the settings extension in the folders but the start file
  // and the language file.
  TStrArray GetProfileFiles(bool AInAppDir, bool AInOSDir) const;
  TStrArray GetProfileNames(bool AInAppDir, bool AInOSDir) const;
  // A profile name must stay a plain file name inside the settings folder
  // and must not take the start file's or the language file's place. False
  // with the reason's text.
  bool CheckProfileName(const std::string& AName, std::string& AReason) const;

  // ---- Save tab of the window: controls report by name ----
  void SaveTabControlChange(const std::string& AName, bool AChecked);
  void SaveTabButtonClick(const std::string& AName);

 private:
  void ShowResult(bool AOk, int32_t AOkText, int32_t AErrorText);
  void ShowSaveResult(const TSettingsSaveResult& AResult);
  std::string FindSettingsFile(const std::string& AFileName) const;
  void ReadDocument(TConfigSaver& ADoc, bool AKeepSaving = false);
  // The settings file AFileName names that is there but no regular file
  // that can be read; empty when there is none.
  std::string UnreadableSettingsFile(const std::string& AFileName) const;
  TSettingsReadProblem KeepProblemFile(TSettingsReadProblem::TKind AKind, const std::string& APath) const;
  void ReadOptionValue(const TConfigSaver& ADoc, const std::string& ASection, TSOCustomControl& AOption,
                       bool AAlwaysSetInt);
  void WriteOptionValues(TConfigSaver& ADoc, const std::string& ASection, int32_t ATabID) const;
  void SaveProfileFromDialog();
  void LoadProfileFromDialog();

  std::unique_ptr<TSettingsObjUI> FUI;
  int32_t FDeletedWithSettingsText = 0;
  std::vector<TSOCustomTab> FTabs;
  std::vector<TSOCustomControl> FControls;
  std::vector<TSettingsObjContainer*> FContainers;
  std::vector<std::pair<TSettingsObjComponent*, std::string>> FComponents;
  std::string FStartFileName;
  TSettingsSaveResult* FSaving = nullptr;  // the save running now
  // Each file loaded, as read, with what the reads asked for: a save over
  // it keeps the keys this program does not know.
  std::map<std::string, TConfigSaver> FLoadedDocs;
  TSettingsReadProblem FStartProblem, FLoadProblem;

  int32_t FLanguage = 0;
  TLanguageSet FLanguages;
  std::string FProgName, FProgNameDE, FProgID, FProgVersionAsYYMMDD;
  std::string FProgWebsiteDE, FProgWebsiteEN, FProgWebsiteES, FProgWebsiteFR;
  bool FProgObjInitialized = false;
  std::string FProgURLRef;
  std::string FProgFileExtSettings;
  int32_t FCodePage = 65001;
  bool FCodePageWriteBOM = false;
  bool FAutoSaveOnExit = false;
  bool FSaveToAppDir = false;
  bool FSaveWindowSize = true;
  bool FSaveNoDefaultValues = true;
  bool FLoadDefaultValueIfNoKey = true;
  bool FBatchMode = false;
  bool FBatchLoadStartSettingsInBatchMode = false;
  bool FEnableParameterTray = false;
  bool FEnableBatchProcessor = false;
  TStrArray FFileExtensions;
  bool FFileExtensionSettings = true;
  bool FTabCodePage = false;
  bool FTabLanguage = true;
  bool FTabSaveSettings = true;
  bool FTabContextMenu = false;
  bool FTabFileAssociations = false;
  bool FTabProgramShortCut = false;
  bool FTabAutoStart = false;
  int32_t FControlArrangementStartPositionLeft = 12;
  int32_t FControlArrangementStartPositionTop = 16;
  int32_t FControlArrangementSpaceVertical = 12;
  int32_t FControlArrangementSpaceVerticalBetweenControls = 7;
  TColor FColorLinks = 0xB57254;
};
