#include "framework/HTMLLayout.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Fake font: 10 pixels per character, 12 in bold; lines 16 high. One image
// resource "pic" of 40 x 30.
THTMLMeasurer FakeMeasurer() {
  THTMLMeasurer m;
  m.TextWidth = [](const std::string& AText, const THTMLFontStyle& AStyle) {
    int32_t chars = 0;
    for (unsigned char c : AText)
      if ((c & 0xC0) != 0x80) ++chars;
    return chars * (AStyle.Bold ? 12 : 10);
  };
  m.TextHeight = [](const std::string&, const THTMLFontStyle&) { return 16; };
  m.ImageSize = [](const std::string& AName, int32_t& AWidth, int32_t& AHeight) {
    if (AName != "pic") return false;
    AWidth = 40;
    AHeight = 30;
    return true;
  };
  return m;
}

// Items as "text@x,y", with "b:"/"i:"/"u:"/"s:" for styles, "#BBGGRR" for a
// colour other than the default and "img:" for images, joined by "|".
std::string Describe(const THTMLLayout& ALayout) {
  std::ostringstream out;
  bool first = true;
  for (const THTMLItem& item : ALayout.Items()) {
    if (!first) out << "|";
    first = false;
    if (item.Kind == THTMLItem::hikImage) out << "img:";
    if (item.Style.Bold) out << "b:";
    if (item.Style.Italic) out << "i:";
    if (item.Style.Underline) out << "u:";
    if (item.Style.StrikeOut) out << "s:";
    if (item.Color != HTMLColorDefault) out << "#" << std::hex << item.Color << std::dec << ":";
    out << item.Text << "@" << item.X << "," << item.Y;
  }
  return out.str();
}

struct TLayoutCase {
  const char* name;
  std::string html;
  int32_t width;
  std::string items;
  int32_t contentHeight;
};

}  // namespace

TEST(HTMLLayout, MarkupToItems) {
  const TLayoutCase cases[] = {
      {"plain text", "Hello", 200, "Hello@0,0", 16},
      {"empty", "", 200, "", 16},
      {"blank between tags is dropped", "<b>bold</b> <i>it</i>", 200, "b:bold@0,0|i:it@48,0", 16},
      {"all styles", "<u>a</u><s>b</s>c", 200, "u:a@0,0|s:b@10,0|c@20,0", 16},
      {"upper-case tag is text", "<B>x</B>", 200, "<B>@0,0|x@30,0|</B>@40,0", 16},
      {"paragraphs and breaks", "a<p>b<p2>c<br>d", 200, "a@0,0|b@0,26|c@0,52|d@0,68", 84},
      {"six-digit colour", "<col=ff0000>r</col>d", 200, "#ff:r@0,0|d@10,0", 16},
      {"three-digit colour doubles digits", "<col=0f8>g", 200, "#88ff00:g@0,0", 16},
      {"colour tag of other length is text", "<col=12345>x", 200, "<col=12345>@0,0|x@110,0", 16},
      {"invalid colour changes nothing", "<col=zzzzzz>x", 200, "x@0,0", 16},
      {"link colour and restore", "go <a=tt>here</a> now", 200, "go @0,0|#ff0000:here@30,0| now@70,0", 16},
      {"one-character target is text", "<a=x>y</a>", 200, "<a=x>@0,0|y@50,0|</a>@60,0", 16},
      {"closing tags outside their area are text", "</a></hint>", 200, "</a>@0,0|</hint>@40,0", 16},
      {"pen tags", "<setx=50>a<sety=40>b<movex=5>c<movey=-10>d", 200, "a@50,0|b@60,40|c@75,40|d@85,30", 56},
      {"invalid pen values are ignored", "<setx=abc><movey=1x>a", 200, "a@0,0", 16},
      {"word fitting only without its space moves down", "1234567<b></b>ab cd", 100, "1234567@0,0|ab cd@0,16",
       32},
      {"run wraps at the last blank that fit", "aaa bbb ccc ddd", 100, "aaa bbb@0,0|ccc ddd@0,16", 32},
      {"long word is cut after the last character that fit", "abcdefghijklmnopqrstuvwxy", 100,
       "abcdefghi@0,0|jklmnopqr@0,16|stuvwxy@0,32", 48},
      {"wide characters break before the last that fit", "一二三四五六七八九十一二", 100,
       "一二三四五六七八@0,0|九十一二@0,16", 32},
      {"column limit", "<column=50>aaaa bbbb</column>", 200, "aaaa@0,0|bbbb@0,16", 32},
      {"setendx", "<setendx=150>aaaaaa", 200, "aaaa@0,0|aa@0,16", 32},
      {"setstartx sets the margin", "<setstartx=20>a<br>b", 200, "a@20,0|b@20,16", 32},
      {"remembered pen", "ab<remx><remy><br>cd<setremx><setremy>e", 200, "ab@0,0|cd@0,16|e@20,0", 32},
      {"image continues text on its last line", "a<img=pic>b", 200, "a@0,0|img:pic@10,0|b@50,14", 30},
      {"unknown image draws nothing", "a<img=none>b", 200, "a@0,0|b@10,0", 16},
      {"lowest line counts after sety", "aaaa bbbb cccc dddd<sety=0>", 100,
       "aaaa@0,0|bbbb@0,16|cccc dddd@0,32", 48},
      {"no right room: each run on its own line", "aa bb<br>cc", 0, "aa bb@0,0|cc@0,32", 64},
      {"< without > is text", "x<b>y<z", 200, "x@0,0|b:y<z@10,0", 16},
      {"tag text up to the first >", "<<b>>", 200, "<<b>@0,0|>@40,0", 16},
  };
  const THTMLMeasurer m = FakeMeasurer();
  for (const TLayoutCase& c : cases) {
    THTMLLayout layout;
    layout.Run(c.html, c.width, THTMLLayoutParams(), m);
    EXPECT_EQ(Describe(layout), c.items) << c.name;
    EXPECT_EQ(layout.ContentHeight(), c.contentHeight) << c.name;
  }
}

TEST(HTMLLayout, PaddingsAndMargins) {
  THTMLLayoutParams p;
  p.Padding = 2;
  p.PaddingLeft = 3;
  p.PaddingTop = 4;
  p.PaddingBottom = 5;
  p.StartX = 5;
  p.StartY = 6;
  p.LineHeight = 4;
  const THTMLMeasurer m = FakeMeasurer();
  THTMLLayout layout;

  layout.Run("", 200, p, m);
  EXPECT_EQ(layout.ContentHeight(), 20 + 2 + 4 + 6 + 2 + 5);

  layout.Run("a<br>b<setstartx=20><br>c", 200, p, m);
  // The margin holds paddings and StartX; "<setstartx=" replaces StartX.
  EXPECT_EQ(Describe(layout), "a@10,12|b@10,32|c@25,52");

  // "</column>" restores the content right, not the right limit with EndX.
  p = THTMLLayoutParams();
  p.EndX = 100;
  layout.Run("aaaaaaaaaaaaaaa", 200, p, m);
  EXPECT_EQ(Describe(layout), "aaaaaaaaa@0,0|aaaaaa@0,16");
  layout.Run("<column=30></column>aaaaaaaaaaaaaaa", 200, p, m);
  EXPECT_EQ(Describe(layout), "aaaaaaaaaaaaaaa@0,0");
}

TEST(HTMLLayout, LinkAndHintRectangles) {
  const THTMLMeasurer m = FakeMeasurer();
  THTMLLayout layout;

  layout.Run("go <a=quorlen.example/x>here</a> now", 200, THTMLLayoutParams(), m);
  ASSERT_EQ(layout.Links().size(), 1u);
  EXPECT_EQ(layout.Links()[0].Text, "quorlen.example/x");
  EXPECT_EQ(layout.Links()[0].Rect, (THTMLRect{30, 0, 70, 16}));
  EXPECT_FALSE(layout.HasHintAreas());

  // A wrapped link gives one rectangle per line piece, all for one target.
  layout.Run("aaaaaaa <a=t1>bbb ccc ddd</a>", 100, THTMLLayoutParams(), m);
  ASSERT_EQ(layout.Links().size(), 2u);
  EXPECT_EQ(layout.Links()[0].Rect, (THTMLRect{0, 16, 70, 32}));
  EXPECT_EQ(layout.Links()[1].Rect, (THTMLRect{0, 32, 30, 48}));
  EXPECT_EQ(layout.Links()[1].Text, "t1");

  layout.Run("x<hint=tip>abc</hint>", 200, THTMLLayoutParams(), m);
  ASSERT_EQ(layout.Hints().size(), 1u);
  EXPECT_EQ(layout.Hints()[0].Text, "tip");
  EXPECT_EQ(layout.Hints()[0].Rect, (THTMLRect{10, 0, 40, 16}));
  EXPECT_TRUE(layout.HasHintAreas());

  // Lists describe only the last pass.
  layout.Run("plain", 200, THTMLLayoutParams(), m);
  EXPECT_TRUE(layout.Links().empty());
  EXPECT_TRUE(layout.Hints().empty());
}

// A right-to-left language: each line the mirror image of its
// left-to-right layout, flush right, pieces from right to left; links and
// hints go with their text.
TEST(HTMLLayout, RightToLeftLinesAreMirrored) {
  const THTMLMeasurer m = FakeMeasurer();
  THTMLLayoutParams rtl;
  rtl.RightToLeft = true;
  const TLayoutCase cases[] = {
      {"plain text", "Hello", 200, "Hello@150,0", 16},
      {"pieces from right to left", "<b>bold</b> <i>it</i>", 200, "b:bold@152,0|i:it@132,0", 16},
      {"paragraphs flush right", "a<p>bb", 200, "a@190,0|bb@180,26", 42},
      {"wrapped", "1234567<b></b>ab cd", 100, "1234567@30,0|ab cd@50,16", 32},
      {"image", "<img=pic>x", 200, "img:pic@160,0|x@150,14", 30},
  };
  THTMLLayout layout;
  for (const TLayoutCase& c : cases) {
    layout.Run(c.html, c.width, rtl, m);
    EXPECT_EQ(Describe(layout), c.items) << c.name;
    EXPECT_EQ(layout.ContentHeight(), c.contentHeight) << c.name;
  }
  layout.Run("go <a=quorlen.example/x>here</a> now", 200, rtl, m);
  ASSERT_EQ(layout.Links().size(), 1u);
  EXPECT_EQ(layout.Links()[0].Rect, (THTMLRect{130, 0, 170, 16}));
  EXPECT_EQ(HTMLAreaAt(layout.Links(), 150, 5), &layout.Links()[0]);
  layout.Run("x<hint=tip>abc</hint>", 200, rtl, m);
  ASSERT_EQ(layout.Hints().size(), 1u);
  EXPECT_EQ(layout.Hints()[0].Rect, (THTMLRect{160, 0, 190, 16}));
}

TEST(HTMLLayout, StateAcrossPasses) {
  const THTMLMeasurer m = FakeMeasurer();
  THTMLLayout layout;
  layout.Run("ab<remx>", 200, THTMLLayoutParams(), m);
  layout.Run("<setremx>z", 200, THTMLLayoutParams(), m);
  EXPECT_EQ(Describe(layout), "z@20,0");

  // A style left open does not leak into the next pass.
  layout.Run("y<b>", 200, THTMLLayoutParams(), m);
  layout.Run("y<b>", 200, THTMLLayoutParams(), m);
  EXPECT_EQ(Describe(layout), "y@0,0");
}

TEST(HTMLLayout, HostileMarkupTerminates) {
  const THTMLMeasurer m = FakeMeasurer();
  THTMLLayout layout;
  const std::string huge(200000, 'w');
  layout.Run(huge, 300, THTMLLayoutParams(), m);
  EXPECT_EQ(layout.Items().size(), 200000u / 29 + 1);  // 29 characters per line, the rest last

  layout.Run("<movey=2147483647><movey=2147483647>a<setx=-2147483648><movex=-5>b", 100, THTMLLayoutParams(), m);
  EXPECT_EQ(layout.ContentHeight(), 2147483647);

  layout.Run(std::string("ab\0cd efgh ijkl", 15) + "<<<<", 30, THTMLLayoutParams(), m);
  EXPECT_FALSE(layout.Items().empty());
  layout.Run("\xff\xfe\xc3 \xe2\x82", 5, THTMLLayoutParams(), m);
  EXPECT_FALSE(layout.Items().empty());
}

TEST(HTMLLayout, LinkActions) {
  struct Case {
    std::string target, appendix, part;
    THTMLLinkAction::TKind kind;
    int32_t id;
    std::string url;
  } cases[] = {
      {"link:7", "", "", THTMLLinkAction::hlaLinkID, 7, ""},
      {"link: 12 ", "", "", THTMLLinkAction::hlaLinkID, 12, ""},
      {"link:abc", "", "", THTMLLinkAction::hlaNone, 0, ""},
      {"quorlen.example/x", "", "", THTMLLinkAction::hlaOpenURL, 0, "http://www.quorlen.example/x"},
      {"www.quorlen.example/x", "", "", THTMLLinkAction::hlaOpenURL, 0, "http://www.quorlen.example/x"},
      {"es.quorlen.example/x", "", "", THTMLLinkAction::hlaOpenURL, 0, "http://es.quorlen.example/x"},
      {"fr.quorlen.example/x", "", "", THTMLLinkAction::hlaOpenURL, 0, "http://fr.quorlen.example/x"},
      {"de.quorlen.example/x", "", "", THTMLLinkAction::hlaOpenURL, 0, "http://de.quorlen.example/x"},
      {"https://www.a.example/x", "", "", THTMLLinkAction::hlaOpenURL, 0, "https://www.a.example/x"},
      {"https://other.example/x", "", "", THTMLLinkAction::hlaOpenURL, 0, "https://other.example/x"},
      {"mailto:team@quorlen.example", "", "", THTMLLinkAction::hlaOpenURL, 0, "mailto:team@quorlen.example"},
      {"quorlen.example/x", "&rf=tlhlen", "QUORLEN.example", THTMLLinkAction::hlaOpenURL, 0,
       "http://www.quorlen.example/x&rf=tlhlen"},
      {"quorlen.example", "&rf=tlhlen", "quorlen.example", THTMLLinkAction::hlaOpenURL, 0,
       "http://www.quorlen.example/&rf=tlhlen"},
      {"other.example/x", "&rf=tlhlen", "quorlen.example", THTMLLinkAction::hlaOpenURL, 0,
       "http://www.other.example/x"},
      {"quorlen.example/x", "&rf=tlhlen", "", THTMLLinkAction::hlaOpenURL, 0, "http://www.quorlen.example/x"},
  };
  for (const Case& c : cases) {
    const THTMLLinkAction a = ResolveHTMLLink(c.target, c.appendix, c.part);
    EXPECT_EQ(a.Kind, c.kind) << c.target;
    EXPECT_EQ(a.LinkID, c.id) << c.target;
    EXPECT_EQ(a.URL, c.url) << c.target;
  }
}

TEST(HTMLLayout, AreaHitTest) {
  const std::vector<THTMLArea> areas = {{"a", {0, 0, 10, 10}}, {"b", {5, 5, 20, 20}}};
  EXPECT_EQ(HTMLAreaAt(areas, 7, 7)->Text, "a");
  EXPECT_EQ(HTMLAreaAt(areas, 7, 7, true)->Text, "b");
  EXPECT_EQ(HTMLAreaAt(areas, 10, 2), nullptr);  // right edge is outside
  EXPECT_EQ(HTMLAreaAt(areas, 19, 19)->Text, "b");
  EXPECT_EQ(HTMLAreaAt(areas, 20, 19), nullptr);
}

TEST(HTMLLayout, Preprocess) {
  struct Case {
    std::string in;
    bool links, breaks;
    std::string out;
  } cases[] = {
      {"see quorlen.qrl/software. More", true, false,
       "see <a=quorlen.qrl/software>quorlen.qrl/software</a>. More"},
      {"see quorlen.qrl/software.", true, false,
       "see <a=quorlen.qrl/software>quorlen.qrl/software</a>."},
      {"see quorlen.qrl/software now", true, false,
       "see <a=quorlen.qrl/software>quorlen.qrl/software</a> now"},
      {"see quorlen.qrl/software", true, false, "see <a=quorlen.qrl/software>quorlen.qrl/software</a>"},
      {"quorlen.qrl/software is", true, false, "quorlen.qrl/software is"},  // no blank before
      {"see Quorlen.qrl/software", true, false, "see Quorlen.qrl/software"},  // lower case only
      {"a x.ab/p y.ab/q z", true, false, "a <a=x.ab/p>x.ab/p</a> y.ab/q z"},
      {"a x.ab/p y.ab/q", true, false, "a <a=x.ab/p>x.ab/p</a> <a=y.ab/q>y.ab/q</a>"},
      {"a\r\nb\nc", false, true, "a\r<p>b<p>c"},
      {"a\nsee quorlen.qrl/x", true, true, "a<p>see <a=quorlen.qrl/x>quorlen.qrl/x</a>"},
      {"a\nb", false, false, "a\nb"},
  };
  for (const Case& c : cases) EXPECT_EQ(PreprocessHTML(c.in, c.links, c.breaks), c.out) << c.in;
}
