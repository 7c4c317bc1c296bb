// Hostile original names and patterns must never give a file name that
// leaves its folder or breaks a path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "settingspages/QelFileNameCreator.h"
#include "settingspages/SaveSettingsContainerModel.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Pieces separated by 0xFF: old path, folder, name, extension, replacement.
  std::string parts[5];
  size_t n = 0;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0xFF && n < 4)
      ++n;
    else
      parts[n] += static_cast<char>(data[i]);
  }
  TFileNameCreatorObj c;
  c.SetFileNameOld(parts[0]);
  c.SetFolderNew(parts[1]);
  c.SetNameNew(parts[2]);
  c.SetExtensionNew(parts[3]);
  c.SetDisallowedCharReplacement(parts[4]);
  c.SetRemoveDisallowedChars(size % 2 == 0);
  c.SetFileNumber(static_cast<int32_t>(size * 7919));
  c.SetFileCount(static_cast<int32_t>(size));
  c.SetKeepSubDirs(true);
  c.SetKeepSubDirsBaseDir(parts[1].substr(0, parts[1].size() / 2));
  std::tm at{};
  at.tm_year = static_cast<int>(size) - 1900;
  at.tm_mday = static_cast<int>(size % 40);

  const std::string name = c.CreateName(at);
  Check(name.size() <= 255);
  Check(name.find('/') == std::string::npos);
  Check(name.find_first_not_of('.') != std::string::npos || name.empty());
  for (unsigned char ch : name) Check(ch >= 32 && ch != 127);
  const std::string path = c.CreateFileName(at, true);
  if (!path.empty()) {
    const std::string file = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    Check(file.size() <= 255);
    Check(file != "." && file != "..");
  }
  for (int32_t lang : {0, 1, 4, 6}) (void)TranslatePlaceholders(parts[2], lang);
  return 0;
}
