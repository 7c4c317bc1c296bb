// Places that depend on the language: the boxes of the Clipboard settings
// page stand in columns in every language, and in Arabic the main window's
// tooltips and every menu below its menu bar read right to left.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/ProgCaptions.h"
#include "app/ProgSettings.h"
#include "app/u_lang.h"
#include "app/u_prog.h"
#include "framework/QelSettingsObject.h"
#include "framework/SettingsWindow.h"
#include "framework/VornProgObj.h"
#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"
#include "support/XInput.h"
#include "support/wx_test_util.h"
#include "SettingsWindowSteps.h"

namespace {

// A widget's place on the screen.
GdkRectangle ScreenRect(GtkWidget* AWidget) {
    GtkAllocation a;
    gtk_widget_get_allocation(AWidget, &a);
    int x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(AWidget), &x, &y);
    // A widget without a window of its own is placed in its parent's.
    if (!gtk_widget_get_has_window(AWidget) && !gtk_widget_is_toplevel(AWidget)) {
        x += a.x;
        y += a.y;
    }
    return {x, y, a.width, a.height};
}

// Saves a part of the screen to $TINTLET_SHOTS/<name>.png when it is set.
void ScreenShot(const GdkRectangle& AArea, const std::string& AName) {
    const char* dir = std::getenv("TINTLET_SHOTS");
    if (!dir) return;
    GdkPixbuf* picture =
        gdk_pixbuf_get_from_window(gdk_get_default_root_window(), AArea.x, AArea.y, AArea.width, AArea.height);
    if (!picture) return;
    gdk_pixbuf_save(picture, (std::string(dir) + "/" + AName + ".png").c_str(), "png", nullptr, nullptr);
    g_object_unref(picture);
}

// Saves what a shown window of GTK's own (a tooltip) draws.
void WindowShot(GtkWidget* AWindow, const std::string& AName) {
    const char* dir = std::getenv("TINTLET_SHOTS");
    GdkWindow* window = gtk_widget_get_window(AWindow);
    if (!dir || !window) return;
    GdkPixbuf* picture =
        gdk_pixbuf_get_from_window(window, 0, 0, gdk_window_get_width(window), gdk_window_get_height(window));
    if (!picture) return;
    gdk_pixbuf_save(picture, (std::string(dir) + "/" + AName + ".png").c_str(), "png", nullptr, nullptr);
    g_object_unref(picture);
}

void ForEachDescendant(GtkWidget* AWidget, const std::function<void(GtkWidget*)>& AVisit) {
    AVisit(AWidget);
    if (!GTK_IS_CONTAINER(AWidget)) return;
    GList* children = gtk_container_get_children(GTK_CONTAINER(AWidget));
    for (GList* c = children; c; c = c->next) ForEachDescendant(GTK_WIDGET(c->data), AVisit);
    g_list_free(children);
}

// The tooltip window GTK shows now, or null.
GtkWidget* ShownToolTip() {
    GtkWidget* found = nullptr;
    GList* tops = gtk_window_list_toplevels();
    for (GList* t = tops; t; t = t->next) {
        auto* window = GTK_WINDOW(t->data);
        if (gtk_window_get_type_hint(window) == GDK_WINDOW_TYPE_HINT_TOOLTIP &&
            gtk_widget_get_mapped(GTK_WIDGET(window)))
            found = GTK_WIDGET(window);
    }
    g_list_free(tops);
    return found;
}

// The menu window a wx menu pops up in.
GtkWidget* MenuWindow(wxMenu* AMenu) { return gtk_widget_get_toplevel(AMenu->m_menu); }

class LanguageLayoutTest : public settingssteps::MainWindowSuite {
protected:
    static void SetUpTestSuite() {
        StartMainWindow("languagelayout_test");
        w->SetClientSize(wxSize(431, 562));
        w->Move(40, 40);
        ASSERT_TRUE(testutil::WaitFor("the main window to show", [] { return w->IsShownOnScreen(); }));
        testutil::Settle();
    }
    static void SwitchTo(int32_t ALanguage) {
        if (w->VP->Language() == ALanguage) return;
        settingssteps::PickLanguage(*w, ALanguage);
        testutil::Settle();
    }
    // Moves the pointer off the window and waits until no tooltip shows.
    static void PointerAway() {
        testutil::Xdo("mousemove 1 1", 50);
        EXPECT_TRUE(
            testutil::WaitFor("no tooltip shown once the pointer left", [] { return ShownToolTip() == nullptr; }));
    }
};

// Each line of the Clipboard page has its boxes at the x its column
// declares; a wider first caption in one language (the xyz and Yxy radio
// buttons in Japanese) moves the whole column, so every line's boxes still
// stand one below the other and no caption runs under a box.
TEST_F(LanguageLayoutTest, ClipboardPageBoxesLineUpInEveryLanguage) {
    // The boxes line by line, as the page declares them.
    std::vector<std::vector<int32_t>> lines;
    std::vector<int32_t> line;
    for (const TClipboardUnitSetting& e : ClipboardUnitSettings()) {
        const bool first = std::string(e.Key).back() == '0';
        if (first && !line.empty()) lines.push_back(line), line.clear();
        line.push_back(e.ID);
    }
    lines.push_back(line);
    ASSERT_EQ(lines.size(), 10u);
    for (const int32_t lang : {LANG_EN, LANG_DE, LANG_DA, LANG_PTBR, LANG_ES, LANG_ZHSIMP, LANG_FR, LANG_RU, LANG_NL,
                               LANG_IT, LANG_JA, LANG_SR, LANG_PL, LANG_AR}) {
        const std::string code = LanguageCode(lang);
        SCOPED_TRACE(code);
        SwitchTo(lang);
        TSOWindow* s = OpenSettings(1);
        ASSERT_NE(s, nullptr);
        wxWindow* page = s->PageControl()->GetCurrentPage();
        ASSERT_EQ(s->FindControl("ed19")->GetParent(), page);
        std::map<size_t, int> columnX;
        for (const auto& boxes : lines)
            for (size_t k = 0; k < boxes.size(); ++k) {
                wxWindow* box = s->FindControl("ed" + std::to_string(boxes[k]));
                ASSERT_NE(box, nullptr) << boxes[k];
                const int x = box->GetScreenPosition().x;
                if (!columnX.count(k)) columnX[k] = x;
                EXPECT_EQ(x, columnX[k]) << "box " << boxes[k] << " stands out of column " << k;
            }
        // Nothing with a caption covers a box or another caption.
        std::vector<wxWindow*> placed;
        for (wxWindow* c : page->GetChildren())
            if (c->IsShown() && (dynamic_cast<wxTextCtrl*>(c) || dynamic_cast<wxStaticText*>(c) ||
                                 dynamic_cast<wxCheckBox*>(c) || dynamic_cast<wxRadioButton*>(c)))
                placed.push_back(c);
        for (size_t i = 0; i < placed.size(); ++i)
            for (size_t j = i + 1; j < placed.size(); ++j)
                EXPECT_FALSE(placed[i]->GetRect().Intersects(placed[j]->GetRect()))
                    << "\"" << placed[i]->GetLabel().utf8_string() << "\" and \""
                    << placed[j]->GetLabel().utf8_string() << "\" overlap";
        // The window is wide enough for the last column.
        for (wxWindow* c : placed) EXPECT_LE(c->GetRect().GetRight(), page->GetClientSize().x) << c->GetName();
        s->Raise();
        testutil::Pump(100);
        testutil::Screenshot(s, "clipboard_page_" + code);
    }
}

// In Arabic a copy button's tooltip reads right to left: its label has the
// window's direction, the action stands in reading order ("copy values",
// the notation, "to clipboard.") from the right edge, and every line is
// aligned to the right. In English it stays left to right.
TEST_F(LanguageLayoutTest, ArabicToolTipsReadRightToLeft) {
    for (const int32_t lang : {LANG_AR, LANG_EN}) {
        const std::string code = LanguageCode(lang);
        SCOPED_TRACE(code);
        SwitchTo(lang);
        CloseSettings();
        w->Raise();
        testutil::Pump(150);
        const bool rtl = lang == LANG_AR;
        for (wxWindow* button : {static_cast<wxWindow*>(w->copy_rgb), static_cast<wxWindow*>(w->copy_hex),
                                 static_cast<wxWindow*>(w->ColorDialogShow)}) {
            // A language switch lays the window out again (mirrored in
            // Arabic) on a busy machine some time later: the pointer is put
            // again where the button is once the window has fallen quiet.
            testing::AssertionResult shown = testing::AssertionFailure();
            wxRect r;
            for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
                PointerAway();
                testutil::Settle();
                r = button->GetScreenRect();
                testutil::Xdo("mousemove " + std::to_string(r.x + r.width / 2) + " " +
                              std::to_string(r.y + r.height / 2));
                shown = testutil::WaitFor("a tooltip to show", [] { return ShownToolTip() != nullptr; },
                                          std::chrono::seconds(10));
            }
            ASSERT_TRUE(shown) << button->GetName() << " at " << r.x << "," << r.y << " " << r.width << "x"
                               << r.height;
            GtkWidget* tip = ShownToolTip();
            GtkLabel* label = nullptr;
            ForEachDescendant(tip, [&](GtkWidget* AChild) {
                if (GTK_IS_LABEL(AChild) && gtk_widget_get_visible(AChild)) label = GTK_LABEL(AChild);
            });
            ASSERT_NE(label, nullptr);
            const std::string text = gtk_label_get_text(label);
            std::string hint = button->GetToolTipText().utf8_string();  // GTK drops the CR of CR LF
            hint.erase(std::remove(hint.begin(), hint.end(), '\r'), hint.end());
            EXPECT_EQ(text, hint);
            EXPECT_EQ(gtk_widget_get_direction(GTK_WIDGET(label)) == GTK_TEXT_DIR_RTL, rtl);
            PangoLayout* layout = gtk_label_get_layout(label);
            // Every line is aligned to the side the reading starts from.
            PangoRectangle all;
            pango_layout_get_pixel_extents(layout, nullptr, &all);
            ASSERT_GE(pango_layout_get_line_count(layout), 1);
            for (int i = 0; i < pango_layout_get_line_count(layout); ++i) {
                PangoLayoutIter* it = pango_layout_get_iter(layout);
                for (int k = 0; k < i; ++k) pango_layout_iter_next_line(it);
                PangoRectangle lineRect;
                pango_layout_iter_get_line_extents(it, nullptr, &lineRect);
                pango_layout_iter_free(it);
                pango_extents_to_pixels(&lineRect, nullptr);
                if (rtl) {
                    EXPECT_NEAR(lineRect.x + lineRect.width, all.x + all.width, 1) << "line " << i;
                } else {
                    EXPECT_NEAR(lineRect.x, all.x, 1) << "line " << i;
                }
            }
            EXPECT_EQ(pango_layout_get_line_readonly(layout, 0)->resolved_dir,
                      rtl ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR);
            if (button == w->copy_rgb) {
                // The first word read stands right of the notation, the last left of it.
                const std::string first = rtl ? "\u0646\u0633\u062e" : "Copy";        // "copy"
                const std::string last = rtl ? "\u0627\u0644\u062d\u0627\u0641\u0638\u0629" : "clipboard";
                const auto at = [&](const std::string& AWord) {
                    const size_t index = text.find(AWord);
                    EXPECT_NE(index, std::string::npos) << AWord;
                    PangoRectangle pos;
                    pango_layout_index_to_pos(layout, static_cast<int>(index), &pos);
                    return pos.x + pos.width / 2;
                };
                EXPECT_LT(text.find(first), text.find("RGB")) << "the action is not in reading order";
                EXPECT_LT(text.find("RGB"), text.find(last)) << "the action is not in reading order";
                EXPECT_EQ(at(first) > at("RGB"), rtl);
                EXPECT_EQ(at("RGB") > at(last), rtl);
                WindowShot(tip, "tooltip_copy_rgb_" + code);
            }
        }
        PointerAway();
    }
}

// In Arabic the menus below the menu bar read right to left like the bar:
// every item at every level has that direction (its label at the right,
// a submenu's arrow pointing left), and each submenu of the Online menu
// opens to the left of its item. In English they open to the right.
TEST_F(LanguageLayoutTest, ArabicSubmenusOpenToTheLeft) {
    // Room on either side, so that GTK need not flip a submenu.
    w->Move(600, 40);
    testutil::Pump(150);
    for (const int32_t lang : {LANG_AR, LANG_EN}) {
        const std::string code = LanguageCode(lang);
        SCOPED_TRACE(code);
        SwitchTo(lang);
        CloseSettings();
        w->Raise();
        testutil::Pump(150);
        const bool rtl = lang == LANG_AR;
        const GtkTextDirection want = rtl ? GTK_TEXT_DIR_RTL : GTK_TEXT_DIR_LTR;
        for (size_t i = 0; i < w->MainMenu->GetMenuCount(); ++i)
            ForEachDescendant(w->MainMenu->GetMenu(i)->m_menu, [&](GtkWidget* AItem) {
                if (!GTK_IS_MENU_ITEM(AItem)) return;
                EXPECT_EQ(gtk_widget_get_direction(AItem), want) << gtk_menu_item_get_label(GTK_MENU_ITEM(AItem));
                if (GtkWidget* sub = gtk_menu_item_get_submenu(GTK_MENU_ITEM(AItem)))
                    ForEachDescendant(sub, [&](GtkWidget* ASubItem) {
                        if (!GTK_IS_MENU_ITEM(ASubItem)) return;
                        EXPECT_EQ(gtk_widget_get_direction(ASubItem), want);
                    });
            });

        const std::pair<wxMenuItem*, wxMenu*> submenus[] = {
            {w->m_onl_clItem, w->m_onl_clMenu}, {w->m_onl_cmItem, w->m_onl_cmMenu}, {w->m_onl_ccItem, w->m_onl_ccMenu}};
        for (const auto& [item, menu] : submenus) {
            SCOPED_TRACE(item->GetItemLabelText().utf8_string());
            // Open the Online menu with a click on the bar, then point at the item.
            const GdkRectangle bar = ScreenRect(gtk_menu_get_attach_widget(GTK_MENU(w->m_online->m_menu)));
            // The bar may still be leaving the menu closed before: click again
            // after a moment, then give the last click the usual time.
            auto online = [&] { return gtk_widget_get_mapped(MenuWindow(w->m_online)); };
            for (int attempt = 0; attempt < 3 && !online(); ++attempt) {
                testutil::Xdo("mousemove " + std::to_string(bar.x + bar.width / 2) + " " +
                              std::to_string(bar.y + bar.height / 2) + " click 1");
                (void)testutil::WaitFor("the Online menu", online, std::chrono::milliseconds(2000));
            }
            ASSERT_TRUE(testutil::WaitFor("the Online menu to open", online));
            const GdkRectangle at = ScreenRect(item->GetMenuItem());
            testutil::Xdo("mousemove " + std::to_string(at.x + at.width / 2) + " " +
                          std::to_string(at.y + at.height / 2));
            ASSERT_TRUE(
                testutil::WaitFor("the submenu to open", [&] { return gtk_widget_get_mapped(MenuWindow(menu)); }));
            testutil::Pump(100);
            const GdkRectangle sub = ScreenRect(MenuWindow(menu));
            const int subMiddle = sub.x + sub.width / 2;
            if (rtl) {
                EXPECT_LT(subMiddle, at.x) << "the submenu opens to the right";
            } else {
                EXPECT_GT(subMiddle, at.x + at.width) << "the submenu opens to the left";
            }
            // Its entries' captions stand at the reading side of the entry.
            wxMenuItem* entry = menu->FindItemByPosition(2);
            GtkWidget* caption = gtk_bin_get_child(GTK_BIN(entry->GetMenuItem()));
            ASSERT_TRUE(GTK_IS_LABEL(caption));
            const GdkRectangle e = ScreenRect(entry->GetMenuItem()), c = ScreenRect(caption);
            PangoRectangle logical;
            pango_layout_get_pixel_extents(gtk_label_get_layout(GTK_LABEL(caption)), nullptr, &logical);
            // Layout offsets share the allocation's coordinates.
            GtkAllocation ca;
            gtk_widget_get_allocation(caption, &ca);
            int offsetX = 0, offsetY = 0;
            gtk_label_get_layout_offsets(GTK_LABEL(caption), &offsetX, &offsetY);
            const int textLeft = c.x + offsetX - ca.x, textRight = textLeft + logical.width;
            const int gapLeft = textLeft - e.x, gapRight = e.x + e.width - textRight;
            EXPECT_EQ(gapRight < gapLeft, rtl) << "caption gaps " << gapLeft << "/" << gapRight;
            if (item == w->m_onl_clItem) {
                const int left = std::min(sub.x, at.x), right = std::max(sub.x + sub.width, at.x + at.width);
                const int top = std::min(sub.y, bar.y), bottom = std::max(sub.y + sub.height, at.y + at.height);
                ScreenShot({left, top, right - left, bottom - top}, "online_submenu_" + code);
            }
            // A click outside closes the menus (Esc would reach the window's
            // Exit item once they are closed).
            testutil::Xdo("mousemove 1590 990 click 1", 100);
            ASSERT_TRUE(testutil::WaitFor("the Online menu to close after a click outside",
                                          [&] { return !gtk_widget_get_mapped(MenuWindow(w->m_online)); }));
        }
    }
    w->Move(40, 40);
    testutil::Pump(100);
}

}  // namespace
