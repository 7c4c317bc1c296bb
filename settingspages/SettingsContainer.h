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
#include "settingspages/SettingsContainerActionListDialogsSpr.h"
#include "settingspages/SettingsContainerModel.h"

class wxBoxSizer;
class wxMenu;
class wxMenuItem;
class wxSizerItem;
class TImageCheckBox;
class TExpandablePanel;
class TPaddingButton;

class TSettingsContainer : public wxPanel,
                           public TSettingsContainerModel,
                           public TSettingsObjContainer,
                           public TActionListDialogOwner {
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
  // ---- action-list controls ----
  // Fills every chooser with the default list and the list files found.
  void FillListControlsFromFiles();
  // Kinds 2 (default list) and 3 (file) show a source; 6 takes the text
  // view's text into the list view, 7 the rows into the text view.
  bool LoadActionListSource(int32_t AIndex, int32_t AKind, const std::string& AName);
  TIDComboBox* ActionListChooser(int32_t AIndex) override;
  wxWindow* GetActionListEditorControl(int32_t AIndex) override;
  void ShowSavedActionList(int32_t AIndex, int32_t AKind, const std::string& AName) override;
  void ActionListParamsShortened(int32_t AControlIndex, bool ADefaultList) override;
  TVirtualListView* ActionListView(int32_t AIndex) const;
  TAdvancedMemo* ActionListMemo(int32_t AIndex) const;
  // The buttons (1 new action, 2 new list, 3 edit, 4 delete) and the popup
  // items by their tags.
  void ActionListButton(int32_t AIndex, int32_t ATag);
  void ActionListMenuCommand(int32_t AIndex, int32_t ATag);
  // The popup as it would open now for control j, null when it would not.
  std::unique_ptr<wxMenu> BuildActionListPopup(int32_t AIndex);
  TSettingsContainerActionListEditorSpr* OpenActionListEditor(int32_t AIndex, int32_t AKind, const std::string& ASource);
  int32_t OpenNewActionDialog(int32_t AIndex);
  const std::vector<wxWeakRef<TSettingsContainerActionListEditorSpr>>& ActionListEditors() const { return FEditors; }
  const std::vector<wxWeakRef<TSettingsContainerActionListNewActionDialogSpr>>& NewActionDialogs() const {
    return FNewActionDialogs;
  }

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
  void BuildActionList(int32_t AIndex, wxWindow* AParent);
  void ActionListEdited(int32_t AIndex, const std::string& AText);
  void ActionListCommitFailed(const std::string& APath) override;
  void ActionListShortened(const std::string& AWhere, bool AInSave) override;
  int32_t ActionListPanelHeight(int32_t AWrapperIndex) const override;
  double ActionListPixelsPerInch() const override;
  wxButton* ActionListButtonWindow(int32_t AIndex, int32_t ATag) const;

  struct TActionListWindows {
    TIDComboBox* Chooser = nullptr;
    TExpandablePanel* Panel = nullptr;
    TVirtualListView* View = nullptr;
    TAdvancedMemo* Memo = nullptr;
    wxButton* Buttons[4] = {};
  };
  std::vector<TActionListWindows> FActionListWindows;  // by wrapper
  bool FActionListUpdate = false;
  int32_t FLastDialogMode = 0;
  std::vector<wxWeakRef<TSettingsContainerActionListEditorSpr>> FEditors;
  std::vector<wxWeakRef<TSettingsContainerActionListNewActionDialogSpr>> FNewActionDialogs;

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
