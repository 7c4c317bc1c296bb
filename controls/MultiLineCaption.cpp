#include "controls/MultiLineCaption.h"
#include "controls/GtkSizeRequest.h"
#include "framework/ScreenScale.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>

#include <wx/wx.h>

TStrArray WrapTextToWidthOn(const std::string& AText, int32_t AWidth, wxDC& ADC) {
    TStrArray lines;
    if (AText.empty()) return lines;
    auto width = [&](const std::string& s) { return ADC.GetTextExtent(wxString::FromUTF8(s)).x; };
    std::string cur;
    bool started = false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t p = AText.find(' ', start);
        const std::string word = AText.substr(start, p == std::string::npos ? std::string::npos : p - start);
        if (!started) {
            cur = word;
            started = true;
        } else if (width(cur + " " + word) <= AWidth) {
            cur += " " + word;
        } else {
            lines.push_back(cur);
            cur = word;
        }
        if (p == std::string::npos) break;
        start = p + 1;
    }
    if (!cur.empty()) lines.push_back(cur);
    return lines;
}

namespace {

std::string ReplaceAllOnce(std::string s, const std::string& from, const std::string& to) {
    std::size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        pos += to.size();
    }
    return s;
}

// The width GTK's check or radio button needs beside its caption: the box,
// the spacing and the padding.
int BoxRoom(wxWindow* AControl) {
    auto* widget = static_cast<GtkWidget*>(AControl->GetHandle());
    if (!widget || !GTK_IS_BIN(widget)) return 0;
    GtkWidget* label = gtk_bin_get_child(GTK_BIN(widget));
    if (!label) return 0;
    return WithoutSizeRequest(widget, [&] {
        // Natural widths: the caption's least width may be an ellipsis.
        int minimum = 0, button = 0, caption = 0;
        gtk_widget_get_preferred_width(widget, &minimum, &button);
        gtk_widget_get_preferred_width(label, &minimum, &caption);
        return std::max(0, button - caption);
    });
}

// GTK's least width for the control with its caption as it stands.
int GtkMinWidth(wxWindow* AControl) {
    auto* widget = static_cast<GtkWidget*>(AControl->GetHandle());
    if (!widget) return 0;
    int minimum = 0, natural = 0;
    gtk_widget_get_preferred_width(widget, &minimum, &natural);
    return minimum;
}

// The same without the size wx requested last.
int GtkOwnMinWidth(wxWindow* AControl) {
    auto* widget = static_cast<GtkWidget*>(AControl->GetHandle());
    return widget ? WithoutSizeRequest(widget, [&] { return GtkMinWidth(AControl); }) : 0;
}

}  // namespace

template <class TBase>
TMultiLineCaption<TBase>::TMultiLineCaption(wxWindow* AParent, wxWindowID AId, const wxString& ACaption,
                                            const wxPoint& APos, const wxSize& ASize, long AStyle)
    : TBase(AParent, AId, ACaption, APos, ASize, AStyle) {
    this->Bind(wxEVT_SIZE, &TMultiLineCaption::Resized, this);
    FLastWidth = this->GetSize().x;
    FLastHeight = this->GetSize().y;
    FitHeight();
}

template <class TBase>
void TMultiLineCaption<TBase>::SetWordWrap(bool AValue) {
    if (AValue == FWordWrap) return;
    FWordWrap = AValue;
    this->Refresh();
    this->InvalidateBestSize();
    FitHeight();
}

template <class TBase>
void TMultiLineCaption<TBase>::SetAutoSize(bool AValue) {
    if (AValue == FAutoSize) return;
    FAutoSize = AValue;
    FitHeight();
}

template <class TBase>
void TMultiLineCaption<TBase>::SetLabel(const wxString& ALabel) {
    TBase::SetLabel(ALabel);
    this->InvalidateBestSize();
    FitHeight();
}

template <class TBase>
void TMultiLineCaption<TBase>::CalculatePreferredSize(int& APreferredWidth, int& APreferredHeight) {
    const wxSize best = WrapCaption(this->GetSize().x);
    APreferredWidth = best.x;
    APreferredHeight = best.y;
}

template <class TBase>
wxSize TMultiLineCaption<TBase>::WrapCaption(int AWidth) {
    const wxSize base = TBase::DoGetBestSize();
    std::string text = this->GetLabel().utf8_string();
    if (!FWordWrap || text.empty()) return base;

    wxBitmap bmp(8, 8);
    wxMemoryDC dc(bmp);
    dc.SetFont(this->GetFont());
    // Lines narrower than the width less the box's room never make GTK ask
    // for more than the width.
    const int available = AWidth - std::max(dc.GetTextExtent("ww").x, BoxRoom(this));
    if (text.find_first_of("\r\n") != std::string::npos) {
        text = ReplaceAllOnce(text, "\r", " ");
        text = ReplaceAllOnce(text, "\n", " ");
        text = ReplaceAllOnce(text, "  ", " ");
        TBase::SetLabel(wxString::FromUTF8(text));
    }
    const wxString wxText = wxString::FromUTF8(text);
    if (dc.GetTextExtent(wxText).x < available) {
        TBase::SetLabel(wxText);
        const wxSize oneLine = TBase::DoGetBestSize();  // one line again
        return wxSize(std::max(oneLine.x, GtkOwnMinWidth(this)), oneLine.y);
    }
    const TStrArray lines = WrapTextToWidthOn(text, available, dc);
    const int n = static_cast<int>(lines.size());
    // Never below the toolkit's own height for one line: the box beside the
    // caption may be taller than a line, and less makes GTK complain.
    const int oneLine = TBase::DoGetBestSize().y;  // the label is one line here
    const int height = std::max(oneLine, n * (dc.GetTextExtent(wxText).y + ScaleFrom96(2)));
    std::string joined;
    for (int i = 0; i < n; ++i) joined += (i ? "\n" : "") + lines[i];
    TBase::SetLabel(wxString::FromUTF8(joined));
    // Measured on the caption as now wrapped, and never below GTK's least
    // width: a layout that gave less would make GTK complain.
    return wxSize(std::max(TBase::DoGetBestSize().x, GtkOwnMinWidth(this)), height);
}

template <class TBase>
wxSize TMultiLineCaption<TBase>::DoGetBestSize() const {
    int w = 0, h = 0;
    const_cast<TMultiLineCaption*>(this)->CalculatePreferredSize(w, h);
    return wxSize(w, h);
}

template <class TBase>
void TMultiLineCaption<TBase>::DoSetSize(int AX, int AY, int AWidth, int AHeight, int AFlags) {
    const wxRect r = this->GetRect();
    if (AX == r.x && AY == r.y && AWidth == r.width && AHeight == r.height) return;
    if (FAutoSize && FWordWrap) this->InvalidateBestSize();
    // Inside the parent's allocation GTK allocates the new width at once,
    // before the size event could wrap the caption anew: wrap it for the new
    // width first, and never give less than GTK's least width for it.
    if (FWordWrap && AWidth > 0 && AWidth != r.width && !this->GetLabel().empty()) {
        WrapCaption(AWidth);
        AWidth = std::max(AWidth, GtkOwnMinWidth(this));
    }
    TBase::DoSetSize(AX, AY, AWidth, AHeight, AFlags);
}

template <class TBase>
void TMultiLineCaption<TBase>::Resized(wxSizeEvent& AEvent) {
    AEvent.Skip();
    const wxSize sz = this->GetSize();
    if (sz.x == FLastWidth && sz.y == FLastHeight) return;
    this->InvalidateBestSize();
    const bool widthChanged = sz.x != FLastWidth;
    FLastWidth = sz.x;
    FLastHeight = sz.y;
    if (widthChanged) FitHeight();
}

template <class TBase>
void TMultiLineCaption<TBase>::FitHeight() {
    // Automatic size: the height follows the lines; the width stays the
    // caller's, since it decides where the caption wraps.
    if (!FAutoSize || this->GetSize().x <= 0) return;
    // A rewritten caption makes the toolkit measure again, as a caption
    // change would; two rounds settle it.
    int h = 0;
    for (int round = 0; round < 3; ++round) {
        const wxString before = this->GetLabel();
        this->InvalidateBestSize();
        h = this->GetBestSize().y;
        if (this->GetLabel() == before) break;
    }
    // GTK cannot lay out the box and the widest line of the caption as
    // wrapped in less width, and complains when it is given less.
    const int minimum = GtkOwnMinWidth(this);
    if (minimum > this->GetSize().x) {
        this->SetSize(-1, -1, minimum, -1, wxSIZE_USE_EXISTING);
        FitHeight();
        return;
    }
    if (h > 0 && h != this->GetSize().y) this->SetSize(-1, -1, -1, h, wxSIZE_USE_EXISTING);
}

template class TMultiLineCaption<wxCheckBox>;
template class TMultiLineCaption<wxRadioButton>;
