// One million rows in the list view's model: filling, sorting by a text and
// by a number column, filtering; beside std::stable_sort of the same keys in
// the same run. The fill reports the heap bytes each row holds.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "controls/VirtualListViewModel.h"
#include "core/QelBasic.h"

namespace {

constexpr int kRows = 1000000;

struct Source {
    TStrArray names;  // mixed case, many repeats of the first letters
    TIntArray numbers;
};

const Source& Rows() {
    static const Source source = [] {
        Source s;
        std::mt19937 random(7);
        const char* syllables[] = {"ka", "Lo", "mi", "Ne", "ru", "SA", "ti", "vo"};
        for (int i = 0; i < kRows; ++i) {
            std::string name;
            for (int k = 0; k < 4; ++k) name += syllables[random() % 8];
            s.names.push_back(name + std::to_string(random() % 1000));
            s.numbers.push_back(static_cast<int32_t>(random() % 100000) - 50000);
        }
        return s;
    }();
    return source;
}

// A text column, a second text column and a number column.
void Fill(TVirtualListViewModel& AList) {
    const Source& s = Rows();
    AList.AddColumn(vlvColCustomStr, 0, "Name", 100, 0, taLeftJustify, vlvEditText, vlvFormatDefault, {});
    AList.AddColumn(vlvColCustomStr, 1, "Kind", 60, 1, taLeftJustify, vlvEditNone, vlvFormatDefault, {});
    AList.AddColumn(vlvColCustomInt, 0, "Size", 60, 2, taRightJustify, vlvEditNone, vlvFormatBytesToBestUnit, {});
    AList.BeginUpdate();
    for (int i = 0; i < kRows; ++i) AList.AddItem(i, {s.names[i], "file"}, {s.numbers[i]}, false);
    AList.EndUpdate();
}

// Heap in use, small blocks and mapped large ones (the row array) alike.
size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void BM_Fill(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        TVirtualListViewModel list;
        Fill(list);
        bytes = HeapInUse() - before;
        benchmark::DoNotOptimize(list.GetItemCount());
        state.PauseTiming();  // freeing is not filling
        list.ClearItems();
        state.ResumeTiming();
    }
    state.counters["bytes_per_row"] = static_cast<double>(bytes) / kRows;
    state.counters["bytes_per_row_record"] = sizeof(TVirtualListViewItem);
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Each run starts from the rows in their first order.
void SortBench(benchmark::State& state, TVirtualListViewColumnType AType) {
    TVirtualListViewModel list;
    Fill(list);
    const TVirtualListViewItems original = list.VirtualItems;
    for (auto _ : state) {
        state.PauseTiming();
        list.VirtualItems = original;
        state.ResumeTiming();
        list.SortAscending(AType, 0);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_SortText(benchmark::State& state) { SortBench(state, vlvColCustomStr); }
void BM_SortNumber(benchmark::State& state) { SortBench(state, vlvColCustomInt); }

// The peers: the same keys (texts already lower-cased) with their row
// numbers, in a plain vector.
template <typename Key>
void StdBench(benchmark::State& state, const std::vector<std::pair<Key, int32_t>>& AKeys) {
    for (auto _ : state) {
        state.PauseTiming();
        auto keys = AKeys;
        state.ResumeTiming();
        std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        benchmark::DoNotOptimize(keys.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_StdStableSortText(benchmark::State& state) {
    std::vector<std::pair<std::string, int32_t>> keys;
    for (int i = 0; i < kRows; ++i) keys.emplace_back(UTF8LowerCase(Rows().names[i]), i);
    StdBench(state, keys);
}

void BM_StdStableSortNumber(benchmark::State& state) {
    std::vector<std::pair<int64_t, int32_t>> keys;
    for (int i = 0; i < kRows; ++i) keys.emplace_back(Rows().numbers[i], i);
    StdBench(state, keys);
}

// For scale: std::stable_sort moving the row records themselves.
void BM_StdStableSortRowsNumber(benchmark::State& state) {
    TVirtualListViewModel list;
    Fill(list);
    const TVirtualListViewItems original = list.VirtualItems;
    for (auto _ : state) {
        state.PauseTiming();
        list.VirtualItems = original;
        state.ResumeTiming();
        std::stable_sort(list.VirtualItems.begin(), list.VirtualItems.end(),
                         [](const auto& a, const auto& b) { return a.IntValues[0] < b.IntValues[0]; });
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_Filter(benchmark::State& state) {
    TVirtualListViewModel list;
    Fill(list);
    list.FilterRules = {TVirtualListViewFilterRec{vlvColCustomStr, 0, "miNe", 0, 2, 0, 0}};
    for (auto _ : state) {
        list.ApplyFilter();
        benchmark::DoNotOptimize(list.VisibleRows.size());
    }
    state.counters["shown"] = static_cast<double>(list.VisibleRows.size());
    state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

BENCHMARK(BM_Fill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdStableSortText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdStableSortNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdStableSortRowsNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Filter)->Unit(benchmark::kMillisecond);
