// Chooser of how the fields of a CSV-like text are separated or quoted.
#pragma once
#include "controls/CaptionProviders.h"
#include "controls/IDComboBoxWithEdit.h"
#include "controls/ValueComboBoxModels.h"

class TCSVParamComboBox : public TIDComboBoxWithEdit {
public:
    explicit TCSVParamComboBox(wxWindow* AParent, wxWindowID AId = wxID_ANY);

    const TCSVParamSwitches& Switches() const { return FSwitches; }
    using TSw = TCSVParamSwitches;
    bool ShowItemAutoDetect() const { return FSwitches.AutoDetect; }
    void SetShowItemAutoDetect(bool AValue) { SetSwitch(&TSw::AutoDetect, AValue); }
    bool ShowItemKeep() const { return FSwitches.Keep; }
    void SetShowItemKeep(bool AValue) { SetSwitch(&TSw::Keep, AValue); }
    bool ShowItemFieldSeparatorSystem() const { return FSwitches.FieldSeparatorSystem; }
    void SetShowItemFieldSeparatorSystem(bool AValue) { SetSwitch(&TSw::FieldSeparatorSystem, AValue); }
    bool ShowItemsFieldSeparators() const { return FSwitches.FieldSeparators; }
    void SetShowItemsFieldSeparators(bool AValue) { SetSwitch(&TSw::FieldSeparators, AValue); }
    bool ShowItemsQuotes() const { return FSwitches.Quotes; }
    void SetShowItemsQuotes(bool AValue) { SetSwitch(&TSw::Quotes, AValue); }
    bool ShowItemCustomStr() const { return FSwitches.CustomStr; }
    void SetShowItemCustomStr(bool AValue) { SetSwitch(&TSw::CustomStr, AValue); }
    bool ShowItemCustomStrs() const { return FSwitches.CustomStrs; }
    void SetShowItemCustomStrs(bool AValue) { SetSwitch(&TSw::CustomStrs, AValue); }
    bool ShowItemCustomCP() const { return FSwitches.CustomCP; }
    void SetShowItemCustomCP(bool AValue) { SetSwitch(&TSw::CustomCP, AValue); }
    bool ShowItemCustomCPs() const { return FSwitches.CustomCPs; }
    void SetShowItemCustomCPs(bool AValue) { SetSwitch(&TSw::CustomCPs, AValue); }
    bool ShowItemFixedLength() const { return FSwitches.FixedLength; }
    void SetShowItemFixedLength(bool AValue) { SetSwitch(&TSw::FixedLength, AValue); }
    bool ShowItemNoChar() const { return FSwitches.NoChar; }
    void SetShowItemNoChar(bool AValue) { SetSwitch(&TSw::NoChar, AValue); }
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
    void SetSwitch(bool TSw::*AField, bool AValue) {
        TSw next = FSwitches;
        next.*AField = AValue;
        SetSwitches(next);
    }
    TCSVParamSwitches FSwitches;
};
