// Line-break chooser including custom strings, code points and a fixed line
// length, each with a value field.
#pragma once
#include "controls/IDComboBoxWithEdit.h"
#include "controls/ValueComboBoxModels.h"

class TAdvancedLineBreakComboBox : public TIDComboBoxWithEdit {
public:
    explicit TAdvancedLineBreakComboBox(wxWindow* AParent, wxWindowID AId = wxID_ANY);

    const TAdvancedLineBreakSwitches& Switches() const { return FSwitches; }
    // Refills when any switch changed.
    void SetSwitches(const TAdvancedLineBreakSwitches& AValue);
    void RefillItems();

    TCaptionProviderFunc CaptionFunc = nullptr;

private:
    void Fill();
    TAdvancedLineBreakSwitches FSwitches;
};
