/*
 * Runs the windows behind a file list's commands: export, import, adding files, searching folders,
 * changing filters and showing text about the list. It also ties a host's menu items and buttons
 * to those commands. The search and filter dialogs are filled from the list and its ops object,
 * run modally, and written back only once confirmed. Folder searches go through SearchFolders for
 * a batch or SearchFolderBehindProgress for one folder. With progress on, both reach
 * SearchFolderWithProgress, which borrows the list's OnSearchStep hook for the length of the
 * search. SearchFolders closes each folder with FinishAdding; the single-folder route does not
 * call it here.
 */
#include "files/FileListViewDialogs.h"
#include "framework/ScreenScale.h"

#include <sys/stat.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <unistd.h>

#include "controls/QelFontManager.h"
#include "files/QelDirSelectDialog.h"
#include "files/QelFileAndDirFuncs.h"
#include "files/QelFileFilterOptionsDialog.h"
#include "files/QelProgressDialogs.h"
#include "framework/MessageBox.h"
#include "framework/QelControlHelpers.h"

namespace {
// FromUTF8 gives an empty string when the bytes are not valid UTF-8, so such text disappears
// rather than showing garbled.
wxString W(const std::string& s) { return wxString::FromUTF8(s); }
}  // namespace

// Returns the number SearchFolder reports as added, or 0 when there is nothing to look for or the
// progress was cancelled earlier. AProgress belongs to the caller and may be used again for the
// next folder.
int32_t SearchFolderWithProgress(TFileListViewModel& AList, const std::string& AFolder,
                                 TFileSearchProgressObj& AProgress) {
  if (!AList.AddFiles && !AList.AddFolders) return 0;
  if (AProgress.Canceled) return 0;
  // Values are shown by the explicit refresh of each step, not by every setter.
  AProgress.AutoRefreshGUIOnValueChange = false;
  AProgress.Show();
  int32_t files = 0, folders = 0;
  // The list has one step hook, so a handler already set is put aside and does not run during this
  // search.
  auto saved = std::move(AList.OnSearchStep);
  AList.OnSearchStep = [&](const std::string& APath, bool AFolderEntered) {
    if (AFolderEntered) {
      ++folders;
      AProgress.SetCurrentFolder(APath);
    } else {
      ++files;
      AProgress.SetCurrentFile(APath);
    }
    // Both counters are locals of this call, so with a shared progress object the figures start
    // from 0 again for each folder.
    AProgress.SetSearchedFiles(files);
    AProgress.SetSearchedFolders(folders);
    AProgress.Refresh();
    // Read after Refresh, so a cancel that arrives while the window updates already counts for
    // this step.
    return !AProgress.Canceled;
  };
  const int32_t added = AList.SearchFolder(AFolder);
  // The lambda refers to locals of this function and must not stay in the list after the return.
  AList.OnSearchStep = std::move(saved);
  return added;
}

// Builds description and pattern pairs in the toolkit's form. With the extension "abc" the
// patterns are *.abc and *.txt, and the list's own format comes first, which makes it the
// preselected one.
std::string ExportDialogFilter(const TFileListCommandTexts& ATexts, const std::string& AExt) {
  return ATexts.FileList + "|*." + AExt + "|" + ATexts.TextFile + "|*.txt";
}

std::string ImportDialogFilter(const TFileListCommandTexts& ATexts, const std::string& AExt) {
  return ATexts.FileLists + "|*." + AExt + "|" + ATexts.TextFiles + "|*.txt|" + ATexts.AllFiles + "|*.*";
}

// False means either that the dialog was left without a path or that the save failed; callers
// cannot tell the two apart.
bool ExportFileListWithDialog(wxWindow* AParent, const TFileListViewModel& AList,
                              const TFileListCommandTexts& ATexts) {
  wxFileDialog dlg(AParent, W(ATexts.ExportFileList), wxEmptyString, W(ATexts.FileList),
                   W(ExportDialogFilter(ATexts, AList.FileListExportExt)), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (dlg.ShowModal() != wxID_OK || dlg.GetPath().empty()) return false;
  TStrArray unwritable;
  const bool ok = AList.SaveFileListToFile(dlg.GetPath().utf8_string(), &unwritable);
  // Paths the save could not write are listed in one message. This does not alter the result,
  // which stays what SaveFileListToFile returned.
  if (!unwritable.empty()) {
    std::string text = ATexts.NotExported;
    for (const auto& path : unwritable) text += "\n\n" + DisplayableText(path);
    ShowMessageBox(AParent, ATexts.Error, text, mbError);
  }
  return ok;
}

bool ImportFileListWithDialog(wxWindow* AParent, TFileListViewModel& AList, const TFileListCommandTexts& ATexts) {
  wxFileDialog dlg(AParent, W(ATexts.ImportFileList), wxEmptyString, wxEmptyString,
                   W(ImportDialogFilter(ATexts, AList.FileListExportExt)),
                   wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST);
  if (dlg.ShowModal() != wxID_OK) return false;
  wxArrayString paths;
  dlg.GetPaths(paths);
  TStrArray files;
  for (const auto& p : paths) files.push_back(p.utf8_string());
  // All chosen list files go over in a single call, so the model handles them as one batch.
  return AList.AddFilesFromListFiles(files, true);
}

bool ShowAddFilesDialogFor(wxWindow* AParent, TFileListViewModel& AList, const TFileListCommandTexts& ATexts) {
  std::string start = AList.InitialDirSearch;
  // Without a remembered folder the dialog opens in the process's current directory.
  if (start.empty()) start = wxGetCwd().utf8_string();
  std::string filter;
  AList.FileExtensionFilter->BuildDialogFilter(filter);
  wxFileDialog dlg(AParent, W(ATexts.AddFiles), W(start), wxEmptyString, W(filter),
                   wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST);
  if (dlg.ShowModal() != wxID_OK) return false;
  wxArrayString paths;
  dlg.GetPaths(paths);
  if (paths.empty()) return false;
  AList.InitialDirSearch = dlg.GetDirectory().utf8_string();
  for (const auto& p : paths) AList.AddFile(p.utf8_string());
  // Called once after the loop, not per file, so the whole selection is finished as one addition.
  AList.FinishAdding();
  return true;
}

// True means the dialog was confirmed, not that anything was found: a missing folder and ASearch
// being false also return true. False leaves the list's settings as they were.
bool RunSearchFolderDialog(wxWindow* AParent, TFileListViewOps& AOps, TDirSelectDialog& ADialog, bool ASearch,
                           bool AShowProgress, const TFileListCommandTexts& ATexts,
                           const std::function<void()>& AReportError) {
  TFileListViewModel& list = AOps.List;
  ADialog.SetInitialDir(list.InitialDirSearch);
  ADialog.SearchSubDirs = list.SearchSubDirectories;
  ADialog.AddHiddenFiles = list.AddHiddenFiles;
  ADialog.AddOnlyTextFiles = list.AddOnlyTextFiles;
  ADialog.ShowOptionOnlyTextFiles = list.ShowFilterOptOnlyTextFiles;
  ADialog.ShowFilterFileType = list.ShowFilterFileType;
  ADialog.FilterNameStr = list.FileNameFilter->FilterStr();
  ADialog.FilterNameIsRegEx = list.FileNameFilter->FilterStrIsRegex();
  ADialog.FilterNameMatchCase = list.FileNameFilter->FilterStrMatchCase();
  ADialog.FilterExtensionCurrent = list.FileExtensionFilter->GetCurrentExtensionsText(",");
  ADialog.FilterExtensionGeneral = list.FileExtensionFilter->GetGeneralExtensionsText(",");
  ADialog.FilterFileType = list.FileExtensionFilter->FilterFileType();
  ADialog.MultiSelect = true;
  ADialog.NumberOfFilters = AOps.CountActiveFilters();
  // The first match wins: the fixed caption for adding without a search, then a caption set by the
  // host, then one for lists that take files but no folders, then the general one.
  if (!ASearch) ADialog.StrCaption = ATexts.AddDriveOrFolder;
  else if (!ATexts.SearchDialogCaption.empty()) ADialog.StrCaption = ATexts.SearchDialogCaption;
  else if (list.AddFiles && !list.AddFolders) ADialog.StrCaption = ATexts.AddFilesFromFolder;
  else ADialog.StrCaption = ATexts.SearchFolder;
  if (!ADialog.Execute() || ADialog.SelectedDir().empty()) return false;

  // The choices are stored before the folder is checked, so they are kept even when it turns out
  // not to exist.
  list.InitialDirSearch = ADialog.SelectedDir();
  list.SearchSubDirectories = ADialog.SearchSubDirs;
  list.AddHiddenFiles = ADialog.AddHiddenFiles;
  list.AddOnlyTextFiles = ADialog.AddOnlyTextFiles;
  list.FileNameFilter->SetFilter(ADialog.FilterNameStr, ADialog.FilterNameIsRegEx, ADialog.FilterNameMatchCase);
  list.FileExtensionFilter->SetCurrentExtensions(ADialog.FilterExtensionCurrent);
  // When the dialog did not offer the file type, the list keeps its own value.
  if (list.ShowFilterFileType) list.FileExtensionFilter->SetFilterFileType(ADialog.FilterFileType);
  // Comes after all the settings are stored, so whoever is notified sees the complete new filter.
  AOps.NotifyFilterChange();

  struct stat st {};
  if (::stat(ADialog.SelectedDir().c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    // A caller's own report takes the place of the standard message box.
    if (AReportError) AReportError();
    else ShowMessageBox(AParent, ATexts.Error, ATexts.DirNotFound, mbError);
    return true;
  }
  if (!ASearch) return true;
  SearchFolders(AParent, list, ADialog.SelectedDirs(), AShowProgress, ATexts);
  return true;
}

namespace {

std::unique_ptr<TFileSearchProgressObj> SearchProgress(wxWindow* AParent, const TFileListViewModel& AList,
                                                       const TFileListCommandTexts& ATexts) {
  auto progress = std::make_unique<TFileSearchProgressObj>(AParent);
  // The caption follows what the list collects: searching a folder if it takes folders, adding
  // files otherwise.
  progress->StrCaption = AList.AddFolders ? ATexts.SearchFolder : ATexts.AddFiles;
  progress->StrStatus = ATexts.Found + ":";
  progress->StrCurrentFile = ATexts.LastFound + ":";
  progress->StrCurrentFolder = ATexts.CurrentFolder + ":";
  progress->StrSearchedFiles = ATexts.SearchedFiles + ":";
  progress->StrSearchedFolders = ATexts.SearchedFolders + ":";
  progress->StrTargetFile = ATexts.TargetFile + ":";
  progress->StrCancel = ATexts.Cancel;
  return progress;
}

}  // namespace

// Returns the sum over all folders searched, including what a cancelled or stopped search had
// added by then.
int32_t SearchFolders(wxWindow* AParent, TFileListViewModel& AList, const TStrArray& AFolders, bool AShowProgress,
                      const TFileListCommandTexts& ATexts) {
  // One progress window for the whole batch; cancelling it skips the
  // folders still to come.
  std::unique_ptr<TFileSearchProgressObj> progress;
  if (AShowProgress) progress = SearchProgress(AParent, AList, ATexts);
  int32_t added = 0;
  for (size_t i = 0; i < AFolders.size(); ++i) {
    const std::string& folder = AFolders[i];
    if (progress) {
      // Checked before each folder. The folder in which the user cancelled has still passed
      // through FinishAdding below, so its rows are completed.
      if (progress->Canceled) break;
      added += SearchFolderWithProgress(AList, folder, *progress);
    } else {
      added += AList.SearchFolder(folder);
    }
    // Memory ran out: the folders still to come are left out too, and said
    // with it in one message.
    const bool stop = AList.OutOfMemory();
    // The remaining folders are noted before FinishAdding runs. If memory runs out in the first of
    // three folders, i is 0 and the folders at 1 and 2 are noted; then the loop ends.
    if (stop)
      for (size_t j = i + 1; j < AFolders.size(); ++j) AList.NoteFolderLeftOut(AFolders[j]);
    AList.FinishAdding();
    if (stop) break;
  }
  return added;
}

int32_t SearchFolderBehindProgress(wxWindow* AParent, TFileListViewModel& AList, const std::string& AFolder,
                                   bool AShowProgress, const TFileListCommandTexts& ATexts) {
  if (!AShowProgress) return AList.SearchFolder(AFolder);
  // The temporary progress object lives until the end of this full expression, so it outlasts the
  // search and is destroyed before the caller gets the result.
  return SearchFolderWithProgress(AList, AFolder, *SearchProgress(AParent, AList, ATexts));
}

void OpenPathsWithDefaultApp(const TStrArray& APaths) {
  for (const auto& p : APaths) {
    struct stat st {};
    // Paths that no longer exist are passed over silently, and the rest are still opened.
    if (::stat(p.c_str(), &st) == 0) OpenFileWithDefaultApp(p);
  }
}

bool SetClipboardText(const std::string& AText) {
  // The locker opens the clipboard and closes it again on every way out; it tests false when
  // opening failed.
  wxClipboardLocker lock;
  if (!lock) return false;
  // The clipboard takes ownership of the data object, so it must not be deleted here.
  return wxTheClipboard->SetData(new wxTextDataObject(W(AText)));
}

// Returns false on cancel with nothing changed. On confirmation it stores the filters, notifies,
// and then treats rows that no longer match according to the option chosen in the same dialog.
bool RunFilterDialog(TFileListViewOps& AOps, TFileFilterOptionsDialog& ADialog, const TFileListCommandTexts& ATexts,
                     const std::function<bool()>& AAsk) {
  TFileListViewModel& list = AOps.List;
  ADialog.SearchSubDirs = list.SearchSubDirectories;
  ADialog.AddHiddenFiles = list.AddHiddenFiles;
  ADialog.AddOnlyTextFiles = list.AddOnlyTextFiles;
  ADialog.ApplyFilterForSingleFiles = list.ApplyFilterForSingleFiles;
  ADialog.UpdateFileListAfterFilterChange = AOps.UpdateFileListAfterFilterChange;
  ADialog.FilterNameStr = list.FileNameFilter->FilterStr();
  ADialog.FilterNameIsRegEx = list.FileNameFilter->FilterStrIsRegex();
  ADialog.FilterNameMatchCase = list.FileNameFilter->FilterStrMatchCase();
  ADialog.FilterExtensionCurrent = list.FileExtensionFilter->GetCurrentExtensionsText(",");
  ADialog.FilterExtensionGeneral = list.FileExtensionFilter->GetGeneralExtensionsText(",");
  ADialog.FilterFileType = list.FileExtensionFilter->FilterFileType();
  ADialog.ShowOptionOnlyTextFiles = list.ShowFilterOptOnlyTextFiles;
  ADialog.ShowFilterFileType = list.ShowFilterFileType;
  if (ADialog.Execute() != wxID_OK) return false;
  list.SearchSubDirectories = ADialog.SearchSubDirs;
  list.AddHiddenFiles = ADialog.AddHiddenFiles;
  list.AddOnlyTextFiles = ADialog.AddOnlyTextFiles;
  list.ApplyFilterForSingleFiles = ADialog.ApplyFilterForSingleFiles;
  AOps.UpdateFileListAfterFilterChange = ADialog.UpdateFileListAfterFilterChange;
  list.FileNameFilter->SetFilter(ADialog.FilterNameStr, ADialog.FilterNameIsRegEx, ADialog.FilterNameMatchCase);
  list.FileExtensionFilter->SetCurrentExtensions(ADialog.FilterExtensionCurrent);
  if (list.ShowFilterFileType) list.FileExtensionFilter->SetFilterFileType(ADialog.FilterFileType);
  AOps.NotifyFilterChange();
  // Uses the value just taken from the dialog, so a changed option already applies to this filter
  // change.
  switch (AOps.UpdateFileListAfterFilterChange) {
    case anaOptAlways:
      if (AOps.AnyRowFailsAddFilters()) AOps.RemoveFilteredOutFiles();
      break;
    case anaOptNever: break;
    case anaOptAsk: AskToUpdateList(ADialog.Form(), AOps, ATexts, AAsk); break;
  }
  return true;
}

// Asks nothing when every row still passes the filters. AAsk, when given, replaces the built-in
// question; any answer to that question but Yes keeps the rows.
void AskToUpdateList(wxWindow* AParent, TFileListViewOps& AOps, const TFileListCommandTexts& ATexts,
                     const std::function<bool()>& AAsk) {
  if (!AOps.AnyRowFailsAddFilters()) return;
  bool yes;
  if (AAsk) {
    yes = AAsk();
  } else {
    yes = ShowQuestionBox(AParent, ATexts.Note, ATexts.FilterMismatch + "\n\n" + ATexts.RemoveMismatchQuestion,
                          ATexts.Yes, ATexts.No, NoValueText()) == mrYes;
  }
  if (yes) AOps.RemoveFilteredOutFiles();
}

void ShowListInfoWindow(wxWindow* AParent, const std::string& ACaption, const std::string& AText) {
  TStrArray lines;
  // The condition is <= so that text after the last line break counts even when empty. "a\nb\n"
  // gives "a", "b" and "", and the trailing empty line is dropped below, leaving two. The lines
  // serve only to size the window; the memo gets the full text.
  for (size_t b = 0; b <= AText.size();) {
    size_t e = AText.find('\n', b);
    if (e == std::string::npos) e = AText.size();
    lines.push_back(AText.substr(b, e - b));
    b = e + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  // placed over the main window when there is one
  wxWindow* top = AParent ? wxGetTopLevelParent(AParent) : wxTheApp->GetTopWindow();
  wxDialog dlg(top, wxID_ANY, W(ACaption), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxSTAY_ON_TOP);
  dlg.SetMinClientSize(ScaleFrom96(wxSize(200, 100)));
  // The dialog owns the memo and the sizer and deletes them with itself, though it lives on the
  // stack.
  auto* memo = new wxTextCtrl(&dlg, wxID_ANY, W(AText), wxDefaultPosition, wxDefaultSize,
                              wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxHSCROLL | wxVSCROLL);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(memo, 1, wxEXPAND | wxALL, ScaleFrom96(8));
  dlg.SetSizer(sizer);

  const std::string mono = GetMonospaceFontName(std::string());
  if (!mono.empty() && !lines.empty()) {
    wxClientDC dc(&dlg);
    dc.SetFont(dlg.GetFont());
    // The height of a capital and a descender in the dialog's font sets the monospace size, so
    // both fonts look equally tall.
    const int32_t wg = dc.GetTextExtent("Wg").y;
    const wxFont font(wxFontInfo(FontSizeForHeight(mono, wg)).FaceName(W(mono)));
    memo->SetFont(font);
    dc.SetFont(font);
    const wxSize first = dc.GetTextExtent(W(lines.front()));
    // Width comes from the first line and height from the line count, plus room for borders and
    // scroll bars. At 96 DPI, a first line of 300 by 15 and ten lines give 350 by 200.
    dlg.SetClientSize(wxSize(first.x, first.y * static_cast<int>(lines.size())) + ScaleFrom96(wxSize(50, 50)));
  } else {
    dlg.SetClientSize(ScaleFrom96(wxSize(400, 300)));
  }
  // No button answers Escape here, so the window closes on it itself.
  dlg.Bind(wxEVT_CHAR_HOOK, [&dlg](wxKeyEvent& AEvent) {
    if (AEvent.GetKeyCode() == WXK_ESCAPE && !AEvent.HasAnyModifiers()) dlg.EndModal(wxID_CANCEL);
    else AEvent.Skip();
  });
  // Fitting may change the size, so the window is centred only afterwards.
  FitToWorkArea(dlg);
  if (top) dlg.CentreOnParent();
  else dlg.Centre();
  dlg.ShowModal();
}

// The callback is held through a shared pointer so that the handlers can hold weak ones. Menus and
// buttons belong to the host and may outlive this object.
TFileListViewBindings::TFileListViewBindings(std::function<void(TFileListCommand)> ARun)
    : FRun(std::make_shared<std::function<void(TFileListCommand)>>(std::move(ARun))) {}

// Releasing FRun is what disconnects the handlers: their weak pointers expire and they pass the
// event on, so nothing has to be unbound from windows that may already be gone.
TFileListViewBindings::~TFileListViewBindings() = default;

// AIndex must be a valid slot of FItems, as it is not checked. A null item just empties the slot.
void TFileListViewBindings::SetItem(int AIndex, wxMenuItem* AItem, TFileListCommand ACommand) {
  // Setting the same item again must not bind a second handler.
  if (AItem == FItems[AIndex]) return;
  FItems[AIndex] = AItem;
  if (!AItem || !AItem->GetMenu()) return;
  std::weak_ptr<std::function<void(TFileListCommand)>> run = FRun;
  // Bound last, it runs before the item's earlier handlers and ends the
  // event, so it takes their place.
  AItem->GetMenu()->Bind(
      wxEVT_MENU,
      [run, ACommand](wxCommandEvent& AEvent) {
        // The locked pointer keeps the callback alive while it runs, even if the command destroys
        // this object.
        auto r = run.lock();
        if (!r || !*r) {
          AEvent.Skip();
          return;
        }
        (*r)(ACommand);
      },
      AItem->GetId());
}

// Works as SetItem does, but binds to the button itself. The handler does not skip the event, so
// handlers bound to the button earlier are not reached while the callback exists.
void TFileListViewBindings::SetButton(int AIndex, wxButton* AButton, TFileListCommand ACommand) {
  if (AButton == FButtons[AIndex]) return;
  FButtons[AIndex] = AButton;
  if (!AButton) return;
  std::weak_ptr<std::function<void(TFileListCommand)>> run = FRun;
  AButton->Bind(wxEVT_BUTTON, [run, ACommand](wxCommandEvent& AEvent) {
    auto r = run.lock();
    // With the callback gone, skipping lets the host's own handlers receive the click again.
    if (!r || !*r) {
      AEvent.Skip();
      return;
    }
    (*r)(ACommand);
  });
}
