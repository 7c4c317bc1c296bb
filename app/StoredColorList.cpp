#include "app/StoredColorList.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

bool HasNul(const std::string& AText) { return AText.find('\0') != std::string::npos; }

// Closes a descriptor when it goes.
struct TFd {
    int Fd = -1;
    explicit TFd(int AFd) : Fd(AFd) {}
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    ~TFd() {
        if (Fd >= 0) ::close(Fd);
    }
};

int OpenRetrying(const char* APath, int AFlags, mode_t AMode = 0) {
    int fd;
    do {
        fd = ::open(APath, AFlags, AMode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

void SyncFolderOf(const std::string& AFileName) {
    std::string folder = std::filesystem::path(AFileName).parent_path().string();
    if (folder.empty()) folder = ".";
    const TFd dir(OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Fd >= 0) ::fsync(dir.Fd);
}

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

}  // namespace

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

namespace {
// Enough names for a file kept every second of one second's runs.
constexpr int32_t kMaxKeptNumber = 1000;
}  // namespace

std::string FreeKeptFileName(const std::string& AFileName, const std::tm& ATime) {
    struct stat st {};
    if (AFileName.empty() || HasNul(AFileName) || ::stat(AFileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    for (int32_t n = 1; n <= kMaxKeptNumber; ++n) {
        const std::string name = KeptFileName(AFileName, ATime, n);
        if (::lstat(name.c_str(), &st) != 0 && errno == ENOENT) return name;
    }
    return {};
}

bool KeepFileAside(const std::string& AFileName, const std::tm& ATime, std::string& AKeptName, bool ALinkFirst) {
    AKeptName.clear();
    struct stat st {};
    if (AFileName.empty() || HasNul(AFileName) || ::stat(AFileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // The file itself, not a link to it: the list is written into the file
    // a link names, so a kept link would show the new list.
    std::string source = AFileName;
    if (char* real = ::realpath(AFileName.c_str(), nullptr)) {
        source = real;
        std::free(real);
    }
    bool linkable = ALinkFirst;
    for (int32_t n = 1; n <= kMaxKeptNumber; ++n) {
        const std::string kept = KeptFileName(AFileName, ATime, n);
        int err = 0;
        // A second name for the same file: at once, whole, and never over
        // another file; writing the list replaces the stored name only.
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
    return false;
}

TFileStamp FileStampOf(const std::string& AFileName) {
    TFileStamp s;
    struct stat st {};
    if (AFileName.empty() || HasNul(AFileName) || ::stat(AFileName.c_str(), &st) != 0) return s;
    s.Exists = true;
    s.Device = st.st_dev;
    s.Inode = st.st_ino;
    s.Size = static_cast<uint64_t>(st.st_size);
    s.ModifiedSec = st.st_mtim.tv_sec;
    s.ModifiedNsec = st.st_mtim.tv_nsec;
    return s;
}

void TStoredColorList::Loaded(const std::string& APath, bool AWhole, const std::tm& ATime) {
    FPath = APath;
    FStamp = FileStampOf(APath);
    FIncomplete = !AWhole && FStamp.Exists;
    FPlannedKept = FIncomplete ? FreeKeptFileName(APath, ATime) : std::string();
    FPlannedTime = ATime;
}

bool TStoredColorList::Unread(const std::string& APath) const {
    const TFileStamp now = FileStampOf(APath);
    return now.Exists && (APath != FPath || now != FStamp);
}

bool TStoredColorList::PrepareWrite(const std::string& APath, const std::tm& ANow, std::string* AKeptName) {
    if (AKeptName) AKeptName->clear();
    const TFileStamp now = FileStampOf(APath);
    if (!now.Exists) return true;
    if (!Unread(APath) && !FIncomplete) return true;
    // Kept already by a write that then failed.
    if (now == FKeptStamp) return true;
    // The planned name only for the file it was planned for.
    const bool planned = FIncomplete && !Unread(APath);
    std::string kept;
    if (!KeepFileAside(APath, planned ? FPlannedTime : ANow, kept)) return false;
    FKeptStamp = now;
    if (AKeptName) *AKeptName = kept;
    return true;
}

void TStoredColorList::Written(const std::string& APath) {
    FPath = APath;
    FStamp = FileStampOf(APath);
    FIncomplete = false;
    FPlannedKept.clear();
}

std::tm LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return t;
}
