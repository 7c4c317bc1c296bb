// The main window's size over restarts: what a start loads is what its
// exit saves, so the window neither shrinks by its menu bar nor grows, in
// English, German and Arabic (its menu bar's labels differ), at every
// resolution of the layout matrix.
#include "app/u_prog.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/menu.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/u_lang.h"
#include "framework/QelConfig.h"
#include "framework/VornProgObj.h"
#include "lang/SprConsts.h"
#include "support/wx_test_util.h"

namespace {

namespace fs = std::filesystem;

class MainWindowSizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = fs::temp_directory_path() / ("mainwin_size_test_" + std::to_string(getpid()));
        fs::create_directories(base / "config");
        setenv("XDG_CONFIG_HOME", (base / "config").c_str(), 1);
        InitAppTexts();
    }
    void TearDown() override {
        fs::remove_all(base);
        EXPECT_TRUE(complaints.Messages().empty()) << complaints.Messages().front();
    }
    std::string StartFile() const { return GetSettingsDirectory("Tintlet") + "start.tlx"; }

    fs::path base;
    testutil::GtkComplaints complaints;
};

TEST_F(MainWindowSizeTest, SavedSizeIsTheLoadedSizeOverRestarts) {
    // Above the window's least size in each language at 96 dpi, with room
    // to spare below the Arabic menu bar's taller captions.
    const wxSize asked(480, 560);
    for (const int32_t lang : {LANG_EN, LANG_DE, LANG_AR}) {
        const std::string code = LanguageCode(lang);
        SCOPED_TRACE(code);
        TConfigSaver start;
        start.WriteInteger("windowsize", "top", 30);
        start.WriteInteger("windowsize", "left", 50);
        start.WriteInteger("windowsize", "width", asked.x);
        start.WriteInteger("windowsize", "height", asked.y);
        start.WriteBool("settings", "autosave", true);
        wxSize shown;  // what the first start showed, each later one shows
        for (int round = 1; round <= 10; ++round) {
            SCOPED_TRACE("start " + std::to_string(round));
            fs::create_directories(GetSettingsDirectory("Tintlet"));
            {
                std::ofstream cfg(GetSettingsDirectory("Tintlet") + "lang.cfg", std::ios::binary | std::ios::trunc);
                cfg << "lang=" << code;
            }
            ASSERT_TRUE(start.SaveToFile(StartFile()));
            auto* w = new Tprog;
            prog = w;
            ASSERT_EQ(w->VP->Language(), lang);
            ASSERT_NE(w->GetMenuBar(), nullptr);
            w->Show();
            ASSERT_TRUE(testutil::PumpUntil([&] { return w->IsShownOnScreen(); }, 5000));
            testutil::Settle();
            // Without any scaling the stored size is the size in pixels.
            const bool unscaled = gdk_screen_get_resolution(gdk_screen_get_default()) == 96.0 &&
                                  gdk_window_get_scale_factor(gdk_get_default_root_window()) == 1;
            if (round == 1) shown = unscaled ? asked : w->GetClientSize();
            EXPECT_TRUE(testutil::PumpUntil([&] { return w->GetClientSize() == shown; }, 5000))
                << w->GetClientSize().x << "x" << w->GetClientSize().y << " after " << shown.x << "x" << shown.y;
            w->Close();
            wxTheApp->ProcessIdle();
            testutil::Pump(100);
            TConfigSaver saved;
            ASSERT_TRUE(saved.LoadFromFile(StartFile()));
            EXPECT_EQ(saved.ReadString("windowsize", "width", ""), std::to_string(asked.x));
            EXPECT_EQ(saved.ReadString("windowsize", "height", ""), std::to_string(asked.y));
            // Once it has moved, later starts only repeat it.
            if (saved.ReadString("windowsize", "width", "") != std::to_string(asked.x) ||
                saved.ReadString("windowsize", "height", "") != std::to_string(asked.y))
                break;
            start = saved;  // the next start reads what this one saved
        }
    }
}

}  // namespace
