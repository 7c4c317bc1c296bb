// A shown window given a larger least size is laid out only at sizes it
// asked for, with a window manager as slow as one on a busy machine.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "framework/ScreenScale.h"
#include "support/wx_test_util.h"

// Last: Xlib's macros would clash with the names above.
#include "support/SlowWindowManager.h"

namespace {

// Told of a least size above the window's size, the manager grows the
// window itself; the toolkit took that for the answer to the resize asked
// for with it, and laid the window out at a size it had not asked for
// (where it then asked for that size again, the window stayed so).
TEST(LeastSize, AShownWindowIsLaidOutOnlyAtTheSizesItAskedFor) {
    testutil::TSlowWindowManager manager(std::chrono::milliseconds(300));
    if (!manager.Runs()) GTEST_SKIP() << "another window manager runs";
    struct Case {
        const char* What;
        wxSize Client;  // asked for first; none where below 0
        wxSize Least;   // client size
        wxSize Then;    // the client size the window ends at
    };
    const Case cases[] = {
        {"grown and held wider and taller", {360, 300}, {360, 300}, {360, 300}},
        {"grown taller, held wider", {240, 300}, {360, 150}, {360, 300}},
        {"held larger than it is, with no size asked", {-1, -1}, {330, 260}, {330, 260}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        auto* frame = new wxFrame(nullptr, wxID_ANY, "least", wxDefaultPosition, wxSize(200, 150));
        frame->Show();
        testutil::Settle();
        const wxSize had = frame->GetClientSize();
        std::vector<wxSize> laidOut;
        g_signal_connect(frame->m_wxwindow, "size-allocate",
                         G_CALLBACK(+[](GtkWidget*, GtkAllocation* AAt, gpointer ASizes) {
                             static_cast<std::vector<wxSize>*>(ASizes)->emplace_back(AAt->width, AAt->height);
                         }),
                         &laidOut);
        if (c.Client.x > 0) frame->SetClientSize(c.Client);
        SetLeastSize(*frame, c.Least + frame->GetSize() - frame->GetClientSize());
        testutil::Settle();
        EXPECT_EQ(frame->GetClientSize(), c.Then);
        for (const wxSize& s : laidOut)
            EXPECT_TRUE(s == had || s == c.Then) << "laid out at " << s.x << "x" << s.y;
        g_signal_handlers_disconnect_matched(frame->m_wxwindow, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, &laidOut);
        frame->Destroy();
        testutil::Pump(50);
    }
}

}  // namespace
