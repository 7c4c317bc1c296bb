#include "lang/SprResGlobal.h"

#include "lang/SprConsts.h"

// Constant-initialised (constexpr constructors), so both are usable from any
// other unit's start-up code regardless of initialisation order. Starting
// the unit does nothing; at process end the catalogue is released with the
// other static objects, and the hook is left as it is.
std::vector<std::string> SprTexts;
TLoadAppTextsProc OnLoadAppTexts = nullptr;

namespace {

int32_t LoadedLanguage = 0;

using TFiller = void (*)();

// Indexed by language number; English (0) has no filler of its own here
// because it runs on every load.
constexpr TFiller kLanguageFillers[LanguageCount] = {
    nullptr,       FillTextsDE, FillTextsDA, FillTextsPTBR, FillTextsES,
    FillTextsZHSIMP, FillTextsFR, FillTextsRU, FillTextsNL, FillTextsIT,
    FillTextsJA,   FillTextsSR, FillTextsPL, FillTextsAR,   FillTextsKO,
};

struct TSuffixRule {
    int32_t Id;
    int32_t BaseId;
    const char* Suffix;
};

constexpr TSuffixRule kSuffixRules[] = {
    {419, 407, " (Abc)"},
    {420, 408, " (Abc)"},
    {421, 409, " (ABC)"},
    {422, 410, " (abc)"},
    {423, 411, " (ABC)"},
    {424, 412, " (abc)"},
    {425, 415, " (aBc)"},
    {489, 395, " (0-9)"},
    {490, 445, " (A-Z)"},
    {491, 446, " (a-z)"},
    {492, 447, " (ÄÁÅ...)"},
    {493, 448, " (äáå...)"},
    {494, 449, " (\u0410-\u042F)"}, // Cyrillic А-Я
    {495, 450, " (\u0430-\u044F)"}, // Cyrillic а-я
    {496, 451, " (\u0391-\u03A9)"}, // Greek Α-Ω
    {497, 452, " (\u03B1-\u03C9)"}, // Greek α-ω
    {527, 526, "..."},
};

struct TDisplayNameRule {
    int32_t Id;
    int32_t NativeId;    // fixed native name
    int32_t InterfaceId; // the language's name in the loaded language
};

constexpr TDisplayNameRule kDisplayNameRules[] = {
    {919, 913, 464}, // German
    {920, 914, 456}, // Greek
    {921, 915, 463}, // English
    {922, 916, 466}, // Spanish
    {923, 917, 465}, // French
    {924, 918, 467}, // Russian
};

} // namespace

void SprAssignTexts(std::span<const TSprTextEntry> ATexts, int32_t ABase)
{
    const auto size = static_cast<int64_t>(SprTexts.size());
    for (const TSprTextEntry& e : ATexts) {
        const int64_t index = static_cast<int64_t>(ABase) + e.Id;
        if (index >= 0 && index < size)
            SprTexts[static_cast<size_t>(index)].assign(e.Text);
    }
}

int32_t SprTextsLanguage()
{
    return LoadedLanguage;
}

const std::string& SprText(int32_t AId)
{
    static const std::string empty;
    if (AId < 0 || static_cast<size_t>(AId) >= SprTexts.size())
        return empty;
    return SprTexts[static_cast<size_t>(AId)];
}

void SetFixedTexts()
{
    SprTexts[0].clear();
    FillFixedTexts();
}

void ComposeDerivedTexts()
{
    for (const TSuffixRule& r : kSuffixRules)
        SprTexts[r.Id] = SprTexts[r.BaseId] + r.Suffix;
    for (const TDisplayNameRule& r : kDisplayNameRules) {
        const std::string& native = SprTexts[r.NativeId];
        const std::string& name = SprTexts[r.InterfaceId];
        SprTexts[r.Id] = native == name ? native : native + " (" + name + ")";
    }
}

void LoadLanguageTexts(int32_t ALanguage)
{
    LoadedLanguage = ALanguage > 0 && ALanguage < LanguageCount ? ALanguage : 0;
    SprTexts.resize(SprFrameworkTextCount);
    SetFixedTexts();
    FillTextsEN();
    if (ALanguage > 0 && ALanguage < LanguageCount)
        kLanguageFillers[ALanguage]();
    ComposeDerivedTexts();
    if (OnLoadAppTexts)
        OnLoadAppTexts(ALanguage);
}
