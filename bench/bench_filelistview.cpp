// The file list control with one million rows whose attributes are read:
// paint time per page while scrolling from top to bottom, sorting by a read
// column (the modification time, a number, and the audio artist, a text),
// and the heap each row costs, in the rows and in the control. Needs an X
// display (bench/filelistview.sh starts Xvfb).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <wx/evtloop.h>
#include <wx/wx.h>

#include <random>
#include <string>

#include "files/FileListView.h"

namespace {

constexpr int kRows = 1000000;

bool EnsureWx() {
  static const bool ok = [] {
    static int argc = 1;
    static char name[] = "bench_filelistview";
    static char* argv[] = {name, nullptr};
    wxApp::SetInstance(new wxApp);
    return wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
  }();
  return ok;
}

// One event loop, active for the whole program: a loop made and dropped per
// benchmark leaves wx holding a dangling active loop after the first.
wxEventLoopBase& Loop() {
  static wxEventLoopBase* const loop = [] {
    wxEventLoopBase* l = new wxGUIEventLoop;
    wxEventLoopBase::SetActive(l);
    return l;
  }();
  return *loop;
}

size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// Rows as a folder search and the attribute and audio readers leave them.
void FillRows(TFileListViewModel& AList) {
  std::mt19937 random(11);
  const char* syllables[] = {"ka", "Lo", "mi", "Ne", "ru", "SA", "ti", "vo"};
  AList.Items.resize(kRows);
  AList.AttributeInfos.resize(kRows);
  AList.AudioInfos.resize(kRows);
  for (int i = 0; i < kRows; ++i) {
    std::string name;
    for (int k = 0; k < 3; ++k) name += syllables[random() % 8];
    name += std::to_string(i) + ".mp3";
    TFileListViewItem& it = AList.Items[i];
    it.ID = i;
    it.FileName = name;
    it.Ext = "MP3";
    it.FilePath = "/home/user/music/album" + std::to_string(i % 500) + "/" + name;
    it.PathLength = static_cast<int32_t>(it.FilePath.size());
    it.Size = static_cast<int64_t>(random() % 50000000);
    it.Date = 40000.0 + (random() % 5000000) / 1000.0;
    it.FileType = 3;
    it.AttributeInfoIndex = i;
    it.AudioInfoIndex = i;
    TFileListViewAttributeInfo& at = AList.AttributeInfos[i];
    at.Loaded = true;
    at.DateModified = it.Date;
    at.DateAccessed = it.Date + 1;
    at.FileName = it.FilePath;
    TFileListViewAudioInfo& au = AList.AudioInfos[i];
    au.Loaded = true;
    au.Artist = std::string(syllables[random() % 8]) + syllables[random() % 8] + " Band";
    au.Title = name;
    au.Duration = random() % 600;
    au.FileName = it.FilePath;
  }
}

struct Window {
  wxFrame* frame = nullptr;
  TFileListView* list = nullptr;
  Window() {
    frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1000, 700));
    list = new TFileListView(frame);
    list->SetShowFileIcons(false);
    list->SetVisibleColumns({flvColName, flvColSize, flvColDateModified, flvColAudioArtist, flvColPath});
    frame->Show();
  }
  ~Window() {
    frame->Destroy();
    Settle();
  }
  static void Settle() {
    for (int i = 0; i < 50; ++i) {
      while (wxTheApp->Pending()) wxTheApp->Dispatch();
      wxTheApp->ProcessPendingEvents();
      wxMilliSleep(2);
    }
  }
};

// One page down and its paint, top to bottom and again; the paint is
// waited for, so a page costs what the user waits for.
void BM_ScrollPage(benchmark::State& state) {
  if (!EnsureWx()) return state.SkipWithError("no display");
  wxEventLoopBase& loop = Loop();
  Window w;
  FillRows(*w.list);
  w.list->RefreshList();
  Window::Settle();
  int paints = 0;
  w.list->ItemArea()->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& e) {
    ++paints;
    e.Skip();
  });
  const long perPage = std::max(1, w.list->GetCountPerPage());
  long top = 0, pages = 0, wraps = 0;
  for (auto _ : state) {
    top += perPage;
    if (top >= kRows) {
      top = 0;
      ++wraps;
    }
    w.list->EnsureVisible(std::min<long>(kRows - 1, top + perPage - 1));
    const int before = paints;
    w.list->ItemArea()->Refresh();
    w.list->ItemArea()->Update();
    for (int i = 0; i < 1000 && paints == before; ++i) {
      while (loop.Pending()) loop.Dispatch();
      if (paints == before) wxMilliSleep(0);
    }
    ++pages;
  }
  state.counters["lines_per_page"] = static_cast<double>(perPage);
  state.counters["paints_per_page"] = pages ? static_cast<double>(paints) / pages : 0;
  state.counters["reached_bottom"] = static_cast<double>(wraps);
}
BENCHMARK(BM_ScrollPage)->Unit(benchmark::kMillisecond)->MinTime(3);

// Every page from the first to the last line, painted, in one run: the
// whole scroll, sampled at 400 places so a run stays short.
void BM_ScrollTopToBottom400(benchmark::State& state) {
  if (!EnsureWx()) return state.SkipWithError("no display");
  wxEventLoopBase& loop = Loop();
  Window w;
  FillRows(*w.list);
  w.list->RefreshList();
  Window::Settle();
  int paints = 0;
  w.list->ItemArea()->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& e) {
    ++paints;
    e.Skip();
  });
  for (auto _ : state) {
    for (int k = 0; k <= 400; ++k) {
      w.list->EnsureVisible(std::min<long>(kRows - 1, static_cast<long>(k) * (kRows / 400)));
      const int before = paints;
      w.list->ItemArea()->Refresh();
      w.list->ItemArea()->Update();
      for (int i = 0; i < 1000 && paints == before; ++i) {
        while (loop.Pending()) loop.Dispatch();
        if (paints == before) wxMilliSleep(0);
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * 401);
}
BENCHMARK(BM_ScrollTopToBottom400)->Unit(benchmark::kMillisecond)->Iterations(3);

// Sorting a million rows by a read column; each run starts from the first order.
void SortBench(benchmark::State& state, TFileListViewColumnType AType) {
  TFileListViewModel list;
  FillRows(list);
  const TFileListViewItems original = list.Items;
  for (auto _ : state) {
    state.PauseTiming();
    list.Items = original;
    state.ResumeTiming();
    list.SortList(AType, soAscending);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
void BM_SortByModified(benchmark::State& state) { SortBench(state, flvColDateModified); }
void BM_SortByArtist(benchmark::State& state) { SortBench(state, flvColAudioArtist); }
BENCHMARK(BM_SortByModified)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SortByArtist)->Unit(benchmark::kMillisecond)->Iterations(5);

// Heap per row: the rows with their attribute and audio slots, then what
// the control adds when it shows them all (no widget item per row).
void BM_MemoryPerRow(benchmark::State& state) {
  if (!EnsureWx()) return state.SkipWithError("no display");
  Loop();
  size_t rowBytes = 0, controlBytes = 0;
  for (auto _ : state) {
    Window w;
    Window::Settle();
    const size_t before = HeapInUse();
    FillRows(*w.list);
    const size_t filled = HeapInUse();
    w.list->RefreshList();
    Window::Settle();
    const size_t shown = HeapInUse();
    rowBytes = filled - before;
    controlBytes = shown > filled ? shown - filled : 0;
  }
  state.counters["row_bytes"] = static_cast<double>(rowBytes) / kRows;
  state.counters["control_bytes_per_row"] = static_cast<double>(controlBytes) / kRows;
  state.counters["item_record_bytes"] = sizeof(TFileListViewItem);
}
BENCHMARK(BM_MemoryPerRow)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
