// The picker's windows through the shared layout check, in English,
// Japanese and Arabic: the main window at its first and at its least size,
// and every settings page as the settings window first opens at it. The
// layout matrix runs these at 96, 144 and 192 dpi, each way of setting the
// resolution; any GTK complaint fails.
#include <gtest/gtest.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/u_lang.h"
#include "app/u_prog.h"
#include "framework/QelSettingsObject.h"
#include "framework/SettingsWindow.h"
#include "framework/VornProgObj.h"
#include "lang/SprConsts.h"
#include "support/LayoutCheck.h"
#include "support/SettingsPages.h"
#include "support/wx_test_util.h"
#include "SettingsWindowSteps.h"

namespace {

const int32_t kLanguages[] = {LANG_EN, LANG_JA, LANG_AR};

class LayoutMatrix : public settingssteps::MainWindowSuite {
protected:
    static void SetUpTestSuite() {
        StartMainWindow("layoutmatrix_test");
        ASSERT_TRUE(testutil::WaitFor("the main window to show", [] { return w->IsShownOnScreen(); }));
        testutil::Settle();
        first = w->GetSize();
    }
    static void SwitchTo(int32_t ALanguage) {
        if (w->VP->Language() == ALanguage) return;
        settingssteps::PickLanguage(*w, ALanguage);
        CloseSettings();
        testutil::Settle();
    }
    // The settings window's page tags, in the order of its tabs.
    static std::vector<int32_t> PageTags() {
        TSOWindow* s = OpenSettings(0);
        EXPECT_NE(s, nullptr);
        std::vector<int32_t> tags = s ? testutil::SettingsPageTags(s) : std::vector<int32_t>{};
        CloseSettings();
        return tags;
    }
    // The window at ASize, or at its least size where ASize is below it,
    // once GTK has given it.
    static void Resize(const wxSize& ASize) {
        w->SetSize(ASize);
        const wxSize least = w->GetMinSize();
        EXPECT_TRUE(testutil::WaitForSize(w, wxSize(std::max(ASize.x, least.x), std::max(ASize.y, least.y)),
                                          "the main window"));
        testutil::Settle();
    }

    static inline wxSize first;
};

// At the size it starts with and at the least size it can be made, every
// caption, number box and list of the main window is whole and in reach.
TEST_F(LayoutMatrix, MainWindowAtFirstAndLeastSize) {
    for (const int32_t lang : kLanguages) {
        const std::string code = LanguageCode(lang);
        SwitchTo(lang);
        w->Raise();
        Resize(first);
        EXPECT_LAYOUT_WHOLE(w, code + ", first size " + std::to_string(first.x) + "x" + std::to_string(first.y));
        testutil::Screenshot(w, "layout_main_first_" + code);
        Resize(wxSize(1, 1));
        const wxSize least = w->GetSize();
        EXPECT_LAYOUT_WHOLE(w, code + ", least size " + std::to_string(least.x) + "x" + std::to_string(least.y));
        testutil::Screenshot(w, "layout_main_least_" + code);
        Resize(first);
    }
}

// Each page as the settings window first opens at it: whole, its controls
// in reach (scrolled to where the page is taller than the window allows).
TEST_F(LayoutMatrix, EverySettingsPageAtItsFirstOpening) {
    std::vector<int32_t> tags;
    ASSERT_NO_FATAL_FAILURE(tags = PageTags());
    ASSERT_GE(tags.size(), 3u);
    for (const int32_t lang : kLanguages) {
        const std::string code = LanguageCode(lang);
        SwitchTo(lang);
        for (const int32_t tag : tags) {
            TSOWindow* s = OpenSettings(tag);
            ASSERT_NE(s, nullptr);
            const std::string page = s->PageControl()->GetCurrentPage()->GetName().utf8_string();
            const wxSize size = s->GetSize();
            EXPECT_LAYOUT_WHOLE(s, code + ", settings page " + page + " (tag " + std::to_string(tag) + ") in " +
                                       std::to_string(size.x) + "x" + std::to_string(size.y));
            testutil::ExpectGrownToPage(s, code + ", settings page " + page);
            testutil::Screenshot(s, "layout_settings_" + code + "_" + page);
            CloseSettings();
        }
    }
}

// Made as narrow as it goes on one page and turned to the next, the window
// asks for what that page needs, as much as when it first opened at it, and
// the page is whole at that width: its minimum does not depend on the page
// shown before. Walked round the pages both ways.
TEST_F(LayoutMatrix, SettingsPageLeastWidthDoesNotDependOnThePageBefore) {
    for (const int32_t lang : kLanguages) {
        const std::string code = LanguageCode(lang);
        SwitchTo(lang);
        std::vector<int32_t> tags;
        ASSERT_NO_FATAL_FAILURE(tags = PageTags());
        testutil::ExpectLeastWidthsWhateverThePageBefore(tags, OpenSettings, CloseSettings, code);
    }
}

}  // namespace
