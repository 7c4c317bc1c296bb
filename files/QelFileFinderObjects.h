#pragma once
// Walks a folder tree and collects the files (and, on request, the folders)
// that pass an extension filter and a name filter. Synchronous; callers
// follow the walk through events and stop it by setting Aborted.
//
// Links to folders are followed, but every folder is entered at most once
// per Find (by device and inode), so a link back into the tree cannot make
// the walk endless. Devices, pipes and sockets are reported as files; they
// are never opened.

#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/QelBasic.h"
#include "core/QelBasicDates.h"
#include "files/QelFileFilterObjects.h"

struct TAdvandedFileRec {
  std::string FullPath;
  std::string Folder;  // up to and including the last "/"
  std::string Title;   // name without folder and last extension
  int64_t Size = 0;
  TDateTime Date = 0;
};
using TAdvancedFileRecArr = std::vector<TAdvandedFileRec>;

// One listed entry as the walk saw it (links followed; a broken link keeps
// the link's own data).
struct TFileFinderSearchRec {
  std::string Name;
  struct stat Stat {};
};

// Local time of a file time, in days since 1899-12-30.
TDateTime FileTimeToDateTime(const struct timespec& Time);

// Reads at most `MaxBytes` leading bytes of a regular file and tells whether,
// decoded by their detected encoding, they hold a control character other
// than TAB, LF, VT, FF, CR, 0x15 and 0x1A (the whole-file test on a prefix).
// Anything that is not a regular file, or cannot be read, is not binary.
// Opened without blocking, so a FIFO put in place of the file cannot hang it.
bool IsBinaryFilePrefix(const std::string& FileName, size_t MaxBytes = 64 * 1024);

class TFileFinderObj {
 public:
  TFileFinderObj();
  TFileFinderObj(const std::string& Folder, bool ARecursive);
  TFileFinderObj(const TFileFinderObj&) = delete;
  TFileFinderObj& operator=(const TFileFinderObj&) = delete;

  // False when StartFolder is no existing folder (then nothing happens).
  bool Find();
  // Entries of FileList that begin with Folder and end with "." + Extension
  // (both exact); an empty Folder gives nothing.
  void GetFilesByExtension(TStrArray& Files, const std::string& Folder, const std::string& Extension) const;

  std::string StartFolder;
  bool Aborted = false;
  bool StoreLists = true;
  bool StoreRecords = true;
  bool OnlyTextFiles = false;
  bool IncludeFiles = true;
  bool IncludeFolders = false;
  bool Recursive = true;
  bool UpperCaseExtensions = true;
  bool IncludeHidden = false;
  std::unique_ptr<TFileExtensionFilterObj> ExtensionFilter;
  std::unique_ptr<TFileNameFilterObj> NameFilter;
  TStrArray FileList;
  TStrArray FolderList;
  TAdvancedFileRecArr FileRecords;
  TAdvancedFileRecArr FolderRecords;
  int64_t TotalSize = 0;
  bool SortAscending = true;
  bool SortByDate = false;
  bool SortByFolder = true;
  bool SortByName = false;
  bool SortBySize = false;

  // Counters of the running Find: files found, files searched, folders
  // found, folders searched.
  std::function<void(TFileFinderObj& Sender, const std::string& Folder, int32_t FilesFound, int32_t FilesSearched,
                     int32_t FoldersFound, int32_t FoldersSearched)>
      OnEnterFolder;
  std::function<void(TFileFinderObj& Sender, const std::string& FileName, int32_t FilesFound,
                     int32_t FilesSearched, int32_t FoldersFound, int32_t FoldersSearched, bool IsFolder)>
      OnItemFound;
  // TotalSize is the full 64-bit sum.
  std::function<void(TFileFinderObj& Sender, const std::string& FileName, int64_t Size, int64_t TotalSize,
                     int32_t FilesFound, int32_t FilesSearched, int32_t FoldersFound, int32_t FoldersSearched,
                     bool IsFolder, TDateTime Date)>
      OnItemFoundWithDate;
  std::function<void(TFileFinderObj& Sender, const std::string& FileName, const TFileFinderSearchRec& SearchRec,
                     int64_t TotalSize, int32_t FilesFound, int32_t FilesSearched, int32_t FoldersFound,
                     int32_t FoldersSearched, bool IsFolder)>
      OnItemFoundWithSearchRec;
  std::function<void(TFileFinderObj& Sender, const std::string& Folder, const std::string& FileName,
                     int32_t FilesFound, int32_t FilesSearched, int32_t FoldersFound, int32_t FoldersSearched)>
      OnEntryChecked;

 private:
  void SearchFolder(const std::string& Folder);
  void Report(const std::string& FullPath, const std::string& Path, const TFileFinderSearchRec& Rec, bool IsFolder);
  void SortFileRecords();

  int32_t FFilesFound = 0, FFilesSearched = 0, FFoldersFound = 0, FFoldersSearched = 0;
  bool FTestExtensions = false, FTestNames = false;
  std::set<std::pair<dev_t, ino_t>> FEntered;
};
