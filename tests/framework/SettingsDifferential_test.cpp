// The settings reader beside its earlier answers. tests/data/settings/
// answers.tsv holds, for every input of SettingsCorpus.h, the answer of the
// reader that last read every value back (what it read: taken or not, and
// every section, key and value) and the answer of the reader before this
// one (the same and whether it called the text damaged). Every answer that
// changed must be one of the changes listed below, and each listed change
// must show.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "SettingsCorpus.h"
#include "framework/QelDocINI.h"
#include "support/TempDir.h"

namespace {

using namespace settingscorpus;

struct TRecorded {
  std::string Digest, Old, Before;
};

std::map<std::string, TRecorded> RecordedAnswers() {
  std::map<std::string, TRecorded> out;
  std::ifstream in(std::string(TINTLET_SOURCE_DIR) + "/tests/data/settings/answers.tsv", std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name;
    TRecorded r;
    std::getline(fields, name, '\t');
    std::getline(fields, r.Digest, '\t');
    std::getline(fields, r.Old, '\t');
    std::getline(fields, r.Before, '\t');
    out[name] = r;
  }
  return out;
}

std::string Bytes(const std::string& APath) {
  std::ifstream f(APath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

std::string WithoutVerdict(const std::string& AAnswer) {
  const std::string mark = " damaged";
  return AAnswer.ends_with(mark) ? AAnswer.substr(0, AAnswer.size() - mark.size()) : AAnswer;
}

// A line the reader before this one refused for its bytes alone: a control
// character other than the tab, or bytes that are no UTF-8.
bool HoldsControlOrNonUtf8(const std::string& AText) {
  for (std::size_t i = 0; i < AText.size();) {
    const unsigned char c = static_cast<unsigned char>(AText[i]);
    if (c < 0x80) {
      if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F) return true;
      ++i;
      continue;
    }
    const std::size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    if (n == 0 || i + n > AText.size()) return true;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(AText[i + k]) & 0xC0) != 0x80) return true;
    i += n;
  }
  return false;
}

bool CannotBeStored(const std::string& AValue) {
  return AValue.find('\0') != std::string::npos || AValue.find("\\\r") != std::string::npos ||
         AValue.find("\\\n") != std::string::npos;
}

struct TEntry {
  std::string Name, Digest, Answer, Input;  // Input: the value or the file's bytes
  bool Value = false;
};

}  // namespace

TEST(SettingsDifferential, EveryChangedAnswerIsOneAskedFor) {
  const auto recorded = RecordedAnswers();
  ASSERT_GT(recorded.size(), 800u);
  TempDir temp("settingsdiff");
  const std::string file = temp.Path() + "/s.ini";
  std::vector<TEntry> entries;
  const auto values = Values();
  for (std::size_t i = 0; i < values.size(); ++i) {
    TEntry e{"value/" + std::to_string(i), Hex(Fnv(values[i])), "not-written", values[i], true};
    std::filesystem::remove(file);
    if (WrittenDocument<TDocINI>(values[i]).SaveToFile(file)) {
      TDocINI doc;
      const bool read = doc.LoadFromFile(file);
      e.Answer = Answer(read, doc) + (doc.UnparsedLines() > 0 ? " damaged" : "");
    }
    entries.push_back(std::move(e));
  }
  auto readFile = [&](const std::string& AName, const std::string& APath, const std::string& ABytes) {
    TDocINI doc;
    const bool read = doc.LoadFromFile(APath);
    entries.push_back({AName, Hex(Fnv(ABytes)), Answer(read, doc) + (doc.UnparsedLines() > 0 ? " damaged" : ""),
                       ABytes});
  };
  for (const auto& [name, bytes] : Fixtures()) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    readFile("fixture/" + name, file, bytes);
  }
  for (const std::string& path : SystemFiles()) readFile(path, path, Bytes(path));

  // The changes asked for, each with the inputs it must show on:
  //  - "bytes are no damage": a value with a control character, Latin-1 or
  //    cut UTF-8 reads as the earlier reader read it, and the text is not
  //    called damaged for it (the reader before this one refused the line);
  //  - "named": a value the stored form cannot carry (a NUL byte, a
  //    backslash right before CR or LF) is named by the save and stored in
  //    its nearest form, every key beside it written, instead of reading
  //    back silently as another value;
  //  - "NUL is damage": a line with a NUL byte is not taken as a setting and
  //    the text is called damaged (the earlier reader took it);
  //  - "wide text": UTF-16 text with its mark is read as text (the earlier
  //    reader took its bytes).
  const std::map<std::string, std::string> fixtureChanges = {
      {"fixture/ESC in the initial folder", "bytes are no damage"},
      {"fixture/control bytes and DEL", "bytes are no damage"},
      {"fixture/Latin-1 path", "bytes are no damage"},
      {"fixture/cut UTF-8", "bytes are no damage"},
      {"fixture/unknown keys and sections, comments", "bytes are no damage"},
      {"fixture/Latin-1 comment", "bytes are no damage"},
      {"fixture/a NUL in a line", "NUL is damage"},
      {"fixture/UTF-16 with its mark", "wide text"},
  };
  std::map<std::string, int> byReason;
  std::size_t compared = 0, skipped = 0;
  std::set<std::string> seen;
  std::ostringstream changes;
  for (const TEntry& e : entries) {
    const auto it = recorded.find(e.Name);
    if (it == recorded.end() || it->second.Digest != e.Digest) {
      ASSERT_FALSE(e.Value || e.Name.starts_with("fixture/")) << e.Name << " has no recorded answer";
      ++skipped;  // a system file this machine does not have as recorded
      continue;
    }
    ++compared;
    const TRecorded& r = it->second;
    if (e.Answer == r.Before && WithoutVerdict(e.Answer) == r.Old) continue;
    std::string reason;
    if (auto f = fixtureChanges.find(e.Name); f != fixtureChanges.end()) {
      reason = f->second;
      seen.insert(e.Name);
    } else if (e.Value && CannotBeStored(e.Input) && e.Answer.starts_with("read keys=10 ")) {
      reason = "named";
    } else if (e.Value && HoldsControlOrNonUtf8(e.Input)) {
      reason = "bytes are no damage";
    }
    // Bytes that are no damage read as the earlier reader read them.
    if (reason == "bytes are no damage") {
      EXPECT_EQ(e.Answer, r.Old) << e.Name;
    }
    EXPECT_FALSE(reason.empty()) << e.Name << ": " << r.Old << " / " << r.Before << " -> " << e.Answer;
    ++byReason[reason.empty() ? "not asked for" : reason];
    changes << "  " << e.Name << ": " << r.Before << " -> " << e.Answer << " (" << reason << ")\n";
  }
  for (const auto& [name, reason] : fixtureChanges) EXPECT_TRUE(seen.contains(name)) << name << " did not change";
  std::cout << "compared " << compared << ", system files not as recorded " << skipped << "\n";
  for (const auto& [reason, n] : byReason) std::cout << "  changed, " << reason << ": " << n << "\n";
  std::cout << changes.str();
  EXPECT_GT(compared, values.size() + fixtureChanges.size());
}
