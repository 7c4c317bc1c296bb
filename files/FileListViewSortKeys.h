// Sort keys of the file list: one key per row for a column, made when the
// rows are sorted.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "files/FileListViewModel.h"

// Which of the key arrays holds the keys, and so how rows compare.
enum TFileListSortKeyKind { flskText, flskInt, flskFloat };

// One key per row (by index in Items), in the array of its kind.
struct TFileListSortKeys {
  TFileListSortKeyKind Kind = flskText;
  std::vector<std::string> Texts;
  std::vector<int64_t> Ints;
  std::vector<double> Floats;
};

// Every row's key for the column (the ID picks the entry of a custom or
// dynamic column). Texts are compared byte by byte, so the caseless ones are
// upper-cased here.
TFileListSortKeys FillFileListSortKeys(const TFileListViewModel& AList, TFileListViewColumnType AType,
                                       int32_t AColumnID);
