// The program's own interface texts, held in SprTexts behind the framework's.
//
// Program text N (0..92) is catalogue id AppTextBase + N (938..1030). The
// texts are compiled in, generated from app/texts/<code>.txt at build time.
// This unit never loads the catalogue: InitAppTexts installs LoadAppTexts as
// the catalogue's hook, so every LoadLanguageTexts ends with these texts in
// the same language.
#pragma once
#include <cstdint>

// Catalogue id of program text 0: the number of framework entries.
constexpr int32_t AppTextBase = 938;
// Number of program texts; a load leaves AppTextBase + AppTextCount entries.
constexpr int32_t AppTextCount = 93;

// Start-up of this unit: sets OnLoadAppTexts to LoadAppTexts, nothing else.
// The main block calls it last of all unit start-ups, before it creates the
// application object (whose constructor makes the first load). It has no
// counterpart: the hook stays set for the life of the process.
void InitAppTexts();

// The hook: grows SprTexts to 1031 entries and writes every program text in
// the given language (English where that language has none).
void LoadAppTexts(int32_t ALanguage);

// Language-neutral labels (program texts 1..26).
void SetAppFixedTexts(int32_t ABase);
// English program texts (0 and 27..92); each language filler below writes
// its own texts over them.
void FillAppTextsEN(int32_t ABase);
void FillAppTextsDE(int32_t ABase);
void FillAppTextsDA(int32_t ABase);
void FillAppTextsPTBR(int32_t ABase);
void FillAppTextsES(int32_t ABase);
void FillAppTextsZHSIMP(int32_t ABase);
void FillAppTextsFR(int32_t ABase);
void FillAppTextsRU(int32_t ABase);
void FillAppTextsNL(int32_t ABase);
void FillAppTextsIT(int32_t ABase);
void FillAppTextsJA(int32_t ABase);
void FillAppTextsSR(int32_t ABase);
void FillAppTextsPL(int32_t ABase);
void FillAppTextsAR(int32_t ABase);
void FillAppTextsKO(int32_t ABase);  // only the texts added later
