#pragma once
// The file list's interface texts: the texts record with its English
// defaults, status texts, file-type names, column captions and column groups,
// and the pure decisions of its popup menu and read-out switches. No window
// here, so all of it is tested headless.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "files/FileListViewModel.h"

// Fields of the texts record, numbered from 1 as the record is.
enum TFileListViewStr : int32_t {
  flvStrOK = 1, flvStrCancel, flvStrYes, flvStrNo, flvStrReset, flvStrResetToDefault, flvStrActivateAll,
  flvStrDeactivateAll, flvStrFile, flvStrFiles, flvStrFileList, flvStrFileLists, flvStrFileType, flvStrLine,
  flvStrLines, flvStrCharacter, flvStrCharacters, flvStrWord, flvStrWords, flvStrSearchSubDirs,
  flvStrSearchFolder, flvStrAddFilesFromFolder, flvStrAddFiles, flvStrError, flvStrDirNotFound,
  flvStrCurrentFile, flvStrCurrentFolder, flvStrSearchedFiles, flvStrSearchedFolders, flvStrTargetFile,
  flvStrFound, flvStrLastFound, flvStrNumber, flvStrTotal, flvStrNote, flvStrFilterMismatch,
  flvStrRemoveMismatchQuestion, flvStrOpen, flvStrOpenContainingFolder, flvStrImportFileList,
  flvStrExportFileList, flvStrRemoveAll, flvStrRemoveSelected, flvStrRemoveNotSelected,
  flvStrRemoveNonexistent, flvStrRemoveBinary, flvStrRemoveWithStatus, flvStrRemoveWithOtherStatus,
  flvStrCopyFiles, flvStrCopyFilePaths, flvStrFilter, flvStrName, flvStrFileExtension, flvStrFormat,
  flvStrOptions, flvStrFileProperties, flvStrListProperties, flvStrInterpretAsRegex, flvStrExtensionFilterDesc,
  flvStrIncludeHidden, flvStrFilterOnlyWhenSearching, flvStrFilterAlsoSingleFiles, flvStrAddFilesDialogTitle,
  flvStrSearchDialogCaption, flvStrMatchCase, flvStrField66, flvStrOnlyTextFiles, flvStrUpdateAfterFilterChange,
  flvStrAlways, flvStrAsk, flvStrNever, flvStrSettings, flvStrUpdate, flvStrApplication, flvStrField75,
  flvStrField76, flvStrField77, flvStrField78, flvStrField79, flvStrField80, flvStrField81, flvStrColors,
  flvStrColumn, flvStrColumns, flvStrCategory, flvStrDocuments, flvStrImages, flvStrCheckSums,
  flvStrDataMedium, flvStrTextFile, flvStrTextFiles, flvStrVideos, flvStrAudioFiles, flvStrAllFiles,
  flvStrAttributes,
  flvStrCount = flvStrAttributes
};

struct TFileListViewStrRes {
  // Index 0 unused; fields 1..flvStrCount.
  std::array<std::string, flvStrCount + 1> Str;
  const std::string& operator[](TFileListViewStr id) const { return Str[id]; }
  std::string& operator[](TFileListViewStr id) { return Str[id]; }
};

// The English defaults the list starts with (fields without one are empty).
TFileListViewStrRes FileListViewEnglishTexts();
// The English status texts (index = a row's Status).
TStrArray FileListViewEnglishStatusTexts();

// ---- From the text catalogue (SprText) ------------------------------------

// Every field the catalogue gives; fields it does not set keep `into`'s value.
void FillFileListViewTextsFromCatalogue(TFileListViewStrRes& into);
TStrArray FileListViewStatusTextsFromCatalogue();
// Category names 0..13 (folder .. other); other numbers give "".
std::string GetFileTypeName(int32_t ACategory);
std::string GetFileTypeNamePlural(int32_t ACategory);
// Caption of a column kind from the catalogue; "" for kinds without one.
std::string FileListViewColumnCaption(TFileListViewColumnType AType);
// The order in which the language pass walks the kinds.
const std::vector<TFileListViewColumnType>& FileListViewCaptionOrder();
// What the list says when memory ran out while adding: that memory ran out,
// the folders left out in whole or in part, one a line, then how many files
// the list kept.
std::string FileListOutOfMemoryText(const TFileListViewStrRes& ATexts, size_t ARows,
                                    const TStrArray& AFoldersLeftOut);
// Group of a column kind (by ordinal) for the columns dialog.
std::string FileListViewColumnGroupCaption(int32_t AKind);
// The base class's group routine.
std::string FileListViewColumnGroupNotImplemented(int32_t AKind);

// ---- Popup menu ------------------------------------------------------------

// Tags of the standard items; 20 is a separator, 100 + i custom entry i.
enum TFileListViewPopupTag : int32_t {
  flvPopOpen = 1, flvPopOpenFolder, flvPopRemoveAll, flvPopRemoveSelected, flvPopRemoveNotSelected,
  flvPopRemoveWithStatus, flvPopRemoveWithOtherStatus, flvPopRemoveBinary, flvPopRemoveNonexistent,
  flvPopCopyFiles, flvPopCopyPaths, flvPopFileProperties, flvPopListProperties, flvPopAddFiles,
  flvPopSearchFolder, flvPopExport, flvPopImport, flvPopFilter, flvPopColumns, flvPopSeparator,
  flvPopCustomBase = 100
};

struct TFileListViewPopUpCustomItemRec {
  int32_t ID = 0;
  std::string Caption;
  int32_t Reserved = 0;  // carried, never read
  int32_t Position = 0;  // 0 above the standard items, 1 below, other: not shown
  bool NeedsSelection = false;
  bool NeedsRows = false;
};
using TFileListViewPopUpCustomItemArray = std::vector<TFileListViewPopUpCustomItemRec>;

// What the visibility of the items depends on, taken when the menu opens.
struct TFileListViewPopupState {
  int32_t Rows = 0;      // rows in the item array, filtered or not
  int32_t Selected = 0;  // selected lines
  bool StatusShown = false;
  bool AnyBinary = false;  // some row's text information is binary
  bool ShowOpenFile = true, ShowFileAddingOptions = true, ShowRemoveBinaryFiles = false;
  bool AllowExport = true, AllowImport = true, AllowColumnCustomization = false;
};

// Tags of the built menu, top to bottom (custom entries as 100 + index).
std::vector<int32_t> FileListViewPopupLayout(const TFileListViewPopUpCustomItemArray& custom);
// Whether one non-separator item is visible.
bool FileListViewPopupItemVisible(int32_t tag, const TFileListViewPopupState& s,
                                  const TFileListViewPopUpCustomItemArray& custom);
// Visibility of every entry of a layout, separators included: no separator
// at the top, at the bottom or twice in a row.
std::vector<bool> FileListViewPopupVisibility(const std::vector<int32_t>& layout,
                                              const TFileListViewPopupState& s,
                                              const TFileListViewPopUpCustomItemArray& custom);
// Caption of a standard item from the texts record ("" for separators).
std::string FileListViewPopupCaption(int32_t tag, const TFileListViewStrRes& texts);

// ---- Read-out switches -----------------------------------------------------

// Bits: 1 << TFileListViewReaderKind, plus the folder bit.
constexpr uint32_t kFileListNeedsFolder = 1u << flvReadKindCount;
uint32_t FileListViewColumnNeeds(TFileListViewColumnType AType);
