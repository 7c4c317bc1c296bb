// The declared settings page without its windows: tabs and control
// declarations, their values, loading and saving in the settings document,
// resets and the group counts. TSettingsContainer builds the windows on top
// of this and keeps it as its base class.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/QelBasic.h"
#include "framework/QelConfig.h"
#include "settingspages/QelActionListObjetcs.h"

enum TSettingsContainerTabType { scTabTypeDefault, scTabTypeLabel, scTabTypeCheckBox, scTabTypeHeader };

enum TSettingsContainerStandardTabType {
  scStandardTabNone,
  scStandardTabReplacement,
  scStandardTabMultiReplacements,
  scStandardTabTextEncoding,
  scStandardTabLineBreaks,
  scStandardTabWriting
};

// Control types are plain integers; the names only make the code readable.
namespace sct {
constexpr int32_t Label = 0, Label2 = 1, ColumnLabel = 2, HTML = 3, CheckPanel = 4, CollapsiblePanel = 5, Edit = 6,
                  EditLabel = 7, EditSideLabel = 8, EditMultiLabel = 9, Button = 10, Memo = 11, MemoLabel = 12,
                  CheckBox = 13, RadioButton = 14, RadioGroup = 15, RadioOption = 16, IDCombo = 17,
                  IDComboLabel = 18, AdvancedCombo = 19, Number = 20, NumberLabel = 21, FileFormat = 22,
                  FileFormatLabel = 23, Alignment = 24, SizeType = 25, CodePage = 26, LineBreak = 27,
                  AdvancedLineBreak = 28, CSVParam = 29, DateTime = 30, DateTimeLabel = 31, Folder = 32,
                  ListView = 33, Nothing34 = 34, ListViewButtons = 35, ListBox = 36, ListBox2 = 37, Nothing38 = 38,
                  ActionList = 39;
}

// One declared control, addressed everywhere by its index (what AddControl
// returns). Fill a record, hand it to AddControl, then adjust it through
// Decl(index) before the settings window first opens (the page is built
// then). Fields that do not apply to the type are ignored.
struct TSettingsContainerControl {
  int32_t TabIndex = 0;  // the tab (AddTab's index) whose section holds it
  bool Included = true;  // false: neither built, loaded, saved nor reset
  // Radio option (16): index of its radio group (15); action list (39): its
  // wrapper. AddRadioGroup and AddActionList fill it.
  int32_t Link = -1;
  // Radio option (16): the number it gives its group's ValueInt, and
  // OptionKey the text saved for it. Ordered-list item: OptionKey is the key
  // written for it in the saved order.
  int32_t OptionInt = 0;
  std::string OptionKey;
  int32_t ControlType = 0;  // one of sct::
  std::string Key;          // key in the tab's section; empty: not saved
  // Current value, as a number and as the text that is saved. Check boxes
  // 1/0, number fields the number, ID combos the chosen StrId (and its IntId).
  int32_t ValueInt = 0;
  // The control's one default: what a reset gives it and what loading gives
  // it when the settings file lacks its key. Set the field its type keeps
  // its value in: DefaultInt for check boxes, radio buttons and groups (1/0,
  // the option's OptionInt), number fields, code page and line break;
  // DefaultValue for the others (the text, an ID combo's StrId).
  int32_t DefaultInt = 0;
  std::string Value;
  std::string DefaultValue;
  // Catalogue text that replaces DefaultValue in each language (edits and
  // memos keep following it until the user changes them); -1: none.
  int32_t DefaultTextID = -1;
  // Parameters by type. Number fields (20, 21): {minimum, maximum, step}
  // (fewer, or minimum above maximum, or a step below 1: the box keeps its
  // own 0..10 step 1; a number loaded from a file comes into the range and,
  // unless the field takes typed numbers, onto the nearer step). A number
  // field's stored text is a number when, without the blanks and control
  // characters at its ends, it is the framework's whole-number text
  // (TryStrToInt): an optional "+" or "-", then decimal digits, leading
  // zeros allowed ("007" is 7), or "$", "0x" or "0X" and hex digits read as
  // 32 bits ("0x10" is 16); more decimal digits than 32 bits hold give the
  // limit on their side where the field has a valid range. Anything else
  // ("1e3", "2.5", "1,000", letters, nothing) is no number, and the field
  // takes its default. Typed text: TNumberComboBoxModel::TypedValue. Memos
  // (11, 12): {height}; multi-label edit (9):
  // {left, right caption ID}; code page, line break, CSV choosers (26-29):
  // 1 switches an optional item on, in the chooser's order. Ordered lists
  // (36, 37): the current order, and NumbersB the default order
  // (AddOrderedList fills both).
  TIntArray NumbersA;
  TIntArray NumbersB;
  // ID combos (17-19): the item list (AddItemList's index) they offer.
  int32_t ItemListIndex = -1;
  bool Saved = true;          // false: kept out of the settings file
  // ID combos and number fields take typed text (a number field whose range
  // holds more than 1000 numbers always does).
  bool AllowEditing = false;
  // The caption; with a CaptionTextID of 0 or more the catalogue's text
  // replaces it in every language.
  std::string Caption;
  int32_t CaptionTextID = -1;
  // By type: ID combos (17, 18) even = items sorted by caption in the
  // current language, odd = in the declared order; button (10) 1 = "..."
  // after the caption; file-format chooser (22, 23) its profile 0..6; a
  // list view's column (a member of 33) its column definition's index.
  int32_t Variant = 0;
  // The declarations that belong to this one: a radio group's options, an
  // ordered list's items, a list view's columns (AddRadioGroup and
  // AddOrderedList fill it).
  TIntArray Members;
  void* Control = nullptr;  // the main window created for it (window layer)
  void* Label = nullptr;    // its caption label, if any
  bool Changed = false;     // loaded or changed by the user since the last reset
  bool SpaceAbove = false;  // more room above it
  // 0 on the tab; 1 inside the check panel (4), 2 inside the collapsible
  // panel (5) declared just before it.
  int32_t Nesting = 0;
};
using TSettingsContainerControls = std::vector<TSettingsContainerControl>;

// The state of one section of the page; the window layer adds its windows.
struct TSettingsContainerTabData {
  std::string Caption;
  int32_t CaptionTextID = -1;
  std::string Key;
  bool Open = false;
  bool Active = false;
  TSettingsContainerTabType TabType = scTabTypeCheckBox;
  int32_t GroupHeader = 0;
  TSettingsContainerStandardTabType StandardTabType = scStandardTabNone;
  int32_t Group = -1;
  bool DefaultActive = false;
  bool DefaultOpen = false;
  bool ReportWhenInactive = false;
};

// One item of an ID combo: the StrId is its saved value (and an ID combo's
// DefaultValue names one), IntId the number it reports with it; the caption
// is the catalogue's text CaptionTextID, or Caption when that is -1.
struct TSettingsContainerListInitializationDataRec {
  int32_t IntId = 0;
  std::string StrId;
  int32_t CaptionTextID = -1;
  std::string Caption;
};
using TSettingsContainerListInitializationDataArr = std::vector<std::vector<TSettingsContainerListInitializationDataRec>>;

struct TSettingsContainerVirtualListViewColumnDefinition {
  int32_t FieldKind = 1;  // 0 one-line text, 2 check box, other multi-line text
  int32_t CaptionTextID = -1;
};

// The designed height of an action-list control's views, at 96 dpi.
inline constexpr int32_t kActionListViewsHeight = 140;

// One action-list control (type 39): where its list files live and the list
// it shows. Kind 2 is the default list kept in the settings, kind 3 a file.
struct TSettingsContainerActionListWrapper {
  int32_t ControlIndex = -1;
  std::string Folder;     // below the program's folder
  std::string Extension;  // without dot
  int32_t Group = 0;
  int32_t View = 0;  // 0 list view, 1 text view
  // At 96 dpi, unrounded so that a height read comes back to the pixel;
  // 0: none to apply.
  double StoredHeight = 0;
  std::string CurrentName;
  int32_t CurrentKind = 0;
  std::string CurrentPath;
  bool Modified = false;
  std::string PendingText;
  std::string DefaultListText;
  // A parameter of the pending text, or of the default list, was written in
  // its nearest form (ActionParamEscaped); the save that stores it names it.
  bool PendingShortened = false;
  bool DefaultShortened = false;
};

using TSettingsContainerButtonClick = std::function<void(void* Sender, int32_t AControlID)>;
using TSettingsContainerCustomTabValueChangeNotification =
    std::function<void(void* Sender, int32_t AControlID, const std::string& ANewValue, int32_t ANewValueInt,
                       double ANewValueDouble)>;
using TSettingsContainerStandardTabValueChangeNotification =
    std::function<void(void* Sender, int32_t ATabID, TSettingsContainerStandardTabType ATabType)>;
using TSettingsContainerTabActivationChangeNotification =
    std::function<void(void* Sender, int32_t ATabID, bool ANewState)>;

// The marker meaning that a control gave no value.
inline const std::string kSettingsContainerNoValue(1, '\0');

class TSettingsContainerModel {
 public:
  TSettingsContainerModel() = default;
  virtual ~TSettingsContainerModel() = default;
  TSettingsContainerModel(const TSettingsContainerModel&) = delete;
  TSettingsContainerModel& operator=(const TSettingsContainerModel&) = delete;

  // ---- declaring (the host) ----
  // Declare everything before the start settings load (InitProgram); the
  // page builds its windows once, when the settings window first opens.
  // A tab is one section of the page and, by AKey, of the settings file
  // (empty key: not saved); controls name it by the returned index.
  int32_t AddTab(const std::string& ACaption, int32_t ACaptionTextID, const std::string& AKey,
                 TSettingsContainerTabType ATabType = scTabTypeDefault, bool ADefaultActive = false,
                 bool ADefaultOpen = false);
  // Appends a declaration; value and value int start as the defaults and the
  // current order of a list box as its default order.
  int32_t AddControl(const TSettingsContainerControl& AControl);
  // Radio group (15) with its options (16); returns the group's index.
  int32_t AddRadioGroup(int32_t ATabIndex, const std::string& AKey, const std::string& ACaption,
                        int32_t ACaptionTextID, int32_t ADefaultInt,
                        const std::vector<std::pair<std::string, int32_t>>& AOptions);
  // Ordered list box (36/37) whose items are new declarations keyed by AKeys.
  int32_t AddOrderedList(int32_t ATabIndex, const std::string& AKey, const TStrArray& AKeys,
                         const TStrArray& ACaptions);
  // The items of ID combos, returned as the index their ItemListIndex
  // names. A combo lists them sorted by caption (in the current language)
  // unless its Variant is odd; its value is the chosen item's StrId.
  int32_t AddItemList(const std::vector<TSettingsContainerListInitializationDataRec>& AItems);
  // Action-list control (39) showing the lists of AFolder (below the program's
  // folder) with extension AExtension; returns its declaration's index.
  int32_t AddActionList(int32_t ATabIndex, const std::string& AKey, const std::string& AFolder,
                        const std::string& AExtension, int32_t AGroup);
  int32_t AddColumnDefinition(const TSettingsContainerVirtualListViewColumnDefinition& ADef);

  TSettingsContainerTabType DefaultTabType() const { return FDefaultTabType; }
  void SetDefaultTabType(TSettingsContainerTabType AValue) { FDefaultTabType = AValue; }
  bool ShowNumberOfCheckedTabs() const { return FShowNumberOfCheckedTabs; }
  void SetShowNumberOfCheckedTabs(bool AValue);
  bool ExecuteValueChangeOnlyIfTabActive() const { return FExecuteValueChangeOnlyIfTabActive; }
  void SetExecuteValueChangeOnlyIfTabActive(bool AValue) { FExecuteValueChangeOnlyIfTabActive = AValue; }

  // ---- reading the declaration ----
  int32_t TabCount() const { return static_cast<int32_t>(FTabs.size()); }
  int32_t ControlCount() const { return static_cast<int32_t>(FControls.size()); }
  const TSettingsContainerTabData& Tab(int32_t AIndex) const { return FTabs.at(static_cast<std::size_t>(AIndex)); }
  const TSettingsContainerControl& Decl(int32_t AIndex) const {
    return FControls.at(static_cast<std::size_t>(AIndex));
  }
  TSettingsContainerControl& Decl(int32_t AIndex) { return FControls.at(static_cast<std::size_t>(AIndex)); }
  bool ValidIndex(int32_t AIndex) const { return AIndex >= 0 && AIndex < ControlCount(); }
  const TSettingsContainerListInitializationDataArr& ItemLists() const { return FItemLists; }
  const std::vector<TSettingsContainerVirtualListViewColumnDefinition>& ColumnDefinitions() const {
    return FColumnDefinitions;
  }

  // ---- tabs ----
  virtual void SetTabOpen(int32_t ATab, bool AOpen);
  virtual void SetTabActive(int32_t ATab, bool AActive);
  virtual void SetTabCaption(int32_t ATab, const std::string& ACaption);
  int32_t TabActiveCount() const;
  int32_t CountOpenTabs() const;
  int32_t CountActiveCheckTabsInGroup(int32_t AGroup) const;
  void OpenActiveGroups();
  void CloseAllTabs();
  // The open-or-close-all menu item was clicked: with no tab open the groups
  // holding active tabs open, else every tab closes. Returns whether the
  // item is checked afterwards (also when no group could open).
  bool ToggleAllTabs();
  // Activates or deactivates every check-box tab (the tab popup menu); each
  // tab that changes is reported as if the user had ticked it.
  void SetAllCheckTabsActive(bool AActive);

  // ---- values ----
  // Stores a value a control reported for declaration j (the part of a
  // user's change after the control was read) and raises the change event.
  void StoreControlValue(int32_t AIndex, const std::string& AValue, int32_t AValueInt, double AValueDouble);
  // The reordering of a list box reported its new order of member indices.
  void StoreListOrder(int32_t AIndex, const TIntArray& AOrder);
  std::string JoinOrder(int32_t AIndex) const;
  TIntArray ParseOrder(int32_t AIndex, const std::string& AText) const;

  // Whole or not at all: when memory runs out on the way, the document
  // (saving) or the page (loading) stays as it was and MemoryShort tells it.
  void SaveToSettings(TConfigSaver& ASettings, bool AWriteAll);
  void LoadFromSettings(TConfigSaver& ASettings, bool AResetMissing, bool AScale);
  bool MemoryShort() const { return FMemoryShort; }
  virtual void ResetToDefaults();
  // Pushes values into the windows; the model has none.
  virtual void UpdateControls() { UpdateTabCounts(); }
  void UpdateTabCounts();
  bool Built() const { return FBuilt; }
  bool Loading() const { return FLoading; }

  // ---- action lists ----
  // The action types the page's action-list controls offer.
  TActionListObject ActionList;
  std::vector<TSettingsContainerActionListWrapper> ActionListWrappers;
  // The wrapper of declaration j, null unless it is a valid action-list control.
  TSettingsContainerActionListWrapper* ActionListWrapperOf(int32_t AIndex);
  // Stores a modified list in its source. On failure the edited text stays
  // pending and modified (so nothing is lost) and the failure is reported.
  bool CommitActionListText(int32_t AWrapperIndex);
  // Where lists were stored with a parameter in its nearest form, in order.
  TStrArray ShortenedActionLists;
  // The height in screen pixels that declaration j's views take from the
  // settings, once: 0 when none was read or it was taken already.
  int32_t TakeStoredActionListHeight(int32_t AIndex);

  TSettingsContainerButtonClick OnButtonClick;
  TSettingsContainerCustomTabValueChangeNotification OnCustomTabValueChange;
  TSettingsContainerStandardTabValueChangeNotification OnStandardTabValueChange;
  TSettingsContainerTabActivationChangeNotification OnTabActivationChange;

 protected:
  // A list that could not be written; the window layer shows it.
  virtual void ActionListCommitFailed(const std::string& /*APath*/) {}
  // A list stored with a parameter in its nearest form: AWhere is
  // "[section] key" for the list kept in the settings, or the list's file;
  // AInSave: within SaveToSettings. Kept in ShortenedActionLists; the window
  // layer tells the running save or the user.
  virtual void ActionListShortened(const std::string& AWhere, bool AInSave);
  // The shown height of an action-list control's views in screen pixels
  // (-1: no window), and the screen's pixels per inch.
  virtual int32_t ActionListPanelHeight(int32_t /*AWrapperIndex*/) const { return -1; }
  virtual double ActionListPixelsPerInch() const { return 96; }
  static bool HasValue(int32_t AType);
  int32_t LoadedValueInt(const TSettingsContainerControl& ADecl, const std::string& AText) const;
  // The default value and value int of a declaration, the same for a reset,
  // a key missing when loading and the comparison when saving.
  void DefaultOf(const TSettingsContainerControl& ADecl, std::string& AValue, int32_t& AValueInt) const;
  // Types whose value text is a form of their value int.
  static bool IntValued(int32_t AType);
  std::string IntDefaultText(const TSettingsContainerControl& ADecl) const;
  bool InTab(const TSettingsContainerControl& ADecl, int32_t ATab) const {
    return ADecl.TabIndex == ATab && ADecl.Included;
  }

  std::vector<TSettingsContainerTabData> FTabs;
  TSettingsContainerControls FControls;
  TSettingsContainerListInitializationDataArr FItemLists;
  std::vector<TSettingsContainerVirtualListViewColumnDefinition> FColumnDefinitions;
  TSettingsContainerTabType FDefaultTabType = scTabTypeCheckBox;
  bool FShowNumberOfCheckedTabs = true;
  bool FExecuteValueChangeOnlyIfTabActive = true;
  bool FBuilt = false;
  bool FLoading = false;
  bool FMemoryShort = false;
  bool FSavingValues = false;  // within SaveValues
  void SaveValues(TConfigSaver& ASettings, bool AWriteAll);
  void LoadValues(TConfigSaver& ASettings, bool AResetMissing, bool AScale);
};
