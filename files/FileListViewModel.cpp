#include "files/FileListViewModel.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <numeric>

#include "core/QelBasicDates.h"

namespace {

using C = TFileListViewColumnType;
constexpr auto L = taLeftJustify;
constexpr auto R = taRightJustify;

const std::vector<TFileListViewColumnCatalogueRec> kCatalogue = {
    {flvColName, "Name", 150, L}, {flvColSize, "Size", 100, R}, {flvColDate, "Date", 135, L},
    {flvColExt, "Format", 80, L}, {flvColType, "Type", 90, L}, {flvColPath, "Path", 300, L},
    {flvColPathLength, "Path Length", 90, R}, {flvColDateModified, "Modified", 135, L},
    {flvColDateAccessed, "Accessed", 135, L}, {flvColDateAttrChanged, "Attribute Change", 135, L},
    {flvColVolumeName, "Volume Name", 110, L}, {flvColFolderLevel, "Folder Level", 90, R},
    {flvColFolderDeepness, "Deepness", 90, R}, {flvColFileCountAll, "File Count", 90, R},
    {flvColFolderCountAll, "Folder Count", 90, R}, {flvColFileCountDirect, "File Count Direct", 90, R},
    {flvColFolderCountDirect, "Folder Count Direct", 90, R}, {flvColFolder, "Folder", 90, L},
    {flvColNumbering, "Number", 90, R}, {flvColStatus, "Status", 110, L},
    {flvColTextEncoding, "Encoding", 100, L}, {flvColTextEncodingWithBOM, "Encoding", 110, L},
    {flvColTextBOM, "BOM", 45, L}, {flvColTextLineBreakType, "Line Break", 95, L},
    {flvColTextLineCount, "Lines", 70, R}, {flvColTextCharCount, "Characters", 70, R},
    {flvColTextWordCount, "Words", 70, R}, {flvColTextFirstChars, "First Characters", 100, L},
    {flvColAudioArtist, "Artist", 100, L}, {flvColAudioTitle, "Title", 120, L},
    {flvColAudioAlbum, "Album", 120, L}, {flvColAudioTrack, "Track", 60, L},
    {flvColAudioDiscNumber, "Disc Number", 60, L}, {flvColAudioDuration, "Duration", 70, R},
    {flvColAudioYear, "Year", 60, L}, {flvColAudioGenre, "Genre", 90, L},
    {flvColAudioComment, "Comment", 120, L}, {flvColAudioSampleRate, "SampleRate", 75, R},
    {flvColAudioBitRate, "BitRate", 75, R}, {flvColAudioChannels, "Channels", 75, L},
    {flvColVideoWidth, "Width", 80, R}, {flvColVideoHeight, "Height", 80, R},
    {flvColVideoAspectRatio, "Aspect Ratio", 110, R}, {flvColVideoDuration, "Duration", 70, R},
    {flvColVideoFPS, "FPS", 60, R}, {flvColVideoBitrate, "BitRate", 75, R},
    {flvColImageWidth, "Width", 80, R}, {flvColImageHeight, "Height", 80, R},
    {flvColImageAspectRatio, "Aspect Ratio", 110, R}, {flvColImageColorDepth, "Color Depth", 80, R},
    {flvColImageColorSpace, "Color Space", 100, L}, {flvColImageResHoriz, "Horizontal Resolution", 80, R},
    {flvColImageResVert, "Vertical Resolution", 80, R}, {flvColImageImgCount, "Image Count", 80, R},
    {flvColDocumentAuthor, "Author", 120, L}, {flvColDocumentTitle, "Title", 120, L},
    {flvColDocumentPageCount, "Page Count", 75, R}, {flvColAttributeHidden, "Hidden", 110, L},
    {flvColAttributeLink, "Link", 150, L}, {flvColCombinedWidth, "Width", 80, R},
    {flvColCombinedHeight, "Height", 80, R}, {flvColCombinedAspectRatio, "Aspect Ratio", 110, R},
    {flvColCombinedDuration, "Duration", 70, R}, {flvColCheckSumMD5, "MD5", 90, L},
    {flvColCheckSumCRC32, "CRC32", 90, L}, {flvColCheckSumCRC32B, "CRC32B", 90, L},
    {flvColCheckSumSHA1, "SHA1", 90, L}, {flvColCheckSumSHA2_224, "SHA224", 90, L},
    {flvColCheckSumSHA2_256, "SHA256", 90, L}, {flvColCheckSumSHA2_384, "SHA384", 90, L},
    {flvColCheckSumSHA2_512, "SHA512", 90, L},
};

int32_t Utf8Length(const std::string& s) {
  int32_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string Utf8Head(const std::string& s, int32_t chars) {
  size_t i = 0;
  int32_t n = 0;
  for (; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (n == chars) break;
      ++n;
    }
  }
  return s.substr(0, i);
}

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

double UnixToDateTime(int64_t secs) {
  struct tm lt {};
  const time_t t = static_cast<time_t>(secs);
  localtime_r(&t, &lt);
  return 25569.0 + static_cast<double>(secs + lt.tm_gmtoff) / 86400.0;
}

[[maybe_unused]] bool IsNumericColumn(TFileListViewColumnType t) {
  switch (t) {
    case flvColSize: case flvColDate: case flvColNumbering: case flvColFileCountDirect:
    case flvColFolderCountDirect: case flvColFileCountAll: case flvColFolderCountAll:
    case flvColPathLength: case flvColFolderLevel: case flvColFolderDeepness:
    case flvColDateModified: case flvColDateAccessed: case flvColDateAttrChanged:
    case flvColTextLineCount: case flvColTextCharCount: case flvColTextWordCount:
    case flvColImageWidth: case flvColImageHeight: case flvColImageColorDepth:
    case flvColImageResHoriz: case flvColImageResVert: case flvColImageImgCount:
    case flvColAudioDuration: case flvColAudioSampleRate: case flvColAudioBitRate:
    case flvColVideoWidth: case flvColVideoHeight: case flvColVideoDuration: case flvColVideoFPS:
    case flvColVideoBitrate: case flvColDocumentPageCount: case flvColCombinedWidth:
    case flvColCombinedHeight: case flvColCombinedDuration: case flvColStatus: case flvColCustomInt:
      return true;
    default:
      return false;
  }
}

}  // namespace

const int32_t kFileListCheckSumAlgorithms[8] = {5003, 2001, 2002, 7001, 7002, 7003, 7004, 7005};

const std::vector<TFileListViewColumnCatalogueRec>& FileListViewColumnCatalogue() { return kCatalogue; }

TFileListViewModel::TFileListViewModel() {
  StatusTexts = {"New", "Changed", "Not Changed", "", "Error", "Error - File not found",
                 "Error - Invalid Filename", "Error - File already exists", "Error - Loading Failed",
                 "Error - Processing Failed", "Error - Saving Failed"};
  FileTypeNames = {"Folder", "Text", "Image", "Audio", "Video", "Document", "Spreadsheet",
                   "Website", "Font", "Executable", "Archive", "Playlist", "Source Code", "Other"};
  for (const auto& c : kCatalogue)
    AddColumnInfo(c.ColumnType, 0, c.Caption, c.Width, 0, c.Alignment, flvEditNone, flvFormatDefault, {},
                  false, false);
  SetVisibleColumns({flvColName, flvColDate, flvColSize, flvColPath});
}

TFileListViewModel::~TFileListViewModel() = default;

// ---------------------------------------------------------------------------
// Columns

int32_t TFileListViewModel::FindColumnInfo(TFileListViewColumnType type, int32_t columnID, bool create) {
  for (size_t i = 0; i < FColumnInfos.size(); ++i)
    if (FColumnInfos[i].ColumnType == type && FColumnInfos[i].ColumnID == columnID)
      return static_cast<int32_t>(i);
  if (!create) return -1;
  TFileListViewColumnInfo info;
  info.ColumnType = type;
  info.ColumnID = columnID;
  FColumnInfos.push_back(info);
  return static_cast<int32_t>(FColumnInfos.size() - 1);
}

int32_t TFileListViewModel::AddColumnInfo(TFileListViewColumnType type, int32_t columnID,
                                          const std::string& caption, int32_t width, int32_t fetchID,
                                          TFileListViewAlignment alignment, TFileListViewEditType editType,
                                          TFileListViewFormatType formatType, const TStrArray& editItems,
                                          bool available, bool visible) {
  const int32_t i = FindColumnInfo(type, columnID, true);
  SetColumnInfo(i, caption, width, fetchID, alignment, editType, formatType, editItems, available, visible);
  return i;
}

bool TFileListViewModel::SetColumnInfo(int32_t index, const std::string& caption, int32_t width,
                                       int32_t fetchID, TFileListViewAlignment alignment,
                                       TFileListViewEditType editType, TFileListViewFormatType formatType,
                                       const TStrArray& editItems, bool available, bool visible) {
  if (index < 0 || index >= static_cast<int32_t>(FColumnInfos.size())) return false;
  auto& c = FColumnInfos[index];
  c.Caption = caption;
  c.DefaultWidth = c.Width = width;
  c.DefaultVisible = c.Visible = visible;
  c.FetchID = fetchID;
  c.Alignment = alignment;
  c.EditType = editType;
  c.FormatType = formatType;
  c.Available = available;
  c.EditItems = editItems;
  return true;
}

void TFileListViewModel::SetVisibleColumns(std::initializer_list<TFileListViewColumnType> types) {
  VisibleColumns.clear();
  for (auto t : types)
    if (t != flvColNone) VisibleColumns.push_back(FindColumnInfo(t, 0, true));
  if (OnRefresh) OnRefresh();
}

bool TFileListViewModel::IsColumnTypeVisible(TFileListViewColumnType type) const {
  return std::any_of(VisibleColumns.begin(), VisibleColumns.end(),
                     [&](int32_t i) { return FColumnInfos[i].ColumnType == type; });
}

bool TFileListViewModel::GetVisibleColumn(int32_t position, TFileListViewColumnType& type,
                                          int32_t& columnID) const {
  type = flvColNone;
  columnID = 0;
  if (position < 0 || position >= static_cast<int32_t>(VisibleColumns.size())) return false;
  const auto& c = FColumnInfos[VisibleColumns[position]];
  type = c.ColumnType;
  columnID = c.ColumnID;
  return true;
}

namespace {
TFileListViewColumnVisInfoArray Arrange(const TFileListViewColumnInfos& infos, bool byDefault) {
  TIntArray avail;
  for (size_t i = 0; i < infos.size(); ++i)
    if (infos[i].Available) avail.push_back(static_cast<int32_t>(i));
  const int32_t n = static_cast<int32_t>(avail.size());
  auto pos = [&](int32_t i) { return byDefault ? infos[i].DefaultPosition : infos[i].Position; };
  // Equal positions keep registration order, so a fresh arrangement is the
  // registration order instead of all columns colliding at place 0.
  std::stable_sort(avail.begin(), avail.end(), [&](int32_t a, int32_t b) { return pos(a) < pos(b); });
  TFileListViewColumnVisInfoArray out;
  for (int32_t i : avail)
    if (pos(i) >= 0 && pos(i) < n)
      out.push_back({i, byDefault ? infos[i].DefaultVisible : infos[i].Visible});
  return out;
}
}  // namespace

TFileListViewColumnVisInfoArray TFileListViewModel::GetColumnArrangement() const {
  return Arrange(FColumnInfos, false);
}
TFileListViewColumnVisInfoArray TFileListViewModel::GetDefaultColumnArrangement() const {
  return Arrange(FColumnInfos, true);
}

void TFileListViewModel::ApplyColumnArrangement(const TFileListViewColumnVisInfoArray& arrangement) {
  ColumnOrder.clear();
  VisibleColumns.clear();
  for (size_t i = 0; i < arrangement.size(); ++i) {
    const int32_t idx = arrangement[i].InfoIndex;
    if (idx < 0 || idx >= static_cast<int32_t>(FColumnInfos.size())) continue;
    ColumnOrder.push_back(idx);
    FColumnInfos[idx].Visible = arrangement[i].Visible;
    FColumnInfos[idx].Position = static_cast<int32_t>(i);
    if (arrangement[i].Visible) VisibleColumns.push_back(idx);
  }
  if (OnRefresh) OnRefresh();
}

std::vector<int32_t> TFileListViewModel::AutoSizeWidths(int32_t clientWidth) const {
  int64_t sum = 0;
  for (int32_t i : VisibleColumns) sum += FColumnInfos[i].Width;
  // No usable factor: the widths stay as they are.
  if (sum <= 0 || clientWidth <= 25) return {};
  const double factor = static_cast<double>(sum) / (clientWidth - 25);
  std::vector<int32_t> out;
  for (int32_t i : VisibleColumns) out.push_back(static_cast<int32_t>(std::floor(FColumnInfos[i].Width / factor)));
  return out;
}

// ---------------------------------------------------------------------------
// Adding

bool TFileListViewModel::IsListFile(const std::string& path) const {
  return AllowFileListImport && !FileListExportExt.empty() && HasFileExt(path, FileListExportExt);
}

TFileListAddResult TFileListViewModel::AddFile(const std::string& path) {
  const size_t before = Items.size();
  const auto r = AddPath(path, false);
  if (Items.size() != before) RefreshList();
  return r;
}

TFileListAddResult TFileListViewModel::AddPath(const std::string& path, bool fromSearch) {
  if (path.empty()) return flvAddMissing;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return flvAddMissing;
  // Only regular files and folders: a FIFO, socket or device would block or
  // never end when read.
  const bool isDir = S_ISDIR(st.st_mode);
  if (!isDir && !S_ISREG(st.st_mode)) return flvAddSpecial;
  if (!isDir && IsListFile(path)) {
    // List files found by a folder search are not expanded: only those the
    // user adds.
    if (fromSearch) return flvAddListFile;
    ImportFileList(path);
    return flvAddListFile;
  }
  if (isDir) {
    TFileListAddResult r = flvAddRefused;
    if (AddFolders) r = AdmitRow(path, true, st);
    if (AddFilesFromFolders && !fromSearch) {
      SearchFolder(path);
      r = flvAddOK;
    }
    return r;
  }
  if (!AddFiles) return flvAddRefused;
  return AdmitRow(path, false, st);
}

TFileListAddResult TFileListViewModel::AdmitRow(const std::string& path, bool isFolder, const struct stat& st) {
  if (FFileLimit > 0 && static_cast<int32_t>(Items.size()) >= FFileLimit) return flvAddLimit;
  std::string name = path;
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  const size_t slash = name.rfind('/');
  name = slash == std::string::npos ? name : name.substr(slash + 1);
  const bool hidden = !name.empty() && name[0] == '.';
  if (hidden && !AddHiddenFiles) return flvAddFilteredOut;
  if (!AllowDublicates && FPaths.count(path)) return flvAddDuplicate;
  if (OnCanAdd) {
    bool can = true;
    OnCanAdd(this, path, static_cast<int32_t>(Items.size()), isFolder, can);
    if (!can) return flvAddRefused;
  }
  TFileListViewItem it;
  it.ID = AutoItemIDs ? NextItemID++ : 0;
  it.FileName = name;
  it.FilePath = path;
  it.IsFolder = isFolder;
  if (isFolder) {
    it.Ext = "DIR";
    it.FileType = 0;
  } else {
    it.Ext = ExtractFileExtNoDot(name);
    for (char& c : it.Ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (SaveBaseDir) it.BaseDir = BaseDir;
  it.PathLength = Utf8Length(path);
  it.FolderLevel = GetPathDepth(path);
  it.Size = isFolder ? 0 : static_cast<int64_t>(st.st_size);
  it.Date = UnixToDateTime(st.st_mtime);
  it.Hidden = hidden;
  const int32_t row = static_cast<int32_t>(Items.size());
  it.CustomStrValues.assign(std::max(0, CustomStrColumnCount), std::string());
  it.CustomIntValues.assign(std::max(0, CustomIntColumnCount), 0);
  if (OnFetchCustomColumnContent) {
    OnFetchCustomColumnContent(this, row, path, it.ID, it.CustomStrValues, it.CustomIntValues);
  }
  if (!isFolder && FileTypeOfExtension) it.FileType = FileTypeOfExtension(it.Ext);
  // Slots are made by the readers' starters; -2 marks a kind that applies.
  const int32_t ft = it.FileType;
  it.AudioInfoIndex = !isFolder && ft == 3 ? -2 : -1;
  it.VideoInfoIndex = !isFolder && ft == 4 ? -2 : -1;
  it.ImageInfoIndex = !isFolder && ft == 2 ? -2 : -1;
  it.DocumentInfoIndex = !isFolder && (ft == 5 || ft == 7) ? -2 : -1;
  it.TextInfoIndex = it.AttributeInfoIndex = it.VolumeInfoIndex = -2;
  // Folders have no check sum; leaving them out keeps them from being
  // queued again on every scan.
  it.CheckSumInfoIndex = isFolder ? -1 : -2;
  if (isFolder) {
    if (ReadOutFolderInfo) FillFolderInfo(it);
    else it.FolderInfoIndex = -2;
  }
  FPaths.insert(path);
  Items.push_back(std::move(it));
  RecentlyAdded.push_back(row);
  return flvAddOK;
}

void TFileListViewModel::FillFolderInfo(TFileListViewItem& item) {
  TFileListViewFolderInfo fi;
  int64_t total = 0;
  // Iterative walk; symbolic links are not followed, so loops end.
  std::vector<std::pair<std::string, int32_t>> stack{{item.FilePath, 0}};
  while (!stack.empty()) {
    auto [dir, depth] = stack.back();
    stack.pop_back();
    DIR* d = ::opendir(dir.c_str());
    if (!d) continue;
    while (dirent* e = ::readdir(d)) {
      const std::string n = e->d_name;
      if (n == "." || n == "..") continue;
      const std::string p = dir + "/" + n;
      struct stat st {};
      if (::lstat(p.c_str(), &st) != 0) continue;
      if (S_ISDIR(st.st_mode)) {
        ++fi.FolderCountAll;
        if (depth == 0) ++fi.FolderCountDirect;
        fi.Deepness = std::max(fi.Deepness, depth + 1);
        stack.push_back({p, depth + 1});
      } else if (S_ISREG(st.st_mode)) {
        ++fi.FileCountAll;
        if (depth == 0) ++fi.FileCountDirect;
        total += st.st_size;
      }
    }
    ::closedir(d);
  }
  item.Size = total;
  FolderInfos.push_back(fi);
  item.FolderInfoIndex = static_cast<int32_t>(FolderInfos.size() - 1);
}

int32_t TFileListViewModel::SearchFolder(const std::string& folder) {
  const size_t before = Items.size();
  // Re-entrant: a nested search (from a list file naming a folder) keeps the
  // outer search's base folder.
  const std::string savedBase = BaseDir;
  ++FSearchDepth;
  if (SaveBaseDir) BaseDir = folder;
  std::set<std::pair<uint64_t, uint64_t>> seen;
  SearchInto(folder, seen);
  BaseDir = savedBase;
  --FSearchDepth;
  if (FSearchDepth == 0 && Items.size() != before) RefreshList();
  return static_cast<int32_t>(Items.size() - before);
}

void TFileListViewModel::SearchInto(const std::string& folder, std::set<std::pair<uint64_t, uint64_t>>& seen) {
  struct stat dst {};
  if (::stat(folder.c_str(), &dst) != 0 || !S_ISDIR(dst.st_mode)) return;
  if (!seen.insert({static_cast<uint64_t>(dst.st_dev), static_cast<uint64_t>(dst.st_ino)}).second) return;
  DIR* d = ::opendir(folder.c_str());
  if (!d) return;
  std::vector<std::string> names;
  while (dirent* e = ::readdir(d)) {
    const std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  std::string base = folder;
  if (base.empty() || base.back() != '/') base += '/';
  for (const auto& n : names) {
    if (FFileLimit > 0 && static_cast<int32_t>(Items.size()) >= FFileLimit) return;
    const std::string p = base + n;
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      if (n[0] == '.' && !AddHiddenFiles) continue;
      // A folder reached twice (a link loop) is neither a row nor searched again.
      if (seen.count({static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)})) continue;
      if (AddFolders) AdmitRow(p, true, st);
      if (SearchSubDirectories) SearchInto(p, seen);
    } else if (S_ISREG(st.st_mode)) {
      if (IsListFile(p)) continue;
      if (AddFiles) AdmitRow(p, false, st);
    }
  }
}

int32_t TFileListViewModel::ImportFileList(const std::string& listFile) {
  char* real = ::realpath(listFile.c_str(), nullptr);
  if (!real) return 0;
  const std::string canonical = real;
  ::free(real);
  // A list file naming itself (or two naming each other) is expanded once;
  // nesting is capped.
  if (FListFilesOpen.count(canonical) || static_cast<int32_t>(FListFilesOpen.size()) >= kMaxListFileDepth)
    return 0;
  struct stat st {};
  if (::stat(canonical.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxListFileSize) return 0;
  std::ifstream in(canonical, std::ios::binary);
  if (!in) return 0;
  FListFilesOpen.insert(canonical);
  const size_t before = Items.size();
  std::string line;
  int64_t read = 0;
  while (read <= kMaxListFileSize && std::getline(in, line)) {
    read += static_cast<int64_t>(line.size()) + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (FFileLimit > 0 && static_cast<int32_t>(Items.size()) >= FFileLimit) break;
    AddPath(line, false);
  }
  FListFilesOpen.erase(canonical);
  if (FListFilesOpen.empty() && Items.size() != before) RefreshList();
  return static_cast<int32_t>(Items.size() - before);
}

// ---------------------------------------------------------------------------
// Removing

void TFileListViewModel::RemoveRows(const TIntArray& rowIndices) {
  std::vector<bool> drop(Items.size(), false);
  bool any = false;
  for (int32_t r : rowIndices)
    if (r >= 0 && r < static_cast<int32_t>(Items.size())) drop[r] = any = true;
  if (!any) return;
  TFileListViewItems kept;
  kept.reserve(Items.size());
  for (size_t i = 0; i < Items.size(); ++i) {
    if (!drop[i]) {
      kept.push_back(std::move(Items[i]));
      continue;
    }
    if (CollectFilesRemoved) FilesRemoved.push_back(Items[i].FilePath);
    FPaths.erase(Items[i].FilePath);
  }
  Items = std::move(kept);
  RecentlyAdded.clear();
  AfterRemoval(Items.empty());
  if (OnRowsRemoved) OnRowsRemoved(Items.empty());
}

void TFileListViewModel::Clear() {
  if (Items.empty()) return;
  TIntArray all(Items.size());
  std::iota(all.begin(), all.end(), 0);
  RemoveRows(all);
}

void TFileListViewModel::SetFileLimit(int32_t limit) {
  FFileLimit = limit;
  if (limit <= 0 || static_cast<int32_t>(Items.size()) <= limit) return;
  TIntArray cut;
  for (int32_t i = limit; i < static_cast<int32_t>(Items.size()); ++i) cut.push_back(i);
  RemoveRows(cut);
}

void TFileListViewModel::AfterRemoval(bool emptied) {
  if (emptied) {
    AudioInfos.clear(); VideoInfos.clear(); ImageInfos.clear(); TextInfos.clear();
    DocumentInfos.clear(); AttributeInfos.clear(); VolumeInfos.clear(); FolderInfos.clear();
    CheckSumInfos.clear();
    FPaths.clear();
    ++FGeneration;
    if (AutoItemIDResetOnDeletion) NextItemID = 1;
  }
  ApplyFilter();
  RefreshList();
  if (OnDeletionDone) OnDeletionDone(this);
}

void TFileListViewModel::RefreshList() {
  if (Items.empty()) {
    AudioInfos.clear(); VideoInfos.clear(); ImageInfos.clear(); TextInfos.clear();
    DocumentInfos.clear(); AttributeInfos.clear(); VolumeInfos.clear(); FolderInfos.clear();
    CheckSumInfos.clear();
  }
  if (OnRefresh) OnRefresh();
}

// ---------------------------------------------------------------------------
// Cell texts

std::string TFileListViewModel::CellText(int32_t row, int32_t infoIndex, bool asSubItem) const {
  if (infoIndex < 0 || infoIndex >= static_cast<int32_t>(FColumnInfos.size())) return {};
  const auto& c = FColumnInfos[infoIndex];
  if (c.ColumnType == flvColCustomInt && row >= 0 && row < static_cast<int32_t>(Items.size())) {
    const auto& v = Items[row].CustomIntValues;
    if (c.ColumnID < 0 || c.ColumnID >= static_cast<int32_t>(v.size())) return {};
    const int64_t x = v[c.ColumnID];
    switch (c.FormatType) {
      case flvFormatShowOption:
        if (x >= 0 && x < static_cast<int64_t>(c.EditItems.size())) return c.EditItems[x];
        return std::to_string(x);
      case flvFormatSecToHMS: return SecondsToHMS(x, ":");
      case flvFormatSecToMSorHMS: return SecondsToHMSCompact(x, ":");
      case flvFormatBytesToBestUnit:
        return FormatFileSizeAs(x, sizeTypeBestUnit, FileSizeDecimalPlaces, true, true);
      default: return std::to_string(x);
    }
  }
  return CellTextOfType(row, c.ColumnType, c.ColumnID, asSubItem);
}

std::string TFileListViewModel::CellTextOfType(int32_t row, TFileListViewColumnType type, int32_t columnID,
                                               bool asSubItem) const {
  if (row < 0 || row >= static_cast<int32_t>(Items.size())) return {};
  const auto& it = Items[row];
  auto get = [](const auto& arr, int32_t i) -> decltype(&arr[0]) {
    return i >= 0 && i < static_cast<int32_t>(arr.size()) ? &arr[i] : nullptr;
  };
  const auto* au = get(AudioInfos, it.AudioInfoIndex);
  const auto* vi = get(VideoInfos, it.VideoInfoIndex);
  const auto* im = get(ImageInfos, it.ImageInfoIndex);
  const auto* tx = get(TextInfos, it.TextInfoIndex);
  const auto* doc = get(DocumentInfos, it.DocumentInfoIndex);
  const auto* at = get(AttributeInfos, it.AttributeInfoIndex);
  const auto* vo = get(VolumeInfos, it.VolumeInfoIndex);
  const auto* fo = get(FolderInfos, it.FolderInfoIndex);
  const auto* cs = get(CheckSumInfos, it.CheckSumInfoIndex);
  const std::string none = " ";
  auto n = [](int64_t v) { return std::to_string(v); };
  auto date = [&](double d) { return FormatDateTimePattern(DateFormat, d); };
  switch (type) {
    case flvColName: return it.FileName;
    case flvColExt: return it.Ext;
    case flvColType:
      return it.FileType >= 0 && it.FileType < static_cast<int32_t>(FileTypeNames.size()) ? FileTypeNames[it.FileType] : "";
    case flvColSize: return FormatFileSizeAs(it.Size, FileSizeType, FileSizeDecimalPlaces, FileSizeIncludeUnit, true);
    case flvColDate: return date(it.Date);
    case flvColPath: return it.FilePath;
    case flvColFolder: return GetPathFolderName(it.FilePath, FolderLevelShown);
    case flvColNumbering: return n(row + 1);
    case flvColFileCountDirect: return fo ? n(fo->FileCountDirect) : none;
    case flvColFolderCountDirect: return fo ? n(fo->FolderCountDirect) : none;
    case flvColFileCountAll: return fo ? n(fo->FileCountAll) : none;
    case flvColFolderCountAll: return fo ? n(fo->FolderCountAll) : none;
    case flvColFolderDeepness: return fo ? n(fo->Deepness) : none;
    case flvColPathLength: return n(it.PathLength);
    case flvColFolderLevel: return n(it.FolderLevel);
    case flvColVolumeName: return vo ? vo->VolumeName + (asSubItem ? " " : "") : none;
    case flvColDateModified: return at ? date(at->DateModified) : none;
    case flvColDateAccessed: return at ? date(at->DateAccessed) : none;
    case flvColDateAttrChanged: return at ? date(at->DateAttrChanged) : none;
    case flvColTextBOM: return tx ? (tx->BOM ? YesText : NoText) : "0";
    case flvColTextLineCount: return tx ? n(tx->Lines) : "0";
    case flvColTextCharCount: return tx ? n(tx->Chars) : "0";
    case flvColTextWordCount: return tx ? n(tx->Words) : "0";
    case flvColTextFirstChars: {
      if (!tx) return none;
      std::string s;
      for (char ch : tx->FirstChars) {
        const bool ws = ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
        if (ws) {
          if (!s.empty() && s.back() != ' ') s += ' ';
        } else {
          s += ch;
        }
      }
      return Trim(Utf8Head(Trim(s), TextFirstCharsCount));
    }
    case flvColImageWidth: return im ? n(im->Width) : none;
    case flvColImageHeight: return im ? n(im->Height) : none;
    case flvColImageImgCount: return im ? n(im->ImageCount) : none;
    case flvColImageAspectRatio: return im ? FormatAspectRatio(im->Width, im->Height, 0, false, ":") : none;
    case flvColImageColorDepth: return im ? n(im->ColorDepth) : none;
    case flvColImageColorSpace: return im ? im->ColorSpace : none;
    case flvColImageResHoriz: return im && im->ResolutionHorz ? n(im->ResolutionHorz) : none;
    case flvColImageResVert: return im && im->ResolutionVert ? n(im->ResolutionVert) : none;
    case flvColAudioArtist: return au ? au->Artist : none;
    case flvColAudioTitle: return au ? au->Title : none;
    case flvColAudioAlbum: return au ? au->Album : none;
    case flvColAudioTrack: return au ? au->Track : none;
    case flvColAudioDiscNumber: return au ? au->DiscNumber : none;
    case flvColAudioYear: return au ? au->Year : none;
    case flvColAudioGenre: return au ? au->Genre : none;
    case flvColAudioComment: return au ? au->Comment : none;
    case flvColAudioDuration: return au ? FormatTimeNamed("H:Mm:ss", au->Duration) : none;
    case flvColAudioSampleRate: return au ? n(au->SampleRate) + " Hz" : none;
    case flvColAudioBitRate: return au ? n(au->BitRate) + " kb/s" : none;
    case flvColAudioChannels: {
      if (!au) return none;
      static const char* names[] = {"Mono", "Stereo", "MultiChannel", "Unknown"};
      return names[std::clamp<int32_t>(au->Channels, 0, 3)];
    }
    case flvColVideoWidth: return vi ? n(vi->Width) : none;
    case flvColVideoHeight: return vi ? n(vi->Height) : none;
    case flvColVideoAspectRatio: return vi ? FormatAspectRatio(vi->Width, vi->Height, 0, false, ":") : none;
    case flvColVideoDuration: return vi ? FormatTimeNamed("H:Mm:ss", vi->Duration) : none;
    case flvColVideoBitrate: return vi ? n(vi->Bitrate) : none;
    case flvColDocumentAuthor: return doc ? doc->Author : none;
    case flvColDocumentTitle: return doc ? doc->Title : none;
    case flvColDocumentPageCount: return doc ? n(doc->PageCount) : none;
    case flvColAttributeHidden: return it.Hidden ? YesText : NoText;
    case flvColAttributeLink: return at ? (asSubItem && at->Link.empty() ? none : at->Link) : none;
    case flvColCheckSumMD5: case flvColCheckSumCRC32: case flvColCheckSumCRC32B: case flvColCheckSumSHA1:
    case flvColCheckSumSHA2_224: case flvColCheckSumSHA2_256: case flvColCheckSumSHA2_384:
    case flvColCheckSumSHA2_512:
      return cs ? cs->Sums[type - flvColCheckSumMD5] : (asSubItem ? "" : none);
    case flvColCombinedWidth: return im ? n(im->Width) : vi ? n(vi->Width) : none;
    case flvColCombinedHeight: return im ? n(im->Height) : vi ? n(vi->Height) : none;
    case flvColCombinedAspectRatio:
      return im ? FormatAspectRatio(im->Width, im->Height, 0, false, ":")
           : vi ? FormatAspectRatio(vi->Width, vi->Height, 0, false, ":") : none;
    case flvColCombinedDuration:
      return au ? FormatTimeNamed("H:Mm:ss", au->Duration) : vi ? FormatTimeNamed("H:Mm:ss", vi->Duration) : none;
    case flvColStatus:
      return it.Status >= 0 && it.Status < static_cast<int32_t>(StatusTexts.size()) ? StatusTexts[it.Status] : "?";
    case flvColCustomStr:
      // Out-of-range custom entries read as empty instead of past the array.
      return columnID >= 0 && columnID < static_cast<int32_t>(it.CustomStrValues.size())
                 ? it.CustomStrValues[columnID] : std::string();
    case flvColCustomInt:
      return columnID >= 0 && columnID < static_cast<int32_t>(it.CustomIntValues.size())
                 ? n(it.CustomIntValues[columnID]) : std::string();
    case flvColCustomDynamicContent: return "?";
    default: return {};
  }
}

// ---------------------------------------------------------------------------
// Filter

void TFileListViewModel::SetFilterOn(bool on) {
  if (on == FFilterOn) return;
  FFilterOn = on;
  if (on) ApplyFilter();
  else RefreshList();
}

bool TFileListViewModel::RowPassesFilters(int32_t row) const {
  for (const auto& f : Filters) {
    if (f.FilterKind != 0) return false;
    std::string v = CellTextOfType(row, f.ColumnType);
    std::string t = f.FilterText;
    if (f.IgnoreCase) {
      v = Lower(v);
      t = Lower(t);
    }
    bool ok = false;
    switch (f.MatchMode) {
      case 0: ok = v == t; break;
      case 1: ok = v.find(t) != std::string::npos; break;
      case 2: ok = v.rfind(t, 0) == 0; break;
      default: ok = false;
    }
    if (!ok) return false;
  }
  return true;
}

void TFileListViewModel::ApplyFilter() {
  FilteredIndices.clear();
  for (int32_t i = 0; i < static_cast<int32_t>(Items.size()); ++i)
    if (RowPassesFilters(i)) FilteredIndices.push_back(i);
  if (OnFilterChange) OnFilterChange(this, static_cast<int32_t>(Filters.size()));
  if (FFilterOn) RefreshList();
}

int32_t TFileListViewModel::ViewCount() const {
  return static_cast<int32_t>(FFilterOn ? FilteredIndices.size() : Items.size());
}

int32_t TFileListViewModel::RowAtPosition(int32_t position) const {
  if (position < 0 || position >= ViewCount()) return -1;
  return FFilterOn ? FilteredIndices[position] : position;
}

// ---------------------------------------------------------------------------
// Sort and rearrange

void TFileListViewModel::SortList(TFileListViewColumnType type, TSortingOrderType order, int32_t columnID) {
  if (Items.size() < 2 || type <= flvColNone || type >= flvColMax) return;
  enum { kText, kInt, kFloat } kind = kText;
  for (int32_t i = 0; i < static_cast<int32_t>(Items.size()); ++i) {
    auto& it = Items[i];
    it.SortKeyPos = i;
    auto get = [](const auto& arr, int32_t k) -> decltype(&arr[0]) {
      return k >= 0 && k < static_cast<int32_t>(arr.size()) ? &arr[k] : nullptr;
    };
    const auto* au = get(AudioInfos, it.AudioInfoIndex);
    const auto* vi = get(VideoInfos, it.VideoInfoIndex);
    const auto* im = get(ImageInfos, it.ImageInfoIndex);
    const auto* tx = get(TextInfos, it.TextInfoIndex);
    const auto* doc = get(DocumentInfos, it.DocumentInfoIndex);
    const auto* at = get(AttributeInfos, it.AttributeInfoIndex);
    const auto* fo = get(FolderInfos, it.FolderInfoIndex);
    auto I = [&](int64_t v) { kind = kInt; it.SortKeyInt = v; };
    auto F = [&](double v) { kind = kFloat; it.SortKeyFloat = v; };
    auto T = [&](std::string v) { kind = kText; it.SortKeyStr = std::move(v); };
    switch (type) {
      case flvColName: T(UTF8UpperCase(it.FileName)); break;
      case flvColExt: T(UTF8UpperCase(it.Ext)); break;
      case flvColPath: T(UTF8UpperCase(it.FilePath)); break;
      // Named categories first, "other" last.
      case flvColType: T(it.FileType == 13 ? "1" : "0" + CellTextOfType(i, flvColType)); break;
      case flvColSize: I(it.Size); break;
      case flvColDate: F(it.Date); break;
      case flvColFolder: T(UTF8UpperCase(CellTextOfType(i, flvColFolder))); break;
      case flvColNumbering: I(0); break;
      case flvColFileCountDirect: I(fo ? fo->FileCountDirect : 0); break;
      case flvColFolderCountDirect: I(fo ? fo->FolderCountDirect : 0); break;
      case flvColFileCountAll: I(fo ? fo->FileCountAll : 0); break;
      case flvColFolderCountAll: I(fo ? fo->FolderCountAll : 0); break;
      case flvColFolderDeepness: I(fo ? fo->Deepness : 0); break;
      case flvColPathLength: I(it.PathLength); break;
      case flvColFolderLevel: I(it.FolderLevel); break;
      case flvColDateModified: F(at ? at->DateModified : 0.0); break;
      case flvColDateAccessed: F(at ? at->DateAccessed : 0.0); break;
      case flvColDateAttrChanged: F(at ? at->DateAttrChanged : 0.0); break;
      case flvColTextEncoding: I(tx ? static_cast<int64_t>(tx->Encoding) : -1); break;
      case flvColTextBOM: I(tx ? (tx->BOM ? 1 : 0) : -1); break;
      case flvColTextEncodingWithBOM: I(tx ? static_cast<int64_t>(tx->Encoding) * 10 + (tx->BOM ? 1 : 0) : -1); break;
      case flvColTextLineBreakType: I(tx ? static_cast<int64_t>(tx->LineBreak) : -1); break;
      case flvColTextLineCount: I(tx ? tx->Lines : -1); break;
      case flvColTextCharCount: I(tx ? tx->Chars : -1); break;
      case flvColTextWordCount: I(tx ? tx->Words : -1); break;
      case flvColTextFirstChars: T(tx ? CellTextOfType(i, type) : std::string()); break;
      case flvColImageWidth: I(im ? im->Width : -1); break;
      case flvColImageHeight: I(im ? im->Height : -1); break;
      case flvColImageColorDepth: I(im ? im->ColorDepth : -1); break;
      case flvColImageResHoriz: I(im ? im->ResolutionHorz : -1); break;
      case flvColImageResVert: I(im ? im->ResolutionVert : -1); break;
      case flvColImageImgCount: I(im ? im->ImageCount : -1); break;
      case flvColImageAspectRatio: F(im ? im->AspectRatio : 0.0); break;
      case flvColAudioDuration: F(au ? au->Duration : 0.0); break;
      case flvColAudioSampleRate: I(au ? au->SampleRate : 0); break;
      case flvColAudioBitRate: I(au ? au->BitRate : 0); break;
      case flvColAudioChannels: I(au ? au->Channels : -1); break;
      case flvColVideoWidth: I(vi ? vi->Width : -1); break;
      case flvColVideoHeight: I(vi ? vi->Height : -1); break;
      case flvColVideoAspectRatio: F(vi ? vi->AspectRatio : 0.0); break;
      case flvColVideoDuration: F(vi ? vi->Duration : 0.0); break;
      case flvColVideoFPS: F(vi ? vi->FramesPerSecond : 0.0); break;
      case flvColVideoBitrate: I(vi ? vi->Bitrate : 0); break;
      case flvColDocumentPageCount: I(doc ? doc->PageCount : -1); break;
      case flvColAttributeHidden: I(it.Hidden ? 1 : 0); break;
      case flvColCombinedWidth: I(im ? im->Width : vi ? vi->Width : -1); break;
      case flvColCombinedHeight: I(im ? im->Height : vi ? vi->Height : -1); break;
      case flvColCombinedAspectRatio: F(im ? im->AspectRatio : vi ? vi->AspectRatio : 0.0); break;
      case flvColCombinedDuration: F(au ? au->Duration : vi ? vi->Duration : 0.0); break;
      case flvColStatus: I(it.Status); break;
      case flvColCustomStr:
        T(columnID >= 0 && columnID < static_cast<int32_t>(it.CustomStrValues.size())
              ? UTF8UpperCase(it.CustomStrValues[columnID]) : std::string());
        break;
      case flvColCustomInt:
        I(columnID >= 0 && columnID < static_cast<int32_t>(it.CustomIntValues.size()) ? it.CustomIntValues[columnID] : 0);
        break;
      case flvColCustomDynamicContent: T("?"); break;
      default: {
        // Texts of the information records, as stored (volume, audio
        // texts, document texts, colour space, link, check sums).
        const std::string v = CellTextOfType(i, type, columnID);
        T(v == " " ? std::string() : v);
      }
    }
  }
  auto less = [&](const TFileListViewItem& a, const TFileListViewItem& b) {
    if (kind == kInt) return a.SortKeyInt < b.SortKeyInt;
    if (kind == kFloat) return a.SortKeyFloat < b.SortKeyFloat;
    return a.SortKeyStr < b.SortKeyStr;
  };
  // Descending orders by reversed comparison; equal keys keep their former
  // order with SortStable in both directions.
  auto cmp = [&](const TFileListViewItem& a, const TFileListViewItem& b) {
    return order == soAscending ? less(a, b) : less(b, a);
  };
  if (SortStable) std::stable_sort(Items.begin(), Items.end(), cmp);
  else std::sort(Items.begin(), Items.end(), cmp);
  RecentlyAdded.clear();
  ApplyFilter();
  RefreshList();
  if (OnSortingDone) OnSortingDone(this);
}

bool TFileListViewModel::MoveRows(const TIntArray& rows, int32_t target) {
  const int32_t count = static_cast<int32_t>(Items.size());
  if (rows.empty()) return false;
  std::vector<bool> moving(count, false);
  for (int32_t r : rows) {
    if (r < 0 || r >= count) return false;
    moving[r] = true;
  }
  const bool toEnd = target < 0 || target >= count;
  // Dropping onto one of the dragged rows moves nothing.
  if (!toEnd && moving[target]) return false;
  TFileListViewItems moved, rest;
  int32_t targetInRest = 0, before = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (i == target) targetInRest = static_cast<int32_t>(rest.size());
    if (moving[i] && !toEnd && i < target) ++before;
    (moving[i] ? moved : rest).push_back(std::move(Items[i]));
  }
  // Rows dragged downwards land after the target, upwards before it.
  int32_t insertAt = toEnd ? static_cast<int32_t>(rest.size()) : targetInRest + (before > 0 ? 1 : 0);
  insertAt = std::clamp<int32_t>(insertAt, 0, static_cast<int32_t>(rest.size()));
  rest.insert(rest.begin() + insertAt, std::make_move_iterator(moved.begin()), std::make_move_iterator(moved.end()));
  Items = std::move(rest);
  RecentlyAdded.clear();
  ApplyFilter();
  RefreshList();
  if (OnRearrangingDone) OnRearrangingDone(this);
  return true;
}

// ---------------------------------------------------------------------------
// Keys, list file and column settings

namespace {
const std::pair<TFileListViewColumnType, const char*> kColumnKeys[] = {
    {flvColNone, "none"},
    {flvColName, "name"},
    {flvColExt, "ext"},
    {flvColType, "type"},
    {flvColSize, "size"},
    {flvColDate, "date"},
    {flvColPath, "path"},
    {flvColFolder, "folder"},
    {flvColNumbering, "numbering"},
    {flvColFileCountDirect, "filecount_direct"},
    {flvColFolderCountDirect, "foldercount_direct"},
    {flvColFileCountAll, "filecount_all"},
    {flvColFolderCountAll, "foldercount_all"},
    {flvColPathLength, "path_length"},
    {flvColFolderLevel, "folder_level"},
    {flvColFolderDeepness, "folder_deepness"},
    {flvColVolumeName, "volume_name"},
    {flvColDateModified, "date_modified"},
    {flvColDateAccessed, "date_accessed"},
    {flvColDateAttrChanged, "date_attrchanged"},
    {flvColTextEncoding, "text_encoding"},
    {flvColTextBOM, "text_bom"},
    {flvColTextEncodingWithBOM, "text_encodingwithbom"},
    {flvColTextLineBreakType, "text_linebreaktype"},
    {flvColTextLineCount, "text_linecount"},
    {flvColTextCharCount, "text_charcount"},
    {flvColTextWordCount, "text_wordcount"},
    {flvColTextFirstChars, "text_firstchars"},
    {flvColImageWidth, "image_width"},
    {flvColImageHeight, "image_height"},
    {flvColImageAspectRatio, "image_aspectratio"},
    {flvColImageColorDepth, "image_colordepth"},
    {flvColImageColorSpace, "image_colorspace"},
    {flvColImageResHoriz, "image_reshoriz"},
    {flvColImageResVert, "image_resvert"},
    {flvColImageImgCount, "image_imgcount"},
    {flvColAudioArtist, "audio_artist"},
    {flvColAudioTitle, "audio_title"},
    {flvColAudioAlbum, "audio_album"},
    {flvColAudioTrack, "audio_track"},
    {flvColAudioDiscNumber, "audio_discnumber"},
    {flvColAudioDuration, "audio_duration"},
    {flvColAudioYear, "audio_year"},
    {flvColAudioGenre, "audio_genre"},
    {flvColAudioComment, "audio_comment"},
    {flvColAudioSampleRate, "audio_samplerate"},
    {flvColAudioBitRate, "audio_bitrate"},
    {flvColAudioChannels, "audio_channels"},
    {flvColVideoWidth, "video_width"},
    {flvColVideoHeight, "video_height"},
    {flvColVideoAspectRatio, "video_aspectratio"},
    {flvColVideoDuration, "video_duration"},
    {flvColVideoFPS, "video_fps"},
    {flvColVideoBitrate, "video_bitrate"},
    {flvColDocumentAuthor, "document_author"},
    {flvColDocumentTitle, "document_title"},
    {flvColDocumentPageCount, "document_pagecount"},
    {flvColAttributeHidden, "attribute_hidden"},
    {flvColAttributeLink, "attribute_link"},
    {flvColCheckSumMD5, "checksum_md5"},
    {flvColCheckSumCRC32, "checksum_crc32"},
    {flvColCheckSumCRC32B, "checksum_crc32b"},
    {flvColCheckSumSHA1, "checksum_sha1"},
    {flvColCheckSumSHA2_224, "checksum_sha224"},
    {flvColCheckSumSHA2_256, "checksum_sha256"},
    {flvColCheckSumSHA2_384, "checksum_sha384"},
    {flvColCheckSumSHA2_512, "checksum_sha512"},
    {flvColCombinedWidth, "combined_width"},
    {flvColCombinedHeight, "combined_height"},
    {flvColCombinedAspectRatio, "combined_aspectratio"},
    {flvColCombinedDuration, "combined_duration"},
    {flvColStatus, "status"},
};

// A whole, non-empty decimal integer text (sign allowed).
bool ParseInt(const std::string& text, int32_t& value) {
  if (text.empty()) return false;
  size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
  if (i == text.size()) return false;
  int64_t v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
    if (v > INT32_MAX) return false;
  }
  value = static_cast<int32_t>(text[0] == '-' ? -v : v);
  return true;
}

TStrArray SplitAt(const std::string& text, char sep) {
  TStrArray out;
  size_t start = 0;
  for (;;) {
    const size_t p = text.find(sep, start);
    out.push_back(text.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) return out;
    start = p + 1;
  }
}
}  // namespace

std::string ColumnTypeToKey(TFileListViewColumnType type, int32_t columnID) {
  switch (type) {
    case flvColCustomStr: return "str" + std::to_string(columnID);
    case flvColCustomInt: return "int" + std::to_string(columnID);
    case flvColCustomDynamicContent: return "dyn" + std::to_string(columnID);
    default:
      for (const auto& [t, k] : kColumnKeys)
        if (t == type) return k;
      return "unknown";
  }
}

bool KeyToColumnType(const std::string& key, TFileListViewColumnType& type, int32_t& columnID) {
  columnID = 0;
  for (const auto& [t, k] : kColumnKeys)
    if (key == k) {
      type = t;
      return true;
    }
  type = flvColNone;
  int32_t id = 0;
  if (key.size() <= 3 || !ParseInt(key.substr(3), id)) return false;
  const std::string prefix = key.substr(0, 3);
  if (prefix == "str") type = flvColCustomStr;
  else if (prefix == "int") type = flvColCustomInt;
  else if (prefix == "dyn") type = flvColCustomDynamicContent;
  else return false;
  columnID = id;
  return true;
}

bool TFileListViewModel::SaveFileListToFile(const std::string& fileName) const {
  std::string text;
  for (const auto& it : Items) text += it.FilePath + "\n";
  // A missing folder is made, as for every other saved file.
  const auto parent = std::filesystem::path(fileName).parent_path();
  std::error_code ec;
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  return WriteFileAtomic(fileName, text);
}

std::string TFileListViewModel::ColumnsSettingValue() {
  for (auto& c : FColumnInfos) c.Visible = false;
  for (int32_t i : VisibleColumns) FColumnInfos[i].Visible = true;
  std::string out;
  for (int32_t i : ColumnOrder) {
    if (i < 0 || i >= static_cast<int32_t>(FColumnInfos.size())) continue;
    if (!out.empty()) out += '|';
    out += ColumnTypeToKey(FColumnInfos[i].ColumnType, FColumnInfos[i].ColumnID) + "=" +
           (FColumnInfos[i].Visible ? "1" : "0");
  }
  return out;
}

std::string TFileListViewModel::ColumnWidthsSettingValue() const {
  std::string out;
  for (const auto& c : FColumnInfos) {
    if (c.Width == c.DefaultWidth) continue;
    if (!out.empty()) out += '|';
    out += ColumnTypeToKey(c.ColumnType, c.ColumnID) + "=" + std::to_string(c.Width);
  }
  return out;
}

bool TFileListViewModel::LoadColumnsSettingValue(const std::string& value) {
  if (value.empty()) return false;
  ColumnOrder.clear();
  for (const auto& entry : SplitAt(value, '|')) {
    const size_t eq = entry.find('=');
    if (eq == std::string::npos) continue;
    int32_t v = 0, id = 0;
    TFileListViewColumnType type;
    if (!ParseInt(entry.substr(eq + 1), v) || !KeyToColumnType(entry.substr(0, eq), type, id)) continue;
    const int32_t i = FindColumnInfo(type, id, false);
    if (i < 0 || !FColumnInfos[i].Available) continue;
    if (std::find(ColumnOrder.begin(), ColumnOrder.end(), i) != ColumnOrder.end()) continue;
    ColumnOrder.push_back(i);
    FColumnInfos[i].Visible = v == 1;
  }
  for (int32_t i = 0; i < static_cast<int32_t>(FColumnInfos.size()); ++i)
    if (FColumnInfos[i].Available && std::find(ColumnOrder.begin(), ColumnOrder.end(), i) == ColumnOrder.end())
      ColumnOrder.push_back(i);
  VisibleColumns.clear();
  for (int32_t k = 0; k < static_cast<int32_t>(ColumnOrder.size()); ++k) {
    auto& c = FColumnInfos[ColumnOrder[k]];
    c.Position = k;
    if (c.Visible) VisibleColumns.push_back(ColumnOrder[k]);
  }
  if (OnRefresh) OnRefresh();
  return true;
}

bool TFileListViewModel::LoadColumnWidthsSettingValue(const std::string& value, int32_t pixelsPerInch) {
  if (value.empty()) return false;
  const double scale = pixelsPerInch == 0 || pixelsPerInch == 96 ? 1.0 : pixelsPerInch / 96.0;
  bool any = false;
  for (const auto& entry : SplitAt(value, '|')) {
    const size_t eq = entry.find('=');
    if (eq == std::string::npos) continue;
    int32_t v = 0, id = 0;
    TFileListViewColumnType type;
    if (!ParseInt(entry.substr(eq + 1), v) || !KeyToColumnType(entry.substr(0, eq), type, id)) continue;
    const int32_t i = FindColumnInfo(type, id, false);
    if (i < 0) continue;
    FColumnInfos[i].Width = static_cast<int32_t>(std::nearbyint(v / scale));
    any = true;
  }
  if (any && OnRefresh) OnRefresh();
  return any;
}
