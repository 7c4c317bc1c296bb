/*
 * Supplies the file list's wording, first as built-in English and then from the loaded catalogue
 * through SprText, and decides which popup entries show and which file readers a column calls for.
 * One table, kStrFields, drives both fillings of the texts record; TFileListViewSpr::SetLanguage
 * overwrites the record with the catalogue texts and then copies some of its fields on. Column
 * captions, groups and reader needs are worked out from the column kind, mostly by ranges of the
 * enum, so the order of TFileListViewColumnType matters here. For the menu, a layout of tags is
 * built first, then a visibility list parallel to it, and captions are looked up by the same tags.
 * Apart from the caption order, built once and kept, the functions hold no state.
 */
#include "files/FileListViewTexts.h"

#include <algorithm>

#include "lang/SprResGlobal.h"

namespace {

// Pairs the two sources of one field. The field number is not stored: it is the row's position
// plus one, so rows must stand in the order of TFileListViewStr.
struct TStrField {
  int32_t CatalogueID;  // 0: not from the catalogue
  const char* English;
};

// Field i of the texts record (index i - 1): its catalogue text and the
// English text of a list without the language layer.
constexpr TStrField kStrFields[] = {
    {191, "OK"},  // 1
    {199, "Cancel"},  // 2
    {192, "Yes"},  // 3
    {193, "No"},  // 4
    {124, "Reset"},  // 5
    {125, "Reset to Default"},  // 6
    {51, "Activate All"},  // 7
    {52, "Deactivate All"},  // 8
    {9, "File"},  // 9
    {10, "Files"},  // 10
    {257, "File List"},  // 11
    {258, "File Lists"},  // 12
    {240, "File Type"},  // 13
    {133, "Line"},  // 14
    {134, "Lines"},  // 15
    {400, "Character"},  // 16
    {401, "Characters"},  // 17
    {405, "Word"},  // 18
    {406, "Words"},  // 19
    {278, "Search Subfolders"},  // 20
    {519, "Search Folder"},  // 21
    {524, "Add Files from Folder"},  // 22
    {517, "Add Files"},  // 23
    {7, "Error"},  // 24
    {180, "Directory not found."},  // 25
    {529, "Current File"},  // 26
    {530, "Current Folder"},  // 27
    {531, "Searched Files"},  // 28
    {532, "Searched Folders"},  // 29
    {272, "Target File"},  // 30
    {533, "Found"},  // 31
    {534, "Last Found"},  // 32
    {373, "Number"},  // 33
    {371, "Total"},  // 34
    {4, "Note"},  // 35
    {354, "Your file list contains files not matching your modified filter settings."},  // 36
    {355, "Do you want to remove those files?"},  // 37
    {223, "Open"},  // 38
    {279, "Open containing Folder"},  // 39
    {266, "Import File List"},  // 40
    {267, "Export File List"},  // 41
    {54, "Remove all"},  // 42
    {62, "Remove selected"},  // 43
    {63, "Remove not selected"},  // 44
    {59, "Remove nonexistent Files"},  // 45
    {60, "Remove Binary Files"},  // 46
    {56, "Remove Files with Status"},  // 47
    {57, "Remove Files with not Status"},  // 48
    {553, "Copy Files to Clipboard"},  // 49
    {554, "Copy File Paths to Clipboard"},  // 50
    {92, "Filter"},  // 51
    {238, "Name"},  // 52
    {302, "File Extension"},  // 53
    {299, "Format"},  // 54
    {26, "Options"},  // 55
    {297, "File Properties"},  // 56
    {330, "List Properties"},  // 57
    {110, "Interpret as Regular Expression"},  // 58
    {0, ""},  // 59
    {351, "Include Hidden Files and Folders"},  // 60
    {352, "Apply Filter only when searching Folders"},  // 61
    {353, "Apply Filter also when adding single Files"},  // 62
    {517, "Add Files"},  // 63
    {0, ""},  // 64
    {107, "Match Case"},  // 65
    {0, ""},  // 66
    {572, "Only Text Files"},  // 67
    {97, "Update File List after Filter Change"},  // 68
    {196, "Always"},  // 69
    {198, "Ask"},  // 70
    {197, "Never"},  // 71
    {11, "Settings"},  // 72
    {34, "Update"},  // 73
    {71, "Application"},  // 74
    {0, ""},  // 75
    {0, ""},  // 76
    {0, ""},  // 77
    {0, ""},  // 78
    {0, ""},  // 79
    {0, ""},  // 80
    {0, ""},  // 81
    {611, "Colors"},  // 82
    {581, "Column"},  // 83
    {582, "Columns"},  // 84
    {244, "Category"},  // 85
    {584, "Documents"},  // 86
    {590, "Images"},  // 87
    {356, "Check Sums"},  // 88
    {0, "Data Medium"},  // 89
    {570, "Text File"},  // 90
    {571, "Text Files"},  // 91
    {739, "Videos"},  // 92
    {722, "Audio Files"},  // 93
    {591, "All Files"},  // 94
    {339, "Attributes"},  // 95
};
// Checks the number of rows only, not their order. Two swapped rows still compile and give two
// fields each other's text, so a new enum value needs its row at the same position.
static_assert(std::size(kStrFields) == flvStrCount, "one entry per field");

// The word order is fixed, the text of a before that of b, whatever the language. Join(10, 377)
// puts the catalogue's "Files" text in front of entry 377.
std::string Join(int32_t a, int32_t b) { return SprText(a) + " " + SprText(b); }

using C = TFileListViewColumnType;

// Both ends count. The test compares ordinals, so a kind inserted into the enum between two range
// ends joins that range in every function here that uses it.
bool Between(int32_t k, C from, C to) { return k >= from && k <= to; }

}  // namespace

// Field numbers start at 1 and table rows at 0, hence the i - 1: flvStrCancel is 2 and reads
// kStrFields[1], "Cancel". Str[0] stays empty.
TFileListViewStrRes FileListViewEnglishTexts() {
  TFileListViewStrRes r;
  for (int32_t i = 1; i <= flvStrCount; ++i) r.Str[i] = kStrFields[i - 1].English;
  return r;
}

// A row's Status is the index, so the position of each text is fixed: 4 is the plain error and 5
// to 10 are errors with a cause. The empty text at 3 holds its place; without it the errors would
// move down by one. FileListViewStatusTextsFromCatalogue must keep the same eleven positions.
TStrArray FileListViewEnglishStatusTexts() {
  return {"New", "Changed", "Not Changed", "", "Error", "Error - File not found",
          "Error - Invalid Filename", "Error - File already exists", "Error - Loading Failed",
          "Error - Processing Failed", "Error - Saving Failed"};
}

// Rows with ID 0 are skipped, so what the caller had in `into` survives: flvStrDataMedium keeps
// "Data Medium" if the record began with the English texts. Fields with an ID are overwritten on
// every call, which lets a later language replace an earlier one.
void FillFileListViewTextsFromCatalogue(TFileListViewStrRes& into) {
  for (int32_t i = 1; i <= flvStrCount; ++i)
    if (kStrFields[i - 1].CatalogueID > 0) into.Str[i] = SprText(kStrFields[i - 1].CatalogueID);
  // Field 59 has ID 0 in the table because its text is made of two catalogue entries, one a line,
  // which a single ID can't express.
  into[flvStrExtensionFilterDesc] = SprText(94) + "\n" + SprText(96);
  // The loop leaves field 64 alone as well, so it is emptied here whatever value the record came
  // with.
  into[flvStrSearchDialogCaption].clear();
}

// Builds the same eleven positions as the English list. Unlike there, position 3 has a text here,
// entry 538. The six errors with a cause are put together from the common prefix and their own
// entry.
TStrArray FileListViewStatusTextsFromCatalogue() {
  const std::string err = SprText(7) + " - ";
  std::string notFound = SprText(158);
  // Drops every full stop in the text, not just one at the end, so that the sentence reads as the
  // tail of "Error - ...". remove only moves the kept characters forward; erase then cuts off the
  // rest.
  notFound.erase(std::remove(notFound.begin(), notFound.end(), '.'), notFound.end());
  return {SprText(235),         SprText(334),         SprText(566),         SprText(538),
          SprText(7),           err + notFound,       err + SprText(151),   err + SprText(162),
          err + SprText(153),   err + SprText(154),   err + SprText(155)};
}

// Mixes two sources: the messages come straight from the catalogue, the labels of the last line
// from the caller's record. With the English record and 1200 rows that line reads "File List: 1200
// Files".
std::string FileListOutOfMemoryText(const TFileListViewStrRes& ATexts, size_t ARows,
                                    const TStrArray& AFoldersLeftOut) {
  std::string text = SprText(854);
  // The heading belongs to the folder lines, so with no folder left out both are dropped and the
  // count follows the first message directly.
  if (!AFoldersLeftOut.empty()) {
    text += "\n\n" + SprText(855);
    for (const std::string& folder : AFoldersLeftOut) text += "\n" + DisplayableText(folder);
  }
  return text + "\n\n" + ATexts[flvStrFileList] + ": " + std::to_string(ARows) + " " + ATexts[flvStrFiles];
}

// The index into ids is the category itself, so the zeros at 11 and 12 are needed to keep 13 on
// entry 666. Those two return fixed English names before the lookup, and the range check comes
// first because a negative or larger number would read outside the array.
std::string GetFileTypeName(int32_t ACategory) {
  static constexpr int32_t ids[] = {251, 569, 589, 721, 738, 583, 585, 578, 594, 346, 587, 0, 0, 666};
  if (ACategory < 0 || ACategory > 13) return {};
  if (ACategory == 11) return "Playlist";
  if (ACategory == 12) return "Source Code";
  return SprText(ids[ACategory]);
}

// Laid out like GetFileTypeName, and a change to the categories has to be made in both. Category
// 13 uses entry 666 in both, so its singular and plural are the same.
std::string GetFileTypeNamePlural(int32_t ACategory) {
  static constexpr int32_t ids[] = {253, 571, 590, 722, 739, 584, 586, 575, 595, 347, 588, 0, 0, 666};
  if (ACategory < 0 || ACategory > 13) return {};
  if (ACategory == 11) return "Playlists";
  if (ACategory == 12) return "Source Codes";
  return SprText(ids[ACategory]);
}

// Kinds that show the same property share an entry, so an image width, a video width and the
// combined width have one caption. flvColExt takes entry 299, which kStrFields pairs with
// "Format", not 302, "File Extension". BOM, FPS and the check sum names are fixed and stay the
// same in every language.
std::string FileListViewColumnCaption(TFileListViewColumnType AType) {
  switch (AType) {
    case flvColName: return SprText(238);
    case flvColExt: return SprText(299);
    case flvColType: return SprText(239);
    case flvColSize: return SprText(242);
    case flvColDate: return SprText(114);
    case flvColPath: return SprText(245);
    case flvColFolder: return SprText(251);
    case flvColNumbering: return SprText(670);
    case flvColFileCountDirect: return Join(10, 377);
    case flvColFolderCountDirect: return Join(253, 377);
    case flvColFileCountAll: return SprText(305);
    case flvColFolderCountAll: return SprText(306);
    case flvColPathLength: return SprText(307);
    case flvColFolderLevel: return SprText(308);
    case flvColFolderDeepness: return SprText(309);
    case flvColVolumeName: return SprText(312);
    case flvColDateModified: return SprText(334);
    case flvColDateAccessed: return SprText(335);
    case flvColDateAttrChanged: return SprText(340);
    case flvColTextEncoding: case flvColTextEncodingWithBOM: return SprText(300);
    case flvColTextBOM: return "BOM";
    case flvColTextLineBreakType: return SprText(130);
    case flvColTextLineCount: return SprText(134);
    case flvColTextCharCount: return SprText(401);
    case flvColTextWordCount: return SprText(406);
    case flvColTextFirstChars: return SprText(404);
    case flvColImageWidth: case flvColVideoWidth: case flvColCombinedWidth: return SprText(639);
    case flvColImageHeight: case flvColVideoHeight: case flvColCombinedHeight: return SprText(640);
    case flvColImageAspectRatio: case flvColVideoAspectRatio: case flvColCombinedAspectRatio:
      return SprText(641);
    case flvColImageColorDepth: return SprText(647);
    case flvColImageColorSpace: return SprText(648);
    case flvColImageResHoriz: return SprText(650);
    case flvColImageResVert: return SprText(651);
    case flvColImageImgCount: return SprText(652);
    case flvColAudioArtist: return SprText(725);
    case flvColAudioTitle: case flvColDocumentTitle: return SprText(726);
    case flvColAudioAlbum: return SprText(727);
    case flvColAudioTrack: return SprText(728);
    case flvColAudioDiscNumber: return SprText(729);
    case flvColAudioDuration: case flvColVideoDuration: case flvColCombinedDuration: return SprText(730);
    case flvColAudioYear: return SprText(485);
    case flvColAudioGenre: return SprText(731);
    case flvColAudioComment: return SprText(732);
    case flvColAudioSampleRate: return SprText(733);
    case flvColAudioBitRate: case flvColVideoBitrate: return SprText(734);
    case flvColAudioChannels: return SprText(735);
    case flvColVideoFPS: return "FPS";
    case flvColDocumentAuthor: return SprText(741);
    case flvColDocumentPageCount: return SprText(633);
    case flvColAttributeHidden: return SprText(343);
    case flvColAttributeLink: return SprText(576);
    case flvColCheckSumMD5: return "MD5";
    case flvColCheckSumCRC32: return "CRC32";
    case flvColCheckSumCRC32B: return "CRC32B";
    case flvColCheckSumSHA1: return "SHA1";
    case flvColCheckSumSHA2_224: return "SHA224";
    case flvColCheckSumSHA2_256: return "SHA256";
    case flvColCheckSumSHA2_384: return "SHA384";
    case flvColCheckSumSHA2_512: return "SHA512";
    case flvColStatus: return SprText(243);
    // The custom kinds have no case and end here, so a caller can't count on a non-empty caption.
    default: return {};
  }
}

// Built on the first call and then kept for the life of the program, so the returned reference
// stays valid. SetLanguage's caption loop visits only the kinds in this list; a new kind with a
// catalogue caption has to be added here too, unless one of the ranges already takes it in.
const std::vector<TFileListViewColumnType>& FileListViewCaptionOrder() {
  static const std::vector<TFileListViewColumnType> order = [] {
    std::vector<TFileListViewColumnType> o = {
        flvColName, flvColSize, flvColDate, flvColExt, flvColType, flvColPath, flvColFolder,
        flvColDateModified, flvColDateAccessed, flvColDateAttrChanged, flvColFileCountAll,
        flvColFolderCountAll, flvColFileCountDirect, flvColFolderCountDirect, flvColPathLength,
        flvColFolderLevel, flvColFolderDeepness, flvColNumbering, flvColStatus, flvColAttributeHidden,
        flvColVolumeName};
    // Appends both end kinds and whatever the enum has between them. The cast is needed because an
    // integer doesn't convert back to the enum by itself.
    auto range = [&o](C from, C to) {
      for (int32_t k = from; k <= to; ++k) o.push_back(static_cast<C>(k));
    };
    range(flvColTextEncoding, flvColTextFirstChars);
    range(flvColAudioArtist, flvColAudioChannels);
    range(flvColVideoWidth, flvColVideoBitrate);
    range(flvColDocumentAuthor, flvColDocumentPageCount);
    range(flvColImageWidth, flvColImageImgCount);
    o.push_back(flvColAttributeLink);
    range(flvColCheckSumMD5, flvColCheckSumSHA2_512);
    range(flvColCombinedWidth, flvColCombinedDuration);
    return o;
  }();
  return order;
}

// Takes a plain ordinal and returns at the first test that matches; a number that matches none
// gets the general group, entry 237. The five content groups for text, image, audio, video and
// document are joined from their own word and the shared entry 329.
std::string FileListViewColumnGroupCaption(int32_t k) {
  if (k == flvColName || k == flvColExt || k == flvColPath || k == flvColPathLength) return SprText(292);
  if (k == flvColType || k == flvColSize) return SprText(296);
  if (k == flvColDate || Between(k, flvColDateModified, flvColDateAttrChanged)) return SprText(295);
  if (k == flvColFolder || Between(k, flvColFileCountDirect, flvColFolderCountAll) || k == flvColFolderLevel ||
      k == flvColFolderDeepness)
    return SprText(251);
  if (k == flvColNumbering) return SprText(14);
  if (k == flvColVolumeName) return SprText(311);
  if (Between(k, flvColTextEncoding, flvColTextFirstChars)) return Join(570, 329);
  if (Between(k, flvColImageWidth, flvColImageImgCount)) return Join(589, 329);
  if (Between(k, flvColAudioArtist, flvColAudioChannels)) return Join(723, 329);
  if (Between(k, flvColVideoWidth, flvColVideoBitrate)) return Join(738, 329);
  if (Between(k, flvColDocumentAuthor, flvColDocumentPageCount)) return Join(583, 329);
  if (k == flvColAttributeHidden || k == flvColAttributeLink) return SprText(337);
  if (Between(k, flvColCheckSumMD5, flvColCheckSumSHA2_512)) return SprText(357);
  if (k == flvColStatus) return SprText(243);
  if (Between(k, flvColCustomStr, flvColCustomDynamicContent)) return SprText(654);
  return SprText(237);
}

// Has the same signature as FileListViewColumnGroupCaption, which the constructor of
// TFileListViewSpr puts into ColumnGroupCaption. The argument is ignored.
std::string FileListViewColumnGroupNotImplemented(int32_t) { return "NOT IMPLEMENTED"; }

// ---------------------------------------------------------------------------
// Popup menu

std::vector<int32_t> FileListViewPopupLayout(const TFileListViewPopUpCustomItemArray& custom) {
  // A custom tag carries the entry's index in the array, not its ID. Entries with positions 0, 2
  // and 1 give tags 100 and 102: the middle one is left out but still uses up its number. The same
  // array must therefore be passed on to the visibility functions, unchanged in order.
  std::vector<int32_t> tags;
  for (size_t i = 0; i < custom.size(); ++i)
    if (custom[i].Position == 0) tags.push_back(flvPopCustomBase + static_cast<int32_t>(i));
  // Separators go in without regard to what will be visible around them;
  // FileListViewPopupVisibility later hides the ones not needed.
  const int32_t S = flvPopSeparator;
  for (int32_t t : std::initializer_list<int32_t>{flvPopOpen, S, flvPopAddFiles, flvPopSearchFolder, S, flvPopRemoveSelected,
                    flvPopRemoveNotSelected, flvPopRemoveWithStatus, flvPopRemoveWithOtherStatus,
                    flvPopRemoveBinary, flvPopRemoveNonexistent, flvPopRemoveAll, S, flvPopImport, flvPopExport, S,
                    flvPopCopyFiles, flvPopCopyPaths, flvPopOpenFolder, S, flvPopListProperties, flvPopFilter,
                    flvPopColumns})
    tags.push_back(t);
  // Puts a single separator in front of the first entry below the standard items. With no such
  // entry none is added, and the layout ends with flvPopColumns.
  bool first = true;
  for (size_t i = 0; i < custom.size(); ++i)
    if (custom[i].Position == 1) {
      if (first) tags.push_back(S);
      first = false;
      tags.push_back(flvPopCustomBase + static_cast<int32_t>(i));
    }
  return tags;
}

// Standard tags are settled in the switch; whatever falls through is tried as a custom entry.
bool FileListViewPopupItemVisible(int32_t tag, const TFileListViewPopupState& s,
                                  const TFileListViewPopUpCustomItemArray& custom) {
  const bool rows = s.Rows > 0, selected = s.Selected > 0;
  switch (tag) {
    case flvPopOpen: return s.ShowOpenFile && selected;
    case flvPopOpenFolder: case flvPopCopyFiles: case flvPopCopyPaths: case flvPopFileProperties: return selected;
    case flvPopRemoveAll: case flvPopRemoveNonexistent: case flvPopListProperties: return rows;
    // With every row selected, removing the selected rows equals removing all, and there are no
    // others to remove, so both items go: 2 of 5 selected shows them, 5 of 5 hides them. Rows also
    // counts rows that a filter hides, so selecting all the visible lines of a filtered list still
    // shows them.
    case flvPopRemoveSelected: case flvPopRemoveNotSelected: return selected && s.Selected < s.Rows;
    case flvPopRemoveWithStatus: case flvPopRemoveWithOtherStatus: return rows && s.StatusShown;
    case flvPopRemoveBinary: return s.ShowRemoveBinaryFiles && s.AnyBinary;
    case flvPopAddFiles: case flvPopSearchFolder: case flvPopFilter: return s.ShowFileAddingOptions;
    case flvPopExport: return s.AllowExport && rows;
    case flvPopImport: return s.AllowImport;
    case flvPopColumns: return s.AllowColumnCustomization;
    default: break;
  }
  // A separator tag gives 20 - 100 = -80 and is refused, as is an index past the end of the array;
  // the check must stay ahead of the accesses to custom[i].
  const int32_t i = tag - flvPopCustomBase;
  if (i < 0 || i >= static_cast<int32_t>(custom.size())) return false;
  // An entry with both flags set is tested for the selection only.
  if (custom[i].NeedsSelection) return selected;
  if (custom[i].NeedsRows) return rows;
  return true;
}

// A separator is not shown when it is met but remembered, and shown once a visible item follows.
// With no rows, default switches and no custom entries, the separator after the two adding items
// waits past the hidden remove items, the next one is ignored, and flvPopImport then makes the
// first of them visible.
std::vector<bool> FileListViewPopupVisibility(const std::vector<int32_t>& layout, const TFileListViewPopupState& s,
                                              const TFileListViewPopUpCustomItemArray& custom) {
  std::vector<bool> vis(layout.size(), false);
  bool itemSinceSeparator = false;  // a visible item since the top or the last shown separator
  int32_t pending = -1;             // a separator waiting for a visible item after it
  for (size_t i = 0; i < layout.size(); ++i) {
    if (layout[i] == flvPopSeparator) {
      // The first condition drops separators above the first visible item, the second keeps just
      // the earliest of several with nothing visible between them. One still pending when the loop
      // ends stays hidden, so none closes the menu.
      if (itemSinceSeparator && pending < 0) pending = static_cast<int32_t>(i);
      continue;
    }
    if (!FileListViewPopupItemVisible(layout[i], s, custom)) continue;
    vis[i] = true;
    if (pending >= 0) vis[pending] = true;
    pending = -1;
    // Never has to go back to false: a separator is shown only together with the item after it, so
    // from the first visible item on there is one since the last shown separator.
    itemSinceSeparator = true;
  }
  return vis;
}

// Reads the record, not the catalogue, so it also works with the English defaults. The dots are
// added here and must not be part of the record's texts. Custom tags give an empty text too; their
// caption is in the entry's own Caption.
std::string FileListViewPopupCaption(int32_t tag, const TFileListViewStrRes& t) {
  const std::string dots = "...";
  switch (tag) {
    case flvPopOpen: return t[flvStrOpen] + dots;
    case flvPopOpenFolder: return t[flvStrOpenContainingFolder];
    case flvPopRemoveAll: return t[flvStrRemoveAll];
    case flvPopRemoveSelected: return t[flvStrRemoveSelected];
    case flvPopRemoveNotSelected: return t[flvStrRemoveNotSelected];
    case flvPopRemoveWithStatus: return t[flvStrRemoveWithStatus];
    case flvPopRemoveWithOtherStatus: return t[flvStrRemoveWithOtherStatus];
    case flvPopRemoveBinary: return t[flvStrRemoveBinary];
    case flvPopRemoveNonexistent: return t[flvStrRemoveNonexistent];
    case flvPopCopyFiles: return t[flvStrCopyFiles];
    case flvPopCopyPaths: return t[flvStrCopyFilePaths];
    case flvPopFileProperties: return t[flvStrFileProperties] + dots;
    case flvPopListProperties: return t[flvStrListProperties] + dots;
    case flvPopAddFiles: return t[flvStrAddFiles] + dots;
    case flvPopSearchFolder: return t[flvStrSearchFolder] + dots;
    case flvPopExport: return t[flvStrExportFileList] + dots;
    case flvPopImport: return t[flvStrImportFileList] + dots;
    case flvPopFilter: return t[flvStrFilter] + dots;
    case flvPopColumns: return t[flvStrColumns] + dots;
    default: return {};
  }
}

// ---------------------------------------------------------------------------
// Read-out switches

uint32_t FileListViewColumnNeeds(TFileListViewColumnType k) {
  // One bit for each reader kind, so the needs of several columns can be combined with |.
  // kFileListNeedsFolder is shifted by flvReadKindCount and so lies just above the reader bits.
  auto bit = [](TFileListViewReaderKind r) { return 1u << r; };
  if (Between(k, flvColFileCountDirect, flvColFolderCountAll) || k == flvColFolderDeepness)
    return kFileListNeedsFolder;
  if (k == flvColVolumeName) return bit(flvReadVolume);
  if (Between(k, flvColDateModified, flvColDateAttrChanged) || k == flvColAttributeLink)
    return bit(flvReadAttributes);
  if (Between(k, flvColTextEncoding, flvColTextFirstChars)) return bit(flvReadText);
  if (Between(k, flvColImageWidth, flvColImageImgCount)) return bit(flvReadImage);
  if (Between(k, flvColAudioArtist, flvColAudioChannels)) return bit(flvReadAudio);
  if (Between(k, flvColVideoWidth, flvColVideoBitrate)) return bit(flvReadVideo);
  if (Between(k, flvColDocumentAuthor, flvColDocumentPageCount)) return bit(flvReadDocument);
  if (Between(k, flvColCheckSumMD5, flvColCheckSumSHA2_512)) return bit(flvReadCheckSums);
  // A combined column can be filled from an image or from a video, so it asks for both readers.
  // The duration is tested apart because its pair is audio and video.
  if (Between(k, flvColCombinedWidth, flvColCombinedAspectRatio)) return bit(flvReadImage) | bit(flvReadVideo);
  if (k == flvColCombinedDuration) return bit(flvReadAudio) | bit(flvReadVideo);
  // No bit set means that the column asks for neither a reader nor the folder figures, as with the
  // name or the size.
  return 0;
}
