// Steps on the settings window of a running main window, shared by the
// window tests that open it, switch languages through it and close it.
#pragma once
#include <gtest/gtest.h>
#include <wx/radiobut.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/u_prog.h"
#include "framework/QelSettingsObject.h"
#include "framework/SettingsWindow.h"
#include "app/u_lang.h"
#include "framework/VornProgObj.h"
#include "lang/SprConsts.h"
#include "support/wx_test_util.h"

namespace settingssteps {

inline TSOWindow* SettingsWindow() {
  for (wxWindow* top : wxTopLevelWindows)
    if (auto* s = dynamic_cast<TSOWindow*>(top)) return s;
  return nullptr;
}

// Closed and gone, so that no later step finds it and the next opening is
// a first one.
inline void CloseSettings() {
  if (TSOWindow* s = SettingsWindow()) s->Close(true);
  EXPECT_TRUE(testutil::WaitFor("the settings window to close", [] {
    wxTheApp->ProcessIdle();
    return SettingsWindow() == nullptr;
  }));
}

inline TSOWindow* OpenSettings(Tprog& AProg, int32_t ATab) {
  AProg.VP->Settings().ShowSettingsWindow(ATab);
  EXPECT_TRUE(testutil::WaitFor("the settings window to show",
                                [] { return SettingsWindow() && SettingsWindow()->IsShownOnScreen(); }));
  testutil::Settle();
  return SettingsWindow();
}

// Picks the language's radio button on the language page, as the user does.
inline void PickLanguage(Tprog& AProg, int32_t ALanguage) {
  TSOWindow* s = OpenSettings(AProg, SOTabLanguage);
  ASSERT_NE(s, nullptr);
  auto* rb = dynamic_cast<wxRadioButton*>(s->FindControl("rb_language_" + std::to_string(ALanguage)));
  ASSERT_NE(rb, nullptr) << "no radio button for language " << ALanguage;
  rb->SetValue(true);
  wxCommandEvent ev(wxEVT_RADIOBUTTON, rb->GetId());
  ev.SetEventObject(rb);
  ev.SetInt(1);
  rb->ProcessWindowEvent(ev);
  ASSERT_EQ(AProg.VP->Language(), ALanguage);
}

// One main window for a whole suite, in a settings folder of its own; each
// test ends in English with the settings window closed, and fails on any
// GTK complaint it caused. A suite starts it with StartMainWindow from its
// SetUpTestSuite.
class MainWindowSuite : public ::testing::Test {
 protected:
  static void StartMainWindow(const std::string& AName) {
    base = std::filesystem::temp_directory_path() / (AName + "_" + std::to_string(getpid()));
    std::filesystem::create_directories(base / "config");
    setenv("XDG_CONFIG_HOME", (base / "config").c_str(), 1);
    setenv("LC_ALL", "C", 1);
    InitAppTexts();
    complaints = std::make_unique<testutil::GtkComplaints>();
    w = new Tprog;
    prog = w;
    w->Show();
  }
  static void TearDownTestSuite() {
    CloseSettings();
    w->Destroy();
    EXPECT_TRUE(testutil::WaitForGone(w, "the main window"));
    // A suite after this one that starts no window of its own sees none.
    w = nullptr;
    complaints.reset();
    std::filesystem::remove_all(base);
  }
  void SetUp() override { before = complaints->Messages().size(); }
  void TearDown() override {
    if (w->VP->Language() != LANG_EN) PickLanguage(*w, LANG_EN);
    CloseSettings();
    const std::vector<std::string> logged = complaints->Messages();
    EXPECT_EQ(logged.size(), before) << (logged.size() > before ? logged[before] : "");
  }

  static TSOWindow* SettingsWindow() { return settingssteps::SettingsWindow(); }
  static void CloseSettings() { settingssteps::CloseSettings(); }
  static TSOWindow* OpenSettings(int32_t ATab) { return settingssteps::OpenSettings(*w, ATab); }

  static inline Tprog* w = nullptr;
  static inline std::filesystem::path base;
  static inline std::unique_ptr<testutil::GtkComplaints> complaints;
  size_t before = 0;
};

}  // namespace settingssteps
