// Chooser of the whole numbers from ValueMin to ValueMax in steps, with
// optional free typing.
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
    bool AllowEditing() const { return !ReadOnly(); }
    void SetAllowEditing(bool AValue) { SetReadOnly(!AValue); }

protected:
    void Change() override;

private:
    void Show();
    TNumberComboBoxModel FModel;
};
