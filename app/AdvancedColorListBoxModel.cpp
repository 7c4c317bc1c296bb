#include "app/AdvancedColorListBoxModel.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <filesystem>

#include "app/StoredColorList.h"
#include "core/QelBasic.h"
#include "core/QelTextFiles.h"

bool ColorFormatFromName(std::string_view AName, TAdvancedColorListBoxColorFormat& AFormat) {
    std::string name;
    for (char c : AName) {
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
    const TFileStamp stamp = ReadStampedFile(AFileName, bytes);
    if (AStamp) *AStamp = stamp;
    if (!stamp.Exists) return TColorListReadResult::Missing;
    if (!stamp.Read) return TColorListReadResult::Unreadable;
    AText = DecodeTextBytes(bytes, DetectEncodingOfBytes(bytes, false));
    return TColorListReadResult::Ok;
}

bool WriteColorListFile(const std::string& AFileName, const std::vector<TColor>& AColors) {
    return SaveTextFile(ColorListToFileText(AColors), AFileName, 65002, false, false);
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
        if (it->second <= 0) FCounts.erase(it);
    }
}

bool TColorListItems::Set(int32_t AIndex, TColor AColor) {
    if (AIndex < 0 || AIndex >= Count()) return false;
    TColor& c = FColors[static_cast<size_t>(AIndex)];
    if (c == AColor) return false;
    Count(c, -1);
    c = AColor;
    Count(c, 1);
    return true;
}

int32_t TColorListItems::Add(TColor AColor) {
    FColors.push_back(AColor);
    Count(AColor, 1);
    return Count() - 1;
}

int32_t TColorListItems::IndexOf(TColor AColor) const {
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
    if (AFrom < ATo)
        std::rotate(from, from + 1, to + 1);
    else
        std::rotate(to, from, from + 1);
}

void TColorListItems::Clear() {
    FColors.clear();
    FCounts.clear();
}

void RemoveColors(TColorListItems& AItems, TColorListSelection& ASelection, TColorListRemoval AWhich) {
    const int32_t count = AItems.Count();
    ASelection.Selected.resize(static_cast<size_t>(count), false);
    std::vector<TColor> colors;
    std::vector<bool> selected;
    int32_t current = -1;
    for (int32_t i = 0; i < count; ++i) {
        const bool sel = ASelection.Selected[static_cast<size_t>(i)];
        const bool remove = AWhich == TColorListRemoval::All || (AWhich == TColorListRemoval::Selected) == sel;
        if (remove) continue;
        if (i == ASelection.Current) current = static_cast<int32_t>(colors.size());
        colors.push_back(AItems.Get(i));
        selected.push_back(sel);
    }
    AItems.Clear();
    for (TColor c : colors) AItems.Add(c);
    ASelection.Selected = std::move(selected);
    ASelection.Current = current;
}

void AppendUnselected(TColorListSelection& ASelection, int32_t ACount) {
    ASelection.Selected.resize(ASelection.Selected.size() + static_cast<size_t>(std::max(ACount, 0)), false);
}

void MoveColor(TColorListItems& AItems, TColorListSelection& ASelection, int32_t AFrom, int32_t ATo) {
    const int32_t count = AItems.Count();
    if (AFrom < 0 || AFrom >= count || ATo < 0 || ATo >= count) return;
    ASelection.Selected.resize(static_cast<size_t>(count), false);
    AItems.Move(AFrom, ATo);
    const bool moved = ASelection.Selected[static_cast<size_t>(AFrom)];
    ASelection.Selected.erase(ASelection.Selected.begin() + AFrom);
    ASelection.Selected.insert(ASelection.Selected.begin() + ATo, moved);
    ASelection.Current = ATo;
}
