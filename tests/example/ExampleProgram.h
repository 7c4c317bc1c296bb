// A small program built on the framework the way an outside developer
// builds one: a main window with a file list of media, document, text and
// check-sum columns, a folder button, and three pages registered with the
// settings object (a declared settings page, a save-settings page and the
// file list's own keys), and a file of its own beside the settings
// ("recent.txt"). It links only the one target Tintlet::framework.
// The window tests drive it with real input; tintlet_example runs it.
#pragma once
#include <wx/frame.h>

#include <cstdint>
#include <memory>
#include <string>

#include "framework/VornProgObj.h"

class wxButton;
class wxMenu;
class TFileListViewSpr;
class TSaveSettingsContainerSpr;
class TSettingsContainerSpr;

class TExampleFrame : public wxFrame {
 public:
  // AOwnMenuBar: the main window is designed with a menu bar of its own
  // (a File menu, four menus with those of the application object) and its
  // whole size, rather than the size of its client area.
  explicit TExampleFrame(bool AOwnMenuBar = false);
  ~TExampleFrame() override;

  TVornProgObj& VP() { return *FVP; }
  TFileListViewSpr* List() const { return FList; }
  TSettingsContainerSpr* Page() const { return FPage; }
  TSaveSettingsContainerSpr* SavePage() const { return FSavePage; }
  wxButton* SettingsButton() const { return FSettingsButton; }
  wxButton* FolderButton() const { return FFolderButton; }
  wxWindow* ButtonRow() const { return FButtonRow; }

  // Declarations of the settings page, by what they hold: the indices
  // AddControl returned. Page()->Decl(i).Value / ValueInt is the current
  // value; Page()->GetControl(i) its window once the page is built.
  int32_t CheckID = -1, LongCheckID = -1, ChoiceID = -1, NumberID = -1, LargeNumberID = -1, OrderID = -1, FolderID = -1;

 private:
  void DeclarePage();
  void LanguageChanged(int32_t ALanguage);

  std::unique_ptr<TVornProgObj> FVP;
  TFileListViewSpr* FList = nullptr;
  TSettingsContainerSpr* FPage = nullptr;
  TSaveSettingsContainerSpr* FSavePage = nullptr;
  wxWindow* FButtonRow = nullptr;
  wxButton* FSettingsButton = nullptr;
  wxButton* FFolderButton = nullptr;
  wxMenu* FFileMenu = nullptr;
  std::string FLastFolder;  // kept in "recent.txt" beside the settings
};
