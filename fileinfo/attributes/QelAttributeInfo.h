#pragma once
// Time stamps of a file or folder and the link of an Internet shortcut
// (".url"); the volume name of a path.
#include <cstdint>
#include <string>

#include "core/QelBasicDates.h"

// The URL of an Internet shortcut; empty for a missing file, one without the
// section or key, or anything that is not a regular file.
std::string ReadUrlShortcut(const std::string& path);
// Shell links are not read on this platform: always empty.
std::string ReadLinkShortcut();

class TAttributeInfo {
 public:
  explicit TAttributeInfo(const std::string& path = std::string());

  void Clear();
  // False when neither a file nor a folder of that path exists.
  bool LoadFromFile(const std::string& path);

  std::string FileName;
  std::string Link;
  int32_t Rating = 0;
  // Local date-times (days since 30 December 1899); 0 when not read.
  TDateTime DateAccessedUnix = 0;
  TDateTime DateAttrChangedUnix = 0;
  TDateTime DateModifiedUnix = 0;
  int32_t Tag = 0;

 private:
  bool ReadDates(const std::string& path);
};

class TVolumeInfo {
 public:
  explicit TVolumeInfo(const std::string& path = std::string());
  void Clear() { VolumeName.clear(); }
  // The first character of the path ("/" for an absolute path); an empty
  // path changes nothing.
  bool LoadFromFile(const std::string& path);

  std::string VolumeName;
  int32_t Tag = 0;
};
