// Entry lists and text forms of the value choosers (alignment, size type,
// code page, line break, CSV parameter), kept apart from the windows so that
// the orders, captions and settings-file forms can be checked without one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "controls/CaptionProviders.h"
#include "core/QelBasic.h"

std::string AlignmentToText(TAlignment AValue);
// Exactly "left", "right" or "center"; False for anything else.
bool TextToAlignment(const std::string& AText, TAlignment& AValue);

// One filled entry of an ID-keyed chooser.
struct TValueComboEntry {
    std::string Caption;
    int32_t Id = 0;
};

struct TValueComboFill {
    std::vector<TValueComboEntry> Entries;
    int32_t Selected = -1;  // entry holding the current value; optional entries never count
};

// The code-page list: optional AUTO (2) and KEEP (3), then the encodings;
// "WINDOWS" is shortened to "WIN" in every encoding caption.
TValueComboFill FillCodePageEntries(TCaptionProviderFunc ACaption, bool AAutoDetect, bool AKeep, int32_t ACodePage);
// The line-break list: optional auto (1), keep (2), system (3), then the
// standard and, when asked, the extended line breaks.
TValueComboFill FillLineBreakEntries(TCaptionProviderFunc ACaption, bool AAutoDetect, bool AKeep, bool ASystem,
                                     bool AExtended, int32_t ALineBreak);

// The settings-file key word and the long name of a line-break ID.
std::string LineBreakAsIsoText(int32_t AId);
std::string LineBreakAsLongText(int32_t AId);
// Reads either text form back. "nochar" reads as 7, the ID it was written
// for; every other text goes through the core key-word reader.
int32_t LineBreakFromText(const std::string& AText);

// Entries of the choosers with a value field.
struct TEditComboEntry {
    std::string Caption;
    std::string StrId;
    int32_t IntId = 0;
    bool Custom = false;
};

struct TAdvancedLineBreakSwitches {
    bool AutoDetect = false, Keep = false, System = false, Standard = true, Extended = true, Tab = false,
         CustomStr = false, CustomStrs = false, CustomCP = false, CustomCPs = false, FixedLineLength = false,
         NoChar = false;
};
std::vector<TEditComboEntry> FillAdvancedLineBreakEntries(const TAdvancedLineBreakSwitches& ASwitches,
                                                          TCaptionProviderFunc ACaption);

struct TCSVParamSwitches {
    bool AutoDetect = false, Keep = false, FieldSeparatorSystem = false, FieldSeparators = true, Quotes = false,
         CustomStr = false, CustomStrs = false, CustomCP = false, CustomCPs = false, FixedLength = false,
         NoChar = false;
};
std::vector<TEditComboEntry> FillCSVParamEntries(const TCSVParamSwitches& ASwitches, TCSVCaptionProviderFunc ACaption);

// The size-type captions in list order, the first one given.
std::vector<std::string> SizeTypeCaptions(const std::string& ABestUnit);
