// The main window's size over restarts: what a start loads is what its
// exit saves, so the window neither shrinks by its menu bar nor grows.
#include "app/u_prog.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/menu.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/u_lang.h"
#include "framework/QelConfig.h"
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
    const wxSize asked(560, 680);  // above the window's least size
    TConfigSaver start;
    start.WriteInteger("windowsize", "top", 30);
    start.WriteInteger("windowsize", "left", 50);
    start.WriteInteger("windowsize", "width", asked.x);
    start.WriteInteger("windowsize", "height", asked.y);
    start.WriteBool("settings", "autosave", true);
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("start " + std::to_string(round));
        fs::create_directories(GetSettingsDirectory("Tintlet"));
        ASSERT_TRUE(start.SaveToFile(StartFile()));
        auto* w = new Tprog;
        prog = w;
        ASSERT_NE(w->GetMenuBar(), nullptr);
        w->Show();
        ASSERT_TRUE(testutil::PumpUntil([&] { return w->IsShownOnScreen(); }, 5000));
        testutil::Settle();
        EXPECT_TRUE(testutil::PumpUntil([&] { return w->GetClientSize() == asked; }, 5000))
            << w->GetClientSize().x << "x" << w->GetClientSize().y;
        w->Close();
        ASSERT_TRUE(testutil::WaitFor("the main window destroyed", [&] {
            for (wxWindow* t : wxTopLevelWindows)
                if (t == w) return false;
            return true;
        }));
        TConfigSaver saved;
        ASSERT_TRUE(saved.LoadFromFile(StartFile()));
        EXPECT_EQ(saved.ReadString("windowsize", "width", ""), std::to_string(asked.x));
        EXPECT_EQ(saved.ReadString("windowsize", "height", ""), std::to_string(asked.y));
        start = saved;  // the next start reads what this one saved
    }
}

}  // namespace
