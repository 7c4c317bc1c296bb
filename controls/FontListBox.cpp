#include "controls/FontListBox.h"
#include "framework/ScreenScale.h"

#include "core/QelColorConv.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>

TColor FontListOffsetColor(TColor AColor) { return OffsetColor(AColor); }

namespace {
wxColour ToWx(TColor c) { return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

wxFont ListFont(const std::string& AName, int32_t ASize, const TFontStyles& AStyles) {
    wxFont f = AName == "default" || AName.empty() ? *wxNORMAL_FONT : wxFont(wxFontInfo(10).FaceName(wxString::FromUTF8(AName)));
    if (ASize > 0) f.SetPointSize(ASize);
    else f.SetPointSize(wxNORMAL_FONT->GetPointSize());
    if (AStyles.Bold) f.SetWeight(wxFONTWEIGHT_BOLD);
    if (AStyles.Italic) f.SetStyle(wxFONTSTYLE_ITALIC);
    return f;
}

TStrArray LinesOf(const std::string& AText) {
    TStrArray lines;
    if (AText.find('\n') == std::string::npos && AText.find('\r') == std::string::npos)
        lines.push_back(AText);
    else
        ExplodeLines(lines, AText);
    return lines;
}
}  // namespace

TFontListBox::TFontListBox(wxWindow* AParent, wxWindowID AId)
    : wxWindow(AParent, AId, wxDefaultPosition, ScaleFrom96(wxSize(100, 100)), wxBORDER_SIMPLE | wxWANTS_CHARS) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    FScrollBar = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
    UpdateScrollBar();
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        PaintTo(dc);
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        const wxSize c = GetClientSize();
        const int sw = FScrollBar->GetBestSize().x;
        FScrollBar->SetSize(FRightToLeft ? 0 : c.x - sw, 0, sw, c.y);
        FModel.LastPageCount = 0;
        Refresh();
        e.Skip();
    });
    for (auto type : {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN,
                      wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_CHANGED})
        FScrollBar->Bind(type, [this](wxScrollEvent&) {
            const int32_t pos = FScrollBar->GetThumbPosition();
            if (pos < FModel.Count()) FModel.TopIndex = pos;
            Refresh();
        });
    Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& e) { HandleWheel(e.GetWheelRotation(), e.ControlDown()); });
    const auto press = [this](wxMouseEvent& e) {
        SetFocus();
        if (e.GetButton() == wxMOUSE_BTN_RIGHT) return;
        FModel.Click(e.GetY(), e.ControlDown(), e.ShiftDown());
        Report();
        Refresh();
    };
    for (auto type : {wxEVT_LEFT_DOWN, wxEVT_MIDDLE_DOWN, wxEVT_RIGHT_DOWN}) Bind(type, press);
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        HandleKey(e.GetKeyCode(), e.ControlDown(), e.ShiftDown(), e.MetaDown());
        e.Skip();
    });
}

void TFontListBox::SetCount(int32_t AValue) {
    FModel.SetCount(AValue);
    UpdateScrollBar();
    Refresh();
}

void TFontListBox::ResetItems() {
    FModel.ResetItems();
    UpdateScrollBar();
    Refresh();
}

void TFontListBox::SetFontColor(TColor AValue) {
    if (AValue == FFontColor) return;
    FFontColor = AValue;
    Refresh();
}

void TFontListBox::SetSubTitleFont(const std::string& AValue) {
    if (AValue == FSubTitleFont) return;
    FSubTitleFont = AValue;
    Refresh();
}

void TFontListBox::SetSubTitleFontColor(TColor AValue) {
    if (AValue == FSubTitleFontColor) return;
    FSubTitleFontColor = AValue;
    Refresh();
}

void TFontListBox::SetBackgroundColor(TColor AValue) {
    if (AValue == FBackgroundColor) return;
    FBackgroundColor = AValue;
    UpdateSelectionColor();
    Refresh();
}

void TFontListBox::SetHighlightColor(TColor AValue) {
    FHighlightColor = AValue;
    UpdateSelectionColor();
    Refresh();
}

void TFontListBox::UpdateSelectionColor() {
    FSelectionColor = FBackgroundColor == 0xFFFFFF ? FHighlightColor : FontListOffsetColor(FBackgroundColor);
}

void TFontListBox::SetRightToLeft(bool AValue) {
    if (AValue == FRightToLeft) return;
    FRightToLeft = AValue;
    SendSizeEvent();
    Refresh();
}

void TFontListBox::SelectAll() {
    FModel.SelectAll();
    Refresh();
}

void TFontListBox::DeselectAll() {
    FModel.DeselectAll();
    Refresh();
}

void TFontListBox::SelectIndex(int32_t AIndex, bool AClearOthers) {
    FModel.SelectIndex(AIndex, AClearOthers);
    FScrollBar->SetThumbPosition(FModel.TopIndex);
    Refresh();
}

bool TFontListBox::IsSelected(int32_t AIndex) const {
    return AIndex >= 0 && AIndex < Count() && FModel.Items[static_cast<size_t>(AIndex)].Selected;
}

int32_t TFontListBox::ItemHeight(int32_t AIndex) const {
    return AIndex >= 0 && AIndex < Count() ? FModel.Items[static_cast<size_t>(AIndex)].Height : 0;
}

void TFontListBox::UpdateScrollBar() {
    const int32_t max = FModel.ScrollMax();
    int32_t pos = FScrollBar->GetThumbPosition();
    if (pos > FModel.Count()) pos = 0;
    FScrollBar->SetScrollbar(std::min(pos, max), 1, max + 1, FModel.LargeChange());
}

void TFontListBox::SetTop(int32_t ATop) {
    FScrollBar->SetThumbPosition(ATop);
    if (ATop < FModel.Count()) FModel.TopIndex = ATop;
    Refresh();
}

void TFontListBox::Report() {
    std::string name;
    if (FModel.TakeSelection(name) && OnSelectFont) OnSelectFont(this, name);
}

void TFontListBox::HandleKey(int AKeyCode, bool ACtrl, bool AShift, bool AMeta) {
    TFontListKey key = TFontListKey::Other;
    switch (AKeyCode) {
        case WXK_UP: key = TFontListKey::Up; break;
        case WXK_DOWN: key = TFontListKey::Down; break;
        case WXK_HOME: key = TFontListKey::Home; break;
        case WXK_END: key = TFontListKey::End; break;
        case WXK_PAGEUP: key = TFontListKey::PageUp; break;
        case WXK_PAGEDOWN: key = TFontListKey::PageDown; break;
        case 'A': key = TFontListKey::A; break;
        default: return;
    }
    const int32_t top = FModel.TopIndex;
    if (FModel.Key(key, ACtrl, AShift, AMeta)) Report();
    if (FModel.TopIndex != top) FScrollBar->SetThumbPosition(FModel.TopIndex);
    Refresh();
}

void TFontListBox::HandleWheel(int ARotation, bool ACtrl) {
    if (ACtrl) {
        SetFontSize(ARotation > 0 ? FFontSize + 1 : std::max(1, FFontSize - 1));
        Refresh();
        return;
    }
    SetTop(FModel.WheelTop(ARotation > 0));
}

void TFontListBox::PaintTo(wxDC& ADC) {
    if (FShowSubTitle && FSubTitleFont.empty()) FSubTitleFont = "default";
    const wxSize size = GetClientSize();
    const int32_t width = size.x, height = size.y;
    FModel.ViewHeight = height;
    const int32_t count = FModel.Count();
    auto& items = FModel.Items;
    const auto ask = [&](int32_t i, std::string& name, std::string& text, std::string& sub, TFontStyles& styles) {
        if (OnData) OnData(this, name, text, sub, styles, i);
    };

    if (FModel.LastPageCount == 0 && FModel.SubTitleHeight > 0 && count > 0) {
        int32_t sum = 0, fit = 0;
        for (int32_t i = count - 1; i >= 0; --i) {
            auto& it = items[static_cast<size_t>(i)];
            std::string text;
            if (it.Height == 0) {
                std::string sub;
                TFontStyles styles;
                std::string name = it.FontName;
                ask(i, name, text, sub, styles);
                if (it.FontName.empty()) it.FontName = name;
                ADC.SetFont(ListFont(it.FontName, FFontSize, {}));
                const int32_t lines = static_cast<int32_t>(LinesOf(text).size());
                it.Height = 3 * FSpacingBetweenItems + FModel.SubTitleHeight + ADC.GetTextExtent("Wg").y * lines;
            }
            sum += it.Height;
            if (sum > height) break;
            ++fit;
        }
        FModel.LastPageCount = fit;
        UpdateScrollBar();
    }

    ADC.SetBackground(wxBrush(ToWx(FBackgroundColor)));
    ADC.Clear();
    ADC.SetPen(*wxTRANSPARENT_PEN);
    ADC.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const auto drawLines = [&](const TStrArray& lines, int32_t y, int32_t lineHeight) {
        for (size_t j = 0; j < lines.size(); ++j) {
            const wxString s = wxString::FromUTF8(lines[j]);
            const int32_t x = FRightToLeft ? width - ADC.GetTextExtent(s).x - 8 : 8;
            ADC.DrawText(s, x, y + lineHeight * static_cast<int32_t>(j));
        }
    };
    int32_t y = 0;
    for (int32_t i = FModel.TopIndex; i < count; ++i) {
        auto& it = items[static_cast<size_t>(i)];
        const int32_t top = y;
        TFontStyles styles;
        const int32_t area = it.Height > 0 ? it.Height : height - y;
        ADC.SetBrush(wxBrush(ToWx(it.Selected ? FSelectionColor : FBackgroundColor)));
        ADC.DrawRectangle(0, y, width, it.Selected ? area - 1 : area + 1);
        y += FSpacingBetweenItems;
        std::string name = it.FontName, text, sub;
        if (FModel.OwnerData) {
            ask(i, name, text, sub, styles);
            it.FontName = name;
        }
        if (FShowFont) {
            ADC.SetFont(ListFont(it.FontName, FFontSize, styles));
            ADC.SetTextForeground(ToWx(FFontColor));
            const int32_t lh = ADC.GetTextExtent("Wg").y;
            const TStrArray lines = LinesOf(text);
            drawLines(lines, y, lh);
            y += lh * static_cast<int32_t>(lines.size());
        }
        if (FShowFont && FShowSubTitle) y += FSpacingInItems;
        if (FShowSubTitle) {
            ADC.SetFont(ListFont(FSubTitleFont, FSubTitleFontSize, {}));
            ADC.SetTextForeground(ToWx(FSubTitleFontColor));
            const int32_t lh = ADC.GetTextExtent("Wg").y;
            const TStrArray lines = LinesOf(sub);
            drawLines(lines, y, lh);
            FModel.SubTitleHeight = lh * static_cast<int32_t>(lines.size());
            y += FModel.SubTitleHeight;
        }
        y += FSpacingBetweenItems;
        it.Height = y - top;
        if (y > height) {
            // An item taller than the page still pages by one.
            FModel.SetLargeChange(i - FModel.TopIndex - 1);
            UpdateScrollBar();
            break;
        }
    }
}
