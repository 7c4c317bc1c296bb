// A shown frame with a panel to put controls on, and pixel helpers.
#pragma once
#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include <functional>
#include <memory>

#include "support/wx_test_util.h"

class ControlWindow : public testing::Test {
protected:
    void SetUp() override {
        // The pump dispatches through the active loop; outside a modal run
        // there is none unless the test provides one.
        loop = std::make_unique<wxGUIEventLoop>();
        activator = std::make_unique<wxEventLoopActivator>(loop.get());
        frame = new wxFrame(nullptr, wxID_ANY, "controls", wxPoint(40, 40), wxSize(500, 400));
        panel = new wxPanel(frame);
        frame->Show();
        ASSERT_TRUE(testutil::WaitFor("the test window to show", [this] { return frame->IsShownOnScreen(); }));
        testutil::Pump(150);
    }
    void TearDown() override {
        frame->Destroy();
        testutil::Pump(20);
        activator.reset();
        loop.reset();
    }
    // Real pointer actions through the X server.
    void ClickAt(wxWindow* w, int x, int y, wxMouseButton button = wxMOUSE_BTN_LEFT) {
        wxUIActionSimulator sim;
        sim.MouseMove(w->ClientToScreen(wxPoint(x, y)));
        testutil::Pump(50);
        sim.MouseClick(button);
        testutil::Pump(100);
    }
    std::unique_ptr<wxGUIEventLoop> loop;
    std::unique_ptr<wxEventLoopActivator> activator;
    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
};

// Draws with `paint` on white and returns the picture.
inline wxImage Render(wxSize size, const std::function<void(wxDC&)>& paint) {
    wxBitmap bmp(size.x, size.y, 24);
    {
        wxMemoryDC dc(bmp);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(*wxBLACK_PEN);
        paint(dc);
    }
    return bmp.ConvertToImage();
}

inline bool IsDark(const wxImage& img, int x, int y) {
    return img.GetRed(x, y) < 128 && img.GetGreen(x, y) < 128 && img.GetBlue(x, y) < 128;
}

// Dark pixels in each row that has any, top to bottom.
inline std::vector<int> DarkRuns(const wxImage& img) {
    std::vector<int> rows;
    for (int y = 0; y < img.GetHeight(); ++y) {
        int n = 0;
        for (int x = 0; x < img.GetWidth(); ++x) n += IsDark(img, x, y);
        if (n) rows.push_back(n);
    }
    return rows;
}
