// The file list when memory runs out anywhere: every operation on its rows
// is tried with its 1st, 2nd, 3rd, ... allocation refused (alone, and with
// every later one), and must leave the list whole: as it was, or as asked.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "core/MemoryReserve.h"
#include "files/FileListReaders.h"
#include "files/FileListViewModel.h"
#include "files/FileListViewTexts.h"
#include "framework/QelDocINI.h"
#include "lang/SprResGlobal.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/TempDir.h"

namespace {

// Names too long to be kept inside a string object: copying one allocates.
std::string LongName(int i, const char* ext) {
  return "a-file-with-a-long-name-" + std::string(1, static_cast<char>('q' - i % 7)) + std::to_string(i) + ext;
}

// What a list shows and keeps: rows, filter, and the values its settings set.
struct TListState {
  std::vector<std::string> Paths;
  std::vector<int32_t> IDs;
  TIntArray Filtered;
  bool FilterOn = false;
  std::string NameFilter, ExtensionFilter, InitialDir;
  bool SubDirectories = false, Hidden = false;
  TIntArray Order, Visible;
  std::vector<int32_t> Widths;
  bool operator==(const TListState&) const = default;
};

TListState StateOf(const TFileListViewModel& AList) {
  TListState s;
  for (const auto& it : AList.Items) {
    s.Paths.push_back(it.FilePath);
    s.IDs.push_back(it.ID);
  }
  s.Filtered = AList.FilteredIndices;
  s.FilterOn = AList.FilterOn();
  s.NameFilter = AList.FileNameFilter->FilterStr();
  s.ExtensionFilter = AList.FileExtensionFilter->GetCurrentExtensionsText(",");
  s.InitialDir = AList.InitialDirSearch;
  s.SubDirectories = AList.SearchSubDirectories;
  s.Hidden = AList.AddHiddenFiles;
  s.Order = AList.ColumnOrder;
  s.Visible = AList.VisibleColumns;
  for (const auto& c : AList.ColumnInfos()) s.Widths.push_back(c.Width);
  return s;
}

// Every row whole: a path, the name and extension made from it, no mark of
// a removal left; the filter's rows ascending and inside the list.
testing::AssertionResult RowsWhole(const TFileListViewModel& AList) {
  for (size_t i = 0; i < AList.Items.size(); ++i) {
    const auto& it = AList.Items[i];
    if (it.FilePath.empty() || it.FileName.empty() || it.Removing ||
        it.FilePath.compare(it.FilePath.size() - it.FileName.size(), it.FileName.size(), it.FileName) != 0)
      return testing::AssertionFailure() << "row " << i << " is not whole: '" << it.FilePath << "'";
  }
  for (size_t k = 0; k < AList.FilteredIndices.size(); ++k) {
    const int32_t f = AList.FilteredIndices[k];
    if (f < 0 || f >= static_cast<int32_t>(AList.Items.size()) || (k > 0 && f <= AList.FilteredIndices[k - 1]))
      return testing::AssertionFailure() << "filter entry " << k << " names no row in order: " << f;
    if (!AList.RowPassesFilters(f)) return testing::AssertionFailure() << "filter entry " << k << " does not pass";
  }
  return testing::AssertionSuccess();
}

class FileListMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 10; ++i) {
      Files.push_back(Dir.File(LongName(i, i % 3 == 0 ? ".txt" : ".dat")));
      std::ofstream(Files.back()) << std::string(static_cast<size_t>(10 - i), 'x');
    }
    Extra = Dir.File("one-more-file-with-a-long-name.txt");
    std::ofstream(Extra) << "y";
    ListFile = Dir.File("a-list-file-with-a-long-name.filelist");
    std::ofstream list(ListFile);
    for (int i = 0; i < 5; ++i) {
      Listed.push_back(Dir.File(LongName(20 + i, ".txt")));
      std::ofstream(Listed.back()) << "z";
      list << Listed.back() << "\n";
    }
    list.close();
    Settings.WriteString("list", "filter_name", "a-file-*");
    Settings.WriteString("list", "filter_extension", "TXT,DAT");
    Settings.WriteBool("list", "subdirectories", false);
    Settings.WriteBool("list", "hiddenfiles", true);
    Settings.WriteString("list", "initialdir_search", Dir.Path());
    Settings.WriteString("list", "columns", "path=1|name=1|size=0");
    Settings.WriteString("list", "columnwidths", "name=210|path=170");
  }

  // A list of ten rows with a path filter, duplicates looked for, IDs
  // given and the attribute slots made with the rows.
  std::unique_ptr<TFileListViewModel> MakeList() const {
    auto list = std::make_unique<TFileListViewModel>();
    list->AllowDublicates = false;
    list->AutoItemIDs = true;
    list->ReadOut[flvReadAttributes] = true;
    list->AllowColumnCustomization = true;
    for (auto t : {flvColName, flvColSize, flvColPath})
      list->AddColumnInfo(t, 0, "c", 80, 0, taLeftJustify, flvEditNone, flvFormatDefault, {}, true, false);
    list->SetVisibleColumns({flvColName, flvColSize});
    for (const auto& f : Files) list->AddFile(f);
    list->FinishAdding();
    list->Filters.push_back({flvColPath, "-Q", 1, true, 0});
    list->ApplyFilter();
    return list;
  }

  TempDir Dir{"listmemory"};
  std::vector<std::string> Files, Listed;
  std::string Extra, ListFile;
  TDocINI Settings;
};

}  // namespace

TEST_F(FileListMemory, EveryChangeIsWholeOrUntouched) {
  TINTLET_SKIP_WITHOUT_FAILING_ALLOCATIONS();
  // Made before the sweep: the caller's own arrays are no part of the operation.
  const TIntArray removed{7, 1, 3, 1}, down{0, 2, 5}, up{6, 8};
  struct Case {
    const char* what;
    std::function<void(TFileListViewModel&)> op;
    bool alwaysCompletes;  // removals need no memory
  } cases[] = {
      {"add a file", [&](TFileListViewModel& l) { l.AddFile(Extra); }, false},
      {"load a list file", [&](TFileListViewModel& l) { l.AddFilesFromListFile(ListFile, false); }, false},
      {"remove rows", [&](TFileListViewModel& l) { l.RemoveRows(removed); }, true},
      {"clear", [](TFileListViewModel& l) { l.Clear(); }, true},
      {"move rows down", [&](TFileListViewModel& l) { l.MoveRows(down, 7); }, false},
      {"move rows up", [&](TFileListViewModel& l) { l.MoveRows(up, 1); }, false},
      {"sort by name, descending", [](TFileListViewModel& l) { l.SortList(flvColName, soDescending); }, false},
      {"sort by size", [](TFileListViewModel& l) { l.SortList(flvColSize, soAscending); }, false},
      {"switch the path filter on", [](TFileListViewModel& l) { l.SetFilterOn(true); }, false},
      {"load the settings values",
       [&](TFileListViewModel& l) { l.LoadSettings(Settings, "list", false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto model = MakeList();
    const TListState before = StateOf(*model);
    c.op(*model);
    const TListState asked = StateOf(*model);
    ASSERT_FALSE(model->OutOfMemory());
    ASSERT_NE(asked, before) << "the operation must change the list";
    testalloc::SweepAllocationFailures(std::string("file list: ") + c.what, [&](const testalloc::TSweepPoint& p) {
      auto list = MakeList();
      ASSERT_EQ(StateOf(*list), before);
      p.Run([&] { c.op(*list); });
      const TListState after = StateOf(*list);
      ASSERT_TRUE(RowsWhole(*list));
      if (c.alwaysCompletes) {
        EXPECT_EQ(after, asked) << "a removal needs no memory";
      } else {
        EXPECT_TRUE(after == before || after == asked) << "neither as it was nor as asked";
        // The caller can tell that the list was left as it was.
        if (after == before) {
          EXPECT_TRUE(list->OutOfMemory());
        }
      }
      // Still usable: the batch ends, a row comes and goes.
      list->FinishAdding();
      const size_t rows = list->Items.size();
      ASSERT_EQ(list->AddFile(Dir.File(LongName(9, ".txt")) + "-none"), flvAddMissing);
      const std::string again = Dir.File("again-a-file-with-a-long-name.txt");
      std::ofstream(again) << "a";
      ASSERT_EQ(list->AddFile(again), flvAddOK);
      ASSERT_EQ(list->Items.size(), rows + 1);
      list->RemoveRows({static_cast<int32_t>(rows)});
      EXPECT_EQ(list->Items.size(), rows);
      EXPECT_TRUE(RowsWhole(*list));
    });
  }
}

// Starting the readers, among them the folder counts a column update starts
// directly: whatever runs out, nothing escapes and no kind is left running
// without a worker.
TEST_F(FileListMemory, StartingReadersLetsNothingOut) {
  TINTLET_SKIP_WITHOUT_FAILING_ALLOCATIONS();
  TempDir folders("listmemoryfolders");
  std::vector<std::string> subs;
  for (int i = 0; i < 4; ++i) {
    subs.push_back(folders.File("a-folder-with-a-long-name-" + std::to_string(i)));
    std::filesystem::create_directories(subs.back() + "/inner");
    std::ofstream(subs.back() + "/inner/f.txt") << "t";
  }
  struct Case {
    const char* what;
    std::function<void(TFileListReaders&)> op;
  } cases[] = {
      {"start the folder counts", [](TFileListReaders& r) { r.StartFolderInfo(); }},
      {"start every reader", [](TFileListReaders& r) { r.StartReadingOut(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testalloc::SweepAllocationFailures(std::string("readers: ") + c.what, [&](const testalloc::TSweepPoint& p) {
      TFileListViewModel list;
      list.AddFolders = true;
      list.AddFilesFromFolders = false;
      list.ReadOut[flvReadText] = true;
      TManualDispatchQueue queue;
      TFileListInfoLoaders loaders;
      loaders.Text = [](const std::string&, TFileListViewTextInfo& r) { r.Lines = 1; };
      TFileListReaders readers(list, queue.Dispatcher(), loaders);
      for (const auto& s : subs) list.AddFile(s);
      list.AddFile(Files[0]);
      list.FinishAdding();
      ASSERT_TRUE(queue.PumpUntil([&] { return !readers.AnyRunning(); }, 10000));
      // Counted again, as a column update asks.
      for (auto& f : list.FolderInfos) f.Loaded = false;
      for (auto& t : list.TextInfos) t.Loaded = false;
      p.Run([&] { c.op(readers); });
      EXPECT_TRUE(queue.PumpUntil([&] { return !readers.AnyRunning(); }, 10000)) << "a kind stays running";
      EXPECT_TRUE(RowsWhole(list));
      // A run with memory reads every row.
      readers.StartReadingOut(true);
      ASSERT_TRUE(queue.PumpUntil([&] { return !readers.AnyRunning(); }, 10000));
      for (const auto& it : list.Items) {
        const bool loaded = it.IsFolder ? list.FolderInfos.at(it.FolderInfoIndex).Loaded
                                        : list.TextInfos.at(it.TextInfoIndex).Loaded;
        EXPECT_TRUE(loaded) << it.FilePath;
      }
    });
  }
  EXPECT_TRUE(TFileListReaders::WaitForAllWorkers(10000));
}

// A reader whose last word finds no memory for a long while keeps it until
// it can hand it over: the kind does not stay running, the next run reads,
// and the list is told that reading stopped short.
TEST_F(FileListMemory, AReadersLastWordIsNeverDropped) {
  TFileListViewModel list;
  list.ReadOut[flvReadText] = true;
  TManualDispatchQueue queue;
  auto inner = queue.Dispatcher();
  // Every hand-over refused until the worker has tried many times (a
  // shortage longer than any fixed patience), then taken.
  std::atomic<int> refusals{0};
  std::atomic<bool> refuse{false};
  TFileListDispatcher dispatcher = [&, inner](std::function<void()> fn) {
    if (refuse) {
      ++refusals;
      throw std::bad_alloc();
    }
    inner(std::move(fn));
  };
  TFileListInfoLoaders loaders;
  std::atomic<bool> hold{true};
  loaders.Text = [&](const std::string&, TFileListViewTextInfo& r) {
    while (hold) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    r.Lines = 1;
  };
  TFileListReaders readers(list, dispatcher, loaders);
  readers.HandBackIntervalMs = 0;
  int reports = 0;
  list.OnOutOfMemory = [&](TFileListViewModel*) { ++reports; };
  for (const auto& f : Files) list.AddFile(f);
  list.FinishAdding();
  ASSERT_TRUE(readers.Running(flvReadText));
  refuse = true;
  hold = false;
  // Far more refusals than a worker would once wait through.
  const auto start = std::chrono::steady_clock::now();
  while (refusals < 120 && std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GE(refusals.load(), 120) << "the worker stopped trying to hand over its last word";
  refuse = false;
  EXPECT_TRUE(queue.PumpUntil([&] { return !readers.AnyRunning(); }, 30000)) << "the kind stays running";
  EXPECT_EQ(reports, 1) << "the list is told that reading stopped short";
  // What was not handed over is read by the next run.
  readers.StartReadingOut(false);
  ASSERT_TRUE(queue.PumpUntil([&] { return !readers.AnyRunning(); }, 30000));
  for (const auto& it : list.Items) {
    ASSERT_GE(it.TextInfoIndex, 0);
    EXPECT_TRUE(list.TextInfos[it.TextInfoIndex].Loaded) << it.FilePath;
  }
  EXPECT_TRUE(TFileListReaders::WaitForAllWorkers(10000));
}

// Folders added one by one, as a program adds those named on its command
// line, with an allocation refused at every point of them: each folder whose
// search ran out is named, in order, none beside them; the list is told, and
// what it says names memory and those folders.
TEST_F(FileListMemory, FoldersLeftOutAreNamed) {
  TINTLET_SKIP_WITHOUT_FAILING_ALLOCATIONS();
  std::vector<std::string> folders;
  for (const char* name : {"first-folder", "second-folder", "third-folder"}) {
    folders.push_back(Dir.File(name));
    std::filesystem::create_directory(folders.back());
    for (int i = 0; i < 4; ++i) std::ofstream(folders.back() + "/" + LongName(i, ".txt")) << "x";
  }
  LoadLanguageTexts(0);
  testalloc::SweepAllocationFailures("adding folders one by one", [&](const testalloc::TSweepPoint& p) {
    TFileListViewModel list;
    list.AddFilesFromFolders = true;
    int reports = 0;
    list.OnOutOfMemory = [&](TFileListViewModel*) { ++reports; };
    std::vector<size_t> ranOut;
    ranOut.reserve(folders.size());  // no allocation of the test's own while armed
    p.Run([&] {
      for (size_t i = 0; i < folders.size(); ++i) {
        list.AddFolder(folders[i]);
        if (list.OutOfMemory()) ranOut.push_back(i);
      }
    });
    std::vector<std::string> shortOf;
    for (const size_t i : ranOut) shortOf.push_back(folders[i]);
    EXPECT_TRUE(RowsWhole(list));
    const TStrArray leftOut = list.TakeFoldersLeftOut();
    if (p.Persistent) {
      // With no memory at all a name may find no room; none is named wrongly.
      EXPECT_TRUE(std::includes(shortOf.begin(), shortOf.end(), leftOut.begin(), leftOut.end()));
    } else {
      EXPECT_EQ(leftOut, shortOf);
    }
    EXPECT_EQ(reports > 0, !shortOf.empty());
    EXPECT_TRUE(list.TakeFoldersLeftOut().empty()) << "taken once";
    if (shortOf.empty()) {
      EXPECT_EQ(list.Items.size(), 12u);
      return;
    }
    const std::string told = FileListOutOfMemoryText(FileListViewEnglishTexts(), list.Items.size(), leftOut);
    EXPECT_TRUE(told.starts_with(SprText(854))) << told;
    std::string named = SprText(855);
    for (const auto& f : leftOut) named += "\n" + f;
    EXPECT_EQ(told.find(named) != std::string::npos, !leftOut.empty()) << told;
    EXPECT_TRUE(told.ends_with(": " + std::to_string(list.Items.size()) + " Files")) << told;
  });
}

namespace {

// The address space the process has mapped now.
size_t AddressSpaceNow() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("VmSize:")) return std::stoul(line.substr(7)) * 1024;
  return 0;
}

}  // namespace

// Under an address-space limit the list's eightfold step is refused and a
// smaller one granted: the add completes, and since the list handled that
// refusal itself, the memory reserve is neither spent nor is a shortage
// told. Five limits between the least the add needs and the full step; each
// in a child process of its own, where the limit cannot reach the others.
TEST_F(FileListMemory, AGrowthStepRefusedUnderALimitSpendsNoReserve) {
  TINTLET_SKIP_UNDER_SHADOW("the sanitizer's shadow memory takes the address space a limit would cap");
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  constexpr size_t kRows = 4096, kMore = 600, kStep = 8 * kRows - kRows;
  for (const double share : {0.2, 0.35, 0.5, 0.65, 0.8}) {
    SCOPED_TRACE("a limit at " + std::to_string(share) + " of the eightfold step");
    const auto child = [&] {
      if (!InstallMemoryReserve(size_t(1) << 20)) std::_Exit(12);
      TFileListViewModel list;
      list.AllowDublicates = true;
      int told = 0;
      list.OnOutOfMemory = [&](TFileListViewModel*) { ++told; };
      for (size_t i = 0; i < kRows; ++i) list.AddFile(Files[i % Files.size()]);
      list.FinishAdding();
      if (list.Items.capacity() != kRows) std::_Exit(10);
      // Room for the old rows and the new ones beside them while they
      // move, for a step this share of the full one, and a thousand rows
      // more for their names.
      const size_t row = sizeof(TFileListViewItem);
      const size_t room = row * (2 * kRows + static_cast<size_t>(share * kStep) + 1024);
      const rlimit limit{AddressSpaceNow() + room, RLIM_INFINITY};
      if (::setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(11);
      for (size_t i = 0; i < kMore; ++i) list.AddFile(Files[i % Files.size()]);
      list.FinishAdding();
      const bool complete = list.Items.size() == kRows + kMore && !list.OutOfMemory() && told == 0;
      const bool stepRefused = list.Items.capacity() < kRows + kStep;
      const bool reserveKept = !MemoryReserveSpent() && MemoryShortages() == 0;
      std::fprintf(stderr, "rows %zu, room for %zu, told %d, reserve %s\n", list.Items.size(),
                   list.Items.capacity(), told, reserveKept ? "kept" : "spent");
      std::_Exit(complete && stepRefused && reserveKept ? 0 : 1);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "reserve kept");
  }
}

// Once spent, the reserve is taken back at the next check before the rows
// grow, as soon as memory allows: the row goes in, and no idle time had to
// come first.
TEST_F(FileListMemory, TheNextGrowthTakesASpentReserveBack) {
  TINTLET_SKIP_WITHOUT_FAILING_ALLOCATIONS();
  ASSERT_TRUE(InstallMemoryReserve(size_t(1) << 20));
  testalloc::Arm(1, false);
  std::string spent(64, 'x');
  asm volatile("" : : "g"(spent.data()) : "memory");
  ASSERT_TRUE(testalloc::Disarm());
  ASSERT_TRUE(MemoryReserveSpent());
  TFileListViewModel list;
  EXPECT_EQ(list.AddFile(Files[0]), flvAddOK);
  list.FinishAdding();
  EXPECT_EQ(list.Items.size(), 1u);
  EXPECT_FALSE(list.OutOfMemory());
  EXPECT_FALSE(MemoryReserveSpent());
  RemoveMemoryReserve();
}

// Folders added one by one with the program's memory reserve held, an
// allocation refused at every point of them: alone, it is covered by the
// reserve or handled by the list's own growth, so every file goes in and
// nothing is told. In runs of two to ten the reserve is spent and the rest
// meet it spent: the folders the list could not take whole are named, in
// order, the list tells once, and the reserve comes back with the memory.
TEST_F(FileListMemory, WithTheReserveOnlyARealShortageLeavesFoldersOutAndIsToldOnce) {
  TINTLET_SKIP_WITHOUT_FAILING_ALLOCATIONS();
  std::vector<std::string> folders;
  for (const char* name : {"first-folder", "second-folder", "third-folder"}) {
    folders.push_back(Dir.File(name));
    std::filesystem::create_directory(folders.back());
    for (int i = 0; i < 70; ++i) std::ofstream(folders.back() + "/" + LongName(i, ".txt")) << "x";
  }
  ASSERT_TRUE(InstallMemoryReserve(size_t(1) << 20));
  size_t count = 0;
  auto add = [&](size_t AFailAt, size_t ARun, std::vector<std::string>& AShortOf, int& AReports) {
    TFileListViewModel list;
    list.AddFilesFromFolders = true;
    list.OnOutOfMemory = [&](TFileListViewModel*) { ++AReports; };
    AShortOf.reserve(folders.size());
    testalloc::ArmRun(AFailAt, ARun);
    for (const auto& f : folders) {
      list.AddFolder(f);
      if (list.OutOfMemory()) AShortOf.push_back(f);
    }
    count = testalloc::Counted();
    const bool refused = testalloc::Disarm();
    EXPECT_TRUE(RowsWhole(list));
    EXPECT_EQ(list.TakeFoldersLeftOut(), AShortOf);
    if (AShortOf.empty()) {
      EXPECT_EQ(list.Items.size(), 3 * 70u);
    }
    return refused;
  };
  std::vector<std::string> shortOf;
  int reports = 0;
  // Counted on a second run: the first also makes what is made once (the
  // trace vector's room, lazily built tables), which later runs never ask for.
  ASSERT_FALSE(add(std::numeric_limits<size_t>::max(), 1, shortOf, reports));
  ASSERT_FALSE(add(std::numeric_limits<size_t>::max(), 1, shortOf, reports));
  const size_t allocations = count;
  size_t leftOut = 0;
  for (size_t n = 1; n <= allocations; ++n) {
    for (const size_t run : {size_t(1), 2 + n % 9}) {
      SCOPED_TRACE("allocations " + std::to_string(n) + " to " + std::to_string(n + run - 1) + " refused");
      shortOf.clear();
      reports = 0;
      ASSERT_TRUE(add(n, run, shortOf, reports));
      if (run == 1) {
        EXPECT_TRUE(shortOf.empty()) << "left out: " << shortOf.front();
      }
      EXPECT_EQ(reports, shortOf.empty() ? 0 : 1);
      leftOut += !shortOf.empty();
      EXPECT_TRUE(RestoreMemoryReserve()) << "the reserve back once memory is there";
      if (HasFailure()) break;
    }
    if (HasFailure()) break;
  }
  std::printf("adding folders with the reserve: %zu allocations, each alone and in a run; %zu runs left folders out\n",
              allocations, leftOut);
  RemoveMemoryReserve();
}
