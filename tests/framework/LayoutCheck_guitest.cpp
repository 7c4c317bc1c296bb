// The shared layout check itself: each fault it is meant to find, built on
// purpose into a small window, is found and names its control; a window
// laid out by its sizers, and a control beyond a panel that scrolls to it,
// pass. So is the check that a settings window grew for its page. Runs at
// every resolution of the layout matrix.
#include "support/LayoutCheck.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/scrolwin.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/wx.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "framework/QelSettingsObject.h"
#include "framework/ScreenScale.h"
#include "framework/SettingsWindow.h"
#include "support/SettingsPages.h"
#include "support/TempDir.h"
#include "support/wx_test_util.h"

namespace {

struct TFaultCase {
    const char* Name;
    // Builds the window's contents on APanel (400x300 client area).
    std::function<void(wxPanel* APanel)> Build;
    // Each must be found in one reported line (empty: nothing reported).
    std::vector<std::string> Expected;
};

// The size GTK asks for the control. wx's own best sizes keep to 96 dpi
// where GTK's text resolution is higher, so the sample windows take GTK's.
wxSize GtkSize(wxWindow* AControl) {
    GtkRequisition minimum{}, natural{};
    gtk_widget_get_preferred_size(static_cast<GtkWidget*>(AControl->GetHandle()), &minimum, &natural);
    return {natural.width, natural.height};
}

// The width GTK's own tree view gives the first column's header button
// when it holds ACaption.
int GtkHeaderWidth(const char* ACaption) {
    GtkWidget* view = gtk_tree_view_new();
    g_object_ref_sink(view);
    GtkTreeViewColumn* first = gtk_tree_view_column_new();
    gtk_tree_view_column_set_title(first, ACaption);
    gtk_tree_view_append_column(GTK_TREE_VIEW(view), first);
    gtk_tree_view_append_column(GTK_TREE_VIEW(view), gtk_tree_view_column_new());
    int minimum = 0, natural = 0;
    gtk_widget_get_preferred_width(gtk_tree_view_column_get_button(first), &minimum, &natural);
    gtk_widget_destroy(view);
    g_object_unref(view);
    return natural;
}

// The sample controls, laid out by sizers at GTK's sizes: whole at any
// resolution.
void BuildClean(wxPanel* APanel) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(APanel, wxID_ANY, "Caption of a field", wxDefaultPosition, wxDefaultSize, 0, "label"),
             0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    row->Add(new wxTextCtrl(APanel, wxID_ANY, "42", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                            "edit"));
    sizer->Add(row, 0, wxALL, 8);
    sizer->Add(new wxCheckBox(APanel, wxID_ANY, "A check box with a caption", wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "check"),
               0, wxALL, 8);
    const wxString items[] = {"HEX", "RGB %", "CMYK"};
    auto* choice = new wxChoice(APanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, items, 0, wxDefaultValidator,
                                "choice");
    choice->SetSelection(1);
    sizer->Add(choice, 0, wxALL, 8);
    sizer->Add(new wxSpinCtrl(APanel, wxID_ANY, "50", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 100, 50,
                              "spin"),
               0, wxALL, 8);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, APanel, "Frame");
    box->Add(new wxRadioButton(box->GetStaticBox(), wxID_ANY, "One", wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "radio"));
    sizer->Add(box, 0, wxALL, 8);
    sizer->Add(new wxButton(APanel, wxID_ANY, "Default"), 0, wxALL, 8);
    for (wxWindow* c : APanel->GetChildren()) c->SetMinSize(GtkSize(c));
    for (wxWindow* c : box->GetStaticBox()->GetChildren()) c->SetMinSize(GtkSize(c));
    // A list whose column is as wide as GTK makes a header holding its caption.
    auto* list = new wxListCtrl(APanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT, wxDefaultValidator,
                                "list");
    const int column = GtkHeaderWidth("Caption of a column");
    list->AppendColumn("Caption of a column", wxLIST_FORMAT_LEFT, column);
    list->SetMinSize(wxSize(column + 20, 6 * list->GetCharHeight()));
    sizer->Add(list, 0, wxALL, 8);
    APanel->SetSizer(sizer);
    wxWindow* frame = APanel->GetParent();
    frame->SetClientSize(sizer->GetMinSize());
}

const TFaultCase kCases[] = {
    {"clean", BuildClean, {}},
    {"squeezed label",
     [](wxPanel* APanel) {
         new wxStaticText(APanel, wxID_ANY, "A caption longer than its room", wxPoint(10, 10), wxSize(40, -1), 0,
                          "squeezed");
     },
     {"wxStaticText 'squeezed' \"A caption longer than its room\" at 10,10", "caption cut"}},
    {"squeezed button",
     [](wxPanel* APanel) {
         new wxButton(APanel, wxID_ANY, "A button caption longer than its room", wxPoint(10, 10), wxSize(60, -1), 0,
                      wxDefaultValidator, "squeezedbutton");
     },
     {"'squeezedbutton'", "caption cut"}},
    {"ellipsized label",
     [](wxPanel* APanel) {
         new wxStaticText(APanel, wxID_ANY, "A caption shortened with an ellipsis", wxPoint(10, 10), wxSize(60, -1),
                          wxST_ELLIPSIZE_END, "ellipsized");
     },
     {"'ellipsized'", "(ellipsized)"}},
    {"low edit",
     [](wxPanel* APanel) {
         new wxTextCtrl(APanel, wxID_ANY, "Eg", wxPoint(10, 10), wxSize(120, 6), 0, wxDefaultValidator, "lowedit");
     },
     {"'lowedit'", "edit lower than its text"}},
    {"narrow edit",
     [](wxPanel* APanel) {
         auto* e = new wxTextCtrl(APanel, wxID_ANY, "a value far wider than the box", wxPoint(10, 10),
                                  wxSize(40, -1), 0, wxDefaultValidator, "narrowedit");
         e->SetSize(40, GtkSize(e).y);
     },
     {"'narrowedit'", "edit narrower than its value"}},
    {"narrow drop-down",
     [](wxPanel* APanel) {
         const wxString items[] = {"A line of the list wider than the box"};
         auto* c = new wxChoice(APanel, wxID_ANY, wxPoint(10, 10), wxSize(50, -1), 1, items, 0, wxDefaultValidator,
                                "narrowchoice");
         c->SetSelection(0);
         c->SetSize(50, GtkSize(c).y);
     },
     {"'narrowchoice'", "drop-down narrower than its value"}},
    {"overlapping buttons",
     [](wxPanel* APanel) {
         new wxButton(APanel, wxID_ANY, "First", wxPoint(10, 10), wxSize(120, 40), 0, wxDefaultValidator, "first");
         new wxButton(APanel, wxID_ANY, "Second", wxPoint(60, 30), wxSize(120, 40), 0, wxDefaultValidator, "second");
     },
     {"'first'", "covers wxButton 'second'"}},
    {"control below a panel",
     [](wxPanel* APanel) {
         auto* inner = new wxPanel(APanel, wxID_ANY, wxPoint(0, 0), wxSize(300, 100), 0, "inner");
         new wxButton(inner, wxID_ANY, "Out of reach", wxPoint(10, 150), wxDefaultSize, 0, wxDefaultValidator,
                      "unreachable");
     },
     {"'unreachable'", "px below the client area (300x100) of wxPanel 'inner'"}},
    {"control below a scrolling panel",
     [](wxPanel* APanel) {
         auto* inner = new wxScrolledWindow(APanel, wxID_ANY, wxPoint(0, 0), wxSize(300, 100), wxVSCROLL, "scroller");
         new wxButton(inner, wxID_ANY, "Scrolled to", wxPoint(10, 150), wxDefaultSize, 0, wxDefaultValidator,
                      "reachable");
         inner->SetVirtualSize(300, 400);
         inner->SetScrollRate(0, 10);
     },
     {}},
    {"narrow column",
     [](wxPanel* APanel) {
         auto* list = new wxListCtrl(APanel, wxID_ANY, wxPoint(10, 10), wxSize(300, 150), wxLC_REPORT,
                                     wxDefaultValidator, "list");
         list->AppendColumn("Name", wxLIST_FORMAT_LEFT, 150);
         list->AppendColumn("A long header", wxLIST_FORMAT_LEFT, 30);
     },
     {"'list'", "column 1 \"A long header\" cut"}},
    // As wide as its caption by wx's measure and 12 pixels more: GTK's header
    // keeps 6 on either side and draws a line between the columns.
    {"column at its caption and twelve",
     [](wxPanel* APanel) {
         auto* list = new wxListCtrl(APanel, wxID_ANY, wxPoint(10, 10), wxSize(300, 150), wxLC_REPORT,
                                     wxDefaultValidator, "list");
         list->AppendColumn("Name", wxLIST_FORMAT_LEFT, 150);
         list->AppendColumn("A long header", wxLIST_FORMAT_LEFT, list->GetTextExtent("A long header").x + 12);
     },
     {"'list'", "column 1 \"A long header\" cut"}},
};

void PrintTo(const TFaultCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

class LayoutCheck : public ::testing::TestWithParam<TFaultCase> {};

TEST_P(LayoutCheck, FindsEachFaultAndNamesItsControl) {
    testutil::GtkComplaints complaints;
    auto* frame = new wxFrame(nullptr, wxID_ANY, GetParam().Name, wxPoint(40, 40), wxDefaultSize);
    auto* panel = new wxPanel(frame);
    frame->SetClientSize(400, 300);
    GetParam().Build(panel);
    frame->Show();
    ASSERT_TRUE(testutil::WaitFor("the window to show", [&] { return panel->IsShownOnScreen(); }));
    testutil::Settle();
    const std::vector<std::string> found = testutil::LayoutProblems(frame);
    std::string all;
    for (const std::string& f : found) all += "\n  " + f;
    if (GetParam().Expected.empty()) {
        EXPECT_TRUE(found.empty()) << all;
    } else {
        // One line holds every expected part; nothing else is reported.
        bool matched = false;
        for (const std::string& f : found) {
            bool all_in = true;
            for (const std::string& part : GetParam().Expected) all_in = all_in && f.find(part) != std::string::npos;
            matched = matched || all_in;
        }
        EXPECT_TRUE(matched) << all;
        EXPECT_EQ(found.size(), 1u) << all;
    }
    testutil::Screenshot(frame, std::string("layoutcheck_") + GetParam().Name);
    frame->Destroy();
    EXPECT_TRUE(testutil::WaitForGone(frame, "the window"));
    EXPECT_TRUE(complaints.Messages().empty()) << complaints.Messages().front();
}

INSTANTIATE_TEST_SUITE_P(Faults, LayoutCheck, ::testing::ValuesIn(kCases), [](const auto& AInfo) {
    std::string name;
    for (const char* c = AInfo.param.Name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
});

// The check that a settings window grew for its page, on a page longer than
// any screen: where the window is as tall as the work area it holds the
// page, scrolled; taller than the work area, reaching below it or shorter
// than it allows, it is reported.
struct TGrownCase {
    const char* Name;
    // Spoils the grown window, placed at the work area's top, or leaves it.
    std::function<void(TSOWindow* AWindow, const wxRect& AArea)> Spoil;
    bool Fault;
};

const TGrownCase kGrownCases[] = {
    {"as grown", [](TSOWindow*, const wxRect&) {}, false},
    {"taller than the work area",
     [](TSOWindow* AWindow, const wxRect& AArea) {
         AWindow->SetSize(wxSize(AWindow->GetSize().x, AArea.height + ScaleFrom96(40)));
     },
     true},
    {"below the work area",
     [](TSOWindow* AWindow, const wxRect& AArea) { AWindow->Move(AArea.x, AArea.y + ScaleFrom96(40)); }, true},
    {"shorter than the work area allows",
     [](TSOWindow* AWindow, const wxRect& AArea) {
         AWindow->SetSize(wxSize(AWindow->GetSize().x, AArea.height - ScaleFrom96(100)));
     },
     true},
};

void PrintTo(const TGrownCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

class LayoutCheckGrownToPage : public ::testing::TestWithParam<TGrownCase> {};

TEST_P(LayoutCheckGrownToPage, SpeaksWhereTheWindowIsAsTallAsTheScreen) {
    testutil::GtkComplaints complaints;
    TempDir config("grownpage");
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    TSettingsObj settings;
    settings.SetProgName("GrownPageTest");
    settings.SetProgFileExtSettings("tlx");
    settings.AddCustomTab(26, "main");
    for (int i = 0; i < 120; ++i) settings.AddLabel(0, 790, false, false, 0, 0, -1);
    InstallSettingsWindow(settings);
    settings.ShowSettingsWindow(0);
    ASSERT_TRUE(testutil::WaitFor("the settings window to show", [&] {
        return SettingsWindowOf(settings) && SettingsWindowOf(settings)->IsShownOnScreen();
    }));
    TSOWindow* window = SettingsWindowOf(settings);
    const wxRect area = ScreenWorkArea(window);
    // Spoilt once the window has fitted itself to the screen, which it
    // does again when it is mapped.
    testutil::Settle();
    window->Move(area.x, area.y);
    GetParam().Spoil(window, area);
    testutil::Settle();

    testing::TestPartResultArray found;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &found);
        testutil::ExpectGrownToPage(window, GetParam().Name);
    }
    std::string all;
    for (int i = 0; i < found.size(); ++i) all += std::string("\n  ") + found.GetTestPartResult(i).message();
    EXPECT_EQ(found.size() > 0, GetParam().Fault) << "window " << window->GetSize().x << "x" << window->GetSize().y
                                                   << " at " << window->GetPosition().y << ", work area "
                                                   << area.height << " at " << area.y << all;
    window->Close(true);
    EXPECT_TRUE(testutil::WaitForGone(window, "the settings window"));
    EXPECT_TRUE(complaints.Messages().empty()) << complaints.Messages().front();
}

INSTANTIATE_TEST_SUITE_P(Windows, LayoutCheckGrownToPage, ::testing::ValuesIn(kGrownCases), [](const auto& AInfo) {
    std::string name;
    for (const char* c = AInfo.param.Name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
});

// A window that is not shown has no layout to check.
TEST(LayoutCheckHidden, AHiddenWindowIsReported) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "hidden");
    EXPECT_EQ(testutil::LayoutProblems(frame), std::vector<std::string>{"the window is not shown"});
    frame->Destroy();
    EXPECT_TRUE(testutil::WaitForGone(frame, "the window"));
}

}  // namespace
