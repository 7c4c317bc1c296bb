#include "app/u_fullscreen.h"

#include <gtest/gtest.h>
#include <wx/dcscreen.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include <functional>
#include <string>
#include <vector>

#include "app/ProgSettings.h"
#include "app/ScreenshotHelper.h"
#include "support/wx_test_util.h"

namespace {

constexpr TColor kRed = 0x2814C8;    // R 200, G 20, B 40
constexpr TColor kGreen = 0x30B020;  // R 32, G 176, B 48
constexpr TColor kBlue = 0xE05010;

wxColour Wx(TColor c) { return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// A window of two solid halves, left and right.
class Patches : public wxFrame {
public:
    Patches(const wxPoint& APos, TColor ALeft, TColor ARight)
        : wxFrame(nullptr, wxID_ANY, "patches", APos, wxSize(200, 100), wxBORDER_NONE), Left(ALeft), Right(ARight) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(Wx(Left)));
            dc.DrawRectangle(0, 0, 100, 100);
            dc.SetBrush(wxBrush(Wx(Right)));
            dc.DrawRectangle(100, 0, 100, 100);
        });
    }
    void Recolor(TColor ALeft) {
        Left = ALeft;
        Refresh();
        Update();
    }
    TColor Left, Right;
};

// Records what the picking window asks of the main window.
struct FakeHost : TPickHost {
    wxRect Swatch{1000, 400, 120, 80};
    std::vector<std::string> Calls;
    bool Active = false;
    TColor LastRead = -1;
    wxRect PickSwatchScreenRect() const override { return Swatch; }
    void PickStateChanged(bool A) override {
        Active = A;
        Calls.push_back(A ? "start" : "end");
    }
    void PickColorRead(TColor A) override { LastRead = A; }
    void PickAddColor(int32_t AID, TColor A) override {
        Calls.push_back("add" + std::to_string(AID) + " " + std::to_string(A));
    }
    void PickSetSwatch(TColor A) override { Calls.push_back("swatch " + std::to_string(A)); }
    void PickSetColorAll(TColor A) override { Calls.push_back("rows " + std::to_string(A)); }
};

// Runs the toolkit's events for about AMs milliseconds; the test main has no
// running event loop, so this goes through Yield.
void Pump(int AMs) {
    const wxLongLong end = wxGetLocalTimeMillis() + AMs;
    do {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    } while (wxGetLocalTimeMillis() < end);
}

std::string Add(int32_t AID, TColor A) { return "add" + std::to_string(AID) + " " + std::to_string(A); }

void MoveTo(int x, int y) {
    wxUIActionSimulator sim;
    sim.MouseMove(x, y);
    Pump(120);
}

// The picking window on a desktop of two monitors of different sizes: a
// small one at the screen's origin and a taller one right of it, where the
// main window and the pointer are.
class PickingWindow : public testing::Test {
protected:
    const std::vector<wxRect> Monitors{{0, 0, 800, 600}, {800, 0, 800, 1000}};
    const wxRect Desktop{0, 0, 1600, 1000};
    void SetUp() override {
        patches = new Patches(wxPoint(900, 100), kRed, kGreen);
        patches->Show();
        EXPECT_TRUE(testutil::WaitFor("the red patch on the screen",
                                      [&] { return ReadScreenPixel(nullptr, wxPoint(950, 150)) == kRed; }));
        window = new Tfullscreen(nullptr);
        window->SetHost(&host);
        window->Monitors = [this] { return Monitors; };
        MoveTo(950, 150);
    }
    void TearDown() override {
        window->Destroy();
        patches->Destroy();
        Pump(50);
    }
    Patches* patches = nullptr;
    Tfullscreen* window = nullptr;
    FakeHost host;
};

TEST_F(PickingWindow, CoversEveryMonitorAndLaysItsSwatchOverTheMainOne) {
    window->Show();
    Pump(150);
    EXPECT_TRUE(host.Active);
    EXPECT_EQ(window->MonitorRect(), Desktop);
    EXPECT_EQ(window->GetRect(), Desktop);
    // Client coordinates: the main swatch's screen place less the desktop's origin.
    EXPECT_EQ(window->SwatchRect(), wxRect(1000, 400, 120, 80));
    EXPECT_EQ(window->farbfeld->GetScreenRect(), host.Swatch);
    testutil::Screenshot(window, "picking_window");
}

TEST_F(PickingWindow, MovesReadTheFrozenPictureIntoItsOwnSwatchOnly) {
    window->Show();
    Pump(150);
    MoveTo(960, 160);
    EXPECT_EQ(window->SwatchColor(), kRed);
    EXPECT_EQ(host.LastRead, kRed);
    // The screen changes under the window; the picture does not.
    patches->Recolor(kBlue);
    MoveTo(955, 170);
    EXPECT_EQ(window->SwatchColor(), kRed);
    MoveTo(1050, 150);
    EXPECT_EQ(window->SwatchColor(), kGreen);
    // Every move offers its colour under the move setting, and nothing else.
    ASSERT_FALSE(host.Calls.empty());
    EXPECT_EQ(host.Calls.front(), "start");
    for (size_t i = 1; i < host.Calls.size(); ++i)
        EXPECT_TRUE(host.Calls[i] == Add(siAddMove, kRed) || host.Calls[i] == Add(siAddMove, kGreen))
            << host.Calls[i];
    EXPECT_TRUE(host.Active);
}

TEST_F(PickingWindow, OwnSwatchSwallowsMovesAndClicks) {
    window->Show();
    Pump(150);
    host.Calls.clear();
    host.LastRead = -1;
    MoveTo(1050, 430);
    MoveTo(1060, 440);
    wxUIActionSimulator sim;
    sim.MouseClick();
    Pump(150);
    EXPECT_TRUE(host.Calls.empty());
    EXPECT_EQ(host.LastRead, -1);
    EXPECT_TRUE(window->IsShown());
}

TEST_F(PickingWindow, ClickHandsTheColourOverAndHides) {
    window->Show();
    Pump(150);
    MoveTo(1060, 150);
    host.Calls.clear();
    wxUIActionSimulator sim;
    sim.MouseClick();
    EXPECT_TRUE(testutil::WaitFor("the picking window to hide after the click", [&] { return !window->IsShown(); }));
    const std::vector<std::string> expected = {"swatch " + std::to_string(kGreen), Add(siAddRelease, kGreen),
                                               "rows " + std::to_string(kGreen), "end"};
    EXPECT_EQ(host.Calls, expected);
    EXPECT_FALSE(window->PickActive());
    EXPECT_FALSE(window->IsBeingDeleted());

    // The next pick takes a new picture.
    patches->Recolor(kBlue);
    ASSERT_TRUE(testutil::WaitFor("the blue patch on the screen",
                                  [&] { return ReadScreenPixel(nullptr, wxPoint(950, 150)) == kBlue; }));
    MoveTo(950, 150);
    window->Show();
    Pump(150);
    MoveTo(955, 155);
    EXPECT_EQ(window->SwatchColor(), kBlue);
}

// The pick starts on the right monitor; the picture lies under the pointer
// on either, and a click on either gives the colour there.
TEST_F(PickingWindow, PicksOnEveryMonitor) {
    auto* left = new Patches(wxPoint(100, 300), kBlue, kGreen);
    left->Show();
    ASSERT_TRUE(testutil::WaitFor("the blue patch on the left monitor",
                                  [&] { return ReadScreenPixel(nullptr, wxPoint(150, 350)) == kBlue; }));
    struct Case {
        const char* Monitor;
        wxPoint At;
        TColor Color;
    };
    const Case cases[] = {{"left", {150, 350}, kBlue}, {"right", {1050, 150}, kGreen}, {"left", {250, 350}, kGreen},
                          {"right", {950, 150}, kRed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Monitor);
        MoveTo(950, 150);
        window->Show();
        ASSERT_TRUE(testutil::WaitFor("the picking window", [&] { return window->IsShown(); }));
        Pump(150);
        EXPECT_TRUE(window->bg->GetScreenRect().Contains(c.At));
        MoveTo(c.At.x + 5, c.At.y + 5);
        MoveTo(c.At.x, c.At.y);
        EXPECT_EQ(window->SwatchColor(), c.Color);
        host.Calls.clear();
        wxUIActionSimulator sim;
        sim.MouseClick();
        EXPECT_TRUE(testutil::WaitFor("the picking window to hide after the click", [&] { return !window->IsShown(); }));
        ASSERT_FALSE(host.Calls.empty());
        EXPECT_EQ(host.Calls.front(), "swatch " + std::to_string(c.Color));
    }
    left->Destroy();
}

TEST_F(PickingWindow, ClosingOrEscapeWithoutAClickEndsThePick) {
    for (int how = 0; how < 2; ++how) {
        SCOPED_TRACE(how == 0 ? "close" : "escape");
        window->Show();
        Pump(150);
        host.Calls.clear();
        if (how == 0) {
            window->Close();
        } else {
            wxKeyEvent key(wxEVT_CHAR_HOOK);
            key.m_keyCode = WXK_ESCAPE;
            key.SetEventObject(window->bg);
            window->bg->ProcessWindowEvent(key);
        }
        EXPECT_TRUE(testutil::WaitFor("the picking window to hide", [&] { return !window->IsShown(); }));
        EXPECT_EQ(host.Calls, std::vector<std::string>{"end"});
        EXPECT_FALSE(host.Active);
    }
}

// A window that changes colour between reads: every read, live pixel and
// whole picture alike, must show the colour of the moment, also through a
// screen context kept open all along as the main window keeps its own.
TEST(ScreenReading, EveryReadSeesTheScreenAsItIsNow) {
    auto* patches = new Patches(wxPoint(600, 500), kRed, kRed);
    patches->Show();
    wxScreenDC kept;
    ASSERT_TRUE(testutil::WaitFor("the red patch on the screen",
                                  [] { return ReadScreenPixel(nullptr, wxPoint(650, 550)) == kRed; }));
    for (TColor now : {kGreen, kBlue, kRed, kGreen}) {
        patches->Recolor(now);
        // The X server draws in its own time; wait until it shows the colour.
        EXPECT_TRUE(testutil::WaitFor("the screen to show the patch's new colour",
                                      [&] { return TakeScreenImage().GetRed(650, 550) == (now & 0xFF); }));
        EXPECT_EQ(ReadScreenPixel(&kept, wxPoint(650, 550)), now);
        const wxImage picture = TakeScreenImage();
        ASSERT_TRUE(picture.IsOk());
        EXPECT_EQ(RGBToColor({picture.GetRed(650, 550), picture.GetGreen(650, 550), picture.GetBlue(650, 550)}), now);
        EXPECT_EQ(ReadScreenPixel(&kept, wxPoint(750, 550)), kRed);  // the other half did not change
    }
    patches->Destroy();
    Pump(50);
}

TEST(ScreenReading, PictureAndLivePixelsShowTheScreen) {
    auto* patches = new Patches(wxPoint(300, 200), kGreen, kRed);
    patches->Show();
    ASSERT_TRUE(testutil::WaitFor("the green patch on the screen",
                                  [] { return ReadScreenPixel(nullptr, wxPoint(350, 250)) == kGreen; }));
    wxScreenDC screen;
    EXPECT_EQ(ReadScreenPixel(&screen, wxPoint(450, 250)), kRed);
    EXPECT_EQ(ReadScreenPixel(nullptr, wxPoint(450, 250)), kRed);
    EXPECT_EQ(ReadScreenPixel(nullptr, wxPoint(-5, 99999)), 0);
    std::unique_ptr<wxBitmap> picture = GetScreenshot();
    ASSERT_TRUE(picture && picture->IsOk());
    EXPECT_EQ(picture->GetSize(), screen.GetSize());
    const wxImage image = picture->ConvertToImage();
    EXPECT_EQ(image.GetRed(350, 250), 32);
    EXPECT_EQ(image.GetGreen(350, 250), 176);
    EXPECT_EQ(image.GetBlue(450, 250), 40);
    patches->Destroy();
    Pump(50);
}

}  // namespace
