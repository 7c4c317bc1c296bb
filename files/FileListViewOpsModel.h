#pragma once
// Operations on a file list that need no window: removing rows by a rule
// (with the owner's veto per row), testing the rows against the filters of
// adding, counting the active filters, the selected paths as clipboard text
// and the folders that hold the selected rows. The window layer
// (FileListViewDialogs.h) puts the dialogs, the clipboard and the desktop on
// top of it.
//
// The view reports its selection by position; a position is mapped to its
// row through the list's row filter, so rows the filter hides are never
// taken as selected.

#include <cstdint>
#include <functional>
#include <string>

#include "core/QelBasic.h"
#include "files/FileListViewModel.h"
#include "files/QelFileFilterObjects.h"

enum TFileListRemoveRule : int32_t {
  flvRemoveSelected,
  flvRemoveNotSelected,
  flvRemoveBinaryFiles,
  flvRemoveNonexistentFiles,
  flvRemoveWithStatus,
  flvRemoveWithoutStatus,
  flvRemoveFilteredOut
};

// Asked once per row that a rule would remove; clearing ACanDelete keeps it.
using TFileListDeleteItemProc = std::function<void(int32_t ARow, int32_t AID, bool& ACanDelete)>;

class TFileListViewOps {
 public:
  explicit TFileListViewOps(TFileListViewModel& AList);
  TFileListViewOps(const TFileListViewOps&) = delete;
  TFileListViewOps& operator=(const TFileListViewOps&) = delete;

  TFileListViewModel& List;

  // What a filter change does to rows that no longer pass.
  TAlwaysNeverAskOption UpdateFileListAfterFilterChange = anaOptAsk;

  // Selection of the view, by position.
  std::function<bool(int32_t APosition)> IsPositionSelected;
  std::function<void()> ClearSelection;
  TFileListDeleteItemProc OnDeleteItem;

  // Removals. Each ends with the list's OnDeletionDone, also when the veto
  // kept every row; FilesRemoved is emptied after it.
  void RemoveAll();
  void Remove(TFileListRemoveRule ARule, int32_t AStatus = 0);
  void RemoveSelected() { Remove(flvRemoveSelected); }
  void RemoveNotSelected() { Remove(flvRemoveNotSelected); }
  void RemoveBinaryFiles();
  void RemoveNonexistentFiles() { Remove(flvRemoveNonexistentFiles); }
  void RemoveFilesWithStatus(int32_t AStatus, bool AWith) {
    Remove(AWith ? flvRemoveWithStatus : flvRemoveWithoutStatus, AStatus);
  }
  void RemoveFilteredOutFiles() { Remove(flvRemoveFilteredOut); }

  // The row would be admitted by the list's filters of adding as they
  // stand now.
  bool RowPassesAddFilters(int32_t ARow);
  bool AnyRowFailsAddFilters();
  int32_t CountActiveFilters() const;
  void NotifyFilterChange();

  // Rows shown and selected, in row order.
  TIntArray SelectedRows() const;
  TStrArray GetSelectedPaths() const;
  // The selected paths joined by LF, without a final LF.
  std::string SelectedPathsText() const;
  // The folder that holds the row (a folder row: the folder above it),
  // with a trailing "/"; empty outside the rows.
  std::string GetContainingFolder(int32_t ARow) const;
  // Containing folders of the selected rows, each once, in row order.
  TStrArray ContainingFoldersOfSelection() const;
  // Selected rows whose file or folder still exists.
  TStrArray ExistingSelectedPaths() const;

 private:
  bool RowGoes(TFileListRemoveRule ARule, int32_t ARow, int32_t AStatus, const std::vector<bool>& ASelected);
};
