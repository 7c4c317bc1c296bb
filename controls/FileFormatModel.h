// The lines of the file-format chooser per profile, reading and choosing a
// line by its extension, and the language replacements of the descriptions.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum TFileFormatComboBoxProfile : int32_t {
    ffpCustom,
    ffpImgDefFromFile,
    ffpImgDefNew,
    ffpImgAllFromFile,
    ffpImgAllNew,
    ffpTextDefFromFile,
    ffpTextDefNew
};

struct TFileFormatProfileLines {
    std::vector<std::string> Lines;
    bool Editable = true;       // the user may type an extension of their own
    int32_t DropDownCount = 0;  // 0: the toolkit's default
};

TFileFormatProfileLines FileFormatProfileLines(TFileFormatComboBoxProfile AProfile);
// The text before the first " - ", without blanks and controls at its ends.
std::string FileFormatExtensionOfText(const std::string& AText);
// Index of the first line that is AExtension or begins with it and a blank
// (ASCII letters compared upper-cased); -1 when none.
int32_t FileFormatFindExtension(const std::vector<std::string>& ALines, const std::string& AExtension);
// The description text to replace for a language, and its replacement;
// false when the language keeps the English texts.
bool FileFormatLanguageReplacement(int32_t ALanguage, std::string& AOld, std::string& ANew);
