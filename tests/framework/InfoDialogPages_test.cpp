#include "framework/InfoDialogPages.h"

#include <gtest/gtest.h>

#include "framework/HTMLLayout.h"
#include "lang/SprResGlobal.h"

namespace {

class InfoPages : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadLanguageTexts(0);
    D.ProgID = "TL";
    D.ProgYear = "2010";
    D.ProgCompilationYear = "2012";
    D.ProgVersion = "1.2";
    D.ProgWebsite = "www.quorlen.example/tintlet";
  }
  void TearDown() override { LoadLanguageTexts(0); }

  static bool Contains(const std::string& AText, const std::string& APart) {
    return AText.find(APart) != std::string::npos;
  }
  static bool EndsWith(const std::string& AText, const std::string& AEnd) {
    return AText.size() >= AEnd.size() && AText.compare(AText.size() - AEnd.size(), AEnd.size(), AEnd) == 0;
  }

  TInfoPagesData D;
};

// 10 pixels per byte, lines 16 high; every image 40 x 40.
THTMLMeasurer Fake() {
  THTMLMeasurer m;
  m.TextWidth = [](const std::string& AText, const THTMLFontStyle&) { return static_cast<int32_t>(AText.size()) * 10; };
  m.TextHeight = [](const std::string&, const THTMLFontStyle&) { return 16; };
  m.ImageSize = [](const std::string&, int32_t& AW, int32_t& AH) {
    AW = AH = 40;
    return true;
  };
  return m;
}

}  // namespace

TEST_F(InfoPages, Introduction) {
  // Without help texts the heading is left out; the feedback block stays.
  std::string html = InfoPageHTML(D, 5000);
  EXPECT_EQ(html.rfind("<b>" + SprText(843) + "</b><p2>", 0), 0u);
  EXPECT_TRUE(EndsWith(html, SprText(844) + "<p>" + SprText(845)));

  // Help paragraphs in order; an id outside the catalogue is an empty paragraph.
  D.HelpTexts = {846, 99999, 848};
  html = InfoPageHTML(D, 5000);
  EXPECT_EQ(html.rfind("<b>Introduction</b><p2>" + SprText(846) + "<p><p>" + SprText(848) + "<p><b>", 0), 0u);
  EXPECT_FALSE(Contains(html, SprText(841)));

  D.HasBatchVersion = true;
  html = InfoPageHTML(D, 5000);
  EXPECT_TRUE(Contains(html, "<b>Script Control</b><p2>"));
  EXPECT_TRUE(Contains(html, "<a=www.quorlen.example/tintlet-batch>www.quorlen.example/tintlet-batch</a>"));
  EXPECT_FALSE(Contains(html, "<X>"));
}

// Right-to-left paragraphs that begin with their link (screen order) show
// the link on a line below the text, so wrapping cannot put it mid-sentence;
// left-to-right languages and paragraphs without a leading link stay as
// they are.
TEST_F(InfoPages, RightToLeftLinksFollowTheirText) {
  SprTexts[844] = "<a=s/contact>s/contact</a> \u0647\u0644 \u0644\u062F\u064A\u0643:";
  SprTexts[845] = "<a=p/portal>p</a>\u064A\u0645\u0643\u0646:";
  SprTexts[846] = "\u0646\u0635 <a=s/x>s/x</a>";
  SprTexts[848] = "<a=s/only>s/only</a>";
  D.HelpTexts = {846, 848};
  D.Language = 13;
  const std::string html = InfoPageHTML(D, 5000);
  EXPECT_TRUE(Contains(html, "<p2>\u0646\u0635 <a=s/x>s/x</a><p><a=s/only>s/only</a><p>")) << html;
  EXPECT_TRUE(EndsWith(html, "<p2>\u0647\u0644 \u0644\u062F\u064A\u0643:<p2><a=s/contact>s/contact</a><p>"
                             "\u064A\u0645\u0643\u0646:<p2><a=p/portal>p</a>"))
      << html;
  for (int32_t lang : {0, 1, 5, 12, 14}) {
    D.Language = lang;
    EXPECT_TRUE(EndsWith(InfoPageHTML(D, 5000), SprTexts[844] + "<p>" + SprTexts[845])) << lang;
  }
}

TEST_F(InfoPages, BugsPage) {
  EXPECT_EQ(InfoPageHTML(D, 5001), "<b>" + SprText(846) + "</b><p2>" + SprText(847) + "<p>" + SprText(848) + "<p>" +
                                       SprText(849));
}

TEST_F(InfoPages, SoftwareLeavesOutTheProgramItself) {
  int32_t count = 0;
  const TInfoProduct* products = InfoProducts(count);
  ASSERT_GE(count, 2);
  D.ProgID = "tl";  // compared in upper case
  const std::string html = InfoPageHTML(D, 5002);
  EXPECT_EQ(html.rfind("<b>Software</b><p2>", 0), 0u);
  for (int32_t i = 0; i < count; ++i)
    EXPECT_EQ(Contains(html, std::string("<b>") + products[i].Name + "</b>"), std::string(products[i].ID) != "TL")
        << products[i].Name;
  EXPECT_TRUE(EndsWith(html, "<setstartx=0><a=quorlen.example/software>quorlen.example/software</a>"));

  // Laid out, every listed product is one icon link with a hint, plus the overview link.
  THTMLLayout layout;
  layout.Run(html, 700, THTMLLayoutParams(), Fake());
  EXPECT_EQ(layout.Hints().size(), static_cast<size_t>(count - 1));
  EXPECT_EQ(layout.Links().size(), static_cast<size_t>(count));

  D.Language = 6;
  EXPECT_EQ(InfoPageHTML(D, 5002).rfind("<b>Logiciels</b><p2>", 0), 0u);
}

TEST_F(InfoPages, DonationPerLanguage) {
  struct Case {
    int32_t language;
    std::string image, address;
  } cases[] = {
      {0, "donen", "quorlen.example/donate"}, {1, "donde", "quorlen-de.example/spenden"},
      {4, "dones", "es.quorlen.example/donar"},   {6, "donfr", "fr.quorlen.example/donner"},
      {9, "donen", "quorlen.example/donate"},  // any other language: English
  };
  for (const Case& c : cases) {
    D.Language = c.language;
    EXPECT_EQ(InfoPageHTML(D, 5004), "<b>" + SprText(817) + "</b><p2><img=" + c.image + "><p><a=" + c.address +
                                         ">" + c.address + "</a>")
        << c.language;
  }
}

TEST_F(InfoPages, AboutPage) {
  struct Case {
    int32_t language;
    std::string year, compilationYear;
    TStrArray thanks;
    std::string expectedPart;
    bool hasBreak;
  } cases[] = {
      {0, "2010", "2010", {}, " 2010 Quorlen. All rights reserved.<p>Version 1.2<p>", false},
      {0, "2010", "2012", {}, " 2010-2012 Quorlen.", false},
      {4, "2010", "2012", {}, "<p>Versión 1.2<p>", false},
      {1, "2010", "2012", {"Anna", "Ben"}, "<p>Version 1.2<p><br><b>Danke</b><p2>Anna<br>Ben<br>", true},
      {6, "2010", "2012", {"Anna"}, "<br><b>Remerciements</b><p2>Anna<br>", true},
  };
  for (const Case& c : cases) {
    D.Language = c.language;
    D.ProgYear = c.year;
    D.ProgCompilationYear = c.compilationYear;
    D.InfoThanks = c.thanks;
    const std::string html = InfoPageHTML(D, 5005);
    EXPECT_EQ(html.rfind("<b>" + SprText(819) + "</b><p2>", 0), 0u);
    EXPECT_TRUE(Contains(html, c.expectedPart)) << html;
    EXPECT_EQ(Contains(html, "<br>"), c.hasBreak) << html;
  }
}

TEST_F(InfoPages, OnlyKnownPages) {
  EXPECT_EQ(InfoPageHTML(D, 4999), "");
  EXPECT_EQ(InfoPageHTML(D, 5006), "");
  EXPECT_EQ(InfoPageCaptionID(5003), 816);
  EXPECT_EQ(InfoPageCaptionID(5006), 0);
  // Every page lays out in every language variant without stray tag text.
  for (int32_t lang : {0, 1, 4, 6})
    for (int32_t page = InfoPageFirst; page <= InfoPageLast; ++page) {
      D.Language = lang;
      D.HasBatchVersion = true;
      D.InfoThanks = {"Anna"};
      THTMLLayout layout;
      layout.Run(InfoPageHTML(D, page), 700, THTMLLayoutParams(), Fake());
      for (const THTMLItem& item : layout.Items())
        EXPECT_EQ(item.Text.find('<'), std::string::npos) << "page " << page << " language " << lang << ": "
                                                          << item.Text;
    }
}

TEST(InfoWindowSize, FitsTheScreen) {
  struct Case {
    int32_t helpTexts, ppi, screenW, screenH, width, height;
  } cases[] = {
      {5, 96, 1024, 768, 730, 600},   // 600 + 134.4 < 768
      {6, 96, 1600, 1000, 730, 650},  // more than five help texts
      {5, 96, 1024, 700, 730, 566},   // round(700 - 134.4)
      {5, 96, 800, 1000, 666, 600},   // the width likewise
      {0, 144, 3000, 2000, 1095, 900},
      {0, 96, 100, 100, 1, 1},        // never below one pixel
  };
  for (const Case& c : cases) {
    const TInfoWindowSize s = InfoWindowClientSize(c.helpTexts, c.ppi, c.screenW, c.screenH);
    EXPECT_EQ(s.Width, c.width) << c.screenW << "x" << c.screenH << " @" << c.ppi;
    EXPECT_EQ(s.Height, c.height) << c.screenW << "x" << c.screenH << " @" << c.ppi;
  }
}
