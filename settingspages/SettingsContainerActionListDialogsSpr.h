// The windows that build actions and edit action lists: the action-type
// chooser and the configuration rows of one action (both placed in the
// editor and in the new-action dialog), the action-list editor and the
// new-action dialog. Their owner is the settings page that shows the list.
#pragma once
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/QelBasic.h"
#include "framework/MessageBox.h"
#include "settingspages/QelActionListObjetcs.h"

class TAdvancedEdit;
class TAdvancedMemo;
class TCheckBoxML;
class TCollapsiblePanel;
class TIDComboBox;
class TRadioButtonML;
class TSplitterPanel;
class TTabPanel;
class TVirtualListView;
class wxBoxSizer;
class wxButton;
class wxMenu;
class wxMenuItem;
class wxScrolledWindow;
class wxStaticText;

using TSettingsContainerActionListDialogsSprIntChangeNotification =
    std::function<void(wxObject* Sender, int32_t ANewValue)>;
using TSettingsContainerActionListDialogsSprChangeNotification =
    std::function<void(wxObject* Sender, int32_t AControlIndex)>;
using TSettingsContainerActionListDialogsSprActionListChangeNotification =
    std::function<void(wxObject* Sender, int32_t AControlIndex, bool AActionListNameChange)>;
using TSettingsContainerActionListDialogsSprStringTransfer =
    std::function<void(wxObject* Sender, int32_t AControlIndex, const std::string& AString)>;

// What the editor and the new-action dialog need from the page that opened
// them.
class TActionListDialogOwner {
 public:
  virtual ~TActionListDialogOwner() = default;
  // The chooser of lists of an action-list control; null when there is none.
  virtual TIDComboBox* ActionListChooser(int32_t AControlIndex) = 0;
  // The shown view of an action-list control (its list view or its memo).
  virtual wxWindow* GetActionListEditorControl(int32_t AControlIndex) = 0;
  // Shows a list the editor saved (kind 2 default, 3 file; name as chosen).
  virtual void ShowSavedActionList(int32_t AControlIndex, int32_t AKind, const std::string& AName) = 0;
  // A parameter of the control's shown list (ADefaultList: of its default
  // list, which the editor stored) was written in its nearest form.
  virtual void ActionListParamsShortened(int32_t /*AControlIndex*/, bool /*ADefaultList*/) {}
};

// Message boxes of the action-list windows (the framework's message boxes,
// which tests answer through a modal hook).
void ActionListMessage(int32_t ATitleID, const std::string& AText, TMessageBoxKind AKind);
// The clipboard's text for pasting actions; empty when it holds none or more
// than a list file may hold.
std::string ActionListClipboardText();
bool ActionListClipboardHasText();

class TSettingsContainerActionListDialogActionTypeContainer : public wxPanel {
 public:
  TSettingsContainerActionListDialogActionTypeContainer(wxWindow* AParent, int32_t ALeftSpacing,
                                                        int32_t ARightSpacing,
                                                        TSettingsContainerActionListDialogsSprIntChangeNotification AOnChange);

  void SetActionList(TActionListObject* AList, int32_t AGroup);
  std::string ActionTypeCaption(int32_t AType) const;
  int32_t SelectedAction() const { return FSelected; }
  // Selects without firing OnChange.
  void SetSelectedAction(int32_t AValue);
  void SetLanguage(int32_t ALanguage);
  // 0 nothing built, 1 combo box, 2 radio buttons.
  int32_t DisplayMode() const { return FMode; }
  TIDComboBox* Combo() const { return FCombo; }
  const std::vector<TRadioButtonML*>& Radios() const { return FRadios; }

  TSettingsContainerActionListDialogsSprIntChangeNotification OnChange;

 private:
  void Pick(int32_t AType);
  TActionListObject* FList = nullptr;
  int32_t FGroup = 0, FMode = 0, FLanguage = 0, FSelected = -1, FLeft, FRight;
  TIDComboBox* FCombo = nullptr;
  std::vector<TRadioButtonML*> FRadios;
};

class TSettingsContainerActionListDialogActionConfigContainer : public wxPanel {
 public:
  TSettingsContainerActionListDialogActionConfigContainer(wxWindow* AParent, int32_t ALeftSpacing,
                                                          int32_t ARightSpacing);

  void SetActionList(TActionListObject* AList, int32_t AGroup, int32_t AActionType);
  int32_t ActionType() const { return FActionType; }
  void SetActionType(int32_t AValue);
  void SetAction(int32_t AActionType, const std::string& AScope, const std::string& AParam1,
                 const std::string& AParam2, const std::string& AOptions);
  bool GetActionValues(int32_t& AActionType, std::string& AScope, std::string& AParam1, std::string& AParam2,
                       std::string& AOptions, bool AReport);
  bool GetActionCells(int32_t& AActionType, TStrArray& ACells);
  bool GetActionLine(std::string& ALine);
  // Whether a parameter GetActionCells or GetActionLine gave since the last
  // call was written in its nearest form (ActionParamEscaped).
  bool TakeShortened() { return std::exchange(FShortened, false); }
  void SetLanguage(int32_t ALanguage);

  struct TParamPart {
    wxPanel* Panel = nullptr;
    wxStaticText* Label = nullptr;
    TAdvancedMemo* Memo = nullptr;
    TAdvancedEdit* Edit = nullptr;
    TIDComboBox* Chooser = nullptr;
  };
  struct TScopePart {
    wxPanel* Panel = nullptr;
    wxStaticText* Label = nullptr;
    TAdvancedEdit* Edit = nullptr;
    TCheckBoxML* All = nullptr;
    TCheckBoxML* Selected = nullptr;
  };
  const TParamPart& Param(int32_t AIndex) const { return FParams[AIndex]; }
  const TScopePart& ScopePart(int32_t AIndex) const { return FScopes[AIndex]; }
  TCheckBoxML* OptionBox(int32_t AIndex) const { return FOptionBoxes[AIndex]; }
  wxPanel* ParamsRow() const { return FParamsRow; }
  wxPanel* ScopesRow() const { return FScopesRow; }
  wxPanel* OptionsPanel() const { return FOptionsPanel; }

 private:
  const TActionListActionType* Type() const;
  bool FShortened = false;
  void RefillChooser(int32_t AParam);
  void ApplyChoice(int32_t AParam);
  void ShowScopeText(TScopePart& APart, const std::string& AText);
  std::string ScopeText(const TScopePart& APart) const;
  void Relayout();

  TActionListObject* FList = nullptr;
  int32_t FGroup = 0, FLanguage = 0, FActionType = -1;
  wxPanel* FParamsRow = nullptr;
  wxPanel* FScopesRow = nullptr;
  wxPanel* FOptionsPanel = nullptr;
  wxStaticText* FOptionsLabel = nullptr;
  TParamPart FParams[2];
  TScopePart FScopes[2];
  TCheckBoxML* FOptionBoxes[5] = {};
};

bool AddActionLineToMemo(TAdvancedMemo* AMemo, TSettingsContainerActionListDialogActionConfigContainer* AConfig);
bool AddActionToListView(TVirtualListView* AView, TSettingsContainerActionListDialogActionConfigContainer* AConfig);
// ARowID -1 adds a row; any other ID replaces that row's cells (added when
// missing); the row's type index stays.
bool StoreActionInListView(TVirtualListView* AView, TSettingsContainerActionListDialogActionConfigContainer* AConfig,
                           int32_t ARowID);

class TSettingsContainerActionListEditorSpr : public wxFrame {
 public:
  explicit TSettingsContainerActionListEditorSpr(wxWindow* AParent);
  ~TSettingsContainerActionListEditorSpr() override;

  const std::string& ActionListFile() const { return FActionListFile; }
  int32_t ActionListType() const { return FActionListType; }
  int32_t DialogMode() const { return FDialogMode; }
  bool Changed() const { return FChanged; }
  void SetOwner(TActionListDialogOwner* AOwner) { FOwner = AOwner; }

  TSettingsContainerActionListDialogsSprActionListChangeNotification OnActionListChange;
  TSettingsContainerActionListDialogsSprChangeNotification OnSettingsChange;
  TSettingsContainerActionListDialogsSprStringTransfer OnDefaultActionListChange;
  TSettingsContainerActionListDialogsSprChangeNotification OnUnregister;

  // AType 1 new list, 2 default list (ASource is its text), 3 list file
  // (ASource is its path).
  void LoadActionList(int32_t AEditorIndex, int32_t AControlIndex, TActionListObject* AList,
                      const std::string& AFolder, const std::string& AExtension, int32_t AType,
                      const std::string& ASource, int32_t AGroup, int32_t ADialogMode, int32_t ALanguage);
  bool SaveActionList();
  void SetDialogMode(int32_t AMode);
  void SetLanguage(int32_t ALanguage);
  // Runs the command of a menu item, button or popup item by its tag.
  void Command(int32_t ATag);
  // The popup menu for the list view as it would open now; null when it
  // would not open.
  std::unique_ptr<wxMenu> BuildPopupMenu();

  wxWindow* NamePanel() const;
  TAdvancedEdit* NameEdit() const { return FNameEdit; }
  TVirtualListView* ListView() const { return FListView; }
  TAdvancedMemo* Memo() const { return FMemo; }
  TSettingsContainerActionListDialogActionTypeContainer* TypeContainer() const { return FTypes; }
  TSettingsContainerActionListDialogActionConfigContainer* ConfigContainer() const { return FConfig; }
  wxButton* UpdateButton() const { return FUpdate; }
  wxMenuItem* SaveAsNewItem() const { return FSaveAsNew; }

 private:
  void ShowText(const std::string& AText);
  void UpdateCaption();
  void RowSelected(int32_t AIndex);
  void CopyRows();
  void PasteRows();
  void Closing(wxCloseEvent& AEvent);
  void SetChanged() { FChanged = true; }
  std::string ListName() const;
  std::string FolderPath() const;

  TActionListObject* FList = nullptr;
  TActionListDialogOwner* FOwner = nullptr;
  int32_t FGroup = 0, FEditorIndex = -1, FControlIndex = -1, FEditedRow = -1, FLanguage = 0;
  bool FChanged = false, FNewList = true, FLoadingText = false;
  bool FShortened = false;  // a parameter added since the last save was written in its nearest form
  std::string FFolder = "actionlists", FExtension = "al";
  std::string FActionListFile;
  // A list in a sub-folder of the list folder keeps it when saved ("sub/").
  std::string FSubFolder;
  int32_t FActionListType = 2;
  int32_t FDialogMode = 0;

  wxMenu* FFileMenu = nullptr;
  wxMenuItem* FSaveAsNew = nullptr;
  TSplitterPanel* FSplitter = nullptr;
  TCollapsiblePanel* FNamePanel = nullptr;
  TCollapsiblePanel* FNewActionPanel = nullptr;
  TAdvancedEdit* FNameEdit = nullptr;
  TSettingsContainerActionListDialogActionTypeContainer* FTypes = nullptr;
  TSettingsContainerActionListDialogActionConfigContainer* FConfig = nullptr;
  wxButton* FAdd = nullptr;
  wxButton* FUpdate = nullptr;
  wxButton* FSave = nullptr;
  wxButton* FDiscard = nullptr;
  TTabPanel* FTabs = nullptr;
  TVirtualListView* FListView = nullptr;
  TAdvancedMemo* FMemo = nullptr;
};

class TSettingsContainerActionListNewActionDialogSpr : public wxDialog {
 public:
  explicit TSettingsContainerActionListNewActionDialogSpr(wxWindow* AParent);

  TSettingsContainerActionListDialogsSprChangeNotification OnUnregister;
  void SetOwner(TActionListDialogOwner* AOwner) { FOwner = AOwner; }
  void Setup(int32_t ADialogIndex, int32_t AControlIndex, TActionListObject* AList, int32_t AGroup,
             int32_t ALanguage);
  void SetLanguage(int32_t ALanguage);
  // Add Action (20) and Cancel (13).
  void Command(int32_t ATag);

  TSettingsContainerActionListDialogActionTypeContainer* TypeContainer() const { return FTypes; }
  TSettingsContainerActionListDialogActionConfigContainer* ConfigContainer() const { return FConfig; }

 private:
  void Closing(wxCloseEvent& AEvent);
  TActionListDialogOwner* FOwner = nullptr;
  TActionListObject* FList = nullptr;
  int32_t FDialogIndex = -1, FControlIndex = -1, FGroup = 0;
  wxStaticText* FTypeLabel = nullptr;
  TSettingsContainerActionListDialogActionTypeContainer* FTypes = nullptr;
  TSettingsContainerActionListDialogActionConfigContainer* FConfig = nullptr;
  wxButton* FAddButton = nullptr;
  wxButton* FCancel = nullptr;
};
