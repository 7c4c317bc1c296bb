// Shared main of the window-test binaries: one wx application per process,
// started before the tests and torn down after them. An event loop is made
// active for the whole run so that pumping events (testutil::Pump) really
// dispatches them and windows get painted.
#include <gtest/gtest.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/wx.h>

#include <cstring>
#include <memory>

#include "framework/VornApp.h"

namespace {
// The framework's application object, as in the programs.
class TestApp : public TVornApp {
public:
    bool OnInit() override { return true; }
};
}  // namespace

wxIMPLEMENT_APP_NO_MAIN(TestApp);

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing tests needs no display.
    if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "cannot start wx (is there an X display?)\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    int rc;
    {
        std::unique_ptr<wxEventLoopBase> loop(wxTheApp->GetTraits()->CreateEventLoop());
        wxEventLoopActivator activate(loop.get());
        rc = RUN_ALL_TESTS();
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
