#include "fileinfo/attributes/QelAttributeInfo.h"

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

TAttributeDates AttributeDatesOfStatus(const struct stat& st) {
  // A file written once has one second for change and modification (often
  // for access too); each distinct second is converted once.
  const time_t a = st.st_atim.tv_sec, c = st.st_ctim.tv_sec, m = st.st_mtim.tv_sec;
  const TDateTime modified = UnixToLocalDateTime(m);
  const TDateTime changed = c == m ? modified : UnixToLocalDateTime(c);
  const TDateTime accessed = a == m ? modified : a == c ? changed : UnixToLocalDateTime(a);
  return {accessed, changed, modified};
}

std::string ReadUrlShortcut(const std::string& path) {
  // The settings reader opens regular files only, so a FIFO named *.url
  // cannot block it, and a missing file gives an empty document.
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

bool TAttributeInfo::ReadDates(const struct stat& st) {
  const TAttributeDates d = AttributeDatesOfStatus(st);
  DateAccessedUnix = d.Accessed;
  DateAttrChangedUnix = d.AttrChanged;
  DateModifiedUnix = d.Modified;
  return true;
}

void TAttributeInfo::ReadByExtension(const std::string& path) {
  // Ratings of media files are not stored where this platform can read them.
  if (!ReadsFile(path)) return;
  Link = UpperASCII(ExtractFileExtNoDot(path)) == "URL" ? ReadUrlShortcut(path) : ReadLinkShortcut();
}

bool TAttributeInfo::ReadsFile(std::string_view path) {
  const std::string ext = UpperASCII(ExtractFileExtNoDot(path));
  return ext == "URL" || ext == "LNK";
}

bool TAttributeInfo::LoadFromFile(const std::string& path) {
  Clear();
  FileName = path;
  // One look-up gives both whether the path exists and its dates.
  struct stat st {};
  if (!StatusOf || StatusOf(path.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) return false;
  ReadDates(st);
  ReadByExtension(path);
  return true;
}

bool TAttributeInfo::LoadFromFile(const std::string& path, const TAttributeDates& listed) {
  Clear();
  FileName = path;
  DateAccessedUnix = listed.Accessed;
  DateAttrChangedUnix = listed.AttrChanged;
  DateModifiedUnix = listed.Modified;
  ReadByExtension(path);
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
