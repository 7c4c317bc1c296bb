// The HTML/XML tree over hostile text: parse, the queries the document
// readers make, serialising and freeing must end and not crash, however deep
// the nesting.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fileinfo/documents/QelDocDOM.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TDocDOM dom;
  dom.Parse(text);
  (void)dom.GetNodeText("title", true, "");
  (void)dom.GetNodeInt("Pages", 0);
  (void)dom.GetAttributeValue("rootfile", "full-path", false, "");
  (void)dom.GetSelectorText("meta[property=schema:numberOfPages]", true, "");
  (void)dom.FindNodeBySelector("div > p, h1 + p, a[href*=x], .note, #id");
  TDOMNodeArray metas;
  dom.FindNodesByTag(metas, "meta", true);
  for (TDOMNode* m : metas) (void)m->GetAttributeInt("content", 0);
  (void)dom.Document()->InnerToStr();
  (void)dom.Document()->GetPlainText(" ");
  dom.SetCaseSensitive(true);
  return 0;
}
