#pragma once
// Time stamps of a file or folder and the link of an Internet shortcut
// (".url"); the volume name of a path.
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "core/QelBasicDates.h"

// The URL of an Internet shortcut; empty for a missing file, one without the
// section or key, or anything that is not a regular file.
std::string ReadUrlShortcut(const std::string& path);
// Shell links are not read on this platform: always empty.
std::string ReadLinkShortcut();

// Local date-times (days since 30 December 1899) of a file's last access,
// status change and modification.
struct TAttributeDates {
  TDateTime Accessed = 0, AttrChanged = 0, Modified = 0;
};
// The dates of a file status, as TAttributeInfo reads them.
TAttributeDates AttributeDatesOfStatus(const struct stat& st);

// Looks up the status of a path, links followed (stat's contract).
using TFileStatusFunction = int (*)(const char* path, struct stat* st);

class TAttributeInfo {
 public:
  explicit TAttributeInfo(const std::string& path = std::string());

  void Clear();
  // False when neither a file nor a folder of that path exists. The path's
  // status is looked up once.
  bool LoadFromFile(const std::string& path);
  // The same for a file or folder whose status the caller already has (a
  // folder listing's, links followed): its dates are taken as given and
  // nothing is looked up again.
  bool LoadFromFile(const std::string& path, const TAttributeDates& listed);
  // Whether loading a file whose dates were given reads the file itself:
  // only shortcut files hold more than their status.
  static bool ReadsFile(std::string_view path);

  std::string FileName;
  std::string Link;
  int32_t Rating = 0;
  // Local date-times (days since 30 December 1899); 0 when not read.
  TDateTime DateAccessedUnix = 0;
  TDateTime DateAttrChangedUnix = 0;
  TDateTime DateModifiedUnix = 0;
  int32_t Tag = 0;
  // How LoadFromFile looks up a status.
  TFileStatusFunction StatusOf = &::stat;

 private:
  bool ReadDates(const struct stat& st);
  void ReadByExtension(const std::string& path);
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
