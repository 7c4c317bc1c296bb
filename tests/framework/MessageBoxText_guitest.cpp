// What the box's text and keys offer: the text wraps inside the line
// measure and the work area wherever a word cannot break (a long path,
// Japanese), adds no hyphen where it breaks a word, and is shown whole; it
// can be selected and copied; each button answers its access key; the
// frame is a dialog's and the box an alert.
#include <atk/atk.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/clipbrd.h>
#include <wx/wx.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "framework/MessageBox.h"
#include "framework/ModalDriver.h"
#include "framework/QelControlHelpers.h"
#include "framework/ScreenScale.h"
#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"
#include "support/XInput.h"
#include "support/wx_test_util.h"

namespace {

class MessageBoxText : public testing::Test {
 protected:
  void TearDown() override { LoadLanguageTexts(LANG_EN); }
};

// The GTK label that shows the box's text.
GtkLabel* TextLabel(wxWindow* AWindow) {
  for (wxWindow* c : AWindow->GetChildren()) {
    if (auto* t = dynamic_cast<wxStaticText*>(c)) return GTK_LABEL(t->GetHandle());
    if (GtkLabel* inner = TextLabel(c)) return inner;
  }
  return nullptr;
}

// A folder name of 205 characters without a space, as a settings folder
// may carry.
std::string LongPath() { return "/home/user/.config/" + std::string(205, 'x') + "/colors.txt"; }

// The program's exit question when its colour list could not be saved.
std::string ExitQuestion(bool AJapanese, const std::string& APath) {
  return AJapanese ? "カラーリストを保存できませんでした：\n" + APath +
                         "\n\nそれでもプログラムを終了しますか？リストの色は失われます。色を残すには、プログラムを終了せ"
                         "ずに「カラーリストを保存」でリストを保存してください。"
                   : "The color list could not be saved:\n" + APath +
                         "\n\nClose the program anyway? The colors of the list will be lost. To keep them, do not "
                         "close the program and save the list with \"Save Color List\".";
}

struct TMeasured {
  wxRect Frame, Text;
  int TextNeeds = 0;   // the height GTK needs for the text at its width
  int Lines = 0;
  bool Scrolls = false;
};

TMeasured Measure(wxDialog* ABox) {
  TMeasured m;
  m.Frame = ABox->GetScreenRect();
  GtkLabel* label = TextLabel(ABox);
  if (!label) return m;
  GtkAllocation a{};
  gtk_widget_get_allocation(GTK_WIDGET(label), &a);
  int x = 0, y = 0;
  gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(label)), &x, &y);
  m.Text = wxRect(x + a.x, y + a.y, a.width, a.height);
  int minH = 0, natH = 0;
  gtk_widget_get_preferred_height_for_width(GTK_WIDGET(label), a.width, &minH, &natH);
  m.TextNeeds = minH;
  m.Lines = pango_layout_get_line_count(gtk_label_get_layout(label));
  for (GtkWidget* w = GTK_WIDGET(label); w; w = gtk_widget_get_parent(w))
    if (GTK_IS_SCROLLED_WINDOW(w)) m.Scrolls = true;
  return m;
}

// The exit question under a settings folder with a long name, in English
// and Japanese, and a text far higher than the screen: never wider than the
// line measure or the work area, the frame inside the work area, and the
// text whole (scrolling where it is higher than the work area).
TEST_F(MessageBoxText, WrapsInsideTheLineMeasureAndTheWorkArea) {
  std::string veryLong;
  for (int i = 0; i < 400; ++i) veryLong += "Line " + std::to_string(i) + " of a very long report.\n";
  const struct {
    const char* What;
    int32_t Language;
    std::function<std::string()> Text;
    bool Scrolls;
  } cases[] = {
      {"long path", LANG_EN, [] { return ExitQuestion(false, LongPath()); }, false},
      {"Japanese with a long path", LANG_JA, [] { return ExitQuestion(true, LongPath()); }, false},
      {"Japanese", LANG_JA, [] { return ExitQuestion(true, "/home/user/.config/colors.txt"); }, false},
      {"higher than the screen", LANG_EN, [&] { return veryLong; }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    LoadLanguageTexts(c.Language);
    const std::string text = c.Text();
    TMeasured m;
    wxRect area;
    int lineMeasure = 0;
    {
      TModalDriver driver([&](wxDialog* d) {
        testutil::Settle();
        m = Measure(d);
        area = ScreenWorkArea(d);
        lineMeasure = d->GetCharWidth() * 70;
        testutil::Screenshot(d, std::string("messagebox_wrap_") + LanguageCode(c.Language));
        dlgtest::PressKey(d, WXK_ESCAPE);
      });
      ShowQuestionBox(nullptr, SprText(2), text, SprText(192), SprText(193), NoValueText(), true);
    }
    std::printf("[ measured ] %s: box %d x %d, text %d x %d in %d lines, work area %d x %d\n", c.What,
                m.Frame.width, m.Frame.height, m.Text.width, m.Text.height, m.Lines, area.width, area.height);
    ASSERT_GT(m.Text.width, 0) << "no text label";
    EXPECT_LE(m.Text.width, lineMeasure + 1);
    EXPECT_TRUE(area.Contains(m.Frame)) << "frame " << m.Frame.x << "," << m.Frame.y << " " << m.Frame.width << "x"
                                        << m.Frame.height;
    EXPECT_GT(m.Lines, 2);
    EXPECT_EQ(m.Scrolls, c.Scrolls);
    // Every line shown: the label has the height its lines take, and where
    // it does not scroll it lies inside the frame.
    EXPECT_GE(m.Text.height, m.TextNeeds);
    if (!c.Scrolls) {
      EXPECT_TRUE(m.Frame.Contains(m.Text));
    }
  }
}

// A path wraps inside its words where no other break is left, and every
// glyph a line of it shows is one of its characters: Pango adds no hyphen,
// in any language's box. The lines are read from the layout the label
// draws.
TEST_F(MessageBoxText, PathsWrapWithoutHyphens) {
  const std::vector<std::string> paths = {
      LongPath(), "/home/user/Farbpaletten/" + std::string(60, 'a') + "Sammlung" + std::string(60, 'b') + "/alt.txt",
      "/srv/" + std::string(90, 'x') + "/" + std::string(90, 'y') + "/Liste.txt"};
  for (const int32_t language : {LANG_EN, LANG_DE, LANG_RU, LANG_JA, LANG_AR, LANG_KO}) {
    LoadLanguageTexts(language);
    for (const std::string& path : paths) {
      SCOPED_TRACE(LanguageCode(language) + " " + path.substr(0, 30));
      const std::string text = SprText(157) + "\n" + path;
      int pathLines = 0, flagged = 0;
      std::vector<std::string> foreign;  // lines of the path showing a glyph it does not hold
      {
        TModalDriver driver([&](wxDialog* d) {
          GtkLabel* label = TextLabel(d);
          ASSERT_NE(label, nullptr);
          PangoLayout* layout = gtk_label_get_layout(label);
          const char* all = pango_layout_get_text(layout);
          for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
            auto* line = static_cast<PangoLayoutLine*>(l->data);
            const std::string shown(all + line->start_index, static_cast<size_t>(line->length));
            const bool ofThePath = !shown.empty() && path.find(shown) != std::string::npos;
            int glyphs = 0;
            for (GSList* r = line->runs; r; r = r->next) {
              auto* run = static_cast<PangoGlyphItem*>(r->data);
              glyphs += run->glyphs->num_glyphs;
              if (run->item->analysis.flags & PANGO_ANALYSIS_FLAG_NEED_HYPHEN) ++flagged;
            }
            if (!ofThePath) continue;
            ++pathLines;
            // Fewer glyphs than characters are ligatures ("fi"); more are
            // glyphs the path does not hold.
            if (glyphs > g_utf8_strlen(shown.c_str(), -1)) foreign.push_back(shown);
          }
          testutil::Screenshot(d, "messagebox_path_" + LanguageCode(language));
          dlgtest::PressKey(d, WXK_ESCAPE);
        });
        ShowMessageBox(nullptr, SprText(7), text, mbError);
      }
      EXPECT_GE(pathLines, 2) << "the path does not wrap";
      EXPECT_EQ(flagged, 0) << "lines drawn with a hyphen";
      EXPECT_TRUE(foreign.empty()) << foreign.size() << " lines of the path show a glyph it does not hold: "
                                   << foreign.front();
    }
  }
}

// Ctrl+A and Ctrl+C put the whole text on the clipboard, with the focus on
// a button as the box opens; Ctrl+C alone copies the whole text too.
TEST_F(MessageBoxText, TextIsCopied) {
  const std::string text = "The settings could not be read:\n" + LongPath();
  for (const bool selectFirst : {true, false}) {
    SCOPED_TRACE(selectFirst ? "Ctrl+A, Ctrl+C" : "Ctrl+C");
    {
      wxClipboardLocker lock;
      ASSERT_FALSE(!lock);
      wxTheClipboard->SetData(new wxTextDataObject("before"));
    }
    {
      TModalDriver driver([&](wxDialog* d) {
        if (selectFirst) dlgtest::PressKey(d, 'A', wxMOD_CONTROL);
        dlgtest::PressKey(d, 'C', wxMOD_CONTROL);
        dlgtest::PressKey(d, WXK_ESCAPE);
      });
      ShowMessageBox(nullptr, SprText(7), text, mbError);
    }
    wxTextDataObject data;
    {
      wxClipboardLocker lock;
      ASSERT_FALSE(!lock);
      ASSERT_TRUE(wxTheClipboard->GetData(data));
    }
    EXPECT_EQ(data.GetText().utf8_string(), text);
  }
}

// Alt and a button's key answer the box, in every script: the English and
// German captions' own letters, a Latin key after the Japanese captions, an
// Arabic letter typed on the Arabic keyboard layout.
TEST_F(MessageBoxText, AccessKeysAnswer) {
  const struct {
    int32_t Language;
    const char* Keys;
    int32_t Expected;
  } cases[] = {
      {LANG_EN, "alt+y", mrYes},        {LANG_EN, "alt+n", mrNo},         {LANG_EN, "alt+c", mrCancel},
      {LANG_DE, "alt+j", mrYes},        {LANG_DE, "alt+n", mrNo},         {LANG_JA, "alt+y", mrYes},
      {LANG_JA, "alt+n", mrNo},         {LANG_AR, "alt+Arabic_noon", mrYes}, {LANG_AR, "alt+Arabic_lam", mrNo},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(LanguageCode(c.Language) + " " + c.Keys);
    LoadLanguageTexts(c.Language);
    const bool arabic = c.Language == LANG_AR;
    if (arabic) {
      ASSERT_EQ(std::system("setxkbmap -layout ara"), 0) << "setxkbmap (x11-xkb-utils) is needed";
    }
    int32_t answer = -1;
    {
      TModalDriver driver([&](wxDialog* d) {
        const wxRect r = d->GetScreenRect();
        testutil::Xdo("mousemove " + std::to_string(r.x + r.width / 2) + " " + std::to_string(r.y + 5));
        testutil::Xdo(std::string("key ") + c.Keys);
        testutil::PumpUntil([d] { return !d->IsModal(); }, 2000);
        if (d->IsModal()) d->EndModal(wxID_ABORT);
      });
      answer = ShowQuestionBox(nullptr, SprText(2), SprText(707), SprText(192), SprText(193), SprText(199), true);
    }
    if (arabic) {
      EXPECT_EQ(std::system("setxkbmap -layout us"), 0);
      testutil::Settle();
      testutil::Pump(200);
    }
    EXPECT_EQ(answer, c.Expected);
  }
}

// The frame of a dialog, moved and closed only; the accessible role of an
// alert, so that a screen reader reads the text at once.
TEST_F(MessageBoxText, FrameAndRoleAreAnAlertDialogs) {
  for (const bool question : {false, true}) {
    SCOPED_TRACE(question ? "question" : "message");
    GdkWMDecoration decorations{};
    bool hinted = false;
    AtkRole role = ATK_ROLE_INVALID;
    TModalDriver driver([&](wxDialog* d) {
      hinted = gdk_window_get_decorations(gtk_widget_get_window(d->m_widget), &decorations);
      role = atk_object_get_role(gtk_widget_get_accessible(d->m_widget));
      d->EndModal(wxID_CANCEL);
    });
    if (question)
      AskYesNo(nullptr, SprText(2), SprText(709), true);
    else
      ShowMessageBox(nullptr, SprText(1), SprText(181), mbInformation);
    EXPECT_TRUE(hinted);
    EXPECT_FALSE(decorations & (GDK_DECOR_ALL | GDK_DECOR_MINIMIZE | GDK_DECOR_MAXIMIZE)) << decorations;
    EXPECT_EQ(role, ATK_ROLE_ALERT);
  }
}

}  // namespace
