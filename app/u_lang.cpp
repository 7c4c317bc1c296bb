#include "app/u_lang.h"

#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"

namespace {

using TAppFiller = void (*)(int32_t);

// Indexed by language number. English has no filler of its own: it is
// written on every load.
constexpr TAppFiller kAppFillers[LanguageCount] = {
    nullptr,          FillAppTextsDE, FillAppTextsDA, FillAppTextsPTBR, FillAppTextsES,
    FillAppTextsZHSIMP, FillAppTextsFR, FillAppTextsRU, FillAppTextsNL,   FillAppTextsIT,
    FillAppTextsJA,   FillAppTextsSR, FillAppTextsPL, FillAppTextsAR,   FillAppTextsKO,
};

} // namespace

void InitAppTexts()
{
    OnLoadAppTexts = LoadAppTexts;
}

void LoadAppTexts(int32_t ALanguage)
{
    const int32_t base = AppTextBase;
    SprTexts.resize(base + AppTextCount);
    SetAppFixedTexts(base);
    FillAppTextsEN(base);
    if (ALanguage > 0 && ALanguage < LanguageCount && kAppFillers[ALanguage])
        kAppFillers[ALanguage](base);
}
