// The process-wide interface-text catalogue.
//
// Every interface text lives in SprTexts under a fixed id. Each language is a
// compiled-in filler, generated at build time from lang/texts/<code>.txt;
// nothing is read from files at run time. A load writes English first, then
// the chosen language over it, so every untranslated id shows English.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Entry i is text id i: 0..937 framework, 938..1030 program texts.
extern std::vector<std::string> SprTexts;

// Number of framework entries (ids 0..937); a load cuts SprTexts to this.
constexpr int32_t SprFrameworkTextCount = 938;

// Hook through which the program appends its own texts after every load.
using TLoadAppTextsProc = void (*)(int32_t ALanguage);
extern TLoadAppTextsProc OnLoadAppTexts;

// Rebuilds the whole catalogue for a language number, then calls the hook
// with the same number. Any number without a filler gives English.
// GUI thread only; the catalogue has no lock.
void LoadLanguageTexts(int32_t ALanguage);

// The language number of the last load; 0 (English) before the first.
int32_t SprTextsLanguage();

// Bounds-checked read: the empty text for an id outside the catalogue.
const std::string& SprText(int32_t AId);

// The steps of a load, in the order LoadLanguageTexts runs them.
void SetFixedTexts();       // id 0 and the language-neutral ids
void FillTextsEN();         // English under every language
void ComposeDerivedTexts(); // ids built from other entries of the loaded language

// Language fillers: each overwrites the ids it translates and never changes
// the length of SprTexts.
void FillTextsDE();
void FillTextsDA();
void FillTextsPTBR();
void FillTextsES();
void FillTextsZHSIMP();
void FillTextsFR();
void FillTextsRU();
void FillTextsNL();
void FillTextsIT();
void FillTextsJA();
void FillTextsSR();
void FillTextsPL();
void FillTextsAR();
void FillTextsKO();

// ---- For the generated fillers --------------------------------------------

// One compiled-in text; Id is relative to the base the filler is given.
struct TSprTextEntry {
    int32_t Id;
    std::string_view Text;
};

// Assigns each text to SprTexts[ABase + Id], in order (a later entry for the
// same id wins). Entries beyond the current length are skipped: fillers never
// grow the catalogue.
void SprAssignTexts(std::span<const TSprTextEntry> ATexts, int32_t ABase = 0);

// Generated from lang/texts/fixed.txt; SetFixedTexts runs it.
void FillFixedTexts();
