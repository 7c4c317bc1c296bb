// Encoding detection over real text: the corpus that scripts/text-corpus.sh
// writes (every catalogue language, translated manual pages and messages, in
// every legacy encoding of their script and in mark-less UTF-16 and UTF-32),
// and over the files of the system and the repository. The answers of the
// detector before its rules for wide text without zero bytes were widened
// are recorded in tests/data/textdetect (keyed by a hash of the bytes, with
// the answers of the widened rules beside them); today's answers must match
// them but for the changes listed here. Windows of Chinese, Japanese and
// Korean text at random places, short and long, whole and cut inside a
// character (CorpusWindows.h), are judged beside the same two detectors'
// answers and against the share each may get wrong.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "CorpusWindows.h"
#include "core/QelTextCodecs.h"
#include "core/QelTextFiles.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kWideIDs[] = {1200, 1201, 12000, 12001};

bool IsWide(int32_t id) { return std::find(std::begin(kWideIDs), std::end(kWideIDs), id) != std::end(kWideIDs); }

using corpuswindows::Hash;
using corpuswindows::MakeForm;

std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// The recorded answers: hash -> {before the widening, after it}.
struct Recorded {
  int32_t old, widened;
};
std::unordered_map<uint64_t, Recorded> LoadRecord(const char* name) {
  std::unordered_map<uint64_t, Recorded> out;
  std::ifstream f(std::string(TINTLET_TEST_DATA) + "/textdetect/" + name);
  std::string line;
  while (std::getline(f, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    std::string hex;
    Recorded r{};
    in >> hex >> r.old >> r.widened;
    out[std::stoull(hex, nullptr, 16)] = r;
  }
  return out;
}

const char* const kForms[] = {"lf", "crlf", "line"};

struct Input {
  std::string name;      // SOURCE.WINDOW.ENCODING
  std::string encoding;  // as iconv names it
  int form;
  int32_t wideID;  // the ID of a wide encoding, or 0 for a legacy one
  std::string bytes;
};

struct Corpus {
  std::vector<Input> inputs;
  std::string error;
};

// Made once for the whole run by the repository's script.
const Corpus& TheCorpus() {
  static const Corpus corpus = [] {
    Corpus c;
    TempDir dir("textcorpus");
    const std::string cmd =
        "bash '" TINTLET_SOURCE_DIR "/scripts/text-corpus.sh' '" + dir.Path() + "/inputs' >'" + dir.Path() + "/log' 2>&1";
    if (std::system(cmd.c_str()) != 0) {
      c.error = "the corpus script failed: " + ReadAll(dir.File("log"));
      return c;
    }
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir.File("inputs"))) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& p : files) {
      const std::string name = p.filename().string(), enc = name.substr(name.rfind('.') + 1);
      const std::string lf = ReadAll(p.string());
      int unit = 1;
      bool big = false;
      int32_t wide = 0;
      if (enc == "UTF-16LE") unit = 2, wide = 1200;
      if (enc == "UTF-16BE") unit = 2, big = true, wide = 1201;
      if (enc == "UTF-32LE") unit = 4, wide = 12000;
      if (enc == "UTF-32BE") unit = 4, big = true, wide = 12001;
      for (int form = 0; form < 3; ++form) {
        std::string bytes = MakeForm(lf, unit, big, form);
        if (bytes.size() >= 2) c.inputs.push_back({name, enc, form, wide, std::move(bytes)});
      }
    }
    return c;
  }();
  return corpus;
}

const Corpus& CorpusOrFail() {
  const Corpus& c = TheCorpus();
  EXPECT_EQ(c.error, "");
  // Every catalogue language gives inputs, in legacy and wide encodings.
  EXPECT_GE(c.inputs.size(), 10000u);
  return c;
}

constexpr unsigned kSeeds[] = {1, 2, 3};

struct Windows {
  std::vector<corpuswindows::Window> inputs;
  std::string error;
};

// Cut once for the whole run from the texts the repository's script writes.
const Windows& TheWindows() {
  static const Windows windows = [] {
    Windows w;
    TempDir dir("textwindows");
    const std::string cmd = "bash '" TINTLET_SOURCE_DIR "/scripts/text-corpus.sh' --sources '" + dir.Path() +
                            "/sources' >'" + dir.Path() + "/log' 2>&1";
    if (std::system(cmd.c_str()) != 0) {
      w.error = "the corpus script failed: " + ReadAll(dir.File("log"));
      return w;
    }
    w.inputs = corpuswindows::MakeWindows(dir.File("sources"), {std::begin(kSeeds), std::end(kSeeds)});
    return w;
  }();
  return windows;
}

const Windows& WindowsOrFail() {
  const Windows& w = TheWindows();
  EXPECT_EQ(w.error, "");
  // The catalogue alone gives Chinese, Japanese and Korean windows of every
  // length in both orders and in their legacy encodings.
  EXPECT_GE(w.inputs.size(), 3000u);
  return w;
}

const char* AnswerName(int32_t id) {
  switch (id) {
    case 0: return "ASCII";
    case 88591: return "8-bit";
    case 65001: return "UTF-8";
    case 1200: return "UTF-16LE";
    case 1201: return "UTF-16BE";
    case 12000: return "UTF-32LE";
    case 12001: return "UTF-32BE";
    default: return "other";
  }
}

std::string Counts(const std::map<std::string, int>& m) {
  std::string s;
  for (const auto& [k, v] : m) s += " " + k + " " + std::to_string(v);
  return s;
}

// Whether an answer is right for a corpus input: wide text is its own wide
// encoding; legacy text is never wide and UTF-8 only where its bytes are.
bool Right(const Input& in, int32_t id) {
  if (in.wideID != 0) return id == in.wideID;
  return !IsWide(id) && (id != 65001 || qeltext::IsWellFormedUTF8(in.bytes));
}

// Whether an answer is right for a window: wide text is its own order,
// legacy text is never wide.
bool Right(const corpuswindows::Window& w, int32_t id) { return w.wideID != 0 ? id == w.wideID : !IsWide(id); }

}  // namespace

// Legacy text is never wide, and UTF-8 only where its bytes are UTF-8;
// mark-less wide text is wide wherever the detector said so before or after
// its rules were widened. Prints the table of answers per encoding and form,
// the recorded ones of the detector before the widening beside today's.
TEST(TextDetectionCorpus, LegacyTextIsEightBitAndWideTextIsWide) {
  const Corpus& c = CorpusOrFail();
  const auto record = LoadRecord("corpus.txt");
  std::map<std::string, std::map<std::string, int>> before, now;
  std::map<std::string, int> total;
  size_t recorded = 0;
  int wrong = 0;
  for (const auto& in : c.inputs) {
    const int32_t got = DetectEncodingOfBytes(in.bytes, false);
    const std::string row = in.encoding + " " + kForms[in.form];
    ++total[row];
    ++now[row][AnswerName(got)];
    const auto it = record.find(Hash(in.bytes));
    if (it != record.end()) {
      ++recorded;
      ++before[row][AnswerName(it->second.old)];
    }
    const bool wasRight = it != record.end() && (Right(in, it->second.old) || Right(in, it->second.widened));
    if (!Right(in, got) && (in.wideID == 0 || wasRight)) {
      if (++wrong <= 40) ADD_FAILURE() << in.name << " " << kForms[in.form] << ": " << AnswerName(got);
    }
  }
  EXPECT_EQ(wrong, 0);
  // The record was made from the same script on Debian 12: the catalogue's
  // inputs are the same bytes on every such machine (the manual pages and
  // messages depend on the packages installed). A text added to the
  // catalogue since moves the windows after it, so most, not all, must be
  // found, or the comparison with the old answers would go quiet.
  size_t catalogue = 0, catalogueRecorded = 0;
  for (const auto& in : c.inputs)
    if (in.name.starts_with("lang-") || in.name.starts_with("app-")) {
      ++catalogue;
      catalogueRecorded += record.contains(Hash(in.bytes));
    }
  std::printf("catalogue inputs recorded: %zu of %zu\n", catalogueRecorded, catalogue);
  EXPECT_GE(catalogueRecorded * 2, catalogue) << "the record no longer matches the catalogue: make it anew";
  std::printf("answers per encoding and form, recorded before the widening | today (%zu of %zu inputs recorded)\n",
              recorded, c.inputs.size());
  for (const auto& [row, n] : total)
    std::printf("%-16s N %5d | before:%s | now:%s\n", row.c_str(), n, Counts(before[row]).c_str(),
                Counts(now[row]).c_str());
}

// One answer for the same bytes: the byte detector, the file detector (a
// head of five bytes, then pieces) and detection fed in two pieces agree,
// for every corpus input whole and cut within its first 4 KiB, and for
// random inputs built from the bytes that steer the rules.
TEST(TextDetectionCorpus, OneAnswerWhateverTheCut) {
  const Corpus& c = CorpusOrFail();
  TempDir dir("textcut");
  const std::string file = dir.File("input");
  // every: every cut of the first 4 KiB; else those of the first 32 bytes
  // and then one in 127 (all alignments to the units and runs).
  auto check = [&](const std::string& bytes, const std::string& what, bool every) {
    const int32_t whole = DetectEncodingOfBytes(bytes, false);
    {
      std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    int bad = 0;
    if (DetectFileEncoding(file, false) != whole) {
      ADD_FAILURE() << what << ": the file detector says " << DetectFileEncoding(file, false) << ", the bytes " << whole;
      ++bad;
    }
    const size_t cuts = std::min<size_t>(bytes.size(), 4096);
    for (size_t cut = 1; cut < cuts && bad == 0; cut += every || cut < 32 ? 1 : 127) {
      const int32_t got = qeltext::DetectInPieces(bytes, cut);
      if (got != whole) {
        ADD_FAILURE() << what << ": cut at " << cut << " gives " << got << ", whole " << whole;
        ++bad;
      }
    }
    return bad;
  };
  int failed = 0;
  for (size_t k = 0; k < c.inputs.size() && failed < 20; ++k)
    failed += check(c.inputs[k].bytes, c.inputs[k].name + " " + kForms[c.inputs[k].form], k % 512 == 0);
  // Short windows at every cut, one longer one in 16 at some.
  const Windows& w = WindowsOrFail();
  for (size_t k = 0; k < w.inputs.size() && failed < 20; ++k)
    if (w.inputs[k].bytes.size() <= 64 || k % 16 == 0)
      failed += check(w.inputs[k].bytes, w.inputs[k].source + " window " + std::to_string(k),
                      w.inputs[k].bytes.size() <= 64);
  static const char kAlphabet[] = "\0\n\r\t \x01\x1B$(BAZaz09\x04\x30\x4E\x80\x81\xA1\xB0\xD8\xDC\xE0\xFE\xFF";
  const std::string alphabet(kAlphabet, sizeof kAlphabet - 1);
  std::mt19937 rng(89);
  for (int k = 0; k < 3000 && failed < 20; ++k) {
    std::string bytes(1 + rng() % 300, '\0');
    for (auto& b : bytes) b = rng() % 4 ? alphabet[rng() % alphabet.size()] : static_cast<char>(rng());
    failed += check(bytes, "random input " + std::to_string(k), true);
  }
  // Found by fuzzing: the fast path over plain ASCII left its units uncounted.
  failed += check(std::string("+/va8-+Z\x01Z\x10", 11), "+/va8-+Z 01 Z 10", true);
  EXPECT_EQ(failed, 0);
}

// The files of the system (up to 64 KiB) and of the repository, beside the
// answers recorded for the same bytes before the widening. Every changed
// answer is one of the changes listed below; a file whose bytes were not
// recorded is not judged, but most of a Debian 12 system's must be.
TEST(TextDetectionDifferential, SystemAndRepositoryFiles) {
  const auto record = LoadRecord("system.txt");
  ASSERT_GT(record.size(), 10000u);
  // The changes asked for: tables of 16- and 32-bit numbers (the C
  // locale's measurement and paper tables, an archive's symbol table) have
  // the zero bytes of wide text without reading as its characters, so they
  // are no UTF-32 and no UTF-16.
  auto allowed = [](int32_t old, int32_t now, const std::string& bytes) {
    if (!IsWide(old) || IsWide(now)) return false;
    const std::string text = DecodeTextBytes(bytes, old);
    return HasBinaryContent(text);
  };
  std::vector<std::string> roots = {"/usr", TINTLET_SOURCE_DIR};
  size_t matched = 0, seen = 0;
  std::vector<std::string> changed;
  for (const auto& root : roots) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (it->path().filename() == ".git" || it->path().filename().string().starts_with("build")) {
        it.disable_recursion_pending();
        continue;
      }
      std::error_code e2;
      if (!it->is_regular_file(e2) || it->is_symlink(e2)) continue;
      const auto size = it->file_size(e2);
      if (e2 || size < 2 || size > 65536) continue;
      const std::string bytes = ReadAll(it->path().string());
      ++seen;
      const auto r = record.find(Hash(bytes));
      if (r == record.end()) continue;
      ++matched;
      const int32_t now = DetectEncodingOfBytes(bytes, false);
      if (now != r->second.old && !allowed(r->second.old, now, bytes))
        changed.push_back(it->path().string() + ": " + AnswerName(r->second.old) + " before, " + AnswerName(now) +
                          " now");
    }
  }
  std::printf("system and repository files: %zu seen, %zu recorded, %zu changed answers outside the list\n", seen,
              matched, changed.size());
  for (const auto& c : changed) ADD_FAILURE() << c;
  EXPECT_GE(matched, 2000u);
}

// Windows of Chinese, Japanese and Korean text of every length: wide text
// is wide in its order and legacy text, whole or cut inside a character, is
// never wide, each but for a small share per seed (short windows say less).
// Beside the answers recorded for the same bytes by the detectors before
// and after its rules for wide text without zero bytes were widened: no
// window either got right is wrong now, and a wrong answer is one of theirs.
// Prints the table by script, encoding, form, kind and length, the recorded
// answers beside today's.
TEST(TextDetectionWindows, WideTextIsWideAndLegacyTextIsNotAtAnyLength) {
  const Windows& w = WindowsOrFail();
  const auto record = LoadRecord("windows.txt");
  ASSERT_GT(record.size(), 1000u);
  struct Tally {
    int total = 0, recorded = 0, wrongBefore = 0, wrongWidened = 0, wrongNow = 0;
  };
  std::map<std::string, Tally> table;
  // Per seed and band: 6 characters, 12 or more; wide or legacy.
  std::map<std::string, std::pair<int, int>> figures;  // wrong, total
  // The same of the catalogue's windows alone: the same bytes on every
  // machine, where the manual pages and messages differ with what is
  // installed.
  std::map<std::string, std::pair<int, int>> catalogueFigures;
  size_t catalogue = 0, catalogueRecorded = 0;
  int bad = 0;
  for (const auto& in : w.inputs) {
    const int32_t got = DetectEncodingOfBytes(in.bytes, false);
    const bool right = Right(in, got);
    const std::string band = in.length < 12 ? "6" : in.length <= 60 ? "12-60" : "150-1500";
    Tally& t = table[in.script + " " + in.encoding + " " + (in.cut ? "cut" : "border") + " " +
                     (in.cjkOnly ? "cjk" : "mix") + " " + band];
    ++t.total;
    t.wrongNow += !right;
    auto& f = figures[std::to_string(in.seed) + (in.length < 12 ? " 6" : " 12+") + (in.wideID ? " wide" : " legacy")];
    ++f.second;
    f.first += !right;
    const auto it = record.find(Hash(in.bytes));
    if (in.source.starts_with("lang-") || in.source.starts_with("app-")) {
      auto& c = catalogueFigures[std::to_string(in.seed) + (in.length < 12 ? " 6" : " 12+") +
                                 (in.wideID ? " wide" : " legacy")];
      ++c.second;
      c.first += !right;
      ++catalogue;
      catalogueRecorded += it != record.end();
    }
    if (it == record.end()) continue;
    ++t.recorded;
    const bool before = Right(in, it->second.old), widened = Right(in, it->second.widened);
    t.wrongBefore += !before;
    t.wrongWidened += !widened;
    if (!right && (before || widened || (got != it->second.old && got != it->second.widened)) && ++bad <= 40)
      ADD_FAILURE() << in.source << " seed " << in.seed << " " << in.length << (in.cjkOnly ? " cjk " : " mix ")
                    << (in.cut ? "cut " : "") << in.encoding << ": " << AnswerName(got) << " now, "
                    << AnswerName(it->second.old) << " and " << AnswerName(it->second.widened) << " before";
  }
  EXPECT_EQ(bad, 0);
  std::printf("catalogue windows recorded: %zu of %zu\n", catalogueRecorded, catalogue);
  EXPECT_GE(catalogueRecorded * 2, catalogue) << "the record no longer matches the catalogue: make it anew";
  std::printf("wrong of recorded, before the widening | after it, wrong of all today\n");
  for (const auto& [row, t] : table)
    std::printf("%-34s before %4d/%-4d widened %4d/%-4d now %4d/%d\n", row.c_str(), t.wrongBefore, t.recorded,
                t.wrongWidened, t.recorded, t.wrongNow, t.total);
  // At most these shares wrong, in per mille: per seed over the catalogue's
  // windows; for wide windows of six characters, whose share swings with the
  // few drawn per seed, over every window of the three seeds together.
  const std::map<std::string, int> limits = {{"12+ wide", 2}, {"12+ legacy", 2}, {"6 wide", 100}, {"6 legacy", 10}};
  std::pair<int, int> shortWide;
  for (const auto& [key, f] : figures) {
    const std::string band = key.substr(key.find(' ') + 1);
    const int limit = limits.at(band);
    const auto& c = catalogueFigures[key];
    std::printf("seed %-14s %4d of %4d wrong, of the catalogue's %4d of %4d (at most %d per mille)\n", key.c_str(),
                f.first, f.second, c.first, c.second, limit);
    if (band == "6 wide") {
      shortWide.first += f.first;
      shortWide.second += f.second;
    } else {
      EXPECT_LE(c.first * 1000, c.second * limit) << "seed " << key;
    }
  }
  std::printf("6 wide, every seed: %d of %d wrong\n", shortWide.first, shortWide.second);
  EXPECT_LE(shortWide.first * 1000, shortWide.second * limits.at("6 wide"));
}
