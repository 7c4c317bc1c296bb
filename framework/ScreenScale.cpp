#include "framework/ScreenScale.h"

#include <wx/display.h>
#include <wx/gdicmn.h>
#include <wx/toplevel.h>

#include <map>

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

// What each window asked to be fitted to, and the frame it was last fitted
// with.
struct TFitRequest {
  wxSize NeededClient;
  wxSize Frame;
};

std::map<const wxWindow*, TFitRequest>& FitRequests() {
  static std::map<const wxWindow*, TFitRequest> requests;
  return requests;
}

void FitNow(wxTopLevelWindow& AWindow) {
  auto found = FitRequests().find(&AWindow);
  if (found == FitRequests().end()) return;
  TFitRequest& request = found->second;
  if (AWindow.IsMaximized() || AWindow.IsFullScreen() || wxDisplay::GetCount() == 0) return;
  const wxRect frame = AWindow.GetRect();
  const wxSize border = AWindow.GetSize() - AWindow.GetClientSize();
  request.Frame = border;
  const wxSize least = AWindow.GetMinSize();
  const int neededWidth = request.NeededClient.x >= 0 ? request.NeededClient.x + border.x : std::max(0, least.x);
  const int neededHeight = request.NeededClient.y >= 0 ? request.NeededClient.y + border.y : std::max(0, least.y);
  const wxRect area = ScreenWorkArea(&AWindow);
  auto* widget = static_cast<GtkWidget*>(AWindow.GetHandle());
  const bool placed = widget && gtk_widget_get_mapped(widget);
  const TScreenRect fitted = FitFrameToWorkAreaAt({frame.x, frame.y, frame.width, frame.height}, neededWidth,
                                                  neededHeight, {area.x, area.y, area.width, area.height},
                                                  ScreenPixelsPerInch());
  if (fitted.Width != frame.width || fitted.Height != frame.height)
    AWindow.SetClientSize(fitted.Width - border.x, fitted.Height - border.y);
  // Before the window is mapped its place is the one the window manager
  // will choose: only its size counts then.
  if (placed && (fitted.X != frame.x || fitted.Y != frame.y)) AWindow.Move(fitted.X, fitted.Y);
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
    window->Bind(wxEVT_SIZE, [window](wxSizeEvent& AEvent) {
      AEvent.Skip();
      auto r = FitRequests().find(window);
      if (r == FitRequests().end() || window->GetSize() - window->GetClientSize() == r->second.Frame) return;
      r->second.Frame = window->GetSize() - window->GetClientSize();
      window->CallAfter([window] { FitNow(*window); });
    });
  }
  FitNow(AWindow);
}

void KeepWindowOnScreen(wxWindow& AWindow) {
  if (auto* top = dynamic_cast<wxTopLevelWindow*>(&AWindow)) FitToWorkArea(*top);
}

wxSize FitToScreen(const wxSize& AClient, const wxRect& AScreen) {
  const double ppi = ScreenPixelsPerInch();
  return wxSize(FitToScreenAt(AClient.x, AScreen.width, ppi), FitToScreenAt(AClient.y, AScreen.height, ppi));
}
