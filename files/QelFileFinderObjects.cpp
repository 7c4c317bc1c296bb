/*
 * Walks a folder tree depth first, tests each file against the filters and passes the hits to the
 * lists and the callbacks. Find sets the counters to zero, notes which filters need testing, lets
 * SearchFolder call itself for the subfolders and sorts the records at the end. The lists and
 * TotalSize are not cleared by Find, so a second run on the same object adds to them. Callbacks
 * run in the middle of the walk, and Aborted is looked at before each folder and each entry.
 */
#include "files/QelFileFinderObjects.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "core/QelTextFiles.h"

namespace {

// Closes a directory stream when the scope ends.
struct DirCloser {
  void operator()(DIR* d) const {
    if (d) ::closedir(d);
  }
};

bool IsHiddenName(const char* name) { return name[0] == '.'; }

// "/a" becomes "/a/" and "/" stays as it is, so a name can be appended directly; an empty path
// would turn into "/".
std::string WithSlash(const std::string& path) {
  return !path.empty() && path.back() == '/' ? path : path + "/";
}


}  // namespace

TDateTime FileTimeToDateTime(const struct timespec& Time) {
  // Files of one walk mostly share their quarter hour; the zone offset can
  // change only at such a boundary, so it is looked up once per quarter.
  thread_local time_t lastQuarter = -1;
  thread_local long lastOffset = 0;
  const time_t t = Time.tv_sec;
  // Rounds down before 1970 too: -1 and -900 both give -1, and -901 gives -2. Plain division would
  // put -1 and 1 into the same quarter 0.
  const time_t quarter = t >= 0 ? t / 900 : -((899 - t) / 900);
  if (quarter != lastQuarter) {
    struct tm local {};
    if (!::localtime_r(&t, &local)) return 0;
    lastQuarter = quarter;
    lastOffset = local.tm_gmtoff;
  }
  const double seconds = double(t) + double(lastOffset) + double(Time.tv_nsec) / 1e9;
  // 25569 is the number of days from 1899-12-30 to 1970-01-01. With an offset of 3600, a time of
  // 82800 makes 86400 seconds and so 25570.0.
  return 25569.0 + seconds / 86400.0;
}

bool IsBinaryFilePrefix(const std::string& FileName, size_t MaxBytes) {
  const int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st {};
  bool binary = false;
  // Asked of the open descriptor, not of the name, so the type and size belong to the very file
  // that is read below.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    std::string buf(std::min<uint64_t>(MaxBytes, uint64_t(st.st_size)), '\0');
    size_t got = 0;
    // A read may deliver less than asked for, so it is repeated until the buffer is full. End of
    // file or an error ends the loop, and the bytes read so far are judged.
    while (got < buf.size()) {
      const ssize_t n = ::read(fd, buf.data() + got, buf.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += size_t(n);
    }
    // Judged as the whole-file test judges: decoded by the detected
    // encoding, so UTF-16 and UTF-32 text (with or without a mark) is text.
    const std::string_view head(buf.data(), got);
    binary = HasBinaryContent(DecodeTextBytes(head, DetectEncodingOfBytes(head, false)));
  }
  ::close(fd);
  return binary;
}

TFileFinderObj::TFileFinderObj()
    : ExtensionFilter(std::make_unique<TFileExtensionFilterObj>("", "", "")),
      NameFilter(std::make_unique<TFileNameFilterObj>("", false, true)) {}

TFileFinderObj::TFileFinderObj(const std::string& Folder, bool ARecursive) : TFileFinderObj() {
  StartFolder = Folder;
  Recursive = ARecursive;
}

bool TFileFinderObj::Find() {
  Aborted = false;
  FFilesFound = FFilesSearched = FFoldersFound = FFoldersSearched = 0;
  if (!PathIsDirectory(StartFolder)) return false;
  // Worked out once per Find; a filter changed by a callback into or out of "allow all" does not
  // alter these flags during the walk.
  FTestExtensions = !ExtensionFilter->AllowAllExtensions();
  FTestNames = !NameFilter->AllowAllNames();
  FEntered.clear();
  SearchFolder(StartFolder);
  FEntered.clear();
  SortFileRecords();
  // True after an aborted walk as well; what was collected until then is kept and sorted.
  return true;
}

void TFileFinderObj::Report(const std::string& FullPath, const std::string& Path, const TFileFinderSearchRec& Rec,
                            bool IsFolder) {
  // The date conversion is skipped when neither a stored record nor a callback uses it.
  const bool wantDate = (StoreLists && StoreRecords) || OnItemFoundWithDate;
  const TDateTime date = wantDate ? FileTimeToDateTime(Rec.Stat.st_mtim) : 0;
  const int64_t size = int64_t(Rec.Stat.st_size);
  if (StoreLists) {
    (IsFolder ? FolderList : FileList).push_back(FullPath);
    if (StoreRecords)
      (IsFolder ? FolderRecords : FileRecords).push_back({FullPath, Path, ExtractFileTitle(Rec.Name), size, date});
  }
  // The counters already include this item. Setting Aborted in one callback does not hold back the
  // others for the same item.
  if (OnItemFound) OnItemFound(*this, FullPath, FFilesFound, FFilesSearched, FFoldersFound, FFoldersSearched, IsFolder);
  if (OnItemFoundWithDate)
    OnItemFoundWithDate(*this, FullPath, size, TotalSize, FFilesFound, FFilesSearched, FFoldersFound,
                        FFoldersSearched, IsFolder, date);
  if (OnItemFoundWithSearchRec)
    OnItemFoundWithSearchRec(*this, FullPath, Rec, TotalSize, FFilesFound, FFilesSearched, FFoldersFound,
                             FFoldersSearched, IsFolder);
}

void TFileFinderObj::SearchFolder(const std::string& Folder) {
  if (Aborted) return;
  const std::string path = WithSlash(Folder);
  // A folder already entered in this walk (reached again through a link)
  // is not listed again.
  struct stat self {};
  // If the folder cannot be examined the walk goes on, and opendir below decides.
  if (::stat(path.c_str(), &self) == 0 && !FEntered.insert({self.st_dev, self.st_ino}).second) return;
  if (OnEnterFolder) OnEnterFolder(*this, path, FFilesFound, FFilesSearched, FFoldersFound, FFoldersSearched);
  std::unique_ptr<DIR, DirCloser> dir(::opendir(path.c_str()));
  if (!dir) return;
  // Owned by the stream: it is closed with dir and must not be closed separately.
  const int dfd = ::dirfd(dir.get());
  TFileFinderSearchRec rec;
  while (const dirent* e = ::readdir(dir.get())) {
    if (Aborted) break;
    const char* name = e->d_name;
    if ((name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))) continue;
    if (!IncludeHidden && IsHiddenName(name)) continue;
    rec.Name = name;
    // Follow links; a broken link is listed with its own data.
    if (::fstatat(dfd, name, &rec.Stat, 0) != 0 && ::fstatat(dfd, name, &rec.Stat, AT_SYMLINK_NOFOLLOW) != 0)
      continue;
    const std::string full = path + rec.Name;
    if (S_ISDIR(rec.Stat.st_mode)) {
      ++FFoldersSearched;
      if (IncludeFolders) {
        ++FFoldersFound;
        Report(full, path, rec, true);
      }
      // The parent's stream stays open meanwhile, so each level of depth holds a descriptor. A
      // folder reached a second time has been counted and reported above; only its contents are
      // left out, by the test at the start of SearchFolder.
      if (Recursive) {
        const std::string name0 = rec.Name;
        SearchFolder(full);
        rec.Name = name0;
      }
    } else {
      ++FFilesSearched;
      if (IncludeFiles) {
        // The tests run from cheap to costly: a file is opened only after its extension and name
        // have passed.
        bool accepted = true;
        if (FTestExtensions) {
          std::string ext = ExtractFileExtNoDot(rec.Name);
          if (UpperCaseExtensions) ext = UTF8UpperCase(ext);
          accepted = ExtensionFilter->IsExtensionAllowed(ext, false);
        }
        if (accepted && FTestNames) accepted = NameFilter->MatchesFileName(rec.Name);
        // Only regular files are read, and only their first bytes.
        if (accepted && OnlyTextFiles) accepted = S_ISREG(rec.Stat.st_mode) && !IsBinaryFilePrefix(full);
        if (accepted) {
          ++FFilesFound;
          TotalSize += int64_t(rec.Stat.st_size);
          Report(full, path, rec, false);
        }
      }
    }
    // Called for rejected entries too, and for a folder only after its contents have been walked.
    if (OnEntryChecked) OnEntryChecked(*this, path, full, FFilesFound, FFilesSearched, FFoldersFound, FFoldersSearched);
  }
}

void TFileFinderObj::SortFileRecords() {
  // SortByFolder alone sorts nothing; it only groups by folder ahead of one of the other three
  // orders.
  if (!(SortByName || SortByDate || SortBySize) || FileRecords.size() < 2) return;
  // Keys are computed once, not per comparison.
  struct Key {
    std::string Folder, Title;
    size_t Index;
  };
  std::vector<Key> keys;
  keys.reserve(FileRecords.size());
  for (size_t i = 0; i < FileRecords.size(); ++i)
    keys.push_back({SortByFolder ? UTF8UpperCase(FileRecords[i].Folder) : std::string(),
                    SortByName ? UTF8UpperCase(FileRecords[i].Title) : std::string(), i});
  // Three-way result: folder first if wanted, then a single criterion, with name going before date
  // and date before size.
  auto compare = [&](const Key& a, const Key& b) {
    if (SortByFolder) {
      const int c = a.Folder.compare(b.Folder);
      if (c != 0) return c;
    }
    const TAdvandedFileRec& ra = FileRecords[a.Index];
    const TAdvandedFileRec& rb = FileRecords[b.Index];
    if (SortByName) return a.Title.compare(b.Title);
    if (SortByDate) return ra.Date < rb.Date ? -1 : (ra.Date > rb.Date ? 1 : 0);
    return ra.Size < rb.Size ? -1 : (ra.Size > rb.Size ? 1 : 0);
  };
  // Descending order reverses the folders as well. Equal keys give false in both directions, as
  // std::sort requires, and their order among themselves is not fixed.
  std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
    const int c = compare(a, b);
    return SortAscending ? c < 0 : c > 0;
  });
  TAdvancedFileRecArr sorted;
  sorted.reserve(FileRecords.size());
  for (const Key& k : keys) sorted.push_back(std::move(FileRecords[k.Index]));
  FileRecords = std::move(sorted);
  // Rebuilt from the records so that both lists keep the same order.
  FileList.clear();
  for (const auto& r : FileRecords) FileList.push_back(r.FullPath);
}

void TFileFinderObj::GetFilesByExtension(TStrArray& Files, const std::string& Folder,
                                         const std::string& Extension) const {
  Files.clear();
  if (Folder.empty()) return;
  const std::string suffix = "." + Extension;
  // A plain text prefix: Folder "/a" also takes "/ab/x.txt", while "/a/" does not.
  for (const auto& f : FileList)
    if (f.starts_with(Folder) && f.ends_with(suffix)) Files.push_back(f);
}
