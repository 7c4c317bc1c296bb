// Message and question boxes speak the catalogue's language: each button
// shows its catalogue caption, whatever language the desktop speaks, and an
// Arabic box is the mirror image of the others.
#include "framework/MessageBox.h"

#include <gtest/gtest.h>
#include <wx/wx.h>

#include <algorithm>
#include <clocale>
#include <functional>
#include <string>
#include <vector>

#include "framework/ModalDriver.h"
#include "framework/QelControlHelpers.h"
#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"
#include "support/ShownBox.h"
#include "support/wx_test_util.h"

namespace {

using testutil::ReadShownBox;
using testutil::TShownBox;

wxButton* ButtonCaptioned(wxDialog* ABox, const std::string& ACaption) {
  for (wxWindow* c : ABox->GetChildren())
    if (auto* b = dynamic_cast<wxButton*>(c); b && b->GetLabelText().utf8_string() == ACaption) return b;
  return nullptr;
}

class MessageBoxes : public testing::Test {
 protected:
  void TearDown() override {
    LoadLanguageTexts(0);
    std::setlocale(LC_MESSAGES, "C");
  }
};

// A box of each kind: what opens it, its buttons by catalogue id in GTK's
// left-to-right order, and the answer Escape gives.
struct TBoxKind {
  const char* Name;
  std::function<int32_t()> Show;
  std::vector<int32_t> ButtonIds;
  int32_t EscapeAnswer;
};

const std::vector<TBoxKind>& BoxKinds() {
  static const std::vector<TBoxKind> kinds = {
      {"message",
       [] {
         ShowMessageBox(nullptr, SprText(7), SprText(157), mbError);
         return mrOk;
       },
       {191},
       mrOk},
      {"yes/no", [] { return AskYesNo(nullptr, SprText(2), SprText(709), true) ? mrYes : mrNo; }, {193, 192}, mrNo},
      {"yes/no/cancel",
       [] { return ShowQuestionBox(nullptr, SprText(2), SprText(707), SprText(192), SprText(193), SprText(199)); },
       {193, 199, 192},
       mrCancel},
  };
  return kinds;
}

// German, Japanese and Arabic: the catalogue's captions; Arabic puts the
// buttons, the icon and the text in the mirror image of their places.
TEST_F(MessageBoxes, ButtonsShowTheCatalogueInTheLanguagesDirection) {
  for (const int32_t language : {LANG_DE, LANG_JA, LANG_AR}) {
    LoadLanguageTexts(language);
    const bool mirrored = IsRightToLeftLanguage(language);
    for (const TBoxKind& kind : BoxKinds()) {
      SCOPED_TRACE(LanguageCode(language) + " " + kind.Name);
      TShownBox shown;
      int32_t answer = -1;
      {
        TModalDriver driver([&](wxDialog* d) {
          shown = ReadShownBox(d);
          testutil::Screenshot(d, "messagebox_" + LanguageCode(language) + "_" + std::to_string(shown.Buttons.size()));
          dlgtest::PressKey(d, WXK_ESCAPE);
        });
        answer = kind.Show();
      }
      std::vector<std::string> expected;
      for (const int32_t id : kind.ButtonIds) expected.push_back(SprText(id));
      if (mirrored) std::reverse(expected.begin(), expected.end());
      EXPECT_EQ(shown.Buttons, expected);
      ASSERT_GE(shown.IconX, 0);
      ASSERT_GE(shown.TextX, 0);
      EXPECT_EQ(shown.IconX > shown.TextX, mirrored) << "icon at " << shown.IconX << ", text at " << shown.TextX;
      EXPECT_EQ(answer, kind.EscapeAnswer);
    }
  }
}

// The program's language, not the desktop's: an English box on a German
// desktop says "Yes", not GTK's "Ja" (an English caption on a stock button
// would turn into GTK's stock caption). The title is the one given.
TEST_F(MessageBoxes, EnglishBoxOnAGermanDesktopStaysEnglish) {
  ASSERT_NE(std::setlocale(LC_MESSAGES, "de_DE.UTF-8"), nullptr) << "no German locale: run scripts/deps.sh";
  LoadLanguageTexts(LANG_EN);
  for (const TBoxKind& kind : BoxKinds()) {
    SCOPED_TRACE(kind.Name);
    TShownBox shown;
    {
      TModalDriver driver([&](wxDialog* d) {
        shown = ReadShownBox(d);
        dlgtest::PressKey(d, WXK_ESCAPE);
      });
      kind.Show();
    }
    std::vector<std::string> expected;
    for (const int32_t id : kind.ButtonIds) expected.push_back(SprText(id));
    EXPECT_EQ(shown.Buttons, expected);
    EXPECT_EQ(shown.Title, kind.Name == std::string("message") ? SprText(7) : SprText(2));
  }
}

// Each button gives its answer; Return takes the default button, the close
// box answers like Escape.
TEST_F(MessageBoxes, ButtonsReturnAndTheCloseBoxAnswer) {
  LoadLanguageTexts(LANG_DE);
  struct Case {
    const char* Name;
    std::function<void(wxDialog*)> Act;
    bool Cancel, NoDefault;
    int32_t Expected;
  };
  auto click = [](int32_t AId) {
    return [AId](wxDialog* d) {
      wxButton* b = ButtonCaptioned(d, SprText(AId));
      ASSERT_NE(b, nullptr) << SprText(AId);
      dlgtest::ClickWindow(b);
    };
  };
  const Case cases[] = {
      {"Yes clicked", click(192), false, false, mrYes},
      {"No clicked", click(193), true, false, mrNo},
      {"Cancel clicked", click(199), true, false, mrCancel},
      {"Return on Yes, the default", [](wxDialog* d) { dlgtest::PressKey(d, WXK_RETURN); }, false, false, mrYes},
      {"Return on No, the default", [](wxDialog* d) { dlgtest::PressKey(d, WXK_RETURN); }, true, true, mrNo},
      {"close box without Cancel", [](wxDialog* d) { d->Close(); }, false, false, mrNo},
      {"close box with Cancel", [](wxDialog* d) { d->Close(); }, true, false, mrCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TModalDriver driver(c.Act);
    EXPECT_EQ(ShowQuestionBox(nullptr, SprText(2), SprText(707), SprText(192), SprText(193),
                              c.Cancel ? SprText(199) : NoValueText(), c.NoDefault),
              c.Expected);
    EXPECT_EQ(driver.Entered, 1) << "a test's modal hook meets the box once";
  }
}

}  // namespace
