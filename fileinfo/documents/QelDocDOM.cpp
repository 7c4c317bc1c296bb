/*
 * Builds a tree from HTML or XML text and answers tag, selector and attribute queries on it.
 * TDocDOM owns one root node; Parse empties it and refills it through AddChild, moving a
 * current-node pointer down at an opening tag and up at a closing one. A node owns its children
 * and keeps a plain pointer to its parent, so pointers to parsed nodes die with the next Parse.
 * The queries walk the tree with an explicit stack, and the selector ones ask MatchesSelector at
 * each node visited. Nodes start case-insensitive, so SetCaseSensitive(true) belongs after Parse.
 */
#include "fileinfo/documents/QelDocDOM.h"

#include <algorithm>
#include <utility>

#include "core/QelBasic.h"
#include "core/QelTextFiles.h"
#include "fileinfo/QelBinaryReader.h"

namespace {

// The blank is the descendant combinator, and also padding around the other three.
bool IsCombinatorChar(char c) { return c == ' ' || c == '>' || c == '~' || c == '+'; }

std::string Trimmed(std::string_view s) { return TrimText(s); }

}  // namespace

// ---------------------------------------------------------------------------

TDOMNode::TDOMNode(TDOMNode* parent, std::string_view nameOrText, TDOMNodeType nodeType,
                   std::string_view attributeText)
    : FParent(parent), FNodeType(nodeType) {
  if (nodeType == TDOMNodeType::dntText)
    FText = std::string(nameOrText);
  else
    FTagName = std::string(nameOrText);
  if (!attributeText.empty()) FAttributes.ParseAttributes(attributeText);
  // FID is a copy of the id attribute taken once here; later changes go through SetID, which
  // writes both.
  int32_t i = FAttributes.IndexOfKeyIgnoreCase("id");
  if (i >= 0) FID = FAttributes.GetValueAt(i);
  i = FAttributes.IndexOfKeyIgnoreCase("class");
  if (i >= 0) {
    std::string v = FAttributes.GetValueAt(i);
    size_t p = 0;
    // Empty pieces from doubled blanks are dropped, so "a  b" gives a and b. After the last piece
    // p passes the end, which stops the loop, also for an empty value.
    while (p <= v.size()) {
      size_t q = v.find(' ', p);
      if (q == std::string::npos) q = v.size();
      std::string piece = Trimmed(std::string_view(v).substr(p, q - p));
      if (!piece.empty()) FClasses.Items.push_back(piece);
      p = q + 1;
    }
  }
}

TDOMNode::~TDOMNode() { Clear(); }

// Frees the subtree without recursion: children move onto a work list
// before their parent goes.
void TDOMNode::Clear() {
  // Only the children go. The node keeps its own name, attributes and id, so Parse can reuse the
  // root.
  std::vector<std::unique_ptr<TDOMNode>> work = std::move(FChildren);
  FChildren.clear();
  while (!work.empty()) {
    std::unique_ptr<TDOMNode> n = std::move(work.back());
    work.pop_back();
    for (auto& c : n->FChildren) work.push_back(std::move(c));
    n->FChildren.clear();
    // n now has no children: its destructor does not descend.
  }
}

// Children are held by unique_ptr, so the returned address stays valid while FChildren grows.
// Parse relies on this for its current node.
TDOMNode* TDOMNode::AddChild(std::string_view nameOrText, TDOMNodeType nodeType, std::string_view attributeText) {
  FChildren.push_back(std::make_unique<TDOMNode>(this, nameOrText, nodeType, attributeText));
  return FChildren.back().get();
}

bool TDOMNode::SameName(std::string_view a, std::string_view b) const {
  if (FCaseSensitive) return a == b;
  return UTF8LowerCase(a) == UTF8LowerCase(b);
}

// A missing attribute and an empty one both give an empty string.
std::string TDOMNode::GetAttribute(std::string_view name) const {
  int32_t i = FCaseSensitive ? FAttributes.IndexOfKey(name) : FAttributes.IndexOfKeyIgnoreCase(name);
  return i >= 0 ? FAttributes.GetValueAt(i) : std::string();
}

int32_t TDOMNode::GetAttributeInt(std::string_view name, int32_t defaultValue) const {
  return StrToIntDef(Trimmed(GetAttribute(name)), defaultValue);
}

// Takes "note" as well as ".note", since MatchesSelector passes a bare class selector with its dot
// still on.
bool TDOMNode::HasClass(std::string_view name) const {
  if (!name.empty() && name[0] == '.') name.remove_prefix(1);
  if (name.empty()) return false;
  if (FCaseSensitive) {
    for (const auto& c : FClasses.Items)
      if (c == name) return true;
    return false;
  }
  std::string lower = UTF8LowerCase(name);
  for (const auto& c : FClasses.Items)
    if (UTF8LowerCase(c) == lower) return true;
  return false;
}

// Linear search among the siblings, so the cost grows with their number. A node without a parent
// gives -1.
int32_t TDOMNode::Position() const {
  if (!FParent) return -1;
  for (size_t i = 0; i < FParent->FChildren.size(); ++i)
    if (FParent->FChildren[i].get() == this) return static_cast<int32_t>(i);
  return -1;
}

// Starts at the parent, not at this node, and compares names exactly whatever FCaseSensitive says.
// Parse tests the current node itself before calling this.
TDOMNode* TDOMNode::FindAncestorByTag(std::string_view name) const {
  for (TDOMNode* p = FParent; p; p = p->FParent)
    if (p->FTagName == name) return p;
  return nullptr;
}

TDOMNode* TDOMNode::PreviousSibling(bool skipTextNodes) const {
  int32_t pos = Position();
  if (pos <= 0) return nullptr;
  for (int32_t i = pos - 1; i >= 0; --i) {
    TDOMNode* s = FParent->FChildren[static_cast<size_t>(i)].get();
    if (!skipTextNodes || s->FNodeType != TDOMNodeType::dntText) return s;
  }
  return nullptr;
}

// Sets the flag on the nodes present now; children added later start insensitive again.
void TDOMNode::SetCaseSensitive(bool value) {
  std::vector<TDOMNode*> work{this};
  while (!work.empty()) {
    TDOMNode* n = work.back();
    work.pop_back();
    if (n->FCaseSensitive == value) continue;  // its children are not visited
    n->FCaseSensitive = value;
    for (auto& c : n->FChildren) work.push_back(c.get());
  }
}

// Writes FID, which "#" selectors read, and the attribute, which NodeToStr prints, so both agree.
void TDOMNode::SetID(std::string_view value) {
  if (FID == value) return;
  FID = std::string(value);
  FAttributes.AddOrSetIgnoreCase("id", value);
}

// Peels the selector from the outside in: comma lists first, then the last combinator, then an
// attribute test, then class, pseudo-class and plain name. Commas and combinators are searched
// before brackets, so an attribute value in a selector cannot contain a comma, a blank, ">", "~"
// or "+". Recursion depth follows the length of the selector, not the depth of the tree.
bool TDOMNode::MatchesSelector(std::string_view sel) const {
  if (sel.empty()) return false;
  if (sel == "*") return true;
  if (sel.find(',') != std::string_view::npos) {
    size_t p = 0;
    while (p <= sel.size()) {
      size_t q = sel.find(',', p);
      if (q == std::string_view::npos) q = sel.size();
      if (MatchesSelector(Trimmed(sel.substr(p, q - p)))) return true;
      p = q + 1;
    }
    return false;
  }
  if (sel.find_first_of(" >~+") != std::string_view::npos) {
    // Cuts at the last combinator. In "div > p", k is 5 and s moves back to 3, so right is "p",
    // comb trims to ">" and left is "div". In "div p" comb trims to nothing, which is the
    // descendant case.
    size_t k = sel.find_last_of(" >~+");
    size_t s = k;
    while (s > 0 && IsCombinatorChar(sel[s - 1])) --s;
    if (s == 0) return false;
    std::string_view right = sel.substr(k + 1);
    std::string comb = Trimmed(sel.substr(s, k - s + 1));
    std::string_view left = sel.substr(0, s);
    // Tested on this node first, so relatives are searched only when the right part fits.
    if (!MatchesSelector(right)) return false;
    if (comb == "~") {
      int32_t pos = Position();
      // Without a parent pos is -1, so the loop does not run and FParent is not read.
      for (int32_t i = pos - 1; i >= 0; --i)
        if (FParent->FChildren[static_cast<size_t>(i)]->MatchesSelector(left)) return true;
      return false;
    }
    if (comb == ">") return FParent && FParent->MatchesSelector(left);
    if (comb == "+") {
      // Text between two elements, such as a line break, does not stop them from being adjacent.
      TDOMNode* prev = PreviousSibling(true);
      return prev && prev->MatchesSelector(left);
    }
    if (comb.empty()) {
      for (TDOMNode* p = FParent; p; p = p->FParent)
        if (p->MatchesSelector(left)) return true;
      return false;
    }
    return false;
  }
  // Comes before the "." and ":" tests because an attribute value may contain both characters, as
  // in meta[property=schema:numberOfPages].
  if (sel.find('[') != std::string_view::npos && sel.back() == ']') {
    std::string_view expr;
    if (sel[0] == '[') {
      expr = sel.size() >= 2 ? sel.substr(1, sel.size() - 2) : std::string_view();
    } else {
      size_t b = sel.find('[');
      if (!MatchesSelector(sel.substr(0, b))) return false;
      // Drops the brackets: in "a[b=c]" the "[" is at 1, and the three characters from 2 on are
      // "b=c".
      expr = sel.substr(b + 1, sel.size() - b - 2);
    }
    // Looked for before "=", which would also be found inside "*=" and leave the star on the name.
    size_t op = expr.find("*=");
    if (op != std::string_view::npos) {
      std::string name = Trimmed(expr.substr(0, op));
      std::string_view value = expr.substr(op + 2);
      int32_t i = FAttributes.IndexOfKey(name);
      if (value.empty() || i < 0) return false;
      return FAttributes.GetValueAt(i).find(value) != std::string::npos;
    }
    op = expr.find('=');
    if (op != std::string_view::npos) return FAttributes.HasPair(Trimmed(expr.substr(0, op)), expr.substr(op + 1));
    return FAttributes.HasKey(expr);
  }
  // "p.note" needs both the tag and the class. A dot at position 0 is a bare class and is left to
  // the switch.
  size_t dot = sel.find('.');
  if (dot != std::string_view::npos && dot >= 1)
    return SameName(Trimmed(sel.substr(0, dot)), FTagName) && HasClass(Trimmed(sel.substr(dot + 1)));
  size_t colon = sel.find(':');
  // The pseudo-class is dropped, not tested: "li:hover" is matched as "li".
  if (colon != std::string_view::npos && colon >= 2) return MatchesSelector(Trimmed(sel.substr(0, colon)));
  switch (sel[0]) {
    case '#':
      return SameName(sel.substr(1), FID);
    case '.':
      return HasClass(sel);
    case ':':
      // Text children count, so an element holding just a blank is not empty.
      return sel == ":empty" && FChildren.empty();
    default:
      return SameName(sel, FTagName);
  }
}

// Serialises without recursion: each stack entry is a node still to open, or
// (with `close` set) an element whose closing tag is due.
void TDOMNode::AppendNode(std::string& out) const {
  struct Item {
    const TDOMNode* node;
    bool close;
  };
  std::vector<Item> work{{this, false}};
  while (!work.empty()) {
    Item it = work.back();
    work.pop_back();
    const TDOMNode* n = it.node;
    if (it.close) {
      out += "</";
      out += n->FTagName;
      out += '>';
      continue;
    }
    if (n->FNodeType == TDOMNodeType::dntText) {
      out += n->FText;
      continue;
    }
    // The root is neither text nor element, so it writes no tag and only its children appear.
    if (n->FNodeType == TDOMNodeType::dntNode) {
      out += '<';
      out += n->FTagName;
      if (n->FAttributes.Count() > 0) {
        out += ' ';
        out += n->FAttributes.AttributesToStr();
      }
      // A self-closed or unclosed element without children ends here and gets no closing tag. With
      // dncDefault an empty element still prints both tags.
      if (n->ClosingType != TDOMNodeClosingType::dncDefault && n->FChildren.empty()) {
        out += n->ClosingType == TDOMNodeClosingType::dncSelfClosing ? "/>" : ">";
        continue;
      }
      out += '>';
      // Pushed before the children, so it pops after all of them. With dncNone no closing tag is
      // printed, even after children.
      if (n->ClosingType != TDOMNodeClosingType::dncNone) work.push_back({n, true});
    }
    // Pushed in reverse, so the first child is popped first and the output keeps document order.
    for (auto c = n->FChildren.rbegin(); c != n->FChildren.rend(); ++c) work.push_back({c->get(), false});
  }
}

std::string TDOMNode::NodeToStr() const {
  std::string out;
  AppendNode(out);
  return out;
}

// Nested tags stay in the result; GetPlainText is the one that drops them.
std::string TDOMNode::InnerToStr() const {
  if (FNodeType == TDOMNodeType::dntText) return FText;
  std::string out;
  for (const auto& c : FChildren) c->AppendNode(out);
  return out;
}

// The nested definition (own text, then the non-empty texts of the children,
// separated) flattens to the non-empty text-node texts in document order.
std::string TDOMNode::GetPlainText(std::string_view separator) const {
  std::string out;
  bool first = true;
  std::vector<const TDOMNode*> work{this};
  while (!work.empty()) {
    const TDOMNode* n = work.back();
    work.pop_back();
    if (n->FNodeType == TDOMNodeType::dntText && !n->FText.empty()) {
      if (!first) out += separator;
      out += n->FText;
      first = false;
    }
    for (auto c = n->FChildren.rbegin(); c != n->FChildren.rend(); ++c) work.push_back(c->get());
  }
  return out;
}

// ---------------------------------------------------------------------------

TDocDOM::TDocDOM() : FDocument(std::make_unique<TDOMNode>(nullptr, "", TDOMNodeType::dntRoot, "")) {}
TDocDOM::~TDocDOM() = default;

std::string LoadTextPrefix(const std::string& fileName, int64_t cap) {
  auto r = TBinaryReader::OpenFile(fileName);
  if (!r) return std::string();
  std::string bytes = r->ReadBytesUpTo(static_cast<uint64_t>(cap));
  return DecodeTextBytes(bytes, DetectEncodingOfBytes(bytes, false));
}

bool TDocDOM::LoadFromFile(const std::string& fileName) { return Parse(LoadTextPrefix(fileName, kMaxLoadBytes)); }

bool TDocDOM::Parse(std::string_view text) {
  TDOMNode* root = FDocument.get();
  root->Clear();
  TDOMNode* current = root;
  const int64_t n = static_cast<int64_t>(text.size());
  int64_t start = 0;
  // With a declaration, comment or doctype anywhere in the text, parsing starts at the first "<"
  // that opens something else, and all before it goes to FProlog. In "<?xml?><a>" start is 7.
  if (text.find("<!") != std::string_view::npos || text.find("<?") != std::string_view::npos) {
    start = n;  // no element at all: an empty tree
    for (int64_t i = 0; i + 1 < n; ++i)
      if (text[i] == '<' && text[i + 1] != '!' && text[i + 1] != '?') {
        start = i;
        break;
      }
    FProlog = std::string(text.substr(0, static_cast<size_t>(start)));
  }
  bool inTag = false;
  // Scanner state, with -1 for not seen: tagStart is the first character after "<", nameEnd the
  // last one of the tag name, textStart the first one of a text run. In "<p a=1>x" both tagStart
  // and nameEnd are 1, and the attribute text is cut from 2 up to the ">" at 6.
  int64_t tagStart = -1, nameEnd = -1, textStart = -1;
  auto sub = [&](int64_t from, int64_t to) {  // [from, to)
    if (from < 0) from = 0;
    if (to <= from) return std::string_view();
    return text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
  };
  for (int64_t i = start; i < n; ++i) {
    const char c = text[static_cast<size_t>(i)];
    if (c == '<') {
      inTag = true;
      tagStart = i + 1;
      // The "<" ends a text run, which becomes a child of the current node. White space alone
      // counts as text too.
      if (textStart >= 0) {
        current->AddChild(sub(textStart, i), TDOMNodeType::dntText, "");
        textStart = -1;
      }
    } else if (c == '>') {
      if (inTag && tagStart >= 0) {
        // No blank came up inside the tag, so the name runs right up to the ">".
        if (nameEnd < 0) nameEnd = i - 1;
        std::string_view name = sub(tagStart, nameEnd + 1);
        std::string attrs;
        if (nameEnd < i - 1) {
          std::string_view a = sub(std::max(nameEnd + 1, tagStart), i);
          while (!a.empty() && a.back() == '/') a.remove_suffix(1);
          attrs = Trimmed(a);
        }
        // A "<" followed at once by a blank or ">" leaves an empty name, and the tag is ignored.
        if (!name.empty()) {
          if (name[0] == '/') {
            std::string_view closing = name.substr(1);
            if (current->FTagName == closing) {
              current = current->FParent;
            } else {
              // A closing tag for an outer element also ends the open ones inside it. In
              // "<p><br>x</p>" the br holds x when "</p>" arrives: br becomes dncNone and current
              // moves to the parent of p. A closing tag with no open partner changes nothing.
              TDOMNode* anc = current->FindAncestorByTag(closing);
              // The root has an empty name, which "</>" would find, so it is ruled out.
              if (anc && anc != root) {
                for (TDOMNode* p = current; p && p != anc; p = p->FParent) p->ClosingType = TDOMNodeClosingType::dncNone;
                current = anc->FParent;
              }
            }
            // Needed when "</>" comes at the top level: the empty closing name equals the root's
            // empty name, and the root has no parent.
            if (!current) current = root;
          } else if (i >= 2 && text[static_cast<size_t>(i - 1)] == '/') {
            // "<br/>" has no blank, so its name is still "br/" and the slash is removed here. The
            // new node does not become current, so what follows is added beside it.
            std::string bare;
            for (char ch : name)
              if (ch != '/') bare += ch;
            current->AddChild(bare, TDOMNodeType::dntNode, attrs)->ClosingType = TDOMNodeClosingType::dncSelfClosing;
          } else {
            current = current->AddChild(name, TDOMNodeType::dntNode, attrs);
          }
        }
      }
      inTag = false;
      tagStart = -1;
      nameEnd = -1;
    } else if (inTag) {
      if (c == ' ' && nameEnd < 0) nameEnd = i - 1;
    } else if (textStart < 0) {
      textStart = i;
    }
  }
  return true;
}

// First match in document order, by exact name: "title" does not find "TITLE", and FCaseSensitive
// is not consulted.
TDOMNode* TDocDOM::FindNodeByTag(std::string_view tag) const {
  std::vector<TDOMNode*> work{FDocument.get()};
  while (!work.empty()) {
    TDOMNode* n = work.back();
    work.pop_back();
    if (n->FTagName == tag) return n;
    for (auto c = n->FChildren.rbegin(); c != n->FChildren.rend(); ++c) work.push_back(c->get());
  }
  return nullptr;
}

// Pass true for descendIntoMatches with tags that pages leave unclosed, since later ones then sit
// inside the first. The array holds plain pointers into the tree.
void TDocDOM::FindNodesByTag(TDOMNodeArray& arr, std::string_view tag, bool descendIntoMatches) const {
  arr.clear();
  std::vector<TDOMNode*> work{FDocument.get()};
  while (!work.empty()) {
    TDOMNode* n = work.back();
    work.pop_back();
    bool match = n->FTagName == tag;
    if (match) arr.push_back(n);
    if (match && !descendIntoMatches) continue;
    for (auto c = n->FChildren.rbegin(); c != n->FChildren.rend(); ++c) work.push_back(c->get());
  }
}

TDOMNode* TDocDOM::FindNodeBySelector(std::string_view selector) const {
  TDOMNode* found = nullptr;
  std::vector<TDOMNode*> work{FDocument.get()};
  while (!work.empty()) {
    TDOMNode* n = work.back();
    work.pop_back();
    if (n->MatchesSelector(selector)) {
      // A later match replaces an earlier one and the subtree of a match is not searched, so among
      // siblings the last one wins, while FindNodeByTag returns the first.
      found = n;
      continue;
    }
    for (auto c = n->FChildren.rbegin(); c != n->FChildren.rend(); ++c) work.push_back(c->get());
  }
  return found;
}

std::string TDocDOM::GetNodeText(std::string_view tag, bool trim, std::string_view defaultValue) const {
  TDOMNode* n = FindNodeByTag(tag);
  // The default is returned as given, without trimming.
  if (!n) return std::string(defaultValue);
  std::string s = n->InnerToStr();
  return trim ? Trimmed(s) : s;
}

int32_t TDocDOM::GetNodeInt(std::string_view tag, int32_t defaultValue) const {
  // The blank default is no number, so a missing element ends in defaultValue.
  return StrToIntDef(GetNodeText(tag, true, " "), defaultValue);
}

std::string TDocDOM::GetSelectorText(std::string_view selector, bool trim, std::string_view defaultValue) const {
  TDOMNode* n = FindNodeBySelector(selector);
  if (!n) return std::string(defaultValue);
  std::string s = n->InnerToStr();
  return trim ? Trimmed(s) : s;
}

std::string TDocDOM::GetAttributeValue(std::string_view selector, std::string_view attributeName, bool trim,
                                       std::string_view defaultValue) const {
  TDOMNode* n = FindNodeBySelector(selector);
  if (!n) return std::string(defaultValue);
  // An attribute that is present but empty gives an empty string; the default stands in only for a
  // missing node or attribute.
  int32_t i = n->FAttributes.IndexOfKey(attributeName);
  std::string s = i >= 0 ? n->FAttributes.GetValueAt(i) : std::string(defaultValue);
  return trim ? Trimmed(s) : s;
}

void TDocDOM::SetCaseSensitive(bool value) {
  if (FCaseSensitive == value) return;
  FCaseSensitive = value;
  FDocument->SetCaseSensitive(value);
}
