#pragma once
// Text in several scripts stored in every wide form without a mark, short
// (one line) and long (beyond a 64 KiB prefix), and 8-bit text (terminal logs
// with their control codes too) with stray NUL bytes, each with the encoding
// detection should find and whether the binary test calls it binary.
#include "core/QelTextCodecs.h"
#include "core/QelTextFiles.h"
#include <cstdint>
#include <string>
#include <vector>

struct TTextSample {
  std::string Name;
  std::string Bytes;
  int32_t ID;
  bool Binary;
  std::string UTF8;  // the text as loaded, for wide samples; empty otherwise
};

inline std::string SampleUTF8(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) qeltext::AppendUTF8(out, c);
  return out;
}

// UTF-16 (unit 2) or UTF-32 (unit 4) in either byte order, without a mark.
inline std::string SampleWide(const std::u32string& text, int unit, bool bigEndian) {
  std::string out;
  auto put = [&](uint32_t u) {
    for (int i = 0; i < unit; ++i) {
      const int shift = 8 * (bigEndian ? unit - 1 - i : i);
      out.push_back(static_cast<char>((u >> shift) & 0xFF));
    }
  };
  for (char32_t c : text) {
    if (unit == 2 && c >= 0x10000) {
      put(0xD800 + ((c - 0x10000) >> 10));
      put(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      put(c);
    }
  }
  return out;
}

inline std::vector<TTextSample> TextSamples() {
  struct Script {
    const char* name;
    std::u32string line;
  };
  const Script scripts[] = {
      {"Latin", U"The quick brown fox jumps over the lazy dog.\n"},
      {"Cyrillic", U"Съешь же ещё этих мягких французских булок, да выпей чаю.\n"},
      {"Greek", U"Ξεσκεπάζω την ψυχοφθόρα βδελυγμία.\n"},
      {"Arabic", U"نص حكيم له سر قاطع وذو شأن عظيم.\n"},
      {"Chinese", U"我能吞下玻璃而不伤身体。\n"},
      {"Japanese", U"いろはにほへと　ちりぬるを、わかよたれそ。\n"},
      // Scripts whose units have a control character as their high byte:
      // BEL (Thaana, NKo) and SO (Thai), which terminal output holds too.
      {"Thaana", U"ދިވެހިރާއްޖޭގެ ރައްޔިތުން ވާހަކަ ދައްކަނީ ދިވެހި ބަހުންނެވެ.\n"},
      {"NKo", U"ߒߞߏ ߛߓߍߛߎ߲ ߦߋ߫ ߡߊ߲߬ߘߋ߲߫ ߞߊ߲ ߠߎ߬ ߛߓߍ߫ ߟߊ߫.\n"},
      {"Thai", U"เป็นมนุษย์สุดประเสริฐเลิศคุณค่า กว่าบรรดาฝูงสัตว์เดรัจฉาน\n"},
  };
  struct Form {
    const char* name;
    int unit;
    bool big;
    int32_t id;
  };
  const Form forms[] = {
      {"UTF-16LE", 2, false, 1200}, {"UTF-16BE", 2, true, 1201}, {"UTF-32LE", 4, false, 12000}, {"UTF-32BE", 4, true, 12001}};
  std::vector<TTextSample> out;
  for (const auto& s : scripts) {
    std::u32string longText;
    while (longText.size() * 2 < 100 * 1024) longText += s.line;
    for (const auto& f : forms) {
      out.push_back({std::string(f.name) + " " + s.name + " short", SampleWide(s.line, f.unit, f.big), f.id, false,
                     SampleUTF8(s.line)});
      out.push_back({std::string(f.name) + " " + s.name + " long", SampleWide(longText, f.unit, f.big), f.id, false,
                     SampleUTF8(longText)});
    }
  }
  // 8-bit text with NUL bytes: at odd places, at even places, or in a row.
  struct Eight {
    const char* name;
    std::string text;
    int32_t id;
  };
  // The NULs go into the ASCII lead, so no sequence is cut.
  const std::string lead = "Plain words on a line, nothing but letters and spaces";
  // A terminal log: colour codes (ESC), a title ended by a bell, a progress
  // spinner drawn with backspaces.
  const std::string log =
      "\x1b[1;32m[  OK  ]\x1b[0m Started \x1b[1mSession 3\x1b[0m of user anna.\n"
      "\x1b]0;anna@host: ~\x07\x1b[0;31merror:\x1b[0m cannot open 'data.bin'\n"
      "Downloading |\b/\b-\b\\\b| 42%\n";
  // The other code pages read: bytes above 127 that take no UTF-8 shape.
  struct CodePage {
    const char* name;
    int32_t id;
    std::u32string text;
  };
  const CodePage pages[] = {
      {"ISO 8859-2", 88592, U", potem Żółć gęślą jaźń, zażółć gęślą jaźń.\n"},
      {"Windows-1250", 1250, U", then Příliš žluťoučký kůň úpěl ďábelské ódy.\n"},
      {"Windows-1251", 1251, U", потом Съешь же ещё этих мягких французских булок, да выпей чаю.\n"},
      {"Windows-1252", 1252, U", then «Œuvre» coûte 5 € – naïve façade, déjà vu.\n"},
      {"Windows-1253", 1253, U", έπειτα Ξεσκεπάζω την ψυχοφθόρα βδελυγμία.\n"},
  };
  std::vector<Eight> eights = {
      {"ASCII", lead + ".\n", 0},
      {"UTF-8", lead + SampleUTF8(U", then Grüße aus Köln and a Crème brûlée.\n"), 65001},
      {"Latin-1", lead + ", then Gr\xFC\xDF" "e aus K\xF6ln and a Cr\xE8me br\xFBl\xE9" "e.\n", 88591},
      {"ASCII terminal log", log, 0},
      {"UTF-8 terminal log", log + SampleUTF8(U"\x1b[33mWarnung:\x1b[0m Grüße aus Köln, die Crème brûlée ist fertig.\n"),
       65001},
      {"Latin-1 terminal log",
       log + "\x1b[33mWarnung:\x1b[0m Gr\xFC\xDF" "e aus K\xF6ln, die Cr\xE8me br\xFBl\xE9" "e ist fertig.\n", 88591},
  };
  for (const auto& p : pages) eights.push_back({p.name, lead + EncodeTextBytes(SampleUTF8(p.text), p.id, false), 88591});
  for (const auto& e : eights) {
    for (int count : {1, 2, 3, 8}) {
      for (const char* where : {"odd", "even", "in a row"}) {
        std::string bytes = e.text;
        for (int k = 0; k < count; ++k) {
          size_t at = where[0] == 'i' ? 20 : static_cast<size_t>(6 + 6 * k + (where[0] == 'o' ? 1 : 0));
          bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), '\0');
        }
        out.push_back({std::string(e.name) + " with " + std::to_string(count) + " NUL at " + where, bytes, e.id, true,
                       ""});
      }
    }
  }
  // Neither reading is text: every byte value in turn, and wide text with a
  // lone surrogate.
  std::string every;
  for (int r = 0; r < 4; ++r)
    for (int b = 0; b < 256; ++b) every.push_back(static_cast<char>(b));
  out.push_back({"every byte value", every, 88591, true, ""});
  std::string lone = SampleWide(U"Съешь же ещё этих мягких булок.\n", 2, false);
  lone.insert(10, std::string("\x00\xDC", 2));
  out.push_back({"UTF-16LE with a lone low surrogate", lone, 88591, true, ""});
  return out;
}
