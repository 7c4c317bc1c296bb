// GTK's own dialogs speak the desktop's language once the program has taken
// its message language from the environment, while numbers keep ".".
#include "framework/DesktopLocale.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/filedlg.h>
#include <wx/wx.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "support/ShownBox.h"
#include "support/XInput.h"
#include "support/wx_test_util.h"

namespace {

const testutil::TPrivateUserFolders kPrivateUserFolders{"desktoplocale"};

// The locale variables of the environment and the C library's categories,
// put back after each test.
class DesktopLocale : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kVariables)
      if (const char* v = std::getenv(name)) FSavedEnv[name] = v;
  }
  void TearDown() override {
    for (const char* name : kVariables) {
      auto it = FSavedEnv.find(name);
      if (it == FSavedEnv.end())
        unsetenv(name);
      else
        setenv(name, it->second.c_str(), 1);
    }
    std::setlocale(LC_ALL, "C");
  }
  // The desktop as a user's session sets it: ALocale for every category.
  static void DesktopSpeaks(const char* ALocale) {
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", ALocale, 1);
  }
  static constexpr const char* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::map<std::string, std::string> FSavedEnv;
};

// The save dialog's buttons in the desktop's language, from GTK's own
// translations.
TEST_F(DesktopLocale, FileChooserSpeaksTheDesktopsLanguage) {
  struct Case {
    const char* Locale;
    const char* Cancel;
    const char* Save;
  };
  const Case cases[] = {
      {"ja_JP.UTF-8", "キャンセル(C)", "保存(S)"},
      {"de_DE.UTF-8", "Abbrechen", "Speichern"},
      {"ar_EG.UTF-8", "ألغِ", "احفظ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Locale);
    DesktopSpeaks(c.Locale);
    UseDesktopMessageLanguage();
    ASSERT_STREQ(std::setlocale(LC_MESSAGES, nullptr), c.Locale) << "locale missing: run scripts/deps.sh";
    std::string cancel, save;
    testutil::InModalLoop(
        [&] {
          wxFileDialog dlg(nullptr, "Tintlet", wxEmptyString, "colors.txt", "*.txt", wxFD_SAVE);
          dlg.ShowModal();
        },
        [&] {
          ASSERT_TRUE(testutil::WaitForFileChooser());
          cancel = testutil::ChooserButton(GTK_RESPONSE_CANCEL);
          save = testutil::ChooserButton(GTK_RESPONSE_ACCEPT);
          testutil::Xdo("key --clearmodifiers Escape", 200);
        });
    EXPECT_EQ(cancel, c.Cancel);
    EXPECT_EQ(save, c.Save);
  }
}

// Only the messages follow the desktop: numbers are written and read with
// ".", and the character functions keep their ASCII rules, also where the
// desktop sets every category at once.
TEST_F(DesktopLocale, NumbersAndCharactersStayC) {
  for (const char* variable : {"LANG", "LC_ALL"}) {
    SCOPED_TRACE(variable);
    DesktopSpeaks("C");
    setenv(variable, "de_DE.UTF-8", 1);
    UseDesktopMessageLanguage();
    ASSERT_STREQ(std::setlocale(LC_MESSAGES, nullptr), "de_DE.UTF-8") << "no German locale: run scripts/deps.sh";
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
    char written[32];
    std::snprintf(written, sizeof written, "%.2f", 1.25);
    EXPECT_STREQ(written, "1.25");
    EXPECT_EQ(wxString::Format("%.1f", 2.5), "2.5");
    EXPECT_EQ(std::strtod("0.5", nullptr), 0.5);
  }
}

// A desktop language without its locale installed leaves the messages in
// English and everything else as it was.
TEST_F(DesktopLocale, MissingLocaleKeepsC) {
  DesktopSpeaks("xx_YY.UTF-8");
  UseDesktopMessageLanguage();
  EXPECT_STREQ(std::setlocale(LC_MESSAGES, nullptr), "C");
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

}  // namespace
