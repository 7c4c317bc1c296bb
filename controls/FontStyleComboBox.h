// Pick-only chooser of a font style: regular, bold, italic, bold italic.
#pragma once
#include "controls/ComboBoxHost.h"
#include "core/QelBasic.h"

// Item 1, 2, 3 are bold, italic, bold italic; any other index is regular.
TFontStyleType FontStyleOfItemIndex(int32_t AIndex);
// The item of a style; -1 for a value outside the four.
int32_t ItemIndexOfFontStyle(TFontStyleType AStyle);

class TFontStyleComboBox : public TComboBoxHost {
public:
    explicit TFontStyleComboBox(wxWindow* AParent, wxWindowID AId = wxID_ANY);

    TFontStyleType FontStyleType() const { return FStyle; }
    void SetFontStyleType(TFontStyleType AValue);
    int32_t FontStyleTypeAsInt() const { return ItemIndexOfFontStyle(FStyle); }
    void SetFontStyleTypeAsInt(int32_t AValue) { SetFontStyleType(FontStyleOfItemIndex(AValue)); }
    std::string FontStyleTypeAsString() const { return FontStyleTypeToStr(FStyle); }
    void SetFontStyleTypeAsString(const std::string& AValue) { SetFontStyleType(StrToFontStyleType(AValue)); }

    int64_t Tag = 0;

protected:
    void Change() override;

private:
    TFontStyleType FStyle = fstRegular;
};

// The same, captioned in the interface language.
class TFontStyleComboBoxSpr : public TFontStyleComboBox {
public:
    explicit TFontStyleComboBoxSpr(wxWindow* AParent, wxWindowID AId = wxID_ANY);
    void SetLanguage();
};
