// A window manager's own notice of a window's place and size: one that
// names a size the window no longer has on the server (openbox sends such
// a notice on a raise while a resize is under way) does not shrink the
// window's layout; one that tells the truth still moves the window.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <string>
#include <vector>

#include "support/wx_test_util.h"

// Last: Xlib's macros (None, Bool) would rename what the headers above declare.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace {

// Sends the window the notice a window manager sends: a ConfigureNotify
// marked as sent by a client, its place in root coordinates.
void SendManagersNotice(GdkWindow* AWindow, int AX, int AY, int AWidth, int AHeight) {
  Display* display = GDK_WINDOW_XDISPLAY(AWindow);
  XEvent e{};
  e.xconfigure.type = ConfigureNotify;
  e.xconfigure.display = display;
  e.xconfigure.event = GDK_WINDOW_XID(AWindow);
  e.xconfigure.window = GDK_WINDOW_XID(AWindow);
  e.xconfigure.x = AX;
  e.xconfigure.y = AY;
  e.xconfigure.width = AWidth;
  e.xconfigure.height = AHeight;
  e.xconfigure.above = 0;
  e.xconfigure.override_redirect = False;
  XSendEvent(display, GDK_WINDOW_XID(AWindow), False, StructureNotifyMask, &e);
  XSync(display, False);
}

}  // namespace

TEST(StaleSizeNotice, TheWindowKeepsItsSizeAndTakesATruePlace) {
  struct TCase {
    std::string Name;
    bool Stale;  // the notice names a size the window does not have
  };
  const std::vector<TCase> cases = {{"a notice of an older size", true}, {"a notice of the size it has", false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "notice");
    auto* inside = new wxPanel(frame);
    frame->SetClientSize(420, 310);
    frame->Show();
    auto* widget = static_cast<GtkWidget*>(frame->GetHandle());
    ASSERT_TRUE(testutil::WaitFor("the window mapped", [&] { return gtk_widget_get_mapped(widget); }));
    ASSERT_TRUE(testutil::WaitFor("the window at its size", [&] { return inside->GetSize() == wxSize(420, 310); }));
    GdkWindow* window = gtk_widget_get_window(widget);
    const int width = gdk_window_get_width(window), height = gdk_window_get_height(window);
    const int x = c.Stale ? 0 : 37, y = c.Stale ? 0 : 29;
    SendManagersNotice(window, x, y, c.Stale ? width - 180 : width, c.Stale ? height - 120 : height);
    testutil::Settle();
    testutil::Pump(200);
    EXPECT_EQ(gdk_window_get_width(window), width);
    EXPECT_EQ(gdk_window_get_height(window), height);
    EXPECT_EQ(inside->GetSize(), wxSize(420, 310)) << "the window laid out at another size";
    if (!c.Stale) {
      int gx = -1, gy = -1;
      gdk_window_get_position(window, &gx, &gy);
      EXPECT_EQ(wxPoint(gx, gy), wxPoint(x, y)) << "a true notice's place was not taken";
    }
    frame->Destroy();
    testutil::Pump(50);
  }
}
