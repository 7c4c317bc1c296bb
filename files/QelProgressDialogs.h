#pragma once
// Progress window beside a long operation on the GUI thread. The operation
// sets the values as it goes; each refresh (at most once per interval) shows
// them and lets the toolkit handle pending events, so the window repaints
// and its Cancel button works. Cancel only sets a flag the operation polls.

#include <wx/dialog.h>
#include <wx/weakref.h>

#include <cstdint>
#include <string>

#include "files/QelProgressDialogsModel.h"

class wxButton;
class wxGauge;
class wxStaticText;
class wxSizer;

class TBaseProgressDialogObj {
 public:
  TBaseProgressDialogObj(wxWindow* AOwner, int32_t AFileCount);
  virtual ~TBaseProgressDialogObj();
  TBaseProgressDialogObj(const TBaseProgressDialogObj&) = delete;
  TBaseProgressDialogObj& operator=(const TBaseProgressDialogObj&) = delete;

  // Builds the window on first use and shows it (not modal). When the
  // object goes, the control that had the keyboard before has it again.
  void Show();
  // Shows the values, at most once per RefreshGUIInterval.
  void Refresh();

  const std::string& CurrentFile() const { return FCurrentFile; }
  // Also counts one more file.
  void SetCurrentFile(const std::string& AValue);
  const std::string& TargetFile() const { return FTargetFile; }
  void SetTargetFile(const std::string& AValue);
  const std::string& CurrentFolder() const { return FCurrentFolder; }
  void SetCurrentFolder(const std::string& AValue);
  int32_t SearchedFiles() const { return FSearchedFiles; }
  void SetSearchedFiles(int32_t AValue);
  int32_t SearchedFolders() const { return FSearchedFolders; }
  void SetSearchedFolders(int32_t AValue);
  int32_t FileCount() const { return FFileCount; }
  int32_t CurrentFileNumber() const { return FCurrentFileNumber; }

  bool Canceled = false;
  bool ShowLabelStatus = false, ShowLabelCurrentFile = false, ShowLabelTargetFile = false,
       ShowLabelCurrentFolder = false, ShowLabelSearchedFiles = false, ShowLabelSearchedFolders = false;
  bool AutoRefreshGUIOnValueChange = true;
  int32_t RefreshGUIInterval = 200;

  std::string StrCancel = "Cancel";
  std::string StrCaption = "Caption";
  std::string StrStatus = "Status:";
  std::string StrCurrentFile = "Current File:";
  std::string StrSourceFile = "Source File:";
  std::string StrTargetFile = "Target File:";
  std::string StrCurrentFolder = "Current Folder:";
  std::string StrSearchedFiles = "Searched Files:";
  std::string StrSearchedFolders = "Searched Folders:";
  std::string StrYes = "Yes", StrYesToAll = "Yes to all", StrNo = "No", StrNoToAll = "No to all";
  std::string StrRememberDecisionForFurtherConflicts = "Remember decision for further conflicts";

  // The window once shown; null before.
  wxDialog* Window() const { return FWindow; }
  wxButton* CancelButton() const { return FCancel; }
  wxGauge* ProgressBar() const { return FGauge; }
  // Shown values (empty for rows the window does not have).
  std::string StatusValueText() const;
  std::string CurrentFileValueText() const;
  // How many times the window was actually refreshed.
  int32_t RefreshCount() const { return FRefreshCount; }

 protected:
  // Milliseconds since some start; tests replace it.
  virtual uint32_t TickCount() const;

 private:
  void Build();
  void AutoRefresh() {
    if (AutoRefreshGUIOnValueChange) Refresh();
  }
  wxStaticText* AddRow(wxSizer* AGrid, const std::string& ACaption, int ACaptionWidth);

  wxWindow* FOwner;
  wxDialog* FWindow = nullptr;
  // The control that had the keyboard before the window showed: it takes
  // it back when the window goes.
  wxWeakRef<wxWindow> FFocusBefore;
  wxGauge* FGauge = nullptr;
  wxButton* FCancel = nullptr;
  wxStaticText *FStatus = nullptr, *FFile = nullptr, *FTarget = nullptr, *FFolder = nullptr,
               *FFiles = nullptr, *FFolders = nullptr;
  std::string FCurrentFile, FTargetFile, FCurrentFolder;
  int32_t FSearchedFiles = 0, FSearchedFolders = 0;
  int32_t FFileCount = 0, FCurrentFileNumber = 0;
  TProgressRefreshGate FGate;
  int32_t FRefreshCount = 0;
};

// The progress window of a folder search: what was found, the last found
// entry, the folder being searched and the counts.
class TFileSearchProgressObj : public TBaseProgressDialogObj {
 public:
  explicit TFileSearchProgressObj(wxWindow* AOwner);
};
