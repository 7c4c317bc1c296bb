#include "controls/MirrorPanels.h"

#include <gtest/gtest.h>
#include <wx/wx.h>

namespace {

void Pump(int AMs) {
    const wxLongLong end = wxGetLocalTimeMillis() + AMs;
    do {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    } while (wxGetLocalTimeMillis() < end);
}

// A panel laid out left to right: a 40 px box at margin 10, then a nested
// panel holding a 30 px box at margin 5.
struct MirrorFixture : testing::Test {
    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    wxWindow *first = nullptr, *inner = nullptr, *deep = nullptr;
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "mirror", wxPoint(50, 50), wxSize(400, 200));
        panel = new wxPanel(frame);
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        first = new wxWindow(panel, wxID_ANY, wxDefaultPosition, wxSize(40, 20));
        inner = new wxPanel(panel, wxID_ANY, wxDefaultPosition, wxSize(100, 40));
        auto* innerSizer = new wxBoxSizer(wxHORIZONTAL);
        deep = new wxWindow(inner, wxID_ANY, wxDefaultPosition, wxSize(30, 20));
        innerSizer->Add(deep, 0, wxLEFT, 5);
        inner->SetSizer(innerSizer);
        sizer->Add(first, 0, wxLEFT, 10);
        sizer->Add(inner, 0, wxLEFT, 20);
        panel->SetSizer(sizer);
        frame->Show();
        Pump(100);
    }
    void TearDown() override { frame->Destroy(); }
    // Places as the layout computes them, mirrored when asked.
    void ExpectPlaces(bool AMirrored) {
        const int w = panel->GetClientSize().x;
        const int innerW = inner->GetSize().x;
        EXPECT_EQ(first->GetPosition().x, AMirrored ? w - 10 - 40 : 10);
        EXPECT_EQ(inner->GetPosition().x, AMirrored ? w - 70 - innerW : 70);
        EXPECT_EQ(deep->GetPosition().x, AMirrored ? innerW - 5 - 30 : 5);
    }
};

TEST_F(MirrorFixture, FlipMirrorsEveryLevelAndBack) {
    TMirrorableControl* mirror = PanelMirror(panel);
    ASSERT_EQ(mirror, PanelMirror(panel));
    EXPECT_FALSE(mirror->IsFlipped());
    ExpectPlaces(false);

    EXPECT_TRUE(FlipChildrenForLanguage(mirror, 13));  // right to left
    EXPECT_TRUE(mirror->IsFlipped());
    ExpectPlaces(true);
    // The same language again changes nothing.
    EXPECT_FALSE(FlipChildrenForLanguage(mirror, 13));
    ExpectPlaces(true);
    // The toolkit is never asked to mirror as well.
    EXPECT_EQ(panel->GetLayoutDirection(), wxLayout_LeftToRight);

    EXPECT_TRUE(FlipChildrenForLanguage(mirror, 1));
    EXPECT_FALSE(mirror->IsFlipped());
    ExpectPlaces(false);
}

TEST_F(MirrorFixture, MirrorSurvivesResizeAndLayout) {
    PanelMirror(panel)->FlipChildren(true);
    frame->SetSize(wxSize(520, 220));
    Pump(200);
    ExpectPlaces(true);
    panel->Layout();  // a layout of its own undoes the mirror image ...
    ReapplyPanelMirror(panel);  // ... until it is laid over again
    ExpectPlaces(true);
    ReapplyPanelMirror(panel);
    ExpectPlaces(true);
}

}  // namespace
