#include "files/FileListReaders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <exception>
#include <new>
#include <set>
#include <system_error>
#include <thread>

#include "fileinfo/QelBinaryReader.h"
#include "fileinfo/attributes/QelAttributeInfo.h"
#include "fileinfo/audio/QelAudioInfo.h"
#include "fileinfo/documents/QelDocumentInfo.h"
#include "fileinfo/image/QelImageInfo.h"
#include "fileinfo/text/QelTextInfo.h"
#include "fileinfo/video/QelVideoInfo.h"
#include "files/FileListRoom.h"
#include "files/QelFolderWalk.h"
#include "hash/QelHashDispatch.h"

namespace {

// Live workers of all readers, so tests and the program's exit can wait.
std::mutex gWorkersMutex;
std::condition_variable gWorkersCond;
int32_t gWorkers = 0;

void WorkerStarted() {
  std::lock_guard<std::mutex> lock(gWorkersMutex);
  ++gWorkers;
}
void WorkerEnded() {
  std::lock_guard<std::mutex> lock(gWorkersMutex);
  --gWorkers;
  gWorkersCond.notify_all();
}

using Clock = std::chrono::steady_clock;

// Starts a worker thread; std::bad_alloc when the system cannot make one
// (no memory for its stack), as for any other room refused.
// The thread holds ARunning until it ends.
template <class TBody>
void LaunchWorker(std::shared_ptr<int> ARunning, TBody&& body) {
  WorkerStarted();
  try {
    std::thread([running = std::move(ARunning), body = std::forward<TBody>(body)]() mutable { body(); }).detach();
  } catch (const std::system_error&) {
    WorkerEnded();
    throw std::bad_alloc();
  } catch (...) {
    WorkerEnded();
    throw;
  }
}

// A worker's last word: without it its reader would count as running for
// ever and never read again. It is kept until the dispatcher takes it or the
// readers are gone; true when it had to wait for memory.
template <class TWord>
bool SendLastWord(const TFileListDispatcher& dispatch, const TFileListReaders::TControl& ctl, const TWord& word) {
  for (bool waited = false;; waited = true) {
    if (ctl.OwnerGone) return waited;
    try {
      dispatch(std::function<void()>([word, waited] { word(waited); }));
      return waited;
    } catch (const std::bad_alloc&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
}

// The frame every worker runs in: room for its results, the run's stop flag
// installed, its files read one by one (AReadOne adds a file's result to the
// batch; false: the read was cut short), a file whose row went skipped or
// left at once, the results handed back at
// intervals and at the end, and memory running out caught: what was read is
// handed back where it finds room, the rest is read by a later run. Then the
// last word (ALastWord(ranOut)) and the worker's end.
template <class TBatch, class TReadOne, class THandBack, class TLastWord>
void RunWorker(const TFileListDispatcher& dispatch, const std::shared_ptr<TFileListReaders::TControl>& ctl,
               int32_t count, int32_t intervalMs, const TReadOne& readOne, const THandBack& handBack,
               const TLastWord& lastWord) {
  TBatch batch;
  bool ranOut = false;
  int32_t current = 0;
  try {
    // Room for every file: a run handed back once (most are) never copies
    // its batch to grow, and pages are only taken as results come.
    ReserveLarge(batch, static_cast<size_t>(count));
    auto last = Clock::now();
    // Reads stop between buffers once the run or the file's row goes.
    SetReadCancelFlag(&ctl->Stop);
    for (int32_t i = 0; i < count; ++i) {
      current = i;
      if (ctl->Canceled) break;
      // Published before the look at the file's row, which its removal sets
      // before it looks here: one of the two sees the other.
      ctl->Reading = i;
      while (!ctl->JobDropped(static_cast<size_t>(i)) && !readOne(i, batch) && !ctl->Canceled) {
        // A stop for one file: its row went, or a removal aimed at the file
        // before this one arrived late (read it again).
        ctl->Stop = false;
      }
      if (ctl->Canceled) break;
      if (Clock::now() - last > std::chrono::milliseconds(intervalMs)) {
        // The next batch is sized after this one, so batches waiting for the
        // GUI thread never hold room for every file still to read.
        const size_t made = batch.size();
        handBack(std::move(batch), current);
        batch = {};
        ReserveLarge(batch, std::min(2 * made, static_cast<size_t>(count - i - 1)));
        last = Clock::now();
      }
    }
    SetReadCancelFlag(nullptr);
    if (!batch.empty()) handBack(std::move(batch), current);
  } catch (const std::bad_alloc&) {
    SetReadCancelFlag(nullptr);
    ranOut = true;
    try {
      if (!batch.empty()) handBack(std::move(batch), current);
    } catch (const std::bad_alloc&) {
    }
  }
  // Room not handed back goes first, so that the last word finds some.
  batch = {};
  SendLastWord(dispatch, *ctl, [lastWord, ranOut](bool waited) { lastWord(ranOut || waited); });
  WorkerEnded();
}


template <class Rec>
bool SlotIsLoaded(const Rec& r) {
  return r.Loaded;
}

std::string TrimBlanks(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

bool IsIntegerText(const std::string& s) {
  size_t i = !s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// What a slot shows until its file is read: audio guesses artist and title
// from "Artist - Title" names, images count one picture of unknown colours.
template <class Rec>
void Placeholder(Rec&, const std::string&) {}
void Placeholder(TFileListViewAudioInfo& r, const std::string& path) {
  const std::string title = ExtractFileTitle(path);
  const size_t sep = title.find(" - ");
  if (sep != std::string::npos) {
    const std::string before = TrimBlanks(title.substr(0, sep));
    if (!before.empty() && !IsIntegerText(before)) {
      r.Artist = before;
      r.Title = TrimBlanks(title.substr(sep + 3));
      return;
    }
  }
  r.Title = title;
}
void Placeholder(TFileListViewImageInfo& r, const std::string&) {
  r.ColorSpace = "Unknown";
  r.ImageCount = 1;
}

}  // namespace

// ---------------------------------------------------------------------------

TFileListDispatcher TManualDispatchQueue::Dispatcher() {
  return [this](std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(FMutex);
    FQueue.push_back(std::move(fn));
    FCond.notify_all();
  };
}

int32_t TManualDispatchQueue::Pump() {
  int32_t n = 0;
  for (;;) {
    std::function<void()> fn;
    {
      std::lock_guard<std::mutex> lock(FMutex);
      if (FQueue.empty()) return n;
      fn = std::move(FQueue.front());
      FQueue.pop_front();
    }
    fn();
    ++n;
  }
}

bool TManualDispatchQueue::PumpUntil(const std::function<bool()>& pred, int32_t timeoutMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    Pump();
    if (pred()) return true;
    std::unique_lock<std::mutex> lock(FMutex);
    if (FCond.wait_until(lock, end, [&] { return !FQueue.empty(); })) continue;
    lock.unlock();
    Pump();
    return pred();
  }
}

TFileListInfoLoaders DefaultFileListInfoLoaders(TFileStatusFunction attributeStatus) {
  TFileListInfoLoaders l;
  l.Audio = [](const std::string& path, TFileListViewAudioInfo& r) {
    TAudioInfo info;
    info.RemoveLineBreaks = true;
    info.LoadFromFile(path);
    r.Artist = info.Artist;
    r.Title = info.Title;
    r.Album = info.Album;
    r.Track = info.Track;
    r.DiscNumber = info.DiscNumber;
    r.Year = info.Year;
    r.Genre = info.Genre;
    r.Comment = info.Comment;
    r.Duration = info.DurationExact;
    r.Channels = info.Channels;
    r.SampleRate = info.SampleRate;
    r.BitRate = info.BitRate;
  };
  l.Video = [](const std::string& path, TFileListViewVideoInfo& r) {
    TVideoInfo info;
    info.LoadFromFile(path);
    r.Width = info.Width;
    r.Height = info.Height;
    r.Duration = info.DurationExact;
    r.AspectRatio = info.AspectRatioFactor;
    r.FramesPerSecond = info.FramesPerSecond;
    r.Bitrate = info.Bitrate;
  };
  l.Image = [](const std::string& path, TFileListViewImageInfo& r) {
    TImageInfo info;
    info.LoadFromFile(path);
    r.Width = info.Width;
    r.Height = info.Height;
    r.AspectRatio = info.AspectRatioFactor;
    r.ColorDepth = info.BitsPerPixel;
    r.ColorSpace = ImageColorSpaceToStr(info.ColorSpace);
    r.ImageCount = info.FrameCount;
    r.ResolutionHorz = info.XResolution;
    r.ResolutionVert = info.YResolution;
    r.ResolutionUnit = info.ResolutionUnit;
  };
  l.Text = [](const std::string& path, TFileListViewTextInfo& r) {
    TTextInfo info;
    info.LoadFromFile(path);
    // The reader counts in 64 bits; the slot holds 32.
    auto clamp32 = [](int64_t v) { return static_cast<int32_t>(std::min<int64_t>(v, INT32_MAX)); };
    r.Encoding = info.Encoding;
    r.LineBreak = info.LineBreak;
    r.Lines = clamp32(info.Lines);
    r.Chars = clamp32(info.Chars);
    r.Words = clamp32(info.Words);
    r.BOM = info.BOM;
    r.FirstChars = info.FirstChars;
  };
  l.Document = [](const std::string& path, TFileListViewDocumentInfo& r) {
    TDocumentInfo info;
    info.LoadFromFile(path);
    r.Author = info.MetaAuthor;
    r.Title = info.MetaTitle;
    r.PageCount = info.PageCount;
  };
  l.Attributes = [attributeStatus](const std::string& path, TFileListViewAttributeInfo& r) {
    TAttributeInfo info;
    info.StatusOf = attributeStatus;
    if (r.DatesListed)
      info.LoadFromFile(path, {r.DateAccessed, r.DateAttrChanged, r.DateModified});
    else
      info.LoadFromFile(path);
    r.Link = info.Link;
    r.DateAccessed = info.DateAccessedUnix;
    r.DateAttrChanged = info.DateAttrChangedUnix;
    r.DateModified = info.DateModifiedUnix;
  };
  l.AttributesReadFile = &TAttributeInfo::ReadsFile;
  l.Volume = [](const std::string& path, TFileListViewVolumeInfo& r) {
    TVolumeInfo info;
    info.LoadFromFile(path);
    r.VolumeName = info.VolumeName;
  };
  return l;
}

void TFileListReaders::TJobList::Reserve(size_t files, size_t bytes) {
  Paths.reserve(bytes);
  Ends.reserve(files);
  Slots.reserve(files);
}

void TFileListReaders::TJobList::AddListedDates(const TFileListViewAttributeInfo& placeholder) {
  if (placeholder.DatesListed)
    Listed.push_back({static_cast<int32_t>(Slots.size() - 1),
                      {placeholder.DateAccessed, placeholder.DateAttrChanged, placeholder.DateModified}});
}

void TFileListReaders::TJobList::Seed(size_t i, TFileListViewAttributeInfo& r) const {
  // Listed is in job order: the job's entry, if any, is found by halving.
  const auto at = std::lower_bound(Listed.begin(), Listed.end(), static_cast<int32_t>(i),
                                   [](const auto& e, int32_t job) { return e.first < job; });
  if (at == Listed.end() || at->first != static_cast<int32_t>(i)) return;
  r.DateAccessed = at->second.Accessed;
  r.DateAttrChanged = at->second.AttrChanged;
  r.DateModified = at->second.Modified;
  r.DatesListed = true;
}

// ---------------------------------------------------------------------------

TFileListReaders::TFileListReaders(TFileListViewModel& list, TFileListDispatcher dispatcher,
                                   TFileListInfoLoaders loaders)
    : FList(list), FDispatch(std::move(dispatcher)), FLoaders(std::move(loaders)),
      FShared(std::make_shared<TShared>()) {
  FShared->Owner = this;
  CheckSumOfFile = [](const std::string& path, int32_t alg) {
    return GetFileHash(path, alg, 16, ReadCancelFlag());
  };
  FList.FolderInfoInBackground = true;
  FList.OnRowsRemoved = [this](bool emptied) { RowsRemoved(emptied); };
  FList.OnStartReaders = [this](bool restart) { StartReadingOut(restart); };
  FList.OnShownRowsChange = [this] { ShownRowsChanged(); };
}

TFileListReaders::~TFileListReaders() {
  // A worker ends after its current file, and its posted calls find the
  // owner gone. It is waited for a short while: at the program's end a
  // worker still running would post into a toolkit being torn down; one
  // whose read hangs is left.
  FShared->Alive = false;
  FShared->Owner = nullptr;
  for (auto& k : FKinds)
    if (k.Control) {
      k.Control->Cancel();
      k.Control->OwnerGone = true;
    }
  const std::weak_ptr<int> running = FWorkerToken;
  FWorkerToken.reset();
  const auto until = Clock::now() + std::chrono::milliseconds(kWorkerEndWaitMs);
  while (!running.expired() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  FList.OnRowsRemoved = nullptr;
  FList.OnStartReaders = nullptr;
  FList.OnShownRowsChange = nullptr;
  FList.FolderInfoInBackground = false;
}

bool TFileListReaders::WaitForAllWorkers(int32_t timeoutMs) {
  std::unique_lock<std::mutex> lock(gWorkersMutex);
  return gWorkersCond.wait_for(lock, std::chrono::milliseconds(timeoutMs), [] { return gWorkers == 0; });
}

bool TFileListReaders::AnyRunning() const {
  for (const auto& k : FKinds)
    if (k.Running) return true;
  return false;
}

void TFileListReaders::RowsRemoved(bool emptied) {
  // The files of rows gone are read no further, also in the middle of one;
  // running workers end at their next hand-back and a new run starts from
  // the first row; after emptying, the generation keeps old results out.
  for (int32_t k = 0; k <= flvReadKindCount; ++k) {
    auto& ks = FKinds[k];
    if (!ks.Running) continue;
    ks.ListChanged = true;
    if (!ks.Control) continue;
    if (emptied) ks.Control->Cancel();
    else DropJobsWithoutRows(static_cast<TFileListViewReaderKind>(k));
  }
}

void TFileListReaders::ShownRowsChanged() {
  // Slots stay with their rows: a running worker goes on with the rows still
  // shown, and scans again once done for the rows shown now.
  for (int32_t k = 0; k <= flvReadKindCount; ++k)
    if (FKinds[k].Running && FKinds[k].Control) DropJobsWithoutRows(static_cast<TFileListViewReaderKind>(k));
  StartReadingOut(true);
}

void TFileListReaders::DropJobsWithoutRows(TFileListViewReaderKind kind) {
  auto& ks = FKinds[kind];
  if (!ks.Jobs || !ks.Slot) {
    ks.Control->Cancel();
    return;
  }
  const TJobList& jobs = *ks.Jobs;
  try {
    // Slots belong to one row each: a job whose slot no row to read names
    // lost its row, or the filter hid it.
    int32_t most = -1;
    for (size_t j = 0; j < jobs.Size(); ++j) most = std::max(most, jobs.Slots[j]);
    std::vector<bool> named(static_cast<size_t>(most + 1));
    const bool all = !FList.FilterOn() || FList.FilterNeedsReader(kind);
    for (int32_t r = 0; r < static_cast<int32_t>(FList.Items.size()); ++r) {
      const int32_t s = FList.Items[r].*ks.Slot;
      if (s >= 0 && s <= most && (all || FList.RowShown(r))) named[static_cast<size_t>(s)] = true;
    }
    for (size_t j = 0; j < jobs.Size(); ++j)
      if (jobs.Slots[j] < 0 || !named[static_cast<size_t>(jobs.Slots[j])]) ks.Control->DropJob(j);
  } catch (const std::bad_alloc&) {
    // No room to tell the rows apart: the whole run stops and starts again.
    ks.Control->Cancel();
  }
}

void TFileListReaders::StartReadingOut(bool restart) {
  static const TFileListViewReaderKind order[] = {flvReadAudio, flvReadVideo, flvReadText, flvReadCheckSums,
                                                  flvReadImage, flvReadDocument, flvReadAttributes,
                                                  flvReadVolume};
  FStarting = true;
  for (auto k : order)
    if (FList.ReadOut[k]) StartReader(k, restart);
  if (FList.ReadOutFolderInfo) StartReader(kFolderKind, true);
  FStarting = false;
  ReaderFinished();
}

void TFileListReaders::StartFolderInfo() { StartReader(kFolderKind, true); }

void TFileListReaders::StartFolderInfoOf() {
  // Counts are kept only for folders that are rows: a chain of folder rows
  // is walked once.
  auto cache = std::make_shared<TFolderStatsCache>();
  for (const auto& it : FList.Items)
    if (it.IsFolder) {
      cache->Wanted.insert(it.FilePath);
      if (it.WalkSeen.Entered) cache->Before.emplace(it.FilePath, it.WalkSeen);
    }
  std::function<void(const std::string&, TFileListViewFolderInfo&)> loader =
      [cache](const std::string& path, TFileListViewFolderInfo& r) {
        TFolderStats st;
        const bool counted = GetFolderStats(path, st, ReadCancelFlag(), cache.get());
        r.Unreadable = st.Unreadable;
        if (!counted) return;
        r.FileCountAll = st.FileCountAll;
        r.FileCountDirect = st.FileCountDirect;
        r.FolderCountAll = st.FolderCountAll;
        r.FolderCountDirect = st.FolderCountDirect;
        r.Deepness = st.Deepness;
        r.TotalSize = st.Size;
      };
  StartInfo(kFolderKind, true, FList.FolderInfos, &TFileListViewItem::FolderInfoIndex, loader);
}

void TFileListReaders::FolderSizesToRows() {
  // A folder row's size is the size of its subtree.
  const auto& infos = FList.FolderInfos;
  for (auto& it : FList.Items) {
    const int32_t s = it.FolderInfoIndex;
    if (it.IsFolder && s >= 0 && s < static_cast<int32_t>(infos.size()) && infos[s].Loaded) {
      it.Size = infos[s].TotalSize;
      if (infos[s].Unreadable) it.Status = StatusAfterFailedRead(it.Status);
    }
  }
  FFolderCounted = true;
}

void TFileListReaders::StartReader(TFileListViewReaderKind kind, bool restart) {
  try {
    StartReaderOf(kind, restart);
  } catch (const std::bad_alloc&) {
    // No room for the kind's slots, jobs or worker: its rows stay unread
    // until a later run, and the rows themselves are kept.
    FKinds[kind].RestartPending = false;
    FList.ReportOutOfMemory();
    ReaderFinished();
  }
}

void TFileListReaders::StartReaderOf(TFileListViewReaderKind kind, bool restart) {
  if (kind == kFolderKind) {
    StartFolderInfoOf();
    return;
  }
  switch (kind) {
    case flvReadAudio:
      StartInfo(kind, restart, FList.AudioInfos, &TFileListViewItem::AudioInfoIndex, FLoaders.Audio);
      break;
    case flvReadVideo:
      StartInfo(kind, restart, FList.VideoInfos, &TFileListViewItem::VideoInfoIndex, FLoaders.Video);
      break;
    case flvReadImage:
      StartInfo(kind, restart, FList.ImageInfos, &TFileListViewItem::ImageInfoIndex, FLoaders.Image);
      break;
    case flvReadText:
      StartInfo(kind, restart, FList.TextInfos, &TFileListViewItem::TextInfoIndex, FLoaders.Text);
      break;
    case flvReadDocument:
      StartInfo(kind, restart, FList.DocumentInfos, &TFileListViewItem::DocumentInfoIndex, FLoaders.Document);
      break;
    case flvReadAttributes:
      StartInfo(kind, restart, FList.AttributeInfos, &TFileListViewItem::AttributeInfoIndex,
                FLoaders.Attributes);
      break;
    case flvReadVolume:
      StartInfo(kind, restart, FList.VolumeInfos, &TFileListViewItem::VolumeInfoIndex, FLoaders.Volume);
      break;
    case flvReadCheckSums:
      StartCheckSums(restart);
      break;
    default:
      break;
  }
}

void TFileListReaders::ReaderFinished() {
  // A run ends when its last reader ends; starting readers one by one must
  // not end it early, and a list without rows had nothing to read.
  if (FStarting || AnyRunning()) return;
  // Only a run that read files ends as one: a restart that finds all read
  // (a redraw, a language pass) reads nothing and reports nothing.
  const bool read = FReadFiles;
  FReadFiles = false;
  if (!read || FList.Items.empty()) return;
  // Sorted again only by columns the readers fill; those known when a row is
  // added were sorted when the rows came (folder sizes and counts excepted).
  const auto col = FList.AutoSortColumn;
  const bool folderColumn = col == flvColSize || (col >= flvColFileCountDirect && col <= flvColFolderCountAll) ||
                            col == flvColFolderDeepness;
  if (col != flvColNone &&
      (!(col >= flvColName && col <= flvColFolderDeepness) || (FFolderCounted && folderColumn))) {
    try {
      FList.SortList(col, FList.AutoSortOrder);
    } catch (const std::bad_alloc&) {
      // Left in its order, which a failed sort keeps.
      FList.ReportOutOfMemory();
    }
  }
  FFolderCounted = false;
  if (OnReadingOutDone) OnReadingOutDone();
  if (FList.OnInvalidate) FList.OnInvalidate();
}

template <class Rec>
void TFileListReaders::StartInfo(TFileListViewReaderKind kind, bool restart, std::vector<Rec>& arr,
                                 int32_t TFileListViewItem::*slot,
                                 const std::function<void(const std::string&, Rec&)>& loader) {
  auto& ks = FKinds[kind];
  if (FList.Items.empty() || !loader) {
    ks.RestartPending = false;
    ReaderFinished();
    return;
  }
  if (ks.Running) {
    ks.RestartPending = true;
    return;
  }
  // The request is served by this scan; clearing it here keeps a run from
  // restarting itself for ever.
  ks.RestartPending = false;
  auto& items = FList.Items;
  const int32_t count = static_cast<int32_t>(items.size());
  auto needs = [&](const TFileListViewItem& it) {
    const int32_t s = it.*slot;
    return s == -2 || (s >= 0 && s < static_cast<int32_t>(arr.size()) && !SlotIsLoaded(arr[s]));
  };
  // Hidden rows wait until the filter shows them.
  const bool readsAll = FList.FilterNeedsReader(kind);
  auto reads = [&](int32_t row) { return readsAll || FList.RowShown(row); };
  // Attributes: a file whose listing gave its dates and that holds no link
  // has nothing more to read; its slot is complete as it is.
  auto readAtOnce = [&](const TFileListViewItem& it) {
    if constexpr (std::is_same_v<Rec, TFileListViewAttributeInfo>) {
      const int32_t s = it.*slot;
      return s >= 0 && arr[s].DatesListed && FLoaders.AttributesReadFile && !FLoaders.AttributesReadFile(it.FilePath);
    } else {
      return false;
    }
  };
  bool readNow = false;
  int32_t start = restart ? 0 : -1;
  if (!restart) {
    for (int32_t i = count - 1; i >= 0; --i) {
      const int32_t s = items[i].*slot;
      if (s == -1) continue;
      if (needs(items[i])) start = i;
      else break;
    }
  }
  auto jobs = std::make_shared<TJobList>();
  if (start >= 0) {
    // The first pass completes what needs no reading and counts the rest;
    // the second makes their slots and the job list in one go.
    size_t missing = 0, files = 0, bytes = 0;
    for (int32_t i = start; i < count; ++i) {
      if (!needs(items[i]) || !reads(i)) continue;
      if (readAtOnce(items[i])) {
        arr[items[i].*slot].Loaded = readNow = true;
        continue;
      }
      missing += items[i].*slot == -2;
      ++files;
      bytes += items[i].FilePath.size() + 1;
    }
    if (arr.size() + missing > arr.capacity()) ReserveLarge(arr, std::max(arr.size() + missing, 2 * arr.capacity()));
    jobs->Reserve(files, bytes);
    for (int32_t i = start; i < count; ++i) {
      auto& it = items[i];
      if (!needs(it) || !reads(i)) continue;
      if (it.*slot == -2) {
        arr.emplace_back();
        arr.back().FileName = it.FilePath;
        Placeholder(arr.back(), it.FilePath);
        it.*slot = static_cast<int32_t>(arr.size() - 1);
      }
      jobs->Add(it.FilePath, it.*slot);
      if constexpr (std::is_same_v<Rec, TFileListViewAttributeInfo>) jobs->AddListedDates(arr[it.*slot]);
    }
  }
  if (readNow) FReadFiles = true;
  if (jobs->Size() == 0) {
    if (readNow && FList.OnInvalidate) FList.OnInvalidate();
    ReaderFinished();
    return;
  }
  FReadFiles = true;
  if (!UseThreads) {
    std::string path;
    for (size_t i = 0; i < jobs->Size(); ++i) {
      path.assign(jobs->Path(i));
      Rec r;
      if constexpr (std::is_same_v<Rec, TFileListViewAttributeInfo>) jobs->Seed(i, r);
      try {
        loader(path, r);
      } catch (const std::bad_alloc&) {
        throw;
      } catch (const std::exception&) {
        // As in the workers: read, with empty values.
      }
      r.FileName = path;
      r.Loaded = true;
      arr[jobs->Slots[i]] = std::move(r);
    }
    if constexpr (std::is_same_v<Rec, TFileListViewFolderInfo>) FolderSizesToRows();
    if (FList.OnInvalidate) FList.OnInvalidate();
    ReaderFinished();
    return;
  }
  // The kind counts as running once its worker is under way: a worker that
  // cannot be made leaves it as it was.
  auto ctl = std::make_shared<TControl>(jobs->Size());
  auto shared = FShared;
  const uint64_t gen = FList.Generation();
  const int32_t interval = HandBackIntervalMs;
  auto dispatch = FDispatch;
  const size_t jobCount = jobs->Size();
  std::shared_ptr<const TJobList> kept = jobs;
  std::vector<Rec> TFileListViewModel::*member = nullptr;
  switch (kind) {
    case flvReadAudio: if constexpr (std::is_same_v<Rec, TFileListViewAudioInfo>) member = &TFileListViewModel::AudioInfos; break;
    case flvReadVideo: if constexpr (std::is_same_v<Rec, TFileListViewVideoInfo>) member = &TFileListViewModel::VideoInfos; break;
    case flvReadImage: if constexpr (std::is_same_v<Rec, TFileListViewImageInfo>) member = &TFileListViewModel::ImageInfos; break;
    case flvReadText: if constexpr (std::is_same_v<Rec, TFileListViewTextInfo>) member = &TFileListViewModel::TextInfos; break;
    case flvReadDocument: if constexpr (std::is_same_v<Rec, TFileListViewDocumentInfo>) member = &TFileListViewModel::DocumentInfos; break;
    case flvReadAttributes: if constexpr (std::is_same_v<Rec, TFileListViewAttributeInfo>) member = &TFileListViewModel::AttributeInfos; break;
    case flvReadVolume: if constexpr (std::is_same_v<Rec, TFileListViewVolumeInfo>) member = &TFileListViewModel::VolumeInfos; break;
    default:  // the folder counts
      if constexpr (std::is_same_v<Rec, TFileListViewFolderInfo>) member = &TFileListViewModel::FolderInfos;
      break;
  }
  LaunchWorker(FWorkerToken, [jobs = std::shared_ptr<const TJobList>(std::move(jobs)), loader, ctl, shared, gen, interval,
                dispatch, kind, member]() mutable {
    using TBatch = TLargeVector<std::pair<int32_t, Rec>>;
    const int32_t count = static_cast<int32_t>(jobs->Size());
    std::string path;
    auto readOne = [&](int32_t i, TBatch& batch) {
      path.assign(jobs->Path(static_cast<size_t>(i)));
      Rec r;
      if constexpr (std::is_same_v<Rec, TFileListViewAttributeInfo>) jobs->Seed(static_cast<size_t>(i), r);
      try {
        loader(path, r);
      } catch (const std::bad_alloc&) {
        throw;
      } catch (const std::exception&) {
        // A file that cannot be read still counts as read, with empty values.
      }
      // A read cut short is no result: the file is read again by the next run.
      if (ctl->Stop) return false;
      batch.emplace_back(i, std::move(r));
      return true;
    };
    // Results name their job, whose path stays with the shared job list.
    auto handBack = [&](TBatch&& batch, int32_t current) {
      dispatch([shared, ctl, gen, kind, member, jobs, batch = std::move(batch), current, count]() mutable {
        if (!shared->Alive) return;
        auto* self = shared->Owner;
        try {
          self->TakeResults(kind, ctl, gen, self->FList.*member, *jobs, batch, current, count);
        } catch (const std::bad_alloc&) {
          self->ResultsRanOut(ctl);
        }
      });
    };
    RunWorker<TBatch>(dispatch, ctl, count, interval, readOne, handBack, [shared, ctl, kind](bool ranOut) {
      if (shared->Alive) shared->Owner->Finished(kind, ctl, ranOut);
    });
  });
  ks.Running = true;
  ks.ListChanged = false;
  ks.Control = ctl;
  ks.Generation = gen;
  ks.Current = 0;
  ks.Count = static_cast<int32_t>(jobCount);
  ks.Jobs = std::move(kept);
  ks.Slot = slot;
}

bool TFileListReaders::BeginResults(TFileListViewReaderKind kind, const std::shared_ptr<TControl>& ctl,
                                    uint64_t gen) {
  auto& ks = FKinds[kind];
  if (FList.Items.empty() || gen != FList.Generation()) {
    // Results of an emptied list are dropped, never copied into new rows.
    if (FList.Items.empty()) ks.RestartPending = false;
    ctl->Cancel();
    return false;
  }
  return true;
}

void TFileListReaders::EndResults(TFileListViewReaderKind kind, const std::shared_ptr<TControl>& ctl,
                                  int32_t current, int32_t count) {
  auto& ks = FKinds[kind];
  if (ks.ListChanged) ctl->Cancel();
  ks.Current = current;
  ks.Count = count;
  if (OnReadingOutStatus) {
    std::vector<TFileListViewReadingOutStatusInfoRec> st;
    int64_t total = 0;
    static const TFileListViewReaderKind order[] = {flvReadAudio, flvReadVideo, flvReadImage, flvReadText,
                                                    flvReadDocument, flvReadAttributes, flvReadVolume,
                                                    flvReadCheckSums};
    for (auto k : order)
      if (FKinds[k].Running) {
        st.push_back({ReaderCaptions[k], FKinds[k].Current + 1, FKinds[k].Count});
        total += FKinds[k].Count;
      }
    if (!st.empty() && total > 0) OnReadingOutStatus(st);
  }
  if (FList.OnInvalidate) FList.OnInvalidate();
}

template <class Rec>
void TFileListReaders::TakeResults(TFileListViewReaderKind kind, const std::shared_ptr<TControl>& ctl,
                                   uint64_t gen, std::vector<Rec>& arr, const TJobList& jobs,
                                   TLargeVector<std::pair<int32_t, Rec>>& results, int32_t current,
                                   int32_t count) {
  if (ctl != FKinds[kind].Control || !BeginResults(kind, ctl, gen)) return;
  for (auto& [job, rec] : results) {
    const int32_t slot = jobs.Slots[static_cast<size_t>(job)];
    // The slot must still be the one made for this file.
    if (slot < 0 || slot >= static_cast<int32_t>(arr.size()) || arr[slot].FileName != jobs.Path(static_cast<size_t>(job)))
      continue;
    rec.FileName = std::move(arr[slot].FileName);
    rec.Loaded = true;
    arr[slot] = std::move(rec);
  }
  if constexpr (std::is_same_v<Rec, TFileListViewFolderInfo>) FolderSizesToRows();
  EndResults(kind, ctl, current, count);
}

void TFileListReaders::ResultsRanOut(const std::shared_ptr<TControl>& ctl) {
  // The worker stops at its next file; the slots not filled are read again
  // by a later run.
  ctl->Cancel();
  FList.ReportOutOfMemory();
}

void TFileListReaders::Finished(TFileListViewReaderKind kind, const std::shared_ptr<TControl>& ctl, bool ranOut) {
  auto& ks = FKinds[kind];
  if (ctl != ks.Control) return;
  ks.Running = false;
  ks.Control.reset();
  ks.Jobs.reset();
  if (ranOut) FList.ReportOutOfMemory();
  if (ks.RestartPending || ks.ListChanged) {
    ks.ListChanged = false;
    StartReader(kind, true);
    return;
  }
  ReaderFinished();
}

// ---------------------------------------------------------------------------

void TFileListReaders::StartCheckSums(bool restart) {
  auto& ks = FKinds[flvReadCheckSums];
  if (FList.Items.empty()) {
    ks.RestartPending = false;
    ReaderFinished();
    return;
  }
  if (ks.Running) {
    ks.RestartPending = true;
    return;
  }
  ks.RestartPending = false;
  auto& items = FList.Items;
  auto& arr = FList.CheckSumInfos;
  const int32_t count = static_cast<int32_t>(items.size());
  int32_t start = 0;
  if (!restart) {
    start = count;
    for (int32_t i = count - 1; i >= 0 && items[i].CheckSumInfoIndex < 0; --i) start = i;
  }
  std::vector<std::pair<int32_t, int32_t>> algorithms;  // (algorithm id, slot)
  for (int32_t idx : FList.VisibleColumns) {
    const auto t = FList.ColumnInfos()[idx].ColumnType;
    if (t >= flvColCheckSumMD5 && t <= flvColCheckSumSHA2_512) {
      const int32_t s = t - flvColCheckSumMD5;
      algorithms.push_back({kFileListCheckSumAlgorithms[s], s});
    }
  }
  auto jobs = std::make_shared<TJobList>();
  if (!algorithms.empty() && UseThreads) {
    // Passes by size, smallest files first; a pass is made only when the one
    // before saw a larger file.
    static const int64_t bands[] = {0, 100000, 1000000, 10000000, 100000000, 500000000, INT64_MAX};
    size_t missing = 0;
    const bool readsAll = FList.FilterNeedsReader(flvReadCheckSums);
    auto reads = [&](int32_t row) { return readsAll || FList.RowShown(row); };
    for (int32_t i = start; i < count; ++i)
      missing += items[i].CheckSumInfoIndex == -2 && items[i].Size >= 0 && reads(i);
    if (arr.size() + missing > arr.capacity()) ReserveLarge(arr, std::max(arr.size() + missing, 2 * arr.capacity()));
    for (int b = 0; b < 6; ++b) {
      bool larger = false;
      for (int32_t i = start; i < count; ++i) {
        auto& it = items[i];
        if (it.CheckSumInfoIndex == -1 || it.Size < 0 || !reads(i)) continue;
        if (it.Size >= bands[b + 1]) larger = true;
        if (it.Size < bands[b] || it.Size >= bands[b + 1]) continue;
        if (it.CheckSumInfoIndex == -2) {
          arr.emplace_back();
          it.CheckSumInfoIndex = static_cast<int32_t>(arr.size() - 1);
        }
        if (it.CheckSumInfoIndex >= static_cast<int32_t>(arr.size())) continue;
        const auto& rec = arr[it.CheckSumInfoIndex];
        // Only the slots still empty and never tried, so a file without a
        // sum is not hashed again.
        uint8_t wanted = 0;
        for (auto [alg, s] : algorithms)
          if (rec.Sums.Empty(s) && !rec.Tried[s]) wanted |= static_cast<uint8_t>(1u << s);
        if (!wanted) continue;
        jobs->Add(it.FilePath, it.CheckSumInfoIndex);
        jobs->Wanted.push_back(wanted);
      }
      if (!larger) break;
    }
  }
  if (jobs->Size() == 0) {
    ReaderFinished();
    return;
  }
  auto ctl = std::make_shared<TControl>(jobs->Size());
  auto shared = FShared;
  const uint64_t gen = FList.Generation();
  const int32_t interval = HandBackIntervalMs;
  auto dispatch = FDispatch;
  auto hash = CheckSumOfFile;
  const size_t jobCount = jobs->Size();
  std::shared_ptr<const TJobList> kept = jobs;
  LaunchWorker(FWorkerToken, [jobs = std::shared_ptr<const TJobList>(std::move(jobs)), algorithms, ctl, shared, gen, interval,
                dispatch, hash]() mutable {
    using TBatch = TLargeVector<TSumsDone>;
    const int32_t count = static_cast<int32_t>(jobs->Size());
    std::string path;
    auto readOne = [&](int32_t i, TBatch& done) {
      path.assign(jobs->Path(static_cast<size_t>(i)));
      TSumsDone d;
      d.Job = i;
      const uint8_t wanted = jobs->Wanted[static_cast<size_t>(i)];
      for (auto [alg, s] : algorithms) {
        if (!(wanted & (1u << s)) || ctl->Stop) continue;
        try {
          d.Sums.Set(s, hash(path, alg));
        } catch (const std::bad_alloc&) {
          throw;
        } catch (const std::exception&) {
          // An unreadable file leaves its slot empty and its row marked; the
          // run goes on.
          d.Failed = !ctl->Stop;
        }
      }
      // A sum cut short is no sum: the file is hashed again by the next run.
      if (ctl->Stop) return false;
      done.push_back(std::move(d));
      return true;
    };
    auto handBack = [&](TBatch&& batch, int32_t current) {
      dispatch([shared, ctl, gen, algorithms, jobs, done = std::move(batch), current, count] {
        if (!shared->Alive) return;
        try {
          shared->Owner->TakeCheckSums(ctl, gen, *jobs, done, algorithms, current, count);
        } catch (const std::bad_alloc&) {
          shared->Owner->ResultsRanOut(ctl);
        }
      });
    };
    RunWorker<TBatch>(dispatch, ctl, count, interval, readOne, handBack, [shared, ctl](bool ranOut) {
      if (shared->Alive) shared->Owner->Finished(flvReadCheckSums, ctl, ranOut);
    });
  });
  FReadFiles = true;
  ks.Running = true;
  ks.ListChanged = false;
  ks.Control = ctl;
  ks.Generation = gen;
  ks.Current = 0;
  ks.Count = static_cast<int32_t>(jobCount);
  ks.Jobs = std::move(kept);
  ks.Slot = &TFileListViewItem::CheckSumInfoIndex;
}

void TFileListReaders::TakeCheckSums(const std::shared_ptr<TControl>& ctl, uint64_t gen, const TJobList& jobs,
                                     const TLargeVector<TSumsDone>& done,
                                     const std::vector<std::pair<int32_t, int32_t>>& algorithms,
                                     int32_t current, int32_t count) {
  if (ctl != FKinds[flvReadCheckSums].Control || !BeginResults(flvReadCheckSums, ctl, gen)) return;
  auto& arr = FList.CheckSumInfos;
  std::set<int32_t> failed;  // slots of files that could not be read
  for (const auto& d : done) {
    const int32_t slot = jobs.Slots[static_cast<size_t>(d.Job)];
    // Slots are made once per row and only dropped with every row.
    if (slot < 0 || slot >= static_cast<int32_t>(arr.size())) continue;
    auto& rec = arr[slot];
    const uint8_t wanted = jobs.Wanted[static_cast<size_t>(d.Job)];
    for (auto [alg, s] : algorithms) {
      rec.Tried[s] = true;
      if (wanted & (1u << s)) rec.Sums.CopySlot(d.Sums, s);
    }
    if (d.Failed) failed.insert(slot);
  }
  if (!failed.empty()) {
    for (auto& it : FList.Items)
      if (failed.count(it.CheckSumInfoIndex)) it.Status = StatusAfterFailedRead(it.Status);
  }
  EndResults(flvReadCheckSums, ctl, current, count);
}
