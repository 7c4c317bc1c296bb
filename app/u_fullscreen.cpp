#include "app/u_fullscreen.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <gtk/gtk.h>
#include <gdk/gdkx.h>

#include "app/ProgSettings.h"
#include "app/ScreenshotHelper.h"
#include "framework/ModalFocus.h"

namespace {

constexpr TColor kSwatchBorder = 0xC8D0D5;

wxColour ToWx(TColor AColor) {
    const TRGBBytes c = ColorToRGB(AColor);
    return wxColour(c.R, c.G, c.B);
}

// The picking window's own swatch: a filled rectangle with a border. It has
// no mouse handlers, so moves and clicks over it do nothing.
class TPickSwatch : public wxWindow {
public:
    explicit TPickSwatch(wxWindow* AParent)
        : wxWindow(AParent, wxID_ANY, wxDefaultPosition, wxSize(10, 10), wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        SetCursor(wxCursor(wxCURSOR_CROSS));
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            dc.SetPen(wxPen(ToWx(kSwatchBorder)));
            dc.SetBrush(wxBrush(ToWx(Fill)));
            const wxSize size = GetClientSize();
            dc.DrawRectangle(0, 0, size.x, size.y);
        });
    }
    void SetFill(TColor AColor) {
        if (AColor == Fill) return;
        Fill = AColor;
        Refresh();
    }
    TColor Fill = 0xFFFFFF;
};

std::vector<wxRect> EveryMonitor() {
    std::vector<wxRect> monitors;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) monitors.push_back(wxDisplay(i).GetGeometry());
    return monitors;
}

// The desktop: around every monitor. Monitors of different sizes leave
// parts of it on none; the pointer never goes there.
wxRect DesktopOf(const std::vector<wxRect>& AMonitors) {
    wxRect r;
    for (const wxRect& m : AMonitors) r = r.IsEmpty() ? m : r.Union(m);
    return r;
}

}  // namespace

Tfullscreen::Tfullscreen(wxWindow* AOwner)
    : wxFrame(AOwner, wxID_ANY, "Tintlet", wxPoint(998, 248), wxSize(432, 229),
              wxBORDER_NONE | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR) {
    Monitors = EveryMonitor;
    FHost = dynamic_cast<TPickHost*>(AOwner);
    // Right to left would mirror the picture; it is a copy of the screen.
    SetLayoutDirection(wxLayout_LeftToRight);
    SetCursor(wxCursor(wxCURSOR_CROSS));
    bg = new wxWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    bg->SetBackgroundStyle(wxBG_STYLE_PAINT);
    bg->SetCursor(wxCursor(wxCURSOR_CROSS));
    farbfeld = new TPickSwatch(bg);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(bg, 1, wxEXPAND);
    SetSizer(sizer);

    bg->Bind(wxEVT_PAINT, &Tfullscreen::PaintBackground, this);
    bg->Bind(wxEVT_MOTION, [this](wxMouseEvent&) { FormMouseMove(bg); });
    bg->Bind(wxEVT_LEFT_DOWN, &Tfullscreen::MouseDown, this);
    bg->Bind(wxEVT_LEFT_UP, &Tfullscreen::MouseUp, this);
    Bind(wxEVT_CHAR_HOOK, &Tfullscreen::KeyDown, this);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& AEvent) {
        // The window lives as long as the program: closing only hides it.
        if (AEvent.CanVeto()) {
            AEvent.Veto();
            Show(false);
        } else {
            AEvent.Skip();
        }
    });
    FormCreate(this);
}

Tfullscreen::~Tfullscreen() = default;

void Tfullscreen::FormCreate(wxObject*) {
    monitorRect = DesktopOf(Monitors());
    if (!monitorRect.IsEmpty()) SetSize(monitorRect);
}

bool Tfullscreen::Show(bool AShow) {
    if (AShow && !IsShown()) {
        FOpener = ControlWithKeyboard(this);
        FormShow(this);
        const bool changed = wxFrame::Show(true);
        FormActivate(this);
        return changed;
    }
    if (!AShow && IsShown()) {
        const bool active = IsActive();
        const bool changed = wxFrame::Show(false);
        // Closed without a click: the rows must work again.
        if (FPickActive) EndPick();
        // Without a window manager no window would take the keyboard.
        if (active) HandKeyboardBack(FOpener.get());
        return changed;
    }
    return wxFrame::Show(AShow);
}

void Tfullscreen::FormShow(wxObject*) {
    // Every monitor, as they are now: the pointer may go to any of them.
    monitorRect = DesktopOf(Monitors());
    SetSize(monitorRect);
    Layout();
    // Read anew for every pick: the screen as it is now.
    FPixels = TakeScreenImage();
    FPicture = FPixels.IsOk() ? std::make_unique<wxBitmap>(FPixels) : nullptr;
    FPressed = false;
    FPickActive = true;
    if (FHost) FHost->PickStateChanged(true);
    if (FHost) {
        // bg's top-left corner is the monitor's.
        const wxRect swatch = FHost->PickSwatchScreenRect();
        farbfeld->SetSize(wxRect(swatch.GetPosition() - monitorRect.GetPosition(), swatch.GetSize()));
    }
    bg->Refresh();
}

void Tfullscreen::FormActivate(wxObject*) {
    Raise();
    // Full screen, above the panels, on one monitor; on several only where
    // the window manager can spread it over all of them, else a full-screen
    // window would shrink to one monitor: the window keeps its size over
    // the desktop then.
    if (GtkWidget* widget = GetHandle(); widget && GTK_IS_WINDOW(widget)) {
        GdkWindow* window = gtk_widget_get_window(widget);
        const bool several = Monitors().size() > 1;
        bool spread = !several;
        if (several && window) {
            gdk_window_set_fullscreen_mode(window, GDK_FULLSCREEN_ON_ALL_MONITORS);
            GdkScreen* screen = gdk_window_get_screen(window);
            spread = !GDK_IS_X11_SCREEN(screen) ||
                     gdk_x11_screen_supports_net_wm_hint(screen,
                                                         gdk_atom_intern_static_string("_NET_WM_FULLSCREEN_MONITORS"));
        }
        if (spread)
            gtk_window_fullscreen(GTK_WINDOW(widget));
        else
            gtk_window_unfullscreen(GTK_WINDOW(widget));
    }
    bg->SetFocus();
}

TColor Tfullscreen::PixelUnderPointer() const {
    // The picture holds the whole screen, so the pointer's screen position
    // is its position in the picture on every monitor.
    const wxPoint p = wxGetMousePosition();
    if (!FPixels.IsOk() || p.x < 0 || p.y < 0 || p.x >= FPixels.GetWidth() || p.y >= FPixels.GetHeight()) return 0;
    return RGBToColor({FPixels.GetRed(p.x, p.y), FPixels.GetGreen(p.x, p.y), FPixels.GetBlue(p.x, p.y)});
}

void Tfullscreen::FormMouseMove(wxObject*) {
    if (!FPickActive) return;
    const TColor color = PixelUnderPointer();
    if (FHost) FHost->PickColorRead(color);
    static_cast<TPickSwatch*>(farbfeld)->SetFill(color);
    if (FHost) FHost->PickAddColor(siAddMove, color);
}

void Tfullscreen::FormClick(wxObject*) {
    if (!FPickActive) return;
    const TColor color = PixelUnderPointer();
    static_cast<TPickSwatch*>(farbfeld)->SetFill(color);
    if (FHost) {
        FHost->PickColorRead(color);
        FHost->PickSetSwatch(color);
        FHost->PickAddColor(siAddRelease, color);
        FHost->PickSetColorAll(color);
    }
    EndPick();
    Show(false);
}

void Tfullscreen::EndPick() {
    FPickActive = false;
    FPressed = false;
    if (FHost) FHost->PickStateChanged(false);
    // The next pick takes a new picture.
    FPicture.reset();
    FPixels = wxImage();
}

wxRect Tfullscreen::SwatchRect() const { return farbfeld->GetRect(); }

TColor Tfullscreen::SwatchColor() const { return static_cast<const TPickSwatch*>(farbfeld)->Fill; }

void Tfullscreen::PaintBackground(wxPaintEvent&) {
    wxPaintDC dc(bg);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    // The part of the screen picture that lies under this monitor, unscaled.
    if (FPicture && FPicture->IsOk()) dc.DrawBitmap(*FPicture, -monitorRect.x, -monitorRect.y, false);
}

void Tfullscreen::MouseDown(wxMouseEvent& AEvent) {
    // A click is a press and a release on the picture; the release of the
    // press that opened the window belongs to the pick button.
    FPressed = true;
    AEvent.Skip();
}

void Tfullscreen::MouseUp(wxMouseEvent& AEvent) {
    AEvent.Skip();
    if (!FPressed) return;
    FPressed = false;
    FormClick(bg);
}

void Tfullscreen::KeyDown(wxKeyEvent& AEvent) {
    // Escape gives up the pick; the rows keep their colour.
    if (AEvent.GetKeyCode() == WXK_ESCAPE && IsShown()) {
        Show(false);
        return;
    }
    AEvent.Skip();
}
