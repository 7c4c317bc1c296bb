// The framework's in-memory INI document: ordered sections of ordered
// key/value pairs plus the comment lines of the text it was read from, so a
// file read and written again keeps its comments in place.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using TStrArray = std::vector<std::string>;
using TStrArray2D = std::vector<TStrArray>;

struct TDocINIKey {
  std::string Key;
  std::string Value;  // stored (escaped) form
};

// A value a save could not store as it is. One the stored form cannot carry
// is stored in its nearest form: without its NUL bytes and the backslashes
// right before a line break. One too large for a settings file keeps the
// value the replaced file held for the key, or is stored empty.
struct TDocINIUnstored {
  enum TWhy { ZeroByte, BackslashBeforeLineBreak, TooLarge };
  std::string Section, Key;
  TWhy Why = ZeroByte;
};
using TDocINIUnstoredList = std::vector<TDocINIUnstored>;

struct TDocINISection {
  std::string Name;
  std::vector<TDocINIKey> Keys;
};

// Comment blocks by (section slot + 1, key slot + 1). Kept sparse, one entry
// per filled cell, so a crafted text cannot force a dense table.
class TDocINIComments {
 public:
  void Add(int32_t ARow, int32_t ACol, const std::string& ALine);
  // The cell's lines joined by LF; empty for an unfilled cell.
  std::string Cell(int32_t ARow, int32_t ACol) const;
  bool HasFilledCell() const { return !FCells.empty(); }
  const std::map<std::pair<int32_t, int32_t>, std::vector<std::string>>& Cells() const { return FCells; }
  void Clear() { FCells.clear(); }

 private:
  std::map<std::pair<int32_t, int32_t>, std::vector<std::string>> FCells;
};

class TDocINI {
 public:
  std::vector<TDocINISection> Sections;
  bool KeepComments = true;
  TDocINIComments Comments;
  char CommentChar = '#';

  TDocINI() = default;
  virtual ~TDocINI() = default;
  TDocINI(const TDocINI&) = default;
  TDocINI(TDocINI&&) = default;
  TDocINI& operator=(const TDocINI&) = default;
  TDocINI& operator=(TDocINI&&) = default;

  // A missing, oversized or empty file gives an empty document. A file in
  // UTF-16 or another encoding is read as the colour list reads one.
  static TDocINI CreateFromFile(const std::string& AFileName);

  int32_t IndexOfSection(const std::string& AName) const;
  bool SectionExists(const std::string& AName) const { return IndexOfSection(AName) >= 0; }
  int32_t IndexOfKey(const std::string& ASection, const std::string& AKey) const;
  void AddSection(const std::string& AName, bool AForce);

  // Every byte of AValue reads back, but for what the stored form cannot
  // carry (see SaveToFile).
  void WriteString(const std::string& ASection, const std::string& AKey, const std::string& AValue);
  void WriteBool(const std::string& ASection, const std::string& AKey, bool AValue);
  void WriteInteger(const std::string& ASection, const std::string& AKey, int32_t AValue);
  void WriteStringArray2D(const std::string& ASection, const std::string& APrefix, const TStrArray2D& ATable);

  std::string ReadString(const std::string& ASection, const std::string& AKey, const std::string& ADefault) const;
  bool TryReadString(const std::string& ASection, const std::string& AKey, std::string& AValue) const;
  bool ReadBool(const std::string& ASection, const std::string& AKey, bool ADefault) const;
  bool TryReadBool(const std::string& ASection, const std::string& AKey, bool& AValue) const;
  bool TryReadInteger(const std::string& ASection, const std::string& AKey, int32_t& AValue) const;
  void ReadStringArray2D(const std::string& ASection, const std::string& APrefix, TStrArray2D& ATable) const;
  bool TryReadStringArray2D(const std::string& ASection, const std::string& APrefix, TStrArray2D& ATable) const;

  // Deleting a list key "base|n" renumbers the remaining keys of that base
  // only; other lists and two-dimensional tables of the section stay as they are.
  bool DeleteKey(const std::string& ASection, const std::string& AKey);
  bool DeleteKeysWithPrefix(const std::string& ASection, const std::string& APrefix);

  // The text a save writes, with the nearest storable form of each value
  // the stored form cannot carry (see TDocINIUnstored).
  std::string SaveToText() const;
  // True when the text reached the disk; the old file is replaced
  // atomically and survives a failed write. A value the stored form cannot
  // carry (a NUL byte, a backslash right before CR or LF) and, largest
  // first, values that would make the text larger than a settings file may
  // be are not written as they are, each alone (see TDocINIUnstored):
  // AUnstored names them, and every other key is written. False when the
  // text cannot fit even so.
  bool SaveToFile(const std::string& AFileName, TDocINIUnstoredList* AUnstored = nullptr) const;
  // CR LF, LF and CR each end a line. False for an empty text, and when
  // memory ran out (the document stays as it was); SaveToFile is false then.
  bool LoadFromText(const std::string& AText);
  bool LoadFromFile(const std::string& AFileName);
  // Lines of the last text loaded that no writer of ours writes: a line
  // with a NUL byte, and one that is none of a section, a key of a
  // section, a comment or a blank line (a binary tail, a cut line, a key
  // before any section). A save of the document loses them.
  int32_t UnparsedLines() const { return FUnparsedLines; }

  // Whether a read of this document asked for the key (found or not).
  bool WasRead(const std::string& ASection, const std::string& AKey) const {
    return FReadKeys.contains({ASection, AKey});
  }
  // Takes over what another version wrote, as key-file libraries keep it:
  // every key of ALoaded that no read of it asked for and that this
  // document lacks, in its section (a section this document lacks comes
  // after its own). A list or table this document writes ("base|n") is
  // its own: no entry of the same base comes over. Its comment lines come
  // over after the same key, or at the end of their section or of the
  // document when that is gone. False when memory ran out (this document
  // stays as it was).
  bool KeepUnreadKeysOf(const TDocINI& ALoaded);

  static std::string EscapeValue(const std::string& AValue);
  static std::string UnescapeValue(const std::string& AStored);

 protected:
  // Renumbers the keys "ABase|n" of one section from 0 in key order.
  void RenumberListKeys(int32_t ASectionIndex, const std::string& ABase);

 private:
  const TDocINIKey* FindKey(const std::string& ASection, const std::string& AKey) const;
  void ParseText(const std::string& AText);
  int32_t SetSectionKeys(const std::string& AName, std::vector<TDocINIKey>& APairs, bool AAppendMode);
  bool DeleteKeyAt(int32_t ASectionIndex, int32_t AKeyIndex);
  // The text with each value that cannot be written as it is replaced;
  // with AFit, values go, largest first, until the text fits a settings
  // file (AOldFile: the file the text replaces, whose values are kept for
  // them where smaller). False when it cannot fit.
  bool ComposeText(const std::string& AOldFile, bool AFit, std::string& AText, TDocINIUnstoredList& AUnstored) const;

  int32_t FUnparsedLines = 0;
  // Keys asked for by reads, so that a save can keep the ones nobody asked
  // for; reads are const, and asking is no change of the document.
  mutable std::set<std::pair<std::string, std::string>> FReadKeys;
  // Values written that the stored form cannot carry, by key: their stored
  // form (a later write or a deletion may have replaced it) and the value.
  struct TUnstorable {
    std::string Stored, Value;
  };
  std::map<std::pair<std::string, std::string>, TUnstorable> FUnstorable;
};
