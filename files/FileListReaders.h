#pragma once
// Background readers of the file list: one worker thread per kind of
// information at a time. Workers read copies of their jobs and never touch the
// list; results reach the GUI thread through the dispatcher, where they are
// copied into the list's slots. Destroying the readers while workers run is
// safe: workers hold only shared state, and posted calls find the owner gone.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fileinfo/attributes/QelAttributeInfo.h"
#include "files/FileListRoom.h"
#include "files/FileListViewModel.h"

// Runs a call later on the GUI thread (wx CallAfter in the program).
using TFileListDispatcher = std::function<void(std::function<void()>)>;

// A dispatcher for tests and tools: calls queue up until pumped by hand.
class TManualDispatchQueue {
 public:
  TFileListDispatcher Dispatcher();
  // Runs the calls queued so far (and those they queue); returns how many.
  int32_t Pump();
  // Pumps until pred() holds or timeoutMs passes; returns pred().
  bool PumpUntil(const std::function<bool()>& pred, int32_t timeoutMs);

 private:
  std::mutex FMutex;
  std::condition_variable FCond;
  std::deque<std::function<void()>> FQueue;
};

// Loaders for one file, run on a worker thread. An empty loader leaves the
// kind unread (its rows keep no slot).
struct TFileListInfoLoaders {
  std::function<void(const std::string&, TFileListViewAudioInfo&)> Audio;
  std::function<void(const std::string&, TFileListViewVideoInfo&)> Video;
  std::function<void(const std::string&, TFileListViewImageInfo&)> Image;
  std::function<void(const std::string&, TFileListViewTextInfo&)> Text;
  std::function<void(const std::string&, TFileListViewDocumentInfo&)> Document;
  std::function<void(const std::string&, TFileListViewAttributeInfo&)> Attributes;
  std::function<void(const std::string&, TFileListViewVolumeInfo&)> Volume;
  // Whether Attributes must still read a file whose folder listing gave its
  // dates; empty: every file is read. A file it need not read takes its
  // listed dates at once, without a job.
  std::function<bool(const std::string&)> AttributesReadFile;
};
// Readers run on a worker thread with the run's cancel flag installed
// (SetReadCancelFlag of fileinfo/QelBinaryReader.h): the file readers stop
// between buffers, and so does the default check sum.
// Audio through TAudioInfo, attributes through TAttributeInfo: the dates a
// row's folder listing gave, or else one look-up of the file's status
// through `attributeStatus`.
TFileListInfoLoaders DefaultFileListInfoLoaders(TFileStatusFunction attributeStatus = &::stat);

struct TFileListViewReadingOutStatusInfoRec {
  std::string Caption;
  int32_t Current = 0, Count = 0;
};

class TFileListReaders {
 public:
  TFileListReaders(TFileListViewModel& list, TFileListDispatcher dispatcher,
                   TFileListInfoLoaders loaders = DefaultFileListInfoLoaders());
  ~TFileListReaders();
  TFileListReaders(const TFileListReaders&) = delete;
  TFileListReaders& operator=(const TFileListReaders&) = delete;

  bool UseThreads = true;
  // Least time between two hand-backs of one worker.
  int32_t HandBackIntervalMs = 1500;
  // Check sum of a file as upper-case hexadecimal (GetFileHash); may raise
  // for a file that cannot be read.
  std::function<std::string(const std::string&, int32_t)> CheckSumOfFile;
  // Once per reading run that read files, after every reader of the run has
  // ended; never while the list has no rows, and never for a run that found
  // everything read (a redraw, a language pass).
  std::function<void()> OnReadingOutDone;
  // Running readers with their position (1-based) and number of files, in
  // the order audio, video, image, text, document, attributes, volume, check
  // sums; raised only while some reader has files.
  std::function<void(const std::vector<TFileListViewReadingOutStatusInfoRec>&)> OnReadingOutStatus;
  // Names of the readers in the status, by kind; the language layer sets them.
  std::string ReaderCaptions[flvReadKindCount] = {"Audio", "Video", "Image", "Text", "Document",
                                                  "Attributes", "Check Sums", "Data Medium"};

  // Starts every switched-on kind (restart: scan from the first row).
  void StartReadingOut(bool restart = false);
  void StartReader(TFileListViewReaderKind kind, bool restart);
  // Counts of the folder rows that lack them (while the list's
  // ReadOutFolderInfo is on), like any other reader; as every start, it
  // lets no std::bad_alloc out (the rows stay unread, the list tells).
  void StartFolderInfo();
  bool FolderInfoRunning() const { return FKinds[kFolderKind].Running; }
  bool Running(TFileListViewReaderKind kind) const { return FKinds[kind].Running; }
  bool RestartPending(TFileListViewReaderKind kind) const { return FKinds[kind].RestartPending; }
  bool AnyRunning() const;

  // How long the readers' end waits for their cancelled workers to end
  // (one is in the middle of a file at most); a read that hangs is left.
  static constexpr int32_t kWorkerEndWaitMs = 2000;
  // Waits until every worker thread of any reader has ended (also those of
  // destroyed readers); false on timeout.
  static bool WaitForAllWorkers(int32_t timeoutMs);

  // The files of one worker: their paths in one block (each ends in a NUL),
  // with the slot each result goes to.
  struct TJobList {
    TLargeString Paths;
    TLargeVector<size_t> Ends;
    TLargeVector<int32_t> Slots;
    // Check sums: the algorithm slots still to compute (bit s for slot s).
    TLargeVector<uint8_t> Wanted;
    // Attributes: the dates a row's listing gave, for the rows that have them.
    TLargeVector<std::pair<int32_t, TAttributeDates>> Listed;

    size_t Size() const { return Slots.size(); }
    std::string_view Path(size_t i) const {
      const size_t from = i == 0 ? 0 : Ends[i - 1] + 1;
      return std::string_view(Paths).substr(from, Ends[i] - from);
    }
    void Add(const std::string& path, int32_t slot) {
      Paths += path;
      Ends.push_back(Paths.size());
      Paths += '\0';
      Slots.push_back(slot);
    }
    void Reserve(size_t files, size_t bytes);
    void AddListedDates(const TFileListViewAttributeInfo& placeholder);
    void Seed(size_t i, TFileListViewAttributeInfo& r) const;
  };
  struct TSumsDone {
    int32_t Job = 0;
    bool Failed = false;  // the file could not be read for some sum
    TFileListCheckSumTexts Sums;
  };
  // One worker's run. Stop is the flag its reads check between buffers: set
  // for the whole run (Cancel) or for the file being read when its row goes
  // (DropJob), so a read inside a file of any size sees it at once.
  struct TControl {
    explicit TControl(size_t jobs = 0) : Dropped(new std::atomic<bool>[jobs]()), Jobs(jobs) {}
    std::atomic<bool> Canceled{false};
    std::atomic<bool> Stop{false};
    // The job being read (-1: none yet).
    std::atomic<int32_t> Reading{-1};
    // The readers were destroyed: a worker's last word has no one to reach.
    std::atomic<bool> OwnerGone{false};
    void Cancel() {
      Canceled = true;
      Stop = true;
    }
    // The job's row went: it is not read, and a read of it in progress stops.
    void DropJob(size_t job) {
      if (job >= Jobs) return;
      Dropped[job] = true;
      if (Reading == static_cast<int32_t>(job)) Stop = true;
    }
    bool JobDropped(size_t job) const { return job < Jobs && Dropped[job]; }

   private:
    std::unique_ptr<std::atomic<bool>[]> Dropped;
    size_t Jobs;
  };
  struct TShared {
    bool Alive = true;  // GUI thread only
    TFileListReaders* Owner = nullptr;
  };

 private:
  // The folder counts' reader has no column kind of its own; it takes the
  // slot after the eight kinds.
  static constexpr auto kFolderKind = static_cast<TFileListViewReaderKind>(flvReadKindCount);

  struct TKindState {
    bool Running = false, RestartPending = false, ListChanged = false;
    int32_t Current = 0, Count = 0;
    std::shared_ptr<TControl> Control;
    uint64_t Generation = 0;
    // The running worker's files and the row field naming their slots.
    std::shared_ptr<const TJobList> Jobs;
    int32_t TFileListViewItem::*Slot = nullptr;
  };

  void RowsRemoved(bool emptied);
  // The filter hid or showed rows: the reads of hidden rows stop, and the
  // rows shown that lack their values are read.
  void ShownRowsChanged();
  // Stops the reads of the kind's running worker whose rows are gone or
  // hidden.
  void DropJobsWithoutRows(TFileListViewReaderKind kind);
  void ReaderFinished();
  // ranOut: the worker had no memory to go on; its files not handed back
  // are read by a later run.
  void Finished(TFileListViewReaderKind kind, const std::shared_ptr<TControl>& ctl, bool ranOut = false);
  void StartReaderOf(TFileListViewReaderKind kind, bool restart);
  void StartFolderInfoOf();
  // Results that find no memory on the GUI thread end the run.
  void ResultsRanOut(const std::shared_ptr<TControl>& ctl);
  bool BeginResults(TFileListViewReaderKind kind, const std::shared_ptr<TControl>& ctl, uint64_t gen);
  void EndResults(TFileListViewReaderKind kind, const std::shared_ptr<TControl>& ctl, int32_t current,
                  int32_t count);
  template <class Rec>
  void StartInfo(TFileListViewReaderKind kind, bool restart, std::vector<Rec>& arr,
                 int32_t TFileListViewItem::*slot,
                 const std::function<void(const std::string&, Rec&)>& loader);
  void StartCheckSums(bool restart);
  template <class Rec>
  void TakeResults(TFileListViewReaderKind kind, const std::shared_ptr<TControl>& ctl, uint64_t gen,
                   std::vector<Rec>& arr, const TJobList& jobs, TLargeVector<std::pair<int32_t, Rec>>& results,
                   int32_t current, int32_t count);
  void TakeCheckSums(const std::shared_ptr<TControl>& ctl, uint64_t gen, const TJobList& jobs,
                     const TLargeVector<TSumsDone>& done,
                     const std::vector<std::pair<int32_t, int32_t>>& algorithms, int32_t current,
                     int32_t count);

  TFileListViewModel& FList;
  TFileListDispatcher FDispatch;
  TFileListInfoLoaders FLoaders;
  std::shared_ptr<TShared> FShared;
  // Held by each of these readers' worker threads until the thread ends:
  // the readers' end waits for it to expire.
  std::shared_ptr<int> FWorkerToken = std::make_shared<int>(0);
  void FolderSizesToRows();
  TKindState FKinds[flvReadKindCount + 1];
  // Set while StartReadingOut starts its readers: a reader that finds
  // nothing to do ends no run while the others are still to start.
  bool FStarting = false;
  bool FFolderCounted = false;
  // Some reader of the current run was given files.
  bool FReadFiles = false;
};
