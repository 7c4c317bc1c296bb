// Line-break chooser including custom strings, code points and a fixed line
// length, each with a value field.
#pragma once
#include "controls/IDComboBoxWithEdit.h"
#include "controls/ValueComboBoxModels.h"

class TAdvancedLineBreakComboBox : public TIDComboBoxWithEdit {
public:
    explicit TAdvancedLineBreakComboBox(wxWindow* AParent, wxWindowID AId = wxID_ANY);

    const TAdvancedLineBreakSwitches& Switches() const { return FSwitches; }
    using TSw = TAdvancedLineBreakSwitches;
    bool ShowItemAutoDetect() const { return FSwitches.AutoDetect; }
    void SetShowItemAutoDetect(bool AValue) { SetSwitch(&TSw::AutoDetect, AValue); }
    bool ShowItemKeep() const { return FSwitches.Keep; }
    void SetShowItemKeep(bool AValue) { SetSwitch(&TSw::Keep, AValue); }
    bool ShowItemSystem() const { return FSwitches.System; }
    void SetShowItemSystem(bool AValue) { SetSwitch(&TSw::System, AValue); }
    bool ShowItemsStandard() const { return FSwitches.Standard; }
    void SetShowItemsStandard(bool AValue) { SetSwitch(&TSw::Standard, AValue); }
    bool ShowItemsExtended() const { return FSwitches.Extended; }
    void SetShowItemsExtended(bool AValue) { SetSwitch(&TSw::Extended, AValue); }
    bool ShowItemTab() const { return FSwitches.Tab; }
    void SetShowItemTab(bool AValue) { SetSwitch(&TSw::Tab, AValue); }
    bool ShowItemCustomStr() const { return FSwitches.CustomStr; }
    void SetShowItemCustomStr(bool AValue) { SetSwitch(&TSw::CustomStr, AValue); }
    bool ShowItemCustomStrs() const { return FSwitches.CustomStrs; }
    void SetShowItemCustomStrs(bool AValue) { SetSwitch(&TSw::CustomStrs, AValue); }
    bool ShowItemCustomCP() const { return FSwitches.CustomCP; }
    void SetShowItemCustomCP(bool AValue) { SetSwitch(&TSw::CustomCP, AValue); }
    bool ShowItemCustomCPs() const { return FSwitches.CustomCPs; }
    void SetShowItemCustomCPs(bool AValue) { SetSwitch(&TSw::CustomCPs, AValue); }
    bool ShowItemFixedLineLength() const { return FSwitches.FixedLineLength; }
    void SetShowItemFixedLineLength(bool AValue) { SetSwitch(&TSw::FixedLineLength, AValue); }
    bool ShowItemNoChar() const { return FSwitches.NoChar; }
    void SetShowItemNoChar(bool AValue) { SetSwitch(&TSw::NoChar, AValue); }
    // Refills when any switch changed.
    void SetSwitches(const TAdvancedLineBreakSwitches& AValue);
    void RefillItems();

    TCaptionProviderFunc CaptionFunc = nullptr;

private:
    void SetSwitch(bool TSw::*AField, bool AValue) {
        TSw next = FSwitches;
        next.*AField = AValue;
        SetSwitches(next);
    }
    void Fill();
    TAdvancedLineBreakSwitches FSwitches;
};
