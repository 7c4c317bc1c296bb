#pragma once
// Basic types and free helpers of the framework: dynamic arrays, text
// functions, numbers, file sizes, file names and the command line.
//
// Texts are std::string holding UTF-8. Lengths and positions count bytes
// unless a function says characters. Nothing here keeps state between calls
// (apart from the optional command-line override), so every function may be
// called from worker threads on data of their own.

#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// ---------------------------------------------------------------------------
// Array types
// ---------------------------------------------------------------------------

struct TIntStrRec {
  int32_t Number = 0;
  std::string Str;
  bool operator==(const TIntStrRec&) const = default;
};

struct TIntIntRec {
  int32_t Number1 = 0;
  int32_t Number2 = 0;
  bool operator==(const TIntIntRec&) const = default;
};

using TStrArray = std::vector<std::string>;
using TStrArray2D = std::vector<TStrArray>;
using TIntArray = std::vector<int32_t>;
using TIntArray2D = std::vector<TIntArray>;
using TBooleanArray = std::vector<bool>;
using TBooleanArray2D = std::vector<TBooleanArray>;
using TIntStrArray = std::vector<TIntStrRec>;
using TIntIntArray = std::vector<TIntIntRec>;
using TInt64Array = std::vector<int64_t>;

// A set of byte values 0..255. It names single bytes only, so it selects
// ASCII characters and single bytes of multi-byte characters alike.
using TCharSet = std::bitset<256>;

// The set holding every byte of `bytes`.
TCharSet CharSetOf(std::string_view bytes);

// $00BBGGRR, red in the lowest byte.
using TColor = int32_t;

// ---------------------------------------------------------------------------
// Enumerations
// ---------------------------------------------------------------------------

enum TSizeType : int32_t {
  sizeTypeBestUnit,
  sizeTypeByte,
  sizeTypeKB,
  sizeTypeMB,
  sizeTypeGB,
  sizeTypeTB
};

enum TResolutionUnit : int32_t {
  resolutionUnitUnknown,
  resolutionUnitInch,
  resolutionUnitCentimeter
};

enum TAlwaysNeverAskOption : int32_t { anaOptAlways, anaOptNever, anaOptAsk };

// Horizontal text alignment, shared by the list view and the value choosers.
enum TAlignment : int32_t { taLeftJustify, taRightJustify, taCenter };
enum TAlignmentVertical : int32_t { tavTop, tavCenter, tavBottom };

// Shared enumerations of the framework's type unit, kept here with their
// text conversions until that unit has a header of its own.
enum TFontStyleType : int32_t { fstRegular, fstBold, fstItalic, fstBoldItalic };
enum TOrientationVertical : int32_t { ovTop, ovMiddle, ovBottom };
enum TOrientationHorizontal : int32_t { ohLeft, ohCenter, ohRight };
enum TSortingOrderType : int32_t { soAscending, soDescending };

// ---------------------------------------------------------------------------
// Shared conversions used by every unit
// ---------------------------------------------------------------------------

// The framework's 32-bit whole-number conversion. Accepted form:
//   [blanks/TABs] [+|-] digits            decimal, -2147483648..2147483647
//   [blanks/TABs] [+|-] ($|0x|0X) hexdigits  hex, up to 8 significant digits;
//                                          the 32 bits are read as two's
//                                          complement ($FFFFFFFF is -1)
// Nothing may follow the digits (no trailing blanks). Empty text, a lone
// sign or prefix, any other byte and overflow all fail.
bool TryStrToInt(std::string_view text, int32_t& value);
// The value of TryStrToInt, or `fallback` when the text is not a number.
int32_t StrToIntDef(std::string_view text, int32_t fallback);

// Removes every byte <= 32 (blank and control characters) from both ends.
std::string TrimText(std::string_view text);

// Full Unicode case mapping of UTF-8 text without language-specific rules
// ("straße" -> "STRASSE"); ASCII is mapped the same whatever the locale.
// Bytes that are not valid UTF-8 (and NUL) are copied unchanged.
std::string UTF8UpperCase(std::string_view text);
std::string UTF8LowerCase(std::string_view text);
// Maps "A".."Z" to "a".."z" and leaves every other byte as it is.
std::string ASCIILowerCase(std::string_view text);

// `value` with exactly `decimals` decimals (0..30, clamped), "." as decimal
// separator and, when asked, "," between groups of three digits; halves of
// the binary value round to even. Never depends on the process locale.
std::string FormatFloatFixed(double value, int32_t decimals, bool thousandsSeparators);

// ---------------------------------------------------------------------------
// Arrays: adding and filling
// ---------------------------------------------------------------------------

int32_t StrArrayAdd(TStrArray& arr, std::string_view text);  // index of the new entry
int32_t IntArrayAdd(TIntArray& arr, int32_t number);         // index of the new entry
void IntArraySetSingle(TIntArray& arr, int32_t number);
void FillStrArray(TStrArray& arr, int32_t count, std::string_view text);
void FillBooleanArray(TBooleanArray& arr, int32_t count, bool value);
bool StrArray2DAddRow(TStrArray2D& arr, const TStrArray& row);  // always true

// The "no entry" marker of MakeStrArray: a text made of the one byte 0
// (not "\0", which is empty).
inline const std::string MakeStrArrayNone(1, '\0');

void MakeStrArrayPush(TStrArray& arr, std::string_view text);

// Clears `arr`, then appends every text (up to 30) that is not
// MakeStrArrayNone, in order. Empty texts are appended.
template <typename... Texts>
  requires(sizeof...(Texts) <= 30 && (std::is_convertible_v<const Texts&, std::string_view> && ...))
void MakeStrArray(TStrArray& arr, const Texts&... texts) {
  arr.clear();
  (MakeStrArrayPush(arr, std::string_view(texts)), ...);
}

// ---------------------------------------------------------------------------
// Arrays: splitting. All split functions append to what `arr` holds.
// An empty text (or, for ExplodeString, an empty delimiter; for ExplodeLines
// a text without line breaks) is appended as one entry and the result is then
// that entry's index; otherwise the result is the array's new length.
// ---------------------------------------------------------------------------

// Cuts at every occurrence of `delimiter`, left to right without overlap;
// n occurrences give n + 1 pieces (leading, trailing or doubled delimiters
// give empty pieces). Bytes are kept as they are, NUL and invalid UTF-8 too.
int32_t ExplodeString(TStrArray& arr, std::string_view delimiter, std::string_view text);
int32_t ExplodeByChar(TStrArray& arr, char delimiter, std::string_view text);
int32_t ExplodeByChars(TStrArray& arr, const TCharSet& delimiters, std::string_view text);
// Splits at CR LF when the text holds one, else at LF, else at CR.
int32_t ExplodeLines(TStrArray& arr, std::string_view text);
// Clears `arr` first; an empty (trimmed) text leaves it empty.
void ExplodeByCharsTrim(TStrArray& arr, std::string_view text, bool trimText, bool trimPieces,
                        bool skipEmpty, const TCharSet& delimiters);
// Appends the trimmed pieces that are whole numbers; returns how many.
int32_t ExplodeToIntArray(TIntArray& arr, std::string_view delimiter, std::string_view text);
// Appends one row per piece at `rowDelimiter`; returns the last row's index.
int32_t ExplodeToStrArray2D(TStrArray2D& arr, std::string_view text, std::string_view rowDelimiter,
                            std::string_view cellDelimiter);
// Splits a line of delimited, optionally quoted fields (a doubled quote
// inside a field stands for one quote). Note the argument order. Returns the
// index of the last entry appended.
int32_t ExplodeQuoted(TStrArray& arr, std::string_view text, std::string_view delimiter,
                      std::string_view quote);
// Writes entries so that ExplodeQuoted reads them back.
std::string ImplodeQuoted(const TStrArray& arr, char delimiter, char quote, bool quoteEmptyEntries);

// Limits of ParseIntRangeList: a range spanning more than
// IntRangeListMaxRangeWidth numbers is skipped like an invalid item, and the
// list never grows beyond IntRangeListMaxCount entries (later numbers are
// dropped), so a text such as "1-2147483647" cannot exhaust memory.
inline constexpr int64_t IntRangeListMaxRangeWidth = 1'000'000;
inline constexpr int64_t IntRangeListMaxCount = 1'000'000;

// Clears `arr`, then reads a list such as "1,3,5-9" (";" also separates;
// "9-5" gives 5..9; "-3" is a number but "-3-2" is skipped, as is any other
// invalid item). For a non-empty text then, in this order: sort, make
// unique, add `positiveOffset` to entries > 0 and `negativeOffset` to
// entries < 0 (each only when asked / non-zero).
void ParseIntRangeList(TIntArray& arr, std::string_view text, bool sort, bool unique,
                       int32_t positiveOffset, int32_t negativeOffset);

// Both numbers start at 0. Splits at the first `separator`; true (and the
// numbers set) only when both trimmed parts are non-empty whole numbers.
bool SplitIntPair(std::string_view text, std::string_view separator, int32_t& first, int32_t& second);

// ---------------------------------------------------------------------------
// Arrays: searching, changing, sorting, reducing
// ---------------------------------------------------------------------------

// The first entry equal to the text (wholeMatch) or containing it; without
// wholeMatch and with alsoEntryInText, when no entry contains the text, the
// first entry contained in the text. Empty texts never contain or are
// contained. -1 when none.
int32_t StrArrayIndexOf(const TStrArray& arr, std::string_view text, bool wholeMatch, bool ignoreCase,
                        bool alsoEntryInText);
// Wildcard search ("*" any run of bytes, "?" one byte). With entriesAreMasks
// each entry is a mask for the text, otherwise the text is the mask for each
// entry. A mask equal to the tested text, and "*", always match; otherwise an
// empty mask or empty tested text never matches. -1 when none.
int32_t StrArrayIndexOfMask(const TStrArray& arr, std::string_view text, bool ignoreCase,
                            bool entriesAreMasks);
void StrArrayReplaceAll(TStrArray& arr, std::string_view oldText, std::string_view newText);
void StrArrayTrim(TStrArray& arr);
// Distinct values: below 75 entries in order of first occurrence, from 75
// entries ascending.
TIntArray IntArrayUnique(const TIntArray& arr);
bool AddToPositiveEntries(TIntArray& arr, int32_t number);  // always true; wraps on overflow
bool AddToNegativeEntries(TIntArray& arr, int32_t number);  // always true; wraps on overflow
// Ascending. Texts compare by their UTF8UpperCase forms byte for byte; the
// order of entries with equal keys is not defined.
void SortStrArray(TStrArray& arr);
void SortIntArray(TIntArray& arr);
void SortIntStrArray(TIntStrArray& arr);  // by Str, each Number moves with its Str
int32_t SumIntArray(const TIntArray& arr);  // wraps on overflow

// Clears `result`, then appends each line; a line of more than `width`
// characters, or holding LF, is wrapped with WrapText and appended piece by
// piece.
void WrapLines(TStrArray& result, const TStrArray& lines, int32_t width, const TCharSet& breakChars);
// Breaks `text` into trimmed pieces of at most `width` UTF-8 characters,
// after the rightmost break character that fits, joined by `lineBreak`.
// A width below 1 counts as 1.
std::string WrapText(std::string_view text, int32_t width, const TCharSet& breakChars,
                     std::string_view lineBreak);

// ---------------------------------------------------------------------------
// Text functions (each returns a new text)
// ---------------------------------------------------------------------------

std::string TrimChars(std::string_view text, const TCharSet& chars);
std::string TrimCharsRight(std::string_view text, const TCharSet& chars);
// Drops leading white space (TAB, LF, CR, blank) and turns every other run
// into one blank (a trailing run leaves one blank).
std::string CollapseWhiteSpace(std::string_view text);
// Every run of blanks becomes one blank (leading and trailing runs too).
std::string CollapseSpaces(std::string_view text);
std::string RemoveDigits(std::string_view text);
std::string ExtractFirstDigits(std::string_view text);  // first run of 0-9, or empty
// Keeps the ASCII digits / upper-case / lower-case letters asked for.
std::string FilterCharClasses(std::string_view text, bool keepDigits, bool keepUpper, bool keepLower,
                              bool upperCaseResult);
// Puts fill bytes in front until the text has `width` UTF-8 characters;
// never shortens.
std::string PadTextLeft(std::string_view text, char fill, int32_t width);
// Words are runs of bytes other than LF, CR, ".", "?", "!" and blank.
int32_t CountWords(std::string_view text);
// "\r" -> "\\r", "\n" -> "\\n", then CR -> "\r", LF -> "\n".
std::string EscapeLineBreaks(std::string_view text);
// Whether a backslash stands right before a CR or LF, which the escaped
// forms of settings values and action parameters cannot carry (they read
// it back as the text of an escape).
bool HasBackslashBeforeLineBreak(std::string_view text);
// The text without the backslashes right before a CR or LF: the nearest
// text those forms carry.
std::string DropBackslashesBeforeLineBreaks(std::string_view text);
// Case-sensitive, left to right, without overlap; the replacement is never
// searched again. An empty old text leaves the text unchanged.
std::string ReplaceAll(std::string_view text, std::string_view oldText, std::string_view newText);
// Every character above `limit` becomes `replacement`. Once one is found,
// bytes that are not valid UTF-8 are written as the character of the same
// value (so the result is valid UTF-8).
std::string ReplaceCodePointsAbove(std::string_view text, uint32_t limit, std::string_view replacement);
// True when a byte below 32 other than 9..13, 21 and 26 occurs.
bool HasBinaryContent(std::string_view text);
// The first / last UTF-8 character, re-encoded; a byte that is not valid
// UTF-8 stands for the character of the same value.
std::string UTF8FirstChar(std::string_view text);
std::string UTF8LastChar(std::string_view text);

// ---------------------------------------------------------------------------
// Numbers and sizes
// ---------------------------------------------------------------------------

// Reads a trimmed decimal number with "," or "." as decimal separator (only
// the first "," is taken as the separator, so "1,234,567.5" fails); the
// default when the text is not a finite number.
double StrToFloatAnySep(std::string_view text, double defaultValue);
int32_t BoolToInt(bool value);
std::string BoolToIntStr(bool value);
// "BestUnit", "Byte", "KB", "MB", "GB", "TB" (exact case both ways).
std::string SizeTypeToStr(TSizeType sizeType);
TSizeType StrToSizeType(std::string_view text, TSizeType defaultValue);
// Unit by the number of characters of the size in decimal: "999 Byte",
// "0.977 KB", "1.397 GB".
std::string FormatFileSize(int64_t size);
std::string FormatFileSizeAs(int64_t size, TSizeType sizeType, int32_t decimals, bool withUnit,
                             bool thousandsSeparators);
// Mode 0: reduced ratio, decimal when both terms are 20 or more; 1: always
// decimal; 2: always ratio. Empty when a term is 0.
std::string FormatAspectRatio(int32_t width, int32_t height, int32_t mode, bool largerFirst,
                              std::string_view separator);
int32_t GreatestCommonDivisor(int32_t a, int32_t b);
std::string FontStyleTypeToStr(TFontStyleType style);
TFontStyleType StrToFontStyleType(std::string_view text);
int32_t IntToFontStyleType(int32_t value);  // value for 0..3, else -1

// ---------------------------------------------------------------------------
// File names and paths ("/" and "\" separate folders unless noted)
// ---------------------------------------------------------------------------

std::string ExtractFileTitle(std::string_view path);      // name without last extension
std::string ExtractFileNameNoExt(std::string_view path);  // name without any extension
std::string ExtractFileExtNoDot(std::string_view path);   // last extension, or empty
// "txt", ".txt" and ".TXT" all match a path ending in ".txt"; an empty
// extension matches a path without one.
bool HasFileExt(std::string_view path, std::string_view ext);
// pathNoExt + "." + ext == path when true.
bool SplitFileExt(std::string_view path, std::string& pathNoExt, std::string& ext);
// Folder (before the last "/"), name and extension of the file name. False,
// all three empty, when the file name has no "."; false, folder empty, when
// the path has no "/".
bool SplitFilePath(std::string_view path, std::string& folder, std::string& name, std::string& ext);
// Folder names split at "/": index 0.. from the first piece (empty for an
// absolute path), -1 the folder holding the file. Empty outside the pieces.
std::string GetPathFolderName(std::string_view path, int32_t index);
int32_t GetPathDepth(std::string_view path);  // count of "/" minus one, 0 without "/"
void GetInvalidFileNameChars(TStrArray& chars);  // / \ : * ? " > < |
std::string GetInvalidFileNameCharsText(std::string_view separator);
bool IsValidFileName(std::string_view name);  // empty is valid
// True for an existing directory (symbolic links followed), "/" included.
bool PathIsDirectory(std::string_view path);

// ---------------------------------------------------------------------------
// Files on disk
// ---------------------------------------------------------------------------

// True for an existing regular file (symbolic links followed).
bool FileExists(std::string_view fileName);
// Creates a folder with every missing parent; true when it exists afterwards.
bool ForceDirectories(std::string_view dir);

struct stat;

// The whole content of a regular file (symbolic links followed) of at most
// `maxSize` bytes. False, and `data` empty, when the file is missing, is no
// regular file (a FIFO or device is never read), is larger than `maxSize`
// or cannot be read. `info`, when given, receives the status of the
// descriptor the bytes were read from, so the two belong to one file.
bool ReadFileBytes(const std::string& fileName, std::string& data, uint64_t maxSize, struct stat* info = nullptr);

// Writes every byte to `fd`, retrying after interruptions; false on an error.
bool WriteAllBytes(int fd, std::string_view data);

// Replaces a file so that it is always either the old file or the complete
// new one: `write` fills a new temporary file in the same folder through the
// descriptor it is given; that file is flushed to disk and renamed over the
// target. A symbolic link stays and the file it names is replaced (or
// made, when the link names no file yet; through links to links too). An
// existing target keeps its permissions (and its owner, where allowed).
// False, with the old file untouched, when the target is not a regular file
// or is not writable, when `write` returns false, or when any step fails.
// Missing folders are not created.
// The name a write to `fileName` replaces: the name itself, or for a
// symbolic link the place it names, followed from link to link as open()
// would, also when nothing is there yet. False for a loop of links.
bool LinkTarget(const std::string& fileName, std::string& target);
bool WriteFileAtomicWith(const std::string& fileName, const std::function<bool(int fd)>& write);
bool WriteFileAtomic(const std::string& fileName, std::string_view data);
// Whether WriteFileAtomic may replace (or make) `fileName` now: what is there
// is no regular file it may write, or the folder takes no new file. Missing
// folders count as made.
bool FileReplaceable(const std::string& fileName);

// ---------------------------------------------------------------------------
// Program and command line
// ---------------------------------------------------------------------------

// Item 0 is the running program's full path, items 1.. its arguments. By
// default they come from the operating system; tests (or a program that
// rewrites its arguments) may set them.
void SetCmdLineItems(const TStrArray& items);
TStrArray GetCmdLineItems();
std::string GetAppDir();      // folder of the program file, ending in "/"
std::string GetProgramDir();  // same as GetAppDir
bool IsRunFromZip();          // program folder named like "*.zip/"
// True when an argument (not the program) equals `option` exactly.
bool HasCmdLineSwitch(std::string_view option);
