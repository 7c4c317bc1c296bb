#pragma once
// Folder walks that work at any depth: folders are opened relative to their
// parent's descriptor, so paths beyond PATH_MAX are still reached, and a
// parent's descriptor is closed before its last subfolder is entered, so a
// deep chain holds only a few descriptors open.

#include <sys/stat.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Opens a folder (O_DIRECTORY, close-on-exec); a path too long for one
// system call is opened one component at a time. -1 on failure (errno set).
int OpenFolderPath(const std::string& path);

struct TFolderWalkEntry {
  // In its listing's name block, followed by a NUL (so it can be passed to
  // the system as it is); valid while the listing lives, moves included.
  std::string_view Name;
  struct stat St {};
};
// The entries of one folder, their names in one block. A walk keeps its
// listings and fills them again for the next folder: a folder's entries take
// no memory of their own, which would otherwise be fresh pages for every
// folder once the rows' paths have filled the gaps.
struct TFolderListing {
  std::vector<TFolderWalkEntry> Entries;
  std::vector<char> Names;
  // Room the reading reuses (places of the names, the sorted order, the
  // system's records).
  std::vector<uint32_t> Order;
  std::vector<TFolderWalkEntry> Sorted;
  std::vector<char> Buffer;
};
// The entries of the folder open at `fd` (without "." and ".."), each with
// its status (links followed when followLinks; entries that cannot be looked
// at are left out), sorted by name. The descriptor stays open. `unreadable`,
// when given, counts the entries left out because the folder does not let
// them be looked at (not those that vanished, nor broken or looping links).
bool ReadFolderEntries(int fd, bool followLinks, TFolderListing& out, int32_t* unreadable = nullptr);
// Whether a failed look at an entry (its errno) means the folder hides it,
// rather than that the entry is gone or a link leads nowhere.
bool EntryHiddenByFolder(int err);

// Counts of a folder's subtree; hidden entries count. Links are followed as
// the folder search follows them, and a folder reached twice counts once, so
// the counts agree with the rows a search of the folder adds (or, given its
// place in a search, with the rows that search added from it).
struct TFolderStats {
  int32_t FileCountAll = 0, FileCountDirect = 0, FolderCountAll = 0, FolderCountDirect = 0, Deepness = 0;
  int64_t Size = 0;
  // The folder itself could not be opened, listed or its entries looked at,
  // so its counts are not real ones (unreadable sub-folders only add nothing).
  bool Unreadable = false;
};
// Where a folder stood in the search that added it: the folders the search
// had entered before it (Entered, in the order entered, shared by every
// folder of that search; the first Count of them) and how far the list had
// grown when the search left the folder again (End). Counted with those as
// reached before, a folder's counts are the rows the search added from it,
// also where links lead back up, to a sibling or round in a loop.
struct TFolderWalkSeen {
  std::shared_ptr<const std::vector<std::pair<uint64_t, uint64_t>>> Entered;
  size_t Count = 0, End = 0;
};
// Subtrees counted in one run: a walk keeps the counts of the folders named
// in Wanted (paths as the walk spells them: parent, "/", name), so a chain of
// folder rows is walked once, not once per row. Before holds the place in
// their search of the wanted folders a search added.
struct TFolderStatsCache {
  std::unordered_set<std::string> Wanted;
  std::unordered_map<std::string, TFolderWalkSeen> Before;
  std::unordered_map<std::string, TFolderStats> Done;
};
// False when the folder cannot be opened (stats.Unreadable set) or `cancel`
// was set during the walk. Without `before`, the folder's place in its search
// is taken from the cache; without either, nothing counts as reached before.
bool GetFolderStats(const std::string& path, TFolderStats& stats, const std::atomic<bool>* cancel = nullptr,
                    TFolderStatsCache* cache = nullptr, const TFolderWalkSeen* before = nullptr);
