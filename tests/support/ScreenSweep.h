// Checks of the sweep over screens: a top-level window's whole frame, as the
// window manager shows it, inside the work area of its monitor wherever its
// least size fits there, and the same size each time it is opened the same
// way. The test command runs the sweep once per screen size and resolution
// (TINTLET_SCREEN_SWEEP set), under openbox; elsewhere the cases skip.
#pragma once
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <string>

#include "framework/ScreenScale.h"
#include "support/wx_test_util.h"

namespace testutil {

inline bool ScreenSweepRuns() { return std::getenv("TINTLET_SCREEN_SWEEP") != nullptr; }

// The frame the window manager drew around the window, in screen pixels
// (the window alone where none did).
inline wxRect FrameOnScreen(wxTopLevelWindow* AWindow) {
  auto* widget = static_cast<GtkWidget*>(AWindow->GetHandle());
  GdkWindow* gdk = widget ? gtk_widget_get_window(widget) : nullptr;
  if (!gdk) return AWindow->GetRect();
  GdkRectangle r{};
  gdk_window_get_frame_extents(gdk, &r);
  return wxRect(r.x, r.y, r.width, r.height);
}

// The least the frame can be made: the window's least size or what GTK
// needs for its contents, whichever is more, with the frame around it.
inline wxSize LeastFrame(wxTopLevelWindow* AWindow) {
  const wxRect frame = FrameOnScreen(AWindow);
  auto* widget = static_cast<GtkWidget*>(AWindow->GetHandle());
  int width = 0, height = 0;
  if (GdkWindow* gdk = widget ? gtk_widget_get_window(widget) : nullptr) {
    width = gdk_window_get_width(gdk);
    height = gdk_window_get_height(gdk);
  }
  const wxSize around(frame.width - width, frame.height - height);
  GtkRequisition least{};
  if (widget) gtk_widget_get_preferred_size(widget, &least, nullptr);
  const wxSize own = AWindow->GetMinSize();
  return wxSize(std::max(own.x, least.width + around.x), std::max(own.y, least.height + around.y));
}

// The frame inside the work area, once the window manager has framed the
// window and the window has fitted itself to that frame.
inline void ExpectFrameInWorkArea(wxTopLevelWindow* AWindow, const std::string& AWhere) {
  const wxRect area = ScreenWorkArea(AWindow);
  const wxSize least = LeastFrame(AWindow);
  if (least.x > area.width || least.y > area.height) return;  // nothing could make it fit
  const bool inside =
      WaitFor(AWhere + ": the frame inside the work area", [&] { return area.Contains(FrameOnScreen(AWindow)); },
              std::chrono::milliseconds(3000) * TimeFactor());
  const wxRect r = FrameOnScreen(AWindow);
  EXPECT_TRUE(inside) << AWhere << ": the frame is " << r.width << "x" << r.height << " at " << r.x << "," << r.y
                      << ", the work area " << area.width << "x" << area.height << " at " << area.x << ","
                      << area.y << ", the least frame " << least.x << "x" << least.y;
}

// The sizes each window had at its first opening, by a name of the window
// and the way it was opened: a later opening the same way has the same.
class TSizesSeen {
 public:
  void Expect(wxTopLevelWindow* AWindow, const std::string& AWhere) {
    const wxSize size = AWindow->GetSize();
    auto [seen, first] = FSizes.try_emplace(AWhere, size);
    if (!first) {
      EXPECT_EQ(size, seen->second) << AWhere << ": " << size.x << "x" << size.y << " now, " << seen->second.x << "x"
                                    << seen->second.y << " when first opened";
    }
  }

 private:
  std::map<std::string, wxSize> FSizes;
};

}  // namespace testutil
