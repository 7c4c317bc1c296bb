#pragma once
// The dialog in which the user picks the shown columns of a file list and
// their order: a check-box list of the available columns with their group,
// rearranged by dragging, Del removes a row (its column is then hidden),
// and Reset loads the default arrangement. Nothing is applied until OK.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controls/CaptionBar.h"
#include "files/FileListViewModel.h"

class TRawPanel;
class TVirtualListView;
class wxButton;
class wxDialog;

struct TFileListViewColumnsDialogColInfoRec {
  int32_t InfoIndex = 0;
  TFileListViewColumnType ColumnType = flvColNone;
  std::string Caption;
  std::string Category;
  bool Visible = false;
};
using TFileListViewColumnsDialogColInfoArr = std::vector<TFileListViewColumnsDialogColInfoRec>;

class TFileListViewColumnsDialog {
 public:
  explicit TFileListViewColumnsDialog(const TFileListViewModel& AList);
  ~TFileListViewColumnsDialog();
  TFileListViewColumnsDialog(const TFileListViewColumnsDialog&) = delete;
  TFileListViewColumnsDialog& operator=(const TFileListViewColumnsDialog&) = delete;

  std::string StrOk = "OK";
  std::string StrCancel = "Cancel";
  std::string StrColumns = "Columns";
  std::string StrColumn = "Column";
  std::string StrCategory = "Category";
  std::string StrReset = "Reset";
  std::string StrResetToDefault = "Reset to Default";
  TBiDiMode BidiMode = bdLeftToRight;
  // Caption of a column kind's group; the list's language layer gives it.
  std::function<std::string(TFileListViewColumnType)> ColumnGroupCaption;

  void SetEntries(const TFileListViewColumnVisInfoArray& AArrangement);
  int32_t AddEntry(int32_t AInfoIndex, TFileListViewColumnType AColumnType, bool AVisible,
                   const std::string& ACaption, const std::string& ACategory);
  const TFileListViewColumnsDialogColInfoArr& Entries() const { return FEntries; }
  // Builds the window on first use; wxID_OK when confirmed.
  int Execute();
  // The rows as they stand: column info index and check box.
  TFileListViewColumnVisInfoArray GetArrangement() const;

  wxDialog* Form() const { return FForm; }
  TVirtualListView* ListView() const { return FList; }
  wxButton* OkButton() const { return FOk; }
  wxButton* CancelButton() const { return FCancel; }
  wxButton* ResetButton() const { return FReset; }
  TRawPanel* BottomPanel() const { return FBottom; }

 private:
  void Build();
  void FillList();

  const TFileListViewModel& FListModel;
  TFileListViewColumnsDialogColInfoArr FEntries;
  wxDialog* FForm = nullptr;
  TRawPanel* FBottom = nullptr;
  TVirtualListView* FList = nullptr;
  wxButton *FOk = nullptr, *FCancel = nullptr, *FReset = nullptr;
};

// Runs the columns dialog for a list: its columns in the order shown in,
// and on OK the view's column widths stored (AViewWidths, by display position) and
// the new arrangement handed to AApply. True when confirmed.
bool RunColumnsDialog(TFileListViewModel& AList, TFileListViewColumnsDialog& ADialog,
                      const std::vector<int32_t>& AViewWidths,
                      const std::function<void(const TFileListViewColumnVisInfoArray&)>& AApply);
