/*
 * An edit for a colour written as # and a hex code, with the colour as its background and a
 * contrasting text. Typed text goes through EditChanged, while colours from code or the dialog go
 * through SetColorAsTColor to ShowColor. Both paths clear FTakeEditChanges while they rewrite the
 * text, so their own writing is not taken for typing.
 */
#include "controls/ColorEdit.h"

#include <wx/colordlg.h>

#include "controls/EditKeyFilters.h"

namespace {
// Red sits in the lowest byte: 0x4080FF gives red 255, green 128, blue 64.
wxColour ToWx(TColor c) {
    const auto v = static_cast<uint32_t>(c);
    return {static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>((v >> 8) & 0xFF),
            static_cast<unsigned char>((v >> 16) & 0xFF)};
}
}  // namespace

TColorEdit::TColorEdit(wxWindow* AParent, wxWindowID AId) : TEditWithButtonBase(AParent, AId, 100) {
    Edit()->Bind(wxEVT_CHAR, [](wxKeyEvent& e) {
        const int code = e.GetKeyCode();
        // Navigation keys carry no character.
        if (e.GetUnicodeKey() == WXK_NONE || code == WXK_TAB || code == WXK_RETURN || code == WXK_DELETE) {
            e.Skip();
            return;
        }
        const char32_t key = code == WXK_BACK ? 8 : static_cast<char32_t>(e.GetUnicodeKey());
        // A key that is not skipped ends here and never reaches the edit.
        if (ColorEditAcceptsKey(key, e.ControlDown())) e.Skip();
    });
    ChooseColor = [this](TColor& AColor) {
        wxColourData data;
        data.SetColour(ToWx(AColor));
        wxColourDialog dialog(this, &data);
        if (dialog.ShowModal() != wxID_OK) return false;
        const wxColour c = dialog.GetColourData().GetColour();
        // Reverse of ToWx: 255, 128, 64 gives 255 + 32768 + 4194304 = 0x4080FF.
        AColor = c.Red() + 256 * c.Green() + 65536 * c.Blue();
        return true;
    };
    ShowColor();
}

std::string TColorEdit::ColorAsHexColor() const { return ColorEditHexOf(FColor); }

void TColorEdit::ShowColor() {
    const wxString text = "#" + wxString::FromUTF8(ColorEditHexOf(FColor));
    const bool changed = Edit()->GetValue() != text;
    FTakeEditChanges = false;
    if (changed) {
        Edit()->ChangeValue(text);
        Edit()->SetInsertionPointEnd();
    }
    FTakeEditChanges = true;
    Edit()->SetBackgroundColour(ToWx(FColor));
    Edit()->SetForegroundColour(ToWx(ColorEditContrast(FColor)));
    Edit()->Refresh();
    // A shown text that changed is reported like any change of the edit.
    if (changed && OnChange) OnChange(this);
}

void TColorEdit::SetColorAsTColor(TColor AColor) {
    // Keeps the three colour bytes, so 0x014080FF becomes 0x4080FF.
    FColor = AColor & 0xFFFFFF;
    ShowColor();
}

// Text that is no hex code leaves the colour as it was.
void TColorEdit::SetColorAsHexColor(const std::string& AText) {
    const std::string s = TrimText(AText);
    if (ColorEditIsHexCode(s)) SetColorAsTColor(ColorEditColorOf(s, FColor));
}

// Each accepted code calls OnChange once, even if the text needs no rewriting.
void TColorEdit::EditChanged() {
    if (!FTakeEditChanges) return;
    const std::string text = Edit()->GetValue().utf8_string();
    const std::string s = TrimText(text);
    if (!ColorEditIsHexCode(s)) return;  // an incomplete code fires nothing
    const TColor c = ColorEditColorOf(s, FColor);
    const wxString shown = "#" + wxString::FromUTF8(ColorEditHexOf(c));
    FColor = c;
    // Rewriting the typed code in its standard form is no second change.
    FTakeEditChanges = false;
    if (Edit()->GetValue() != shown) {
        Edit()->ChangeValue(shown);
        Edit()->SetInsertionPointEnd();
    }
    FTakeEditChanges = true;
    Edit()->SetBackgroundColour(ToWx(FColor));
    Edit()->SetForegroundColour(ToWx(ColorEditContrast(FColor)));
    Edit()->Refresh();
    if (OnChange) OnChange(this);
}

void TColorEdit::ButtonClicked() {
    // Works on a copy, so a cancelled dialog leaves FColor alone.
    TColor c = FColor;
    if (ChooseColor && ChooseColor(c)) SetColorAsTColor(c);
}
