// Windows of Chinese, Japanese and Korean text at places drawn from a seed,
// cut from the texts `scripts/text-corpus.sh --sources` writes: of 6 to
// 1,500 characters, of the text's CJK characters alone and as written
// (mixed with ASCII), in mark-less UTF-16 of both orders and in each legacy
// encoding that holds the text's script, whole and cut inside the
// characters around them. Shared by the corpus test and the tool that
// records an earlier build's answers, so both see the same bytes, with the
// hash the records are keyed by and the line-end forms of the corpus.
#pragma once

#include <glib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace corpuswindows {

struct Window {
  std::string source;    // lang-ja, man-zh_CN, mo-ko, ...
  std::string script;    // zh, ja or ko
  unsigned seed;
  bool cjkOnly;          // the text's characters beyond ASCII alone
  int length;            // in characters
  bool cut;              // starts and ends inside a character
  std::string encoding;  // as iconv names it
  int32_t wideID;        // 1200 or 1201, or 0 for a legacy encoding
  std::string bytes;
};

inline uint64_t Hash(std::string_view s) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// The text of bytes in an encoding whose line end is the unit 10 (LF) of
// its width, as lines ended by CR LF (form 1) or joined without a break
// (form 2).
inline std::string MakeForm(const std::string& lf, int unit, bool big, int form) {
  if (form == 0) return lf;
  std::string out;
  for (size_t i = 0; i + unit <= lf.size(); i += unit) {
    bool isLF = true;
    for (int k = 0; k < unit; ++k) {
      const int significance = big ? unit - 1 - k : k;
      if (static_cast<unsigned char>(lf[i + k]) != (significance == 0 ? 10 : 0)) isLF = false;
    }
    if (isLF && form == 2) continue;
    if (isLF) {
      std::string cr = lf.substr(i, unit);
      std::replace(cr.begin(), cr.end(), '\n', '\r');
      out += cr;
    }
    out.append(lf, i, unit);
  }
  return out;
}

inline constexpr int kLengths[] = {6, 12, 25, 60, 150, 500, 1500};
inline constexpr const char* kLegacy[] = {"GBK",       "GB2312", "GB18030", "BIG5",  "SHIFT_JIS",
                                          "CP932",     "EUC-JP", "EUC-KR",  "CP949"};

// One character at a time, so a character the encoding lacks is left out
// (as iconv -c does); every encoding here is stateless.
class CharEncoder {
 public:
  explicit CharEncoder(const char* to) : cd_(g_iconv_open(to, "UTF-8")) {}
  ~CharEncoder() {
    if (cd_ != reinterpret_cast<GIConv>(-1)) g_iconv_close(cd_);
  }
  CharEncoder(const CharEncoder&) = delete;
  CharEncoder& operator=(const CharEncoder&) = delete;
  bool Ok() const { return cd_ != reinterpret_cast<GIConv>(-1); }
  // The bytes of one character, empty where the encoding lacks it.
  std::string Char(gunichar c) const {
    char in[8], out[16];
    const gsize n = static_cast<gsize>(g_unichar_to_utf8(c, in));
    gchar* ip = in;
    gchar* op = out;
    gsize il = n, ol = sizeof out;
    g_iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (g_iconv(cd_, &ip, &il, &op, &ol) == static_cast<gsize>(-1) || il != 0) return {};
    return std::string(out, static_cast<size_t>(op - out));
  }
  std::string Text(const std::u32string& t) const {
    std::string s;
    for (char32_t c : t) s += Char(c);
    return s;
  }

 private:
  GIConv cd_;
};

inline std::string Wide16(const std::u32string& t, bool big) {
  std::string s;
  auto put = [&](uint32_t u) {
    s.push_back(static_cast<char>(big ? u >> 8 : u & 0xFF));
    s.push_back(static_cast<char>(big ? u & 0xFF : u >> 8));
  };
  for (char32_t c : t) {
    if (c < 0x10000) {
      put(c);
    } else {
      put(0xD800 + ((c - 0x10000) >> 10));
      put(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return s;
}

// The script of a source by its language suffix, or empty for the others.
inline std::string ScriptOf(const std::string& source) {
  for (const char* s : {"-zhsimp", "-zh_CN", "-zh_TW"})
    if (source.ends_with(s)) return "zh";
  if (source.ends_with("-ja")) return "ja";
  if (source.ends_with("-ko")) return "ko";
  return {};
}

// Two windows of each length and kind per source and seed.
inline std::vector<Window> MakeWindows(const std::string& sourcesDir, const std::vector<unsigned>& seeds) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(sourcesDir))
    if (!ScriptOf(e.path().filename().string()).empty()) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  struct Source {
    std::string name;
    std::u32string text[2];  // as written, CJK alone
    std::vector<std::string> encodings;
  };
  std::vector<Source> sources;
  std::vector<std::unique_ptr<CharEncoder>> encoders;
  for (const char* e : kLegacy) encoders.push_back(std::make_unique<CharEncoder>(e));
  auto encoder = [&](const std::string& e) -> const CharEncoder& {
    return *encoders[std::find_if(std::begin(kLegacy), std::end(kLegacy), [&](const char* n) { return e == n; }) -
                     std::begin(kLegacy)];
  };
  for (const auto& name : names) {
    std::ifstream f(sourcesDir + "/" + name, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    const std::string utf8 = ss.str();
    const gchar* end = nullptr;
    g_utf8_validate(utf8.data(), static_cast<gssize>(utf8.size()), &end);
    glong n = 0;
    std::unique_ptr<gunichar, decltype(&g_free)> ucs(
        g_utf8_to_ucs4_fast(utf8.data(), static_cast<glong>(end - utf8.data()), &n), &g_free);
    Source s;
    s.name = name;
    s.text[0].assign(ucs.get(), ucs.get() + std::min<glong>(n, 24000));
    for (char32_t c : s.text[0])
      if (c >= 0x80) s.text[1].push_back(c);
    // The encodings that keep nine tenths of the letters beyond ASCII.
    const std::u32string sample = s.text[1].substr(0, 1500);
    for (const char* e : kLegacy) {
      const CharEncoder& enc = encoder(e);
      size_t kept = 0;
      for (char32_t c : sample) kept += !enc.Char(c).empty();
      if (enc.Ok() && kept * 10 >= sample.size() * 9) s.encodings.push_back(e);
    }
    sources.push_back(std::move(s));
  }
  std::vector<Window> out;
  for (unsigned seed : seeds) {
    std::mt19937 rng(seed);
    for (const auto& s : sources) {
      const std::string script = ScriptOf(s.name);
      for (int only = 0; only < 2; ++only) {
        const std::u32string& t = s.text[only];
        for (int len : kLengths) {
          for (int k = 0; k < 2; ++k) {
            if (t.size() < static_cast<size_t>(len) + 2) continue;
            const size_t at = 1 + rng() % (t.size() - len - 1);
            const unsigned cutHead = rng(), cutTail = rng();
            const std::u32string win = t.substr(at, len);
            for (bool big : {false, true})
              out.push_back({s.name, script, seed, only == 1, len, false, big ? "UTF-16BE" : "UTF-16LE",
                             big ? 1201 : 1200, Wide16(win, big)});
            for (const auto& e : s.encodings) {
              const CharEncoder& enc = encoder(e);
              const std::string whole = enc.Text(win);
              out.push_back({s.name, script, seed, only == 1, len, false, e, 0, whole});
              // The last bytes of the character before, the first of the one
              // after; none where that one is a single byte.
              std::string head = enc.Char(t[at - 1]), tail = enc.Char(t[at + len]);
              if (head.size() < 2 && tail.size() < 2) continue;
              head = head.size() < 2 ? "" : head.substr(1 + cutHead % (head.size() - 1));
              tail = tail.size() < 2 ? "" : tail.substr(0, 1 + cutTail % (tail.size() - 1));
              out.push_back({s.name, script, seed, only == 1, len, true, e, 0, head + whole + tail});
            }
          }
        }
      }
    }
  }
  // Fewer than two bytes say nothing.
  std::erase_if(out, [](const Window& w) { return w.bytes.size() < 2; });
  return out;
}

}  // namespace corpuswindows
