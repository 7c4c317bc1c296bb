/*
 * Turns action list text into typed records and turns raw values or list-view rows back into text,
 * one action per line. Types are registered first; records and rows then refer to a type by its
 * position in ActionTypes. Reading splits a line into tokens, hands them out in the order scope,
 * parameter 1, parameter 2, options, and ends in AddActionListAction, which derives the numeric
 * values. Both writers emit that same token order, so reader and writers must change together. A
 * first choice left out on writing is put back on reading. Number lists of all records share one
 * budget, counted in NumberCount.
 */
#include "settingspages/QelActionListObjetcs.h"

#include <algorithm>
#include <bit>
#include <charconv>

#include "core/QelTextFiles.h"
#include "lang/SprResGlobal.h"

namespace {

// The position of a letter is its bit number and matches the first five TActionListOptionType
// values. The loops below run to a fixed 5, so a new letter means changing them too.
constexpr char kOptionLetters[] = {'c', 'r', 'a', 'w', 'i'};

// Null for an index out of range. The pointer goes into the ActionTypes vector, so it must not be
// kept across RegisterActionType, whose push_back may move the elements.
const TActionListActionType* TypeAt(const TActionListObject& list, int32_t typeIndex) {
  if (typeIndex < 0 || typeIndex >= static_cast<int32_t>(list.ActionTypes.size())) return nullptr;
  return &list.ActionTypes[static_cast<size_t>(typeIndex)];
}

// Only these kinds carry a scope token in the text. The reader and both writers ask here, which
// keeps the later tokens in step.
bool IsTwoScopeKind(int32_t kind) { return kind >= 1 && kind <= 4; }

// A choice parameter 1 whose first choice may be left out of a line.
bool FirstChoiceOmittable(const TActionListActionType& t) {
  // Parameter 2 must exist because its value moves into the place of the omitted choice; without
  // it nothing would tell the two apart on reading.
  return t.Param1Kind == 6 && t.Param2Kind != 0 && !t.Choices.empty() &&
         (t.OptionTypes & ActionOptionBit(alOptTypeFirstOptOmit)) != 0;
}

// With both flags set only bits 0 to 4 are counted, the ones that have a letter.
bool OffersLetterOption(const TActionListActionType& t) {
  return CountActionOptions(t.OptionTypes, true, true) > 0;
}

// The whole trimmed text has to be a number: "12" gives 12, while "12x", an empty text or a value
// beyond 32 bits gives 0.
int32_t ParseInt32(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // std::from_chars takes a minus sign but no plus sign, so the plus is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int32_t v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || p != text.data() + text.size() || text.empty()) return 0;
  return v;
}

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Range list of a kind-4 value or a scope part, 1 taken from positive numbers,
// cut to what is left of the list's number budget.
void ParseNumbers(TActionListObject& list, TIntArray& arr, std::string_view text) {
  ParseIntRangeList(arr, text, false, false, -1, 0);
  // With 3,999,990 numbers already held, a range list of 25 is cut to its first 10, and later
  // lists of the same text get none.
  const int64_t left = std::max<int64_t>(0, ActionListMaxNumbers - list.NumberCount);
  if (static_cast<int64_t>(arr.size()) > left) {
    arr.resize(static_cast<size_t>(left));
    // Cutting the size alone would keep the memory of the full range list allocated.
    arr.shrink_to_fit();
  }
  list.NumberCount += static_cast<int64_t>(arr.size());
}

// Fills only the field that fits the kind; the others keep the record's zero or empty defaults.
// Kind 4 alone draws on the number budget.
void SetParamValue(TActionListObject& list, int32_t kind, const std::string& text, int32_t& asInt,
                   double& asFloat, TIntArray& numbers) {
  switch (kind) {
    case 3: asInt = ParseInt32(text); break;
    case 4: ParseNumbers(list, numbers, text); break;
    case 5: asFloat = StrToFloatAnySep(text, 0); break;
    default: break;
  }
}

// One line of an action list. A line never ends in a backslash: a list kept
// in the settings file is one value, and that file cannot carry a backslash
// right before a line break. A last token ending in one is quoted instead,
// which reads back the same.
std::string LineOfTokens(const TStrArray& tokens) {
  std::string line = ImplodeQuoted(tokens, ' ', '"', true);
  if (line.empty() || line.back() != '\\') return line;
  const TStrArray head(tokens.begin(), tokens.end() - 1);
  line = head.empty() ? std::string() : ImplodeQuoted(head, ' ', '"', true) + ' ';
  return line + '"' + tokens.back() + '"';
}

// Splitting at the doubled form shields it from the replacement. With letter n, a\\nb\nc splits
// into a and b\nc; the real line break goes into the second piece, and the join puts a literal \n
// between them.
std::string ReplaceEscape(std::string_view token, char letter, char real) {
  const std::string single{'\\', letter};
  const std::string doubled{'\\', '\\', letter};
  const std::string realStr(1, real);
  if (token.find(doubled) == std::string_view::npos) return ReplaceAll(token, single, realStr);
  TStrArray pieces;
  ExplodeString(pieces, doubled, token);
  std::string out;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) out += single;
    out += ReplaceAll(pieces[i], single, realStr);
  }
  return out;
}

}  // namespace

// Leaves the first choice out of a line by moving parameter 2 into its place.
// Not when parameter 2 is itself a choice name: the reader would take it as
// that choice, and parameter 2 would be lost.
static void OmitFirstChoice(const TActionListObject& list, int32_t typeIndex, std::string& p1, std::string& p2) {
  // The index is used unchecked, so callers must have validated it first, as both writers do
  // through TypeAt.
  const auto& t = list.ActionTypes[static_cast<size_t>(typeIndex)];
  if (!FirstChoiceOmittable(t) || p1 != t.Choices.front().Name) return;
  if (ParamChoiceIndex(list, typeIndex, p2) >= 0) return;
  // AddActionListAction undoes this step. First choice plus "x" is written as "x" alone; on
  // reading, "x" is no choice name and parameter 2 is empty, so "x" moves back and the first
  // choice returns.
  p1 = p2;
  p2.clear();
}

int32_t RegisterActionType(TActionListObject& list, const TActionListActionType& type) {
  if (type.Name.empty() || list.TypeIndex.ContainsKey(type.Name)) return -1;
  // Records and rows store this position, so registered types must not be reordered or removed
  // while any of them are in use.
  list.ActionTypes.push_back(type);
  const auto index = static_cast<int32_t>(list.ActionTypes.size() - 1);
  list.TypeIndex.SetValue(type.Name, index);
  return index;
}

std::string DecodeActionEscapes(std::string_view token) {
  const bool hasR = token.find("\\r") != std::string_view::npos;
  const bool hasN = token.find("\\n") != std::string_view::npos;
  if (!hasR && !hasN) return std::string(token);
  // Whether "\\n" occurs is judged on the token as read; after the CR step a
  // "\\r" has become "\r" and cannot form "\\n" where there was none.
  const bool hadDoubledN = token.find("\\\\n") != std::string_view::npos;
  std::string s = ReplaceEscape(token, 'r', '\r');
  if (!hadDoubledN) return ReplaceAll(s, "\\n", "\n");
  return ReplaceEscape(s, 'n', '\n');
}

bool ParseActionListText(TActionListObject& list, std::string_view text, bool decodeEscapes) {
  // Also resets the number budget; otherwise a second parse would start with what the first one
  // left over.
  ClearActions(list);
  list.DecodeEscapes = decodeEscapes;
  TStrArray lines;
  ExplodeLines(lines, text);
  TStrArray tokens;
  for (const auto& line : lines) {
    if (line.empty()) continue;
    tokens.clear();
    ExplodeQuoted(tokens, line, " ", "\"");
    // Decoding comes after the splitting into lines and tokens, so a decoded line break cannot cut
    // an action in two. Token 0 stays as read because it is looked up as the type name.
    if (decodeEscapes)
      for (size_t i = 1; i < tokens.size(); ++i) tokens[i] = DecodeActionEscapes(tokens[i]);
    ParseActionListLine(list, tokens);
  }
  return !list.Actions.empty();
}

int32_t ParseActionListLine(TActionListObject& list, const TStrArray& tokens) {
  if (tokens.empty()) return -1;
  const int32_t typeIndex = FindActionTypeIndex(list, tokens[0]);
  // A line whose first word is no type name becomes parameter 1 of the default type, its tokens
  // joined by single spaces. Without a default type the line is dropped.
  if (typeIndex < 0) {
    const int32_t def = DefaultActionTypeIndex(list);
    if (def < 0) return -1;
    std::string all;
    for (size_t i = 0; i < tokens.size(); ++i) {
      if (i > 0) all += ' ';
      all += tokens[i];
    }
    return AddActionListAction(list, def, all, "", "", "");
  }
  const auto& t = list.ActionTypes[static_cast<size_t>(typeIndex)];
  size_t next = 1;
  // Leaves the target empty once the tokens run out, which is why writers may drop trailing empty
  // tokens. Surplus tokens are ignored.
  auto take = [&](std::string& out) {
    if (next < tokens.size()) out = tokens[next++];
  };
  std::string scope, p1, p2, options;
  // Each token is taken only if the type has that part. A type with scope kind 1, a parameter 1
  // and no parameter 2 reads "1-3" as scope and the next token as parameter 1.
  if (IsTwoScopeKind(t.ScopeKind)) take(scope);
  if (t.Param1Kind != 0) take(p1);
  if (t.Param2Kind != 0) take(p2);
  if (OffersLetterOption(t)) take(options);
  return AddActionListAction(list, typeIndex, p1, p2, scope, options);
}

int32_t AddActionListAction(TActionListObject& list, int32_t typeIndex, std::string_view param1,
                            std::string_view param2, std::string_view scope, std::string_view options) {
  const TActionListActionType* t = TypeAt(list, typeIndex);
  if (t == nullptr) return -1;
  TActionListActionRecord r;
  r.ActionType = typeIndex;
  r.Param1 = param1;
  r.Param2 = param2;
  // Has to run before the SetParamValue calls below, so that numbers are derived from the
  // parameters in their final places.
  if (FirstChoiceOmittable(*t) && param2.empty() && ParamChoiceIndex(list, typeIndex, param1) < 0) {
    r.Param2 = r.Param1;
    r.Param1 = t->Choices.front().Name;
  }
  r.Scope = scope;
  SetParamValue(list, t->Param1Kind, r.Param1, r.Param1Int, r.Param1Float, r.Param1Numbers);
  SetParamValue(list, t->Param2Kind, r.Param2, r.Param2Int, r.Param2Float, r.Param2Numbers);
  r.Group = t->Group;
  // At most two scope levels are kept. The four scope arrays have the same length and share one
  // index per level.
  if (t->ScopeCount >= 1) {
    const auto n = static_cast<size_t>(std::min<int32_t>(t->ScopeCount, 2));
    r.ScopeNumbers.assign(n, {});
    r.ScopeTexts.assign(n, {});
    r.ScopeAll.assign(n, false);
    r.ScopeSelected.assign(n, false);
    std::string parts[2];
    if (n == 1) {
      parts[0] = scope;
    } else {
      std::string s(scope);
      // Brings every form to "first:second", so a colon is sure to be found below. "2-4" becomes
      // "2-4:ALL": numbers for level 0, ScopeAll for level 1.
      if (s == "ALL") s = "ALL:ALL";
      else if (s == "SELECTED") s = "SELECTED:SELECTED";
      else if (s.find(':') == std::string::npos) s += ":ALL";
      const size_t colon = s.find(':');
      parts[0] = TrimSpaces(std::string_view(s).substr(0, colon));
      parts[1] = TrimSpaces(std::string_view(s).substr(colon + 1));
    }
    for (size_t i = 0; i < n; ++i) {
      if (parts[i] == "SELECTED") {
        r.ScopeSelected[i] = true;
      } else if (parts[i] == "ALL") {
        r.ScopeAll[i] = true;
      } else {
        ParseNumbers(list, r.ScopeNumbers[i], parts[i]);
        r.ScopeTexts[i] = parts[i];
      }
    }
  }
  r.Options = options;
  r.OptionBits = ActionOptionLettersToBits(options);
  list.Actions.push_back(std::move(r));
  return static_cast<int32_t>(list.Actions.size() - 1);
}

// Characters without a bit are skipped, the leading "-" among them, and repeats change nothing:
// "-cr" gives 1 + 2 = 3.
int32_t ActionOptionLettersToBits(std::string_view options) {
  int32_t bits = 0;
  for (char c : options)
    for (int32_t i = 0; i < 5; ++i)
      if (c == kOptionLetters[i]) bits |= 1 << i;
  return bits;
}

char ActionOptionLetter(int32_t optionIndex) {
  return optionIndex >= 0 && optionIndex < 5 ? kOptionLetters[optionIndex] : '\0';
}

// Relies on the enum running from 0 without gaps. The last value is included: 0 to 4 for letters
// only, else 0 to 8; the types from alOptTypeFirstOptOmit on are not listed.
void ActionOptionTypes(TActionListOptionTypeArr& arr, bool lettersOnly) {
  arr.clear();
  const int32_t last = lettersOnly ? alOptTypeInclude : alOptTypeScopeSelected2;
  for (int32_t i = 0; i <= last; ++i) arr.push_back(static_cast<TActionListOptionType>(i));
}

int32_t FindActionTypeIndex(const TActionListObject& list, std::string_view name) {
  return list.TypeIndex.GetValue(name, -1);
}

std::string ActionTypeName(const TActionListObject& list, int32_t actionIndex) {
  if (actionIndex < 0 || actionIndex >= ActionCount(list)) return {};
  const auto* t = TypeAt(list, list.Actions[static_cast<size_t>(actionIndex)].ActionType);
  return t ? t->Name : std::string();
}

// 0x1E0 covers the scope bits 5 to 8 and 0xE00 the bits 9 to 11. For mask 0x223 (bits 0, 1, 5 and
// 9) the count is 4 with no flag set and 2 with both.
int32_t CountActionOptions(uint32_t optionMask, bool withoutScopeOptions, bool withoutBits9To11) {
  uint32_t m = optionMask & 0xFFFu;
  if (withoutScopeOptions) m &= ~0x1E0u;
  if (withoutBits9To11) m &= ~0xE00u;
  return std::popcount(m);
}

// The comparison is exact, including case, and the first of several equal names wins.
int32_t ParamChoiceIndex(const TActionListObject& list, int32_t typeIndex, std::string_view name) {
  const auto* t = TypeAt(list, typeIndex);
  if (t == nullptr) return -1;
  for (size_t i = 0; i < t->Choices.size(); ++i)
    if (t->Choices[i].Name == name) return static_cast<int32_t>(i);
  return -1;
}

bool FindParamChoice(const TActionListObject& list, int32_t typeIndex, std::string_view name,
                     int32_t& param2Use, int32_t& param2CaptionID) {
  // Set before the lookup, so an unknown name leaves defined values behind along with the false
  // result.
  param2Use = 0;
  param2CaptionID = -1;
  const int32_t i = ParamChoiceIndex(list, typeIndex, name);
  if (i < 0) return false;
  const auto& c = list.ActionTypes[static_cast<size_t>(typeIndex)].Choices[static_cast<size_t>(i)];
  param2Use = c.Param2Use;
  param2CaptionID = c.Param2CaptionID;
  return true;
}

// Scope kind 5 marks the type that takes lines without a known type name. If several have it, the
// first registered one is used.
int32_t DefaultActionTypeIndex(const TActionListObject& list) {
  for (size_t i = 0; i < list.ActionTypes.size(); ++i)
    if (list.ActionTypes[i].ScopeKind == 5) return static_cast<int32_t>(i);
  return -1;
}

bool ParamChoiceUsesParam2(const TActionListObject& list, int32_t typeIndex, std::string_view name) {
  int32_t use = 0, caption = -1;
  if (!FindParamChoice(list, typeIndex, name, use, caption)) return false;
  // 0 defers to the type's own Param2Kind, 2 and 3 always use parameter 2, and other values do
  // not. An unknown choice name has already returned false.
  switch (use) {
    case 0: return list.ActionTypes[static_cast<size_t>(typeIndex)].Param2Kind != 0;
    case 2:
    case 3: return true;
    default: return false;
  }
}

bool ParamChoiceUsesOptions(const TActionListObject& list, int32_t typeIndex, std::string_view name) {
  int32_t use = 0, caption = -1;
  return FindParamChoice(list, typeIndex, name, use, caption) && use == 3;
}

int32_t ActionCount(const TActionListObject& list) { return static_cast<int32_t>(list.Actions.size()); }
int32_t ActionTypeCount(const TActionListObject& list) { return static_cast<int32_t>(list.ActionTypes.size()); }

// Records and their number count must be emptied together; registered types and TypeIndex stay.
void ClearActions(TActionListObject& list) {
  list.Actions.clear();
  list.NumberCount = 0;
}

// Bits 1 and 4 set, a value of 5, give "-ca". Bits above the five letters are ignored.
std::string ActionOptionToken(int32_t optionBits) {
  std::string s;
  for (int32_t i = 0; i < 5; ++i)
    if (optionBits & (1 << i)) s += kOptionLetters[i];
  return s.empty() ? s : "-" + s;
}

std::string ActionParamEscaped(std::string_view param, bool* AShortened) {
  if (!HasBackslashBeforeLineBreak(param)) return EscapeLineBreaks(param);
  // Only ever set to true, so one flag can collect the result over both parameters; the caller has
  // to start it at false.
  if (AShortened) *AShortened = true;
  return EscapeLineBreaks(DropBackslashesBeforeLineBreaks(param));
}

std::string ActionListLine(const TActionListObject& list, int32_t typeIndex, std::string_view scope,
                           std::string_view param1, std::string_view param2, int32_t optionBits,
                           bool* AShortened) {
  const auto* t = TypeAt(list, typeIndex);
  if (t == nullptr || t->Name.empty()) return {};
  std::string p1(param1), p2(param2);
  // Runs on the raw values, since choice names are compared unescaped, and before the tokens are
  // built.
  OmitFirstChoice(list, typeIndex, p1, p2);
  TStrArray tokens{t->Name};
  if (IsTwoScopeKind(t->ScopeKind)) tokens.emplace_back(TrimSpaces(scope));
  if (t->Param1Kind != 0) tokens.push_back(ActionParamEscaped(p1, AShortened));
  if (t->Param2Kind != 0) tokens.push_back(ActionParamEscaped(p2, AShortened));
  if (OffersLetterOption(*t)) tokens.push_back(ActionOptionToken(optionBits));
  while (tokens.size() > 1 && tokens.back().empty()) tokens.pop_back();
  return LineOfTokens(tokens);
}

void ActionListTextToRows(TActionListObject& list, std::string_view text, int32_t firstID,
                          std::vector<TActionListRow>& rows) {
  // Escapes stay undecoded so that the cells hold text ActionListRowsToLines can write back
  // unchanged. Records already in the list are replaced.
  ParseActionListText(list, text, false);
  for (size_t i = 0; i < list.Actions.size(); ++i) {
    const auto& a = list.Actions[i];
    const auto* t = TypeAt(list, a.ActionType);
    if (t == nullptr) continue;
    std::string scopeCell;
    // For kinds 0 and 5 the scope cell is display text only and is not written back.
    if (t->ScopeKind == 0) {
      const int32_t id = t->Scope1AllCaptionID;
      scopeCell = id >= 0 && id < static_cast<int32_t>(SprTexts.size()) ? SprText(id) : "All";
    } else if (t->ScopeKind == 5) {
      scopeCell = SprText(732);
    } else {
      scopeCell = a.Scope;
    }
    TActionListRow row;
    row.ID = firstID + static_cast<int32_t>(i);
    row.Cells = {t->Name, scopeCell, a.Param1, a.Param2, a.Options};
    row.TypeIndex = a.ActionType;
    rows.push_back(std::move(row));
  }
  ClearActions(list);
}

int32_t NextFreeRowID(const std::vector<TActionListRow>& rows) {
  int64_t next = 1;
  // The sum is done in 64 bits because an ID of INT32_MAX plus 1 would overflow. IDs 3 and 7 give
  // 8; no rows give 1.
  for (const auto& r : rows) next = std::max<int64_t>(next, static_cast<int64_t>(r.ID) + 1);
  return static_cast<int32_t>(std::min<int64_t>(next, INT32_MAX));
}

std::string ActionListRowsToLines(const TActionListObject& list, const std::vector<TActionListRow>& rows,
                                  bool onlySelected) {
  std::string text;
  for (const auto& row : rows) {
    if (onlySelected && !row.Selected) continue;
    if (row.TypeIndex == -1) continue;
    const auto* t = TypeAt(list, row.TypeIndex);
    if (t == nullptr) continue;
    // A row with fewer than five cells reads as if the rest were empty.
    auto cell = [&](size_t i) { return i < row.Cells.size() ? row.Cells[i] : std::string(); };
    std::string scope = cell(1), p1 = cell(2), p2 = cell(3), options = cell(4);
    OmitFirstChoice(list, row.TypeIndex, p1, p2);
    // An empty parameter is written as "" whenever a later token follows,
    // so that the tokens after it keep their place when read back.
    TStrArray tokens{t->Name};
    if (IsTwoScopeKind(t->ScopeKind)) tokens.push_back(scope);
    if (t->Param1Kind != 0) tokens.push_back(p1);
    if (t->Param2Kind != 0) tokens.push_back(p2);
    if (!options.empty()) tokens.push_back(options);
    // Name and scope stay even when the scope is empty; only empty tokens after them are dropped.
    const size_t keep = IsTwoScopeKind(t->ScopeKind) ? 2 : 1;
    while (tokens.size() > keep && tokens.back().empty()) tokens.pop_back();
    text += LineOfTokens(tokens);
    text += '\n';
  }
  return text;
}

// The closing slash is needed: ActionListFileOfName joins folder and name without adding one.
std::string ActionListFolder() { return GetAppDir() + "actionlists/"; }

bool LoadActionListFile(const std::string& fileName, std::string& text) {
  // Cleared first, so a failed read leaves an empty text rather than the previous one.
  text.clear();
  std::string bytes;
  if (!ReadFileBytes(fileName, bytes, static_cast<uint64_t>(ActionListMaxFileSize))) return false;
  text = DecodeTextBytes(bytes, DetectEncodingOfBytes(bytes, false));
  return true;
}

std::string ActionListNameOfFile(std::string_view folder, std::string_view path, std::string_view ext) {
  if (!folder.empty() && path.starts_with(folder)) path.remove_prefix(folder.size());
  const std::string suffix = "." + std::string(ext);
  // The size test leaves a path that consists of nothing but the suffix as it is, instead of
  // returning an empty name.
  if (!ext.empty() && path.size() > suffix.size() && path.ends_with(suffix)) path.remove_suffix(suffix.size());
  return std::string(path);
}

std::string ActionListFileOfName(std::string_view folder, std::string_view name, std::string_view ext) {
  return std::string(folder) + std::string(name) + "." + std::string(ext);
}

bool IsValidActionListName(std::string_view name) {
  if (name.empty()) return false;
  TStrArray parts;
  ExplodeByChar(parts, '/', name);
  // Checking part by part rejects "a/../b" for its middle part, while "sub/list" may pass as a
  // list in a sub-folder.
  for (const auto& part : parts)
    if (part.empty() || part == "." || part == ".." || !IsValidFileName(part)) return false;
  return true;
}
