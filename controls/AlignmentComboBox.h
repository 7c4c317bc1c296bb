// Pick-only chooser of the horizontal text alignment.
#pragma once
#include "controls/ComboBoxHost.h"
#include "controls/ValueComboBoxModels.h"

using TAlignmentComboBoxChangeNotification = std::function<void(wxObject*, TAlignment)>;

class TAlignmentComboBox : public TComboBoxHost {
public:
    explicit TAlignmentComboBox(wxWindow* AParent, wxWindowID AId = wxID_ANY);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment AValue);
    std::string AlignmentAsText() const { return AlignmentToText(FAlignment); }
    void SetAlignmentAsText(const std::string& AText);
    const std::string& StrAlignLeft() const { return FCaptions[0]; }
    const std::string& StrAlignRight() const { return FCaptions[1]; }
    const std::string& StrAlignCenter() const { return FCaptions[2]; }
    void SetStrAlignLeft(const std::string& AText) { SetCaption(taLeftJustify, AText); }
    void SetStrAlignRight(const std::string& AText) { SetCaption(taRightJustify, AText); }
    void SetStrAlignCenter(const std::string& AText) { SetCaption(taCenter, AText); }
    // Re-captions the lines only (language change).
    void SetCaptions(const std::string& ALeft, const std::string& ARight, const std::string& ACenter);

    TAlignmentComboBoxChangeNotification OnSelectionChange;

protected:
    void Change() override;

private:
    void SetCaption(TAlignment AWhich, const std::string& AText);
    TAlignment FAlignment = taLeftJustify;
    std::string FCaptions[3] = {"Left", "Right", "Center"};
};
