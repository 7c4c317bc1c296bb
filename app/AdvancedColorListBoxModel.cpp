/*
 * Turns colour lists into text and back, reads and writes them as files, and edits the items
 * together with a selection that runs beside them. A vector keeps the order and a hash map counts
 * how often each colour occurs; a colour that comes or goes has to be recorded in both. Selection
 * flags are matched to items by index, so the functions that remove, load or move items reshape
 * the flags in the same call. Where memory may run out, the work is ordered or undone so that no
 * half-made change stays.
 */
#include "app/AdvancedColorListBoxModel.h"

#include <new>

#include <algorithm>
#include <cctype>
#include <system_error>
#include <filesystem>

#include "app/StoredColorList.h"
#include "core/MemoryReserve.h"
#include "core/QelBasic.h"
#include "core/QelTextFiles.h"

bool ColorFormatFromName(std::string_view AName, TAdvancedColorListBoxColorFormat& AFormat) {
    std::string name;
    for (char c : AName) {
        // The unsigned cast keeps bytes above 127 from turning negative and being dropped as
        // blanks. A name such as " rgb %" becomes "RGB%" and so gives cfRGBP.
        if (static_cast<unsigned char>(c) <= 32) continue;  // trim and drop every blank
        name += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    }
    static const struct {
        const char* Name;
        TAdvancedColorListBoxColorFormat Format;
    } names[] = {{"XYZ", cfXYZ}, {"TCOLOR", cfTColor}, {"TCOL", cfTColor}, {"RGBP", cfRGBP}, {"RGB%", cfRGBP},
                 {"RGB", cfRGB}, {"HSV", cfHSV},       {"HEX", cfHEX},      {"CMYK", cfCMYK}, {"CMY", cfCMY}};
    for (const auto& n : names)
        if (name == n.Name) {
            AFormat = n.Format;
            return true;
        }
    return false;
}

std::string ColorListItemText(TColor AColor, TAdvancedColorListBoxColorFormat AFormat, int32_t ADecimals) {
    switch (AFormat) {
        case cfHEX: return "#" + ColorToHexStr(AColor);
        case cfRGB: return ColorToRGBStr(AColor);
        case cfRGBP: return ColorToRGBPercentStr(AColor, ADecimals);
        case cfCMYK: return ColorToCMYKStr(AColor, ADecimals);
        case cfCMY: return ColorToCMYStr(AColor, ADecimals);
        case cfHSV: return ColorToHSVStr(AColor, ADecimals);
        case cfTColor: return std::to_string(AColor);
        case cfXYZ: return ColorToXYZStr(AColor, ADecimals);
    }
    return {};
}

std::string ColorListToFileText(const std::vector<TColor>& AColors) {
    std::string text;
    text.reserve(AColors.size() * 8);
    for (TColor c : AColors) {
        text += '#';
        text += ColorToHexStr(c);
        text += '\n';
    }
    return text;
}

bool ParseColorListText(std::string_view AText, const std::function<void(TColor)>& AAdd,
                        int32_t* ASkippedLines) {
    TStrArray lines;
    SplitLines(lines, AText);
    int32_t taken = 0;
    if (ASkippedLines) *ASkippedLines = 0;
    for (const std::string& raw : lines) {
        const std::string line = TrimText(ReplaceAll(raw, "#", ""));
        if (line.size() != 6 || !std::all_of(line.begin(), line.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; })) {
            // The raw line is tested, so a line holding just "#" counts as skipped although
            // nothing is left of it after the clean-up.
            if (ASkippedLines && !TrimText(raw).empty()) ++*ASkippedLines;
            continue;
        }
        if (taken++ >= kMaxColorListFileColors) return false;
        AAdd(HexToColor(line));
    }
    return true;
}

TColorListReadResult ReadColorListFile(const std::string& AFileName, std::string& AText, TFileStamp* AStamp) {
    // Only regular files (a FIFO or device could block or never end), and
    // allocated by the file's size, never more than the cap.
    std::string bytes;
    TFileStamp stamp;
    try {
        stamp = ReadStampedFile(AFileName, bytes);
        // Handed out before the checks, so the caller gets the stamp for a missing or unreadable
        // file too.
        if (AStamp) *AStamp = stamp;
        if (!stamp.Exists) return TColorListReadResult::Missing;
        if (!stamp.Read) return TColorListReadResult::Unreadable;
        AText = DecodeTextBytes(bytes, DetectEncodingOfBytes(bytes, false));
    } catch (const std::bad_alloc&) {
        return TColorListReadResult::NoMemory;
    }
    return TColorListReadResult::Ok;
}

bool WriteColorListFile(const std::string& AFileName, const std::vector<TColor>& AColors) {
    try {
        // The text is complete before SaveTextFile is called, so a shortage while building it does
        // not touch the file.
        return SaveTextFile(ColorListToFileText(AColors), AFileName, 65002, false, false);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void TColorListItems::Count(TColor AColor, int ADelta) {
    auto it = FCounts.find(AColor);
    if (ADelta > 0) {
        if (it == FCounts.end())
            FCounts.emplace(AColor, ADelta);
        else
            it->second += ADelta;
    } else if (it != FCounts.end()) {
        it->second += ADelta;
        // Contains tests for the entry and not its number, so a count of 0 must not stay behind. A
        // colour held twice goes from 2 to 1 and is still found; the next removal erases it.
        if (it->second <= 0) FCounts.erase(it);
    }
}

bool TColorListItems::Set(int32_t AIndex, TColor AColor) {
    if (AIndex < 0 || AIndex >= Count()) return false;
    TColor& c = FColors[static_cast<size_t>(AIndex)];
    if (c == AColor) return false;
    // Counting the new colour may need memory, so it comes while nothing has changed yet; the
    // steps after it need none.
    Count(AColor, 1);
    Count(c, -1);
    c = AColor;
    return true;
}

int32_t TColorListItems::Add(TColor AColor) {
    // The program's memory reserve is for the toolkit: the list does not
    // grow into it, and a refusal here is handled, so it leaves it alone.
    if (!RestoreMemoryReserve()) return -1;
    TExpectedRefusal expected;
    try {
        Count(AColor, 1);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    try {
        FColors.push_back(AColor);
    } catch (const std::bad_alloc&) {
        Count(AColor, -1);
        return -1;
    }
    return Count() - 1;
}

int32_t TColorListItems::IndexOf(TColor AColor) const {
    // The map answers a miss without a walk. When it has the colour the vector has it too, so the
    // search needs no check for the end.
    if (!Contains(AColor)) return -1;
    const auto it = std::find(FColors.begin(), FColors.end(), AColor);
    return static_cast<int32_t>(it - FColors.begin());
}

void TColorListItems::Delete(int32_t AIndex) {
    if (AIndex < 0 || AIndex >= Count()) return;
    Count(FColors[static_cast<size_t>(AIndex)], -1);
    FColors.erase(FColors.begin() + AIndex);
}

void TColorListItems::Move(int32_t AFrom, int32_t ATo) {
    if (AFrom < 0 || AFrom >= Count() || ATo < 0 || ATo >= Count() || AFrom == ATo) return;
    const auto from = FColors.begin() + AFrom, to = FColors.begin() + ATo;
    // In A, B, C, D a move from 0 to 2 gives B, C, A, D, and one from 3 to 1 gives A, D, B, C. The
    // counts stay, as no colour comes or goes.
    if (AFrom < ATo)
        std::rotate(from, from + 1, to + 1);
    else
        std::rotate(to, from, from + 1);
}

void TColorListItems::Clear() {
    FColors.clear();
    FCounts.clear();
}

bool RemoveColors(TColorListItems& AItems, TColorListSelection& ASelection, TColorListRemoval AWhich) {
    const int32_t count = AItems.Count();
    try {
        ASelection.Selected.resize(static_cast<size_t>(count), false);
    } catch (const std::bad_alloc&) {
        return false;
    }
    auto& selected = ASelection.Selected;
    auto removed = [&](int32_t i) {
        return AWhich == TColorListRemoval::All || (AWhich == TColorListRemoval::Selected) == selected[static_cast<size_t>(i)];
    };
    // Flags and focus first, while the flags still say which items go.
    int32_t current = -1;
    size_t to = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (removed(i)) continue;
        // The new focus index is the number of items kept before it. Removing the selected items
        // with flags 0, 1, 0 and focus 2 gives focus 1; a removed focus item leaves -1.
        if (i == ASelection.Current) current = static_cast<int32_t>(to);
        ++to;
    }
    AItems.RemoveIf(removed);
    // The flags kept move up in place: a kept item keeps its flag.
    to = 0;
    for (int32_t i = 0; i < count; ++i) {
        const bool sel = selected[static_cast<size_t>(i)];
        const bool gone = AWhich == TColorListRemoval::All || (AWhich == TColorListRemoval::Selected) == sel;
        // The write position is never ahead of i, so no flag still to be read is overwritten.
        if (!gone) selected[to++] = sel;
    }
    selected.resize(to);
    ASelection.Current = current;
    return true;
}

TColorListLoadResult LoadColorListText(TColorListItems& AItems, TColorListSelection& ASelection,
                                       std::string_view AText, bool AAllowDuplicates, bool AClearFirst) {
    TColorListLoadResult r;
    try {
        // Made beside the list, then exchanged with it: a shortage on the
        // way leaves the list as it was.
        TColorListItems items;
        TColorListSelection selection;
        if (!AClearFirst) {
            items = AItems;
            selection = ASelection;
            selection.Selected.resize(static_cast<size_t>(items.Count()), false);
        }
        bool full = false;
        const bool whole = ParseColorListText(AText, [&](TColor c) {
            if (items.Count() >= kMaxColorListColors) {
                full = true;
                return;
            }
            // Add reports a shortage as -1; throwing leaves the parser at once and drops the
            // half-built copy, as for any other shortage here.
            if ((AAllowDuplicates || !items.Contains(c)) && items.Add(c) < 0) throw std::bad_alloc();
        }, &r.SkippedLines);
        // With 5 old items and 3 colour lines, one of them a duplicate left out, 7 - 5 = 2 flags
        // are added.
        AppendUnselected(selection, items.Count() - static_cast<int32_t>(selection.Selected.size()));
        AItems.Swap(items);
        std::swap(ASelection.Selected, selection.Selected);
        ASelection.Current = selection.Current;
        r.Loaded = true;
        r.Complete = whole && !full;
    } catch (const std::bad_alloc&) {
        r = {};
    }
    return r;
}

void AppendUnselected(TColorListSelection& ASelection, int32_t ACount) {
    // A negative count cast to size_t would become huge, so it is raised to 0 and adds nothing.
    ASelection.Selected.resize(ASelection.Selected.size() + static_cast<size_t>(std::max(ACount, 0)), false);
}

void MoveColor(TColorListItems& AItems, TColorListSelection& ASelection, int32_t AFrom, int32_t ATo) {
    const int32_t count = AItems.Count();
    if (AFrom < 0 || AFrom >= count || ATo < 0 || ATo >= count) return;
    ASelection.Selected.resize(static_cast<size_t>(count), false);
    AItems.Move(AFrom, ATo);
    // The flag is read before it is erased. Flags 1, 0, 0 moved from 0 to 2 become 0, 0 and then
    // 0, 0, 1, the same shift that Move gives the items.
    const bool moved = ASelection.Selected[static_cast<size_t>(AFrom)];
    ASelection.Selected.erase(ASelection.Selected.begin() + AFrom);
    ASelection.Selected.insert(ASelection.Selected.begin() + ATo, moved);
    ASelection.Current = ATo;
}
