#pragma once
// Statistics of the whole file list (files, size, duration, text counts) as
// a block of lines (mode 1) or a table per file category (2) or per
// extension (3).

#include <cstdint>
#include <string>
#include <vector>

#include "files/FileListViewModel.h"

struct TFileListViewListInfoDataRec {
  int32_t Files = 0;
  int64_t Size = 0;
  double Duration = 0;
  int64_t Lines = 0, Chars = 0, Words = 0;
};

class TFileListViewListInfoCreator {
 public:
  // mode 0 chooses: one row 1; mixed categories 2; mixed extensions 3; else 1.
  TFileListViewListInfoCreator(const TFileListViewModel& list, int32_t mode);
  bool Sort = true;
  int32_t Mode() const { return FMode; }
  void Collect();
  std::string BuildText() const;

  struct TGroup {
    int32_t Category = 0;
    std::string Name;
    TFileListViewListInfoDataRec Data;
  };
  const std::vector<TGroup>& Groups() const { return FGroups; }
  const TFileListViewListInfoDataRec& Totals() const { return FTotals; }

 private:
  const TFileListViewModel& FList;
  int32_t FMode;
  std::vector<TGroup> FGroups;
  TFileListViewListInfoDataRec FTotals;
};
