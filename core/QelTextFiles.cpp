// Text encoding IDs and names, encoding detection, and whole-file text
// loading and saving.
#include "core/QelTextFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <glib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "core/QelByteArrays.h"
#include "core/QelCodePageTables.h"
#include "core/QelTextCodecs.h"

namespace {

// ---------------------------------------------------------------- names

struct EncodingInfo {
  int32_t id;
  const char* longName;
  const char* shortName;
  const char* key;
  const char* stdName;
};

constexpr EncodingInfo kEncodings[] = {
    {0, "ASCII (7 BIT)", "ASCII", "ascii", "US-ASCII"},
    {2, "Auto Detect", "AUTO", "auto", "AUTO"},
    {3, "Keep", "KEEP", "keep", "KEEP"},
    {5, "BINARY", "BINARY", "binary", "BINARY"},
    {100, "UTF-1", "UTF-1", "utf1", "UTF-1"},
    {101, "SCSU", "SCSU", "scsu", "SCSU"},
    {102, "BOCU-1", "BOCU-1", "bocu1", "BOCU-1"},
    {103, "UTF-EBCDIC", "UTF-EBCDIC", "utf-ebcdic", "UTF-EBCDIC"},
    {1200, "UTF-16 Little Endian", "UTF-16 LE", "utf16le", "UTF-16LE"},
    {1201, "UTF-16 Big Endian", "UTF-16 BE", "utf16be", "UTF-16BE"},
    {1250, "WINDOWS-1250 (Central European)", "WINDOWS-1250", "win1250", "WIN-1250"},
    {1251, "WINDOWS-1251 (Cyrillic)", "WINDOWS-1251", "win1251", "WIN-1251"},
    {1252, "WINDOWS-1252 (Western European)", "WINDOWS-1252", "win1252", "WIN-1252"},
    {1253, "WINDOWS-1253 (Greek)", "WINDOWS-1253", "win1253", "WIN-1253"},
    {12000, "UTF-32 Little Endian", "UTF-32 LE", "utf32le", "UTF-32LE"},
    {12001, "UTF-32 Big Endian", "UTF-32 BE", "utf32be", "UTF-32BE"},
    {54936, "GB-18030", "GB-18030", "gb18030", "GB-18030"},
    {64999, "UTF-7 ANSI", "UTF-7 ANSI", "utf7", "UTF-7"},
    {65000, "UTF-7", "UTF-7", "utf7", "UTF-7"},
    {65001, "UTF-8", "UTF-8", "utf8", "UTF-8"},
    {65002, "UTF-8 BOM", "UTF-8 BOM", "utf8", "UTF-8"},
    {88591, "LATIN-1 (ISO 8859-1)", "LATIN-1", "latin1", "ISO-8859-1"},
    {88592, "LATIN-2 (ISO 8859-2)", "LATIN-2", "latin2", "ISO-8859-2"},
};
constexpr EncodingInfo kUnknownEncoding = {-1, "Unknown", "UNKOWN", "unknown", "UNKOWN"};

const EncodingInfo& FindEncoding(int32_t id) {
  for (const auto& e : kEncodings)
    if (e.id == id) return e;
  return kUnknownEncoding;
}

// ---------------------------------------------------------------- detection

// The ID of a byte-order mark at the start of a file, or -1. head holds the
// first five bytes, zero-filled; size is the file's length.
int32_t SignatureID(const uint8_t h[5], uint64_t size) {
  if (h[0] == 0xEF && h[1] == 0xBB && h[2] == 0xBF) return 65001;
  if (h[0] == 0x2B && h[1] == 0x2F && h[2] == 0x76 && (h[3] == 0x38 || h[3] == 0x39 || h[3] == 0x2B || h[3] == 0x2F))
    return 65000;
  if (h[0] == 0xFF && h[1] == 0xFE && h[2] == 0x00 && h[3] == 0x00 && size >= 4) return 12000;
  if (h[0] == 0x00 && h[1] == 0x00 && h[2] == 0xFE && h[3] == 0xFF) return 12001;
  if (h[0] == 0xFF && h[1] == 0xFE) return 1200;
  if (h[0] == 0xFE && h[1] == 0xFF) return 1201;
  if (h[0] == 0xF7 && h[1] == 0x64 && h[2] == 0x4C) return 100;
  if (h[0] == 0x0E && h[1] == 0xFE && h[2] == 0xFF) return 101;
  if (h[0] == 0xFB && h[1] == 0xEE && h[2] == 0x28) return 102;
  if (h[0] == 0xDD && h[1] == 0x73 && h[2] == 0x66 && h[3] == 0x73) return 103;
  if (h[0] == 0x84 && h[1] == 0x31 && h[2] == 0x95 && h[3] == 0x33) return 54936;
  return -1;
}

// Whether a byte or code unit below 32 is a control character that text
// does not hold (the binary test's view: TAB to CR, 21 and 26 are text).
constexpr bool IsForeignControl(uint32_t c) { return c < 32 && !(c >= 9 && c <= 13) && c != 21 && c != 26; }

// Terminal output keeps its colour and cursor codes (ESC), bell, backspace
// and character set shifts (SO, SI; some terminals end a colour reset with
// SI) in 8-bit text, so these alone say nothing against an 8-bit reading.
constexpr bool IsTerminalControl(uint32_t c) { return c == 7 || c == 8 || c == 14 || c == 15 || c == 27; }

// A blank or line end: TAB to CR, or the space.
constexpr bool IsBlank(uint32_t c) { return c == 32 || (c >= 9 && c <= 13); }

// The characters of the first levels of the Chinese, Japanese and Korean
// sets, as the system's converter maps them: GB2312's signs and first level,
// JIS X 0208's signs, kana and first level, KS X 1001's signs, letters and
// Hangul, Big5's signs and frequent ideographs. Written text of these
// scripts is nearly all of them; code points drawn from the bytes of other
// text fall in them now and then. Made once, at first use.
class CommonChars {
 public:
  static bool Has(uint32_t u) { return u < 0x10000 && (Bits()[u >> 6] >> (u & 63) & 1) != 0; }

 private:
  using Table = std::array<uint64_t, 1024>;
  static const Table& Bits() {
    static const Table bits = Make();
    return bits;
  }
  static Table Make() {
    Table t{};
    struct Area {
      const char* set;
      uint8_t leadFrom, leadTo, trailFrom, trailTo;
    };
    static constexpr Area kAreas[] = {
        {"GB2312", 0xA1, 0xA9, 0xA1, 0xFE}, {"GB2312", 0xB0, 0xD7, 0xA1, 0xFE}, {"EUC-JP", 0xA1, 0xA8, 0xA1, 0xFE},
        {"EUC-JP", 0xB0, 0xCF, 0xA1, 0xFE}, {"EUC-KR", 0xA1, 0xAC, 0xA1, 0xFE}, {"EUC-KR", 0xB0, 0xC8, 0xA1, 0xFE},
        {"BIG5", 0xA1, 0xC6, 0x40, 0x7E},   {"BIG5", 0xA1, 0xC6, 0xA1, 0xFE},
    };
    for (const Area& a : kAreas) {
      const GIConv cd = g_iconv_open("UTF-16LE", a.set);
      if (cd == reinterpret_cast<GIConv>(-1)) continue;
      for (int lead = a.leadFrom; lead <= a.leadTo; ++lead) {
        for (int trail = a.trailFrom; trail <= a.trailTo; ++trail) {
          char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
          unsigned char out[8];
          gchar* ip = in;
          gchar* op = reinterpret_cast<gchar*>(out);
          gsize il = 2, ol = sizeof out;
          g_iconv(cd, nullptr, nullptr, nullptr, nullptr);
          if (g_iconv(cd, &ip, &il, &op, &ol) == static_cast<gsize>(-1) || il != 0 || sizeof out - ol != 2) continue;
          const uint32_t u = out[0] | uint32_t(out[1]) << 8;
          if (u >= 0x80) t[u >> 6] |= uint64_t{1} << (u & 63);
        }
      }
      g_iconv_close(cd);
    }
    return t;
  }
};

// How many characters of a reading are common characters of those sets and
// how many are other characters beyond ASCII; ASCII says nothing either way.
struct Weight {
  uint64_t common = 0, other = 0;
  // Whether this reading is the more plausible: a larger share of common
  // characters. A reading without characters beyond ASCII is as plausible
  // as any.
  bool Beats(const Weight& w) const {
    if (common + other == 0) return w.common + w.other != 0;
    if (w.common + w.other == 0) return false;
    return common * (w.common + w.other) > w.common * (common + other);
  }
};

// The readings are weighed over the first bytes: a prefix as good a sample
// as the whole, and cheap on long ASCII.
constexpr uint64_t kWeighedBytes = 4096;

// Whether the scanned bytes read as wide text of one byte order: every code
// unit a character (surrogates paired, no U+0000 and no control character
// text does not hold). A high surrogate as the last unit is a pair cut off by
// the end of the scan, not a fault. For UTF-16 it also counts the blank bytes
// and, in each order, the wide blanks: units that are a blank or line end.
class WideReading {
 public:
  explicit WideReading(int unit) : unit_(unit) {}
  void Feed(uint8_t b, uint64_t index) {
    const int pos = static_cast<int>(index & static_cast<uint64_t>(unit_ - 1));
    bytes_[pos] = b;
    if (pos != unit_ - 1) return;
    ++units_;
    if (unit_ == 2) {
      Check16(bytes_[0], bytes_[1], le_);
      Check16(bytes_[1], bytes_[0], be_);
      blankBytes_ += IsBlank(bytes_[0]) + IsBlank(bytes_[1]);
      Repeat(bytes_[0] | bytes_[1] << 8);
    } else {
      Check32(bytes_[0] | bytes_[1] << 8 | bytes_[2] << 16 | uint32_t(bytes_[3]) << 24, le_);
      Check32(uint32_t(bytes_[0]) << 24 | bytes_[1] << 16 | bytes_[2] << 8 | bytes_[3], be_);
    }
  }
  // Whole UTF-16 units of printable ASCII or blanks, read apart: each a
  // character, none a wide blank. They count as units as when fed one by
  // one, so where the input is cut changes nothing.
  void AddPlain(const uint8_t* p, size_t n, uint64_t blanks) {
    for (size_t k = 0; k + 1 < n && (units_ + k / 2) * 2 < kWeighedBytes; k += 2) {
      Weigh(p[k] | p[k + 1] << 8, le_);
      Weigh(p[k + 1] | p[k] << 8, be_);
    }
    units_ += n / 2;
    blankBytes_ += blanks;
    for (size_t k = 0; k + 1 < n; k += 2) Repeat(p[k] | p[k + 1] << 8);
  }
  // Units that repeat the one before: text varies from one character to
  // the next, the samples of a slow signal do not.
  uint64_t Repeats() const { return repeats_; }
  bool Live() const { return le_.ok || be_.ok; }
  bool WantsLow() const { return le_.wantLow || be_.wantLow; }
  void Fail() { le_.ok = be_.ok = false; }
  bool Little() const { return le_.ok; }
  bool Big() const { return be_.ok; }
  bool Reads(bool little) const { return little ? le_.ok : be_.ok; }
  uint64_t Blanks(bool little) const { return little ? le_.blanks : be_.blanks; }
  uint64_t Pairs(bool little) const { return little ? le_.pairs : be_.pairs; }
  // Units of the private use area, which text hardly holds and noise has
  // in one unit of ten.
  uint64_t Private(bool little) const { return little ? le_.privateUse : be_.privateUse; }
  // Blank bytes that are no wide blank of this order.
  uint64_t Narrow(bool little) const { return blankBytes_ - Blanks(little); }
  uint64_t Units() const { return units_; }
  const Weight& Weighed(bool little) const { return little ? le_.weight : be_.weight; }

 private:
  struct Order {
    bool ok = true;
    bool wantLow = false;
    uint64_t blanks = 0;
    uint64_t pairs = 0;  // surrogate pairs
    uint64_t privateUse = 0;
    Weight weight;
  };
  static void Weigh(uint32_t u, Order& o) {
    if (u >= 0x80) ++(CommonChars::Has(u) ? o.weight.common : o.weight.other);
  }
  void Check16(uint8_t low, uint8_t high, Order& o) {
    if (!o.ok) return;
    const uint32_t u = uint32_t(high) << 8 | low;
    if (units_ * 2 <= kWeighedBytes) Weigh(u, o);
    const bool first = u >= 0xD800 && u <= 0xDBFF, second = u >= 0xDC00 && u <= 0xDFFF;
    if (o.wantLow) {
      o.ok = second;
      o.pairs += second;
      o.wantLow = false;
      return;
    }
    if (second || u == 0 || IsForeignControl(u)) o.ok = false;
    if (IsBlank(u)) ++o.blanks;
    if (u >= 0xE000 && u <= 0xF8FF) ++o.privateUse;
    o.wantLow = first;
  }
  static void Check32(uint32_t u, Order& o) {
    if (o.ok && (u == 0 || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF) || IsForeignControl(u))) o.ok = false;
  }
  void Repeat(int u) {
    repeats_ += u == last_;
    last_ = u;
  }
  int unit_;
  int last_ = -1;
  uint64_t repeats_ = 0;
  uint8_t bytes_[4] = {0, 0, 0, 0};
  uint64_t units_ = 0;
  uint64_t blankBytes_ = 0;
  Order le_, be_;
};

// Whether the bytes read as 8-bit text of a legacy multi-byte form: the EUC
// forms (GB2312, EUC-JP, EUC-KR), Shift_JIS, the forms of two bytes with a
// lead from 0x81 (GBK, GB18030, Big5, UHC, Johab), and 7-bit ISO 2022 text
// (ISO-2022-JP and -KR) with its escape sequences. Wide text of ideographs
// or Hangul without zero bytes has these forms' bytes too, but not their
// pairing: its units' other bytes take any value, so it breaks the form
// within a few characters. A piece cut from such text may start inside a
// character, so each form is also read from the second, third and fourth
// byte on (the bytes passed over being a character's trail bytes); one cut
// off at the end leaves a lead byte wanting its trail, which is no fault.
// Each reading is weighed by its characters: those of the first levels of
// the sets are common.
class LegacyShape {
 public:
  void Feed(uint8_t b, uint64_t at) {
    for (int k = 0; k < kStarts; ++k) {
      if (at < static_cast<uint64_t>(k)) {
        // A trail byte of a character cut off before the start.
        if (b < 0x30) Fail(k);
        continue;
      }
      const bool weigh = at < kWeighedBytes;
      // EUC's SS3 (0x8F) takes two trail bytes; Shift_JIS has single bytes
      // from 0xA1 to 0xDF (half-width kana); a trail byte from 0x30 to 0x39
      // starts GB18030's second pair.
      Step(forms_[k][kEuc], kEuc, b, b >= 0xA1 && b <= 0xFE, ((b >= 0xA1 && b <= 0xFE) || b == 0x8E) ? 1 : b == 0x8F ? 2 : 0,
           b >= 0x80, weigh);
      Step(forms_[k][kSjis], kSjis, b, (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC),
           ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) ? 1 : 0, b == 0x80 || b == 0xA0 || b >= 0xFD, weigh);
      Step(forms_[k][kDbcs], kDbcs, b, (b >= 0x30 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE), (b >= 0x81 && b <= 0xFE) ? 1 : 0,
           b == 0x80 || b == 0xFF, weigh);
      // A control that neither text nor terminal output holds is no 8-bit
      // text (wide letters of the first blocks have such low bytes).
      if (b == 0) {
        // NULs stand apart; the caller judges how many there are.
        for (Form& f : forms_[k]) {
          f.failed |= f.want > 0;
          f.want = 0;
        }
      } else if (IsForeignControl(b) && !IsTerminalControl(b)) {
        Fail(k);
      }
    }
    if (b >= 0x80 || b == 0 || (IsForeignControl(b) && !IsTerminalControl(b))) sevenBit_ = false;
    if (afterEsc_ && (b == '$' || b == '(' || b == ')')) designated_ = true;
    afterEsc_ = b == 27;
  }
  // A run of n bytes of printable ASCII and blanks from index at: a trail
  // byte at most, then single bytes.
  void FeedPlain(const uint8_t* p, uint64_t at, size_t n) {
    // Byte by byte while a later start is still to come.
    const size_t first = at < kStarts ? std::min<size_t>(n, kStarts - at) : 1;
    for (size_t i = 0; i < first; ++i) Feed(p[i], at + i);
    afterEsc_ = false;
    for (auto& start : forms_)
      for (Form& f : start) f.want = 0;
  }
  bool Holds() const {
    for (const auto& start : forms_)
      for (const Form& f : start)
        if (!f.failed) return true;
    return sevenBit_ && designated_;
  }
  // The most plausible reading that holds (ISO 2022 text is as plausible as
  // any).
  Weight Best() const {
    if (sevenBit_ && designated_) return Weight{};
    Weight best;
    bool any = false;
    for (const auto& start : forms_)
      for (const Form& f : start)
        if (!f.failed && (!any || f.weight.Beats(best))) best = f.weight, any = true;
    return best;
  }

 private:
  static constexpr int kStarts = 4;
  enum { kEuc, kSjis, kDbcs };
  struct Form {
    bool failed = false;
    int want = 0;  // trail bytes still due
    uint8_t lead = 0;
    Weight weight;
  };
  void Fail(int k) {
    for (Form& f : forms_[k]) f.failed = true;
  }
  // Whether a character of two bytes is one of the common ones: EUC rows of
  // signs, kana and letters (0xA1 to 0xAC) and of the first levels and
  // Hangul (0xB0 to 0xD7); Shift_JIS's signs and kana (0x81 to 0x84) and
  // first level (0x88 to 0x98); GB2312's and Big5's parts of GBK and Big5.
  static bool Common(int form, uint8_t lead, uint8_t trail) {
    switch (form) {
      case kEuc: return (lead >= 0xA1 && lead <= 0xAC) || (lead >= 0xB0 && lead <= 0xD7);
      case kSjis: return (lead >= 0x81 && lead <= 0x84) || (lead >= 0x88 && lead <= 0x98);
      default:
        return (lead >= 0xA1 && lead <= 0xD7 && trail >= 0xA1) ||
               (lead >= 0xA1 && lead <= 0xC6 && ((trail >= 0x40 && trail <= 0x7E) || trail >= 0xA1));
    }
  }
  // trails: how many trail bytes b leads, if it is a lead byte; bad: b is
  // neither a lead nor a single byte.
  static void Step(Form& f, int form, uint8_t b, bool trail, int trails, bool bad, bool weigh) {
    if (f.failed) return;
    if (f.want > 0) {
      f.failed = !trail;
      if (--f.want == 0 && weigh && !f.failed) ++(f.lead != 0 && Common(form, f.lead, b) ? f.weight.common : f.weight.other);
    } else if (trails > 0) {
      f.want = trails;
      f.lead = trails == 1 ? b : 0;  // three bytes (EUC-JP's SS3): not common
    } else if (bad) {
      f.failed = true;
    } else if (b >= 0x80 && weigh) {
      ++f.weight.other;  // half-width kana
    }
  }
  Form forms_[kStarts][3];
  bool sevenBit_ = true, designated_ = false, afterEsc_ = false;
};

// Detection without a signature, fed chunk by chunk in constant memory: the
// zero-byte counters by index mod 4 (stopping at a byte above 127 past index
// 750) with the wide readings of the same bytes, and the UTF-8 shape walk
// (stopping at the first ill-shaped sequence).
class ContentDetector {
 public:
  void Feed(const uint8_t* p, size_t n) {
    if (!zeroDone_) {
      size_t i = 0;
      for (; i < n; ++i) {
        const uint64_t at = index_ + i;
        // Runs of eight bytes of printable ASCII or blanks, from a unit
        // border: no zero or control count changes, they make whole UTF-16
        // units that are characters and no wide blank, and whole UTF-32
        // units that are none. Byte values and blanks gather in locals over
        // the run.
        if ((at & 3) == 0 && i + 8 <= n && !wide16_.WantsLow() && Plain(p + i)) {
          uint64_t even[2] = {0, 0}, odd[2] = {0, 0}, blanks = 0;
          const size_t from = i;
          do {
            for (size_t k = 0; k < 8; k += 2) {
              even[p[i + k] >> 6] |= uint64_t{1} << (p[i + k] & 63);
              odd[p[i + k + 1] >> 6] |= uint64_t{1} << (p[i + k + 1] & 63);
              spacesAt_[0] += p[i + k] == 32;
              spacesAt_[1] += p[i + k + 1] == 32;
              if (p[i + k] >= 9 && p[i + k] <= 13) breaksAt_[0] |= 1u << (p[i + k] - 9);
              if (p[i + k + 1] >= 9 && p[i + k + 1] <= 13) breaksAt_[1] |= 1u << (p[i + k + 1] - 9);
            }
            uint64_t w;
            __builtin_memcpy(&w, p + i, 8);
            // The bytes below 33 are the blanks; adding 0x5F sets the top bit
            // of every other byte without a carry.
            blanks += 8 - __builtin_popcountll((w + 0x5F5F5F5F5F5F5F5Full) & 0x8080808080808080ull);
            i += 8;
          } while (i + 8 <= n && Plain(p + i));
          seenEven_[0] |= even[0];
          seenEven_[1] |= even[1];
          seenOdd_[0] |= odd[0];
          seenOdd_[1] |= odd[1];
          if (wide16_.Live()) wide16_.AddPlain(p + from, i - from, blanks);
          legacy_.FeedPlain(p + from, index_ + from, i - from);
          wide32_.Fail();
          --i;  // the loop steps on
          continue;
        }
        const uint8_t b = p[i];
        uint64_t* seen = (at & 1) ? seenOdd_ : seenEven_;
        seen[b >> 6] |= uint64_t{1} << (b & 63);
        if (wide16_.Live()) wide16_.Feed(b, at);
        if (wide32_.Live()) wide32_.Feed(b, at);
        legacy_.Feed(b, at);
        if (b > 127) {
          allAscii_ = false;
          ++upperAt_[at & 1];
          if (at > 750) {
            zeroDone_ = true;
            ++i;
            break;
          }
        } else if (b == 0) {
          ++counters_[at & 3];
        } else if (b == 32) {
          ++spacesAt_[at & 1];
        } else if (b >= 9 && b <= 13) {
          breaksAt_[at & 1] |= 1u << (b - 9);
        } else if (b < 32) {
          ++controlsAt_[at & 1];
          if (IsForeignControl(b) && !IsTerminalControl(b)) ++foreignAt_[at & 1];
        }
      }
      scanned_ += i;
    }
    if (!utf8Failed_) Walk(p, n);
    index_ += n;
  }

  // Nothing further can change the result.
  bool Settled() const { return zeroDone_ && (utf8Failed_ || CounterResult() >= 0); }

  // atEnd: the data ended (not just the examined prefix), so an unfinished
  // sequence is ill-shaped.
  int32_t Result(bool atEnd) const {
    const int32_t c = CounterResult();
    if (c >= 0) return c;
    if (allAscii_) return 0;
    return (utf8Failed_ || (atEnd && need_ > 0)) ? 88591 : 65001;
  }

 private:
  int32_t CounterResult() const {
    const uint64_t zeros = counters_[0] + counters_[1] + counters_[2] + counters_[3];
    // Wide text of Latin letters is a quarter zero bytes or more (half for
    // UTF-16, three quarters for UTF-32), in one of these patterns.
    // Only where the bytes read whole as characters of that form: tables of
    // 16- and 32-bit numbers (an archive's symbol table, a locale's tables)
    // have the zeros of wide text, but their headers and values are none.
    if (zeros * 4 >= scanned_) {
      const bool z0 = counters_[0] == 0, z1 = counters_[1] == 0, z2 = counters_[2] == 0, z3 = counters_[3] == 0;
      if (z0 && z2 && !z1 && !z3 && wide16_.Little()) return 1200;
      if (!z0 && !z2 && z1 && z3 && wide16_.Big()) return 1201;
      if (z0 && !z1 && !z2 && !z3 && wide32_.Little()) return 12000;
      if (!z0 && !z1 && !z2 && z3 && wide32_.Big()) return 12001;
    }
    // Well-formed UTF-8 with a sequence of several bytes is 8-bit text,
    // whatever NULs it holds (lists that -print0 tools write): wide text
    // hardly ever forms such a sequence.
    if (!utf8Failed_ && multiByte_) return -1;
    // Text of Chinese, Japanese or Korean characters reads as common
    // characters of those scripts in its own form; read in another, its
    // bytes scatter over rare characters and unrelated blocks. The wide
    // readings and the legacy ones (GBK, Big5, Shift_JIS, EUC, ISO 2022)
    // are weighed together: a wide reading with three common characters or
    // more, seven in eight of its characters beyond ASCII common, and a
    // larger share of them than every legacy reading that holds, is the
    // text.
    // A legacy reading of ASCII alone is as plausible as any: pairs of
    // ASCII letters and digits read as ideographs and Hangul letters.
    const bool legacy = legacy_.Holds();
    const Weight legacyWeight = legacy_.Best();
    int wide = -1;
    for (const bool little : {true, false}) {
      const Weight& w = wide16_.Weighed(little);
      if (!wide16_.Reads(little) || w.common < 3 || w.other * 8 > w.common + w.other) continue;
      if (legacy && !w.Beats(legacyWeight)) continue;
      if (wide < 0 || w.Beats(wide16_.Weighed(wide == 1))) wide = little;
    }
    if (wide >= 0) return wide == 1 ? 1200 : 1201;
    // Otherwise bytes that read as legacy text are that text, without zero
    // bytes or with a stray NUL, one byte in 16 or fewer (a list that starts
    // or ends with one): wide text has a zero byte in each of its signs and
    // blanks, and its letters break these forms.
    if (zeros * 16 <= scanned_ && legacy) return -1;
    // Other scripts have fewer: their zero bytes come from blanks, line ends,
    // digits and signs, at the high byte of a unit. Such text is wide when
    // the bytes read whole as characters in one byte order, with a wide
    // blank or line end and a zero high byte at least once in 256 units, and
    // they show the form of wide text in some block of letters, which 8-bit
    // text, stray NULs in it included, and random bytes do not have:
    // - its blanks are wide: two or more wide blanks and line ends, at most
    //   half as many blank bytes besides (every blank of 8-bit text is a byte
    //   beside a letter), and at most half as many zero bytes at the low
    //   byte as at the high byte;
    // - or the high byte holds a block: it takes at most a quarter as many
    //   values as the low byte (a block spans one or two high-byte values and
    //   zero; 8-bit text has the same bytes at even and odd places);
    // - or letters whose low byte is a control character (ideographs,
    //   Hangul): controls that neither text nor terminal output holds at the
    //   low byte, and no control at the high byte.
    // The order with more zero bytes at the high byte is tried first.
    const uint64_t odd = counters_[1] + counters_[3], even = counters_[0] + counters_[2];
    const int distinctOdd = Distinct(seenOdd_), distinctEven = Distinct(seenEven_);
    for (const bool little : {odd >= even, odd < even}) {
      if (!wide16_.Reads(little) || wide16_.Units() < 2) continue;
      // Without zero bytes, two kinds of tab and line end at the high byte
      // are those of 8-bit text (a table of one character a line): the
      // letters of an Indic block that share their values have one.
      if (zeros == 0 && __builtin_popcount(breaksAt_[little ? 1 : 0]) >= 2) continue;
      // Nor are spaces between words, one unit in 16 or more at the low
      // byte (in wide text a letter's low byte, one in 256) or one in 8 at
      // the high byte (punctuation there).
      const uint64_t lowSpaces = spacesAt_[little ? 0 : 1], highSpaces = spacesAt_[little ? 1 : 0];
      if (zeros == 0 && lowSpaces >= 2 && lowSpaces * 16 >= wide16_.Units()) continue;
      if (zeros == 0 && highSpaces >= 2 && highSpaces * 8 >= wide16_.Units()) continue;
      // Text without blanks or line ends (Chinese and Japanese paragraphs,
      // kana only) and without zero bytes: its high byte holds a block or
      // two (at most half as many values as its low byte takes, and some
      // variety there), where 8-bit text has the same bytes at even and odd
      // places.
      const int highValues = little ? distinctOdd : distinctEven, lowValues = little ? distinctEven : distinctOdd;
      // None of these where a quarter of the units or more repeat the one
      // before (a 16-bit image's gradient, read as ideographs).
      const bool varied = wide16_.Repeats() * 4 < wide16_.Units();
      if (varied && highValues * 2 <= lowValues && lowValues >= 8) return little ? 1200 : 1201;
      const uint64_t high = little ? odd : even;
      const int highAt = little ? 1 : 0;
      // Or ideographs and Hangul, whose low bytes are controls now and then
      // (one in 32 units or more), no high byte one, where 8-bit text holds
      // no such control at all; or letters of the supplementary planes,
      // surrogate pairs in one unit of eight or more.
      const uint64_t units = wide16_.Units();
      const uint64_t lowForeign = foreignAt_[1 - highAt];
      if (varied && lowForeign >= 2 && lowForeign * 32 >= units && controlsAt_[highAt] == 0 && highValues * 5 <= lowValues * 4 &&
          wide16_.Private(little) == 0)
        return little ? 1200 : 1201;
      // Or ideographs without such a control: a sentence's worth of units,
      // a quarter or more of their low bytes above 127 (8-bit text of the
      // Latin script has far fewer, and other 8-bit text reads as private
      // use or broken surrogates), no control at the high byte.
      if (varied && units >= 24 && upperAt_[1 - highAt] * 4 >= units && controlsAt_[highAt] == 0 &&
          wide16_.Private(little) == 0 && highValues <= lowValues)
        return little ? 1200 : 1201;
      const uint64_t pairs = wide16_.Pairs(little);
      if (varied && pairs >= 2 && pairs * 8 >= units) return little ? 1200 : 1201;
      const uint64_t blanks = wide16_.Blanks(little);
      if (high == 0 || high * 512 < scanned_ || blanks == 0) continue;
      const uint64_t low = little ? even : odd;
      const bool wideBlanks = blanks >= 2 && wide16_.Narrow(little) * 2 <= blanks && low * 2 <= high;
      const bool block = (little ? distinctOdd : distinctEven) * 4 <= (little ? distinctEven : distinctOdd);
      const bool lowControls = foreignAt_[1 - highAt] > 0 && controlsAt_[highAt] == 0;
      if (wideBlanks || block || lowControls) return little ? 1200 : 1201;
    }
    // UTF-32 is wide by its form alone: every unit a character needs a zero
    // top byte, which 8-bit text does not have in every fourth place.
    if (wide32_.Units() >= 2) {
      if (wide32_.Little()) return 12000;
      if (wide32_.Big()) return 12001;
    }
    return -1;
  }

  static bool Plain(const uint8_t* p) {
    uint64_t w;
    __builtin_memcpy(&w, p, 8);
    if (w & 0x8080808080808080ull) return false;
    // Any byte below 32 must be a blank (TAB to CR).
    if (((w - 0x2020202020202020ull) & ~w & 0x8080808080808080ull) == 0) return true;
    for (int k = 0; k < 8; ++k)
      if (p[k] < 32 && (p[k] < 9 || p[k] > 13)) return false;
    return true;
  }

  static int Distinct(const uint64_t (&seen)[4]) {
    return __builtin_popcountll(seen[0]) + __builtin_popcountll(seen[1]) + __builtin_popcountll(seen[2]) +
           __builtin_popcountll(seen[3]);
  }

  void Walk(const uint8_t* p, size_t n) {
    size_t i = 0;
    while (i < n) {
      if (need_ == 0) {
        // Fast path over ASCII runs.
        while (i + 8 <= n) {
          uint64_t w;
          __builtin_memcpy(&w, p + i, 8);
          if (w & 0x8080808080808080ull) break;
          i += 8;
        }
        if (i >= n) break;
        const uint8_t b = p[i++];
        if (b < 0x80) continue;
        multiByte_ = true;
        if (b >= 0xC0 && b <= 0xDF) {
          need_ = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
          need_ = 2;
        } else if (b >= 0xF0 && b <= 0xF7) {
          need_ = 3;
        } else {
          utf8Failed_ = true;
          return;
        }
      } else {
        if ((p[i] & 0xC0) != 0x80) {
          utf8Failed_ = true;
          return;
        }
        --need_;
        ++i;
      }
    }
  }

  uint64_t index_ = 0;
  uint64_t scanned_ = 0;  // bytes the zero counters looked at
  uint64_t counters_[4] = {0, 0, 0, 0};
  WideReading wide16_{2}, wide32_{4};
  LegacyShape legacy_;
  uint64_t seenOdd_[4] = {0, 0, 0, 0}, seenEven_[4] = {0, 0, 0, 0};  // byte values met at odd and even indices
  uint64_t controlsAt_[2] = {0, 0};  // control characters (blanks apart) at even and odd indices
  uint64_t foreignAt_[2] = {0, 0};   // of them, those neither text nor terminal output holds
  uint64_t upperAt_[2] = {0, 0};     // bytes above 127 at even and odd indices
  unsigned breaksAt_[2] = {0, 0};    // which of TAB to CR were met at even and odd indices
  uint64_t spacesAt_[2] = {0, 0};    // spaces at even and odd indices
  bool allAscii_ = true;
  bool zeroDone_ = false;
  bool utf8Failed_ = false;
  bool multiByte_ = false;  // a lead byte of a longer sequence was met
  int need_ = 0;
};

int32_t WithMark(int32_t id, bool markBOM) { return markBOM ? id + 100000 : id; }

// ---------------------------------------------------------------- decoding

// Length of the mark that loading with this ID skips at the start of data.
size_t SkippedMarkLength(std::string_view data, int32_t id) {
  std::string_view mark;
  switch (id) {
    case 1200: mark = "\xFF\xFE"; break;
    case 1201: mark = "\xFE\xFF"; break;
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

bool IsValidCodePoint(uint32_t cp) { return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF); }

// ---------------------------------------------------------------- encoding

void PutUnit16(std::string& out, uint32_t u, bool bigEndian) {
  const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>((u >> 8) & 0xFF);
  if (bigEndian) {
    out.push_back(hi);
    out.push_back(lo);
  } else {
    out.push_back(lo);
    out.push_back(hi);
  }
}

void PutUnit32(std::string& out, uint32_t u, bool bigEndian) {
  for (int k = 0; k < 4; ++k) {
    const int shift = bigEndian ? 24 - 8 * k : 8 * k;
    out.push_back(static_cast<char>((u >> shift) & 0xFF));
  }
}

// Calls f(cp) for each character; a byte that starts no well-formed sequence
// (overlong forms included) is the character of its own value.
template <class F>
void ForEachCodePointLatin1Fallback(std::string_view s, F&& f) {
  size_t i = 0;
  while (i < s.size()) {
    uint32_t cp = 0;
    const size_t len = qeltext::DecodeUTF8Strict(s, i, cp);
    if (len == 0) {
      f(static_cast<uint32_t>(static_cast<unsigned char>(s[i])));
      ++i;
    } else {
      f(cp);
      i += len;
    }
  }
}

// ---------------------------------------------------------------- files

std::string ErrnoText(int e) { return std::error_code(e, std::system_category()).message(); }

[[noreturn]] void ThrowFileError(const std::string& what, const std::string& name, int e) {
  throw ETextFileError(what + " \"" + name + "\": " + ErrnoText(e));
}

class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(int fd) : fd_(fd) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() { Reset(); }
  int Get() const { return fd_; }
  void Reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  // Closes and reports whether close succeeded.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_ = -1;
};

// Opens a regular file for reading. False when there is no such file (a
// folder counts as none); raises ETextFileError when it exists but cannot be
// opened or is no regular file. FIFOs and devices are never opened for good:
// O_NONBLOCK keeps a FIFO without writer from blocking the reader.
bool OpenRegularForReading(const std::string& name, FileHandle& fh, uint64_t& size) {
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return false;
    ThrowFileError("Cannot open file", name, errno);
  }
  if (S_ISDIR(st.st_mode)) return false;
  if (!S_ISREG(st.st_mode)) throw ETextFileError("Not a regular file \"" + name + "\"");
  int fd;
  do {
    fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (errno == ENOENT) return false;
    ThrowFileError("Cannot open file", name, errno);
  }
  fh.Reset(fd);
  if (::fstat(fd, &st) != 0) ThrowFileError("Cannot read file", name, errno);
  if (!S_ISREG(st.st_mode)) throw ETextFileError("Not a regular file \"" + name + "\"");
  size = static_cast<uint64_t>(st.st_size);
  return true;
}

// Reads up to len bytes at the current position; fewer only at the end.
size_t ReadFully(int fd, uint8_t* buf, size_t len, const std::string& name) {
  size_t got = 0;
  while (got < len) {
    const ssize_t r = ::read(fd, buf + got, len - got);
    if (r < 0) {
      if (errno == EINTR) continue;
      ThrowFileError("Cannot read file", name, errno);
    }
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return got;
}

[[noreturn]] void ThrowTooLarge(const std::string& name) {
  throw ETextFileTooLarge("File too large to load \"" + name + "\" (limit " +
                          std::to_string(kMaxTextFileSize / (1024 * 1024)) + " MiB)");
}

constexpr size_t kChunk = 1 << 16;

// One read buffer per thread, reused by every file function on it (they never
// nest).
uint8_t* ChunkBuffer() {
  thread_local std::unique_ptr<uint8_t[]> buf(new uint8_t[kChunk]);
  return buf.get();
}

// Streams detection over an open file: at most kMaxTextFileSize bytes, and no
// further than needed.
int32_t DetectOpenFile(int fd, uint64_t size, bool markBOM, const std::string& name) {
  if (size <= 1) return 0;
  uint8_t* const buf = ChunkBuffer();
  std::fill(buf, buf + 5, 0);
  const size_t headLen = ReadFully(fd, buf, 5, name);
  const int32_t sig = SignatureID(buf, std::max<uint64_t>(size, headLen));
  if (sig >= 0) return WithMark(sig, markBOM);
  ContentDetector det;
  det.Feed(buf, headLen);
  uint64_t seen = headLen;
  bool atEnd = headLen < 5;
  while (!atEnd && !det.Settled() && seen < static_cast<uint64_t>(kMaxTextFileSize)) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(kChunk, kMaxTextFileSize - seen));
    const size_t r = ReadFully(fd, buf, want, name);
    det.Feed(buf, r);
    seen += r;
    if (r < want) atEnd = true;
  }
  return det.Result(atEnd);
}

// Bytes of decoded text a file of this size may need; only what is written
// is ever touched.
size_t DecodedSizeHint(int32_t id, uint64_t size) {
  switch (id) {
    case 1200:
    case 1201:
      return static_cast<size_t>(size / 2 * 3);
    case 0:
    case 88591:
    case 88592:
    case 1250:
    case 1251:
    case 1252:
    case 1253:
      return static_cast<size_t>(size * 2);
    default:
      return static_cast<size_t>(size);
  }
}

// Reads an open file from its start and decodes it by ID, piece by piece, so
// the raw bytes are never held whole. onPiece(decodedSoFar) may stop the
// reading early by returning true; limit bounds the bytes read (beyond it:
// refuse, or just stop when stopAtLimit).
template <class OnPiece>
void DecodeOpenFile(int fd, int32_t id, const std::string& name, std::string& out, bool stopAtLimit, OnPiece&& onPiece) {
  if (::lseek(fd, 0, SEEK_SET) != 0) ThrowFileError("Cannot read file", name, errno);
  uint8_t* const buf = ChunkBuffer();
  qeltext::TextStreamDecoder dec(id, out);
  const size_t headLen = ReadFully(fd, buf, 5, name);
  const size_t skip = SkippedMarkLength(std::string_view(reinterpret_cast<const char*>(buf), headLen), id);
  dec.Feed(buf + skip, headLen - skip);
  if (onPiece(out)) return;
  uint64_t seen = headLen;
  if (headLen == 5) {
    for (;;) {
      const size_t r = ReadFully(fd, buf, kChunk, name);
      if (r == 0) break;
      if (seen + r > static_cast<uint64_t>(kMaxTextFileSize)) {
        if (!stopAtLimit) ThrowTooLarge(name);
        dec.Feed(buf, static_cast<size_t>(kMaxTextFileSize - seen));
        break;
      }
      seen += r;
      dec.Feed(buf, r);
      if (onPiece(out)) return;
      if (r < kChunk) break;
    }
  }
  dec.Finish();
  onPiece(out);
}

std::string LoadOpenFile(int fd, uint64_t size, int32_t id, const std::string& name) {
  if (size > static_cast<uint64_t>(kMaxTextFileSize)) ThrowTooLarge(name);
  std::string out;
  out.reserve(DecodedSizeHint(id, size));
  DecodeOpenFile(fd, id, name, out, false, [](const std::string&) { return false; });
  return out;
}

// Encodes text by ID and writes it to fd in slices cut at character
// borders, so a large text is never held twice in memory. UTF-7 runs span
// slices, so it is encoded whole.
bool WriteEncoded(int fd, std::string_view text, int32_t id, bool writeBOM) {
  if (id == 64999 || id == 65000) return WriteAllBytes(fd, EncodeTextBytes(text, id, writeBOM));
  switch (id) {
    case 0: case 1200: case 1201: case 1250: case 1251: case 1252: case 1253:
    case 12000: case 12001: case 88591: case 88592:
      break;
    default:  // the text's own bytes, after the mark when asked
      return WriteAllBytes(fd, EncodeTextBytes({}, id, writeBOM)) && WriteAllBytes(fd, text);
  }
  constexpr size_t kSlice = size_t{1} << 20;
  size_t pos = 0;
  bool first = true;
  while (first || pos < text.size()) {
    size_t end = std::min(text.size(), pos + kSlice);
    // Step back over up to three continuation bytes to the lead byte.
    for (int k = 0; k < 3 && end < text.size() && end > pos && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80; ++k)
      --end;
    if (!WriteAllBytes(fd, EncodeTextBytes(text.substr(pos, end - pos), id, writeBOM && first))) return false;
    first = false;
    pos = end;
  }
  return true;
}

// Appends to an existing file; on a failed write the file is cut back to its
// old length.
bool AppendToFile(const std::string& target, std::string_view text, int32_t id, bool writeBOM) {
  int fd;
  do {
    fd = ::open(target.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  FileHandle fh(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // A mark belongs at the start of a file only.
  if (!WriteEncoded(fd, text, id, writeBOM && st.st_size == 0) || ::fsync(fd) != 0) {
    if (::ftruncate(fd, st.st_size) != 0) {
      // Nothing more can be done; the caller learns of the failure.
    }
    return false;
  }
  return fh.Close();
}

}  // namespace

// ==================================================================== names

std::string EncodingDisplayName(int32_t ID, bool Long) {
  const EncodingInfo& e = FindEncoding(ID);
  return Long ? e.longName : e.shortName;
}

std::string EncodingKeyName(int32_t ID) { return FindEncoding(ID).key; }

std::string EncodingStdName(int32_t ID, bool UpperCase, bool WithHyphen) {
  std::string r = FindEncoding(ID).stdName;
  std::string out;
  out.reserve(r.size());
  for (char c : r) {
    if (c == '-' && !WithHyphen) continue;
    if (!UpperCase && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    out.push_back(c);
  }
  return out;
}

std::string EncodingStdNameWithBOM(int32_t ID, bool HasBOM, bool UpperCase, bool WithHyphen) {
  std::string r = EncodingStdName(ID, UpperCase, WithHyphen);
  if (HasBOM) r += UpperCase ? " BOM" : " bom";
  return r;
}

bool TryParseEncodingName(std::string_view Text, int32_t& ID) {
  static constexpr std::pair<std::string_view, int32_t> kNames[] = {
      {"WINDOWS1253GREEK", 1253},
      {"WINDOWS1253", 1253},
      {"WIN1253", 1253},
      {"WINDOWS1252WESTERNEUROPEAN", 1252},
      {"WINDOWS1252", 1252},
      {"WIN1252", 1252},
      {"WINDOWS1251CYRILLIC", 1251},
      {"WINDOWS1251", 1251},
      {"WIN1251", 1251},
      {"WINDOWS1250CENTRALEUROPEAN", 1250},
      {"WINDOWS1250", 1250},
      {"WIN1250", 1250},
      {"UTFEBCDIC", 103},
      {"UTF8BOM", 65002},
      {"UTF8", 65001},
      {"UTF7ANSI", 64999},
      {"UTF7", 65000},
      {"UTF32LITTLEENDIAN", 12000},
      {"UTF32LE", 12000},
      {"UTF32BIGENDIAN", 12001},
      {"UTF32BE", 12001},
      {"UTF16LITTLEENDIAN", 1200},
      {"UTF16LE", 1200},
      {"UTF16BIGENDIAN", 1201},
      {"UTF16BE", 1201},
      {"UTF1", 100},
      {"USASCII", 0},
      {"ASCII7BIT", 0},
      {"ASCII", 0},
      {"SCSU", 101},
      {"LATIN2ISO88592", 88592},
      {"LATIN2", 88592},
      {"ISO88592", 88592},
      {"LATIN1ISO88591", 88591},
      {"LATIN1", 88591},
      {"ISO88591", 88591},
      {"KEEP", 3},
      {"GB18030", 54936},
      {"BOCU1", 102},
      {"BINARY", 5},
      {"AUTODETECT", 2},
      {"AUTO", 2},
  };
  const std::string up = UTF8UpperCase(TrimText(Text));
  std::string compact;
  compact.reserve(up.size());
  for (char c : up)
    if (c != ' ' && c != '-' && c != '_' && c != '(' && c != ')') compact.push_back(c);
  for (const auto& [name, id] : kNames) {
    if (compact == name) {
      ID = id;
      return true;
    }
  }
  return false;
}

int32_t ParseEncodingName(std::string_view Text) {
  int32_t id = 65001;
  TryParseEncodingName(Text, id);
  return id;
}

void GetEncodingList(TIntArray& List) { List = {0, 88591, 88592, 1250, 1251, 1252, 1253, 65000, 65001, 1200, 1201, 12000, 12001}; }

// ==================================================================== detection

int32_t DetectEncodingOfBytes(std::string_view Bytes, bool MarkBOM) {
  if (Bytes.size() <= 1) return 0;
  uint8_t head[5] = {0, 0, 0, 0, 0};
  for (size_t i = 0; i < 5 && i < Bytes.size(); ++i) head[i] = static_cast<uint8_t>(Bytes[i]);
  const int32_t sig = SignatureID(head, Bytes.size());
  if (sig >= 0) return WithMark(sig, MarkBOM);
  ContentDetector det;
  det.Feed(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size());
  return det.Result(true);
}

int32_t DetectFileEncoding(const std::string& FileName, bool MarkBOM) {
  FileHandle fh;
  uint64_t size = 0;
  if (!OpenRegularForReading(FileName, fh, size)) return 0;
  return DetectOpenFile(fh.Get(), size, MarkBOM, FileName);
}

bool DetectFileEncodingAndBOM(const std::string& FileName, int32_t& ID, bool& HasBOM) {
  const int32_t r = DetectFileEncoding(FileName, true);
  HasBOM = r > 100000;
  ID = HasBOM ? r - 100000 : r;
  return true;
}

// ==================================================================== decoding

std::string DecodeTextBytes(std::string_view Bytes, int32_t ID) {
  const size_t skip = SkippedMarkLength(Bytes, ID);
  std::string out;
  out.reserve(DecodedSizeHint(ID, Bytes.size()));
  qeltext::TextStreamDecoder dec(ID, out);
  dec.Feed(reinterpret_cast<const uint8_t*>(Bytes.data()) + skip, Bytes.size() - skip);
  dec.Finish();
  return out;
}

namespace qeltext {

void TextStreamDecoder::Unit16(uint32_t u) {
  if (pendingHigh_ != 0) {
    if (u >= 0xDC00 && u <= 0xDFFF) {
      AppendUTF8(out_, 0x10000 + ((pendingHigh_ - 0xD800) << 10) + (u - 0xDC00));
      pendingHigh_ = 0;
      return;
    }
    out_.push_back('?');
    pendingHigh_ = 0;
  }
  if (u < 0x80)
    out_.push_back(static_cast<char>(u));
  else if (u >= 0xD800 && u <= 0xDBFF)
    pendingHigh_ = u;
  else if (u >= 0xDC00 && u <= 0xDFFF)
    out_.push_back('?');
  else
    AppendUTF8(out_, u);
}

void TextStreamDecoder::FeedUnits(const uint8_t* p, size_t n, size_t width, bool bigEndian) {
  auto unitAt = [&](const uint8_t* q) {
    uint32_t u = 0;
    for (size_t k = 0; k < width; ++k) u = (u << 8) | q[bigEndian ? k : width - 1 - k];
    return u;
  };
  auto emit = [&](uint32_t u) {
    if (width == 2) {
      Unit16(u);
    } else if (IsValidCodePoint(u)) {
      AppendUTF8(out_, u);
    } else {
      out_.push_back('?');
    }
  };
  size_t i = 0;
  while (carried_ > 0 && i < n) {
    carry_[carried_++] = p[i++];
    if (carried_ == width) {
      carried_ = 0;
      emit(unitAt(carry_));
    }
  }
  for (; i + width <= n; i += width) emit(unitAt(p + i));
  while (i < n) carry_[carried_++] = p[i++];
}

void TextStreamDecoder::Feed(const uint8_t* p, size_t n) {
  switch (id_) {
    case 1200:
    case 1201:
      FeedUnits(p, n, 2, id_ == 1201);
      return;
    case 12000:
    case 12001:
      FeedUnits(p, n, 4, id_ == 12001);
      return;
    case 64999:
    case 65000:
      for (size_t i = 0; i < n; ++i) utf7_.Feed(p[i], [this](char16_t u) { Unit16(u); });
      return;
    case 0:
    case 88591:
      for (size_t i = 0; i < n; ++i) {
        const uint8_t b = p[i];
        if (b < 0x80) {
          out_.push_back(static_cast<char>(b));
        } else {
          out_.push_back(static_cast<char>(0xC0 | (b >> 6)));
          out_.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
      }
      return;
    case 88592:
    case 1250:
    case 1251:
    case 1252:
    case 1253: {
      const auto& high = *CodePageHigh(id_);
      for (size_t i = 0; i < n; ++i) {
        const uint8_t b = p[i];
        if (b < 0x80)
          out_.push_back(static_cast<char>(b));
        else
          AppendUTF8(out_, high[b - 0x80]);
      }
      return;
    }
    default:
      out_.append(reinterpret_cast<const char*>(p), n);
      return;
  }
}

void TextStreamDecoder::Finish() {
  utf7_.Finish();
  if (pendingHigh_ != 0) out_.push_back('?');
  pendingHigh_ = 0;
  carried_ = 0;
}

std::string DecodeInPieces(std::string_view bytes, int32_t id, size_t piece) {
  const size_t skip = SkippedMarkLength(bytes, id);
  std::string out;
  TextStreamDecoder dec(id, out);
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  if (piece == 0) piece = 1;
  for (size_t i = skip; i < bytes.size(); i += piece) dec.Feed(p + i, std::min(piece, bytes.size() - i));
  dec.Finish();
  return out;
}

int32_t DetectInPieces(std::string_view bytes, size_t cut) {
  if (bytes.size() <= 1) return 0;
  uint8_t head[5] = {0, 0, 0, 0, 0};
  for (size_t i = 0; i < 5 && i < bytes.size(); ++i) head[i] = static_cast<uint8_t>(bytes[i]);
  const int32_t sig = SignatureID(head, bytes.size());
  if (sig >= 0) return sig;
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  cut = std::min(cut, bytes.size());
  ContentDetector det;
  det.Feed(p, cut);
  det.Feed(p + cut, bytes.size() - cut);
  return det.Result(true);
}

}  // namespace qeltext

// ==================================================================== encoding

std::string EncodeTextBytes(std::string_view Text, int32_t ID, bool WriteBOM) {
  std::string out;
  switch (ID) {
    case 0:
      out.reserve(Text.size());
      qeltext::ForEachCodePoint(Text, [&](uint32_t cp) {
        if (cp < 0x80) {
          out.push_back(static_cast<char>(cp));
        } else {
          // One "?" per byte of the character's UTF-8 form.
          out.append(cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4, '?');
        }
      });
      return out;
    case 1200:
    case 1201: {
      const bool big = ID == 1201;
      out.reserve(Text.size() * 2 + 2);
      if (WriteBOM) PutUnit16(out, 0xFEFF, big);
      qeltext::ForEachCodePoint(Text, [&](uint32_t cp) {
        if (cp < 0x10000) {
          PutUnit16(out, cp, big);
        } else {
          PutUnit16(out, 0xD800 + ((cp - 0x10000) >> 10), big);
          PutUnit16(out, 0xDC00 + ((cp - 0x10000) & 0x3FF), big);
        }
      });
      return out;
    }
    case 1250:
    case 1251:
    case 1252:
    case 1253: {
      // Characters the code page lacks are left out; so are the code points
      // that only stand for the page's undefined bytes.
      const auto& rev = *qeltext::CodePageReverse(ID);
      out.reserve(Text.size());
      qeltext::ForEachCodePoint(Text, [&](uint32_t cp) {
        if (cp < 0x80)
          out.push_back(static_cast<char>(cp));
        else if (cp < qeltext::kCodePageReverseSize && rev[cp] != 0 &&
                 !qeltext::IsUndefinedInCodePage(ID, rev[cp]))
          out.push_back(static_cast<char>(rev[cp]));
      });
      return out;
    }
    case 12000:
    case 12001: {
      const bool big = ID == 12001;
      out.reserve(Text.size() * 4 + 4);
      if (WriteBOM) PutUnit32(out, 0xFEFF, big);
      // U+0000 is written like any other character: stopping there would
      // silently cut the file.
      ForEachCodePointLatin1Fallback(Text, [&](uint32_t cp) { PutUnit32(out, cp, big); });
      return out;
    }
    case 64999:
      return EncodeUTF7(qeltext::UTF8ToUTF16(Text));
    case 65000: {
      std::u16string units;
      units.reserve(Text.size() + 1);
      if (WriteBOM) units.push_back(u'\uFEFF');
      qeltext::ForEachCodePoint(Text, [&](uint32_t cp) {
        if (cp < 0x10000) {
          units.push_back(static_cast<char16_t>(cp));
        } else if (cp == 0x10000) {
          units.push_back(u'\xD800');
          units.push_back(u'\xDC00');
        } else {
          units.push_back(u'?');
        }
      });
      return EncodeUTF7(units);
    }
    case 65001:
    case 65002:
      if (WriteBOM) out = "\xEF\xBB\xBF";
      out.append(Text);
      return out;
    case 88591:
    case 88592: {
      // "?" per UTF-16 unit the set lacks, so a character above U+FFFF gives two.
      const auto* rev = qeltext::CodePageReverse(ID);
      out.reserve(Text.size());
      auto putUnit = [&](uint32_t u) {
        if (rev == nullptr)
          out.push_back(u < 0x100 ? static_cast<char>(u) : '?');
        else
          out.push_back(u < 0x80 ? static_cast<char>(u)
                        : (u < qeltext::kCodePageReverseSize && (*rev)[u] != 0) ? static_cast<char>((*rev)[u])
                                                                               : '?');
      };
      qeltext::ForEachCodePoint(Text, [&](uint32_t cp) {
        if (cp < 0x10000) {
          putUnit(cp);
        } else {
          out.append(2, '?');
        }
      });
      return out;
    }
    default:
      return std::string(Text);
  }
}

// ==================================================================== files

std::string LoadTextFile(const std::string& FileName) {
  FileHandle fh;
  uint64_t size = 0;
  if (!OpenRegularForReading(FileName, fh, size)) return {};
  if (size > static_cast<uint64_t>(kMaxTextFileSize)) ThrowTooLarge(FileName);
  const int32_t id = DetectOpenFile(fh.Get(), size, false, FileName);
  return LoadOpenFile(fh.Get(), size, id, FileName);
}

std::string LoadTextFileAs(const std::string& FileName, int32_t ID) {
  FileHandle fh;
  uint64_t size = 0;
  if (!OpenRegularForReading(FileName, fh, size)) return {};
  return LoadOpenFile(fh.Get(), size, ID, FileName);
}

bool IsBinaryFile(const std::string& FileName) {
  FileHandle fh;
  uint64_t size = 0;
  if (!OpenRegularForReading(FileName, fh, size)) return false;
  const int32_t id = DetectOpenFile(fh.Get(), size, false, FileName);
  // Each decoded piece is tested and dropped; the first control character ends the reading.
  std::string piece;
  bool binary = false;
  DecodeOpenFile(fh.Get(), id, FileName, piece, true, [&](std::string& decoded) {
    binary = binary || HasBinaryContent(decoded);
    decoded.clear();
    return binary;
  });
  return binary;
}

bool SaveTextFile(std::string_view Text, const std::string& FileName, int32_t ID, bool WriteBOM, bool Append) {
  try {
    if (FileName.empty()) return false;
    // Symbolic links are followed: appending opens the file a link names, and
    // replacing replaces that file, never the link.
    struct stat st {};
    const bool exists = ::stat(FileName.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) return false;
    if (!exists) {
      if (errno != ENOENT) return false;
      const std::string folder = std::filesystem::path(FileName).parent_path().string();
      if (!folder.empty() && !ForceDirectories(folder)) return false;
    }
    if (exists && Append) return AppendToFile(FileName, Text, ID, WriteBOM);
    return WriteFileAtomicWith(FileName, [&](int fd) { return WriteEncoded(fd, Text, ID, WriteBOM); });
  } catch (const std::exception&) {
    return false;
  }
}
