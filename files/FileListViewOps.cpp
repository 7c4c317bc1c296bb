// List operations of the file list that open windows or reach outside the
// list (files, clipboard, desktop).
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <filesystem>

#include "files/FileListView.h"
#include "files/QelFileAndDirFuncs.h"

void TFileListView::RemoveFilesWithStatus(int32_t AStatus, bool AWithStatus) {
  TIntArray rows;
  for (int32_t r = 0; r < static_cast<int32_t>(Items.size()); ++r)
    if ((Items[r].Status == AStatus) == AWithStatus) rows.push_back(r);
  CloseCellEditor();
  ClearSelection();
  RemoveRows(rows);
}

void TFileListView::RemoveBinaryFiles() {
  TIntArray rows;
  for (int32_t r = 0; r < static_cast<int32_t>(Items.size()); ++r) {
    const int32_t t = Items[r].TextInfoIndex;
    if (t >= 0 && t < static_cast<int32_t>(TextInfos.size()) && TextInfos[t].Encoding == 5) rows.push_back(r);
  }
  CloseCellEditor();
  ClearSelection();
  RemoveRows(rows);
}

void TFileListView::RemoveNonexistentFiles() {
  TIntArray rows;
  for (int32_t r = 0; r < static_cast<int32_t>(Items.size()); ++r) {
    std::error_code ec;
    if (!std::filesystem::exists(Items[r].FilePath, ec)) rows.push_back(r);
  }
  CloseCellEditor();
  ClearSelection();
  RemoveRows(rows);
}

void TFileListView::OpenSelected() {
  for (int32_t r : GetSelectedRows()) OpenFileWithDefaultApp(Items[r].FilePath);
}

void TFileListView::OpenContainingFolders() {
  TStrArray done;
  for (int32_t r : GetSelectedRows()) {
    const std::string folder = std::filesystem::path(Items[r].FilePath).parent_path().string();
    if (std::find(done.begin(), done.end(), folder) != done.end()) continue;
    done.push_back(folder);
    OpenFileWithDefaultApp(folder);
  }
}

void TFileListView::CopySelectedFilesToClipboard() {
  wxClipboardLocker lock;
  if (!lock) return;
  auto* files = new wxFileDataObject;
  for (int32_t r : GetSelectedRows()) files->AddFile(wxString::FromUTF8(Items[r].FilePath));
  wxTheClipboard->SetData(files);
}

void TFileListView::CopyFilePathsToClipboard() {
  std::string text;
  for (int32_t r : GetSelectedRows()) text += Items[r].FilePath + "\n";
  wxClipboardLocker lock;
  if (!!lock) wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
}

// Windows of these commands are built with the list's dialogs.
void TFileListView::ShowSelectedFileProperties() {}
void TFileListView::ShowListProperties() {}
void TFileListView::ShowAddFilesDialog() {}
void TFileListView::ShowSearchFolderDialog(bool) {}
void TFileListView::ExportFileList() {}
void TFileListView::ImportFileList() {}
void TFileListView::ShowFilterDialog() {}
void TFileListView::ShowColumnsDialog() {}
