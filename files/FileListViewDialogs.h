#pragma once
// The window side of the file list's operations: folder searches with a
// progress window, export and import through file dialogs, the add-files
// dialog, opening files and folders with the desktop's applications, the
// clipboard, the filter dialog with its clean-up question, and a host's
// menu items and buttons bound to the list's commands. They work on the
// model and on TFileListViewOps, so the list control's commands are one
// call each.

#include <wx/window.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "files/FileListViewModel.h"
#include "files/FileListViewOpsModel.h"

class TDirSelectDialog;
class TFileFilterOptionsDialog;
class TFileSearchProgressObj;
class wxButton;
class wxMenuItem;

// Searches AFolder into AList while AProgress shows what is found; Cancel
// stops the search at its next entry and keeps the rows found so far. A
// progress window cancelled earlier in the same batch searches nothing.
// Returns the number of rows added.
int32_t SearchFolderWithProgress(TFileListViewModel& AList, const std::string& AFolder,
                                 TFileSearchProgressObj& AProgress);

// Texts of the commands' windows; the list's language layer fills them.
struct TFileListCommandTexts {
  std::string ExportFileList = "Export File List", FileList = "File List", TextFile = "Text File";
  std::string ImportFileList = "Import File List", FileLists = "File Lists", TextFiles = "Text Files",
              AllFiles = "All Files";
  std::string AddFiles = "Add Files";
  std::string Note = "Note";
  std::string FilterMismatch = "Your file list contains files not matching your modified filter settings.";
  std::string RemoveMismatchQuestion = "Do you want to remove those files?";
  std::string Yes = "Yes", No = "No";
  // The folder dialog and the search's progress window.
  std::string AddDriveOrFolder = "Add Drive or Folder", SearchDialogCaption,
              AddFilesFromFolder = "Add Files from Folder", SearchFolder = "Search Folder";
  std::string Error = "Error", DirNotFound = "Directory not found.";
  std::string NotExported = "These names hold a line break and cannot be written to a list file:";
  std::string Found = "Found", LastFound = "Last Found", CurrentFolder = "Current Folder",
              SearchedFiles = "Searched Files", SearchedFolders = "Searched Folders", TargetFile = "Target File",
              Cancel = "Cancel";
};

// "File List|*.filelist|Text File|*.txt"
std::string ExportDialogFilter(const TFileListCommandTexts& ATexts, const std::string& AExt);
// "File Lists|*.filelist|Text Files|*.txt|All Files|*.*"
std::string ImportDialogFilter(const TFileListCommandTexts& ATexts, const std::string& AExt);

// Save dialog, then the list file; false when cancelled or not written.
// Names that cannot be written are shown in a message afterwards.
bool ExportFileListWithDialog(wxWindow* AParent, const TFileListViewModel& AList,
                              const TFileListCommandTexts& ATexts);
// Open dialog (several files), then the paths they name; false when
// cancelled or nothing was read.
bool ImportFileListWithDialog(wxWindow* AParent, TFileListViewModel& AList, const TFileListCommandTexts& ATexts);
// Open dialog for files to add, starting in InitialDirSearch (or the
// current folder), which then follows the chosen folder.
bool ShowAddFilesDialogFor(wxWindow* AParent, TFileListViewModel& AList, const TFileListCommandTexts& ATexts);

// Searches each folder into AList, finishing each one's additions; with
// AShowProgress behind one progress window for all of them (its texts
// from ATexts), whose Cancel stops the search, keeps the rows found so far
// and skips the folders still to come. Memory running out skips them too.
// Returns the number of rows added.
int32_t SearchFolders(wxWindow* AParent, TFileListViewModel& AList, const TStrArray& AFolders, bool AShowProgress,
                      const TFileListCommandTexts& ATexts);
// One folder searched the same way, without ending the batch: the search
// of a folder added as a path.
int32_t SearchFolderBehindProgress(wxWindow* AParent, TFileListViewModel& AList, const std::string& AFolder,
                                   bool AShowProgress, const TFileListCommandTexts& ATexts);

// Runs the folder dialog (its texts set by the caller) with the list's
// values; on OK the list takes the dialog's options and filters and, with
// ASearch, the chosen folders are searched (SearchFolders). A chosen folder that does not exist is reported
// (AReportError replaces the message box) and nothing is added. True on OK.
bool RunSearchFolderDialog(wxWindow* AParent, TFileListViewOps& AOps, TDirSelectDialog& ADialog, bool ASearch,
                           bool AShowProgress, const TFileListCommandTexts& ATexts,
                           const std::function<void()>& AReportError = nullptr);

// Each path with the desktop's default application, one argument each
// (never through a shell); paths that are gone are skipped.
void OpenPathsWithDefaultApp(const TStrArray& APaths);
// The clipboard's text; false when the clipboard could not be opened.
bool SetClipboardText(const std::string& AText);

// Fills ADialog from the list, runs it and, after OK, applies the values,
// tells the owner the number of active filters and cleans up the rows the
// new filters refuse as UpdateFileListAfterFilterChange says. AAsk answers
// the clean-up question (the default asks the user). True after OK.
bool RunFilterDialog(TFileListViewOps& AOps, TFileFilterOptionsDialog& ADialog,
                     const TFileListCommandTexts& ATexts = {}, const std::function<bool()>& AAsk = nullptr);
// Only when some row fails the filters: the two-answer question; Yes
// removes those rows. AAsk replaces the question window.
void AskToUpdateList(wxWindow* AParent, TFileListViewOps& AOps, const TFileListCommandTexts& ATexts,
                     const std::function<bool()>& AAsk = nullptr);

// The list's statistics in a modal, sizeable window that stays on top:
// the lines in a monospace font as tall as the window's own "Wg", sized to
// the first line and the number of lines.
void ShowListInfoWindow(wxWindow* AParent, const std::string& ACaption, const std::string& AText);

// A host's menu items and buttons that run the list's commands.
enum TFileListCommand : int32_t {
  flvCmdExport, flvCmdImport, flvCmdAddFiles, flvCmdSearchFolder, flvCmdRemoveAll, flvCmdRemoveSelected,
  flvCmdRemoveNotSelected, flvCmdFilter
};

class TFileListViewBindings {
 public:
  explicit TFileListViewBindings(std::function<void(TFileListCommand)> ARun);
  ~TFileListViewBindings();
  TFileListViewBindings(const TFileListViewBindings&) = delete;
  TFileListViewBindings& operator=(const TFileListViewBindings&) = delete;

  // A new component answers its clicks with the list's command instead of
  // its earlier handlers; null stores nothing and leaves a component bound
  // earlier as it is.
  wxMenuItem* MenuItemExport() const { return FItems[0]; }
  void SetMenuItemExport(wxMenuItem* A) { SetItem(0, A, flvCmdExport); }
  wxMenuItem* MenuItemImport() const { return FItems[1]; }
  void SetMenuItemImport(wxMenuItem* A) { SetItem(1, A, flvCmdImport); }
  wxMenuItem* MenuItemAddFiles() const { return FItems[2]; }
  void SetMenuItemAddFiles(wxMenuItem* A) { SetItem(2, A, flvCmdAddFiles); }
  wxMenuItem* MenuItemSearchFolder() const { return FItems[3]; }
  void SetMenuItemSearchFolder(wxMenuItem* A) { SetItem(3, A, flvCmdSearchFolder); }
  wxMenuItem* MenuItemRemoveAll() const { return FItems[4]; }
  void SetMenuItemRemoveAll(wxMenuItem* A) { SetItem(4, A, flvCmdRemoveAll); }
  wxMenuItem* MenuItemRemoveSelected() const { return FItems[5]; }
  void SetMenuItemRemoveSelected(wxMenuItem* A) { SetItem(5, A, flvCmdRemoveSelected); }
  wxMenuItem* MenuItemRemoveNotSelected() const { return FItems[6]; }
  void SetMenuItemRemoveNotSelected(wxMenuItem* A) { SetItem(6, A, flvCmdRemoveNotSelected); }
  wxButton* ButtonAddFiles() const { return FButtons[0]; }
  void SetButtonAddFiles(wxButton* A) { SetButton(0, A, flvCmdAddFiles); }
  wxButton* ButtonSearchFolder() const { return FButtons[1]; }
  void SetButtonSearchFolder(wxButton* A) { SetButton(1, A, flvCmdSearchFolder); }
  wxButton* ButtonRemoveAll() const { return FButtons[2]; }
  void SetButtonRemoveAll(wxButton* A) { SetButton(2, A, flvCmdRemoveAll); }
  wxButton* ButtonFilter() const { return FButtons[3]; }
  void SetButtonFilter(wxButton* A) { SetButton(3, A, flvCmdFilter); }

 private:
  void SetItem(int AIndex, wxMenuItem* AItem, TFileListCommand ACommand);
  void SetButton(int AIndex, wxButton* AButton, TFileListCommand ACommand);

  // Handlers outlive this object in the components; they reach the runner
  // only while it exists.
  std::shared_ptr<std::function<void(TFileListCommand)>> FRun;
  wxMenuItem* FItems[7] = {};
  wxButton* FButtons[4] = {};
};
