// An edit with a small "..." button at its side (left of it in
// right-to-left layouts); the owner decides what the button opens.
#pragma once
#include <wx/button.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>

class TEditWithButtonBase : public wxPanel {
public:
    TEditWithButtonBase(wxWindow* AParent, wxWindowID AId, int AWidth);

    wxTextCtrl* Edit() const { return FEdit; }
    wxButton* Button() const { return FButton; }
    // Puts the button at the right (left-to-right) or left edge.
    void SetRightToLeft(bool AValue);
    bool RightToLeft() const { return FRightToLeft; }
    bool HasFocus() const { return FEdit->HasFocus(); }
    void SetFocus() override { FEdit->SetFocus(); }

protected:
    wxSize DoGetBestSize() const override;
    virtual void EditChanged() = 0;
    virtual void ButtonClicked() = 0;

private:
    void Arrange();
    wxTextCtrl* FEdit;
    wxButton* FButton;
    bool FRightToLeft = false;
};

class TEditWithButton : public TEditWithButtonBase {
public:
    explicit TEditWithButton(wxWindow* AParent, wxWindowID AId = wxID_ANY);

    const std::string& Value() const { return FValue; }
    void SetValue(const std::string& AValue);

    std::function<void(wxObject*)> OnChange;
    std::function<void(wxObject*)> OnButtonClick;

protected:
    void EditChanged() override;
    void ButtonClicked() override;

private:
    std::string FValue;
};
