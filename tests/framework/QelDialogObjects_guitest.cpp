/*
 * Checks TProgMessageDialog, a box that is put together from rows of numbered kinds and run by
 * Execute. Rows are added and the size, link appendix and link handler are set first; Execute then
 * lays the rows out and blocks until a TModalDriver callback has measured the window and ended it.
 * The result is 1 for the button and 2 for a box closed without it. The rules that turn a link
 * row's text into an address are tested on their own, with no window shown.
 */
#include "framework/QelDialogObjects.h"

#include <gtest/gtest.h>
#include <wx/wx.h>
#include <wx/generic/stattextg.h>

#include "framework/ModalDriver.h"
#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"
#include "support/AccessKeyRules.h"
#include "support/LayoutCheck.h"
#include "support/XInput.h"
#include "support/wx_test_util.h"

using dlgtest::FindChild;

namespace {

TEST(ProgMessageDialog, LinkAddresses) {
    TProgMessageDialog d("Links");
    // Set for every case, so the addresses that are expected without it show where it must not be
    // added.
    d.LinkAppendix = "&rf=tintletmlen261214";
    struct Case {
        const char* text;
        const char* address;
    };
    const Case cases[] = {
        {"de.example.org/page - the German page", "http://de.example.org/page"},
        {"www.example.org", "http://www.example.org"},
        {"example.com&id=3", "http://www.example.com/&id=3"},
        {"shop.example.de&x=1", "http://www.shop.example.de/&x=1"},
        {"https://example.org/a - b", "https://example.org/a"},
        {"http://example.org", "http://example.org"},
        // an address that names its own scheme is left as it is
        {"ftp://files.example.org/x", "ftp://files.example.org/x"},
        {"mailto:info@example.org", "mailto:info@example.org"},
        // the maker's site gets the appendix, unless the address has an anchor
        {"www.Quorlen.com/tintlet", "http://www.Quorlen.com/tintlet&rf=tintletmlen261214"},
        {"www.quorlen.com/tintlet#top", "http://www.quorlen.com/tintlet#top"},
        {"quorlen.com", "http://www.quorlen.com/&rf=tintletmlen261214"},
        // a bare host of any other domain gets the "/" before the query too
        {"www.quorlen.example", "http://www.quorlen.example/&rf=tintletmlen261214"},
        {"fr.quorlen.example - le site", "http://fr.quorlen.example/&rf=tintletmlen261214"},
        {"shop.example.org&x=1", "http://www.shop.example.org/&x=1"},
        {"https://quorlen.example/page", "https://quorlen.example/page&rf=tintletmlen261214"},
    };
    for (const Case& c : cases) EXPECT_EQ(d.LinkAddress(c.text), c.address) << c.text;
}

// A main window with a program icon, as the dialog copies it.
wxFrame* MainWindowWithIcon() {
    // Made with new because wxWidgets deletes top-level windows itself; the caller has to call
    // Destroy() on it.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Tintlet", wxPoint(20, 20), wxSize(300, 200));
    wxIconBundle icons;
    for (int size : {16, 32, 64}) {
        wxBitmap bmp(size, size);
        {
            // The inner block ends the device context, which releases the bitmap before the icon
            // is made from it.
            wxMemoryDC dc(bmp);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetBrush(wxBrush(wxColour(255, 128, 0)));
            // The drawing scales with the icon: the pen is 1, 2 and 4 wide for 16, 32 and 64, and
            // the ellipse leaves an eighth free on each side, so at 64 it starts at 8 and is 48
            // across.
            dc.SetPen(wxPen(wxColour(120, 60, 0), std::max(1, size / 16)));
            dc.DrawEllipse(size / 8, size / 8, size * 3 / 4, size * 3 / 4);
        }
        wxIcon icon;
        icon.CopyFromBitmap(bmp);
        icons.AddIcon(icon);
    }
    frame->SetIcons(icons);
    frame->Show();
    wxTheApp->SetTopWindow(frame);
    return frame;
}

TEST(ProgMessageDialog, RowsAndButtonResult) {
    wxFrame* main = MainWindowWithIcon();
    TProgMessageDialog dlg("About Tintlet");
    // AddRow returns the index of the new row, counted from 0.
    EXPECT_EQ(dlg.AddRow(0, "Tintlet 0.1"), 0);
    dlg.AddRow(1,
               "Tintlet shows one colour in nine notations at once and converts every edit into all the others. "
               "Pick a colour from anywhere on the screen.");
    dlg.AddRow(2, "This program is free of charge.");
    dlg.AddRow(3, "www.quorlen.com/tintlet - the program's page");
    dlg.AddRow(5, "");
    // A kind the dialog does not know shows nothing but still takes an index: this row is number
    // 5, so the button after it is number 6.
    dlg.AddRow(42, "ignored kind");
    EXPECT_EQ(dlg.AddRow(4, "Close"), 6);
    std::vector<std::string> opened;
    // Collects the addresses so that the click on the link can be checked after the dialog has
    // closed.
    dlg.OnOpenURL = [&](const std::string& url) { opened.push_back(url); };
    dlg.LinkAppendix = "&rf=x";

    TModalDriver driver([&](wxDialog* d) {
        EXPECT_EQ(d->GetClientSize().x, 680);
        // Of the 680, 120 are not available to text: 100 on the left, where the icon stands, and
        // 20 on the right.
        EXPECT_EQ(dlg.TextWidth(), 560);
        EXPECT_TRUE(d->HasFlag(wxSTAY_ON_TOP));
        EXPECT_FALSE(d->HasFlag(wxRESIZE_BORDER));
        // grown from 50 to hold every row
        EXPECT_GT(d->GetClientSize().y, 50);
        // The link is a wxGenericStaticText, which is not a wxStaticText, so it does not count
        // among these three.
        auto* heading = FindChild<wxStaticText>(d, 0);
        auto* para = FindChild<wxStaticText>(d, 1);
        auto* bold = FindChild<wxStaticText>(d, 2);
        auto* link = FindChild<wxGenericStaticText>(d);
        auto* button = FindChild<wxButton>(d);
        ASSERT_TRUE(heading && para && bold && link && button);
        EXPECT_EQ(heading->GetPosition(), wxPoint(100, 25));
        EXPECT_EQ(heading->GetFont().GetPointSize(), 12);
        // Rows follow each other by height plus fixed gaps. A heading 20 high puts the paragraph
        // at 25 + 20 + 14 = 59.
        EXPECT_EQ(para->GetPosition(), wxPoint(100, 25 + heading->GetSize().y + 7 + 7));
        EXPECT_GE(para->GetLabel().Freq('\n'), 1u);  // wrapped to the text width
        EXPECT_EQ(bold->GetPosition().y, para->GetRect().GetBottom() + 1 + 7 + 3);
        EXPECT_EQ(bold->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
        EXPECT_EQ(link->GetPosition().y, bold->GetRect().GetBottom() + 1 + 3 + 7);
        EXPECT_EQ(link->GetForegroundColour(), wxColour(0x80, 0, 0));
        // spacer half a section, then a section before the button
        EXPECT_EQ(button->GetPosition().y, link->GetRect().GetBottom() + 1 + 7 + 3 + 7);
        EXPECT_GE(button->GetSize().x, 75);
        EXPECT_EQ(d->GetClientSize().y, button->GetRect().GetBottom() + 1 + 7 + 7 + 7);
        auto* icon = FindChild<wxStaticBitmap>(d);
        ASSERT_NE(icon, nullptr);
        // The icon is shown at 48 although the main window offers only 16, 32 and 64, and its top
        // lines up with the heading.
        EXPECT_EQ(icon->GetRect(), wxRect(18, 25, 48, 48));
        // The heading is only as wide as its text and does not fill the text column.
        EXPECT_EQ(heading->GetSize().x, heading->GetTextExtent("Tintlet 0.1").x);
        testutil::Screenshot(d, "prog_message_dialog");
        // The link goes first because it leaves the box open, while the button ends it.
        dlgtest::ClickWindow(link);
        dlgtest::ClickWindow(button);
    });
    EXPECT_EQ(dlg.Execute(), 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "http://www.quorlen.com/tintlet&rf=x");
    // The application must not keep pointing at a window that is about to go. Destroy() only marks
    // the frame for deletion, and the events pumped afterwards let it happen.
    wxTheApp->SetTopWindow(nullptr);
    main->Destroy();
    testutil::Pump(20);
}

// The box's buttons carry access keys in every language, by the desktop's
// rules, and are as wide as the caption they show with its key; Alt and the
// key pressed on the X server answer the button.
TEST(ProgMessageDialog, ButtonsAnswerTheirAccessKeys) {
    auto build = [](TProgMessageDialog& ADialog) {
        ADialog.AddRow(0, "Tintlet 0.1");
        ADialog.AddRow(1, SprText(191));
        ADialog.AddRow(4, SprText(224));
    };
    for (int32_t language = 0; language < LanguageCount; ++language) {
        SCOPED_TRACE(LanguageCode(language));
        LoadLanguageTexts(language);
        TProgMessageDialog dlg("Tintlet");
        build(dlg);
        std::vector<std::string> labels;
        TModalDriver driver([&](wxDialog* d) {
            for (wxWindow* c : d->GetChildren())
                if (auto* b = dynamic_cast<wxButton*>(c)) labels.push_back(b->GetLabel().utf8_string());
            // Long captions and texts differ by language, so the layout is checked in each of them
            // before the box is ended.
            EXPECT_LAYOUT_WHOLE(d, LanguageCode(language));
            d->EndModal(wxID_CANCEL);
        });
        dlg.Execute();
        // One button row was added, so exactly one caption has to be found before its access key
        // is judged.
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(testutil::AccessKeyFaults(labels), std::vector<std::string>{});
    }
    for (const int32_t language : {LANG_EN, LANG_JA}) {
        SCOPED_TRACE(LanguageCode(language));
        LoadLanguageTexts(language);
        TProgMessageDialog dlg("Tintlet");
        build(dlg);
        bool answered = false;
        TModalDriver driver([&](wxDialog* d) {
            auto* b = FindChild<wxButton>(d);
            ASSERT_NE(b, nullptr);
            // Reads the key from the caption as shown, so the test holds whichever letter the
            // button was given.
            const gunichar key = testutil::ReadMarkedCaption(b->GetLabel().utf8_string()).Key;
            // The key is cast to a char for the key command below, which works only for ASCII; a
            // Japanese caption therefore needs a Latin key.
            ASSERT_TRUE(key > 0 && key < 0x80) << b->GetLabel();
            const wxRect r = d->GetScreenRect();
            testutil::Xdo("mousemove " + std::to_string(r.x + r.width / 2) + " " + std::to_string(r.y + 5));
            testutil::Xdo(std::string("key alt+") + static_cast<char>(key));
            answered = testutil::PumpUntil([d] { return !d->IsModal(); }, 2000);
            // Without this a key that went astray would leave Execute blocked for good.
            if (d->IsModal()) d->EndModal(wxID_CANCEL);
        });
        // The access key has to give the same result as a click on the button.
        EXPECT_EQ(dlg.Execute(), 1);
        EXPECT_TRUE(answered) << "the key reached no button";
    }
    LoadLanguageTexts(LANG_EN);
}

TEST(ProgMessageDialog, ShortContentKeepsTheHeightAndClosingGivesCancel) {
    TProgMessageDialog dlg("Note");
    // FormHeight is a lower limit: one heading needs far less than 300, so the height stays, while
    // taller content makes the window grow.
    dlg.FormHeight = 300;
    dlg.AddRow(0, "Heading");
    TModalDriver driver([](wxDialog* d) {
        EXPECT_EQ(d->GetClientSize().y, 300);
        d->Close();
    });
    EXPECT_EQ(dlg.Execute(), 2);
}

TEST(ProgMessageDialog, NarrowScreenShrinksTheWindow) {
    const int screen = wxSystemSettings::GetMetric(wxSYS_SCREEN_X);
    TProgMessageDialog dlg("Wide");
    // Chosen wider than any screen the test runs on. On a screen of 1280 the width asked for is
    // 1360, and the box is cut to 1250.
    dlg.FormWidth = screen + 80;
    dlg.AddRow(1, "text");
    TModalDriver driver([&](wxDialog* d) {
        EXPECT_EQ(d->GetClientSize().x, screen - 30);
        d->Close();
    });
    dlg.Execute();
    // Execute writes the reduced width back, so TextWidth() follows it: 1250 - 120 = 1130 on that
    // screen.
    EXPECT_EQ(dlg.FormWidth, screen - 30);
    EXPECT_EQ(dlg.TextWidth(), screen - 30 - 120);
}

}  // namespace
