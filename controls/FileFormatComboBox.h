// Chooser of an output file format, read and written as a bare extension;
// a profile decides the offered formats and whether typing is allowed.
#pragma once
#include "controls/ComboBoxHost.h"
#include "controls/FileFormatModel.h"

class TFileFormatComboBox : public TComboBoxHost {
public:
    explicit TFileFormatComboBox(wxWindow* AParent, wxWindowID AId = wxID_ANY);

    TFileFormatComboBoxProfile Profile() const { return FProfile; }
    void SetProfile(TFileFormatComboBoxProfile AValue);
    // 0..6; other numbers do nothing.
    void SetProfileByNumber(int32_t ANumber);
    std::string Extension() const { return FileFormatExtensionOfText(Text()); }
    void SetExtension(const std::string& AValue);
    // Refills, translates the descriptions and keeps the chosen extension.
    void SetLanguage(int32_t ALanguage);

private:
    void Refill();
    TFileFormatComboBoxProfile FProfile = ffpCustom;
};
