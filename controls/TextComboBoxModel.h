// Placeholders of the text chooser: characters that a one-line field cannot
// show (line feed, blank, tab, nothing at all) written as "<name>" in the
// interface language, and read back from any of the four languages.
#pragma once
#include <cstdint>
#include <string>

struct TTextPlaceholders {
    bool ReplaceEmpty = true;
    bool ReplaceLinebreak = true;
    bool ReplaceSpace = true;
    bool ReplaceTab = true;
    bool ReplaceDecimalSeparatorForLanguage = false;
    int32_t Language = 0;  // 1 German, 4 Spanish, 6 French, English otherwise
    // The system's decimal separator, used for languages other than 0 and 1.
    std::string SystemDecimalSeparator = ".";

    // Placeholders of every language (any letter case) to characters.
    std::string DisplayToText(const std::string& AText) const;
    // Characters to the current language's placeholders.
    std::string TextToDisplay(const std::string& AText) const;
    // A shown text re-expressed for the current language.
    std::string ConvertText(const std::string& AText) const;
};
