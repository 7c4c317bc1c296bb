// Parses an INI text, reads every key back typed, writes it out and parses
// it again: the second text must equal the first.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/QelTextFiles.h"
#include "framework/QelDocINI.h"

namespace {

void Check(bool ACondition) {
  if (!ACondition) std::abort();
}

bool HasLineBreak(const std::string& AText) { return AText.find_first_of("\r\n") != std::string::npos; }

// Backslash before CR or LF is the one case the escape cannot restore.
bool EscapeIsReversible(const std::string& AValue) {
  for (std::size_t i = 0; i + 1 < AValue.size(); ++i)
    if (AValue[i] == '\\' && (AValue[i + 1] == '\r' || AValue[i + 1] == '\n')) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, std::size_t ASize) {
  if (ASize > 64 * 1024) return 0;
  const std::string text(reinterpret_cast<const char*>(AData), ASize);
  TDocINI doc;
  doc.LoadFromText(text);

  for (const auto& sec : doc.Sections) {
    Check(!sec.Keys.empty());
    for (const auto& k : sec.Keys) {
      std::string s;
      Check(doc.TryReadString(sec.Name, k.Key, s));
      bool b = false;
      doc.TryReadBool(sec.Name, k.Key, b);
      doc.ReadBool(sec.Name, k.Key, false);
      int32_t i = 0;
      if (doc.TryReadInteger(sec.Name, k.Key, i)) {
        TDocINI w;
        w.WriteInteger("s", "k", i);
        int32_t back = 0;
        Check(w.TryReadInteger("s", "k", back) && back == i);
      }
      TStrArray2D table;
      doc.ReadStringArray2D(sec.Name, k.Key, table);
      if (EscapeIsReversible(s)) {
        TDocINI w;
        w.WriteString(sec.Name, k.Key, s);
        Check(w.ReadString(sec.Name, k.Key, std::string(1, '\0')) == s);
        Check(!HasLineBreak(w.Sections[0].Keys[0].Value));
      }
    }
  }
  // CR LF, LF and CR each end a line, so no line read holds one: what was
  // written reads back to the same text, whatever line ends the input mixed.
  const std::string first = doc.SaveToText();
  TDocINI again;
  again.LoadFromText(first);
  Check(again.SaveToText() == first);

  // Deleting keys and rewriting tables must keep the document consistent.
  if (!doc.Sections.empty() && !doc.Sections[0].Keys.empty()) {
    const std::string name = doc.Sections[0].Name;
    int sameName = 0;
    for (const auto& sec : doc.Sections) sameName += sec.Name == name;
    if (sameName > 1) return 0;  // reading visits every section of a name
    doc.DeleteKey(name, doc.Sections[0].Keys[0].Key);
    doc.WriteStringArray2D(name, "t", {{"a", "b"}, {"c"}});
    TStrArray2D table;
    doc.ReadStringArray2D(name, "t", table);
    Check(table == TStrArray2D({{"a", "b"}, {"c"}}));
  }
  return 0;
}
