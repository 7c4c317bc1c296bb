#pragma once
// Inputs of the settings reader's differential test: values every value
// kind is written with, files made byte by byte, and INI-like files of the
// system. The answers a reader gives them are recorded in
// tests/data/settings/answers.tsv (see SettingsDifferential_test.cpp).
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace settingscorpus {

using namespace std::string_literals;

// Every byte at the start, in the middle and at the end of a value; text a
// stored form escapes; invalid and cut UTF-8; long values.
inline std::vector<std::string> Values() {
  std::vector<std::string> v;
  for (int b = 0; b < 256; ++b) {
    const std::string c(1, static_cast<char>(b));
    v.push_back(c + "ab");
    v.push_back("a" + c + "b");
    v.push_back("ab" + c);
  }
  for (const std::string& s :
       {""s, " lead and trail "s, "\\r"s, "\\n"s, "\\\\r\\\\n"s, "a\r\nb\n"s, "x\\ry\r"s, "end\\\r"s, "end\\\n"s,
        "c:\\dir\\file"s, "k=v"s, "[s]"s, "#not a comment"s, ";x"s, "\xC3\xA9t\xC3\xA9"s, "\xE2\x82"s, "\xC3"s,
        "\xF0\x9F\x8E"s, "\xED\xA0\x80"s, "\xC0\xAF"s, "\xF5\x80\x80\x80"s, "/home/u/caf\xE9/bild"s,
        "\x1B[31m/tmp/x"s, "\xEF\xBB\xBF" "bom"s, "\xFF\xFE" "wide"s})
    v.push_back(s);
  std::string all;
  for (int b = 1; b < 256; ++b)
    if (b != '\r' && b != '\n') all += static_cast<char>(b);
  v.push_back(all);
  v.push_back(std::string(70000, 'l'));
  std::string mixed;
  for (int i = 0; i < 20000; ++i) mixed += static_cast<char>(1 + (i * 37) % 255);
  v.push_back(mixed);
  // Legacy 8-bit text (GBK, Big5, Shift_JIS, ISO-8859-7), long enough to
  // look wide to a guess.
  for (const char* s : {"\xD6\xD0\xCE\xC4\xB2\xE2\xCA\xD4", "\xA4\xA4\xA4\xE5", "\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD",
                        "\xE1\xE5\xE9\xE1 \xEA\xE1\xE9"}) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += s;
    v.push_back(text);
  }
  return v;
}

// Files an earlier version wrote, and files no writer of ours writes.
inline std::vector<std::pair<std::string, std::string>> Fixtures() {
  const std::string base = "[general]\ncheck=0\n[settings]\nautosave=1\n";
  std::string utf16;
  for (char c : "\xFF\xFE"s) utf16 += c;
  for (char c : base) utf16 += std::string{c, '\0'};
  return {
      {"plain", base},
      {"ESC in the initial folder", "[general]\ninitialdir=/tmp/\x1B" "dir\ncheck=0\n"},
      {"control bytes and DEL", "[general]\na=\x01x\nb=x\x7F\nc=\x1F\x08\t\x0B\x0C\n"},
      {"Latin-1 path", "[general]\nlastfile=/home/j\xF6rg/Farben.txt\n"},
      {"cut UTF-8", "[general]\nname=ab\xC3\nnext=\xE2\x82\n"},
      {"unknown keys and sections, comments", "# made by a later version\n[general]\ncheck=1\n; old style\nfuture=7\n"
                                              "[future]\n#c\nlist|0=x\nlist|1=\xFF\n"},
      {"CRLF", "[general]\r\ncheck=0\r\npath=c:\\x\\r\r\n"},
      {"escapes", "[general]\nt=a\\r\\nb\nu=\\\\r\\\\n\n"},
      {"a key before any section", "stray=1\n[general]\ncheck=0\n"},
      {"a cut last line", base + "[lat"},
      {"a NUL in a line", "[general]\ncheck=0\nbad=x\0y\nok=1\n"s},
      {"a binary head", "\x7F" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\n[general]\ncheck=0\n"s},
      {"UTF-16 with its mark", utf16},
      {"UTF-8 mark", "\xEF\xBB\xBF" + base},
      {"only text", "nothing here"},
      {"Latin-1 comment", "#Einstellungen f\xFCr J\xF6rg\n[general]\ncheck=0\n"},
  };
}

// INI-like files of the system, sorted; which ones a machine has differs.
inline std::vector<std::string> SystemFiles() {
  namespace fs = std::filesystem;
  std::vector<std::string> out;
  auto walk = [&](const std::string& ADir, bool ADeep, const std::vector<std::string>& AExts) {
    std::error_code ec;
    auto take = [&](const fs::directory_entry& e) {
      std::error_code ec2;
      if (!e.is_regular_file(ec2) || e.file_size(ec2) > 1024 * 1024) return;
      const std::string ext = e.path().extension().string();
      if (AExts.empty() || std::find(AExts.begin(), AExts.end(), ext) != AExts.end()) out.push_back(e.path().string());
    };
    if (ADeep) {
      for (auto it = fs::recursive_directory_iterator(ADir, fs::directory_options::skip_permission_denied, ec);
           it != fs::recursive_directory_iterator(); it.increment(ec))
        take(*it);
    } else {
      for (const auto& e : fs::directory_iterator(ADir, ec)) take(e);
    }
  };
  walk("/usr/share/applications", false, {".desktop"});
  walk("/usr/lib/systemd/system", false, {".service", ".socket", ".target", ".timer", ".mount", ".path"});
  walk("/etc", true, {".conf", ".ini", ".desktop"});
  walk("/usr/share", true, {".ini", ".desktop", ".theme", ".conf", ".rules", ".list"});
  walk("/usr/lib", true, {".conf", ".ini"});
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

inline uint64_t Fnv(const std::string& AText, uint64_t AHash = 1469598103934665603ull) {
  for (unsigned char c : AText) AHash = (AHash ^ c) * 1099511628211ull;
  return AHash;
}

inline std::string Hex(uint64_t AValue) {
  static const char* const kDigits = "0123456789abcdef";
  std::string s(16, '0');
  for (int i = 15; i >= 0; --i, AValue >>= 4) s[i] = kDigits[AValue & 15];
  return s;
}

// What a reader read: whether it took the file, and every section, key and
// value (as a read returns it) in order, as a digest.
template <class TDoc>
std::string Answer(bool ARead, const TDoc& ADoc) {
  uint64_t h = Fnv("");
  std::size_t keys = 0;
  for (const auto& sec : ADoc.Sections) {
    h = Fnv("[" + sec.Name + "]\x1F", h);
    for (const auto& k : sec.Keys) {
      h = Fnv(k.Key + "\x1E" + TDoc::UnescapeValue(k.Value) + "\x1D", h);
      ++keys;
    }
  }
  return std::string(ARead ? "read" : "not-read") + " keys=" + std::to_string(keys) + " " + Hex(h);
}

// One settings text per value, written with every kind the writer has.
template <class TDoc>
TDoc WrittenDocument(const std::string& AValue) {
  TDoc doc;
  doc.WriteString("general", "text", AValue);
  doc.WriteString("general", "initialdir", AValue);
  doc.WriteInteger("general", "count", static_cast<int32_t>(AValue.size()));
  doc.WriteBool("general", "flag", AValue.size() % 2 == 1);
  doc.WriteString("history", "files|0", AValue);
  doc.WriteString("history", "files|1", "second");
  doc.WriteStringArray2D("columns", "table", {{AValue, "b"}, {"c", AValue}});
  return doc;
}

}  // namespace settingscorpus
