// The settings window: built in code from the options registered with the
// settings object, one page per custom tab plus the standard pages (text
// files, system integration, language, save).
//
// The application object TVornProgObj installs it on its settings object
// when it is created, with the main window as parent; a program on
// TVornProgObj only opens it:
//   vp.Settings().ShowSettingsWindow(tab);    // from a menu item or button
// where tab is a custom-tab index or one of SOTabCodePage (7000),
// SOTabLanguage (7001), SOTabSave (7002), SOTabSystemIntegration (7003).
// InstallSettingsWindow is for a TSettingsObj used without TVornProgObj
// (tests, tools): call it once, after creating the settings object.
//
// A user change reaches the option at once and is reported through the
// settings object's OnCustomControlChange (ID, text, integer); a language
// picked on the language page calls TSettingsObj::SetLanguage (which reloads
// the catalogue and re-captions the window), then raises OnLanguageChange,
// then gives the declared pages' tabs the captions the program's handler set.
// Code-driven updates (loading, resetting, the language pass) raise nothing.
#pragma once
#include <wx/weakref.h>
#include <wx/frame.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/QelSettingsObject.h"

class wxNotebook;
class wxWindow;
class TControlArranger;

// The settings window. It lives from ShowSettingsWindow until it is closed;
// the settings object keeps at most one.
class TSOWindow : public wxFrame {
 public:
  TSOWindow(TSettingsObj& ASettings, wxWindow* AParent);
  ~TSOWindow() override;

  wxNotebook* PageControl() const { return FPageControl; }
  // The client size the window opens with before a page widens it, at the
  // screen's resolution.
  static wxSize DesignedClientSize();
  // A control of the window by its name ("cb12", "tab_save", ...), or nullptr.
  wxWindow* FindControl(const std::string& AName) const;
  // The Tag of the active page (-1 without pages).
  int32_t ActivePageTag() const;
  // Makes the page with this Tag active without raising the page event;
  // False when there is no such page.
  bool SelectPageByTag(int32_t ATag);

  // Captions the window and lays out its active page for a language.
  // Fits the shown page's captions as measured on screen, and the least
  // width with them.
  void FitShownPage();
  void LanguagePass(int32_t ANewLanguage);
  // Every registered option's control takes its value, without events.
  void UpdateWindowControls();
  void ResetWindowControl(int32_t AID);
  // Each declared page's tab takes the page's current caption (a program
  // captions its pages in its language handler, after the pass).
  void CaptionContainerPages();

  // The Tag of a control or page (-1 when it has none).
  int32_t TagOf(const wxWindow* AControl) const;

  // Called when the window closes; the settings object forgets it.
  std::function<void()> OnClosed;

 private:
  template <class T>
  T* Add(wxWindow* AParent, const std::string& AName, int32_t ATag, long AStyle = 0);
  wxWindow* AddPage(const std::string& AName, int32_t ATag);
  void PrepareArranger(TControlArranger& A) const;
  void BuildCustomTabs(TControlArranger& A);
  void BuildStandardTabs(TControlArranger& A);
  void BuildContainerTabs();
  void BuildCodePageTab(TControlArranger& A);
  void BuildSystemIntegrationTab(TControlArranger& A);
  void BuildLanguageTab(TControlArranger& A);
  void BuildSaveTab(TControlArranger& A);
  wxWindow* AddMarkup(wxWindow* AParent, const std::string& AName, TControlArranger& A);
  void LayoutCustomPage(TControlArranger& A, int32_t ATab);
  void PlaceCustomPage(TControlArranger& A, int32_t ATab);
  void LayoutStandardPage(TControlArranger& A, int32_t ATag);
  void PlaceStandardPage(TControlArranger& A, int32_t ATag);
  bool KeyPageButtons(wxWindow* APage);
  void CaptionControl(wxWindow* AControl, const std::string& ACaption);
  // The window is never narrower than the tab strip with every caption
  // whole, and as high as the page asked (FPageHeight); FitToWorkArea keeps
  // it inside the work area, giving up the screen margin before the page.
  void KeepTabsWhole();
  // The least width of a page's contents, in the page's pixels.
  int PageLeastWidth(wxWindow* APage) const;
  void LayoutLanguageButtons(TControlArranger& A);
  void CaptionAndPlace(TControlArranger& A, const std::string& AName, const std::string& ACaption);
  void SetMarkup(TControlArranger& A, const std::string& AName, int32_t ALanguage);
  void UpdateOptionControl(const TSOCustomControl& AOption);
  void AnchorRight(wxWindow* AControl);
  void PageResized(wxSizeEvent& AEvent);
  void FormClose(wxCloseEvent& AEvent);
  void PageControlChange(wxCommandEvent& AEvent);
  void CustomControlChange(wxWindow* ASender);
  void DefaultsButtonClick(wxWindow* ASender);
  void LanguageRadioChange(wxWindow* ASender);
  void CodePageControlChange(wxWindow* ASender);
  void SystemIntegrationButtonClick(const std::string& AName);

  TSettingsObj& FSettings;
  wxNotebook* FPageControl = nullptr;
  std::map<std::string, wxWindow*> FByName;
  std::map<const wxWindow*, int32_t> FTags;
  std::map<wxWindow*, int> FRightMargins;  // controls that follow the page's width
  std::map<const wxWindow*, std::string> FButtonCaptions;  // each button's caption, its access key aside
  std::vector<std::pair<wxWindow*, wxWeakRef<wxWindow>>> FContainerPages;  // page, its own parent
  std::vector<wxWindow*> FPagesWithRadio;  // a page's first radio button starts its group
  int32_t FLanguage = 0;
  bool FUpdating = false;  // code is writing the controls: change events are ignored
  int32_t FPageHeight = 0;  // the client height the shown page asked for
};

// The settings object's window layer that builds and drives TSOWindow.
class TSettingsWindowUI : public TSettingsObjUI {
 public:
  explicit TSettingsWindowUI(TSettingsObj& ASettings) : FSettings(ASettings) {}
  ~TSettingsWindowUI() override;

  bool WindowExists() const override { return FWindow != nullptr; }
  void ShowSettingsWindow(int32_t ATabToShow) override;
  void LanguagePass(int32_t ANewLanguage) override;
  void UpdateWindowControls() override;
  void ResetWindowControl(int32_t AID) override;
  void ShowMessage(const TSettingsMessage& AMessage) override;
  bool AskYesNo(int32_t ATitleID, const std::string& AText) override;
  std::string InputText(int32_t ACaptionID, int32_t APromptID, int32_t AOkID, int32_t ACancelID) override;
  std::string InputList(int32_t ACaptionID, int32_t APromptID, int32_t AOkID, int32_t ACancelID,
                        const TStrArray& AItems) override;
  std::string SaveFileDialog(int32_t ATitleID, const std::string& AFileName, const std::string& ADefaultExt,
                             const std::string& AFilter) override;
  std::string OpenFileDialog(int32_t ATitleID, const std::string& ADefaultExt, const std::string& AFilter) override;

  TSOWindow* Window() const { return FWindow; }
  // Parent of the window and of the dialogs (the main window), may be null.
  void SetParentWindow(wxWindow* AParent) { FParent = AParent; }

 private:
  TSettingsObj& FSettings;
  TSOWindow* FWindow = nullptr;
  wxWindow* FParent = nullptr;
};

// Makes the settings window the settings object's window layer and returns
// it (owned by the settings object). AParent becomes the parent of the
// window and of its message and input dialogs. TVornProgObj has done this
// for its own settings object: a program on it does not call it again
// (that would replace the layer and, with no parent, lose the main window).
TSettingsWindowUI& InstallSettingsWindow(TSettingsObj& ASettings, wxWindow* AParent = nullptr);

// The open settings window of a settings object that uses this layer, or nullptr.
TSOWindow* SettingsWindowOf(TSettingsObj& ASettings);
