// Pick-only chooser of a text encoding by its encoding ID.
#pragma once
#include "controls/ComboBoxHost.h"
#include "controls/ValueComboBoxModels.h"

using TCodePageComboBoxChangeNotification = std::function<void(wxObject*, int32_t)>;

class TCodePageComboBox : public TComboBoxHost {
public:
    explicit TCodePageComboBox(wxWindow* AParent, wxWindowID AId = wxID_ANY);

    int32_t CodePage() const { return FCodePage; }
    // IDs that no line has leave the value.
    void SetCodePage(int32_t AValue);
    std::string CodePageAsStrId() const;
    std::string CodePageAsIsoString() const;
    std::string CodePageAsString() const;
    void SetCodePageAsStrId(const std::string& AText);
    void SetCodePageAsIsoString(const std::string& AText) { SetCodePageAsStrId(AText); }
    void SetCodePageAsString(const std::string& AText) { SetCodePageAsStrId(AText); }
    bool ShowItemAutoDetect() const { return FAutoDetect; }
    void SetShowItemAutoDetect(bool AValue);
    bool ShowItemKeep() const { return FKeep; }
    void SetShowItemKeep(bool AValue);
    void SetShowItems(bool AAutoDetect, bool AKeep);
    // Refills (after a new caption function) and keeps the line position.
    void RefillItems();

    TCaptionProviderFunc CaptionFunc = nullptr;  // none: the core's long names
    TCodePageComboBoxChangeNotification OnSelectionChange;

protected:
    void Change() override;

private:
    void Fill();
    int32_t FCodePage = 65001;
    bool FAutoDetect = false, FKeep = false;
};
