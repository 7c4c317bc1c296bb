#include "core/KeptFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "core/FileDescriptors.h"

namespace {

// Copies ASource's bytes into a new file AKept (never one that exists):
// 0 when done, else the errno that stopped it (EEXIST: the name is taken).
int CopyExclusive(const std::string& ASource, const std::string& AKept) {
  // O_NONBLOCK: a FIFO put in the file's place must not block the open.
  const TFd in(OpenRetrying(ASource.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (in.Fd < 0) return errno;
  struct stat st {};
  if (::fstat(in.Fd, &st) != 0) return errno;
  if (!S_ISREG(st.st_mode)) return EINVAL;
  TFd out(OpenRetrying(AKept.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600));
  if (out.Fd < 0) return errno;
  bool ok = true;
  char buf[65536];
  for (;;) {
    const ssize_t r = ::read(in.Fd, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      ok = r == 0;
      break;
    }
    for (ssize_t done = 0; ok && done < r;) {
      const ssize_t w = ::write(out.Fd, buf + done, static_cast<size_t>(r - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) ok = false;
      else done += w;
    }
    if (!ok) break;
  }
  // The copy is as private as the file it keeps.
  ok = ok && ::fchmod(out.Fd, st.st_mode & 07777) == 0 && ::fsync(out.Fd) == 0;
  const int fd = out.Fd;
  out.Fd = -1;
  ok = ::close(fd) == 0 && ok;
  if (ok) return 0;
  // The name was free: whatever failed, another name would not help.
  ::unlink(AKept.c_str());
  return EIO;
}

// Reads up to ASize bytes, retrying after interruptions; the count read.
size_t ReadSome(int AFd, char* ABuf, size_t ASize) {
  size_t done = 0;
  while (done < ASize) {
    const ssize_t r = ::read(AFd, ABuf + done, ASize - done);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += static_cast<size_t>(r);
  }
  return done;
}

// Two regular files with the same bytes, compared a buffer at a time.
bool SameBytes(const std::string& A, const std::string& B) {
  const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  const TFd a(OpenRetrying(A.c_str(), flags)), b(OpenRetrying(B.c_str(), flags));
  if (a.Fd < 0 || b.Fd < 0) return false;
  std::vector<char> x(65536), y(65536);
  for (;;) {
    const size_t n = ReadSome(a.Fd, x.data(), x.size()), m = ReadSome(b.Fd, y.data(), y.size());
    if (n != m || std::memcmp(x.data(), y.data(), n) != 0) return false;
    if (n < x.size()) return true;
  }
}

}  // namespace

void SyncFolderOf(const std::string& AFileName) {
  std::string folder = std::filesystem::path(AFileName).parent_path().string();
  if (folder.empty()) folder = ".";
  const TFd dir(OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Fd >= 0) ::fsync(dir.Fd);
}

std::string KeptFileName(const std::string& AFileName, const std::tm& ATime, int32_t ANumber) {
  const std::filesystem::path p(AFileName);
  char stamp[96];  // room for any int, as the compiler counts
  std::snprintf(stamp, sizeof stamp, "-kept-%04d%02d%02d-%02d%02d%02d", ATime.tm_year + 1900, ATime.tm_mon + 1,
                ATime.tm_mday, ATime.tm_hour, ATime.tm_min, ATime.tm_sec);
  std::string name = p.stem().string() + stamp;
  if (ANumber > 1) name += "-" + std::to_string(ANumber);
  name += p.extension().string();
  return (p.parent_path() / name).string();
}

std::string FreeKeptFileName(const std::string& AFileName, const std::tm& ATime) {
  struct stat st {};
  if (AFileName.empty() || HasNul(AFileName) || ::stat(AFileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return {};
  for (int32_t n = 1; n <= kMaxKeptFileNumber; ++n) {
    const std::string name = KeptFileName(AFileName, ATime, n);
    if (::lstat(name.c_str(), &st) != 0 && errno == ENOENT) return name;
  }
  return {};
}

bool KeepFileAside(const std::string& AFileName, const std::tm& ATime, std::string& AKeptName, bool ALinkFirst,
                   bool* AAllTaken) {
  AKeptName.clear();
  if (AAllTaken) *AAllTaken = false;
  struct stat st {};
  if (AFileName.empty() || HasNul(AFileName) || ::stat(AFileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return false;
  // The file itself, not a link to it: a save writes into the file a link
  // names, so a kept link would show the new content.
  std::string source = AFileName;
  if (char* real = ::realpath(AFileName.c_str(), nullptr)) {
    source = real;
    std::free(real);
  }
  bool linkable = ALinkFirst;
  for (int32_t n = 1; n <= kMaxKeptFileNumber; ++n) {
    const std::string kept = KeptFileName(AFileName, ATime, n);
    int err = 0;
    // A second name for the same file: at once, whole, and never over
    // another file; a save replaces the stored name only.
    if (linkable) {
      if (::link(source.c_str(), kept.c_str()) == 0) {
        SyncFolderOf(kept);
        AKeptName = kept;
        return true;
      }
      err = errno;
      if (err != EEXIST) linkable = false;  // another file system, or none with links
    }
    if (!linkable) err = CopyExclusive(source, kept);
    if (err == 0) {
      SyncFolderOf(kept);
      AKeptName = kept;
      return true;
    }
    if (err != EEXIST) return false;
  }
  if (AAllTaken) *AAllTaken = true;
  return false;
}

std::vector<std::pair<std::string, struct stat>> KeptCopiesOf(const std::string& AFileName) {
  const std::filesystem::path p(AFileName);
  const std::string head = p.stem().string() + "-kept-", tail = p.extension().string();
  std::string folder = p.parent_path().string();
  if (folder.empty()) folder = ".";
  std::vector<std::pair<std::string, struct stat>> copies;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return copies;
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view name(e->d_name);
    if (name.size() >= head.size() + tail.size() && name.starts_with(head) && name.ends_with(tail))
      names.emplace_back(name);
  }
  ::closedir(dir);
  // The same order every time: by name.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    std::string path = (std::filesystem::path(folder) / name).string();
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) copies.emplace_back(std::move(path), st);
  }
  return copies;
}

std::string KeptCopyBeside(const std::string& AFileName) {
  struct stat file {};
  if (AFileName.empty() || HasNul(AFileName) || ::stat(AFileName.c_str(), &file) != 0 || !S_ISREG(file.st_mode))
    return {};
  for (const auto& [path, st] : KeptCopiesOf(AFileName)) {
    if (st.st_dev == file.st_dev && st.st_ino == file.st_ino) return path;
    if (st.st_size == file.st_size && SameBytes(AFileName, path)) return path;
  }
  return {};
}

std::tm LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return t;
}
