#include "controls/DateTimeEdit.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <ctime>

#include "core/QelBasic.h"
#include "core/QelCanvasText.h"

namespace {

TDateTime Now() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return StampToDateTime(stamp, 0);
}

}  // namespace

TDateTimeEdit::TDateTimeEdit(wxWindow* AParent, wxWindowID AId, const std::string& AShortDate,
                             const std::string& ALongTime)
    : wxTextCtrl(AParent, AId, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER) {
    std::string date = AShortDate, time = ALongTime;
    if (date.empty() || time.empty()) {
        std::string sysDate, sysTime;
        SystemDateTimePatterns(sysDate, sysTime);
        if (date.empty()) date = sysDate;
        if (time.empty()) time = sysTime;
    }
    FModel = std::make_unique<TDateTimeEditModel>(date, time, Now());
    SetToolTip(wxString::FromUTF8(FModel->DisplayFormat()));
    ShowValue();
    Bind(wxEVT_CHAR, &TDateTimeEdit::OnChar, this);
    Bind(wxEVT_KEY_DOWN, &TDateTimeEdit::OnKeyDown, this);
    Bind(wxEVT_TEXT_PASTE, &TDateTimeEdit::OnPaste, this);
    Bind(wxEVT_TEXT_CUT, [](wxClipboardTextEvent& e) { e.Skip(false); });
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) { TextChanged(); });
    Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { EditingDone(); });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        EditingDone();
        e.Skip();
    });
}

void TDateTimeEdit::ShowValue() { SetMaskedText(FModel->Text(), 0); }

void TDateTimeEdit::SetMaskedText(const std::string& AText, size_t ACaret) {
    // Only real changes of the text count as changes.
    if (GetValue().utf8_string() != AText) {
        ChangeValue(wxString::FromUTF8(AText));
        TextChanged();
    }
    SetInsertionPoint(CanvasTextCharCount(AText.substr(0, std::min(ACaret, AText.size()))));
}

void TDateTimeEdit::SetDateTime(TDateTime AValue) {
    if (FModel->SetDateTime(AValue)) ShowValue();
}

void TDateTimeEdit::SetDateTimeAsYYYYMMDDHHIISSStringWithoutSeparator(const std::string& AStamp) {
    if (FModel->SetStamp(AStamp)) ShowValue();
}

size_t TDateTimeEdit::Caret() const {
    return CanvasTextCharOffset(GetValue().utf8_string(), static_cast<int32_t>(GetInsertionPoint()));
}

void TDateTimeEdit::TextChanged() {
    FModel->ParseText(GetValue().utf8_string());
    SetToolTip(wxString::FromUTF8(FModel->DisplayFormat() + " " + FormatDateTimePattern("yyyy-mm-dd hh:nn:ss",
                                                                                          FModel->DateTime())));
    if (OnChange) OnChange(this);
}

void TDateTimeEdit::EditingDone() {
    const TDateTime before = FModel->DateTime();
    const std::string text = GetValue().utf8_string();
    FModel->ParseText(text);
    // An incomplete or impossible date is not left standing as if taken.
    if (!FModel->IsValidText(text)) ShowValue();
    if (FModel->DateTime() != before && OnDateTimeChange) OnDateTimeChange(this, FModel->DateTime());
    if (OnEditingDone) OnEditingDone(this);
}

void TDateTimeEdit::OnChar(wxKeyEvent& AEvent) {
    const int code = AEvent.GetKeyCode();
    if (AEvent.ControlDown() || AEvent.AltDown() || code == WXK_TAB || code == WXK_RETURN ||
        code == WXK_NUMPAD_ENTER || code == WXK_ESCAPE) {
        AEvent.Skip();
        return;
    }
    std::string text = GetValue().utf8_string();
    long from = 0, to = 0;
    GetSelection(&from, &to);
    size_t caret = Caret();
    const TEditMask& mask = FModel->Mask();
    if (from != to) {
        const size_t a = CanvasTextCharOffset(text, static_cast<int32_t>(from));
        const size_t b = CanvasTextCharOffset(text, static_cast<int32_t>(to));
        if (code == WXK_BACK || code == WXK_DELETE) {
            mask.ClearRange(text, a, b);
            SetMaskedText(text, a);
            return;
        }
        caret = a;
    }
    if (code == WXK_BACK) {
        mask.Backspace(text, caret);
        SetMaskedText(text, caret);
        return;
    }
    if (code == WXK_DELETE) {
        mask.Delete(text, caret);
        SetMaskedText(text, caret);
        return;
    }
    const wxChar ch = AEvent.GetUnicodeKey();
    if (ch == WXK_NONE) {
        AEvent.Skip();  // arrows, Home, End move the caret as usual
        return;
    }
    if (mask.TypeChar(text, caret, static_cast<char32_t>(ch))) SetMaskedText(text, caret);
    // Anything else is refused.
}

void TDateTimeEdit::OnKeyDown(wxKeyEvent& AEvent) {
    // Delete arrives here on GTK before any char event.
    if (AEvent.GetKeyCode() == WXK_DELETE || AEvent.GetKeyCode() == WXK_NUMPAD_DELETE) {
        wxKeyEvent e(AEvent);
        e.m_keyCode = WXK_DELETE;
        OnChar(e);
        return;
    }
    AEvent.Skip();
}

void TDateTimeEdit::OnPaste(wxClipboardTextEvent&) {
    std::string pasted;
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data)) pasted = data.GetText().utf8_string();
        wxTheClipboard->Close();
    }
    std::string text = GetValue().utf8_string();
    size_t caret = Caret();
    for (char c : pasted)
        if (c >= '0' && c <= '9') FModel->Mask().TypeChar(text, caret, static_cast<char32_t>(c));
    SetMaskedText(text, caret);
}
