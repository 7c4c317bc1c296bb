#pragma once
// The file list control: a wxListCtrl in virtual report mode over
// TFileListViewModel, which is also its base, so owners reach the rows and
// operations on the control. The toolkit only knows the number of shown
// lines and asks for the cells it paints; a million rows cost no widget
// items. Background readers fill the information columns and hand their
// results back through the application's CallAfter.
//
// Mouse coordinates (GetCellInfoAt, GetCellRect) are client coordinates of
// ItemArea(), the window below the header that shows the rows.

#include <wx/listctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/CaptionBar.h"
#include "controls/RetiredWindows.h"
#include "files/FileListReaders.h"
#include "files/FileListViewDialogs.h"
#include "files/FileListViewModel.h"
#include "files/FileListViewOpsModel.h"
#include "files/FileListViewTexts.h"

class TDirSelectDialog;
class TFileFilterOptionsDialog;
class TFileListViewColumnsDialog;
class wxComboBox;
class wxImageList;
class wxMenu;
class wxTextCtrl;
class TSysIconsImageList;

// The text that stands for "nothing to store" in cell editing.
inline const std::string kFileListNoValue(1, '\0');

class TFileListView : public wxListCtrl, public TFileListViewModel {
 public:
  explicit TFileListView(wxWindow* AParent, wxWindowID AId = wxID_ANY, const wxPoint& APos = wxDefaultPosition,
                         const wxSize& ASize = wxDefaultSize);
  ~TFileListView() override;

  using TFileListViewModel::Clear;
  using TFileListViewModel::ImportFileList;
  using TFileListViewModel::RefreshList;

  // Searches the folder as "Search Folder..." does: behind the progress
  // window while ShowFileSearchProgressDialog is on, so the user follows
  // the search and may cancel it.
  int32_t AddFolder(const std::string& AFolder) override;
  int32_t SearchAddedFolder(const std::string& AFolder) override;

  // Settings as the model keeps them; saving takes the column widths from
  // the screen first, loading rebuilds the columns.
  void SaveSettings(TDocINI& ASettings, bool ASaveColumnWidths, const std::string& ASection,
                    bool ASaveNoDefaultValues) override;
  void LoadSettings(const TDocINI& ASettings, const std::string& ASection, bool ALoadDefaultValueIfNoKey) override;
  using TFileListViewModel::LoadSettings;  // the earlier form too
  void ResetSettings() override;
  // Widths of the shown columns, by display position.
  std::vector<int32_t> ColumnWidthsOnScreen() const;

  // ---- Plain properties (defaults as constructed) ----
  bool AllowSortingColumnHeaders = true;
  bool AllowDelKey = true;
  bool AllowFileListExport = true;
  TAlwaysNeverAskOption UpdateFileListAfterFilterChange = anaOptAsk;
  bool OpenFileOnDoubleClick = true;
  bool ShowFileSearchProgressDialog = true;
  bool ShowPopUpMenuFileAddingOptions = true, ShowPopUpMenuOpenFile = true, ShowPopUpMenuRemoveBinaryFiles = false;
  bool ReadOutDates = false;
  TFileListViewPopUpCustomItemArray PopUpCustomItems;

  // ---- Properties with side effects ----
  bool AllowItemRearranging() const { return FAllowItemRearranging; }
  void SetAllowItemRearranging(bool AValue);
  bool ShowFileIcons() const { return FShowFileIcons; }
  void SetShowFileIcons(bool AValue);
  bool ShowStandardPopUpMenu() const { return FShowStandardPopUpMenu; }
  void SetShowStandardPopUpMenu(bool AValue);
  bool Checkboxes() const { return FCheckboxes; }
  void SetCheckboxes(bool AValue);
  void SetColumnAutoSize(bool AValue);
  void SetFileLimit(int32_t ALimit);
  bool UseThreads() const;
  void SetUseThreads(bool AValue);
  // Right to left mirrors header, column order, cells and the popup menu,
  // also inside a mirrored panel (which only places the list) and after the
  // columns are made anew.
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode AValue);

  bool ReadOutAudioInfo() const { return ReadOut[flvReadAudio]; }
  bool ReadOutVideoInfo() const { return ReadOut[flvReadVideo]; }
  bool ReadOutImageInfo() const { return ReadOut[flvReadImage]; }
  bool ReadOutTextInfo() const { return ReadOut[flvReadText]; }
  bool ReadOutDocumentInfo() const { return ReadOut[flvReadDocument]; }
  bool ReadOutAttributes() const { return ReadOut[flvReadAttributes]; }
  bool ReadOutCheckSums() const { return ReadOut[flvReadCheckSums]; }
  bool ReadOutVolumeInfo() const { return ReadOut[flvReadVolume]; }
  // Turning a switch on starts its reader for the rows that lack it.
  void SetReadOutAudioInfo(bool AValue) { SetReadOut(flvReadAudio, AValue); }
  void SetReadOutVideoInfo(bool AValue) { SetReadOut(flvReadVideo, AValue); }
  void SetReadOutImageInfo(bool AValue) { SetReadOut(flvReadImage, AValue); }
  void SetReadOutTextInfo(bool AValue) { SetReadOut(flvReadText, AValue); }
  void SetReadOutDocumentInfo(bool AValue) { SetReadOut(flvReadDocument, AValue); }
  void SetReadOutAttributes(bool AValue) { SetReadOut(flvReadAttributes, AValue); }
  void SetReadOutCheckSums(bool AValue) { SetReadOut(flvReadCheckSums, AValue); }
  void SetReadOutVolumeInfo(bool AValue);
  void SetReadOutFolderInfo(bool AValue);
  // The switches as loaded: kept on even when no visible column needs them.
  bool ReadOutAsLoaded[flvReadKindCount + 1] = {};
  void Loaded();

  TFileListReaders& Readers() { return *FReaders; }

  // ---- Texts ----
  TFileListViewStrRes Texts;
  // Group caption of a column kind, shown by the columns dialog.
  std::function<std::string(int32_t)> ColumnGroupCaption;

  // ---- Columns ----
  bool ColumnsLock = false;
  // Brings the toolkit's columns in line with VisibleColumns.
  void UpdateColumns(bool ACaptions, bool AWidths, bool AStructure);
  void SetVisibleColumns(std::initializer_list<TFileListViewColumnType> ATypes);
  void ApplyColumnArrangement(const TFileListViewColumnVisInfoArray& AArrangement, bool AUpdateColumns,
                              bool AUpdateReadOut);
  void UpdateReadOutSwitches();
  void ReadPendingFolderInfos();

  // ---- Rows and selection ----
  // Item-array indices of the selected lines, ascending.
  TIntArray GetSelectedRows() const;
  int32_t SelectedCount() const;
  void SelectAll();
  void ClearSelection();
  // Sorts like a header click (flips the shared order flag).
  void ColumnClick(int32_t AColumn);

  // ---- List operations ----
  void RemoveAll();
  void RemoveSelected();
  void RemoveNotSelected();
  void RemoveFilesWithStatus(int32_t AStatus, bool AWithStatus);
  void RemoveBinaryFiles();
  void RemoveNonexistentFiles();
  void OpenSelected();
  void OpenContainingFolders();
  void CopySelectedFilesToClipboard();
  void CopyFilePathsToClipboard();
  void ShowSelectedFileProperties();
  void ShowListProperties();
  void ShowAddFilesDialog();
  void ShowSearchFolderDialog(bool ASearch = true);
  void ExportFileList();
  void ImportFileList();
  void ShowFilterDialog();
  void ShowColumnsDialog();

  // A host's menu items and buttons bound to this list's commands.
  TFileListViewBindings& Bindings() { return *FBindings; }
  void RunCommand(TFileListCommand ACommand);

  // The one implementation of the removals and row queries, tied to this
  // control's selection and veto event.
  TFileListViewOps& Ops();
  // Texts of the command windows from the list's texts.
  TFileListCommandTexts CommandTexts() const;
  void AssignDialogTexts(TFileFilterOptionsDialog& ADialog) const;
  void AssignDialogTexts(TDirSelectDialog& ADialog) const;
  void AssignDialogTexts(TFileListViewColumnsDialog& ADialog) const;
  // A command window that is open (the filter, columns or folder dialog),
  // for callers that drive it; null otherwise.
  TFileFilterOptionsDialog* RunningFilterDialog() const { return FRunningFilterDialog; }
  TFileListViewColumnsDialog* RunningColumnsDialog() const { return FRunningColumnsDialog; }
  TDirSelectDialog* RunningDirDialog() const { return FRunningDirDialog; }

  // ---- Popup menu ----
  // Builds the standard menu for the current state (null when switched off).
  std::unique_ptr<wxMenu> BuildStandardPopupMenu();
  void RecaptionPopupMenu();
  TFileListViewPopupState PopupState() const;
  // Runs the command of a popup tag (standard or custom).
  void PopupMenuItemClick(int32_t ATag);
  // Shows the menu at a point of the list, or at the pointer for
  // wxDefaultPosition.
  void ShowPopupMenuAt(const wxPoint& APos);

  // ---- Cells and editing ----
  wxWindow* ItemArea() const;
  // The cells themselves (GetCellInfo, its neighbours, GetCellText) are the
  // model's; the view adds where they are.
  TFileListViewCellInfo GetCellInfoAt(int AX, int AY) const;
  wxRect GetCellRect(int32_t AItemIndex, int32_t AColumnIndex) const;
  // The shown line of a row, -1 when it is filtered out or no row.
  long LineOfRow(int32_t ARow) const;
  // A cell that is shown (it has a list item).
  bool HasLine(const TFileListViewCellInfo& ACell) const;
  TFileListViewCellInfo CellOf(int32_t AItemIndex, int32_t AColumnIndex) const;

  void StartCellEdit(const TFileListViewCellInfo& ACell);
  void CellEditDone();
  void CloseCellEditor();
  bool SetCellValue(int32_t AIndex, int32_t AColumnIndex, const std::string& AValue);
  std::string GetEditItemText(int32_t AItemIndex, int32_t AInfoIndex) const;
  int32_t GetEditItemIndex(const std::string& AText, int32_t AInfoIndex) const;
  bool Editing() const { return FEditing; }
  const TFileListViewCellInfo& CellInfo() const { return FCellInfo; }
  wxTextCtrl* EditBox() const { return FEditBox; }
  wxComboBox* EditCombo() const { return FEditCombo; }

  // ---- Events (sender first; AItem is the shown line, -1 for none) ----
  std::function<void(TFileListView*, long, bool, int32_t, int32_t, const std::string&)> OnSelectFileListItem;
  std::function<void(TFileListView*, long, bool, int32_t, int32_t, const std::string&)> OnCheckItem;
  std::function<void(TFileListView*, const TFileListViewCellInfo&, int32_t, int32_t, std::string&, bool&, bool&)>
      OnCellChangeInit;
  std::function<void(TFileListView*, const TFileListViewCellInfo&, int32_t, int32_t, const std::string&,
                     const std::string&, bool&)>
      OnCellChange;
  std::function<void(TFileListView*)> OnCellChangeDone;
  std::function<void(TFileListView*, long, int32_t, int32_t, bool&)> OnDeleteItem;
  // Once per reading run that read files, after its last reader.
  std::function<void(TFileListView*)> OnReadingOutDone;
  std::function<void(TFileListView*, int32_t, int32_t, const std::vector<TFileListViewReadingOutStatusInfoRec>&)>
      OnReadingOutStatus;
  std::function<void(TFileListView*, long, int32_t, int32_t, const std::string&)> OnDblClickItem;
  std::function<void(TFileListView*, int32_t, long, int32_t, int32_t, const std::string&)> OnPopUpClick;

 protected:
  wxString OnGetItemText(long AItem, long AColumn) const override;
  int OnGetItemImage(long AItem) const override;
  int OnGetItemColumnImage(long AItem, long AColumn) const override;

 private:
  bool FMemoryMessageQueued = false;  // the shortage's message waits for its turn
  void SetReadOut(TFileListViewReaderKind AKind, bool AValue);
  void ApplyReadingDirection();
  void SyncItemCount();
  void SelectionChanged(long ALine, bool ASelected);
  void MouseDown(wxMouseEvent& AEvent);
  void MouseUp(wxMouseEvent& AEvent);
  void DblClick(wxMouseEvent& AEvent);
  void KeyDown(wxKeyEvent& AEvent);
  void ContextMenu(wxContextMenuEvent& AEvent);
  void WindowClosing(wxCloseEvent& AEvent);
  void EditorKeyDown(wxKeyEvent& AEvent);
  void EditorFocusLost(wxFocusEvent& AEvent);
  void EditorEnter();
  void EditorTab(bool ABackwards);
  void DetachEditor(wxWindow* AEditor);

  std::unique_ptr<TFileListReaders> FReaders;
  std::unique_ptr<TFileListViewOps> FOps;
  std::unique_ptr<TFileListViewBindings> FBindings;
  TFileFilterOptionsDialog* FRunningFilterDialog = nullptr;
  TFileListViewColumnsDialog* FRunningColumnsDialog = nullptr;
  TDirSelectDialog* FRunningDirDialog = nullptr;
  std::unique_ptr<TSysIconsImageList> FSysIcons;
  std::unique_ptr<wxImageList> FCheckImages;
  TBiDiMode FBiDiMode = bdLeftToRight;
  bool FAllowItemRearranging = true, FShowFileIcons = true, FShowStandardPopUpMenu = false;
  bool FCheckboxes = false;
  bool FSortAscendingNext = true;
  bool FDragging = false;
  // Time of the input event the last menu opened for: the toolkit's list
  // may ask for a second one for the same right-click.
  uint32_t FMenuInputTime = 0;
  // The menu while it is shown.
  wxMenu* FShownMenu = nullptr;
  TIntArray FDragRows;
  bool FEditing = false;
  TFileListViewCellInfo FCellInfo;
  wxTextCtrl* FEditBox = nullptr;
  wxComboBox* FEditCombo = nullptr;
  TRetiredWindows FRetiredEditors;
  mutable int FInFetch = 0;
  bool FCountPending = false;
};
