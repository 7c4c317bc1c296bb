#pragma once
// A modal dialog, built in code when shown, for choosing one or several
// folders; in its file-search form it also collects the filters of a folder
// search. Settings go in and results come out through the fields below;
// every change in the window is written at once, also when it is cancelled.
#include <wx/dialog.h>

#include <cstdint>
#include <string>

#include "controls/CaptionBar.h"
#include "core/QelBasic.h"

class wxButton;
class wxCheckBox;
class wxPanel;
class wxStaticText;
class wxTextCtrl;
class TCheckBoxML;
class TDirTreeView;
class TOptionsPanel;
class TDirSelectForm;

enum TDirSelectDialogFilterOptions { dsfoNone, dsfoCollapsible, dsfoVisible };

class TDirSelectDialog {
public:
    explicit TDirSelectDialog(bool AFileSearchDialog);
    virtual ~TDirSelectDialog();
    TDirSelectDialog(const TDirSelectDialog&) = delete;
    TDirSelectDialog& operator=(const TDirSelectDialog&) = delete;

    // True when the window closed with OK.
    bool Execute();

    // The open window while Execute runs (for tests and callers that drive
    // it), else null.
    TDirSelectForm* Form() const { return FForm; }

    // InitialDir and SelectedDir share one storage.
    const std::string& InitialDir() const { return FSelectedDir; }
    void SetInitialDir(const std::string& AValue) { FSelectedDir = AValue; }
    const std::string& SelectedDir() const { return FSelectedDir; }
    void SetSelectedDir(const std::string& AValue) { FSelectedDir = AValue; }
    const TStrArray& SelectedDirs() const { return FSelectedDirs; }

    bool FileSearchDialog;
    bool MultiSelect = false;
    char MultiSelectSeparator = '|';
    TBiDiMode BiDiMode = bdLeftToRight;  // reading order of the window
    bool SearchSubDirs = true;
    bool AddHiddenFiles = false;
    bool AddOnlyTextFiles = false;
    bool ShowOptionOnlyTextFiles = false;
    std::string FilterNameStr;
    bool FilterNameMatchCase = true;
    bool FilterNameIsRegEx = false;
    std::string FilterExtensionCurrent;
    std::string FilterExtensionGeneral;
    std::string FilterFileType = "all";
    bool ShowFilterFileType = false;
    TDirSelectDialogFilterOptions FilterOptions;
    int32_t NumberOfFilters = 0;

    std::string StrCaption;
    std::string StrOk = "OK";
    std::string StrCancel = "Cancel";
    std::string StrSearchSubDirs = "Search Subfolders";
    std::string StrExtension = "Extension";
    std::string StrFileType = "File Type";
    std::string StrExtensionFilterDesc;
    std::string StrIncludeHiddenFilesAndFolders = "Include Hidden Files and Folders";
    std::string StrInterpretAsRegex = "Interpret as Regular Expression";
    std::string StrName = "Name";
    std::string StrOptionen = "Options";
    std::string StrFilter = "Filter";
    std::string StrFormat = "Format";
    std::string StrMatchCase = "Match Case";
    std::string StrOnlyTextFiles = "Only Text Files";
    std::string StrActivateAll = "Activate All";
    std::string StrDeactivateAll = "Deactivate All";
    std::string StrDocuments = "Documents";
    std::string StrFonts = "Fonts";
    std::string StrImages = "Images";
    std::string StrTextFiles = "Text Files";
    std::string StrVideos = "Videos";
    std::string StrAudioFiles = "Audio Files";
    std::string StrArchives = "Archives";
    std::string StrOthers = "Others";

    // The category check boxes: values and captions, each joined by ";".
    std::string CategoryValues() const;
    std::string CategoryCaptions() const;
    // "Filter (2)" or "Filter...".
    std::string FilterButtonCaption() const;

private:
    friend class TDirSelectForm;
    std::string FSelectedDir;
    TStrArray FSelectedDirs;
    TDirSelectForm* FForm = nullptr;
};

// The same dialog with its captions from the interface texts.
class TDirSelectDialogSpr : public TDirSelectDialog {
public:
    explicit TDirSelectDialogSpr(bool AFileSearchDialog);
    // Takes the captions from the loaded texts; nothing while none are loaded.
    void AssignTexts();
};

// The window of TDirSelectDialog; its controls are reachable for callers
// that drive it.
class TDirSelectForm : public wxDialog {
public:
    TDirSelectForm(TDirSelectDialog& AOwner);

    wxTextCtrl* PathEdit = nullptr;
    TCheckBoxML* TopSubDirsBox = nullptr;
    TDirTreeView* Tree = nullptr;
    wxPanel* SidePanel = nullptr;
    wxTextCtrl* NameEdit = nullptr;
    wxCheckBox* MatchCaseBox = nullptr;
    wxCheckBox* RegexBox = nullptr;
    wxTextCtrl* ExtensionEdit = nullptr;         // without general extensions
    TOptionsPanel* ExtensionPanel = nullptr;     // with general extensions
    TOptionsPanel* FileTypePanel = nullptr;
    wxCheckBox* SubDirsBox = nullptr;
    wxCheckBox* HiddenBox = nullptr;
    wxCheckBox* TextFilesBox = nullptr;
    wxButton* OkButton = nullptr;
    wxButton* CancelButton = nullptr;
    wxButton* FilterButton = nullptr;

    // What showing the window does: tree rebuilt, moved to the initial
    // folder, captions set.
    void Prepare();
    // The filter button's action: widen, show the side panel.
    void ExpandFilters();

private:
    wxStaticText* AddHeading(wxWindow* AParent, wxSizer* ASizer, const std::string& ACaption, bool AFirst);
    void TreeSelectionChanged();
    void PathChanged();
    void MoveTreeToText(const std::string& AText);
    void SubDirsChanged(bool AValue, wxCheckBox* AOther);

    TDirSelectDialog& FOwner;
    bool FUpdating = false;
};
