#include "app/StoredColorList.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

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

// Which stored files the list may be written over without keeping them
// first: only the one it last read whole or wrote, unchanged since.
TEST_F(KeepAsideTest, OnlyAFileTheListHoldsWholeIsWrittenOver) {
    const std::tm later = At(2026, 12, 15, 9, 0, 0);
    const struct {
        const char* Name;
        bool Read, Whole, ChangedSince;
        bool Kept;
        std::tm KeptAt;
    } cases[] = {
        {"read whole", true, true, false, false, {}},
        {"read in part", true, false, false, true, Time},
        {"never read", false, true, false, true, later},
        {"read whole, then replaced by another program", true, true, true, true, later},
        {"read in part, then replaced by another program", true, false, true, true, later},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir("keepaside");
        const std::string stored = dir.File("colors.txt");
        Write(stored, "#102030\n");
        TStoredColorList list;
        if (c.Read) list.Loaded(stored, c.Whole, Time);
        EXPECT_EQ(list.Incomplete(), c.Read && !c.Whole);
        EXPECT_EQ(list.PlannedKeptName(), c.Read && !c.Whole ? KeptFileName(stored, Time) : "");
        if (c.ChangedSince) {
            // As an editor saves: a new file in the old one's place.
            Write(dir.File("new"), "#405060\n");
            fs::rename(dir.File("new"), stored);
        }
        EXPECT_EQ(list.Unread(stored), !c.Read || c.ChangedSince);
        const std::string before = Read(stored);
        std::string kept;
        ASSERT_TRUE(list.PrepareWrite(stored, later, &kept));
        EXPECT_EQ(kept, c.Kept ? KeptFileName(stored, c.KeptAt) : "");
        if (c.Kept) {
            EXPECT_EQ(Read(kept), before);
        }
        ASSERT_TRUE(WriteFileAtomic(stored, "#FFFFFF\n"));
        list.Written(stored);
        EXPECT_FALSE(list.Unread(stored));
        EXPECT_FALSE(list.Incomplete());
        // The next write goes straight over the list's own file.
        ASSERT_TRUE(list.PrepareWrite(stored, later, &kept));
        EXPECT_EQ(kept, "");
        EXPECT_EQ(Names(dir.Path()).size(), c.Kept ? 2u : 1u);
    }
}

TEST_F(KeepAsideTest, MissingFileNeedsNothingKeptUntilOneAppears) {
    TStoredColorList list;
    list.Loaded(Stored, true, Time);
    EXPECT_FALSE(list.Incomplete());
    EXPECT_FALSE(list.Unread(Stored));
    std::string kept = "x";
    ASSERT_TRUE(list.PrepareWrite(Stored, Time, &kept));
    EXPECT_EQ(kept, "");
    Write(Stored, "#102030\n");  // put there by someone else
    EXPECT_TRUE(list.Unread(Stored));
    ASSERT_TRUE(list.PrepareWrite(Stored, Time, &kept));
    EXPECT_EQ(Read(kept), "#102030\n");
}

// A write that failed after the file was kept: the next attempt does not
// keep the same file a second time.
TEST_F(KeepAsideTest, FileIsKeptOnceAcrossFailedWrites) {
    Write(Stored, "#102030\nbad\n");
    TStoredColorList list;
    list.Loaded(Stored, false, Time);
    std::string kept;
    ASSERT_TRUE(list.PrepareWrite(Stored, Time, &kept));
    EXPECT_EQ(kept, KeptFileName(Stored, Time));
    ASSERT_TRUE(list.PrepareWrite(Stored, Time, &kept));
    EXPECT_EQ(kept, "");
    EXPECT_EQ(Names(Dir.Path()).size(), 2u);
}

// A stored file that cannot be kept is not written over.
TEST_F(KeepAsideTest, WriteRefusedWhenTheFileCannotBeKept) {
    fs::create_directories(Stored);
    TStoredColorList list;
    list.Loaded(Stored, false, Time);
    EXPECT_TRUE(list.Incomplete());
    EXPECT_EQ(list.PlannedKeptName(), "");
    EXPECT_FALSE(list.PrepareWrite(Stored, Time));
}

}  // namespace
