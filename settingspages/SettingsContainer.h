// The declared settings page: builds its windows from the declarations of
// TSettingsContainerModel, keeps the values in step with the windows and
// takes part in the settings object's window, load, save and reset.
#pragma once
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/weakref.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/CaptionBar.h"
#include "framework/QelSettingsObject.h"
#include "settingspages/SettingsContainerModel.h"

class wxBoxSizer;
class wxMenu;
class wxMenuItem;
class wxSizerItem;
class TImageCheckBox;
class TPaddingButton;

class TSettingsContainer : public wxPanel, public TSettingsContainerModel, public TSettingsObjContainer {
 public:
  explicit TSettingsContainer(wxWindow* AParent, wxWindowID AId = wxID_ANY);
  ~TSettingsContainer() override;

  bool FontMemoMonospace = false;
  std::string FontMonospaceName;
  int32_t FontMonospaceSize = 0;
  TColor ColorTabContentBackground = 0xFFFFFF;
  TColor ColorLinks = 0xB57254;  // BGR
  bool ShowOptionButtons = true;
  bool OpenWithCheckBox = true;
  std::string URLAppendix, URLAppendixForURLPart;
  std::string Caption = "Settings";  // the page's caption in the settings window
  const std::string& StrCaptionOptionButtons() const { return FStrCaptionOptionButtons; }
  void SetStrCaptionOptionButtons(const std::string& AValue);

  // ---- TSettingsObjContainer ----
  std::string PageCaption() const override { return Caption; }
  void BuildControls() override;
  void SetLanguage(int32_t ALanguage) override { FLanguage = ALanguage; }
  void LoadFromSettings(TConfigSaver& ASettings, bool AResetMissing, bool AScale) override {
    TSettingsContainerModel::LoadFromSettings(ASettings, AResetMissing, AScale);
  }
  void SaveToSettings(TConfigSaver& ASettings, bool AWriteAll) override {
    TSettingsContainerModel::SaveToSettings(ASettings, AWriteAll);
  }
  void ResetToDefaults() override { TSettingsContainerModel::ResetToDefaults(); }

  wxWindow* GetControl(int32_t AIndex) const;
  wxWindow* GetLabel(int32_t AIndex) const;
  wxWindow* GetTabWindow(int32_t ATab) const;
  // Reads the window of declaration j and stores its value (a user's change).
  void ControlValueChanged(int32_t AIndex);
  void UpdateControls() override;
  void SetTabOpen(int32_t ATab, bool AOpen) override;
  void SetTabActive(int32_t ATab, bool AActive) override;
  void SetTabCaption(int32_t ATab, const std::string& ACaption) override;
  static double ScreenScale(bool AUseScreen);
  // The memo field's text after the large editor changed it.
  void MemoDialogChange(int32_t AIndex, const std::string& AText);
  void ListViewButtonClick(int32_t ARowIndex, int32_t AButton);
  void OpenMemoDialog(int32_t AIndex);
  wxScrolledWindow* ScrollBox() const { return FScroll; }

  // A menu item that opens or closes all tabs; the container handles its
  // clicks and keeps it checked while any tab is open. Null to let go.
  wxMenuItem* MenuItem() const;
  void SetMenuItem(wxMenuItem* AItem);
  // The popup of the tab headers: activate all, deactivate all (tags 1, 2).
  wxMenu* TabPopupMenu() const { return FTabPopup.get(); }
  wxWindow* GetTabHeader(int32_t ATab) const;
  // The arrow that opens a tab when the page shows no option buttons.
  TImageCheckBox* GetTabArrow(int32_t ATab) const;
  void TabPopupClick(int32_t ATag);
  // Right to left puts each tab header's caption at the right and its
  // opener at the left; ANoRelayout leaves the new layout to the caller.
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode AValue, bool ANoRelayout = false);

  // Hooks of the language layer.
  std::function<std::string(int32_t)> TextProvider;
  std::function<void(int32_t)> ItemListHook;
  std::function<void(int32_t, const std::string&, const std::string&, const std::string&, int32_t)>
      MemoDialogOpener;

 protected:
  struct TTabWindows {
    wxPanel* Panel = nullptr;
    wxPanel* Header = nullptr;  // the header row: caption control and opener
    wxWindow* CaptionControl = nullptr;
    TPaddingButton* Opener = nullptr;  // with ShowOptionButtons
    TImageCheckBox* Arrow = nullptr;   // else, with OpenWithCheckBox
    wxPanel* Content = nullptr;
  };
  struct TDeclWindows {
    wxWindow* Field = nullptr;
    wxWindow* Label = nullptr;
    wxWindow* Outer = nullptr;  // row or panel placed for it
    wxSizerItem* Bottom = nullptr;
  };
  void FillItemList(int32_t AIndex);
  void BuildControl(int32_t AIndex, wxWindow* AParent);
  wxSizerItem* Place(wxWindow* AParent, wxWindow* AWindow, int32_t ATop, int32_t ALeft = -1);
  void AddLabel(int32_t AIndex, wxWindow* AParent, wxWindow* AField);
  void ForwardWheel(wxWindow* AWindow);
  void ToggleTab(int32_t ATab);
  void CloseDialogs();
  void MenuItemEvent(wxCommandEvent& AEvent);

  std::vector<TTabWindows> FTabWindows;
  std::vector<TDeclWindows> FDeclWindows;
  std::vector<wxWindow*> FDialogs;  // open memo dialogs; closed with the page
  wxScrolledWindow* FScroll = nullptr;
  wxPanel* FButtonRow = nullptr;
  wxSizerItem* FButtonRowTop = nullptr;  // the space above the current button row
  int32_t FIndent = 14;
  int32_t FLanguage = 0;
  std::string FStrCaptionOptionButtons = "Options";
  wxWeakRef<wxMenu> FMenuItemMenu;  // the menu holding MenuItem; it may go first
  int FMenuItemId = 0;
  std::unique_ptr<wxMenu> FTabPopup;
  TBiDiMode FBiDiMode = bdLeftToRight;

  friend class TSettingsContainerMemoDialogSpr;
};
