// Background readers of the file list over a temporary tree of the sample
// files: results land in the rows they were read for, also when rows are
// removed, the list is emptied and refilled, or the readers are destroyed
// while a worker runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "files/FileListReaders.h"
#include "hash/QelHashDispatch.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
const std::string kAudio = std::string(TINTLET_TEST_DATA) + "/fileinfo/audio/";

// Holds a loader inside its file until opened, so a test can act while a
// worker is busy.
struct Gate {
  std::mutex m;
  std::condition_variable cv;
  bool open = false;
  int entered = 0;
  void Pass() {
    std::unique_lock<std::mutex> lock(m);
    ++entered;
    cv.notify_all();
    cv.wait(lock, [&] { return open; });
  }
  void WaitEntered(int n) {
    std::unique_lock<std::mutex> lock(m);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return entered >= n; }));
  }
  void Open() {
    std::lock_guard<std::mutex> lock(m);
    open = true;
    cv.notify_all();
  }
};

int32_t Category(const std::string& ext) {
  if (ext == "MP3" || ext == "OGG" || ext == "FLAC") return 3;
  if (ext == "MKV") return 4;
  if (ext == "PNG") return 2;
  if (ext == "PDF") return 5;
  return 1;
}

class FileListReaderTest : public ::testing::Test {
 protected:
  TempDir dir;
  TManualDispatchQueue queue;
  TFileListViewModel list;
  int done = 0;

  void SetUp() override {
    fs::create_directories(dir.File("tree"));
    for (auto n : {"cbr32.mp3", "vorbis.ogg", "native.flac"})
      fs::copy_file(kAudio + n, dir.File(std::string("tree/") + n));
    WriteFile(dir.File("tree/sub/note.txt"), "hello\n");
    WriteFile(dir.File("tree/sub/clip.mkv"), "v");
    WriteFile(dir.File("tree/sub/pic.png"), "p");
    WriteFile(dir.File("tree/sub/doc.pdf"), "d");
    list.FileTypeOfExtension = Category;
  }
  std::unique_ptr<TFileListReaders> Make(TFileListInfoLoaders loaders = DefaultFileListInfoLoaders()) {
    auto r = std::make_unique<TFileListReaders>(list, queue.Dispatcher(), std::move(loaders));
    r->HandBackIntervalMs = 0;  // hand back after every pair of files
    r->OnReadingOutDone = [this] { ++done; };
    return r;
  }
  bool Finish(TFileListReaders& r) {
    const bool ok = queue.PumpUntil([&] { return !r.AnyRunning(); }, 20000);
    EXPECT_TRUE(TFileListReaders::WaitForAllWorkers(20000));
    queue.Pump();
    return ok;
  }
  void TearDown() override {
    EXPECT_TRUE(TFileListReaders::WaitForAllWorkers(20000));
    queue.Pump();
  }
};

// Loaders that write the path they were given, for the kinds whose check of
// the result is "the right row".
TFileListInfoLoaders PathLoaders(Gate* gate = nullptr) {
  TFileListInfoLoaders l = DefaultFileListInfoLoaders();
  l.Video = [](const std::string& p, TFileListViewVideoInfo& r) { r.Width = static_cast<int32_t>(p.size()); };
  l.Image = [](const std::string& p, TFileListViewImageInfo& r) { r.ColorSpace = p; };
  l.Text = [gate](const std::string& p, TFileListViewTextInfo& r) {
    if (gate) gate->Pass();
    r.FirstChars = p;
  };
  l.Document = [](const std::string& p, TFileListViewDocumentInfo& r) { r.Title = p; };
  l.Volume = [](const std::string& p, TFileListViewVolumeInfo& r) { r.VolumeName = p; };
  return l;
}

void ExpectTextsMatchRows(const TFileListViewModel& list) {
  for (const auto& it : list.Items) {
    ASSERT_GE(it.TextInfoIndex, 0) << it.FilePath;
    const auto& t = list.TextInfos[it.TextInfoIndex];
    EXPECT_TRUE(t.Loaded) << it.FilePath;
    EXPECT_EQ(t.FirstChars, it.FilePath);
  }
}

TEST_F(FileListReaderTest, EveryKindReadInTheBackground) {
  for (int k = 0; k < flvReadKindCount; ++k) list.ReadOut[k] = true;
  list.SetVisibleColumns({flvColName, flvColCheckSumMD5, flvColCheckSumSHA2_256});
  list.AddFile(dir.File("tree"));
  ASSERT_EQ(list.Items.size(), 7u);
  auto r = Make(PathLoaders());
  r->StartReadingOut();
  ASSERT_TRUE(Finish(*r));
  EXPECT_GE(done, 1);
  for (int32_t i = 0; i < static_cast<int32_t>(list.Items.size()); ++i) {
    const auto& it = list.Items[i];
    SCOPED_TRACE(it.FilePath);
    const auto& at = list.AttributeInfos.at(it.AttributeInfoIndex);
    EXPECT_TRUE(at.Loaded);
    EXPECT_GT(at.DateModified, 40000.0);
    EXPECT_EQ(list.VolumeInfos.at(it.VolumeInfoIndex).VolumeName, it.FilePath);
    EXPECT_EQ(list.TextInfos.at(it.TextInfoIndex).FirstChars, it.FilePath);
    EXPECT_EQ(list.CellTextOfType(i, flvColCheckSumMD5), GetFileHash(it.FilePath, 5003, 16));
    EXPECT_EQ(list.CellTextOfType(i, flvColCheckSumSHA2_256), GetFileHash(it.FilePath, 7003, 16));
    EXPECT_EQ(list.CellTextOfType(i, flvColCheckSumSHA1), "");  // hidden column: not computed
    switch (it.FileType) {
      case 3:
        EXPECT_EQ(list.AudioInfos.at(it.AudioInfoIndex).Artist, "Tintlet Band");
        EXPECT_NEAR(list.AudioInfos.at(it.AudioInfoIndex).Duration, 2.0, 0.2);
        break;
      case 4: EXPECT_EQ(list.VideoInfos.at(it.VideoInfoIndex).Width, static_cast<int32_t>(it.FilePath.size())); break;
      case 2: EXPECT_EQ(list.ImageInfos.at(it.ImageInfoIndex).ColorSpace, it.FilePath); break;
      case 5: EXPECT_EQ(list.DocumentInfos.at(it.DocumentInfoIndex).Title, it.FilePath); break;
      default: EXPECT_EQ(it.AudioInfoIndex, -1);
    }
  }
  // Everything read: a new start finds nothing and starts no worker.
  const int before = done;
  r->StartReadingOut(true);
  EXPECT_FALSE(r->AnyRunning());
  EXPECT_GT(done, before);
}

TEST_F(FileListReaderTest, EmptyAndRefillWhileAReaderRuns) {
  list.ReadOut[flvReadText] = true;
  list.AddFile(dir.File("tree"));
  Gate gate;
  auto r = Make(PathLoaders(&gate));
  r->StartReader(flvReadText, false);
  gate.WaitEntered(1);
  // The old run's results must never land in the new rows' slots 0, 1, ...
  list.Clear();
  WriteFile(dir.File("new/x.txt"), "x");
  WriteFile(dir.File("new/y.txt"), "y");
  list.AddFile(dir.File("new"));
  r->StartReader(flvReadText, false);
  EXPECT_TRUE(r->RestartPending(flvReadText));
  gate.Open();
  ASSERT_TRUE(Finish(*r));
  ASSERT_EQ(list.Items.size(), 2u);
  ExpectTextsMatchRows(list);
  EXPECT_FALSE(r->RestartPending(flvReadText));
  EXPECT_GE(done, 1);
}

TEST_F(FileListReaderTest, RemoveRowsMidRun) {
  list.ReadOut[flvReadText] = true;
  list.AddFile(dir.File("tree"));
  Gate gate;
  auto r = Make(PathLoaders(&gate));
  r->StartReader(flvReadText, false);
  gate.WaitEntered(1);
  list.RemoveRows({0, 2, 5});
  gate.Open();
  ASSERT_TRUE(Finish(*r));
  ASSERT_EQ(list.Items.size(), 4u);
  ExpectTextsMatchRows(list);
}

TEST_F(FileListReaderTest, DestroyMidRun) {
  for (int k = 0; k < flvReadKindCount; ++k) list.ReadOut[k] = true;
  list.SetVisibleColumns({flvColCheckSumSHA2_512});
  list.AddFile(dir.File("tree"));
  Gate gate;
  auto r = Make(PathLoaders(&gate));
  r->StartReadingOut();
  gate.WaitEntered(1);
  queue.Pump();
  // Neither the readers nor the list wait for the workers; what the workers
  // post afterwards finds the owner gone.
  r.reset();
  list.Clear();
  gate.Open();
  EXPECT_TRUE(TFileListReaders::WaitForAllWorkers(20000));
  queue.Pump();
  EXPECT_TRUE(list.TextInfos.empty());
  EXPECT_TRUE(list.CheckSumInfos.empty());
}

TEST_F(FileListReaderTest, VanishedAndUnreadableFilesEndTheRun) {
  list.ReadOut[flvReadCheckSums] = true;
  list.ReadOut[flvReadAudio] = true;
  list.SetVisibleColumns({flvColCheckSumMD5});
  WriteFile(dir.File("gone.mp3"), "x");
  list.AddFile(dir.File("gone.mp3"));
  // Unreadable: no read permission where that holds (not for root), and a
  // hash that raises as GetFileHash does for a read error.
  WriteFile(dir.File("bad.mp3"), "b");
  fs::permissions(dir.File("bad.mp3"), fs::perms::none);
  ASSERT_EQ(list.AddFile(dir.File("bad.mp3")), flvAddOK);
  list.AddFile(dir.File("tree/cbr32.mp3"));
  fs::remove(dir.File("gone.mp3"));
  auto r = Make();
  r->CheckSumOfFile = [](const std::string& path, int32_t alg) {
    if (path.find("bad") != std::string::npos) throw std::runtime_error("cannot read");
    return GetFileHash(path, alg, 16);
  };
  r->StartReadingOut();
  ASSERT_TRUE(Finish(*r));
  EXPECT_GE(done, 1);
  EXPECT_EQ(list.CellTextOfType(0, flvColCheckSumMD5), "");
  EXPECT_EQ(list.CellTextOfType(1, flvColCheckSumMD5), "");
  EXPECT_EQ(list.CellTextOfType(2, flvColCheckSumMD5), GetFileHash(dir.File("tree/cbr32.mp3"), 5003, 16));
  EXPECT_TRUE(list.AudioInfos.at(list.Items[0].AudioInfoIndex).Loaded);
  EXPECT_EQ(list.AudioInfos.at(list.Items[0].AudioInfoIndex).Artist, "");
  // Files that gave no sum are not queued again: no endless restart.
  const int before = done;
  r->StartReader(flvReadCheckSums, true);
  EXPECT_FALSE(r->Running(flvReadCheckSums));
  EXPECT_EQ(done, before + 1);
  // A newly shown column is computed for the readable file only.
  list.SetVisibleColumns({flvColCheckSumMD5, flvColCheckSumCRC32});
  r->StartReader(flvReadCheckSums, true);
  EXPECT_TRUE(r->Running(flvReadCheckSums));
  ASSERT_TRUE(Finish(*r));
  EXPECT_EQ(list.CellTextOfType(2, flvColCheckSumCRC32), GetFileHash(dir.File("tree/cbr32.mp3"), 2001, 16));
  EXPECT_EQ(list.CellTextOfType(1, flvColCheckSumCRC32), "");
}

TEST_F(FileListReaderTest, WithoutThreadsReadAtOnce) {
  list.ReadOut[flvReadAudio] = true;
  list.AddFile(dir.File("tree/vorbis.ogg"));
  auto r = Make();
  r->UseThreads = false;
  r->StartReadingOut();
  EXPECT_FALSE(r->AnyRunning());
  EXPECT_EQ(list.CellTextOfType(0, flvColAudioArtist), "Tintlet Band");
  EXPECT_EQ(done, 1);
}

}  // namespace
