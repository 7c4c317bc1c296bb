// Chooser of how the fields of a CSV-like text are separated or quoted.
#pragma once
#include "controls/CaptionProviders.h"
#include "controls/IDComboBoxWithEdit.h"
#include "controls/ValueComboBoxModels.h"

class TCSVParamComboBox : public TIDComboBoxWithEdit {
public:
    explicit TCSVParamComboBox(wxWindow* AParent, wxWindowID AId = wxID_ANY);

    const TCSVParamSwitches& Switches() const { return FSwitches; }
    // One switch at a time: refills only when it changed.
    void SetSwitches(const TCSVParamSwitches& AValue);
    // All eleven, refilling always.
    void SetShowItems(bool AAutoDetect, bool AKeep, bool AFieldSeparatorSystem, bool AFieldSeparators, bool AQuotes,
                      bool ACustomStr, bool ACustomStrs, bool ACustomCP, bool ACustomCPs, bool AFixedLength,
                      bool ANoChar);
    void FillItems();
    // Refills with new captions and keeps the selection, typed value included.
    void RefreshItems();

    TCSVCaptionProviderFunc CaptionProvider = nullptr;

private:
    TCSVParamSwitches FSwitches;
};
