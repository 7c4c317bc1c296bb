#pragma once
// The dialog in which the user edits a file list's filters: the name
// filter, the extension filter (check boxes when a general list is given,
// else a free text), the file types, the adding options, and what happens
// to rows that no longer pass. The values live in the properties; the
// dialog writes the user's choices back into them when it closes, however
// it closes, and the caller takes them only after OK.

#include <cstdint>
#include <string>

#include "controls/CaptionBar.h"
#include "core/QelBasic.h"

class TCheckBoxML;
class TOptionsPanel;
class TRadioButtonML;
class TRawPanel;
class wxButton;
class wxCheckBox;
class wxDialog;
class wxNotebook;
class wxRadioButton;
class wxTextCtrl;

class TFileFilterOptionsDialog {
 public:
  TFileFilterOptionsDialog() = default;
  ~TFileFilterOptionsDialog();
  TFileFilterOptionsDialog(const TFileFilterOptionsDialog&) = delete;
  TFileFilterOptionsDialog& operator=(const TFileFilterOptionsDialog&) = delete;

  std::string FilterNameStr;
  bool FilterNameIsRegEx = false;
  bool FilterNameMatchCase = true;
  std::string FilterExtensionGeneral;
  std::string FilterExtensionCurrent;
  std::string FilterFileType = "all";
  bool SearchSubDirs = true;
  bool ApplyFilterForSingleFiles = false;
  bool AddHiddenFiles = false;
  bool AddOnlyTextFiles = false;
  bool ShowOptionOnlyTextFiles = false;
  bool ShowFilterFileType = false;
  TAlwaysNeverAskOption UpdateFileListAfterFilterChange = anaOptAsk;
  TBiDiMode BidiMode = bdLeftToRight;

  std::string StrCaption, StrOk = "OK", StrCancel = "Cancel", StrName = "Name", StrOptionen = "Options",
                          StrFormat = "Format", StrFileType = "File Type", StrExtension = "Extension",
                          StrExtensionFilterDesc, StrMatchCase = "Match Case",
                          StrInterpretAsRegex = "Interpret as Regular Expression",
                          StrSearchSubDirs = "Search Subfolders",
                          StrIncludeHiddenFilesAndFolders = "Include Hidden Files and Folders",
                          StrOnlyTextFiles = "Only Text Files", StrSettings = "Settings",
                          StrApplicationApply = "Application", StrApplyFilterOnlyForFolderSearch,
                          StrApplyFilterAlsoForSingleFiles, StrUpdateN = "Update",
                          StrUpdateFileListAfterFilterChange = "Update File List after Filter Change",
                          StrAlways = "Always", StrNever = "Never", StrAsk = "Ask",
                          StrActivateAll = "Activate All", StrDeactivateAll = "Deactivate All",
                          StrAudioFiles = "Audio Files", StrTextFiles = "Text Files", StrArchives = "Archives",
                          StrVideos = "Videos", StrDocuments = "Documents", StrImages = "Images",
                          StrFonts = "Fonts", StrOthers = "Others";

  // Builds the window on first use, shows it modally, writes the controls
  // back; wxID_OK or wxID_CANCEL.
  int Execute();

  // The window and its controls once built.
  wxDialog* Form() const { return FForm; }
  wxNotebook* Pages() const { return FPages; }
  wxTextCtrl* NameEdit() const { return FNameEdit; }
  wxTextCtrl* ExtensionEdit() const { return FExtEdit; }
  TOptionsPanel* ExtensionPanel() const { return FExtPanel; }
  TOptionsPanel* FileTypePanel() const { return FTypePanel; }
  wxCheckBox* MatchCaseBox() const;
  wxCheckBox* RegexBox() const;
  wxCheckBox* SubDirsBox() const;
  wxCheckBox* HiddenBox() const;
  wxCheckBox* OnlyTextBox() const;
  wxRadioButton* SingleFilesRadio() const;
  wxRadioButton* UpdateRadio(TAlwaysNeverAskOption AOption) const;
  wxButton* OkButton() const { return FOk; }
  wxButton* CancelButton() const { return FCancel; }

 private:
  void Build();
  void WriteBack();

  wxDialog* FForm = nullptr;
  wxNotebook* FPages = nullptr;
  wxTextCtrl *FNameEdit = nullptr, *FExtEdit = nullptr;
  TOptionsPanel *FExtPanel = nullptr, *FTypePanel = nullptr;
  TCheckBoxML *FMatchCase = nullptr, *FRegex = nullptr, *FSubDirs = nullptr, *FHidden = nullptr,
              *FOnlyText = nullptr;
  TRadioButtonML *FFolderOnly = nullptr, *FSingleToo = nullptr;
  wxRadioButton *FAlways = nullptr, *FNever = nullptr, *FAsk = nullptr;
  wxButton *FOk = nullptr, *FCancel = nullptr;
};
