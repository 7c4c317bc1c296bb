// Pick-only chooser of a line-break kind by its line-break ID.
#pragma once
#include "controls/ComboBoxHost.h"
#include "controls/ValueComboBoxModels.h"

using TLineBreakComboBoxChangeNotification = std::function<void(wxObject*, int32_t)>;

class TLineBreakComboBox : public TComboBoxHost {
public:
    explicit TLineBreakComboBox(wxWindow* AParent, wxWindowID AId = wxID_ANY);

    int32_t LineBreak() const { return FLineBreak; }
    void SetLineBreak(int32_t AValue);
    std::string LineBreakAsIsoString() const { return LineBreakAsIsoText(FLineBreak); }
    std::string LineBreakAsString() const { return LineBreakAsLongText(FLineBreak); }
    // Both store the value without changing the shown line.
    void SetLineBreakAsIsoString(const std::string& AText) { FLineBreak = LineBreakFromText(AText); }
    void SetLineBreakAsString(const std::string& AText) { FLineBreak = LineBreakFromText(AText); }
    bool ShowItemAutoDetect() const { return FAutoDetect; }
    void SetShowItemAutoDetect(bool AValue) { SetSwitch(FAutoDetect, AValue); }
    bool ShowItemKeep() const { return FKeep; }
    void SetShowItemKeep(bool AValue) { SetSwitch(FKeep, AValue); }
    bool ShowItemSystem() const { return FSystem; }
    void SetShowItemSystem(bool AValue) { SetSwitch(FSystem, AValue); }
    bool ShowExtendedItems() const { return FExtended; }
    void SetShowExtendedItems(bool AValue) { SetSwitch(FExtended, AValue); }
    void SetShowItems(bool AAutoDetect, bool AKeep, bool ASystem, bool AExtended);
    void RefillItems();

    TCaptionProviderFunc CaptionFunc = nullptr;
    TLineBreakComboBoxChangeNotification OnSelectionChange;

protected:
    void Change() override;

private:
    void SetSwitch(bool& ASwitch, bool AValue);
    void Fill();
    int32_t FLineBreak = 1310;
    bool FAutoDetect = false, FKeep = false, FSystem = false, FExtended = true;
};
