#include "fileinfo/attributes/QelAttributeInfo.h"

#include <sys/stat.h>

#include <ctime>

#include "core/QelBasic.h"
#include "framework/QelDocINI.h"

namespace {

constexpr double kUnixEpochDays = 25569.0;  // 1 January 1970 as a date-time

// Whole seconds since 1970 (UTC) to a local date-time; the offset is the
// one in force at that instant.
TDateTime UnixToLocalDateTime(time_t t) {
  struct tm local {};
  long offset = 0;
  if (localtime_r(&t, &local)) offset = local.tm_gmtoff;
  return kUnixEpochDays + (static_cast<double>(t) + static_cast<double>(offset)) / 86400.0;
}

std::string UpperASCII(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

}  // namespace

std::string ReadUrlShortcut(const std::string& path) {
  struct stat st {};
  // Only regular files: a FIFO named *.url would block the reader.
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::string();
  TDocINI ini = TDocINI::CreateFromFile(path);
  return ini.ReadString("InternetShortcut", "URL", "");
}

std::string ReadLinkShortcut() { return std::string(); }

TAttributeInfo::TAttributeInfo(const std::string& path) {
  Clear();
  if (!path.empty()) LoadFromFile(path);
}

void TAttributeInfo::Clear() {
  FileName.clear();
  Link.clear();
  Rating = 0;
  DateAccessedUnix = DateAttrChangedUnix = DateModifiedUnix = 0;
}

bool TAttributeInfo::ReadDates(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return false;
  DateAccessedUnix = UnixToLocalDateTime(st.st_atim.tv_sec);
  DateAttrChangedUnix = UnixToLocalDateTime(st.st_ctim.tv_sec);
  DateModifiedUnix = UnixToLocalDateTime(st.st_mtim.tv_sec);
  return true;
}

bool TAttributeInfo::LoadFromFile(const std::string& path) {
  Clear();
  FileName = path;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) return false;
  ReadDates(path);
  const std::string ext = UpperASCII(ExtractFileExtNoDot(path));
  if (ext == "URL")
    Link = ReadUrlShortcut(path);
  else if (ext == "LNK")
    Link = ReadLinkShortcut();
  // Ratings of media files are not stored where this platform can read them.
  return true;
}

TVolumeInfo::TVolumeInfo(const std::string& path) {
  Clear();
  if (!path.empty()) LoadFromFile(path);
}

bool TVolumeInfo::LoadFromFile(const std::string& path) {
  if (path.empty()) return false;
  Clear();
  VolumeName = path.substr(0, 1);
  return true;
}
