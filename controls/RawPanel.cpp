#include "controls/RawPanel.h"

#include <wx/wx.h>
#include <wx/imaglist.h>
#include <wx/renderer.h>

TRawPanel::TRawPanel(wxWindow* AParent, wxWindowID AId, const wxPoint& APos, const wxSize& ASize)
    : wxPanel(AParent, AId, APos, ASize, wxBORDER_NONE) {
    for (auto type : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_MIDDLE_DOWN, wxEVT_AUX1_DOWN, wxEVT_AUX2_DOWN})
        Bind(type, &TRawPanel::MouseDown, this);
}

void TRawPanel::SetColor(TColor AValue) {
    if (AValue == FColor) return;
    FColor = AValue;
    if (FColor == clDefault)
        SetBackgroundColour(wxNullColour);  // inherit again
    else
        SetBackgroundColour(ColorToWx(FColor));
    Refresh();
}

void TRawPanel::MouseDown(wxMouseEvent& AEvent) {
    AEvent.Skip();  // no focus change: the panel never takes focus
    if (OnMouseDown) OnMouseDown(this, static_cast<wxMouseButton>(AEvent.GetButton()), AEvent.GetX(), AEvent.GetY());
    if (OnClick) OnClick(this);
}

void FillCheckBoxImages(wxImageList& AImageList, wxWindow* AWindow) {
    wxRendererNative& renderer = wxRendererNative::Get();
    const wxSize size = renderer.GetCheckBoxSize(AWindow);
    // an empty list takes the check box size; a filled one keeps its own
    if (AImageList.GetSize() == wxSize(0, 0) || AImageList.GetImageCount() == 0)
        AImageList.Create(size.x, size.y, false);
    wxBitmap bmp(size.x, size.y, 24);
    for (int flags : {0, int(wxCONTROL_CHECKED)}) {
        {
            wxMemoryDC dc(bmp);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            renderer.DrawCheckBox(AWindow, dc, wxRect(0, 0, size.x, size.y), flags);
        }
        AImageList.Add(bmp);
    }
}

bool TRawPanel::AcceptsFocusFromKeyboard() const {
    for (const wxWindow* child : GetChildren())
        if (child->IsShown() && child->IsEnabled() && child->CanAcceptFocusFromKeyboard()) return true;
    return false;
}
