#include "controls/TextComboBoxModel.h"

#include "core/QelBasic.h"

namespace {

// Placeholders are ASCII, so an ASCII-lowered copy keeps every byte offset.
std::string ReplaceAllNoCase(const std::string& AText, const std::string& AOld, const std::string& ANew) {
    const std::string low = ASCIILowerCase(AText), key = ASCIILowerCase(AOld);
    std::string out;
    size_t from = 0;
    for (size_t at = low.find(key); at != std::string::npos; at = low.find(key, from)) {
        out.append(AText, from, at - from);
        out += ANew;
        from = at + key.size();
    }
    out.append(AText, from, std::string::npos);
    return out;
}

struct Words {
    const char* linebreak;
    const char* space;
    const char* empty;
};

Words WordsOf(int32_t ALanguage) {
    switch (ALanguage) {
        case 1: return {"<zeilenumbruch>", "<leerzeichen>", "<leer>"};
        case 4: return {"<salto-de-linea>", "<espacio>", "<vacio>"};
        case 6: return {"<saut-de-ligne>", "<espace>", "<vide>"};
        default: return {"<linebreak>", "<space>", "<empty>"};
    }
}

}  // namespace

std::string TTextPlaceholders::DisplayToText(const std::string& AText) const {
    if (AText.find('<') == std::string::npos) return AText;
    std::string s = AText;
    if (ReplaceLinebreak)
        for (const char* p : {"<linebreak>", "<zeilenumbruch>", "<salto-de-linea>", "<saut-de-ligne>"})
            s = ReplaceAllNoCase(s, p, "\n");
    if (ReplaceSpace)
        for (const char* p : {"<space>", "<leerzeichen>", "<espace>", "<espacio>"}) s = ReplaceAllNoCase(s, p, " ");
    if (s.find('<') != std::string::npos) {
        if (ReplaceTab) s = ReplaceAllNoCase(s, "<tab>", "\t");
        if (ReplaceEmpty)
            for (const char* p : {"<empty>", "<leer>", "<vacio>", "<vide>"}) s = ReplaceAllNoCase(s, p, "");
    }
    return s;
}

std::string TTextPlaceholders::TextToDisplay(const std::string& AText) const {
    const Words w = WordsOf(Language);
    std::string s = AText;
    if (ReplaceEmpty && s.empty()) s = w.empty;
    if (ReplaceSpace) s = ReplaceAll(s, " ", w.space);
    if (ReplaceLinebreak) s = ReplaceAll(s, "\n", w.linebreak);
    if (ReplaceTab) s = ReplaceAll(s, "\t", "<tab>");
    return s;
}

std::string TTextPlaceholders::ConvertText(const std::string& AText) const {
    std::string s = AText;
    if (ReplaceDecimalSeparatorForLanguage) {
        if (s.find('.') != std::string::npos) {
            if (Language == 1) s = ReplaceAll(s, ".", ",");
            else if (Language != 0) s = ReplaceAll(s, ".", SystemDecimalSeparator);
        } else if (s.find(',') != std::string::npos) {
            if (Language == 0) s = ReplaceAll(s, ",", ".");
            else if (Language != 1) s = ReplaceAll(s, ",", SystemDecimalSeparator);
        }
    }
    if (s.find('<') != std::string::npos) s = TextToDisplay(DisplayToText(s));
    return s;
}
