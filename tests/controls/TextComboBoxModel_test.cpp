/*
 * Checks the translation between real characters and the readable placeholders a combo box shows
 * for blanks, tabs, line breaks and empty text. Reading accepts the words of all tested languages
 * at once, while writing uses the one language set in the object. ConvertText rewrites text that
 * is already in display form for the current language and can also swap the decimal separator.
 */
#include "controls/TextComboBoxModel.h"

#include <gtest/gtest.h>

namespace {

// Starts from the defaults and changes the language alone, so the replace switches keep their
// initial state.
TTextPlaceholders In(int32_t language) {
    TTextPlaceholders p;
    p.Language = language;
    return p;
}

TEST(TextComboBoxModel, DisplayToTextReadsEveryLanguageInAnyCase) {
    // A default object reads them all, even with several languages mixed in one text. An unclosed
    // "a<b" is no placeholder and passes through.
    const std::pair<const char*, const char*> cases[] = {
        {"a<space>b", "a b"},
        {"a<LEERZEICHEN>b<Espacio>c<espace>d", "a b c d"},
        {"x<linebreak>y<zeilenumbruch>z<SALTO-DE-LINEA>w<saut-de-ligne>", "x\ny\nz\nw\n"},
        {"<tab>", "\t"},
        {"<empty>", ""},
        {"ab<leer>c<VIDE>d<vacio>", "abcd"},
        {"no placeholders", "no placeholders"},
        {"a<b", "a<b"},
    };
    for (const auto& [shown, text] : cases) EXPECT_EQ(TTextPlaceholders{}.DisplayToText(shown), text) << shown;

    // With the four switches off the placeholders stay literal text.
    TTextPlaceholders off;
    off.ReplaceSpace = off.ReplaceTab = off.ReplaceEmpty = off.ReplaceLinebreak = false;
    EXPECT_EQ(off.DisplayToText("<space><tab><empty><linebreak>"), "<space><tab><empty><linebreak>");
}

TEST(TextComboBoxModel, TextToDisplayUsesTheCurrentLanguage) {
    struct Case {
        int32_t language;
        const char* text;
        const char* shown;
    };
    // A carriage return has no placeholder and stays as it is. Language 9 is not known and falls
    // back to the words of language 0.
    const Case cases[] = {
        {0, "a b\tc\nd\re", "a<space>b<tab>c<linebreak>d\re"},
        {1, "a b\n", "a<leerzeichen>b<zeilenumbruch>"},
        {4, "", "<vacio>"},
        {6, " \t", "<espace><tab>"},
        {9, "", "<empty>"},
    };
    for (const Case& c : cases) EXPECT_EQ(In(c.language).TextToDisplay(c.text), c.shown) << c.language;
    TTextPlaceholders noEmpty = In(4);
    noEmpty.ReplaceEmpty = false;
    EXPECT_EQ(noEmpty.TextToDisplay(""), "");
}

TEST(TextComboBoxModel, ConvertText) {
    struct Case {
        int32_t language;
        bool decimals;
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {1, false, "<space>", "<leerzeichen>"},
        {6, false, "<leerzeichen>x<tab>", "<espace>x<tab>"},
        {0, false, "a b", "a b"},                    // no "<": left alone
        {1, false, "<tab> x", "<tab><leerzeichen>x"},  // a real blank joins in
        {1, false, "<leer>", "<leer>"},
        {4, false, "<empty>", "<vacio>"},
        {1, true, "1.5", "1,5"},
        {0, true, "1,5", "1.5"},
        {0, true, "1.000,5", "1.000,5"},  // the point rule alone
        {1, true, "1,5", "1,5"},
        {4, true, "2.5", "2_5"},  // other languages: the system separator
    };
    for (const Case& c : cases) {
        TTextPlaceholders p = In(c.language);
        p.ReplaceDecimalSeparatorForLanguage = c.decimals;
        // No language here uses "_" by itself, so its appearance in "2_5" proves that the system
        // separator was taken.
        p.SystemDecimalSeparator = "_";
        EXPECT_EQ(p.ConvertText(c.from), c.to) << c.from << " / " << c.language;
    }
}

TEST(TextComboBoxModel, EveryLanguageRoundTripsEveryCharacter) {
    // Leaves out the carriage return and literal placeholders; it covers the three replaced
    // characters, and the empty text is checked separately.
    const std::string text = "a b\tc\nd";
    for (int32_t language : {0, 1, 4, 6}) {
        const TTextPlaceholders p = In(language);
        EXPECT_EQ(p.DisplayToText(p.TextToDisplay(text)), text) << language;
        EXPECT_EQ(p.DisplayToText(p.TextToDisplay("")), "") << language;
    }
}

}  // namespace
