// The main window's size over restarts: what a start loads is what its
// exit saves, so the window neither shrinks by its menu bar nor grows, in
// English, German and Arabic (its menu bar's labels differ), at every
// resolution of the layout matrix.
#include "app/u_prog.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/display.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "app/u_lang.h"
#include "app/ProgSettings.h"
#include "framework/QelConfig.h"
#include "framework/SettingsWindow.h"
#include "lang/SprResGlobal.h"
#include "framework/VornProgObj.h"
#include "lang/SprConsts.h"
#include "support/ShownBox.h"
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
    for (const int32_t lang : {LANG_EN, LANG_DE, LANG_AR}) {
        const std::string code = LanguageCode(lang);
        SCOPED_TRACE(code);
        auto writeLanguage = [&] {
            fs::create_directories(GetSettingsDirectory("Tintlet"));
            std::ofstream cfg(GetSettingsDirectory("Tintlet") + "lang.cfg", std::ios::binary | std::ios::trunc);
            cfg << "lang=" << code;
        };
        // The stored size lies above the window's least size in this
        // language at this resolution, with room to spare below the
        // menu bar's captions, and within the screen.
        writeLanguage();
        wxSize least, frame;
        {
            auto* probe = new Tprog;
            frame = probe->GetSize() - probe->GetClientSize();
            least = probe->GetMinSize() - frame;
            probe->Destroy();
            wxTheApp->ProcessIdle();
        }
        // A window within 50 pixels of the screen's height is maximized at
        // start (and then keeps no size of its own).
        const wxRect screen = wxDisplay(0u).GetClientArea();
        const wxSize room(screen.width - 25 - frame.x - 10, screen.height - 50 - frame.y - 10);
        const wxSize asked(std::max(least.x + 20, std::min(480, room.x)), std::max(least.y + 20, std::min(560, room.y)));
        if (asked.x > room.x || asked.y > room.y) {
            std::cout << "[ SKIPPED  ] " << code << ": this screen holds no window above its least size " << least.x
                      << "x" << least.y << " that is not maximized\n";
            continue;
        }
        TConfigSaver start;
        start.WriteInteger("windowsize", "top", 30);
        start.WriteInteger("windowsize", "left", 50);
        start.WriteInteger("windowsize", "width", asked.x);
        start.WriteInteger("windowsize", "height", asked.y);
        start.WriteBool("settings", "autosave", true);
        for (int round = 1; round <= 10; ++round) {
            SCOPED_TRACE("start " + std::to_string(round));
            writeLanguage();
            ASSERT_TRUE(start.SaveToFile(StartFile()));
            auto* w = new Tprog;
            prog = w;
            ASSERT_EQ(w->VP->Language(), lang);
            ASSERT_NE(w->GetMenuBar(), nullptr);
            w->Show();
            ASSERT_TRUE(testutil::PumpUntil([&] { return w->IsShownOnScreen(); }, 5000));
            testutil::Settle();
            // The stored size is the window's size in its pixels, at every
            // resolution.
            EXPECT_TRUE(testutil::PumpUntil([&] { return w->GetClientSize() == asked; }, 5000))
                << w->GetClientSize().x << "x" << w->GetClientSize().y << " for " << asked.x << "x" << asked.y;
            w->Close();
            ASSERT_TRUE(testutil::WaitForGone(w, "the main window"));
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

// A value the settings file cannot carry (a line break pasted after a
// backslash into the editable decimal places box) costs only itself: the
// close saves the window's new size and every other setting, the value is
// stored without what the file cannot carry, and the close tells which
// value and why.
TEST_F(MainWindowSizeTest, AValueTheFileCannotCarryCostsOnlyItself) {
    TConfigSaver start;
    start.WriteBool("settings", "autosave", true);
    start.WriteInteger("windowsize", "width", 420);
    start.WriteInteger("windowsize", "height", 520);
    start.WriteString("general", "decimalplaces", "3");
    ASSERT_TRUE(start.SaveToFile(StartFile()));
    auto* w = new Tprog;
    prog = w;
    w->Show();
    ASSERT_TRUE(testutil::PumpUntil([&] { return w->IsShownOnScreen(); }, 5000));
    testutil::Settle();
    TSettingsObj& settings = w->VP->Settings();
    settings.ShowSettingsWindow(0);
    TSOWindow* window = nullptr;
    ASSERT_TRUE(testutil::PumpUntil([&] {
        window = SettingsWindowOf(settings);
        return window && window->IsShownOnScreen();
    }));
    auto* box = dynamic_cast<wxComboBox*>(window->FindControl("co" + std::to_string(siDecimalPlaces)));
    ASSERT_NE(box, nullptr);
    box->SetValue(wxString::FromUTF8("pre\\\nfix"));
    testutil::Pump(50);
    window->Close(true);
    ASSERT_TRUE(testutil::PumpUntil([&] { return SettingsWindowOf(settings) == nullptr; }));
    const wxSize grown = w->GetClientSize() + wxSize(30, 20);
    w->SetClientSize(grown);
    ASSERT_TRUE(testutil::PumpUntil([&] { return w->GetClientSize() == grown; }, 5000));
    std::string told;
    testutil::InModalLoop([&] { w->Close(); },
                          [&] {
                              ASSERT_TRUE(testutil::WaitFor("a message at the close",
                                                            [] { return !testutil::ModalDialogs().empty(); }));
                              wxDialog* message = testutil::ModalDialogs().back();
                              told = testutil::ShownText(static_cast<GtkWidget*>(message->GetHandle()));
                              message->EndModal(wxID_OK);
                          });
    ASSERT_TRUE(testutil::WaitForGone(w, "the main window"));
    EXPECT_NE(told.find("decimalplaces: " + SprText(877)), std::string::npos) << told;
    TConfigSaver saved;
    ASSERT_TRUE(saved.LoadFromFile(StartFile()));
    EXPECT_EQ(saved.ReadString("windowsize", "width", ""), std::to_string(grown.x));
    EXPECT_EQ(saved.ReadString("windowsize", "height", ""), std::to_string(grown.y));
    // The value without the backslash the file cannot carry before the break.
    EXPECT_EQ(saved.ReadString("general", "decimalplaces", "?"), "pre\nfix");
}

}  // namespace
