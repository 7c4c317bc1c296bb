// Numbers, sizes, enumeration texts, file names, paths and the command line.
#include "core/QelBasic.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>

namespace {

bool IsSep(char c) { return c == '/' || c == '\\'; }

// Index of the last "/" or "\", or npos.
size_t LastSep(std::string_view path) { return path.find_last_of("/\\"); }

std::string_view FileNamePart(std::string_view path) {
  const size_t s = LastSep(path);
  return s == std::string_view::npos ? path : path.substr(s + 1);
}

// Position of the extension's dot in `path` (searching back to the last
// folder separator), or npos.
size_t ExtDot(std::string_view path) {
  const size_t at = path.find_last_of("/\\.");
  return (at != std::string_view::npos && path[at] == '.') ? at : std::string_view::npos;
}

std::string IntText(int64_t v, bool thousands) {
  std::string s = std::to_string(v);
  if (thousands) {
    const size_t signLen = v < 0 ? 1 : 0;
    for (size_t k = s.size(); k > signLen + 3; k -= 3) s.insert(k - 3, 1, ',');
  }
  return s;
}

constexpr std::array<const char*, 6> kSizeTypeTexts = {"BestUnit", "Byte", "KB", "MB", "GB", "TB"};
constexpr std::array<const char*, 5> kUnitTexts = {" Byte", " KB", " MB", " GB", " TB"};
constexpr std::array<const char*, 9> kInvalidFileNameChars = {"/", "\\", ":", "*", "?", "\"", ">", "<", "|"};

// Accepts [+|-] digits [. digits] [e|E [+|-] digits] with at least one digit
// before the exponent; from_chars does the conversion.
bool ParseDecimal(std::string_view s, double& value) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const auto digits = [&] {
    const size_t b = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    return i - b;
  };
  size_t mantissa = digits();
  if (i < s.size() && s[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  if (i != s.size()) return false;
  std::string_view body = s;
  if (body[0] == '+') body.remove_prefix(1);
  const auto res = std::from_chars(body.data(), body.data() + body.size(), value);
  return res.ec == std::errc() && res.ptr == body.data() + body.size() && std::isfinite(value);
}

bool HasNul(std::string_view s) { return s.find('\0') != std::string_view::npos; }

// Closes a descriptor when it goes out of scope.
class FdCloser {
 public:
  explicit FdCloser(int fd) : fd_(fd) {}
  FdCloser(const FdCloser&) = delete;
  FdCloser& operator=(const FdCloser&) = delete;
  ~FdCloser() {
    if (fd_ >= 0) ::close(fd_);
  }
  // Closes now and reports whether close succeeded.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

std::atomic<uint32_t> gTempCounter{0};

// Makes a rename in the folder durable; a failure here does not undo it.
void SyncFolder(const std::string& folder) {
  const int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

// Temporary files of atomic saves are named ".~<name>.<pid>-<n>.tmp".
std::string TempFileName(const std::string& base, uint32_t n) {
  return ".~" + base + "." + std::to_string(::getpid()) + "-" + std::to_string(n) + ".tmp";
}

bool AllDigits(std::string_view s) {
  return !s.empty() && s.size() <= 10 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The writer's process id from a name of that pattern, or 0.
pid_t TempFileWriter(std::string_view name) {
  constexpr std::string_view head = ".~", tail = ".tmp";
  if (name.size() <= head.size() + tail.size() || !name.starts_with(head) || !name.ends_with(tail)) return 0;
  std::string_view mid = name.substr(head.size(), name.size() - head.size() - tail.size());
  const size_t dash = mid.rfind('-');
  if (dash == std::string_view::npos || !AllDigits(mid.substr(dash + 1))) return 0;
  mid = mid.substr(0, dash);
  const size_t dot = mid.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || !AllDigits(mid.substr(dot + 1))) return 0;
  uint64_t pid = 0;
  for (char c : mid.substr(dot + 1)) pid = pid * 10 + static_cast<uint64_t>(c - '0');
  return pid > 0 && pid <= 0x3FFFFFFF ? static_cast<pid_t>(pid) : 0;
}

// Removes the temporary files that atomic saves into this folder left when
// their process died before the rename (a crash, a kill, a power cut). Only
// our own pattern, only regular files of this user, only when the named
// process is gone and no live writer holds the file's lock (which also
// covers a writer whose process id this process cannot see).
void RemoveStaleTempFiles(const std::string& folder) {
  const int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  FdCloser dirCloser(dfd);
  const int listFd = ::dup(dfd);
  if (listFd < 0) return;
  DIR* dir = ::fdopendir(listFd);
  if (dir == nullptr) {
    ::close(listFd);
    return;
  }
  std::vector<std::string> candidates;
  while (const dirent* e = ::readdir(dir)) {
    const pid_t pid = TempFileWriter(e->d_name);
    if (pid == 0 || pid == ::getpid()) continue;
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // alive, or not ours to judge
    candidates.emplace_back(e->d_name);
  }
  ::closedir(dir);
  for (const std::string& name : candidates) {
    const int fd = ::openat(dfd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) continue;
    FdCloser closer(fd);
    struct stat st {}, now {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) continue;  // a writer still works on it
    // Unlink only the file that was checked, not one that took its name since.
    if (::fstatat(dfd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == st.st_dev &&
        now.st_ino == st.st_ino)
      ::unlinkat(dfd, name.c_str(), 0);
  }
}

std::mutex gCmdLineMutex;
std::optional<TStrArray> gCmdLineOverride;

TStrArray SystemCmdLine() {
  TStrArray items;
  std::ifstream f("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  size_t pos = 0;
  while (pos < all.size()) {
    size_t end = all.find('\0', pos);
    if (end == std::string::npos) end = all.size();
    items.push_back(all.substr(pos, end - pos));
    pos = end + 1;
  }
  // Item 0 is the program's full path, not the name it was started by.
  std::string exe(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size());
  if (n > 0 && static_cast<size_t>(n) < exe.size()) {
    exe.resize(static_cast<size_t>(n));
    if (items.empty())
      items.push_back(exe);
    else
      items[0] = exe;
  }
  return items;
}

}  // namespace

// ---------------------------------------------------------------------------
// Numbers and sizes
// ---------------------------------------------------------------------------

double StrToFloatAnySep(std::string_view text, double defaultValue) {
  std::string t = TrimText(text);
  const size_t comma = t.find(',');
  if (comma != std::string::npos) t[comma] = '.';
  double v;
  return ParseDecimal(t, v) ? v : defaultValue;
}

int32_t BoolToInt(bool value) { return value ? 1 : 0; }
std::string BoolToIntStr(bool value) { return value ? "1" : "0"; }

std::string SizeTypeToStr(TSizeType sizeType) {
  const auto i = static_cast<int32_t>(sizeType);
  return (i >= 0 && i < static_cast<int32_t>(kSizeTypeTexts.size())) ? kSizeTypeTexts[static_cast<size_t>(i)]
                                                                      : "";
}

TSizeType StrToSizeType(std::string_view text, TSizeType defaultValue) {
  for (size_t i = 0; i < kSizeTypeTexts.size(); ++i)
    if (text == kSizeTypeTexts[i]) return static_cast<TSizeType>(i);
  return defaultValue;
}

std::string FormatFileSize(int64_t size) {
  const size_t chars = std::to_string(size).size();
  if (chars <= 3) return IntText(size, true) + kUnitTexts[0];
  const size_t power = std::min<size_t>((chars - 1) / 3, 4);
  const double value = static_cast<double>(size) / std::pow(1024.0, static_cast<double>(power));
  return FormatFloatFixed(value, 3, true) + kUnitTexts[power];
}

std::string FormatFileSizeAs(int64_t size, TSizeType sizeType, int32_t decimals, bool withUnit,
                             bool thousandsSeparators) {
  int power;
  switch (sizeType) {
    case sizeTypeBestUnit:
      if (size < 1024)
        power = 0;
      else if (size < 1024LL * 1024)
        power = 1;
      else if (size < 1024LL * 1024 * 1024)
        power = 2;
      else if (size < 1024LL * 1024 * 1024 * 1024)
        power = 3;
      else
        power = 4;
      break;
    case sizeTypeByte: power = 0; break;
    case sizeTypeKB: power = 1; break;
    case sizeTypeMB: power = 2; break;
    case sizeTypeGB: power = 3; break;
    case sizeTypeTB: power = 4; break;
    default: return "";
  }
  std::string s;
  if (decimals > 0 || thousandsSeparators) {
    if (power == 0)
      s = IntText(size, thousandsSeparators);
    else
      s = FormatFloatFixed(static_cast<double>(size) / std::pow(1024.0, power), decimals, thousandsSeparators);
  } else {
    s = std::to_string(size / (int64_t{1} << (10 * power)));
  }
  if (withUnit) s += kUnitTexts[static_cast<size_t>(power)];
  return s;
}

int32_t GreatestCommonDivisor(int32_t a, int32_t b) {
  int64_t x = a, y = b;
  if (x < y) std::swap(x, y);
  while (y != 0) {
    const int64_t r = x % y;
    x = y;
    y = r;
  }
  return static_cast<int32_t>(x);
}

std::string FormatAspectRatio(int32_t width, int32_t height, int32_t mode, bool largerFirst,
                              std::string_view separator) {
  if (width == 0 || height == 0) return "";
  const auto decimal = [](int64_t num, int64_t den) {
    return FormatFloatFixed(static_cast<double>(num) / static_cast<double>(den), 2, false);
  };
  if (width == height) return mode == 1 ? "1.00" : "1" + std::string(separator) + "1";
  if (mode == 1) return (largerFirst && width <= height) ? decimal(height, width) : decimal(width, height);
  const int64_t g = GreatestCommonDivisor(width, height);
  int64_t rw = width / g, rh = height / g;
  if (largerFirst && rw <= rh) std::swap(rw, rh);
  if (rw >= 20 && rh >= 20 && mode != 2) return decimal(rw, rh);
  return std::to_string(rw) + std::string(separator) + std::to_string(rh);
}

std::string FontStyleTypeToStr(TFontStyleType style) {
  switch (style) {
    case fstBold: return "bold";
    case fstItalic: return "italic";
    case fstBoldItalic: return "bold-italic";
    default: return "regular";
  }
}

TFontStyleType StrToFontStyleType(std::string_view text) {
  if (text == "italic") return fstItalic;
  if (text == "bold-italic") return fstBoldItalic;
  if (text == "bold") return fstBold;
  return fstRegular;
}

int32_t IntToFontStyleType(int32_t value) { return (value >= 0 && value <= 3) ? value : -1; }

// ---------------------------------------------------------------------------
// File names and paths
// ---------------------------------------------------------------------------

std::string ExtractFileTitle(std::string_view path) {
  const std::string_view name = FileNamePart(path);
  const size_t dot = name.rfind('.');
  return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

std::string ExtractFileNameNoExt(std::string_view path) {
  std::string title = ExtractFileTitle(path);
  const size_t dot = title.find('.');
  if (dot != std::string::npos) title.erase(dot);
  return title;
}

std::string ExtractFileExtNoDot(std::string_view path) {
  const size_t dot = ExtDot(path);
  return dot == std::string_view::npos ? "" : std::string(path.substr(dot + 1));
}

bool HasFileExt(std::string_view path, std::string_view ext) {
  const auto normal = [](std::string_view s) {
    std::string out;
    for (char c : s)
      if (c != '.') out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    return out;
  };
  std::string_view pathExt;
  const std::string_view name = FileNamePart(path);
  const size_t dot = name.rfind('.');
  // A name whose only dot is its first character (".profile") has no extension.
  if (dot != std::string_view::npos && dot != 0) pathExt = name.substr(dot);
  return normal(pathExt) == normal(ext);
}

bool SplitFileExt(std::string_view path, std::string& pathNoExt, std::string& ext) {
  const size_t dot = ExtDot(path);
  if (dot == std::string_view::npos) {
    pathNoExt = std::string(path);
    ext.clear();
  } else {
    pathNoExt = std::string(path.substr(0, dot));
    ext = std::string(path.substr(dot + 1));
  }
  return !ext.empty();
}

bool SplitFilePath(std::string_view path, std::string& folder, std::string& name, std::string& ext) {
  folder.clear();
  name.clear();
  ext.clear();
  // Only a dot in the file name itself starts an extension.
  const size_t dot = ExtDot(path);
  if (dot == std::string_view::npos) return false;
  ext = std::string(path.substr(dot + 1));
  const std::string_view rest = path.substr(0, dot);
  const size_t slash = rest.rfind('/');
  if (slash == std::string_view::npos) {
    name = std::string(rest);
    return false;
  }
  folder = std::string(rest.substr(0, slash));
  name = std::string(rest.substr(slash + 1));
  return true;
}

std::string GetPathFolderName(std::string_view path, int32_t index) {
  if (!path.empty() && IsSep(path.back())) path.remove_suffix(1);
  const size_t sep = LastSep(path);
  std::string_view folder = sep == std::string_view::npos ? std::string_view() : path.substr(0, sep);
  TStrArray pieces;
  ExplodeString(pieces, "/", folder);
  const int64_t count = static_cast<int64_t>(pieces.size());
  const int64_t at = index >= 0 ? index : count + index;
  return (at >= 0 && at < count) ? pieces[static_cast<size_t>(at)] : "";
}

int32_t GetPathDepth(std::string_view path) {
  const auto slashes = static_cast<int32_t>(std::count(path.begin(), path.end(), '/'));
  return slashes == 0 ? 0 : slashes - 1;
}

void GetInvalidFileNameChars(TStrArray& chars) { chars.assign(kInvalidFileNameChars.begin(), kInvalidFileNameChars.end()); }

std::string GetInvalidFileNameCharsText(std::string_view separator) {
  std::string out;
  for (size_t i = 0; i < kInvalidFileNameChars.size(); ++i) {
    if (i > 0) out += separator;
    out += kInvalidFileNameChars[i];
  }
  return out;
}

bool IsValidFileName(std::string_view name) { return name.find_first_of("/\\:*?\"><|") == std::string_view::npos; }

bool PathIsDirectory(std::string_view path) {
  if (path.empty()) return false;
  std::string p(path);
  if (p.size() > 1 && IsSep(p.back())) p.pop_back();
  if (p.find('\0') != std::string::npos) return false;
  struct stat st {};
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// ---------------------------------------------------------------------------
// Files on disk
// ---------------------------------------------------------------------------

bool FileExists(std::string_view fileName) {
  if (fileName.empty() || HasNul(fileName)) return false;
  struct stat st {};
  return ::stat(std::string(fileName).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ForceDirectories(std::string_view dir) {
  if (dir.empty() || HasNul(dir)) return false;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(dir), ec);
  return PathIsDirectory(dir);
}

bool ReadFileBytes(const std::string& fileName, std::string& data, uint64_t maxSize, struct stat* info) {
  data.clear();
  if (fileName.empty() || HasNul(fileName)) return false;
  int fd;
  // O_NONBLOCK: a FIFO without writer must not block before fstat refuses it.
  do {
    fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  FdCloser closer(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > maxSize) return false;
  if (info) *info = st;
  // One byte more than the size tells whether the file has grown since.
  std::string buf(static_cast<size_t>(st.st_size) + 1, '\0');
  uint64_t got = 0;
  for (;;) {
    if (got == buf.size()) {
      if (got > maxSize) return false;
      const uint64_t room = maxSize - got;
      buf.resize(static_cast<size_t>(got + (room < 65536 ? room + 1 : 65536)));
    }
    const ssize_t r = ::read(fd, buf.data() + got, static_cast<size_t>(buf.size() - got));
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (r == 0) break;
    got += static_cast<uint64_t>(r);
  }
  if (got > maxSize) return false;
  buf.resize(static_cast<size_t>(got));
  data = std::move(buf);
  return true;
}

bool WriteAllBytes(int fd, std::string_view data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t w = ::write(fd, data.data() + done, data.size() - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (w == 0) return false;
    done += static_cast<size_t>(w);
  }
  return true;
}

bool LinkTarget(const std::string& fileName, std::string& target) {
  target = fileName;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    std::string to(4096, '\0');
    const ssize_t n = ::readlink(target.c_str(), to.data(), to.size());
    if (n <= 0 || static_cast<size_t>(n) >= to.size()) return false;
    to.resize(static_cast<size_t>(n));
    if (to.front() != '/') {
      const size_t sep = target.rfind('/');
      if (sep != std::string::npos) to = target.substr(0, sep + 1) + to;
    }
    target = std::move(to);
  }
  return false;
}

namespace {
// The file a replacing write goes to (ATarget), what is there now (AExists,
// ASt), and whether the write may replace it.
bool ReplaceableTarget(const std::string& fileName, std::string& ATarget, struct stat& ASt, bool& AExists) {
  AExists = false;
  if (fileName.empty() || HasNul(fileName)) return false;
  if (!LinkTarget(fileName, ATarget)) return false;
  if (::stat(ATarget.c_str(), &ASt) == 0) {
    // Never replace a folder, device or FIFO, nor a file the user made read-only.
    if (!S_ISREG(ASt.st_mode) || ::access(ATarget.c_str(), W_OK) != 0) return false;
    AExists = true;
    return true;
  }
  return errno == ENOENT;
}
}  // namespace

bool FileReplaceable(const std::string& fileName) {
  std::string target;
  struct stat st {};
  bool exists = false;
  if (!ReplaceableTarget(fileName, target, st, exists)) return false;
  // The new file is made beside it: the nearest folder there must take it
  // (a missing one is made by the writer's caller).
  std::filesystem::path folder = std::filesystem::path(target).parent_path();
  std::error_code ec;
  while (!folder.empty() && !std::filesystem::exists(folder, ec) && folder != folder.parent_path())
    folder = folder.parent_path();
  return ::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}

bool WriteFileAtomicWith(const std::string& fileName, const std::function<bool(int fd)>& write) {
  std::string target;
  struct stat st {};
  bool exists = false;
  if (!ReplaceableTarget(fileName, target, st, exists)) return false;
  const std::filesystem::path tp(target);
  const std::string folder = tp.parent_path().string();
  std::string base = tp.filename().string();
  if (base.empty()) return false;
  if (base.size() > 180) base.resize(180);  // leaves room within the name limit

  RemoveStaleTempFiles(folder);
  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 64 && fd < 0; ++attempt) {
    const uint32_t n = gTempCounter.fetch_add(1, std::memory_order_relaxed);
    tmp = (folder.empty() ? std::string() : folder + "/") + TempFileName(base, n);
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0 && errno != EEXIST && errno != EINTR) return false;
  }
  if (fd < 0) return false;
  FdCloser closer(fd);
  // Held until the file is renamed or removed: tells a later save in this
  // folder that the file is still being written.
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  // Keep the replaced file's owner where allowed (not for other users'
  // files), and always its permissions: a private file must not become
  // readable by others.
  if (exists) {
    [[maybe_unused]] const bool owned = ::fchown(fd, st.st_uid, st.st_gid) == 0;
  }
  bool ok;
  try {
    ok = (!exists || ::fchmod(fd, st.st_mode & 07777) == 0) && write(fd) && ::fsync(fd) == 0 && closer.Close() && ::rename(tmp.c_str(), target.c_str()) == 0;
  } catch (...) {
    closer.Close();
    ::unlink(tmp.c_str());
    throw;
  }
  if (!ok) {
    closer.Close();
    ::unlink(tmp.c_str());
    return false;
  }
  SyncFolder(folder);
  return true;
}

bool WriteFileAtomic(const std::string& fileName, std::string_view data) {
  return WriteFileAtomicWith(fileName, [data](int fd) { return WriteAllBytes(fd, data); });
}

// ---------------------------------------------------------------------------
// Program and command line
// ---------------------------------------------------------------------------

void SetCmdLineItems(const TStrArray& items) {
  std::lock_guard lock(gCmdLineMutex);
  gCmdLineOverride = items;
}

TStrArray GetCmdLineItems() {
  {
    std::lock_guard lock(gCmdLineMutex);
    if (gCmdLineOverride) return *gCmdLineOverride;
  }
  return SystemCmdLine();
}

std::string GetAppDir() {
  const TStrArray items = GetCmdLineItems();
  const std::string program = items.empty() ? std::string() : items[0];
  const size_t sep = LastSep(program);
  std::string dir = sep == std::string::npos ? std::string() : program.substr(0, sep + 1);
  if (dir.empty() || !IsSep(dir.back())) dir += '/';
  return dir;
}

std::string GetProgramDir() { return GetAppDir(); }

bool IsRunFromZip() { return UTF8UpperCase(GetAppDir()).ends_with(".ZIP/"); }

bool HasCmdLineSwitch(std::string_view option) {
  const TStrArray items = GetCmdLineItems();
  return std::find(items.begin() + std::min<size_t>(1, items.size()), items.end(), option) != items.end();
}
