// The forgiving HTML/XML tree: shapes of odd markup, the selector rules, and
// deep nesting that must not overflow the stack.
#include "fileinfo/documents/QelDocDOM.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The tree as one line: elements as name[closing]{children}, text as 'text'.
std::string Shape(const TDOMNode* n) {
  std::string s;
  for (int32_t i = 0; i < n->Count(); ++i) {
    const TDOMNode* c = n->Child(i);
    if (i) s += ',';
    if (c->NodeType() == TDOMNodeType::dntText) {
      s += "'" + c->Text() + "'";
      continue;
    }
    s += c->TagName();
    if (c->ClosingType == TDOMNodeClosingType::dncSelfClosing) s += "/";
    if (c->ClosingType == TDOMNodeClosingType::dncNone) s += "~";
    if (c->Count()) s += "{" + Shape(c) + "}";
  }
  return s;
}

struct ParseCase {
  const char* input;
  const char* shape;
  const char* serialised;  // InnerToStr of the root
};

TEST(DocDOM, ParseShapesAndSerialisation) {
  const ParseCase cases[] = {
      {"<p>a</p>", "p{'a'}", "<p>a</p>"},
      {"<br/>", "br/", "<br/>"},
      {"<br />", "br/", "<br/>"},
      {"<img src=\"a.png\"/>", "img/", "<img src=\"a.png\"/>"},
      {"<ul><li>one<li>two</ul>", "ul{li~{'one',li~{'two'}}}", "<ul><li>one<li>two</ul>"},
      {"</x><p>a</p>tail", "p{'a'}", "<p>a</p>"},
      {"<?xml version=\"1.0\"?><r/>", "r/", "<r/>"},
      {"<a href=\"x>y\">t</a>", "a{'y\">t'}", "<a href=\"x\">y\">t</a>"},  // ">" in a value ends the tag
      {"<!-- only a comment -->", "", ""},
      {"<<>>", "", ""},
      {"", "", ""},
      {"<div>\n <p>x</p>\n</div>", "div{'\n ',p{'x'},'\n'}", "<div>\n <p>x</p>\n</div>"},
  };
  for (const auto& c : cases) {
    TDocDOM dom;
    EXPECT_TRUE(dom.Parse(c.input));
    EXPECT_EQ(Shape(dom.Document()), c.shape) << c.input;
    EXPECT_EQ(dom.Document()->InnerToStr(), c.serialised) << c.input;
  }
  TDocDOM dom;
  dom.Parse("<?xml version=\"1.0\"?><r/>");
  EXPECT_EQ(dom.Prolog(), "<?xml version=\"1.0\"?>");
  dom.Parse("<img src=\"a.png\"/>");
  EXPECT_EQ(dom.Document()->Child(0)->GetAttribute("SRC"), "a.png");
}

struct SelectorCase {
  const char* selector;
  const char* expectId;  // id of FindNodeBySelector's node, "" for none
};

TEST(DocDOM, Selectors) {
  TDocDOM dom;
  dom.Parse(
      "<div id=\"main\"><h1 id=\"h\">T</h1> <p id=\"p1\" class=\"note big\">a</p><p id=\"p2\"><a id=\"l\" "
      "href=\"x.htm\">x</a></p></div><section id=\"s\"><p id=\"p3\"></p></section><dc:title id=\"dc\">D</dc:title>");
  const SelectorCase cases[] = {
      {"div > p", "p2"},    // the last match wins
      {"div p", "p2"},      {"h1 + p", "p1"},  // the text node between is skipped
      {"h1 ~ p", "p2"},     {".note", "p1"},   {"p.note", "p1"},  {"P.NOTE", "p1"},
      {"#main", "main"},    {"[href]", "l"},   {"a[href=x.htm]", "l"}, {"a[href*=x]", "l"},
      {"a[href*=zz]", ""},  {"div:first-child", "main"}, {"p:first-child", ""}, {"p:empty", ""},
      {"dc:title", ""},  // prefixed names cannot be selected
      {"section p", "p3"},  {"P", "p3"},     {"h1 >+ p", ""},   {"span", ""}, {"", ""},
  };
  for (const auto& c : cases) {
    const TDOMNode* n = dom.FindNodeBySelector(c.selector);
    EXPECT_EQ(n ? n->ID() : std::string(), c.expectId) << c.selector;
  }
  EXPECT_EQ(dom.FindNodeByTag("P"), nullptr);  // tags are exact
  EXPECT_NE(dom.FindNodeByTag("dc:title"), nullptr);
  EXPECT_EQ(dom.FindNodeByTag(""), dom.Document());
  dom.SetCaseSensitive(true);
  EXPECT_EQ(dom.FindNodeBySelector("P"), nullptr);
}

TEST(DocDOM, QueriesAndTexts) {
  TDocDOM dom;
  dom.Parse("<li>a<li>b</li></li><title>one</title><title>two</title><n> 12 </n><x>a<b>b</b> c</x>");
  TDOMNodeArray arr;
  dom.FindNodesByTag(arr, "li", false);
  EXPECT_EQ(arr.size(), 1u);
  dom.FindNodesByTag(arr, "li", true);
  EXPECT_EQ(arr.size(), 2u);
  EXPECT_EQ(dom.GetSelectorText("title", true, "-"), "two");
  EXPECT_EQ(dom.GetNodeText("title", true, "-"), "one");
  EXPECT_EQ(dom.GetNodeText("missing", true, " dflt "), " dflt ");
  EXPECT_EQ(dom.GetNodeInt("n", -1), 12);
  EXPECT_EQ(dom.GetNodeInt("missing", -1), -1);
  EXPECT_EQ(dom.GetNodeInt("title", -1), -1);
  EXPECT_EQ(dom.FindNodeByTag("x")->GetPlainText("|"), "a|b| c");
  EXPECT_EQ(dom.FindNodeByTag("b")->Position(), 1);
}

// Every unclosed <br> holds the rest of the page: a tree 100,000 deep. Walks,
// serialising and freeing must not use the call stack for depth.
TEST(DocDOM, DeepNestingDoesNotOverflowTheStack) {
  std::string page = "<html><body>";
  for (int i = 0; i < 100000; ++i) page += "<br>x";
  page += "<meta name=\"author\" content=\"deep\"></body></html>";
  auto dom = std::make_unique<TDocDOM>();
  dom->Parse(page);
  const TDOMNode* meta = dom->FindNodeByTag("meta");
  ASSERT_NE(meta, nullptr);
  EXPECT_EQ(meta->GetAttribute("content"), "deep");
  EXPECT_EQ(dom->FindNodeBySelector("meta[name=author]"), meta);
  EXPECT_EQ(dom->Document()->InnerToStr().size(), page.size());
  EXPECT_EQ(dom->Document()->GetPlainText("").size(), 100000u);
  dom->SetCaseSensitive(true);
  dom.reset();  // frees 100,000 levels
}

}  // namespace
