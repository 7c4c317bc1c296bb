// Pick-only chooser of Top, Bottom and Center.
#pragma once
#include "controls/ComboBoxHost.h"
#include "controls/NumberComboBoxModel.h"

using TAlignmentVerticalComboBoxChangeNotification = std::function<void(wxObject*, TAlignmentVertical)>;

class TAlignmentVerticalComboBox : public TComboBoxHost {
public:
    explicit TAlignmentVerticalComboBox(wxWindow* AParent, wxWindowID AId = wxID_ANY);

    TAlignmentVertical Alignment() const { return FAlignment; }
    void SetAlignment(TAlignmentVertical AValue);
    std::string AlignmentAsText() const { return AlignmentVerticalToText(FAlignment); }
    void SetAlignmentAsText(const std::string& AText);
    const std::string& StrAlignTop() const { return FTop; }
    void SetStrAlignTop(const std::string& AText) { SetCaption(FTop, tavTop, AText); }
    const std::string& StrAlignBottom() const { return FBottom; }
    void SetStrAlignBottom(const std::string& AText) { SetCaption(FBottom, tavBottom, AText); }
    const std::string& StrAlignCenter() const { return FCenter; }
    void SetStrAlignCenter(const std::string& AText) { SetCaption(FCenter, tavCenter, AText); }
    void SetCaptions(const std::string& ATop, const std::string& ABottom, const std::string& ACenter);

    TAlignmentVerticalComboBoxChangeNotification OnSelectionChange;

protected:
    void Change() override;

private:
    void SetCaption(std::string& AField, TAlignmentVertical AWhich, const std::string& AText);
    TAlignmentVertical FAlignment = tavTop;
    std::string FTop = "Top", FBottom = "Bottom", FCenter = "Center";
};
