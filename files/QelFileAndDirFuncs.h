#pragma once
// Folder helpers of the folder tree and the file list: sub-folders, counts,
// sizes and depths of folder trees, opening a file with the desktop's
// default application.
//
// Listings skip "." and "..", hidden names (leading "."), broken links,
// devices, pipes and sockets; links to folders count as folders. A folder is
// entered at most once per walk (by device and inode), so links that lead
// back into the tree cannot make a count endless.

#include <cstdint>
#include <string>
#include <vector>

struct TDirInfoRec {
  std::string Name;
  std::string Path;  // full path as listed, no trailing "/"
  bool HasSubfolders = false;
};
using TDirInfoRecArr = std::vector<TDirInfoRec>;

bool FolderHasSubfolders(const std::string& Folder);
// Non-hidden direct sub-folders by name (FileNameSortKey), as the desktop's
// file chooser lists them: a directory's own order is a hash order on most
// file systems, in which no one finds a folder by eye.
void GetSubfolders(TDirInfoRecArr& Folders, const std::string& Folder);
// Names compared by these keys (byte by byte) are in the desktop's order:
// letter case ignored, runs of digits by their value ("file2" before
// "file10"), letters by the collation of the user's language. Names that
// are no valid UTF-8 get the key of their displayable text.
std::string FileNameSortKey(const std::string& Name);
// False (all outputs 0) when Folder is no existing folder; true otherwise,
// also when it cannot be read.
bool GetFolderStatistics(const std::string& Folder, int32_t& Files, int32_t& Folders, int64_t& Size,
                         int32_t& Depth, bool Recursive, bool IncludeHidden);
bool GetFolderStatisticsDetailed(const std::string& Folder, int32_t& FilesAll, int32_t& FilesDirect,
                                 int32_t& FoldersAll, int32_t& FoldersDirect, int64_t& Size, int32_t& Depth,
                                 bool IncludeHidden);
// The drive character itself as a text.
std::string GetVolumeNameOfDrive(char Drive);
// Opens the file or folder with the desktop's default application; no shell
// is involved. (Part of the wx library.)
bool OpenFileWithDefaultApp(const std::string& FileName);
