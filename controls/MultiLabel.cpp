/*
 * Draws the side and centre texts on one line, working out their places afresh at each paint from
 * the captions, modes, font and client width. Setters and resizes only ask for a repaint.
 */
#include "controls/MultiLabel.h"
#include "framework/ScreenScale.h"

#include <wx/dcclient.h>

TMultiLabel::TMultiLabel(wxWindow* AParent, wxWindowID AId)
    : wxControl(AParent, AId, wxDefaultPosition, ScaleFrom96(wxSize(200, 25)), wxBORDER_NONE) {
    // The texts are drawn on whatever the parent shows.
    if (IsTransparentBackgroundSupported()) SetBackgroundStyle(wxBG_STYLE_TRANSPARENT);
    Bind(wxEVT_PAINT, &TMultiLabel::OnPaint, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        Refresh();
        e.Skip();
    });
}

wxSize TMultiLabel::DoGetBestSize() const {
    wxClientDC dc(const_cast<TMultiLabel*>(this));
    dc.SetFont(GetFont());
    // The width already in use counts as the best one, with 200 as the fallback; the height is one
    // text line, whatever the captions.
    return {GetSize().x > 0 ? GetSize().x : 200, dc.GetTextExtent("Wg").y};
}

TMultiLabelLayout TMultiLabel::CurrentLayout() const {
    wxClientDC dc(const_cast<TMultiLabel*>(this));
    // Must be the font OnPaint draws with, or the measured places would not match the drawn texts.
    dc.SetFont(GetFont());
    const TTextWidthFunc measure = [&dc](const std::string& s) {
        return static_cast<int32_t>(dc.GetTextExtent(wxString::FromUTF8(s)).x);
    };
    return LayoutMultiLabel(FLeft, FWrapLeft, FCenter, FRight, FWrapRight, FRightToLeft, GetClientSize().x, measure);
}

void TMultiLabel::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.SetFont(GetFont());
    dc.SetTextForeground(GetForegroundColour());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const TMultiLabelLayout layout = CurrentLayout();
    // The centre comes last, so it is drawn over a side text it overlaps.
    for (const TMultiLabelPlacedText* t : {&layout.Near, &layout.Far, &layout.Center})
        if (!t->Text.empty()) dc.DrawText(wxString::FromUTF8(t->Text), t->X, 0);
}
