/*
 * Keeps a font name in step with the text of an edit field: typing, SetFontName and the chooser
 * button all end in EditChanged, which updates the tooltip and notifies the owner.
 */
#include "controls/FontNameEditSpr.h"

#include "controls/QelFontSelectDialog.h"

TFontNameEditSpr::TFontNameEditSpr(wxWindow* AParent, wxWindowID AId) : TEditWithButtonBase(AParent, AId, 100) {}

void TFontNameEditSpr::SetFontName(const std::string& AValue) {
    if (AValue == FFontName) return;
    FFontName = AValue;
    // ChangeValue sends no text event, unlike SetValue, so EditChanged is called by hand.
    Edit()->ChangeValue(wxString::FromUTF8(AValue));
    EditChanged();
}

void TFontNameEditSpr::EditChanged() {
    FFontName = Edit()->GetValue().utf8_string();
    Edit()->SetToolTip(wxString::FromUTF8(FFontName));
    if (OnChange) OnChange(this);
}

void TFontNameEditSpr::ButtonClicked() {
    TFontSelectDialogSpr dialog(true);
    dialog.InitialFont = FFontName;
    // Right to left in the catalogue's language or beside a field that reads so.
    dialog.RightToLeft = dialog.RightToLeft || RightToLeft();
    // InitialFont carries the name in and the choice out; on cancel the old name stays.
    if (dialog.Execute()) SetFontName(dialog.InitialFont);
}
