// The colour list kept between runs: which stored file the list holds whole,
// and keeping any other file aside before the list is written over it.
//
// A stored file that did not load whole (lines that are no colours, more
// colours than a list holds, too large to read) or that this run never read
// (the setting was off at start, another settings folder, written by someone
// else since) is never written over while it holds anything the list lacks:
// it is first kept beside itself under a name that says so and that no
// earlier file has.
#pragma once
#include <sys/file.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "core/KeptFiles.h"
#include "core/QelColorConv.h"

struct stat;

// What a file on disk was when it was read: its identity taken through the
// descriptor its bytes were read from, with a digest of those bytes. Two
// stamps that agree saw the same file with the same content.
struct TFileStamp {
    bool Exists = false;
    bool Read = false;  // its bytes were read (a regular file, readable, not too large)
    uint64_t Device = 0, Inode = 0, Size = 0;
    int64_t ModifiedSec = 0, ModifiedNsec = 0;
    uint64_t Content = 0;
    bool operator==(const TFileStamp&) const = default;
};
// The stamp of ABytes, read through a descriptor with the status AInfo.
TFileStamp FileStampOf(const struct stat& AInfo, std::string_view ABytes);
// Reads AFileName's bytes (at most a colour list file's size) into ABytes,
// with their stamp; Exists alone when the file is there but not read.
TFileStamp ReadStampedFile(const std::string& AFileName, std::string& ABytes);
// Reads AFileName as ReadStampedFile does, for its stamp alone.
TFileStamp ReadFileStamp(const std::string& AFileName);

// How long a save waits for another copy of the program to finish its save
// of the same list.
constexpr int32_t kStoredListLockWaitMs = 3000;

// What a save did.
struct TStoredListSave {
    bool Written = false;         // the list is in the stored file now
    std::string KeptName;         // the file this save kept aside; empty when none
    bool ListKeptAside = false;   // KeptName holds the list itself: another copy held the stored file
    bool NoKeptNameFree = false;  // nothing written: a file to keep, and every kept name taken
};

class TStoredColorList {
public:
    // After reading APath into the list (AStamp: what was read, see
    // ReadColorListFile); AWhole false when not every line was taken. A
    // file that did not load whole gets the name it will be kept under,
    // planned at ATime, where one can be made (see PlannedKeptName).
    void Loaded(const std::string& APath, bool AWhole, const std::tm& ATime, const TFileStamp& AStamp);
    // APath holds a file whose content the list does not hold: never read
    // by this run, or changed since it was read or written.
    bool Unread(const std::string& APath) const;
    // The stored file did not load whole.
    bool Incomplete() const { return FIncomplete; }
    // Where the file that did not load whole will be kept; empty when it
    // cannot be: no regular file, unreadable, a folder without write
    // rights or without room for it, or every kept name taken.
    const std::string& PlannedKeptName() const { return FPlannedKept; }
    // The file that did not load whole is kept already, as PlannedKeptName
    // (by an earlier run whose save did not write over it): the save keeps
    // it no more.
    bool KeptBefore() const { return FKeptBefore; }
    // Every kept name for the file that did not load whole is taken.
    bool NoKeptNameFree() const { return FNoKeptNameFree; }
    // Writes AColors to APath as one step against other copies of the
    // program, under a lock on a file beside the file replaced (APath, or
    // the file its link names, + ".lock"): the file there is read and
    // judged, kept aside if it must be, and replaced. A file is kept aside
    // first (at the planned time when it is the one planned, else at ANow)
    // when it is not the list's own file (last read whole or written,
    // unchanged since) and holds colours or lines the list lacks, unless a
    // kept file beside it holds it already. A lock another process holds
    // past AWaitMs: it is writing the stored file, so the list goes to a
    // kept name of its own instead. No lock to be had at all (no regular
    // lock file can be opened, or the file system has no locks): the same
    // save without one.
    TStoredListSave Save(const std::string& APath, const std::vector<TColor>& AColors, const std::tm& ANow,
                         int32_t AWaitMs = kStoredListLockWaitMs);
    // What the save locks its lock file with (flock); tests stand in a file
    // system without locks.
    void SetLockCall(int (*ALock)(int AFd, int AOperation)) { FLock = ALock; }

private:
    std::string FPath;
    TFileStamp FStamp;
    bool FIncomplete = false;
    bool FNoKeptNameFree = false;
    bool FKeptBefore = false;
    std::string FPlannedKept;
    std::tm FPlannedTime{};
    int (*FLock)(int, int) = &::flock;
};
