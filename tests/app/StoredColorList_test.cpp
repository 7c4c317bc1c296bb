#include "app/StoredColorList.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/AdvancedColorListBoxModel.h"

#include "core/QelBasic.h"
#include "support/NoFileRights.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::tm At(int AYear, int AMonth, int ADay, int AHour, int AMinute, int ASecond) {
    std::tm t{};
    t.tm_year = AYear - 1900;
    t.tm_mon = AMonth - 1;
    t.tm_mday = ADay;
    t.tm_hour = AHour;
    t.tm_min = AMinute;
    t.tm_sec = ASecond;
    return t;
}

std::string Read(const std::string& APath) {
    std::ifstream in(APath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const std::string& APath, const std::string& ABytes) {
    std::ofstream(APath, std::ios::binary | std::ios::trunc) << ABytes;
}

// The names in a folder.
std::set<std::string> Names(const std::string& AFolder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(AFolder)) names.insert(e.path().filename().string());
    return names;
}

TEST(KeptFileName, SaysKeptAndWhenBeforeTheExtension) {
    const struct {
        const char* File;
        std::tm Time;
        int32_t Number;
        const char* Kept;
    } cases[] = {
        {"/c/colors.txt", At(2026, 12, 15, 8, 15, 0), 1, "/c/colors-kept-20261215-081500.txt"},
        {"/c/colors.txt", At(2027, 1, 2, 3, 4, 5), 1, "/c/colors-kept-20270102-030405.txt"},
        {"/c/colors.txt", At(2026, 12, 15, 8, 15, 0), 2, "/c/colors-kept-20261215-081500-2.txt"},
        {"/c/colors.txt", At(2026, 12, 15, 23, 59, 59), 12, "/c/colors-kept-20261215-235959-12.txt"},
        {"/c/colors", At(2026, 12, 15, 8, 15, 0), 1, "/c/colors-kept-20261215-081500"},
        {"/a.b/list.old.txt", At(2026, 12, 15, 8, 15, 0), 1, "/a.b/list.old-kept-20261215-081500.txt"},
        {"colors.txt", At(2026, 12, 15, 8, 15, 0), 1, "colors-kept-20261215-081500.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(KeptFileName(c.File, c.Time, c.Number), c.Kept) << c.File;
}

class KeepAsideTest : public testing::Test {
protected:
    TempDir Dir{"keepaside"};
    std::string Stored = Dir.File("colors.txt");
    std::tm Time = At(2026, 12, 15, 8, 15, 0);
};

// Earlier kept files are never written over: each keep takes the next free
// name, by a second name or by a copy, and the stored file stays.
TEST_F(KeepAsideTest, NeverOverwritesAnEarlierKeptFile) {
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "second name" : "copy");
        TempDir dir("keepaside");
        const std::string stored = dir.File("colors.txt");
        Write(stored, "#102030\nnot a colour\n");
        Write(KeptFileName(stored, Time, 1), "earlier");
        Write(KeptFileName(stored, Time, 3), "earlier three");
        std::string kept;
        ASSERT_TRUE(KeepFileAside(stored, Time, kept, link));
        EXPECT_EQ(kept, KeptFileName(stored, Time, 2));
        ASSERT_TRUE(KeepFileAside(stored, Time, kept, link));
        EXPECT_EQ(kept, KeptFileName(stored, Time, 4));
        EXPECT_EQ(Read(KeptFileName(stored, Time, 1)), "earlier");
        EXPECT_EQ(Read(KeptFileName(stored, Time, 2)), "#102030\nnot a colour\n");
        EXPECT_EQ(Read(KeptFileName(stored, Time, 3)), "earlier three");
        EXPECT_EQ(Read(KeptFileName(stored, Time, 4)), "#102030\nnot a colour\n");
        EXPECT_EQ(Read(stored), "#102030\nnot a colour\n");
        EXPECT_EQ(FreeKeptFileName(stored, Time), KeptFileName(stored, Time, 5));
        // Writing the list afterwards leaves the kept files as they were.
        ASSERT_TRUE(WriteFileAtomic(stored, "#FFFFFF\n"));
        EXPECT_EQ(Read(KeptFileName(stored, Time, 2)), "#102030\nnot a colour\n");
        EXPECT_EQ(Read(KeptFileName(stored, Time, 4)), "#102030\nnot a colour\n");
    }
}

// A stored name that is a link: the list is written into the file it names,
// so what is kept must be that file's content, beside the link.
TEST_F(KeepAsideTest, KeepsTheFileALinkNamesNotTheLink) {
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "second name" : "copy");
        TempDir dir("keepaside");
        fs::create_directories(dir.File("real"));
        const std::string target = dir.File("real/mine.txt"), stored = dir.File("colors.txt");
        Write(target, "#ABCDEF\n??\n");
        fs::create_symlink(target, stored);
        std::string kept;
        ASSERT_TRUE(KeepFileAside(stored, Time, kept, link));
        EXPECT_EQ(kept, KeptFileName(stored, Time, 1));
        EXPECT_FALSE(fs::is_symlink(kept));
        ASSERT_TRUE(WriteFileAtomic(stored, "#000000\n"));
        EXPECT_EQ(Read(target), "#000000\n");
        EXPECT_EQ(Read(kept), "#ABCDEF\n??\n");
    }
}

TEST_F(KeepAsideTest, CopyIsAsPrivateAsTheFile) {
    Write(Stored, "#102030\n");
    ASSERT_EQ(::chmod(Stored.c_str(), 0600), 0);
    std::string kept;
    ASSERT_TRUE(KeepFileAside(Stored, Time, kept, false));
    struct stat st {};
    ASSERT_EQ(::stat(kept.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// Nothing to keep, or nowhere to keep it: false, and nothing left behind.
TEST_F(KeepAsideTest, NothingKeptFromWhatIsNoRegularFile) {
    std::string kept;
    EXPECT_FALSE(KeepFileAside(Stored, Time, kept));  // missing
    fs::create_directories(Stored);
    EXPECT_FALSE(KeepFileAside(Stored, Time, kept));
    EXPECT_EQ(FreeKeptFileName(Stored, Time), "");
    fs::remove(Stored);
    ASSERT_EQ(::mkfifo(Stored.c_str(), 0600), 0);
    EXPECT_FALSE(KeepFileAside(Stored, Time, kept));
    EXPECT_FALSE(KeepFileAside(Stored, Time, kept, false));
    EXPECT_EQ(Names(Dir.Path()), std::set<std::string>{"colors.txt"});
    EXPECT_TRUE(kept.empty());
}

TEST_F(KeepAsideTest, NothingLeftBehindInAFolderWithoutWriteRights) {
    Write(Stored, "#102030\n");
    ASSERT_EQ(::chmod(Dir.Path().c_str(), 0500), 0);
    bool kept = true;
    ASSERT_TRUE(RunWithoutFileRights([&] {
        std::string name;
        kept = KeepFileAside(Stored, Time, name) || KeepFileAside(Stored, Time, name, false);
    }));
    ::chmod(Dir.Path().c_str(), 0700);
    EXPECT_FALSE(kept);
    EXPECT_EQ(Names(Dir.Path()), std::set<std::string>{"colors.txt"});
}

// The colours of a list file's text, in order.
std::vector<TColor> Colors(const std::string& AText) {
    std::vector<TColor> colors;
    ParseColorListText(AText, [&colors](TColor c) { colors.push_back(c); });
    return colors;
}

// Which stored files the list may be written over without keeping them
// first: the one it last read whole or wrote, unchanged since, and any file
// holding nothing the list lacks.
TEST_F(KeepAsideTest, OnlyAFileTheListHoldsWholeIsWrittenOver) {
    const std::tm later = At(2026, 12, 15, 9, 0, 0);
    const struct {
        const char* Name;
        bool Read, Whole, ChangedSince;
        const char* List;
        bool Kept;
        std::tm KeptAt;
    } cases[] = {
        {"read whole", true, true, false, "#FFFFFF\n", false, {}},
        {"read in part", true, false, false, "#FFFFFF\n", true, Time},
        {"read in part, every colour in the list", true, false, false, "#102030\n", true, Time},
        {"never read", false, true, false, "#FFFFFF\n", true, later},
        {"never read, only repeating the list", false, true, false, "#FFFFFF\n#102030\n", false, {}},
        {"read whole, then replaced by another program", true, true, true, "#FFFFFF\n", true, later},
        {"read whole, replaced by a file only repeating the list", true, true, true, "#405060\n", false, {}},
        {"read in part, then replaced by another program", true, false, true, "#FFFFFF\n", true, later},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir("keepaside");
        const std::string stored = dir.File("colors.txt");
        Write(stored, c.Whole ? "#102030\n" : "#102030\nnot a colour\n");
        TStoredColorList list;
        if (c.Read) list.Loaded(stored, c.Whole, Time, ReadFileStamp(stored));
        EXPECT_EQ(list.Incomplete(), c.Read && !c.Whole);
        EXPECT_EQ(list.PlannedKeptName(), c.Read && !c.Whole ? KeptFileName(stored, Time) : "");
        if (c.ChangedSince) {
            // As an editor saves: a new file in the old one's place.
            Write(dir.File("new"), "#405060\n");
            fs::rename(dir.File("new"), stored);
        }
        EXPECT_EQ(list.Unread(stored), !c.Read || c.ChangedSince);
        const std::string before = Read(stored);
        const TStoredListSave saved = list.Save(stored, Colors(c.List), later);
        EXPECT_TRUE(saved.Written);
        EXPECT_FALSE(saved.ListKeptAside);
        EXPECT_EQ(saved.KeptName, c.Kept ? KeptFileName(stored, c.KeptAt) : "");
        if (c.Kept) {
            EXPECT_EQ(Read(saved.KeptName), before);
        }
        EXPECT_EQ(Read(stored), c.List);
        EXPECT_FALSE(list.Unread(stored));
        EXPECT_FALSE(list.Incomplete());
        // The next write goes straight over the list's own file, whatever
        // the list dropped since.
        const TStoredListSave again = list.Save(stored, Colors("#000000\n"), later);
        EXPECT_TRUE(again.Written);
        EXPECT_EQ(again.KeptName, "");
        // The lock file beside the list stays; nothing else is made.
        EXPECT_EQ(Names(dir.Path()).size(), c.Kept ? 3u : 2u);
        EXPECT_TRUE(fs::exists(stored + ".lock"));
    }
}

TEST_F(KeepAsideTest, MissingFileNeedsNothingKeptUntilOneAppears) {
    TStoredColorList list;
    list.Loaded(Stored, true, Time, ReadFileStamp(Stored));
    EXPECT_FALSE(list.Incomplete());
    EXPECT_FALSE(list.Unread(Stored));
    TStoredListSave saved = list.Save(Stored, Colors("#FFFFFF\n"), Time);
    EXPECT_TRUE(saved.Written);
    EXPECT_EQ(saved.KeptName, "");
    Write(Stored, "#102030\n");  // put there by someone else
    EXPECT_TRUE(list.Unread(Stored));
    saved = list.Save(Stored, Colors("#FFFFFF\n"), Time);
    EXPECT_EQ(Read(saved.KeptName), "#102030\n");
}

// A file kept by an earlier run whose write then failed is not kept again
// by the next run, whether it was kept by a second name or by a copy.
TEST_F(KeepAsideTest, FileIsKeptOnceAcrossRuns) {
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "second name" : "copy");
        TempDir dir("keepaside");
        const std::string stored = dir.File("colors.txt");
        Write(stored, "#102030\nbad\n");
        std::string kept;
        ASSERT_TRUE(KeepFileAside(stored, Time, kept, link));
        TStoredColorList list;
        list.Loaded(stored, false, At(2026, 12, 16, 10, 0, 0), ReadFileStamp(stored));
        const TStoredListSave saved = list.Save(stored, Colors("#102030\n"), At(2026, 12, 16, 10, 0, 0));
        EXPECT_TRUE(saved.Written);
        EXPECT_EQ(saved.KeptName, "");
        EXPECT_EQ(Read(kept), "#102030\nbad\n");
        EXPECT_EQ(Names(dir.Path()).size(), 3u);  // the list, its lock file, one kept file
    }
}

// A stored file that cannot be kept is not written over.
TEST_F(KeepAsideTest, WriteRefusedWhenTheFileCannotBeKept) {
    fs::create_directories(Stored);
    TStoredColorList list;
    list.Loaded(Stored, false, Time, ReadFileStamp(Stored));
    EXPECT_TRUE(list.Incomplete());
    EXPECT_EQ(list.PlannedKeptName(), "");
    EXPECT_FALSE(list.Save(Stored, Colors("#FFFFFF\n"), Time).Written);
    EXPECT_TRUE(fs::is_directory(Stored));
}

// A stored name that is a link naming no file stays a link: the list is
// written where it points, or nowhere.
TEST_F(KeepAsideTest, DanglingLinkStaysALink) {
    fs::create_directories(Dir.File("real"));
    for (const bool folderThere : {true, false}) {
        SCOPED_TRACE(folderThere ? "its folder is there" : "its folder is missing");
        const std::string target = Dir.File(folderThere ? "real/mine.txt" : "gone/mine.txt");
        fs::remove(Stored);
        fs::create_symlink(target, Stored);
        TStoredColorList list;
        list.Loaded(Stored, true, Time, ReadFileStamp(Stored));
        const TStoredListSave saved = list.Save(Stored, Colors("#ABCDEF\n"), Time);
        EXPECT_EQ(saved.Written, folderThere);
        EXPECT_EQ(saved.KeptName, "");
        EXPECT_TRUE(fs::is_symlink(Stored));
        EXPECT_EQ(fs::read_symlink(Stored).string(), target);
        if (folderThere) {
            EXPECT_EQ(Read(target), "#ABCDEF\n");
        }
    }
    EXPECT_FALSE(fs::exists(Dir.File("gone")));
}

// Another copy holding the lock past the wait: the stored file is its to
// write, so this list goes to a kept name of its own and the file stays.
TEST_F(KeepAsideTest, ListGoesAsideWhileAnotherCopyHoldsTheLock) {
    Write(Stored, "#102030\n");
    TStoredColorList list;
    list.Loaded(Stored, true, Time, ReadFileStamp(Stored));
    // flock belongs to an open file: the save's own open must wait for it.
    const int fd = ::open((Stored + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    const TStoredListSave aside = list.Save(Stored, Colors("#FFFFFF\n"), Time, 50);
    EXPECT_FALSE(aside.Written);
    EXPECT_TRUE(aside.ListKeptAside);
    EXPECT_EQ(aside.KeptName, KeptFileName(Stored, Time));
    EXPECT_EQ(Read(aside.KeptName), "#FFFFFF\n");
    EXPECT_EQ(Read(Stored), "#102030\n");
    // Let go, the same save goes through.
    ::close(fd);
    const TStoredListSave saved = list.Save(Stored, Colors("#FFFFFF\n#102030\n"), Time, 50);
    EXPECT_TRUE(saved.Written);
    EXPECT_EQ(saved.KeptName, "");
}

// Every file kept beside the stored file has its rights, whatever the
// umask: a second name, a copy, and the list itself written aside while
// another copy holds the lock (also beside a link, whose file it takes
// them from).
TEST_F(KeepAsideTest, EveryKeptFileHasTheRightsOfTheFileItStandsBeside) {
    const mode_t umaskBefore = ::umask(022);
    for (const mode_t mode : {0600u, 0640u, 0664u}) {
        for (const mode_t mask : {022u, 077u}) {
            ::umask(mask);
            SCOPED_TRACE(testing::Message() << std::oct << "mode " << mode << ", umask " << mask);
            const auto rights = [](const std::string& APath) {
                struct stat st {};
                EXPECT_EQ(::stat(APath.c_str(), &st), 0) << APath;
                return st.st_mode & 07777;
            };
            for (const bool link : {true, false}) {
                fs::remove_all(Dir.Path());
                fs::create_directories(Dir.Path());
                Write(Stored, "#102030\n");
                ASSERT_EQ(::chmod(Stored.c_str(), mode), 0);
                std::string kept;
                ASSERT_TRUE(KeepFileAside(Stored, Time, kept, link));
                EXPECT_EQ(rights(kept), mode) << (link ? "second name" : "copy");
            }
            for (const bool throughLink : {false, true}) {
                fs::remove_all(Dir.Path());
                fs::create_directories(Dir.Path());
                const std::string file = throughLink ? Dir.File("real.txt") : Stored;
                Write(file, "#102030\n");
                ASSERT_EQ(::chmod(file.c_str(), mode), 0);
                if (throughLink) fs::create_symlink(file, Stored);
                TStoredColorList list;
                list.Loaded(Stored, true, Time, ReadFileStamp(Stored));
                const int fd = ::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
                ASSERT_GE(fd, 0);
                ASSERT_EQ(::flock(fd, LOCK_EX), 0);
                const TStoredListSave aside = list.Save(Stored, Colors("#FFFFFF\n"), Time, 0);
                ::close(fd);
                ASSERT_TRUE(aside.ListKeptAside);
                EXPECT_EQ(Read(aside.KeptName), "#FFFFFF\n");
                EXPECT_EQ(rights(aside.KeptName), mode) << (throughLink ? "list aside of a link" : "list aside");
            }
        }
    }
    ::umask(umaskBefore);
}

// A lock file that cannot serve as a lock is no other copy saving: the
// list is written as it was before copies took turns, each save, and
// nothing goes aside. Neither may it hold the save up (a FIFO there).
// Each case runs in a child process, without the rights that let root open
// anything, so that one that blocks fails instead of hanging the tests.
struct TLockCase {
    const char* Name;
    std::function<void(const std::string& ALock, const std::string& AFolder)> Make;
    int (*Lock)(int, int) = nullptr;  // flock failing as a file system without locks does
};

int FlockNoLocks(int, int) {
    errno = ENOLCK;
    return -1;
}

int FlockInvalid(int, int) {
    errno = EINVAL;
    return -1;
}

TEST_F(KeepAsideTest, LockFileThatCannotServeIsNoOtherCopy) {
    const TLockCase cases[] = {
        {"a dangling link", [](const std::string& l, const std::string& f) { fs::create_symlink(f + "/nowhere", l); }},
        {"a link to a file",
         [](const std::string& l, const std::string& f) {
             Write(f + "/other", "");
             fs::create_symlink(f + "/other", l);
         }},
        {"a file the user cannot open",
         [](const std::string& l, const std::string&) {
             Write(l, "");
             ::chmod(l.c_str(), 0);
         }},
        {"a FIFO the user cannot write", [](const std::string& l, const std::string&) { ::mkfifo(l.c_str(), 0444); }},
        {"a FIFO", [](const std::string& l, const std::string&) { ::mkfifo(l.c_str(), 0644); }},
        {"a folder", [](const std::string& l, const std::string&) { fs::create_directory(l); }},
        {"no locks on the file system", [](const std::string&, const std::string&) {}, &FlockNoLocks},
        {"flock failing otherwise", [](const std::string&, const std::string&) {}, &FlockInvalid},
    };
    for (const TLockCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir("keepaside");
        const std::string stored = dir.File("colors.txt");
        Write(stored, "#102030\n");
        c.Make(stored + ".lock", dir.Path());
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int code = 0;
            const bool ran = RunWithoutFileRights([&] {
                TStoredColorList list;
                list.Loaded(stored, true, Time, ReadFileStamp(stored));
                if (c.Lock) list.SetLockCall(c.Lock);
                const std::string lists[] = {"#102030\n#AAAAAA\n", "#AAAAAA\n", "#AAAAAA\n#BBBBBB\n"};
                for (const std::string& text : lists) {
                    const TStoredListSave saved = list.Save(stored, Colors(text), Time, 50);
                    if (!saved.Written) code |= 1;
                    if (saved.ListKeptAside) code |= 2;
                    if (!saved.KeptName.empty()) code |= 4;
                    if (Read(stored) != text) code |= 8;
                }
            });
            ::_exit(ran ? code : 77);
        }
        // Far longer than three saves take; only a save that waits for ever
        // gets there.
        int status = 0;
        pid_t done = 0;
        for (int tick = 0; tick < 6000 && done == 0; ++tick) {
            done = ::waitpid(child, &status, WNOHANG);
            if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (done == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            ADD_FAILURE() << "the save did not return";
            continue;
        }
        ASSERT_TRUE(WIFEXITED(status));
        const int code = WEXITSTATUS(status);
        ASSERT_NE(code, 77) << "the rights could not be given up";
        EXPECT_FALSE(code & 1) << "not written";
        EXPECT_FALSE(code & 2) << "the list went aside as if another copy held the lock";
        EXPECT_FALSE(code & 4) << "a file was kept";
        EXPECT_FALSE(code & 8) << "the stored file does not hold the list";
        for (const std::string& name : Names(dir.Path())) EXPECT_FALSE(name.starts_with("colors-kept-")) << name;
    }
}

// Two settings folders whose stored lists are links to one file (one by
// its whole path, one by a relative one), both saved at the same moment
// from lists read together: they take turns on that file, so each list
// ends up whole in it or in a kept file.
TEST_F(KeepAsideTest, TwoLinksToOneFileTakeTurns) {
    int lost = 0;
    for (int round = 0; round < 100; ++round) {
        TempDir dir("keepaside");
        for (const char* sub : {"a", "b", "shared"}) fs::create_directories(dir.File(sub));
        const std::string target = dir.File("shared/colors.txt");
        Write(target, "#102030\n");
        const std::string links[2] = {dir.File("a/colors.txt"), dir.File("b/colors.txt")};
        fs::create_symlink(target, links[0]);
        fs::create_symlink("../shared/colors.txt", links[1]);
        const std::string lists[2] = {"#102030\n#AAAAAA\n", "#102030\n#BBBBBB\n"};
        TStoredColorList copies[2];
        for (int k = 0; k < 2; ++k) copies[k].Loaded(links[k], true, Time, ReadFileStamp(links[k]));
        std::atomic<int> ready{0};
        bool saved[2] = {false, false};
        std::vector<std::thread> threads;
        for (int k = 0; k < 2; ++k)
            threads.emplace_back([&, k] {
                ready.fetch_add(1);
                while (ready.load() < 2) {
                }
                const TStoredListSave r = copies[k].Save(links[k], Colors(lists[k]), At(2026, 12, 15, 8, 0, k));
                saved[k] = r.Written || r.ListKeptAside;
            });
        for (std::thread& t : threads) t.join();
        EXPECT_TRUE(saved[0] && saved[1]);
        std::set<std::string> files = {Read(target)};
        for (const char* sub : {"a", "b"})
            for (const std::string& name : Names(dir.File(sub)))
                if (name.starts_with("colors-kept-")) files.insert(Read(dir.File(sub) + "/" + name));
        for (const std::string& l : lists) lost += files.count(l) ? 0 : 1;
    }
    EXPECT_EQ(lost, 0);
}

// A stored file that did not load whole and is kept already (an earlier
// run kept it, then did not write over it): the start names that kept
// file, and the save keeps it no more.
TEST_F(KeepAsideTest, FileKeptBeforeIsTheOneNamed) {
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "second name" : "copy");
        TempDir dir("keepaside");
        const std::string stored = dir.File("colors.txt");
        Write(stored, "#102030\nbad\n");
        std::string earlier;
        ASSERT_TRUE(KeepFileAside(stored, Time, earlier, link));
        TStoredColorList list;
        list.Loaded(stored, false, At(2026, 12, 16, 10, 0, 0), ReadFileStamp(stored));
        EXPECT_TRUE(list.KeptBefore());
        EXPECT_EQ(list.PlannedKeptName(), earlier);
        EXPECT_FALSE(list.NoKeptNameFree());
        const TStoredListSave saved = list.Save(stored, Colors("#102030\n"), At(2026, 12, 16, 10, 0, 0));
        EXPECT_TRUE(saved.Written);
        EXPECT_EQ(saved.KeptName, "");
        EXPECT_EQ(Read(earlier), "#102030\nbad\n");
        EXPECT_EQ(Names(dir.Path()).size(), 3u);  // the list, its lock file, the one kept file
        // Not kept before: a new name is planned, and the save makes it.
        Write(stored, "#405060\nworse\n");
        list.Loaded(stored, false, At(2026, 12, 16, 11, 0, 0), ReadFileStamp(stored));
        EXPECT_FALSE(list.KeptBefore());
        const std::string planned = list.PlannedKeptName();
        EXPECT_EQ(planned, KeptFileName(stored, At(2026, 12, 16, 11, 0, 0)));
        EXPECT_EQ(list.Save(stored, Colors("#405060\n"), At(2026, 12, 16, 11, 0, 0)).KeptName, planned);
        EXPECT_EQ(Read(planned), "#405060\nworse\n");
    }
}

// Two copies that read the same list, each saving its own colours in turn
// (a settings save while both run): nothing is lost, and a list kept once
// is not kept again while neither list changes.
TEST_F(KeepAsideTest, TwoWritersTakingTurns) {
    for (const bool same : {false, true}) {
        SCOPED_TRACE(same ? "the same colours" : "different colours");
        TempDir dir("keepaside");
        const std::string stored = dir.File("colors.txt");
        Write(stored, "#102030\n");
        TStoredColorList a, b;
        a.Loaded(stored, true, Time, ReadFileStamp(stored));
        b.Loaded(stored, true, Time, ReadFileStamp(stored));
        const std::string textA = "#102030\n#AAAAAA\n", textB = same ? textA : "#102030\n#BBBBBB\n";
        std::set<std::string> kept;
        for (int round = 0; round < 5; ++round) {
            for (TStoredColorList* w : {&a, &b}) {
                const TStoredListSave saved =
                    w->Save(stored, Colors(w == &a ? textA : textB), At(2026, 12, 15, 8, round, w == &a ? 0 : 1));
                EXPECT_TRUE(saved.Written);
                if (!saved.KeptName.empty()) kept.insert(Read(saved.KeptName));
            }
        }
        EXPECT_EQ(Read(stored), textB);
        // Each list kept once, when the other first wrote over it.
        EXPECT_EQ(kept, (same ? std::set<std::string>{} : std::set<std::string>{textA, textB}));
        EXPECT_EQ(Names(dir.Path()).size(), same ? 2u : 4u);
    }
}

// The same save from two processes that read the same list, started 0 to
// 5 ms apart: each list ends up whole in the stored file or a kept file.
TEST_F(KeepAsideTest, TwoProcessesSavingTogetherLoseNothing) {
    for (const int apartMs : {0, 1, 2, 5}) {
        int lost = 0;
        for (int round = 0; round < 100; ++round) {
            TempDir dir("keepaside");
            const std::string stored = dir.File("colors.txt");
            Write(stored, "#102030\n");
            // Both read the list before either saves, as two running copies do.
            int ready[2], go[2];
            ASSERT_EQ(::pipe(ready), 0);
            ASSERT_EQ(::pipe(go), 0);
            pid_t kids[2];
            const std::string lists[2] = {"#102030\n#AAAAAA\n", "#102030\n#BBBBBB\n"};
            for (int k = 0; k < 2; ++k) {
                kids[k] = ::fork();
                ASSERT_GE(kids[k], 0);
                if (kids[k] == 0) {
                    ::close(go[1]);
                    TStoredColorList list;
                    list.Loaded(stored, true, Time, ReadFileStamp(stored));
                    char c = 0;
                    if (::write(ready[1], &c, 1) != 1) ::_exit(2);
                    [[maybe_unused]] const ssize_t r = ::read(go[0], &c, 1);  // both wake at the close
                    if (k == 1 && apartMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(apartMs));
                    const TStoredListSave saved = list.Save(stored, Colors(lists[k]), At(2026, 12, 15, 8, 0, k));
                    ::_exit(saved.Written || saved.ListKeptAside ? 0 : 1);
                }
            }
            char c[2];
            ASSERT_EQ(::read(ready[0], c, 1), 1);
            ASSERT_EQ(::read(ready[0], c, 1), 1);
            ::close(ready[0]);
            ::close(ready[1]);
            ::close(go[0]);
            ::close(go[1]);
            for (const pid_t kid : kids) {
                int status = 0;
                ASSERT_EQ(::waitpid(kid, &status, 0), kid);
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            }
            std::set<std::string> files;
            for (const std::string& name : Names(dir.Path()))
                if (name != "colors.txt.lock") files.insert(Read(dir.File(name)));
            for (const std::string& l : lists) lost += files.count(l) ? 0 : 1;
        }
        EXPECT_EQ(lost, 0) << apartMs << " ms apart";
    }
}

// The rule for keeping aside, and the promise the start makes, where
// making a kept file or writing the list cannot work. Each case runs in a
// child process: as another user, on a full file system, under a file size
// limit.
enum class TPlace { Plain, ReadOnlyFolder, OtherUsersFile, FullDisk, WriteFails, EveryNameTaken };

struct TKeepOutcome {
    bool Promised = false, NoNameSaid = false, Written = false, NoNameFree = false;
    int Kept = 0;
    bool operator==(const TKeepOutcome&) const = default;
};

constexpr uid_t kNobody = 65534;

// Sets the case up in AFolder and runs it; what happened, packed in the
// child's exit code (or 77: the place cannot be made here).
int RunKeepCase(TPlace APlace, const std::string& AFolder, const std::tm& ATime) {
    const std::string stored = AFolder + "/colors.txt";
    if (APlace == TPlace::FullDisk) {
        if (::unshare(CLONE_NEWNS | (::geteuid() == 0 ? 0 : CLONE_NEWUSER)) != 0) return 77;
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 77;
        if (::mount("tmpfs", AFolder.c_str(), "tmpfs", 0, "size=64k") != 0) return 77;
    }
    Write(stored, "#102030\nnot a colour\n");
    if (APlace == TPlace::FullDisk) {
        std::ofstream fill(AFolder + "/fill", std::ios::binary);
        const std::string block(4096, 'x');
        for (int i = 0; i < 64 && fill; ++i) fill << block << std::flush;
    }
    if (APlace == TPlace::EveryNameTaken)
        for (int32_t n = 1; n <= 1000; ++n) Write(KeptFileName(stored, ATime, n), "");
    if (APlace == TPlace::WriteFails) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{8, 8};
        if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return 77;
    }
    if (APlace == TPlace::ReadOnlyFolder || APlace == TPlace::OtherUsersFile) {
        if (APlace == TPlace::OtherUsersFile && ::geteuid() != 0) return 77;  // no other user to be
        if (::geteuid() == 0) {
            // The folder is nobody's, reached through the test's own; the
            // other user's list belongs to root and only root reads it.
            const std::string parent = fs::path(AFolder).parent_path().string();
            if (::chmod(parent.c_str(), 0755) != 0 || ::chown(AFolder.c_str(), kNobody, kNobody) != 0) return 77;
            if (::chmod(stored.c_str(), APlace == TPlace::OtherUsersFile ? 0600 : 0644) != 0) return 77;
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return 77;
        }
        if (APlace == TPlace::ReadOnlyFolder && ::chmod(AFolder.c_str(), 0500) != 0) return 77;
    }
    TKeepOutcome out;
    // As many runs as it takes to show that failed writes add no kept files.
    for (int run = 0; run < 3; ++run) {
        std::tm at = ATime;
        at.tm_min += run;
        if (APlace == TPlace::EveryNameTaken) at = ATime;
        TStoredColorList list;
        std::string text;
        TFileStamp stamp;
        ReadColorListFile(stored, text, &stamp);
        list.Loaded(stored, false, at, stamp);
        if (run == 0) {
            out.Promised = !list.PlannedKeptName().empty();
            out.NoNameSaid = list.NoKeptNameFree();
        }
        const TStoredListSave saved = list.Save(stored, Colors("#102030\n#FFFFFF\n"), at, 50);
        out.Written = out.Written || saved.Written;
        out.NoNameFree = saved.NoKeptNameFree;
        if (saved.Written) break;
    }
    for (const auto& e : fs::directory_iterator(AFolder))
        if (e.path().filename().string().starts_with("colors-kept-") && fs::file_size(e.path()) > 0) ++out.Kept;
    if (APlace != TPlace::OtherUsersFile && !out.Written && Read(stored) != "#102030\nnot a colour\n") return 99;
    return (out.Promised ? 1 : 0) | (out.NoNameSaid ? 2 : 0) | (out.Written ? 4 : 0) | (out.NoNameFree ? 8 : 0) |
           (std::min(out.Kept, 3) << 4);
}

struct TKeepCase {
    const char* Name;
    TPlace Place;
    TKeepOutcome Expected;
};

// promised, "no name" said, written, no name at the save, kept files
const TKeepCase kKeepCases[] = {
    {"PlainFolder", TPlace::Plain, {true, false, true, false, 1}},
    {"ReadOnlyFolder", TPlace::ReadOnlyFolder, {false, false, false, false, 0}},
    {"AnotherUsersUnreadableFile", TPlace::OtherUsersFile, {false, false, false, false, 0}},
    {"FullDisk", TPlace::FullDisk, {false, false, false, false, 0}},
    {"EveryWriteFailsThreeRuns", TPlace::WriteFails, {true, false, false, false, 0}},
    {"EveryKeptNameTaken", TPlace::EveryNameTaken, {false, true, false, true, 0}},
};

// Each place its own test, so that one that cannot be made here is skipped
// alone.
class KeepAsidePlaces : public KeepAsideTest, public testing::WithParamInterface<TKeepCase> {};

TEST_P(KeepAsidePlaces, KeptOnlyWhereItCanBeAndPromisedOnlyThen) {
    const TKeepCase& c = GetParam();
    fs::create_directories(Dir.File("c"));
    const std::string folder = Dir.File("c");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(RunKeepCase(c.Place, folder, Time));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::chmod(folder.c_str(), 0700);
    ASSERT_TRUE(WIFEXITED(status));
    const int code = WEXITSTATUS(status);
    if (code == 77) GTEST_SKIP() << c.Name << " cannot be set up here (needs root or a user namespace)";
    ASSERT_NE(code, 99) << "the stored file changed though nothing was written";
    TKeepOutcome got;
    got.Promised = code & 1;
    got.NoNameSaid = code & 2;
    got.Written = code & 4;
    got.NoNameFree = code & 8;
    got.Kept = code >> 4;
    EXPECT_EQ(got.Promised, c.Expected.Promised);
    EXPECT_EQ(got.NoNameSaid, c.Expected.NoNameSaid);
    EXPECT_EQ(got.Written, c.Expected.Written);
    EXPECT_EQ(got.NoNameFree, c.Expected.NoNameFree);
    EXPECT_EQ(got.Kept, c.Expected.Kept);
}

INSTANTIATE_TEST_SUITE_P(Places, KeepAsidePlaces, testing::ValuesIn(kKeepCases),
                         [](const testing::TestParamInfo<TKeepCase>& AInfo) { return std::string(AInfo.param.Name); });

}  // namespace
