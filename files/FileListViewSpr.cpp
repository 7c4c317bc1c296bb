#include "files/FileListViewSpr.h"

#include <wx/gdicmn.h>

#include "files/QelFileFilterObjects.h"
#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"

TFileListViewSpr::TFileListViewSpr(wxWindow* AParent, wxWindowID AId, const wxPoint& APos, const wxSize& ASize)
    : TFileListView(AParent, AId, APos, ASize) {
  ColumnGroupCaption = FileListViewColumnGroupCaption;
}

void TFileListViewSpr::SetLanguage() {
  if (SprTexts.empty()) return;
  ColumnsLock = true;
  for (TFileListViewColumnType kind : FileListViewCaptionOrder())
    SetColumnCaption(kind, FileListViewColumnCaption(kind));

  TFileExtensionFilterObj& f = *FileExtensionFilter;
  f.StrAllFiles = SprText(591);
  f.StrFonts = SprText(595);
  f.StrImages = SprText(590);
  f.StrVideos = SprText(739);
  f.StrAudioFiles = SprText(722);
  f.StrTextFiles = SprText(571);
  f.StrDocuments = SprText(584);
  f.StrArchives = SprText(588);
  f.StrOthers = SprText(666);
  f.StrFiles = SprText(10);

  FillFileListViewTextsFromCatalogue(Texts);
  YesText = Texts[flvStrYes];
  NoText = Texts[flvStrNo];
  FilesText = Texts[flvStrFiles];
  NumberText = Texts[flvStrNumber];
  TotalText = Texts[flvStrTotal];
  FileTypeNames.assign(14, std::string());
  FileTypeNamesPlural.assign(14, std::string());
  for (int32_t c = 0; c < 14; ++c) {
    FileTypeNames[c] = GetFileTypeName(c);
    FileTypeNamesPlural[c] = GetFileTypeNamePlural(c);
  }
  StatusTexts = FileListViewStatusTextsFromCatalogue();
  // names of the readers in the progress report
  const TFileListViewStr readerNames[flvReadKindCount] = {flvStrAudioFiles, flvStrVideos, flvStrImages,
                                                          flvStrTextFiles, flvStrDocuments, flvStrAttributes,
                                                          flvStrCheckSums, flvStrDataMedium};
  for (int32_t k = 0; k < flvReadKindCount; ++k) Readers().ReaderCaptions[k] = Texts[readerNames[k]];

  ColumnsLock = false;
  UpdateColumns(true, false, false);
  RecaptionPopupMenu();
}

// Registered with the settings object, the list reads in the direction of
// the program's language, as the program's main window does.
void TFileListViewSpr::SettingsObjLanguage() {
  if (TSettingsObj* s = RegisteredWith())
    SetBiDiMode(IsRightToLeftLanguage(s->Language()) ? bdRightToLeft : bdLeftToRight);
  SetLanguage();
}

void TFileListViewSpr::SettingsObjSave(TConfigSaver& ASettings, const std::string& ASection, bool ASaveWindowSize,
                                       bool ASaveNoDefaultValues) {
  SaveSettings(ASettings, ASaveWindowSize, ASection, ASaveNoDefaultValues);
}

// Stored column widths are the screen pixels of the run that saved them.
// Dividing them at start-up would wait for a scaling of the window that
// never comes: the list was made at the screen's resolution, so they apply
// as they are, at start-up as later.
void TFileListViewSpr::SettingsObjLoad(const TConfigSaver& ASettings, const std::string& ASection,
                                       bool ALoadDefaultValueIfNoKey, bool) {
  LoadSettings(ASettings, ASection, ALoadDefaultValueIfNoKey);
}
