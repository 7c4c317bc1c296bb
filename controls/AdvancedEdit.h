// A plain edit that can refuse every typed character but digits.
#pragma once
#include <wx/textctrl.h>

#include "controls/EditKeyFilters.h"

class TAdvancedEdit : public wxTextCtrl {
public:
    explicit TAdvancedEdit(wxWindow* AParent, wxWindowID AId = wxID_ANY);

    TAllowedChars AllowedCharacters() const { return FAllowed; }
    void SetAllowedCharacters(TAllowedChars AValue) { FAllowed = AValue; }

private:
    TAllowedChars FAllowed = acAllowAll;
};
