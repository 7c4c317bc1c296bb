// Drives a modal dialog from inside its own modal loop: once the dialog is
// on screen, runs the test's action (keys, clicks, screenshots) on it.
#pragma once
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/modalhook.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include <chrono>
#include <functional>
#include <string>

#include "support/wx_test_util.h"

class TModalDriver : public wxModalDialogHook {
public:
    // AAction runs while the dialog is shown; it must end the dialog.
    explicit TModalDriver(std::function<void(wxDialog*)> AAction) : FAction(std::move(AAction)) { Register(); }
    // Answers a dialog at once with AResult (it is never shown).
    explicit TModalDriver(int AResult) : FAnswer(AResult) { Register(); }
    ~TModalDriver() override { Unregister(); }

    int Entered = 0;
    wxDialog* Last = nullptr;

protected:
    int Enter(wxDialog* ADialog) override {
        ++Entered;
        Last = ADialog;
        if (FAnswer != wxID_NONE) return FAnswer;
        wxTheApp->CallAfter([this, ADialog] {
            const testing::AssertionResult shown =
                testutil::WaitFor("the dialog on screen", [ADialog] { return ADialog->IsShownOnScreen(); });
            EXPECT_TRUE(shown);
            if (shown) {
                // Drawn, and what showing it brought handled, before keys or
                // screenshots reach it.
                testutil::Settle();
                FAction(ADialog);
            }
            // A dialog the action left open would hang the test.
            wxTheApp->CallAfter([ADialog, this] {
                if (Last == ADialog && ADialog->IsModal()) {
                    ADD_FAILURE() << "the dialog was left open";
                    ADialog->EndModal(wxID_ABORT);
                }
            });
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override { Last = nullptr; }

private:
    std::function<void(wxDialog*)> FAction;
    int FAnswer = wxID_NONE;
};

namespace dlgtest {

// Real key presses through the X server, with the pointer over the dialog so
// that it has the keyboard.
// A window manager on a busy machine may give the keyboard to a new dialog
// a while after it shows: keys sent before would go elsewhere. Waits for it
// (not while a menu or drop-down holds the keyboard), without failing: the
// test's own check tells what the keys did.
inline void WaitUntilItHoldsTheKeyboard(wxDialog* ADialog) {
    auto* window = GTK_WINDOW(ADialog->GetHandle());
    if (gtk_grab_get_current()) return;
    (void)testutil::WaitFor("the dialog holding the keyboard", [window] { return gtk_window_is_active(window); },
                            std::chrono::milliseconds(3000) * testutil::TimeFactor());
}

inline void PressKey(wxDialog* ADialog, int AKey, int AModifiers = wxMOD_NONE) {
    wxUIActionSimulator sim;
    const wxRect r = ADialog->GetScreenRect();
    sim.MouseMove(r.x + r.width / 2, r.y + 5);
    testutil::Pump(50);
    WaitUntilItHoldsTheKeyboard(ADialog);
    sim.Char(AKey, AModifiers);
    testutil::Pump(100);
}

inline void TypeText(wxDialog* ADialog, const char* AText) {
    wxUIActionSimulator sim;
    const wxRect r = ADialog->GetScreenRect();
    sim.MouseMove(r.x + r.width / 2, r.y + 5);
    testutil::Pump(50);
    WaitUntilItHoldsTheKeyboard(ADialog);
    sim.Text(AText);
    testutil::Pump(100);
}

inline void ClickWindow(wxWindow* AWindow) {
    wxUIActionSimulator sim;
    const wxRect r = AWindow->GetScreenRect();
    sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
    testutil::Pump(50);
    sim.MouseClick();
    testutil::Pump(100);
}

template <class T>
T* FindChild(wxWindow* AParent, int AIndex = 0) {
    for (wxWindow* w : AParent->GetChildren())
        if (auto* t = dynamic_cast<T*>(w))
            if (AIndex-- == 0) return t;
    return nullptr;
}

}  // namespace dlgtest
