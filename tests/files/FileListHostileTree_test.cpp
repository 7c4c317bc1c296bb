// The file list with its real reader threads over hostile trees: a folder of
// 20,000 files, folder chains deeper than PATH_MAX, a wide tree, names that
// are no valid UTF-8, and a huge sparse file that is being hashed when the
// list goes. Each test is bounded by a generous guard, never by a figure.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "fileinfo/QelBinaryReader.h"
#include "files/FileListReaders.h"
#include "files/QelFolderWalk.h"
#include "hash/QelHashDispatch.h"
#include "tests/support/FolderListings.h"
#include "tests/support/NoFileRights.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// A chain root/name/name/... of `depth` folders made relative to each other
// (the deep end lies beyond PATH_MAX); with files, level i holds the file
// "f<i>" of i + 1 bytes.
void MakeChain(const std::string& root, int depth, const std::string& name, bool withFiles) {
  int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  for (int i = 0; i < depth; ++i) {
    ASSERT_EQ(::mkdirat(fd, name.c_str(), 0700), 0) << i;
    const int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(fd);
    ASSERT_GE(next, 0) << i;
    fd = next;
    if (withFiles) {
      const int f = ::openat(fd, ("f" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
      ASSERT_GE(f, 0);
      const std::string bytes(static_cast<size_t>(i + 1), 'x');
      ASSERT_EQ(::write(f, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
      ::close(f);
    }
  }
  ::close(fd);
}

// Removes such a chain from the top: the grandchild moves up each time, so
// no path ever grows long and no descriptors pile up.
void RemoveChain(const std::string& root, const std::string& name) {
  const int rfd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (rfd < 0) return;
  for (;;) {
    const int c = ::openat(rfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (c < 0) break;
    const bool more = ::renameat(c, name.c_str(), rfd, ".next") == 0;
    if (DIR* d = ::fdopendir(::dup(c))) {
      while (dirent* e = ::readdir(d))
        if (e->d_name[0] != '.') ::unlinkat(c, e->d_name, 0);
      ::closedir(d);
    }
    ::close(c);
    ::unlinkat(rfd, name.c_str(), AT_REMOVEDIR);
    if (!more || ::renameat(rfd, ".next", rfd, name.c_str()) != 0) break;
  }
  ::close(rfd);
}

class HostileTree : public ::testing::Test {
 protected:
  TempDir dir;
  TManualDispatchQueue queue;
  std::unique_ptr<TFileListViewModel> list = std::make_unique<TFileListViewModel>();
  std::unique_ptr<TFileListReaders> readers;
  int done = 0;

  void Attach() {
    readers = std::make_unique<TFileListReaders>(*list, queue.Dispatcher());
    readers->HandBackIntervalMs = 0;
    readers->OnReadingOutDone = [this] { ++done; };
  }
  // Pumps until the readers are idle; guard 120 s.
  bool Settle() {
    const bool idle = queue.PumpUntil([&] { return !readers->AnyRunning(); }, 120000);
    EXPECT_TRUE(TFileListReaders::WaitForAllWorkers(120000));
    queue.Pump();
    return idle;
  }
  void TearDown() override {
    readers.reset();
    list.reset();
    EXPECT_TRUE(TFileListReaders::WaitForAllWorkers(120000));
    queue.Pump();
  }
};

// ---------------------------------------------------------------------------
// Reading done

TEST_F(HostileTree, ReadingDoneOncePerRunAndNeverWithoutRows) {
  for (int k = 0; k < flvReadKindCount; ++k) list->ReadOut[k] = true;
  list->SetVisibleColumns({flvColName, flvColCheckSumMD5});
  Attach();
  // Nothing to read: no rows, no end of a run.
  readers->StartReadingOut();
  list->FinishAdding();
  queue.Pump();
  EXPECT_EQ(done, 0);

  const std::string big = dir.File("big");
  fs::create_directories(big);
  for (int i = 0; i < 20000; ++i) WriteFile(big + "/t" + std::to_string(i) + ".txt", "");
  // Kinds that find nothing (audio, video, images, documents) must not end
  // the run while the others still read.
  EXPECT_EQ(list->AddFolder(big), 20000);
  EXPECT_EQ(done, 0);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(done, 1);
  queue.Pump();
  EXPECT_EQ(done, 1);
  for (int32_t row : {0, 9999, 19999}) {
    EXPECT_EQ(list->CellTextOfType(row, flvColCheckSumMD5), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(list->CellTextOfType(row, flvColTextLineCount), "0");
  }

  // More files while the readers run: still one end, after the last reader.
  WriteFile(dir.File("more/a.txt"), "a");
  list->AddFile(dir.File("more/a.txt"), true);
  list->AddFile(big + "/t1.txt", true);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(done, 2);

  // Without threads the run ends once as well.
  readers->UseThreads = false;
  list->Clear();
  list->AddFile(dir.File("more"), true);
  EXPECT_EQ(done, 3);
  list->Clear();
  list->FinishAdding();
  EXPECT_EQ(done, 3);
}

// ---------------------------------------------------------------------------
// Cancellation

TEST_F(HostileTree, DestroyingTheListStopsWorkersInsideLargeFiles) {
  // 64 GiB without data: hashing it whole would take minutes.
  const std::string huge = dir.File("huge.bin");
  {
    const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const bool sparse = ::ftruncate(fd, int64_t{64} << 30) == 0;
    ::close(fd);
    if (!sparse) GTEST_SKIP() << "no sparse files here";
  }
  struct Case {
    const char* name;
    bool checkSums;
  } cases[] = {{"check sums", true}, {"file reader", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    list = std::make_unique<TFileListViewModel>();
    auto inside = std::make_shared<std::atomic<int>>(0);
    TFileListInfoLoaders loaders;
    if (!c.checkSums) {
      // A reader that works through the whole file in pieces, as the text
      // counts do, through the bounded reader.
      loaders.Text = [inside](const std::string& path, TFileListViewTextInfo& r) {
        auto reader = TBinaryReader::OpenFile(path);
        ++*inside;
        while (reader && !reader->ReadBytesUpTo(1 << 20).empty()) ++r.Lines;
      };
    }
    list->ReadOut[c.checkSums ? flvReadCheckSums : flvReadText] = true;
    list->SetVisibleColumns({flvColName, flvColCheckSumMD5, flvColCheckSumSHA2_512});
    ASSERT_EQ(list->AddFile(huge), flvAddOK);
    readers = std::make_unique<TFileListReaders>(*list, queue.Dispatcher(), loaders);
    const auto hash = readers->CheckSumOfFile;
    readers->CheckSumOfFile = [hash, inside](const std::string& path, int32_t alg) {
      ++*inside;
      return hash(path, alg);
    };
    readers->StartReadingOut();
    const auto t0 = Clock::now();
    while (*inside == 0 && SecondsSince(t0) < 20) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GT(*inside, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // well into the file
    readers.reset();
    list.reset();
    // Guard: far below the minutes a whole pass takes.
    EXPECT_TRUE(TFileListReaders::WaitForAllWorkers(20000));
    queue.Pump();
  }
}

// Every reader kind inside a file that takes minutes to read, for each way
// its work goes: its row removed (another row stays), the list emptied, its
// row hidden by the filter (and left unread), the list and its readers
// destroyed. The kinds read through the bounded reader
// in pieces, as the whole-file readers do; the check sums are the real ones.
// Each case waits for the readers to be idle under a guard far below what a
// whole pass takes.
TEST_F(HostileTree, EveryReaderStopsInsideALargeFileWhenItsWorkGoes) {
  // A large file and a small one of each kind's type, by extension.
  auto make = [&](const std::string& path, int64_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool ok = ::ftruncate(fd, size) == 0;
    ::close(fd);
    return ok;
  };
  std::string huge, small;
  auto files = [&](const char* ext) {
    huge = dir.File(std::string("huge.") + ext);
    small = dir.File(std::string("small.") + ext);
    // 1 TiB without data where the file system allows it, else 64 GiB.
    return (make(huge, int64_t{1} << 40) || make(huge, int64_t{64} << 30)) && make(small, 4);
  };
  if (!files("bin")) GTEST_SKIP() << "no sparse files here";
  enum TWay { kRemoved, kEmptied, kFiltered, kClosed };
  const std::pair<TWay, const char*> ways[] = {{kRemoved, "row removed"}, {kEmptied, "list emptied"},
                                               {kFiltered, "row filtered away"}, {kClosed, "list closed"}};
  struct Kind {
    TFileListViewReaderKind kind;
    const char* name;
    const char* ext;
  } kinds[] = {{flvReadAudio, "audio", "mp3"},       {flvReadVideo, "video", "mkv"},
               {flvReadImage, "image", "png"},       {flvReadText, "text", "txt"},
               {flvReadDocument, "document", "pdf"}, {flvReadAttributes, "attributes", "bin"},
               {flvReadVolume, "volume", "bin"},     {flvReadCheckSums, "check sums", "bin"}};
  for (const auto& [kind, kindName, ext] : kinds)
    for (const auto& [way, wayName] : ways) {
      SCOPED_TRACE(std::string(kindName) + ", " + wayName);
      ASSERT_TRUE(files(ext));
      list = std::make_unique<TFileListViewModel>();
      auto inside = std::make_shared<std::atomic<int>>(0);
      // Reads the file to its end in pieces, counting them; says when it is
      // inside the large one.
      auto whole = [inside, huge](const std::string& path) {
        auto reader = TBinaryReader::OpenFile(path);
        if (path == huge) ++*inside;
        while (reader && !reader->ReadBytesUpTo(1 << 16).empty()) {
        }
      };
      TFileListInfoLoaders loaders;
      loaders.Audio = [whole](const std::string& p, TFileListViewAudioInfo&) { whole(p); };
      loaders.Video = [whole](const std::string& p, TFileListViewVideoInfo&) { whole(p); };
      loaders.Image = [whole](const std::string& p, TFileListViewImageInfo&) { whole(p); };
      loaders.Text = [whole](const std::string& p, TFileListViewTextInfo&) { whole(p); };
      loaders.Document = [whole](const std::string& p, TFileListViewDocumentInfo&) { whole(p); };
      loaders.Attributes = [whole](const std::string& p, TFileListViewAttributeInfo&) { whole(p); };
      loaders.Volume = [whole](const std::string& p, TFileListViewVolumeInfo&) { whole(p); };
      list->ReadOut[kind] = true;
      list->SetVisibleColumns({flvColName, flvColCheckSumMD5});
      ASSERT_EQ(list->AddFile(small), flvAddOK);
      ASSERT_EQ(list->AddFile(huge), flvAddOK);
      readers = std::make_unique<TFileListReaders>(*list, queue.Dispatcher(), loaders);
      readers->HandBackIntervalMs = 0;
      const auto hash = readers->CheckSumOfFile;
      readers->CheckSumOfFile = [hash, inside, huge](const std::string& path, int32_t alg) {
        if (path == huge) ++*inside;
        return hash(path, alg);
      };
      readers->StartReadingOut();
      const auto t0 = Clock::now();
      while (*inside == 0 && SecondsSince(t0) < 20) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ASSERT_GT(*inside, 0);
      queue.Pump();
      switch (way) {
        case kRemoved:
          list->RemoveRows({list->Items[0].FilePath == huge ? 0 : 1});
          break;
        case kEmptied:
          list->Clear();
          break;
        case kFiltered:
          list->Filters = {{flvColPath, small, 0, false, 0}};
          list->SetFilterOn(true);
          break;
        case kClosed:
          readers.reset();
          list.reset();
          break;
      }
      // Guard: far below the minutes a whole pass takes.
      if (readers) {
        EXPECT_TRUE(queue.PumpUntil([&] { return !readers->AnyRunning(); }, 30000));
      }
      EXPECT_TRUE(TFileListReaders::WaitForAllWorkers(30000));
      queue.Pump();
      // Whether the kind's value of a row was read (for the sums: tried).
      auto read = [&](const TFileListViewItem& it) {
        auto loaded = [](const auto& infos, int32_t s) { return s >= 0 && s < int32_t(infos.size()) && infos[s].Loaded; };
        switch (kind) {
          case flvReadAudio: return loaded(list->AudioInfos, it.AudioInfoIndex);
          case flvReadVideo: return loaded(list->VideoInfos, it.VideoInfoIndex);
          case flvReadImage: return loaded(list->ImageInfos, it.ImageInfoIndex);
          case flvReadText: return loaded(list->TextInfos, it.TextInfoIndex);
          case flvReadDocument: return loaded(list->DocumentInfos, it.DocumentInfoIndex);
          case flvReadAttributes: return loaded(list->AttributeInfos, it.AttributeInfoIndex);
          case flvReadVolume: return loaded(list->VolumeInfos, it.VolumeInfoIndex);
          default:
            return it.CheckSumInfoIndex >= 0 && it.CheckSumInfoIndex < int32_t(list->CheckSumInfos.size()) &&
                   list->CheckSumInfos[it.CheckSumInfoIndex].Tried[0];
        }
      };
      if (way == kRemoved) {
        // The row that stayed was read.
        ASSERT_EQ(list->Items.size(), 1u);
        EXPECT_EQ(list->Items[0].FilePath, small);
        EXPECT_TRUE(read(list->Items[0]));
      }
      if (way == kFiltered) {
        // The row shown was read, the hidden one waits.
        ASSERT_EQ(list->Items.size(), 2u);
        for (const auto& it : list->Items) EXPECT_EQ(read(it), it.FilePath == small) << it.FilePath;
      }
      readers.reset();
      list.reset();
      EXPECT_TRUE(TFileListReaders::WaitForAllWorkers(30000));
      queue.Pump();
    }
}

// A folder search over /proc/self with every reader on: its pagemap is a
// regular file of size 0 that reads on for hundreds of GiB, and every other
// file there states no size either. Every reader ends and every row added
// gets its turn; the guard is generous.
TEST_F(HostileTree, ASearchOverProcEndsEveryReader) {
  struct stat st {};
  if (::stat("/proc/self/pagemap", &st) != 0) GTEST_SKIP() << "no /proc here";
  list->SearchSubDirectories = false;  // its links lead to / and back
  for (int k = 0; k < flvReadKindCount; ++k) list->ReadOut[k] = true;
  list->SetVisibleColumns({flvColName, flvColCheckSumMD5, flvColCheckSumSHA2_256});
  Attach();
  ASSERT_GT(list->AddFolder("/proc/self"), 0);
  bool hasPagemap = false;
  for (const auto& it : list->Items) hasPagemap |= it.FilePath == "/proc/self/pagemap";
  ASSERT_TRUE(hasPagemap);
  EXPECT_TRUE(Settle());
  EXPECT_EQ(done, 1);
  // Every row's sums were tried: none is left waiting behind the pagemap.
  for (const auto& it : list->Items) {
    if (it.IsFolder || it.Size < 0) continue;
    ASSERT_GE(it.CheckSumInfoIndex, 0) << it.FilePath;
    EXPECT_TRUE(list->CheckSumInfos[it.CheckSumInfoIndex].Tried[0]) << it.FilePath;
  }
}

// ---------------------------------------------------------------------------
// Deep chains, PATH_MAX, wide trees

TEST_F(HostileTree, DeepChainAddsAtOnceAndListsEveryFile) {
  constexpr int kDepth = 1500;  // "ddd/" per level: about 6,000 bytes deep
  const std::string root = dir.File("chain");
  fs::create_directories(root);
  MakeChain(root, kDepth, "ddd", true);
  list->AddFolders = true;
  list->ReadOut[flvReadAttributes] = true;
  Attach();
  // Each folder is listed a few times at most (its entries come in one or
  // two reads, then the end), never once more for every folder above it,
  // which would be about a million listings here.
  const long kFewListings = 8L * (kDepth + 1);
  const long before = testutil::FolderListings();
  EXPECT_EQ(list->AddFile(root, true), flvAddOK);
  EXPECT_LT(testutil::FolderListings() - before, kFewListings) << "adding must not list the subtree of every folder";
  // The root, its chain of folders (searched before the files beside them),
  // then the files from the deepest up.
  ASSERT_EQ(list->Items.size(), 2u * kDepth + 1);
  int longRows = 0, folders = 0;
  int64_t fileBytes = 0;
  for (const auto& it : list->Items) {
    const bool tooLong = it.FilePath.size() >= PATH_MAX;
    EXPECT_EQ(it.Status, tooLong ? TFileListViewModel::kStatusInvalidFileName : 0) << it.FilePath.size();
    longRows += tooLong;
    folders += it.IsFolder;
    if (!it.IsFolder) fileBytes += it.Size;
  }
  EXPECT_GT(longRows, 500);
  EXPECT_EQ(folders, kDepth + 1);
  EXPECT_EQ(fileBytes, int64_t{kDepth} * (kDepth + 1) / 2);
  // The counts arrive from a worker.
  ASSERT_TRUE(Settle());
  EXPECT_EQ(done, 1);
  struct Want {
    int32_t row;
    const char *fileCountAll, *fileCountDirect, *folderCountAll, *deepness;
  } wants[] = {
      {0, "1500", "0", "1500", "1500"},
      {1, "1500", "1", "1499", "1499"},
      {701, "800", "1", "799", "799"},
      {kDepth, "1", "1", "0", "0"},  // beyond PATH_MAX
  };
  for (const auto& w : wants) {
    SCOPED_TRACE(w.row);
    ASSERT_TRUE(list->Items[w.row].IsFolder);
    EXPECT_EQ(list->CellTextOfType(w.row, flvColFileCountAll), w.fileCountAll);
    EXPECT_EQ(list->CellTextOfType(w.row, flvColFileCountDirect), w.fileCountDirect);
    EXPECT_EQ(list->CellTextOfType(w.row, flvColFolderCountAll), w.folderCountAll);
    EXPECT_EQ(list->CellTextOfType(w.row, flvColFolderDeepness), w.deepness);
  }
  EXPECT_EQ(list->Items[0].Size, int64_t{kDepth} * (kDepth + 1) / 2);
  EXPECT_EQ(list->Items[kDepth].Size, kDepth);
  // A single path beyond PATH_MAX is admitted too.
  const std::string deepest = list->Items[kDepth + 1].FilePath;
  ASSERT_GE(deepest.size(), static_cast<size_t>(PATH_MAX));
  TFileListViewModel single;
  EXPECT_EQ(single.AddFile(deepest), flvAddOK);
  EXPECT_EQ(single.Items.at(0).Size, kDepth);
  // Without readers the counts are there when AddFile returns, from one walk.
  TFileListViewModel plain;
  plain.AddFolders = true;
  const long plainBefore = testutil::FolderListings();
  ASSERT_EQ(plain.AddFile(root), flvAddOK);
  EXPECT_LT(testutil::FolderListings() - plainBefore, kFewListings);
  ASSERT_EQ(plain.Items.size(), 2u * kDepth + 1);
  EXPECT_EQ(plain.CellTextOfType(0, flvColFileCountAll), "1500");
  EXPECT_EQ(plain.CellTextOfType(701, flvColFolderDeepness), "799");
  EXPECT_EQ(plain.CellTextOfType(kDepth, flvColFileCountAll), "1");
  EXPECT_EQ(plain.Items[0].Size, list->Items[0].Size);
  readers.reset();
  list.reset();
  EXPECT_TRUE(TFileListReaders::WaitForAllWorkers(120000));
  RemoveChain(root, "ddd");
}

TEST_F(HostileTree, WideTreeCountsEveryFolder) {
  const std::string root = dir.File("wide");
  for (int d = 0; d < 200; ++d)
    for (int f = 0; f < 20; ++f) WriteFile(root + "/d" + std::to_string(d) + "/s/f" + std::to_string(f), "ab");
  WriteFile(root + "/.hidden/x", "x");  // counted, though searches leave it out
  list->AddFolders = true;
  Attach();
  EXPECT_EQ(list->AddFile(root, true), flvAddOK);
  ASSERT_EQ(list->Items.size(), 1u + 200 * (2 + 20));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(list->CellTextOfType(0, flvColFileCountAll), "4001");
  EXPECT_EQ(list->CellTextOfType(0, flvColFolderCountDirect), "201");
  EXPECT_EQ(list->CellTextOfType(0, flvColFolderCountAll), "401");
  EXPECT_EQ(list->CellTextOfType(0, flvColFolderDeepness), "2");
  EXPECT_EQ(list->Items[0].Size, 8001);
  EXPECT_EQ(list->CellTextOfType(1, flvColFileCountAll), "20");
  EXPECT_EQ(list->Items[1].Size, 40);
  // Switched off while adding: the counts follow when it is switched on.
  list->Clear();
  list->ReadOutFolderInfo = false;
  list->AddFile(root + "/d7", true);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(list->Items[0].FolderInfoIndex, -2);
  EXPECT_EQ(list->CellTextOfType(0, flvColFileCountAll), " ");
  list->ReadOutFolderInfo = true;
  readers->StartFolderInfo();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(list->CellTextOfType(0, flvColFileCountAll), "20");
}

TEST(FolderWalk, StatsOfChainsAndLoopsFollowingLinks) {
  TempDir dir;
  const std::string root = dir.File("t");
  WriteFile(root + "/a/b/c/file", "12345");
  WriteFile(root + "/a/top", "1");
  // A link back up: from the top it leads to a folder walked already, from
  // "a" to one more folder (whose only entry, "a", was walked already).
  fs::create_symlink(root, root + "/a/b/up");
  struct Case {
    std::string path;
    TFolderStats want;
  } cases[] = {
      {root, {2, 0, 3, 1, 3, 6}},
      {root + "/a", {2, 1, 3, 1, 2, 6}},
      {root + "/a/b/c/", {1, 1, 0, 0, 0, 5}},
  };
  // Only counts that hold for any walk are kept: "c" has no link in it,
  // "b" has one whose counts depend on where the walk began.
  TFolderStatsCache cache;
  cache.Wanted = {root + "/a/b", root + "/a/b/c"};
  for (auto* c : {&cache, static_cast<TFolderStatsCache*>(nullptr)}) {
    for (const auto& k : cases) {
      SCOPED_TRACE(k.path);
      TFolderStats got;
      ASSERT_TRUE(GetFolderStats(k.path, got, nullptr, c));
      EXPECT_EQ(got.FileCountAll, k.want.FileCountAll);
      EXPECT_EQ(got.FileCountDirect, k.want.FileCountDirect);
      EXPECT_EQ(got.FolderCountAll, k.want.FolderCountAll);
      EXPECT_EQ(got.FolderCountDirect, k.want.FolderCountDirect);
      EXPECT_EQ(got.Deepness, k.want.Deepness);
      EXPECT_EQ(got.Size, k.want.Size);
    }
  }
  EXPECT_EQ(cache.Done.count(root + "/a/b/c"), 1u);
  EXPECT_EQ(cache.Done.size(), 1u);
  TFolderStats none;
  EXPECT_FALSE(GetFolderStats(root + "/a/top", none));
  EXPECT_FALSE(GetFolderStats(dir.File("missing"), none));
  std::atomic<bool> cancel{true};
  EXPECT_FALSE(GetFolderStats(root, none, &cancel));
}

// A folder row counts what a search of that folder adds: links to folders
// and files are followed, and a folder reached twice counts once.
TEST_F(HostileTree, FolderCountsAgreeWithTheRowsAdded) {
  const std::string root = dir.File("tree"), outside = dir.File("outside");
  WriteFile(root + "/f0", "0");
  WriteFile(outside + "/f1", "11");
  WriteFile(outside + "/deeper/f2", "222");
  fs::create_directory_symlink(outside, root + "/sub");  // a linked subfolder
  fs::create_directory_symlink(root, root + "/loop");    // back up: neither row nor count
  fs::create_symlink(outside + "/f1", root + "/flink");   // a linked file
  fs::create_symlink(outside + "/gone", root + "/broken");
  list->AddFolders = true;
  Attach();
  ASSERT_EQ(list->AddFile(root, true), flvAddOK);
  ASSERT_TRUE(Settle());
  std::vector<std::string> names;
  for (const auto& it : list->Items) names.push_back(it.FilePath.substr(root.size()));
  EXPECT_EQ(names, (std::vector<std::string>{"", "/f0", "/flink", "/sub", "/sub/deeper", "/sub/deeper/f2",
                                             "/sub/f1"}));
  // Each folder row against the rows added below it.
  for (int32_t row : {0, 3, 4}) {
    const std::string prefix = list->Items[row].FilePath + "/";
    int files = 0, folders = 0;
    int64_t size = 0;
    for (const auto& it : list->Items)
      if (it.FilePath.compare(0, prefix.size(), prefix) == 0) {
        (it.IsFolder ? folders : files) += 1;
        if (!it.IsFolder) size += it.Size;
      }
    SCOPED_TRACE(list->Items[row].FilePath);
    EXPECT_EQ(list->CellTextOfType(row, flvColFileCountAll), std::to_string(files));
    EXPECT_EQ(list->CellTextOfType(row, flvColFolderCountAll), std::to_string(folders));
    EXPECT_EQ(list->Items[row].Size, size);
    EXPECT_EQ(list->Items[row].Status, 0);
  }
  EXPECT_EQ(list->CellTextOfType(0, flvColFileCountAll), "4");
}

// Links back up, to siblings and round in loops: every folder row counts
// exactly the rows the search added from it, whether the counts come from a
// worker or when adding ends, and whatever folders the search entered first.
TEST_F(HostileTree, FolderCountsAgreeWithTheRowsAddedAcrossLinks) {
  struct Shape {
    const char* name;
    std::vector<std::pair<const char*, const char*>> files;  // path, content
    std::vector<std::pair<const char*, const char*>> links;  // link, target
  } shapes[] = {
      {"link to the parent", {{"x", "1"}, {"sub/f", "22"}}, {{"sub/up", ".."}}},
      {"link to the top from deep",
       {{"x", "1"}, {"a/f", "22"}, {"a/b/f", "333"}, {"a/b/c/f", "4444"}},
       {{"a/b/c/top", "../../.."}, {"a/b/back", ".."}}},
      {"link to a sibling walked before", {{"a/f", "1"}, {"b/f", "22"}}, {{"b/l", "../a"}}},
      {"link to a sibling walked after", {{"b/f", "1"}, {"b/c/f", "22"}, {"a/f", "333"}}, {{"a/l", "../b"}}},
      {"two folders linking to each other", {{"x/f", "1"}, {"y/f", "22"}}, {{"x/toy", "../y"}, {"y/tox", "../x"}}},
      {"a folder linking to itself", {{"s/f", "1"}, {"s/t/f", "22"}}, {{"s/self", "."}, {"s/t/loop", "../.."}}},
      {"link into a cousin walked before",
       {{"a/deep/f", "1"}, {"a/deep/er/f", "22"}, {"b/f", "333"}},
       {{"b/l", "../a/deep"}, {"b/m", "../a"}}},
      {"a larger tree with a link back up",
       {{"x", "1"}, {"sub/f1", "22"}, {"sub/f2", "333"}, {"sub/in/f3", "4444"}, {"sub/in/deep/f4", "5"},
        {"zed/f5", "66"}},
       {{"sub/in/up", "../.."}, {"sub/in/deep/side", "../../../zed"}, {"zed/back", "../sub"}}},
  };
  int n = 0;
  for (const auto& shape : shapes) {
    const std::string top = dir.File("shape" + std::to_string(n++));
    fs::create_directories(top);
    for (const auto& [path, content] : shape.files) WriteFile(top + "/" + path, content);
    for (const auto& [link, target] : shape.links) fs::create_directory_symlink(target, top + "/" + link);
    for (bool inBackground : {true, false}) {
      SCOPED_TRACE(std::string(shape.name) + (inBackground ? ", counted by a worker" : ", counted when adding ends"));
      TearDown();
      list = std::make_unique<TFileListViewModel>();
      list->AddFolders = true;
      if (inBackground) Attach();
      ASSERT_EQ(list->AddFile(top, true), flvAddOK);
      if (inBackground) {
        ASSERT_TRUE(Settle());
      }
      const auto& rows = list->Items;
      for (int32_t row = 0; row < static_cast<int32_t>(rows.size()); ++row) {
        if (!rows[row].IsFolder) continue;
        const std::string prefix = rows[row].FilePath + "/";
        int files = 0, folders = 0, filesDirect = 0, foldersDirect = 0, deepness = 0;
        int64_t size = 0;
        for (const auto& it : rows) {
          if (it.FilePath.compare(0, prefix.size(), prefix) != 0) continue;
          const std::string rest = it.FilePath.substr(prefix.size());
          const int level = 1 + static_cast<int>(std::count(rest.begin(), rest.end(), '/'));
          if (it.IsFolder) {
            ++folders;
            foldersDirect += level == 1;
            deepness = std::max(deepness, level);
          } else {
            ++files;
            filesDirect += level == 1;
            size += it.Size;
          }
        }
        SCOPED_TRACE(rows[row].FilePath.substr(top.size()));
        EXPECT_EQ(list->CellTextOfType(row, flvColFileCountAll), std::to_string(files));
        EXPECT_EQ(list->CellTextOfType(row, flvColFileCountDirect), std::to_string(filesDirect));
        EXPECT_EQ(list->CellTextOfType(row, flvColFolderCountAll), std::to_string(folders));
        EXPECT_EQ(list->CellTextOfType(row, flvColFolderCountDirect), std::to_string(foldersDirect));
        EXPECT_EQ(list->CellTextOfType(row, flvColFolderDeepness), std::to_string(deepness));
        EXPECT_EQ(rows[row].Size, size);
      }
    }
  }
}

// What cannot be read says so: folders without the right to list, to enter
// or to open them, and a file without the right to read it, get the error
// status, counted by the readers or while adding; readable rows stay "New".
// As root, the rights that read anything are given up for the test.
TEST_F(HostileTree, UnreadableRowsShowTheErrorStatus) {
  const std::string u = dir.File("u");
  struct Case {
    const char* name;
    mode_t mode;
    bool folder;
    int32_t status;
  } cases[] = {{"none", 0000, true, 4},      {"listonly", 0444, true, 4}, {"enteronly", 0111, true, 4},
               {"open", 0755, true, 0},      {"locked.txt", 0000, false, 4}, {"plain.txt", 0644, false, 0}};
  for (const auto& c : cases) {
    const std::string p = u + "/" + c.name;
    WriteFile(c.folder ? p + "/inside.txt" : p, "text\n");
  }
  for (const auto& c : cases) ASSERT_EQ(::chmod((u + "/" + c.name).c_str(), c.mode), 0) << c.name;
  bool enforced = false;
  const bool ran = RunWithoutFileRights([&] {
    const int probe = ::open((u + "/locked.txt").c_str(), O_RDONLY);
    if (probe >= 0) {
      ::close(probe);
      return;  // the rights are still there: nothing to see
    }
    enforced = true;
    list->AddFolders = true;
    list->ReadOutFolderInfo = true;
    list->AddFilesFromFolders = false;
    list->SetVisibleColumns({flvColName, flvColCheckSumMD5, flvColStatus});
    list->ReadOut[flvReadCheckSums] = true;
    // Without readers, while adding; then with them.
    for (bool withReaders : {false, true}) {
      SCOPED_TRACE(withReaders ? "readers" : "while adding");
      list->Clear();
      if (withReaders) Attach();
      for (const auto& c : cases) ASSERT_EQ(list->AddFile(u + "/" + c.name), flvAddOK) << c.name;
      list->FinishAdding();
      if (withReaders) {
        ASSERT_TRUE(Settle());
      }
      for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const int32_t row = static_cast<int32_t>(i);
        SCOPED_TRACE(c.name);
        if (c.folder) {
          EXPECT_EQ(list->Items[i].Status, c.status);
          EXPECT_EQ(list->CellTextOfType(row, flvColFileCountAll), c.status == 0 ? "1" : "0");
        } else if (withReaders) {
          EXPECT_EQ(list->Items[i].Status, c.status);
          EXPECT_EQ(list->CellTextOfType(row, flvColCheckSumMD5).empty(), c.status != 0);
        }
        EXPECT_EQ(list->CellTextOfType(row, flvColStatus), c.status == 0 || (!c.folder && !withReaders)
                                                               ? "New" : "Error");
      }
    }
  });
  for (const auto& c : cases) ::chmod((u + "/" + c.name).c_str(), c.folder ? 0755 : 0644);
  if (!ran || !enforced) GTEST_SKIP() << "the rights to read anything could not be given up";
}

// Which failed looks at an entry mean its folder hides it, and the status
// such a row gets.
// One listing read folder after folder (as a walk reuses them): each read
// holds exactly that folder's entries, sorted byte by byte, every name
// ending in a NUL, also past the system's buffer and after the listing moved.
TEST(FolderWalk, ListingsReadAgainHoldOnlyTheirFolder) {
  TempDir dir;
  struct Folder {
    std::string name;
    std::vector<std::string> files;
  };
  std::vector<std::string> wide;
  for (int i = 0; i < 300; ++i)  // about 75 KiB of records
    wide.push_back(std::to_string(i) + std::string(static_cast<size_t>(40 + i % 200), 'n'));
  const Folder folders[] = {
      {"wide", wide},
      {"few", {"b", "\xc3\xa9t\xc3\xa9", "A", "a-much-longer-name-than-the-others.txt", "_"}},
      {"empty", {}},
      {"one", {std::string(255, 'z')}},
  };
  TFolderListing listing;
  for (const auto& f : folders) {
    SCOPED_TRACE(f.name);
    fs::create_directories(dir.File(f.name));
    for (size_t i = 0; i < f.files.size(); ++i) WriteFile(dir.File(f.name + "/" + f.files[i]), std::string(i % 7, 'x'));
    const int fd = ::open(dir.File(f.name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    int32_t unreadable = -1;
    ASSERT_TRUE(ReadFolderEntries(fd, true, listing, &unreadable));
    ::close(fd);
    EXPECT_EQ(unreadable, 0);
    std::vector<std::string> want = f.files;
    std::sort(want.begin(), want.end());
    const TFolderListing moved = std::move(listing);
    ASSERT_EQ(moved.Entries.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      const TFolderWalkEntry& e = moved.Entries[i];
      EXPECT_EQ(e.Name, want[i]);
      EXPECT_EQ(e.Name.data()[e.Name.size()], '\0');
      const size_t made = static_cast<size_t>(std::find(f.files.begin(), f.files.end(), want[i]) - f.files.begin());
      EXPECT_EQ(e.St.st_size, static_cast<off_t>(made % 7)) << want[i];
    }
    listing = moved;
  }
  // Something that is no folder gives no listing.
  const int file = ::open(dir.File("few/b").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(file, 0);
  EXPECT_FALSE(ReadFolderEntries(file, true, listing));
  ::close(file);
}

// The rows of a search over folders of long names at several depths: every
// path and name as the folders hold them, in the order of the walk (each
// folder's entries by name, a subfolder's rows where the subfolder stands).
TEST(FolderWalk, SearchRowsKeepTheirPathsAndNames) {
  TempDir dir;
  const std::string root = dir.File("tree");
  const std::string words[] = {"quarterly-budget-review", "summary-of-the-discussion-with-the-client",
                               "x", "photo-of-the-north-facade-taken-in-the-morning"};
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) {
      const std::string folder = root + "/" + words[a % 4] + "-" + std::to_string(a) + "/" +
                                 words[(a + b + 1) % 4] + "-level-" + std::to_string(b);
      for (int f = 0; f < 4 + a + b; ++f)
        WriteFile(folder + "/" + words[(f + b) % 4] + "-" + std::to_string(f) + ".txt", std::string(f, 'y'));
    }
  WriteFile(root + "/" + std::string(200, 'r'), "top");
  // The walk's order from the folders themselves.
  std::vector<std::string> want;
  std::function<void(const std::string&)> walk = [&](const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const auto& n : names) {
      const std::string p = folder + "/" + n;
      if (fs::is_directory(p)) walk(p);
      else want.push_back(p);
    }
  };
  walk(root);
  TFileListViewModel list;
  list.FileTypeOfExtension = nullptr;
  EXPECT_EQ(list.AddFolder(root), static_cast<int32_t>(want.size()));
  ASSERT_EQ(list.Items.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    const auto& it = list.Items[i];
    EXPECT_EQ(it.FilePath, want[i]);
    EXPECT_EQ(it.FileName, want[i].substr(want[i].rfind('/') + 1));
    EXPECT_EQ(it.Size, static_cast<int64_t>(fs::file_size(want[i]))) << want[i];
  }
}

TEST(FolderWalk, WhatCountsAsUnreadable) {
  const struct {
    int err;
    bool hidden;
  } errs[] = {{EACCES, true}, {EPERM, true}, {EIO, true},  {ENAMETOOLONG, true},
              {ENOENT, false}, {ENOTDIR, false}, {ELOOP, false}};
  for (const auto& e : errs) EXPECT_EQ(EntryHiddenByFolder(e.err), e.hidden) << e.err;
  const struct {
    int32_t before, after;
  } statuses[] = {{0, 4}, {1, 1}, {2, 2}, {4, 4}, {5, 5}, {6, 6}};
  for (const auto& s : statuses) EXPECT_EQ(StatusAfterFailedRead(s.before), s.after) << s.before;
}

}  // namespace
