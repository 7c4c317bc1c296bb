// Keeping a file aside before it is written over: a name beside it that
// says so and that no earlier file has, and a second name (or a copy) that
// holds its bytes as they were.
#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

// Enough names for a file kept every second of one second's runs.
inline constexpr int32_t kMaxKeptFileNumber = 1000;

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
// always, as on a file system without links). AAllTaken, when given, tells
// whether it failed because every name was taken.
bool KeepFileAside(const std::string& AFileName, const std::tm& ATime, std::string& AKeptName,
                   bool ALinkFirst = true, bool* AAllTaken = nullptr);

// A kept file beside the regular file AFileName that holds it already: the
// same file under a kept name, or a copy with the same bytes; empty when
// none does. So a file that stays as it is is kept once, not at every run.
std::string KeptCopyBeside(const std::string& AFileName);
// The regular files kept beside AFileName ("<stem>-kept-...<ext>"), in name
// order, with what lstat says of each.
std::vector<std::pair<std::string, struct stat>> KeptCopiesOf(const std::string& AFileName);

// Flushes the folder that holds AFileName, so a new name in it lasts.
void SyncFolderOf(const std::string& AFileName);

// The local time now, as KeptFileName takes it.
std::tm LocalTimeNow();
