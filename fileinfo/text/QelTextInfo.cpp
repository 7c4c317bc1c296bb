/*
 * Finds a text file's encoding and line-break kind and counts its lines, characters and words.
 * LoadFromFile judges the encoding from a window at the start, then sends that window and the rest
 * of the file piece by piece through a decoder into Counter, and copies the totals to the fields
 * at the end. The decoder and the counter share one string, which is emptied after each piece.
 * Control codes unusual in text end the loop early and mark the file as binary. The string getters
 * turn the stored numbers into names.
 */
#include "fileinfo/text/QelTextInfo.h"

#include <sys/stat.h>

#include <array>
#include <string_view>

#include "core/QelBasic.h"
#include "core/QelTextCodecs.h"
#include "core/QelTextFiles.h"
#include "core/WholeFileReads.h"
#include "fileinfo/QelBinaryReader.h"

namespace {

// Counted a whole-file read at a time: pieces of 256 KiB and more took
// three to four times the processor time.
constexpr size_t kPiece = kWholeFileReadSize;
// In code points, taken before trimming, so the stored FirstChars may be shorter.
constexpr size_t kFirstChars = 150;

// Gives 0 unless the data really starts with the mark for this encoding, so that no text is
// skipped by mistake.
size_t MarkLength(std::string_view data, int32_t id) {
  std::string_view mark;
  switch (id) {
    case 1200: mark = "\xFF\xFE"; break;
    case 1201: mark = "\xFE\xFF"; break;
    // The explicit length is needed: a plain literal would end at its first zero byte and leave a
    // two-byte mark.
    case 12000: mark = std::string_view("\xFF\xFE\x00\x00", 4); break;
    case 12001: mark = std::string_view("\x00\x00\xFE\xFF", 4); break;
    case 64999:
    case 65000: mark = "+/v8-"; break;
    case 65001:
    case 65002: mark = "\xEF\xBB\xBF"; break;
    default: return 0;
  }
  return data.starts_with(mark) ? mark.size() : 0;
}

// Line-break kinds in the order of preference when several occur.
enum Kind { kCRLF, kLF, kCR, kNL, kFF, kNEL, kLS, kPS, kVT, kKinds };
// Indexed by Kind, so both lists must keep the same order. The values must also match the ids in
// kBreakNames.
constexpr int32_t kKindId[kKinds] = {1310, 10, 13, 21, 12, 85, 2028, 2029, 11};

// Counts over decoded UTF-8 text fed in pieces; a break or a word split
// between two pieces is counted once.
struct Counter {
  int64_t bytes = 0, chars = 0, words = 0;
  std::array<int64_t, kKinds> breaks{};
  bool inWord = false, binary = false;
  uint8_t p1 = 0, p2 = 0;  // the two bytes before
  std::string first;       // up to kFirstChars code points
  int64_t firstChars = 0;

  void Feed(std::string_view text) {
    for (char ch : text) {
      const uint8_t c = static_cast<uint8_t>(ch);
      ++bytes;
      // Continuation bytes (10xxxxxx) do not start a character, so C3 A9 counts as one.
      const bool lead = (c & 0xC0) != 0x80;
      if (lead) ++chars;
      // Stops at 151, which means that 150 code points are complete. The continuation bytes of the
      // 150th still see 150 and are kept; the lead byte of the next one closes the text.
      if (lead && firstChars <= static_cast<int64_t>(kFirstChars)) ++firstChars;
      if (firstChars <= static_cast<int64_t>(kFirstChars)) first += ch;
      if (c < 32 && !(c >= 9 && c <= 13) && c != 21 && c != 26) binary = true;
      const bool sep = c == '\n' || c == '\r' || c == '.' || c == '?' || c == '!' || c == ' ';
      // A word is counted when a separator ends it, so a run of separators adds nothing more: "Hi,
      // you." gives two, one at the space and one at the full stop.
      if (sep && inWord) ++words;
      inWord = !sep;
      switch (c) {
        // A CR LF pair raises three counters, CR, LF and CRLF; LoadFromFile tests CRLF first and
        // so reports the pair as one break.
        case '\n': ++breaks[kLF]; if (p1 == '\r') ++breaks[kCRLF]; break;
        case '\r': ++breaks[kCR]; break;
        case 0x15: ++breaks[kNL]; break;
        case '\f': ++breaks[kFF]; break;
        case '\v': ++breaks[kVT]; break;
        // The byte before matters: C2 85 is NEL, but C3 85 is a letter. LS and PS need two bytes
        // before, E2 80.
        case 0x85: if (p1 == 0xC2) ++breaks[kNEL]; break;
        case 0xA8: if (p1 == 0x80 && p2 == 0xE2) ++breaks[kLS]; break;
        case 0xA9: if (p1 == 0x80 && p2 == 0xE2) ++breaks[kPS]; break;
        default: break;
      }
      p2 = p1;
      p1 = c;
    }
  }
};

// Bytes missing from a UTF-8 sequence that the window's end cut: the window
// is completed by them, so that the cut does not look ill-formed.
size_t CutSequenceRest(std::string_view head) {
  const size_t n = head.size();
  for (size_t back = 1; back <= 4 && back <= n; ++back) {
    const uint8_t b = static_cast<uint8_t>(head[n - back]);
    if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    // For a window ending in E2 82 the lead byte is found at back 2 and needs 3 bytes, so 1 is
    // missing.
    const size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    return need > back ? need - back : 0;
  }
  return 0;
}

}  // namespace

TTextInfo::TTextInfo(const std::string& path) {
  Clear();
  if (!path.empty()) LoadFromFile(path);
}

void TTextInfo::Clear() {
  FileName.clear();
  FirstChars.clear();
  Encoding = LineBreak = 0;
  Lines = Chars = Words = 0;
  BOM = false;
}

bool TTextInfo::LoadFromFile(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // Comes after the file test, so a failed test leaves the earlier results in place.
  Clear();
  FileName = path;
  auto reader = TBinaryReader::OpenFile(path);
  if (!reader) throw ETextFileError("Cannot read \"" + path + "\"");
  std::string head = reader->ReadBytesUpTo(TTextInfo::kDetectWindow);
  // The encoding is not known yet, so this may also add up to three bytes to text that is not
  // UTF-8; they are counted with the window all the same.
  head += reader->ReadBytesUpTo(CutSequenceRest(head));
  const int32_t marked = DetectEncodingOfBytes(head, true);
  // A found mark is reported by adding 100000 to the id: 165001 means 65001 with a mark.
  BOM = marked > 100000;
  const int32_t id = BOM ? marked - 100000 : marked;
  Encoding = static_cast<uint32_t>(id);

  Counter counter;
  std::string decoded;
  qeltext::TextStreamDecoder decoder(id, decoded);
  bool firstPiece = true;
  size_t headUsed = 0;  // the window is counted from memory, not read again
  for (;;) {
    std::string piece = head.substr(headUsed, kPiece);
    headUsed += piece.size();
    // A piece that is still short after this read marks the end of the file. When the size is an
    // exact multiple of kPiece, one more, empty piece ends the loop.
    if (piece.size() < kPiece) piece += reader->ReadBytesUpTo(kPiece - piece.size());
    size_t skip = firstPiece ? MarkLength(piece, id) : 0;
    firstPiece = false;
    decoder.Feed(reinterpret_cast<const uint8_t*>(piece.data()) + skip, piece.size() - skip);
    // Must come before the count, so that anything Finish adds to decoded is counted too.
    if (piece.size() < kPiece) decoder.Finish();
    counter.Feed(decoded);
    decoded.clear();
    if (counter.binary || piece.size() < kPiece) break;
  }
  if (counter.binary) {
    Encoding = 5;
    LineBreak = 4;
    return false;
  }
  Chars = counter.chars;
  Words = counter.words + (counter.inWord ? 1 : 0);  // as CountWords: a last word counts
  LineBreak = 0;
  // The first kind present in Kind order wins, and only its breaks make up Lines. Text after the
  // last break counts as a line even when empty: "a\nb\n" gives 3.
  for (int k = 0; k < kKinds; ++k)
    if (counter.breaks[static_cast<size_t>(k)] > 0) {
      LineBreak = static_cast<uint32_t>(kKindId[k]);
      Lines = counter.breaks[static_cast<size_t>(k)] + 1;
      break;
    }
  if (LineBreak == 0) Lines = counter.bytes > 0 ? 1 : 0;
  FirstChars = TrimText(counter.first);
  return true;
}

std::string TTextInfo::EncodingAsStr() const { return EncodingDisplayName(static_cast<int32_t>(Encoding), false); }

namespace {
struct BreakName {
  uint32_t id;
  const char* name;
  const char* iso;
};
// LineBreak 0, which stands for text without any break, has no row here, so both lookups fall
// through to their last return.
constexpr BreakName kBreakNames[] = {
    {1, "AUTO", "auto"},
    {2, "KEEP", "keep"},
    {3, "SYSTEM", "system"},
    {4, "BINARY", "binary"},
    {7, "NO LINEBREAK", "nochar"},
    {9, "TAB - Horizontal Tab (U+0009)", "tab"},
    {10, "LF - Unix, Linux, macOS, Mac OS X, AmigaOS, BSD (U+000A)", "lf"},
    {11, "VT - Vertical Tab (U+000B)", "vt"},
    {12, "FF - Unicode Form Feed (U+000C)", "ff"},
    {13, "CR - Classic Mac OS, Apple II, Commodore (U+000D)", "cr"},
    {21, "NL - AIX OS, IBM Mainframe Systems, OS/390 (U+0015)", "nl"},
    {85, "NEL - Unicode New Line (U+0085)", "nel"},
    {1310, "CRLF - Windows, DOS, OS/2, CP/M, TOS (U+000D + U+000A)", "crlf"},
    {2028, "LS - Unicode Line Separator (U+2028)", "ls"},
    {2029, "PS - Unicode Paragraph Separator (U+2029)", "ps"},
};
}  // namespace

std::string TTextInfo::LineBreakAsStr() const {
  for (const auto& b : kBreakNames)
    if (b.id == LineBreak) return b.name;
  return "UNKOWN";
}

std::string TTextInfo::LineBreakAsISOStr() const {
  for (const auto& b : kBreakNames)
    if (b.id == LineBreak) return b.iso;
  return "unknown";
}
