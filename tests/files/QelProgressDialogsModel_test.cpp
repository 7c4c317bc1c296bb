#include "files/QelProgressDialogsModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/FileListViewModel.h"
#include "support/TempDir.h"

TEST(ProgressRefreshGate, RefreshesAtMostOncePerIntervalAcrossTheTickWrap) {
  struct Case {
    uint32_t Tick;
    bool Due;
  };
  const Case steps[] = {
      {1000, true},         // the first refresh is always due
      {1100, false},        // within 200 ms
      {1199, false},
      {1200, true},         // a full interval
      {0xFFFFFFF0u, true},  // far later
      {0xFFFFFFFFu, false},
      {5, true},            // the count wrapped: counts as an interval later
      {100, false},
  };
  TProgressRefreshGate gate;
  for (const auto& s : steps) EXPECT_EQ(gate.Due(s.Tick), s.Due) << s.Tick;
}

TEST(ProgressRefreshGate, StatusTextWithAndWithoutTotal) {
  EXPECT_EQ(ProgressStatusText(5, 10), "5 / 10");
  EXPECT_EQ(ProgressStatusText(5, 0), "5");
}

// The hook a progress window listens on sees every folder and entry, and
// stopping it ends the whole search with the rows found so far kept.
TEST(ProgressRefreshGate, SearchStepStopsTheSearch) {
  TempDir t{"search"};
  for (int d = 0; d < 3; ++d) {
    const auto dir = std::filesystem::path(t.Path()) / ("d" + std::to_string(d));
    std::filesystem::create_directories(dir);
    for (int f = 0; f < 4; ++f) std::ofstream(dir / ("f" + std::to_string(f) + ".txt")) << "x";
  }
  TFileListViewModel list;
  int32_t folders = 0, entries = 0;
  list.OnSearchStep = [&](const std::string&, bool entered) {
    entered ? ++folders : ++entries;
    return true;
  };
  EXPECT_EQ(list.SearchFolder(t.Path()), 12);
  EXPECT_EQ(folders, 4);
  EXPECT_EQ(entries, 15);  // three folders and twelve files
  EXPECT_FALSE(list.SearchAborted());

  TFileListViewModel stopped;
  int32_t seen = 0;
  stopped.OnSearchStep = [&](const std::string&, bool entered) { return entered || ++seen < 6; };
  const int32_t added = stopped.SearchFolder(t.Path());
  EXPECT_TRUE(stopped.SearchAborted());
  EXPECT_EQ(added, 4);  // d0 entry, its four files, then the stop
  EXPECT_EQ(seen, 6);
  // A new search starts afresh.
  stopped.OnSearchStep = nullptr;
  EXPECT_EQ(stopped.SearchFolder(t.Path()), 12);
  EXPECT_FALSE(stopped.SearchAborted());
}
