// The file list when memory runs out: its arrays grow in steps the system can
// grant, and adding stops with the rows it has. Run in a child process whose
// address space is capped (setrlimit), so the test process keeps its own.
#include "files/FileListRoom.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "files/FileListViewModel.h"
#include "tests/support/TempDir.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TINTLET_HUGE_SHADOW 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define TINTLET_HUGE_SHADOW 1
#endif
#endif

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
    std::string out = ::setrlimit(RLIMIT_AS, &limit) == 0 ? AWork() : "setrlimit failed";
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

// A row of the file list's size whose making and moving touch no memory:
// growing an array of them costs address space only.
struct TUntouchedRow {
  char Bytes[sizeof(TFileListViewItem)];
  TUntouchedRow() {}
  TUntouchedRow(TUntouchedRow&&) noexcept {}
};

}  // namespace

TEST(FileListRoom, GrowthStaysWithinWhatTheSystemGrants) {
#ifdef TINTLET_HUGE_SHADOW
  GTEST_SKIP() << "the sanitizer's shadow memory leaves no address space to cap";
#endif
  // With 3 GiB to spare, rows grow as far as the steps allow: from a block
  // of 2,097,152 rows (604 MB) an eightfold step would ask for 4.8 GB at
  // once. Proportionate steps hold at least a quarter of what fits.
  constexpr size_t kHeadroom = size_t(3) << 30;
  const std::string got = InLimitedChild(kHeadroom, [] {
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
  EXPECT_GE(held, kHeadroom / 4 / sizeof(TFileListViewItem)) << got;
}

TEST(FileListRoom, AddingStopsWithTheRowsItHasWhenMemoryRunsOut) {
#ifdef TINTLET_HUGE_SHADOW
  GTEST_SKIP() << "the sanitizer's shadow memory leaves no address space to cap";
#endif
  TempDir dir("room");
  const std::string file = dir.File("one.txt");
  const std::string other = dir.File("two.txt");
  std::ofstream(file) << "x";
  std::ofstream(other) << "y";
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
    // Rows removed give memory back: adding works again, and finds the
    // path of a row it did not keep new.
    TIntArray most;
    for (int32_t i = 100; i < static_cast<int32_t>(list.Items.size()); ++i) most.push_back(i);
    list.RemoveRows(most);
    list.AllowDublicates = false;
    out << " readd=" << list.AddFile(other) << " last=" << (list.Items.back().FilePath == other);
    return out.str();
  });
  std::istringstream words(got);
  std::map<std::string, std::string> seen;
  for (std::string w; words >> w;) {
    const size_t eq = w.find('=');
    if (eq != std::string::npos) seen[w.substr(0, eq)] = w.substr(eq + 1);
  }
  EXPECT_EQ(seen["result"], std::to_string(flvAddOutOfMemory)) << got;
  EXPECT_GT(std::stoull("0" + seen["added"]), 1000u) << got;
  EXPECT_EQ(seen["rows"], seen["added"]) << got;
  EXPECT_EQ(seen["recent"], seen["added"]) << got;
  EXPECT_EQ(seen["slots"], seen["added"]) << got;
  EXPECT_EQ(seen["again"], std::to_string(flvAddOutOfMemory)) << got;
  EXPECT_EQ(seen["still"], "1") << got;
  EXPECT_EQ(seen["reports"], "1") << got;
  EXPECT_EQ(seen["after"], "0") << got;
  EXPECT_EQ(seen["readd"], std::to_string(flvAddOK)) << got;
  EXPECT_EQ(seen["last"], "1") << got;
}
