/*
 * Tests the font controls and the font dialog on screen: painting, keys and clicks, filters,
 * window size and translated texts. Most tests use a small table of families and classes in place
 * of the installed fonts, so that counts are predictable, and the last one runs the real
 * classification. The dialog takes both as arguments, fills its list from its font manager and
 * writes the chosen name back on closing. Language texts are global, so a test that loads another
 * language loads the first one again at its end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "ControlsFixture.h"
#include "controls/FontListBox.h"
#include "controls/FontNameEditSpr.h"
#include "controls/FontStyleComboBox.h"
#include "controls/QelFontManager.h"
#include "controls/QelFontSelectDialog.h"
#include "framework/ScreenScale.h"
#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"
#include "support/AccessKeyRules.h"

namespace {

// A fixed font set: real families where the machine has them, but the
// classes come from the table, so counts do not depend on rendering.
const std::map<std::string, TFontClassification> kClasses = {
    {"DejaVu Sans", {false, 1, 1}},   {"DejaVu Sans Mono", {true, 1, 1}}, {"DejaVu Serif", {false, 0, 2}},
    {"Liberation Mono", {true, 0, 1}}, {"Liberation Serif", {false, 0, 0}}, {"Cursive Pi", {false, 2, 0}},
};
TStrArray Families() {
    TStrArray r;
    for (const auto& [name, c] : kClasses) r.push_back(name);
    return r;
}
// The at() call throws for a name missing from the table, so a font that did not come from
// Families() cannot slip through unnoticed.
TFontClassification ByTable(const std::string& n) { return kClasses.at(n); }

class FontsGui : public ControlWindow {};

TEST_F(FontsGui, ListBoxPaintsSamplesSelectionAndMirroredText) {
    auto* list = new TFontListBox(panel);
    list->SetSize(300, 260);
    // Owner data has to be on before the count is set, as the count is refused without it.
    list->SetOwnerData(true);
    list->SetShowSubTitle(true);
    list->SetFontSize(16);
    list->SetCount(6);
    // The list fetches its content row by row through this callback. All rows name the same font,
    // which matters for the reporting check below, and row 1 has two lines so that the heights
    // differ.
    list->OnData = [](wxObject*, std::string& name, std::string& text, std::string& sub, TFontStyles&, int32_t i) {
        name = "DejaVu Sans";
        text = i == 1 ? "Two\nlines" : "Sample";
        sub = "Sub " + std::to_string(i);
    };
    std::string reported;
    list->OnSelectFont = [&](wxObject*, const std::string& n) { reported = n; };
    list->Refresh();
    // Row heights are read only after the window has had time to paint.
    testutil::Pump(200);
    testutil::Screenshot(frame, "fontlistbox");
    ASSERT_GT(list->ItemHeight(0), 0);
    // The second line adds one line height of the sample (16 pt "Wg").
    EXPECT_GT(list->ItemHeight(1) - list->ItemHeight(0), 15);
    EXPECT_GE(list->PageStep(), 1);

    // Five pixels below the first row lies the second one, item 1.
    ClickAt(list, 50, list->ItemHeight(0) + 5);
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(reported, "DejaVu Sans");
    reported.clear();
    list->HandleKey(WXK_DOWN, false, false, false);  // same font: nothing reported
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(reported, "");
    // A wheel step with the flag set changes the font size and not the position: one notch down
    // takes it from 16 to 15.
    list->HandleWheel(-120, true);
    EXPECT_EQ(list->FontSize(), 15);

    // Selected rows on a non-white background: shifted by 50 per channel.
    list->SetBackgroundColor(0x303030);
    list->SetHighlightColor(0x0000FF);
    list->SetFontColor(0xFFFFFF);
    EXPECT_EQ(list->SelectionColor(), 0x626262);
    const wxSize size = list->GetClientSize();
    const auto draw = [&](bool rtl) {
        list->SetRightToLeft(rtl);
        // The list paints itself into an image through PaintTo, so pixels can be read without
        // grabbing the screen.
        return Render(size, [&](wxDC& dc) { list->PaintTo(dc); });
    };
    const wxImage ltr = draw(false), rtl = draw(true);
    const int y = list->ItemHeight(0) + list->ItemHeight(1) + 3;  // inside item 2, above its text
    // Item 2 is the selected row since the Down key, so it shows the shifted colour, while item 0
    // keeps the plain background.
    EXPECT_EQ(ltr.GetRed(40, y), 0x62);
    EXPECT_EQ(ltr.GetRed(40, 3), 0x30);
    // The text starts 8 pixels from the left, or ends 8 from the right.
    const auto inkColumns = [&](const wxImage& img, int& first, int& last) {
        first = size.x, last = -1;
        for (int yy = 8; yy < list->ItemHeight(0) - 8; ++yy)
            for (int x = 0; x < size.x; ++x)
                if (img.GetRed(x, yy) > 0x80) first = std::min(first, x), last = std::max(last, x);
    };
    int f1, l1, f2, l2;
    inkColumns(ltr, f1, l1);
    inkColumns(rtl, f2, l2);
    EXPECT_LE(std::abs(f1 - 8), 3);
    // The last column is at width - 1, so the right margin is that minus the last inked column.
    // Three pixels of play allow for the shape of the letters.
    EXPECT_LE(std::abs((size.x - 1 - l2) - 8), 3);
}

TEST_F(FontsGui, DialogFiltersAndSwitchesSetTheCount) {
    // The first argument allows the extra options. They start hidden, and ShowAdvanced opens them
    // and hides the button that led there.
    TFontSelectDialog dlg(true, Families(), ByTable);
    dlg.InitialFont = "DejaVu Sans";
    wxDialog* w = dlg.BuildWindow();
    w->Show();
    testutil::Pump(200);
    EXPECT_EQ(dlg.NameEdit()->GetValue(), "DejaVu Sans");
    EXPECT_EQ(dlg.FontList()->Count(), 6);
    EXPECT_FALSE(dlg.OptionColumn()->IsShown());

    const int width = w->GetSize().x;
    dlg.ShowAdvanced();
    testutil::Pump(100);
    // The option column is 200 pixels wide at 96 dpi, scaled to the screen, and the window grows
    // by exactly that much.
    EXPECT_EQ(w->GetSize().x, width + ScaleFrom96(200));
    EXPECT_TRUE(dlg.OptionColumn()->IsShown());
    EXPECT_FALSE(dlg.AdvancedButton()->IsShown());
    testutil::Screenshot(w, "fontdialog");

    dlg.FilterEdit()->SetValue("mono");
    EXPECT_EQ(dlg.FontList()->Count(), 2);
    // Of the two names with "serif" the minus term removes Liberation Serif, which leaves DejaVu
    // Serif.
    dlg.FilterEdit()->SetValue("serif;-liberation");
    EXPECT_EQ(dlg.FontList()->Count(), 1);
    dlg.FilterEdit()->SetValue("");
    // Serif and sans off: only "other" fonts stay.
    for (int i : {0, 1}) {
        dlg.SwitchBox(i)->SetValue(false);
        // Setting a wxCheckBox from code sends no event, so the test sends one itself. Without it
        // the dialog would not learn of the change.
        wxCommandEvent e(wxEVT_CHECKBOX, dlg.SwitchBox(i)->GetId());
        dlg.SwitchBox(i)->GetEventHandler()->ProcessEvent(e);
    }
    EXPECT_EQ(dlg.FontList()->Count(), 1);
    EXPECT_EQ(dlg.Manager().GetVisibleFont(0).Name, "Cursive Pi");

    // On closing, the text of the name field is taken over as it stands, even if no such font is
    // listed. Afterwards the dialog has no window any more.
    dlg.NameEdit()->SetValue("Not Installed");
    dlg.CloseWindow();
    EXPECT_EQ(dlg.InitialFont, "Not Installed");
    EXPECT_EQ(dlg.Window(), nullptr);
}

// Widened for its options at once, before the window is on the screen:
// the fits that follow (at mapping, once the frame is known) keep the
// option column whole, at every resolution (the window is cut to the
// screen at 192 dpi).
// The buttons carry access keys by the desktop's rules in every language.
TEST_F(FontsGui, DialogButtonsHaveAccessKeysInEveryLanguage) {
    for (int32_t language = 0; language < LanguageCount; ++language) {
        SCOPED_TRACE(LanguageCode(language));
        // The texts must be loaded before the dialog is constructed, because it takes its captions
        // over at that moment.
        LoadLanguageTexts(language);
        TFontSelectDialogSpr dlg(true, Families(), ByTable);
        wxDialog* w = dlg.BuildWindow();
        std::vector<std::string> labels;
        // GetChildren lists direct children only, so the count of three covers buttons placed
        // right on the dialog and not ones inside nested panels.
        for (wxWindow* c : w->GetChildren())
            if (auto* b = dynamic_cast<wxButton*>(c)) labels.push_back(b->GetLabel().utf8_string());
        EXPECT_EQ(labels.size(), 3u);
        EXPECT_EQ(testutil::AccessKeyFaults(labels), std::vector<std::string>{});
        dlg.CloseWindow();
    }
    // Later tests compare English texts, so the language goes back even though each round loaded
    // its own.
    LoadLanguageTexts(LANG_EN);
}

TEST_F(FontsGui, DialogWidenedBeforeItIsMappedKeepsItsOptions) {
    // Created before the dialog, so that messages from building and showing it are collected too.
    testutil::GtkComplaints complaints;
    TFontSelectDialog dlg(true, Families(), ByTable);
    wxDialog* w = dlg.BuildWindow();
    w->Show();
    // Called right after Show, with no event processed in between, which is the case under test:
    // the window is widened before it is mapped.
    dlg.ShowAdvanced();
    const wxSize widened = w->GetSize();
    ASSERT_TRUE(testutil::WaitFor("the font dialog on the screen", [w] { return w->IsShownOnScreen(); }));
    testutil::Settle();
    // The window need not reach its best height where the screen is smaller, so the usable screen
    // height is the lower bound then.
    EXPECT_GE(w->GetSize().y, std::min(w->GetBestSize().y, ScreenWorkArea(w).height));
    EXPECT_EQ(w->GetSize(), widened);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(complaints.Messages().empty()) << complaints.Messages().front();
    dlg.CloseWindow();
}

TEST_F(FontsGui, DialogListShowsTheSampleTextAndFillsTheName) {
    TFontSelectDialog dlg(false, Families(), ByTable);
    dlg.BuildWindow()->Show();
    testutil::Pump(200);
    dlg.SampleEdit()->SetValue("Hello %name%!");
    std::string name, text, sub;
    TFontStyles st;
    // Calls the list's callback directly, the way the list does for a row, to see what row 2 would
    // show. %name% is replaced by the font's name, and that name is also the subtitle.
    dlg.FontList()->OnData(nullptr, name, text, sub, st, 2);
    EXPECT_EQ(text, "Hello " + name + "!");
    EXPECT_EQ(sub, name);
    dlg.FontList()->SetFocus();
    testutil::Pump(50);
    dlg.FontList()->SelectIndex(0, true);
    // Moving from row 0 to row 1 selects a new font, and the dialog copies its name into the name
    // field.
    dlg.FontList()->HandleKey(WXK_DOWN, false, false, false);
    EXPECT_EQ(dlg.NameEdit()->GetValue().utf8_string(), dlg.Manager().GetVisibleFont(1).Name);
    dlg.ShowAdvanced();  // no Advanced button: no option column either
    EXPECT_FALSE(dlg.OptionColumn()->IsShown());
}

TEST_F(FontsGui, StyleComboReadsAndWritesStyles) {
    auto* box = new TFontStyleComboBox(panel);
    EXPECT_EQ(box->Text(), "Regular");
    EXPECT_EQ(box->FontStyleTypeAsString(), "regular");
    const struct {
        int In;
        const char* Key;
        // Values outside the known styles, here 7 and -1, select regular. The 7 comes right after
        // bold italic, so a box that merely kept its old style would be caught.
        const char* Shown;
    } cases[] = {{3, "bold-italic", "Bold Italic"}, {7, "regular", "Regular"}, {2, "italic", "Italic"},
                 {-1, "regular", "Regular"}};
    for (const auto& c : cases) {
        box->SetFontStyleTypeAsInt(c.In);
        EXPECT_EQ(box->FontStyleTypeAsString(), c.Key);
        EXPECT_EQ(box->Text(), c.Shown);
    }
    box->SetFontStyleTypeAsString("italic");
    EXPECT_EQ(box->ItemIndex(), 2);
    // The style keys are compared with their case, so "Italic" is unknown and falls back to
    // regular instead of keeping italic.
    box->SetFontStyleTypeAsString("Italic");
    EXPECT_EQ(box->FontStyleType(), fstRegular);

    auto* spr = new TFontStyleComboBoxSpr(panel);
    spr->SetFontStyleType(fstBold);
    LoadLanguageTexts(1);  // German
    // Loading the texts alone does not relabel the box. SetLanguage rewrites its lines and has to
    // keep the selected style.
    spr->SetLanguage();
    // The bold italic line is put together from the words for bold and italic with a blank between
    // them.
    EXPECT_EQ(spr->Lines()[3], SprText(602) + " " + SprText(603));
    EXPECT_EQ(spr->Lines()[1], SprText(602));
    EXPECT_EQ(spr->FontStyleType(), fstBold);
    EXPECT_EQ(spr->ItemIndex(), 1);
    TFontSelectDialogSpr dlg(false, Families(), ByTable);
    EXPECT_EQ(dlg.StrCaption, SprText(596));
    EXPECT_EQ(dlg.StrSerif, "Serif");
    LoadLanguageTexts(0);
}

TEST_F(FontsGui, RealFontsClassifyAndNameEditHoldsItsName) {
    const TStrArray installed = InstalledFontNames();
    // An assertion and not an expectation, because front() below needs at least one font.
    ASSERT_FALSE(installed.empty());
    // The cached and the direct classification have to agree for the same font, or results would
    // depend on which one a caller uses.
    const TFontClassification a = ClassifyFontCached(installed.front());
    const TFontClassification b = ClassifyFont(installed.front());
    EXPECT_EQ(a.FontClass, b.FontClass);
    EXPECT_EQ(a.FontWidth, b.FontWidth);
    TFontManager fm(ClassifyFontCached);
    AddSystemFonts(fm);
    EXPECT_GT(fm.FontCountAll(), 0);

    auto* edit = new TFontNameEditSpr(panel);
    int changes = 0;
    edit->OnChange = [&](wxObject*) { ++changes; };
    edit->SetFontName("DejaVu Sans");
    // The same name again raises no second change.
    edit->SetFontName("DejaVu Sans");
    EXPECT_EQ(edit->Edit()->GetValue(), "DejaVu Sans");
    EXPECT_EQ(changes, 1);
}

}  // namespace
