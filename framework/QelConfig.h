// The two places where a framework program keeps its files (its own folder
// and the per-user settings folder), small text files there, and the settings
// document class TConfigSaver.
#pragma once
#include <string>

#include "framework/QelDocINI.h"

// True for a name that stays inside the folder it is joined to: not empty,
// not "." or "..", and without "/", "\" or NUL.
bool IsPlainFileName(const std::string& AName);

// Per-user base ($XDG_CONFIG_HOME when set to an absolute path, else
// ~/.config) + "Quorlen/" + ProgName + "/". Nothing is created.
std::string GetSettingsDirectory(const std::string& AProgName);

bool SaveTextToSettingsDirectory(const std::string& AProgName, const std::string& AFileName, const std::string& AText);
bool SaveTextToAppDirectory(const std::string& AFileName, const std::string& AText);
std::string LoadTextFromSettingsDirectory(const std::string& AProgName, const std::string& AFileName);
std::string LoadTextFromAppDirectory(const std::string& AFileName);
std::string ReadConfigValue(const std::string& AProgName, const std::string& AFileName, const std::string& AKey,
                            bool AAppDirFirst);
// Removes the program's own settings folder and nothing else: an empty or
// path-like program name is refused (False).
bool DeleteSettingsDirectory(const std::string& AProgName);

class TConfigSaver : public TDocINI {
 public:
  // As SaveToFile, AUnstored naming the values not written as they are.
  bool SaveToSettingsDirectory(const std::string& AFileName, const std::string& AProgName,
                               TDocINIUnstoredList* AUnstored = nullptr) const;
  bool SaveToAppDirectory(const std::string& AFileName, TDocINIUnstoredList* AUnstored = nullptr) const;
  bool LoadFromSettingsDirectory(const std::string& AFileName, const std::string& AProgName);
  bool LoadFromAppDirectory(const std::string& AFileName);
  bool LoadFromConfigDirectories(const std::string& AFileName, const std::string& AProgName, bool AAppDirFirst);
};
