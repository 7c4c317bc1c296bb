// The file list when memory runs out: its arrays grow in steps the system can
// grant, and adding stops with the rows it has. Run in a child process whose
// address space is capped (setrlimit), so the test process keeps its own.
#include "files/FileListRoom.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "files/FileListReaders.h"
#include "files/FileListViewModel.h"
#include "tests/support/Sanitizers.h"
#include "tests/support/TempDir.h"


namespace {

// The process's address space now, in bytes.
size_t AddressSpace() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0;
  statm >> pages;
  return pages * size_t(::sysconf(_SC_PAGESIZE));
}

// Runs AWork in a child whose address space may grow by AHeadroom bytes at
// most; returns what AWork returned, or how the child ended.
std::string InLimitedChild(size_t AHeadroom, const std::function<std::string()>& AWork) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    const rlim_t cap = AddressSpace() + AHeadroom;
    const rlimit limit{cap, cap};
    std::string out;
    if (::setrlimit(RLIMIT_AS, &limit) != 0) {
      out = "setrlimit failed";
    } else {
      // An exception must not leave the child in the test runner.
      try {
        out = AWork();
      } catch (...) {
        static const char kEscaped[] = " [an exception escaped]";
        if (::write(fds[1], kEscaped, sizeof kEscaped - 1) < 0) ::_exit(2);
        ::_exit(1);
      }
    }
    const char* p = out.data();
    for (size_t left = out.size(); left > 0;) {
      const ssize_t n = ::write(fds[1], p, left);
      if (n <= 0) break;
      p += n;
      left -= size_t(n);
    }
    ::_exit(0);  // no destructors of the parent's objects
  }
  ::close(fds[1]);
  std::string got;
  char buf[4096];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, size_t(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) return got + " [child killed by signal " + std::to_string(WTERMSIG(status)) + "]";
  return got;
}

// "name=value" words of a child's answer.
std::map<std::string, std::string> Words(const std::string& AText) {
  std::istringstream words(AText);
  std::map<std::string, std::string> seen;
  for (std::string w; words >> w;) {
    const size_t eq = w.find('=');
    if (eq != std::string::npos) seen[w.substr(0, eq)] = w.substr(eq + 1);
  }
  return seen;
}

// Take takes every block the heap can still give, down to the smallest, so
// the next allocation of any size fails; Release gives them back. Made
// while there is memory for it.
class TAllMemoryTaken {
 public:
  void Take() {
    for (size_t size = size_t(1) << 30; size >= 16 && FCount < kMax;) {
      if (void* p = std::malloc(size)) FBlocks[FCount++] = p;
      else size /= 2;
    }
  }
  ~TAllMemoryTaken() { Release(); }
  void Release() {
    while (FCount > 0) std::free(FBlocks[--FCount]);
  }

 private:
  static constexpr size_t kMax = 1 << 16;
  void* FBlocks[kMax];
  size_t FCount = 0;
};

// A row of the file list's size whose making and moving touch no memory:
// growing an array of them costs address space only.
struct TUntouchedRow {
  char Bytes[sizeof(TFileListViewItem)];
  TUntouchedRow() {}
  TUntouchedRow(TUntouchedRow&&) noexcept {}
};

}  // namespace

TEST(FileListRoom, GrowthStaysWithinWhatTheSystemGrants) {
  TINTLET_SKIP_UNDER_SHADOW("its shadow memory leaves no address space to cap");
  // With 3 GiB to spare, rows grow as far as the steps allow: from a block
  // of 2,097,152 rows (604 MB) an eightfold step would ask for 4.8 GB at
  // once. With 64 MB, the eightfold step from 32,768 rows (9 MB) is refused
  // while smaller ones fit. Either way at least a quarter of what fits is
  // held (the block being left must fit beside the next one).
  for (const size_t headroom : {size_t(3) << 30, size_t(64) << 20}) {
    const std::string got = InLimitedChild(headroom, [] {
      std::vector<TUntouchedRow> rows;
      try {
        for (;;) {
          MakeRoom(rows);
          rows.emplace_back();
        }
      } catch (const std::bad_alloc&) {
      }
      return std::to_string(rows.size());
    });
    const size_t held = std::strtoull(got.c_str(), nullptr, 10);
    EXPECT_GE(held, headroom / 4 / sizeof(TFileListViewItem)) << headroom << ": " << got;
  }
}

// The steps a refused one falls back to, with the room a system grants
// capped at a number of rows: room is made up to the cap exactly, also for
// an array that holds exactly its rows (as after a removal), and a step that
// is granted stays as large as before.
TEST(FileListRoom, RefusedStepFallsBackToSmallerOnes) {
  // Counts rows and room only: no memory is taken.
  struct TCountedRoom {
    using value_type [[maybe_unused]] = TFileListViewItem;
    size_t Rows = 0, Room = 0;
    size_t size() const { return Rows; }
    size_t capacity() const { return Room; }
  };
  const size_t doubling = (size_t(1) << 30) / 8 / sizeof(TFileListViewItem) + 1;
  struct Case {
    const char* what;
    size_t start;  // rows held, with no room beyond
    size_t cap;    // the most room granted
    size_t firstAsked;
  } cases[] = {
      {"eightfold step refused", 4096, 20000, 8 * 4096},
      {"doubled step refused", doubling, 3 * doubling / 2, 2 * doubling},
      {"one row more only", 1000, 1001, 8000},
      {"empty, less than a first block", 0, 10, 64},
      {"steps granted", 64, 512, 512},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TCountedRoom room{c.start, c.start};
    std::vector<size_t> asked;
    auto reserve = [&](TCountedRoom& r, size_t capacity) {
      asked.push_back(capacity);
      if (capacity > c.cap) throw std::bad_alloc();
      r.Room = capacity;
    };
    try {
      while (room.Rows < 2 * c.cap) {
        MakeRoom(room, reserve);
        ++room.Rows;
      }
    } catch (const std::bad_alloc&) {
    }
    EXPECT_EQ(room.Rows, c.cap);
    EXPECT_EQ(room.Room, c.cap);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), c.firstAsked);
  }
}

TEST(FileListRoom, AddingStopsWithTheRowsItHasWhenMemoryRunsOut) {
  TINTLET_SKIP_UNDER_SHADOW("its shadow memory leaves no address space to cap");
  TempDir dir("room");
  const std::string file = dir.File("one.txt");
  const std::string other = dir.File("two.txt");
  std::ofstream(file) << "x";
  std::ofstream(other) << "y";
  TempDir folder("roomfolder");
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) std::ofstream(folder.File(name)) << "z";
  // Each case: what the child saw, as "name=value" words.
  // 64 MB: room for rows until a step of the row array asks for more.
  const std::string got = InLimitedChild(size_t(64) << 20, [&] {
    std::ostringstream out;
    TFileListViewModel list;
    list.ReadOut[flvReadAttributes] = true;  // a slot made with each row, undone with a refused one
    int reports = 0;
    list.OnOutOfMemory = [&](TFileListViewModel*) { ++reports; };
    TFileListAddResult r = flvAddOK;
    size_t added = 0;
    while (r == flvAddOK && added < 50'000'000) {
      r = list.AddFile(file);
      if (r == flvAddOK) ++added;
    }
    out << "result=" << r << " added=" << added << " rows=" << list.Items.size()
        << " recent=" << list.RecentlyAdded.size() << " slots=" << list.AttributeInfos.size();
    // Refused at once until the batch ends, which reports it once.
    out << " again=" << list.AddFile(other) << " still=" << list.OutOfMemory();
    list.FinishAdding();
    out << " reports=" << reports << " after=" << list.OutOfMemory();
    // A program adding folder by folder: each call can tell that memory ran
    // out, and the user is told once.
    out << " folders=";
    for (int k = 0; k < 3; ++k) {
      list.AddFolder(folder.Path());
      out << list.OutOfMemory();
    }
    out << " folderReports=" << reports;
    // A quarter removed: the list holds exactly the rest, and grows again by
    // smaller steps; filled up once more, the new shortage is told.
    TIntArray quarter;
    for (int32_t i = 0; i < static_cast<int32_t>(list.Items.size()); i += 4) quarter.push_back(i);
    list.RemoveRows(quarter);
    out << " cleared=" << list.OutOfMemory() << " quarter=" << list.AddFile(other);
    while (list.AddFile(file) == flvAddOK) {
    }
    list.FinishAdding();
    out << " refilled=" << list.OutOfMemory() << " newReports=" << reports;
    // Rows removed give memory back: adding works again, and finds the
    // path of a row it did not keep new.
    TIntArray most;
    for (int32_t i = 100; i < static_cast<int32_t>(list.Items.size()); ++i) most.push_back(i);
    list.RemoveRows(most);
    list.AllowDublicates = false;
    out << " readd=" << list.AddFile(other) << " last=" << (list.Items.back().FilePath == other);
    list.FinishAdding();
    out << " gone=" << list.OutOfMemory();
    return out.str();
  });
  std::map<std::string, std::string> seen = Words(got);
  EXPECT_EQ(seen["result"], std::to_string(flvAddOutOfMemory)) << got;
  EXPECT_GT(std::stoull("0" + seen["added"]), 1000u) << got;
  EXPECT_EQ(seen["rows"], seen["added"]) << got;
  EXPECT_EQ(seen["recent"], seen["added"]) << got;
  EXPECT_EQ(seen["slots"], seen["added"]) << got;
  EXPECT_EQ(seen["again"], std::to_string(flvAddOutOfMemory)) << got;
  EXPECT_EQ(seen["still"], "1") << got;
  EXPECT_EQ(seen["reports"], "1") << got;
  EXPECT_EQ(seen["after"], "1") << got;
  EXPECT_EQ(seen["folders"], "111") << got;
  EXPECT_EQ(seen["folderReports"], "1") << got;
  EXPECT_EQ(seen["cleared"], "0") << got;
  EXPECT_EQ(seen["quarter"], std::to_string(flvAddOK)) << got;
  EXPECT_EQ(seen["refilled"], "1") << got;
  EXPECT_EQ(seen["newReports"], "2") << got;
  EXPECT_EQ(seen["readd"], std::to_string(flvAddOK)) << got;
  EXPECT_EQ(seen["last"], "1") << got;
  EXPECT_EQ(seen["gone"], "0") << got;
}

// Memory used up to the last byte: whatever asks for it next is refused,
// and the list keeps its rows, tells it once and goes on.
TEST(FileListRoom, NothingEscapesWhenTheLastByteIsGone) {
  TINTLET_SKIP_UNDER_SHADOW("its shadow memory leaves no address space to cap");
  TempDir dir("lastbyte");
  // Paths too long to be kept inside a string object: copying one allocates.
  const std::string file = dir.File("a-file-with-a-name-long-enough.txt");
  const std::string other = dir.File("another-file-with-a-long-name.txt");
  std::ofstream(file) << "x";
  std::ofstream(other) << "y";
  struct Case {
    const char* what;
    bool readers;  // the background readers are attached
    bool ranOut;   // the batch ran out before the memory was taken
    bool fromList = false;  // the next path comes from a list file
  } cases[] = {
      {"a path added after the batch ran out", false, true},
      {"the batch's end starting the readers", true, false},
      {"the batch's end after running out, readers attached", true, true},
      {"a list file read when the memory is gone", false, false, true},
  };
  const std::string listFile = dir.File("a-list-file-with-a-name-long-enough.filelist");
  std::ofstream(listFile) << other << "\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string got = InLimitedChild(size_t(64) << 20, [&] {
      TFileListViewModel list;
      list.ReadOut[flvReadText] = true;
      TManualDispatchQueue queue;
      TFileListInfoLoaders loaders;
      loaders.Text = [](const std::string&, TFileListViewTextInfo& r) { r.Lines = 1; };
      std::unique_ptr<TFileListReaders> readers;
      if (c.readers) readers = std::make_unique<TFileListReaders>(list, queue.Dispatcher(), loaders);
      int reports = 0;
      list.OnOutOfMemory = [&](TFileListViewModel*) { ++reports; };
      auto taken = std::make_unique<TAllMemoryTaken>();
      if (c.ranOut) {
        while (list.AddFile(file) == flvAddOK) {
        }
      } else {
        for (int k = 0; k < 10; ++k) list.AddFile(file);
      }
      const size_t rows = list.Items.size();
      taken->Take();
      TFileListAddResult r = flvAddOK;
      if (c.fromList) {
        list.AddFilesFromListFile(listFile, false);
        if (list.OutOfMemory()) r = flvAddOutOfMemory;
      } else {
        r = list.AddFile(other);
      }
      list.FinishAdding();
      const bool kept = list.Items.size() == rows, running = readers && readers->AnyRunning();
      // Emptying needs no memory.
      list.Clear();
      taken->Release();
      std::ostringstream out;
      out << "result=" << r << " kept=" << kept << " reports=" << reports << " running=" << running
          << " emptied=" << list.Items.empty();
      return out.str();
    });
    std::map<std::string, std::string> seen = Words(got);
    EXPECT_EQ(seen["result"], std::to_string(flvAddOutOfMemory)) << got;
    EXPECT_EQ(seen["kept"], "1") << got;
    EXPECT_EQ(seen["reports"], "1") << got;
    EXPECT_EQ(seen["running"], "0") << got;
    EXPECT_EQ(seen["emptied"], "1") << got;
  }
}

// A reader's worker that runs out of memory, in reading a file or in
// handing its results back: the run ends, the user is told once, the files
// it could not hand back are read by the next run, and the program goes on.
TEST(FileListRoom, ReaderRunningOutEndsItsRun) {
  TempDir dir("readerroom");
  std::vector<std::string> files;
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
    files.push_back(dir.File(name));
    std::ofstream(files.back()) << "text";
  }
  struct Case {
    const char* what;
    bool inRead;  // else in handing back
  } cases[] = {{"reading a file", true}, {"handing the results back", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TFileListViewModel list;
    list.ReadOut[flvReadText] = true;
    TManualDispatchQueue queue;
    auto inner = queue.Dispatcher();
    std::atomic<bool> refuse{!c.inRead}, short_{c.inRead};
    TFileListDispatcher dispatcher = [&refuse, inner](std::function<void()> fn) {
      if (refuse.exchange(false)) throw std::bad_alloc();
      inner(std::move(fn));
    };
    TFileListInfoLoaders loaders;
    loaders.Text = [&short_, &files](const std::string& path, TFileListViewTextInfo& r) {
      if (path == files[1] && short_.load()) throw std::bad_alloc();
      r.Lines = 1;
    };
    TFileListReaders readers(list, dispatcher, loaders);
    int reports = 0;
    list.OnOutOfMemory = [&](TFileListViewModel*) { ++reports; };
    for (const auto& f : files) list.AddFile(f);
    list.FinishAdding();
    ASSERT_TRUE(queue.PumpUntil([&] { return !readers.AnyRunning(); }, 10000));
    EXPECT_EQ(reports, 1);
    ASSERT_EQ(list.Items.size(), 3u);
    const int32_t slot = list.Items[1].TextInfoIndex;
    ASSERT_GE(slot, 0);
    EXPECT_FALSE(list.TextInfos[slot].Loaded);
    // The file read before the shortage is kept where its hand-back found room.
    const int32_t first = list.Items[0].TextInfoIndex;
    ASSERT_GE(first, 0);
    EXPECT_EQ(list.TextInfos[first].Loaded, c.inRead);
    // Memory back: the next run reads what is left.
    short_ = false;
    readers.StartReadingOut(false);
    ASSERT_TRUE(queue.PumpUntil([&] { return !readers.AnyRunning(); }, 10000));
    for (const auto& it : list.Items) {
      ASSERT_GE(it.TextInfoIndex, 0);
      EXPECT_TRUE(list.TextInfos[it.TextInfoIndex].Loaded) << it.FilePath;
      EXPECT_EQ(list.TextInfos[it.TextInfoIndex].Lines, 1) << it.FilePath;
    }
    EXPECT_EQ(reports, 1);
  }
  EXPECT_TRUE(TFileListReaders::WaitForAllWorkers(10000));
}
