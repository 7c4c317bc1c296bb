#include "core/QelTextFiles.h"

#include "core/QelTextCodecs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

#include "support/ScriptSweep.h"
#include "support/TempDir.h"
#include "support/TextSamples.h"
#include "support/WrittenText.h"

namespace fs = std::filesystem;

namespace {

std::string B(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

void WriteRaw(const std::string& name, const std::string& bytes) {
  std::ofstream f(name, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadRaw(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

size_t CountEntries(const std::string& folder) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
  return n;
}

std::string AsciiAsUTF16LE(const std::string& s) {
  std::string r;
  for (char c : s) r += std::string{c, '\0'};
  return r;
}

}  // namespace

// ------------------------------------------------------------------ names

TEST(EncodingNames, EveryNameParsesBackToItsID) {
  TIntArray ids;
  GetEncodingList(ids);
  ids.insert(ids.end(), {2, 3, 5, 100, 101, 102, 103, 54936});
  for (int32_t id : ids) {
    SCOPED_TRACE(id);
    EXPECT_EQ(ParseEncodingName(EncodingDisplayName(id, true)), id);
    EXPECT_EQ(ParseEncodingName(EncodingDisplayName(id, false)), id);
    EXPECT_EQ(ParseEncodingName(EncodingKeyName(id)), id);
    EXPECT_EQ(ParseEncodingName(EncodingStdName(id, true, true)), id);
    EXPECT_EQ(ParseEncodingName(EncodingStdName(id, false, false)), id);
  }
  // The variants share their key and standard names with 65000 / 65001.
  EXPECT_EQ(ParseEncodingName(EncodingDisplayName(64999, false)), 64999);
  EXPECT_EQ(ParseEncodingName(EncodingDisplayName(65002, true)), 65002);
  EXPECT_EQ(ParseEncodingName(EncodingKeyName(64999)), 65000);
  EXPECT_EQ(ParseEncodingName(EncodingStdName(65002, true, true)), 65001);
}

TEST(EncodingNames, ExactSpellings) {
  struct Case {
    int32_t id;
    const char* longName;
    const char* shortName;
    const char* key;
    const char* stdName;
  } cases[] = {
      {0, "ASCII (7 BIT)", "ASCII", "ascii", "US-ASCII"},
      {103, "UTF-EBCDIC", "UTF-EBCDIC", "utf-ebcdic", "UTF-EBCDIC"},
      {1200, "UTF-16 Little Endian", "UTF-16 LE", "utf16le", "UTF-16LE"},
      {1250, "WINDOWS-1250 (Central European)", "WINDOWS-1250", "win1250", "WIN-1250"},
      {1253, "WINDOWS-1253 (Greek)", "WINDOWS-1253", "win1253", "WIN-1253"},
      {64999, "UTF-7 ANSI", "UTF-7 ANSI", "utf7", "UTF-7"},
      {65002, "UTF-8 BOM", "UTF-8 BOM", "utf8", "UTF-8"},
      {88591, "LATIN-1 (ISO 8859-1)", "LATIN-1", "latin1", "ISO-8859-1"},
      {-5, "Unknown", "UNKOWN", "unknown", "UNKOWN"},
      {1, "Unknown", "UNKOWN", "unknown", "UNKOWN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(EncodingDisplayName(c.id, true), c.longName);
    EXPECT_EQ(EncodingDisplayName(c.id, false), c.shortName);
    EXPECT_EQ(EncodingKeyName(c.id), c.key);
    EXPECT_EQ(EncodingStdName(c.id, true, true), c.stdName);
  }
  EXPECT_EQ(EncodingStdName(1252, false, false), "win1252");
  EXPECT_EQ(EncodingStdName(1200, false, false), "utf16le");
  EXPECT_EQ(EncodingStdNameWithBOM(65001, true, false, true), "utf-8 bom");
  EXPECT_EQ(EncodingStdNameWithBOM(1201, true, true, false), "UTF16BE BOM");
  EXPECT_EQ(EncodingStdNameWithBOM(1201, false, true, true), "UTF-16BE");
}

TEST(EncodingNames, ParseIsForgiving) {
  struct Case {
    const char* text;
    int32_t id;
  } cases[] = {
      {" latin-1 (iso 8859-1) ", 88591},
      {"utf_16_le", 1200},
      {"UTF-8 BOM", 65002},
      {"\t Windows-1252 (Western European)\r\n", 1252},
      {"auto detect", 2},
      {"us-ascii", 0},
      {"Unknown", 65001},
      {"UNKOWN", 65001},
      {"", 65001},
      {"klingon", 65001},
      {"latin\xFF", 65001},
      {"\xC4\xB1so-8859-2", 88592},  // dotless i upper-cases to I under full case mapping
  };
  for (const auto& c : cases) EXPECT_EQ(ParseEncodingName(c.text), c.id) << '"' << c.text << '"';
}

// Callers that must keep their own value for a name they do not know.
TEST(EncodingNames, TryParseTellsUnknownNamesApart) {
  struct Case {
    const char* text;
    bool known;
    int32_t id;  // when known
  } cases[] = {
      {"UTF-8", true, 65001}, {" utf8 ", true, 65001}, {"gb 18030", true, 54936}, {"UTF-7 ANSI", true, 64999},
      {"", false, 0},         {"Unknown", false, 0},   {"klingon", false, 0},    {"latin\xFF", false, 0},
  };
  for (const auto& c : cases) {
    int32_t id = -7;
    EXPECT_EQ(TryParseEncodingName(c.text, id), c.known) << '"' << c.text << '"';
    EXPECT_EQ(id, c.known ? c.id : -7) << '"' << c.text << '"';
  }
  // Every short display name reads back to its ID, so a setting survives a save.
  TIntArray ids;
  GetEncodingList(ids);
  for (int32_t id : {64999, 65002, 54936}) ids.push_back(id);
  for (int32_t id : ids) {
    int32_t back = -7;
    EXPECT_TRUE(TryParseEncodingName(EncodingDisplayName(id, false), back)) << id;
    EXPECT_EQ(back, id);
  }
}

TEST(EncodingNames, ListOrder) {
  TIntArray list = {7, 7};
  GetEncodingList(list);
  EXPECT_EQ(list, (TIntArray{0, 88591, 88592, 1250, 1251, 1252, 1253, 65000, 65001, 1200, 1201, 12000, 12001}));
}

// ------------------------------------------------------------------ detection

TEST(EncodingDetection, BytesAndFilesAgree) {
  std::string highAt800(800, 'a');
  highAt800 += '\xE9';
  std::string zeros = AsciiAsUTF16LE("abcdefgh");  // zeros only at odd indices
  struct Case {
    const char* name;
    std::string bytes;
    int32_t marked;  // with MarkBOM set
  } cases[] = {
      {"empty", "", 0},
      {"one byte", "\xFF", 0},
      {"utf8 mark", B({0xEF, 0xBB, 0xBF, 'a'}), 165001},
      {"utf7 mark 9", B({0x2B, 0x2F, 0x76, 0x39}), 165000},
      {"utf7 mark /", B({0x2B, 0x2F, 0x76, 0x2F, 'x'}), 165000},
      {"utf7 hyphen is no mark", B({0x2B, 0x2F, 0x76, 0x2D}), 0},
      {"utf32le mark, 4 bytes", B({0xFF, 0xFE, 0, 0}), 112000},
      {"utf16le mark, 3 bytes", B({0xFF, 0xFE, 0}), 101200},
      {"utf32be mark", B({0, 0, 0xFE, 0xFF, 0, 0, 0, 'a'}), 112001},
      {"utf16be mark", B({0xFE, 0xFF, 0, 'a'}), 101201},
      {"utf1", B({0xF7, 0x64, 0x4C}), 100100},
      {"scsu", B({0x0E, 0xFE, 0xFF}), 100101},
      {"bocu1", B({0xFB, 0xEE, 0x28}), 100102},
      {"utf-ebcdic", B({0xDD, 0x73, 0x66, 0x73}), 100103},
      {"gb18030", B({0x84, 0x31, 0x95, 0x33}), 154936},
      {"ascii", "plain text\n", 0},
      {"utf16le without mark", AsciiAsUTF16LE("hello world"), 1200},
      {"utf16be without mark", B({0, 'h', 0, 'i', 0, '!', 0, '?'}), 1201},
      {"utf32le without mark", B({'a', 0, 0, 0, 'b', 0, 0, 0}), 12000},
      {"utf32be without mark", B({0, 0, 0, 'a', 0, 0, 0, 'b'}), 12001},
      {"utf8 without mark", "gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x98\x80", 65001},
      {"utf8 overlong and surrogate shapes", "\xC0\x80 \xED\xA0\x80", 65001},
      {"stray latin-1 byte", "gr\xC3\xBC\xC3\x9F caf\xE9", 88591},
      {"lead byte at the end", "abc\xC3", 88591},
      {"lead F8", "abc\xF8\x80\x80\x80\x80", 88591},
      {"zero count stops past 750", highAt800 + zeros, 88591},
      {"zero count runs while high bytes sit below 751",
       std::string(700, 'a') + "\xC3\xA9" + AsciiAsUTF16LE(std::string(400, 'b')), 1200},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = dir.File("f");
    WriteRaw(file, c.bytes);
    EXPECT_EQ(DetectEncodingOfBytes(c.bytes, true), c.marked);
    EXPECT_EQ(DetectFileEncoding(file, true), c.marked);
    const int32_t plain = c.marked > 100000 ? c.marked - 100000 : c.marked;
    EXPECT_EQ(DetectFileEncoding(file, false), plain);
    int32_t id = -1;
    bool bom = true;
    EXPECT_TRUE(DetectFileEncodingAndBOM(file, id, bom));
    EXPECT_EQ(id, plain);
    EXPECT_EQ(bom, c.marked > 100000);
  }
}

// A few NUL bytes in 8-bit text leave it 8-bit: only a share of zero bytes
// as wide text has (a quarter or more of what was scanned) makes it wide,
// with or without a mark, short or long.
TEST(EncodingDetection, StrayZeroBytesDoNotMakeTextWide) {
  auto wide = [](const std::u32string& text, int unit, bool bigEndian, bool mark) {
    std::string out;
    auto put = [&](char32_t c) {
      for (int i = 0; i < unit; ++i) {
        const int shift = 8 * (bigEndian ? unit - 1 - i : i);
        out.push_back(static_cast<char>((c >> shift) & 0xFF));
      }
    };
    if (mark) put(0xFEFF);
    for (char32_t c : text) put(c);
    return out;
  };
  std::string list;
  for (int i = 0; i < 1000; ++i) list += "#" + std::to_string(100000 + i) + "\n";  // 8 KB of colour lines
  std::string listWithNuls = list;
  listWithNuls.replace(4000, 3, std::string(3, '\0'));
  const std::u32string shortText = U"Hi!\n", longText(3000, U'w');
  const std::u32string accents = U"Gr\u00FC\u00DFe, caf\u00E9 cr\u00E8me\n";
  struct Case {
    const char* name;
    std::string bytes;
    int32_t id;
  } cases[] = {
      {"smallest case", std::string("#FF0000\n\0\0\0#00FF00\n", 19), 0},
      {"three NULs inside 8 KB", listWithNuls, 0},
      {"one NUL first", std::string(1, '\0') + "abcdefgh", 0},
      {"one NUL last", std::string("abcdefgh") + '\0', 0},
      {"NULs at odd places", std::string("a\0bcd\0efgh\0ijkl", 15), 0},
      {"two NULs and UTF-8", std::string("gr\xC3\xBC\0\0n text", 12), 65001},
      {"NULs and Latin-1", std::string("caf\xE9\0\0 au lait", 14), 88591},
      {"utf16le short", wide(shortText, 2, false, false), 1200},
      {"utf16be short", wide(shortText, 2, true, false), 1201},
      {"utf32le short", wide(shortText, 4, false, false), 12000},
      {"utf32be short", wide(shortText, 4, true, false), 12001},
      {"utf16le long", wide(longText, 2, false, false), 1200},
      {"utf16be long", wide(longText, 2, true, false), 1201},
      {"utf32le long", wide(longText, 4, false, false), 12000},
      {"utf32be long", wide(longText, 4, true, false), 12001},
      {"utf16le accents", wide(accents, 2, false, false), 1200},
      {"utf32be accents", wide(accents, 4, true, false), 12001},
      {"utf16le mark", wide(shortText, 2, false, true), 101200},
      {"utf16be mark", wide(longText, 2, true, true), 101201},
      {"utf32le mark", wide(longText, 4, false, true), 112000},
      {"utf32be mark", wide(shortText, 4, true, true), 112001},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DetectEncodingOfBytes(c.bytes, true), c.id);
    WriteRaw(dir.File("f"), c.bytes);
    EXPECT_EQ(DetectFileEncoding(dir.File("f"), true), c.id);
  }
  // The colour list with its NULs still loads with every line.
  WriteRaw(dir.File("f"), listWithNuls);
  EXPECT_EQ(LoadTextFile(dir.File("f")).substr(0, 16), list.substr(0, 16));
}

// Wide text without a mark is wide in any script, though only Latin letters
// make a quarter of its bytes zero; NULs in 8-bit text, terminal logs with
// their control codes too, at odd or even places or in a row, leave it 8-bit. The whole file, the bytes and a 64 KiB prefix
// (what the only-text filter judges) agree, and wide text loads as written.
TEST(EncodingDetection, WideTextInEveryScriptAndStrayNuls) {
  TempDir dir;
  const std::string file = dir.File("f");
  for (const auto& c : TextSamples()) {
    SCOPED_TRACE(c.Name);
    WriteRaw(file, c.Bytes);
    EXPECT_EQ(DetectEncodingOfBytes(c.Bytes, false), c.ID);
    EXPECT_EQ(DetectFileEncoding(file, true), c.ID);
    EXPECT_EQ(DetectEncodingOfBytes(std::string_view(c.Bytes).substr(0, 64 * 1024), false), c.ID);
    EXPECT_EQ(IsBinaryFile(file), c.Binary);
    if (!c.UTF8.empty()) {
      EXPECT_EQ(LoadTextFile(file), c.UTF8);
    }
  }
}

// Wide text without a mark in the letter blocks of the living scripts of the
// Basic Multilingual Plane, whatever their high bytes (blanks for Bengali to
// Sinhala, digits for Hiragana and Katakana, controls for Thaana and Thai):
// short and long, in both byte orders, it reads as UTF-16 of its order, loads
// as written and is text to the binary test.
TEST(EncodingDetection, WideTextInEveryLetterBlock) {
  TempDir dir;
  const std::string file = dir.File("f");
  uint32_t seed = 20261216;
  for (const auto& block : ScriptBlocks()) {
    for (size_t length : {60, 2000}) {
      for (bool big : {false, true}) {
        const std::u32string text = ScriptText(block, length, big, ++seed);  // CR LF in the big-endian ones
        const std::string bytes = SampleWide(text, 2, big);
        const int32_t id = big ? 1201 : 1200;
        SCOPED_TRACE(std::string(block.Name) + (big ? " UTF-16BE " : " UTF-16LE ") + std::to_string(length));
        EXPECT_EQ(DetectEncodingOfBytes(bytes, false), id);
        EXPECT_FALSE(HasBinaryContent(DecodeTextBytes(bytes, DetectEncodingOfBytes(bytes, false))));
        WriteRaw(file, bytes);
        EXPECT_EQ(DetectFileEncoding(file, true), id);
        EXPECT_FALSE(IsBinaryFile(file));
        EXPECT_TRUE(LoadTextFile(file) == SampleUTF8(text)) << "loads otherwise";
      }
    }
  }
}

// Mark-less wide text as people write it, in every script of the table:
// as written, without any blank or line break (Chinese and Japanese
// paragraphs, kana only), a short piece, a long text, and with digits,
// signs and Latin words around it; in both byte orders of UTF-16 and
// UTF-32. Prints one row per form and order with what was found.
TEST(EncodingDetection, WrittenTextInEveryScriptAndForm) {
  struct Form {
    const char* name;
    std::u32string (*make)(const std::u32string&);
  };
  static std::u32string (*const noBlanks)(const std::u32string&) = [](const std::u32string& t) {
    std::u32string r;
    for (char32_t c : t)
      if (c != U' ' && c != U'\n' && c != U'\u3000') r += c;
    return r;
  };
  const Form forms[] = {
      {"as written", [](const std::u32string& t) { return t; }},
      {"no blank or line break", noBlanks},
      {"short (24 characters)", [](const std::u32string& t) { return t.substr(0, 24); }},
      {"long (4000 characters and more)",
       [](const std::u32string& t) {
         std::u32string r;
         while (r.size() < 4000) r += t;
         return r;
       }},
      {"digits, signs and Latin words",
       [](const std::u32string& t) { return U"[2026-12-16 09:30] v3.2: " + t + U"(README.md, 42%)\n"; }},
  };
  struct Order {
    const char* name;
    int unit;
    bool big;
    int32_t id;
  };
  const Order orders[] = {{"UTF-16LE", 2, false, 1200}, {"UTF-16BE", 2, true, 1201},
                          {"UTF-32LE", 4, false, 12000}, {"UTF-32BE", 4, true, 12001}};
  int failed = 0;
  for (const auto& f : forms)
    for (const auto& o : orders) {
      int right = 0, all = 0;
      std::string missed;
      for (const auto& w : WrittenTexts()) {
        const std::u32string text = f.make(w.Text);
        const std::string bytes = SampleWide(text, o.unit, o.big);
        const int32_t got = DetectEncodingOfBytes(bytes, false);
        ++all;
        if (got == o.id && !HasBinaryContent(DecodeTextBytes(bytes, got))) {
          ++right;
        } else {
          missed += std::string(" ") + w.Name + " (" + EncodingStdName(got, false, true) + ")";
          ++failed;
        }
      }
      std::printf("wide text, %-32s %-8s expected %-8s: %2d of %2d%s%s\n", f.name, o.name, o.name, right, all,
                  missed.empty() ? "" : ", missed:", missed.c_str());
    }
  EXPECT_EQ(failed, 0);
}

// Lists of names that end in NUL, as the -print0 tools write them: UTF-8
// names of two and four CJK characters (odd lengths, so the NULs fall at
// even and odd places) and of other scripts. They stay UTF-8, as do 8-bit
// texts with stray NULs (Latin-1 where they are no UTF-8).
TEST(EncodingDetection, NulSeparatedListsStayEightBit) {
  const std::u32string two[] = {U"東京", U"大阪", U"名古", U"札幌", U"福岡", U"神戸", U"京都", U"横浜",
                                U"仙台", U"広島", U"北京", U"上海", U"天津", U"重庆", U"西安"};
  const std::u32string four[] = {U"東京都庁", U"大阪城跡", U"名古屋駅", U"札幌時計", U"福岡空港",
                                 U"神戸港町", U"京都御所", U"横浜中華", U"北京大学", U"上海外滩"};
  struct Case {
    const char* name;
    std::string bytes;
    int32_t id;
  };
  std::vector<Case> cases;
  auto list = [](auto begin, auto end, const char* ext) {
    std::string out;
    for (auto it = begin; it != end; ++it) {
      out += "./" + SampleUTF8(*it) + ext;
      out.push_back('\0');
    }
    return out;
  };
  cases.push_back({"2-character names", list(std::begin(two), std::end(two), ""), 65001});
  cases.push_back({"4-character names", list(std::begin(four), std::end(four), ""), 65001});
  cases.push_back({"2-character names with extensions", list(std::begin(two), std::end(two), ".txt"), 65001});
  cases.push_back({"4-character names with extensions", list(std::begin(four), std::end(four), ".jpg"), 65001});
  // Without the "./": names alone, one character to four.
  for (size_t n = 1; n <= 4; ++n) {
    std::string out;
    for (const auto& w : four) {
      out += SampleUTF8(w.substr(0, n));
      out.push_back('\0');
    }
    cases.push_back({"bare names", out, 65001});
    std::string mixed;
    for (size_t k = 0; k < 10; ++k) {
      mixed += SampleUTF8((k & 1 ? two[k] : four[k]).substr(0, n));
      mixed.push_back('\0');
    }
    cases.push_back({"bare names of mixed length", mixed, 65001});
  }
  // Longer lists: names of two or of four characters drawn from common
  // ones, with and without the "./" of find.
  const std::u32string pool = U"東京大阪名古屋札幌福岡神戸京都横浜仙台広島北京上海天津重庆西安南京杭州成都武汉長崎熊本新潟金沢奈良山田中村小林佐藤鈴木高橋渡辺伊藤";
  uint32_t seed = 81;
  for (size_t count : {20, 60, 200, 600})
    for (size_t len : {2, 4})
      for (const char* form : {"", "./", "two words"}) {
        const bool twoWords = form[0] == 't';
        const std::string prefix = twoWords ? "" : form;
        std::string out;
        for (size_t k = 0; k < count; ++k) {
          std::u32string name;
          for (size_t c = 0; c < len; ++c) {
            seed = seed * 1103515245u + 12345u;
            name += pool[(seed >> 16) % pool.size()];
            if (twoWords && c + 1 == len / 2) name += U' ';
          }
          out += prefix + SampleUTF8(name);
          out.push_back('\0');
        }
        cases.push_back({"list of names", out, 65001});
      }
  for (const auto& w : WrittenTexts()) {
    std::string out;
    for (char32_t c : w.Text) {
      if (c == U' ' || c == U'\n') out.push_back('\0');
      else qeltext::AppendUTF8(out, c);
    }
    if (out.find_first_of(std::string("\x80\xFF", 2)) == std::string::npos) continue;
    cases.push_back({w.Name, out, 65001});
  }
  int failed = 0;
  for (const auto& c : cases) {
    const int32_t got = DetectEncodingOfBytes(c.bytes, false);
    if (got != c.id) {
      ++failed;
      ADD_FAILURE() << c.name << " (" << c.bytes.size() << " bytes): " << EncodingStdName(got, false, true);
    }
  }
  std::printf("NUL-separated UTF-8 lists expected UTF-8: %zu of %zu\n", cases.size() - failed, cases.size());
}

// 8-bit inputs the rules for wide text without blanks must leave alone:
// legacy text of two bytes a character, lines ended by CR LF or run
// together, whose pairs fall as a wide text's units; single-byte text with
// spaces between words; a table of one character a line; a list with a
// stray NUL; a 16-bit gradient. Each is 8-bit (or ASCII) as a whole and
// at every cut.
TEST(EncodingDetection, EightBitTextTheWideRulesLeaveAlone) {
  const std::string sjis("\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc\x96\xbc\x91\x4f\x82\xf0\x95\xcf\x8d\x58\x82\xb5\x82\xdc\x82\xb7");
  const std::string gb("\xce\xc4\xbc\xfe\xc3\xfb\xb3\xc6\xd2\xd1\xbe\xad\xb8\xfc\xb8\xc4\xcd\xea\xb3\xc9");
  const std::string big5("\xc0\xc9\xae\xd7\xa6\x57\xba\xd9\xa4\x77\xb8\x67\xc5\xdc\xa7\xf3\xa7\xb9\xa6\xa8");
  const std::string euckr("\xc6\xc4\xc0\xcf\xc0\xcc\xb8\xa7\xc0\xbb\xba\xaf\xb0\xe6\xc7\xd5\xb4\xcf\xb4\xd9");
  const std::string koi8("\xf0\xd2\xc9\xd7\xc5\xd4\x20\xcd\xc9\xd2\x2c\x20\xcb\xc1\xcb\x20\xc4\xc5\xcc\xc1\x20\xd3\xc5\xc7\xcf\xc4\xce\xd1");
  auto lines = [](const std::string& line, const char* end, int n) {
    std::string out;
    for (int k = 0; k < n; ++k) out += line + end;
    return out;
  };
  std::string table;  // a keymap: letter, tab, 8-bit letter, line end
  for (int k = 0; k < 40; ++k) table += std::string(1, char('A' + k % 26)) + "\t" + char(0xC0 + k) + "\n";
  std::string gradient = "P5\n40 30\n65535\n";  // 30 rows of 40 samples, one value a row
  for (int k = 0; k < 1200; ++k) {
    const int v = 0x3670 - k / 40 * 0x171;
    gradient += char(v >> 8);
    gradient += char(v & 0xFF);
  }
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"Shift_JIS, CR LF", lines(sjis, "\r\n", 3)},
      {"Shift_JIS, one line", lines(sjis, "", 3)},
      {"GB2312, CR LF", lines(gb, "\r\n", 3)},
      {"GB2312, one line", lines(gb, "", 3)},
      {"Big5, CR LF", lines(big5, "\r\n", 3)},
      {"Big5, one line", lines(big5, "", 3)},
      {"EUC-KR, CR LF", lines(euckr, "\r\n", 3)},
      {"EUC-KR, one line", lines(euckr, "", 3)},
      {"KOI8-R words, LF", lines(koi8, "\n", 3)},
      {"a table of one character a line", table},
      {"a list with a stray NUL", std::string("\0/etc/hostname\n/dev/zero\n/\n", 27)},
      {"words with unit separators", " a b # note\nc\x1f" "abc\x1f"},
      {"a 16-bit gradient", gradient},
  };
  for (const auto& c : cases) {
    const int32_t whole = DetectEncodingOfBytes(c.bytes, false);
    EXPECT_TRUE(whole == 0 || whole == 88591) << c.name << ": " << EncodingStdName(whole, false, true);
    for (size_t cut = 1; cut < c.bytes.size(); ++cut)
      if (qeltext::DetectInPieces(c.bytes, cut) != whole) {
        ADD_FAILURE() << c.name << ": another answer when cut at " << cut;
        break;
      }
  }
  // Found by fuzzing: the answer depended on where the input was cut.
  const std::string fuzzed("+/va8-+Z\x01Z\x10", 11);
  for (size_t cut = 1; cut < fuzzed.size(); ++cut)
    EXPECT_EQ(qeltext::DetectInPieces(fuzzed, cut), DetectEncodingOfBytes(fuzzed, false)) << cut;
}

// Short pieces of Chinese, Japanese and Korean text: in UTF-16 without a
// mark they are wide though their units fit a legacy form's pairs (kana's
// high byte is 0x30), repeat (a row of box-drawing or prolonged-sound
// signs) or are few; in a legacy encoding, cut inside their first or last
// character as a file's tail is, they are never wide. Each at every cut.
TEST(EncodingDetection, ShortWideTextAndCutLegacyText) {
  const std::string sjis("\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc\x96\xbc\x91\x4f\x82\xf0\x95\xcf\x8d\x58\x82\xb5\x82\xdc\x82\xb7");
  const std::string gb("\xce\xc4\xbc\xfe\xc3\xfb\xb3\xc6\xd2\xd1\xbe\xad\xb8\xfc\xb8\xc4\xcd\xea\xb3\xc9");
  const std::string big5("\xc0\xc9\xae\xd7\xa6\x57\xba\xd9\xa4\x77\xb8\x67\xc5\xdc\xa7\xf3\xa7\xb9\xa6\xa8");
  const std::string euckr("\xc6\xc4\xc0\xcf\xc0\xcc\xb8\xa7\xc0\xbb\xba\xaf\xb0\xe6\xc7\xd5\xb4\xcf\xb4\xd9");
  struct Case {
    const char* name;
    std::string bytes;
    int32_t want;  // 0: any 8-bit answer
  } cases[] = {
      {"a Chinese list of four lines, UTF-16LE", SampleWide(U"苹果\n香蕉\n橙子\n葡萄\n", 2, false), 1200},
      {"a line of twenty katakana, UTF-16LE", SampleWide(U"コンピューターソフトウェアエンジニアリング", 2, false), 1200},
      {"a line of twenty katakana, UTF-16BE", SampleWide(U"コンピューターソフトウェアエンジニアリング", 2, true), 1201},
      {"six hanzi, UTF-16BE", SampleWide(U"我们明天早上", 2, true), 1201},
      {"six Hangul syllables, UTF-16LE", SampleWide(U"한국어입니다", 2, false), 1200},
      {"a table's rule of box-drawing signs, UTF-16LE", SampleWide(U"价格表\n────────────────\n", 2, false), 1200},
      {"a row of prolonged-sound signs, UTF-16BE", SampleWide(U"ーーーーーーーーーーーー", 2, true), 1201},
      {"Shift_JIS from the middle of a character", sjis.substr(1) + "\r\n" + sjis, 0},
      {"Shift_JIS ending inside a character", sjis + sjis.substr(0, sjis.size() - 1), 0},
      {"GB2312 cut at both ends", gb.substr(1) + gb + gb.substr(0, 5), 0},
      {"Big5 cut at both ends", big5.substr(1) + big5.substr(0, 7), 0},
      {"EUC-KR cut at both ends", euckr.substr(1) + "\n" + euckr.substr(0, 9), 0},
  };
  for (const auto& c : cases) {
    const int32_t whole = DetectEncodingOfBytes(c.bytes, false);
    if (c.want != 0)
      EXPECT_EQ(whole, c.want) << c.name << ": " << EncodingStdName(whole, false, true);
    else
      EXPECT_TRUE(whole == 0 || whole == 88591) << c.name << ": " << EncodingStdName(whole, false, true);
    for (size_t cut = 1; cut < c.bytes.size(); ++cut)
      if (qeltext::DetectInPieces(c.bytes, cut) != whole) {
        ADD_FAILURE() << c.name << ": another answer when cut at " << cut;
        break;
      }
  }
}

// Inputs that are wide text and binary data at once: raw 16-bit samples of
// a quiet tone read as characters of one block. What the detector says is
// printed, not judged.
TEST(EncodingDetection, AmbiguousInputsAreNamed) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::vector<Case> cases;
  for (int amplitude : {200, 3000, 20000}) {
    std::string le;
    for (int i = 0; i < 4096; ++i) {
      const auto v = static_cast<int16_t>(amplitude * std::sin(i * 0.05));
      le.push_back(static_cast<char>(v & 0xFF));
      le.push_back(static_cast<char>((v >> 8) & 0xFF));
    }
    cases.push_back({amplitude == 200 ? "16-bit samples, quiet" : amplitude == 3000 ? "16-bit samples, middle"
                                                                                   : "16-bit samples, loud",
                     le});
  }
  cases.push_back({"kana whose UTF-16 bytes are all ASCII (\"あいうえお\")", SampleWide(U"あいうえお", 2, false)});
  cases.push_back({"two CJK characters", SampleWide(U"日本", 2, false)});
  cases.push_back({"twelve Chinese ideographs", SampleWide(U"我们明天早上八点在学校门口", 2, false)});
  for (const auto& c : cases)
    std::printf("ambiguous: %-48s -> %s\n", c.name,
                EncodingStdName(DetectEncodingOfBytes(c.bytes, false), false, true).c_str());
}

// Control codes of terminal output (colour codes, a bell, backspaces) with
// one or two stray NULs anywhere, in a row too, leave a log 8-bit: ASCII,
// Latin-1 or UTF-8 (Latin-1 when a NUL cuts a sequence), and binary.
TEST(EncodingDetection, TerminalLogWithNulsAnywhereStaysEightBit) {
  const std::string colours = "\x1b[1;31mFehler:\x1b[0m Datei \x1b[4mdaten.bin\x1b[0m nicht gefunden";
  struct Case {
    const char* name;
    std::string text;
    int32_t id;
  } cases[] = {
      {"ASCII", colours + "\n\x1b]0;anna@host: ~\x07Downloading |\b/\b-\b\\\b| 42%\n", 0},
      {"Latin-1", colours + ", Gr\xFC\xDF" "e aus K\xF6ln.\n", 88591},
      {"UTF-8", colours + SampleUTF8(U", Grüße aus Köln.\n"), 65001},
  };
  // Inserts a NUL before index at; whether that cuts a UTF-8 sequence.
  auto insertNul = [](std::string& s, size_t at) {
    const bool cut = at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80;
    s.insert(at, 1, '\0');
    return cut;
  };
  TempDir dir;
  const std::string file = dir.File("log");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t p = 0; p <= c.text.size(); ++p) {
      std::string one = c.text;
      const int32_t want = insertNul(one, p) ? 88591 : c.id;
      EXPECT_EQ(DetectEncodingOfBytes(one, false), want) << "NUL at " << p;
      fs::remove(file);  // a new file: one cut back and rewritten is flushed to disk each time
      WriteRaw(file, one);
      EXPECT_TRUE(IsBinaryFile(file)) << "NUL at " << p;
      for (size_t q = p; q <= one.size(); ++q) {
        std::string two = one;
        const int32_t want2 = insertNul(two, q) ? 88591 : want;
        EXPECT_EQ(DetectEncodingOfBytes(two, false), want2) << "NULs at " << p << " and " << q;
      }
    }
  }
}

// Some terminal descriptions end a colour reset with SI (shift in), and draw
// lines between SO and SI: short logs holding them and one to three stray
// NULs anywhere stay 8-bit, and binary. Seeded, so every run judges the same
// logs.
TEST(EncodingDetection, ShortTerminalLogsWithShiftInStayEightBit) {
  std::mt19937 gen(20261216);
  const char* const words[] = {"error:", "warning:", "[  OK  ]", "Started", "cannot", "open", "'data.bin'", "done",
                               "make", "-j4", "anna@host:~$", "42%", "of", "user", "build", "failed", "in", "3.2s"};
  const char* const colours[] = {"\x1b[1;31m", "\x1b[32m", "\x1b[1m", "\x1b[4m", "\x1b[0;33m"};
  const char* const resets[] = {"\x1b[m\x0f", "\x1b[0m\x0f"};
  auto pick = [&gen](const auto& list) { return std::string(list[gen() % std::size(list)]); };
  TempDir dir;
  const std::string file = dir.File("log");
  int wrong = 0;
  for (int r = 0; r < 4000; ++r) {
    const size_t length = 16 + gen() % 180;
    std::string log;
    while (log.size() < length) {
      switch (gen() % 5) {
        case 0: log += pick(colours) + pick(words) + pick(resets) + " "; break;
        case 1: log += "\n"; break;
        case 2: log += "\x0elqqqqk\x0f "; break;
        default: log += pick(words) + " "; break;
      }
    }
    log.resize(std::min<size_t>(log.size(), 196));
    for (int n = 1 + static_cast<int>(gen() % 3); n > 0; --n) log.insert(gen() % (log.size() + 1), 1, '\0');
    const int32_t id = DetectEncodingOfBytes(log, false);
    fs::remove(file);
    WriteRaw(file, log);
    const bool binary = IsBinaryFile(file);
    if ((id != 0 || !binary) && ++wrong <= 5) {
      std::string shown;
      for (unsigned char c : log) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
        shown += c >= 32 && c < 127 ? std::string(1, static_cast<char>(c)) : std::string(hex);
      }
      ADD_FAILURE() << "read as " << id << (binary ? "" : ", called text") << ": " << shown;
    }
  }
  EXPECT_EQ(wrong, 0) << "of 4000 logs";
}

// Random bytes read as wide text only by rare chance, short buffers too: a
// reading needs a wide blank or line end, which 8-bit data and noise seldom
// form. Seeded, so the counts are the same on every run.
TEST(EncodingDetection, RandomBytesAreSeldomWideText) {
  std::mt19937 gen(20261215);
  TempDir dir;
  const std::string file = dir.File("noise");
  constexpr int kRuns = 2000;
  for (size_t size : {32, 40, 48, 56, 64, 128, 256, 512, 1024}) {
    int wide = 0, calledText = 0, binary = 0;
    for (int r = 0; r < kRuns; ++r) {
      std::string bytes(size, '\0');
      for (char& b : bytes) b = static_cast<char>(gen() & 0xFF);
      const int32_t id = DetectEncodingOfBytes(bytes, false);
      if (id == 1200 || id == 1201 || id == 12000 || id == 12001) ++wide;
      // A control character makes such bytes binary unless read as wide text.
      if (!std::any_of(bytes.begin(), bytes.end(), [](char b) {
            const auto u = static_cast<unsigned char>(b);
            return u < 32 && !(u >= 9 && u <= 13) && u != 21 && u != 26;
          }))
        continue;
      ++binary;
      fs::remove(file);
      WriteRaw(file, bytes);
      if (!IsBinaryFile(file)) ++calledText;
    }
    // At most one buffer in 200 at each size.
    EXPECT_LE(wide * 200, kRuns) << size << " bytes: " << wide << " wide";
    EXPECT_LE(calledText * 200, binary) << size << " bytes: " << calledText << " of " << binary << " called text";
  }
}

TEST(EncodingDetection, MissingFileOrFolderGivesZero) {
  TempDir dir;
  int32_t id = -1;
  bool bom = true;
  EXPECT_TRUE(DetectFileEncodingAndBOM(dir.File("nope"), id, bom));
  EXPECT_EQ(id, 0);
  EXPECT_FALSE(bom);
  EXPECT_EQ(DetectFileEncoding(dir.Path(), true), 0);
}

// The file is read in chunks: sequences split across chunk borders and
// evidence far into the file must count.
TEST(EncodingDetection, LargeFilesAcrossChunks) {
  TempDir dir;
  const std::string file = dir.File("big");
  std::string text(65535, 'x');
  text += "\xC3\xA9";  // straddles the first 64 KiB border
  text += std::string(200000, 'y');
  WriteRaw(file, text);
  EXPECT_EQ(DetectFileEncoding(file, false), 65001);
  WriteRaw(file, text + "\xE9");
  EXPECT_EQ(DetectFileEncoding(file, false), 88591);
  WriteRaw(file, std::string(300000, 'z') + "\xC3");
  EXPECT_EQ(DetectFileEncoding(file, false), 88591);
  // Zero bytes far into an all-ASCII file still decide.
  WriteRaw(file, AsciiAsUTF16LE(std::string(150000, 'q')));
  EXPECT_EQ(DetectFileEncoding(file, false), 1200);
}

TEST(EncodingDetection, FixtureFiles) {
  const std::string d = std::string(TINTLET_TEST_DATA) + "/textfiles/";
  EXPECT_EQ(DetectFileEncoding(d + "utf8-bom.txt", true), 165001);
  EXPECT_EQ(DetectFileEncoding(d + "utf16le-nobom.txt", true), 1200);
  EXPECT_EQ(DetectFileEncoding(d + "latin1.txt", true), 88591);
  EXPECT_EQ(LoadTextFile(d + "utf8-bom.txt"), "Grüße, 色\n");
  EXPECT_EQ(LoadTextFile(d + "utf16le-nobom.txt"), "Grüße\r\n");
  EXPECT_EQ(LoadTextFile(d + "latin1.txt"), "Café crème\n");
}

// ------------------------------------------------------------------ decoding

TEST(TextDecoding, ByID) {
  const std::string utf8Marked = B({0xEF, 0xBB, 0xBF, 'a'});
  struct Case {
    const char* name;
    std::string bytes;
    int32_t id;
    std::string text;
  } cases[] = {
      {"utf16le odd byte dropped", B({0xFF, 0xFE, 0x41, 0x00, 0x42}), 1200, "A"},
      {"utf16le mark only", B({0xFF, 0xFE}), 1200, ""},
      {"utf16le pair joined", B({0x3D, 0xD8, 0x00, 0xDE, 'a', 0}), 1200, "\xF0\x9F\x98\x80" "a"},
      {"utf16le lone surrogate", B({0x3D, 0xD8, 'a', 0}), 1200, "?a"},
      {"utf16le nul unit kept", B({'a', 0, 0, 0, 'b', 0}), 1200, std::string("a\0b", 3)},
      {"utf16be", B({0xFE, 0xFF, 0x00, 0xE9, 0x20, 0xAC}), 1201, "é€"},
      {"utf16be without mark", B({0x00, 0x41}), 1201, "A"},
      {"utf32le mark and one char", B({0xFF, 0xFE, 0, 0, 0x00, 0xF6, 0x01, 0x00}), 12000, "\xF0\x9F\x98\x80"},
      {"utf32le out of range", B({0x00, 0x00, 0x11, 0x00}), 12000, "?"},
      {"utf32le surrogate", B({0x00, 0xD8, 0x00, 0x00}), 12000, "?"},
      {"utf32le trailing bytes dropped", B({'a', 0, 0, 0, 'b', 0}), 12000, "a"},
      {"utf32be", B({0, 0, 0xFE, 0xFF, 0, 0, 0, 'z'}), 12001, "z"},
      {"utf7 exact mark skipped", "+/v8-abc", 65000, "abc"},
      {"utf7 other mark form kept", "+/v8 x", 65000, "\xEF\xBB\xBF x"},
      {"utf7 ansi", "Hi Mom -+Jjo--!", 64999, "Hi Mom -☺-!"},
      {"utf7 surrogate pair joined", "+2D3eAA-", 65000, "\xF0\x9F\x98\x80"},
      {"utf8 mark skipped", utf8Marked, 65001, "a"},
      {"utf8 bom id", utf8Marked, 65002, "a"},
      {"utf8 through latin-1 shows the mark", utf8Marked, 88591, "ï»¿a"},
      {"ascii id reads latin-1", B({'a', 0xE9}), 0, "aé"},
      {"latin-2", B({0xB1, 0xEA}), 88592, "ąę"},
      {"cp1250", B({0x8A, 0xB9, 0x9F}), 1250, "Šąź"},
      {"cp1251", B({0xC0, 0xFF, 0xB9}), 1251, "Ая№"},
      {"cp1252", B({0x80, 0x9F, 0xE9}), 1252, "€Ÿé"},
      {"cp1252 undefined bytes keep their value", B({0x81, 0x8D}), 1252, "\xC2\x81\xC2\x8D"},
      {"cp1253", B({0xC1, 0xF9, 0xA2}), 1253, "Αω\xCE\x86"},
      {"gb18030 passes the bytes", B({0x84, 0x31, 0x95, 0x33, 0xC4}), 54936, B({0x84, 0x31, 0x95, 0x33, 0xC4})},
      {"utf1 passes the bytes", B({0xF7, 0x64, 0x4C, 'a'}), 100, B({0xF7, 0x64, 0x4C, 'a'})},
      {"auto passes the bytes", utf8Marked, 2, utf8Marked},
      {"keep passes the bytes", utf8Marked, 3, utf8Marked},
      {"binary passes the bytes", utf8Marked, 5, utf8Marked},
      {"unknown id passes the bytes", utf8Marked, -77, utf8Marked},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeTextBytes(c.bytes, c.id), c.text);
    WriteRaw(dir.File("f"), c.bytes);
    EXPECT_EQ(LoadTextFileAs(dir.File("f"), c.id), c.text);
  }
}

// Files are decoded piece by piece: units, surrogate pairs and UTF-7 runs
// split between pieces must come out as from the whole buffer.
TEST(TextDecoding, PieceBordersDoNotMatter) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "a\xF0\x9F\x98\x80\xC3\xA9+\xE2\x82\xAC-";
  TempDir dir;
  for (int32_t id : {1200, 1201, 12000, 12001, 64999, 65000, 65001, 88591, 88592, 1250, 1251, 1252, 1253, 54936}) {
    SCOPED_TRACE(id);
    const std::string bytes = EncodeTextBytes(text, id, true) + "\x01";  // odd tail
    const std::string whole = DecodeTextBytes(bytes, id);
    for (size_t piece : {1, 2, 3, 5, 7, 64})
      ASSERT_EQ(qeltext::DecodeInPieces(bytes, id, piece), whole) << "piece " << piece;
    // Large enough for several read chunks.
    std::string big;
    while (big.size() < 300000) big += bytes.substr(0, bytes.size() - 1);
    WriteRaw(dir.File("big"), big);
    ASSERT_EQ(LoadTextFileAs(dir.File("big"), id), DecodeTextBytes(big, id));
  }
}

TEST(TextDecoding, MissingFileIsEmpty) {
  TempDir dir;
  EXPECT_EQ(LoadTextFile(dir.File("none")), "");
  EXPECT_EQ(LoadTextFileAs(dir.File("none"), 1200), "");
  EXPECT_EQ(LoadTextFile(dir.Path()), "");
  EXPECT_FALSE(IsBinaryFile(dir.File("none")));
}

// ------------------------------------------------------------------ encoding

TEST(TextEncoding, ByID) {
  const std::string nul("a\0b", 3);
  struct Case {
    const char* name;
    std::string text;
    int32_t id;
    bool bom;
    std::string bytes;
  } cases[] = {
      {"ascii: one ? per utf-8 byte", "é", 0, true, "??"},
      {"ascii: emoji", "a\xF0\x9F\x98\x80", 0, false, "a????"},
      {"ascii: malformed byte", "a\xFFz", 0, false, "a?z"},
      {"utf16le", "A€", 1200, true, B({0xFF, 0xFE, 'A', 0, 0xAC, 0x20})},
      {"utf16be pair", "\xF0\x9F\x98\x80", 1201, false, B({0xD8, 0x3D, 0xDE, 0x00})},
      {"utf16le keeps nul", nul, 1200, false, B({'a', 0, 0, 0, 'b', 0})},
      {"cp1252", "é€", 1252, true, B({0xE9, 0x80})},
      {"cp1251 drops é", "aéb", 1251, false, "ab"},
      {"cp1250 drops emoji", "\xF0\x9F\x98\x80x", 1250, false, "x"},
      {"cp1253", "Αω", 1253, false, B({0xC1, 0xF9})},
      // code points that only stand for undefined bytes are lacking too
      {"cp1252 leaves out undefined bytes", "a\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D" "b", 1252, false, "ab"},
      {"cp1250 leaves out undefined 0x98", "\xC2\x98\xC2\x99", 1250, false, ""},
      {"cp1251 leaves out undefined 0x98", "\xC2\x98\xD0\x90", 1251, false, B({0xC0})},
      {"cp1253 leaves out undefined ª Ò ÿ", "ªÒÿ£", 1253, false, B({0xA3})},
      {"latin-2 é", "é", 88592, false, B({0xE9})},
      {"latin-1 cyrillic", "Я", 88591, false, "?"},
      {"latin-1 emoji: ? per utf-16 unit", "\xF0\x9F\x98\x80", 88591, false, "??"},
      {"latin-2 lacks ñ", "ñą", 88592, false, B({'?', 0xB1})},
      {"utf32le stops not at nul", nul, 12000, true,
       B({0xFF, 0xFE, 0, 0, 'a', 0, 0, 0, 0, 0, 0, 0, 'b', 0, 0, 0})},
      {"utf32be", "\xF0\x9F\x98\x80", 12001, true, B({0, 0, 0xFE, 0xFF, 0, 0x01, 0xF6, 0x00})},
      {"utf32 invalid byte is its own value", "\xE9", 12000, false, B({0xE9, 0, 0, 0})},
      {"utf7: emoji replaced", "\xF0\x9F\x98\x80", 65000, false, "?"},
      {"utf7: U+10000 itself kept", "\xF0\x90\x80\x80", 65000, false, "+2ADcAA"},
      {"utf7 ansi: emoji as pair", "\xF0\x9F\x98\x80", 64999, true, "+2D3eAA"},
      {"utf7 mark before base64 char", "a", 65000, true, "+/v8-a"},
      {"utf7 mark before other direct char", ".", 65000, true, "+/v8."},
      {"utf7 mark merged into run", "é", 65000, true, "+/v8A6Q"},
      {"utf7 no mark without WriteBOM", "a", 65000, false, "a"},
      {"utf8 mark", "a", 65001, true, "\xEF\xBB\xBF" "a"},
      {"utf8 bom id without WriteBOM", "a", 65002, false, "a"},
      {"empty text with mark", "", 1200, true, B({0xFF, 0xFE})},
      {"no mark for single-byte pages", "a", 1252, true, "a"},
      {"unknown id writes the bytes", "\xFF\xFE", 54936, true, "\xFF\xFE"},
  };
  for (const auto& c : cases) EXPECT_EQ(EncodeTextBytes(c.text, c.id, c.bom), c.bytes) << c.name;
}

// Every byte a page defines loads and saves back unchanged; the bytes a
// Windows page leaves undefined load, but are never written.
TEST(TextEncoding, SingleBytePagesRoundTripEveryDefinedByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::pair<int32_t, std::vector<int>> pages[] = {
      {88591, {}},
      {88592, {}},
      {1250, {0x81, 0x83, 0x88, 0x90, 0x98}},
      {1251, {0x98}},
      {1252, {0x81, 0x8D, 0x8F, 0x90, 0x9D}},
      {1253, {0x81, 0x88, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x98, 0x9A, 0x9C, 0x9D, 0x9E, 0x9F, 0xAA, 0xD2, 0xFF}},
  };
  for (const auto& [id, undefined] : pages) {
    SCOPED_TRACE(id);
    std::string defined;
    for (int b = 0; b < 256; ++b)
      if (std::find(undefined.begin(), undefined.end(), b) == undefined.end()) defined.push_back(static_cast<char>(b));
    const std::string text = DecodeTextBytes(all, id);
    EXPECT_EQ(EncodeTextBytes(text, id, false), defined);
    TempDir dir;
    ASSERT_TRUE(SaveTextFile(text, dir.File("page.txt"), id, false, false));
    EXPECT_EQ(ReadFile(dir.File("page.txt")), defined);
  }
}

// Every ID that can hold the text gives it back after a save and a load.
TEST(TextFiles, SaveLoadRoundTripPerID) {
  static const char raw[] = "Zeile 1\r\nGrüße \xE2\x82\xAC\n\0nul\n\xF0\x9F\x98\x80";
  const std::string text(raw, sizeof raw - 1);
  TempDir dir;
  for (int32_t id : {1200, 1201, 12000, 12001, 64999, 65001, 65002}) {
    for (bool bom : {false, true}) {
      SCOPED_TRACE(testing::Message() << id << " bom " << bom);
      const std::string file = dir.File("rt.txt");
      ASSERT_TRUE(SaveTextFile(text, file, id, bom, false));
      EXPECT_EQ(LoadTextFileAs(file, id), text);
      if (id != 64999 && (bom || id == 65001 || id == 65002)) {
        EXPECT_EQ(LoadTextFile(file), text);
      }
    }
  }
  const std::pair<int32_t, std::string> pages[] = {
      {0, "plain\tASCII"},     {88591, "Café\nnaïve"},  {88592, "Žluťoučký kůň"}, {1250, "Łódź, Šibenik"},
      {1251, "Привет, мир №1"}, {1252, "“Œuvre” – 5 €"}, {1253, "Καλημέρα"},
  };
  for (const auto& [id, page] : pages) {
    ASSERT_TRUE(SaveTextFile(page, dir.File("l.txt"), id, true, false));
    EXPECT_EQ(LoadTextFileAs(dir.File("l.txt"), id), page) << id;
  }
}

// Large texts are converted and written in slices; characters on the slice
// borders must not be split.
TEST(TextFiles, LargeTextsSaveLikeTheWholeConversion) {
  std::string text;
  while (text.size() < 2500000) text += "ab€\xF0\x9F\x98\x80é\xFF";
  TempDir dir;
  for (int32_t id : {0, 1200, 1201, 12000, 12001, 1252, 88591, 88592, 65000, 65001, 54936}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(SaveTextFile(text, dir.File("big"), id, true, false));
    EXPECT_TRUE(ReadRaw(dir.File("big")) == EncodeTextBytes(text, id, true));
  }
}

TEST(TextFiles, Utf7MarkAfterLoad) {
  TempDir dir;
  // Only the hyphen form of the mark is skipped on loading.
  ASSERT_TRUE(SaveTextFile("abc", dir.File("a"), 65000, true, false));
  EXPECT_EQ(LoadTextFileAs(dir.File("a"), 65000), "abc");
  ASSERT_TRUE(SaveTextFile(" abc", dir.File("b"), 65000, true, false));
  EXPECT_EQ(LoadTextFileAs(dir.File("b"), 65000), "\xEF\xBB\xBF abc");
}

// ------------------------------------------------------------------ saving

TEST(TextFileSaving, CreatesFoldersAndReplaces) {
  TempDir dir;
  const std::string file = dir.File("a/b/c/list.txt");
  ASSERT_TRUE(SaveTextFile("first", file, 65001, false, false));
  ASSERT_TRUE(SaveTextFile("second", file, 65001, false, false));
  EXPECT_EQ(ReadRaw(file), "second");
  EXPECT_EQ(CountEntries(dir.File("a/b/c")), 1u);  // no temporary files left behind
}

TEST(TextFileSaving, KeepsPermissionsAndWritesThroughLinks) {
  TempDir dir;
  const std::string file = dir.File("conf.txt");
  WriteRaw(file, "old");
  ::chmod(file.c_str(), 0640);
  fs::create_symlink(file, dir.File("link.txt"));
  ASSERT_TRUE(SaveTextFile("new", dir.File("link.txt"), 65001, false, false));
  EXPECT_TRUE(fs::is_symlink(dir.File("link.txt")));
  EXPECT_EQ(ReadRaw(file), "new");
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(TextFileSaving, Append) {
  TempDir dir;
  const std::string file = dir.File("log.txt");
  ASSERT_TRUE(SaveTextFile("a", file, 1200, true, true));  // new file: mark written
  ASSERT_TRUE(SaveTextFile("b", file, 1200, true, true));  // non-empty: no mark in the middle
  EXPECT_EQ(ReadRaw(file), B({0xFF, 0xFE, 'a', 0, 'b', 0}));
  EXPECT_EQ(LoadTextFile(file), "ab");
}

TEST(TextFileSaving, FailuresReturnFalse) {
  TempDir dir;
  WriteRaw(dir.File("plainfile"), "x");
  fs::create_directory(dir.File("folder"));
  const std::string cases[] = {
      "",
      dir.File("plainfile/child.txt"),       // a file where a folder should be
      dir.File("plainfile/sub/child.txt"),   // ... also deeper down
      dir.File("folder"),                    // a folder is no file
      "/proc/self/tintlet-cannot-create.txt",
      "/dev/null",                           // never replace a device
  };
  for (const auto& name : cases) EXPECT_FALSE(SaveTextFile("text", name, 65001, false, false)) << name;
  EXPECT_EQ(ReadRaw(dir.File("plainfile")), "x");
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// A write that fails part-way (the file-size limit makes write() fail even for
// root) leaves the old file as it was, for replacing and for appending.
TEST(TextFileSaving, FailedWriteKeepsOldFile) {
  TempDir dir;
  const std::string file = dir.File("keep.txt");
  const std::string old(3000, 'o');
  WriteRaw(file, old);
  const std::string big(20000, 'n');

  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit lim = saved;
  lim.rlim_cur = 8192;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lim), 0);
  const bool replaced = SaveTextFile(big, file, 65001, false, false);
  const bool appended = SaveTextFile(big, file, 65001, false, true);
  const bool utf32 = SaveTextFile("abc", file, 12000, true, false);  // small: fits
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(replaced);
  EXPECT_FALSE(appended);
  EXPECT_TRUE(utf32);
  EXPECT_EQ(LoadTextFileAs(file, 12000), "abc");
  EXPECT_EQ(CountEntries(dir.Path()), 1u);
}

TEST(TextFileSaving, FailedAppendIsCutBack) {
  TempDir dir;
  const std::string file = dir.File("keep.txt");
  WriteRaw(file, std::string(3000, 'o'));
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit lim = saved;
  lim.rlim_cur = 4096;  // the first part of the append fits, the rest fails
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lim), 0);
  const bool ok = SaveTextFile(std::string(5000, 'n'), file, 65001, false, true);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(ok);
  EXPECT_EQ(ReadRaw(file), std::string(3000, 'o'));
}

TEST(TextFileSaving, ReadOnlyFolder) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  TempDir dir;
  fs::create_directory(dir.File("ro"));
  WriteRaw(dir.File("ro/f.txt"), "old");
  fs::permissions(dir.File("ro"), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(SaveTextFile("new", dir.File("ro/f.txt"), 65001, false, false));
  fs::permissions(dir.File("ro"), fs::perms::owner_all);
  EXPECT_EQ(ReadRaw(dir.File("ro/f.txt")), "old");
}

// ------------------------------------------------------------------ hostile files

TEST(TextFileReading, NonRegularFilesAreRefusedWithoutBlocking) {
  TempDir dir;
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& name : {fifo, std::string("/dev/zero")}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(LoadTextFile(name), ETextFileError);
    EXPECT_THROW(LoadTextFileAs(name, 65001), ETextFileError);
    EXPECT_THROW(DetectFileEncoding(name, true), ETextFileError);
    EXPECT_THROW(IsBinaryFile(name), ETextFileError);
  }
}

TEST(TextFileReading, OversizedFileIsRefusedBeforeReading) {
  TempDir dir;
  const std::string file = dir.File("sparse");
  {
    std::ofstream f(file);
  }
  fs::resize_file(file, static_cast<uintmax_t>(kMaxTextFileSize) + 1);  // sparse, costs no disk
  EXPECT_THROW(LoadTextFile(file), ETextFileTooLarge);
  EXPECT_THROW(LoadTextFileAs(file, 1252), ETextFileTooLarge);
}

TEST(TextFileReading, IsBinaryFile) {
  struct Case {
    const char* name;
    std::string bytes;
    bool binary;
  } cases[] = {
      {"empty", "", false},
      {"text with allowed controls", "a\tb\r\nc\v\f\x15\x1A", false},
      {"nul byte", std::string("ab\0c", 4), true},
      {"escape", "a\x1B[0m", true},
      {"utf16 text", "\xFF\xFE" + AsciiAsUTF16LE("line\r\n"), false},
      {"utf16 nul unit", B({0xFF, 0xFE, 'a', 0, 0, 0}), true},
      {"utf16 odd last byte", B({0xFF, 0xFE, 'a', 0, 0x01}), false},
      {"utf32 text", B({0xFF, 0xFE, 0, 0, 'a', 0, 0, 0, 0x0A, 0, 0, 0}), false},
      {"utf32 invalid unit reads as ?", B({0xFF, 0xFE, 0, 0, 0x01, 0, 0, 0x01}), false},
      {"utf7 hidden control", "+/v8-a+AAE-", true},
      {"utf7 text", "+/v8-a+AOk-", false},
      {"latin-1 high bytes", "caf\xE9 \x85 \x9F", false},
      {"binary far into the file", std::string(200000, 'a') + '\x01', true},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteRaw(dir.File("f"), c.bytes);
    EXPECT_EQ(IsBinaryFile(dir.File("f")), c.binary);
  }
}

TEST(TextFileReading, ConcurrentReaders) {
  TempDir dir;
  const std::string text = "Grüße € \xF0\x9F\x98\x80\n";
  const int32_t ids[] = {1200, 1201, 12000, 65000, 65001, 1252, 1253, 88592};
  for (int32_t id : ids) ASSERT_TRUE(SaveTextFile(text, dir.File(std::to_string(id)), id, true, false));
  std::vector<std::thread> threads;
  std::atomic<int> bad{0};
  for (int32_t id : ids) {
    threads.emplace_back([&, id] {
      const std::string file = dir.File(std::to_string(id));
      const std::string expected = DecodeTextBytes(ReadRaw(file), id);
      for (int k = 0; k < 200; ++k)
        if (LoadTextFileAs(file, id) != expected || IsBinaryFile(file)) ++bad;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(bad.load(), 0);
}

// ------------------------------------------------------------------ line breaks

TEST(LineBreaks, Detect) {
  struct Case {
    std::string text;
    int32_t id;
  } cases[] = {
      {"a\tb", 0},
      {"", 0},
      {"a\rb\r\nc", 1310},  // priority, not position
      {"a\rb\nc", 10},
      {"a\rb", 13},
      {"a\x15" "b\fc", 21},
      {"a\f", 12},
      {"a\v\xC2\x85", 85},
      {"\xE2\x80\xA9", 2029},
      {"\xE2\x80\xA8\xE2\x80\xA9", 2028},
      {"a\vb", 11},
  };
  for (const auto& c : cases) EXPECT_EQ(DetectLineBreak(c.text), c.id) << testing::PrintToString(c.text);
  EXPECT_EQ(DetectLineBreakString("x\r\ny"), "\r\n");
  EXPECT_EQ(DetectLineBreakString("xy"), "\n");
}

TEST(LineBreaks, StringsAndNames) {
  EXPECT_EQ(LineBreakString(0), "\n");
  EXPECT_EQ(LineBreakString(3), "\n");
  EXPECT_EQ(LineBreakString(121), "\n");
  EXPECT_EQ(LineBreakString(-1), "\n");
  EXPECT_EQ(LineBreakString(7), "");
  EXPECT_EQ(LineBreakString(130), "");
  EXPECT_EQ(LineBreakString(2028), "\xE2\x80\xA8");
  EXPECT_EQ(LineBreakString(21), "\x15");
  EXPECT_EQ(LineBreakDisplayName(0, false), "UNKOWN");
  EXPECT_EQ(LineBreakDisplayName(110, true), "Unknown");
  EXPECT_EQ(LineBreakDisplayName(7, false), "NO LINEBREAK");
  EXPECT_EQ(LineBreakDisplayName(3, true), "System");
  EXPECT_EQ(LineBreakDisplayName(1310, false), "CRLF - Windows, DOS, OS/2, CP/M, TOS (U+000D + U+000A)");
  EXPECT_EQ(LineBreakDisplayName(21, true), "NL - AIX OS, IBM Mainframe Systems, OS/390 (U+0015)");
}

TEST(LineBreaks, FromKeyName) {
  struct Case {
    const char* key;
    int32_t id;
  } cases[] = {
      {" CRLF ", 1310}, {"lf", 10},         {"Auto", 1},     {"autodetect", 1}, {"nel", 85},
      {"ls", 2028},     {"ps", 2029},       {"vt", 11},      {"tab", 9},        {"binary", 4},
      {"nochar", 3},    {"customstr-", 3},  {"", 3},         {"\tKEEP\n", 2},   {"nl", 21},
      {"\xE2\x84\xAA" "eep", 2},  // KELVIN SIGN lower-cases to k
  };
  for (const auto& c : cases) EXPECT_EQ(LineBreakFromKeyName(c.key), c.id) << c.key;
}

TEST(LineBreaks, SplitAndCount) {
  TStrArray arr = {"x", "y"};
  EXPECT_EQ(SplitLines(arr, "one\ntwo"), 4);
  EXPECT_EQ(arr, (TStrArray{"x", "y", "one", "two"}));

  arr.clear();
  EXPECT_EQ(SplitLines(arr, "a\r\nb\nc\r\n"), 3);
  EXPECT_EQ(arr, (TStrArray{"a", "b\nc", ""}));

  arr.clear();
  EXPECT_EQ(SplitLines(arr, "no break"), 1);
  EXPECT_EQ(arr, (TStrArray{"no break"}));

  arr = {"x"};
  EXPECT_EQ(SplitLines(arr, ""), 1);  // an empty text adds one empty line and gives its index
  EXPECT_EQ(arr, (TStrArray{"x", ""}));

  const std::string two = "a\r\nb\r\n";
  EXPECT_EQ(CountLineBreaks(two, 1310), 2);
  EXPECT_EQ(CountLineBreaks(two, 10), 2);
  EXPECT_EQ(CountLineBreaks(two, 13), 2);
  EXPECT_EQ(CountLineBreaks(two, 7), 0);
  EXPECT_EQ(CountLineBreaks("\n\n\n", 0), 3);
}

TEST(LineBreaks, Lists) {
  TIntArray list = {1};
  GetLineBreakList(list, false);
  EXPECT_EQ(list, (TIntArray{10, 1310, 13}));
  GetLineBreakList(list, true);
  EXPECT_EQ(list, (TIntArray{10, 1310, 13, 21, 12, 85, 2028, 2029, 11}));

  TLineBreakParamArray p(3);
  FillLineBreakParamArray(p, false, false, false, true, false, false, false, false, false, false, false, false);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].ID, 10);
  EXPECT_EQ(p[0].Key, "lf");
  EXPECT_EQ(p[0].Caption, "LF - Unix, Linux, macOS, Mac OS X, AmigaOS, BSD (U+000A)");
  EXPECT_EQ(p[1].Key, "crlf");
  EXPECT_EQ(p[2].Caption, "CR - Classic Mac OS, Apple II, Commodore (U+000D)");

  FillLineBreakParamArray(p, false, false, false, false, false, false, true, false, true, false, false, false);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].ID, 110);
  EXPECT_EQ(p[1].ID, 120);
  EXPECT_EQ(p[1].Caption, "Code Point(s)");
  EXPECT_TRUE(p[1].NeedsValue);

  FillLineBreakParamArray(p, true, true, true, true, true, true, true, true, true, true, true, true);
  std::vector<int32_t> ids;
  for (const auto& e : p) ids.push_back(e.ID);
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3, 10, 1310, 13, 21, 12, 85, 2028, 2029, 11, 9, 110, 120, 111, 121, 130, 7}));
  EXPECT_EQ(p[0].Caption, "AUTO");
  EXPECT_EQ(p[18].Key, "nochar");
  EXPECT_FALSE(p[18].NeedsValue);
}

TEST(CSVParams, AllGroupsInOrder) {
  TCSVParamArray p;
  FillCSVParamArray(p, true, true, true, true, true, true, true, true, true, true, true);
  std::vector<int32_t> ids;
  for (const auto& e : p) ids.push_back(e.ID);
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 10, 11, 12, 13, 14, 15, 16, 21, 20, 30, 32, 31, 33, 40, 17}));
  EXPECT_EQ(p[0].Caption, "Auto Detect");
  EXPECT_EQ(p[2].Caption, "System");
  EXPECT_EQ(p[8].Separator, "\t");
  EXPECT_EQ(p[9].Separator, "\"");
  EXPECT_EQ(p[9].Key, "dquote");
  EXPECT_EQ(p[10].Separator, "'");
  EXPECT_TRUE(p[15].NeedsValue);
  EXPECT_EQ(p[15].Caption, "Fixed Field Length");
  EXPECT_EQ(p[16].Caption, "No Char");

  FillCSVParamArray(p, false, false, false, false, true, false, false, false, false, false, false);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].ID, 21);
}

// ------------------------------------------------------------------ UTF-7

TEST(UTF7, RfcExamplesAndEdges) {
  struct Case {
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {u"Hi Mom -\u263A-!", "Hi Mom -+Jjo--!"},
      {u"A\u2262\u0391.", "A+ImIDkQ."},
      {u"\u65E5\u672C\u8A9E", "+ZeVnLIqe"},
      {u"+", "+-"},
      {u"a+b", "a+-b"},
      {u"\u00E9", "+AOk"},
      {u"\u00E9a", "+AOk-a"},
      {u"\u00E9-", "+AOk--"},
      {u"\u00E9.", "+AOk."},
      {u"!#$%&*;<=>@[]^_`{|}\"", "!#$%&*;<=>@[]^_`{|}\""},  // optional direct characters
      {u"~\\", "+AH4AXA"},
      {u"\t\r\n ", "\t\r\n "},
      {std::u16string(1, u'\0'), "+AAA"},
      {u"\xD83D\xDE00", "+2D3eAA"},
      {u"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeUTF7(c.text), c.bytes);
    EXPECT_EQ(DecodeUTF7(c.bytes), c.text) << c.bytes;
  }
  EXPECT_EQ(DecodeUTF7("Hi Mom -+Jjo--!"), u"Hi Mom -\u263A-!");
  EXPECT_EQ(DecodeUTF7("+ZeVnLIqe-"), u"\u65E5\u672C\u8A9E");
}

TEST(UTF7, DecoderLeniency) {
  struct Case {
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"+AOk-x", u"\u00E9x"},
      {"\xE9", u"\u00E9"},
      {"+ x", u" x"},       // empty run yields nothing
      {"+-", u"+"},
      {"+AOl", u"\u00E9"},  // non-zero padding bits dropped
      {"+AOk\xE9", u"\u00E9\u00E9"},
      {"+A", u""},
      {"a+", u"a"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeUTF7(c.bytes), c.text) << c.bytes;
}

TEST(UTF7, StrictTableAndAlwaysClose) {
  std::string out;
  EXPECT_EQ(UTF7EncodeUnits(u"a!b", out, 100, false, false), 0);
  EXPECT_EQ(out, "a+ACE-b");
  out.clear();
  EXPECT_EQ(UTF7EncodeUnits(u"\u00E9.", out, 100, true, true), 0);
  EXPECT_EQ(out, "+AOk-.");
  out.clear();
  EXPECT_EQ(UTF7EncodeUnits(u"\u00E9\u00E9\u00E9", out, 3, true, false), 2);
  EXPECT_EQ(out.size(), 3u);
  EXPECT_EQ(UTF7DecodeBytes("abcdef", 3), u"abc");
}

TEST(UTF7, RoundTripOfRandomUnits) {
  std::mt19937 rng(12345);
  for (int round = 0; round < 2000; ++round) {
    std::u16string s(rng() % 12, u'\0');
    for (auto& u : s) {
      const unsigned r = rng();
      u = static_cast<char16_t>((r & 3) == 0 ? r >> 16 : (r >> 8) % 128);
    }
    for (bool direct : {false, true}) {
      for (bool close : {false, true}) {
        std::string bytes;
        ASSERT_EQ(UTF7EncodeUnits(s, bytes, s.size() * 7, direct, close), 0);
        ASSERT_EQ(DecodeUTF7(bytes), s) << bytes;
      }
    }
  }
}
