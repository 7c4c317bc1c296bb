// The shared design of the multi-line check box and radio button: the caption
// is rewritten as lines wrapped to the control's width, and the height
// follows the number of lines.
#pragma once
#include <wx/window.h>

#include <cstdint>
#include <string>

#include "core/QelBasic.h"

class wxDC;

// Splits AText at single blanks and fills lines greedily up to AWidth pixels
// measured on ADC; a word wider than AWidth stands alone, unbroken.
TStrArray WrapTextToWidthOn(const std::string& AText, int32_t AWidth, wxDC& ADC);

template <class TBase>
class TMultiLineCaption : public TBase {
public:
    TMultiLineCaption(wxWindow* AParent, wxWindowID AId, const wxString& ACaption, const wxPoint& APos,
                      const wxSize& ASize, long AStyle);

    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool AValue);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool AValue);

    void SetLabel(const wxString& ALabel) override;
    // Measures, rewrites the caption as wrapped lines, and gives the size the
    // control wants.
    void CalculatePreferredSize(int& APreferredWidth, int& APreferredHeight);

protected:
    wxSize DoGetBestSize() const override;
    void DoSetSize(int AX, int AY, int AWidth, int AHeight, int AFlags) override;

private:
    // Rewrites the caption as lines for AWidth and gives the size wanted.
    wxSize WrapCaption(int AWidth);
    void Resized(wxSizeEvent& AEvent);
    void FitHeight();
    bool FWordWrap = true;
    bool FAutoSize = true;
    int FLastWidth = 0;
    int FLastHeight = 0;
};
