/*
 * Decides whether a file passes by its extension, its file category and its name. The extension
 * filter turns comma or semicolon lists into upper-case arrays and mirrors them in hash tables.
 * Tests then go from the included lists to the excluded list and last to the categories, trying
 * wildcard patterns only where an exact lookup misses. The name filter prepares its text once,
 * when it is set, and tests each name as regular expression, wildcard pattern or substring. Both
 * keep their initial texts for a reset and can be copied and swapped whole.
 */
#include "files/QelFileFilterObjects.h"

#include "files/QelFileExtensions.h"

namespace {

bool HasWildcards(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

bool AnyHasWildcards(const TStrArray& list) {
  for (const auto& e : list)
    if (HasWildcards(e)) return true;
  return false;
}

// A linear scan over the patterns; IsExtensionAllowed comes here only after the hash lookup has
// settled nothing and the list is known to hold a wildcard.
bool AnyMatches(const TStrArray& patterns, const std::string& text) {
  for (const auto& p : patterns)
    if (FileFilterWildcardMatch(text, p)) return true;
  return false;
}

std::string Join(const TStrArray& list, std::string_view separator) {
  std::string s;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) s += separator;
    s += list[i];
  }
  return s;
}

}  // namespace

bool FileFilterWildcardMatch(std::string_view Text, std::string_view Pattern) {
  // Greedy with one back-track point per "*": linear in practice, never
  // exponential however many stars the pattern holds.
  size_t t = 0, p = 0, starP = std::string_view::npos, starT = 0;
  while (t < Text.size()) {
    if (p < Pattern.size() && (Pattern[p] == '?' || (Pattern[p] != '*' && Pattern[p] == Text[t]))) {
      ++t;
      ++p;
    } else if (p < Pattern.size() && Pattern[p] == '*') {
      // Remember the newest star and let it match nothing at first. Older stars need no second
      // look, because the newest can absorb whatever they could.
      starP = p++;
      starT = t;
    } else if (starP != std::string_view::npos) {
      // Mismatch after a star: the star takes one more byte and the rest of the pattern is tried
      // again. "ABAC" against "*AC" fails at "B" with the star empty, then succeeds once it covers
      // "AB".
      p = starP + 1;
      t = ++starT;
    } else {
      return false;
    }
  }
  while (p < Pattern.size() && Pattern[p] == '*') ++p;
  // Only stars may be left over when the text ends: "AB" matches "AB*" but not "AB?".
  return p == Pattern.size();
}

// ---------------------------------------------------------------------------
// TFileExtensionFilterObj
// ---------------------------------------------------------------------------

TFileExtensionFilterObj::TFileExtensionFilterObj(std::string_view CurrentText, std::string_view GeneralText,
                                                 std::string_view ExcludedText) {
  InitExtensionLists(CurrentText, GeneralText, ExcludedText);
  // Name and flag are set as a pair, since SetFilterFileType returns early when the text is
  // unchanged and relies on the flag already fitting it.
  FFilterFileType = "all";
  FAllowAllFileTypes = true;
}

// Keeps the texts as given, before any parsing, so that ResetToInitial can run them through
// SetExtensionLists again.
void TFileExtensionFilterObj::InitExtensionLists(std::string_view CurrentText, std::string_view GeneralText,
                                                 std::string_view ExcludedText) {
  FInitCurrent = CurrentText;
  FInitGeneral = GeneralText;
  FInitExcluded = ExcludedText;
  SetExtensionLists(CurrentText, GeneralText, ExcludedText);
}

// Appends to List without clearing it; callers do that. Empty pieces vanish, repeats stay.
void TFileExtensionFilterObj::ParseExtensionList(TStrArray& List, std::string_view Text, bool RestrictToGeneral) {
  const std::string trimmed = TrimText(Text);
  if (trimmed.empty()) return;
  TStrArray pieces;
  ExplodeByChars(pieces, CharSetOf(",;"), trimmed);
  for (const auto& piece : pieces) {
    std::string item = UTF8UpperCase(TrimText(piece));
    // Every dot goes, not just a leading one: ".jpg" becomes "JPG" and "*.jpg" becomes "*JPG",
    // which still matches "JPG" because the star may be empty.
    std::erase(item, '.');
    if (item.empty()) continue;
    // Membership is by equal text, not by pattern: with the general list "JPG,PNG", a current
    // "gif" is dropped, and so is "J*". An empty general list restricts nothing.
    if (RestrictToGeneral && !FGeneral.empty()) {
      bool member = false;
      for (const auto& g : FGeneral)
        if (g == item) {
          member = true;
          break;
        }
      if (!member) continue;
    }
    List.push_back(std::move(item));
  }
}

void TFileExtensionFilterObj::SetExtensionLists(std::string_view CurrentText, std::string_view GeneralText,
                                                std::string_view ExcludedText) {
  FCurrent.clear();
  FGeneral.clear();
  FExcluded.clear();
  std::string_view excluded = ExcludedText;
  // A current text of "-exe,dll" means everything but these: it takes the place of ExcludedText
  // and leaves the current list empty. A lone "-" is read as an ordinary item.
  if (CurrentText.size() > 1 && CurrentText[0] == '-') {
    excluded = CurrentText.substr(1);
    CurrentText = {};
  }
  // The general list must be parsed first, as the current list is checked against it.
  ParseExtensionList(FGeneral, GeneralText, false);
  ParseExtensionList(FCurrent, CurrentText, true);
  ParseExtensionList(FExcluded, excluded, false);
  RebuildLookupTables();
}

// Replaces the current and the excluded list together, so an earlier exclusion does not outlive a
// text without "-". The general list stays and still restricts the new items.
void TFileExtensionFilterObj::SetCurrentExtensions(std::string_view Text) {
  FCurrent.clear();
  FExcluded.clear();
  if (Text.size() > 1 && Text[0] == '-')
    ParseExtensionList(FExcluded, Text.substr(1), false);
  else
    ParseExtensionList(FCurrent, Text, true);
  RebuildLookupTables();
}

void TFileExtensionFilterObj::AddAllowedExtensions(std::string_view Text, std::string_view Separator,
                                                   bool ClearFirst) {
  if (ClearFirst) FCurrent.clear();
  ExplodeString(FCurrent, Separator, Text);
  FAllowAllExtensions = FCurrent.empty();
}

void TFileExtensionFilterObj::ResetToInitial() { SetExtensionLists(FInitCurrent, FInitGeneral, FInitExcluded); }

// Takes over the three lists only; the file type filter, the initial texts and the captions of
// this object stay. The items are parsed again, which puts raw ones into normal form.
void TFileExtensionFilterObj::Assign(const TFileExtensionFilterObj& Source) {
  // Copy the texts first: Source may be this object.
  const std::string current = Source.GetCurrentExtensionsText(",");
  const std::string general = Source.GetGeneralExtensionsText(",");
  const std::string excluded = Source.GetExcludedExtensionsText(",");
  SetExtensionLists(current, general, excluded);
}

// The copy constructor is private, out of reach of std::make_unique, hence the plain new.
std::unique_ptr<TFileExtensionFilterObj> TFileExtensionFilterObj::Backup() const {
  return std::unique_ptr<TFileExtensionFilterObj>(new TFileExtensionFilterObj(*this));
}

void TFileExtensionFilterObj::Swap(TFileExtensionFilterObj& Other) noexcept {
  TFileExtensionFilterObj kept(std::move(Other));
  Other = std::move(*this);
  *this = std::move(kept);
}

// Must run after each change of the lists that lookups are to see. The stored 1 has no meaning;
// only the presence of a key counts.
void TFileExtensionFilterObj::RebuildLookupTables() {
  FMainTable.Clear();
  FGeneralTable.Clear();
  FExcludedTable.Clear();
  if (!FGeneral.empty()) {
    // Without a current selection the whole general list counts as selected.
    for (const auto& e : FCurrent.empty() ? FGeneral : FCurrent) FMainTable.SetValue(e, 1);
    for (const auto& e : FGeneral) FGeneralTable.SetValue(e, 1);
  } else {
    for (const auto& e : FCurrent) FMainTable.SetValue(e, 1);
  }
  for (const auto& e : FExcluded) FExcludedTable.SetValue(e, 1);
  // An exclusion alone is enough to clear this flag; otherwise IsExtensionAllowed would skip the
  // excluded list.
  FAllowAllExtensions = FCurrent.empty() && FGeneral.empty() && FExcluded.empty();
  FContainsCurrent = !FCurrent.empty();
  FContainsGeneral = !FGeneral.empty();
  FContainsExcluded = !FExcluded.empty();
  FWildCurrent = AnyHasWildcards(FCurrent);
  FWildGeneral = AnyHasWildcards(FGeneral);
  FWildExcluded = AnyHasWildcards(FExcluded);
}

std::string TFileExtensionFilterObj::GetGeneralExtensionsText(std::string_view Separator) const {
  return Join(FGeneral, Separator);
}

std::string TFileExtensionFilterObj::GetExcludedExtensionsText(std::string_view Separator) const {
  return Join(FExcluded, Separator);
}

// Gives the form SetCurrentExtensions accepts: "JPG,PNG" for a selection, "-EXE,DLL" for an
// exclusion only. When both lists are filled, just the current one is returned.
std::string TFileExtensionFilterObj::GetCurrentExtensionsText(std::string_view Separator) const {
  if (!FCurrent.empty()) return Join(FCurrent, Separator);
  if (!FExcluded.empty()) {
    std::string text(1, '-');
    text += Join(FExcluded, Separator);
    return text;
  }
  return {};
}

bool TFileExtensionFilterObj::IsWholeGeneralListSelected() const {
  if (FGeneral.empty()) return true;
  if (FCurrent.size() != FGeneral.size()) return false;
  for (const auto& c : FCurrent)
    if (!FGeneralTable.ContainsKey(c)) return false;
  return true;
}

void TFileExtensionFilterObj::SetFilterFileType(const std::string& Text) {
  if (Text == FFilterFileType) return;
  FFilterFileType = Text;
  FAllowAllFileTypes = Text == "all";
  FAllowedCategories.clear();
  // Cached answers hold for one set of categories only. Changes of the extension lists need no
  // clearing, as the cache stores nothing about them.
  FCategoryCache.Clear();
  // If no key in the text is known, the category list stays empty and every extension is refused.
  if (!FAllowAllFileTypes) FileCategoriesFromList(FAllowedCategories, Text, ',');
}

bool TFileExtensionFilterObj::IsExtensionAllowed(const std::string& Extension, bool GeneralOnly) {
  bool result = true;
  if (!FAllowAllExtensions && (!FCurrent.empty() || !FGeneral.empty())) {
    if (!GeneralOnly) {
      result = FMainTable.ContainsKey(Extension);
      if (!result && FWildCurrent) result = AnyMatches(FCurrent, Extension);
    } else if (!FGeneral.empty()) {
      result = FGeneralTable.ContainsKey(Extension);
      if (!result && FWildGeneral) result = AnyMatches(FGeneral, Extension);
    }
  }
  // Exclusion wins over inclusion: an extension in both lists is refused.
  if (!FAllowAllExtensions && result && !FExcluded.empty()) {
    result = !FExcludedTable.ContainsKey(Extension);
    if (result && FWildExcluded) result = !AnyMatches(FExcluded, Extension);
  }
  if (result && !FAllowAllFileTypes) {
    int32_t cached = 0;
    // Reached only by extensions that passed the lists, so the cached value is the category answer
    // alone.
    if (FCategoryCache.TryGetValue(Extension, cached)) return cached == 1;
    const int32_t category = FileCategoryOfExtension(Extension);
    result = false;
    for (int32_t c : FAllowedCategories)
      if (c == category) {
        result = true;
        break;
      }
    FCategoryCache.SetValue(Extension, result ? 1 : 0);
  }
  return result;
}

void TFileExtensionFilterObj::BuildDialogFilter(std::string& Filter) const {
  TFileExtensionFileTypeRecArr groups;
  GroupExtensionsByDisplayGroup(groups, FGeneral);
  TStrArray entries;
  for (const auto& g : groups) {
    const std::string* caption = &StrFiles;
    switch (g.FileType) {
      case 0: caption = &StrTextFiles; break;
      case 1: caption = &StrImages; break;
      case 2: caption = &StrAudioFiles; break;
      case 3: caption = &StrVideos; break;
      case 4: caption = &StrDocuments; break;
      case 6: caption = &StrFonts; break;
      default: break;  // websites and everything else share the files caption
    }
    entries.push_back(BuildDialogFilterEntry(*caption, g.Extensions));
  }
  // The caption and pattern are joined by "|" as in the other entries, so the dialog reads them as
  // one pair.
  if (FAllowAllExtensions) entries.push_back(StrAllFiles + "|*.*");
  Filter = Join(entries, "|");
}

// ---------------------------------------------------------------------------
// TFileNameFilterObj
// ---------------------------------------------------------------------------

TFileNameFilterObj::TFileNameFilterObj(std::string_view Text, bool IsRegex, bool MatchCase) {
  InitFilter(Text, IsRegex, MatchCase);
}

void TFileNameFilterObj::SetFilter(std::string_view Text, bool IsRegex, bool MatchCase) {
  FFilterStr = Text;
  FAllowAllNames = Text.empty();
  FFilterStrUpper = UTF8UpperCase(Text);
  FIsRegex = IsRegex;
  // Both flags must be set before compiling: CompileExpression reads FMatchCase and clears
  // FIsRegex on failure.
  FMatchCase = MatchCase;
  FHasText = !FFilterStr.empty();
  FHasWildcards = HasWildcards(FFilterStr);
  if (IsRegex && FHasText)
    CompileExpression(FFilterStr);
  else
    FRegex.reset();
}

void TFileNameFilterObj::InitFilter(std::string_view Text, bool IsRegex, bool MatchCase) {
  SetFilter(Text, IsRegex, MatchCase);
  FInitText = Text;
  // Stores the wish, not the outcome: FIsRegex may already be false after a failed compile.
  FInitIsRegex = IsRegex;
}

// Letter case is not part of the initial state; the current setting is kept.
void TFileNameFilterObj::ResetToInitial() { SetFilter(FInitText, FInitIsRegex, FMatchCase); }

void TFileNameFilterObj::Assign(const TFileNameFilterObj& Source) {
  // An own copy is needed because SetFilter overwrites FFilterStr, which would be the source text
  // itself on self-assignment.
  const std::string text = Source.FFilterStr;
  SetFilter(text, Source.FIsRegex, Source.FMatchCase);
}

TFileNameFilterObj::TFileNameFilterObj(const TFileNameFilterObj& Other)
    : FAllowAllNames(Other.FAllowAllNames), FFilterStr(Other.FFilterStr), FFilterStrUpper(Other.FFilterStrUpper),
      FIsRegex(Other.FIsRegex), FMatchCase(Other.FMatchCase), FHasText(Other.FHasText),
      FHasWildcards(Other.FHasWildcards), FInitText(Other.FInitText), FInitIsRegex(Other.FInitIsRegex) {
  // The compiled expression is made again from its text, as it compiled before.
  if (Other.FRegex) CompileExpression(FFilterStr);
}

std::unique_ptr<TFileNameFilterObj> TFileNameFilterObj::Backup() const {
  return std::unique_ptr<TFileNameFilterObj>(new TFileNameFilterObj(*this));
}

// Exchanges the compiled expression by pointer, so nothing is compiled or allocated here.
void TFileNameFilterObj::Swap(TFileNameFilterObj& Other) noexcept {
  std::swap(FAllowAllNames, Other.FAllowAllNames);
  FFilterStr.swap(Other.FFilterStr);
  FFilterStrUpper.swap(Other.FFilterStrUpper);
  std::swap(FIsRegex, Other.FIsRegex);
  std::swap(FMatchCase, Other.FMatchCase);
  std::swap(FHasText, Other.FHasText);
  std::swap(FHasWildcards, Other.FHasWildcards);
  FRegex.swap(Other.FRegex);
  FInitText.swap(Other.FInitText);
  std::swap(FInitIsRegex, Other.FInitIsRegex);
}

bool TFileNameFilterObj::CompileExpression(const std::string& Text) {
  FRegex.reset();
  // Letter case is ignored through the engine's modifier; the expression
  // itself is never upper-cased, so escapes such as \d keep their meaning.
  auto rx = std::make_unique<TRegExprW>();
  rx->SetModifier(1, !FMatchCase);
  rx->SetExpression(RegExprUtf8ToUtf16(Text));
  rx->Compile();
  if (!rx->ErrorFree()) {
    // The text then serves as a plain filter: MatchesFileName falls through to the wildcard or
    // substring test.
    FIsRegex = false;
    return false;
  }
  FRegex = std::move(rx);
  return true;
}

bool TFileNameFilterObj::MatchesFileName(std::string_view FileName) {
  if (FAllowAllNames || !FHasText) return true;
  const std::string title = ExtractFileTitle(FileName);
  if (FIsRegex && FRegex) {
    const std::u16string name = RegExprUtf8ToUtf16(title);
    if (!FRegex->Exec(name)) return false;
    // The match found must span the whole title: "\d+" accepts "2024" but not "img2024", where it
    // covers 4 of 7 units. Both lengths count UTF-16 units.
    return FRegex->GetMatchLen(0) == int32_t(name.size());
  }
  const std::string name = FMatchCase ? title : UTF8UpperCase(title);
  const std::string& filter = FMatchCase ? FFilterStr : FFilterStrUpper;
  if (FHasWildcards) return FileFilterWildcardMatch(name, filter);
  // Without wildcards a part is enough: "rep" accepts "report", while "rep?" must cover the whole
  // title and refuses it.
  return name.find(filter) != std::string::npos;
}
