#include "files/QelFolderWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <set>

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK;
constexpr size_t kListingBuffer = 32768;

struct StatsFrame {
  int Fd = -1;
  TFolderListing Subfolders;  // its entries, only the folders kept
  size_t Next = 0;
  size_t PathLength = 0;  // length of the shared path up to this folder
  TFolderStats Stats;
  // A folder of the subtree was left out as reached before: the counts hold
  // for this walk only, so they are not kept for other rows.
  bool SkippedSeen = false;
  // The walk stood where the folder's own search stood on entering it.
  bool Storable = false;
};

void Merge(TFolderStats& into, const TFolderStats& child) {
  into.FileCountAll += child.FileCountAll;
  into.FolderCountAll += child.FolderCountAll;
  into.Size += child.Size;
  into.Deepness = std::max(into.Deepness, child.Deepness + 1);
}

std::pair<uint64_t, uint64_t> KeyOf(const struct stat& st) {
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

}  // namespace

int OpenFolderPath(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) {
    errno = ENOENT;
    return -1;
  }
  if (path.size() < PATH_MAX) {
    const int fd = ::open(path.c_str(), kFolderFlags);
    if (fd >= 0 || errno != ENAMETOOLONG) return fd;
  }
  // One component at a time from the root or the working folder.
  int fd = ::open(path[0] == '/' ? "/" : ".", kFolderFlags);
  size_t i = 0;
  while (fd >= 0 && i < path.size()) {
    while (i < path.size() && path[i] == '/') ++i;
    if (i >= path.size()) break;
    const size_t end = std::min(path.find('/', i), path.size());
    const std::string part = path.substr(i, end - i);
    i = end;
    if (part.size() > NAME_MAX) {
      ::close(fd);
      errno = ENAMETOOLONG;
      return -1;
    }
    const int next = ::openat(fd, part.c_str(), kFolderFlags);
    const int err = errno;
    ::close(fd);
    fd = next;
    errno = err;
  }
  return fd;
}

bool EntryHiddenByFolder(int err) {
  switch (err) {
    case ENOENT:   // gone since the listing, or a broken link
    case ENOTDIR:  // a link through something that is no folder
    case ELOOP:    // a link loop
      return false;
    default:
      return true;
  }
}

bool ReadFolderEntries(int fd, bool followLinks, TFolderListing& out, int32_t* unreadable) {
  out.Entries.clear();
  out.Names.clear();
  out.Order.clear();
  if (unreadable) *unreadable = 0;
  // Read straight into the listing's own buffer from the first entry on:
  // a directory stream would take a fresh buffer for every folder.
  if (::lseek(fd, 0, SEEK_SET) < 0) return false;
  if (out.Buffer.size() < kListingBuffer) out.Buffer.resize(kListingBuffer);
  struct stat st {};
  for (bool first = true;; first = false) {
    const ssize_t got = ::getdents64(fd, out.Buffer.data(), out.Buffer.size());
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      // No folder to list at all.
      if (first && (errno == ENOTDIR || errno == EBADF)) return false;
      // A listing that breaks off is a folder not read whole.
      if (unreadable) ++*unreadable;
      break;
    }
    for (ssize_t at = 0; at < got;) {
      const auto* e = reinterpret_cast<const struct dirent64*>(out.Buffer.data() + at);
      if (e->d_reclen == 0) break;  // the walk always moves on
      at += e->d_reclen;
      const char* n = e->d_name;
      if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
      if (::fstatat(fd, n, &st, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
        // A link whose target cannot be looked at is left out like a broken
        // one; only an entry the folder itself hides makes it unreadable.
        int err = errno;
        struct stat link {};
        if (followLinks && EntryHiddenByFolder(err) && ::fstatat(fd, n, &link, AT_SYMLINK_NOFOLLOW) == 0)
          err = ENOENT;
        if (unreadable && EntryHiddenByFolder(err)) ++*unreadable;
        continue;
      }
      // The names block may still move: the views are made once it is full.
      out.Order.push_back(static_cast<uint32_t>(out.Names.size()));
      out.Names.insert(out.Names.end(), n, n + std::strlen(n) + 1);
      out.Entries.push_back({std::string_view(), st});
    }
  }
  const size_t count = out.Entries.size();
  for (size_t i = 0; i < count; ++i) {
    const size_t at = out.Order[i], end = i + 1 < count ? out.Order[i + 1] : out.Names.size();
    out.Entries[i].Name = std::string_view(out.Names.data() + at, end - at - 1);
  }
  // Sorted through their indices: each entry (its status included) is moved
  // once, not at every swap.
  for (uint32_t i = 0; i < count; ++i) out.Order[i] = i;
  std::sort(out.Order.begin(), out.Order.end(),
            [&](uint32_t a, uint32_t b) { return out.Entries[a].Name < out.Entries[b].Name; });
  out.Sorted.clear();
  for (uint32_t i : out.Order) out.Sorted.push_back(out.Entries[i]);
  out.Entries.swap(out.Sorted);
  return true;
}

bool GetFolderStats(const std::string& path, TFolderStats& stats, const std::atomic<bool>* cancel,
                    TFolderStatsCache* cache, const TFolderWalkSeen* before) {
  std::string cur = path;
  while (cur.size() > 1 && cur.back() == '/') cur.pop_back();
  if (cache) {
    const auto hit = cache->Done.find(cur);
    if (hit != cache->Done.end()) {
      stats = hit->second;
      return true;
    }
  }
  // The folder's place in the search that added it, when it has one.
  auto placeOf = [&](const std::string& folder) -> const TFolderWalkSeen* {
    if (!cache) return nullptr;
    const auto it = cache->Before.find(folder);
    return it != cache->Before.end() && it->second.Entered ? &it->second : nullptr;
  };
  if (!before || !before->Entered) before = placeOf(cur);
  const auto* trail = before ? before->Entered.get() : nullptr;
  std::vector<StatsFrame> stack;
  // Listings of frames that ended, filled again for the next folders.
  std::vector<TFolderListing> spare;
  // Every folder entered, as in the folder search: a link (or bind mount)
  // leading back up or to a folder counted before adds nothing. A folder a
  // search added starts with what that search had entered before it.
  std::set<std::pair<uint64_t, uint64_t>> seen;
  if (trail) seen.insert(trail->begin(), trail->begin() + static_cast<std::ptrdiff_t>(before->Count));
  // Whether this walk stands where the search stood on reaching a folder of
  // the same search: then their counts are the same, both ways. (A walk that
  // entered a folder the search left out, a hidden one, stands elsewhere.)
  auto samePlace = [&](const TFolderWalkSeen* place) {
    return trail && place && place->Entered.get() == trail && seen.size() == place->Count;
  };
  auto closeAll = [&] {
    for (auto& f : stack)
      if (f.Fd >= 0) ::close(f.Fd);
    stack.clear();
  };
  // Takes over fd: reads the folder's own entries into a new frame.
  auto push = [&](int fd) {
    struct stat st {};
    int32_t hidden = 0;
    const bool storable = !cache || !cache->Wanted.count(cur) || !placeOf(cur) || samePlace(placeOf(cur));
    StatsFrame f;
    if (!spare.empty()) {
      f.Subfolders = std::move(spare.back());
      spare.pop_back();
    }
    if (::fstat(fd, &st) != 0 || !seen.insert(KeyOf(st)).second ||
        !ReadFolderEntries(fd, true, f.Subfolders, &hidden)) {
      ::close(fd);
      spare.push_back(std::move(f.Subfolders));
      return false;
    }
    f.Fd = fd;
    f.PathLength = cur.size();
    f.Storable = storable;
    f.Stats.Unreadable = hidden > 0;
    auto& entries = f.Subfolders.Entries;
    size_t folders = 0;
    for (auto& e : entries) {
      if (S_ISDIR(e.St.st_mode)) {
        entries[folders++] = e;
      } else if (S_ISREG(e.St.st_mode)) {
        ++f.Stats.FileCountDirect;
        f.Stats.Size += e.St.st_size;
      }
    }
    entries.resize(folders);
    f.Stats.FileCountAll = f.Stats.FileCountDirect;
    if (entries.empty()) {
      ::close(f.Fd);
      f.Fd = -1;
    }
    stack.push_back(std::move(f));
    return true;
  };
  stats = TFolderStats{};
  const int rootFd = OpenFolderPath(cur);
  if (rootFd < 0 || !push(rootFd)) {
    stats.Unreadable = true;
    return false;
  }
  for (;;) {
    if (cancel && cancel->load(std::memory_order_relaxed)) {
      closeAll();
      stats = TFolderStats{};
      return false;
    }
    StatsFrame& top = stack.back();
    if (top.Next < top.Subfolders.Entries.size()) {
      const TFolderWalkEntry& sub = top.Subfolders.Entries[top.Next++];
      const bool last = top.Next == top.Subfolders.Entries.size();
      // A folder reached before (a link loop) is neither counted nor walked.
      const bool reached = seen.count(KeyOf(sub.St)) != 0;
      if (reached) top.SkippedSeen = true;
      int fd = -1;
      if (!reached) {
        // Counted even when it cannot be opened: it then adds nothing more.
        ++top.Stats.FolderCountDirect;
        ++top.Stats.FolderCountAll;
        top.Stats.Deepness = std::max(top.Stats.Deepness, 1);
        fd = ::openat(top.Fd, sub.Name.data(), kFolderFlags);
      }
      const std::string name(sub.Name);
      // The last subfolder needs the parent no more: a chain keeps one
      // descriptor open, not one per level.
      if (last) {
        ::close(top.Fd);
        top.Fd = -1;
      }
      if (fd < 0) continue;
      const size_t parentLength = cur.size();
      if (cur != "/") cur += '/';
      cur += name;
      // A folder of the same search counted before, reached where the
      // search reached it: its counts, and what the search entered in it.
      if (cache) {
        const auto hit = cache->Done.find(cur);
        const TFolderWalkSeen* place = placeOf(cur);
        if (hit != cache->Done.end() && samePlace(place) && place->End >= place->Count &&
            place->End <= trail->size()) {
          Merge(top.Stats, hit->second);
          top.SkippedSeen = true;
          seen.insert(trail->begin() + static_cast<std::ptrdiff_t>(place->Count),
                      trail->begin() + static_cast<std::ptrdiff_t>(place->End));
          ::close(fd);
          cur.resize(parentLength);
          continue;
        }
      }
      if (!push(fd)) cur.resize(parentLength);
      continue;
    }
    StatsFrame done = std::move(top);
    stack.pop_back();
    if (done.Fd >= 0) ::close(done.Fd);
    spare.push_back(std::move(done.Subfolders));
    // Kept for a folder of this walk's search when the walk stood where the
    // search did; for any other folder only when nothing in it was left out
    // as reached before, so its counts hold for every walk.
    if (cache && cache->Wanted.count(cur) && (placeOf(cur) ? done.Storable : !done.SkippedSeen))
      cache->Done[cur] = done.Stats;
    if (stack.empty()) {
      stats = done.Stats;
      return true;
    }
    Merge(stack.back().Stats, done.Stats);
    stack.back().SkippedSeen |= done.SkippedSeen;
    cur.resize(stack.back().PathLength);
  }
}
