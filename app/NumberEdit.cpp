#include "app/NumberEdit.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>

#include "controls/LineEdit.h"
#include "framework/ScreenScale.h"

namespace {

// At 96 dpi.
constexpr int kUpDownWidth = 11;

int UpDownWidth() { return ScaleFrom96(kUpDownWidth); }

}  // namespace

void MakeEntryCompact(wxTextCtrl* AText) {
    static GtkCssProvider* provider = [] {
        GtkCssProvider* p = gtk_css_provider_new();
        gtk_css_provider_load_from_data(p,
                                        "entry.tintlet-number { min-width: 0; min-height: 0; padding: 1px 2px; }\n",
                                        -1, nullptr);
        gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(p),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        return p;
    }();
    (void)provider;
    auto* w = static_cast<GtkWidget*>(AText->GetHandle());
    if (!w || !GTK_IS_ENTRY(w)) return;
    gtk_style_context_add_class(gtk_widget_get_style_context(w), "tintlet-number");
    gtk_entry_set_width_chars(GTK_ENTRY(w), 1);
    AText->SetMinSize(ScaleFrom96(wxSize(10, -1)));
    AText->InvalidateBestSize();
}

int EntryFrameWidth(wxTextCtrl* AText) {
    // Border and padding of the entry's style, left and right.
    auto* w = static_cast<GtkWidget*>(AText->GetHandle());
    if (!w || !GTK_IS_ENTRY(w)) return 6;
    GtkStyleContext* style = gtk_widget_get_style_context(w);
    const GtkStateFlags state = gtk_style_context_get_state(style);
    GtkBorder padding{}, border{};
    gtk_style_context_get_padding(style, state, &padding);
    gtk_style_context_get_border(style, state, &border);
    return padding.left + padding.right + border.left + border.right;
}

namespace {

// Two small arrows, one above the other. Never takes the focus: Tab goes
// from field to field. Held down, it repeats.
class TUpDownButton : public wxWindow {
public:
    explicit TUpDownButton(TNumberEdit* AOwner)
        : wxWindow(AOwner, wxID_ANY, wxDefaultPosition, wxSize(UpDownWidth(), -1), wxBORDER_NONE),
          FOwner(AOwner),
          FRepeat(this) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        SetMinSize(wxSize(UpDownWidth(), ScaleFrom96(10)));
        Bind(wxEVT_PAINT, &TUpDownButton::Paint, this);
        Bind(wxEVT_LEFT_DOWN, &TUpDownButton::Down, this);
        Bind(wxEVT_LEFT_DCLICK, &TUpDownButton::Down, this);
        Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) { Release(); });
        Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { Release(); });
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            FOwner->Step(FDirection);
            FRepeat.Start(50);
        });
    }
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

private:
    void Paint(wxPaintEvent&) {
        wxPaintDC dc(this);
        const wxSize sz = GetClientSize();
        const bool enabled = IsEnabled();
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
        dc.DrawRectangle(0, 0, sz.x, sz.y);
        dc.DrawLine(1, sz.y / 2, sz.x - 1, sz.y / 2);
        const wxColour arrow = wxSystemSettings::GetColour(enabled ? wxSYS_COLOUR_BTNTEXT : wxSYS_COLOUR_GRAYTEXT);
        dc.SetBrush(wxBrush(arrow));
        dc.SetPen(wxPen(arrow));
        const int cx = sz.x / 2, up = sz.y / 4, down = sz.y - sz.y / 4;
        const int half = ScaleFrom96(3), rise = ScaleFrom96(2), tip = ScaleFrom96(1);
        const wxPoint upArrow[] = {{cx - half, up + rise}, {cx + half, up + rise}, {cx, up - tip}};
        const wxPoint downArrow[] = {{cx - half, down - rise}, {cx + half, down - rise}, {cx, down + tip}};
        dc.DrawPolygon(3, upArrow);
        dc.DrawPolygon(3, downArrow);
    }
    void Down(wxMouseEvent& AEvent) {
        if (!IsEnabled()) return;
        FDirection = AEvent.GetY() < GetClientSize().y / 2 ? 1 : -1;
        if (!HasCapture()) CaptureMouse();
        FOwner->Step(FDirection);
        FRepeat.StartOnce(400);
    }
    void Release() {
        FRepeat.Stop();
        if (HasCapture()) ReleaseMouse();
    }
    TNumberEdit* FOwner;
    wxTimer FRepeat;
    int FDirection = 1;
};

}  // namespace

TNumberEdit::TNumberEdit(wxWindow* AParent, double AMin, double AMax, bool AWhole)
    : wxPanel(AParent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE),
      FModel(AMin, AMax, AWhole),
      FValue(AMin) {
    FText = new TLineEdit(this, wxID_ANY, wxString::FromUTF8(FModel.Format(FValue)), wxDefaultPosition,
                           wxDefaultSize, wxTE_PROCESS_ENTER);
    MakeEntryCompact(FText);
    FUpDown = new TUpDownButton(this);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(FText, 1, wxEXPAND);
    sizer->Add(FUpDown, 0, wxEXPAND);
    SetSizer(sizer);
    FText->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& AEvent) {
        switch (AEvent.GetKeyCode()) {
            case WXK_UP: Step(1); return;
            case WXK_DOWN: Step(-1); return;
            case WXK_PAGEUP: Step(10); return;
            case WXK_PAGEDOWN: Step(-10); return;
            default: AEvent.Skip();
        }
    });
    // GTK's entry does not take scroll events: over the text they reach the
    // panel, over the button the button. Either handles them, so one notch
    // never steps twice.
    Bind(wxEVT_MOUSEWHEEL, &TNumberEdit::Wheel, this);
    FText->Bind(wxEVT_MOUSEWHEEL, &TNumberEdit::Wheel, this);
    FUpDown->Bind(wxEVT_MOUSEWHEEL, &TNumberEdit::Wheel, this);
    // Every text that reads becomes the value the field falls back to.
    FText->Bind(wxEVT_TEXT, [this](wxCommandEvent& AEvent) {
        AEvent.Skip();
        const std::string text = FText->GetValue().utf8_string();
        double v = 0;
        if (FModel.Read(text, v)) FValue = FModel.ValueOf(text, FValue);
    });
    FText->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { Commit(); });
    FText->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& AEvent) {
        AEvent.Skip();
        Commit();
    });
}

void TNumberEdit::Wheel(wxMouseEvent& AEvent) {
    if (AEvent.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || !IsEnabled()) return AEvent.Skip();
    const int delta = AEvent.GetWheelDelta() > 0 ? AEvent.GetWheelDelta() : 120;
    FWheelRest += AEvent.GetWheelRotation();
    const int steps = FWheelRest / delta;
    FWheelRest -= steps * delta;
    if (steps != 0) Step(steps);
}

void TNumberEdit::Commit() {
    const std::string text = FText->GetValue().utf8_string();
    double v = 0;
    if (FModel.Read(text, v)) FValue = FModel.ValueOf(text, FValue);
    const wxString shown = wxString::FromUTF8(FModel.Format(FValue));
    if (shown != FText->GetValue()) FText->SetValue(shown);
}

double TNumberEdit::GetValue() const { return FModel.ValueOf(FText->GetValue().utf8_string(), FValue); }

wxString TNumberEdit::GetTextValue() const { return FText->GetValue(); }

void TNumberEdit::SetValue(double AValue) {
    FValue = FModel.Clamp(AValue);
    const wxString shown = wxString::FromUTF8(FModel.Format(FValue));
    if (shown != FText->GetValue()) FText->ChangeValue(shown);
}

void TNumberEdit::SetDigits(int32_t ADigits) {
    if (ADigits == FModel.Digits()) return;
    // The exact value, not the one rounded to the old decimals.
    FValue = GetValue();
    FModel.SetDigits(ADigits);
    SetValue(FValue);
}

int TNumberEdit::TextRoom() const {
    auto* w = static_cast<GtkWidget*>(FText->GetHandle());
    if (!w || !GTK_IS_ENTRY(w) || !gtk_widget_get_realized(w)) return FText->GetClientSize().x;
    GdkRectangle area{};
    gtk_entry_get_text_area(GTK_ENTRY(w), &area);
    return area.width;
}

int TNumberEdit::ReadableWidth() const {
    const wxString widest = wxString::FromUTF8(FModel.WidestText()) + "0";  // and the caret
    return FText->GetTextExtent(widest).x + EntryFrameWidth(FText) + UpDownWidth();
}

void TNumberEdit::SetIncrement(double AValue) { FModel.SetIncrement(AValue); }

void TNumberEdit::Step(int ASteps) {
    FValue = FModel.Stepped(FText->GetValue().utf8_string(), FValue, ASteps);
    const wxString shown = wxString::FromUTF8(FModel.Format(FValue));
    // A change event as if typed: the row takes the new value over.
    if (shown != FText->GetValue()) FText->SetValue(shown);
}
