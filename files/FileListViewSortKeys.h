// Sort keys of the file list: one key per row for a column, filled into
// the rows' scratch fields before the rows are sorted.
#pragma once
#include <cstdint>

#include "files/FileListViewModel.h"

// Which of the scratch fields the filled keys are in, and so how rows compare.
enum TFileListSortKeyKind { flskText, flskInt, flskFloat };

// Fills every row's key for the column (the ID picks the entry of a custom
// or dynamic column) and its current place into SortKeyPos. Texts are
// compared byte by byte, so the caseless ones are upper-cased here.
TFileListSortKeyKind FillFileListSortKeys(TFileListViewModel& AList, TFileListViewColumnType AType,
                                          int32_t AColumnID);
