#include "framework/ScreenScale.h"

#include <wx/display.h>
#include <wx/gdicmn.h>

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

wxSize FitToScreen(const wxSize& AClient, const wxRect& AScreen) {
  const double ppi = ScreenPixelsPerInch();
  return wxSize(FitToScreenAt(AClient.x, AScreen.width, ppi), FitToScreenAt(AClient.y, AScreen.height, ppi));
}
