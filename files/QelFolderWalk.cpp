#include "files/QelFolderWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <set>

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK;

struct StatsFrame {
  int Fd = -1;
  std::vector<std::string> Subfolders;
  size_t Next = 0;
  size_t PathLength = 0;  // length of the shared path up to this folder
  std::pair<uint64_t, uint64_t> Key;
  TFolderStats Stats;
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

bool ReadFolderEntries(int fd, bool followLinks, std::vector<TFolderWalkEntry>& out) {
  out.clear();
  const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (own < 0) return false;
  DIR* d = ::fdopendir(own);
  if (!d) {
    ::close(own);
    return false;
  }
  ::rewinddir(d);
  while (dirent* e = ::readdir(d)) {
    const char* n = e->d_name;
    if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
    TFolderWalkEntry entry;
    entry.Name = n;
    if (::fstatat(fd, n, &entry.St, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) != 0) continue;
    out.push_back(std::move(entry));
  }
  ::closedir(d);
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.Name < b.Name; });
  return true;
}

bool GetFolderStats(const std::string& path, TFolderStats& stats, const std::atomic<bool>* cancel,
                    TFolderStatsCache* cache) {
  std::string cur = path;
  while (cur.size() > 1 && cur.back() == '/') cur.pop_back();
  if (cache) {
    const auto hit = cache->Done.find(cur);
    if (hit != cache->Done.end()) {
      stats = hit->second;
      return true;
    }
  }
  std::vector<TFolderWalkEntry> entries;
  std::vector<StatsFrame> stack;
  std::set<std::pair<uint64_t, uint64_t>> onStack;  // a bind mount may lead back up
  auto closeAll = [&] {
    for (auto& f : stack)
      if (f.Fd >= 0) ::close(f.Fd);
    stack.clear();
  };
  // Takes over fd: reads the folder's own entries into a new frame.
  auto push = [&](int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !onStack.insert(KeyOf(st)).second || !ReadFolderEntries(fd, false, entries)) {
      ::close(fd);
      return false;
    }
    StatsFrame f;
    f.Fd = fd;
    f.Key = KeyOf(st);
    f.PathLength = cur.size();
    for (const auto& e : entries) {
      if (S_ISDIR(e.St.st_mode)) {
        ++f.Stats.FolderCountDirect;
        f.Subfolders.push_back(e.Name);
      } else if (S_ISREG(e.St.st_mode)) {
        ++f.Stats.FileCountDirect;
        f.Stats.Size += e.St.st_size;
      }
    }
    f.Stats.FileCountAll = f.Stats.FileCountDirect;
    f.Stats.FolderCountAll = f.Stats.FolderCountDirect;
    f.Stats.Deepness = f.Subfolders.empty() ? 0 : 1;
    if (f.Subfolders.empty()) {
      ::close(f.Fd);
      f.Fd = -1;
    }
    stack.push_back(std::move(f));
    return true;
  };
  const int rootFd = OpenFolderPath(cur);
  if (rootFd < 0 || !push(rootFd)) return false;
  for (;;) {
    if (cancel && cancel->load(std::memory_order_relaxed)) {
      closeAll();
      return false;
    }
    StatsFrame& top = stack.back();
    if (top.Next < top.Subfolders.size()) {
      const std::string& name = top.Subfolders[top.Next++];
      const int fd = ::openat(top.Fd, name.c_str(), kFolderFlags | O_NOFOLLOW);
      // The last subfolder needs the parent no more: a chain keeps one
      // descriptor open, not one per level.
      if (top.Next == top.Subfolders.size()) {
        ::close(top.Fd);
        top.Fd = -1;
      }
      if (fd < 0) continue;
      const size_t parentLength = cur.size();
      if (cur != "/") cur += '/';
      cur += name;
      if (cache) {
        const auto hit = cache->Done.find(cur);
        if (hit != cache->Done.end()) {
          Merge(top.Stats, hit->second);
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
    onStack.erase(done.Key);
    if (done.Fd >= 0) ::close(done.Fd);
    if (cache && cache->Wanted.count(cur)) cache->Done[cur] = done.Stats;
    if (stack.empty()) {
      stats = done.Stats;
      return true;
    }
    Merge(stack.back().Stats, done.Stats);
    cur.resize(stack.back().PathLength);
  }
}
