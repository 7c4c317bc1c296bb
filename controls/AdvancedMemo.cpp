#include "controls/AdvancedMemo.h"
#include "framework/ScreenScale.h"

#include <wx/wx.h>
#include <wx/clipbrd.h>

#include <algorithm>
#include <cmath>

TAdvancedMemo::TAdvancedMemo(wxWindow* AParent, wxWindowID AId, const wxString& AValue, const wxPoint& APos,
                             const wxSize& ASize, long AStyle)
    : wxTextCtrl(AParent, AId, AValue, APos, ASize, AStyle | wxTE_MULTILINE) {
    Bind(wxEVT_KEY_UP, &TAdvancedMemo::KeyUp, this);
    for (auto type : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_MIDDLE_DOWN})
        Bind(type, &TAdvancedMemo::MouseDown, this);
    Bind(wxEVT_MOUSEWHEEL, &TAdvancedMemo::MouseWheel, this);
    Bind(wxEVT_TEXT_COPY, &TAdvancedMemo::CopyOrCut, this);
    Bind(wxEVT_TEXT_CUT, &TAdvancedMemo::CopyOrCut, this);
}

void TAdvancedMemo::CaretLineAndPos(const std::string& AText, long APos, int32_t& ALine, int32_t& AColumn) {
    ALine = AColumn = 0;
    if (APos <= 0) return;
    int32_t lf = 0, cr = 0, sinceBreak = 0;
    long chars = 0;
    for (std::size_t i = 0; i < AText.size() && chars < APos; ++i) {
        const unsigned char c = AText[i];
        if ((c & 0xC0) == 0x80) continue;  // continuation byte of the same character
        ++chars;
        if (c == '\n' || c == '\r') {
            (c == '\n' ? lf : cr)++;
            sinceBreak = 0;
        } else {
            ++sinceBreak;
        }
    }
    ALine = std::max(lf, cr);
    AColumn = sinceBreak;
}

void TAdvancedMemo::NotifyCaret() {
    if (!OnCaretChange) return;
    long from = 0, to = 0;
    GetSelection(&from, &to);
    int32_t line, pos;
    CaretLineAndPos(GetValue().utf8_string(), from, line, pos);
    OnCaretChange(this, line, pos);
}

void TAdvancedMemo::NotifyFirstVisibleLine() {
    if (!OnFirstVisibleLineChange) return;
    wxTextCoord col = 0, row = 0;
    if (HitTest(wxPoint(2, 2), &col, &row) == wxTE_HT_UNKNOWN) return;
    const int32_t v = static_cast<int32_t>(row);
    if (v == FLastFirstVisibleLine) return;
    FLastFirstVisibleLine = v;
    OnFirstVisibleLineChange(this, v);
}

void TAdvancedMemo::KeyUp(wxKeyEvent& AEvent) {
    NotifyCaret();
    if (DoFirstVisibleLineChangeNotificationOnKeyUp) NotifyFirstVisibleLine();
    AEvent.Skip();
}

void TAdvancedMemo::MouseDown(wxMouseEvent& AEvent) {
    // Reported before the press moves the caret.
    if (DoFirstVisibleLineChangeNotificationOnMouseDown) NotifyFirstVisibleLine();
    NotifyCaret();
    AEvent.Skip();
}

void TAdvancedMemo::MouseWheel(wxMouseEvent& AEvent) {
    if (!AllowFontSizeChangeWithMouseWheel || !AEvent.ControlDown()) {
        AEvent.Skip();
        return;
    }
    wxFont font = GetFont();
    int size = font.GetPointSize();
    if (size <= 0) {
        size = static_cast<int>(std::nearbyint(font.GetPixelSize().y * 72.0 / ScreenPixelsPerInch()));
    }
    size += AEvent.GetWheelRotation() > 0 ? 1 : -1;
    if (size > 0) {
        font.SetPointSize(size);
        SetFont(font);
        if (OnZoom) OnZoom(this, size);
    }
    // consumed: the text does not scroll
}

void TAdvancedMemo::CopyOrCut(wxClipboardTextEvent& AEvent) {
    if (!OnCopyToClipboard) {
        AEvent.Skip();
        return;
    }
    std::string text;
    bool canCopy = true;
    OnCopyToClipboard(this, text, canCopy);
    if (!canCopy) return;  // refused: nothing copied, nothing cut
    if (text.empty()) {
        AEvent.Skip();
        return;
    }
    // The owner's text goes to the clipboard; the default handling would
    // overwrite it, so a cut removes the selection here.
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
        wxTheClipboard->Close();
    }
    if (AEvent.GetEventType() == wxEVT_TEXT_CUT && IsEditable()) {
        long from, to;
        GetSelection(&from, &to);
        if (from != to) Remove(from, to);
    }
}
