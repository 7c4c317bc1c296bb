// Chooser of the whole numbers from ValueMin to ValueMax in steps, with
// optional free typing (clamped to the range, shown as clamped once the box
// is left). The box always shows its value when the value is a
// step of the range; one that takes typed numbers shows any value of the
// range given to it. A range of more than NumberComboBoxMaxLines numbers
// lists none and takes typed numbers, whatever AllowEditing says.
#pragma once
#include "controls/ComboBoxHost.h"
#include "controls/NumberComboBoxModel.h"

class TNumberComboBox : public TComboBoxHost {
public:
    explicit TNumberComboBox(wxWindow* AParent, wxWindowID AId = wxID_ANY);

    int32_t Value() const { return FModel.Value(); }
    void SetValue(int32_t AValue);
    std::string ValueAsString() const { return FModel.ValueAsString(); }
    void SetValueAsString(const std::string& AText);
    int32_t ValueMin() const { return FModel.ValueMin(); }
    void SetValueMin(int32_t AValue);
    int32_t ValueMax() const { return FModel.ValueMax(); }
    void SetValueMax(int32_t AValue);
    int32_t ValueInterval() const { return FModel.ValueInterval(); }
    void SetValueInterval(int32_t AValue);
    // Minimum, maximum and step with one refill; what a page that knows all
    // three calls, so the list is never built for a passing range.
    void SetRange(int32_t AMin, int32_t AMax, int32_t AInterval);
    bool AllowEditing() const { return FAllowEditing; }
    void SetAllowEditing(bool AValue);

protected:
    void Change() override;
    // A typed text the value was clamped from or that was refused gives way
    // to the value: what the box shows is what is kept.
    void Leave() override;

private:
    void Show();
    void Refill();
    TNumberComboBoxModel FModel;
    bool FAllowEditing = false;
};
