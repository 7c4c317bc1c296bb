#include "controls/ValueComboBoxModels.h"

#include "core/QelTextFiles.h"

std::string AlignmentToText(TAlignment AValue) {
    switch (AValue) {
        case taRightJustify: return "right";
        case taCenter: return "center";
        default: return "left";
    }
}

bool TextToAlignment(const std::string& AText, TAlignment& AValue) {
    if (AText == "left") AValue = taLeftJustify;
    else if (AText == "right") AValue = taRightJustify;
    else if (AText == "center") AValue = taCenter;
    else return false;
    return true;
}

TValueComboFill FillCodePageEntries(TCaptionProviderFunc ACaption, bool AAutoDetect, bool AKeep, int32_t ACodePage) {
    TValueComboFill fill;
    auto caption = [&](int32_t id) { return ACaption ? ACaption(id, true) : EncodingDisplayName(id, true); };
    if (AAutoDetect) fill.Entries.push_back({caption(2), 2});
    if (AKeep) fill.Entries.push_back({caption(3), 3});
    TIntArray ids;
    GetEncodingList(ids);
    for (int32_t id : ids) {
        if (id == ACodePage) fill.Selected = static_cast<int32_t>(fill.Entries.size());
        fill.Entries.push_back({ReplaceAll(caption(id), "WINDOWS", "WIN"), id});
    }
    return fill;
}

TValueComboFill FillLineBreakEntries(TCaptionProviderFunc ACaption, bool AAutoDetect, bool AKeep, bool ASystem,
                                     bool AExtended, int32_t ALineBreak) {
    TValueComboFill fill;
    auto caption = [&](int32_t id) { return ACaption ? ACaption(id, true) : LineBreakDisplayName(id, true); };
    if (AAutoDetect) fill.Entries.push_back({caption(1), 1});
    if (AKeep) fill.Entries.push_back({caption(2), 2});
    if (ASystem) fill.Entries.push_back({caption(3), 3});
    TIntArray ids;
    GetLineBreakList(ids, AExtended);
    for (int32_t id : ids) {
        if (id == ALineBreak) fill.Selected = static_cast<int32_t>(fill.Entries.size());
        fill.Entries.push_back({caption(id), id});
    }
    return fill;
}

std::string LineBreakAsIsoText(int32_t AId) {
    switch (AId) {
        case 1: return "auto";
        case 2: return "keep";
        case 3: return "system";
        case 4: return "binary";
        case 7: return "nochar";
        case 9: return "tab";
        case 10: return "lf";
        case 11: return "vt";
        case 12: return "ff";
        case 13: return "cr";
        case 21: return "nl";
        case 85: return "nel";
        case 1310: return "crlf";
        case 2028: return "ls";
        case 2029: return "ps";
        default: return "unknown";
    }
}

std::string LineBreakAsLongText(int32_t AId) {
    switch (AId) {
        case 1: return "AUTO";
        case 2: return "KEEP";
        case 3: return "SYSTEM";
        case 4: return "BINARY";
        case 7: return "NO LINEBREAK";
        case 9: return "TAB - Horizontal Tab (U+0009)";
        case 10: case 11: case 12: case 13: case 21: case 85: case 1310: case 2028: case 2029:
            return LineBreakDisplayName(AId, true);
        default: return "UNKOWN";  // the stored spelling
    }
}

int32_t LineBreakFromText(const std::string& AText) {
    if (UTF8LowerCase(TrimText(AText)) == "nochar") return 7;
    return LineBreakFromKeyName(AText);
}

std::vector<TEditComboEntry> FillAdvancedLineBreakEntries(const TAdvancedLineBreakSwitches& s,
                                                          TCaptionProviderFunc ACaption) {
    TLineBreakParamArray params;
    FillLineBreakParamArray(params, s.AutoDetect, s.Keep, s.System, s.Standard, s.Extended, s.Tab, s.CustomStr,
                            s.CustomStrs, s.CustomCP, s.CustomCPs, s.FixedLineLength, s.NoChar);
    std::vector<TEditComboEntry> entries;
    for (const TLineBreakParam& p : params) {
        std::string caption = ACaption ? ACaption(p.ID, true) : std::string();
        if (caption.empty()) caption = p.Caption;
        if (p.NeedsValue) caption += ":";
        entries.push_back({caption, UTF8LowerCase(p.Key), p.ID, p.NeedsValue});
    }
    return entries;
}

std::vector<TEditComboEntry> FillCSVParamEntries(const TCSVParamSwitches& s, TCSVCaptionProviderFunc ACaption) {
    TCSVParamArray params;
    FillCSVParamArray(params, s.AutoDetect, s.Keep, s.FieldSeparatorSystem, s.FieldSeparators, s.Quotes, s.CustomStr,
                      s.CustomStrs, s.CustomCP, s.CustomCPs, s.FixedLength, s.NoChar);
    std::vector<TEditComboEntry> entries;
    for (const TCSVParam& p : params) {
        std::string caption = ACaption ? ACaption(p.ID) : std::string();
        if (caption.empty()) caption = p.Caption;
        if (!p.Separator.empty() && p.ID != 15 && p.ID != 16) caption += " " + p.Separator;
        if (p.NeedsValue) caption += ":";
        entries.push_back({caption, p.Key, p.ID, p.NeedsValue});
    }
    return entries;
}

std::vector<std::string> SizeTypeCaptions(const std::string& ABestUnit) {
    return {ABestUnit, "Byte", "KB", "MB", "GB", "TB"};
}
