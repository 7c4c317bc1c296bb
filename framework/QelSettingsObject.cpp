#include "framework/QelSettingsObject.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <new>
#include <system_error>

#include "core/KeptFiles.h"
#include "lang/SprResGlobal.h"

namespace {

const std::string kCancelled(1, '\0');
const char* const kSectionTextFiles = "textfiles";
const char* const kSectionSettings = "settings";

// Catalogue IDs of the texts this unit shows.
enum : int32_t {
  txtInformation = 1,
  txtConfirmation = 2,
  txtError = 7,
  txtSettings = 11,
  txtInvalidFilename = 151,
  txtInvalidChars = 152,
  txtFileNotCreated = 157,
  txtFileNotFound = 158,
  txtDeleted = 181,
  txtNotDeleted = 182,
  txtSaved = 184,
  txtSavedButNot = 853,
  txtDeleteQuestion = 862,
  txtValueZeroByte = 876,
  txtValueBackslash = 877,
  txtValueTooLarge = 878,
  txtLoaded = 185,
  txtCancel = 199,
  txtSave = 203,
  txtLoad = 222,
  txtSaveSettings = 567,
  txtLoadSettings = 568,
  txtSelectName = 806,
  txtEnterProfileName = 807,
  txtSelectProfile = 808,
  txtSelectAProfile = 809,
  txtNoStoredSettings = 810,
  txtSettingsNotRead = 870,
  txtSettingsNotWhole = 871,
  txtSettingsKeptAs = 872,
  txtDefaultsWithSaving = 873,
  txtReadPartUsed = 874,
  txtDefaultsNotKept = 875,
};

// The integer of a text default: trimmed, whole, else 0.
int32_t TextToIntDefault(const std::string& AText) {
  int32_t v = 0;
  std::string t = TrimText(AText);
  return (!t.empty() && TryStrToInt(t, v)) ? v : 0;
}

// The number a setting's text stands for: trimmed, a whole number, or a
// decimal with either separator rounded to the nearest integer (halves to
// the even one) that 32 bits hold.
bool SettingTextNumber(const std::string& AText, int32_t& AValue) {
  const std::string t = TrimText(AText);
  if (t.empty()) return false;
  if (TryStrToInt(t, AValue)) return true;
  const double d = std::nearbyint(StrToFloatAnySep(t, std::nan("")));
  if (!(d >= -2147483648.0 && d <= 2147483647.0)) return false;
  AValue = static_cast<int32_t>(d);
  return true;
}

// Whether a profile name is, or reads like, the language file: its name
// with or without the settings extension after it, in any letter case and
// with blanks around it ("lang.cfg", "Lang", "lang "). Such a profile would
// replace that file where letter case does not count, and in the list of
// profiles it could not be told from it.
bool NamesLanguageFile(const std::string& AName, const std::string& AExt) {
  const std::string name = ASCIILowerCase(TrimText(AName)), language = ASCIILowerCase(SOLanguageFileName);
  return name == language || name + "." + ASCIILowerCase(AExt) == language;
}

bool EndsWith(const std::string& AText, const std::string& ATail) {
  return AText.size() >= ATail.size() && AText.compare(AText.size() - ATail.size(), ATail.size(), ATail) == 0;
}

}  // namespace

TSettingsObj::TSettingsObj() : FUI(std::make_unique<TSettingsObjUI>()) {
  SetProgFileExtSettings("cfg");
  FCodePage = 65001;
  FCodePageWriteBOM = false;
}

TSettingsObj::~TSettingsObj() {
  for (auto& [c, section] : FComponents) c->FRegisteredWith = nullptr;
  for (TSettingsObjContainer* c : FContainers)
    if (c->FRegisteredWith == this) c->FRegisteredWith = nullptr;
}

TSettingsObjComponent::~TSettingsObjComponent() {
  if (FRegisteredWith) FRegisteredWith->UnregisterComponent(this);
}

void TSettingsObj::RegisterComponent(TSettingsObjComponent* AComponent, const std::string& ASection) {
  if (!AComponent) return;
  if (AComponent->FRegisteredWith && AComponent->FRegisteredWith != this)
    AComponent->FRegisteredWith->UnregisterComponent(AComponent);
  AComponent->FRegisteredWith = this;
  for (auto& [c, section] : FComponents)
    if (c == AComponent) {
      section = ASection;
      return;
    }
  FComponents.emplace_back(AComponent, ASection);
}

void TSettingsObj::UnregisterComponent(TSettingsObjComponent* AComponent) {
  const auto n = FComponents.size();
  std::erase_if(FComponents, [AComponent](const auto& e) { return e.first == AComponent; });
  if (AComponent && FComponents.size() != n) AComponent->FRegisteredWith = nullptr;
}

std::string TSettingsObj::ComponentSection(const TSettingsObjComponent* AComponent) const {
  for (const auto& [c, section] : FComponents)
    if (c == AComponent) return section;
  return {};
}

void TSettingsObj::SetUI(std::unique_ptr<TSettingsObjUI> AUI) {
  FUI = AUI ? std::move(AUI) : std::make_unique<TSettingsObjUI>();
}

void TSettingsObj::RegisterSettingsContainer(TSettingsObjContainer* AContainer) {
  if (AContainer && std::find(FContainers.begin(), FContainers.end(), AContainer) == FContainers.end())
    FContainers.push_back(AContainer);
  if (AContainer) AContainer->FRegisteredWith = this;
}

void TSettingsObj::UnregisterSettingsContainer(TSettingsObjContainer* AContainer) {
  FContainers.erase(std::remove(FContainers.begin(), FContainers.end(), AContainer), FContainers.end());
  if (AContainer && AContainer->FRegisteredWith == this) AContainer->FRegisteredWith = nullptr;
}

void TSettingsObj::SetLanguage(int32_t ANewLanguage) {
  if (ANewLanguage != FLanguage) LoadLanguageTexts(ANewLanguage);
  FLanguage = ANewLanguage;
  for (TSettingsObjContainer* c : FContainers) c->SetLanguage(ANewLanguage);
  // A copy: a component's language pass may register or unregister others.
  for (const auto& [c, section] : std::vector(FComponents)) c->SettingsObjLanguage();
  if (FUI->WindowExists()) FUI->LanguagePass(ANewLanguage);
}

void TSettingsObj::SetProgFileExtSettings(const std::string& AValue) {
  FProgFileExtSettings = AValue;
  FStartFileName = "start." + AValue;
}

void TSettingsObj::SetAutoSaveOnExit(bool AValue) {
  if (AValue == FAutoSaveOnExit) return;
  FAutoSaveOnExit = AValue;
  if (OnSaveSettingsChange) OnSaveSettingsChange(this);
}

void TSettingsObj::SetSaveToAppDir(bool AValue) {
  if (AValue == FSaveToAppDir) return;
  FSaveToAppDir = AValue;
  if (OnSaveSettingsChange) OnSaveSettingsChange(this);
}

void TSettingsObj::SetSaveWindowSize(bool AValue) {
  if (AValue == FSaveWindowSize) return;
  FSaveWindowSize = AValue;
  if (OnSaveSettingsChange) OnSaveSettingsChange(this);
}

TSOCustomControl* TSettingsObj::CustomControl(int32_t AID) {
  if (AID < 0 || AID >= static_cast<int32_t>(FControls.size())) return nullptr;
  return &FControls[AID];
}

// ---- Registry ----

int32_t TSettingsObj::AddCustomTab(int32_t ACaptionID, const std::string& ASectionName) {
  FTabs.push_back({ACaptionID, ASectionName});
  return static_cast<int32_t>(FTabs.size()) - 1;
}

int32_t TSettingsObj::AddCustomControl(int32_t ATabID, int32_t ACaptionID, bool AHasValue, const std::string& AKey,
                                       int32_t ADefaultInt, const std::string& ADefaultValue, int32_t AID,
                                       bool ABeside, int32_t ALeft, int32_t AWidth) {
  const int32_t n = static_cast<int32_t>(FControls.size());
  int32_t slot;
  if (AID == -1) {
    slot = n;
  } else if (AID >= n) {
    slot = AID;
  } else if (AID >= 0 && !FControls[AID].Used) {
    slot = AID;
  } else {
    // A taken slot, or an ID below -1.
    throw ESettingsControlIDInUse("SO-CONTROL-ID " + std::to_string(AID) + " ALREADY IN USE - LEN=" +
                                  std::to_string(n) + " - INIKEY=" + AKey);
  }
  if (slot >= n) FControls.resize(static_cast<std::size_t>(slot) + 1);
  TSOCustomControl& c = FControls[slot];
  c = TSOCustomControl();
  c.TabID = ATabID;
  c.ID = slot;
  c.GroupIndex = -1;
  c.HasValue = AHasValue;
  c.CaptionID = ACaptionID;
  c.Kind = 0;
  c.Left = ALeft;
  c.Width = AWidth;
  c.Key = AKey;
  c.ValueInt = c.DefaultInt = ADefaultInt;
  c.Value = c.DefaultValue = ADefaultValue;
  c.Beside = ABeside;
  c.Used = true;
  return slot;
}

int32_t TSettingsObj::AddLabel(int32_t ATabID, int32_t ACaptionID, bool AIsHeading, bool ABeside, int32_t ALeft,
                               int32_t AWidth, int32_t AID) {
  int32_t id = AddCustomControl(ATabID, ACaptionID, false, "", 0, "", AID, ABeside, ALeft, AWidth);
  FControls[id].Kind = AIsHeading ? ctHeading : ctLabel;
  return id;
}

int32_t TSettingsObj::AddCheckBox(int32_t ATabID, int32_t ACaptionID, bool AIsRadio, const std::string& AKey,
                                  bool ADefault, int32_t AID, bool ABeside, int32_t ALeft) {
  int32_t id = AddCustomControl(ATabID, ACaptionID, true, AKey, ADefault ? 1 : 0, ADefault ? "1" : "0", AID, ABeside,
                                ALeft, 0);
  FControls[id].Kind = AIsRadio ? ctRadioButton : ctCheckBox;
  return id;
}

int32_t TSettingsObj::AddSaveCheckBox(int32_t ACaptionID, const std::string& AKey, bool ADefault, int32_t AID) {
  return AddCheckBox(SOTabSave, ACaptionID, false, AKey, ADefault, AID, false, 0);
}

int32_t TSettingsObj::AddEdit(int32_t ATabID, const std::string& AKey, const std::string& ADefaultText, int32_t AID,
                              bool ABeside, int32_t ALeft, int32_t AWidth) {
  int32_t id = AddCustomControl(ATabID, 0, true, AKey, TextToIntDefault(ADefaultText), ADefaultText, AID, ABeside,
                                ALeft, AWidth);
  FControls[id].Kind = ctEdit;
  return id;
}

int32_t TSettingsObj::AddComboBox(int32_t ATabID, int32_t ACaptionID, bool ACaptionRight, const std::string& AKey,
                                  const TStrArray& AItems, const std::string& ADefaultText, int32_t AID, bool ABeside,
                                  int32_t ALeft, int32_t AWidth) {
  int32_t id = AddCustomControl(ATabID, ACaptionID, true, AKey, TextToIntDefault(ADefaultText), ADefaultText, AID,
                                ABeside, ALeft, AWidth);
  FControls[id].Kind = ACaptionRight ? ctComboBoxTextRight : ctComboBoxTextTop;
  FControls[id].Items = AItems;
  return id;
}

int32_t TSettingsObj::AddRadioGroup(int32_t ATabID, const std::string& AKey, int32_t ADefaultValue, int32_t AID) {
  int32_t id =
      AddCustomControl(ATabID, -1, true, AKey, ADefaultValue, std::to_string(ADefaultValue), AID, false, 0, 0);
  FControls[id].Kind = ctRadioGroup;
  return id;
}

int32_t TSettingsObj::AddRadioGroupButton(int32_t ATabID, int32_t AGroupIndex, int32_t AValue,
                                          const std::string& AValueKey, int32_t ACaptionID, bool ABeside,
                                          int32_t ALeft, int32_t AWidth, int32_t AID) {
  const TSOCustomControl* group = CustomControl(AGroupIndex);
  bool isDefault = group && group->DefaultInt == AValue;
  int32_t id = AddCustomControl(ATabID, ACaptionID, false, "", isDefault ? 1 : 0, isDefault ? "1" : "0", AID,
                                ABeside, ALeft, AWidth);
  TSOCustomControl& c = FControls[id];
  c.Kind = ctRadioGroupItem;
  c.ID = AValue;
  c.ValueKey = AValueKey;
  c.GroupIndex = AGroupIndex;
  if (TSOCustomControl* g = CustomControl(AGroupIndex)) g->Members.push_back(id);
  return id;
}

int32_t TSettingsObj::AddDefaultsButton(int32_t ATabID, int32_t ACaptionID, const TIntArray& AIDs, bool ABeside,
                                        int32_t ALeft, int32_t AID) {
  std::string list;
  for (std::size_t i = 0; i < AIDs.size(); ++i) {
    if (i > 0) list += ',';
    list += std::to_string(AIDs[i]);
  }
  int32_t id = AddCustomControl(ATabID, ACaptionID, false, "", 0, list, AID, ABeside, ALeft, 0);
  FControls[id].Kind = ctDefaultsButton;
  return id;
}

// ---- Values ----

std::string TSettingsObj::GetSettingStr(int32_t AID, const std::string& ADefault) const {
  if (AID < 0 || AID >= static_cast<int32_t>(FControls.size())) return ADefault;
  return FControls[AID].Value;
}

bool TSettingsObj::GetSettingBool(int32_t AID, bool ADefault) const {
  if (AID < 0 || AID >= static_cast<int32_t>(FControls.size())) return ADefault;
  return FControls[AID].ValueInt == 1;
}

int32_t TSettingsObj::GetSettingInt(int32_t AID, int32_t ADefault) const {
  if (AID < 0 || AID >= static_cast<int32_t>(FControls.size())) return ADefault;
  const TSOCustomControl& c = FControls[AID];
  int32_t v = 0;
  return SettingTextNumber(c.Value, v) ? v : c.ValueInt;
}

void TSettingsObj::ResetSettings() {
  FCodePage = 65001;
  FCodePageWriteBOM = false;
  for (auto& c : FControls) {
    c.Value = c.DefaultValue;
    c.ValueInt = c.DefaultInt;
  }
  for (TSettingsObjContainer* c : FContainers) c->ResetToDefaults();
  for (const auto& [c, section] : std::vector(FComponents)) c->SettingsObjReset();
  if (FUI->WindowExists()) FUI->UpdateWindowControls();
  if (OnResetSettings) OnResetSettings(this);
}

void TSettingsObj::ResetControlToDefault(int32_t AID) {
  TSOCustomControl* c = CustomControl(AID);
  if (!c) return;
  c->Value = c->DefaultValue;
  c->ValueInt = c->DefaultInt;
  if (FUI->WindowExists()) FUI->ResetWindowControl(AID);
}

std::string TSettingsObj::GetCustomTabCaption(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= CustomTabCount()) return {};
  return SprText(FTabs[AIndex].CaptionID);
}

std::string TSettingsObj::GetProgName() const {
  return (FLanguage == 1 && !FProgNameDE.empty()) ? FProgNameDE : FProgName;
}

void TSettingsObj::ShowSettingsWindow(int32_t ATabToShow) { FUI->ShowSettingsWindow(ATabToShow); }

TSettingsSaveResult TSettingsObj::SaveOnExit() {
  if (!FAutoSaveOnExit || FBatchMode) return {};
  return SaveSettings(FSaveToAppDir ? 0 : 1, FStartFileName, false);
}

// ---- Settings files ----

void TSettingsObj::ShowResult(bool AOk, int32_t AOkText, int32_t AErrorText) {
  if (AOk)
    FUI->ShowMessage({txtInformation, AOkText, SprText(AOkText), false});
  else
    FUI->ShowMessage({txtError, AErrorText, SprText(AErrorText), true});
}

void TSettingsObj::WriteOptionValues(TConfigSaver& ADoc, const std::string& ASection, int32_t ATabID) const {
  for (const auto& c : FControls) {
    if (!c.Used || !c.HasValue || c.TabID != ATabID) continue;
    if (FSaveNoDefaultValues && c.Value == c.DefaultValue) continue;
    ADoc.WriteString(ASection, c.Key, c.Value);
  }
}

void TSettingsObj::ShowSaveResult(const TSettingsSaveResult& AResult) {
  if (AResult.Ok()) {
    ShowResult(true, txtSaved, txtFileNotCreated);
    return;
  }
  std::string files;
  for (const std::string& f : AResult.FailedFiles) files += "\n" + f;
  for (const std::string& v : AResult.UnstoredValues) files += "\n" + v;
  if (AResult.SettingsWritten) {
    FUI->ShowMessage({txtError, txtSavedButNot, SprText(txtSavedButNot) + files, true});
  } else {
    FUI->ShowMessage({txtError, txtFileNotCreated, SprText(txtFileNotCreated) + files, true});
  }
}

void TSettingsObj::FileNotSaved(const std::string& AFileName) {
  if (FSaving && std::find(FSaving->FailedFiles.begin(), FSaving->FailedFiles.end(), AFileName) ==
                     FSaving->FailedFiles.end())
    FSaving->FailedFiles.push_back(AFileName);
}

namespace {
std::string WhyNotStored(TDocINIUnstored::TWhy AWhy) {
  return SprText(AWhy == TDocINIUnstored::ZeroByte                   ? txtValueZeroByte
                 : AWhy == TDocINIUnstored::BackslashBeforeLineBreak ? txtValueBackslash
                                                                     : txtValueTooLarge);
}

void AddUnstored(TSettingsSaveResult& AResult, const std::string& AEntry) {
  if (std::find(AResult.UnstoredValues.begin(), AResult.UnstoredValues.end(), AEntry) == AResult.UnstoredValues.end())
    AResult.UnstoredValues.push_back(AEntry);
}
}  // namespace

void TSettingsObj::ValueNotStored(const std::string& AWhere, TDocINIUnstored::TWhy AWhy) {
  if (FSaving) AddUnstored(*FSaving, AWhere + ": " + WhyNotStored(AWhy));
}

TSettingsSaveResult TSettingsObj::SaveSettings(int32_t ALocation, const std::string& AFileName, bool AShowMessage) {
  TSettingsSaveResult result;
  result.Saved = true;
  switch (ALocation) {
    case 0: result.SettingsFile = GetAppDir() + AFileName; break;
    case 1: result.SettingsFile = GetSettingsDirectory(FProgName) + AFileName; break;
    default: result.SettingsFile = AFileName;
  }
  // The parts report into this save's result; a save inside one (a part
  // that saves again) reports into its own.
  // The program's own files beside the settings (GetSettingsFilePath) are
  // written by the parts and the program before the document: their folder
  // must be there, also at a first save.
  ForceDirectories(GetCurrentSettingsDirectory());
  if (ALocation == 1) ForceDirectories(GetSettingsDirectory(FProgName));
  TSettingsSaveResult* outer = FSaving;
  FSaving = &result;
  struct TRestore {
    TSettingsSaveResult*& Slot;
    TSettingsSaveResult* Value;
    ~TRestore() { Slot = Value; }
  } restore{FSaving, outer};
  TConfigSaver doc;
  for (std::size_t t = 0; t < FTabs.size(); ++t)
    WriteOptionValues(doc, FTabs[t].SectionName, static_cast<int32_t>(t));
  if (FTabCodePage) {
    doc.WriteString(kSectionTextFiles, "codepage", EncodingDisplayName(FCodePage, false));
    doc.WriteBool(kSectionTextFiles, "bom", FCodePageWriteBOM);
  }
  if (FTabSaveSettings) {
    if (!FSaveNoDefaultValues || FAutoSaveOnExit) doc.WriteBool(kSectionSettings, "autosave", FAutoSaveOnExit);
    if (!FSaveNoDefaultValues || FSaveToAppDir) doc.WriteBool(kSectionSettings, "location", FSaveToAppDir);
    if (!FSaveNoDefaultValues || !FSaveWindowSize) doc.WriteBool(kSectionSettings, "windowsize", FSaveWindowSize);
    WriteOptionValues(doc, kSectionSettings, SOTabSave);
  }
  for (TSettingsObjContainer* c : FContainers) c->SaveToSettings(doc, !FSaveNoDefaultValues);
  for (const auto& [c, section] : std::vector(FComponents))
    c->SettingsObjSave(doc, section, FSaveWindowSize, FSaveNoDefaultValues);
  if (OnSaveSettings) OnSaveSettings(doc);
  // What another version wrote stays; without the memory for it the save
  // fails rather than drop it.
  const auto loaded = FLoadedDocs.find(result.SettingsFile);
  bool ok = loaded == FLoadedDocs.end() || doc.KeepUnreadKeysOf(loaded->second);
  TDocINIUnstoredList unstored;
  if (ok)
    switch (ALocation) {
      case 0: ok = doc.SaveToAppDirectory(AFileName, &unstored); break;
      case 1: ok = doc.SaveToSettingsDirectory(AFileName, FProgName, &unstored); break;
      case 2: ok = doc.SaveToFile(AFileName, &unstored); break;
      default: ok = false;
    }
  result.SettingsWritten = ok;
  if (!ok) result.FailedFiles.insert(result.FailedFiles.begin(), result.SettingsFile);
  for (const TDocINIUnstored& u : unstored) AddUnstored(result, "[" + u.Section + "] " + u.Key + ": " + WhyNotStored(u.Why));
  if (AShowMessage) ShowSaveResult(result);
  return result;
}

std::string TSettingsObj::FindSettingsFile(const std::string& AFileName) const {
  // Only an explicit path is taken as it is: a bare name must never pick up
  // a file of that name from whatever the current folder happens to be.
  if (AFileName.find('/') != std::string::npos) return FileExists(AFileName) ? AFileName : std::string();
  if (!IsPlainFileName(AFileName)) return {};
  const std::string appDir = GetAppDir(), userDir = GetSettingsDirectory(FProgName);
  for (const std::string& name : {AFileName, AFileName + "." + FProgFileExtSettings}) {
    if (name == SOLanguageFileName) continue;
    for (const std::string& dir : {appDir, userDir})
      if (FileExists(dir + name)) return dir + name;
  }
  return {};
}

namespace {
// The item a stored combo-box text stands for: compared without blanks and
// letter case, with "," and "." alike ("rgb%" is "RGB %", "0.25" is "0,25").
const std::string* MatchingComboItem(const TStrArray& AItems, const std::string& AText) {
  auto norm = [](const std::string& A) {
    std::string r;
    for (char c : UTF8LowerCase(A))
      if (static_cast<unsigned char>(c) > 32) r += c == ',' ? '.' : c;
    return r;
  };
  const std::string want = norm(AText);
  for (const std::string& item : AItems)
    if (norm(item) == want) return &item;
  return nullptr;
}
}  // namespace

void TSettingsObj::ReadOptionValue(const TConfigSaver& ADoc, const std::string& ASection, TSOCustomControl& AOption,
                                   bool AAlwaysSetInt) {
  std::string text;
  if (!ADoc.TryReadString(ASection, AOption.Key, text)) {
    if (!FLoadDefaultValueIfNoKey) return;
    // A missing key gives what a reset gives, both defaults as registered.
    AOption.Value = AOption.DefaultValue;
    AOption.ValueInt = AOption.DefaultInt;
    return;
  }
  // A file may hold anything: a combo box takes only one of its items, and
  // anything else is the default, so the window and the program never see
  // a value they were not built for.
  if ((AOption.Kind == ctComboBoxTextTop || AOption.Kind == ctComboBoxTextRight) && !AOption.Items.empty()) {
    const std::string* item = MatchingComboItem(AOption.Items, text);
    text = item ? *item : AOption.DefaultValue;
  }
  AOption.Value = text;
  const std::string t = TrimText(text);
  int32_t v = 0;
  if (!t.empty() && TryStrToInt(t, v)) {
    if (AOption.Kind == ctRadioGroup && !AOption.Members.empty()) {
      bool member = false;
      for (int32_t m : AOption.Members)
        if (const TSOCustomControl* item = CustomControl(m); item && item->ID == v) member = true;
      if (!member) {
        v = AOption.DefaultInt;
        AOption.Value = std::to_string(v);
      }
    }
    AOption.ValueInt = v;
  } else if (AAlwaysSetInt) {
    v = 0;
    if (AOption.Kind == ctRadioGroup) {
      v = AOption.DefaultInt;
      for (int32_t m : AOption.Members)
        if (const TSOCustomControl* item = CustomControl(m); item && item->ValueKey == t) {
          v = item->ID;
          break;
        }
    } else if (AOption.Kind == ctEdit || AOption.Kind == ctHeading) {
      // Text that is no number ("abc", nothing) leaves GetSettingInt the
      // default int, not 0, which means something else ("no limit"). The
      // text itself stays: an edit may hold any text.
      v = AOption.DefaultInt;
    }
    AOption.ValueInt = v;
  }
}

void TSettingsObj::ReadDocument(TConfigSaver& ADoc, bool AKeepSaving) {
  for (std::size_t t = 0; t < FTabs.size(); ++t)
    for (auto& c : FControls)
      if (c.Used && c.HasValue && c.TabID == static_cast<int32_t>(t))
        ReadOptionValue(ADoc, FTabs[t].SectionName, c, true);
  if (FTabCodePage) {
    // An unknown name keeps the current code page rather than silently
    // switching the user's files to another encoding.
    std::string name = ADoc.ReadString(kSectionTextFiles, "codepage", EncodingDisplayName(FCodePage, false));
    int32_t id = 0;
    if (TryParseEncodingName(name, id)) FCodePage = id;
    FCodePageWriteBOM = ADoc.ReadBool(kSectionTextFiles, "bom", FCodePageWriteBOM);
  }
  if (FTabSaveSettings) {
    const bool d = FLoadDefaultValueIfNoKey;
    FAutoSaveOnExit = ADoc.ReadBool(kSectionSettings, "autosave", d ? false : FAutoSaveOnExit);
    FSaveToAppDir = ADoc.ReadBool(kSectionSettings, "location", d ? false : FSaveToAppDir);
    FSaveWindowSize = ADoc.ReadBool(kSectionSettings, "windowsize", d ? true : FSaveWindowSize);
    for (auto& c : FControls)
      if (c.Used && c.HasValue && c.TabID == SOTabSave) ReadOptionValue(ADoc, kSectionSettings, c, false);
    if (AKeepSaving) {
      FAutoSaveOnExit = true;
      for (auto& c : FControls)
        if (c.Used && c.HasValue && c.TabID == SOTabSave && c.Kind == ctCheckBox) {
          c.Value = "1";
          c.ValueInt = 1;
        }
    }
    if (OnSaveSettingsChange) OnSaveSettingsChange(this);
  }
  for (TSettingsObjContainer* c : FContainers) c->LoadFromSettings(ADoc, FLoadDefaultValueIfNoKey, true);
  for (const auto& [c, section] : std::vector(FComponents))
    c->SettingsObjLoad(ADoc, section, FLoadDefaultValueIfNoKey, !FProgObjInitialized);
  if (OnLoadSettings) OnLoadSettings(ADoc);
  if (FUI->WindowExists()) FUI->UpdateWindowControls();
}

std::string TSettingsObj::UnreadableSettingsFile(const std::string& AFileName) const {
  // Something there that a save would meet: a folder, a FIFO, a loop of
  // links, a file without read rights. A link to nothing is no file yet.
  auto there = [](const std::string& APath) {
    struct stat st {};
    if (::stat(APath.c_str(), &st) == 0) return true;
    return errno != ENOENT && errno != ENOTDIR;
  };
  if (AFileName.find('/') != std::string::npos) return there(AFileName) ? AFileName : std::string();
  if (!IsPlainFileName(AFileName)) return {};
  for (const std::string& dir : {GetAppDir(), GetSettingsDirectory(FProgName)})
    if (there(dir + AFileName)) return dir + AFileName;
  return {};
}

TSettingsReadProblem TSettingsObj::KeepProblemFile(TSettingsReadProblem::TKind AKind, const std::string& APath) const {
  TSettingsReadProblem p;
  p.Kind = AKind;
  p.File = APath;
  // Kept once: a copy made by an earlier run that still holds it will do.
  p.Kept = KeptCopyBeside(APath);
  if (p.Kept.empty()) KeepFileAside(APath, LocalTimeNow(), p.Kept);
  return p;
}

bool TSettingsObj::LoadSettings(const std::string& AFileName, bool AShowMessage) {
  bool ok = false;
  FLoadProblem = {};
  std::string path = FindSettingsFile(AFileName);
  if (!path.empty()) {
    TConfigSaver doc;
    ok = doc.LoadFromFile(path);
    bool anyKey = false;
    for (const auto& sec : doc.Sections) anyKey = anyKey || !sec.Keys.empty();
    if (ok && doc.UnparsedLines() > 0 && !anyKey) {
      ok = false;  // no settings text at all (random bytes)
    } else if (ok) {
      ReadDocument(doc);
      if (doc.UnparsedLines() > 0) FLoadProblem = KeepProblemFile(TSettingsReadProblem::NotWhole, path);
      try {
        FLoadedDocs.insert_or_assign(path, std::move(doc));
      } catch (const std::bad_alloc&) {
        FLoadedDocs.erase(path);  // nothing of it is carried rather than a part
      }
    }
    struct stat st {};
    if (!ok && ::stat(path.c_str(), &st) == 0 && st.st_size > 0)
      FLoadProblem = KeepProblemFile(TSettingsReadProblem::NotRead, path);
  } else if (std::string bad = UnreadableSettingsFile(AFileName); !bad.empty()) {
    FLoadProblem = KeepProblemFile(TSettingsReadProblem::NotRead, bad);
  }
  if (AShowMessage) {
    if (FLoadProblem)
      FUI->ShowMessage({txtError, 0, ReadProblemText(FLoadProblem), true});
    else
      ShowResult(ok, txtLoaded, AFileName == FStartFileName ? txtNoStoredSettings : txtFileNotFound);
  }
  return ok;
}

std::string TSettingsObj::ReadProblemText(const TSettingsReadProblem& AProblem) const {
  if (!AProblem) return {};
  const bool notRead = AProblem.Kind == TSettingsReadProblem::NotRead;
  std::string text = SprText(notRead ? txtSettingsNotRead : txtSettingsNotWhole) + "\n" + AProblem.File;
  if (!AProblem.Kept.empty()) text += "\n\n" + SprText(txtSettingsKeptAs) + "\n" + AProblem.Kept;
  if (!notRead) return text + "\n\n" + SprText(txtReadPartUsed);
  return text + "\n\n" + SprText(AProblem.ReplacedAtExit ? txtDefaultsWithSaving : txtDefaultsNotKept);
}

void TSettingsObj::TellStartSettingsProblem() {
  if (FStartProblem) FUI->ShowMessage({txtError, 0, ReadProblemText(FStartProblem), true});
}

std::string CommandLineSettingsPath(const std::string& AArgument) {
  // A file named on the command line is relative to the folder the program
  // was started from; a bare name would otherwise be looked up in the
  // settings folders and load another file of the same name.
  if (AArgument.empty() || AArgument.front() == '/') return AArgument;
  std::error_code ec;
  const std::string path = std::filesystem::absolute(AArgument, ec).string();
  return ec ? AArgument : path;
}

bool TSettingsObj::LoadStartSettings() {
  bool result = true;
  FStartProblem = {};
  if (!FBatchMode || FBatchLoadStartSettingsInBatchMode) {
    result = LoadSettings(FStartFileName, false);
    FStartProblem = FLoadProblem;
    if (FStartProblem.Kind == TSettingsReadProblem::NotRead) {
      // The defaults, as from an empty file, with everything the user has
      // still saved.
      TConfigSaver empty;
      ReadDocument(empty, true);
      // Saving at exit keeps nothing when the file the next start reads
      // first cannot be replaced, or keeps rights that let no one read it
      // (write-only): the message must not promise it.
      const std::string exitFile = (FSaveToAppDir ? GetAppDir() : GetSettingsDirectory(FProgName)) + FStartFileName;
      struct stat st {};
      const bool readable = ::stat(exitFile.c_str(), &st) != 0 || ::access(exitFile.c_str(), R_OK) == 0;
      FStartProblem.ReplacedAtExit = FileReplaceable(exitFile) && readable &&
                                     (exitFile == FStartProblem.File || exitFile == GetAppDir() + FStartFileName);
    }
  }
  TStrArray items = GetCmdLineItems();
  for (std::size_t i = 1; i < items.size(); ++i) {
    if (!HasFileExt(items[i], FProgFileExtSettings)) continue;
    // A file named on the command line is relative to the folder the
    // program was started from; make that explicit.
    result = LoadSettings(CommandLineSettingsPath(items[i]), false);
  }
  return result;
}

bool TSettingsObj::SaveLanguageFile() {
  std::string text = "lang=" + ASCIILowerCase(LanguageCode(FLanguage));
  bool ok = FSaveToAppDir ? SaveTextToAppDirectory(SOLanguageFileName, text)
                          : SaveTextToSettingsDirectory(FProgName, SOLanguageFileName, text);
  ShowResult(ok, txtSaved, txtFileNotCreated);
  return ok;
}

bool TSettingsObj::DeleteSettings() {
  bool ok = DeleteSettingsDirectory(FProgName);
  ShowResult(ok, txtDeleted, txtNotDeleted);
  if (ok && OnProfilesChange) OnProfilesChange(this);
  return ok;
}

std::string TSettingsObj::DeleteSettingsQuestion() const {
  std::string text = SprText(txtDeleteQuestion);
  if (FDeletedWithSettingsText > 0) text += "\n\n" + SprText(FDeletedWithSettingsText);
  return text;
}

std::string TSettingsObj::GetCurrentSettingsDirectory() const {
  return FSaveToAppDir ? GetAppDir() : GetSettingsDirectory(FProgName);
}

TStrArray TSettingsObj::GetSettingsDirectories() const { return {GetSettingsDirectory(FProgName), GetAppDir()}; }

std::string TSettingsObj::GetSettingsFilePath(const std::string& AFileName) const {
  return GetCurrentSettingsDirectory() + AFileName;
}

TStrArray TSettingsObj::GetSettingsFilePaths(const std::string& AFileName, bool AOnlyExisting) const {
  TStrArray paths;
  for (const std::string& dir : GetSettingsDirectories())
    if (!AOnlyExisting || FileExists(dir + AFileName)) paths.push_back(dir + AFileName);
  return paths;
}

TStrArray TSettingsObj::GetProfileFiles(bool AInAppDir, bool AInOSDir) const {
  TStrArray files;
  TStrArray dirs;
  if (AInOSDir) dirs.push_back(GetSettingsDirectory(FProgName));
  if (AInAppDir) dirs.push_back(GetAppDir());
  const std::string tail = "." + FProgFileExtSettings;
  for (const std::string& dir : dirs) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) continue;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code fe;
      if (!it->is_regular_file(fe)) continue;
      std::string name = it->path().filename().string();
      // Names compare case-sensitively, as the file system does; the
      // language file and names that read like it are never listed.
      if (name.size() <= tail.size() || !EndsWith(name, tail) || name == FStartFileName ||
          NamesLanguageFile(name.substr(0, name.size() - tail.size()), FProgFileExtSettings))
        continue;
      files.push_back(dir + name);
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

TStrArray TSettingsObj::GetProfileNames(bool AInAppDir, bool AInOSDir) const {
  TStrArray names;
  const std::size_t tail = FProgFileExtSettings.size() + 1;
  for (const std::string& f : GetProfileFiles(AInAppDir, AInOSDir)) {
    std::string name = f.substr(f.rfind('/') + 1);
    names.push_back(name.substr(0, name.size() - tail));
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

bool TSettingsObj::CheckProfileName(const std::string& AName, std::string& AReason) const {
  AReason.clear();
  if (AName.empty() || AName == "." || AName == "..") {
    AReason = SprText(txtInvalidFilename) + ": \"" + AName + "\"";
  } else if (!IsPlainFileName(AName)) {
    AReason = SprText(txtInvalidFilename) + "\n" + SprText(txtInvalidChars) + " / \\";
  } else if (AName + "." + FProgFileExtSettings == FStartFileName ||
             NamesLanguageFile(AName, FProgFileExtSettings)) {
    // Those files hold the start settings and the language; a profile must
    // not replace them or read like the language file.
    AReason = SprText(txtInvalidFilename) + ": \"" + AName + "\"";
  }
  return AReason.empty();
}

void TSettingsObj::SaveProfileFromDialog() {
  std::string name = FUI->InputText(txtSelectName, txtEnterProfileName, txtSave, txtCancel);
  if (name == kCancelled) return;
  std::string reason;
  if (!CheckProfileName(name, reason)) {
    FUI->ShowMessage({txtError, txtInvalidFilename, reason, true});
    return;
  }
  SaveSettings(FSaveToAppDir ? 0 : 1, name + "." + FProgFileExtSettings, true);
  if (OnProfilesChange) OnProfilesChange(this);
}

void TSettingsObj::LoadProfileFromDialog() {
  TStrArray names = GetProfileNames(true, true);
  if (names.empty()) {
    FUI->ShowMessage({txtError, txtNoStoredSettings, SprText(txtNoStoredSettings), true});
    return;
  }
  std::string name = FUI->InputList(txtSelectProfile, txtSelectAProfile, txtLoad, txtCancel, names);
  if (name == kCancelled || !IsPlainFileName(name)) return;
  LoadSettings(name + "." + FProgFileExtSettings, true);
}

void TSettingsObj::SaveTabControlChange(const std::string& AName, bool AChecked) {
  // Radio buttons act when they become checked, so the flag always matches
  // the button the user left checked.
  if (AName == "rb_save_system") {
    if (AChecked) SetSaveToAppDir(false);
  } else if (AName == "rb_save_appdir") {
    if (AChecked) SetSaveToAppDir(true);
  } else if (AName == "cb_save_auto") {
    SetAutoSaveOnExit(AChecked);
  } else if (AName == "cb_save_windowsize") {
    SetSaveWindowSize(AChecked);
  }
}

void TSettingsObj::SaveTabButtonClick(const std::string& AName) {
  const std::string& ext = FProgFileExtSettings;
  const std::string filter =
      FProgName + " " + SprText(txtSettings) + " (*." + ext + ")|*." + ext;
  if (AName == "bt_save_save_start") {
    SaveSettings(FSaveToAppDir ? 0 : 1, FStartFileName, true);
  } else if (AName == "bt_save_load_start") {
    LoadSettings(FStartFileName, true);
  } else if (AName == "bt_save_save_profile") {
    SaveProfileFromDialog();
  } else if (AName == "bt_save_load_profile") {
    LoadProfileFromDialog();
  } else if (AName == "bt_save_save_file") {
    std::string path = FUI->SaveFileDialog(txtSaveSettings, SprText(txtSettings), ext, filter);
    if (!path.empty()) SaveSettings(2, path, true);
  } else if (AName == "bt_save_load_file") {
    std::string path = FUI->OpenFileDialog(txtLoadSettings, ext, filter);
    if (!path.empty()) LoadSettings(path, true);
  } else if (AName == "bt_save_delete") {
    if (FUI->AskYesNo(txtConfirmation, DeleteSettingsQuestion())) DeleteSettings();
  } else if (AName == "bt_savelanguage") {
    SaveLanguageFile();
  }
}
