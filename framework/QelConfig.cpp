/*
 * Keeps small text and settings files in two places, a per-program folder below the user's
 * configuration base and the application's own directory. Names pass IsPlainFileName before a path
 * is read, written or deleted, while GetSettingsDirectory itself joins whatever it is given. A
 * value lookup loads the whole file as text and searches its lines, and asks the second place when
 * the first gives nothing. The TConfigSaver methods only build the path and leave the content to
 * SaveToFile and LoadFromFile. Nothing is cached: each call reads the environment and the file
 * again.
 */
#include "framework/QelConfig.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

#include "core/QelBasic.h"
#include "core/QelTextFiles.h"
#include "framework/QelSettingsCoreExtras.h"

namespace {

// Trailing slashes are cut before one is added, so /home/u/cfg// gives /home/u/cfg/ and callers
// can append a name directly.
std::string UserConfigBase() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (xdg && xdg[0] == '/') {  // a relative value counts as unset
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    std::string h = home ? home : "";
    // An empty HOME counts as unset; the home directory then comes from the user database.
    if (h.empty()) {
      if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) h = pw->pw_dir;
    }
    base = h + "/.config";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/";
}

std::string LoadSmallText(const std::string& AFileName) {
  std::string bytes;
  // A failed read gives an empty string, which callers cannot tell from an empty file.
  if (!ReadFileBytes(AFileName, bytes, QelSettingsExtras::MaxSettingsFileSize)) return {};
  return DecodeTextBytes(bytes, DetectEncodingOfBytes(bytes, false));
}

// The first line starting with exactly the key and "=" wins: for the key Size, "Size=10" gives
// "10", while "size=10" and "Size =10" do not match. A missing key and an empty value both give an
// empty string.
std::string ConfigValueFromText(const std::string& AText, const std::string& AKey) {
  if (AText.empty()) return {};
  const std::string head = AKey + "=";
  TStrArray lines;
  SplitLines(lines, AText);
  for (const std::string& line : lines)
    if (line.compare(0, head.size(), head) == 0) return line.substr(head.size());
  return {};
}

std::string ConfigValueFromSettings(const std::string& AProgName, const std::string& AFileName,
                                    const std::string& AKey) {
  if (AProgName.empty() || AFileName.empty() || AKey.empty()) return {};
  return ConfigValueFromText(LoadTextFromSettingsDirectory(AProgName, AFileName), AKey);
}

std::string ConfigValueFromApp(const std::string& AFileName, const std::string& AKey) {
  if (AFileName.empty() || AKey.empty()) return {};
  return ConfigValueFromText(LoadTextFromAppDirectory(AFileName), AKey);
}

}  // namespace

bool IsPlainFileName(const std::string& AName) {
  if (AName.empty() || AName == "." || AName == "..") return false;
  // The length 3 keeps the zero byte in the set; without it the string would end before that byte.
  return AName.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::string GetSettingsDirectory(const std::string& AProgName) {
  return UserConfigBase() + "Quorlen/" + AProgName + "/";
}

bool SaveTextToSettingsDirectory(const std::string& AProgName, const std::string& AFileName, const std::string& AText) {
  if (!IsPlainFileName(AProgName) || !IsPlainFileName(AFileName)) return false;
  std::string dir = GetSettingsDirectory(AProgName);
  if (!ForceDirectories(dir)) return false;
  return WriteFileAtomic(dir + AFileName, ReplaceCodePointsAbove(AText, 127, "?"));
}

bool SaveTextToAppDirectory(const std::string& AFileName, const std::string& AText) {
  // Empty text is refused here, whereas the settings folder accepts it.
  if (!IsPlainFileName(AFileName) || AText.empty()) return false;
  return WriteFileAtomic(GetAppDir() + AFileName, ReplaceCodePointsAbove(AText, 127, "?"));
}

std::string LoadTextFromSettingsDirectory(const std::string& AProgName, const std::string& AFileName) {
  if (!IsPlainFileName(AProgName) || !IsPlainFileName(AFileName)) return {};
  return LoadSmallText(GetSettingsDirectory(AProgName) + AFileName);
}

std::string LoadTextFromAppDirectory(const std::string& AFileName) {
  if (!IsPlainFileName(AFileName)) return {};
  return LoadSmallText(GetAppDir() + AFileName);
}

std::string ReadConfigValue(const std::string& AProgName, const std::string& AFileName, const std::string& AKey,
                            bool AAppDirFirst) {
  if (AAppDirFirst) {
    std::string v = ConfigValueFromApp(AFileName, AKey);
    // A line "Key=" with no value counts as missing, so it cannot hide a value from the other
    // place.
    return v.empty() ? ConfigValueFromSettings(AProgName, AFileName, AKey) : v;
  }
  std::string v = ConfigValueFromSettings(AProgName, AFileName, AKey);
  return v.empty() ? ConfigValueFromApp(AFileName, AKey) : v;
}

bool DeleteSettingsDirectory(const std::string& AProgName) {
  // An empty name would point at the maker's folder with every program's settings.
  if (!IsPlainFileName(AProgName)) return false;
  std::string dir = GetSettingsDirectory(AProgName);
  const std::string tail = "/Quorlen/" + AProgName + "/";
  // Last check before a recursive delete: for the program Edit the path must end in /Quorlen/Edit/
  // and have something before it.
  if (dir.size() <= tail.size() || dir.compare(dir.size() - tail.size(), tail.size(), tail) != 0) return false;
  namespace fs = std::filesystem;
  std::error_code ec;
  // The trailing slash must go: with it, a link to a folder would be followed instead of examined
  // itself.
  fs::path p(dir.substr(0, dir.size() - 1));
  if (!fs::exists(fs::symlink_status(p, ec))) return true;
  // remove_all removes links as links and never follows them.
  fs::remove_all(p, ec);
  // The error from remove_all is tested first, because symlink_status writes to the same variable.
  return !ec && !fs::exists(fs::symlink_status(p, ec));
}

bool TConfigSaver::SaveToSettingsDirectory(const std::string& AFileName, const std::string& AProgName,
                                           TDocINIUnstoredList* AUnstored) const {
  if (!IsPlainFileName(AProgName) || !IsPlainFileName(AFileName)) return false;
  return SaveToFile(GetSettingsDirectory(AProgName) + AFileName, AUnstored);
}

bool TConfigSaver::SaveToAppDirectory(const std::string& AFileName, TDocINIUnstoredList* AUnstored) const {
  if (!IsPlainFileName(AFileName)) return false;
  return SaveToFile(GetAppDir() + AFileName, AUnstored);
}

bool TConfigSaver::LoadFromSettingsDirectory(const std::string& AFileName, const std::string& AProgName) {
  if (!IsPlainFileName(AProgName) || !IsPlainFileName(AFileName)) return false;
  return LoadFromFile(GetSettingsDirectory(AProgName) + AFileName);
}

bool TConfigSaver::LoadFromAppDirectory(const std::string& AFileName) {
  if (!IsPlainFileName(AFileName)) return false;
  return LoadFromFile(GetAppDir() + AFileName);
}

bool TConfigSaver::LoadFromConfigDirectories(const std::string& AFileName, const std::string& AProgName,
                                             bool AAppDirFirst) {
  // The second place is tried only when loading from the first fails, so a file that loads but
  // lacks some values is not completed from the other.
  if (AAppDirFirst) return LoadFromAppDirectory(AFileName) || LoadFromSettingsDirectory(AFileName, AProgName);
  return LoadFromSettingsDirectory(AFileName, AProgName) || LoadFromAppDirectory(AFileName);
}
