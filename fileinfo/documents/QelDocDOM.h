#pragma once
// A forgiving HTML/XML scanner: any text gives a tree, nothing is validated,
// entities and namespaces are left as written. Used on the metadata parts of
// office documents, on HTML pages and on XMP packets.
//
// Hostile pages can nest deeply (every unclosed <br> holds the rest of the
// page), so nothing here recurses over the tree: walks and destruction use
// explicit stacks.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/QelArrayObjects.h"

enum class TDOMNodeType { dntRoot, dntNode, dntText };
enum class TDOMNodeClosingType { dncDefault, dncSelfClosing, dncNone };

class TDOMNode;
using TDOMNodeArray = std::vector<TDOMNode*>;

class TDOMNode {
 public:
  TDOMNode(TDOMNode* parent, std::string_view nameOrText, TDOMNodeType nodeType, std::string_view attributeText);
  ~TDOMNode();
  TDOMNode(const TDOMNode&) = delete;
  TDOMNode& operator=(const TDOMNode&) = delete;

  TDOMNode* AddChild(std::string_view nameOrText, TDOMNodeType nodeType, std::string_view attributeText);
  void Clear();

  std::string GetAttribute(std::string_view name) const;
  int32_t GetAttributeInt(std::string_view name, int32_t defaultValue) const;
  bool HasClass(std::string_view name) const;
  bool MatchesSelector(std::string_view selector) const;
  std::string NodeToStr() const;
  std::string InnerToStr() const;
  std::string GetPlainText(std::string_view separator) const;
  TDOMNode* FindAncestorByTag(std::string_view name) const;
  TDOMNode* PreviousSibling(bool skipTextNodes) const;
  void SetCaseSensitive(bool value);
  void SetID(std::string_view value);

  bool CaseSensitive() const { return FCaseSensitive; }
  TDOMNodeClosingType ClosingType = TDOMNodeClosingType::dncDefault;
  const std::string& Text() const { return FText; }
  TDOMNode* Parent() const { return FParent; }
  const TKeyValueArrayObj& Attributes() const { return FAttributes; }
  const std::string& ID() const { return FID; }
  const TStrArrayObj& Classes() const { return FClasses; }
  const std::string& TagName() const { return FTagName; }
  TDOMNodeType NodeType() const { return FNodeType; }
  int32_t Count() const { return static_cast<int32_t>(FChildren.size()); }
  TDOMNode* Child(int32_t index) const { return FChildren[static_cast<size_t>(index)].get(); }
  int32_t Position() const;

 private:
  friend class TDocDOM;
  bool SameName(std::string_view a, std::string_view b) const;
  void AppendNode(std::string& out) const;

  bool FCaseSensitive = false;
  std::string FText;
  TDOMNode* FParent = nullptr;
  TKeyValueArrayObj FAttributes;
  std::string FID;
  TStrArrayObj FClasses;
  std::vector<std::unique_ptr<TDOMNode>> FChildren;
  std::string FTagName;
  TDOMNodeType FNodeType;
};

class TDocDOM {
 public:
  TDocDOM();
  ~TDocDOM();
  TDocDOM(const TDocDOM&) = delete;
  TDocDOM& operator=(const TDocDOM&) = delete;

  // Pages larger than this are read only up to it: metadata sits at the start.
  static constexpr int64_t kMaxLoadBytes = int64_t{4} << 20;

  bool LoadFromFile(const std::string& fileName);
  bool Parse(std::string_view text);

  TDOMNode* FindNodeByTag(std::string_view tag) const;
  void FindNodesByTag(TDOMNodeArray& arr, std::string_view tag, bool descendIntoMatches) const;
  TDOMNode* FindNodeBySelector(std::string_view selector) const;
  std::string GetNodeText(std::string_view tag, bool trim, std::string_view defaultValue) const;
  int32_t GetNodeInt(std::string_view tag, int32_t defaultValue) const;
  std::string GetSelectorText(std::string_view selector, bool trim, std::string_view defaultValue) const;
  std::string GetAttributeValue(std::string_view selector, std::string_view attributeName, bool trim,
                                std::string_view defaultValue) const;
  void SetCaseSensitive(bool value);

  int32_t CodePage = 65001;
  TDOMNode* Document() const { return FDocument.get(); }
  const std::string& Prolog() const { return FProlog; }
  bool CaseSensitive() const { return FCaseSensitive; }

 private:
  std::unique_ptr<TDOMNode> FDocument;
  std::string FProlog;
  bool FCaseSensitive = false;
};

// Reads at most `cap` leading bytes of a regular file and decodes them to
// UTF-8 by the detected encoding; empty for a missing file.
std::string LoadTextPrefix(const std::string& fileName, int64_t cap);
