// Reading the screen beside the raw X request it rests on, in one process,
// blocks of calls of both sides alternating: one XGetImage of the whole
// screen beside the program's whole-screen picture, one XGetImage of a single
// pixel beside the live sample. bench/pick.sh starts the X server on one core
// and this client on another, so that neither side meets the server in a
// different scheduling state than the other.
// Prints per round "row<TAB>peer<TAB>round<TAB>ours_s<TAB>peer_s", the
// seconds per call of each side.
// Usage: tool_pick ROUNDS
#include <wx/dcscreen.h>
#include <wx/wx.h>

#include <gdk/gdkx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "app/ScreenshotHelper.h"

namespace {

double SecondsPerCall(int ACalls, const std::function<void(int)>& ACall) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < ACalls; ++i) ACall(i);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / ACalls;
}

struct TCompare {
  const char* Row;
  const char* Peer;
  int Calls;
  std::function<void(int)> Ours, Raw;
};

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  int wxArgc = 1;
  char name[] = "tool_pick";
  char* wxArgv[] = {name, nullptr};
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(wxArgc, wxArgv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "no display\n");
    return 1;
  }
  GdkDisplay* display = gdk_display_get_default();
  if (!GDK_IS_X11_DISPLAY(display)) {
    std::fprintf(stderr, "not an X11 display\n");
    return 1;
  }
  Display* dpy = GDK_DISPLAY_XDISPLAY(display);
  const Window root = DefaultRootWindow(dpy);
  const unsigned width = static_cast<unsigned>(DisplayWidth(dpy, DefaultScreen(dpy)));
  const unsigned height = static_cast<unsigned>(DisplayHeight(dpy, DefaultScreen(dpy)));
  wxScreenDC screen;
  bool failed = false;
  auto raw = [&](int x, int y, unsigned w, unsigned h) {
    XImage* image = XGetImage(dpy, root, x, y, w, h, AllPlanes, ZPixmap);
    if (!image) failed = true;
    else XDestroyImage(image);
  };
  const TCompare compares[] = {
      {"whole screen", "XGetImage", 20, [&](int) { failed |= !TakeScreenshot(); },
       [&](int) { raw(0, 0, width, height); }},
      {"one pixel", "XGetImage 1x1", 2000,
       [&](int i) { volatile TColor c = ReadScreenPixel(&screen, wxPoint(i % 500, 200)); (void)c; },
       [&](int i) { raw(i % 500, 200, 1, 1); }},
  };
  // One untimed block of each: the server's first full read is slow.
  for (const TCompare& c : compares) {
    SecondsPerCall(c.Calls, c.Ours);
    SecondsPerCall(c.Calls, c.Raw);
  }
  for (int r = 0; r < rounds; ++r) {
    for (const TCompare& c : compares) {
      double ours, peer;
      if (r % 2) {
        peer = SecondsPerCall(c.Calls, c.Raw);
        ours = SecondsPerCall(c.Calls, c.Ours);
      } else {
        ours = SecondsPerCall(c.Calls, c.Ours);
        peer = SecondsPerCall(c.Calls, c.Raw);
      }
      std::printf("%s\t%s\t%d\t%.9f\t%.9f\n", c.Row, c.Peer, r, ours, peer);
    }
  }
  std::fflush(stdout);
  if (failed) std::fprintf(stderr, "the screen could not be read\n");
  wxEntryCleanup();
  return failed ? 1 : 0;
}
