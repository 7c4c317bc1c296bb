/*
 * Keeps a font style and the selected combo item in step: SetFontStyleType moves the item to match
 * the style, and Change reads the style back from the item before it notifies the owner.
 */
#include "controls/FontStyleComboBox.h"

#include "lang/SprResGlobal.h"

TFontStyleType FontStyleOfItemIndex(int32_t AIndex) {
    switch (AIndex) {
        case 1: return fstBold;
        case 2: return fstItalic;
        case 3: return fstBoldItalic;
        default: return fstRegular;
    }
}

int32_t ItemIndexOfFontStyle(TFontStyleType AStyle) { return IntToFontStyleType(AStyle); }

TFontStyleComboBox::TFontStyleComboBox(wxWindow* AParent, wxWindowID AId) : TComboBoxHost(AParent, AId, true) {
    SetDropDownCount(4);
    SetLines({"Regular", "Bold", "Italic", "Bold Italic"});
    SetItemIndex(0);
}

void TFontStyleComboBox::SetFontStyleType(TFontStyleType AValue) {
    if (AValue == FStyle) return;
    FStyle = AValue;
    SetItemIndex(ItemIndexOfFontStyle(AValue));
}

void TFontStyleComboBox::Change() {
    const int32_t i = ItemIndex();
    // With no item selected (-1) the last style is kept; the mapping would turn it into regular.
    if (i >= 0) FStyle = FontStyleOfItemIndex(i);
    RaiseOnChange();
}

TFontStyleComboBoxSpr::TFontStyleComboBoxSpr(wxWindow* AParent, wxWindowID AId) : TFontStyleComboBox(AParent, AId) {}

void TFontStyleComboBoxSpr::SetLanguage() {
    // All four lines must exist before their captions are replaced.
    if (Lines().size() <= 3) return;
    const int32_t keep = ItemIndex();
    SetLine(0, SprText(601));
    SetLine(1, SprText(602));
    SetLine(2, SprText(603));
    SetLine(3, SprText(602) + " " + SprText(603));
    SetItemIndex(keep);
}
