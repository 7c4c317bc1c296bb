// Edit holding a colour, shown as "#RRGGBB" on a background of that colour
// with black or white text; the button opens the colour dialog.
#pragma once
#include "controls/EditWithButton.h"
#include "core/QelBasic.h"

class TColorEdit : public TEditWithButtonBase {
public:
    explicit TColorEdit(wxWindow* AParent, wxWindowID AId = wxID_ANY);

    TColor ColorAsTColor() const { return FColor; }
    void SetColorAsTColor(TColor AColor);
    std::string ColorAsHexColor() const;
    // Trimmed; anything but a six-digit hex code changes nothing.
    void SetColorAsHexColor(const std::string& AText);

    std::function<void(wxObject*)> OnChange;
    // Runs the dialog; tests replace it. Returns false when cancelled.
    std::function<bool(TColor& AColor)> ChooseColor;

protected:
    void EditChanged() override;
    void ButtonClicked() override;

private:
    void ShowColor();
    TColor FColor = 0xFFFFFF;
    bool FTakeEditChanges = true;
};
