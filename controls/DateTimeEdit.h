// Masked edit for one date and time in the system's layout; every digit is
// a slot, typing overwrites, and only complete valid dates are taken.
#pragma once
#include <wx/textctrl.h>

#include <functional>
#include <memory>

#include "controls/DateTimeEditModel.h"

using TDateTimeEditChangeNotification = std::function<void(wxObject*, TDateTime)>;

class TDateTimeEdit : public wxTextCtrl {
public:
    // Empty layouts: the system's short date and long time.
    explicit TDateTimeEdit(wxWindow* AParent, wxWindowID AId = wxID_ANY, const std::string& AShortDate = {},
                           const std::string& ALongTime = {});

    TDateTime DateTime() const { return FModel->DateTime(); }
    void SetDateTime(TDateTime AValue);
    std::string DateTimeAsYYYYMMDDHHIISSStringWithoutSeparator() const { return FModel->Stamp(); }
    void SetDateTimeAsYYYYMMDDHHIISSStringWithoutSeparator(const std::string& AStamp);
    TDateTimeEditFormat Format() const { return defDefault; }
    void SetFormat(TDateTimeEditFormat) {}
    const std::string& DisplayFormat() const { return FModel->DisplayFormat(); }
    const std::string& EditMask() const { return FModel->MaskText(); }
    // Parses, fires OnDateTimeChange when the value moved, and shows the
    // held value again when the text is no valid date.
    void EditingDone();

    TDateTimeEditChangeNotification OnDateTimeChange;
    std::function<void(wxObject*)> OnChange;
    std::function<void(wxObject*)> OnEditingDone;

private:
    void ShowValue();
    void SetMaskedText(const std::string& AText, size_t ACaret);
    void TextChanged();
    void OnChar(wxKeyEvent& AEvent);
    void OnKeyDown(wxKeyEvent& AEvent);
    void OnPaste(wxClipboardTextEvent& AEvent);
    size_t Caret() const;
    std::unique_ptr<TDateTimeEditModel> FModel;
};
