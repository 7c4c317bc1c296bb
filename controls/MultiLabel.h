// One-line label with a text flush left, one centred and one flush right;
// the side texts can be shortened when they do not fit.
#pragma once
#include <wx/control.h>

#include "controls/MultiLabelLayout.h"

class TMultiLabel : public wxControl {
public:
    explicit TMultiLabel(wxWindow* AParent, wxWindowID AId = wxID_ANY);

    const std::string& CaptionLeft() const { return FLeft; }
    void SetCaptionLeft(const std::string& AValue) { Set(FLeft, AValue); }
    const std::string& CaptionCenter() const { return FCenter; }
    void SetCaptionCenter(const std::string& AValue) { Set(FCenter, AValue); }
    const std::string& CaptionRight() const { return FRight; }
    void SetCaptionRight(const std::string& AValue) { Set(FRight, AValue); }
    TMultiLabelWordWrapType WordWrapLeft() const { return FWrapLeft; }
    void SetWordWrapLeft(TMultiLabelWordWrapType AValue) { Set(FWrapLeft, AValue); }
    TMultiLabelWordWrapType WordWrapRight() const { return FWrapRight; }
    void SetWordWrapRight(TMultiLabelWordWrapType AValue) { Set(FWrapRight, AValue); }
    TMultiLabelWordWrapType WordWrapCenter() const { return FWrapCenter; }
    void SetWordWrapCenter(TMultiLabelWordWrapType AValue) { Set(FWrapCenter, AValue); }
    void SetRightToLeft(bool AValue) { Set(FRightToLeft, AValue); }
    // What the next paint draws, for the current width and font.
    TMultiLabelLayout CurrentLayout() const;

protected:
    wxSize DoGetBestSize() const override;

private:
    template <typename T>
    void Set(T& AField, const T& AValue) {
        if (AField == AValue) return;
        AField = AValue;
        Refresh();
    }
    void OnPaint(wxPaintEvent&);
    std::string FLeft = "Left", FCenter = "Center", FRight = "Right";
    TMultiLabelWordWrapType FWrapLeft = mwtNone, FWrapRight = mwtNone, FWrapCenter = mwtNone;
    bool FRightToLeft = false;
};
