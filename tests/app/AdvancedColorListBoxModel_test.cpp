/*
 * Tests how colour lists are written to files, read back, parsed and edited in memory. File tests
 * put bytes into a temporary folder, pass them through ReadColorListFile and ParseColorListText,
 * and compare colours, result codes and counts of skipped lines. List tests check that
 * TColorListItems and TColorListSelection, which run in parallel by index, stay in step through
 * removals, moves and additions. Colours are numbers with red in the lowest byte, while the file
 * text puts red first.
 */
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

#include "core/QelTextFiles.h"
#include "tests/support/FailingAllocation.h"
#include "tests/support/Sanitizers.h"

// The largest single allocation while a probe is armed, to see what a
// reader reserves for a small file (told by the test allocation hook).
namespace {
std::atomic<std::size_t> gLargestAllocation{0};
// Raises the recorded maximum without a lock. A failed exchange reloads seen, so the loop ends
// once the size is stored or a value at least as large is there: with 64 recorded, 4096 replaces
// it and 32 does not. It allocates nothing itself, as it runs inside an allocation.
void NoteAllocation(std::size_t ASize) {
    std::size_t seen = gLargestAllocation.load(std::memory_order_relaxed);
    while (ASize > seen && !gLargestAllocation.compare_exchange_weak(seen, ASize)) {
    }
}
}  // namespace

namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder and removes it afterwards. The process ID in the name keeps test
// processes running side by side out of each other's files.
class ColorListFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("colorlist_test_" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Binary mode keeps line breaks and marks byte for byte. The stream is a temporary that closes
    // at the end of its statement, so the file is complete when the path is returned. An existing
    // file of that name is replaced.
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Uses EXPECT because the ASSERT macros return without a value and so cannot stand in a
    // function that returns one. After a failed read the test goes on with whatever text holds.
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
        // Preset to a known value so that a rejected name can be seen to leave the output
        // untouched: for "Lab" the result has to be cfHSV still, and the Format in that row is not
        // used.
        TAdvancedColorListBoxColorFormat f = cfHSV;
        EXPECT_EQ(ColorFormatFromName(c.Name, f), c.Ok) << c.Name;
        EXPECT_EQ(f, c.Ok ? c.Format : cfHSV) << c.Name;
    }
}

TEST(ColorListFormatTest, ItemTexts) {
    // 0x0080FF is red FF, green 80 and blue 00, hence "#FF8000". As a plain number it is 0x80 *
    // 256 + 255 = 33023, the text expected for cfTColor.
    EXPECT_EQ(ColorListItemText(0x0080FF, cfHEX, 2), "#FF8000");
    EXPECT_EQ(ColorListItemText(0x0080FF, cfTColor, 2), "33023");
    EXPECT_EQ(ColorListItemText(0x0080FF, cfRGB, 2), ColorToRGBStr(0x0080FF));
    EXPECT_EQ(ColorListItemText(0x0080FF, cfXYZ, 1), ColorToXYZStr(0x0080FF, 1));
}

TEST_F(ColorListFileTest, WritesExactBytesAndReadsThemBack) {
    const std::string path = (dir / "sub" / "list.txt").string();  // folder made on the way
    ASSERT_TRUE(WriteColorListFile(path, {0xFFFFFF, 0, 0x0080FF}));
    // The format is fixed to the byte: no encoding mark, upper-case digits and a line feed after
    // each colour, the last one included.
    EXPECT_EQ(Read(path), "#FFFFFF\n#000000\n#FF8000\n");
    EXPECT_EQ(Parse(path), (std::vector<TColor>{0xFFFFFF, 0, 0x0080FF}));
    ASSERT_TRUE(WriteColorListFile(path, {}));  // replaced, not appended
    EXPECT_EQ(Read(path), "");
}

// Every colour a list holds reads back from the file written for it: all
// of them in lists of the largest size a file loads whole, and short lists,
// where a guess at the file's encoding has the fewest bytes to go by. The
// file's bytes go through the reader's own steps; some lists through files.
TEST_F(ColorListFileTest, EveryColourReadsBack) {
    const std::string path = (dir / "all.txt").string();
    auto readBack = [](const std::string& ABytes) {
        std::vector<TColor> back;
        // Takes the bytes through encoding detection, decoding and parsing, without a file in
        // between. The parser also has to return true, meaning no colours were left over.
        EXPECT_TRUE(ParseColorListText(DecodeTextBytes(ABytes, DetectEncodingOfBytes(ABytes, false)),
                                       [&](TColor c) { back.push_back(c); }));
        return back;
    };
    // Walks the whole range of 16,777,216 colours in blocks of the file limit. The inner loop also
    // stops at 0xFFFFFF, so the last block may be shorter.
    for (TColor first = 0; first <= 0xFFFFFF; first += kMaxColorListFileColors) {
        std::vector<TColor> colors;
        for (TColor c = first; c <= 0xFFFFFF && c < first + kMaxColorListFileColors; ++c) colors.push_back(c);
        // Compares inside ASSERT_TRUE, so a failure prints the first colour of the block and not
        // two huge lists.
        ASSERT_TRUE(readBack(ColorListToFileText(colors)) == colors) << first;
        // Just the first and the last block take the slower way through a real file.
        if (first == 0 || first + kMaxColorListFileColors > 0xFFFFFF) {
            ASSERT_TRUE(WriteColorListFile(path, colors));
            ASSERT_TRUE(Parse(path) == colors) << first;
        }
    }
    // A step of 0x0103 moves the lowest byte by 3 and the next by 1, so the samples differ in more
    // than one channel. Each is tried alone and together with its complement: 0x000103 goes with
    // 0xFFFEFC.
    for (TColor c = 0; c <= 0xFFFFFF; c += 0x0103) {
        for (const std::vector<TColor>& colors : {std::vector<TColor>{c}, std::vector<TColor>{c, 0xFFFFFF - c}})
            ASSERT_EQ(readBack(ColorListToFileText(colors)), colors) << c;
        // The window is as wide as the step, so one sample in each stretch of 0x0A0B0C colours
        // passes. That makes 26 files instead of some 65,000.
        if (c % 0x0A0B0C < 0x0103) {
            ASSERT_TRUE(WriteColorListFile(path, {c}));
            ASSERT_EQ(Parse(path), std::vector<TColor>{c}) << c;
        }
    }
}

// Blanks around the line and after the # are accepted, and so are small letters and a missing #.
// Wrong lengths, inner blanks and other characters are not. "+12345" and "$12345" are six
// characters long, but their first one is no hex digit, though a general number parser might take
// it as a prefix.
TEST_F(ColorListFileTest, ReaderTakesOnlySixHexDigitLines) {
    const std::string path =
        Write("mixed.txt", "#ff8000\n  #FF8000  \nFF8000\n# FF8000\n#FFF\nFF8000AA\nFF 80 00\nGG0000\n+12345\n"
                           "$12345\n\n#00ff00\n");
    const std::vector<TColor> colors = Parse(path);
    // Has to stop the test on failure, because the lines below index five elements.
    ASSERT_EQ(colors.size(), 5u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(colors[i], 0x0080FF);
    EXPECT_EQ(colors[4], 0x00FF00);
}

TEST_F(ColorListFileTest, LineBreaksAndMarksDoNotSpoilLines) {
    const std::vector<TColor> want{0x0080FF, 0x00FF00};
    EXPECT_EQ(Parse(Write("crlf.txt", "#FF8000\r\n#00FF00\r\n")), want);
    // A lone carriage return ends a line too, and the last line needs no break.
    EXPECT_EQ(Parse(Write("cr.txt", "#FF8000\r#00FF00")), want);
    // If the mark stayed in the text, it would become part of the first line and that colour would
    // be lost.
    EXPECT_EQ(Parse(Write("bom.txt", "\xEF\xBB\xBF#FF8000\n#00FF00\n")), want);
    // UTF-16 LE with its mark.
    std::string utf16 = "\xFF\xFE";
    // These characters are ASCII, so in this encoding each is its own byte followed by a zero
    // byte: # becomes 23 00.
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
    // Opening a pipe for reading normally waits for a writer, and there is none here. A reader
    // that simply opened the path would hang the test.
    const std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(ReadColorListFile(fifo, text), TColorListReadResult::Unreadable);  // must not block
    const std::string big = (dir / "big.txt").string();
    std::ofstream(big) << "#FF8000\n";
    // Growing a file this way fills it with zero bytes, so no large text has to be written. One
    // byte over the limit is refused, while the limit itself, set next on the same file, is still
    // read.
    fs::resize_file(big, static_cast<uintmax_t>(kMaxColorListFileSize) + 1);
    EXPECT_EQ(ReadColorListFile(big, text), TColorListReadResult::Unreadable);
    fs::resize_file(big, static_cast<uintmax_t>(kMaxColorListFileSize));
    EXPECT_EQ(ReadColorListFile(big, text), TColorListReadResult::Ok);
}

// A small file costs a small buffer, not one at the size cap.
TEST_F(ColorListFileTest, ReadingAllocatesByTheFileSize) {
    const std::string path = Write("small.txt", "#FF8000\n#000000\n#ABCDEF\n");
    std::string text;
    // The maximum is cleared before the observer is armed, and the observer is taken away before
    // the checks, whose own allocations would otherwise count.
    gLargestAllocation = 0;
    testalloc::SetObserver(&NoteAllocation);
    const TColorListReadResult r = ReadColorListFile(path, text);
    testalloc::SetObserver(nullptr);
    EXPECT_EQ(r, TColorListReadResult::Ok);
    EXPECT_EQ(text, "#FF8000\n#000000\n#ABCDEF\n");
    // The text is 24 bytes long, more than the usual string implementations hold without the heap,
    // so a read has to allocate.
    EXPECT_GT(gLargestAllocation.load(), std::size_t{0});  // the probe saw the text's buffer
    EXPECT_LT(gLargestAllocation.load(), std::size_t{4096});
}

TEST(ColorListParseTest, TakesAtMostTheCapOfColoursAndSaysWhenLinesWereLeft) {
    // The parser returns false when colour lines remain after the limit. One line too many gives
    // false with the count still at the limit, whereas text that is no colour after a full list
    // still gives true.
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

// Reading is forgiving, but it tells how many lines it skipped that were
// not blank, so that a list file it did not read whole is never written over.
TEST_F(ColorListFileTest, CountsSkippedLinesThatAreNotBlank) {
    std::string named, ours;
    // These lines begin with a good colour but have a name after it, so all 1000 count as skipped
    // and none as a colour.
    for (int i = 0; i < 1000; ++i) named += "#" + ColorToHexStr(static_cast<TColor>(i)) + " my colour\n";
    ours = ColorListToFileText({0xFF, 0x8000, 0xABCDEF});
    const struct {
        const char* Name;
        std::string Bytes;
        size_t Colors;
        int32_t Skipped;
    } cases[] = {
        {"colours with names", named, 0, 1000},
        {"three digits", "#F00\n#0F0\n", 0, 2},
        {"trailing comma", "FF0000,\n00FF00,\n", 0, 2},
        {"one bad line among colours", "#FF0000\nFF 80 00\n#00FF00\n", 2, 1},
        {"only #", "#FF0000\n#\n", 1, 1},
        {"blank lines and blanks", "\n#FF0000\n\n   \t\n\r\n#00FF00", 2, 0},
        {"CRLF with mark", "\xEF\xBB\xBF#FF0000\r\n  #00ff00  \r\n", 2, 0},
        {"as written", ours, 3, 0},
        {"empty", "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string text;
        ASSERT_EQ(ReadColorListFile(Write("list.txt", c.Bytes), text), TColorListReadResult::Ok);
        size_t n = 0;
        // Starts at -1 so that an expected 0 proves the parser wrote the count.
        int32_t skipped = -1;
        // True even for the rows with skipped lines: the return value is about the colour limit,
        // and bad lines show up in the count alone.
        EXPECT_TRUE(ParseColorListText(text, [&](TColor) { ++n; }, &skipped));
        EXPECT_EQ(n, c.Colors);
        EXPECT_EQ(skipped, c.Skipped);
    }
}

// Contains has to stay true while one copy of a colour is left. The list goes from 1, 2, 1 to 2, 1
// after the deletion and to 2, 3 after the change, and IndexOf gives the first match at each
// point.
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
    // To is the index the item has after the move, and the items between shift by one; it is no
    // swap. Moving 0 to 3 gives 1, 2, 3, 0, where a swap would give 3, 1, 2, 0. A target out of
    // range, like 9, changes nothing.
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

// Every removal takes the removed items' selection with it; what stays keeps
// its own, the focus follows its item, and colours added afterwards come in
// unselected, so a later "remove selected" removes only what was shown
// selected.
TEST(ColorListSelectionTest, RemovalsCarryTheSelectionAndAddsComeInUnselected) {
    struct Case {
        const char* Name;
        std::vector<bool> Selected;
        int32_t Current;
        TColorListRemoval Which;
        std::vector<TColor> WantColors;
        std::vector<bool> WantSelected;
        int32_t WantCurrent;
    };
    // A focus of -1 means none is left, because its item was removed. Otherwise the index drops by
    // the number of items removed before it: in the second row 10 and 30 go, so the focus on 40
    // moves from 3 to 1.
    const Case cases[] = {
        {"selected, focus removed", {false, true, false, true}, 3, TColorListRemoval::Selected, {10, 30},
         {false, false}, -1},
        {"selected, focus kept", {true, false, true, false}, 3, TColorListRemoval::Selected, {20, 40},
         {false, false}, 1},
        {"not selected", {false, true, false, true}, 3, TColorListRemoval::NotSelected, {20, 40}, {true, true}, 1},
        {"not selected, focus removed", {false, true, false, false}, 0, TColorListRemoval::NotSelected, {20},
         {true}, -1},
        {"all selected, remove selected", {true, true, true, true}, 2, TColorListRemoval::Selected, {}, {}, -1},
        {"all selected, remove all", {true, true, true, true}, 2, TColorListRemoval::All, {}, {}, -1},
        {"none selected, remove not selected", {false, false, false, false}, 1, TColorListRemoval::NotSelected,
         {}, {}, -1},
        {"none selected, remove selected", {false, false, false, false}, 1, TColorListRemoval::Selected,
         {10, 20, 30, 40}, {false, false, false, false}, 1},
    };
    for (const Case& c : cases) {
        TColorListItems items;
        for (TColor x : {10, 20, 30, 40}) items.Add(x);
        TColorListSelection sel{c.Selected, c.Current};
        RemoveColors(items, sel, c.Which);
        EXPECT_EQ(items.Colors(), c.WantColors) << c.Name;
        EXPECT_EQ(sel.Selected, c.WantSelected) << c.Name;
        EXPECT_EQ(sel.Current, c.WantCurrent) << c.Name;
        // The duplicate test still knows exactly the colours that remain.
        for (TColor x : {10, 20, 30, 40})
            EXPECT_EQ(items.Contains(x), items.IndexOf(x) >= 0) << c.Name << " " << x;
        // Then two colours come in, and "remove selected" leaves them.
        items.Add(50);
        items.Add(60);
        // Adds two flags for the two new colours. Without this the selection would be shorter than
        // the list, and flags and items would no longer match by index.
        AppendUnselected(sel, 2);
        // The number of selected items must be what the first removal left, so the new flags are
        // shown to be off.
        EXPECT_EQ(sel.SelCount(), std::count(c.WantSelected.begin(), c.WantSelected.end(), true)) << c.Name;
        RemoveColors(items, sel, TColorListRemoval::Selected);
        // Stops here on failure, since Count() - 2 would be a negative index in a shorter list.
        ASSERT_GE(items.Count(), 2) << c.Name;
        EXPECT_EQ(items.Get(items.Count() - 2), 50) << c.Name;
        EXPECT_EQ(items.Get(items.Count() - 1), 60) << c.Name;
        EXPECT_EQ(sel.SelCount(), 0) << c.Name;
    }
}

// The flags move with their colours while the focus goes to the target index, even if another item
// had it. With 10 and 20 selected, moving 10 from 0 to 3 gives 20, 30, 40, 10 with the first and
// last selected, and the focus leaves 20 for index 3.
TEST(ColorListSelectionTest, MovedItemKeepsItsSelectionAndTakesTheFocus) {
    const struct {
        int32_t From, To;
        std::vector<TColor> WantColors;
        std::vector<bool> WantSelected;
    } cases[] = {{0, 3, {20, 30, 40, 10}, {true, false, false, true}},
                 {3, 0, {40, 10, 20, 30}, {false, true, true, false}},
                 {1, 2, {10, 30, 20, 40}, {true, false, true, false}}};
    for (const auto& c : cases) {
        TColorListItems items;
        for (TColor x : {10, 20, 30, 40}) items.Add(x);
        TColorListSelection sel{{true, true, false, false}, 1};
        MoveColor(items, sel, c.From, c.To);
        EXPECT_EQ(items.Colors(), c.WantColors) << c.From << "->" << c.To;
        EXPECT_EQ(sel.Selected, c.WantSelected) << c.From << "->" << c.To;
        EXPECT_EQ(sel.Current, c.To);
    }
}

}  // namespace
