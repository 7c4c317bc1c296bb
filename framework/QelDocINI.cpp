#include "framework/QelDocINI.h"

#include <algorithm>
#include <memory>
#include <new>

#include <set>
#include <string_view>

#include "core/QelBasic.h"
#include "core/QelTextFiles.h"
#include "framework/QelSettingsCoreExtras.h"

namespace {

const std::string kEscCR = "\\r";
const std::string kEscLF = "\\n";
const std::string kEscEscCR = "\\\\r";
const std::string kEscEscLF = "\\\\n";
const std::string kMissing(1, '\0');

bool Contains(const std::string& AText, std::string_view ASub) {
  return AText.find(ASub) != std::string::npos;
}

// "base|n" with exactly one "|" and a decimal number after it.
bool SplitListKey(const std::string& AKey, std::string& ABase) {
  std::size_t bar = AKey.find('|');
  if (bar == std::string::npos || AKey.find('|', bar + 1) != std::string::npos) return false;
  if (bar + 1 >= AKey.size()) return false;
  for (std::size_t i = bar + 1; i < AKey.size(); ++i)
    if (AKey[i] < '0' || AKey[i] > '9') return false;
  ABase = AKey.substr(0, bar);
  return true;
}

// Lines of a settings text: CR LF, LF and CR each end a line, so a file
// that two editors left with mixed line ends keeps every key. A text with
// none of them is split at the kind of break it holds.
void SplitSettingsLines(TStrArray& ALines, const std::string& AText) {
  if (AText.find_first_of("\r\n") == std::string::npos) {
    SplitLines(ALines, AText);
    return;
  }
  std::size_t start = 0;
  for (std::size_t i = AText.find_first_of("\r\n"); i != std::string::npos; i = AText.find_first_of("\r\n", start)) {
    ALines.push_back(AText.substr(start, i - start));
    start = i + (AText[i] == '\r' && i + 1 < AText.size() && AText[i + 1] == '\n' ? 2 : 1);
  }
  ALines.push_back(AText.substr(start));
}

// Split at every ASep, replace inside each piece, join again with AJoin.
std::string ReplaceInPieces(const std::string& AText, const std::string& ASep, const std::string& ASearch,
                            const std::string& AReplacement, const std::string& AJoin) {
  std::string r;
  bool first = true;
  TStrArray pieces;
  ExplodeString(pieces, ASep, AText);
  for (const std::string& piece : pieces) {
    if (!first) r += AJoin;
    first = false;
    r += ReplaceAll(piece, ASearch, AReplacement);
  }
  return r;
}

// A text is damaged by what no writer of ours writes: a line holding a NUL
// byte (binary data; no value is stored with one), and a line that is no
// section head, key of a section, comment or blank line (ParseText counts
// both). Everything else a line may hold, control characters, Latin-1 and
// cut UTF-8 among it, is a value some writer wrote, and reads back.
bool HoldsWhatNoWriterWrites(std::string_view ALine) {
  return ALine.find('\0') != std::string_view::npos;
}

// A value the stored form cannot carry: a NUL byte, or a backslash right
// before CR or LF (stored as the text "\\r" or "\\n", it reads back as that text).
bool CannotBeStored(const std::string& AValue) {
  return AValue.find('\0') != std::string::npos || HasBackslashBeforeLineBreak(AValue);
}

// The nearest value the stored form carries: without NUL bytes and without
// the backslashes right before a line break.
std::string NearestStorable(const std::string& AValue) {
  std::string r = AValue;
  std::erase(r, '\0');
  return DropBackslashesBeforeLineBreaks(r);
}

// The stored form of a key as a file holds it, without counting as a read.
const std::string* StoredValueIn(const TDocINI& ADoc, const std::string& ASection, const std::string& AKey) {
  for (const auto& sec : ADoc.Sections)
    if (sec.Name == ASection)
      for (const auto& k : sec.Keys)
        if (k.Key == AKey) return &k.Value;
  return nullptr;
}

}  // namespace

void TDocINIComments::Add(int32_t ARow, int32_t ACol, const std::string& ALine) {
  FCells[{ARow, ACol}].push_back(ALine);
}

std::string TDocINIComments::Cell(int32_t ARow, int32_t ACol) const {
  auto it = FCells.find({ARow, ACol});
  if (it == FCells.end()) return {};
  std::string r;
  for (std::size_t i = 0; i < it->second.size(); ++i) {
    if (i > 0) r += '\n';
    r += it->second[i];
  }
  return r;
}

TDocINI TDocINI::CreateFromFile(const std::string& AFileName) {
  TDocINI doc;
  doc.LoadFromFile(AFileName);
  return doc;
}

int32_t TDocINI::IndexOfSection(const std::string& AName) const {
  for (std::size_t i = 0; i < Sections.size(); ++i)
    if (Sections[i].Name == AName) return static_cast<int32_t>(i);
  return -1;
}

int32_t TDocINI::IndexOfKey(const std::string& ASection, const std::string& AKey) const {
  int32_t s = IndexOfSection(ASection);
  if (s < 0) return -1;
  const auto& keys = Sections[s].Keys;
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (keys[i].Key == AKey) return static_cast<int32_t>(i);
  return -1;
}

void TDocINI::AddSection(const std::string& AName, bool AForce) {
  if (!AForce && SectionExists(AName)) return;
  Sections.push_back({AName, {}});
}

std::string TDocINI::EscapeValue(const std::string& V) {
  bool hasCR = Contains(V, "\r"), hasLF = Contains(V, "\n");
  bool hasEscCR = Contains(V, kEscCR), hasEscLF = Contains(V, kEscLF);
  if (V.empty() || !(hasCR || hasLF || hasEscCR || hasEscLF)) return V;
  std::string r = V;
  if (hasEscCR) r = ReplaceAll(r, kEscCR, kEscEscCR);
  if (hasEscLF) r = ReplaceAll(r, kEscLF, kEscEscLF);
  if (hasCR) r = ReplaceAll(r, "\r", kEscCR);
  if (hasLF) r = ReplaceAll(r, "\n", kEscLF);
  return r;
}

std::string TDocINI::UnescapeValue(const std::string& S) {
  if (S.empty()) return {};
  if (!Contains(S, kEscCR) && !Contains(S, kEscLF)) return S;
  std::string r = Contains(S, kEscEscCR) ? ReplaceInPieces(S, kEscEscCR, kEscCR, "\r", kEscCR)
                                         : ReplaceAll(S, kEscCR, "\r");
  r = Contains(S, kEscEscLF) ? ReplaceInPieces(r, kEscEscLF, kEscLF, "\n", kEscLF) : ReplaceAll(r, kEscLF, "\n");
  return r;
}

void TDocINI::WriteString(const std::string& ASection, const std::string& AKey, const std::string& AValue) {
  int32_t s = IndexOfSection(ASection);
  if (s < 0) {
    Sections.push_back({ASection, {}});
    s = static_cast<int32_t>(Sections.size()) - 1;
  }
  std::string stored = EscapeValue(AValue);
  if (CannotBeStored(AValue))
    FUnstorable[{ASection, AKey}] = {stored, AValue};
  else if (!FUnstorable.empty())
    FUnstorable.erase({ASection, AKey});
  for (auto& k : Sections[s].Keys)
    if (k.Key == AKey) {
      k.Value = std::move(stored);
      return;
    }
  Sections[s].Keys.push_back({AKey, std::move(stored)});
}

void TDocINI::WriteBool(const std::string& ASection, const std::string& AKey, bool AValue) {
  WriteString(ASection, AKey, AValue ? "1" : "0");
}

void TDocINI::WriteInteger(const std::string& ASection, const std::string& AKey, int32_t AValue) {
  WriteString(ASection, AKey, std::to_string(AValue));
}

void TDocINI::WriteStringArray2D(const std::string& ASection, const std::string& APrefix, const TStrArray2D& ATable) {
  DeleteKeysWithPrefix(ASection, APrefix + "|");
  for (std::size_t r = 0; r < ATable.size(); ++r)
    for (std::size_t c = 0; c < ATable[r].size(); ++c)
      WriteString(ASection, APrefix + "|" + std::to_string(r) + "|" + std::to_string(c), ATable[r][c]);
}

const TDocINIKey* TDocINI::FindKey(const std::string& ASection, const std::string& AKey) const {
  FReadKeys.emplace(ASection, AKey);
  for (const auto& sec : Sections) {
    if (sec.Name != ASection) continue;
    for (const auto& k : sec.Keys)
      if (k.Key == AKey) return &k;
  }
  return nullptr;
}

std::string TDocINI::ReadString(const std::string& ASection, const std::string& AKey,
                                const std::string& ADefault) const {
  const TDocINIKey* k = FindKey(ASection, AKey);
  return k ? UnescapeValue(k->Value) : ADefault;
}

bool TDocINI::TryReadString(const std::string& ASection, const std::string& AKey, std::string& AValue) const {
  const TDocINIKey* k = FindKey(ASection, AKey);
  AValue = k ? UnescapeValue(k->Value) : std::string();
  return k != nullptr;
}

bool TDocINI::ReadBool(const std::string& ASection, const std::string& AKey, bool ADefault) const {
  FReadKeys.emplace(ASection, AKey);
  const TDocINIKey* last = nullptr;
  for (const auto& sec : Sections) {
    if (sec.Name != ASection) continue;
    for (const auto& k : sec.Keys)
      if (k.Key == AKey) {
        last = &k;
        break;
      }
  }
  if (!last) return ADefault;
  if (last->Value == "1") return true;
  if (last->Value == "0") return false;
  return ADefault;
}

bool TDocINI::TryReadBool(const std::string& ASection, const std::string& AKey, bool& AValue) const {
  std::string text;
  bool found = TryReadString(ASection, AKey, text);
  AValue = found && text == "1";
  return found;
}

bool TDocINI::TryReadInteger(const std::string& ASection, const std::string& AKey, int32_t& AValue) const {
  std::string text;
  AValue = 0;
  if (!TryReadString(ASection, AKey, text) || text.empty()) return false;
  int32_t v = 0;
  if (!TryStrToInt(text, v)) return false;
  AValue = v;
  return true;
}

void TDocINI::ReadStringArray2D(const std::string& ASection, const std::string& APrefix, TStrArray2D& ATable) const {
  ATable.clear();
  TStrArray row;
  std::size_t r = 0, c = 0;
  while (true) {
    std::string v = ReadString(ASection, APrefix + "|" + std::to_string(r) + "|" + std::to_string(c), kMissing);
    if (v != kMissing) {
      row.push_back(std::move(v));
      ++c;
    } else if (!row.empty()) {
      ATable.push_back(std::move(row));
      row.clear();
      ++r;
      c = 0;
    } else {
      break;
    }
  }
}

bool TDocINI::TryReadStringArray2D(const std::string& ASection, const std::string& APrefix,
                                   TStrArray2D& ATable) const {
  ReadStringArray2D(ASection, APrefix, ATable);
  return !ATable.empty();
}

bool TDocINI::DeleteKeyAt(int32_t ASectionIndex, int32_t AKeyIndex) {
  auto& keys = Sections[ASectionIndex].Keys;
  if (AKeyIndex < 0 || AKeyIndex >= static_cast<int32_t>(keys.size())) return false;
  keys.erase(keys.begin() + AKeyIndex);
  return true;
}

bool TDocINI::DeleteKey(const std::string& ASection, const std::string& AKey) {
  int32_t k = IndexOfKey(ASection, AKey);
  if (k < 0) return false;
  int32_t s = IndexOfSection(ASection);
  // AKey may be the very pair's name; keep what is needed before erasing it.
  std::string base;
  bool isListKey = SplitListKey(AKey, base);
  DeleteKeyAt(s, k);
  if (isListKey) RenumberListKeys(s, base);
  return true;
}

bool TDocINI::DeleteKeysWithPrefix(const std::string& ASection, const std::string& APrefix) {
  const std::string prefix = APrefix;  // may name a key that is deleted below
  int32_t s = IndexOfSection(ASection);
  if (s < 0) return false;
  // Renumber each affected list once at the end: the same result as after
  // every single deletion, without touching unrelated lists or tables.
  std::set<std::string> bases;
  auto& keys = Sections[s].Keys;
  for (int32_t i = static_cast<int32_t>(keys.size()) - 1; i >= 0; --i) {
    if (keys[i].Key.compare(0, prefix.size(), prefix) != 0) continue;
    std::string base;
    if (SplitListKey(keys[i].Key, base)) bases.insert(base);
    DeleteKeyAt(s, i);
  }
  for (const auto& b : bases) RenumberListKeys(s, b);
  return true;
}

void TDocINI::RenumberListKeys(int32_t ASectionIndex, const std::string& ABase) {
  if (ASectionIndex < 0 || ASectionIndex >= static_cast<int32_t>(Sections.size())) return;
  int32_t n = 0;
  for (auto& k : Sections[ASectionIndex].Keys) {
    std::string base;
    if (SplitListKey(k.Key, base) && base == ABase) k.Key = ABase + "|" + std::to_string(n++);
  }
}

bool TDocINI::ComposeText(const std::string& AOldFile, bool AFit, std::string& AText,
                          TDocINIUnstoredList& AUnstored) const {
  using TAt = std::pair<std::size_t, std::size_t>;
  std::map<TAt, std::string> replaced;
  // The file being replaced is read only when a value needs its old form.
  std::unique_ptr<TDocINI> old;
  bool oldRead = AOldFile.empty();
  auto lastStored = [&](const TAt& AAt) -> const std::string* {
    if (!oldRead) {
      oldRead = true;
      old = std::make_unique<TDocINI>();
      if (!old->LoadFromFile(AOldFile)) old.reset();
    }
    return old ? StoredValueIn(*old, Sections[AAt.first].Name, Sections[AAt.first].Keys[AAt.second].Key) : nullptr;
  };
  auto valueAt = [&](const TAt& AAt) -> const std::string& {
    const auto it = replaced.find(AAt);
    return it != replaced.end() ? it->second : Sections[AAt.first].Keys[AAt.second].Value;
  };
  auto name = [&](const TAt& AAt, TDocINIUnstored::TWhy AWhy) {
    const std::string& section = Sections[AAt.first].Name;
    const std::string& key = Sections[AAt.first].Keys[AAt.second].Key;
    for (auto& u : AUnstored)
      if (u.Section == section && u.Key == key) {
        u.Why = AWhy;
        return;
      }
    AUnstored.push_back({section, key, AWhy});
  };
  for (const auto& [at, u] : FUnstorable) {
    const int32_t s = IndexOfSection(at.first), k = IndexOfKey(at.first, at.second);
    if (s < 0 || k < 0 || Sections[s].Keys[k].Value != u.Stored) continue;
    const TAt where{static_cast<std::size_t>(s), static_cast<std::size_t>(k)};
    // The nearest form keeps all of the value but the bytes the form cannot
    // carry: the other lines of a list kept as one value keep their changes.
    replaced[where] = EscapeValue(NearestStorable(u.Value));
    name(where, u.Value.find('\0') != std::string::npos ? TDocINIUnstored::ZeroByte
                                                         : TDocINIUnstored::BackslashBeforeLineBreak);
  }
  const bool withComments = KeepComments && Comments.HasFilledCell();
  auto compose = [&](std::string* AOut) {
    std::size_t size = 0;
    auto put = [&](const std::string& APiece) {
      size += APiece.size();
      if (AOut) *AOut += APiece;
    };
    auto comment = [&](int32_t r, int32_t c) {
      if (!withComments) return;
      const std::string cell = Comments.Cell(r, c);
      if (!cell.empty()) {
        put(cell);
        put("\n");
      }
    };
    comment(0, 0);
    for (std::size_t s = 0; s < Sections.size(); ++s) {
      put("[" + Sections[s].Name + "]\n");
      comment(static_cast<int32_t>(s) + 1, 0);
      const auto& keys = Sections[s].Keys;
      for (std::size_t k = 0; k < keys.size(); ++k) {
        put(keys[k].Key);
        put("=");
        put(valueAt({s, k}));
        put("\n");
        comment(static_cast<int32_t>(s) + 1, static_cast<int32_t>(k) + 1);
      }
    }
    return size;
  };
  std::size_t size = compose(nullptr);
  // A larger file is not read again: the largest values go until it fits.
  if (AFit && size > QelSettingsExtras::MaxSettingsFileSize) {
    std::vector<TAt> order;
    for (std::size_t s = 0; s < Sections.size(); ++s)
      for (std::size_t k = 0; k < Sections[s].Keys.size(); ++k) order.emplace_back(s, k);
    std::stable_sort(order.begin(), order.end(),
                     [&](const TAt& A, const TAt& B) { return valueAt(A).size() > valueAt(B).size(); });
    for (const TAt& at : order) {
      if (size <= QelSettingsExtras::MaxSettingsFileSize || valueAt(at).empty()) break;
      const std::size_t now = valueAt(at).size();
      const std::string* last = lastStored(at);
      std::string value = last && last->size() < now ? *last : std::string();
      size -= now - value.size();
      replaced[at] = std::move(value);
      name(at, TDocINIUnstored::TooLarge);
    }
    if (size > QelSettingsExtras::MaxSettingsFileSize) return false;
  }
  AText.clear();
  AText.reserve(size);
  compose(&AText);
  return true;
}

std::string TDocINI::SaveToText() const {
  std::string text;
  TDocINIUnstoredList unstored;
  ComposeText({}, false, text, unstored);
  return text;
}

bool TDocINI::SaveToFile(const std::string& AFileName, TDocINIUnstoredList* AUnstored) const {
  if (AUnstored) AUnstored->clear();
  if (AFileName.empty()) return false;
  try {
    std::size_t slash = AFileName.rfind('/');
    if (slash != std::string::npos && slash > 0) {
      std::string dir = AFileName.substr(0, slash);
      if (!PathIsDirectory(dir) && !ForceDirectories(dir)) return false;
    }
    std::string text;
    TDocINIUnstoredList unstored;
    if (!ComposeText(AFileName, true, text, unstored) || !WriteFileAtomic(AFileName, text)) return false;
    if (AUnstored) *AUnstored = std::move(unstored);
    return true;
  } catch (const std::bad_alloc&) {
    return false;  // the old file stays
  }
}

int32_t TDocINI::SetSectionKeys(const std::string& AName, std::vector<TDocINIKey>& APairs, bool AAppendMode) {
  int32_t s = AAppendMode ? -1 : IndexOfSection(AName);
  if (s < 0) {
    Sections.push_back({AName, {}});
    s = static_cast<int32_t>(Sections.size()) - 1;
  }
  Sections[s].Keys = std::move(APairs);
  APairs.clear();
  return s;
}

bool TDocINI::LoadFromText(const std::string& AText) {
  if (AText.empty()) return false;
  // Whole or not at all: the document as it was is kept beside until the
  // text is in, and comes back when memory runs out on the way.
  std::vector<TDocINISection> keptSections;
  TDocINIComments keptComments;
  try {
    keptSections = Sections;
    keptComments = Comments;
  } catch (const std::bad_alloc&) {
    return false;
  }
  try {
    ParseText(AText);
  } catch (const std::bad_alloc&) {
    Sections.swap(keptSections);
    std::swap(Comments, keptComments);
    return false;
  }
  return true;
}

void TDocINI::ParseText(const std::string& AText) {
  const bool appendMode = Sections.empty();
  std::string current;
  std::vector<TDocINIKey> pending;
  int32_t sectionSlot = -1, keySlot = -1;
  bool storedAny = false;
  int32_t unparsed = 0;
  TStrArray lines;
  SplitSettingsLines(lines, AText);
  for (const std::string& L : lines) {
    std::string T = TrimText(L);
    if (T.empty()) continue;
    if (HoldsWhatNoWriterWrites(L)) {
      ++unparsed;
      continue;
    }
    const bool comment = T.front() == CommentChar || T.front() == ';';
    if (L.size() < 2) {
      if (!comment) ++unparsed;
      continue;
    }
    if (T.size() > 2 && T.front() == '[' && T.find(']') == T.size() - 1) {
      if (!pending.empty()) {
        sectionSlot = SetSectionKeys(current, pending, appendMode) + 1;
        storedAny = true;
        keySlot = -1;
      } else if (!storedAny) {
        sectionSlot = 0;
      }
      current = T.substr(1, T.size() - 2);
      continue;
    }
    std::size_t eq = L.find('=');
    if (eq != std::string::npos && eq >= 1 && !current.empty() && L[0] != CommentChar) {
      pending.push_back({L.substr(0, eq), L.substr(eq + 1)});
      keySlot = static_cast<int32_t>(pending.size()) - 1;
      continue;
    }
    if (!comment) ++unparsed;
    if (KeepComments) Comments.Add(sectionSlot + 1, keySlot + 1, L);
  }
  if (!pending.empty()) SetSectionKeys(current, pending, appendMode);
  FUnparsedLines = unparsed;
}

bool TDocINI::LoadFromFile(const std::string& AFileName) {
  std::string data;
  try {
    if (!ReadFileBytes(AFileName, data, QelSettingsExtras::MaxSettingsFileSize)) return false;
  } catch (const std::bad_alloc&) {
    return false;  // the document stays as it was
  }
  // Wide text (UTF-16 or UTF-32, with or without its mark) is told and read
  // as the colour list tells and reads it. Everything else stays bytes:
  // settings are UTF-8, and a file with a damaged part must not have its
  // whole text taken for another code page. Wide text of settings has its
  // mark or NUL bytes; without either the bytes are ours, whatever a value
  // holds.
  const bool wideMark = data.starts_with("\xFF\xFE") || data.starts_with("\xFE\xFF");
  try {
    const int32_t id = wideMark || data.find('\0') != std::string::npos ? DetectEncodingOfBytes(data, false) : 0;
    if (id == 1200 || id == 1201 || id == 12000 || id == 12001) data = DecodeTextBytes(data, id);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (data.compare(0, 3, "\xEF\xBB\xBF") == 0) data.erase(0, 3);
  return LoadFromText(data);
}

bool TDocINI::KeepUnreadKeysOf(const TDocINI& ALoaded) {
  std::vector<TDocINISection> merged;
  TDocINIComments comments;
  try {
    merged = Sections;
    // What this document holds, and the lists it writes, by section.
    std::map<std::string, std::pair<std::set<std::string>, std::set<std::string>>> own;
    std::map<std::string, std::size_t> slot;
    for (std::size_t s = 0; s < merged.size(); ++s) {
      slot.emplace(merged[s].Name, s);
      auto& [keys, bases] = own[merged[s].Name];
      for (const auto& k : merged[s].Keys) {
        keys.insert(k.Key);
        const std::size_t bar = k.Key.find('|');
        if (bar != std::string::npos) bases.insert(k.Key.substr(0, bar));
      }
    }
    for (const auto& sec : ALoaded.Sections) {
      auto it = own.find(sec.Name);
      for (const auto& k : sec.Keys) {
        if (ALoaded.WasRead(sec.Name, k.Key)) continue;
        if (it != own.end()) {
          if (it->second.first.contains(k.Key)) continue;
          const std::size_t bar = k.Key.find('|');
          if (bar != std::string::npos && it->second.second.contains(k.Key.substr(0, bar))) continue;
        }
        auto at = slot.find(sec.Name);
        if (at == slot.end()) {
          merged.push_back({sec.Name, {}});
          at = slot.emplace(sec.Name, merged.size() - 1).first;
        }
        merged[at->second].Keys.push_back(k);
        own[sec.Name].first.insert(k.Key);
        if (it == own.end()) it = own.find(sec.Name);
      }
    }
    comments = Comments;
    for (const auto& [cell, lines] : ALoaded.Comments.Cells()) {
      int32_t row = 0, col = 0;
      const auto [r, c] = cell;
      if (r > 0) {
        const TDocINISection* sec = r <= static_cast<int32_t>(ALoaded.Sections.size()) ? &ALoaded.Sections[r - 1] : nullptr;
        const auto at = sec ? slot.find(sec->Name) : slot.end();
        const std::size_t s = at != slot.end() ? at->second : merged.size() - 1;
        row = merged.empty() ? 0 : static_cast<int32_t>(s) + 1;
        col = merged.empty() ? 0 : static_cast<int32_t>(merged[s].Keys.size());
        if (at != slot.end() && c == 0) col = 0;
        if (at != slot.end() && c > 0 && c <= static_cast<int32_t>(sec->Keys.size()))
          for (std::size_t k = 0; k < merged[s].Keys.size(); ++k)
            if (merged[s].Keys[k].Key == sec->Keys[c - 1].Key) col = static_cast<int32_t>(k) + 1;
      }
      // Lines of no form came as comments too; they are damage, not kept.
      for (const std::string& line : lines) {
        const std::string t = TrimText(line);
        if (!t.empty() && (t.front() == ALoaded.CommentChar || t.front() == ';')) comments.Add(row, col, line);
      }
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  Sections.swap(merged);
  std::swap(Comments, comments);
  return true;
}
