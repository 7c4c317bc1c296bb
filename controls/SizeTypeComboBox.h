// Pick-only chooser of the unit in which file sizes are shown.
#pragma once
#include "controls/ComboBoxHost.h"
#include "core/QelBasic.h"

using TSizeTypeComboBoxChangeNotification = std::function<void(wxObject*, TSizeType)>;

class TSizeTypeComboBox : public TComboBoxHost {
public:
    explicit TSizeTypeComboBox(wxWindow* AParent, wxWindowID AId = wxID_ANY);

    TSizeType SizeType() const { return FSizeType; }
    // Selects the line even when the value is unchanged.
    void SetSizeType(TSizeType AValue);
    std::string SizeTypeAsString() const { return SizeTypeToStr(FSizeType); }
    void SetSizeTypeAsString(const std::string& AText) { SetSizeType(StrToSizeType(AText, sizeTypeBestUnit)); }
    const std::string& StrBestUnit() const { return FBestUnit; }
    void SetStrBestUnit(const std::string& AText);

    TSizeTypeComboBoxChangeNotification OnSelectionChange;

protected:
    void Change() override;

private:
    TSizeType FSizeType = sizeTypeBestUnit;
    std::string FBestUnit = "Best Unit";
};
