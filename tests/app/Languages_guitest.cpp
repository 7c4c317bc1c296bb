// The program's windows in other languages: the main window, the settings
// window and the info window must show every text whole (widths grow with
// the language), switch languages without leaving a caption of the language
// before, and mirror the main window once for Arabic.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <regex>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/NumberEdit.h"
#include "controls/MirrorPanels.h"
#include "app/u_lang.h"
#include "app/u_prog.h"
#include "controls/RawPanel.h"
#include "framework/HTMLPanel.h"
#include "framework/InfoDialog.h"
#include "framework/QelSettingsObject.h"
#include "framework/SettingsWindow.h"
#include "framework/VornProgObj.h"
#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"
#include "support/AccessKeyRules.h"
#include "support/wx_test_util.h"

namespace {

namespace fs = std::filesystem;

std::string Utf8(const wxString& AText) { return AText.utf8_string(); }

// The caption a control shows, without mnemonics; empty for controls that
// show no text of their own.
std::string Caption(wxWindow* AControl) {
    if (dynamic_cast<wxStaticText*>(AControl) || dynamic_cast<wxCheckBox*>(AControl) ||
        dynamic_cast<wxRadioButton*>(AControl) || dynamic_cast<wxButton*>(AControl) ||
        dynamic_cast<wxStaticBox*>(AControl))
        return Utf8(wxControl::RemoveMnemonics(AControl->GetLabel()));
    return {};
}

// Every shown control with a caption below AWindow.
void CollectCaptioned(wxWindow* AWindow, std::vector<wxWindow*>& AOut) {
    for (wxWindow* child : AWindow->GetChildren()) {
        if (!child->IsShownOnScreen() || child->IsTopLevel()) continue;
        if (!Caption(child).empty()) AOut.push_back(child);
        CollectCaptioned(child, AOut);
    }
}

// Whether the control shows its whole caption: its best size fits into the
// size it was given, it lies within its parent's area, and no captioned
// sibling covers it. Failures name the control and its caption.
// Markup panels and page controls below AWindow, shown ones only.
void CollectPanels(wxWindow* AWindow, std::vector<wxWindow*>& AOut) {
    for (wxWindow* child : AWindow->GetChildren()) {
        if (!child->IsShownOnScreen() || child->IsTopLevel()) continue;
        if (dynamic_cast<THTMLPanel*>(child) || dynamic_cast<wxNotebook*>(child)) AOut.push_back(child);
        CollectPanels(child, AOut);
    }
}

void ExpectNothingClipped(wxWindow* ARoot, const std::string& AWhere) {
    // Markup is wrapped to its panel's width and must fit its height (the
    // info pages scroll); tabs must fit their page control.
    std::vector<wxWindow*> panels;
    CollectPanels(ARoot, panels);
    for (wxWindow* p : panels) {
        const std::string what = AWhere + ": " + Utf8(p->GetName());
        if (auto* hp = dynamic_cast<THTMLPanel*>(p)) {
            EXPECT_LE(hp->ContentHeight(), hp->GetSize().y) << what << " cuts off its text";
            wxWindow* parent = hp->GetParent();
            wxSize area = parent->GetClientSize();
            if (dynamic_cast<wxScrolledWindow*>(parent)) area.y = std::max(area.y, parent->GetVirtualSize().y);
            const wxRect r = hp->GetRect();
            EXPECT_TRUE(wxRect(area).Contains(r)) << what << " at " << r.x << "," << r.y << " " << r.width << "x"
                                                  << r.height << " leaves its parent of " << area.x << "x" << area.y;
        } else {
            // Each tab's caption gets the width it asks for, inside the page control.
            auto* notebook = GTK_NOTEBOOK(p->GetHandle());
            GtkAllocation all;
            gtk_widget_get_allocation(GTK_WIDGET(notebook), &all);
            for (int i = 0; i < gtk_notebook_get_n_pages(notebook); ++i) {
                GtkWidget* label = gtk_notebook_get_tab_label(notebook, gtk_notebook_get_nth_page(notebook, i));
                if (!label) continue;
                int minimum = 0, natural = 0;
                gtk_widget_get_preferred_width(label, &minimum, &natural);
                GtkAllocation a;
                gtk_widget_get_allocation(label, &a);
                EXPECT_TRUE(gtk_widget_get_mapped(label)) << what << ": tab " << i << " is not shown";
                EXPECT_GE(a.width, natural) << what << ": tab " << i << " is cut off";
                EXPECT_LE(a.x + a.width, all.x + all.width) << what << ": tab " << i << " lies outside";
            }
        }
    }
    std::vector<wxWindow*> controls;
    CollectCaptioned(ARoot, controls);
    ASSERT_FALSE(controls.empty() && panels.empty()) << AWhere;
    for (wxWindow* c : controls) {
        const std::string what = AWhere + ": " + Utf8(c->GetName()) + " \"" + Caption(c) + "\"";
        const wxSize size = c->GetSize();
        if (auto* box = dynamic_cast<wxStaticBox*>(c)) {
            // A frame's caption runs along its top edge, inside its corners.
            const int text = box->GetTextExtent(box->GetLabelText()).x;
            EXPECT_LE(text + 16, size.x) << what << " is cut off";
        } else {
            const wxSize best = c->GetBestSize();
            EXPECT_LE(best.x, size.x) << what << " is cut off";
            EXPECT_LE(best.y, size.y) << what << " is cut off at the bottom";
        }
        wxWindow* parent = c->GetParent();
        wxSize area = parent->GetClientSize();
        if (dynamic_cast<wxScrolledWindow*>(parent)) area.IncTo(parent->GetVirtualSize());
        const wxRect r = c->GetRect();
        if (!dynamic_cast<wxNotebook*>(parent)) {
            EXPECT_TRUE(wxRect(area).Contains(r))
                << what << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height << " leaves its parent of "
                << area.x << "x" << area.y;
        }
    }
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            wxWindow *a = controls[i], *b = controls[j];
            if (a->GetParent() != b->GetParent() || dynamic_cast<wxStaticBox*>(a) || dynamic_cast<wxStaticBox*>(b))
                continue;
            EXPECT_FALSE(a->GetRect().Intersects(b->GetRect()))
                << AWhere << ": \"" << Caption(a) << "\" and \"" << Caption(b) << "\" overlap";
        }
}

// Every caption shown below ARoot, the menu bar's labels and items included.
std::vector<std::string> ShownTexts(wxWindow* ARoot) {
    std::vector<wxWindow*> controls;
    CollectCaptioned(ARoot, controls);
    std::vector<std::string> texts;
    for (wxWindow* c : controls) texts.push_back(Caption(c));
    if (auto* frame = dynamic_cast<wxFrame*>(ARoot)) {
        texts.push_back(Utf8(frame->GetTitle()));
        if (wxMenuBar* bar = frame->GetMenuBar()) {
            std::function<void(wxMenu*)> items = [&](wxMenu* AMenu) {
                for (wxMenuItem* item : AMenu->GetMenuItems()) {
                    if (item->IsSeparator()) continue;
                    texts.push_back(Utf8(item->GetItemLabelText()));
                    if (item->GetSubMenu()) items(item->GetSubMenu());
                }
            };
            for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
                texts.push_back(Utf8(wxMenuItem::GetLabelText(bar->GetMenuLabel(i))));
                items(bar->GetMenu(i));
            }
        }
    }
    return texts;
}

// The main window with its settings in a temporary folder; languages are
// switched as the user does it, on the settings window's language page.
class LanguagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        base = fs::temp_directory_path() / ("languages_test_" + std::to_string(getpid()));
        fs::create_directories(base / "config");
        setenv("XDG_CONFIG_HOME", (base / "config").c_str(), 1);
        setenv("LC_ALL", "C", 1);
        InitAppTexts();
        w = new Tprog;
        prog = w;
        w->Show();
        w->SetClientSize(wxSize(431, 562));
        testutil::Pump(300);
    }
    static void TearDownTestSuite() {
        if (TSOWindow* s = SettingsWindow()) s->Close(true);
        if (wxFrame* info = w->VP->InfoDialog().Window()) info->Close(true);
        testutil::Pump(50);
        w->Destroy();
        testutil::Pump(100);
        fs::remove_all(base);
    }
    void TearDown() override { SwitchTo(LANG_EN); }

    static TSOWindow* SettingsWindow() {
        for (wxWindow* top : wxTopLevelWindows)
            if (auto* s = dynamic_cast<TSOWindow*>(top)) return s;
        return nullptr;
    }
    static TSOWindow* OpenSettings(int32_t ATab) {
        w->VP->Settings().ShowSettingsWindow(ATab);
        testutil::Pump(150);
        return SettingsWindow();
    }
    // Picks the language's radio button on the language page.
    static void SwitchTo(int32_t ALanguage) {
        TSOWindow* s = SettingsWindow();
        const int32_t before = s ? s->ActivePageTag() : -1;
        s = OpenSettings(SOTabLanguage);
        ASSERT_NE(s, nullptr);
        auto* rb = dynamic_cast<wxRadioButton*>(s->FindControl("rb_language_" + std::to_string(ALanguage)));
        ASSERT_NE(rb, nullptr) << "no radio button for language " << ALanguage;
        if (w->VP->Language() != ALanguage) {
            rb->SetValue(true);
            wxCommandEvent ev(wxEVT_RADIOBUTTON, rb->GetId());
            ev.SetEventObject(rb);
            ev.SetInt(1);
            rb->ProcessWindowEvent(ev);
        }
        ASSERT_EQ(w->VP->Language(), ALanguage);
        if (before >= 0 && before != SOTabLanguage) OpenSettings(before);
        testutil::Pump(150);
    }
    // Every page of the settings window, each laid out as it is shown.
    static void ForEachSettingsPage(const std::function<void(TSOWindow*, const std::string&)>& ACheck) {
        TSOWindow* s = OpenSettings(0);
        ASSERT_NE(s, nullptr);
        wxNotebook* pages = s->PageControl();
        for (size_t i = 0; i < pages->GetPageCount(); ++i) {
            pages->SetSelection(i);
            testutil::Pump(100);
            ACheck(s, Utf8(pages->GetPage(i)->GetName()));
        }
        pages->SetSelection(0);
        testutil::Pump(50);
    }
    // The main window's captions, each from the current catalogue.
    static void ExpectMainWindowCaptions(const std::string& AWhere) {
        const std::pair<wxWindow*, int32_t> captions[] = {
            {w->bt_tintlet, 938}, {w->gb_systeme, 965}, {w->gb_tintlet, 966}, {w->gb_farbliste, 967}};
        for (const auto& [control, id] : captions)
            EXPECT_EQ(Caption(control), SprText(id)) << AWhere << " id " << id;
        const std::pair<wxMenuItem*, std::string> items[] = {
            {w->m_colsave, SprText(969) + "..."},
            {w->m_colload, SprText(970) + "..."},
            {w->m_coldel, SprText(971)},
            {w->m_create_random_color, SprText(972)},
            {w->m_close, SprText(225)},
            {w->m_onl_clItem, SprText(973)},
            {w->m_onl_cmItem, SprText(984)},
            {w->m_onl_ccItem, SprText(996)},
        };
        // A caption with no typed letter carries its access key appended, "(A)".
        const std::regex appendedKey(R"(\([A-Z0-9]\)(\.\.\.)?$)");
        for (const auto& [item, text] : items)
            EXPECT_EQ(std::regex_replace(Utf8(item->GetItemLabelText()), appendedKey, "$1"), text) << AWhere;
        EXPECT_EQ(Utf8(w->ColorDialogShow->GetToolTipText()), SprText(999)) << AWhere;
    }
    static void Shot(wxWindow* AWindow, const std::string& AName) {
        AWindow->Raise();
        testutil::Pump(100);
        testutil::Screenshot(AWindow, AName);
    }

    static inline Tprog* w = nullptr;
    static inline fs::path base;
};

// German and French: the main window, every settings page and every info
// page show their texts whole.
TEST_F(LanguagesTest, LongerLanguagesFitEveryWindow) {
    for (const int32_t lang : {LANG_DE, LANG_FR}) {
        const std::string code = LanguageCode(lang);
        SwitchTo(lang);
        ExpectMainWindowCaptions(code);
        ExpectNothingClipped(w, code + " main window");
        Shot(w, "lang_" + code + "_main");
        ForEachSettingsPage([&](TSOWindow* s, const std::string& page) {
            ExpectNothingClipped(s, code + " settings " + page);
            Shot(s, "lang_" + code + "_settings_" + page);
        });
        TInfoDialogObj& info = w->VP->InfoDialog();
        for (int32_t page = 5000; page <= 5005; ++page) {
            info.ShowInfoDialog(page);
            testutil::Pump(150);
            ASSERT_NE(info.Window(), nullptr);
            ExpectNothingClipped(info.Window(), code + " info page " + std::to_string(page));
            Shot(info.Window(), "lang_" + code + "_info_" + std::to_string(page));
        }
        info.Window()->Close(true);
        testutil::Pump(50);
    }
}

// Switching with both windows open: each language re-captions everything,
// and no caption of the language before stays on screen.
TEST_F(LanguagesTest, SwitchingLeavesNothingOfTheLanguageBefore) {
    OpenSettings(0);
    std::vector<std::string> previous;
    LoadLanguageTexts(LANG_EN);  // what the catalogue held before the first switch
    previous = SprTexts;
    for (const int32_t lang : {LANG_DA, LANG_PTBR, LANG_IT, LANG_NL, LANG_RU, LANG_EN}) {
        const std::string code = LanguageCode(lang);
        SwitchTo(lang);
        const std::vector<std::string> current = SprTexts;
        // Texts only the previous language has: none of them may show.
        const std::set<std::string> now(current.begin(), current.end());
        std::set<std::string> stale;
        for (const std::string& t : previous)
            if (!t.empty() && !now.contains(t)) stale.insert(t);

        ExpectMainWindowCaptions(code);
        ExpectNothingClipped(w, code + " main window");
        for (const std::string& t : ShownTexts(w)) EXPECT_FALSE(stale.contains(t)) << code << " main window: " << t;
        ForEachSettingsPage([&](TSOWindow* s, const std::string& page) {
            ExpectNothingClipped(s, code + " settings " + page);
            for (const std::string& t : ShownTexts(s))
                EXPECT_FALSE(stale.contains(t)) << code << " settings " << page << ": " << t;
        });
        wxNotebook* pages = SettingsWindow()->PageControl();
        for (size_t i = 0; i < pages->GetPageCount(); ++i)
            EXPECT_FALSE(stale.contains(Utf8(pages->GetPageText(i)))) << code << " tab " << Utf8(pages->GetPageText(i));
        Shot(w, "switch_" + code + "_main");
        Shot(SettingsWindow(), "switch_" + code + "_settings");
        previous = current;
    }
}

// In every language the menu bar's titles, every menu's items and the
// colour list's menu carry access keys by the desktop's rules: one per
// caption, a letter a keyboard types, appended "(X)" only to a caption
// without letters, and no two in the bar or in one menu alike while a
// caption has a free letter.
TEST_F(LanguagesTest, MenusFollowTheAccessKeyRulesInEveryLanguage) {
    std::vector<std::string> faults;
    std::function<void(wxMenu*, const std::string&)> checkMenu = [&](wxMenu* AMenu, const std::string& AWhere) {
        std::vector<std::string> labels;
        for (wxMenuItem* item : AMenu->GetMenuItems()) {
            if (item->IsSeparator()) continue;
            labels.push_back(Utf8(item->GetItemLabel()));
            if (item->IsSubMenu()) checkMenu(item->GetSubMenu(), AWhere + " > " + Utf8(item->GetItemLabelText()));
        }
        for (const std::string& f : testutil::AccessKeyFaults(labels)) faults.push_back(AWhere + ": " + f);
    };
    int32_t languages = 0;
    for (int32_t lang = 0; lang < LanguageCount; ++lang) {
        const std::string code = LanguageCode(lang);
        // Every language the language page offers (Korean it does not).
        if (!OpenSettings(SOTabLanguage)->FindControl("rb_language_" + std::to_string(lang))) continue;
        SwitchTo(lang);
        ++languages;
        wxMenuBar* bar = w->GetMenuBar();
        ASSERT_NE(bar, nullptr);
        std::vector<std::string> titles;
        for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
            titles.push_back(Utf8(bar->GetMenuLabel(i)));
            checkMenu(bar->GetMenu(i), code + " " + Utf8(bar->GetMenuLabelText(i)));
        }
        for (const std::string& f : testutil::AccessKeyFaults(titles)) faults.push_back(code + " menu bar: " + f);
        checkMenu(w->pm_colorlist, code + " colour list menu");
    }
    EXPECT_GE(languages, 14);
    EXPECT_EQ(faults, std::vector<std::string>{});
    SwitchTo(LANG_EN);
}

// Japanese and Arabic: CJK and Arabic captions fit; Arabic mirrors the main
// window's panels once (labels move to the right of their fields on
// screen), and English puts them back.
TEST_F(LanguagesTest, JapaneseAndArabicMainWindow) {
    auto rightOf = [](wxWindow* a, wxWindow* b) { return a->GetScreenPosition().x > b->GetScreenPosition().x; };
    wxWindow* const panels[] = {w->pa_top, w->pa_hex, w->pa_rgb, w->pa_rgb_p, w->pa_cmyk,
                                w->pa_cmy, w->pa_hsv, w->pa_tcolor, w->pa_xyz, w->pa_xyzk};
    EXPECT_FALSE(rightOf(w->la_hex, w->e_hex));
    for (const int32_t lang : {LANG_JA, LANG_AR}) {
        const std::string code = LanguageCode(lang);
        SwitchTo(lang);
        ExpectMainWindowCaptions(code);
        ExpectNothingClipped(w, code + " main window");
        ForEachSettingsPage([&](TSOWindow* s, const std::string& page) {
            ExpectNothingClipped(s, code + " settings " + page);
            if (page == "tab0" || page == "tab_save") Shot(s, "lang_" + code + "_settings_" + page);
        });
        const bool rtl = lang == LANG_AR;
        for (wxWindow* p : panels) EXPECT_EQ(PanelMirror(p)->IsFlipped(), rtl) << code << " " << Utf8(p->GetName());
        EXPECT_EQ(w->GetLayoutDirection(), wxLayout_LeftToRight) << "the toolkit must not mirror a second time";
        EXPECT_EQ(rightOf(w->la_hex, w->e_hex), rtl) << code;
        EXPECT_EQ(rightOf(w->la_xyz, w->e_xyz_x), rtl) << code;
        EXPECT_EQ(rightOf(w->e_xyz_x, w->e_xyz_z), rtl) << code;
        Shot(w, "lang_" + code + "_main");
        TInfoDialogObj& info = w->VP->InfoDialog();
        for (int32_t page : {5000, 5001}) {
            info.ShowInfoDialog(page);
            testutil::Pump(150);
            ExpectNothingClipped(info.Window(), code + " info page " + std::to_string(page));
            Shot(info.Window(), "lang_" + code + "_info_" + std::to_string(page));
        }
        info.Window()->Close(true);
        testutil::Pump(50);
    }
    SwitchTo(LANG_EN);
    for (wxWindow* p : panels) EXPECT_FALSE(PanelMirror(p)->IsFlipped()) << Utf8(p->GetName());
    EXPECT_FALSE(rightOf(w->la_hex, w->e_hex));
}

// At its smallest size, in every kind of script and at every number of
// decimals, the main window keeps each control usable: the swatch has room,
// both buttons have at least GTK's minimum, captions are whole, every number
// shows whole in the field's own font, the rows stay inside the window.
// Going back to the first size gives the very same layout.
TEST_F(LanguagesTest, SmallestSizeKeepsEveryControlUsable) {
    auto gtkMinimum = [](wxWindow* AControl) {
        int minW = 0, natW = 0, minH = 0, natH = 0;
        gtk_widget_get_preferred_width(static_cast<GtkWidget*>(AControl->GetHandle()), &minW, &natW);
        gtk_widget_get_preferred_height(static_cast<GtkWidget*>(AControl->GetHandle()), &minH, &natH);
        return wxSize(minW, minH);
    };
    // Every window below the main window with its place and size.
    std::function<void(wxWindow*, std::vector<wxRect>&)> layout = [&](wxWindow* AWindow, std::vector<wxRect>& AOut) {
        for (wxWindow* c : AWindow->GetChildren()) {
            if (c->IsTopLevel()) continue;
            AOut.push_back(c->GetRect());
            layout(c, AOut);
        }
    };
    const wxSize first = w->GetSize();
    const wxFont font = w->e_rgb_r->Text()->GetFont();
    for (const int32_t lang : {LANG_EN, LANG_JA, LANG_AR}) {
        SwitchTo(lang);
        for (const int32_t decimals : {0, 2, 9}) {
            const std::string where = LanguageCode(lang) + ", " + std::to_string(decimals) + " decimals";
            w->ApplyDecimalPlaces(decimals);
            testutil::Pump(150);
            std::vector<wxRect> before;
            layout(w, before);
            const wxSize firstNow = w->GetSize();
            w->SetSize(wxSize(1, 1));
            testutil::Pump(200);
            EXPECT_GE(w->GetSize().x, w->GetMinSize().x) << where;
            EXPECT_GE(w->farbfeld->GetSize().y, 40) << where;
            for (wxWindow* b : {static_cast<wxWindow*>(w->bt_tintlet), static_cast<wxWindow*>(w->ColorDialogShow)}) {
                EXPECT_GE(b->GetSize().x, gtkMinimum(b).x) << where;
                EXPECT_GE(b->GetSize().y, gtkMinimum(b).y) << where;
            }
            EXPECT_GE(w->ColorList->GetSize().y, 4 * w->ColorList->ItemHeight()) << where;
            for (TNumberEdit* f : w->DecimalFields()) {
                EXPECT_GE(f->GetSize().x, f->ReadableWidth()) << where;
                EXPECT_EQ(f->Text()->GetFont(), font) << where << ": a field's font changed";
            }
            const wxWindow* root = w->pa_top->GetParent();
            EXPECT_LE(w->gb_systeme->GetRect().GetBottom(), root->GetClientSize().y) << where;
            EXPECT_LE(w->copy_xyzk->GetScreenRect().GetBottom(), w->gb_systeme->GetScreenRect().GetBottom()) << where;
            ExpectNothingClipped(w, where + " at the smallest size");
            if (decimals == 2) Shot(w, "smallest_" + LanguageCode(lang));
            w->SetSize(firstNow);
            testutil::Pump(200);
            std::vector<wxRect> after;
            layout(w, after);
            EXPECT_EQ(after, before) << where << ": the first size looks different after the smallest";
        }
        w->ApplyDecimalPlaces(2);
    }
    w->SetSize(first);
    testutil::Pump(100);
}

// Arabic reads right to left in the main window: group captions stand at
// the right end of their frames, row labels at the right of their boxes (a
// gap to their fields), the list draws right to left; English puts it back.
TEST_F(LanguagesTest, ArabicCaptionsAndLabelsReadRightToLeft) {
    for (const int32_t lang : {LANG_AR, LANG_EN}) {
        SwitchTo(lang);
        testutil::Pump(100);
        const bool rtl = lang == LANG_AR;
        const std::string code = LanguageCode(lang);
        for (wxStaticBox* box : {w->gb_tintlet, w->gb_farbliste, w->gb_systeme}) {
            GtkWidget* frame = static_cast<GtkWidget*>(box->GetHandle());
            GtkWidget* label = gtk_frame_get_label_widget(GTK_FRAME(frame));
            ASSERT_NE(label, nullptr);
            GtkAllocation f, l;
            gtk_widget_get_allocation(frame, &f);
            gtk_widget_get_allocation(label, &l);
            const int leftGap = l.x - f.x, rightGap = f.x + f.width - (l.x + l.width);
            EXPECT_EQ(rightGap < leftGap, rtl) << code << " " << Caption(box) << ": gaps " << leftGap << "/" << rightGap;
        }
        for (wxStaticText* la : {w->la_hex, w->la_rgb_p, w->la_cmyk, w->la_xyzk}) {
            GtkWidget* label = static_cast<GtkWidget*>(la->GetHandle());
            GtkAllocation a;
            gtk_widget_get_allocation(label, &a);
            int x = 0, y = 0;
            gtk_label_get_layout_offsets(GTK_LABEL(label), &x, &y);
            PangoRectangle ink, logical;
            pango_layout_get_pixel_extents(gtk_label_get_layout(GTK_LABEL(label)), &ink, &logical);
            const int leftGap = x - a.x, rightGap = a.x + a.width - (x + logical.width);
            EXPECT_EQ(rightGap < leftGap, rtl) << code << " " << Caption(la) << ": gaps " << leftGap << "/" << rightGap;
        }
        EXPECT_EQ(w->ColorList->BiDiMode(), rtl ? bdRightToLeft : bdLeftToRight) << code;
    }
}

// The settings window and the info window stay above the main window (it
// may be always on top): GTK keeps them transient for it.
TEST_F(LanguagesTest, WindowsOpenedFromTheMainWindowStayAboveIt) {
    auto* main = GTK_WINDOW(w->GetHandle());
    TSOWindow* s = OpenSettings(0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(s->GetHandle())), main);
    TInfoDialogObj& info = w->VP->InfoDialog();
    info.ShowInfoDialog(5000);
    testutil::Pump(100);
    ASSERT_NE(info.Window(), nullptr);
    EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(info.Window()->GetHandle())), main);
    info.Window()->Close(true);
    s->Close(true);
    testutil::Pump(100);
}

}  // namespace
