// Texts the choosers read back from settings files: placeholder texts in any
// language, typed date-time texts through the edit mask, line-break and
// file-format text forms.
#include <cstddef>
#include <cstdint>
#include <string>

#include "controls/DateTimeEditModel.h"
#include "controls/FileFormatModel.h"
#include "controls/TextComboBoxModel.h"
#include "controls/ValueComboBoxModels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const uint8_t first = size ? data[0] : 0;

    TTextPlaceholders p;
    p.Language = first % 8;
    p.ReplaceDecimalSeparatorForLanguage = first & 8;
    p.ReplaceEmpty = first & 16;
    p.ReplaceSpace = first & 32;
    const std::string shown = p.TextToDisplay(text);
    // Every character shown as a placeholder must come back as it was,
    // unless the text held placeholder-like words of its own.
    if (p.ReplaceEmpty && p.ReplaceSpace && text.find('<') == std::string::npos &&
        p.DisplayToText(shown) != text)
        __builtin_trap();
    (void)p.ConvertText(text);

    const TEditMask mask("!99.99.9999 99:99:99;1;_");
    std::string typed = mask.Conform(text);
    if (typed.size() != mask.Length()) __builtin_trap();
    size_t caret = first % (mask.Length() + 1);
    for (size_t i = 1; i < size && i < 64; ++i) {
        if (data[i] == 8) mask.Backspace(typed, caret);
        else mask.TypeChar(typed, caret, data[i]);
        if (typed.size() != mask.Length() || caret > mask.Length()) __builtin_trap();
    }
    TDateTimeEditModel model("dd.mm.yyyy", "hh:nn:ss", 45000.5);
    model.ParseText(typed);
    (void)model.Stamp();
    (void)PatternFromStrftime(text);

    (void)LineBreakFromText(text);
    (void)FileFormatFindExtension(FileFormatProfileLines(ffpImgAllNew).Lines, text);
    (void)FileFormatExtensionOfText(text);
    return 0;
}
