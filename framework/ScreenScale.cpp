#include "framework/ScreenScale.h"

#include <wx/display.h>
#include <wx/eventfilter.h>
#include <wx/gdicmn.h>
#include <wx/app.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <map>
#include <vector>

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

double ScreenPixelsPerInch() {
  GdkScreen* screen = gdk_screen_get_default();
  const double ppi = screen ? gdk_screen_get_resolution(screen) : -1.0;
  return ppi > 0 ? ppi : 96.0;
}

int32_t ScaleFrom96(int32_t APixels) { return ScaleFrom96At(APixels, ScreenPixelsPerInch()); }

wxSize ScaleFrom96(const wxSize& ASize) {
  const double ppi = ScreenPixelsPerInch();
  return wxSize(ASize.x < 0 ? ASize.x : ScaleFrom96At(ASize.x, ppi), ASize.y < 0 ? ASize.y : ScaleFrom96At(ASize.y, ppi));
}

namespace {
wxRect WorkAreaOf(int AIndex) {
  return wxDisplay(AIndex == wxNOT_FOUND ? 0u : static_cast<unsigned>(AIndex)).GetClientArea();
}
}  // namespace

wxRect ScreenWorkArea(const wxWindow* AWindow) {
  return WorkAreaOf(AWindow ? wxDisplay::GetFromWindow(AWindow) : wxNOT_FOUND);
}

wxRect ScreenWorkArea(const wxPoint& AAt) { return WorkAreaOf(wxDisplay::GetFromPoint(AAt)); }


namespace {

// What each window asked to be fitted to, the frame it was last fitted
// with, and whether it is still opening: not yet fitted since it was last
// mapped, so that it belongs on its opener's monitor.
struct TFitRequest {
  wxSize NeededClient;
  wxSize Frame;
  wxSize Outer;
  bool Opening = true;
};

std::map<const wxWindow*, TFitRequest>& FitRequests() {
  static std::map<const wxWindow*, TFitRequest> requests;
  return requests;
}

TScreenRect ToScreenRect(const wxRect& ARect) { return {ARect.x, ARect.y, ARect.width, ARect.height}; }

// The shown top-level window that opened AWindow: its parent's, else (a
// window made without a parent) the active one, else the program's main
// window; none for the main window itself.
const wxWindow* OpenerOf(const wxTopLevelWindow& AWindow) {
  auto usable = [&AWindow](const wxWindow* AOther) -> const wxWindow* {
    const wxWindow* top = AOther ? wxGetTopLevelParent(const_cast<wxWindow*>(AOther)) : nullptr;
    return top && top != &AWindow && top->IsShown() && !top->IsBeingDeleted() ? top : nullptr;
  };
  if (AWindow.GetParent()) return usable(AWindow.GetParent());
  if (const wxWindow* active = usable(wxGetActiveWindow())) return active;
  return usable(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
}

void FitNow(wxTopLevelWindow& AWindow) {
  auto found = FitRequests().find(&AWindow);
  if (found == FitRequests().end()) return;
  TFitRequest& request = found->second;
  if (AWindow.IsMaximized() || AWindow.IsFullScreen() || wxDisplay::GetCount() == 0) return;
  const wxRect frame = AWindow.GetRect();
  const wxSize border = AWindow.GetSize() - AWindow.GetClientSize();
  request.Frame = border;
  request.Outer = AWindow.GetSize();
  const wxSize least = AWindow.GetMinSize();
  const int neededWidth = request.NeededClient.x >= 0 ? request.NeededClient.x + border.x : std::max(0, least.x);
  const int neededHeight = request.NeededClient.y >= 0 ? request.NeededClient.y + border.y : std::max(0, least.y);
  std::vector<TScreenRect> areas;
  for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) areas.push_back(ToScreenRect(wxDisplay(i).GetClientArea()));
  const wxWindow* opener = OpenerOf(AWindow);
  const TScreenRect openerFrame = opener ? ToScreenRect(opener->GetScreenRect()) : TScreenRect{};
  auto* widget = static_cast<GtkWidget*>(AWindow.GetHandle());
  const bool placed = widget && gtk_widget_get_mapped(widget);
  // A window manager may tell a stand-in size at the map (a client area of
  // a pixel or two) before the window's own: the fit waits for that, which
  // comes as a size event while the window still counts as opening.
  const wxSize client = AWindow.GetClientSize();
  if (placed && (client.x < 4 || client.y < 4)) return;
  const TFramePlacement fitted =
      FitFrameToWorkAreaAt(ToScreenRect(frame), neededWidth, neededHeight, areas, opener ? &openerFrame : nullptr,
                           request.Opening, ScreenPixelsPerInch());
  if (placed) request.Opening = false;
  const TScreenRect& f = fitted.Frame;
  if (f.Width != frame.width || f.Height != frame.height) AWindow.SetClientSize(f.Width - border.x, f.Height - border.y);
  // Before the window is mapped its place is the one the window manager
  // will choose: only its size counts then, unless it belongs on another
  // monitor. GTK is told that place itself, as wxGTK skips a move to where
  // it believes a window not yet shown to be.
  if (f.X == frame.x && f.Y == frame.y) return;
  if (placed) {
    AWindow.Move(f.X, f.Y);
  } else if (fitted.Moved) {
    AWindow.Move(f.X, f.Y);
    if (widget && GTK_IS_WINDOW(widget)) gtk_window_move(GTK_WINDOW(widget), f.X, f.Y);
  }
}

}  // namespace

void FitToWorkArea(wxTopLevelWindow& AWindow) { FitToWorkArea(AWindow, wxDefaultSize); }

void FitToWorkArea(wxTopLevelWindow& AWindow, const wxSize& ANeededClient) {
  auto [request, added] = FitRequests().try_emplace(&AWindow);
  request->second.NeededClient = ANeededClient;
  if (added) {
    wxTopLevelWindow* window = &AWindow;
    window->Bind(wxEVT_DESTROY, [window](wxWindowDestroyEvent& AEvent) {
      AEvent.Skip();
      if (AEvent.GetEventObject() == window) FitRequests().erase(window);
    });
    // Mapped, the window has its place; the window manager's frame comes
    // then or later, as a change of the window's size around the same
    // client size.
    if (auto* widget = static_cast<GtkWidget*>(window->GetHandle()))
      g_signal_connect(widget, "map-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer AWindow) -> gboolean {
                         auto* w = static_cast<wxTopLevelWindow*>(AWindow);
                         w->CallAfter([w] { FitNow(*w); });
                         return FALSE;
                       }),
                       window);
    // Shown again later, it opens anew from wherever its opener is then.
    if (auto* widget = static_cast<GtkWidget*>(window->GetHandle()))
      g_signal_connect(widget, "unmap-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer AWindow) -> gboolean {
                         auto r = FitRequests().find(static_cast<wxTopLevelWindow*>(AWindow));
                         if (r != FitRequests().end()) r->second.Opening = true;
                         return FALSE;
                       }),
                       window);
    // The frame changed, or the window is mapped but not yet fitted (its
    // own size after a stand-in one): fitted again.
    window->Bind(wxEVT_SIZE, [window](wxSizeEvent& AEvent) {
      AEvent.Skip();
      auto r = FitRequests().find(window);
      if (r == FitRequests().end()) return;
      const wxSize frame = window->GetSize() - window->GetClientSize();
      auto* widget = static_cast<GtkWidget*>(window->GetHandle());
      // The toolkit may guess a frame too small until a window manager
      // tells it (as after another window closed), and on learning it at
      // the first show keeps the outer size, taking the frame from the
      // client area. A window that cannot be resized is as large as its
      // content: it gets back what its layout needs of the client area it
      // had, before it is ever laid out or drawn squeezed.
      if (!window->HasFlag(wxRESIZE_BORDER) && widget && !gtk_widget_get_mapped(widget) && window->IsShown() &&
          frame != r->second.Frame && window->GetSize() == r->second.Outer) {
        const wxSize had = r->second.Outer - r->second.Frame, now = window->GetClientSize();
        wxSize needed = window->GetSizer() ? window->GetSizer()->GetMinSize() : had;
        needed.DecTo(had);
        needed.IncTo(now);
        r->second.Frame = frame;
        r->second.Outer = needed + frame;
        if (needed != now) {
          AEvent.Skip(false);
          window->SetClientSize(needed);
          return;
        }
      }
      if (frame == r->second.Frame) r->second.Outer = window->GetSize();
      const bool unfitted = r->second.Opening && widget && gtk_widget_get_mapped(widget);
      if (frame == r->second.Frame && !unfitted) return;
      r->second.Frame = frame;
      window->CallAfter([window] { FitNow(*window); });
    });
  }
  FitNow(AWindow);
}

void SetLeastSize(wxTopLevelWindow& AWindow, const wxSize& ALeast) {
  // Grown by its client size: before the window is shown its outer size
  // stands on a guess of the window manager's frame.
  const wxSize client = AWindow.GetClientSize();
  const wxSize leastClient = ALeast - (AWindow.GetSize() - client);
  const wxSize grown(ALeast.x < 0 ? client.x : std::max(client.x, leastClient.x),
                     ALeast.y < 0 ? client.y : std::max(client.y, leastClient.y));
  if (grown != client) AWindow.SetClientSize(grown);
  if (AWindow.GetMinSize() == ALeast) return;
  auto* widget = static_cast<GtkWidget*>(AWindow.GetHandle());
  GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
  if (window && AWindow.m_wxwindow && gtk_widget_get_visible(widget)) {
    // The toolkit sends the least size before the resize, both at its next
    // layout: the resize goes out now, at the size the toolkit will ask
    // for (the client size and what the window holds beside it, a menu bar).
    GtkAllocation whole{}, inside{};
    gtk_widget_get_allocation(widget, &whole);
    gtk_widget_get_allocation(AWindow.m_wxwindow, &inside);
    const wxSize asked = AWindow.GetClientSize() + wxSize(whole.width - inside.width, whole.height - inside.height);
    if (asked.x > gdk_window_get_width(window) || asked.y > gdk_window_get_height(window))
      gdk_window_resize(window, std::max(asked.x, gdk_window_get_width(window)),
                        std::max(asked.y, gdk_window_get_height(window)));
  }
  AWindow.SetMinSize(ALeast);
}

namespace {

// A window manager tells a window its size by a notice of its own as well
// as the server's, and may send one that was true before a resize the
// server has since carried out (openbox does on a raise or activation
// while a resize is under way). The toolkit takes any notice for the
// window's size and the answer to its request, and lays the window out at
// the stale size, where it stays, part of the window unused. Such a notice
// is given the window's size on the server before the toolkit reads it: it
// still answers a request, as the toolkit counts them, and tells the truth.
GdkFilterReturn MendStaleSizeNotice(GdkXEvent* AXEvent, GdkEvent*, gpointer AWindow) {
  XEvent* e = static_cast<XEvent*>(AXEvent);
  if (e->type != ConfigureNotify || !e->xconfigure.send_event) return GDK_FILTER_CONTINUE;
  auto* window = static_cast<GdkWindow*>(AWindow);
  if (e->xconfigure.window != GDK_WINDOW_XID(window)) return GDK_FILTER_CONTINUE;
  GdkDisplay* display = gdk_window_get_display(window);
  ::Window root = 0;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  gdk_x11_display_error_trap_push(display);
  const Status known = XGetGeometry(GDK_DISPLAY_XDISPLAY(display), e->xconfigure.window, &root, &x, &y, &width,
                                    &height, &border, &depth);
  gdk_x11_display_error_trap_pop_ignored(display);
  if (known) {
    e->xconfigure.width = static_cast<int>(width);
    e->xconfigure.height = static_cast<int>(height);
  }
  return GDK_FILTER_CONTINUE;
}

void HoldToTheServersSize(wxTopLevelWindow& AWindow) {
  auto* widget = static_cast<GtkWidget*>(AWindow.GetHandle());
  GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
  if (!window || !GDK_IS_X11_WINDOW(window) || g_object_get_data(G_OBJECT(window), "tintlet-stale-size")) return;
  g_object_set_data(G_OBJECT(window), "tintlet-stale-size", window);
  gdk_window_add_filter(window, MendStaleSizeNotice, window);
}

// Windows with a title bar only: a window without one (a picking cover, a
// pop-up) is placed by its program over the screen on purpose.
class TFitEveryTopLevel : public wxEventFilter {
 public:
  int FilterEvent(wxEvent& AEvent) override {
    if (AEvent.GetEventType() == wxEVT_SHOW && static_cast<wxShowEvent&>(AEvent).IsShown())
      if (auto* top = dynamic_cast<wxTopLevelWindow*>(AEvent.GetEventObject()); top && !top->IsBeingDeleted())
        HoldToTheServersSize(*top);
    if (AEvent.GetEventType() == wxEVT_SHOW && static_cast<wxShowEvent&>(AEvent).IsShown())
      if (auto* top = dynamic_cast<wxTopLevelWindow*>(AEvent.GetEventObject());
          top && !top->IsBeingDeleted() && top->HasFlag(wxCAPTION) && !top->IsFullScreen())
        // After the show's own handlers: a window that fits itself with
        // what it needs asks for that there, and keeps it.
        top->CallAfter([top] {
          if (FitRequests().count(top) == 0 && !top->IsBeingDeleted() && !top->IsFullScreen()) FitToWorkArea(*top);
        });
    return Event_Skip;
  }
};

}  // namespace

void FitEveryTopLevelWindow() {
  // Kept for the whole run: the toolkit's filter list refers to it until the end.
  static TFitEveryTopLevel* filter = nullptr;
  if (filter) return;
  filter = new TFitEveryTopLevel;
  wxEvtHandler::AddFilter(filter);
}

void KeepWindowOnScreen(wxWindow& AWindow) {
  if (auto* top = dynamic_cast<wxTopLevelWindow*>(&AWindow)) FitToWorkArea(*top);
}

wxSize FitToScreen(const wxSize& AClient, const wxRect& AScreen) {
  const double ppi = ScreenPixelsPerInch();
  return wxSize(FitToScreenAt(AClient.x, AScreen.width, ppi), FitToScreenAt(AClient.y, AScreen.height, ppi));
}
