// The picker's windows on one screen of the sweep (the test command runs
// this once per screen size and resolution, under openbox): in English,
// Japanese and Arabic, the main window, every settings page, every page of
// the info window and the splash and message windows, each with its frame
// inside the work area wherever its least size fits there, nothing cut,
// the same size each time it is opened the same way, and the info window's
// heading whole; and each read in the language's direction: in Arabic its
// notebooks, lists and texts from the right, and in the main and message
// and settings windows the controls side by side in the mirrored order of
// the English run, and on every settings page and the message window each
// control at a start margin on the other side, reading in the language's
// direction (each part of a toolkit control too), and Tab going through a
// settings page in reading order. The test command runs it once more on
// an Arabic desktop.
#include <gtest/gtest.h>
#include <wx/notebook.h>

#include <string>
#include <vector>

#include "HeadingCheck.h"
#include "SettingsWindowSteps.h"
#include "app/u_lang.h"
#include "app/u_prog.h"
#include "controls/StretchImage.h"
#include "framework/InfoDialog.h"
#include "framework/InfoDialogPages.h"
#include "framework/QelSplashScreen.h"
#include "framework/SettingsWindow.h"
#include "framework/VornProgObj.h"
#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"
#include "support/LayoutCheck.h"
#include "support/ScreenSweep.h"
#include "support/SettingsPages.h"
#include "support/wx_test_util.h"

// The framework's message window (framework/QelControlHelpers.h, whose
// question runner the picker's header declares as its own).
void ShowMessageForm(const std::string& ACaption, const std::string& AText, const std::string& AOkCaption);

namespace {

const int32_t kLanguages[] = {LANG_EN, LANG_JA, LANG_AR};

class ScreenSweep : public settingssteps::MainWindowSuite {
protected:
    static void SetUpTestSuite() {
        if (!testutil::ScreenSweepRuns()) return;
        StartMainWindow("screensweep_test");
        ASSERT_TRUE(testutil::WaitFor("the main window to show", [] { return w->IsShownOnScreen(); }));
        testutil::Settle();
    }
    static void TearDownTestSuite() {
        if (w) MainWindowSuite::TearDownTestSuite();
    }
    void SetUp() override {
        if (!testutil::ScreenSweepRuns()) GTEST_SKIP() << "runs in the sweep over screens (TINTLET_SCREEN_SWEEP)";
        MainWindowSuite::SetUp();
    }
    void TearDown() override {
        if (w) MainWindowSuite::TearDown();
    }
    static std::string Screen() {
        const wxRect area = ScreenWorkArea(w);
        return std::to_string(area.width) + "x" + std::to_string(area.height) + " at " +
               std::to_string(static_cast<int>(ScreenPixelsPerInch())) + " dpi";
    }
};

TEST_F(ScreenSweep, PickerWindows) {
    std::vector<int32_t> tags;
    {
        TSOWindow* s = OpenSettings(0);
        ASSERT_NE(s, nullptr);
        tags = testutil::SettingsPageTags(s);
        CloseSettings();
    }
    ASSERT_GE(tags.size(), 3u);
    const std::string screen = Screen();
    EXPECT_HEADING_WHOLE(w->VP->ImgHeaderEN(), screen + ", the info window's heading");
    EXPECT_HEADING_WHOLE(w->VP->ImgSplashScreenEN(), screen + ", the splash picture");
    testutil::TSizesSeen sizes;
    testutil::TRowOrders rows;
    for (const int32_t lang : kLanguages) {
        const std::string code = screen + ", " + LanguageCode(lang);
        const bool rightToLeft = IsRightToLeftLanguage(lang);
        // Read in the language's direction; with ARows also the order of
        // the controls side by side against the English run, by the
        // window's name without the screen and language.
        // With AStarts also the controls at a start margin on the other
        // side, and each toolkit control reading in the direction.
        auto reading = [&](wxWindow* AWindow, const std::string& AWhere, bool ARows, bool AStarts = false) {
            testutil::ExpectReadsInItsLanguagesDirection(AWindow, rightToLeft, AWhere);
            if (ARows) rows.Expect(AWindow, AWhere.substr(code.size()), rightToLeft, AWhere, AStarts);
            if (AStarts) testutil::ExpectControlsReadInItsLanguagesDirection(AWindow, rightToLeft, AWhere);
        };
        if (w->VP->Language() != lang) {
            settingssteps::PickLanguage(*w, lang);
            CloseSettings();
            testutil::Settle();
        }
        testutil::ExpectFrameInWorkArea(w, code + ", main window");
        EXPECT_LAYOUT_WHOLE(w, code + ", main window");
        reading(w, code + ", main window", true);

        // Each page as the window opens at it, twice.
        for (int round = 0; round < 2; ++round)
            for (const int32_t tag : tags) {
                TSOWindow* s = OpenSettings(tag);
                ASSERT_NE(s, nullptr);
                const std::string where =
                    code + ", settings page " + s->PageControl()->GetCurrentPage()->GetName().utf8_string();
                testutil::ExpectFrameInWorkArea(s, where);
                testutil::Settle();
                sizes.Expect(s, where);
                if (round == 0) {
                    EXPECT_LAYOUT_WHOLE(s, where);
                    testutil::ExpectGrownToPage(s, where);
                    reading(s, where, true, true);
                    testutil::ExpectTabFollowsReading(s->PageControl()->GetCurrentPage(), rightToLeft, where);
                }
                CloseSettings();
            }

        // The info window at each page, twice; the header shows its
        // picture whole.
        TInfoDialogObj& info = w->VP->InfoDialog();
        for (int round = 0; round < 2; ++round) {
            for (int32_t page = InfoPageFirst; page <= InfoPageLast; ++page) {
                info.ShowInfoDialog(page);
                ASSERT_TRUE(testutil::WaitFor("the info window to show",
                                              [&] { return info.Window() && info.Window()->IsShownOnScreen(); }));
                testutil::Settle();
                const std::string where = code + ", info page " + std::to_string(page);
                testutil::ExpectFrameInWorkArea(info.Window(), where);
                sizes.Expect(info.Window(), code + ", info window");
                if (round == 0) {
                    EXPECT_LAYOUT_WHOLE(info.Window(), where);
                    reading(info.Window(), where, false);
                }
                if (auto* header = dynamic_cast<TStretchImage*>(info.Window()->FindWindow("headerimg"))) {
                    EXPECT_GE(header->GetSize().y, header->OriginalImageHeight()) << where << ": the header is cut";
                }
            }
            wxFrame* window = info.Window();
            window->Close(true);
            EXPECT_TRUE(testutil::WaitForGone(window, "the info window"));
        }

        // The splash window, twice.
        for (int round = 0; round < 2; ++round) {
            ShowSplashScreen(w->VP->ImgSplashScreenEN(), 100000, 0, 0);
            TSplashScreen* splash = CurrentSplashScreen();
            ASSERT_NE(splash, nullptr);
            ASSERT_TRUE(testutil::WaitFor("the splash window to show", [&] { return splash->IsShownOnScreen(); }));
            testutil::Settle();
            testutil::ExpectFrameInWorkArea(splash, code + ", splash window");
            sizes.Expect(splash, code + ", splash window");
            splash->ImageClick();
            EXPECT_TRUE(testutil::WaitFor("the splash window to close", [] { return CurrentSplashScreen() == nullptr; }));
        }

        // A message window with a long text, twice.
        std::string longText(400, 'W');
        longText += '\n';
        longText += SprText(1021);
        for (int round = 0; round < 2; ++round)
            testutil::InModalLoop(
                [&] { ShowMessageForm(SprText(1), longText, "OK"); },
                [&] {
                    ASSERT_TRUE(testutil::WaitFor("the message window to show", [] {
                        return !testutil::ModalDialogs().empty() && testutil::ModalDialogs().back()->IsShownOnScreen();
                    }));
                    wxDialog* message = testutil::ModalDialogs().back();
                    testutil::Settle();
                    testutil::ExpectFrameInWorkArea(message, code + ", message window");
                    sizes.Expect(message, code + ", message window");
                    if (round == 0) reading(message, code + ", message window", true, true);
                    message->EndModal(wxID_CANCEL);
                });
    }
}

}  // namespace
