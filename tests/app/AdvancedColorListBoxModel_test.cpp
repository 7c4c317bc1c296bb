#include "app/AdvancedColorListBoxModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>

// The largest single allocation while a probe is armed, to see what a
// reader reserves for a small file. new and delete below pair malloc with
// free; GCC cannot see that once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<bool> gProbeArmed{false};
std::atomic<std::size_t> gLargestAllocation{0};
}  // namespace

void* operator new(std::size_t ASize) {
    if (gProbeArmed.load(std::memory_order_relaxed)) {
        std::size_t seen = gLargestAllocation.load(std::memory_order_relaxed);
        while (ASize > seen && !gLargestAllocation.compare_exchange_weak(seen, ASize)) {
        }
    }
    if (void* p = std::malloc(ASize == 0 ? 1 : ASize)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t ASize) { return operator new(ASize); }
void operator delete(void* APtr) noexcept { std::free(APtr); }
void operator delete[](void* APtr) noexcept { std::free(APtr); }
void operator delete(void* APtr, std::size_t) noexcept { std::free(APtr); }
void operator delete[](void* APtr, std::size_t) noexcept { std::free(APtr); }

namespace {

namespace fs = std::filesystem;

class ColorListFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("colorlist_test_" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<TColor> Parse(const std::string& path) {
        std::string text;
        EXPECT_EQ(ReadColorListFile(path, text), TColorListReadResult::Ok);
        std::vector<TColor> colors;
        ParseColorListText(text, [&](TColor c) { colors.push_back(c); });
        return colors;
    }
    fs::path dir;
};

TEST(ColorListFormatTest, NamesMapToFormats) {
    const struct {
        const char* Name;
        bool Ok;
        TAdvancedColorListBoxColorFormat Format;
    } cases[] = {{" rgb % ", true, cfRGBP}, {"RGB %", true, cfRGBP}, {"RGBP", true, cfRGBP}, {"RGB", true, cfRGB},
                 {"CMYK", true, cfCMYK},    {"cmy", true, cfCMY},    {"TColor", true, cfTColor},
                 {"tcol", true, cfTColor},  {"XYZ", true, cfXYZ},    {"hsv", true, cfHSV},   {"HEX", true, cfHEX},
                 {"Lab", false, cfHEX},     {"", false, cfHEX}};
    for (const auto& c : cases) {
        TAdvancedColorListBoxColorFormat f = cfHSV;
        EXPECT_EQ(ColorFormatFromName(c.Name, f), c.Ok) << c.Name;
        EXPECT_EQ(f, c.Ok ? c.Format : cfHSV) << c.Name;
    }
}

TEST(ColorListFormatTest, ItemTexts) {
    EXPECT_EQ(ColorListItemText(0x0080FF, cfHEX, 2), "#FF8000");
    EXPECT_EQ(ColorListItemText(0x0080FF, cfTColor, 2), "33023");
    EXPECT_EQ(ColorListItemText(0x0080FF, cfRGB, 2), ColorToRGBStr(0x0080FF));
    EXPECT_EQ(ColorListItemText(0x0080FF, cfXYZ, 1), ColorToXYZStr(0x0080FF, 1));
}

TEST_F(ColorListFileTest, WritesExactBytesAndReadsThemBack) {
    const std::string path = (dir / "sub" / "list.txt").string();  // folder made on the way
    ASSERT_TRUE(WriteColorListFile(path, {0xFFFFFF, 0, 0x0080FF}));
    EXPECT_EQ(Read(path), "#FFFFFF\n#000000\n#FF8000\n");
    EXPECT_EQ(Parse(path), (std::vector<TColor>{0xFFFFFF, 0, 0x0080FF}));
    ASSERT_TRUE(WriteColorListFile(path, {}));  // replaced, not appended
    EXPECT_EQ(Read(path), "");
}

TEST_F(ColorListFileTest, ReaderTakesOnlySixHexDigitLines) {
    const std::string path =
        Write("mixed.txt", "#ff8000\n  #FF8000  \nFF8000\n# FF8000\n#FFF\nFF8000AA\nFF 80 00\nGG0000\n+12345\n"
                           "$12345\n\n#00ff00\n");
    const std::vector<TColor> colors = Parse(path);
    ASSERT_EQ(colors.size(), 5u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(colors[i], 0x0080FF);
    EXPECT_EQ(colors[4], 0x00FF00);
}

TEST_F(ColorListFileTest, LineBreaksAndMarksDoNotSpoilLines) {
    const std::vector<TColor> want{0x0080FF, 0x00FF00};
    EXPECT_EQ(Parse(Write("crlf.txt", "#FF8000\r\n#00FF00\r\n")), want);
    EXPECT_EQ(Parse(Write("cr.txt", "#FF8000\r#00FF00")), want);
    EXPECT_EQ(Parse(Write("bom.txt", "\xEF\xBB\xBF#FF8000\n#00FF00\n")), want);
    // UTF-16 LE with its mark.
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("#FF8000\n#00FF00\n")) {
        utf16 += c;
        utf16 += '\0';
    }
    EXPECT_EQ(Parse(Write("utf16.txt", utf16)), want);
}

TEST_F(ColorListFileTest, UnsafeFilesAreNotRead) {
    std::string text;
    EXPECT_EQ(ReadColorListFile((dir / "none.txt").string(), text), TColorListReadResult::Missing);
    EXPECT_EQ(ReadColorListFile(dir.string(), text), TColorListReadResult::Unreadable);
    const std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(ReadColorListFile(fifo, text), TColorListReadResult::Unreadable);  // must not block
    const std::string big = (dir / "big.txt").string();
    std::ofstream(big) << "#FF8000\n";
    fs::resize_file(big, static_cast<uintmax_t>(kMaxColorListFileSize) + 1);
    EXPECT_EQ(ReadColorListFile(big, text), TColorListReadResult::Unreadable);
    fs::resize_file(big, static_cast<uintmax_t>(kMaxColorListFileSize));
    EXPECT_EQ(ReadColorListFile(big, text), TColorListReadResult::Ok);
}

// A small file costs a small buffer, not one at the size cap.
TEST_F(ColorListFileTest, ReadingAllocatesByTheFileSize) {
    const std::string path = Write("small.txt", "#FF8000\n#000000\n#ABCDEF\n");
    std::string text;
    gLargestAllocation = 0;
    gProbeArmed = true;
    const TColorListReadResult r = ReadColorListFile(path, text);
    gProbeArmed = false;
    EXPECT_EQ(r, TColorListReadResult::Ok);
    EXPECT_EQ(text, "#FF8000\n#000000\n#ABCDEF\n");
    EXPECT_LT(gLargestAllocation.load(), std::size_t{4096});
}

TEST(ColorListParseTest, TakesAtMostTheCapOfColoursAndSaysWhenLinesWereLeft) {
    const struct {
        int Colors;
        const char* Tail;
        bool Whole;
    } cases[] = {{kMaxColorListFileColors, "", true},
                 {kMaxColorListFileColors, "not a colour\n\n", true},  // only colour lines count
                 {kMaxColorListFileColors + 1, "", false},
                 {kMaxColorListFileColors + 10, "", false}};
    for (const auto& c : cases) {
        std::string text;
        for (int i = 0; i < c.Colors; ++i) text += "#000001\n";
        text += c.Tail;
        int n = 0;
        EXPECT_EQ(ParseColorListText(text, [&](TColor) { ++n; }), c.Whole) << c.Colors;
        EXPECT_EQ(n, std::min(c.Colors, kMaxColorListFileColors)) << c.Colors;
    }
    // A full list written out loads back whole.
    EXPECT_LE(int64_t{kMaxColorListColors} * 8, kMaxColorListFileSize);
}

TEST(ColorListItemsTest, DuplicateCountsFollowEveryChange) {
    TColorListItems items;
    items.Add(1);
    items.Add(2);
    items.Add(1);
    EXPECT_EQ(items.IndexOf(1), 0);
    items.Delete(0);  // one of the two 1s
    EXPECT_TRUE(items.Contains(1));
    EXPECT_EQ(items.IndexOf(1), 1);
    items.Set(1, 3);  // the last 1 becomes 3
    EXPECT_FALSE(items.Contains(1));
    EXPECT_EQ(items.IndexOf(3), 1);
    EXPECT_FALSE(items.Set(1, 3));  // same colour: no change
    EXPECT_FALSE(items.Set(5, 3));  // out of range
    items.Clear();
    EXPECT_FALSE(items.Contains(2));
    EXPECT_EQ(items.Count(), 0);
}

TEST(ColorListItemsTest, MoveShiftsTheItemsBetween) {
    const struct {
        int From, To;
        std::vector<TColor> Want;
    } cases[] = {{0, 3, {1, 2, 3, 0}}, {3, 0, {3, 0, 1, 2}}, {1, 2, {0, 2, 1, 3}}, {2, 2, {0, 1, 2, 3}},
                 {0, 9, {0, 1, 2, 3}}};
    for (const auto& c : cases) {
        TColorListItems items;
        for (TColor x : {0, 1, 2, 3}) items.Add(x);
        items.Move(c.From, c.To);
        EXPECT_EQ(items.Colors(), c.Want) << c.From << "->" << c.To;
    }
}

}  // namespace
