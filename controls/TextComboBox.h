// Editable combo box for short texts that may hold line breaks, blanks,
// tabs or nothing: shown as placeholders in the interface language.
#pragma once
#include "controls/ComboBoxHost.h"
#include "controls/TextComboBoxModel.h"

using TTextComboBoxChangeNotification = std::function<void(wxObject*, const std::string&, const std::string&)>;

class TTextComboBox : public TComboBoxHost {
public:
    explicit TTextComboBox(wxWindow* AParent, wxWindowID AId = wxID_ANY);

    bool ReplaceEmpty() const { return FPlaceholders.ReplaceEmpty; }
    void SetReplaceEmpty(bool AValue) { FPlaceholders.ReplaceEmpty = AValue; }
    bool ReplaceLinebreak() const { return FPlaceholders.ReplaceLinebreak; }
    void SetReplaceLinebreak(bool AValue) { FPlaceholders.ReplaceLinebreak = AValue; }
    bool ReplaceSpace() const { return FPlaceholders.ReplaceSpace; }
    void SetReplaceSpace(bool AValue) { FPlaceholders.ReplaceSpace = AValue; }
    bool ReplaceTab() const { return FPlaceholders.ReplaceTab; }
    void SetReplaceTab(bool AValue) { FPlaceholders.ReplaceTab = AValue; }
    bool ReplaceDecimalSeparatorForLanguage() const { return FPlaceholders.ReplaceDecimalSeparatorForLanguage; }
    void SetReplaceDecimalSeparatorForLanguage(bool AValue) { FPlaceholders.ReplaceDecimalSeparatorForLanguage = AValue; }

    // The shown text as it is, placeholders included (the stored form).
    std::string TextRaw() const { return Text(); }
    void SetTextRaw(const std::string& AText) { SetText(AText); }
    std::string DisplayToText(const std::string& AText) const { return FPlaceholders.DisplayToText(AText); }
    std::string TextToDisplay(const std::string& AText) const { return FPlaceholders.TextToDisplay(AText); }
    std::string ConvertText(const std::string& AText) const { return FPlaceholders.ConvertText(AText); }
    std::string GetTextReplaced() const { return DisplayToText(Text()); }
    // Re-expresses the shown text and every line in the new language.
    void SetLanguage(int32_t ALanguage);
    int32_t Language() const { return FPlaceholders.Language; }
    // Mirrored layouts: no text is left highlighted after the switch.
    void SetRightToLeft(bool AValue);

    TTextComboBoxChangeNotification OnSelectionChange;

protected:
    void Change() override;

private:
    TTextPlaceholders FPlaceholders;
};
