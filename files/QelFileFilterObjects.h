#pragma once
// The two filters of folder searches and file lists: which extensions and
// file categories pass (TFileExtensionFilterObj) and which file names pass
// (TFileNameFilterObj: substring, wildcard pattern or regular expression).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/QelBasic.h"
#include "core/QelHashTables.h"
#include "core/QelRegExprW.h"

// "*" any run of bytes (none included), "?" exactly one byte, the rest
// itself; the whole text must match; case-sensitive.
bool FileFilterWildcardMatch(std::string_view Text, std::string_view Pattern);

class TFileExtensionFilterObj {
 public:
  TFileExtensionFilterObj(std::string_view CurrentText, std::string_view GeneralText, std::string_view ExcludedText);
  TFileExtensionFilterObj& operator=(const TFileExtensionFilterObj&) = delete;
  // A whole copy to fall back on and the exchange with it, for an owner that
  // leaves the filter as it was when setting it runs out of memory.
  std::unique_ptr<TFileExtensionFilterObj> Backup() const;
  void Swap(TFileExtensionFilterObj& Other) noexcept;

  void InitExtensionLists(std::string_view CurrentText, std::string_view GeneralText, std::string_view ExcludedText);
  void SetExtensionLists(std::string_view CurrentText, std::string_view GeneralText, std::string_view ExcludedText);
  // A text starting with "-" (and longer than it) replaces the excluded list.
  void SetCurrentExtensions(std::string_view Text);
  // Raw items: no trimming, no upper case, no restriction; the lookup
  // tables are not refreshed (a filter copying this one with Assign sees them).
  void AddAllowedExtensions(std::string_view Text, std::string_view Separator, bool ClearFirst);
  void ResetToInitial();
  void Assign(const TFileExtensionFilterObj& Source);

  std::string GetGeneralExtensionsText(std::string_view Separator) const;
  std::string GetExcludedExtensionsText(std::string_view Separator) const;
  std::string GetCurrentExtensionsText(std::string_view Separator) const;
  bool IsWholeGeneralListSelected() const;
  // Extension without its dot, already in UTF-8 upper case.
  bool IsExtensionAllowed(const std::string& Extension, bool GeneralOnly);
  void BuildDialogFilter(std::string& Filter) const;

  bool AllowAll() const { return FAllowAllFileTypes && FAllowAllExtensions; }
  bool AllowAllExtensions() const { return FAllowAllExtensions; }
  void SetAllowAllExtensions(bool Value) { FAllowAllExtensions = Value; }
  bool AllowAllFileTypes() const { return FAllowAllFileTypes; }
  bool ContainsGeneralAllowedExtensions() const { return FContainsGeneral; }
  bool ContainsCurrentAllowedExtensions() const { return FContainsCurrent; }
  bool ContainsBlacklistedExtensions() const { return FContainsExcluded; }
  const std::string& FilterFileType() const { return FFilterFileType; }
  void SetFilterFileType(const std::string& Text);

  const TStrArray& CurrentExtensions() const { return FCurrent; }
  const TStrArray& GeneralExtensions() const { return FGeneral; }
  const TStrArray& ExcludedExtensions() const { return FExcluded; }

  std::string StrAllFiles = "All Files";
  std::string StrDocuments = "Documents";
  std::string StrFiles = "Files";
  std::string StrFonts = "Fonts";
  std::string StrImages = "Images";
  std::string StrVideos = "Videos";
  std::string StrAudioFiles = "Audio Files";
  std::string StrTextFiles = "Text Files";
  std::string StrArchives = "Archives";
  std::string StrOthers = "Others";

 private:
  TFileExtensionFilterObj(const TFileExtensionFilterObj&) = default;
  TFileExtensionFilterObj(TFileExtensionFilterObj&&) noexcept = default;
  TFileExtensionFilterObj& operator=(TFileExtensionFilterObj&&) noexcept = default;
  void ParseExtensionList(TStrArray& List, std::string_view Text, bool RestrictToGeneral);
  void RebuildLookupTables();

  TStrArray FCurrent, FGeneral, FExcluded;
  std::string FInitCurrent, FInitGeneral, FInitExcluded;
  bool FWildGeneral = false, FWildCurrent = false, FWildExcluded = false;
  TStrIntHashTable FMainTable{117}, FGeneralTable{117}, FExcludedTable{117}, FCategoryCache{117};
  TIntArray FAllowedCategories;
  std::string FFilterFileType;
  bool FAllowAllFileTypes = true;
  bool FAllowAllExtensions = true;
  bool FContainsGeneral = false, FContainsCurrent = false, FContainsExcluded = false;
};

class TFileNameFilterObj {
 public:
  TFileNameFilterObj(std::string_view Text, bool IsRegex, bool MatchCase);
  TFileNameFilterObj& operator=(const TFileNameFilterObj&) = delete;
  // As for the extension filter.
  std::unique_ptr<TFileNameFilterObj> Backup() const;
  void Swap(TFileNameFilterObj& Other) noexcept;

  void SetFilter(std::string_view Text, bool IsRegex, bool MatchCase);
  void InitFilter(std::string_view Text, bool IsRegex, bool MatchCase);
  void ResetToInitial();
  void Assign(const TFileNameFilterObj& Source);
  // The tested name is the title: no folder, no last extension.
  bool MatchesFileName(std::string_view FileName);

  // Writing these stores the value only; SetFilter derives the rest.
  bool AllowAllNames() const { return FAllowAllNames; }
  void SetAllowAllNames(bool Value) { FAllowAllNames = Value; }
  const std::string& FilterStr() const { return FFilterStr; }
  void SetFilterStr(const std::string& Value) { FFilterStr = Value; }
  bool FilterStrIsRegex() const { return FIsRegex; }
  void SetFilterStrIsRegex(bool Value) { FIsRegex = Value; }
  bool FilterStrMatchCase() const { return FMatchCase; }
  void SetFilterStrMatchCase(bool Value) { FMatchCase = Value; }

 private:
  TFileNameFilterObj(const TFileNameFilterObj& Other);
  bool CompileExpression(const std::string& Text);

  bool FAllowAllNames = true;
  std::string FFilterStr, FFilterStrUpper;
  bool FIsRegex = false, FMatchCase = true, FHasText = false, FHasWildcards = false;
  std::unique_ptr<TRegExprW> FRegex;
  std::string FInitText;
  bool FInitIsRegex = false;
};
