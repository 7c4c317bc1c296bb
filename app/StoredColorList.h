// The colour list kept between runs: which stored file the list holds whole,
// and keeping any other file aside before the list is written over it.
//
// A stored file that did not load whole (lines that are no colours, more
// colours than a list holds, too large to read) or that this run never read
// (the setting was off at start, another settings folder, written by someone
// else since) is never written over: it is first kept beside itself under
// a name that says so and that no earlier file has.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>

// "colors.txt" kept at 2026-12-15 08:15:00 is "colors-kept-20261215-081500.txt";
// ANumber 2 and up add "-<ANumber>" before the extension. The folder stays.
std::string KeptFileName(const std::string& AFileName, const std::tm& ATime, int32_t ANumber = 1);

// The first of KeptFileName's names for ATime that is free now; empty when
// none of them is (or AFileName is no regular file).
std::string FreeKeptFileName(const std::string& AFileName, const std::tm& ATime);

// Keeps the regular file AFileName (a symbolic link: the file it names) aside
// under the first free name of KeptFileName's for ATime, never over an
// existing file; the file itself stays. A copy that fails leaves nothing
// behind. True with its name in AKeptName. A second name for the same file
// where the file system allows it, else a copy (ALinkFirst false: a copy
// always, as on a file system without links).
bool KeepFileAside(const std::string& AFileName, const std::tm& ATime, std::string& AKeptName,
                   bool ALinkFirst = true);

// What a file on disk is now: two looks that agree saw the same file with
// the same content, as far as its folder entry tells.
struct TFileStamp {
    bool Exists = false;
    uint64_t Device = 0, Inode = 0, Size = 0;
    int64_t ModifiedSec = 0, ModifiedNsec = 0;
    bool operator==(const TFileStamp&) const = default;
};
TFileStamp FileStampOf(const std::string& AFileName);

class TStoredColorList {
public:
    // After reading APath into the list; AWhole false when not every line
    // was taken. A file that did not load whole gets the name it will be
    // kept under, planned at ATime (see PlannedKeptName).
    void Loaded(const std::string& APath, bool AWhole, const std::tm& ATime);
    // APath holds a file whose content the list does not hold: never read
    // by this run, or changed since it was read or written.
    bool Unread(const std::string& APath) const;
    // The stored file did not load whole.
    bool Incomplete() const { return FIncomplete; }
    // Where the file that did not load whole will be kept; empty when it
    // cannot be (no regular file).
    const std::string& PlannedKeptName() const { return FPlannedKept; }
    // Before the list is written to APath: a file there that the list does
    // not hold whole is kept aside first (at the planned time when one was
    // planned, else at ANow). False when that failed: nothing may be
    // written. AKeptName: the kept file's name, empty when none was needed.
    bool PrepareWrite(const std::string& APath, const std::tm& ANow, std::string* AKeptName = nullptr);
    // The list was written to APath: the list now holds that file whole.
    void Written(const std::string& APath);

private:
    std::string FPath;
    TFileStamp FStamp;
    TFileStamp FKeptStamp;  // the last file kept aside
    bool FIncomplete = false;
    std::string FPlannedKept;
    std::tm FPlannedTime{};
};

// The local time now, as KeptFileName takes it.
std::tm LocalTimeNow();
