/*
 * Decides which rows of a file list go under a given rule, and answers questions about its
 * selection and its filters without opening a window. Removals by rule run through Remove, which
 * turns the selection into flags per row, asks RowGoes and then the owner's veto, and hands all
 * rows that go to the list in one call. The selection is known only through callbacks by position;
 * while IsPositionSelected is unset, nothing counts as selected. The path queries build on
 * SelectedRows and thus share its row order.
 */
#include "files/FileListViewOpsModel.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "core/QelTextFiles.h"
#include "files/QelFileFinderObjects.h"

namespace {
// Text slot mark of binary content.
constexpr uint32_t kBinaryEncoding = 5;

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// UTF-8 bytes above 127 are wherever char is signed.
void UpperAscii(std::string& s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}
}  // namespace

// Only a reference is kept, so the list must outlive this object.
TFileListViewOps::TFileListViewOps(TFileListViewModel& AList) : List(AList) {}

void TFileListViewOps::RemoveAll() {
  // The veto is not asked: the owner empties its list on purpose.
  if (List.Items.empty()) {
    if (List.OnDeletionDone) List.OnDeletionDone(&List);
  } else {
    List.Clear();
  }
  List.FilesRemoved.clear();
}

void TFileListViewOps::RemoveBinaryFiles() {
  if (List.HasBinaryFiles()) Remove(flvRemoveBinaryFiles);
}

TIntArray TFileListViewOps::SelectedRows() const {
  TIntArray rows;
  if (!IsPositionSelected) return rows;
  const int32_t n = List.ViewCount();
  for (int32_t p = 0; p < n; ++p) {
    if (!IsPositionSelected(p)) continue;
    const int32_t r = List.RowAtPosition(p);
    if (r >= 0) rows.push_back(r);
  }
  // Positions follow the view and need not give rising rows: positions mapped to rows 7, 2 and 5
  // come back as 2, 5, 7.
  std::sort(rows.begin(), rows.end());
  return rows;
}

bool TFileListViewOps::RowGoes(TFileListRemoveRule ARule, int32_t ARow, int32_t AStatus,
                               const std::vector<bool>& ASelected) {
  const auto& it = List.Items[ARow];
  switch (ARule) {
    case flvRemoveSelected: return ASelected[ARow];
    case flvRemoveNotSelected: return !ASelected[ARow];
    case flvRemoveBinaryFiles: {
      // A row without a valid text record is not known to be binary and stays.
      const int32_t t = it.TextInfoIndex;
      return t >= 0 && t < static_cast<int32_t>(List.TextInfos.size()) &&
             List.TextInfos[t].Encoding == kBinaryEncoding;
    }
    case flvRemoveNonexistentFiles: {
      struct stat st {};
      // Any failure of stat counts as missing. A path that exists but has changed its kind goes
      // too, such as a file row whose path is now a folder.
      if (::stat(it.FilePath.c_str(), &st) != 0) return true;
      return it.IsFolder != S_ISDIR(st.st_mode);
    }
    case flvRemoveWithStatus: return it.Status == AStatus;
    case flvRemoveWithoutStatus: return it.Status != AStatus;
    case flvRemoveFilteredOut: return !RowPassesAddFilters(ARow);
  }
  return false;
}

void TFileListViewOps::Remove(TFileListRemoveRule ARule, int32_t AStatus) {
  const int32_t count = static_cast<int32_t>(List.Items.size());
  std::vector<bool> selected(count, false);
  // Rows the row filter hides are neither selected nor "not selected": a
  // selection rule leaves them alone.
  std::vector<bool> shown(count, !List.FilterOn());
  if (ARule == flvRemoveSelected || ARule == flvRemoveNotSelected) {
    for (int32_t r : SelectedRows()) selected[r] = true;
    for (int32_t p = 0, n = List.ViewCount(); p < n; ++p) {
      const int32_t r = List.RowAtPosition(p);
      if (r >= 0) shown[r] = true;
    }
    const int32_t nSelected = static_cast<int32_t>(std::count(selected.begin(), selected.end(), true));
    const int32_t nShown = static_cast<int32_t>(std::count(shown.begin(), shown.end(), true));
    // Without a veto, an empty or a full selection is the whole list or nothing.
    if (!OnDeleteItem && nShown == count) {
      // With 5 rows, all shown and all selected, removing the selected ones becomes RemoveAll. In
      // an empty list both flags are true and the first test wins. A veto or a hidden row rules
      // this shortcut out, because RemoveAll asks nobody and takes hidden rows as well.
      const bool none = nSelected == 0, all = nSelected == count;
      if ((ARule == flvRemoveSelected && all) || (ARule == flvRemoveNotSelected && none)) {
        if (ClearSelection) ClearSelection();
        RemoveAll();
        return;
      }
      if ((ARule == flvRemoveSelected && none) || (ARule == flvRemoveNotSelected && all)) return;
    }
  }
  // Rows are collected first and removed together, since removing inside the loop would shift the
  // row numbers that r and both flag arrays rely on.
  TIntArray going;
  for (int32_t r = 0; r < count; ++r) {
    if ((ARule == flvRemoveSelected || ARule == flvRemoveNotSelected) && !shown[r]) continue;
    if (!RowGoes(ARule, r, AStatus, selected)) continue;
    if (OnDeleteItem) {
      // Starts as true, so a handler that leaves the flag alone agrees to the removal.
      bool can = true;
      OnDeleteItem(r, List.Items[r].ID, can);
      if (!can) continue;
    }
    going.push_back(r);
  }
  if (ARule == flvRemoveSelected || ARule == flvRemoveNotSelected) {
    // The flags were read above, so the selection is no longer needed; selected rows that the veto
    // kept lose it as well.
    if (ClearSelection) ClearSelection();
  }
  if (going.empty()) {
    // Nothing went: the owner still hears that the removal is over.
    if (List.OnDeletionDone) List.OnDeletionDone(&List);
  } else {
    List.RemoveRows(going);
  }
  List.FilesRemoved.clear();
}

bool TFileListViewOps::RowPassesAddFilters(int32_t ARow) {
  if (ARow < 0 || ARow >= static_cast<int32_t>(List.Items.size())) return false;
  const auto& it = List.Items[ARow];
  if (it.IsFolder ? !List.AddFolders : !List.AddFiles) return false;
  // The filter is given the full path, not the bare name.
  if (!List.FileNameFilter->AllowAllNames() && !List.FileNameFilter->MatchesFileName(it.FilePath)) return false;
  if (!it.IsFolder && !List.FileExtensionFilter->AllowAll()) {
    std::string ext = ExtractFileExtNoDot(it.FilePath);
    UpperAscii(ext);
    if (!List.FileExtensionFilter->IsExtensionAllowed(ext, false)) return false;
  }
  if (!List.AddHiddenFiles && it.Hidden) return false;
  // Asked last, so a row that an earlier test refuses never gets this far.
  if (List.AddOnlyTextFiles && !it.IsFolder && IsBinaryFilePrefix(it.FilePath)) return false;
  return true;
}

bool TFileListViewOps::AnyRowFailsAddFilters() {
  for (int32_t r = 0; r < static_cast<int32_t>(List.Items.size()); ++r)
    if (!RowPassesAddFilters(r)) return true;
  return false;
}

// The result lies between 0 and 4: one each for the name, the extensions, the file types and the
// text-only option. The last counts only while its option is shown and differs from its default.
int32_t TFileListViewOps::CountActiveFilters() const {
  int32_t n = 0;
  if (!List.FileNameFilter->FilterStr().empty()) ++n;
  const TFileExtensionFilterObj& ext = *List.FileExtensionFilter;
  // With a general list, choosing all of it is no filter.
  if (!ext.AllowAllExtensions() && (!ext.ContainsGeneralAllowedExtensions() || !ext.IsWholeGeneralListSelected())) ++n;
  if (!ext.AllowAllFileTypes()) ++n;
  if (List.ShowFilterOptOnlyTextFiles && List.AddOnlyTextFiles && !List.AddOnlyTextFilesDefault) ++n;
  return n;
}

void TFileListViewOps::NotifyFilterChange() {
  if (List.OnFilterChange) List.OnFilterChange(&List, CountActiveFilters());
}

TStrArray TFileListViewOps::GetSelectedPaths() const {
  TStrArray paths;
  for (int32_t r : SelectedRows()) paths.push_back(List.Items[r].FilePath);
  return paths;
}

std::string TFileListViewOps::SelectedPathsText() const {
  std::string text;
  for (const auto& p : GetSelectedPaths()) {
    if (!text.empty()) text += '\n';
    text += p;
  }
  return text;
}

std::string TFileListViewOps::GetContainingFolder(int32_t ARow) const {
  if (ARow < 0 || ARow >= static_cast<int32_t>(List.Items.size())) return {};
  // Trailing slashes are cut first, or a folder row would yield itself: /home/a/ gives /home/. The
  // root stays "/", and a path without a slash gives an empty result.
  std::string p = List.Items[ARow].FilePath;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const size_t slash = p.rfind('/');
  if (slash == std::string::npos) return {};
  return p.substr(0, slash + 1);
}

TStrArray TFileListViewOps::ContainingFoldersOfSelection() const {
  TStrArray folders;
  for (int32_t r : SelectedRows()) {
    const std::string f = GetContainingFolder(r);
    if (!f.empty() && std::find(folders.begin(), folders.end(), f) == folders.end()) folders.push_back(f);
  }
  return folders;
}

TStrArray TFileListViewOps::ExistingSelectedPaths() const {
  TStrArray paths;
  for (int32_t r : SelectedRows()) {
    const auto& it = List.Items[r];
    struct stat st {};
    // The counterpart of flvRemoveNonexistentFiles: a path is kept exactly when that rule would
    // let its row stay.
    if (::stat(it.FilePath.c_str(), &st) == 0 && it.IsFolder == S_ISDIR(st.st_mode)) paths.push_back(it.FilePath);
  }
  return paths;
}
