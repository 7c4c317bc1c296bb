// The colour list without a window: its text forms, its items with a fast
// duplicate test, and the colour list file.
//
// The file: one colour per line, "#" and six upper-case hex digits (red
// first), LF after every line, UTF-8 without byte-order mark. Reading is
// forgiving: any encoding and line break, every "#" removed, blanks trimmed,
// lines of exactly six hex digits (either case) taken, all others skipped.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/QelColorConv.h"

enum TAdvancedColorListBoxColorFormat : int32_t { cfHEX, cfRGB, cfRGBP, cfCMYK, cfCMY, cfHSV, cfTColor, cfXYZ };

// Notation name to format: upper-cased, trimmed and without blanks, then
// "XYZ", "TCOLOR"/"TCOL", "RGBP"/"RGB%", "RGB", "HSV", "HEX", "CMYK", "CMY".
// False (and AFormat untouched) for any other name.
bool ColorFormatFromName(std::string_view AName, TAdvancedColorListBoxColorFormat& AFormat);
// The text an item shows in a format; ADecimals for the notations with decimals.
std::string ColorListItemText(TColor AColor, TAdvancedColorListBoxColorFormat AFormat, int32_t ADecimals);

// A list file larger than this is not read at all (a dropped video, say).
constexpr int64_t kMaxColorListFileSize = int64_t{8} * 1024 * 1024;
// No more colours than this are taken from one file, and a list never
// holds more, so that every list it can hold loads back whole.
constexpr int32_t kMaxColorListFileColors = 100000;
constexpr int32_t kMaxColorListColors = kMaxColorListFileColors;

// The bytes of the file for these colours.
std::string ColorListToFileText(const std::vector<TColor>& AColors);
// Hands every colour line of AText to AAdd, in order, at most
// kMaxColorListFileColors of them; false when colour lines were left over.
// ASkippedLines, when given, counts the lines that are neither colours nor
// blank (up to where reading stopped).
bool ParseColorListText(std::string_view AText, const std::function<void(TColor)>& AAdd,
                        int32_t* ASkippedLines = nullptr);

struct TFileStamp;
enum class TColorListReadResult { Ok, Missing, Unreadable, NoMemory };
// Missing: no such file. Unreadable: not a regular file, too large, or a
// read error. NoMemory: no memory to read or take it (the list unchanged).
// Ok: AText holds the file's text decoded to UTF-8. AStamp,
// when given: the file that was read (see TFileStamp).
TColorListReadResult ReadColorListFile(const std::string& AFileName, std::string& AText,
                                       TFileStamp* AStamp = nullptr);
// Writes the file anew (folders created); the old file stays untouched when
// writing fails, also for want of memory.
bool WriteColorListFile(const std::string& AFileName, const std::vector<TColor>& AColors);

// The colours of a list, in order, with a count per colour so that the
// duplicate test does not walk the list. Every change is whole or none:
// std::bad_alloc leaves the items as they were.
class TColorListItems {
public:
    int32_t Count() const { return static_cast<int32_t>(FColors.size()); }
    const std::vector<TColor>& Colors() const { return FColors; }
    TColor Get(int32_t AIndex) const { return FColors.at(static_cast<size_t>(AIndex)); }
    // False when the index is out of range or the colour is the same.
    bool Set(int32_t AIndex, TColor AColor);
    // Index of the new item; -1 when memory ran out or the program's memory
    // reserve is spent (nothing added).
    int32_t Add(TColor AColor);
    bool Contains(TColor AColor) const { return FCounts.count(AColor) != 0; }
    // First index holding the colour (all 32 bits), else -1.
    int32_t IndexOf(TColor AColor) const;
    void Delete(int32_t AIndex);
    // The item at AFrom goes to ATo; the items between shift by one.
    void Move(int32_t AFrom, int32_t ATo);
    void Clear();
    // Drops the items ADrop(index) names, in place: needs no memory.
    template <class TDrop>
    void RemoveIf(const TDrop& ADrop) {
        size_t to = 0;
        for (size_t i = 0; i < FColors.size(); ++i) {
            if (ADrop(static_cast<int32_t>(i))) {
                Count(FColors[i], -1);
                continue;
            }
            FColors[to++] = FColors[i];
        }
        FColors.resize(to);
    }
    void Swap(TColorListItems& AOther) noexcept {
        FColors.swap(AOther.FColors);
        FCounts.swap(AOther.FCounts);
    }

private:
    void Count(TColor AColor, int ADelta);
    std::vector<TColor> FColors;
    std::unordered_map<TColor, int32_t> FCounts;
};

// Which items are selected and which one has the focus, carried through the
// list's edits as a list box carries them: a removed item takes its
// selection with it, an appended item comes in unselected, a moved item
// keeps its own. The focus follows its item and is gone with it.
struct TColorListSelection {
    std::vector<bool> Selected;  // one flag per item
    int32_t Current = -1;        // the focused item, -1 for none
    int32_t SelCount() const { return static_cast<int32_t>(std::count(Selected.begin(), Selected.end(), true)); }
};

enum class TColorListRemoval { Selected, NotSelected, All };
// Removes the items AWhich names from both, in place; ASelection gets a
// flag per item first (the only step that may need memory: without it
// nothing is removed and the result is false).
bool RemoveColors(TColorListItems& AItems, TColorListSelection& ASelection, TColorListRemoval AWhich);
// Items appended after ASelection was taken: unselected.
void AppendUnselected(TColorListSelection& ASelection, int32_t ACount);
// What a list file's text did to a list.
struct TColorListLoadResult {
    bool Loaded = false;   // false: no memory; the list and selection are as they were
    bool Complete = false; // every colour line was taken (none left over, the list not full)
    int32_t SkippedLines = 0;
};
// Appends the colours of a list file's text (after emptying the list with
// AClearFirst), duplicates left out unless allowed, the list never beyond
// kMaxColorListColors; the items appended come in unselected. Whole or not
// at all.
TColorListLoadResult LoadColorListText(TColorListItems& AItems, TColorListSelection& ASelection,
                                       std::string_view AText, bool AAllowDuplicates, bool AClearFirst);
// The item at AFrom goes to ATo with its selection and becomes the focus.
void MoveColor(TColorListItems& AItems, TColorListSelection& ASelection, int32_t AFrom, int32_t ATo);
