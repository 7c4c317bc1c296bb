#pragma once
// Headless model of the file list: rows, information slots per kind, column
// infos with the column catalogue, cell texts, filter, sort and admission of
// paths. The wx view draws from it; the background readers (FileListReaders.h)
// fill its information slots on the GUI thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/QelBasic.h"
#include "fileinfo/audio/QelAudioInfoConsts.h"
#include "files/QelFileFilterObjects.h"
#include "files/QelFolderWalk.h"

class TDocINI;
struct TFolderStatsCache;

enum TFileListViewColumnType : int32_t {
  flvColNone,
  flvColName, flvColExt, flvColType, flvColSize, flvColDate, flvColPath, flvColFolder, flvColNumbering,
  flvColFileCountDirect, flvColFolderCountDirect, flvColFileCountAll, flvColFolderCountAll,
  flvColPathLength, flvColFolderLevel, flvColFolderDeepness, flvColVolumeName,
  flvColDateModified, flvColDateAccessed, flvColDateAttrChanged,
  flvColTextEncoding, flvColTextBOM, flvColTextEncodingWithBOM, flvColTextLineBreakType,
  flvColTextLineCount, flvColTextCharCount, flvColTextWordCount, flvColTextFirstChars,
  flvColImageWidth, flvColImageHeight, flvColImageAspectRatio, flvColImageColorDepth,
  flvColImageColorSpace, flvColImageResHoriz, flvColImageResVert, flvColImageImgCount,
  flvColAudioArtist, flvColAudioTitle, flvColAudioAlbum, flvColAudioTrack, flvColAudioDiscNumber,
  flvColAudioDuration, flvColAudioYear, flvColAudioGenre, flvColAudioComment,
  flvColAudioSampleRate, flvColAudioBitRate, flvColAudioChannels,
  flvColVideoWidth, flvColVideoHeight, flvColVideoAspectRatio, flvColVideoDuration, flvColVideoFPS,
  flvColVideoBitrate,
  flvColDocumentAuthor, flvColDocumentTitle, flvColDocumentPageCount,
  flvColAttributeHidden, flvColAttributeLink,
  flvColCheckSumMD5, flvColCheckSumCRC32, flvColCheckSumCRC32B, flvColCheckSumSHA1,
  flvColCheckSumSHA2_224, flvColCheckSumSHA2_256, flvColCheckSumSHA2_384, flvColCheckSumSHA2_512,
  flvColCombinedWidth, flvColCombinedHeight, flvColCombinedAspectRatio, flvColCombinedDuration,
  flvColStatus,
  flvColCustomStr, flvColCustomInt, flvColCustomDynamicContent,
  flvColMax
};

enum TFileListViewFormatType : int32_t {
  flvFormatDefault, flvFormatShowOption, flvFormatSecToHMS, flvFormatSecToMSorHMS,
  flvFormatBytesToBestUnit, flvFormatFileDate, flvFormatLeadingZeros2, flvFormatLeadingZeros3,
  flvFormatLeadingZeros4, flvFormatPercentFromInt
};

enum TFileListViewEditType : int32_t { flvEditNone, flvEditText, flvEditDropDown, flvEditDropDownList };

using TFileListViewAlignment = TAlignment;

// The eight kinds of background information, in the order of the slot fields.
enum TFileListViewReaderKind : int32_t {
  flvReadAudio, flvReadVideo, flvReadImage, flvReadText, flvReadDocument, flvReadAttributes,
  flvReadCheckSums, flvReadVolume, flvReadKindCount
};

// One registered column, named by the pair (ColumnType, ColumnID). The
// list's constructor registers every built-in kind with ID 0, none of them
// Available; a program makes the ones it offers Available (SetColumnInfo)
// and registers its own custom and dynamic columns (AddColumnInfo).
struct TFileListViewColumnInfo {
  // The program's own number for the column, reported in the cell
  // information (ColumnFetchID) and to cell editing; 0 for built-in ones.
  int32_t FetchID = 0;
  TFileListViewColumnType ColumnType = flvColNone;
  std::string Caption;
  // Tells columns of one kind apart: the entry of a row's CustomStrValues or
  // CustomIntValues a custom column shows, the number a dynamic column's
  // handler receives; part of the settings key ("str3", "dyn2").
  int32_t ColumnID = 0;
  int32_t DefaultWidth = 0, Width = 0;
  // Visible is the arrangement's copy of VisibleColumns (for the columns
  // dialog and the saved "columns" key); what shows is VisibleColumns.
  bool DefaultVisible = false, Visible = false;
  // Position: the column's place in the arrangement, counted among all
  // registered columns, available or not (equal places keep registration
  // order); a column keeps it while it is not available. DefaultPosition
  // orders the default arrangement the same way.
  int32_t DefaultPosition = 0, Position = 0;
  TFileListViewAlignment Alignment = taLeftJustify;
  TFileListViewFormatType FormatType = flvFormatDefault;
  TFileListViewEditType EditType = flvEditNone;
  TStrArray EditItems;
  // Offered in the columns dialog and taken from a saved arrangement; a
  // column that is not available can still be shown by SetVisibleColumns.
  bool Available = false;
  // The column had a place in the user's arrangement (available when one
  // was made, or named by a saved one): the saved "columns" value keeps
  // its place and whether it shows while it is not available.
  bool Arranged = false;
  // A saved arrangement showed it while it was not available: it shows,
  // at its place, once it is.
  bool ShowWhenAvailable = false;
};
using TFileListViewColumnInfos = std::vector<TFileListViewColumnInfo>;

struct TFileListViewColumnVisInfoRec {
  int32_t InfoIndex = 0;
  bool Visible = false;
  bool operator==(const TFileListViewColumnVisInfoRec&) const = default;
};
using TFileListViewColumnVisInfoArray = std::vector<TFileListViewColumnVisInfoRec>;

// Slot values: -1 the kind does not apply or is not read, -2 it applies but
// its reading is switched off.
// Fields of four bytes and less sit next to each other: a list holds many
// rows, and gaps for alignment between them would be paid once per row.
struct TFileListViewItem {
  int32_t ID = 0;
  int32_t IconIndex = -1;
  std::string FileName, FilePath, Ext, BaseDir;
  int32_t PathLength = 0, FolderLevel = 0;
  int64_t Size = 0;
  double Date = 0;  // TDateTime
  TStrArray CustomStrValues;
  TInt64Array CustomIntValues;
  int32_t FolderInfoIndex = -1, VolumeInfoIndex = -1, TextInfoIndex = -1, AudioInfoIndex = -1,
          VideoInfoIndex = -1, ImageInfoIndex = -1, DocumentInfoIndex = -1, AttributeInfoIndex = -1,
          CheckSumInfoIndex = -1;
  int32_t FileType = 13;
  bool Hidden = false;
  bool IsFolder = false;
  bool Checked = false;
  // Set only within a removal, on the rows it drops: marked in the row
  // (where a byte of padding is free), the removal needs no memory.
  bool Removing = false;
  int32_t Status = 0;
  // A folder row a search added: what that search had entered before it, so
  // its counts are the rows the search added from it.
  TFolderWalkSeen WalkSeen;
};
using TFileListViewItems = std::vector<TFileListViewItem>;

struct TFileListViewAudioInfo {
  bool Loaded = false;
  std::string Artist, Title, Album, Track, DiscNumber, Year, Genre, Comment;
  TAudioInfoChannels Channels = aicUnknown;
  int32_t SampleRate = 0, BitRate = 0;
  double Duration = 0;
  std::string FileName;
};
struct TFileListViewVideoInfo {
  bool Loaded = false;
  int32_t Width = 0, Height = 0;
  double Duration = 0, AspectRatio = 0, FramesPerSecond = 0;
  int32_t Bitrate = 0;
  std::string FileName;
};
struct TFileListViewImageInfo {
  bool Loaded = false;
  int32_t Width = 0, Height = 0;
  double AspectRatio = 0;
  int32_t ColorDepth = 0;
  std::string ColorSpace;
  int32_t ImageCount = 0, ResolutionHorz = 0, ResolutionVert = 0, ResolutionUnit = 0;
  std::string FileName;
};
struct TFileListViewTextInfo {
  bool Loaded = false;
  uint32_t Encoding = 0, LineBreak = 0;
  int32_t Lines = 0, Chars = 0, Words = 0;
  bool BOM = false;
  std::string FirstChars, FileName;
};
struct TFileListViewDocumentInfo {
  bool Loaded = false;
  int32_t PageCount = 0;
  std::string Author, Title, FileName;
};
struct TFileListViewAttributeInfo {
  bool Loaded = false;
  // The dates came with the row from its folder listing; reading the file
  // takes them instead of looking its status up again.
  bool DatesListed = false;
  std::string Link;
  double DateAccessed = 0, DateAttrChanged = 0, DateModified = 0;
  std::string FileName;
};
struct TFileListViewVolumeInfo {
  bool Loaded = false;
  std::string FileName, VolumeName;
};
struct TFileListViewFolderInfo {
  bool Loaded = false;
  int32_t FileCountAll = 0, FileCountDirect = 0, FolderCountAll = 0, FolderCountDirect = 0, Deepness = 0;
  int64_t TotalSize = 0;
  bool Unreadable = false;  // the counts are no real ones: the row shows the error status
  std::string FileName;
};
// The eight check-sum texts of a file in one block, as the list keeps one
// per file: texts[s] reads a text, texts[s] = "..." sets it. A text of
// upper-case hexadecimal digits (what the check sums give) is kept as the
// bytes it spells and read back as the same text.
class TFileListCheckSumTexts {
 public:
  class TRef {
   public:
    TRef(TFileListCheckSumTexts& texts, int32_t slot) : FTexts(texts), FSlot(slot) {}
    TRef& operator=(std::string_view text) {
      FTexts.Set(FSlot, text);
      return *this;
    }
    operator std::string() const { return FTexts.Get(FSlot); }
    bool empty() const { return FTexts.Empty(FSlot); }

   private:
    TFileListCheckSumTexts& FTexts;
    int32_t FSlot;
  };
  TFileListCheckSumTexts() = default;
  TFileListCheckSumTexts(const TFileListCheckSumTexts& other);
  TFileListCheckSumTexts(TFileListCheckSumTexts&& other) noexcept;
  TFileListCheckSumTexts& operator=(const TFileListCheckSumTexts& other);
  TFileListCheckSumTexts& operator=(TFileListCheckSumTexts&& other) noexcept;
  ~TFileListCheckSumTexts() = default;

  std::string operator[](int32_t slot) const { return Get(slot); }
  TRef operator[](int32_t slot) { return TRef(*this, slot); }
  std::string Get(int32_t slot) const;
  bool Empty(int32_t slot) const { return slot < 0 || slot >= 8 || FLength[slot] == 0; }
  // A text longer than 65,535 bytes (no check sum is) is cut there.
  void Set(int32_t slot, std::string_view text);
  // Slot `slot` as `other` holds it.
  void CopySlot(const TFileListCheckSumTexts& other, int32_t slot);

 private:
  void Store(int32_t slot, const char* data, size_t length, bool packed);
  size_t StoredSize() const;
  // What slots 0 to 7 hold, one after another: the bytes a packed slot's
  // digits spell, or else the text itself.
  std::unique_ptr<char[]> FBytes;
  uint16_t FLength[8] = {};  // bytes stored per slot
  uint8_t FPacked = 0;       // bit s: slot s is held as bytes
};

// Slots MD5, CRC32, CRC32B, SHA1, SHA224, SHA256, SHA384, SHA512. Tried marks
// a slot that was attempted, so a file that gives no sum is not queued again.
struct TFileListViewCheckSumInfo {
  TFileListCheckSumTexts Sums;
  bool Tried[8] = {};
};

// One row filter over the path or an audio text: match mode 0 equals,
// 1 contains, 2 starts with, 3 regular expression over the whole value; only
// kind 0 is evaluated. A row passes when any filter matches.
struct TFileListViewFilterRec {
  TFileListViewColumnType ColumnType = flvColNone;
  std::string FilterText;
  int32_t MatchMode = 0;
  bool IgnoreCase = false;
  int32_t FilterKind = 0;
};
using TFileListViewFilterArray = std::vector<TFileListViewFilterRec>;

// One cell described for the view and the cell editor. Cleared: every index
// -1, no column kind, empty text. The view's own list item is not held here.
struct TFileListViewCellInfo {
  int32_t ID = -1, ColumnFetchID = -1, ItemIndex = -1, ColumnIndex = -1, InfoIndex = -1;
  TFileListViewColumnType ColumnType = flvColNone;
  TFileListViewEditType EditType = flvEditNone;
  TFileListViewFormatType FormatType = flvFormatDefault;
  std::string Text;
};

// One job of a reader: the file and the slot that receives its result.
struct TFileListViewThreadFileRec {
  std::string FileName;
  int32_t InfoIndex = 0;
};
using TFileListViewThreadFileList = std::vector<TFileListViewThreadFileRec>;

// A column named by kind and column ID.
struct TFileListViewColumnTypeIndexRec {
  TFileListViewColumnType ColumnType = flvColNone;
  int32_t Index = 0;
  bool operator==(const TFileListViewColumnTypeIndexRec&) const = default;
};
using TFileListViewColumnTypeIndexRecArr = std::vector<TFileListViewColumnTypeIndexRec>;

// The date format of the list from the locale's short date and long time
// formats (Pascal letters d m y h n s): lower case, with two-digit day and
// month and a four-digit year.
std::string FileListDateFormatFromLocale(const std::string& shortDate, const std::string& longTime);

// Append and return the new entry's index.
int32_t AddColumnTypeToArray(std::vector<TFileListViewColumnType>& array, TFileListViewColumnType type);
int32_t AddThreadFileRec(TFileListViewThreadFileList& list, const std::string& fileName, int32_t infoIndex);

// Catalogue entry of a built-in column.
struct TFileListViewColumnCatalogueRec {
  TFileListViewColumnType ColumnType;
  const char* Caption;
  int32_t Width;
  TFileListViewAlignment Alignment;
};
// The built-in columns in registration order (71 entries).
const std::vector<TFileListViewColumnCatalogueRec>& FileListViewColumnCatalogue();

// Check-sum algorithm id of each slot.
extern const int32_t kFileListCheckSumAlgorithms[8];

// Settings key of a column ("name", "audio_title", "str3"); "unknown" for
// no kind of the table.
std::string ColumnTypeToKey(TFileListViewColumnType type, int32_t columnID);
bool KeyToColumnType(const std::string& key, TFileListViewColumnType& type, int32_t& columnID);

// The text itself when it is valid UTF-8, else with every byte that does not
// decode replaced by U+FFFD, so the toolkit shows it instead of nothing.
std::string DisplayableText(const std::string& s);

// The status of a row whose file or folder a reader could not read: "New"
// becomes "Error", so that an empty check sum or a zero count never passes
// for a real value; a status set otherwise (by the owner, or a more exact
// error) stays.
int32_t StatusAfterFailedRead(int32_t status);

// Why AddFile refused a path.
enum TFileListAddResult : int32_t {
  flvAddOK, flvAddMissing, flvAddSpecial, flvAddFilteredOut, flvAddDuplicate, flvAddLimit,
  flvAddListFile, flvAddRefused,
  flvAddOutOfMemory  // the system had no memory for the row; adding stops until FinishAdding
};

class TFileListViewModel {
 public:
  TFileListViewModel();
  virtual ~TFileListViewModel();

  // Properties (defaults as constructed).
  bool AllowDublicates = true;
  bool AllowFileListImport = true;
  bool AddFiles = true, AddFolders = false, AddFilesFromFolders = true, AddHiddenFiles = false;
  bool AutoItemIDs = false, AutoItemIDResetOnDeletion = false;
  bool SearchSubDirectories = true, SaveBaseDir = false;
  bool SortStable = true;
  bool CollectFilesRemoved = false;
  TFileListViewColumnType AutoSortColumn = flvColNone;
  TSortingOrderType AutoSortOrder = soAscending;
  TSizeType FileSizeType = sizeTypeBestUnit;
  int32_t FileSizeDecimalPlaces = 3;
  bool FileSizeIncludeUnit = true;
  std::string DateFormat = "dd.mm.yyyy hh:nn:ss";
  std::string FileListExportExt = "filelist";
  TFileListViewColumnTypeIndexRecArr ExportColumns = {
      {flvColName, 0}, {flvColSize, 0}, {flvColDate, 0}, {flvColPath, 0}};
  bool ReadOutFolderInfo = true;
  // Folder counts are left to the background readers (set while readers are
  // attached); otherwise adding a folder row counts its subtree at once.
  bool FolderInfoInBackground = false;
  // Status of a row whose path is longer than the system opens by name.
  static constexpr int32_t kStatusInvalidFileName = 6;
  // Status of a row whose file or folder could not be read.
  static constexpr int32_t kStatusError = 4;
  bool ReadOut[flvReadKindCount] = {};
  bool ColumnAutoSize = false;
  int32_t CustomStrColumnCount = 0, CustomIntColumnCount = 0;
  std::string BaseDir;
  int32_t FolderLevelShown = -1;
  int32_t TextFirstCharsCount = 60;
  std::string YesText = "Yes", NoText = "No";
  TStrArray StatusTexts;
  TStrArray FileTypeNames;
  TStrArray FileTypeNamesPlural;  // empty: the singular names
  // Texts that the language layer fills.
  std::string FilesText, NumberText, TotalText;
  // Duration formats of the audio, video and combined duration columns.
  std::string AudioDurationFormat = "H:Mm:ss", VideoDurationFormat = "H:Mm:ss",
              CombinedDurationFormat = "H:Mm:ss";
  // Filters and options that the settings keep.
  bool ApplyFilterForSingleFiles = false;
  bool AddOnlyTextFiles = false, AddOnlyTextFilesDefault = false;
  bool ShowFilterFileType = false, ShowFilterOptOnlyTextFiles = false;
  bool AllowColumnCustomization = false;
  // Start folder of the folder dialog: the program's folder, or the home
  // folder for a program installed under /usr/bin.
  std::string InitialDirSearch;
  std::unique_ptr<TFileExtensionFilterObj> FileExtensionFilter;
  std::unique_ptr<TFileNameFilterObj> FileNameFilter;

  // Events.
  std::function<void(TFileListViewModel*, const std::string&, int32_t, bool, bool&)> OnCanAdd;
  // A new row's custom column values, once as it is added: (list, row index,
  // path, the row's ID to keep or change, its CustomStrValues and
  // CustomIntValues, sized CustomStrColumnCount and CustomIntColumnCount).
  std::function<void(TFileListViewModel*, int32_t, const std::string&, int32_t&, TStrArray&, TInt64Array&)>
      OnFetchCustomColumnContent;
  // Text of a dynamic column's cell, asked for each time the cell is
  // painted and for every row when the list is sorted by the column (GUI
  // thread): (list, row index in Items, the column's ColumnID (not its
  // FetchID), the row's FilePath, the row's ID by reference: the ID the
  // handler leaves becomes the row's, the text to fill, empty at the call).
  // Without it the cell shows "?" and sorting by the column keeps the order.
  // GetCellText gives "?" for the column.
  std::function<void(const TFileListViewModel*, int32_t, int32_t, const std::string&, int32_t&, std::string&)>
      OnFetchDynamicColumnContent;
  std::function<void(TFileListViewModel*)> OnDeletionDone;
  std::function<void(TFileListViewModel*)> OnSortingDone;
  std::function<void(TFileListViewModel*)> OnRearrangingDone;
  std::function<void(TFileListViewModel*, int32_t)> OnFilterChange;
  // Rows were added, removed or reordered: the view sets its item count.
  std::function<void()> OnRefresh;
  // Information slots changed: the view repaints.
  std::function<void()> OnInvalidate;
  // A batch of additions ended (rows as they were added).
  std::function<void(TFileListViewModel*, const TIntArray&)> OnAddingDone;
  // Starts the background readers (restart: scan from the first row); the
  // readers install it.
  std::function<void(bool)> OnStartReaders;
  // Told by FinishAdding when memory ran out while adding (the rows added
  // before are kept, the rest of the batch was left out), and by the readers
  // when it ran out for the rows' information; once per shortage
  // (ReportOutOfMemory).
  std::function<void(TFileListViewModel*)> OnOutOfMemory;
  // Rows were removed (emptied: none is left); the readers listen.
  std::function<void(bool)> OnRowsRemoved;
  // The filter changed which rows are shown (switched on or off, applied,
  // or made again after a removal); the readers listen: hidden rows are
  // not read.
  std::function<void()> OnShownRowsChange;
  // File category 0..13 of an extension (upper case, without dot);
  // FileCategoryOfExtension unless replaced; unset, every file is "other".
  std::function<int32_t(const std::string&)> FileTypeOfExtension;

  // Rows and slots.
  TFileListViewItems Items;
  std::vector<TFileListViewAudioInfo> AudioInfos;
  std::vector<TFileListViewVideoInfo> VideoInfos;
  std::vector<TFileListViewImageInfo> ImageInfos;
  std::vector<TFileListViewTextInfo> TextInfos;
  std::vector<TFileListViewDocumentInfo> DocumentInfos;
  std::vector<TFileListViewAttributeInfo> AttributeInfos;
  std::vector<TFileListViewVolumeInfo> VolumeInfos;
  std::vector<TFileListViewFolderInfo> FolderInfos;
  std::vector<TFileListViewCheckSumInfo> CheckSumInfos;
  TIntArray RecentlyAdded;
  TStrArray FilesRemoved;
  int32_t NextItemID = 1;
  int32_t FileLimit() const { return FFileLimit; }
  // Rows beyond a new positive limit are removed like any removal.
  void SetFileLimit(int32_t limit);

  // Columns. A program sets them up before the settings first load (before
  // InitProgram):
  //   1. each built-in column it offers made Available: i = FindColumnInfo(
  //      kind, 0, true), then SetColumnInfo(i, ...) with available true,
  //      passing the info's own caption, width and alignment to keep them;
  //   2. its own columns registered with AddColumnInfo (custom text, custom
  //      number, dynamic; a ColumnID of its choice, available true);
  //   3. the columns shown at first: SetVisibleColumns with their kinds
  //      (ID 0 each). A column of another ID is shown by appending its index
  //      to VisibleColumns and rebuilding (the view's UpdateColumns).
  // The saved settings and the columns dialog then arrange the available
  // columns. Availability may change at any time: a column made unavailable
  // leaves the arrangement and keeps its place for when it is available
  // again, moving no other; when shown, it stays shown where it is.
  const TFileListViewColumnInfos& ColumnInfos() const { return FColumnInfos; }
  // Indices into ColumnInfos of the shown columns, in display order.
  TIntArray VisibleColumns;
  // The available columns in arrangement order; empty until the list is
  // first arranged (the settings, the columns dialog, a reset).
  TIntArray ColumnOrder;
  // Widths a program gives are at 96 dpi; the list shows them at the
  // screen's pixels per inch, which its window sets once when it is made
  // (the widths registered until then are brought to it). Widths it keeps,
  // saves and loads are the screen's pixels.
  void SetPixelsPerInch(double APPI);
  // A column still at its designed width widens to at least AWidth (what
  // its caption needs as shown); true when it changed.
  bool WidenDesignedWidth(int32_t AIndex, int32_t AWidth);
  double PixelsPerInch() const { return FPixelsPerInch; }
  // Registers the column (kind, ID), or replaces the attributes of a
  // registered one; its index in ColumnInfos. The width is at 96 dpi.
  int32_t AddColumnInfo(TFileListViewColumnType type, int32_t columnID, const std::string& caption,
                        int32_t width, int32_t fetchID, TFileListViewAlignment alignment,
                        TFileListViewEditType editType, TFileListViewFormatType formatType,
                        const TStrArray& editItems, bool available, bool visible);
  // Sets every attribute of column `index` (width and visible also become
  // the defaults); false for an index outside ColumnInfos. The shown
  // columns (VisibleColumns) stay as they are; the arrangement then offers
  // the column exactly when it is available, at its place.
  bool SetColumnInfo(int32_t index, const std::string& caption, int32_t width, int32_t fetchID,
                     TFileListViewAlignment alignment, TFileListViewEditType editType,
                     TFileListViewFormatType formatType, const TStrArray& editItems, bool available,
                     bool visible);
  // Index of the column (kind, ID); -1 when there is none, or with `create`
  // a new blank one (no caption, width 0: fill it with SetColumnInfo).
  int32_t FindColumnInfo(TFileListViewColumnType type, int32_t columnID, bool create);
  // Caption of the registered column of that kind (ID 0); nothing is made
  // for a kind without one.
  void SetColumnCaption(TFileListViewColumnType type, const std::string& caption);
  // Shows these kinds (each with ID 0) in this order; a kind never
  // registered shows as a blank column. It does not make them Available.
  void SetVisibleColumns(std::initializer_list<TFileListViewColumnType> types);
  bool IsColumnTypeVisible(TFileListViewColumnType type) const;
  bool GetVisibleColumn(int32_t position, TFileListViewColumnType& type, int32_t& columnID) const;
  // The arrangement: every available column exactly once and no other,
  // ordered by Position (equal places in registration order), with the
  // places of the shown columns filled in the order shown and visible
  // exactly when shown (VisibleColumns); hidden ones keep their places. A
  // shown column that is not available is no part of it. What the columns
  // dialog offers and the saved "columns" value names; applied unchanged it
  // moves nothing, in the view or in that value.
  TFileListViewColumnVisInfoArray GetColumnArrangement() const;
  // The arrangement a reset brings back: the columns the program showed
  // before the user's arrangement (the settings or the columns dialog) first
  // replaced them, in their order, then the other available columns hidden.
  TFileListViewColumnVisInfoArray GetDefaultColumnArrangement() const;
  // Takes an arrangement of available columns: their order and visibility
  // in its order. Entries outside ColumnInfos, of columns that are not
  // available and repeated ones are skipped. An available column it does
  // not name is hidden and keeps its place after the named column it
  // followed, and so does every column that is not available. A shown
  // column that is not available stays shown after the shown column it
  // followed (first when none of those is still shown).
  void ApplyColumnArrangement(const TFileListViewColumnVisInfoArray& arrangement);
  // Widths that fill clientWidth (minus 25 for the scroll bar) in proportion
  // to the columns' widths; empty when there is no usable factor.
  std::vector<int32_t> AutoSizeWidths(int32_t clientWidth) const;

  // Adding. AddFile admits one path (file, folder, or list file when
  // AllowFileListImport); folders add their files when AddFilesFromFolders.
  TFileListAddResult AddFile(const std::string& path);
  // The same, ending the batch (FinishAdding) when `finish` is set.
  TFileListAddResult AddFile(const std::string& path, bool finish);
  void AddFileList(const TStrArray& paths, bool finish);
  // SearchFolder, then FinishAdding; returns the number of rows added. The
  // list control searches behind its progress window.
  virtual int32_t AddFolder(const std::string& folder);
  // The search of a folder AddFile admits, without FinishAdding: the list
  // control searches behind its progress window, as AddFolder does.
  virtual int32_t SearchAddedFolder(const std::string& folder) { return SearchFolder(folder); }
  // Reads a list file line by line (capped in size and nesting); returns the
  // number of rows added.
  int32_t ImportFileList(const std::string& listFile);
  static constexpr int64_t kMaxListFileSize = 16 * 1024 * 1024;
  static constexpr int32_t kMaxListFileDepth = 8;
  // Searches a folder (recursively with SearchSubDirectories); re-entrant.
  int32_t SearchFolder(const std::string& folder);
  // Told by folder searches of each folder they enter (folderEntered) and
  // each entry they look at; returning false stops the whole search. The
  // progress window of long searches listens here.
  std::function<bool(const std::string& path, bool folderEntered)> OnSearchStep;
  bool SearchAborted() const { return FSearchAborted; }
  // Memory ran out in the additions since the last FinishAdding or, when
  // nothing was added since, in the batch it ended: the caller's additions
  // were cut short. Within the batch every addition is refused from then on,
  // until FinishAdding or a removal. Also set by a sort, move, filter or
  // settings load that found no memory and so left the list as it was (each
  // such operation clears it first). Every change to the rows either
  // completes or leaves every row as it was, and none throws: a single path
  // is a row or none, a list file is loaded whole or not at all (a folder
  // search keeps the rows it found, each whole).
  bool OutOfMemory() const { return FMemoryShort; }
  // Tells OnOutOfMemory that memory ran out for the rows or their
  // information, once: not again until a batch has added rows without
  // running out, or rows were removed.
  void ReportOutOfMemory();
  // The folders left out in whole or in part for want of memory (a search
  // that ran out, the folders of a call that came after it) since the last
  // call, which takes them: the message told of the shortage names them
  // when it shows, after the user's action has made all its calls.
  TStrArray TakeFoldersLeftOut();
  void NoteFolderLeftOut(const std::string& folder);
  bool IsListFile(const std::string& path) const;
  // Adds the paths named in a list file (any encoding the detection knows,
  // any line break); false when nothing exists under the name.
  bool AddFilesFromListFile(const std::string& fileName, bool startReading);
  // Several list files; the readers start once, after the last. False for
  // an empty list.
  bool AddFilesFromListFiles(const TStrArray& files, bool startReading);
  // Ends a batch of additions: refresh, then StartReadingOut.
  void FinishAdding();
  // Auto-sort (the readers then rescan from the first row), OnAddingDone,
  // then the readers.
  void StartReadingOut();

  // Removing. Rows by index in the item array (not by view position), in
  // any order. Needs no memory, except for the removed paths when
  // CollectFilesRemoved is set: without room for them nothing is removed.
  void RemoveRows(const TIntArray& rowIndices);
  void Clear();

  // The text the list paints: row `row` (index in Items) in column info
  // `infoIndex` (an index into ColumnInfos, not a display position), with
  // the readers' results, formats and dynamic content. asSubItem gives the
  // forms of the few columns that differ when not shown first.
  std::string CellText(int32_t row, int32_t infoIndex, bool asSubItem = false) const;
  // Always valid UTF-8: bytes of a name that do not decode show as U+FFFD,
  // while the rows keep the real bytes for every operation.
  std::string CellTextOfType(int32_t row, TFileListViewColumnType type, int32_t columnID = 0,
                             bool asSubItem = false) const;
  // OnFetchDynamicColumnContent's text for a row of the dynamic column with
  // that ColumnID (empty without a handler or row); the row keeps the ID
  // the handler left.
  std::string FetchDynamicColumnContent(int32_t row, int32_t columnID) const;

  // Plain cell text for cell information and the cell editor; "?" for the
  // kinds it does not describe.
  std::string GetItemColumnText(int32_t index, TFileListViewColumnType type, int32_t columnID) const;
  // Plain text of row `index` in the column shown at display position
  // `columnIndex` (empty when none): what cell editing starts from. It
  // covers the row's own fields, audio texts, status and custom columns;
  // other kinds give "?". For what the list shows, use CellText.
  std::string GetCellText(int32_t index, int32_t columnIndex) const;
  std::string GetFileTypeText(int32_t category, bool plural) const;
  // "?" outside the status texts.
  std::string GetStatusText(int32_t status) const;
  static void ClearCellInfo(TFileListViewCellInfo& info);
  // The cell of a row at a display position; the cell stays cleared (row
  // fields kept) when no column is shown there. False for no row.
  bool GetCellInfo(TFileListViewCellInfo& info, int32_t itemIndex, int32_t columnIndex) const;
  // Neighbours of a filled cell; cleared when there is none.
  bool GetCellInfoBelow(TFileListViewCellInfo& info, const TFileListViewCellInfo& source) const;
  bool GetCellInfoLeft(TFileListViewCellInfo& info, const TFileListViewCellInfo& source) const;
  bool GetCellInfoRight(TFileListViewCellInfo& info, const TFileListViewCellInfo& source) const;
  bool GetFirstCellInfoOfRow(TFileListViewCellInfo& info, int32_t index) const;
  bool GetLastCellInfoOfRow(TFileListViewCellInfo& info, int32_t index) const;
  // Row queries. Selections are view positions, mapped to rows through the
  // filter; paths come in row order.
  void GetSelectedPaths(TStrArray& paths, const TIntArray& selectedPositions) const;
  // The row shown at a selected position: its path, ID and row index.
  bool GetSelectedItemInfo(int32_t selectedPosition, std::string& fileName, int32_t& id, int32_t& index) const;
  void GetDistinctExtensions(TStrArray& extensions, bool sort) const;
  // With sort: by plural name, "other" last.
  void GetDistinctFileTypes(TIntStrArray& fileTypes, bool sort) const;
  bool ContainsPath(const std::string& path) const;
  bool HasBinaryFiles() const;
  // Widths of the view's columns, by display position, into the infos.
  void StoreColumnWidths(const std::vector<int32_t>& viewWidths);
  void StoreColumnVisibility();
  std::string FormatDurationForList(double seconds) const;

  // Settings keys in `section`. Virtual so that a view, reached through
  // the model, stores its column widths first and rebuilds its columns.
  virtual void SaveSettings(TDocINI& settings, bool saveColumnWidths, const std::string& section,
                            bool saveNoDefaultValues);
  // Column widths are taken as stored (the screen pixels of the run that
  // saved them), at start-up as later.
  virtual void LoadSettings(const TDocINI& settings, const std::string& section, bool loadDefaultValueIfNoKey);
  // Earlier form: widths are screen pixels now and load as saved, so
  // nothing is scaled.
  [[deprecated("use LoadSettings(settings, section, loadDefaultValueIfNoKey); widths load as saved")]]
  void LoadSettings(const TDocINI& settings, const std::string& section, bool loadDefaultValueIfNoKey,
                    bool /*scaleWidths*/, int32_t /*pixelsPerInch*/ = 96) {
    LoadSettings(settings, section, loadDefaultValueIfNoKey);
  }
  virtual void ResetSettings();

  // Filter.
  bool FilterOn() const { return FFilterOn; }
  void SetFilterOn(bool on);
  TFileListViewFilterArray Filters;
  TIntArray FilteredIndices;
  // False when memory ran out: the filter then stays as it was (switching
  // it on leaves it off).
  bool ApplyFilter();
  bool RowPassesFilters(int32_t row) const;
  // Whether the row is shown (every row is without the filter).
  bool RowShown(int32_t row) const;
  // Whether the filter decides by values a reader fills (the audio texts):
  // that reader reads the hidden rows too, or they would stay hidden.
  bool FilterNeedsReader(TFileListViewReaderKind kind) const;
  // Row shown at a view position (identity without filter); -1 outside.
  int32_t RowAtPosition(int32_t position) const;
  int32_t ViewCount() const;

  // Sort by a column (stable with SortStable); keys compare as numbers for
  // numeric columns, texts without regard to case.
  // False when memory ran out for the keys: the rows keep their order.
  bool SortList(TFileListViewColumnType type, TSortingOrderType order, int32_t columnID = 0);
  // Moves the rows with the given indices (ascending) before the target
  // row; a target among the moved rows leaves the list unchanged. The rows
  // move in place; false (rows unchanged) also when memory ran out for the
  // order.
  bool MoveRows(const TIntArray& rows, int32_t target);

  // List file: UTF-8 with its byte-order mark, every FilePath followed by
  // LF, in row order; written atomically. Paths holding a line feed cannot
  // be written: they are left out and listed in `unwritable`.
  bool SaveFileListToFile(const std::string& fileName, TStrArray* unwritable = nullptr) const;
  // Values of the "columns" and "columnwidths" settings keys. "columns"
  // names the columns of GetColumnArrangement in its order, and at their
  // places the arranged columns that are not available now, shown (1) when
  // they show or will show once available.
  std::string ColumnsSettingValue();
  std::string ColumnWidthsSettingValue() const;
  // Applies a "columns" value as an arrangement: the available columns it
  // names in its order (visible when the value is 1), then the others in
  // registration order; false when the value is empty. A column it names
  // that is not available is not offered or shown, but takes its place in
  // the value, and shows there once available when the value showed it.
  bool LoadColumnsSettingValue(const std::string& value);
  // Applies a "columnwidths" value as it was saved: the screen pixels of the
  // run that saved it. False when nothing valid was in it.
  bool LoadColumnWidthsSettingValue(const std::string& value);
  [[deprecated("use LoadColumnWidthsSettingValue(value); widths load as saved")]]
  bool LoadColumnWidthsSettingValue(const std::string& value, int32_t /*pixelsPerInch*/) {
    return LoadColumnWidthsSettingValue(value);
  }

  // Generation of the rows: bumped when the list is emptied, so reader
  // results of an earlier fill are never taken.
  uint64_t Generation() const { return FGeneration; }

 protected:
  virtual void AfterRemoval(bool emptied);
  void RefreshList();
  // A sort, move, filter or settings load ran out of memory and left the
  // list as it was: OutOfMemory tells the caller, the user is told once.
  void MemoryRanShort();

 private:
  std::string RawCellTextOfType(int32_t row, TFileListViewColumnType type, int32_t columnID, bool asSubItem) const;
  TFileListAddResult AddPath(const std::string& path, bool fromSearch);
  // AdmitRow refuses a row the system has no memory for, leaving the list as
  // it was; the path is copied (or taken) within. AdmitNewRow may throw
  // std::bad_alloc, and takes the path only for a row it admits.
  TFileListAddResult AdmitRow(const std::string& path, bool isFolder, const struct stat& st, bool fromSearch = false);
  TFileListAddResult AdmitRow(std::string&& path, bool isFolder, const struct stat& st, bool fromSearch = false);
  template <class TMake>
  TFileListAddResult AdmitCaught(const TMake& make);
  TFileListAddResult AdmitNewRow(std::string& path, bool isFolder, const struct stat& st, bool fromSearch);
  void RanOutOfMemory();
  // Drops the rows marked Removing (ADropped of them); no memory needed.
  void RemoveMarked(size_t ADropped);
  // The rows in the order APlaces gives (APlaces[i]: the row that goes to
  // place i), moved in place; AFiltered, reserved as large as
  // FilteredIndices, receives the filter's rows at their new places.
  void ReorderRows(std::vector<uint32_t>& APlaces, TIntArray& AFiltered) noexcept;
  // The rows passing the filters, or false when memory ran out.
  bool FilterRows(TIntArray& APassing) const;
  void LoadSettingsValues(const TDocINI& settings, const std::string& section, bool loadDefaultValueIfNoKey);
  // A new adding call after a batch ended: an earlier shortage no longer
  // describes it.
  void BeginAdding();
  // The paths of the rows, kept only once duplicates are looked for.
  const std::unordered_multiset<std::string>& RowPaths() const;
  void FillFolderInfo(TFileListViewItem& item, TFolderStatsCache* cache);
  void CountPendingFolders();
  struct TSearchTrail;
  void SearchInto(const std::string& folder, TSearchTrail& trail, int32_t folderRow);

  // The program's arrangement, before the first user's arrangement replaces
  // it, becomes the default positions and visibility.
  TFileListViewColumnVisInfoArray ProgramColumnArrangement() const;
  void KeepProgramColumns();
  // Every registered column by place, the places of the shown available
  // columns filled in the order shown: the arrangement as it stands, the
  // columns that are not available at their places.
  TIntArray ArrangedColumns() const;
  void UpdateColumnOrder();

  TFileListViewColumnInfos FColumnInfos;
  double FPixelsPerInch = 96;
  bool FProgramColumnsKept = false;
  bool FFilterOn = false;
  int32_t FFileLimit = 0;
  // One entry per row while FPathsKept; a list that allows duplicates and is
  // never asked for a path does without.
  mutable std::unordered_multiset<std::string> FPaths;
  mutable bool FPathsKept = false;
  std::set<std::string> FListFilesOpen;  // list files being expanded (canonical)
  TIntArray FPendingFolderCounts;  // folder rows to count when the adding call ends
  int32_t FSearchDepth = 0;
  bool FSearchAborted = false;
  bool FOutOfMemory = false;  // the batch refuses additions
  bool FMemoryShort = false;  // what OutOfMemory tells
  bool FMemoryReported = false;
  TStrArray FFoldersLeftOut;
  uint64_t FGeneration = 1;
};
