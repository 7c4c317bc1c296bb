#include "controls/AdvancedEdit.h"

TAdvancedEdit::TAdvancedEdit(wxWindow* AParent, wxWindowID AId) : wxTextCtrl(AParent, AId) {
    Bind(wxEVT_CHAR, [this](wxKeyEvent& e) {
        // Shortcuts and navigation keys are no typed characters.
        if (e.ControlDown() || e.AltDown() || e.GetUnicodeKey() == WXK_NONE) {
            e.Skip();
            return;
        }
        const int code = e.GetKeyCode();
        char32_t key = static_cast<char32_t>(e.GetUnicodeKey());
        if (code == WXK_BACK) key = 8;
        if (code == WXK_DELETE) key = 127;
        if (code == WXK_TAB || code == WXK_RETURN || code == WXK_ESCAPE || AdvancedEditAcceptsKey(FAllowed, key))
            e.Skip();
    });
}
