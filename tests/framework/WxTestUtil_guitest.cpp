// The window-test helpers themselves: events really dispatch while pumping,
// a screenshot holds what is on screen, a wait that ends without its
// condition fails the test with what it waited for instead of hanging it,
// and settling waits for a slow window manager.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/XInput.h"
#include "support/wx_test_util.h"

// Last: Xlib's macros would clash with the names above.
#include "support/SlowWindowManager.h"

namespace {

TEST(WxTestUtil, PumpRunsQueuedCalls) {
    bool ran = false;
    wxTheApp->CallAfter([&ran] { ran = true; });
    EXPECT_FALSE(ran);
    testutil::Pump(50);
    EXPECT_TRUE(ran);
}

TEST(WxTestUtil, ScreenshotShowsThePaintedWindow) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("wxtestutil_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const char* old = getenv("TINTLET_SHOTS");
    const std::string saved = old ? old : "";
    setenv("TINTLET_SHOTS", dir.c_str(), 1);

    auto* frame = new wxFrame(nullptr, wxID_ANY, "shot", wxPoint(40, 40), wxSize(200, 150));
    auto* panel = new wxPanel(frame);
    panel->SetBackgroundColour(wxColour(200, 30, 40));
    frame->Show();
    EXPECT_TRUE(testutil::WaitFor("the frame on screen", [&] { return frame->IsShownOnScreen(); }));
    testutil::Pump(200);
    testutil::Screenshot(frame, "frame");
    testutil::Screenshot(panel, "panel");
    frame->Destroy();
    testutil::Pump(50);
    if (old) setenv("TINTLET_SHOTS", saved.c_str(), 1);
    else unsetenv("TINTLET_SHOTS");

    for (const char* name : {"frame.png", "panel.png"}) {
        SCOPED_TRACE(name);
        GError* error = nullptr;
        GdkPixbuf* picture = gdk_pixbuf_new_from_file((dir / name).c_str(), &error);
        ASSERT_NE(picture, nullptr) << (error ? error->message : "");
        // The middle shows the panel's colour, not black.
        const int x = gdk_pixbuf_get_width(picture) / 2, y = gdk_pixbuf_get_height(picture) / 2;
        const guchar* p = gdk_pixbuf_get_pixels(picture) + y * gdk_pixbuf_get_rowstride(picture) +
                          x * gdk_pixbuf_get_n_channels(picture);
        EXPECT_EQ(wxColour(p[0], p[1], p[2]), wxColour(200, 30, 40));
        g_object_unref(picture);
    }
    fs::remove_all(dir);
}

TEST(WxTestUtil, WaitForNamesWhatItWaitedFor) {
    using std::chrono::milliseconds;
    // Never true: a failure naming the condition, after the limit given.
    const testing::AssertionResult never = testutil::WaitFor("a thing that never happens", [] { return false; },
                                                             milliseconds(100));
    EXPECT_FALSE(never);
    EXPECT_NE(std::string(never.message()).find("ms for a thing that never happens"), std::string::npos)
        << never.message();
    // True at once, and true once a queued call has run.
    EXPECT_TRUE(testutil::WaitFor("nothing", [] { return true; }, milliseconds(0)));
    bool ran = false;
    wxTheApp->CallAfter([&ran] { ran = true; });
    EXPECT_TRUE(testutil::WaitFor("the queued call", [&ran] { return ran; }));
}

// Run only by the test below, in a process of their own: each fails.
TEST(WxTestUtil, DISABLED_WaitInVainInsideADialog) {
    wxDialog dialog(nullptr, wxID_ANY, "steps");
    int result = 0;
    testutil::InModalLoop([&] { result = dialog.ShowModal(); },
                          [] {
                              ASSERT_TRUE(testutil::WaitFor("a window that never shows", [] { return false; },
                                                            std::chrono::milliseconds(200)));
                              ADD_FAILURE() << "went on after the failed wait";
                          });
    std::printf("the dialog returned %d\n", result);
}

TEST(WxTestUtil, DISABLED_StepsWithoutADialog) {
    testutil::InModalLoop([] {},
                          [] {
                              ASSERT_TRUE(testutil::WaitFor("a dialog's button", [] { return false; },
                                                            std::chrono::milliseconds(200)));
                          });
    std::printf("the test went on\n");
}

// A failed wait inside a dialog's modal loop ends the steps, the dialog is
// ended and the test fails with the wait's message; without the mend the
// dialog stayed open and the run hung until its time limit.
TEST(WxTestUtil, FailedWaitsEndTheTestWithTheirMessage) {
    struct Case {
        const char* test;
        std::vector<std::string> said;
    };
    const std::string cancelled = "the dialog returned " + std::to_string(wxID_CANCEL);
    for (const Case& c : {Case{"DISABLED_WaitInVainInsideADialog", {"ms for a window that never shows", cancelled}},
                          Case{"DISABLED_StepsWithoutADialog",
                               {"no modal dialog opened for the steps", "ms for a dialog's button",
                                "the test went on"}}}) {
        SCOPED_TRACE(c.test);
        // The guard only stops a run that would hang: many times its time.
        const std::string cmd = "timeout 600 /proc/" + std::to_string(getpid()) +
                                "/exe --gtest_also_run_disabled_tests --gtest_filter=WxTestUtil." + c.test + " 2>&1";
        FILE* run = popen(cmd.c_str(), "r");
        ASSERT_NE(run, nullptr);
        std::string out;
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, run)) > 0;) out.append(buffer, n);
        const int status = pclose(run);
        ASSERT_TRUE(WIFEXITED(status)) << out;
        EXPECT_EQ(WEXITSTATUS(status), 1) << "124: hung\n" << out;
        for (const std::string& s : c.said) EXPECT_NE(out.find(s), std::string::npos) << s << "\n" << out;
        EXPECT_EQ(out.find("went on after the failed wait"), std::string::npos) << out;
        EXPECT_NE(out.find("[  FAILED  ] WxTestUtil." + std::string(c.test)), std::string::npos) << out;
    }
}

// Settling leaves a window where the window manager put it and laid out
// at the size it was given, however long the manager took: before, it
// came back as soon as the X server had the requests, with the window
// neither placed nor laid out. A click on a window just shown lands on it.
TEST(WxTestUtil, SettleWaitsForASlowWindowManager) {
    testutil::TSlowWindowManager manager(std::chrono::milliseconds(400));
    if (!manager.Runs()) GTEST_SKIP() << "another window manager runs";
    auto* frame = new wxFrame(nullptr, wxID_ANY, "slow", wxPoint(40, 40), wxSize(200, 150));
    auto* panel = new wxPanel(frame);
    int clicks = 0;
    panel->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent&) { ++clicks; });
    frame->Show();
    testutil::Click(panel);
    EXPECT_TRUE(testutil::WaitFor("the click on the window", [&] { return clicks == 1; }));
    testutil::Settle();
    EXPECT_EQ(testutil::ScreenOrigin(frame), wxPoint(testutil::TSlowWindowManager::X, testutil::TSlowWindowManager::Y));

    const wxSize before = frame->GetClientSize();
    frame->SetSize(360, 260);
    testutil::Settle();
    GtkAllocation a{};
    gtk_widget_get_allocation(frame->m_wxwindow, &a);
    EXPECT_EQ(wxSize(a.width, a.height), frame->GetClientSize());
    EXPECT_EQ(frame->GetClientSize(), before + wxSize(160, 110));
    frame->Destroy();
    testutil::Pump(50);
}

}  // namespace
