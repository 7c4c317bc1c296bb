#include "framework/QelSystemIntegrationDialogsSpr.h"

#include <gtest/gtest.h>
#include <wx/modalhook.h>
#include <wx/wx.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/ColumnLabel.h"
#include "controls/PaddingButton.h"
#include "controls/RawPanel.h"
#include "framework/ModalDriver.h"
#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"
#include "support/AccessKeyRules.h"
#include "support/XInput.h"
#include "support/wx_test_util.h"

namespace {

// Answers from a table; records what the dialogs ask of it.
struct TableLayer : TUnsupportedSystemIntegration {
  std::map<std::string, std::string> Params;  // autostart name -> parameters (user entries)
  std::map<std::string, std::string> Associated;
  bool Elevated = true;
  int Restarts = 0;
  // Only user entries exist here: a query for all users clears the parameters and reports nothing
  // found, even when the name is in the table.
  bool GetAutoStartEntry(const std::string& n, const std::string&, bool all, std::string& p) override {
    auto it = Params.find(n);
    p = (!all && it != Params.end()) ? it->second : "";
    return !all && it != Params.end();
  }
  std::string GetAssociatedProgram(const std::string& e) override {
    auto it = Associated.find(e);
    // An extension missing from the table yields a string of length one holding a NUL character,
    // which is not the same as an empty string.
    return it == Associated.end() ? std::string(1, '\0') : it->second;
  }
  bool IsElevated() override { return Elevated; }
  void RestartElevated(const std::string&) override { ++Restarts; }
};

class IntegrationDialogs : public testing::Test {
 protected:
  void SetUp() override {
    LoadLanguageTexts(0);
    auto layer = std::make_unique<TableLayer>();
    // The plain pointer has to be taken before the move, which leaves the local unique_ptr null.
    // Ownership goes to the installed layer, so the fixture must not delete it.
    Layer = layer.get();
    SetSystemIntegration(std::move(layer));
  }
  void TearDown() override { SetSystemIntegration(nullptr); }
  TableLayer* Layer = nullptr;
};

TEST_F(IntegrationDialogs, FileAssociationRowsCarryTheirTags) {
  Layer->Associated = {{"png", "/opt/t"}, {"gif", "/usr/bin/other"}};
  TKeyValueArrayObj list;
  list.Add("tlx", "Settings");
  list.Add("png", "PNG");
  list.Add("gif", "GIF");
  TSystemIntegrationFileAssociationsDialog dlg("T", "/opt/t", list);
  ASSERT_EQ(dlg.Rows().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    // Tags count from one so that the sign can tell the two buttons of a row apart: row 0 has 1
    // and -1, row 2 has 3 and -3. Zero stays free for the close button.
    EXPECT_EQ(dlg.TagOf(dlg.Rows()[i].AssociateButton), i + 1);
    EXPECT_EQ(dlg.TagOf(dlg.Rows()[i].DeleteButton), -(i + 1));
  }
  // Only the row associated with this program offers removal.
  const bool associated[] = {false, true, false};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(dlg.Rows()[i].DeleteButton->IsShown(), associated[i]) << i;
    EXPECT_EQ(dlg.Rows()[i].AssociateButton->IsShown(), !associated[i]) << i;
  }
  // Another program's association counts as not associated for the buttons, yet the row's status
  // still names that program.
  EXPECT_NE(dlg.Rows()[2].StatusLabel->Caption().find("/usr/bin/other"), std::string::npos);
  ASSERT_NE(dlg.bt_close, nullptr);
  EXPECT_EQ(dlg.bt_close->GetParent(), dlg.Rows()[2].AssociateButton->GetParent());
  EXPECT_EQ(dlg.TagOf(dlg.bt_close), 0);
}

TEST_F(IntegrationDialogs, AutostartOffersOnlyTheMaskedChoices) {
  // The entry is stored without the spaces of the title "My Tool 2"; the second dialog below finds
  // it under that key and checks the tray choice.
  Layer->Params = {{"MyTool2", "-tray"}};
  {
    // A stored tray start that is not offered leaves every offered choice
    // unchecked, and saving without a choice means off.
    TSystemIntegrationAutostartDialog dlg("My Tool 2", "/x", 3, 0);
    EXPECT_NE(dlg.rb_autostart_off, nullptr);
    EXPECT_NE(dlg.rb_autostart_normal, nullptr);
    EXPECT_EQ(dlg.rb_autostart_tray, nullptr);
    EXPECT_FALSE(dlg.rb_autostart_normal->GetValue());
    EXPECT_EQ(dlg.SelectedAutoStartOption(), siAutoStartOff);
    EXPECT_FALSE(dlg.ForAllUsers());
  }
  {
    // Mask 7 is the earlier 3 plus bit 4, and that bit brings in the tray choice.
    TSystemIntegrationAutostartDialog dlg("My Tool 2", "/x", 7, 0);
    ASSERT_NE(dlg.rb_autostart_tray, nullptr);
    EXPECT_TRUE(dlg.rb_autostart_tray->GetValue());
    EXPECT_EQ(dlg.SelectedAutoStartOption(), siAutoStartTray);
    EXPECT_TRUE(dlg.rb_currentuser->GetValue());
  }
}

TEST_F(IntegrationDialogs, SendToWithoutSupportShowsInactive) {
  // This replaces the fixture's layer, so the Layer pointer must not be used in the rest of this
  // test.
  SetSystemIntegration(std::make_unique<TUnsupportedSystemIntegration>());
  TSystemIntegrationContextMenuDialog dlg("Tool", "Tool", "Werkzeug", "/x");
  EXPECT_EQ(dlg.cl_sendto->Caption(), "Status: \t\\b\\c9B0000 Inactive");
  EXPECT_TRUE(dlg.bt_sendto_add->IsEnabled());
  EXPECT_FALSE(dlg.bt_sendto_remove->IsEnabled());
  dlg.ButtonSendToMenuAddClick();  // nothing changes, nothing is shown
  EXPECT_TRUE(dlg.bt_sendto_add->IsEnabled());
}

// The captioned buttons inside a window, shown or hidden.
void CollectButtons(wxWindow* AWindow, std::vector<wxButton*>& AButtons) {
  // Walks the tree depth first, so buttons nested in panels are found too, each parent ahead of
  // its children.
  for (wxWindow* c : AWindow->GetChildren()) {
    if (auto* b = dynamic_cast<wxButton*>(c)) AButtons.push_back(b);
    CollectButtons(c, AButtons);
  }
}

// Each dialog's buttons carry access keys as one set in every language, by
// the desktop's rules, and are as wide as the caption they show with its
// key; Alt and the key pressed on the X server answer a button.
TEST_F(IntegrationDialogs, ButtonsAnswerTheirAccessKeys) {
  TKeyValueArrayObj list;
  list.Add("png", "PNG");
  list.Add("gif", "GIF");
  // Associating gif with the dialog's own program "/x" makes the rows differ: gif shows its
  // removal button, png its associate button.
  Layer->Associated = {{"gif", "/x"}};
  const std::function<std::unique_ptr<wxDialog>()> dialogs[] = {
      [] { return std::make_unique<TSystemIntegrationContextMenuDialog>("Tool", "Tool", "Werkzeug", "/x"); },
      [] { return std::make_unique<TSystemIntegrationAutostartDialog>("Tool", "/x", 7, 0); },
      [&] { return std::make_unique<TSystemIntegrationFileAssociationsDialog>("Tool", "/x", list); },
  };
  for (int32_t language = 0; language < LanguageCount; ++language) {
    LoadLanguageTexts(language);
    for (const auto& make : dialogs) {
      // The dialog is built after the language is loaded, so a fresh one is made for every
      // language.
      const std::unique_ptr<wxDialog> dlg = make();
      SCOPED_TRACE(LanguageCode(language) + " " + dlg->GetTitle().utf8_string());
      std::vector<wxButton*> buttons;
      CollectButtons(dlg.get(), buttons);
      std::vector<std::string> labels;
      for (wxButton* b : buttons) {
        labels.push_back(b->GetLabel().utf8_string());
        // Width matters only for buttons on view, while the hidden ones still count in the key
        // check below.
        if (b->IsShown()) {
          EXPECT_GE(b->GetSize().x, b->GetTextExtent(b->GetLabelText()).x) << b->GetLabel();
        }
      }
      EXPECT_FALSE(labels.empty());
      EXPECT_EQ(testutil::AccessKeyFaults(labels), std::vector<std::string>{});
    }
  }
  for (const int32_t language : {LANG_EN, LANG_JA}) {
    SCOPED_TRACE(LanguageCode(language));
    LoadLanguageTexts(language);
    TSystemIntegrationAutostartDialog dlg("Tool", "/x", 7, 0);
    auto* ok = dynamic_cast<wxButton*>(dlg.FindWindow(wxID_OK));
    ASSERT_NE(ok, nullptr);
    const gunichar key = testutil::ReadMarkedCaption(ok->GetLabel().utf8_string()).Key;
    // The key is cast to a single char for the xdo command, so it must be ASCII and not zero.
    ASSERT_TRUE(key > 0 && key < 0x80) << ok->GetLabel();
    bool answered = false;
    TModalDriver driver([&](wxDialog* d) {
      const wxRect r = d->GetScreenRect();
      testutil::Xdo("mousemove " + std::to_string(r.x + r.width / 2) + " " + std::to_string(r.y + 5));
      testutil::Xdo(std::string("key alt+") + static_cast<char>(key));
      answered = testutil::PumpUntil([d] { return !d->IsModal(); }, 2000);
      // If no button answered, the dialog is closed here; otherwise ShowModal would not return and
      // the test would hang instead of failing.
      if (d->IsModal()) d->EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    EXPECT_TRUE(answered) << "the key reached no button";
  }
  LoadLanguageTexts(LANG_EN);
}

// Answers the question windows with the button of a given label.
class QuestionAnswer : public wxModalDialogHook {
 public:
  // The hook is active exactly as long as the object lives, so it must be created before the code
  // that opens a window.
  explicit QuestionAnswer(int AAnswer) : FAnswer(AAnswer) { Register(); }
  ~QuestionAnswer() override { Unregister(); }
  int Asked = 0;

 protected:
  int Enter(wxDialog*) override {
    ++Asked;
    // Any value other than wxID_NONE keeps the dialog from being shown and becomes the result of
    // its ShowModal.
    return FAnswer;
  }
  void Exit(wxDialog*) override {}

 private:
  int FAnswer;
};

TEST_F(IntegrationDialogs, WithoutTheRightsOnlyTheQuestionIsShown) {
  Layer->Elevated = false;
  QuestionAnswer answer(wxID_CANCEL);
  EXPECT_FALSE(EnsureElevated("-wait750"));
  EXPECT_EQ(answer.Asked, 1);
  EXPECT_EQ(Layer->Restarts, 0);
  TKeyValueArrayObj list;
  list.Add("png", "PNG");
  ShowFileAssociationsDialog("T", "/x", list);   // asks, opens nothing
  ShowAutostartDialog("T", "/x", 3, 0);          // asks, opens nothing
  // One question from the direct call and one from each of the two dialog functions make 3. The
  // hook counts every modal dialog, so one that opened after its question would raise the total.
  EXPECT_EQ(answer.Asked, 3);
}

}  // namespace
