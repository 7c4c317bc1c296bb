// The example's menus carry access keys by the desktop's rules: its own File
// menu, captioned after the start, as soon as it is captioned; every menu in
// every language; and a key pressed on the X server reaches its item.
#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/wx.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ExampleFixture.h"
#include "lang/SprConsts.h"
#include "support/AccessKeyRules.h"
#include "support/XInput.h"
#include "support/wx_test_util.h"

namespace {

class ExampleAccessKeys : public ExampleFixture {
 protected:
  // The example with a menu bar of its own, started in ALanguage.
  void StartWithOwnMenus(int32_t ALanguage) {
    {
      std::ofstream cfg(ProgDir.File("lang.cfg"), std::ios::binary | std::ios::trunc);
      cfg << "lang=" << LanguageCode(ALanguage);
    }
    Frame = new TExampleFrame(true);
    Frame->Show();
    ASSERT_TRUE(testutil::WaitFor("the example's main window to show", [&] { return Frame->IsShownOnScreen(); }));
  }
  wxMenuBar* Bar() { return Frame->GetMenuBar(); }
  wxMenuItem* ExitItem() { return Bar()->GetMenu(0)->FindItem(wxID_EXIT); }

  // What breaks the rules in the bar and in each of its menus.
  std::vector<std::string> Faults() {
    std::vector<std::string> faults;
    std::function<void(wxMenu*, const std::string&)> menu = [&](wxMenu* AMenu, const std::string& AWhere) {
      std::vector<std::string> labels;
      for (wxMenuItem* item : AMenu->GetMenuItems()) {
        if (item->IsSeparator()) continue;
        labels.push_back(item->GetItemLabel().utf8_string());
        if (item->IsSubMenu()) menu(item->GetSubMenu(), AWhere + " > " + item->GetItemLabelText().utf8_string());
      }
      for (const std::string& f : testutil::AccessKeyFaults(labels)) faults.push_back(AWhere + ": " + f);
    };
    std::vector<std::string> titles;
    for (size_t i = 0; i < Bar()->GetMenuCount(); ++i) {
      titles.push_back(Bar()->GetMenuLabel(i).utf8_string());
      menu(Bar()->GetMenu(i), Bar()->GetMenuLabelText(i).utf8_string());
    }
    for (const std::string& f : testutil::AccessKeyFaults(titles)) faults.push_back("menu bar: " + f);
    return faults;
  }
  // The main loop's idle pass, which the test's own pumping leaves out, and
  // then the keys of the File menu's title and Exit item.
  bool Keyed() {
    wxTheApp->ProcessIdle();
    return testutil::AccessKeyOf(Bar()->GetMenuLabel(0)) != 0 && testutil::AccessKeyOf(ExitItem()->GetItemLabel()) != 0;
  }
};

// The xdotool name of a key, Latin or Arabic.
std::string KeyName(gunichar AKey) { return gdk_keyval_name(gdk_unicode_to_keyval(AKey)); }

// The program captions its File menu after the start and again whenever it
// likes: the captions get keys without a language switch.
TEST_F(ExampleAccessKeys, OwnMenusGetKeysWheneverCaptioned) {
  for (const int32_t language : {LANG_EN, LANG_DE, LANG_AR}) {
    SCOPED_TRACE(LanguageCode(language));
    StartWithOwnMenus(language);
    EXPECT_TRUE(testutil::WaitFor("the File menu's keys", [&] { return Keyed(); }))
        << Bar()->GetMenuLabel(0).utf8_string() << " / " << ExitItem()->GetItemLabel().utf8_string();
    Bar()->SetMenuLabel(0, wxString::FromUTF8(SprText(9)));
    ExitItem()->SetItemLabel(wxString::FromUTF8(SprText(225)));
    EXPECT_TRUE(testutil::WaitFor("the keys of the captions given again", [&] { return Keyed(); }))
        << Bar()->GetMenuLabel(0).utf8_string() << " / " << ExitItem()->GetItemLabel().utf8_string();
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    Stop();
  }
}

// Every menu of the example, in every language: one key per caption that
// a keyboard types, appended only to a caption without letters, shared
// only where the caption's letters are all taken.
TEST_F(ExampleAccessKeys, EveryMenuFollowsTheRulesInEveryLanguage) {
  StartWithOwnMenus(LANG_EN);
  for (int32_t language = 0; language < LanguageCount; ++language) {
    SCOPED_TRACE(LanguageCode(language));
    Frame->VP().SettingsLanguageChange(language);
    testutil::Pump(50);
    EXPECT_EQ(SprTextsLanguage(), language);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
  }
  Frame->VP().SettingsLanguageChange(LANG_EN);
}

// Alt and the File menu's key open it, and the Exit item's key runs the
// item, on each script's keyboard.
TEST_F(ExampleAccessKeys, KeysReachTheirItems) {
  StartWithOwnMenus(LANG_EN);
  int exits = 0;
  // Bound after the program's own handler, so it runs first and keeps the
  // program open.
  Frame->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++exits; }, wxID_EXIT);
  for (const int32_t language : {LANG_EN, LANG_DE, LANG_RU, LANG_JA, LANG_AR}) {
    SCOPED_TRACE(LanguageCode(language));
    Frame->VP().SettingsLanguageChange(language);
    ASSERT_TRUE(testutil::WaitFor("the File menu's keys", [&] { return Keyed(); }));
    const gunichar title = testutil::AccessKeyOf(Bar()->GetMenuLabel(0));
    const gunichar item = testutil::AccessKeyOf(ExitItem()->GetItemLabel());
    const char* layout = language == LANG_RU ? "ru" : language == LANG_AR ? "ara" : "us";
    ASSERT_EQ(std::system((std::string("setxkbmap -layout ") + layout).c_str()), 0)
        << "setxkbmap (x11-xkb-utils) is needed";
    testutil::Settle();
    testutil::Click(Frame);
    // On a busy machine the window manager gives the window the keyboard,
    // and GTK opens the menu, a while after the click and the key.
    auto* window = GTK_WINDOW(Frame->GetHandle());
    EXPECT_TRUE(testutil::WaitFor("the window holding the keyboard", [&] { return gtk_window_is_active(window); }));
    const int before = exits;
    testutil::Xdo("key alt+" + KeyName(title));
    EXPECT_TRUE(testutil::WaitFor("the File menu open", testutil::AnyMenuMapped));
    testutil::Xdo("key " + KeyName(item));
    EXPECT_TRUE(testutil::WaitFor("Exit to run", [&] { return exits == before + 1; }))
        << Bar()->GetMenuLabel(0).utf8_string() << " / " << ExitItem()->GetItemLabel().utf8_string();
    if (exits == before) testutil::Xdo("key Escape key Escape");
    EXPECT_EQ(std::system("setxkbmap -layout us"), 0);
    testutil::Settle();
  }
  Frame->VP().SettingsLanguageChange(LANG_EN);
}

}  // namespace
