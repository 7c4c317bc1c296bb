/*
 * Lists, sorts and measures folders with POSIX directory calls. EntryKind decides for the listings
 * and the counts alike what is a file, a folder or neither. GetSubfolders asks FolderHasSubfolders
 * about each entry it finds and orders the result by FileNameSortKey. Both statistics functions
 * rest on the recursive CountFolder, which carries a set of entered folders through the walk.
 */
#include "files/QelFileAndDirFuncs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <glib.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "core/QelBasic.h"

namespace {

// Closes the directory on every way out, including the early returns inside the reading loops.
struct DirCloser {
  void operator()(DIR* d) const {
    if (d) ::closedir(d);
  }
};
using DirPtr = std::unique_ptr<DIR, DirCloser>;
using Visited = std::set<std::pair<dev_t, ino_t>>;

// "/a" becomes "/a/", and an empty path becomes "/".
std::string WithSlash(const std::string& path) {
  return !path.empty() && path.back() == '/' ? path : path + "/";
}

// Compares whole names, so a folder called "..a" is an ordinary hidden one.
bool IsDotOrDotDot(const char* n) { return n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)); }

enum class Kind { Skip, File, Folder };

// Links followed; broken links and special files are skipped.
Kind EntryKind(int dfd, const char* name, struct stat& st) {
  // The name is looked up relative to the open directory, so no full path is needed. Flag 0
  // follows links: a link to a file reports the size of its target.
  if (::fstatat(dfd, name, &st, 0) != 0) return Kind::Skip;
  if (S_ISDIR(st.st_mode)) return Kind::Folder;
  if (S_ISREG(st.st_mode)) return Kind::File;
  return Kind::Skip;
}

struct Stats {
  int32_t Files = 0, Folders = 0, Depth = 0;
  int64_t Size = 0;
};

// Counts below an existing folder; a folder already entered adds nothing.
void CountFolder(const std::string& folder, bool recursive, bool hidden, Visited& visited, Stats& out) {
  DirPtr dir(::opendir(folder.c_str()));
  if (!dir) return;
  struct stat self {};
  // Inode numbers are unique only within one device, hence the pair. It is taken from the opened
  // handle and so describes the very folder that is read next.
  if (::fstat(::dirfd(dir.get()), &self) == 0 && !visited.insert({self.st_dev, self.st_ino}).second) return;
  const int dfd = ::dirfd(dir.get());
  const std::string base = WithSlash(folder);
  bool sawFolder = false;
  int32_t deepest = 0;
  while (const dirent* e = ::readdir(dir.get())) {
    if (IsDotOrDotDot(e->d_name) || (!hidden && e->d_name[0] == '.')) continue;
    struct stat st {};
    switch (EntryKind(dfd, e->d_name, st)) {
      case Kind::File:
        ++out.Files;
        // The length of the file, not the disk space it takes. Only folders are guarded by the
        // visited set, so a file with two hard links counts twice.
        out.Size += int64_t(st.st_size);
        break;
      case Kind::Folder: {
        // Counted before descending, so a link to a folder already entered still counts as a
        // folder although its contents add nothing more.
        ++out.Folders;
        sawFolder = true;
        if (recursive) {
          // Each branch gets its own result, since files, folders and sizes add up but only the
          // deepest branch counts for the depth.
          Stats sub;
          CountFolder(base + e->d_name, true, hidden, visited, sub);
          out.Files += sub.Files;
          out.Folders += sub.Folders;
          out.Size += sub.Size;
          if (sub.Depth > deepest) deepest = sub.Depth;
        }
        break;
      }
      case Kind::Skip:
        break;
    }
  }
  // A folder without sub-folders has depth 0. With "a/b" and "c" below the start, "a" has depth 1
  // and the start has 2. Without recursion the result is at most 1.
  out.Depth = deepest + (sawFolder ? 1 : 0);
}

}  // namespace

bool FolderHasSubfolders(const std::string& Folder) {
  DirPtr dir(::opendir(WithSlash(Folder).c_str()));
  if (!dir) return false;
  const int dfd = ::dirfd(dir.get());
  while (const dirent* e = ::readdir(dir.get())) {
    if (e->d_name[0] == '.') continue;  // hidden, "." and ".."
    // The entry type saves a stat call for plain folders and files.
    if (e->d_type == DT_DIR) return true;
    // Only a link or an entry whose type the file system does not report needs the stat call
    // below.
    if (e->d_type != DT_LNK && e->d_type != DT_UNKNOWN) continue;
    struct stat st {};
    if (EntryKind(dfd, e->d_name, st) == Kind::Folder) return true;
  }
  return false;
}

void GetSubfolders(TDirInfoRecArr& Folders, const std::string& Folder) {
  Folders.clear();
  if (!PathIsDirectory(Folder)) return;
  const std::string base = WithSlash(Folder);
  DirPtr dir(::opendir(base.c_str()));
  if (!dir) return;
  const int dfd = ::dirfd(dir.get());
  while (const dirent* e = ::readdir(dir.get())) {
    if (e->d_name[0] == '.') continue;
    struct stat st {};
    if (EntryKind(dfd, e->d_name, st) != Kind::Folder) continue;
    TDirInfoRec rec;
    rec.Name = e->d_name;
    rec.Path = base + e->d_name;
    // Opens each sub-folder once more, but stops reading at the first folder found in it.
    rec.HasSubfolders = FolderHasSubfolders(rec.Path);
    Folders.push_back(std::move(rec));
  }
  // The keys are computed once per name instead of in every comparison. Indices are sorted rather
  // than records, so that keys and records keep matching during the sort.
  std::vector<std::string> keys;
  keys.reserve(Folders.size());
  for (const TDirInfoRec& f : Folders) keys.push_back(FileNameSortKey(f.Name));
  std::vector<size_t> order(Folders.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Names equal but for letter case keep one order: by their bytes.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return keys[a] != keys[b] ? keys[a] < keys[b] : Folders[a].Name < Folders[b].Name;
  });
  TDirInfoRecArr sorted;
  sorted.reserve(Folders.size());
  // Each index occurs once in the order, so no record is moved from twice.
  for (size_t i : order) sorted.push_back(std::move(Folders[i]));
  Folders = std::move(sorted);
}

std::string FileNameSortKey(const std::string& Name) {
  // Invalid bytes are replaced first, because the two calls that follow expect valid UTF-8. The
  // collation key depends on the current locale, so keys made under different locales must not be
  // compared.
  gchar* valid = g_utf8_make_valid(Name.data(), static_cast<gssize>(Name.size()));
  gchar* folded = g_utf8_casefold(valid, -1);
  gchar* key = g_utf8_collate_key_for_filename(folded, -1);
  std::string out = key ? key : "";
  g_free(key);
  g_free(folded);
  g_free(valid);
  return out;
}

bool GetFolderStatistics(const std::string& Folder, int32_t& Files, int32_t& Folders, int64_t& Size,
                         int32_t& Depth, bool Recursive, bool IncludeHidden) {
  Files = Folders = Depth = 0;
  Size = 0;
  if (!PathIsDirectory(Folder)) return false;
  Visited visited;
  Stats s;
  CountFolder(Folder, Recursive, IncludeHidden, visited, s);
  Files = s.Files;
  Folders = s.Folders;
  Size = s.Size;
  Depth = s.Depth;
  return true;
}

bool GetFolderStatisticsDetailed(const std::string& Folder, int32_t& FilesAll, int32_t& FilesDirect,
                                 int32_t& FoldersAll, int32_t& FoldersDirect, int64_t& Size, int32_t& Depth,
                                 bool IncludeHidden) {
  FilesAll = FilesDirect = FoldersAll = FoldersDirect = Depth = 0;
  Size = 0;
  if (!PathIsDirectory(Folder)) return false;
  Visited visited;
  // The direct counts come from a walk without descending; the totals from
  // the full walk, which shares the guard against links.
  Stats direct;
  CountFolder(Folder, false, IncludeHidden, visited, direct);
  // The first walk has entered the start folder into the set. Without clearing it the second walk
  // would return at once and all totals would be 0.
  visited.clear();
  Stats all;
  CountFolder(Folder, true, IncludeHidden, visited, all);
  FilesDirect = direct.Files;
  FoldersDirect = direct.Folders;
  FilesAll = all.Files;
  FoldersAll = all.Folders;
  Size = all.Size;
  Depth = all.Depth;
  return true;
}

std::string GetVolumeNameOfDrive(char Drive) { return std::string(1, Drive); }
