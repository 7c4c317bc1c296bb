// Helpers for window tests: pump the event loop, take screenshots, watch
// what GTK complains about.
#pragma once
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/wx.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace testutil {

// Process pending events for about `ms` milliseconds.
inline void Pump(int ms = 50) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        wxTheApp->ProcessPendingEvents();
        while (wxTheApp->Pending()) wxTheApp->Dispatch();
        wxMilliSleep(5);
    } while (std::chrono::steady_clock::now() < end);
}

// Limits of waits grow by TINTLET_TIME_FACTOR (a whole number, default 1).
inline int TimeFactor() {
    const char* f = std::getenv("TINTLET_TIME_FACTOR");
    const int n = f ? std::atoi(f) : 1;
    return n > 1 ? n : 1;
}

// Pump until cond() holds or the time runs out; returns cond(). The limit
// only stops a test that would hang: a busy machine may take many times the
// usual time, so it is never less than 30 s.
inline bool PumpUntil(const std::function<bool()>& cond, int ms = 3000) {
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(ms, 30000)) * TimeFactor();
    while (!cond() && std::chrono::steady_clock::now() < end) Pump(10);
    return cond();
}

// How long a wait may take before it is taken as hung: long enough for a
// machine busy with other work, short of any test's own time limit.
inline std::chrono::milliseconds WaitLimit() { return std::chrono::milliseconds(30000) * TimeFactor(); }

// Pumps events until ACondition holds. When ALimit passes first, the result
// is a failure that names what was waited for; the caller stops
// (ASSERT_TRUE) or goes on (EXPECT_TRUE), and closes what it opened.
[[nodiscard]] inline testing::AssertionResult WaitFor(const std::string& AWhat,
                                                      const std::function<bool()>& ACondition,
                                                      std::chrono::milliseconds ALimit = WaitLimit()) {
    const auto start = std::chrono::steady_clock::now();
    while (!ACondition()) {
        if (std::chrono::steady_clock::now() - start >= ALimit) {
            const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - start);
            return testing::AssertionFailure() << "waited " << waited.count() << " ms for " << AWhat;
        }
        Pump(10);
    }
    return testing::AssertionSuccess();
}

// Waits until the top-level window AWindow, closed or destroyed, is deleted
// (wx deletes it once idle), so that nothing of it is left for the next step.
[[nodiscard]] inline testing::AssertionResult WaitForGone(const wxWindow* AWindow, const std::string& AWhat) {
    return WaitFor(AWhat + " to be gone", [AWindow] {
        wxTheApp->ProcessIdle();
        return std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), AWindow) == wxTopLevelWindows.end();
    });
}

// Waits until every top-level window but AMain has closed, then, under a
// window manager (AManaged), until it has given AMain the keyboard again:
// a key typed before that reaches no window of the program at all.
[[nodiscard]] inline testing::AssertionResult WaitForOnlyWindow(wxWindow* AMain, bool AManaged) {
    testing::AssertionResult closed = WaitFor("every window but the main one closed", [AMain] {
        for (wxWindow* top : wxTopLevelWindows)
            if (top != AMain && top->IsShownOnScreen()) return false;
        return true;
    });
    if (!closed || !AManaged) return closed;
    return WaitFor("the main window active", [AMain] { return gtk_window_is_active(GTK_WINDOW(AMain->GetHandle())); });
}

// The key a menu label marks ('&' before it, "&&" the sign), lower case;
// 0 for none.
inline gunichar AccessKeyOf(const wxString& ALabel) {
    const std::string label = ALabel.BeforeFirst('\t').utf8_string();
    for (size_t i = 0; i + 1 < label.size(); ++i) {
        if (label[i] != '&') continue;
        if (label[i + 1] == '&') {
            ++i;
            continue;
        }
        return g_unichar_tolower(g_utf8_get_char(label.data() + i + 1));
    }
    return 0;
}

// Waits until every call queued so far (CallAfter) has run, then gives wx
// its idle pass, where it deletes the windows closed meanwhile: what those
// calls would say or close has been said or closed by then.
[[nodiscard]] inline testing::AssertionResult WaitForQueuedCalls(const std::string& AWhat) {
    auto ran = std::make_shared<bool>(false);
    wxTheApp->CallAfter([ran] { *ran = true; });
    testing::AssertionResult r = WaitFor(AWhat, [ran] { return *ran; });
    wxTheApp->ProcessIdle();
    return r;
}

// Waits until the top-level window ATop is ASize and GTK has laid its client
// area out at that size (wx takes a new size at once, GTK some time later).
[[nodiscard]] inline testing::AssertionResult WaitForSize(wxWindow* ATop, const wxSize& ASize,
                                                          const std::string& AWhat) {
    GtkAllocation a{};
    testing::AssertionResult r = WaitFor(AWhat + " at " + std::to_string(ASize.x) + "x" + std::to_string(ASize.y), [&] {
        gtk_widget_get_allocation(ATop->m_wxwindow, &a);
        return ATop->GetSize() == ASize && wxSize(a.width, a.height) == ATop->GetClientSize();
    });
    if (!r)
        r << ": it is " << ATop->GetSize().x << "x" << ATop->GetSize().y << ", its client area "
          << ATop->GetClientSize().x << "x" << ATop->GetClientSize().y << " and " << a.width << "x" << a.height
          << " by GTK";
    return r;
}

// The modal dialogs now open, newest last.
inline std::vector<wxDialog*> ModalDialogs() {
    std::vector<wxDialog*> out;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal()) out.push_back(d);
    return out;
}

// Runs ASteps inside the modal loop that AOpen starts (a dialog's
// ShowModal), as the user would act on the dialog. However the steps end,
// a failed assertion among them included, no modal dialog they leave open
// can keep AOpen from returning: after a failure they are ended at once,
// otherwise the steps get the usual time to close them and the test fails
// when they do not.
inline void InModalLoop(const std::function<void()>& AOpen, const std::function<void()>& ASteps) {
    bool ran = false;
    auto endAll = [](const char* AWhy) {
        for (wxDialog* d : ModalDialogs()) {
            ADD_FAILURE() << AWhy << ": " << d->GetTitle().utf8_string();
            d->EndModal(wxID_CANCEL);
        }
    };
    auto failures = [] {
        int n = 0;
        if (const testing::TestInfo* t = testing::UnitTest::GetInstance()->current_test_info())
            for (int i = 0; i < t->result()->total_part_count(); ++i)
                n += t->result()->GetTestPartResult(i).failed() ? 1 : 0;
        return n;
    };
    wxTheApp->CallAfter([&] {
        ran = true;
        const int before = failures();
        ASteps();
        if (failures() > before) {
            // Said already by the failure; ended silently.
            for (wxDialog* d : ModalDialogs()) d->EndModal(wxID_CANCEL);
            return;
        }
        if (!WaitFor("the modal dialog to close after the steps", [] { return ModalDialogs().empty(); }))
            endAll("left open by the steps");
    });
    AOpen();
    // No modal loop ran the steps: they run now, on nothing.
    if (!ran) {
        ADD_FAILURE() << "no modal dialog opened for the steps";
        EXPECT_TRUE(WaitFor("the steps to run", [&] { return ran; }));
    }
}

// Handles events until nothing has been pending for a while, or AEnd.
inline void SettleEvents(std::chrono::steady_clock::time_point AEnd) {
    GdkDisplay* display = gdk_display_get_default();
    int quiet = 0;
    while (quiet < 5 && std::chrono::steady_clock::now() < AEnd) {
        if (display) gdk_display_sync(display);
        bool busy = false;
        wxTheApp->ProcessPendingEvents();
        while (wxTheApp->Pending()) {
            wxTheApp->Dispatch();
            busy = true;
        }
        wxTheApp->ProcessIdle();
        quiet = busy ? 0 : quiet + 1;
        wxMilliSleep(5);
    }
}

// Waits until every top-level window GTK shows has drawn a whole frame from
// now on, or AEnd; whether they all did. GDK holds a window's frames from
// its showing until the X server maps it (after the window manager framed
// and placed it) and while a resize waits on the server's answer, and a
// frame lays out whatever changed first: a window that drew one is where
// the screen shows it, laid out at its size.
inline bool WholeFramesDrawn(std::chrono::steady_clock::time_point AEnd) {
    struct TWait {
        GtkWidget* Top;
        GdkFrameClock* Clock;
        gulong Handler;
        bool Drawn;
    };
    std::vector<std::unique_ptr<TWait>> waits;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* l = toplevels; l; l = l->next) {
        auto* top = GTK_WIDGET(l->data);
        GdkWindow* window = gtk_widget_get_window(top);
        if (!gtk_widget_get_mapped(top) || !window || (gdk_window_get_state(window) & GDK_WINDOW_STATE_ICONIFIED))
            continue;
        auto wait = std::make_unique<TWait>(TWait{top, gdk_window_get_frame_clock(window), 0, false});
        if (!wait->Clock) continue;
        g_object_ref(wait->Top);
        g_object_ref(wait->Clock);
        wait->Handler = g_signal_connect(wait->Clock, "after-paint",
                                         G_CALLBACK(+[](GdkFrameClock*, gpointer AFlag) { *static_cast<bool*>(AFlag) = true; }),
                                         &wait->Drawn);
        gdk_frame_clock_request_phase(wait->Clock, GDK_FRAME_CLOCK_PHASE_AFTER_PAINT);
        waits.push_back(std::move(wait));
    }
    g_list_free(toplevels);
    // A window closed meanwhile draws no more and is not waited for.
    auto done = [&] {
        return std::all_of(waits.begin(), waits.end(),
                           [](const auto& AWait) { return AWait->Drawn || !gtk_widget_get_mapped(AWait->Top); });
    };
    while (!done() && std::chrono::steady_clock::now() < AEnd) {
        while (wxTheApp->Pending()) wxTheApp->Dispatch();
        wxMilliSleep(2);
    }
    const bool all = done();
    for (const auto& wait : waits) {
        g_signal_handler_disconnect(wait->Clock, wait->Handler);
        g_object_unref(wait->Clock);
        g_object_unref(wait->Top);
    }
    return all;
}

// Waits until the X server has handled every request made so far (another
// program's too, once that one has closed its connection, as xdotool does),
// then handles the events that brought and what follows from them, until
// nothing has been pending for a while; then until every window shown is
// on the screen where the window manager put it and laid out at its size,
// and what that brought is handled too.
inline void Settle() {
    // Some windows (the file chooser) never fall quiet: give up after a
    // moment, as the callers wait on their own conditions afterwards.
    const auto moment = std::chrono::seconds(2) * TimeFactor();
    SettleEvents(std::chrono::steady_clock::now() + moment);
    // A window manager on a busy machine may take a while to map a window.
    if (WholeFramesDrawn(std::chrono::steady_clock::now() + moment * 5))
        SettleEvents(std::chrono::steady_clock::now() + moment);
}

// Whether a menu of GTK's (a menu bar's, a popup's, a text field's own) is
// on the screen.
inline bool AnyMenuMapped() {
    bool mapped = false;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* l = toplevels; l; l = l->next) {
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(l->data));
        if (child && GTK_IS_MENU(child) && gtk_widget_get_mapped(child)) mapped = true;
    }
    g_list_free(toplevels);
    return mapped;
}

// The screen position of a window's top left corner as GTK placed it,
// whatever the window's reading direction (wx counts a right-to-left
// window's screen position from its right edge).
inline wxPoint ScreenOrigin(wxWindow* AWindow) {
    auto* widget = static_cast<GtkWidget*>(AWindow->GetHandle());
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    int x = 0, y = 0, ox = 0, oy = 0;
    gtk_widget_translate_coordinates(widget, top, 0, 0, &x, &y);
    gdk_window_get_origin(gtk_widget_get_window(top), &ox, &oy);
    return {ox + x, oy + y};
}

// The toolkit's file chooser, once it is shown and holds the keyboard, so
// that typed keys reach it; fails naming it when it never comes up.
[[nodiscard]] inline testing::AssertionResult WaitForFileChooser() {
    auto shown = [] {
        GList* all = gtk_window_list_toplevels();
        bool found = false;
        for (GList* l = all; l && !found; l = l->next) {
            GtkWidget* w = GTK_WIDGET(l->data);
            found = GTK_IS_FILE_CHOOSER_DIALOG(w) && gtk_widget_get_mapped(w) &&
                    gtk_window_is_active(GTK_WINDOW(w));
        }
        g_list_free(all);
        return found;
    };
    auto r = WaitFor("the file chooser to be shown with the keyboard", shown);
    if (r) Settle();
    return r;
}

// The captions of the check boxes, radio buttons and buttons shown below
// AWindow that GTK gave less room than it needs to show them whole, each as
// "caption: allocated versus needed".
inline std::vector<std::string> CutCaptions(wxWindow* AWindow) {
    std::vector<std::string> cut;
    std::function<void(wxWindow*)> visit = [&](wxWindow* AParent) {
        for (wxWindow* c : AParent->GetChildren()) {
            if (c->IsTopLevel() || !c->IsShownOnScreen()) continue;
            visit(c);
            auto* widget = static_cast<GtkWidget*>(c->GetHandle());
            if (!widget || !GTK_IS_BUTTON(widget)) continue;
            GtkWidget* label = gtk_bin_get_child(GTK_BIN(widget));
            if (!label || !GTK_IS_LABEL(label) || !gtk_widget_get_mapped(label)) continue;
            GtkAllocation a{};
            gtk_widget_get_allocation(label, &a);
            int minW = 0, natW = 0, minH = 0, natH = 0;
            gtk_widget_get_preferred_width(label, &minW, &natW);
            gtk_widget_get_preferred_height_for_width(label, a.width, &minH, &natH);
            if (a.width < minW || a.height < minH)
                cut.push_back(std::string(gtk_label_get_text(GTK_LABEL(label))) + ": " + std::to_string(a.width) +
                              "x" + std::to_string(a.height) + " of " + std::to_string(minW) + "x" +
                              std::to_string(minH));
        }
    };
    if (AWindow) visit(AWindow);
    return cut;
}

// The pixels of a shown window as GTK drew them: a top-level window with its
// frame contents and menu bar, a control within its parent's drawing area.
// A client DC cannot be read back under GTK 3 (it comes out black), so the
// picture is taken from the GdkWindow. Null when nothing is on screen.
inline GdkPixbuf* GrabWindow(wxWindow* w) {
    auto* widget = w ? static_cast<GtkWidget*>(w->GetHandle()) : nullptr;
    GdkWindow* gdkWindow = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!gdkWindow || !gdk_window_is_viewable(gdkWindow)) return nullptr;
    int x = 0, y = 0, width = gdk_window_get_width(gdkWindow), height = gdk_window_get_height(gdkWindow);
    if (!gtk_widget_get_has_window(widget)) {
        // Drawn into an ancestor's window, at its allocation.
        GtkAllocation a;
        gtk_widget_get_allocation(widget, &a);
        x = a.x;
        y = a.y;
        width = a.width;
        height = a.height;
    }
    if (width <= 0 || height <= 0) return nullptr;
    return gdk_pixbuf_get_from_window(gdkWindow, x, y, width, height);
}

// Save a picture of a shown window to $TINTLET_SHOTS/<name>.png when that
// variable is set, so a person can look at what the tests showed.
inline void Screenshot(wxWindow* w, const std::string& name) {
    const char* dir = std::getenv("TINTLET_SHOTS");
    if (!dir || !w) return;
    w->Refresh();
    w->Update();
    Pump(100);
    GdkPixbuf* picture = GrabWindow(w);
    if (!picture) return;
    const std::string path = std::string(dir) + "/" + name + ".png";
    GError* error = nullptr;
    if (!gdk_pixbuf_save(picture, path.c_str(), "png", &error, nullptr)) {
        fprintf(stderr, "screenshot %s not saved: %s\n", path.c_str(), error ? error->message : "?");
        if (error) g_error_free(error);
    }
    g_object_unref(picture);
}

// Records every critical and warning of the GTK log domain while an instance
// lives; everything is still printed as usual, unless the instance expects
// them (a window made to complain), as the output of a run must hold none.
// The log writer can be set only once per process, so it stays installed
// and records only while watched. A newer instance records instead of the
// one before it until it goes.
class GtkComplaints {
public:
    enum TPrinting { Printed, Expected };
    explicit GtkComplaints(TPrinting APrinting = Printed) : FPrinting(APrinting) {
        static std::once_flag installed;
        std::call_once(installed, [] { g_log_set_writer_func(&GtkComplaints::Writer, nullptr, nullptr); });
        std::lock_guard<std::mutex> lock(Mutex());
        FBefore = Active();
        Active() = this;
    }
    ~GtkComplaints() {
        std::lock_guard<std::mutex> lock(Mutex());
        if (Active() == this) Active() = FBefore;
    }
    GtkComplaints(const GtkComplaints&) = delete;
    GtkComplaints& operator=(const GtkComplaints&) = delete;

    std::vector<std::string> Messages() const {
        std::lock_guard<std::mutex> lock(Mutex());
        return FMessages;
    }

private:
    static std::mutex& Mutex() {
        static std::mutex m;
        return m;
    }
    static GtkComplaints*& Active() {
        static GtkComplaints* active = nullptr;
        return active;
    }
    static GLogWriterOutput Writer(GLogLevelFlags ALevel, const GLogField* AFields, gsize ACount, gpointer AData) {
        if (ALevel & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) {
            std::string domain, message;
            for (gsize i = 0; i < ACount; ++i) {
                const GLogField& f = AFields[i];
                if (f.length >= 0 || !f.value) continue;  // only text fields
                if (std::strcmp(f.key, "GLIB_DOMAIN") == 0) domain = static_cast<const char*>(f.value);
                if (std::strcmp(f.key, "MESSAGE") == 0) message = static_cast<const char*>(f.value);
            }
            std::lock_guard<std::mutex> lock(Mutex());
            if (Active() && domain == "Gtk") {
                Active()->FMessages.push_back(message);
                if (Active()->FPrinting == Expected) return G_LOG_WRITER_HANDLED;
            }
        }
        return g_log_writer_default(ALevel, AFields, ACount, AData);
    }

    TPrinting FPrinting;
    std::vector<std::string> FMessages;
    GtkComplaints* FBefore = nullptr;
};

}  // namespace testutil
