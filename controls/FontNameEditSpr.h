// An edit holding a font name, with a button that opens the font chooser.
#pragma once
#include "controls/EditWithButton.h"

class TFontNameEditSpr : public TEditWithButtonBase {
public:
    explicit TFontNameEditSpr(wxWindow* AParent, wxWindowID AId = wxID_ANY);

    const std::string& FontName() const { return FFontName; }
    void SetFontName(const std::string& AValue);

    std::function<void(wxObject*)> OnChange;

protected:
    void EditChanged() override;
    void ButtonClicked() override;

private:
    std::string FFontName;
};
