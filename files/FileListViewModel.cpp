/*
 * Holds the rows of a file list and carries out the operations on them: adding, searching,
 * importing, filtering, sorting, moving and removing, plus cell texts and settings. A single path
 * comes in through AddPath, a searched one through SearchInto, and both meet in AdmitRow;
 * FinishAdding ends the batch and starts the readers. FilteredIndices, RecentlyAdded and the path
 * index refer to Items and have to follow when rows move or go. VisibleColumns and ColumnOrder
 * name columns by their index in FColumnInfos. Sorting, moving and filtering prepare their result
 * first, so a lack of memory leaves the rows as they were.
 */
#include "files/FileListViewModel.h"

#include <dirent.h>
#include <glib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cctype>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <numeric>

#include "core/QelBasicDates.h"
#include "core/QelRegExpr.h"
#include "core/QelTextFiles.h"
#include "fileinfo/attributes/QelAttributeInfo.h"
#include "files/FileListRoom.h"
#include "files/FileListViewSortKeys.h"
#include "files/QelFileExtensions.h"
#include "files/QelFileFinderObjects.h"
#include "files/QelFolderWalk.h"
#include "framework/QelDocINI.h"
#include "framework/ScreenScaleModel.h"

namespace {

using C = TFileListViewColumnType;
constexpr auto L = taLeftJustify;
constexpr auto R = taRightJustify;

// The constructor registers the columns in this order, so a line's place here becomes the column's
// index and decides between columns of equal position. The widths are meant for 96 pixels per inch
// and are scaled by AddColumnInfo. Captions such as "Title" and "Duration" occur more than once,
// so a column is told apart by its type, not by its caption.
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

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Counts the bytes that begin a character and passes over continuation bytes: "äb" has three bytes
// and the length 2. Text that is not valid UTF-8 is counted the same way and does not fail.
int32_t Utf8Length(const std::string& s) {
  int32_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Cuts after whole characters. The loop stops at the first byte of the character after the last
// one wanted, so Utf8Head("äb", 1) gives both bytes of "ä". A text that is shorter comes back
// complete.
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

// Takes off spaces alone; tabs and line breaks stay. A text of nothing but spaces becomes empty.
std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Days with the time of day as fraction, in local time. The offset is the one in force at that
// moment, so a summer date keeps its summer time when shown in winter. The Unix epoch in UTC is
// day 25569.0, and six hours later is 25569.25.
double UnixToDateTime(int64_t secs) {
  struct tm lt {};
  const time_t t = static_cast<time_t>(secs);
  localtime_r(&t, &lt);
  return 25569.0 + static_cast<double>(secs + lt.tm_gmtoff) / 86400.0;
}

std::string LineBreakKeyUpper(uint32_t id) {
  switch (id) {
    case 1: return "AUTO";
    case 2: return "KEEP";
    case 3: return "SYSTEM";
    case 4: return "BINARY";
    case 7: return "NOCHAR";
    case 9: return "TAB";
    case 10: return "LF";
    case 11: return "VT";
    case 12: return "FF";
    case 13: return "CR";
    case 21: return "NL";
    case 85: return "NEL";
    case 1310: return "CRLF";
    case 2028: return "LS";
    case 2029: return "PS";
    default: return "UNKNOWN";
  }
}

// Up to two decimals, no trailing zeros and no zero before the point
// ("25", "29.97", ".5"; nothing for 0).
std::string FormatHashDotHash(double v) {
  // Rounding to whole hundredths first keeps floating point noise out of the text: 29.999 becomes
  // 3000 hundredths and so "30". A tiny negative value rounds to 0 and gives an empty text, not a
  // lone minus sign.
  const int64_t hundredths = std::llround(std::fabs(v) * 100.0);
  if (hundredths == 0) return {};
  std::string out = v < 0 ? "-" : "";
  if (hundredths / 100 != 0) out += std::to_string(hundredths / 100);
  int64_t frac = hundredths % 100;
  if (frac != 0) {
    std::string f = {static_cast<char>('0' + frac / 10), static_cast<char>('0' + frac % 10)};
    if (f.back() == '0') f.pop_back();
    out += "." + f;
  }
  return out;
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

// Registers the catalogue's columns, shows four of them and creates the two filter objects.
// ResetSettings comes last because it resets those filters and walks the registered columns.
TFileListViewModel::TFileListViewModel() {
  // A row's Status is an index into this array, so the order is fixed; a status outside it is
  // shown as "?".
  StatusTexts = {"New", "Changed", "Not Changed", "", "Error", "Error - File not found",
                 "Error - Invalid Filename", "Error - File already exists", "Error - Loading Failed",
                 "Error - Processing Failed", "Error - Saving Failed"};
  // A row's FileType is an index into this array. Other code here relies on the ends of it:
  // folders are given 0, and 13 is the category sorted behind the others.
  FileTypeNames = {"Folder", "Text", "Image", "Audio", "Video", "Document", "Spreadsheet",
                   "Website", "Font", "Executable", "Archive", "Playlist", "Source Code", "Other"};
  // The columns start as not available and not visible. The ones shown just below are therefore
  // shown by the program while not being available for arranging, a case that
  // ApplyColumnArrangement has to keep alive.
  for (const auto& c : kCatalogue)
    AddColumnInfo(c.ColumnType, 0, c.Caption, c.Width, 0, c.Alignment, flvEditNone, flvFormatDefault, {},
                  false, false);
  SetVisibleColumns({flvColName, flvColDate, flvColSize, flvColPath});
  FileExtensionFilter = std::make_unique<TFileExtensionFilterObj>("", "", "");
  FileNameFilter = std::make_unique<TFileNameFilterObj>("", false, true);
  FileTypeOfExtension = [](const std::string& ext) { return FileCategoryOfExtension(ext); };
  // A program that runs from /usr/bin/ would offer the system's folder for searches, so the home
  // folder takes its place, or nothing when HOME is not set.
  InitialDirSearch = GetAppDir();
  if (InitialDirSearch.find("/usr/bin/") != std::string::npos) {
    const char* home = std::getenv("HOME");
    InitialDirSearch = home ? home : "";
  }
  ResetSettings();
}

TFileListViewModel::~TFileListViewModel() = default;

// ---------------------------------------------------------------------------
// Columns

int32_t TFileListViewModel::FindColumnInfo(TFileListViewColumnType type, int32_t columnID, bool create) {
  // Type and ID together identify a column. The result is its index in FColumnInfos, where new
  // columns are added at the end, so indices held in VisibleColumns and ColumnOrder stay right
  // when a column is created.
  for (size_t i = 0; i < FColumnInfos.size(); ++i)
    if (FColumnInfos[i].ColumnType == type && FColumnInfos[i].ColumnID == columnID)
      return static_cast<int32_t>(i);
  if (!create) return -1;
  TFileListViewColumnInfo info;
  info.ColumnType = type;
  info.ColumnID = columnID;
  // A new column takes the last place in the arrangement.
  info.Position = static_cast<int32_t>(FColumnInfos.size());
  FColumnInfos.push_back(info);
  return static_cast<int32_t>(FColumnInfos.size() - 1);
}

// Reaches the column with ID 0 of the type. An unregistered type is ignored and not created.
void TFileListViewModel::SetColumnCaption(TFileListViewColumnType type, const std::string& caption) {
  const int32_t i = FindColumnInfo(type, 0, false);
  if (i < 0) return;
  FColumnInfos[i].Caption = caption;
  if (OnRefresh) OnRefresh();
}

// Here the width is given for 96 pixels per inch and scaled to the current resolution, whereas
// SetColumnInfo takes its width as it is. A column of the same type and ID that exists already is
// overwritten and keeps its index.
int32_t TFileListViewModel::AddColumnInfo(TFileListViewColumnType type, int32_t columnID,
                                          const std::string& caption, int32_t width, int32_t fetchID,
                                          TFileListViewAlignment alignment, TFileListViewEditType editType,
                                          TFileListViewFormatType formatType, const TStrArray& editItems,
                                          bool available, bool visible) {
  const int32_t i = FindColumnInfo(type, columnID, true);
  SetColumnInfo(i, caption, ScaleFrom96At(width, FPixelsPerInch), fetchID, alignment, editType, formatType, editItems,
                available, visible);
  return i;
}

// Raises the width together with its default, so the wider column does not count as changed by the
// user. A column whose width already differs from its default is left alone, and a width is not
// made smaller here. True means that something changed.
bool TFileListViewModel::WidenDesignedWidth(int32_t AIndex, int32_t AWidth) {
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(FColumnInfos.size())) return false;
  auto& c = FColumnInfos[static_cast<size_t>(AIndex)];
  if (c.Width != c.DefaultWidth || c.Width >= AWidth) return false;
  c.DefaultWidth = c.Width = AWidth;
  return true;
}

// Both widths go back to 96 pixels per inch and from there to the new resolution. Converting them
// together keeps a width the user changed different from its default, as far as rounding allows,
// and the saved widths depend on that difference.
void TFileListViewModel::SetPixelsPerInch(double APPI) {
  if (APPI <= 0 || APPI == FPixelsPerInch) return;
  for (auto& c : FColumnInfos) {
    c.DefaultWidth = ScaleFrom96At(UnscaleTo96At(c.DefaultWidth, FPixelsPerInch), APPI);
    c.Width = ScaleFrom96At(UnscaleTo96At(c.Width, FPixelsPerInch), APPI);
  }
  FPixelsPerInch = APPI;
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
  // Compared before the new value is stored, as both steps below act on the change alone: setting
  // the same availability again neither rebuilds the order nor shows the column once more.
  const bool availabilityChanged = c.Available != available;
  c.Available = available;
  c.EditItems = editItems;
  // The column keeps its place whether available or not; the order of the
  // available ones follows once the list has an arrangement.
  if (availabilityChanged && FProgramColumnsKept) UpdateColumnOrder();
  // LoadColumnsSettingValue leaves this mark when the saved value shows a column that is not
  // available yet. It is used up here, so hiding the column later is not undone the next time it
  // becomes available.
  if (availabilityChanged && available && c.ShowWhenAvailable) {
    c.ShowWhenAvailable = false;
    c.Visible = true;
    if (std::find(VisibleColumns.begin(), VisibleColumns.end(), index) == VisibleColumns.end()) {
      // After the shown column before its place, or first.
      auto at = VisibleColumns.begin();
      // Walks the arrangement up to the column's own place and remembers the last shown column on
      // the way. With the places A, B, C, D and A and D shown, C goes in directly after A.
      for (int32_t i : ArrangedColumns()) {
        if (i == index) break;
        const auto shown = std::find(VisibleColumns.begin(), VisibleColumns.end(), i);
        if (shown != VisibleColumns.end()) at = shown + 1;
      }
      VisibleColumns.insert(at, index);
      if (FProgramColumnsKept) UpdateColumnOrder();
      if (OnRefresh) OnRefresh();
    }
  }
  return true;
}

// Types not registered yet are created on the way, and flvColNone is passed over. The order of the
// arguments becomes the order shown.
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
  // Both results are set before the check, so a caller that ignores a false return still reads "no
  // column".
  type = flvColNone;
  columnID = 0;
  if (position < 0 || position >= static_cast<int32_t>(VisibleColumns.size())) return false;
  const auto& c = FColumnInfos[VisibleColumns[position]];
  type = c.ColumnType;
  columnID = c.ColumnID;
  return true;
}

namespace {
// The default arrangement: the available columns by default position, equal
// ones in registration order. Default positions only order the columns, so
// one made unavailable since pushes no other out.
TFileListViewColumnVisInfoArray DefaultArrangement(const TFileListViewColumnInfos& infos) {
  TIntArray avail;
  for (size_t i = 0; i < infos.size(); ++i)
    if (infos[i].Available) avail.push_back(static_cast<int32_t>(i));
  std::stable_sort(avail.begin(), avail.end(),
                   [&](int32_t a, int32_t b) { return infos[a].DefaultPosition < infos[b].DefaultPosition; });
  TFileListViewColumnVisInfoArray out;
  for (int32_t i : avail) out.push_back({i, infos[i].DefaultVisible});
  return out;
}
}  // namespace

TIntArray TFileListViewModel::ArrangedColumns() const {
  // The places of the shown available columns are filled in the order
  // shown, so that the arrangement handed back unchanged changes neither the
  // view nor the saved order; every other column keeps its place.
  const int32_t n = static_cast<int32_t>(FColumnInfos.size());
  // Gathers the shown available columns in display order, without duplicates and without indices
  // outside the array. The flags and the list match one to one, which the filling below relies on.
  std::vector<bool> shown(FColumnInfos.size(), false);
  TIntArray display;
  for (int32_t i : VisibleColumns)
    if (i >= 0 && i < n && !shown[i] && FColumnInfos[i].Available) {
      shown[i] = true;
      display.push_back(i);
    }
  // Every column by place, equal places in registration order.
  TIntArray order(FColumnInfos.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](int32_t a, int32_t b) { return FColumnInfos[a].Position < FColumnInfos[b].Position; });
  // Walks the places and hands out the shown columns in display order. With the places A, B, C, D
  // and the display D, B, the second and fourth places are taken by D and B, which gives A, D, C,
  // B. The next index cannot run over, because there are as many flagged places as entries in the
  // display list.
  size_t next = 0;
  for (int32_t& i : order)
    if (shown[i]) i = display[next++];
  return order;
}

// ColumnOrder is derived from Position, VisibleColumns and availability. It has to be made again
// after a change to one of them once the list has an arrangement.
void TFileListViewModel::UpdateColumnOrder() {
  ColumnOrder.clear();
  for (int32_t i : ArrangedColumns())
    if (FColumnInfos[i].Available) ColumnOrder.push_back(i);
}

// Until the first arrangement is applied there are no kept defaults, and what the program shows at
// the moment is the default.
TFileListViewColumnVisInfoArray TFileListViewModel::GetDefaultColumnArrangement() const {
  return FProgramColumnsKept ? DefaultArrangement(FColumnInfos) : ProgramColumnArrangement();
}

TFileListViewColumnVisInfoArray TFileListViewModel::GetColumnArrangement() const {
  // The form a column dialog can show and hand back: the available columns in their order, with a
  // flag for being shown. Given back unchanged to ApplyColumnArrangement, it changes neither view
  // nor order.
  const int32_t n = static_cast<int32_t>(FColumnInfos.size());
  std::vector<bool> shown(FColumnInfos.size(), false);
  for (int32_t i : VisibleColumns)
    if (i >= 0 && i < n) shown[i] = true;
  TFileListViewColumnVisInfoArray out;
  for (int32_t i : ArrangedColumns())
    if (FColumnInfos[i].Available) out.push_back({i, shown[i]});
  return out;
}

TFileListViewColumnVisInfoArray TFileListViewModel::ProgramColumnArrangement() const {
  // What the list shows, in its order, then the other available columns:
  // in the order last arranged, then in registration order.
  const int32_t n = static_cast<int32_t>(FColumnInfos.size());
  std::vector<bool> placed(FColumnInfos.size(), false);
  TFileListViewColumnVisInfoArray out;
  // The first call for a column wins. The three loops may therefore name the same column again,
  // and the shown ones keep their flag because they come first.
  auto place = [&](int32_t i, bool visible) {
    if (i < 0 || i >= n || placed[i] || !FColumnInfos[i].Available) return;
    placed[i] = true;
    out.push_back({i, visible});
  };
  for (int32_t i : VisibleColumns) place(i, true);
  for (int32_t i : ColumnOrder) place(i, false);
  for (int32_t i = 0; i < n; ++i) place(i, false);
  return out;
}

// Freezes what the program set up as the default, once, before the user's first arrangement
// changes it. Later calls do nothing, otherwise resetting would bring back the user's arrangement
// instead of the program's.
void TFileListViewModel::KeepProgramColumns() {
  if (FProgramColumnsKept) return;
  FProgramColumnsKept = true;
  const TFileListViewColumnVisInfoArray program = ProgramColumnArrangement();
  // Columns made available later come after these, hidden unless their
  // info says otherwise.
  for (auto& c : FColumnInfos) {
    c.DefaultPosition = static_cast<int32_t>(program.size());
    if (c.Available) c.DefaultVisible = false;
  }
  // Overwrites the values just given, for the columns that are available now: their position
  // counts up from 0, while the others share the position after the last of them.
  for (size_t k = 0; k < program.size(); ++k) {
    auto& c = FColumnInfos[program[k].InfoIndex];
    c.DefaultPosition = static_cast<int32_t>(k);
    c.DefaultVisible = program[k].Visible;
  }
}

// Makes an arrangement chosen by the user or read from the settings the current one. Three things
// change together: the places of the columns, the ones shown, and the order derived from both.
// Columns the arrangement leaves out keep their place but, when available, are hidden.
void TFileListViewModel::ApplyColumnArrangement(const TFileListViewColumnVisInfoArray& arrangement) {
  KeepProgramColumns();
  const int32_t n = static_cast<int32_t>(FColumnInfos.size());
  // The arrangement proper: available columns, each once.
  std::vector<int32_t> slot(FColumnInfos.size(), -1);
  // Entries that name a column twice, an unavailable one or none at all are dropped, so the
  // arrangement may come from old settings without being checked first.
  TIntArray named, shown;
  for (const auto& e : arrangement) {
    const int32_t i = e.InfoIndex;
    if (i < 0 || i >= n || !FColumnInfos[i].Available || slot[i] >= 0) continue;
    slot[i] = static_cast<int32_t>(named.size());
    named.push_back(i);
    if (e.Visible) shown.push_back(i);
  }
  // Every other column, available or not, keeps its place after the named
  // column it followed: one that is available again comes back there.
  auto interleave = [](const TIntArray& AOwn, const std::vector<TIntArray>& AAfter) {
    // AAfter holds one list more than AOwn has entries: list 0 goes in front, and list k + 1
    // follows own entry k.
    TIntArray out = AAfter[0];
    for (size_t k = 0; k < AOwn.size(); ++k) {
      out.push_back(AOwn[k]);
      out.insert(out.end(), AAfter[k + 1].begin(), AAfter[k + 1].end());
    }
    return out;
  };
  std::vector<TIntArray> after(named.size() + 1);
  size_t anchor = 0;
  // Has to run before the places and VisibleColumns change, as ArrangedColumns reads both. Take
  // the places A, C, B with C not available and the new arrangement B, A: C followed A, so it goes
  // behind A again and the result is B, A, C.
  for (int32_t i : ArrangedColumns()) {
    if (slot[i] >= 0) anchor = static_cast<size_t>(slot[i]) + 1;
    else after[anchor].push_back(i);
  }
  const TIntArray placed = interleave(named, after);
  for (size_t p = 0; p < placed.size(); ++p) FColumnInfos[placed[p]].Position = static_cast<int32_t>(p);
  // A shown column that is not available is the program's: it stays shown,
  // after the shown column it followed (or first, when none of those is
  // shown any more).
  std::vector<int32_t> shownSlot(FColumnInfos.size(), -1);
  // The same anchoring as above, now for the shown columns. VisibleColumns still holds the former
  // view at this point.
  for (size_t k = 0; k < shown.size(); ++k) shownSlot[shown[k]] = static_cast<int32_t>(k);
  std::vector<TIntArray> kept(shown.size() + 1);
  std::vector<bool> seen(FColumnInfos.size(), false);
  anchor = 0;
  for (int32_t i : VisibleColumns) {
    if (i < 0 || i >= n || seen[i]) continue;
    seen[i] = true;
    if (!FColumnInfos[i].Available) kept[anchor].push_back(i);
    else if (shownSlot[i] >= 0) anchor = static_cast<size_t>(shownSlot[i]) + 1;
  }
  VisibleColumns = interleave(shown, kept);
  // Only now do places and shown columns both have their new values, and the order is made from
  // the two.
  UpdateColumnOrder();
  // Arranged marks a column as one the user has had in an arrangement. ColumnsSettingValue goes on
  // saving it by that mark when it is not available later.
  for (auto& c : FColumnInfos)
    if (c.Available) {
      c.Visible = false;
      c.Arranged = true;
    }
  for (int32_t i : shown) FColumnInfos[i].Visible = true;
  if (OnRefresh) OnRefresh();
}

// Shrinks or stretches the visible columns in proportion so that they fit the width less 25. With
// widths 400 and 200 and a client width of 325 the factor is 600 / 300 = 2, which gives 200 and
// 100. Rounding down keeps the sum from passing the space. An empty result means the widths should
// stay as they are.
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
  // An empty export extension switches the recognition off, so that files without an extension are
  // not taken for lists.
  return AllowFileListImport && !FileListExportExt.empty() && HasFileExt(path, FileListExportExt);
}

// Adds one path and brings the view up to date, but leaves the batch open: the sort and the
// readers wait for FinishAdding. Rows are compared by number because a list file or a folder may
// add many while the result describes the path alone.
TFileListAddResult TFileListViewModel::AddFile(const std::string& path) {
  const size_t before = Items.size();
  const auto r = AddPath(path, false);
  CountPendingFolders();
  if (Items.size() != before) RefreshList();
  return r;
}

TFileListAddResult TFileListViewModel::AddFile(const std::string& path, bool finish) {
  const auto r = AddFile(path);
  if (finish) FinishAdding();
  return r;
}

// One batch for the paths: they are sorted in and handed to the readers once at the end, not after
// each path.
void TFileListViewModel::AddFileList(const TStrArray& paths, bool finish) {
  for (const auto& p : paths) AddFile(p);
  if (finish) FinishAdding();
}

// Adds what is inside the folder; the folder itself gets no row here. A caller that wants one uses
// AddFile with AddFolders on.
int32_t TFileListViewModel::AddFolder(const std::string& folder) {
  const int32_t n = SearchFolder(folder);
  FinishAdding();
  return n;
}

// Makes a name fit for the screen by replacing bytes that are not UTF-8. The result may differ
// from the real name, so files are opened with the path kept in the row and not with this text.
std::string DisplayableText(const std::string& s) {
  if (g_utf8_validate(s.data(), static_cast<gssize>(s.size()), nullptr)) return s;
  gchar* valid = g_utf8_make_valid(s.data(), static_cast<gssize>(s.size()));
  std::string out = valid ? valid : "";
  g_free(valid);
  return out;
}

// A status that is already set says more than a plain read error and is kept.
int32_t StatusAfterFailedRead(int32_t status) {
  return status == 0 ? TFileListViewModel::kStatusError : status;
}

namespace {
// Looks at a path too long for one system call through its parent folder.
bool StatLongPath(const std::string& path, struct stat& st) {
  // Depends on errno as the failed stat left it, so no other system call may come between that
  // stat and this function. Failures for other reasons are final.
  if (errno != ENAMETOOLONG) return false;
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos || slash + 1 >= path.size()) return false;
  const int fd = OpenFolderPath(slash == 0 ? std::string("/") : path.substr(0, slash));
  if (fd < 0) return false;
  const bool ok = ::fstatat(fd, path.c_str() + slash + 1, &st, 0) == 0;
  ::close(fd);
  return ok;
}
}  // namespace

// Starts a new try by forgetting an earlier shortage. While FOutOfMemory is set the batch is still
// refusing rows, and the mark stays until FinishAdding or a removal ends that state.
void TFileListViewModel::BeginAdding() {
  if (!FOutOfMemory) FMemoryShort = false;
}

// Decides what a path is and passes it on: list files are read, folders get a row, a search or
// both, and other regular files get a row. The status read here goes along to the row, so the file
// is not asked a second time.
TFileListAddResult TFileListViewModel::AddPath(const std::string& path, bool fromSearch) {
  BeginAdding();
  // No file name holds a NUL byte; the system would see only the part before it.
  if (path.empty() || path.find('\0') != std::string::npos) return flvAddMissing;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 && !StatLongPath(path, st)) return flvAddMissing;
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
    // The folder's row and the search inside it are switched on separately. The row comes first,
    // so that the search can find it as the last one and note where the walk went. With the search
    // on, the result is OK even if the row itself was refused.
    TFileListAddResult r = flvAddRefused;
    if (AddFolders) r = AdmitRow(path, true, st);
    if (AddFilesFromFolders && !fromSearch) {
      SearchAddedFolder(path);
      r = flvAddOK;
    }
    return r;
  }
  if (!AddFiles) return flvAddRefused;
  return AdmitRow(path, false, st);
}

template <class TMake>
TFileListAddResult TFileListViewModel::AdmitCaught(const TMake& make) {
  // Once memory has run out, further rows are refused until the batch ends. A search would
  // otherwise try and fail again at every file it finds.
  if (FOutOfMemory) return flvAddOutOfMemory;
  // The marks to roll back to. AdmitNewRow may have made an attribute slot, a pending folder count
  // and an ID before it fails; none of them may stay behind without its row.
  const size_t attributes = AttributeInfos.size(), pending = FPendingFolderCounts.size();
  const int32_t nextID = NextItemID;
  try {
    return make();
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  // What the row had made before the system refused goes again; the rows
  // before it stay as they were.
  AttributeInfos.erase(AttributeInfos.begin() + static_cast<ptrdiff_t>(attributes), AttributeInfos.end());
  FPendingFolderCounts.resize(pending);
  NextItemID = nextID;
  RanOutOfMemory();
  return flvAddOutOfMemory;
}

TFileListAddResult TFileListViewModel::AdmitRow(const std::string& path, bool isFolder, const struct stat& st,
                                                bool fromSearch) {
  // The copy is made inside the guarded call, so memory running out while copying is handled like
  // the rest of the row.
  return AdmitCaught([&] {
    std::string own = path;
    return AdmitNewRow(own, isFolder, st, fromSearch);
  });
}

// Saves the copy for a search, which builds a path of its own for the row. The path is moved from
// only when the row goes in, so after a refusal it is still whole.
TFileListAddResult TFileListViewModel::AdmitRow(std::string&& path, bool isFolder, const struct stat& st,
                                                bool fromSearch) {
  return AdmitCaught([&] { return AdmitNewRow(path, isFolder, st, fromSearch); });
}

// Puts the batch into the state where rows are refused. Use it while adding; an operation that
// merely failed as a whole calls MemoryRanShort.
void TFileListViewModel::RanOutOfMemory() {
  FOutOfMemory = FMemoryShort = true;
  // The path index may hold the refused row: it is made again when asked.
  FPathsKept = false;
  FPaths.clear();
}

TFileListAddResult TFileListViewModel::AdmitNewRow(std::string& path, bool isFolder, const struct stat& st,
                                                   bool fromSearch) {
  // The checks run from cheap to costly, and the first one that refuses decides the result.
  // Reading the file's beginning comes after the name checks, and the owner's handler is asked
  // last, for paths the other checks let through.
  if (FFileLimit > 0 && static_cast<int32_t>(Items.size()) >= FFileLimit) return flvAddLimit;
  // A view into path, not a copy: it may be used until path is moved into the row at the end.
  // Trailing slashes go first, so "/home/a/" gives "a"; for "/" the name ends up empty, which is
  // why the tests below allow for that.
  std::string_view name = path;
  while (name.size() > 1 && name.back() == '/') name.remove_suffix(1);
  const size_t slash = name.rfind('/');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  const bool hidden = !name.empty() && name[0] == '.';
  // Searches leave hidden entries out; a single hidden path only when the
  // filters apply to single paths too.
  if (hidden && !AddHiddenFiles && (fromSearch || ApplyFilterForSingleFiles)) return flvAddFilteredOut;
  // RowPaths builds its index on the first call and keeps it from then on, so a long batch
  // compares by hash and does not walk the list for each new row.
  if (!AllowDublicates && RowPaths().count(path)) return flvAddDuplicate;
  // Searches always filter; single files only when asked, and then against
  // the current extensions instead of the general list.
  const bool filterAll = fromSearch || ApplyFilterForSingleFiles;
  if (!isFolder) {
    if (filterAll && !FileNameFilter->AllowAllNames() && !FileNameFilter->MatchesFileName(std::string(name)))
      return flvAddFilteredOut;
    if (!FileExtensionFilter->AllowAll() &&
        !FileExtensionFilter->IsExtensionAllowed(UTF8UpperCase(ExtractFileExtNoDot(name)), !filterAll))
      return flvAddFilteredOut;
    // Last, as it reads the file: judged from a bounded prefix, so a huge
    // file (or many links to one) cannot hold up a search or its Cancel.
    if (filterAll && AddOnlyTextFiles && IsBinaryFilePrefix(path)) return flvAddFilteredOut;
  }
  if (OnCanAdd) {
    // True unless the handler says otherwise. It is given the number the row would get, which does
    // not exist in Items yet.
    bool can = true;
    OnCanAdd(this, path, static_cast<int32_t>(Items.size()), isFolder, can);
    if (!can) return flvAddRefused;
  }
  TFileListViewItem it;
  // The number is taken before the row is certain; AdmitCaught sets NextItemID back if the rest
  // fails.
  it.ID = AutoItemIDs ? NextItemID++ : 0;
  it.FileName = name;
  it.IsFolder = isFolder;
  if (isFolder) {
    it.Ext = "DIR";
    it.FileType = 0;
  } else {
    // Upper case matters beyond looks: the sets of known formats below, the statistics and the
    // distinct extensions compare this text as it is.
    it.Ext = ExtractFileExtNoDot(name);
    for (char& c : it.Ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (SaveBaseDir) it.BaseDir = BaseDir;
  it.PathLength = Utf8Length(path);
  it.FolderLevel = GetPathDepth(path);
  it.Size = isFolder ? 0 : static_cast<int64_t>(st.st_size);
  it.Date = UnixToDateTime(st.st_mtime);
  it.Hidden = hidden;
  // The row's future number, as it is appended at the end. The custom arrays get their full size
  // first, so the handler can fill entries by column ID.
  const int32_t row = static_cast<int32_t>(Items.size());
  it.CustomStrValues.assign(std::max(0, CustomStrColumnCount), std::string());
  it.CustomIntValues.assign(std::max(0, CustomIntColumnCount), 0);
  if (OnFetchCustomColumnContent) {
    OnFetchCustomColumnContent(this, row, path, it.ID, it.CustomStrValues, it.CustomIntValues);
  }
  if (!isFolder && FileTypeOfExtension) it.FileType = FileTypeOfExtension(it.Ext);
  // Slots are made by the readers' starters; -2 marks a kind that applies.
  const int32_t ft = it.FileType;
  // With reading on, audio and video formats the readers do not know get
  // no slot.
  static const std::set<std::string> kAudioExts = {"MP3", "FLAC", "OGG", "OGA", "WMA", "WAV", "WAVE",
                                                   "OPUS", "AAC", "SPX", "SPEEX", "APE", "WV", "BWF",
                                                   "MP2", "M4A", "M4B", "AC3", "RA"};
  static const std::set<std::string> kVideoExts = {"MP4", "AVI", "WEBM", "MKV", "OGV", "MPG", "MPEG", "WMV",
                                                   "M4V", "MP4V", "FLV", "F4V", "3GP", "3GPP", "3GV", "3G2",
                                                   "DIVX", "RM", "RV", "RMVB", "MOV", "QT"};
  // Says whether a media reader should look at the row: -2 when it should, -1 when the row is of
  // another kind or, with reading on, of a format the reader does not know. With reading off, the
  // extension is not asked.
  auto mediaSlot = [&](int32_t category, TFileListViewReaderKind kind, const std::set<std::string>& exts) {
    if (isFolder || ft != category) return -1;
    return ReadOut[kind] && !exts.count(it.Ext) ? -1 : -2;
  };
  it.AudioInfoIndex = mediaSlot(3, flvReadAudio, kAudioExts);
  it.VideoInfoIndex = mediaSlot(4, flvReadVideo, kVideoExts);
  it.ImageInfoIndex = !isFolder && ft == 2 ? -2 : -1;
  it.DocumentInfoIndex = !isFolder && (ft == 5 || ft == 7) ? -2 : -1;
  it.TextInfoIndex = it.AttributeInfoIndex = it.VolumeInfoIndex = -2;
  // Folders have no check sum; leaving them out keeps them from being
  // queued again on every scan.
  it.CheckSumInfoIndex = isFolder ? -1 : -2;
  if (isFolder) {
    // With readers attached the counts come from a worker, so a deep or wide
    // subtree never holds up adding; without them they are counted when the
    // adding call ends, all folders of the call in one walk.
    it.FolderInfoIndex = -2;
    if (ReadOutFolderInfo && !FolderInfoInBackground) FPendingFolderCounts.push_back(row);
  }
  // The listing's status holds the dates the attribute reader would look up
  // again, so the row's slot is made with them now.
  if (ReadOut[flvReadAttributes]) {
    // The room is made before the slot, and the row learns its index afterwards. If a later step
    // runs out of memory, AdmitCaught cuts the slot off again.
    MakeRoom(AttributeInfos);
    TFileListViewAttributeInfo& a = AttributeInfos.emplace_back();
    const TAttributeDates d = AttributeDatesOfStatus(st);
    a.FileName = path;
    a.DateAccessed = d.Accessed;
    a.DateAttrChanged = d.AttrChanged;
    a.DateModified = d.Modified;
    a.DatesListed = true;
    it.AttributeInfoIndex = static_cast<int32_t>(AttributeInfos.size() - 1);
  }
  // The system cannot open such a path by name; the row shows why its
  // information stays empty.
  if (path.size() >= PATH_MAX) it.Status = kStatusInvalidFileName;
  // Room first: once the row is in, nothing more can fail.
  MakeRoom(Items);
  if (RecentlyAdded.size() == RecentlyAdded.capacity()) RecentlyAdded.reserve(std::max<size_t>(64, 2 * RecentlyAdded.size()));
  // Entered before the row itself. Should the step fail, RanOutOfMemory throws the whole index
  // away, so a path without a row cannot stay in it.
  if (FPathsKept) FPaths.insert(path);
  // From here on path is empty or unspecified and the view into it must not be used; name and
  // extension were taken above.
  it.FilePath = std::move(path);
  Items.push_back(std::move(it));
  RecentlyAdded.push_back(row);
  return flvAddOK;
}

void TFileListViewModel::CountPendingFolders() {
  if (FPendingFolderCounts.empty()) return;
  // Taken out of the member first, so that the same rows are not counted again by a later or
  // nested call.
  const TIntArray rows = std::move(FPendingFolderCounts);
  FPendingFolderCounts.clear();
  try {
    // One cache serves the whole batch. It has to know every wanted folder before the first count
    // starts, so that a folder inside another one can get its figures from the same walk.
    TFolderStatsCache cache;
    for (int32_t r : rows)
      if (r >= 0 && r < static_cast<int32_t>(Items.size())) {
        cache.Wanted.insert(Items[r].FilePath);
        if (Items[r].WalkSeen.Entered) cache.Before.emplace(Items[r].FilePath, Items[r].WalkSeen);
      }
    // The rows are checked again because they may have changed since they were noted. The value -2
    // means not counted yet, which also keeps a row noted twice from getting two slots.
    for (int32_t r : rows)
      if (r >= 0 && r < static_cast<int32_t>(Items.size()) && Items[r].IsFolder && Items[r].FolderInfoIndex == -2)
        FillFolderInfo(Items[r], &cache);
  } catch (const std::bad_alloc&) {
    // Folders not counted keep their slot for the reader.
    RanOutOfMemory();
  }
}

void TFileListViewModel::FillFolderInfo(TFileListViewItem& item, TFolderStatsCache* cache) {
  // Adds a slot with the folder's figures and puts the total into the row's size. If the count
  // fails, the slot is still made with zeros and counts as loaded, so the row is not counted over
  // and over; a folder that could not be read completely gets an error status.
  TFolderStats stats;
  TFileListViewFolderInfo fi;
  fi.FileName = item.FilePath;
  fi.Loaded = true;
  if (GetFolderStats(item.FilePath, stats, nullptr, cache, &item.WalkSeen)) {
    fi.FileCountAll = stats.FileCountAll;
    fi.FileCountDirect = stats.FileCountDirect;
    fi.FolderCountAll = stats.FolderCountAll;
    fi.FolderCountDirect = stats.FolderCountDirect;
    fi.Deepness = stats.Deepness;
    fi.TotalSize = stats.Size;
    item.Size = stats.Size;
  }
  fi.Unreadable = stats.Unreadable;
  if (fi.Unreadable) item.Status = StatusAfterFailedRead(item.Status);
  FolderInfos.push_back(fi);
  item.FolderInfoIndex = static_cast<int32_t>(FolderInfos.size() - 1);
}

// What one search entered (each folder once, in order) and where in that
// order it added each folder row and left the folder again.
struct TFileListViewModel::TSearchTrail {
  // Device and inode number identify a folder here, whatever path leads to it. Seen answers
  // whether it was entered before, and Entered keeps the order.
  std::set<std::pair<uint64_t, uint64_t>> Seen;
  std::vector<std::pair<uint64_t, uint64_t>> Entered;
  // Count and End bound the stretch of Entered that belongs to the folder row: Count is its length
  // when the row was placed, End its length when the folder was left. The path is kept to
  // recognise the row later.
  struct Place {
    size_t Row;
    std::string Path;
    size_t Count, End;
  };
  std::vector<Place> Places;
};

int32_t TFileListViewModel::SearchFolder(const std::string& folder) {
  // Runs one search and tidies up after it, whatever way it ends. Refreshing, counting folders and
  // noting a folder left out wait for the outermost search, so a nested one does not repeat them.
  const size_t before = Items.size();
  // Re-entrant: a nested search (from a list file naming a folder) keeps the
  // outer search's base folder.
  const std::string savedBase = BaseDir;
  ++FSearchDepth;
  if (SaveBaseDir) BaseDir = folder;
  // Cleared by the outermost search alone: a nested search must not revive one the user has
  // stopped.
  if (FSearchDepth == 1) FSearchAborted = false;
  BeginAdding();
  TSearchTrail trail;
  // The folder's own row, when the call added it just before.
  const bool ownRow = before > 0 && Items[before - 1].IsFolder && Items[before - 1].FilePath == folder &&
                      !Items[before - 1].WalkSeen.Entered;
  try {
    if (!FOutOfMemory) SearchInto(folder, trail, ownRow ? static_cast<int32_t>(before - 1) : -1);
    // Each folder row learns its place in the search (rows removed
    // meanwhile are passed over).
    if (!trail.Places.empty()) {
      // The rows share one copy of the order instead of each holding its own. Number and path must
      // both still fit, as handlers may have removed rows during the search and others moved up to
      // their numbers.
      auto entered = std::make_shared<const std::vector<std::pair<uint64_t, uint64_t>>>(std::move(trail.Entered));
      for (const auto& p : trail.Places)
        if (p.Row < Items.size() && Items[p.Row].FilePath == p.Path) Items[p.Row].WalkSeen = {entered, p.Count, p.End};
    }
  } catch (const std::bad_alloc&) {
    // The rows found so far stay; their folder counts go without the trail.
    RanOutOfMemory();
  } catch (const std::length_error&) {
    RanOutOfMemory();
  }
  // Reached after a failure as well, since the exceptions that mean a lack of memory are caught
  // above. Depth and base folder are therefore back in balance for the next search.
  BaseDir = savedBase;
  --FSearchDepth;
  if (FSearchDepth == 0 && FOutOfMemory) NoteFolderLeftOut(folder);
  if (FSearchDepth == 0) CountPendingFolders();
  if (FSearchDepth == 0 && Items.size() != before) RefreshList();
  return static_cast<int32_t>(Items.size() - before);
}

void TFileListViewModel::SearchInto(const std::string& folder, TSearchTrail& trail, int32_t folderRow) {
  // Walked without recursion and with folders opened relative to their
  // parent, so neither a deep chain nor a path beyond PATH_MAX ends the
  // search; those rows get an error status instead of being left out.
  struct Frame {
    // One open folder on the way down. Next is the entry to look at next, LastFolder the position
    // after the last entry that is a folder, and PathLength the length of path while this folder
    // is the innermost.
    int Fd = -1;
    TFolderListing Listing;
    size_t Next = 0, LastFolder = 0;
    size_t PathLength = 0;
    int32_t Place = -1;  // the folder's row in trail.Places
  };
  auto& seen = trail.Seen;
  auto key = [](const struct stat& st) {
    return std::pair<uint64_t, uint64_t>(static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino));
  };
  std::vector<Frame> stack;
  // Listings of folders left, filled again for the next folders.
  std::vector<TFolderListing> spare;
  // One buffer for the path of the folder being walked, with a slash at its end, so a row's path
  // is this text plus the entry's name.
  std::string path = folder;
  if (path.empty() || path.back() != '/') path += '/';
  auto cleanup = [&] {
    for (auto& f : stack) {
      if (f.Fd >= 0) ::close(f.Fd);
      if (f.Place >= 0) trail.Places[static_cast<size_t>(f.Place)].End = trail.Entered.size();
    }
    stack.clear();
  };
  // Also when memory runs out on the way.
  struct TCleanup {
    decltype(cleanup)& Run;
    ~TCleanup() { Run(); }
  } atEnd{cleanup};
  // A folder row gets its place when the search will walk into it.
  auto place = [&](size_t row, const std::string& rowPath) {
    // Without subfolders the walk does not enter the row's folder, so there is no stretch to
    // remember and -1 says so.
    if (!SearchSubDirectories) return -1;
    trail.Places.push_back({row, rowPath, trail.Entered.size(), trail.Entered.size()});
    return static_cast<int32_t>(trail.Places.size() - 1);
  };
  // Takes over fd; false when the folder was seen before or the search stops.
  auto enter = [&](int fd, const std::string& shownPath, int32_t at) {
    // The descriptor itself is asked, not the path, so what is checked is what gets read.
    // Inserting into Seen is check and mark in one step and stops a loop of links.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || !seen.insert(key(st)).second) {
      ::close(fd);
      return false;
    }
    // Recorded before the step handler is asked, so a folder at which the user stops still counts
    // as entered.
    trail.Entered.push_back(key(st));
    if (FSearchAborted || (OnSearchStep && !OnSearchStep(shownPath, true))) {
      FSearchAborted = true;
      ::close(fd);
      return false;
    }
    Frame f;
    f.Fd = fd;
    // The caller has already extended path to this folder, including its slash; this length is
    // what path is cut back to when a subfolder is left.
    f.PathLength = path.size();
    f.Place = at;
    if (!spare.empty()) {
      f.Listing = std::move(spare.back());
      spare.pop_back();
    }
    // Until the frame is on the stack, the cleanup at the end does not know this descriptor. It is
    // closed here if reading the entries or growing the stack fails.
    try {
      ReadFolderEntries(fd, true, f.Listing);
      const auto& entries = f.Listing.Entries;
      for (size_t i = 0; i < entries.size(); ++i)
        if (S_ISDIR(entries[i].St.st_mode)) f.LastFolder = i + 1;
      stack.push_back(std::move(f));
    } catch (...) {
      ::close(fd);
      throw;
    }
    return true;
  };
  const int rootFd = OpenFolderPath(folder);
  // Placed before entering, so that Count is the length of the order without the folder itself and
  // the stretch begins with it.
  const int32_t rootPlace = folderRow >= 0 ? place(static_cast<size_t>(folderRow), folder) : -1;
  if (rootFd < 0 || !enter(rootFd, folder, rootPlace)) return;
  while (!stack.empty()) {
    Frame& top = stack.back();
    // The folder is done: its stretch is closed, its descriptor returned unless that happened
    // earlier, and path goes back to the parent for the parent's next entry.
    if (top.Next >= top.Listing.Entries.size()) {
      if (top.Place >= 0) trail.Places[static_cast<size_t>(top.Place)].End = trail.Entered.size();
      if (top.Fd >= 0) ::close(top.Fd);
      spare.push_back(std::move(top.Listing));
      stack.pop_back();
      if (!stack.empty()) path.resize(stack.back().PathLength);
      continue;
    }
    // Asked before each entry, so Cancel, a full list or missing memory stops the walk with the
    // rows found so far in place. The cleanup then closes the folders still open.
    if (FSearchAborted || FOutOfMemory || (FFileLimit > 0 && static_cast<int32_t>(Items.size()) >= FFileLimit))
      break;
    // Moved on before the entry is handled, because several branches below leave the loop body
    // early and must not meet the same entry again.
    const size_t index = top.Next++;
    const TFolderWalkEntry& e = top.Listing.Entries[index];
    // The row's path, made once at its length.
    std::string p;
    p.reserve(path.size() + e.Name.size());
    p.append(path).append(e.Name);
    if (OnSearchStep && !OnSearchStep(p, false)) {
      FSearchAborted = true;
      break;
    }
    if (S_ISDIR(e.St.st_mode)) {
      if (e.Name[0] == '.' && !AddHiddenFiles) continue;
      // A folder reached twice (a link loop) is neither a row nor searched again.
      if (seen.count(key(e.St))) continue;
      int32_t at = -1;
      // The row just admitted is the last one, hence its number. A folder whose row is refused,
      // for example as a duplicate, is still searched, only without a place.
      if (AddFolders && AdmitRow(p, true, e.St, true) == flvAddOK) at = place(Items.size() - 1, p);
      if (!SearchSubDirectories || top.Fd < 0) continue;
      // Opened relative to the parent's descriptor, so the length of the full path does not
      // matter. O_DIRECTORY refuses an entry that has stopped being a folder since it was listed.
      const int fd = ::openat(top.Fd, e.Name.data(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
      // After its last subfolder a folder needs no descriptor: a chain keeps
      // one open, not one per level.
      if (index + 1 >= top.LastFolder) {
        ::close(top.Fd);
        top.Fd = -1;
      }
      if (fd < 0) continue;
      // Kept for the case that the folder cannot be entered; path then has to be as it was for the
      // next entry of this folder.
      const size_t parentLength = path.size();
      path = p + '/';
      // Entering may grow the stack and move the frames, so the references to the top frame and
      // its entry must not be used after this call.
      if (!enter(fd, p, at)) path.resize(parentLength);
    } else if (S_ISREG(e.St.st_mode)) {
      // Left out even when files are added: a list file met on the way becomes neither a row nor a
      // source of rows.
      if (IsListFile(p)) continue;
      if (AddFiles) AdmitRow(std::move(p), false, e.St, true);
    }
  }
}

namespace {
// Lines of a list file, split at every line break one may use (CRLF, LF, CR,
// NL, FF, NEL, LS, PS, VT), so a file that mixes them loses no line.
TStrArray SplitListLines(const std::string& text) {
  // Works on bytes. A CRLF is tested before a lone CR, so "a\r\nb" gives two lines and no empty
  // one between. Text that ends with a break yields a last empty line, which the import passes
  // over.
  TStrArray out;
  size_t start = 0, i = 0;
  const size_t n = text.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Reads 0 past the end, so a break sequence cut off at the end of the text is compared without
    // a bounds check of its own and simply does not match.
    const auto at = [&](size_t k) { return k < n ? static_cast<unsigned char>(text[k]) : 0; };
    size_t brk = 0;
    if (c == '\r') brk = at(i + 1) == '\n' ? 2 : 1;
    else if (c == '\n' || c == 0x15 || c == '\f' || c == '\v') brk = 1;
    else if (c == 0xC2 && at(i + 1) == 0x85) brk = 2;
    else if (c == 0xE2 && at(i + 1) == 0x80 && (at(i + 2) == 0xA8 || at(i + 2) == 0xA9)) brk = 3;
    if (brk == 0) {
      ++i;
      continue;
    }
    out.push_back(text.substr(start, i - start));
    i += brk;
    start = i;
  }
  out.push_back(text.substr(start));
  return out;
}

// Splits at line feeds alone and leaves a carriage return in the line, as it can be part of a file
// name.
TStrArray SplitLinesAtLF(const std::string& text) {
  TStrArray out;
  size_t start = 0;
  for (size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', start)) {
    out.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  out.push_back(text.substr(start));
  return out;
}

// At most `cap` bytes of a regular file.
std::string LoadFileBytes(const std::string& path, int64_t cap) {
  // O_NONBLOCK keeps the open from waiting when the path has turned into a FIFO. Type and size are
  // then checked on the open descriptor, so a swap between check and reading changes nothing.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + path);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > cap) {
    ::close(fd);
    throw std::runtime_error("no list file: " + path);
  }
  std::string out(static_cast<size_t>(st.st_size), '\0');
  // A read may deliver less than asked for or be interrupted by a signal, so it is repeated until
  // the size is reached. If the file became shorter meanwhile, the text is cut to what was really
  // read.
  size_t got = 0;
  while (got < out.size()) {
    const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  out.resize(got);
  return out;
}

// Without leading and trailing spaces and control characters.
std::string TrimControl(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return s.substr(b, e - b);
}
}  // namespace

int32_t TFileListViewModel::ImportFileList(const std::string& listFile) {
  // The real path, with links resolved, is the key for open list files. Two names of one file are
  // thus recognised as the same, and a list that names itself cannot run in a circle.
  char* real = ::realpath(listFile.c_str(), nullptr);
  if (!real) {
    if (errno == ENOMEM) RanOutOfMemory();
    return 0;
  }
  std::string canonical;
  try {
    canonical = real;
  } catch (const std::bad_alloc&) {
    ::free(real);
    RanOutOfMemory();
    return 0;
  }
  ::free(real);
  // A list file naming itself (or two naming each other) is expanded once;
  // nesting is capped.
  if (FListFilesOpen.count(canonical) || static_cast<int32_t>(FListFilesOpen.size()) >= kMaxListFileDepth)
    return 0;
  struct stat st {};
  if (::stat(canonical.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxListFileSize) return 0;
  std::string text;
  bool ownForm = false;
  try {
    // Read as bytes first: our own lists (UTF-8 with its mark) and lists in
    // valid UTF-8 keep every byte of a name; only other texts go through the
    // encoding detection.
    text = LoadFileBytes(canonical, kMaxListFileSize);
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
      text.erase(0, 3);
      ownForm = true;
    } else if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
      text = LoadTextFile(canonical);
    }
  } catch (const std::bad_alloc&) {
    RanOutOfMemory();
    return 0;
  } catch (const std::exception&) {
    return 0;
  }
  if (static_cast<int64_t>(text.size()) > 4 * kMaxListFileSize) return 0;  // grew while we looked
  try {
    FListFilesOpen.insert(canonical);
  } catch (const std::bad_alloc&) {
    RanOutOfMemory();
    return 0;
  }
  // Marks for going back. Rows and slots are appended in this stretch, so old sizes are enough to
  // describe the former state.
  const size_t before = Items.size();
  // A list file is loaded whole or not at all: what the outermost one added
  // goes again when memory runs out on the way.
  const bool outermost = FListFilesOpen.size() == 1, shortBefore = FOutOfMemory;
  const size_t attributes = AttributeInfos.size(), folderInfos = FolderInfos.size(),
               recent = RecentlyAdded.size(), pending = FPendingFolderCounts.size();
  const int32_t nextID = NextItemID;
  // Our own lists break lines at LF only, so a name may hold any other
  // control character.
  try {
    // Reads each line as a path and adds it. A line that names another list file leads back into
    // this function, with this one still entered in FListFilesOpen.
    const TStrArray lines = ownForm ? SplitLinesAtLF(text) : SplitListLines(text);
    for (const auto& raw : lines) {
      if (FOutOfMemory || (FFileLimit > 0 && static_cast<int32_t>(Items.size()) >= FFileLimit)) break;
      // A name as written, blanks and all; else, for lists made by hand, the
      // line without the blanks and control characters around it.
      struct stat st {};
      const bool exact = !raw.empty() && (::stat(raw.c_str(), &st) == 0 || StatLongPath(raw, st));
      const std::string line = exact ? raw : TrimControl(raw);
      if (line.empty()) continue;
      // Results for single lines are not looked at: a path that is missing or refused does not
      // stop the rest of the list.
      AddPath(line, false);
    }
  } catch (const std::bad_alloc&) {
    RanOutOfMemory();
  }
  // Taken out when the file is finished, so the guard covers nesting and not repetition; the same
  // list may be imported again later.
  FListFilesOpen.erase(canonical);
  if (FListFilesOpen.empty()) CountPendingFolders();
  if (outermost && !shortBefore && FOutOfMemory) {
    // Rows, their slots and their places among the added rows are at the
    // ends of their arrays: cutting them off needs no memory.
    Items.erase(Items.begin() + static_cast<ptrdiff_t>(before), Items.end());
    AttributeInfos.erase(AttributeInfos.begin() + static_cast<ptrdiff_t>(attributes), AttributeInfos.end());
    FolderInfos.erase(FolderInfos.begin() + static_cast<ptrdiff_t>(folderInfos), FolderInfos.end());
    // The smaller of the two sizes, because counting the folders has emptied the pending list by
    // now. Resizing to at most the present length needs no memory, which is the point when memory
    // has just run out.
    RecentlyAdded.resize(std::min(recent, RecentlyAdded.size()));
    FPendingFolderCounts.resize(std::min(pending, FPendingFolderCounts.size()));
    NextItemID = nextID;
  }
  // Folders are counted and the view refreshed by the outermost import, once for the nested files
  // as well. After a rollback the sizes agree again and nothing is refreshed.
  if (FListFilesOpen.empty() && Items.size() != before) RefreshList();
  return static_cast<int32_t>(Items.size() - before);
}

// Reads the named file as a list whatever its extension is, unlike AddPath. True means that there
// was such a file, not that it added rows.
bool TFileListViewModel::AddFilesFromListFile(const std::string& fileName, bool startReading) {
  struct stat st {};
  // A folder is no list file: nothing to read.
  if (fileName.empty() || ::stat(fileName.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  ImportFileList(fileName);
  if (startReading) FinishAdding();
  return true;
}

// Files that cannot be read are passed over. The result is true as soon as a file was named, and
// the readers start once for the files together.
bool TFileListViewModel::AddFilesFromListFiles(const TStrArray& files, bool startReading) {
  if (files.empty()) return false;
  for (const auto& f : files) AddFilesFromListFile(f, false);
  if (startReading) FinishAdding();
  return true;
}

// Ends a batch of additions and has to follow the last AddFile, as sorting and reading start here.
// A shortage is reported after the readers have been started for the rows that did get in.
void TFileListViewModel::FinishAdding() {
  // Rows added without running out show that memory is there again: a
  // later shortage is a new one.
  const bool ranOut = FOutOfMemory;
  if (!ranOut && !RecentlyAdded.empty()) FMemoryReported = false;
  RefreshList();
  StartReadingOut();
  // The batch ends here: the next one may try again. The caller can still
  // ask OutOfMemory.
  FOutOfMemory = false;
  if (ranOut) ReportOutOfMemory();
}

void TFileListViewModel::ReportOutOfMemory() {
  // One message per shortage: the mark stays until rows are added without trouble or rows are
  // removed. It is set after the handler returns, so a message that failed is not counted as
  // given.
  if (FMemoryReported || !OnOutOfMemory) return;
  // Telling may need memory too: what finds none is told the next time.
  try {
    OnOutOfMemory(this);
    FMemoryReported = true;
  } catch (const std::bad_alloc&) {
  }
}

// Hands the names over and empties the member by swapping, which needs no memory. A second call
// gives an empty list until another folder is left out.
TStrArray TFileListViewModel::TakeFoldersLeftOut() {
  TStrArray taken;
  taken.swap(FFoldersLeftOut);
  return taken;
}

void TFileListViewModel::NoteFolderLeftOut(const std::string& folder) {
  // A folder tried again in the same state is named once.
  if (std::find(FFoldersLeftOut.begin(), FFoldersLeftOut.end(), folder) != FFoldersLeftOut.end()) return;
  try {
    FFoldersLeftOut.push_back(folder);
  } catch (const std::bad_alloc&) {
    // Told without its name: the message still says memory ran out.
  }
}

void TFileListViewModel::StartReadingOut() {
  // The rows handed over are those the additions made, before any sort;
  // taken, not copied, as memory may have run out.
  TIntArray added;
  added.swap(RecentlyAdded);
  // New rows sorted in are no longer at the end: the readers scan the whole
  // list. A sort that finds no memory keeps the order; the readers still start.
  const bool restart = AutoSortColumn != flvColNone && SortList(AutoSortColumn, AutoSortOrder);
  if (OnAddingDone) OnAddingDone(this, added);
  try {
    if (OnStartReaders) OnStartReaders(restart);
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
  }
}

// ---------------------------------------------------------------------------
// Removing

void TFileListViewModel::RemoveRows(const TIntArray& rowIndices) {
  // Removing is how a list that ran out of memory is made smaller: the rows
  // to drop are marked in place and the rows kept move up, needing no memory.
  size_t dropped = 0;
  // The mark also removes duplicates: a row named twice is counted once, so the number handed on
  // is the true number of rows to go. Numbers outside the list are ignored.
  for (int32_t r : rowIndices)
    if (r >= 0 && r < static_cast<int32_t>(Items.size()) && !Items[r].Removing) {
      Items[r].Removing = true;
      ++dropped;
    }
  if (dropped > 0) RemoveMarked(dropped);
}

// Expects the rows to drop to be marked already and their number in ADropped. First the filter's
// rows are renumbered by the marks, then the kept rows move up, then the owner is told; the order
// matters, as the marks are gone once the rows have moved.
void TFileListViewModel::RemoveMarked(size_t ADropped) {
  if (CollectFilesRemoved) {
    // The owner wants the paths removed: without room for them the rows stay.
    try {
      // Room for every path in advance means the loop below can store them without a failure
      // halfway through.
      FilesRemoved.reserve(FilesRemoved.size() + ADropped);
    } catch (const std::exception&) {
      // The marks have to go when the removal is called off. Otherwise RemoveRows would pass over
      // these rows next time, and a later removal would take them along.
      for (auto& it : Items) it.Removing = false;
      MemoryRanShort();
      return;
    }
  }
  // The filter's rows follow in place: a row marked goes, the others move up
  // by the rows dropped before them (the filter's rows are ascending).
  {
    // Counts the marked rows before each filtered one in a single pass. If rows 1 and 3 of six go
    // and the filter has 0, 1 and 4, then 0 stays 0, 1 is dropped and 4 becomes 4 - 2 = 2.
    size_t at = 0, gone = 0, kept = 0;
    for (const int32_t f : FilteredIndices) {
      if (f < 0 || f >= static_cast<int32_t>(Items.size())) continue;
      // Starts the count again from the top should the numbers not ascend, so the result is still
      // right, just slower.
      if (static_cast<size_t>(f) < at) at = gone = 0;
      for (; at < static_cast<size_t>(f); ++at) gone += Items[at].Removing;
      if (!Items[f].Removing) FilteredIndices[kept++] = static_cast<int32_t>(f - gone);
    }
    FilteredIndices.erase(FilteredIndices.begin() + static_cast<ptrdiff_t>(kept), FilteredIndices.end());
  }
  size_t to = 0;
  for (size_t i = 0; i < Items.size(); ++i) {
    if (!Items[i].Removing) {
      // A row that keeps its place is not moved onto itself, which could empty its strings.
      if (to != i) Items[to] = std::move(Items[i]);
      ++to;
      continue;
    }
    // One entry per row: another row of the same path stays known.
    if (FPathsKept) {
      // Has to come before the path is moved out below. Erasing by position removes a single
      // entry, while erasing by value would drop the entries of other rows with the same path.
      const auto f = FPaths.find(Items[i].FilePath);
      if (f != FPaths.end()) FPaths.erase(f);
    }
    if (CollectFilesRemoved) FilesRemoved.push_back(std::move(Items[i].FilePath));
  }
  Items.erase(Items.begin() + static_cast<ptrdiff_t>(to), Items.end());
  // Where the system can copy the rest, the room of the rows dropped goes
  // back (a refused copy keeps the room).
  Items.shrink_to_fit();
  // These are row numbers from before the removal and would now name other rows.
  RecentlyAdded.clear();
  // The rows removed gave memory back.
  FOutOfMemory = FMemoryShort = FMemoryReported = false;
  AfterRemoval(Items.empty());
  if (OnRowsRemoved) OnRowsRemoved(Items.empty());
  // The filter's rows were made again from the values as they are now.
  if (FFilterOn && !Items.empty() && OnShownRowsChange) OnShownRowsChange();
}

// The same outcome as removing every row, without marking and moving. An already empty list stays
// silent: no handler is called.
void TFileListViewModel::Clear() {
  if (Items.empty()) return;
  // Without a list of every row: a list that ran out of memory is emptied
  // as well.
  if (CollectFilesRemoved) {
    try {
      FilesRemoved.reserve(FilesRemoved.size() + Items.size());
    } catch (const std::exception&) {
      MemoryRanShort();
      return;
    }
    for (auto& it : Items) FilesRemoved.push_back(std::move(it.FilePath));
  }
  // Swapping with an empty list gives the memory back at once, where clear would keep the room.
  TFileListViewItems().swap(Items);
  FPaths.clear();
  RecentlyAdded.clear();
  FilteredIndices.clear();
  FOutOfMemory = FMemoryShort = FMemoryReported = false;
  AfterRemoval(true);
  if (OnRowsRemoved) OnRowsRemoved(true);
}

// Zero or less means no limit. Lowering it cuts off the end of the list: with a limit of 100 and
// 120 rows, rows 100 to 119 go.
void TFileListViewModel::SetFileLimit(int32_t limit) {
  FFileLimit = limit;
  if (limit <= 0 || static_cast<int32_t>(Items.size()) <= limit) return;
  for (size_t i = static_cast<size_t>(limit); i < Items.size(); ++i) Items[i].Removing = true;
  RemoveMarked(Items.size() - static_cast<size_t>(limit));
}

// For an operation that failed as a whole and changed nothing, such as a sort. It reports at once
// and does not set FOutOfMemory, so rows can still be added.
void TFileListViewModel::MemoryRanShort() {
  FMemoryShort = true;
  ReportOutOfMemory();
}

// Shared end of the removals. The information slots are dropped only when the list is empty; after
// a partial removal they stay where they are, because the remaining rows refer to them by index.
void TFileListViewModel::AfterRemoval(bool emptied) {
  if (emptied) {
    AudioInfos.clear(); VideoInfos.clear(); ImageInfos.clear(); TextInfos.clear();
    DocumentInfos.clear(); AttributeInfos.clear(); VolumeInfos.clear(); FolderInfos.clear();
    CheckSumInfos.clear();
    FPaths.clear();
    FPathsKept = false;
    ++FGeneration;
    if (AutoItemIDResetOnDeletion) NextItemID = 1;
  }
  // The filter's rows were carried along; they are made again where memory
  // allows, which a removal does not depend on.
  TIntArray passing;
  // Swapped in only when complete. If there is no memory for it, the rows renumbered by
  // RemoveMarked stay in force.
  if (FilterRows(passing)) FilteredIndices.swap(passing);
  if (OnFilterChange) OnFilterChange(this, static_cast<int32_t>(Filters.size()));
  RefreshList();
  if (OnDeletionDone) OnDeletionDone(this);
}

void TFileListViewModel::RefreshList() {
  // Without rows nothing refers to the slots any more, so they are dropped on the way.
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
  // Handles custom integer columns here, as their format belongs to the column and not to the
  // type, and sends the other columns on to CellTextOfType. An unknown column gives an empty text.
  if (infoIndex < 0 || infoIndex >= static_cast<int32_t>(FColumnInfos.size())) return {};
  const auto& c = FColumnInfos[infoIndex];
  if (c.ColumnType == flvColCustomInt && row >= 0 && row < static_cast<int32_t>(Items.size())) {
    const auto& v = Items[row].CustomIntValues;
    // For a custom column, the column ID is the index into the row's array; a row made before the
    // column was added may be too short for it.
    if (c.ColumnID < 0 || c.ColumnID >= static_cast<int32_t>(v.size())) return {};
    const int64_t x = v[c.ColumnID];
    switch (c.FormatType) {
      case flvFormatShowOption:
        // The number picks one of the column's option texts; one that has no text is shown as the
        // number itself.
        if (x >= 0 && x < static_cast<int64_t>(c.EditItems.size())) return c.EditItems[x];
        return std::to_string(x);
      case flvFormatSecToHMS: return SecondsToHMS(x, ":");
      case flvFormatSecToMSorHMS: return SecondsToHMSCompact(x, ":");
      case flvFormatBytesToBestUnit:
        return FormatFileSizeAs(x, sizeTypeBestUnit, FileSizeDecimalPlaces, true, true);
      case flvFormatFileDate: return FormatDateTimePattern(DateFormat, UnixToDateTime(x));
      // The width is a minimum: with two places 7 becomes "07", and 123 keeps its three digits.
      case flvFormatLeadingZeros2: return PadTextLeft(std::to_string(x), '0', 2);
      case flvFormatLeadingZeros3: return PadTextLeft(std::to_string(x), '0', 3);
      case flvFormatLeadingZeros4: return PadTextLeft(std::to_string(x), '0', 4);
      case flvFormatPercentFromInt: return std::to_string(x) + " %";
      default: return std::to_string(x);
    }
  }
  return CellTextOfType(row, c.ColumnType, c.ColumnID, asSubItem);
}

// The raw text may hold bytes of a file name or tag that are no valid UTF-8, so it is made fit for
// display in this one place.
std::string TFileListViewModel::CellTextOfType(int32_t row, TFileListViewColumnType type, int32_t columnID,
                                               bool asSubItem) const {
  return DisplayableText(RawCellTextOfType(row, type, columnID, asSubItem));
}

// Gathers the row's information slots first and then picks the text by type. A slot not there yet
// gives null, and the cell shows a blank or a fixed substitute until a reader has filled it.
std::string TFileListViewModel::RawCellTextOfType(int32_t row, TFileListViewColumnType type, int32_t columnID,
                                                  bool asSubItem) const {
  if (row < 0 || row >= static_cast<int32_t>(Items.size())) return {};
  const auto& it = Items[row];
  // Turns a slot index into a pointer, and the marks -1 and -2, like an index past the end, into
  // null.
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
  if (fo && !fo->Loaded) fo = nullptr;  // still being counted
  const auto* cs = get(CheckSumInfos, it.CheckSumInfoIndex);
  const std::string none = " ";
  auto n = [](int64_t v) { return std::to_string(v); };
  // An image value of 0 was not read (no reader for the format, or none in
  // the file): blank, as an unread cell is.
  auto imageValue = [&](int32_t v) { return v ? n(v) : none; };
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
    case flvColTextEncoding:
      return tx ? EncodingStdName(static_cast<int32_t>(tx->Encoding), true, true) : "BINARY";
    case flvColTextEncodingWithBOM:
      return tx ? EncodingStdName(static_cast<int32_t>(tx->Encoding), true, true) + (tx->BOM ? " BOM" : "")
                : "BINARY";
    case flvColTextLineBreakType: return tx ? LineBreakKeyUpper(tx->LineBreak) : "UNKNOWN";
    case flvColTextBOM: return tx ? (tx->BOM ? YesText : NoText) : "0";
    case flvColTextLineCount: return tx ? n(tx->Lines) : "0";
    case flvColTextCharCount: return tx ? n(tx->Chars) : "0";
    case flvColTextWordCount: return tx ? n(tx->Words) : "0";
    case flvColTextFirstChars: {
      if (!tx) return none;
      std::string s;
      // Runs of blanks, tabs and line breaks become one space, and those at the start vanish: a
      // text beginning with two spaces, "a", two tabs and "b" gives "a b". Comparing single bytes
      // is fine in UTF-8, because the bytes of longer characters do not equal these.
      for (char ch : tx->FirstChars) {
        const bool ws = ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
        if (ws) {
          if (!s.empty() && s.back() != ' ') s += ' ';
        } else {
          s += ch;
        }
      }
      // Trimmed again after the cut, which can fall right behind a space: "a b" cut to two
      // characters would otherwise end with a blank.
      return Trim(Utf8Head(Trim(s), TextFirstCharsCount));
    }
    case flvColImageWidth: return im ? imageValue(im->Width) : none;
    case flvColImageHeight: return im ? imageValue(im->Height) : none;
    case flvColImageImgCount: return im ? imageValue(im->ImageCount) : none;
    case flvColImageAspectRatio: return im ? FormatAspectRatio(im->Width, im->Height, 0, false, ":") : none;
    case flvColImageColorDepth: return im ? imageValue(im->ColorDepth) : none;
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
    case flvColAudioDuration: return au ? FormatTimeNamed(AudioDurationFormat, au->Duration) : none;
    case flvColAudioSampleRate: return au ? n(au->SampleRate) + " Hz" : none;
    case flvColAudioBitRate: return au ? n(au->BitRate) + " kb/s" : none;
    case flvColAudioChannels: {
      if (!au) return none;
      // Indexed by the stored number, not by a count of channels: 0 is Mono and 1 is Stereo.
      // Values above 3 are held to "Unknown" so the array is not left.
      static const char* names[] = {"Mono", "Stereo", "MultiChannel", "Unknown"};
      return names[std::clamp<int32_t>(au->Channels, 0, 3)];
    }
    case flvColVideoWidth: return vi ? n(vi->Width) : none;
    case flvColVideoHeight: return vi ? n(vi->Height) : none;
    case flvColVideoAspectRatio: return vi ? FormatAspectRatio(vi->Width, vi->Height, 0, false, ":") : none;
    case flvColVideoDuration: return vi ? FormatTimeNamed(VideoDurationFormat, vi->Duration) : none;
    case flvColVideoFPS: return vi ? FormatHashDotHash(vi->FramesPerSecond) : none;
    case flvColVideoBitrate: return vi ? n(vi->Bitrate) : none;
    case flvColDocumentAuthor: return doc ? doc->Author : none;
    case flvColDocumentTitle: return doc ? doc->Title : none;
    case flvColDocumentPageCount: return doc ? n(doc->PageCount) : none;
    case flvColAttributeHidden: return it.Hidden ? YesText : NoText;
    case flvColAttributeLink: return at ? (asSubItem && at->Link.empty() ? none : at->Link) : none;
    case flvColCheckSumMD5: case flvColCheckSumCRC32: case flvColCheckSumCRC32B: case flvColCheckSumSHA1:
    case flvColCheckSumSHA2_224: case flvColCheckSumSHA2_256: case flvColCheckSumSHA2_384:
    case flvColCheckSumSHA2_512:
      // The distance from the first check sum column is the slot, so these column types must stay
      // next to each other and in the order in which the sums are stored.
      return cs ? std::string(cs->Sums[type - flvColCheckSumMD5]) : (asSubItem ? "" : none);
    // A row with both kinds of information shows the image's size; the video's is used when there
    // is no image slot.
    case flvColCombinedWidth: return im ? imageValue(im->Width) : vi ? n(vi->Width) : none;
    case flvColCombinedHeight: return im ? imageValue(im->Height) : vi ? n(vi->Height) : none;
    case flvColCombinedAspectRatio:
      return im ? FormatAspectRatio(im->Width, im->Height, 0, false, ":")
           : vi ? FormatAspectRatio(vi->Width, vi->Height, 0, false, ":") : none;
    case flvColCombinedDuration:
      return au ? FormatTimeNamed(CombinedDurationFormat, au->Duration)
           : vi ? FormatTimeNamed(CombinedDurationFormat, vi->Duration) : none;
    case flvColStatus:
      return it.Status >= 0 && it.Status < static_cast<int32_t>(StatusTexts.size()) ? StatusTexts[it.Status] : "?";
    case flvColCustomStr:
      // Out-of-range custom entries read as empty instead of past the array.
      return columnID >= 0 && columnID < static_cast<int32_t>(it.CustomStrValues.size())
                 ? it.CustomStrValues[columnID] : std::string();
    case flvColCustomInt:
      return columnID >= 0 && columnID < static_cast<int32_t>(it.CustomIntValues.size())
                 ? n(it.CustomIntValues[columnID]) : std::string();
    case flvColCustomDynamicContent:
      return OnFetchDynamicColumnContent ? FetchDynamicColumnContent(row, columnID) : "?";
    default: return {};
  }
}

// Asks the owner for the text of a cell each time it is needed; nothing is kept. Without a
// handler, or for a row that does not exist, the text is empty.
std::string TFileListViewModel::FetchDynamicColumnContent(int32_t row, int32_t columnID) const {
  std::string content;
  if (!OnFetchDynamicColumnContent || row < 0 || row >= static_cast<int32_t>(Items.size())) return content;
  // The handler may renumber the row, even while a cell is painted: the ID
  // it leaves is the row's.
  int32_t& id = const_cast<TFileListViewItem&>(Items[row]).ID;
  // A copy, so the handler has a path of its own to work with even if it changes the row.
  const std::string path = Items[row].FilePath;
  OnFetchDynamicColumnContent(this, row, columnID, path, id, content);
  return content;
}

// ---------------------------------------------------------------------------
// Filter

void TFileListViewModel::SetFilterOn(bool on) {
  if (on == FFilterOn) return;
  BeginAdding();
  // Set before ApplyFilter, which refreshes the view only while the filter is on. If it fails, the
  // switch goes back and the rows shown are those from before.
  FFilterOn = on;
  // Without memory for the filter's rows the list stays unfiltered.
  if (on && !ApplyFilter()) FFilterOn = false;
  if (!on) {
    RefreshList();
    if (OnShownRowsChange) OnShownRowsChange();
  }
}

// Tells whether a row would pass the filters as they are now, whether or not filtering is switched
// on.
bool TFileListViewModel::RowPassesFilters(int32_t row) const {
  if (row < 0 || row >= static_cast<int32_t>(Items.size())) return false;
  const auto& it = Items[row];
  const auto* au = it.AudioInfoIndex >= 0 && it.AudioInfoIndex < static_cast<int32_t>(AudioInfos.size())
                       ? &AudioInfos[it.AudioInfoIndex] : nullptr;
  // Any matching filter lets the row pass; without filters none does.
  for (const auto& f : Filters) {
    // Filters of another kind, and those on columns not handled below, are passed over: they
    // neither let a row in nor keep it out.
    if (f.FilterKind != 0) continue;
    std::string v;
    switch (f.ColumnType) {
      case flvColPath: v = it.FilePath; break;
      case flvColAudioArtist: case flvColAudioTitle: case flvColAudioAlbum: case flvColAudioYear:
      case flvColAudioGenre: case flvColAudioComment:
        // A row without audio information never matches.
        if (!au) continue;
        v = f.ColumnType == flvColAudioArtist ? au->Artist : f.ColumnType == flvColAudioTitle ? au->Title
            : f.ColumnType == flvColAudioAlbum ? au->Album : f.ColumnType == flvColAudioYear ? au->Year
            : f.ColumnType == flvColAudioGenre ? au->Genre : au->Comment;
        break;
      default: continue;
    }
    std::string t = f.FilterText;
    if (f.IgnoreCase) {
      v = UTF8UpperCase(v);
      t = UTF8UpperCase(t);
    }
    bool ok = false;
    // Mode 0 wants the whole text, 1 a part of it and 2 its beginning. With an empty filter text,
    // modes 1 and 2 match whatever the column holds.
    switch (f.MatchMode) {
      case 0: ok = v == t; break;
      case 1: ok = v.find(t) != std::string::npos; break;
      case 2: ok = v.rfind(t, 0) == 0; break;
      case 3:
        try {
          ok = RegexMatchesWhole(v, t, true);
        } catch (const std::bad_alloc&) {
          throw;  // no answer, which the caller must not take for "no match"
        } catch (const std::exception&) {
          ok = false;  // a pattern that does not compile matches nothing
        }
        break;
      default: ok = false;
    }
    if (ok) return true;
  }
  return false;
}

// Collects the passing rows in ascending order, which RowShown and ReorderRows need for their
// binary search. On false the list is incomplete and must not be used, so callers pass a list of
// their own and swap it in afterwards.
bool TFileListViewModel::FilterRows(TIntArray& APassing) const {
  try {
    APassing.reserve(Items.size());
    for (int32_t i = 0; i < static_cast<int32_t>(Items.size()); ++i)
      if (RowPassesFilters(i)) APassing.push_back(i);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

// Works out the filter's rows also while the filter is off, so they are ready and the owner is
// told; the view is touched only when it is on.
bool TFileListViewModel::ApplyFilter() {
  TIntArray passing;
  if (!FilterRows(passing)) {
    // The filter's rows as they were still name the same rows: a removal
    // or a reordering carried them along.
    MemoryRanShort();
    return false;
  }
  FilteredIndices.swap(passing);
  if (OnFilterChange) OnFilterChange(this, static_cast<int32_t>(Filters.size()));
  if (FFilterOn) {
    RefreshList();
    if (OnShownRowsChange) OnShownRowsChange();
  }
  return true;
}

bool TFileListViewModel::RowShown(int32_t row) const {
  // The binary search needs FilteredIndices to be ascending. With the filter off, every number
  // counts as shown, without a look at the list's size.
  return !FFilterOn || std::binary_search(FilteredIndices.begin(), FilteredIndices.end(), row);
}

// A filter on audio tags can only work once the tags are read, even if no audio column is shown.
// The columns named here must be the same audio columns that RowPassesFilters knows, or such a
// filter would wait for information nobody asked for.
bool TFileListViewModel::FilterNeedsReader(TFileListViewReaderKind kind) const {
  if (!FFilterOn || kind != flvReadAudio) return false;
  for (const auto& f : Filters) {
    if (f.FilterKind != 0) continue;
    switch (f.ColumnType) {
      case flvColAudioArtist: case flvColAudioTitle: case flvColAudioAlbum: case flvColAudioYear:
      case flvColAudioGenre: case flvColAudioComment:
        return true;
      default:
        break;
    }
  }
  return false;
}

int32_t TFileListViewModel::ViewCount() const {
  return static_cast<int32_t>(FFilterOn ? FilteredIndices.size() : Items.size());
}

// Translates a line of the view into a row of Items, or -1 outside the view. With the filter on
// and the rows 2, 5 and 9 passing, position 1 is row 5.
int32_t TFileListViewModel::RowAtPosition(int32_t position) const {
  if (position < 0 || position >= ViewCount()) return -1;
  return FFilterOn ? FilteredIndices[position] : position;
}

// ---------------------------------------------------------------------------
// Sort and rearrange

void TFileListViewModel::ReorderRows(std::vector<uint32_t>& APlaces, TIntArray& AFiltered) noexcept {
  // The filter's rows at their new places, still ascending.
  AFiltered.clear();
  // Binary searching the old numbers while walking the new places gives the new numbers already
  // sorted. The room was reserved by the caller, and the check of the capacity keeps push_back
  // from allocating in a function that must not throw.
  for (size_t at = 0; at < APlaces.size(); ++at)
    if (std::binary_search(FilteredIndices.begin(), FilteredIndices.end(), static_cast<int32_t>(APlaces[at])) &&
        AFiltered.size() < AFiltered.capacity())
      AFiltered.push_back(static_cast<int32_t>(at));
  for (size_t start = 0; start < APlaces.size(); ++start) {
    // A place that already holds its row, or was filled as part of an earlier cycle, is finished.
    if (APlaces[start] == start) continue;
    // One cycle of the permutation: each place takes the row that belongs there.
    TFileListViewItem first = std::move(Items[start]);
    // Follows the cycle from the first place. With the places 2, 0, 1, row 2 moves to 0, row 1 to
    // 2, and the row set aside goes to 1. Finished places are marked by their own number, so the
    // caller's array is used up.
    size_t at = start;
    while (APlaces[at] != start) {
      const size_t from = APlaces[at];
      Items[at] = std::move(Items[from]);
      APlaces[at] = static_cast<uint32_t>(at);
      at = from;
    }
    Items[at] = std::move(first);
    APlaces[at] = static_cast<uint32_t>(at);
  }
  // Old and new lists are exchanged without copying, then the noted additions go, as their numbers
  // are from before the move.
  FilteredIndices.swap(AFiltered);
  RecentlyAdded.clear();
}

bool TFileListViewModel::SortList(TFileListViewColumnType type, TSortingOrderType order, int32_t columnID) {
  // Nothing to do counts as success; false is kept for a sort that found no memory.
  if (Items.size() < 2 || type <= flvColNone || type >= flvColMax) return true;
  BeginAdding();
  // Keys and the new order are made first; the rows change only once all
  // the memory is there.
  std::vector<uint32_t> places;
  TIntArray filtered;
  try {
    const TFileListSortKeys keys = FillFileListSortKeys(*this, type, columnID);
    // The keys are fetched once for all rows, so the comparisons neither format texts nor read the
    // rows.
    auto less = [&](uint32_t a, uint32_t b) {
      if (keys.Kind == flskInt) return keys.Ints[a] < keys.Ints[b];
      if (keys.Kind == flskFloat) return keys.Floats[a] < keys.Floats[b];
      return keys.Texts[a] < keys.Texts[b];
    };
    // Descending orders by reversed comparison; equal keys keep their former
    // order with SortStable in both directions.
    auto cmp = [&](uint32_t a, uint32_t b) { return order == soAscending ? less(a, b) : less(b, a); };
    // Row numbers are sorted, not the rows. The list for the filter gets its full room here, where
    // a failure can still be caught.
    places.resize(Items.size());
    filtered.reserve(FilteredIndices.size());
    std::iota(places.begin(), places.end(), 0u);
    // A stable sort without room for its buffer sorts in place instead.
    if (SortStable) std::stable_sort(places.begin(), places.end(), cmp);
    else std::sort(places.begin(), places.end(), cmp);
  } catch (const std::bad_alloc&) {
    MemoryRanShort();
    return false;
  } catch (const std::length_error&) {
    MemoryRanShort();
    return false;
  }
  ReorderRows(places, filtered);
  if (OnFilterChange) OnFilterChange(this, static_cast<int32_t>(Filters.size()));
  RefreshList();
  if (OnSortingDone) OnSortingDone(this);
  return true;
}

bool TFileListViewModel::MoveRows(const TIntArray& rows, int32_t target) {
  const int32_t count = static_cast<int32_t>(Items.size());
  // The rows must all exist; one wrong number refuses the whole move before anything is changed.
  if (rows.empty()) return false;
  for (int32_t r : rows)
    if (r < 0 || r >= count) return false;
  BeginAdding();
  const bool toEnd = target < 0 || target >= count;
  std::vector<uint32_t> places;
  TIntArray filtered;
  try {
    // Flags take the place of the list, so the order in which rows were named and duplicates in it
    // play no part: moved rows stay in list order.
    std::vector<bool> moving(static_cast<size_t>(count), false);
    for (int32_t r : rows) moving[r] = true;
    // Dropping onto one of the dragged rows moves nothing.
    if (!toEnd && moving[target]) return false;
    places.reserve(static_cast<size_t>(count));
    filtered.reserve(FilteredIndices.size());
    // The rows not moved keep their order, with the moved ones in between:
    // dragged downwards they land after the target, upwards before it.
    int32_t targetInRest = 0, before = 0, rest = 0;
    for (int32_t i = 0; i < count; ++i) {
      // Recorded before the target itself is counted, so it is the number of unmoved rows in front
      // of the target.
      if (i == target) targetInRest = rest;
      if (moving[i] && !toEnd && i < target) ++before;
      if (!moving[i]) ++rest;
    }
    // Rows A, B, C, D, E: moving B onto D finds two unmoved rows before D and one moved row above
    // it, so it goes in at 3 and gives A, C, D, B, E. Moving D onto B goes in at 1 and gives A, D,
    // B, C, E.
    int32_t insertAt = toEnd ? rest : targetInRest + (before > 0 ? 1 : 0);
    insertAt = std::clamp<int32_t>(insertAt, 0, rest);
    auto moved = [&] {
      for (int32_t i = 0; i < count; ++i)
        if (moving[i]) places.push_back(static_cast<uint32_t>(i));
    };
    int32_t seen = 0;
    for (int32_t i = 0; i < count; ++i) {
      if (moving[i]) continue;
      if (seen++ == insertAt) moved();
      places.push_back(static_cast<uint32_t>(i));
    }
    // Covers the insertion behind the last unmoved row, and with it the case that all rows are
    // moved and the loop placed none.
    if (seen == insertAt) moved();
  } catch (const std::bad_alloc&) {
    MemoryRanShort();
    return false;
  }
  ReorderRows(places, filtered);
  if (OnFilterChange) OnFilterChange(this, static_cast<int32_t>(Filters.size()));
  RefreshList();
  if (OnRearrangingDone) OnRearrangingDone(this);
  return true;
}

// ---------------------------------------------------------------------------
// Keys, list file and column settings

namespace {
// These texts are written into the settings and looked up again on loading, so changing one loses
// that column's saved place and width. They must not contain "|" or "=", which separate the
// entries, nor look like "str", "int" or "dyn" with a number, as those are custom columns.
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
  // Nothing but digits after the sign is accepted, so "12a", "-" and " 5" fail, and value keeps
  // what it had.
  if (text.empty()) return false;
  size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
  if (i == text.size()) return false;
  int64_t v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
    // Tested after each digit, so a long row of digits ends here well before the 64-bit sum could
    // overflow.
    if (v > INT32_MAX) return false;
  }
  value = static_cast<int32_t>(text[0] == '-' ? -v : v);
  return true;
}

TStrArray SplitAt(const std::string& text, char sep) {
  // Keeps empty parts: "a|b|" gives "a", "b" and an empty one, and an empty text gives one empty
  // part.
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

// Custom columns carry their ID in the key, so the third custom text column with ID 2 becomes
// "str2". The ID is left out for the other types.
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

// The counterpart of ColumnTypeToKey. The table is searched first; then a key such as "int4" is
// split into its kind and the ID 4. On failure type is flvColNone.
bool KeyToColumnType(const std::string& key, TFileListViewColumnType& type, int32_t& columnID) {
  columnID = 0;
  for (const auto& [t, k] : kColumnKeys)
    if (key == k) {
      type = t;
      return true;
    }
  type = flvColNone;
  int32_t id = 0;
  // Needs more than the three letters, so that "str" alone is refused before the number is read.
  if (key.size() <= 3 || !ParseInt(key.substr(3), id)) return false;
  const std::string prefix = key.substr(0, 3);
  if (prefix == "str") type = flvColCustomStr;
  else if (prefix == "int") type = flvColCustomInt;
  else if (prefix == "dyn") type = flvColCustomDynamicContent;
  else return false;
  columnID = id;
  return true;
}

bool TFileListViewModel::SaveFileListToFile(const std::string& fileName, TStrArray* unwritable) const {
  // UTF-8 with its mark: the reader then takes every name byte for byte,
  // also names that are no valid UTF-8. An empty list stays an empty file.
  std::string text = Items.empty() ? "" : "\xEF\xBB\xBF";
  // Emptied first, so after the call it holds the names of this save alone. A caller that does not
  // care passes null.
  if (unwritable) unwritable->clear();
  for (const auto& it : Items) {
    // A name with a line feed cannot be one line; it is reported, not split.
    if (it.FilePath.find('\n') != std::string::npos) {
      if (unwritable) unwritable->push_back(it.FilePath);
      continue;
    }
    text += it.FilePath + "\n";
  }
  // A missing folder is made, as for every other saved file.
  const auto parent = std::filesystem::path(fileName).parent_path();
  std::error_code ec;
  // An error here is not looked at: without the folder, the writing below fails and gives the
  // result.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  return WriteFileAtomic(fileName, text);
}

// Gives a text such as "name=1|date=1|size=0": the order is the arrangement and the number says
// whether the column is shown.
std::string TFileListViewModel::ColumnsSettingValue() {
  StoreColumnVisibility();
  // The arrangement, and the arranged columns that are not available now
  // at their places: a later run that has them shows them as the user left
  // them.
  std::string out;
  for (int32_t i : ArrangedColumns()) {
    const auto& c = FColumnInfos[i];
    if (!c.Available && !c.Arranged) continue;
    // A column waiting to become available is saved as shown although it is not visible now;
    // otherwise saving in a run without it would lose the user's choice.
    const bool shown = c.Visible || (!c.Available && c.ShowWhenAvailable);
    if (!out.empty()) out += '|';
    out += ColumnTypeToKey(c.ColumnType, c.ColumnID) + "=" + (shown ? "1" : "0");
  }
  return out;
}

// Writes the widths that differ from their default. A column left alone is not named, so a default
// changed by a later program takes effect for it.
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
  // Rebuilds an arrangement from the saved text in two steps: the available columns go through
  // ApplyColumnArrangement, then the columns not available now are put back at the places the text
  // gives them. Entries with an unknown key or a malformed number are skipped, so old settings
  // load as far as they fit.
  if (value.empty()) return false;
  const int32_t n = static_cast<int32_t>(FColumnInfos.size());
  std::vector<bool> named(FColumnInfos.size(), false);
  TFileListViewColumnVisInfoArray arrangement;
  struct TWaiting {
    int32_t Index;
    bool Shown;
    int32_t After;  // the column named before it; -1 when first
  };
  std::vector<TWaiting> waiting;
  int32_t last = -1;
  for (const auto& entry : SplitAt(value, '|')) {
    const size_t eq = entry.find('=');
    if (eq == std::string::npos) continue;
    int32_t v = 0, id = 0;
    TFileListViewColumnType type;
    if (!ParseInt(entry.substr(eq + 1), v) || !KeyToColumnType(entry.substr(0, eq), type, id)) continue;
    const int32_t i = FindColumnInfo(type, id, false);
    if (i < 0 || named[i]) continue;
    named[i] = true;
    // A column that is not available keeps the place the value gives it,
    // after the column named before it.
    if (!FColumnInfos[i].Available) waiting.push_back({i, v == 1, last});
    else arrangement.push_back({i, v == 1});
    // Also moves on for a column that is not available, so several of those in a row keep their
    // order among themselves.
    last = i;
  }
  // The available columns the value does not name follow, in registration
  // order, as their infos say.
  for (int32_t i = 0; i < n; ++i)
    if (FColumnInfos[i].Available && !named[i]) arrangement.push_back({i, FColumnInfos[i].Visible});
  // Must come before the waiting columns are handled, as it sets the places anew and knows nothing
  // of their wishes.
  ApplyColumnArrangement(arrangement);
  if (!waiting.empty()) {
    TIntArray order = ArrangedColumns();
    // The named unavailable columns are taken out first, so each is in the order exactly once when
    // it is inserted again.
    std::erase_if(order, [&](int32_t i) { return named[i] && !FColumnInfos[i].Available; });
    for (const TWaiting& w : waiting) {
      auto at = order.begin();
      if (w.After >= 0) {
        // The column looked for is an available one or one inserted in an earlier round, since the
        // waiting ones are in the order of the text. For "name=1|dyn1=1|size=0" with dyn1 not
        // available, it goes in directly after name.
        at = std::find(order.begin(), order.end(), w.After);
        if (at != order.end()) ++at;
      }
      order.insert(at, w.Index);
      auto& c = FColumnInfos[w.Index];
      c.Arranged = true;
      // A column the program shows already needs no mark. For the others, SetColumnInfo shows the
      // column when it becomes available.
      const bool showing = std::find(VisibleColumns.begin(), VisibleColumns.end(), w.Index) != VisibleColumns.end();
      c.ShowWhenAvailable = w.Shown && !showing;
    }
    for (size_t p = 0; p < order.size(); ++p) FColumnInfos[order[p]].Position = static_cast<int32_t>(p);
    UpdateColumnOrder();
  }
  return true;
}

// Sets the widths but not their defaults, so a loaded width still counts as changed and is saved
// again. The result says whether any entry fitted a column; the view is refreshed in that case
// only.
bool TFileListViewModel::LoadColumnWidthsSettingValue(const std::string& value) {
  if (value.empty()) return false;
  bool any = false;
  for (const auto& entry : SplitAt(value, '|')) {
    const size_t eq = entry.find('=');
    if (eq == std::string::npos) continue;
    int32_t v = 0, id = 0;
    TFileListViewColumnType type;
    if (!ParseInt(entry.substr(eq + 1), v) || !KeyToColumnType(entry.substr(0, eq), type, id)) continue;
    const int32_t i = FindColumnInfo(type, id, false);
    if (i < 0) continue;
    FColumnInfos[i].Width = v;
    any = true;
  }
  if (any && OnRefresh) OnRefresh();
  return any;
}

// ---------------------------------------------------------------------------
// Settings

void TFileListViewModel::SaveSettings(TDocINI& settings, bool saveColumnWidths, const std::string& section,
                                      bool saveNoDefaultValues) {
  // With saveNoDefaultValues, a value equal to its default is not written. The defaults passed
  // below have to agree with those LoadSettingsValues puts in for missing keys, or a setting left
  // out would come back as something else.
  auto text = [&](const char* key, const std::string& value, const std::string& def) {
    if (!saveNoDefaultValues || value != def) settings.WriteString(section, key, value);
  };
  auto flag = [&](const char* key, bool value, bool def) {
    if (!saveNoDefaultValues || value != def) settings.WriteBool(section, key, value);
  };
  text("filter_name", FileNameFilter->FilterStr(), "");
  flag("filter_name_matchcase", FileNameFilter->FilterStrMatchCase(), true);
  flag("filter_name_regex", FileNameFilter->FilterStrIsRegex(), false);
  text("filter_extension", FileExtensionFilter->GetCurrentExtensionsText(","), "");
  // Options whose control is not shown are neither saved here nor read when loading, so a host
  // without them leaves them alone.
  if (ShowFilterFileType) text("filter_filetype", FileExtensionFilter->FilterFileType(), "all");
  if (ShowFilterOptOnlyTextFiles) flag("onlytextfiles", AddOnlyTextFiles, AddOnlyTextFilesDefault);
  flag("subdirectories", SearchSubDirectories, true);
  flag("hiddenfiles", AddHiddenFiles, false);
  flag("filtersinglefiles", ApplyFilterForSingleFiles, false);
  text("initialdir_search", InitialDirSearch, "");
  // An empty ColumnOrder means that no arrangement was made yet, and there is nothing of the
  // user's to save.
  if (AllowColumnCustomization && !ColumnOrder.empty()) {
    const std::string v = ColumnsSettingValue();
    if (!v.empty()) settings.WriteString(section, "columns", v);
  }
  if (saveColumnWidths) {
    const std::string v = ColumnWidthsSettingValue();
    if (!v.empty()) settings.WriteString(section, "columnwidths", v);
  }
}

void TFileListViewModel::LoadSettings(const TDocINI& settings, const std::string& section,
                                      bool loadDefaultValueIfNoKey) {
  BeginAdding();
  // Loaded whole or not at all: what loading changes is copied first and
  // taken back when memory runs out on the way.
  struct TKept {
    std::unique_ptr<TFileNameFilterObj> NameFilter;
    std::unique_ptr<TFileExtensionFilterObj> ExtensionFilter;
    TFileListViewColumnInfos ColumnInfos;
    TIntArray ColumnOrder, VisibleColumns;
    std::string InitialDirSearch;
    bool ProgramColumnsKept = false, SearchSubDirectories = false, AddHiddenFiles = false,
         ApplyFilterForSingleFiles = false, AddOnlyTextFiles = false;
  } kept;
  bool backedUp = false;
  try {
    // The filters are copied through their own Backup and the rest by plain copies, while nothing
    // has been changed yet.
    kept.NameFilter = FileNameFilter->Backup();
    kept.ExtensionFilter = FileExtensionFilter->Backup();
    kept.ColumnInfos = FColumnInfos;
    kept.ColumnOrder = ColumnOrder;
    kept.VisibleColumns = VisibleColumns;
    kept.InitialDirSearch = InitialDirSearch;
    kept.ProgramColumnsKept = FProgramColumnsKept;
    kept.SearchSubDirectories = SearchSubDirectories;
    kept.AddHiddenFiles = AddHiddenFiles;
    kept.ApplyFilterForSingleFiles = ApplyFilterForSingleFiles;
    kept.AddOnlyTextFiles = AddOnlyTextFiles;
    backedUp = true;
    LoadSettingsValues(settings, section, loadDefaultValueIfNoKey);
    return;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  // If copying itself ran out of memory, the copies are incomplete but the loading has not begun,
  // so there is nothing to take back. Otherwise the values are swapped back, which does not copy
  // them.
  if (backedUp) {
    FileNameFilter->Swap(*kept.NameFilter);
    FileExtensionFilter->Swap(*kept.ExtensionFilter);
    FColumnInfos.swap(kept.ColumnInfos);
    ColumnOrder.swap(kept.ColumnOrder);
    VisibleColumns.swap(kept.VisibleColumns);
    InitialDirSearch.swap(kept.InitialDirSearch);
    FProgramColumnsKept = kept.ProgramColumnsKept;
    SearchSubDirectories = kept.SearchSubDirectories;
    AddHiddenFiles = kept.AddHiddenFiles;
    ApplyFilterForSingleFiles = kept.ApplyFilterForSingleFiles;
    AddOnlyTextFiles = kept.AddOnlyTextFiles;
    // The view may have taken columns the load gave before it failed.
    if (OnRefresh) OnRefresh();
  }
  // Reached only after a failure; a successful load has returned from inside the try block.
  MemoryRanShort();
}

void TFileListViewModel::LoadSettingsValues(const TDocINI& settings, const std::string& section,
                                            bool loadDefaultValueIfNoKey) {
  // Decides what a missing key means: with d the value's default, without it the value as it is
  // now, so partial settings can be laid over the current ones.
  const bool d = loadDefaultValueIfNoKey;
  auto& nf = *FileNameFilter;
  auto& ef = *FileExtensionFilter;
  const std::string name = settings.ReadString(section, "filter_name", d ? std::string() : nf.FilterStr());
  const bool regex = settings.ReadBool(section, "filter_name_regex", d ? false : nf.FilterStrIsRegex());
  const bool matchCase = settings.ReadBool(section, "filter_name_matchcase", d ? true : nf.FilterStrMatchCase());
  const std::string ext =
      settings.ReadString(section, "filter_extension", d ? std::string() : ef.GetCurrentExtensionsText(","));
  // The three parts of the name filter are read first and set together, so the filter is not built
  // from old and new parts.
  nf.SetFilter(name, regex, matchCase);
  ef.SetCurrentExtensions(ext);
  SearchSubDirectories = settings.ReadBool(section, "subdirectories", d ? true : SearchSubDirectories);
  AddHiddenFiles = settings.ReadBool(section, "hiddenfiles", d ? false : AddHiddenFiles);
  ApplyFilterForSingleFiles =
      settings.ReadBool(section, "filtersinglefiles", d ? false : ApplyFilterForSingleFiles);
  std::string dir;
  // The difference between a missing key and an empty value matters here: a missing key clears the
  // folder when defaults are asked for, an empty value leaves it.
  if (settings.TryReadString(section, "initialdir_search", dir)) {
    // A folder that is gone keeps the current start folder.
    if (!dir.empty() && PathIsDirectory(dir)) InitialDirSearch = dir;
  } else if (d) {
    InitialDirSearch.clear();
  }
  if (ShowFilterOptOnlyTextFiles)
    AddOnlyTextFiles = settings.ReadBool(section, "onlytextfiles", d ? AddOnlyTextFilesDefault : AddOnlyTextFiles);
  if (ShowFilterFileType)
    ef.SetFilterFileType(settings.ReadString(section, "filter_filetype", d ? std::string("all") : ef.FilterFileType()));
  std::string value;
  // An empty value is treated like a missing key, so it cannot hide every column.
  if (AllowColumnCustomization && settings.TryReadString(section, "columns", value) && !value.empty())
    LoadColumnsSettingValue(value);
  if (settings.TryReadString(section, "columnwidths", value) && !value.empty())
    LoadColumnWidthsSettingValue(value);
}

// Puts the options, filters, widths and arrangement back to their initial state. Rows already in
// the list stay; the filters work on later additions.
void TFileListViewModel::ResetSettings() {
  SearchSubDirectories = true;
  AddHiddenFiles = false;
  ApplyFilterForSingleFiles = false;
  AddOnlyTextFiles = AddOnlyTextFilesDefault;
  SaveBaseDir = false;
  BaseDir.clear();
  FileExtensionFilter->ResetToInitial();
  FileNameFilter->ResetToInitial();
  bool widths = false;
  for (auto& c : FColumnInfos)
    if (c.Width != c.DefaultWidth) {
      c.Width = c.DefaultWidth;
      widths = true;
    }
  // Applying the arrangement refreshes the view by itself, which also shows the reset widths.
  // Without column customization, a refresh is needed only if a width changed.
  if (AllowColumnCustomization) ApplyColumnArrangement(GetDefaultColumnArrangement());
  else if (widths && OnRefresh) OnRefresh();
}

// ---------------------------------------------------------------------------
// Cell information and row queries

std::string FileListDateFormatFromLocale(const std::string& shortDate, const std::string& longTime) {
  std::string f = Lower(shortDate + " " + longTime);
  // Replaces the first place where a short form stands, unless the long form is in the text
  // already.
  auto widen = [&](const std::string& want, const std::string& from) {
    if (f.find(want) != std::string::npos) return;
    const size_t p = f.find(from);
    if (p != std::string::npos) f.replace(p, from.size(), want);
  };
  widen("dd", "d");
  widen("mm", "m");
  // A two-digit year becomes "yyyy" here, and the next call then finds the long form and does
  // nothing; that call is for formats with a single "y".
  widen("yyyy", "yy");
  widen("yyyy", "y");
  return f;
}

int32_t AddColumnTypeToArray(std::vector<TFileListViewColumnType>& array, TFileListViewColumnType type) {
  array.push_back(type);
  return static_cast<int32_t>(array.size() - 1);
}

int32_t AddThreadFileRec(TFileListViewThreadFileList& list, const std::string& fileName, int32_t infoIndex) {
  list.push_back({fileName, infoIndex});
  return static_cast<int32_t>(list.size() - 1);
}

// Falls back to the singular names when no plural ones are set, so the result is empty only for a
// category without a name.
std::string TFileListViewModel::GetFileTypeText(int32_t category, bool plural) const {
  const auto& names = plural && !FileTypeNamesPlural.empty() ? FileTypeNamesPlural : FileTypeNames;
  return category >= 0 && category < static_cast<int32_t>(names.size()) ? names[category] : std::string();
}

std::string TFileListViewModel::GetStatusText(int32_t status) const {
  return status >= 0 && status < static_cast<int32_t>(StatusTexts.size()) ? StatusTexts[status] : "?";
}

std::string TFileListViewModel::GetItemColumnText(int32_t index, TFileListViewColumnType type,
                                                  int32_t columnID) const {
  // Text for use outside the drawn cells. It differs from CellText: missing audio information
  // gives an empty text instead of a blank, a folder's size is a blank, and types not listed give
  // "?".
  if (index < 0 || index >= static_cast<int32_t>(Items.size())) return {};
  const auto& it = Items[index];
  const auto* au = it.AudioInfoIndex >= 0 && it.AudioInfoIndex < static_cast<int32_t>(AudioInfos.size())
                       ? &AudioInfos[it.AudioInfoIndex] : nullptr;
  auto audio = [&](std::string TFileListViewAudioInfo::*field) { return au ? au->*field : std::string(); };
  switch (type) {
    case flvColName: return DisplayableText(it.FileName);
    case flvColExt: return it.Ext;
    case flvColType: return GetFileTypeText(it.FileType, false);
    case flvColSize:
      return it.IsFolder ? " " : FormatFileSizeAs(it.Size, FileSizeType, FileSizeDecimalPlaces, FileSizeIncludeUnit, true);
    case flvColDate: {
      // At exactly midnight the date alone: the pattern up to its time part.
      const double secs = (it.Date - std::floor(it.Date)) * 86400.0;
      std::string pattern = DateFormat;
      if (std::llround(secs) % 86400 == 0) {
        const size_t h = pattern.find_first_of("hH");
        if (h != std::string::npos) pattern = Trim(pattern.substr(0, h));
      }
      return FormatDateTimePattern(pattern, it.Date);
    }
    case flvColPath: return DisplayableText(it.FilePath);
    case flvColFolder: return DisplayableText(GetPathFolderName(it.FilePath, FolderLevelShown));
    case flvColNumbering: return std::to_string(index + 1);
    case flvColPathLength: return std::to_string(it.PathLength);
    case flvColFolderLevel: return std::to_string(it.FolderLevel);
    case flvColVolumeName:
      return it.VolumeInfoIndex >= 0 && it.VolumeInfoIndex < static_cast<int32_t>(VolumeInfos.size())
                 ? VolumeInfos[it.VolumeInfoIndex].VolumeName : std::string();
    case flvColAudioArtist: return audio(&TFileListViewAudioInfo::Artist);
    case flvColAudioTitle: return audio(&TFileListViewAudioInfo::Title);
    case flvColAudioAlbum: return audio(&TFileListViewAudioInfo::Album);
    case flvColAudioTrack: return audio(&TFileListViewAudioInfo::Track);
    case flvColAudioDiscNumber: return audio(&TFileListViewAudioInfo::DiscNumber);
    case flvColAudioYear: return audio(&TFileListViewAudioInfo::Year);
    case flvColAudioGenre: return audio(&TFileListViewAudioInfo::Genre);
    case flvColAudioComment: return audio(&TFileListViewAudioInfo::Comment);
    case flvColStatus: return GetStatusText(it.Status);
    case flvColCustomStr:
      return columnID >= 0 && columnID < static_cast<int32_t>(it.CustomStrValues.size())
                 ? it.CustomStrValues[columnID] : std::string();
    case flvColCustomInt:
      return columnID >= 0 && columnID < static_cast<int32_t>(it.CustomIntValues.size())
                 ? std::to_string(it.CustomIntValues[columnID]) : std::string();
    default: return "?";
  }
}

// The index is a row of Items, while the column is a position among the visible ones.
std::string TFileListViewModel::GetCellText(int32_t index, int32_t columnIndex) const {
  TFileListViewColumnType type;
  int32_t id;
  if (!GetVisibleColumn(columnIndex, type, id)) return {};
  return GetItemColumnText(index, type, id);
}

void TFileListViewModel::ClearCellInfo(TFileListViewCellInfo& info) { info = TFileListViewCellInfo(); }

bool TFileListViewModel::GetCellInfo(TFileListViewCellInfo& info, int32_t itemIndex, int32_t columnIndex) const {
  // Fills in what it can: false means there is no such row. The item index is a row of Items, not
  // a position in the filtered view.
  ClearCellInfo(info);
  if (itemIndex < 0 || itemIndex >= static_cast<int32_t>(Items.size())) return false;
  info.ItemIndex = itemIndex;
  info.ID = Items[itemIndex].ID;
  // A valid row without a valid column still gives true, with row and ID set and the column's
  // fields at their initial values. Callers that need a cell have to look at the column as well.
  if (columnIndex < 0 || columnIndex >= static_cast<int32_t>(VisibleColumns.size())) return true;
  const int32_t infoIndex = VisibleColumns[columnIndex];
  if (infoIndex < 0 || infoIndex >= static_cast<int32_t>(FColumnInfos.size())) return true;
  const auto& c = FColumnInfos[infoIndex];
  info.ColumnIndex = columnIndex;
  info.InfoIndex = infoIndex;
  info.ColumnFetchID = c.FetchID;
  info.ColumnType = c.ColumnType;
  info.EditType = c.EditType;
  info.FormatType = c.FormatType;
  info.Text = GetCellText(itemIndex, columnIndex);
  return true;
}

bool TFileListViewModel::GetCellInfoBelow(TFileListViewCellInfo& info, const TFileListViewCellInfo& source) const {
  // The next row of Items, whether or not the filter shows it. Info and source may be the same
  // object, as the new position is worked out before info is cleared. The functions for left and
  // right work alike.
  if (source.ItemIndex < 0 || !GetCellInfo(info, source.ItemIndex + 1, source.ColumnIndex)) {
    ClearCellInfo(info);
    return false;
  }
  return true;
}

bool TFileListViewModel::GetCellInfoLeft(TFileListViewCellInfo& info, const TFileListViewCellInfo& source) const {
  // Column 0 has no left neighbour. The test comes before the call, because GetCellInfo would
  // accept the column -1 and answer with the row alone.
  if (source.ColumnIndex <= 0 || !GetCellInfo(info, source.ItemIndex, source.ColumnIndex - 1)) {
    ClearCellInfo(info);
    return false;
  }
  return true;
}

bool TFileListViewModel::GetCellInfoRight(TFileListViewCellInfo& info, const TFileListViewCellInfo& source) const {
  // Guards the right edge for the same reason: a column past the last visible one would count as
  // success.
  if (source.ColumnIndex + 1 >= static_cast<int32_t>(VisibleColumns.size()) ||
      !GetCellInfo(info, source.ItemIndex, source.ColumnIndex + 1)) {
    ClearCellInfo(info);
    return false;
  }
  return true;
}

bool TFileListViewModel::GetFirstCellInfoOfRow(TFileListViewCellInfo& info, int32_t index) const {
  // Without visible columns there is no cell in the row, although the row itself exists.
  if (VisibleColumns.empty() || !GetCellInfo(info, index, 0)) {
    ClearCellInfo(info);
    return false;
  }
  return true;
}

bool TFileListViewModel::GetLastCellInfoOfRow(TFileListViewCellInfo& info, int32_t index) const {
  if (VisibleColumns.empty() || !GetCellInfo(info, index, static_cast<int32_t>(VisibleColumns.size()) - 1)) {
    ClearCellInfo(info);
    return false;
  }
  return true;
}

void TFileListViewModel::GetSelectedPaths(TStrArray& paths, const TIntArray& selectedPositions) const {
  // The paths come in the order of the list, whatever order the selection has, and a position
  // named twice gives one path. Positions are those of the view and are translated for the filter.
  paths.clear();
  std::vector<bool> selected(Items.size(), false);
  for (int32_t p : selectedPositions) {
    const int32_t row = RowAtPosition(p);
    if (row >= 0) selected[row] = true;
  }
  for (size_t i = 0; i < Items.size(); ++i)
    if (selected[i]) paths.push_back(Items[i].FilePath);
}

bool TFileListViewModel::GetSelectedItemInfo(int32_t selectedPosition, std::string& fileName, int32_t& id,
                                             int32_t& index) const {
  // The results are set to "nothing" first, so they are defined also when the position lies
  // outside the view.
  fileName.clear();
  id = 0;
  index = -1;
  const int32_t row = RowAtPosition(selectedPosition);
  if (row < 0) return false;
  fileName = Items[row].FilePath;
  id = Items[row].ID;
  index = row;
  return true;
}

void TFileListViewModel::GetDistinctExtensions(TStrArray& extensions, bool sort) const {
  extensions.clear();
  // Keeps the first of each extension, so the unsorted result follows the order in which they
  // appear in the list.
  std::unordered_set<std::string> seen;
  for (const auto& it : Items)
    if (seen.insert(it.Ext).second) extensions.push_back(it.Ext);
  if (sort) SortStrArray(extensions);
}

void TFileListViewModel::GetDistinctFileTypes(TIntStrArray& fileTypes, bool sort) const {
  fileTypes.clear();
  std::set<int32_t> seen;
  // When sorted, category 13 is held back and added after the sort, so it comes last whatever its
  // name is. Unsorted, it stays where it first appeared.
  bool other = false;
  for (const auto& it : Items) {
    if (sort && it.FileType == 13) {
      other = true;
      continue;
    }
    if (seen.insert(it.FileType).second) fileTypes.push_back({it.FileType, GetFileTypeText(it.FileType, true)});
  }
  if (!sort) return;
  SortIntStrArray(fileTypes);
  if (other) fileTypes.push_back({13, GetFileTypeText(13, true)});
}

bool TFileListViewModel::ContainsPath(const std::string& path) const { return RowPaths().count(path) > 0; }

const std::unordered_multiset<std::string>& TFileListViewModel::RowPaths() const {
  // Built when first asked for and then kept up by AdmitNewRow and RemoveMarked. The mark is set
  // last, so an index that ran out of memory halfway is not taken for complete. It counts paths
  // more than once, since a list that allows duplicates can have several rows for one path.
  if (!FPathsKept) {
    FPaths.clear();
    FPaths.reserve(Items.size());
    for (const auto& it : Items) FPaths.insert(it.FilePath);
    FPathsKept = true;
  }
  return FPaths;
}

namespace {
constexpr char kHexDigits[] = "0123456789ABCDEF";
// Lower case digits are refused on purpose of the round trip: Get writes upper case, so a lower
// case sum packed into bytes would come back changed.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

TFileListCheckSumTexts::TFileListCheckSumTexts(const TFileListCheckSumTexts& other) { *this = other; }

TFileListCheckSumTexts::TFileListCheckSumTexts(TFileListCheckSumTexts&& other) noexcept {
  *this = std::move(other);
}

// The copy is made before the old bytes are given up, so running out of memory leaves this object
// as it was.
TFileListCheckSumTexts& TFileListCheckSumTexts::operator=(const TFileListCheckSumTexts& other) {
  if (this == &other) return *this;
  const size_t n = other.StoredSize();
  std::unique_ptr<char[]> bytes;
  if (n) {
    bytes.reset(new char[n]);
    std::memcpy(bytes.get(), other.FBytes.get(), n);
  }
  FBytes = std::move(bytes);
  std::copy(std::begin(other.FLength), std::end(other.FLength), std::begin(FLength));
  FPacked = other.FPacked;
  return *this;
}

// The source is left empty in all its parts. Its lengths have to go with the bytes, or StoredSize
// would promise bytes that are no longer there.
TFileListCheckSumTexts& TFileListCheckSumTexts::operator=(TFileListCheckSumTexts&& other) noexcept {
  if (this == &other) return *this;
  FBytes = std::move(other.FBytes);
  std::copy(std::begin(other.FLength), std::end(other.FLength), std::begin(FLength));
  FPacked = other.FPacked;
  std::fill(std::begin(other.FLength), std::end(other.FLength), uint16_t(0));
  other.FPacked = 0;
  return *this;
}

// The texts lie one after another in a single block without separators, so the sum of the lengths
// is the size of the block.
size_t TFileListCheckSumTexts::StoredSize() const {
  size_t n = 0;
  for (uint16_t l : FLength) n += l;
  return n;
}

// The start of a slot is the sum of the lengths before it. A slot whose bit is not set in FPacked
// holds plain text and is returned as stored.
std::string TFileListCheckSumTexts::Get(int32_t slot) const {
  if (Empty(slot)) return {};
  size_t at = 0;
  for (int32_t i = 0; i < slot; ++i) at += FLength[i];
  const char* p = FBytes.get() + at;
  const size_t n = FLength[slot];
  if (!(FPacked & (1u << slot))) return std::string(p, n);
  // A packed byte gives two digits, the upper half first: the bytes 0x0A and 0x1F become "0A1F".
  std::string text(2 * n, '0');
  for (size_t i = 0; i < n; ++i) {
    const auto b = static_cast<unsigned char>(p[i]);
    text[2 * i] = kHexDigits[b >> 4];
    text[2 * i + 1] = kHexDigits[b & 15];
  }
  return text;
}

void TFileListCheckSumTexts::Store(int32_t slot, const char* data, size_t length, bool packed) {
  // Kept one per file: a block of exactly the bytes held.
  const size_t before = StoredSize();
  const size_t n = before - FLength[slot] + length;
  size_t at = 0;
  for (int32_t i = 0; i < slot; ++i) at += FLength[i];
  const size_t tail = before - at - FLength[slot];
  std::unique_ptr<char[]> bytes;
  if (n) {
    bytes.reset(new char[n]);
    if (at) std::memcpy(bytes.get(), FBytes.get(), at);
    if (length) std::memcpy(bytes.get() + at, data, length);
    if (tail) std::memcpy(bytes.get() + at + length, FBytes.get() + at + FLength[slot], tail);
  }
  FBytes = std::move(bytes);
  FLength[slot] = static_cast<uint16_t>(length);
  if (packed) FPacked = static_cast<uint8_t>(FPacked | (1u << slot));
  else FPacked = static_cast<uint8_t>(FPacked & ~(1u << slot));
}

void TFileListCheckSumTexts::Set(int32_t slot, std::string_view text) {
  if (slot < 0 || slot >= 8) return;
  // A length is kept in 16 bits, so a longer text is cut to what can be counted.
  text = text.substr(0, UINT16_MAX);
  // Text that is upper case hexadecimal with an even number of digits is stored in half the space:
  // an MD5 sum of 32 digits takes 16 bytes. Anything else, also an empty text, is stored as it is.
  bool hex = !text.empty() && text.size() % 2 == 0;
  for (size_t i = 0; hex && i < text.size(); ++i) hex = HexValue(text[i]) >= 0;
  if (!hex) {
    Store(slot, text.data(), text.size(), false);
    return;
  }
  // Large enough for the longest text the cut above leaves, so the loop needs no check of its own.
  char digest[UINT16_MAX / 2];
  for (size_t i = 0; i < text.size() / 2; ++i)
    digest[i] = static_cast<char>(HexValue(text[2 * i]) << 4 | HexValue(text[2 * i + 1]));
  Store(slot, digest, text.size() / 2, true);
}

void TFileListCheckSumTexts::CopySlot(const TFileListCheckSumTexts& other, int32_t slot) {
  // Copying a slot onto itself is a no-op. The bytes are taken over as they are stored, with their
  // packed mark, so nothing is unpacked and packed again.
  if (slot < 0 || slot >= 8 || &other == this) return;
  size_t at = 0;
  for (int32_t i = 0; i < slot; ++i) at += other.FLength[i];
  Store(slot, other.FBytes.get() + at, other.FLength[slot], (other.FPacked & (1u << slot)) != 0);
}

bool TFileListViewModel::HasBinaryFiles() const {
  // Looks only at rows that have a text slot; rows not read yet do not count, so the answer can
  // change while reading goes on.
  for (const auto& it : Items)
    if (it.TextInfoIndex >= 0 && it.TextInfoIndex < static_cast<int32_t>(TextInfos.size()) &&
        TextInfos[it.TextInfoIndex].Encoding == 5)
      return true;
  return false;
}

void TFileListViewModel::StoreColumnWidths(const std::vector<int32_t>& viewWidths) {
  // The widths come in the order of the visible columns. If the two lists differ in length, the
  // surplus is ignored.
  const size_t n = std::min(viewWidths.size(), VisibleColumns.size());
  for (size_t i = 0; i < n; ++i) {
    const int32_t idx = VisibleColumns[i];
    if (idx >= 0 && idx < static_cast<int32_t>(FColumnInfos.size())) FColumnInfos[idx].Width = viewWidths[i];
  }
}

void TFileListViewModel::StoreColumnVisibility() {
  // Brings the flag of each column into line with VisibleColumns, which is what the view really
  // shows. The settings are written from the flags, so this has to run before.
  for (auto& c : FColumnInfos) c.Visible = false;
  for (int32_t i : VisibleColumns)
    if (i >= 0 && i < static_cast<int32_t>(FColumnInfos.size())) FColumnInfos[i].Visible = true;
}

std::string TFileListViewModel::FormatDurationForList(double seconds) const {
  // If exactly one of the audio and video duration columns is shown, and the combined one is not,
  // its format is used, so the text matches that column. In the other cases the combined format
  // applies.
  const bool audio = IsColumnTypeVisible(flvColAudioDuration), video = IsColumnTypeVisible(flvColVideoDuration);
  const std::string* format = &CombinedDurationFormat;
  if (!IsColumnTypeVisible(flvColCombinedDuration) && audio != video)
    format = audio ? &AudioDurationFormat : &VideoDurationFormat;
  return FormatTimeNamed(*format, seconds);
}
