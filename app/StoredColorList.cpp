#include "app/StoredColorList.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>
#include <unordered_set>

#include "app/AdvancedColorListBoxModel.h"
#include "core/FileDescriptors.h"
#include "core/QelBasic.h"
#include "core/QelTextFiles.h"

TFileStamp FileStampOf(const struct stat& AInfo, std::string_view ABytes) {
    TFileStamp s;
    s.Exists = true;
    s.Read = true;
    s.Device = AInfo.st_dev;
    s.Inode = AInfo.st_ino;
    s.Size = static_cast<uint64_t>(AInfo.st_size);
    s.ModifiedSec = AInfo.st_mtim.tv_sec;
    s.ModifiedNsec = AInfo.st_mtim.tv_nsec;
    s.Content = std::hash<std::string_view>{}(ABytes);
    return s;
}

TFileStamp ReadStampedFile(const std::string& AFileName, std::string& ABytes) {
    ABytes.clear();
    TFileStamp s;
    struct stat st {};
    if (AFileName.empty() || HasNul(AFileName) || ::stat(AFileName.c_str(), &st) != 0) return s;
    if (ReadFileBytes(AFileName, ABytes, static_cast<uint64_t>(kMaxColorListFileSize), &st))
        return FileStampOf(st, ABytes);
    // There, but not read: only what its folder entry tells.
    s.Exists = true;
    s.Device = st.st_dev;
    s.Inode = st.st_ino;
    s.Size = static_cast<uint64_t>(st.st_size);
    return s;
}

TFileStamp ReadFileStamp(const std::string& AFileName) {
    std::string bytes;
    return ReadStampedFile(AFileName, bytes);
}

namespace {

std::string FolderOf(const std::string& AFileName) {
    const std::string folder = std::filesystem::path(AFileName).parent_path().string();
    return folder.empty() ? "." : folder;
}

// A kept file can be made beside AFileName: its bytes could be read, the
// folder takes new names, and there is room for a copy of them.
bool CanKeepBeside(const std::string& AFileName, const TFileStamp& AStamp) {
    if (!AStamp.Read) return false;
    const std::string folder = FolderOf(AFileName);
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return false;
    struct statvfs vfs {};
    if (::statvfs(folder.c_str(), &vfs) != 0) return true;  // cannot tell: the save will
    if (vfs.f_flag & ST_RDONLY) return false;
    return static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize > AStamp.Size;
}

// The kept file beside AFileName that holds this file already: the same
// file under its kept name, or a copy with the same bytes; empty when none
// does. So a file that is kept and then not written over is not kept again
// by each later run.
std::string KeptAlready(const std::string& AFileName, const TFileStamp& AStamp) {
    for (const auto& [path, st] : KeptCopiesOf(AFileName)) {
        if (st.st_dev == AStamp.Device && st.st_ino == AStamp.Inode) return path;
        if (!AStamp.Read || static_cast<uint64_t>(st.st_size) != AStamp.Size) continue;
        std::string bytes;
        const TFileStamp kept = ReadStampedFile(path, bytes);
        if (kept.Read && kept.Size == AStamp.Size && kept.Content == AStamp.Content) return path;
    }
    return {};
}

// Whether the file's text holds a line that is no colour, more colours than
// a list takes, or a colour that AColors lacks: writing AColors over it
// would lose that.
bool HoldsMoreThan(std::string_view AText, const std::unordered_set<TColor>& AColors) {
    bool more = false;
    int32_t skipped = 0;
    const bool whole = ParseColorListText(AText, [&](TColor c) {
        if (!AColors.count(c)) more = true;
    }, &skipped);
    return more || !whole || skipped > 0;
}

// The name a save of AFileName replaces, as the atomic write finds it;
// AFileName itself for a loop of links.
std::string ReplacedName(const std::string& AFileName) {
    std::string target;
    return LinkTarget(AFileName, target) ? target : AFileName;
}

enum class TLockState {
    Held,     // this save holds the lock
    Busy,     // another process held it past the wait
    Missing,  // none to be had here: no lock file can be opened, or no locks
};

// An exclusive advisory lock on the lock file beside the file that a save
// of AFileName replaces (two links to one file share it), waited for up to
// AWaitMs. While held, AFd keeps it until closed.
TLockState LockBeside(const std::string& AFileName, int32_t AWaitMs, int (*ALock)(int, int), int& AFd) {
    AFd = -1;
    const std::string name = ReplacedName(AFileName) + ".lock";
    // O_NONBLOCK: a FIFO put there must not block the open.
    const int flags = O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK;
    int fd = OpenRetrying(name.c_str(), O_RDWR | O_CREAT | flags, 0644);
    // A lock file made by another user: a lock needs no write rights.
    if (fd < 0) fd = OpenRetrying(name.c_str(), O_RDONLY | flags);
    if (fd < 0) return TLockState::Missing;
    TFd file(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return TLockState::Missing;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(AWaitMs);
    for (;;) {
        if (ALock(fd, LOCK_EX | LOCK_NB) == 0) {
            AFd = file.Fd;
            file.Fd = -1;
            return TLockState::Held;
        }
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return TLockState::Missing;
        if (std::chrono::steady_clock::now() >= end) return TLockState::Busy;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Writes AText to a new kept name beside AFileName, never over a file: the
// first of KeptFileName's names for ATime that is free. It gets the rights
// of the file it stands beside (a private list stays private); the new
// file's usual rights when there is none. Empty when no name is free
// (AAllTaken then true) or the write failed.
std::string WriteAside(const std::string& AFileName, std::string_view AText, const std::tm& ATime,
                       bool& AAllTaken) {
    AAllTaken = false;
    struct stat beside {};
    const bool hasRights = ::stat(ReplacedName(AFileName).c_str(), &beside) == 0 && S_ISREG(beside.st_mode);
    for (int32_t n = 1; n <= kMaxKeptFileNumber; ++n) {
        const std::string kept = KeptFileName(AFileName, ATime, n);
        // Opened private: nobody reads the list before it has its rights.
        TFd out(OpenRetrying(kept.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                             hasRights ? 0600 : 0666));
        if (out.Fd < 0) {
            if (errno == EEXIST) continue;
            return {};
        }
        bool ok = (!hasRights || ::fchmod(out.Fd, beside.st_mode & 0777) == 0) && WriteAllBytes(out.Fd, AText) &&
                  ::fsync(out.Fd) == 0;
        const int fd = out.Fd;
        out.Fd = -1;
        ok = ::close(fd) == 0 && ok;
        if (!ok) {
            ::unlink(kept.c_str());
            return {};
        }
        SyncFolderOf(kept);
        return kept;
    }
    AAllTaken = true;
    return {};
}

}  // namespace

void TStoredColorList::Loaded(const std::string& APath, bool AWhole, const std::tm& ATime, const TFileStamp& AStamp) {
    FPath = APath;
    FStamp = AStamp;
    FIncomplete = !AWhole && AStamp.Exists;
    FPlannedKept.clear();
    FKeptBefore = false;
    FNoKeptNameFree = false;
    if (FIncomplete) {
        // A file kept by an earlier run is not kept again: the save
        // finds it, so that is the name to give.
        FPlannedKept = KeptAlready(APath, AStamp);
        FKeptBefore = !FPlannedKept.empty();
    }
    if (FIncomplete && !FKeptBefore && CanKeepBeside(APath, AStamp)) {
        FPlannedKept = FreeKeptFileName(APath, ATime);
        FNoKeptNameFree = FPlannedKept.empty();
    }
    FPlannedTime = ATime;
}

bool TStoredColorList::Unread(const std::string& APath) const {
    const TFileStamp now = ReadFileStamp(APath);
    return now.Exists && (APath != FPath || now != FStamp);
}

TStoredListSave TStoredColorList::Save(const std::string& APath, const std::vector<TColor>& AColors,
                                       const std::tm& ANow, int32_t AWaitMs) {
    TStoredListSave r;
    if (APath.empty() || HasNul(APath)) return r;
    const std::string text = ColorListToFileText(AColors);
    ForceDirectories(FolderOf(APath));
    int lockFd = -1;
    const TLockState locked = LockBeside(APath, AWaitMs, FLock, lockFd);
    const TFd lock(lockFd);
    if (locked == TLockState::Busy) {
        // Another copy is between its look at the stored file and its
        // replacement: whatever it writes stays, and this list goes beside it.
        r.KeptName = WriteAside(APath, text, ANow, r.NoKeptNameFree);
        r.ListKeptAside = !r.KeptName.empty();
        return r;
    }
    // From here to the rename no other copy looks at or replaces the file.
    // Without a lock to be had here (no lock file can be made or opened,
    // a file system without locks) the save goes on as it did before
    // copies took turns: losing the list would be worse.
    std::string bytes;
    const TFileStamp now = ReadStampedFile(APath, bytes);
    bool keep = false;
    if (now.Exists) {
        const bool own = APath == FPath && now == FStamp && !FIncomplete;
        if (!own) {
            if (!now.Read) {
                keep = true;
            } else {
                std::unordered_set<TColor> colors;
                ParseColorListText(text, [&colors](TColor c) { colors.insert(c); });
                keep = HoldsMoreThan(DecodeTextBytes(bytes, DetectEncodingOfBytes(bytes, false)), colors);
            }
            keep = keep && KeptAlready(APath, now).empty();
        }
    }
    // The planned name only for the file it was planned for.
    const bool planned = FIncomplete && APath == FPath && now == FStamp;
    TFileStamp written;
    // The list's bytes are on disk before anything is kept: a write that
    // fails (a full disk) leaves no kept file behind.
    const bool ok = WriteFileAtomicWith(APath, [&](int fd) {
        struct stat st {};
        if (!WriteAllBytes(fd, text) || ::fsync(fd) != 0 || ::fstat(fd, &st) != 0) return false;
        written = FileStampOf(st, text);
        if (!keep) return true;
        bool allTaken = false;
        if (KeepFileAside(APath, planned ? FPlannedTime : ANow, r.KeptName, true, &allTaken)) return true;
        r.NoKeptNameFree = allTaken;
        return false;
    });
    if (!ok) {
        // The kept file stays: it is whole, and a later save finds it.
        return r;
    }
    r.Written = true;
    FPath = APath;
    FStamp = written;
    FIncomplete = false;
    FPlannedKept.clear();
    FKeptBefore = false;
    FNoKeptNameFree = false;
    return r;
}
