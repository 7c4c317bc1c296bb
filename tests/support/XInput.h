// Real input for window tests: xdotool drives the X server, then the event
// loop runs so the program sees what arrived. Also the user folders of the
// toolkit's file dialogs, kept out of the real home.
#pragma once
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/window.h>

#include <cstdlib>
#include <string>

#include "support/TempDir.h"
#include "support/wx_test_util.h"

namespace testutil {

// xdotool with AArgs; fails the test when xdotool fails. What it sent has
// arrived and been handled before the pump.
inline void Xdo(const std::string& AArgs, int APumpMs = 150) {
    const std::string cmd = "xdotool " + AArgs;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    Settle();
    Pump(APumpMs);
}

// A left click AX pixels into the window from its left edge (its middle when
// AX < 0), halfway down; where GTK placed it, whatever its reading direction.
inline void Click(wxWindow* AWindow, int AX = -1, int APumpMs = 150) {
    // Read where the window manager has put the window, not where it was.
    Settle();
    const wxSize size = AWindow->GetSize();
    const wxPoint p = ScreenOrigin(AWindow) + wxPoint(AX >= 0 ? AX : size.x / 2, size.y / 2);
    Xdo("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) + " click 1", APumpMs);
}

// Types AKey through the X server and waits for it to reach AControl;
// a failure names the control that has the keyboard instead.
[[nodiscard]] inline testing::AssertionResult KeyReaches(wxWindow* AControl, const std::string& AKey) {
    int keys = 0;
    auto count = [&keys](wxKeyEvent& e) {
        ++keys;
        e.Skip();
    };
    AControl->Bind(wxEVT_KEY_DOWN, count);
    Xdo("key " + AKey);
    testing::AssertionResult reached = WaitFor("the key at the control that had the keyboard", [&] { return keys > 0; });
    AControl->Unbind(wxEVT_KEY_DOWN, count);
    if (!reached) {
        wxWindow* focus = wxWindow::FindFocus();
        reached << "; the keyboard is at " << (focus ? wxString(focus->GetClassInfo()->GetClassName()) : wxString("nothing"));
    }
    return reached;
}

// Types AKeys through the X server and waits for the menu command AId of
// the window AWindow, as its accelerator sends it; a failure names the
// control that has the keyboard instead.
[[nodiscard]] inline testing::AssertionResult AcceleratorReaches(wxWindow* AWindow, int AId, const std::string& AKeys) {
    int commands = 0;
    auto count = [&commands](wxCommandEvent& e) {
        ++commands;
        e.Skip();
    };
    AWindow->Bind(wxEVT_MENU, count, AId);
    Xdo("key " + AKeys);
    testing::AssertionResult reached = WaitFor("the window's command by its accelerator", [&] { return commands > 0; });
    AWindow->Unbind(wxEVT_MENU, count, AId);
    if (!reached) {
        wxWindow* focus = wxWindow::FindFocus();
        reached << "; the keyboard is at " << (focus ? wxString(focus->GetClassInfo()->GetClassName()) : wxString("nothing"));
    }
    return reached;
}

// A left click in the middle of a GTK widget (a tab label, a menu item),
// where GTK put it.
inline void ClickGtk(GtkWidget* AWidget, int APumpMs = 300) {
    Settle();
    GtkAllocation a{};
    gtk_widget_get_allocation(AWidget, &a);
    int ox = 0, oy = 0;
    gdk_window_get_origin(gtk_widget_get_window(AWidget), &ox, &oy);
    Xdo("mousemove " + std::to_string(ox + a.x + a.width / 2) + " " + std::to_string(oy + a.y + a.height / 2) +
            " click 1",
        APumpMs);
}

// The toolkit's file dialogs keep recent files and their own settings in the
// user's folders. A test binary that opens them makes one of these at
// namespace scope, so the folders are private before the toolkit starts, and
// settings stay in memory.
struct TPrivateUserFolders {
    explicit TPrivateUserFolders(const std::string& APrefix) : Dir(APrefix) {
        setenv("XDG_DATA_HOME", Dir.Path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", Dir.Path().c_str(), 1);
        setenv("XDG_CACHE_HOME", Dir.Path().c_str(), 1);
        setenv("GSETTINGS_BACKEND", "memory", 1);
    }
    TempDir Dir;
};

}  // namespace testutil
