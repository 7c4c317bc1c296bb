// List operations of the file list that open windows or reach outside the
// list (files, clipboard, desktop). The rules live in TFileListViewOps and
// the windows in FileListViewDialogs; the control ties them to its
// selection, its veto event and its texts.
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "files/FileListView.h"
#include "files/FileListViewListInfo.h"
#include "files/QelDirSelectDialog.h"
#include "files/QelFileFilterOptionsDialog.h"
#include "files/QelFileListViewColumnsDialog.h"

namespace {

// Sets ATarget from a text of the list unless that text is empty, so a
// window keeps its own English default for a field nobody filled.
void Take(std::string& ATarget, const TFileListViewStrRes& ATexts, TFileListViewStr AId) {
  // ATexts is indexed by the text id, and ATarget must already hold its default when this runs,
  // because an empty text leaves it untouched.
  if (!ATexts[AId].empty()) ATarget = ATexts[AId];
}

// Both filter windows name the file categories as the extension filter does.
template <typename TDialog>
void TakeCategoryNames(TDialog& D, const TFileExtensionFilterObj& f) {
  // These are plain assignments without the emptiness test of Take, so a category name that is
  // empty in the filter arrives empty in the window.
  D.StrDocuments = f.StrDocuments;
  D.StrFonts = f.StrFonts;
  D.StrImages = f.StrImages;
  D.StrVideos = f.StrVideos;
  D.StrTextFiles = f.StrTextFiles;
  D.StrAudioFiles = f.StrAudioFiles;
  D.StrArchives = f.StrArchives;
  D.StrOthers = f.StrOthers;
}

// Clears the pointer to a running window when the command ends, also
// through an exception.
template <typename T>
struct TRunningScope {
  // The slot is only borrowed: AValue stays the caller's and nothing is deleted here. Declare the
  // scope after the window it points to. Locals are destroyed in reverse order, so the slot is
  // null again before the window goes.
  TRunningScope(T*& ASlot, T* AValue) : Slot(ASlot) { Slot = AValue; }
  ~TRunningScope() { Slot = nullptr; }
  T*& Slot;
};

}  // namespace

// Creates the rules object on the first call and, on each call, brings over what the owner may
// have changed since: its veto and its choice for filter changes. A reference kept from one
// command to the next could therefore act on outdated settings.
TFileListViewOps& TFileListView::Ops() {
  if (!FOps) {
    FOps = std::make_unique<TFileListViewOps>(*this);
    // The count test comes first, so a position past the end of the control is never queried: with
    // 10 items, position 10 gives false.
    FOps->IsPositionSelected = [this](int32_t APosition) {
      return APosition < wxListCtrl::GetItemCount() && GetItemState(APosition, wxLIST_STATE_SELECTED) != 0;
    };
    FOps->ClearSelection = [this] { ClearSelection(); };
  }
  // The shortcuts of the selection rules depend on whether a handler is
  // assigned, so the veto is passed on only while the owner has one.
  if (OnDeleteItem)
    FOps->OnDeleteItem = [this](int32_t ARow, int32_t AID, bool& ACanDelete) {
      // The handler is tested again at the time of the call, because the owner may have taken it
      // away since Ops() ran, and calling an empty std::function throws. ARow is a row of the
      // list, not a position on screen; LineOfRow supplies the line the event also reports.
      if (OnDeleteItem) OnDeleteItem(this, LineOfRow(ARow), ARow, AID, ACanDelete);
    };
  else
    FOps->OnDeleteItem = nullptr;
  // The control's value wins on every call, so a choice changed inside the rules object lasts only
  // if it is copied back to the control, as ShowFilterDialog does.
  FOps->UpdateFileListAfterFilterChange = UpdateFileListAfterFilterChange;
  return *FOps;
}

// ---------------------------------------------------------------------------
// Removals
// ---------------------------------------------------------------------------

void TFileListView::RemoveAll() {
  // The editor is closed before any row goes, as it would otherwise be left at a cell whose row
  // has moved or no longer exists. The selection is cleared here because RemoveAll of the rules
  // object does not do it.
  CloseCellEditor();
  ClearSelection();
  Ops().RemoveAll();
}

// The selection must still stand when the rule runs, so it is not cleared here: Remove reads it
// first and clears it itself before the rows go. Cleared any earlier, this command would find
// nothing to remove.
void TFileListView::RemoveSelected() {
  CloseCellEditor();
  Ops().RemoveSelected();
}

// The same order matters even more here: with the selection already cleared, every row shown would
// count as not selected and go, unless the veto kept it.
void TFileListView::RemoveNotSelected() {
  CloseCellEditor();
  Ops().RemoveNotSelected();
}

// Rules that do not read the selection still shift the rows below the
// removed ones, so a selection kept by position would point at other rows.
void TFileListView::RemoveFilesWithStatus(int32_t AStatus, bool AWithStatus) {
  CloseCellEditor();
  ClearSelection();
  Ops().RemoveFilesWithStatus(AStatus, AWithStatus);
}

// The selection is lost even if no row turns out to be binary, as it is cleared before the rules
// object looks at the list.
void TFileListView::RemoveBinaryFiles() {
  CloseCellEditor();
  ClearSelection();
  Ops().RemoveBinaryFiles();
}

void TFileListView::RemoveNonexistentFiles() {
  CloseCellEditor();
  ClearSelection();
  Ops().RemoveNonexistentFiles();
}

// ---------------------------------------------------------------------------
// Desktop and clipboard
// ---------------------------------------------------------------------------

void TFileListView::OpenSelected() { OpenPathsWithDefaultApp(Ops().ExistingSelectedPaths()); }

// Several selected files in one folder open it once, since the folders come without duplicates:
// /a/x and /a/y give just /a/.
void TFileListView::OpenContainingFolders() { OpenPathsWithDefaultApp(Ops().ContainingFoldersOfSelection()); }

void TFileListView::CopySelectedFilesToClipboard() {
  const TStrArray paths = Ops().GetSelectedPaths();
  // Returning before the clipboard is opened leaves its present content alone when nothing is
  // selected.
  if (paths.empty()) return;
  // The locker opens the clipboard and closes it again on every way out of the method. It tests
  // false if the clipboard could not be opened, and then nothing is copied.
  wxClipboardLocker lock;
  if (!lock) return;
  // Not deleted here: SetData passes ownership of the object to the clipboard.
  auto* files = new wxFileDataObject;
  for (const auto& p : paths) files->AddFile(wxString::FromUTF8(p));
  wxTheClipboard->SetData(files);
}

// There is no early return as for files: with nothing selected, an empty text is handed on.
void TFileListView::CopyFilePathsToClipboard() { SetClipboardText(Ops().SelectedPathsText()); }

// ---------------------------------------------------------------------------
// Texts of the command windows
// ---------------------------------------------------------------------------

TFileListCommandTexts TFileListView::CommandTexts() const {
  // Built anew for each command, so a text changed in the list shows in the next window that
  // opens. The fields start with their own defaults, and the lines below replace them one by one.
  TFileListCommandTexts t;
  const TFileListViewStrRes& s = Texts;
  Take(t.ExportFileList, s, flvStrExportFileList);
  Take(t.FileList, s, flvStrFileList);
  Take(t.TextFile, s, flvStrTextFile);
  Take(t.ImportFileList, s, flvStrImportFileList);
  Take(t.FileLists, s, flvStrFileLists);
  Take(t.TextFiles, s, flvStrTextFiles);
  Take(t.AllFiles, s, flvStrAllFiles);
  Take(t.AddFiles, s, flvStrAddFiles);
  Take(t.Note, s, flvStrNote);
  Take(t.FilterMismatch, s, flvStrFilterMismatch);
  Take(t.RemoveMismatchQuestion, s, flvStrRemoveMismatchQuestion);
  Take(t.Yes, s, flvStrYes);
  Take(t.No, s, flvStrNo);
  // empty on purpose unless the language gives one: the caption then
  // follows what the search adds
  t.SearchDialogCaption = s[flvStrSearchDialogCaption];
  Take(t.AddFilesFromFolder, s, flvStrAddFilesFromFolder);
  Take(t.SearchFolder, s, flvStrSearchFolder);
  Take(t.Error, s, flvStrError);
  Take(t.DirNotFound, s, flvStrDirNotFound);
  Take(t.Found, s, flvStrFound);
  Take(t.LastFound, s, flvStrLastFound);
  Take(t.CurrentFolder, s, flvStrCurrentFolder);
  Take(t.SearchedFiles, s, flvStrSearchedFiles);
  Take(t.SearchedFolders, s, flvStrSearchedFolders);
  Take(t.TargetFile, s, flvStrTargetFile);
  Take(t.Cancel, s, flvStrCancel);
  return t;
}

// Call it after the dialog is constructed and before it is run. A text field added to the dialog
// keeps its default in every language until it gets a line here.
void TFileListView::AssignDialogTexts(TFileFilterOptionsDialog& D) const {
  const TFileListViewStrRes& s = Texts;
  Take(D.StrCaption, s, flvStrFilter);
  Take(D.StrName, s, flvStrName);
  Take(D.StrInterpretAsRegex, s, flvStrInterpretAsRegex);
  Take(D.StrExtension, s, flvStrFileExtension);
  Take(D.StrExtensionFilterDesc, s, flvStrExtensionFilterDesc);
  Take(D.StrOptionen, s, flvStrOptions);
  Take(D.StrSearchSubDirs, s, flvStrSearchSubDirs);
  Take(D.StrIncludeHiddenFilesAndFolders, s, flvStrIncludeHidden);
  Take(D.StrApplyFilterOnlyForFolderSearch, s, flvStrFilterOnlyWhenSearching);
  Take(D.StrApplyFilterAlsoForSingleFiles, s, flvStrFilterAlsoSingleFiles);
  Take(D.StrOk, s, flvStrOK);
  Take(D.StrCancel, s, flvStrCancel);
  Take(D.StrFormat, s, flvStrFormat);
  Take(D.StrMatchCase, s, flvStrMatchCase);
  Take(D.StrOnlyTextFiles, s, flvStrOnlyTextFiles);
  Take(D.StrUpdateFileListAfterFilterChange, s, flvStrUpdateAfterFilterChange);
  Take(D.StrAlways, s, flvStrAlways);
  Take(D.StrAsk, s, flvStrAsk);
  Take(D.StrNever, s, flvStrNever);
  Take(D.StrSettings, s, flvStrSettings);
  Take(D.StrUpdateN, s, flvStrUpdate);
  Take(D.StrApplicationApply, s, flvStrApplication);
  Take(D.StrFileType, s, flvStrFileType);
  Take(D.StrActivateAll, s, flvStrActivateAll);
  Take(D.StrDeactivateAll, s, flvStrDeactivateAll);
  // The filter object is dereferenced without a test, so FileExtensionFilter must be set before a
  // dialog is prepared.
  TakeCategoryNames(D, *FileExtensionFilter);
  D.BidiMode = FBiDiMode;
}

// Many texts are the same as for the filter window, but the two dialogs have separate fields, so a
// text added to both needs a line in both overloads.
void TFileListView::AssignDialogTexts(TDirSelectDialog& D) const {
  const TFileListViewStrRes& s = Texts;
  Take(D.StrOk, s, flvStrOK);
  Take(D.StrCancel, s, flvStrCancel);
  Take(D.StrName, s, flvStrName);
  Take(D.StrInterpretAsRegex, s, flvStrInterpretAsRegex);
  Take(D.StrExtension, s, flvStrFileExtension);
  Take(D.StrExtensionFilterDesc, s, flvStrExtensionFilterDesc);
  Take(D.StrOptionen, s, flvStrOptions);
  Take(D.StrSearchSubDirs, s, flvStrSearchSubDirs);
  Take(D.StrIncludeHiddenFilesAndFolders, s, flvStrIncludeHidden);
  Take(D.StrFormat, s, flvStrFormat);
  Take(D.StrMatchCase, s, flvStrMatchCase);
  Take(D.StrFilter, s, flvStrFilter);
  Take(D.StrOnlyTextFiles, s, flvStrOnlyTextFiles);
  Take(D.StrFileType, s, flvStrFileType);
  Take(D.StrActivateAll, s, flvStrActivateAll);
  Take(D.StrDeactivateAll, s, flvStrDeactivateAll);
  TakeCategoryNames(D, *FileExtensionFilter);
  // The member is spelled BiDiMode here and BidiMode in the other two dialogs, so this line cannot
  // simply be copied between the overloads.
  D.BiDiMode = FBiDiMode;
}

void TFileListView::AssignDialogTexts(TFileListViewColumnsDialog& D) const {
  const TFileListViewStrRes& s = Texts;
  Take(D.StrColumns, s, flvStrColumns);
  Take(D.StrColumn, s, flvStrColumn);
  Take(D.StrCategory, s, flvStrCategory);
  Take(D.StrOk, s, flvStrOK);
  Take(D.StrCancel, s, flvStrCancel);
  Take(D.StrReset, s, flvStrReset);
  Take(D.StrResetToDefault, s, flvStrResetToDefault);
  D.BidiMode = FBiDiMode;
  // Without a handler of the owner the dialog keeps the caption function it was constructed with.
  // The handler is captured by copy, so replacing the control's one later does not affect a dialog
  // already prepared.
  if (ColumnGroupCaption)
    D.ColumnGroupCaption = [group = ColumnGroupCaption](TFileListViewColumnType AType) {
      return group(static_cast<int32_t>(AType));
    };
}

// ---------------------------------------------------------------------------
// Command windows
// ---------------------------------------------------------------------------

// This desktop has no file-properties window to hand a path to.
void TFileListView::ShowSelectedFileProperties() {}

void TFileListView::ShowListProperties() {
  TFileListViewListInfoCreator info(*this, 0);
  info.Collect();
  ShowListInfoWindow(this, Texts[flvStrListProperties], info.BuildText());
}

void TFileListView::ShowAddFilesDialog() {
  CloseCellEditor();
  ShowAddFilesDialogFor(this, *this, CommandTexts());
}

void TFileListView::ShowSearchFolderDialog(bool ASearch) {
  CloseCellEditor();
  TDirSelectDialog dialog(ASearch);
  AssignDialogTexts(dialog);
  // While RunSearchFolderDialog runs, the member points at the local dialog; it must not be used
  // after this method returns.
  TRunningScope<TDirSelectDialog> running(FRunningDirDialog, &dialog);
  RunSearchFolderDialog(this, Ops(), dialog, ASearch, ShowFileSearchProgressDialog, CommandTexts());
}

int32_t TFileListView::AddFolder(const std::string& AFolder) {
  CloseCellEditor();
  // SearchFolders takes a list of folders, so the single one is wrapped in braces.
  return SearchFolders(this, *this, {AFolder}, ShowFileSearchProgressDialog, CommandTexts());
}

int32_t TFileListView::SearchAddedFolder(const std::string& AFolder) {
  CloseCellEditor();
  return SearchFolderBehindProgress(this, *this, AFolder, ShowFileSearchProgressDialog, CommandTexts());
}

void TFileListView::ExportFileList() { ExportFileListWithDialog(this, *this, CommandTexts()); }

void TFileListView::ImportFileList() {
  CloseCellEditor();
  ImportFileListWithDialog(this, *this, CommandTexts());
}

void TFileListView::ShowFilterDialog() {
  CloseCellEditor();
  TFileFilterOptionsDialog dialog;
  AssignDialogTexts(dialog);
  TRunningScope<TFileFilterOptionsDialog> running(FRunningFilterDialog, &dialog);
  // Fetched once and kept for the whole method. Another call of Ops() before the copy below would
  // overwrite the choice made in the window with the control's old one.
  TFileListViewOps& ops = Ops();
  const size_t rows = Items.size();
  if (RunFilterDialog(ops, dialog, CommandTexts()))
    UpdateFileListAfterFilterChange = ops.UpdateFileListAfterFilterChange;
  // rows that went moved the others up under the kept selection
  if (Items.size() != rows) ClearSelection();
}

void TFileListView::ShowColumnsDialog() {
  CloseCellEditor();
  TFileListViewColumnsDialog dialog(*this);
  AssignDialogTexts(dialog);
  TRunningScope<TFileListViewColumnsDialog> running(FRunningColumnsDialog, &dialog);
  RunColumnsDialog(*this, dialog, ColumnWidthsOnScreen(), [this](const TFileListViewColumnVisInfoArray& A) {
    ApplyColumnArrangement(A, true, true);
  });
}

// There is no default branch, so a compiler can warn when a new command has no case; a value
// outside the enum does nothing. The folder window is opened only in its search form from here.
void TFileListView::RunCommand(TFileListCommand ACommand) {
  switch (ACommand) {
    case flvCmdExport: ExportFileList(); return;
    case flvCmdImport: ImportFileList(); return;
    case flvCmdAddFiles: ShowAddFilesDialog(); return;
    case flvCmdSearchFolder: ShowSearchFolderDialog(true); return;
    case flvCmdRemoveAll: RemoveAll(); return;
    case flvCmdRemoveSelected: RemoveSelected(); return;
    case flvCmdRemoveNotSelected: RemoveNotSelected(); return;
    case flvCmdFilter: ShowFilterDialog(); return;
  }
}

// ---------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------

std::vector<int32_t> TFileListView::ColumnWidthsOnScreen() const {
  // One width for each column of the control, in index order; empty while the control has no
  // columns.
  std::vector<int32_t> widths;
  for (int i = 0; i < GetColumnCount(); ++i) widths.push_back(GetColumnWidth(i));
  return widths;
}

void TFileListView::SaveSettings(TDocINI& ASettings, bool ASaveColumnWidths, const std::string& ASection,
                                 bool ASaveNoDefaultValues) {
  // Widths dragged on screen are known to the control, so they go into the model before the
  // inherited method writes it. Without ASaveColumnWidths the model's widths stay as they are.
  if (ASaveColumnWidths) StoreColumnWidths(ColumnWidthsOnScreen());
  TFileListViewModel::SaveSettings(ASettings, ASaveColumnWidths, ASection, ASaveNoDefaultValues);
}

void TFileListView::LoadSettings(const TDocINI& ASettings, const std::string& ASection,
                                 bool ALoadDefaultValueIfNoKey) {
  // The model is loaded first and the control's columns are updated from it afterwards; the other
  // way round they would still show the old settings.
  TFileListViewModel::LoadSettings(ASettings, ASection, ALoadDefaultValueIfNoKey);
  UpdateColumns(true, true, true);
}

void TFileListView::ResetSettings() {
  // As in LoadSettings, the model changes first and the columns follow.
  TFileListViewModel::ResetSettings();
  UpdateColumns(true, true, true);
}
