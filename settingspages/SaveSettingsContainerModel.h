#pragma once
// Window-free part of the save-settings container: the "<keep>" token and
// placeholder translation, the storage profiles' suggestion lists, and the
// values with their settings keys.
#include <cstdint>
#include <string>

#include "core/QelBasic.h"

class TDocINI;

// Language numbers whose "<keep>" token and date placeholders are translated.
constexpr int32_t SaveSettingsLangDE = 1;
constexpr int32_t SaveSettingsLangES = 4;
constexpr int32_t SaveSettingsLangFR = 6;

inline constexpr const char* KeepToken = "<keep>";

std::string NormalizeKeepToken(const std::string& Text, int32_t Language);
std::string TranslatePlaceholders(const std::string& Text, int32_t Language);

enum TSaveSettingsContainerStorageProfile : int32_t {
  spCustom,
  spImgDefFromFile,
  spImgDefNew,
  spImgAllFromFile,
  spImgAllNew,
  spTextDefFromFile,
  spTextDefNew,
  spTextAndImgDefFromFile,
  spTextAndImgDefNew,
  spTextImgSpreadsheetDefFromFile,
  spTextImgSpreadsheetDefNew,
  spTextDocImgSpreadsheetDefFromFile,
  spTextDocImgSpreadsheetDefNew,
};

// What a storage profile puts into the three boxes; an index of -1 selects
// no line.
struct TSaveSettingsProfileLists {
  bool AllowCustomFormat = true;
  TStrArray Folders;
  int32_t FolderIndex = -1;
  TStrArray Names;
  int32_t NameIndex = -1;
  TStrArray Formats;
  int32_t FormatIndex = -1;
  int32_t FormatDropDownCount = 16;
};

// False for spCustom (and values outside the profiles): the lists stay.
bool GetStorageProfileLists(TSaveSettingsContainerStorageProfile Profile, TSaveSettingsProfileLists& Lists);

// The format a box line stands for: the text before the first " - ", trimmed.
std::string FormatValueFromBoxText(const std::string& Text);

// The options, in the order of their boxes' keys.
enum TSaveSettingsOption : int32_t {
  soOverwriteFile,
  soDeleteOriginalFile,
  soOpenFileAfterCreating,
  soSaveOnlyInCaseOfChange,
  soKeepDateOfOriginalFile,
};
constexpr int32_t SaveSettingsOptionCount = 5;
const char* SaveSettingsOptionKey(TSaveSettingsOption Option);

// The values a save-settings container holds and stores. The window shows
// ValName in its name box from the start, so box and value never disagree.
struct TSaveSettingsValues {
  std::string ValFolder = KeepToken;
  std::string ValName = "%name%-1";
  std::string ValFormat = KeepToken;
  bool Opt[SaveSettingsOptionCount] = {};
  bool DefaultOpt[SaveSettingsOptionCount] = {};
  bool Show[SaveSettingsOptionCount] = {true, true, true, true, true};

  // Folder, name and extension of Path; only name and extension when Path
  // has no folder. False for an empty path or one without extension.
  bool SetValuesFromPath(const std::string& Path);
  // Shown options back to their defaults.
  void ResetOptions();
  void LoadSettings(const TDocINI& Settings, const std::string& Section, bool ResetMissing);
  void SaveSettings(TDocINI& Settings, const std::string& Section, bool OmitDefaults) const;
};
