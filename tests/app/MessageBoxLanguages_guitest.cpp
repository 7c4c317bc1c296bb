// The program's questions and messages in German, Japanese and Arabic, the
// language taken from the desktop at a first start or picked in the
// settings: every button shows the catalogue's caption, and Arabic boxes
// are mirrored.
#include <gtest/gtest.h>
#include <wx/wx.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ProgSettings.h"
#include "app/u_lang.h"
#include "app/u_prog.h"
#include "framework/ModalDriver.h"
#include "framework/QelSettingsObject.h"
#include "framework/VornProgObj.h"
#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"
#include "support/ShownBox.h"
#include "support/TempDir.h"
#include "support/wx_test_util.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A main window started in a settings folder of its own, under the
// desktop language given; the environment is put back afterwards.
class ProgramBoxes : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kVariables)
      if (const char* v = std::getenv(name)) FSavedEnv[name] = v;
    InitAppTexts();
  }
  void TearDown() override {
    Stop();
    for (const char* name : kVariables) {
      auto it = FSavedEnv.find(name);
      if (it == FSavedEnv.end())
        unsetenv(name);
      else
        setenv(name, it->second.c_str(), 1);
    }
    LoadLanguageTexts(0);
  }
  // A first start: no settings folder yet, the desktop speaking ALocale.
  void Start(const char* ALocale) {
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", ALocale, 1);
    setenv("XDG_CONFIG_HOME", FConfig.File(ALocale).c_str(), 1);
    FSavedProg = prog;
    FWindow = new Tprog;
    prog = FWindow;
    FWindow->Show();
    testutil::Pump(200);
  }
  void Stop() {
    if (!FWindow) return;
    FWindow->Destroy();
    FWindow = nullptr;
    testutil::Pump(100);
    prog = FSavedProg;
  }

  // The boxes the program shows, each read while it is on screen and
  // answered with Escape: the question before overwriting a list file, the
  // question when the colour list could not be saved at closing, the
  // message about a failed save.
  struct TSeen {
    testutil::TShownBox Overwrite, Exit, Error;
  };
  TSeen ShowTheBoxes() {
    TSeen seen;
    auto readThenEscape = [](testutil::TShownBox& AInto) {
      return [&AInto](wxDialog* d) {
        AInto = testutil::ReadShownBox(d);
        dlgtest::PressKey(d, WXK_ESCAPE);
      };
    };
    const std::string existing = FConfig.File("mine.txt");
    std::ofstream(existing) << "#123456\n";
    FWindow->AddColorToList(0x336699);
    RunFileDialog = [&](wxWindow*, TFileDialogSetup& s) {
      s.FileName = existing;
      return true;
    };
    {
      TModalDriver driver(readThenEscape(seen.Overwrite));
      FWindow->m_colsaveClick(nullptr);
    }
    EXPECT_EQ(Read(existing), "#123456\n") << "Escape answers No: the file stays";

    const std::string blocker = FConfig.File("blocker");
    std::ofstream(blocker) << "x";
    RunFileDialog = [&](wxWindow*, TFileDialogSetup& s) {
      s.FileName = blocker + "/list.txt";
      return true;
    };
    {
      TModalDriver driver(readThenEscape(seen.Error));
      FWindow->m_colsaveClick(nullptr);
    }
    RunFileDialog = nullptr;

    TSettingsObj& settings = FWindow->VP->SettingsObj();
    const std::string start = FConfig.File("exit.tlx");
    std::ofstream(start) << "[settings]\nautosave=1\ncolorlist=1\n";
    EXPECT_TRUE(settings.LoadSettings(start, false));
    const std::string stored = FWindow->StoredColorListPath();
    fs::create_directories(fs::path(stored).parent_path());
    fs::remove(stored);
    fs::create_symlink(FConfig.File("gone/colors.txt"), stored);
    {
      TModalDriver driver(readThenEscape(seen.Exit));
      EXPECT_FALSE(FWindow->Close()) << "Escape answers No: the window stays";
    }
    fs::remove(stored);
    settings.ResetControlToDefault(siColorList);
    settings.SetAutoSaveOnExit(false);
    return seen;
  }

  // What the boxes of ALanguage show: the catalogue's captions in GTK's
  // order, mirrored in Arabic with the icon on the right.
  static void ExpectSpoken(const TSeen& ASeen, int32_t ALanguage) {
    const bool mirrored = IsRightToLeftLanguage(ALanguage);
    auto inOrder = [&](std::vector<std::string> AButtons) {
      if (mirrored) std::reverse(AButtons.begin(), AButtons.end());
      return AButtons;
    };
    const std::pair<const char*, const testutil::TShownBox*> boxes[] = {
        {"overwrite", &ASeen.Overwrite}, {"exit", &ASeen.Exit}, {"error", &ASeen.Error}};
    for (const auto& [name, box] : boxes) {
      SCOPED_TRACE(name);
      const bool question = box != &ASeen.Error;
      EXPECT_EQ(box->Buttons, question ? inOrder({SprText(193), SprText(192)}) : std::vector{SprText(191)});
      EXPECT_EQ(box->IconX > box->TextX, mirrored) << "icon at " << box->IconX << ", text at " << box->TextX;
    }
    EXPECT_EQ(ASeen.Overwrite.Title, SprText(162));
    EXPECT_EQ(ASeen.Exit.Title, SprText(155));
    EXPECT_EQ(ASeen.Error.Title, SprText(155));
  }

  static constexpr const char* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG", "XDG_CONFIG_HOME"};
  std::map<std::string, std::string> FSavedEnv;
  TempDir FConfig{"boxlang"};
  Tprog* FWindow = nullptr;
  Tprog* FSavedProg = nullptr;
};

struct TLanguageCase {
  const char* Locale;
  int32_t Language;
  const char* No;  // the catalogue's "No", so a wrong language shows
};
const TLanguageCase kLanguages[] = {
    {"de_DE.UTF-8", LANG_DE, "Nein"},
    {"ja_JP.UTF-8", LANG_JA, "いいえ"},
    {"ar_EG.UTF-8", LANG_AR, "لا"},
};

// A first start takes the language from the desktop.
TEST_F(ProgramBoxes, FirstStartSpeaksTheDesktopsLanguage) {
  for (const TLanguageCase& c : kLanguages) {
    SCOPED_TRACE(c.Locale);
    Start(c.Locale);
    ASSERT_EQ(FWindow->VP->Language(), c.Language);
    ASSERT_EQ(SprText(193), c.No);
    ExpectSpoken(ShowTheBoxes(), c.Language);
    Stop();
  }
}

// The language picked in the settings, on an English desktop.
TEST_F(ProgramBoxes, PickedLanguageSpeaksInTheBoxes) {
  Start("C");
  ASSERT_EQ(FWindow->VP->Language(), LANG_EN);
  for (const TLanguageCase& c : kLanguages) {
    SCOPED_TRACE(c.Locale);
    FWindow->VP->SettingsLanguageChange(c.Language);
    ASSERT_EQ(SprText(193), c.No);
    ExpectSpoken(ShowTheBoxes(), c.Language);
  }
  FWindow->VP->SettingsLanguageChange(LANG_EN);
}

}  // namespace
