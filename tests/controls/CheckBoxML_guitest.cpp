#include "controls/CheckBoxML.h"

#include "controls/ControlsFixture.h"
#include "controls/RadioButtonML.h"
#include "framework/ScreenScale.h"

#include <gtk/gtk.h>
#include <wx/notebook.h>

namespace {

// Both controls are one design on two bases; every test runs on both.
template <class T>
class MultiLineCaption : public ControlWindow {
protected:
    T* Make(const char* caption, int width) {
        return new T(panel, wxID_ANY, wxString::FromUTF8(caption), wxPoint(10, 10), wxSize(width, -1));
    }
    wxSize Text(T* c, const wxString& s) {
        wxBitmap bmp(8, 8);
        wxMemoryDC dc(bmp);
        dc.SetFont(c->GetFont());
        return dc.GetTextExtent(s);
    }
};
using Classes = testing::Types<TCheckBoxML, TRadioButtonML>;
TYPED_TEST_SUITE(MultiLineCaption, Classes);

TYPED_TEST(MultiLineCaption, LineBreaksBecomeBlanksWhenTheCaptionFits) {
    auto* c = this->Make("Two\nwords", 300);
    int w, h;
    c->CalculatePreferredSize(w, h);
    EXPECT_EQ(c->GetLabel(), "Two words");
    auto* d = this->Make("a\r\n\nb", 300);  // CR, LF, pair: "a   b" then one pass of pairs
    d->CalculatePreferredSize(w, h);
    EXPECT_EQ(d->GetLabel(), "a  b");
}

TYPED_TEST(MultiLineCaption, LongCaptionWrapsAndTheHeightFollows) {
    const char* caption = "Remember the size and position of every window between two runs of the program";
    auto* c = this->Make(caption, 200);
    const int available = 200 - this->Text(c, "ww").x;
    int w, h;
    c->CalculatePreferredSize(w, h);
    const wxString label = c->GetLabel();
    const int n = static_cast<int>(label.Freq('\n')) + 1;
    EXPECT_GE(n, 2);
    for (const wxString& line : wxSplit(label, '\n', '\0')) EXPECT_LE(this->Text(c, line).x, available) << line;
    const int textHeight = this->Text(c, caption).y;
    const int spacing = ScaleFrom96(2);
    EXPECT_EQ(h, n * (textHeight + spacing));
    testutil::Pump(50);
    EXPECT_EQ(c->GetSize().y, n * (textHeight + spacing));  // automatic size: the height follows

    // wider again: fewer lines, the height shrinks
    c->SetSize(600, -1);
    testutil::Pump(50);
    EXPECT_LT(c->GetLabel().Freq('\n') + 1, static_cast<size_t>(n));
    EXPECT_LT(c->GetSize().y, n * (textHeight + spacing));
}

// However narrow or wide it is made, the control never gets less height than
// the toolkit needs for its box and its caption as wrapped, and a caption that
// fits again goes back to the height of one line.
TYPED_TEST(MultiLineCaption, NeverShorterThanTheToolkitNeeds) {
    testutil::GtkComplaints complaints;
    auto* c = this->Make("Apply the filter also to single files added by hand", 600);
    testutil::Pump(50);
    const int oneLine = c->GetSize().y;
    for (int width : {120, 40, 300, 600}) {
        c->SetSize(width, -1);
        testutil::Pump(50);
        int minimum = 0, natural = 0;
        gtk_widget_get_preferred_height_for_width(GTK_WIDGET(c->GetHandle()), width, &minimum, &natural);
        EXPECT_GE(c->GetSize().y, minimum) << "at width " << width;
    }
    EXPECT_EQ(c->GetSize().y, oneLine);
    EXPECT_TRUE(complaints.Messages().empty()) << complaints.Messages().front();
}

// On a notebook page not yet shown, the control is laid out while GTK
// allocates the window for the first time and gets its width at once: its
// caption, one long line until then, must already be wrapped for it.
TYPED_TEST(MultiLineCaption, NarrowedByItsParentsLayoutWithoutComplaint) {
    testutil::GtkComplaints complaints;
    // Widths for text at 96 dpi, wider where text is laid out larger.
    for (int width : {160, 260, 400}) {
        width = ScaleFrom96(width);
        auto* window = new wxFrame(nullptr, wxID_ANY, "narrow", wxPoint(60, 60), wxSize(width, ScaleFrom96(200)));
        auto* pages = new wxNotebook(window, wxID_ANY);
        pages->AddPage(new wxPanel(pages), "first");
        auto* page = new wxPanel(pages);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        auto* c = new TypeParam(page, wxID_ANY,
                                wxString::FromUTF8("Den Filter auch auf einzeln hinzugefügte Dateien anwenden, "
                                                   "nicht nur bei der Suche in Ordnern"),
                                wxDefaultPosition, wxDefaultSize, 0);
        sizer->Add(c, 0, wxEXPAND | wxALL, 10);
        page->SetSizer(sizer);
        pages->AddPage(page, "second");
        window->Layout();
        window->Show();
        ASSERT_TRUE(testutil::PumpUntil([&] { return window->IsShownOnScreen(); }));
        testutil::Pump(100);
        pages->SetSelection(1);
        ASSERT_TRUE(testutil::PumpUntil([&] { return c->IsShownOnScreen(); }));
        testutil::Pump(100);
        int minimum = 0, natural = 0;
        gtk_widget_get_preferred_width(GTK_WIDGET(c->GetHandle()), &minimum, &natural);
        EXPECT_LE(minimum, c->GetSize().x) << "in a window " << width << " wide: " << c->GetLabel();
        EXPECT_GE(c->GetLabel().Freq('\n'), 1u)
            << "in a window " << width << " wide: " << c->GetSize().x << " px on a page of " << page->GetSize().x;
        window->Destroy();
        testutil::Pump(20);
    }
    EXPECT_TRUE(complaints.Messages().empty()) << complaints.Messages().front();
}

// The room between lines is 2 pixels at 96 dots per inch and grows with the
// resolution GTK lays text out with; at the screen's own, the caption as
// wrapped is whole (the window tests also run at 192 dpi).
TYPED_TEST(MultiLineCaption, LineSpacingFollowsTheTextResolution) {
    testutil::GtkComplaints complaints;
    auto* c = this->Make("Remember the size and position of every window between two runs", 10);
    GdkScreen* screen = gtk_widget_get_screen(GTK_WIDGET(c->GetHandle()));
    const double own = gdk_screen_get_resolution(screen);
    struct Case {
        double dpi;
        int spacing;
    };
    for (const Case& r : {Case{96, 2}, Case{144, 3}, Case{192, 4}, Case{120, 2}, Case{72, 2}}) {
        gdk_screen_set_resolution(screen, r.dpi);
        EXPECT_EQ(ScaleFrom96(2), r.spacing) << r.dpi;
    }
    gdk_screen_set_resolution(screen, own);
    const int spacing = ScaleFrom96(2);
    const int width = 20 * this->Text(c, "w").x;
    c->SetSize(width, -1);
    int w, h;
    c->CalculatePreferredSize(w, h);
    const int n = static_cast<int>(c->GetLabel().Freq('\n')) + 1;
    EXPECT_GE(n, 2);
    EXPECT_EQ(h, n * (this->Text(c, "Remember").y + spacing));
    GtkWidget* widget = GTK_WIDGET(c->GetHandle());
    ASSERT_TRUE(testutil::WaitFor("GTK to allocate the caption's size", [&] {
        return gtk_widget_get_allocated_width(widget) == c->GetSize().x &&
               gtk_widget_get_allocated_height(widget) == c->GetSize().y;
    }));
    int minimum = 0, natural = 0;
    gtk_widget_get_preferred_height_for_width(GTK_WIDGET(c->GetHandle()), c->GetSize().x, &minimum, &natural);
    EXPECT_GE(c->GetSize().y, natural) << c->GetLabel();
    EXPECT_TRUE(testutil::CutCaptions(this->panel).empty()) << testutil::CutCaptions(this->panel).front();
    EXPECT_TRUE(complaints.Messages().empty()) << complaints.Messages().front();
}

TYPED_TEST(MultiLineCaption, TwiceTheAvailableWidthGivesTwoLines) {
    auto* probe = this->Make("x", 100);
    const int word = this->Text(probe, "abcdefghij").x;
    // The room kept beside the lines: "ww", or GTK's box with its spacing
    // when that is wider.
    auto* widget = GTK_WIDGET(probe->GetHandle());
    gtk_widget_set_size_request(widget, -1, -1);
    int minimum = 0, button = 0, caption = 0;
    gtk_widget_get_preferred_width(widget, &minimum, &button);
    gtk_widget_get_preferred_width(gtk_bin_get_child(GTK_BIN(widget)), &minimum, &caption);
    const int room = std::max(this->Text(probe, "ww").x, button - caption);
    const int blank = this->Text(probe, "abcdefghij abcdefghij").x - 2 * word;
    // room for exactly two words per line
    auto* c = this->Make("abcdefghij abcdefghij abcdefghij abcdefghij", 2 * word + blank + room + 1);
    int w, h;
    c->CalculatePreferredSize(w, h);
    EXPECT_EQ(c->GetLabel(), "abcdefghij abcdefghij\nabcdefghij abcdefghij");
    const int th = this->Text(c, "abcdefghij").y;
    EXPECT_EQ(h, 2 * th + 2 * ScaleFrom96(2));
}

TYPED_TEST(MultiLineCaption, NarrowerThanTheGlyphRoomPutsEveryWordAlone) {
    auto* c = this->Make("one two three", 5);
    int w, h;
    c->CalculatePreferredSize(w, h);
    EXPECT_EQ(c->GetLabel(), "one\ntwo\nthree");
}

TYPED_TEST(MultiLineCaption, WordWrapOffLeavesTheCaption) {
    auto* c = this->Make("x", 60);
    c->SetWordWrap(false);
    c->SetLabel("a caption\nwith a line feed that is far too long to fit");
    int w, h;
    c->CalculatePreferredSize(w, h);
    EXPECT_EQ(c->GetLabel(), "a caption\nwith a line feed that is far too long to fit");
    EXPECT_FALSE(c->WordWrap());
}

TYPED_TEST(MultiLineCaption, SameBoundsDoNothing) {
    auto* c = this->Make("short", 200);
    testutil::Pump(30);
    const wxRect before = c->GetRect();
    int sizeEvents = 0;
    c->Bind(wxEVT_SIZE, [&](wxSizeEvent& e) {
        ++sizeEvents;
        e.Skip();
    });
    c->SetSize(before);
    testutil::Pump(30);
    EXPECT_EQ(sizeEvents, 0);
    EXPECT_EQ(c->GetRect(), before);
}

TEST_F(ControlWindow, MultiLineControlsShown) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* cb = new TCheckBoxML(panel, wxID_ANY,
                               "Save the settings automatically when the program ends, so that every change is kept",
                               wxDefaultPosition, wxSize(260, -1));
    auto* rb1 = new TRadioButtonML(panel, wxID_ANY, "Start the picking with a click, then move and click again",
                                   wxDefaultPosition, wxSize(260, -1), wxRB_GROUP);
    auto* rb2 = new TRadioButtonML(panel, wxID_ANY, "Press, hold and release", wxDefaultPosition, wxSize(260, -1));
    for (wxWindow* w : {static_cast<wxWindow*>(cb), static_cast<wxWindow*>(rb1), static_cast<wxWindow*>(rb2)})
        sizer->Add(w, 0, wxALL, 6);
    panel->SetSizer(sizer);
    panel->Layout();
    testutil::Pump(100);
    EXPECT_GE(cb->GetLabel().Freq('\n'), 1u);
    EXPECT_EQ(rb2->GetLabel().Freq('\n'), 0u);
    testutil::Screenshot(frame, "multi_line_check_radio");
}

}  // namespace
