// The framework's boxes and small dialogs read in the catalogue's direction
// exactly once, whichever direction the desktop's language gives the
// toolkit: every part the toolkit builds them from, their drop-down lists
// included, reads that way, a label's text stands at the start of its line
// in that direction, and every control stands where it stands on a desktop
// that reads left to right. GTK takes its direction from the desktop's
// message language when it starts (an Arabic desktop: right to left); the
// tests set it as GTK does, and the test command runs them once more on an
// Arabic desktop.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/wx.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/MessageBox.h"
#include "framework/ModalDriver.h"
#include "framework/QelControlHelpers.h"
#include "framework/QelDialogObjects.h"
#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"
#include "support/wx_test_util.h"

namespace {

// Every widget of a window as the toolkit draws it: each control's parts
// and the list a drop-down opens, which hangs off the drop-down.
void CollectWidgets(GtkWidget* AWidget, std::vector<GtkWidget*>& AWidgets) {
  AWidgets.push_back(AWidget);
  if (GTK_IS_COMBO_BOX(AWidget))
    for (GList* l = gtk_menu_get_for_attach_widget(AWidget); l; l = l->next)
      CollectWidgets(static_cast<GtkWidget*>(l->data), AWidgets);
  if (GTK_IS_CONTAINER(AWidget))
    gtk_container_forall(
        GTK_CONTAINER(AWidget),
        [](GtkWidget* AChild, gpointer AList) { CollectWidgets(AChild, *static_cast<std::vector<GtkWidget*>*>(AList)); },
        &AWidgets);
}

// What a reader sees of a box: where each control stands in its client
// area, by its place among its siblings, and the side each label's text
// is put on.
struct TReading {
  std::map<std::string, wxRect> Places;
  std::vector<std::string> OtherWay;  // widgets reading against the direction
  std::vector<std::string> LabelsAtEnd;  // label texts at the end of their line
  int IconX = -1, TextX = -1;
  std::vector<int> ButtonXs;  // in the order the buttons were made
};

void ReadControls(wxWindow* AParent, const std::string& APath, wxWindow* ABox, TReading& AReading) {
  int i = 0;
  for (wxWindow* c : AParent->GetChildren()) {
    if (c->IsTopLevel()) continue;
    const std::string path = APath + "/" + std::to_string(i++);
    const wxPoint at = testutil::ScreenOrigin(c) - testutil::ScreenOrigin(ABox);
    AReading.Places[path] = wxRect(at, c->GetSize());
    if (dynamic_cast<wxStaticBitmap*>(c)) AReading.IconX = at.x;
    if (dynamic_cast<wxButton*>(c)) AReading.ButtonXs.push_back(at.x);
    if (auto* text = dynamic_cast<wxStaticText*>(c)) {
      if (AReading.TextX < 0) AReading.TextX = at.x;
      // GTK mirrors a label's alignment and justification when the label
      // reads right to left: the side they give counts from its start (the
      // label's own direction is checked with every part's).
      auto* label = GTK_LABEL(text->GetHandle());
      if (gtk_label_get_xalign(label) > 0.5f || gtk_label_get_justify(label) == GTK_JUSTIFY_RIGHT)
        AReading.LabelsAtEnd.push_back(gtk_label_get_text(label));
    }
    ReadControls(c, path, ABox, AReading);
  }
}

TReading Read(wxDialog* ABox, bool ARightToLeft) {
  TReading reading;
  ReadControls(ABox, "", ABox, reading);
  std::vector<GtkWidget*> widgets;
  CollectWidgets(static_cast<GtkWidget*>(ABox->GetHandle()), widgets);
  const GtkTextDirection wanted = ARightToLeft ? GTK_TEXT_DIR_RTL : GTK_TEXT_DIR_LTR;
  for (GtkWidget* w : widgets)
    if (gtk_widget_get_direction(w) != wanted) {
      std::string what = G_OBJECT_TYPE_NAME(w);
      for (GtkWidget* p = gtk_widget_get_parent(w); p; p = gtk_widget_get_parent(p)) what += std::string(" in ") + G_OBJECT_TYPE_NAME(p);
      reading.OtherWay.push_back(what);
    }
  return reading;
}

// A box the framework opens: how, and whether it shows the icon and text
// of a message box.
struct TBox {
  const char* Name;
  std::function<void()> Open;
  bool IconAndText;
};

std::vector<TBox> Boxes() {
  const std::string path = "/home/user/Colors/palette.txt";
  return {
      {"message", [=] { ShowMessageBox(nullptr, SprText(7), SprText(157) + "\n" + path, mbError); }, true},
      {"question", [] { AskYesNo(nullptr, SprText(2), SprText(862), true); }, true},
      {"three-answer",
       [] { ShowQuestionBox(nullptr, SprText(2), SprText(707), SprText(192), SprText(193), SprText(199)); }, true},
      {"name", [] { InputText(SprText(806), SprText(807), SprText(191), SprText(199), "Profile"); }, false},
      {"profile",
       [] { InputSelect(SprText(808), SprText(809), SprText(191), SprText(199), "", {"Profile", "Second"}); }, false},
      {"memo", [] { InputMemo(SprText(806), SprText(807), SprText(191), SprText(199), "Text"); }, false},
      {"program message",
       [] {
         TProgMessageDialog dlg(SprText(2));
         dlg.AddRow(0, "Tintlet 0.1");
         dlg.AddRow(1, SprText(157) + "\n" + "/home/user/Colors/palette.txt");
         dlg.AddRow(4, SprText(224));
         dlg.Execute();
       },
       false},
  };
}

class ReadingDirection : public testing::Test {
 protected:
  void SetUp() override { FDesktop = gtk_widget_get_default_direction(); }
  void TearDown() override {
    gtk_widget_set_default_direction(FDesktop);
    LoadLanguageTexts(0);
  }
  GtkTextDirection FDesktop = GTK_TEXT_DIR_LTR;
};

TEST_F(ReadingDirection, BoxesReadInTheCataloguesDirectionOnEitherDesktop) {
  for (const int32_t language : {LANG_EN, LANG_AR}) {
    LoadLanguageTexts(language);
    const bool rightToLeft = IsRightToLeftLanguage(language);
    for (const TBox& box : Boxes()) {
      std::map<GtkTextDirection, TReading> readings;
      for (const GtkTextDirection desktop : {GTK_TEXT_DIR_LTR, GTK_TEXT_DIR_RTL}) {
        const std::string where = LanguageCode(language) + " " + box.Name + " on a " +
                                  (desktop == GTK_TEXT_DIR_RTL ? "right-to-left" : "left-to-right") + " desktop";
        SCOPED_TRACE(where);
        gtk_widget_set_default_direction(desktop);
        TReading& reading = readings[desktop];
        {
          TModalDriver driver([&](wxDialog* d) {
            reading = Read(d, rightToLeft);
            testutil::Screenshot(d, "direction_" + LanguageCode(language) + "_" + box.Name +
                                        (desktop == GTK_TEXT_DIR_RTL ? "_rtl_desktop" : ""));
            d->EndModal(wxID_CANCEL);
          });
          box.Open();
        }
        EXPECT_TRUE(reading.OtherWay.empty()) << reading.OtherWay.size() << " parts read the other way, the first a "
                                              << reading.OtherWay.front();
        EXPECT_TRUE(reading.LabelsAtEnd.empty()) << "the text stands at the end of its line: "
                                                 << reading.LabelsAtEnd.front();
        if (box.IconAndText) {
          ASSERT_GE(reading.IconX, 0);
          EXPECT_EQ(reading.IconX > reading.TextX, rightToLeft)
              << "icon at " << reading.IconX << ", text at " << reading.TextX;
        }
        // The buttons are made in the left-to-right order.
        ASSERT_FALSE(reading.ButtonXs.empty());
        if (reading.ButtonXs.size() > 1) {
          EXPECT_EQ(reading.ButtonXs.front() > reading.ButtonXs.back(), rightToLeft)
              << "first button at " << reading.ButtonXs.front() << ", last at " << reading.ButtonXs.back();
        }
      }
      // Mirrored once whatever the desktop: every control where it stood.
      const TReading& ltr = readings[GTK_TEXT_DIR_LTR];
      const TReading& rtl = readings[GTK_TEXT_DIR_RTL];
      for (const auto& [path, place] : ltr.Places) {
        auto other = rtl.Places.find(path);
        ASSERT_NE(other, rtl.Places.end()) << box.Name << ": control " << path;
        EXPECT_EQ(other->second, place) << LanguageCode(language) << " " << box.Name << ": control " << path
                                        << " stands elsewhere on a right-to-left desktop";
      }
    }
  }
}

}  // namespace
