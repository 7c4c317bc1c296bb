// Background readers of the file list over a temporary tree of the sample
// files: results land in the rows they were read for, also when rows are
// removed, the list is emptied and refilled, or the readers are destroyed
// while a worker runs.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "fileinfo/QelBinaryReader.h"
#include "files/FileListReaders.h"
#include "hash/QelHashDispatch.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
const std::string kData = std::string(TINTLET_TEST_DATA) + "/fileinfo/";
const std::string kAudio = kData + "audio/";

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
  // Everything read: a new start finds nothing, starts no worker and ends
  // no reading run.
  const int before = done;
  r->StartReadingOut(true);
  EXPECT_FALSE(r->AnyRunning());
  EXPECT_EQ(done, before);
}

// The readers of the program over real sample files, with the categories of
// their extensions: each value lands in the row of its file.
TEST_F(FileListReaderTest, RealReadersFillTheRightRows) {
  const std::string real = dir.File("real/");
  fs::create_directories(real);
  for (auto n : {"video/pattern.mkv", "image/rgba-40x30.png", "documents/classic.pdf", "documents/sample.docx",
                 "audio/cbr32.mp3"})
    fs::copy_file(kData + n, real + fs::path(n).filename().string());
  WriteFile(real + "words.txt", "one two\r\nthree\r\n");
  WriteFile(real + "site.url", "[InternetShortcut]\nURL=https://example.org/\n");
  TFileListViewModel m;  // categories by extension
  for (int k = 0; k < flvReadKindCount; ++k) m.ReadOut[k] = true;
  m.SetVisibleColumns({flvColName, flvColCheckSumCRC32});
  m.AddFile(dir.File("real"));
  ASSERT_EQ(m.Items.size(), 7u);
  auto r = std::make_unique<TFileListReaders>(m, queue.Dispatcher());
  r->HandBackIntervalMs = 0;
  r->StartReadingOut();
  ASSERT_TRUE(Finish(*r));
  auto row = [&](const std::string& name) {
    for (int32_t i = 0; i < static_cast<int32_t>(m.Items.size()); ++i)
      if (m.Items[i].FileName == name) return i;
    ADD_FAILURE() << name;
    return 0;
  };
  struct Cell {
    const char* file;
    TFileListViewColumnType type;
    const char* text;
  } cells[] = {
      {"pattern.mkv", flvColVideoWidth, "320"},
      {"pattern.mkv", flvColVideoHeight, "180"},
      {"pattern.mkv", flvColVideoAspectRatio, "16:9"},
      {"pattern.mkv", flvColCombinedDuration, "0:02"},
      {"rgba-40x30.png", flvColImageWidth, "40"},
      {"rgba-40x30.png", flvColImageHeight, "30"},
      {"rgba-40x30.png", flvColImageColorDepth, "32"},
      {"rgba-40x30.png", flvColImageColorSpace, "RGB"},
      {"classic.pdf", flvColDocumentAuthor, "Anna"},
      {"classic.pdf", flvColDocumentTitle, "Sample (PDF) Title"},
      {"classic.pdf", flvColDocumentPageCount, "3"},
      {"sample.docx", flvColDocumentTitle, "Docx Title"},
      {"sample.docx", flvColDocumentPageCount, "4"},
      {"cbr32.mp3", flvColAudioArtist, "Tintlet Band"},
      {"words.txt", flvColTextLineBreakType, "CRLF"},
      {"words.txt", flvColTextWordCount, "3"},
      {"words.txt", flvColTextFirstChars, "one two three"},
      {"site.url", flvColAttributeLink, "https://example.org/"},
      {"words.txt", flvColVolumeName, "/"},
      {"words.txt", flvColAttributeLink, ""},
  };
  for (const auto& c : cells)
    EXPECT_EQ(m.CellTextOfType(row(c.file), c.type), c.text) << c.file << " " << c.type;
  // Kinds that do not apply get no slot; check sums reach every file.
  const auto& txt = m.Items[row("words.txt")];
  EXPECT_EQ(txt.AudioInfoIndex, -1);
  EXPECT_EQ(txt.VideoInfoIndex, -1);
  EXPECT_EQ(txt.ImageInfoIndex, -1);
  EXPECT_NEAR(m.AttributeInfos.at(txt.AttributeInfoIndex).DateModified, txt.Date, 1.0 / 86400);
  for (int32_t i = 0; i < static_cast<int32_t>(m.Items.size()); ++i)
    EXPECT_EQ(m.CellTextOfType(i, flvColCheckSumCRC32), GetFileHash(m.Items[i].FilePath, 2001, 16));
  // Media files read as binary text; without them the list has none.
  EXPECT_EQ(m.CellTextOfType(row("pattern.mkv"), flvColTextLineBreakType), "BINARY");
  EXPECT_TRUE(m.HasBinaryFiles());
  TIntArray binary;
  for (int32_t i = 0; i < static_cast<int32_t>(m.Items.size()); ++i)
    if (m.TextInfos.at(m.Items[i].TextInfoIndex).Encoding == 5) binary.push_back(i);
  m.RemoveRows(binary);
  EXPECT_FALSE(m.HasBinaryFiles());
  TStrArray left;
  for (const auto& it : m.Items) left.push_back(it.FileName);
  EXPECT_EQ(std::count(left.begin(), left.end(), "words.txt") + std::count(left.begin(), left.end(), "site.url"), 2);
  EXPECT_EQ(std::count(left.begin(), left.end(), "pattern.mkv"), 0);
}

// An image the readers cannot measure (a drawing: no reader reads SVG) shows
// blank numbers, as unread cells do, not zeros; a measured one shows them.
TEST_F(FileListReaderTest, ImageValuesNotReadAreBlank) {
  const std::string real = dir.File("img/");
  fs::create_directories(real);
  fs::copy_file(kData + "image/rgba-40x30.png", real + "rgba-40x30.png");
  WriteFile(real + "drawing.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>\n");
  TFileListViewModel m;
  m.ReadOut[flvReadImage] = true;
  m.AddFile(dir.File("img"));
  ASSERT_EQ(m.Items.size(), 2u);
  auto r = std::make_unique<TFileListReaders>(m, queue.Dispatcher());
  r->HandBackIntervalMs = 0;
  r->StartReadingOut();
  ASSERT_TRUE(Finish(*r));
  for (int32_t i = 0; i < 2; ++i) {
    const bool svg = m.Items[i].FileName == "drawing.svg";
    ASSERT_GE(m.Items[i].ImageInfoIndex, 0) << m.Items[i].FileName;
    const struct {
      TFileListViewColumnType type;
      const char* png;
    } cells[] = {{flvColImageWidth, "40"},      {flvColImageHeight, "30"},   {flvColImageImgCount, "1"},
                 {flvColImageColorDepth, "32"}, {flvColCombinedWidth, "40"}, {flvColCombinedHeight, "30"}};
    for (const auto& c : cells)
      EXPECT_EQ(m.CellTextOfType(i, c.type), svg ? " " : c.png) << m.Items[i].FileName << " " << c.type;
  }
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
  // A worker whose read does not stop (held here by the gate) is not waited
  // for beyond a short while; what it posts afterwards finds the owner gone.
  r.reset();
  list.Clear();
  gate.Open();
  EXPECT_TRUE(TFileListReaders::WaitForAllWorkers(20000));
  queue.Pump();
  EXPECT_TRUE(list.TextInfos.empty());
  EXPECT_TRUE(list.CheckSumInfos.empty());
}

// A read that stops between its buffers once its run is cancelled, as the
// file readers do: the readers' end waits until the worker has ended, so
// none of it runs on into the program's exit.
TEST_F(FileListReaderTest, DestroyWaitsForAWorkerThatStops) {
  list.ReadOut[flvReadText] = true;
  list.AddFile(dir.File("tree"));
  Gate gate;
  TFileListInfoLoaders loaders = PathLoaders();
  loaders.Text = [&gate](const std::string&, TFileListViewTextInfo&) {
    const std::atomic<bool>* stop = ReadCancelFlag();
    {
      std::lock_guard<std::mutex> lock(gate.m);
      ++gate.entered;
      gate.cv.notify_all();
    }
    for (int i = 0; i < 20000 && stop && !stop->load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  auto r = Make(loaders);
  r->StartReader(flvReadText, false);
  gate.WaitEntered(1);
  r.reset();
  EXPECT_TRUE(TFileListReaders::WaitForAllWorkers(0));
  queue.Pump();
}

// The system refuses a new thread (no room for its stack, or the user's
// thread limit reached): the shortage is told once, the rows stay unread
// and nothing runs, and a later run, once threads can be had again, reads
// them. In a child with a thread limit of its own: a user other than root
// (which the limit does not bind), and no threads may start at first.
TEST_F(FileListReaderTest, AWorkerThatCannotStartIsToldAndALaterRunReads) {
  list.ReadOut[flvReadText] = true;
  list.AddFile(dir.File("tree"));
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(fds[0]);
    std::string out;
    auto check = [&out](bool AOk, const char* AWhat) {
      if (!AOk && out.empty()) out = AWhat;
    };
    rlimit limit{};
    ::getrlimit(RLIMIT_NPROC, &limit);
    if (::geteuid() == 0)
      check(::setgroups(0, nullptr) == 0 && ::setresgid(65534, 65534, 65534) == 0 &&
                ::setresuid(65534, 65534, 65534) == 0,
            "cannot leave root");
    const rlimit none{0, limit.rlim_max};
    check(::setrlimit(RLIMIT_NPROC, &none) == 0, "setrlimit failed");
    if (out.empty()) {
      try {
        int told = 0;
        list.OnOutOfMemory = [&told](TFileListViewModel*) { ++told; };
        auto r = Make(PathLoaders());
        r->StartReader(flvReadText, false);
        check(told == 1, "the refused thread was not told as a shortage");
        check(!r->AnyRunning(), "a reader counts as running without its thread");
        for (const auto& it : list.Items)
          check(it.TextInfoIndex < 0 || !list.TextInfos[it.TextInfoIndex].Loaded, "a row counts as read");
        check(::setrlimit(RLIMIT_NPROC, &limit) == 0, "setrlimit back failed");
        r->StartReader(flvReadText, false);
        check(queue.PumpUntil([&] { return !r->AnyRunning(); }, 20000), "the later run did not end");
        check(TFileListReaders::WaitForAllWorkers(20000), "a worker was left");
        queue.Pump();
        for (const auto& it : list.Items)
          check(it.TextInfoIndex >= 0 && list.TextInfos[it.TextInfoIndex].FirstChars == it.FilePath,
                "the later run left a row unread");
        if (out.empty()) out = "ok";
      } catch (...) {
        out = "an exception escaped";
      }
    }
    if (::write(fds[1], out.data(), out.size()) < 0) ::_exit(2);
    ::_exit(0);  // no destructors of the parent's objects
  }
  ::close(fds[1]);
  std::string got;
  char buf[256];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, size_t(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child ended with status " << status;
  EXPECT_EQ(got, "ok");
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
  // Files that gave no sum are not queued again: no endless restart, and
  // nothing read is no end of a run.
  const int before = done;
  r->StartReader(flvReadCheckSums, true);
  EXPECT_FALSE(r->Running(flvReadCheckSums));
  EXPECT_EQ(done, before);
  // A newly shown column is computed for the readable file only.
  list.SetVisibleColumns({flvColCheckSumMD5, flvColCheckSumCRC32});
  r->StartReader(flvReadCheckSums, true);
  EXPECT_TRUE(r->Running(flvReadCheckSums));
  ASSERT_TRUE(Finish(*r));
  EXPECT_EQ(list.CellTextOfType(2, flvColCheckSumCRC32), GetFileHash(dir.File("tree/cbr32.mp3"), 2001, 16));
  EXPECT_EQ(list.CellTextOfType(1, flvColCheckSumCRC32), "");
}

TEST_F(FileListReaderTest, CheckSumsBySizeBandsSmallestFirst) {
  // Sparse files: only their sizes matter.
  const std::pair<const char*, int64_t> files[] = {{"huge", 600000000}, {"at100k", 100000}, {"below100k", 99999},
                                                   {"at1m", 1000000},  {"empty", 0},         {"below500m", 499999999}};
  for (const auto& [name, size] : files) {
    WriteFile(dir.File(name), "");
    fs::resize_file(dir.File(name), static_cast<uintmax_t>(size));
    ASSERT_EQ(list.AddFile(dir.File(name)), flvAddOK);
  }
  list.ReadOut[flvReadCheckSums] = true;
  list.SetVisibleColumns({flvColCheckSumMD5});
  auto r = Make();
  std::mutex m;
  TStrArray order;
  r->CheckSumOfFile = [&](const std::string& path, int32_t) {
    std::lock_guard<std::mutex> lock(m);
    order.push_back(fs::path(path).filename().string());
    return std::string("00");
  };
  std::vector<TFileListViewReadingOutStatusInfoRec> status;
  r->OnReadingOutStatus = [&](const std::vector<TFileListViewReadingOutStatusInfoRec>& st) {
    ASSERT_EQ(st.size(), 1u);
    status.push_back(st[0]);
  };
  r->StartReadingOut();
  ASSERT_TRUE(Finish(*r));
  EXPECT_EQ(order, (TStrArray{"below100k", "empty", "at100k", "at1m", "below500m", "huge"}));
  ASSERT_FALSE(status.empty());
  EXPECT_EQ(status.back().Caption, "Check Sums");
  EXPECT_EQ(status.back().Current, 6);
  EXPECT_EQ(status.back().Count, 6);
  EXPECT_EQ(list.CellTextOfType(0, flvColCheckSumMD5), "00");
}

TEST_F(FileListReaderTest, PlaceholdersUntilRead) {
  for (auto n : {"12 - Song.mp3", "Band - Song.mp3", "Song.mp3", " - Song.mp3", "pic.png"}) {
    WriteFile(dir.File(n), "x");
    list.AddFile(dir.File(n));
  }
  list.ReadOut[flvReadAudio] = list.ReadOut[flvReadImage] = true;
  TFileListInfoLoaders l;
  l.Audio = [](const std::string&, TFileListViewAudioInfo& r) { r.Album = "read"; };
  l.Image = [](const std::string&, TFileListViewImageInfo& r) { r.Width = 7; };
  auto r = Make(l);
  r->StartReadingOut();
  // Nothing handed back yet: the slots show their placeholders.
  struct Case {
    int32_t row;
    const char* artist;
    const char* title;
  } cases[] = {{0, "", "12 - Song"}, {1, "Band", "Song"}, {2, "", "Song"}, {3, "", " - Song"}};
  for (const auto& c : cases) {
    EXPECT_EQ(list.CellTextOfType(c.row, flvColAudioArtist), c.artist) << c.row;
    EXPECT_EQ(list.CellTextOfType(c.row, flvColAudioTitle), c.title) << c.row;
    EXPECT_FALSE(list.AudioInfos.at(list.Items[c.row].AudioInfoIndex).Loaded);
  }
  EXPECT_EQ(list.CellTextOfType(4, flvColImageColorSpace), "Unknown");
  EXPECT_EQ(list.CellTextOfType(4, flvColImageImgCount), "1");
  ASSERT_TRUE(Finish(*r));
  // Read values replace the guesses.
  EXPECT_EQ(list.CellTextOfType(1, flvColAudioArtist), "");
  EXPECT_EQ(list.CellTextOfType(1, flvColAudioAlbum), "read");
  EXPECT_EQ(list.CellTextOfType(4, flvColImageWidth), "7");
  EXPECT_EQ(list.CellTextOfType(4, flvColImageColorSpace), "");
}

TEST_F(FileListReaderTest, AutoSortAgainOnlyByReadColumns) {
  for (auto n : {"b.mp3", "a.mp3", "c.mp3"}) WriteFile(dir.File(n), n);
  WriteFile(dir.File("a.mp3"), "long content");
  list.ReadOut[flvReadAudio] = true;
  TFileListInfoLoaders l;
  // Artists in the reverse order of the names.
  l.Audio = [](const std::string& p, TFileListViewAudioInfo& r) {
    r.Artist = std::string(1, static_cast<char>('z' - (p[p.size() - 5] - 'a')));
  };
  auto r = Make(l);
  int sorts = 0;
  list.OnSortingDone = [&](TFileListViewModel*) { ++sorts; };
  struct Case {
    TFileListViewColumnType column;
    TStrArray names;
    int sorts;
  } cases[] = {
      {flvColSize, {"b.mp3", "c.mp3", "a.mp3"}, 1},
      {flvColAudioArtist, {"c.mp3", "b.mp3", "a.mp3"}, 2},
  };
  for (const auto& c : cases) {
    list.Clear();
    sorts = 0;
    list.AutoSortColumn = c.column;
    for (auto n : {"b.mp3", "a.mp3", "c.mp3"}) list.AddFile(dir.File(n));
    list.FinishAdding();
    ASSERT_TRUE(Finish(*r));
    TStrArray names;
    for (const auto& it : list.Items) names.push_back(it.FileName);
    EXPECT_EQ(names, c.names) << c.column;
    EXPECT_EQ(sorts, c.sorts) << c.column;
  }
}

// Reading done is the end of a run that read files. What a language pass, a
// settings page or a redraw asks of the readers finds everything read and
// reports nothing; the process reads no byte for it either.
TEST_F(FileListReaderTest, ReadingDoneOnlyForRunsThatReadFiles) {
  for (int k = 0; k < flvReadKindCount; ++k) list.ReadOut[k] = true;
  list.SetVisibleColumns({flvColName, flvColCheckSumMD5, flvColTextLineCount});
  list.AddFile(dir.File("tree"));
  ASSERT_EQ(list.Items.size(), 7u);
  std::atomic<int> reads{0};
  TFileListInfoLoaders loaders = PathLoaders();
  const auto text = loaders.Text;
  loaders.Text = [&reads, text](const std::string& p, TFileListViewTextInfo& r) {
    ++reads;
    text(p, r);
  };
  auto r = Make(loaders);
  const auto hash = r->CheckSumOfFile;
  r->CheckSumOfFile = [&reads, hash](const std::string& p, int32_t alg) {
    ++reads;
    return hash(p, alg);
  };

  struct Step {
    const char* what;
    std::function<void()> run;
    int done;  // reading-done events it raises
    bool reads;
  };
  const Step steps[] = {
      {"the run after adding", [&] { list.FinishAdding(); }, 1, true},
      // The view's column update (captions after a language switch, a
      // redraw) restarts the check sums from the first row.
      {"column update", [&] { r->StartReader(flvReadCheckSums, true); }, 0, false},
      {"every reader restarted", [&] { r->StartReadingOut(true); }, 0, false},
      {"every reader again", [&] { r->StartReadingOut(false); }, 0, false},
      {"folder counts", [&] { r->StartFolderInfo(); }, 0, false},
      {"an addition that adds nothing", [&] { list.FinishAdding(); }, 0, false},
      {"a column newly shown", [&] {
         list.SetVisibleColumns({flvColName, flvColCheckSumMD5, flvColCheckSumCRC32});
         r->StartReader(flvReadCheckSums, true);
       }, 1, true},
      {"a new file", [&] {
         WriteFile(dir.File("late.txt"), "late");
         list.AddFile(dir.File("late.txt"), true);
       }, 1, true},
      {"column update once more", [&] { r->StartReader(flvReadCheckSums, true); }, 0, false},
  };
  for (const Step& s : steps) {
    const int before = done, readBefore = reads;
    s.run();
    ASSERT_TRUE(Finish(*r)) << s.what;
    EXPECT_EQ(done - before, s.done) << s.what;
    EXPECT_EQ(reads > readBefore, s.reads) << s.what;
  }
  // Without threads a run reads at once and ends once; a repeat reads nothing.
  r->UseThreads = false;
  WriteFile(dir.File("later.txt"), "later");
  list.AddFile(dir.File("later.txt"), true);
  EXPECT_EQ(done, 4);
  r->StartReadingOut(true);
  EXPECT_EQ(done, 4);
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

std::atomic<int> gStatusLookUps{0};
int CountingStatus(const char* path, struct stat* st) {
  ++gStatusLookUps;
  return ::stat(path, st);
}

// A searched file is looked at once: the attribute reader takes the dates of
// the listing that found it (links followed, as the reader follows them).
// Rows whose attributes are switched on after adding are looked up once each.
// Either way every row gets the values the reader gives the file on its own.
TEST_F(FileListReaderTest, AttributesLookEachFileUpOnce) {
  WriteFile(dir.File("tree/sub/site.url"), "[InternetShortcut]\nURL=https://example.org/x\n");
  ASSERT_EQ(symlink(dir.File("tree/sub/note.txt").c_str(), dir.File("tree/sub/link.txt").c_str()), 0);
  // Every entry gets its own times, each access time older than its
  // modification: any read of a folder (the search's, the folder counts',
  // the system's on a relatime mount) then moves it.
  constexpr double kAccessed = 1000000000, kModified = 1200000000;
  auto Days = [](double unixTime) { return 25569 + unixTime / 86400; };
  auto setTimes = [&] {
    int k = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir.File("tree"))) {
      ++k;
      const struct timespec times[2] = {{time_t(kAccessed) + k, 0}, {time_t(kModified) + k, 0}};
      ASSERT_EQ(utimensat(AT_FDCWD, e.path().c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << e.path();
    }
    const struct timespec times[2] = {{time_t(kAccessed), 0}, {time_t(kModified), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, dir.File("tree").c_str(), times, 0), 0);
  };
  struct Case {
    const char* what;
    bool onWhileAdding, threads;
    int lookUpsPerRow;
    bool onlyShortcutsLoaded;  // the rest were complete with their listed dates
  } cases[] = {
      {"on while adding, read in the background", true, true, 0, true},
      {"on while adding, read at once", true, false, 0, true},
      {"switched on after adding", false, true, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    setTimes();
    TFileListViewModel m;
    m.AddFolders = true;
    m.ReadOut[flvReadAttributes] = c.onWhileAdding;
    m.AddFile(dir.File("tree"));
    ASSERT_EQ(m.Items.size(), 11u);  // the folder, sub, three audio files, six in sub
    m.ReadOut[flvReadAttributes] = true;
    auto loaders = DefaultFileListInfoLoaders(CountingStatus);
    std::atomic<int> loads{0};
    loaders.Attributes = [&loads, load = loaders.Attributes](const std::string& path, TFileListViewAttributeInfo& r) {
      ++loads;
      load(path, r);
    };
    auto r = std::make_unique<TFileListReaders>(m, queue.Dispatcher(), loaders);
    r->UseThreads = c.threads;
    r->HandBackIntervalMs = 0;
    gStatusLookUps = 0;
    r->StartReadingOut();
    ASSERT_TRUE(Finish(*r));
    EXPECT_EQ(gStatusLookUps, c.lookUpsPerRow * static_cast<int>(m.Items.size()));
    EXPECT_EQ(loads.load(), c.onlyShortcutsLoaded ? 1 : static_cast<int>(m.Items.size()));
    // The folders read once more before the look below, as anything may.
    for (const auto& it : m.Items)
      if (it.IsFolder)
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(it.FilePath)) {
        }
    for (const auto& it : m.Items) {
      SCOPED_TRACE(it.FilePath);
      ASSERT_GE(it.AttributeInfoIndex, 0);
      const auto& at = m.AttributeInfos.at(it.AttributeInfoIndex);
      const TAttributeInfo own(it.FilePath);
      EXPECT_TRUE(at.Loaded);
      EXPECT_EQ(at.FileName, it.FilePath);
      EXPECT_EQ(at.Link, own.Link);
      EXPECT_EQ(at.DateModified, own.DateModifiedUnix);
      // Days, in local time: a day either way covers every time zone.
      EXPECT_GT(at.DateModified, Days(kModified) - 1);
      EXPECT_EQ(at.DateAttrChanged, own.DateAttrChangedUnix);
      // An access time moves only on: a file nothing reads keeps the one
      // set, while one that is read (a folder, the shortcut for its link)
      // shows one between that and the look after.
      if (!it.IsFolder && it.Ext != "URL") {
        EXPECT_EQ(at.DateAccessed, own.DateAccessedUnix);
        EXPECT_LT(at.DateAccessed, Days(kModified) - 1);
      }
      EXPECT_GT(at.DateAccessed, Days(kAccessed) - 1);
      EXPECT_LE(at.DateAccessed, own.DateAccessedUnix);
    }
  }
}

// Rows the filter hides are not read while hidden; once shown again (the
// filter switched off or changed) they are read, and no row is read twice.
// A filter that decides by audio values still has them read for hidden rows,
// while the other kinds wait until the row shows.
TEST_F(FileListReaderTest, HiddenRowsWaitAndAreReadOnceShown) {
  enum TShow { kSwitchedOff, kChanged, kAudioValuesArrive };
  const struct {
    const char* what;
    TFileListViewReaderKind kind;
    TShow show;
  } cases[] = {
      {"text, filter switched off", flvReadText, kSwitchedOff},
      {"text, filter changed", flvReadText, kChanged},
      {"check sums, filter switched off", flvReadCheckSums, kSwitchedOff},
      {"check sums, filter changed", flvReadCheckSums, kChanged},
      {"text, filter on an audio value read for hidden rows", flvReadText, kAudioValuesArrive},
  };
  const std::string a = dir.File("a.mp3"), b = dir.File("b.mp3");
  WriteFile(a, "a");
  WriteFile(b, "b");
  auto pathIs = [](const std::string& path) {
    return TFileListViewFilterRec{flvColPath, path, 0, false, 0};
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TFileListViewModel m;
    m.FileTypeOfExtension = Category;
    m.ReadOut[c.kind] = true;
    m.ReadOut[flvReadAudio] = c.show == kAudioValuesArrive;
    m.SetVisibleColumns({flvColName, flvColCheckSumMD5});
    ASSERT_EQ(m.AddFile(a), flvAddOK);
    ASSERT_EQ(m.AddFile(b), flvAddOK);
    // Only a shows, or for the audio filter none until its values come.
    m.Filters = {c.show == kAudioValuesArrive ? TFileListViewFilterRec{flvColAudioArtist, "Shown", 0, false, 0}
                                              : pathIs(a)};
    m.SetFilterOn(true);
    std::mutex mutex;
    std::map<std::string, int> reads, audioReads;
    auto count = [&](std::map<std::string, int>& into, const std::string& path) {
      std::lock_guard<std::mutex> lock(mutex);
      ++into[path];
    };
    TFileListInfoLoaders loaders;
    loaders.Text = [&](const std::string& p, TFileListViewTextInfo&) { count(reads, p); };
    loaders.Audio = [&](const std::string& p, TFileListViewAudioInfo& r) {
      count(audioReads, p);
      r.Artist = p == a ? "Shown" : "Hidden";
    };
    TFileListReaders r(m, queue.Dispatcher(), loaders);
    r.HandBackIntervalMs = 0;
    r.CheckSumOfFile = [&](const std::string& p, int32_t) {
      count(reads, p);
      return std::string("00");
    };
    r.StartReadingOut();
    ASSERT_TRUE(Finish(r));
    if (c.show == kAudioValuesArrive) {
      EXPECT_EQ(audioReads, (std::map<std::string, int>{{a, 1}, {b, 1}}));
      EXPECT_EQ(m.ViewCount(), 0);
      EXPECT_TRUE(reads.empty());
    } else {
      EXPECT_EQ(reads, (std::map<std::string, int>{{a, 1}}));
    }
    switch (c.show) {
      case kSwitchedOff: m.SetFilterOn(false); break;
      case kChanged: m.Filters = {pathIs(b)}; ASSERT_TRUE(m.ApplyFilter()); break;
      case kAudioValuesArrive: ASSERT_TRUE(m.ApplyFilter()); break;
    }
    ASSERT_TRUE(Finish(r));
    if (c.show == kAudioValuesArrive) {
      EXPECT_EQ(m.ViewCount(), 1);
      EXPECT_EQ(reads, (std::map<std::string, int>{{a, 1}}));
      EXPECT_EQ(audioReads, (std::map<std::string, int>{{a, 1}, {b, 1}}));
    } else {
      EXPECT_EQ(reads, (std::map<std::string, int>{{a, 1}, {b, 1}}));
    }
  }
}

}  // namespace
