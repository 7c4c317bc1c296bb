// The main window's number fields under real keys, clicks and wheel notches:
// Enter and leaving take a typed value over alike, text that is no number
// gives way to the field's last value, and the wheel steps a field wherever
// it is over it. The swatch's pixels and the copy buttons' texts must always
// show the colour the fields show.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>
#include <wx/bmpbuttn.h>
#include <wx/clipbrd.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/NumberEdit.h"
#include "app/u_lang.h"
#include "app/u_prog.h"
#include "core/QelColorConv.h"
#include "support/XInput.h"
#include "support/wx_test_util.h"

namespace {

namespace fs = std::filesystem;

class NumberFieldsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        base = fs::temp_directory_path() / ("numberfields_test_" + std::to_string(getpid()));
        fs::create_directories(base / "config");
        setenv("XDG_CONFIG_HOME", (base / "config").c_str(), 1);
        InitAppTexts();
        complaints = std::make_unique<testutil::GtkComplaints>();
        w = new Tprog;
        prog = w;
        w->Show();
        w->SetClientSize(wxSize(431, 562));
        w->Raise();
        testutil::Pump(300);
    }
    static void TearDownTestSuite() {
        w->Destroy();
        testutil::Pump(100);
        complaints.reset();
        fs::remove_all(base);
    }
    void SetUp() override {
        Start(0xFFFFFF);
        before = complaints->Messages().size();
    }
    void TearDown() override {
        const std::vector<std::string> logged = complaints->Messages();
        EXPECT_EQ(logged.size(), before) << (logged.size() > before ? logged[before] : "");
        w->ApplyIncrement(1);
    }

    static void Start(TColor AColor) {
        w->SetColorAll(AColor);
        w->farbfeld->SetFillColor(AColor);
        w->bt_tintlet->SetFocus();
        EXPECT_TRUE(testutil::WaitFor("the focus on the Tintlet button",
                                      [] { return wxWindow::FindFocus() == w->bt_tintlet; }));
    }
    static std::string Text(TNumberEdit* AField) { return AField->GetTextValue().utf8_string(); }
    // Clicks into the field and replaces its whole text by typing.
    static void TypeInto(TNumberEdit* AField, const std::string& AText) {
        wxTextCtrl* text = AField->Text();
        testutil::Click(text);
        ASSERT_TRUE(testutil::WaitFor("the focus in the clicked field", [&] { return wxWindow::FindFocus() == text; }));
        testutil::Xdo("key ctrl+a BackSpace", 60);
        if (!AText.empty()) testutil::Xdo("type --delay 30 -- '" + AText + "'");
        ASSERT_TRUE(testutil::WaitFor("the field to show '" + AText + "'", [&] { return Text(AField) == AText; }))
            << "it shows '" << Text(AField) << "'";
    }
    // The swatch's colour as drawn on the screen, $00BBGGRR.
    static TColor SwatchPixel() {
        w->farbfeld->Update();
        testutil::Pump(30);
        GdkPixbuf* picture = testutil::GrabWindow(w->farbfeld);
        if (!picture) return 0xFF000000;
        const guchar* p = gdk_pixbuf_get_pixels(picture) + gdk_pixbuf_get_height(picture) / 2 *
                                                               gdk_pixbuf_get_rowstride(picture) +
                          gdk_pixbuf_get_width(picture) / 2 * gdk_pixbuf_get_n_channels(picture);
        const TColor c = RGBToColor({p[0], p[1], p[2]});
        g_object_unref(picture);
        return c;
    }
    // Clicks the copy button and reads what it put on the clipboard.
    static std::string CopyWith(wxBitmapButton* AButton) {
        if (wxTheClipboard->Open()) {
            wxTheClipboard->SetData(new wxTextDataObject("nothing copied"));
            wxTheClipboard->Close();
        }
        auto read = [] {
            wxString text;
            if (wxTheClipboard->Open()) {
                wxTextDataObject data;
                if (wxTheClipboard->GetData(data)) text = data.GetText();
                wxTheClipboard->Close();
            }
            return text.utf8_string();
        };
        testutil::Click(AButton);
        EXPECT_TRUE(testutil::WaitFor("the copy button to put text on the clipboard",
                                      [&] { return read() != "nothing copied"; }));
        return read();
    }
    // Every row shows AColor, the swatch too, on the screen as well.
    static void ExpectColour(TColor AColor, const std::string& ACase) {
        const TNotationRowValues v = NotationRowValues(AColor, true);
        EXPECT_EQ(w->e_hex->GetValue().utf8_string(), v.Hex) << ACase;
        EXPECT_EQ(w->farbfeld->FillColor(), AColor) << ACase;
        EXPECT_TRUE(testutil::WaitFor("the swatch drawn in " + ColorToHexStr(AColor),
                                      [&] { return SwatchPixel() == AColor; }))
            << ACase << ": the swatch shows " << ColorToHexStr(SwatchPixel()) << ", not " << ColorToHexStr(AColor);
    }

    static inline Tprog* w = nullptr;
    static inline fs::path base;
    static inline std::unique_ptr<testutil::GtkComplaints> complaints;
    size_t before = 0;
};

TColor FromXYZ(double AX, double AY, double AZ) { return RGBToColor(XYZToColor({AX, AY, AZ})); }

// Enter takes a typed value over exactly as Tab does: clamped to the field's
// limits, and the colour follows what the field then shows. While the value
// is typed, the rows preview it as before (red 400 is 144, CMYK 120 reads as
// nothing, so "12" was the last text in range).
TEST_F(NumberFieldsTest, EnterAndLeavingClampTheValueAndTheColourFollows) {
    const struct {
        const char* Name;
        TColor Start;
        TNumberEdit* Field;
        const char* Typed;
        const char* Key;
        TColor WhileTyped;
        const char* Shown;
        TColor After;
        wxBitmapButton* Copy;
        const char* Copied;
    } cases[] = {
        {"red above, Enter", 0xFFFF00, w->e_rgb_r, "400", "Return", 0xFFFF90, "255", 0xFFFFFF, w->copy_rgb,
         "255 255 255"},
        {"red above, Tab", 0xFFFF00, w->e_rgb_r, "400", "Tab", 0xFFFF90, "255", 0xFFFFFF, w->copy_rgb,
         "255 255 255"},
        {"cmyk above, Enter", 0xFFFFFF, w->e_cmyk_c, "120", "Return", 0xFFFFE0, "100.00", 0xFFFF00,
         w->copy_cmyk, "100.00% 0.00% 0.00% 0.00%"},
        {"hsv below, Enter", 0x0000FF, w->e_hsv_v, "-20", "Return", 0x0000FF, "0.00", 0x000000, w->copy_hsv,
         "0.00\u00B0 100.00% 0.00%"},
        {"rgb % above with a comma, Enter", 0x000000, w->e_rgb_gp, "100,5", "Return", 0x000000, "100.00",
         0x00FF00, w->copy_rgbp, "0.00% 100.00% 0.00%"},
        {"tcolor below, Enter", 0x808080, w->e_tcolor, "-5", "Return", 0xFFFFFB, "0", 0x000000, w->copy_tcol,
         "0"},
        {"xyz above, Enter", 0x000000, w->e_xyz_y, "150", "Return", FromXYZ(0, 15, 0), "100.00",
         FromXYZ(0, 100, 0), w->copy_xyz, "0.00% 100.00% 0.00%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Start(c.Start);
        TypeInto(c.Field, c.Typed);
        testutil::Pump(60);
        EXPECT_EQ(w->farbfeld->FillColor(), c.WhileTyped) << "while typed";
        testutil::Xdo(std::string("key ") + c.Key, 60);
        ASSERT_TRUE(testutil::WaitFor(std::string("the field to show ") + c.Shown,
                                      [&] { return Text(c.Field) == c.Shown; }))
            << "it shows " << Text(c.Field);
        ExpectColour(c.After, "after the key");
        EXPECT_EQ(CopyWith(c.Copy), c.Copied);
    }
}

// Text that is no number never stays in a field once it is left, by Tab,
// Enter or a click elsewhere, the copy button included: the field shows the
// last value it read, and the colour and the copied text are that value's.
TEST_F(NumberFieldsTest, TextThatIsNoNumberGivesWayToTheLastValue) {
    const struct {
        const char* Name;
        TColor Start;
        TNumberEdit* Field;
        const char* Typed;
        const char* Leave;  // a key, or "copy": the row's copy button is clicked at once
        const char* Shown;
        TColor After;
        wxBitmapButton* Copy;
        const char* Copied;
    } cases[] = {
        {"letters, Tab", 0xFFFF00, w->e_rgb_g, "xyz", "Tab", "255", 0xFFFF00, w->copy_rgb, "0 255 255"},
        {"emptied, Enter", 0xFFFF00, w->e_rgb_g, "", "Return", "255", 0xFFFF00, w->copy_rgb, "0 255 255"},
        {"emptied, copy", 0xFFFF00, w->e_rgb_b, "", "copy", "255", 0xFFFF00, w->copy_rgb, "0 255 255"},
        {"letters, copy", 0x000000, w->e_cmy_m, "abc", "copy", "100.00", 0x000000, w->copy_cmy,
         "100.00% 100.00% 100.00%"},
        // "50" was read on the way: that is the last value, and the colour.
        {"a number spoilt, Tab", 0x000000, w->e_rgb_g, "50x", "Tab", "50", 0x003200, w->copy_rgb, "0 50 0"},
        {"two separators, Enter", 0xFFFFFF, w->e_hsv_h, "1,2,3", "Return", "1.20", 0xFFFFFF, w->copy_hsv,
         "1.20\u00B0 0.00% 100.00%"},
        {"sign alone, Tab", 0x000000, w->e_tcolor, "-", "Tab", "0", 0x000000, w->copy_tcol, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Start(c.Start);
        TypeInto(c.Field, c.Typed);
        std::string copied;
        if (std::string(c.Leave) == "copy")
            copied = CopyWith(c.Copy);
        else
            testutil::Xdo(std::string("key ") + c.Leave, 60);
        ASSERT_TRUE(testutil::WaitFor(std::string("the field to show ") + c.Shown,
                                      [&] { return Text(c.Field) == c.Shown; }))
            << "it shows " << Text(c.Field);
        ExpectColour(c.After, "after leaving");
        EXPECT_EQ(copied.empty() ? CopyWith(c.Copy) : copied, c.Copied);
    }
    // A click into another field leaves the first one as well.
    Start(0xFFFF00);
    TypeInto(w->e_rgb_g, "g");
    testutil::Click(w->e_rgb_b->Text());
    EXPECT_TRUE(testutil::WaitFor("the left field to show 255", [&] { return Text(w->e_rgb_g) == "255"; }))
        << "it shows " << Text(w->e_rgb_g);
    // The swatch takes no focus, but a click on it leaves the field too: the
    // colour it adds to the list is the one the fields show.
    w->ColorList->Clear();
    TypeInto(w->e_rgb_r, "300");
    testutil::Click(w->farbfeld);
    EXPECT_TRUE(testutil::WaitFor("the left field to show 255", [&] { return Text(w->e_rgb_r) == "255"; }))
        << "it shows " << Text(w->e_rgb_r);
    ExpectColour(0xFFFFFF, "the swatch clicked");
    ASSERT_EQ(w->ColorList->Count(), 1);
    EXPECT_EQ(w->ColorList->Colors().front(), TColor{0xFFFFFF});
}

// One wheel notch is one step of the increment, over the field's text as
// over its arrows, never beyond the limits; the display-only xyz fields do
// not move.
TEST_F(NumberFieldsTest, TheWheelStepsOncePerNotchAnywhereOverTheField) {
    auto notches = [](wxWindow* AOver, int ACount) {
        const wxRect r = AOver->GetScreenRect();
        testutil::Xdo("mousemove " + std::to_string(r.x + r.width / 2) + " " + std::to_string(r.y + r.height / 4),
                      60);
        const std::string button = ACount > 0 ? "4" : "5";
        for (int i = 0; i < std::abs(ACount); ++i) testutil::Xdo("click " + button, 40);
    };
    const struct {
        const char* Name;
        TColor Start;
        double Increment;
        TNumberEdit* Field;
        bool OverText;
        int Notches;
        const char* Shown;
        TColor After;
    } cases[] = {
        {"red, text, up", 0x000064, 1, w->e_rgb_r, true, 3, "103", 0x000067},
        {"red, arrows, down", 0x000064, 1, w->e_rgb_r, false, -2, "98", 0x000062},
        {"red, text, clamped", 0x0000FE, 1, w->e_rgb_r, true, 4, "255", 0x0000FF},
        {"hue, text, quarter", 0x0000FF, 0.25, w->e_hsv_h, true, 3, "0.75",
         RGBToColor(HSVToColor({0.75 / 360, 1, 1}))},
        {"hue, arrows, clamped", 0x0000FF, 0.25, w->e_hsv_h, false, -2, "0.00", 0x0000FF},
        {"tcolor, text, down", 0x000010, 1, w->e_tcolor, true, -5, "11", 0x00000B},
        {"tcolor, arrows, up", 0x000010, 1, w->e_tcolor, false, 1, "17", 0x000011},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Start(c.Start);
        w->ApplyIncrement(c.Increment);
        notches(c.OverText ? static_cast<wxWindow*>(c.Field->Text()) : c.Field->UpDown(), c.Notches);
        EXPECT_TRUE(testutil::WaitFor(std::string("the field to show ") + c.Shown,
                                      [&] { return Text(c.Field) == c.Shown; }))
            << "it shows " << Text(c.Field);
        testutil::Pump(100);  // no late second step
        EXPECT_EQ(Text(c.Field), c.Shown);
        ExpectColour(c.After, "after the wheel");
    }
    Start(0xFFFFFF);
    const std::string shown = Text(w->e_xyz_yk);
    notches(w->e_xyz_yk->Text(), 2);
    notches(w->e_xyz_yk->UpDown(), 2);
    testutil::Pump(100);
    EXPECT_EQ(Text(w->e_xyz_yk), shown);
    testutil::Screenshot(w, "number_fields_after_wheel");
}

}  // namespace
