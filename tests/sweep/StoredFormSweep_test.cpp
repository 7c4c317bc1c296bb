// Every value kind in every stored form, beside the answers of the build
// recorded in tests/data/settings/sweep-ccc0e39.tsv (scripts/record-sweep.sh
// made them): every neighbour is kept, every value reads back or is named,
// and no value that build read back is lost now.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "support/StoredFormSweep.h"
#include "support/TempDir.h"

namespace {

using namespace storedsweep;

std::map<std::pair<std::string, std::size_t>, TAnswer> Recorded() {
  std::map<std::pair<std::string, std::size_t>, TAnswer> out;
  std::ifstream in(std::string(TINTLET_SOURCE_DIR) + "/tests/data/settings/sweep-ccc0e39.tsv", std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    TAnswer a;
    std::string kind;
    std::getline(fields, a.Format, '\t');
    std::getline(fields, kind, '\t');
    std::getline(fields, a.Digest, '\t');
    std::getline(fields, a.Answer, '\t');
    a.Kind = std::stoul(kind);
    out[{a.Format, a.Kind}] = a;
  }
  return out;
}

bool Has(const std::string& AAnswer, const char* APart) { return AAnswer.find(APart) != std::string::npos; }

struct TFigures {
  int Kinds = 0, NeighboursKept = 0, Read = 0, Named = 0, Changed = 0, Lost = 0;
  void Count(const std::string& AAnswer) {
    ++Kinds;
    NeighboursKept += Has(AAnswer, "neighbours=kept");
    Read += Has(AAnswer, "value=read");
    Named += Has(AAnswer, "value=named") || Has(AAnswer, "value=refused");
    Changed += Has(AAnswer, "value=changed");
    Lost += Has(AAnswer, "value=lost");
  }
  std::string Row() const {
    char s[96];
    std::snprintf(s, sizeof s, "%5d %6d %5d %5d %5d %5d", Kinds, NeighboursKept, Read, Named, Changed, Lost);
    return s;
  }
};

// Answers still open (800: 5 MiB). Each must stay as written here, so a fix
// shows and its line goes.
//  - A list kept in the settings file is one value: too large for the file,
//    it keeps the whole list the file held before, as every value too large
//    does, so the actions beside the one that made it so lose their changes.
const std::map<std::pair<std::string, std::size_t>, std::string> kOpen = {
    {{"actionlist-settings", 800}, "neighbours=lost value=named"},
};

// A folder for the sweep's thousands of synced writes, in memory where the
// system has a folder there.
std::unique_ptr<TempDir> SweepFolder() {
  const char* was = ::getenv("TMPDIR");
  const std::string before = was ? was : "";
  std::error_code ec;
  if (std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0)
    ::setenv("TMPDIR", "/dev/shm", 1);
  auto dir = std::make_unique<TempDir>("storedsweep");
  if (was)
    ::setenv("TMPDIR", before.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
  return dir;
}

}  // namespace

TEST(StoredFormSweep, EveryNeighbourIsKeptAndEveryValueReadsBackOrIsNamed) {
  const auto recorded = Recorded();
  ASSERT_GT(recorded.size(), 8 * 800u);
  const auto temp = SweepFolder();
  const std::vector<TAnswer> now = TSweep(temp->Path()).Run();
  std::map<std::string, std::pair<TFigures, TFigures>> figures;  // format: earlier, now
  std::vector<std::string> formats;
  for (const TAnswer& a : now) {
    SCOPED_TRACE(a.Format + " kind " + std::to_string(a.Kind));
    const auto it = recorded.find({a.Format, a.Kind});
    ASSERT_TRUE(it != recorded.end()) << "no recorded answer";
    ASSERT_EQ(it->second.Digest, a.Digest) << "the recorded kind is another value";
    const std::string& before = it->second.Answer;
    if (const auto open = kOpen.find({a.Format, a.Kind}); open != kOpen.end()) {
      EXPECT_EQ(a.Answer, open->second) << "an open answer changed: " << before << " -> " << a.Answer;
      std::cout << "open: " << a.Format << " kind " << a.Kind << ": " << a.Answer << "\n";
    } else {
      EXPECT_TRUE(Has(a.Answer, "neighbours=kept")) << a.Answer;
      // Refused: more colours than the colour list holds, which it refuses
      // as they come, saying so.
      EXPECT_TRUE(Has(a.Answer, "value=read") || Has(a.Answer, "value=named") || Has(a.Answer, "value=refused"))
          << a.Answer;
    }
    // What that build kept is kept now, what it read back reads back now.
    if (Has(before, "neighbours=kept")) {
      EXPECT_TRUE(Has(a.Answer, "neighbours=kept")) << before << " -> " << a.Answer;
    }
    if (Has(before, "value=read")) {
      EXPECT_TRUE(Has(a.Answer, "value=read")) << before << " -> " << a.Answer;
    }
    if (!figures.contains(a.Format)) formats.push_back(a.Format);
    figures[a.Format].first.Count(before);
    figures[a.Format].second.Count(a.Answer);
  }
  std::cout << "format               | ccc0e39: kinds neighb  read named chngd  lost"
               " | now: kinds neighb  read named chngd  lost\n";
  for (const std::string& f : formats) {
    char name[24];
    std::snprintf(name, sizeof name, "%-20s", f.c_str());
    std::cout << name << " | " << figures[f].first.Row() << " | " << figures[f].second.Row() << "\n";
  }
}
