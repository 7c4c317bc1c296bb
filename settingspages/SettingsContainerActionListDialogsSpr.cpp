/*
 * Provides the windows in which the user puts together actions and edits lists of them. A type
 * container offers the action types of a list object and reports the picked index; a configuration
 * container then shows the fields that type calls for and reads them back as table cells or as one
 * text line. The editor frame keeps the list either as rows or as plain text, and FDialogMode
 * tells which of the two holds the current state, the other being rebuilt on a switch.
 * LoadActionList, or Setup for the small dialog, has to supply the list object before the window
 * is used. FLoadingText marks changes made by code, so that FChanged, which decides whether
 * closing asks to save, follows the user's edits.
 */
#include "settingspages/SettingsContainerActionListDialogsSpr.h"
#include "framework/ScreenScale.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>

#include "controls/AdvancedEdit.h"
#include "controls/AdvancedMemo.h"
#include "controls/CheckBoxML.h"
#include "controls/CollapsiblePanel.h"
#include "controls/IDComboBox.h"
#include "controls/MirrorPanels.h"
#include "controls/RadioButtonML.h"
#include "controls/SplitterPanel.h"
#include "controls/TabPanel.h"
#include "controls/VirtualListView.h"
#include "core/QelTextFiles.h"
#include "core/QelTextReadBack.h"
#include "framework/MenuAccessKeys.h"
#include "framework/QelControlHelpers.h"
#include "lang/SprResGlobal.h"
#include "settingspages/ActionListViewBridge.h"

namespace {

// Program strings are UTF-8, so both directions name the encoding; the implicit conversions of
// wxString would go by the current locale and could spoil letters outside ASCII.
wxString WX(const std::string& s) { return wxString::FromUTF8(s); }
std::string U(const wxString& s) { return s.utf8_string(); }

// The position of a letter is also its bit in OptionTypes and its index in FOptionBoxes: 'a'
// stands at 2, so it belongs to bit 1 << 2 = 4 and to the third box. Changing the order here means
// changing the boxes, their texts and OptionItemText as well.
constexpr char kOptionLetters[5] = {'c', 'r', 'a', 'w', 'i'};

// Turns an index into a type and gives null for a missing list or an index outside it, so callers
// need just the one null test. The pointer leads into the list object and is not owned by the
// caller.
const TActionListActionType* TypeOf(const TActionListObject* AList, int32_t AType) {
  if (AList == nullptr || AType < 0 || AType >= ActionTypeCount(*AList)) return nullptr;
  return &AList->ActionTypes[static_cast<size_t>(AType)];
}

bool Has(const TActionListActionType& t, TActionListOptionType o) { return (t.OptionTypes & ActionOptionBit(o)) != 0; }
// The low five bits stand for the five option letters. The mask keeps the other flags out:
// OptionTypes of 0x20 gives false here, 0x21 gives true.
bool OffersLetterOption(const TActionListActionType& t) { return (t.OptionTypes & 0x1Fu) != 0; }

// A catalogue text by a declared ID; empty for -1 or an ID past the catalogue.
std::string TextOfID(int32_t AID) {
  return AID >= 0 && AID < static_cast<int32_t>(SprTexts.size()) ? SprText(AID) : std::string();
}

// The scope shown for types without an editable scope.
std::string ScopeAllText(const TActionListActionType& t) {
  // The fallback keeps the scope cell of such a type filled when the type declares no caption of
  // its own.
  const std::string s = TextOfID(t.Scope1AllCaptionID);
  return s.empty() ? std::string("All") : s;
}

// The window owns the sizer from here on; the returned pointer is for adding items and must not be
// deleted.
wxBoxSizer* VBox(wxWindow* AWindow) {
  auto* s = new wxBoxSizer(wxVERTICAL);
  AWindow->SetSizer(s);
  return s;
}

// The spaces are given at 96 dpi.
void AddSpaced(wxSizer* ASizer, wxWindow* AWindow, int32_t ALeft, int32_t ARight, int32_t ATop = 0,
               int32_t ABottom = 0, int AProportion = 0) {
  // The window sits in a row sizer of its own and takes the width the side spaces leave: in a
  // column of 375 pixels with spaces of 10 and 8 it gets 357. AProportion goes to the row, so it
  // governs the height. The top and bottom spaces are separate items of ASizer; where they have to
  // vanish together with the window, put it on a panel and hide that.
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->AddSpacer(ScaleFrom96(ALeft));
  row->Add(AWindow, 1, wxEXPAND);
  row->AddSpacer(ScaleFrom96(ARight));
  if (ATop) ASizer->AddSpacer(ScaleFrom96(ATop));
  ASizer->Add(row, AProportion, wxEXPAND);
  if (ABottom) ASizer->AddSpacer(ScaleFrom96(ABottom));
}

// Shows or hides the sizer item of a window (its spacing row included).
void ShowIn(wxWindow* AWindow, bool AShow) {
  // IsShown tells the window's own flag, whatever its parents do, so a control can be prepared
  // while its panel is still hidden. Nothing is laid out here; the caller has to call Layout
  // before the space is given up or taken.
  if (AWindow->IsShown() != AShow) AWindow->Show(AShow);
  if (wxSizer* s = AWindow->GetContainingSizer()) s->Show(AWindow, AShow);
}

// Buttons are 100 pixels wide at 96 dpi, wider where the caption they show,
// with its access key, needs it.
void FitButtonsToCaptions(std::initializer_list<wxButton*> AButtons) {
  for (wxButton* b : AButtons) {
    // The old minimum has to go first, because GetBestSize never falls below it: a button once
    // widened for a long caption would stay wide. At 96 dpi a caption needing 130 pixels gives
    // 130, one needing 60 gives 100.
    b->SetMinSize(wxDefaultSize);
    b->InvalidateBestSize();
    b->SetMinSize(wxSize(std::max(ScaleFrom96(100), b->GetBestSize().x), -1));
  }
}

// The tag is a plain number stored in the client data pointer. It must not be dereferenced or
// freed; the editor's button handler casts it back and passes it to Command.
wxButton* MakeButton(wxWindow* AParent, int32_t ATag, const std::string& ACaption) {
  auto* b = new wxButton(AParent, wxID_ANY, WX(ACaption));
  b->SetMinSize(ScaleFrom96(wxSize(100, -1)));
  b->SetClientData(reinterpret_cast<void*>(static_cast<intptr_t>(ATag)));
  return b;
}

}  // namespace

// The title is a catalogue ID, the text is already finished, since callers join several catalogue
// texts and paths into it. Without an application object the box simply has no parent.
void ActionListMessage(int32_t ATitleID, const std::string& AText, TMessageBoxKind AKind) {
  ShowMessageBox(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, SprText(ATitleID), AText, AKind);
}

// Gives the clipboard text as UTF-8, or an empty string when the clipboard cannot be opened, holds
// no text or holds too much of it.
std::string ActionListClipboardText() {
  std::string text;
  if (wxTheClipboard->Open()) {
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)) {
      wxTextDataObject data;
      if (wxTheClipboard->GetData(data)) text = U(data.GetText());
    }
    // Each successful Open needs its Close, or the clipboard stays locked for other programs.
    wxTheClipboard->Close();
  }
  // The limit counts UTF-8 bytes, not characters. A text above it is dropped as a whole, since
  // cutting it could leave half an action line or half a character at the end.
  if (static_cast<int64_t>(text.size()) > ActionListMaxFileSize) text.clear();
  return text;
}

// Looks at the formats without fetching the text, which is enough for deciding whether the popup
// menu offers Paste.
bool ActionListClipboardHasText() {
  bool has = false;
  if (wxTheClipboard->Open()) {
    has = wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT);
    wxTheClipboard->Close();
  }
  return has;
}

// ---- action-type container --------------------------------------------------

TSettingsContainerActionListDialogActionTypeContainer::TSettingsContainerActionListDialogActionTypeContainer(
    wxWindow* AParent, int32_t ALeftSpacing, int32_t ARightSpacing,
    TSettingsContainerActionListDialogsSprIntChangeNotification AOnChange)
    : wxPanel(AParent, wxID_ANY), OnChange(std::move(AOnChange)), FLeft(ALeftSpacing), FRight(ARightSpacing) {
  // SetActionList clears this sizer and fills it again, so it has to exist from the start.
  VBox(this);
}

// Puts the caption together as "group - text (name)". With the group text Files, the text Delete
// and the name DEL it reads "Files - Delete (DEL)", and "Files - DEL" when the type has no text.
// The group prefix is added only when no group was chosen (FGroup 0), where types of several
// groups stand side by side; types of group 0 get none.
std::string TSettingsContainerActionListDialogActionTypeContainer::ActionTypeCaption(int32_t AType) const {
  const auto* t = TypeOf(FList, AType);
  if (t == nullptr) return {};
  std::string caption;
  if (FGroup == 0 && t->Group > 0 && t->Group < static_cast<int32_t>(FList->Groups.size())) {
    const std::string g = TextOfID(FList->Groups[static_cast<size_t>(t->Group)].CaptionID);
    if (!g.empty()) caption = g + " - ";
  }
  const std::string text = TextOfID(t->CaptionID);
  return caption + (text.empty() ? t->Name : text + " (" + t->Name + ")");
}

// The way of a choice made by the user. SetSelectedAction changes the same field without calling
// OnChange, so code can follow a selected row without setting off the owner's reaction to a new
// type.
void TSettingsContainerActionListDialogActionTypeContainer::Pick(int32_t AType) {
  FSelected = AType;
  if (OnChange) OnChange(this, AType);
}

void TSettingsContainerActionListDialogActionTypeContainer::SetActionList(TActionListObject* AList, int32_t AGroup) {
  if (AList == nullptr) return;
  // Clear(true) destroys the combo box and the radio buttons, so the pointers kept to them are
  // dropped right after it.
  GetSizer()->Clear(true);
  FCombo = nullptr;
  FRadios.clear();
  FList = AList;
  FGroup = AGroup;
  FSelected = -1;
  // Radio buttons need an existing group other than 0 whose DisplayMode is not 1. Group 0, a
  // negative group and one past the end all lead to the drop-down list.
  const bool radios = AGroup != 0 && AGroup >= 0 && AGroup < static_cast<int32_t>(AList->Groups.size()) &&
                      AList->Groups[static_cast<size_t>(AGroup)].DisplayMode != 1;
  FMode = radios ? 2 : 1;
  if (FMode == 1) {
    FCombo = new TIDComboBox(this);
    FCombo->SetAllowEditing(false);
    FCombo->SetDropDownCount(20);
    AddSpaced(GetSizer(), FCombo, FLeft, FRight, 0, 3);
  }
  for (int32_t i = 0; i < ActionTypeCount(*AList); ++i) {
    const auto& t = AList->ActionTypes[static_cast<size_t>(i)];
    // A type of group 0 belongs to every group, and a group below 1 asks for all types. For FGroup
    // 2 the types of groups 0 and 2 pass and those of group 3 are skipped. The item ID stays the
    // index into ActionTypes, so it does not shift when types are left out.
    if (!(t.Group == 0 || FGroup < 1 || t.Group == FGroup)) continue;
    if (FMode == 1) {
      FCombo->AddItem(ActionTypeCaption(i), t.Name, i);
      // The first type that passes the filter becomes the selection. If none passes, FSelected
      // stays -1.
      if (FSelected < 0) {
        FSelected = i;
        FCombo->SetSelectedIntId(i);
      }
    } else {
      // In wx the button with wxRB_GROUP opens a radio group and those made after it join in, so
      // just the first one carries the style.
      auto* r = new TRadioButtonML(this, wxID_ANY, WX(ActionTypeCaption(i)), wxDefaultPosition, wxDefaultSize,
                                   FRadios.empty() ? wxRB_GROUP : 0);
      r->SetClientData(reinterpret_cast<void*>(static_cast<intptr_t>(i)));
      if (FSelected < 0) {
        FSelected = i;
        r->SetValue(true);
      }
      r->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) { Pick(i); });
      FRadios.push_back(r);
      AddSpaced(GetSizer(), r, FLeft, FRight);
    }
  }
  // Connected after the items are in, so that the preselection is not reported as the user's
  // choice. The caller reads SelectedAction() itself when this method has returned.
  if (FCombo) FCombo->OnSelectionChange = [this](wxObject*, const std::string&, int32_t AId) { Pick(AId); };
  Layout();
  if (GetParent()) GetParent()->Layout();
}

// Follows a selection made elsewhere, such as a row clicked in the editor, and does not call
// OnChange.
void TSettingsContainerActionListDialogActionTypeContainer::SetSelectedAction(int32_t AValue) {
  if (AValue == FSelected) return;
  FSelected = AValue;
  if (FMode == 1 && FCombo) {
    // The handler is lifted out while the item is selected and put back afterwards, so that Pick
    // does not run for a change made by code.
    auto handler = std::move(FCombo->OnSelectionChange);
    FCombo->SetSelectedIntId(AValue);
    FCombo->OnSelectionChange = std::move(handler);
  } else if (FMode == 2) {
    // The client data of a button is its type index, not its position among the buttons, because
    // the group filter may have skipped types.
    for (auto* r : FRadios)
      if (static_cast<int32_t>(reinterpret_cast<intptr_t>(r->GetClientData())) == AValue) SetCheckedSilently(r, true);
  }
}

// Writes the captions anew and leaves items and selection alone. Before SetActionList has run
// there is neither a combo box nor a radio button, and the call changes nothing on screen.
void TSettingsContainerActionListDialogActionTypeContainer::SetLanguage(int32_t ALanguage) {
  FLanguage = ALanguage;
  if (FMode == 1 && FCombo) {
    for (int32_t i = 0; i < FCombo->Count(); ++i) FCombo->SetItemCaption(i, ActionTypeCaption(FCombo->GetItemIntId(i)));
  } else {
    for (auto* r : FRadios)
      r->SetLabel(WX(ActionTypeCaption(static_cast<int32_t>(reinterpret_cast<intptr_t>(r->GetClientData())))));
  }
}

// ---- configuration container -----------------------------------------------

TSettingsContainerActionListDialogActionConfigContainer::TSettingsContainerActionListDialogActionConfigContainer(
    wxWindow* AParent, int32_t ALeftSpacing, int32_t ARightSpacing)
    : wxPanel(AParent, wxID_ANY) {
  // All controls are made once and serve every type; SetActionType later shows the ones a type
  // needs. Each parameter has a memo, an edit and a chooser, of which one is visible at a time.
  // The rows are panels of their own so that they can be hidden and reordered as a whole.
  wxBoxSizer* main = VBox(this);
  FParamsRow = new wxPanel(this);
  FOptionsPanel = new wxPanel(this);
  FScopesRow = new wxPanel(this);
  main->Add(FParamsRow, 0, wxEXPAND);
  main->Add(FOptionsPanel, 0, wxEXPAND);
  main->Add(FScopesRow, 0, wxEXPAND);

  wxBoxSizer* params = VBox(FParamsRow);
  for (int32_t i = 0; i < 2; ++i) {
    TParamPart& p = FParams[i];
    p.Panel = new wxPanel(FParamsRow);
    params->Add(p.Panel, 0, wxEXPAND);
    wxBoxSizer* s = VBox(p.Panel);
    p.Label = new wxStaticText(p.Panel, wxID_ANY, i == 0 ? "Param 1" : "Param 2");
    AddSpaced(s, p.Label, ALeftSpacing, ARightSpacing, 10, 3);
    p.Memo = new TAdvancedMemo(p.Panel, wxID_ANY, wxEmptyString, wxDefaultPosition, ScaleFrom96(wxSize(-1, 80)),
                               wxTE_MULTILINE | wxHSCROLL | wxTE_DONTWRAP);
    p.Memo->SetMinSize(ScaleFrom96(wxSize(-1, 80)));
    AddSpaced(s, p.Memo, ALeftSpacing, ARightSpacing);
    p.Edit = new TAdvancedEdit(p.Panel);
    AddSpaced(s, p.Edit, ALeftSpacing, ARightSpacing);
    p.Chooser = new TIDComboBox(p.Panel);
    p.Chooser->SetAllowEditing(false);
    p.Chooser->SetDropDownCount(20);
    AddSpaced(s, p.Chooser, ALeftSpacing, ARightSpacing);
    // The index is captured by value because the loop variable is gone when the handler runs.
    p.Chooser->OnSelectionChange = [this, i](wxObject*, const std::string&, int32_t) { ApplyChoice(i); };
  }
  ApplyMonospaceFont(FParams[0].Label, FParams[0].Memo, FParams[1].Memo);

  wxBoxSizer* options = VBox(FOptionsPanel);
  FOptionsLabel = new wxStaticText(FOptionsPanel, wxID_ANY, "Options");
  AddSpaced(options, FOptionsLabel, ALeftSpacing, ARightSpacing, 10, 3);
  static const char* const kOptionNames[5] = {"cb_case", "cb_regex", "cb_matchall", "cb_repeat", "cb_include"};
  for (int32_t i = 0; i < 5; ++i) {
    FOptionBoxes[i] = new TCheckBoxML(FOptionsPanel, wxID_ANY, kOptionNames[i]);
    AddSpaced(options, FOptionBoxes[i], ALeftSpacing, ARightSpacing);
  }

  wxBoxSizer* scopes = VBox(FScopesRow);
  for (int32_t i = 0; i < 2; ++i) {
    TScopePart& p = FScopes[i];
    p.Panel = new wxPanel(FScopesRow);
    scopes->Add(p.Panel, 0, wxEXPAND);
    wxBoxSizer* s = VBox(p.Panel);
    p.Label = new wxStaticText(p.Panel, wxID_ANY, i == 0 ? "Scope 1" : "Scope 2");
    AddSpaced(s, p.Label, ALeftSpacing, ARightSpacing, 10, 3);
    p.Edit = new TAdvancedEdit(p.Panel);
    AddSpaced(s, p.Edit, ALeftSpacing, ARightSpacing);
    p.All = new TCheckBoxML(p.Panel, wxID_ANY, i == 0 ? "cb_scope_all1" : "cb_scope_all2");
    AddSpaced(s, p.All, ALeftSpacing, ARightSpacing);
    p.Selected = new TCheckBoxML(p.Panel, wxID_ANY, i == 0 ? "cb_scope_selected1" : "cb_scope_selected2");
    AddSpaced(s, p.Selected, ALeftSpacing, ARightSpacing);
    // The two boxes of a part exclude each other.
    p.All->Bind(wxEVT_CHECKBOX, [&p](wxCommandEvent&) {
      // p refers to an element of the member FScopes, so the reference stays good after the loop.
      // Clearing the other box cannot bounce back, as each handler acts only when its own box is
      // checked.
      if (p.All->GetValue()) p.Selected->SetValue(false);
    });
    p.Selected->Bind(wxEVT_CHECKBOX, [&p](wxCommandEvent&) {
      if (p.Selected->GetValue()) p.All->SetValue(false);
    });
  }
  // No type is set yet, so the container starts with its rows hidden and SetActionType brings up
  // those that are needed.
  FParamsRow->Hide();
  FOptionsPanel->Hide();
  FScopesRow->Hide();
  main->Show(FParamsRow, false);
  main->Show(FOptionsPanel, false);
  main->Show(FScopesRow, false);
}

const TActionListActionType* TSettingsContainerActionListDialogActionConfigContainer::Type() const {
  return TypeOf(FList, FActionType);
}

void TSettingsContainerActionListDialogActionConfigContainer::SetActionList(TActionListObject* AList, int32_t AGroup,
                                                                           int32_t AActionType) {
  FList = AList;
  FGroup = AGroup;
  SetActionType(AActionType);
}

// Fills the drop-down of one parameter with the choices the current type has for it. The string ID
// of an item is the choice's name, which GetActionValues later returns as the parameter value.
void TSettingsContainerActionListDialogActionConfigContainer::RefillChooser(int32_t AParam) {
  TIDComboBox* c = FParams[AParam].Chooser;
  c->BeginUpdate();
  c->Clear();
  const auto* t = Type();
  if (t != nullptr)
    for (size_t k = 0; k < t->Choices.size(); ++k) {
      const auto& ch = t->Choices[k];
      // ParamIndex counts from 1, AParam from 0: the choices for AParam 0 carry a ParamIndex of 1.
      if (ch.ParamIndex != AParam + 1) continue;
      // A negative CaptionID means that the choice brings its own finished caption. Otherwise the
      // catalogue text is shown with the name in brackets.
      const std::string caption = ch.CaptionID < 0 ? ch.Caption : TextOfID(ch.CaptionID) + " (" + ch.Name + ")";
      c->AddItem(caption, ch.Name, static_cast<int32_t>(k));
    }
  // Selecting the first item gives the parameter a value from the start, provided that there are
  // choices.
  c->SelectFirstItem();
  c->EndUpdate();
}

// Shows the fields that the selected choice calls for. The value in use rises with the need: 1
// leaves the first parameter alone, 2 adds the second, 3 adds the options too if the type offers
// any letter. An unknown choice or a use of 0 leaves the display as it is.
void TSettingsContainerActionListDialogActionConfigContainer::ApplyChoice(int32_t AParam) {
  if (FList == nullptr) return;
  int32_t use = 0, captionID = -1;
  if (!FindParamChoice(*FList, FActionType, FParams[AParam].Chooser->SelectedStrId(), use, captionID)) return;
  if (use == 0) return;
  ShowIn(FParams[0].Panel, true);
  ShowIn(FParams[1].Panel, use >= 2);
  const auto* t = Type();
  ShowIn(FOptionsPanel, use == 3 && t != nullptr && OffersLetterOption(*t));
  // A captionID of -1 keeps the label the type itself gave to the second parameter.
  if (use >= 2 && captionID != -1) FParams[1].Label->SetLabel(WX(TextOfID(captionID) + ":"));
  Relayout();
}

// A change of the visible rows changes the height of this container and with it the place of
// everything around it, so each parent is laid out as well. The walk ends at the window's own
// frame or dialog and does not go on to the window that owns it.
void TSettingsContainerActionListDialogActionConfigContainer::Relayout() {
  Layout();
  for (wxWindow* w = this; w != nullptr; w = w->GetParent()) {
    w->Layout();
    if (w->IsTopLevel()) break;
  }
}

// Switches the fields to another type. An index outside the list keeps the old type, and the
// current index changes nothing, so picking the same type again does not wipe what has been typed.
void TSettingsContainerActionListDialogActionConfigContainer::SetActionType(int32_t AValue) {
  if (AValue == FActionType || FList == nullptr || AValue < 0 || AValue >= ActionTypeCount(*FList)) return;
  FActionType = AValue;
  const auto& t = *Type();
  // The fields are shared by all types, so text left from the previous type would end up in the
  // new action. The option boxes keep their checks; GetActionValues reads only those the type
  // offers.
  for (auto& p : FParams) {
    p.Memo->ChangeValue(wxEmptyString);
    p.Edit->ChangeValue(wxEmptyString);
  }
  for (auto& s : FScopes) {
    s.Edit->ChangeValue(wxEmptyString);
    s.All->SetValue(false);
    s.Selected->SetValue(false);
  }
  // Scopes.
  const bool one = t.ScopeKind == 1 || t.ScopeKind == 2, two = t.ScopeKind == 3 || t.ScopeKind == 4;
  // Kinds 1 and 2 have one scope field, 3 and 4 have two. The remaining kinds show none, and for 0
  // and 5 GetActionValues puts in a fixed text.
  ShowIn(FScopes[0].Panel, one || two);
  ShowIn(FScopes[1].Panel, two);
  ShowIn(FScopes[0].All, Has(t, alOptTypeScopeAll1));
  ShowIn(FScopes[0].Selected, Has(t, alOptTypeScopeSelected1));
  ShowIn(FScopes[1].All, Has(t, alOptTypeScopeAll2));
  ShowIn(FScopes[1].Selected, Has(t, alOptTypeScopeSelected2));
  ShowIn(FScopesRow, one || two);
  // Parameters.
  const int32_t kinds[2] = {t.Param1Kind, t.Param2Kind};
  for (int32_t i = 0; i < 2; ++i) {
    TParamPart& p = FParams[i];
    // Kind 0 means no parameter, 2 a memo for text of several lines, 6 a choice from a list; 1, 3,
    // 4 and 5 use the single-line edit.
    const int32_t k = kinds[i];
    ShowIn(p.Panel, k != 0);
    if (k == 0) continue;
    ShowIn(p.Memo, k == 2);
    ShowIn(p.Edit, k == 1 || k == 3 || k == 4 || k == 5);
    // Set on every switch, because a digits-only limit left by a type of kind 3 would otherwise
    // hold for the next type that uses this edit.
    p.Edit->SetAllowedCharacters(k == 3 ? acOnlyDigits : acAllowAll);
    ShowIn(p.Chooser, k == 6);
    if (k == 6) RefillChooser(i);
  }
  ShowIn(FParamsRow, t.Param1Kind != 0 || t.Param2Kind != 0);
  // Options.
  for (int32_t i = 0; i < 5; ++i) ShowIn(FOptionBoxes[i], (t.OptionTypes & (1u << i)) != 0);
  ShowIn(FOptionsPanel, OffersLetterOption(t));
  // Row order.
  wxSizer* main = GetSizer();
  // A sizer places its items in the order they were added. Detach takes the rows out without
  // destroying them, and adding them again gives the order of the type: scopes first for
  // LayoutOrder 1, last otherwise.
  main->Detach(FParamsRow);
  main->Detach(FOptionsPanel);
  main->Detach(FScopesRow);
  const std::vector<wxWindow*> order = t.LayoutOrder == 1 ? std::vector<wxWindow*>{FScopesRow, FParamsRow, FOptionsPanel}
                                                          : std::vector<wxWindow*>{FParamsRow, FOptionsPanel, FScopesRow};
  for (wxWindow* w : order) {
    main->Add(w, 0, wxEXPAND);
    main->Show(w, w->IsShown());
  }
  // A type without scope, parameter and option hides the whole container, so that no gap is left.
  // The test reads the rows' own flags and therefore also works while the container itself is
  // hidden.
  Show(FScopesRow->IsShown() || FParamsRow->IsShown() || FOptionsPanel->IsShown());
  if (wxSizer* s = GetContainingSizer()) s->Show(this, IsShown());
  // The labels have to be set before the choices are applied: ApplyChoice may replace the label of
  // the second parameter, and SetLanguage would overwrite it again.
  SetLanguage(FLanguage);
  for (int32_t i = 0; i < 2; ++i)
    if (kinds[i] == 6) ApplyChoice(i);
  Relayout();
}

// The words SELECTED and ALL, in exactly this spelling, become a checked box and an empty edit.
// Anything else, such as "all", is shown as text.
void TSettingsContainerActionListDialogActionConfigContainer::ShowScopeText(TScopePart& APart, const std::string& AText) {
  const bool selected = AText == "SELECTED", all = AText == "ALL";
  APart.Selected->SetValue(selected);
  APart.All->SetValue(all);
  APart.Edit->ChangeValue(selected || all ? wxString() : WX(AText));
}

// The reverse of ShowScopeText. A checked box wins over the edit, but it counts only if the type
// shows it, since a hidden box may not belong to the current type.
std::string TSettingsContainerActionListDialogActionConfigContainer::ScopeText(const TScopePart& APart) const {
  if (APart.All->IsShown() && APart.All->GetValue()) return "ALL";
  if (APart.Selected->IsShown() && APart.Selected->GetValue()) return "SELECTED";
  return U(APart.Edit->GetValue());
}

void TSettingsContainerActionListDialogActionConfigContainer::SetAction(int32_t AActionType, const std::string& AScope,
                                                                       const std::string& AParam1,
                                                                       const std::string& AParam2,
                                                                       const std::string& AOptions) {
  SetActionType(AActionType);
  const auto* t = Type();
  // SetActionType refuses an index outside the list without a word. Going on would write the
  // values into the fields of another type.
  if (t == nullptr || FActionType != AActionType) return;
  if (t->ScopeKind == 1 || t->ScopeKind == 2) {
    ShowScopeText(FScopes[0], AScope);
  } else if (t->ScopeKind == 3 || t->ScopeKind == 4) {
    // A scope of two parts may be stored in short form, so it is brought to the long one before it
    // is split: "ALL" becomes "ALL:ALL", and "x" becomes "x:ALL".
    std::string s = AScope;
    if (s == "ALL") s = "ALL:ALL";
    else if (s == "SELECTED") s = "SELECTED:SELECTED";
    else if (s.find(':') == std::string::npos) s += ":ALL";
    // The first colon divides the parts, so "a:b:c" gives "a" and "b:c".
    const size_t colon = s.find(':');
    ShowScopeText(FScopes[0], s.substr(0, colon));
    ShowScopeText(FScopes[1], s.substr(colon + 1));
  }
  const int32_t kinds[2] = {t->Param1Kind, t->Param2Kind};
  const std::string* values[2] = {&AParam1, &AParam2};
  for (int32_t i = 0; i < 2; ++i) {
    TParamPart& p = FParams[i];
    switch (kinds[i]) {
      case 0:
        p.Memo->ChangeValue(wxEmptyString);
        p.Edit->ChangeValue(wxEmptyString);
        break;
      // A parameter of this kind is stored with escapes, so that it fits on one line. The memo
      // shows it decoded, and GetActionCells puts the escapes back.
      case 2: p.Memo->ChangeValue(WX(DecodeActionEscapes(*values[i]))); break;
      case 6:
        p.Chooser->SetSelectedStrId(*values[i]);
        ApplyChoice(i);
        break;
      default: p.Edit->ChangeValue(WX(*values[i])); break;
    }
  }
  // Each letter is looked up on its own, so the leading dash and the order do not matter: "-rw"
  // checks the second and the fourth box and clears the other three.
  for (int32_t i = 0; i < 5; ++i) FOptionBoxes[i]->SetValue(AOptions.find(kOptionLetters[i]) != std::string::npos);
}

// Reads the fields back, the reverse of SetAction. The values are filled in even when the result
// is false because something is missing; with AReport the user is told. A memo parameter comes out
// raw, with its line breaks, and has to be escaped by whoever stores it.
bool TSettingsContainerActionListDialogActionConfigContainer::GetActionValues(int32_t& AActionType,
                                                                             std::string& AScope,
                                                                             std::string& AParam1,
                                                                             std::string& AParam2,
                                                                             std::string& AOptions, bool AReport) {
  AScope.clear();
  AParam1.clear();
  AParam2.clear();
  AOptions.clear();
  AActionType = FActionType;
  const auto* t = Type();
  if (t == nullptr) return false;
  bool scopeGiven = true;
  switch (t->ScopeKind) {
    case 0: AScope = ScopeAllText(*t); break;
    case 1:
    case 2: AScope = ScopeText(FScopes[0]); break;
    case 3:
    case 4: {
      const std::string a = ScopeText(FScopes[0]), b = ScopeText(FScopes[1]);
      // Each half is checked on its own, because the joined text contains the colon and so is
      // never empty: a missing first half would give ":ALL".
      scopeGiven = !a.empty() && !b.empty();
      AScope = a + ":" + b;
      // Folds two equal keywords back into the short form that SetAction expands. "ALL:SELECTED"
      // stays as it is.
      if (AScope == "ALL:ALL") AScope = "ALL";
      else if (AScope == "SELECTED:SELECTED") AScope = "SELECTED";
      break;
    }
    case 5: AScope = SprText(732); break;
    default: break;
  }
  const int32_t kinds[2] = {t->Param1Kind, t->Param2Kind};
  std::string* out[2] = {&AParam1, &AParam2};
  for (int32_t i = 0; i < 2; ++i) {
    switch (kinds[i]) {
      case 0: break;
      case 2: *out[i] = U(FParams[i].Memo->GetValue()); break;
      case 6: *out[i] = FParams[i].Chooser->SelectedStrId(); break;
      default: *out[i] = U(FParams[i].Edit->GetValue()); break;
    }
  }
  // Only letters the type offers are taken, so a check left over from another type does no harm.
  // With c and w checked the result is "-cw"; with nothing checked it stays empty, without the
  // dash.
  for (int32_t i = 0; i < 5; ++i)
    if ((t->OptionTypes & (1u << i)) != 0 && FOptionBoxes[i]->GetValue()) AOptions += kOptionLetters[i];
  if (!AOptions.empty()) AOptions = "-" + AOptions;
  // A parameter may be empty if its kind is 0 or the type allows it. The second may also be empty
  // if the first is a choice that makes no use of it: the field is then hidden and the user could
  // not fill it in.
  const bool kindsWithoutScope = t->ScopeKind == 0 || t->ScopeKind == 5;
  const bool complete =
      (kindsWithoutScope || (!AScope.empty() && scopeGiven)) &&
      (!AParam1.empty() || t->Param1Kind == 0 || Has(*t, alOptTypeParam1CanBeEmptyString)) &&
      (!AParam2.empty() || t->Param2Kind == 0 || Has(*t, alOptTypeParam2CanBeEmptyString) ||
       (t->Param1Kind == 6 && !ParamChoiceUsesParam2(*FList, FActionType, AParam1)));
  if (!complete && AReport) ActionListMessage(7, SprText(104), mbError);
  return complete;
}

// Gives the action as table cells in the order name, scope, first parameter, second parameter,
// options. The columns of the editor's view and RowSelected count on this order.
bool TSettingsContainerActionListDialogActionConfigContainer::GetActionCells(int32_t& AActionType, TStrArray& ACells) {
  std::string scope, p1, p2, options;
  if (!GetActionValues(AActionType, scope, p1, p2, options, true)) return false;
  const auto* t = Type();
  // A cell holds one line, so a memo text is escaped here. FShortened takes note if a parameter
  // could be written only in its nearest form, and the caller fetches that later with
  // TakeShortened.
  if (t->Param1Kind == 2) p1 = ActionParamEscaped(p1, &FShortened);
  if (t->Param2Kind == 2) p2 = ActionParamEscaped(p2, &FShortened);
  ACells = {t->Name, scope, p1, p2, options};
  return true;
}

// Gives the action as one line of a list text. ALine is emptied first, so after a false result it
// holds nothing from an earlier call.
bool TSettingsContainerActionListDialogActionConfigContainer::GetActionLine(std::string& ALine) {
  int32_t type = -1;
  std::string scope, p1, p2, options;
  ALine.clear();
  if (!GetActionValues(type, scope, p1, p2, options, true)) return false;
  ALine = ActionListLine(*FList, type, scope, p1, p2, ActionOptionLettersToBits(options), &FShortened);
  return true;
}

void TSettingsContainerActionListDialogActionConfigContainer::SetLanguage(int32_t ALanguage) {
  FLanguage = ALanguage;
  if (const auto* t = Type()) {
    // A type marks a caption it does not set by a negative ID; the label is then left alone.
    auto label = [](wxStaticText* l, int32_t id) {
      if (id >= 0) l->SetLabel(WX(TextOfID(id) + ":"));
    };
    auto box = [](wxWindow* b, int32_t id) {
      if (id >= 0) b->SetLabel(WX(TextOfID(id)));
    };
    label(FParams[0].Label, t->Param1CaptionID);
    label(FParams[1].Label, t->Param2CaptionID);
    label(FScopes[0].Label, t->Scope1CaptionID);
    label(FScopes[1].Label, t->Scope2CaptionID);
    box(FScopes[0].All, t->Scope1AllCaptionID);
    box(FScopes[1].All, t->Scope2AllCaptionID);
    box(FScopes[0].Selected, t->Scope1SelectedCaptionID);
    box(FScopes[1].Selected, t->Scope2SelectedCaptionID);
  }
  FOptionsLabel->SetLabel(WX(SprText(26)));
  // In the order of kOptionLetters, so that each box shows its own letter after the text, the
  // first one " (-c)".
  static const int32_t kOptionTexts[5] = {107, 110, 113, 33, 525};
  for (int32_t i = 0; i < 5; ++i)
    FOptionBoxes[i]->SetLabel(WX(SprText(kOptionTexts[i]) + " (-" + std::string(1, kOptionLetters[i]) + ")"));
}

// ---- free routines ----------------------------------------------------------

bool AddActionLineToMemo(TAdvancedMemo* AMemo, TSettingsContainerActionListDialogActionConfigContainer* AConfig) {
  std::string line;
  if (AMemo == nullptr || AConfig == nullptr || !AConfig->GetActionLine(line)) return false;
  wxString text = AMemo->GetValue();
  // The last line of the memo may lack its line break. Without this the new action would be joined
  // to it: "A" becomes "A", line break, new line.
  if (!text.empty() && !text.EndsWith("\n")) text += "\n";
  // SetValue raises a text event, unlike ChangeValue, so whoever listens to the memo learns of the
  // change.
  AMemo->SetValue(text + WX(line) + "\n");
  return true;
}

bool AddActionToListView(TVirtualListView* AView, TSettingsContainerActionListDialogActionConfigContainer* AConfig) {
  return StoreActionInListView(AView, AConfig, -1);
}

// Row ID -1 adds a row under a free ID, any other ID replaces the cells of that row. ReplaceItem
// is given no type, so a replacement has to be of the same type as the row; the editor sees to it
// by forgetting the edited row as soon as another type is picked.
bool StoreActionInListView(TVirtualListView* AView, TSettingsContainerActionListDialogActionConfigContainer* AConfig,
                           int32_t ARowID) {
  int32_t type = -1;
  TStrArray cells;
  if (AView == nullptr || AConfig == nullptr || !AConfig->GetActionCells(type, cells)) return false;
  if (ARowID == -1)
    AView->AddItemWithTypeID(AView->NextFreeID(1), type, cells, {}, false);
  else
    AView->ReplaceItem(ARowID, cells, {}, true);
  return true;
}

// ---- editor -----------------------------------------------------------------

namespace {
// The tags name the commands of buttons and menu items alike. The two option tags are the start of
// a range of five, 70 to 74 and 80 to 84, with the option's index added, so the numbers behind
// them must stay free.
constexpr int32_t kTagSave = 10, kTagSaveAsNew = 11, kTagDiscard = 12, kTagClose = 14, kTagAdd = 20, kTagUpdate = 21,
                  kTagList = 30, kTagText = 31, kTagCopy = 40, kTagPaste = 41, kTagRemoveSelected = 50,
                  kTagRemoveUnselected = 51, kTagRemoveAll = 52, kTagSwap = 60, kTagAddOption = 70,
                  kTagRemoveOption = 80;
// Menu item IDs carry the tag above this base.
constexpr int kMenuBase = wxID_HIGHEST + 700;

void PutOnClipboard(const std::string& AText) {
  if (wxTheClipboard->Open()) {
    // The clipboard takes over the data object, so it is not deleted here. Flush keeps the text
    // available after the program has ended.
    wxTheClipboard->SetData(new wxTextDataObject(WX(AText)));
    wxTheClipboard->Flush();
    wxTheClipboard->Close();
  }
}

// AIndex must lie between 0 and 4 and follows kOptionLetters. Index 3 is answered before the table
// is read, so its null entry is never turned into a string.
std::string OptionItemText(int32_t AIndex) {
  static const char* const kNames[5] = {"-c (case)", "-r (regex)", "-a (match all)", nullptr, "-i (include)"};
  if (AIndex == 3) return "-w (" + U(WX(SprText(33)).Lower()) + ")";
  return kNames[AIndex];
}

// The file name without folder and last extension.
std::string NameOfPath(const std::string& APath, const std::string& AExt) {
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is taken as the
  // name.
  std::string name = APath.substr(APath.rfind('/') + 1);
  const std::string suffix = "." + AExt;
  // A name made of nothing but the suffix is kept, as it would otherwise become empty. For "txt",
  // "b.txt" gives "b" and ".txt" stays.
  if (name.size() > suffix.size() && name.ends_with(suffix)) name.resize(name.size() - suffix.size());
  return name;
}
}  // namespace

TSettingsContainerActionListEditorSpr::TSettingsContainerActionListEditorSpr(wxWindow* AParent)
    : wxFrame(AParent, wxID_ANY, "Action List", wxDefaultPosition, ScaleFrom96(wxSize(1100, 670)),
              wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxSTAY_ON_TOP) {
  SetMinSize(ScaleFrom96(wxSize(550, 350)));
  FitToWorkArea(*this);
  // Before the children are made: the toolkit mirrors what the sizers and
  // the splitter place, once.
  ReadInCatalogueDirection(this);

  auto* menuBar = new wxMenuBar;
  FFileMenu = new wxMenu;
  FFileMenu->Append(kMenuBase + kTagSave, "Save\tCtrl+S");
  FSaveAsNew = FFileMenu->Append(kMenuBase + kTagSaveAsNew, "Save as new Action List");
  FFileMenu->AppendSeparator();
  FFileMenu->Append(kMenuBase + kTagClose, "Close");
  auto* viewMenu = new wxMenu;
  viewMenu->Append(kMenuBase + kTagList, "List\tCtrl+Alt+L");
  viewMenu->Append(kMenuBase + kTagText, "Text\tCtrl+Alt+T");
  menuBar->Append(FFileMenu, "File");
  menuBar->Append(viewMenu, "View");
  SetMenuBar(menuBar);
  for (wxMenu* m : {FFileMenu, viewMenu}) SetMenuReadingDirection(m, CatalogueReadsRightToLeft());
  // LoadActionList shows this item for the default list, and its command hides it again once the
  // list has become a new one.
  SetMenuItemVisible(FFileMenu, FSaveAsNew, false);
  // Menu items, buttons, the popup menu and the Escape key all end in Command, so a command
  // behaves the same wherever it comes from.
  Bind(wxEVT_MENU, [this](wxCommandEvent& e) { Command(e.GetId() - kMenuBase); });
  // This event reaches the frame before the control that has the focus. Without Skip for the other
  // keys nothing could be typed in the window.
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
    if (e.GetKeyCode() == WXK_ESCAPE && e.GetModifiers() == wxMOD_NONE)
      Command(kTagClose);
    else
      e.Skip();
  });
  Bind(wxEVT_CLOSE_WINDOW, &TSettingsContainerActionListEditorSpr::Closing, this);

  auto* outer = new wxBoxSizer(wxVERTICAL);
  FSplitter = new TSplitterPanel(this);
  outer->Add(FSplitter, 1, wxEXPAND);
  SetSizer(outer);

  // Side A: the list's name and the new action.
  wxWindow* a = FSplitter->GetSide(0);
  wxBoxSizer* sa = VBox(a);
  FNamePanel = new TCollapsiblePanel(a);
  wxBoxSizer* ns = VBox(FNamePanel->GetTab());
  FNameEdit = new TAdvancedEdit(FNamePanel->GetTab());
  ns->Add(FNameEdit, 0, wxEXPAND);
  AddSpaced(sa, FNamePanel, 10, 8, 10, 5);
  FNewActionPanel = new TCollapsiblePanel(a);
  AddSpaced(sa, FNewActionPanel, 0, 0, 0, 0, 1);
  wxBoxSizer* nas = VBox(FNewActionPanel->GetTab());
  auto* scroll = new wxScrolledWindow(FNewActionPanel->GetTab(), wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL);
  scroll->SetScrollRate(0, ScaleFrom96(50));
  nas->Add(scroll, 1, wxEXPAND);
  wxBoxSizer* ss = VBox(scroll);
  // The handler uses FConfig and FUpdate, which are made further down; it runs only when the user
  // picks a type, after the window is complete. A new type ends the editing of a row, since Update
  // would write cells of one type into a row of another.
  FTypes = new TSettingsContainerActionListDialogActionTypeContainer(scroll, 5, 0, [this](wxObject*, int32_t AType) {
    FConfig->SetActionType(AType);
    FEditedRow = -1;
    ShowIn(FUpdate, false);
    FUpdate->GetParent()->Layout();
  });
  ss->Add(FTypes, 0, wxEXPAND);
  FConfig = new TSettingsContainerActionListDialogActionConfigContainer(scroll, 5, 0);
  ss->Add(FConfig, 0, wxEXPAND);
  auto* addRow = new wxPanel(scroll);
  auto* ar = new wxBoxSizer(wxHORIZONTAL);
  FAdd = MakeButton(addRow, kTagAdd, "Add");
  FUpdate = MakeButton(addRow, kTagUpdate, "Update");
  ar->AddSpacer(ScaleFrom96(5));
  ar->Add(FAdd, 0, wxTOP | wxBOTTOM, ScaleFrom96(7));
  ar->AddSpacer(ScaleFrom96(20));
  ar->Add(FUpdate, 0, wxTOP | wxBOTTOM, ScaleFrom96(7));
  addRow->SetSizer(ar);
  ss->Add(addRow, 0, wxEXPAND);
  // Update appears when RowSelected has loaded a row into the fields.
  ShowIn(FUpdate, false);

  // Side B: the list as rows or as text, and the buttons.
  wxWindow* b = FSplitter->GetSide(1);
  wxBoxSizer* sb = VBox(b);
  FTabs = new TTabPanel(b);
  FTabs->SetTabsSpacing(7);
  FTabs->SetTabsSpacingSidewards(true);
  FTabs->SetTabsDrawBorders(false);
  TTabPanelTab* listTab = FTabs->AddTab("List");
  TTabPanelTab* textTab = FTabs->AddTab("Text");
  sb->Add(FTabs, 1, wxEXPAND);
  FListView = new TVirtualListView(listTab);
  FListView->SetMultiSelect(true);
  FListView->SetAllowDublicates(true);
  FListView->SetColumnAutoSize(true);
  const int32_t widths[5] = {130, 140, 175, 175, 80};
  // The column number is also the index of the cell in StrValues. The first column names the type,
  // which the row holds in TypeID too, so it cannot be edited in place.
  for (int32_t c = 0; c < 5; ++c)
    FListView->AddColumn(vlvColCustomStr, c, "", widths[c], c, taLeftJustify, c == 0 ? vlvEditNone : vlvEditText,
                         vlvFormatDefault, {});
  VBox(listTab)->Add(FListView, 1, wxEXPAND);
  FMemo = new TAdvancedMemo(textTab, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                            wxTE_MULTILINE | wxHSCROLL | wxTE_DONTWRAP);
  VBox(textTab)->Add(FMemo, 1, wxEXPAND);
  ApplyMonospaceFont(FConfig->Param(0).Label, FMemo);
  auto* bottom = new wxPanel(b);
  auto* br = new wxBoxSizer(wxHORIZONTAL);
  FSave = MakeButton(bottom, kTagSave, "Save");
  FDiscard = MakeButton(bottom, kTagDiscard, "Discard Changes");
  br->AddStretchSpacer();
  br->Add(FSave, 0, wxTOP | wxBOTTOM, ScaleFrom96(7));
  br->AddSpacer(ScaleFrom96(5));
  br->Add(FDiscard, 0, wxTOP | wxBOTTOM | wxRIGHT, ScaleFrom96(7));
  bottom->SetSizer(br);
  sb->Add(bottom, 0, wxEXPAND);

  for (wxButton* btn : {FAdd, FUpdate, FSave, FDiscard})
    btn->Bind(wxEVT_BUTTON, [this, btn](wxCommandEvent&) {
      Command(static_cast<int32_t>(reinterpret_cast<intptr_t>(btn->GetClientData())));
    });
  FTabs->OnTabChange = [this](wxObject*, int32_t ATab) { SetDialogMode(ATab); };
  // The name needs no FLoadingText test, because code sets it with ChangeValue, which raises no
  // text event.
  FNameEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { SetChanged(); });
  FMemo->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
    if (!FLoadingText) SetChanged();
  });
  // Filling the view from code also reports changes; with FLoadingText set they do not count as
  // edits.
  FListView->OnChange = [this](wxObject*) {
    if (!FLoadingText) SetChanged();
  };
  FListView->OnSelectVirtualListItem = [this](wxObject*, long, bool, int32_t AIndex, int32_t) { RowSelected(AIndex); };
  FListView->OnCellChangeInit = [this](wxObject*, const TVirtualListViewCellInfo& ACell, int32_t AIndex, int32_t,
                                       std::string&, bool& ACanChange, bool&) {
    // Starts with a refusal, so the first column, an index outside the list and a row of unknown
    // type stay closed. The rest open only where the type has a matching field: a scope of kind 0
    // or 5 is a fixed text and stays closed too.
    ACanChange = false;
    if (AIndex < 0 || AIndex >= FListView->GetItemCount()) return;
    const auto* t = TypeOf(FList, FListView->VirtualItems[static_cast<size_t>(AIndex)].TypeID);
    if (t == nullptr) return;
    switch (ACell.ColumnIndex) {
      case 1: ACanChange = t->ScopeKind >= 1 && t->ScopeKind <= 4; break;
      case 2: ACanChange = t->Param1Kind != 0; break;
      case 3: ACanChange = t->Param2Kind != 0; break;
      case 4: ACanChange = OffersLetterOption(*t); break;
      default: break;
    }
  };
  FListView->OnCopy = [this](wxObject*) { CopyRows(); };
  FListView->OnPaste = [this](wxObject*) { PasteRows(); };
  FListView->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent&) {
    if (auto menu = BuildPopupMenu()) {
      // The handler sits on the menu itself and does not skip the event, so the frame's own menu
      // handler does not run the command a second time. The menu is freed when PopupMenu has
      // returned.
      menu->Bind(wxEVT_MENU, [this](wxCommandEvent& e) { Command(e.GetId() - kMenuBase); });
      PopupMenu(menu.get());
    }
  });
  Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
    if (e.IsShown()) FSplitter->SetSplitterPosition(ScaleFrom96(375));
    e.Skip();
  });
  SetLanguage(0);
  CentreOnParent();
}

TSettingsContainerActionListEditorSpr::~TSettingsContainerActionListEditorSpr() {
  ForgetHiddenMenuItems(FFileMenu);
}

wxWindow* TSettingsContainerActionListEditorSpr::NamePanel() const { return FNamePanel; }

// Ends in a slash, so that taking it off the front of a path leaves a name relative to the list
// folder.
std::string TSettingsContainerActionListEditorSpr::FolderPath() const { return GetAppDir() + FFolder + "/"; }

// AType decides what ASource is: 1 starts a new list and does not use it, 2 is the default list
// with ASource as its text, and any other value means a list file with ASource as its path.
void TSettingsContainerActionListEditorSpr::LoadActionList(int32_t AEditorIndex, int32_t AControlIndex,
                                                           TActionListObject* AList, const std::string& AFolder,
                                                           const std::string& AExtension, int32_t AType,
                                                           const std::string& ASource, int32_t AGroup,
                                                           int32_t ADialogMode, int32_t ALanguage) {
  FEditorIndex = AEditorIndex;
  FControlIndex = AControlIndex;
  FList = AList;
  FGroup = AGroup;
  FFolder = AFolder;
  FExtension = AExtension;
  FActionListType = AType;
  FActionListFile.clear();
  FSubFolder.clear();
  // Set before the tab is switched: if the tab panel reports the change, SetDialogMode finds the
  // mode already reached and returns at once, without converting anything.
  FDialogMode = ADialogMode == 1 ? 1 : 0;
  FTabs->SetTabIndex(FDialogMode);
  SetLanguage(ALanguage);
  // Stays set until the list is in place, and FChanged is cleared after it, so that a list just
  // opened can be closed without a question.
  FLoadingText = true;
  if (AType == 1) {
    FNewList = true;
    FNameEdit->ChangeValue(WX(SprText(700)));
  } else if (AType == 2) {
    FNewList = false;
    FNameEdit->ChangeValue("default");
    ShowText(ASource);
    // The default list has no file and hence no name to edit.
    ShowIn(FNamePanel, false);
    SetMenuItemVisible(FFileMenu, FSaveAsNew, true);
  } else {
    FNewList = false;
    FActionListFile = ASource;
    const std::string folder = FolderPath();
    // For a file below the list folder this keeps the sub-folder: "sub/b.ext" gives an FSubFolder
    // of "sub/", and saving writes back there. For a file elsewhere only its name is left and
    // FSubFolder stays empty.
    const std::string relative = ASource.starts_with(folder) ? ASource.substr(folder.size()) : NameOfPath(ASource, "");
    const size_t slash = relative.rfind('/');
    if (slash != std::string::npos) FSubFolder = relative.substr(0, slash + 1);
    FNameEdit->ChangeValue(WX(NameOfPath(ASource, FExtension)));
    std::string text;
    // Both forms are emptied before the file is read, so a file that cannot be loaded leaves an
    // empty editor and not the rows of the list before.
    FMemo->ChangeValue(wxEmptyString);
    FListView->DeleteAllItems();
    if (LoadActionListFile(ASource, text)) ShowText(text);
  }
  FLoadingText = false;
  FChanged = false;
  UpdateCaption();
  // The type container goes first: it selects the first fitting type without reporting it, and the
  // configuration container is then given that index.
  FTypes->SetActionList(FList, FGroup);
  FConfig->SetActionList(FList, FGroup, FTypes->SelectedAction());
  Layout();
  Show();
}

void TSettingsContainerActionListEditorSpr::ShowText(const std::string& AText) {
  // The earlier value is put back and not simply false, because LoadActionList calls this in the
  // middle of its own loading. Only the form now in use is filled; SetDialogMode builds the other
  // one on a switch.
  const bool was = FLoadingText;
  FLoadingText = true;
  if (FDialogMode == 0)
    FillActionListView(*FListView, FList, AText, true);
  else
    FMemo->ChangeValue(WX(AText));
  FLoadingText = was;
  FChanged = false;
}

void TSettingsContainerActionListEditorSpr::UpdateCaption() {
  if (FNewList)
    SetTitle(WX(SprText(700)));
  else if (!FActionListFile.empty())
    SetTitle(WX(SprText(702) + ": " + NameOfPath(FActionListFile, FExtension)));
  else
    SetTitle(WX(SprText(698)));
}

// Switches between rows and text by converting the current form into the other, so edits made in
// one carry over. The first test also stops the call that may come back when the tab is set below.
void TSettingsContainerActionListEditorSpr::SetDialogMode(int32_t AMode) {
  if (AMode == FDialogMode || (AMode != 0 && AMode != 1)) return;
  // Converting the list is no edit, so the state from before is restored at the end: unsaved
  // changes stay marked and an unchanged list stays unchanged.
  const bool changed = FChanged;
  FLoadingText = true;
  if (AMode == 0) {
    FillActionListView(*FListView, FList, U(FMemo->GetValue()), true);
  } else {
    FMemo->ChangeValue(WX(ActionListViewToLines(*FListView, FList, false)));
    // Update writes to a row, and in text mode there are none.
    ShowIn(FUpdate, false);
  }
  FLoadingText = false;
  FDialogMode = AMode;
  if (FTabs->TabIndex() != AMode) FTabs->SetTabIndex(AMode);
  FChanged = changed;
  if (OnSettingsChange) OnSettingsChange(this, FControlIndex);
}

// Loads a clicked row into the fields on the left, where it can be changed and written back with
// Update.
void TSettingsContainerActionListEditorSpr::RowSelected(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= FListView->GetItemCount()) return;
  const TVirtualListViewItem& item = FListView->VirtualItems[static_cast<size_t>(AIndex)];
  // The ID is kept, not the index, as StoreActionInListView addresses the row to be replaced by
  // its ID.
  FEditedRow = item.ID;
  TStrArray cells = item.StrValues;
  // Works on a copy, filled up with empty cells, so a row with fewer than five can be read by
  // index.
  cells.resize(5);
  const int32_t type = FList ? FindActionTypeIndex(*FList, cells[0]) : -1;
  if (type < 0) return;
  // Does not report the selection. The handler for a new type would forget the edited row and hide
  // Update again.
  FTypes->SetSelectedAction(type);
  FConfig->SetAction(type, cells[1], cells[2], cells[3], cells[4]);
  ShowIn(FUpdate, true);
  FUpdate->GetParent()->Layout();
}

void TSettingsContainerActionListEditorSpr::CopyRows() {
  const std::string text = ActionListViewToLines(*FListView, FList, true);
  // With nothing to copy, the clipboard keeps what it holds.
  if (!TrimText(text).empty()) PutOnClipboard(text);
}

// FLoadingText holds back the reports of the single rows; the list is then marked as changed once,
// and only if the number of rows is different. A text that brings no rows leaves it unmarked.
void TSettingsContainerActionListEditorSpr::PasteRows() {
  const int32_t before = FListView->GetItemCount();
  const bool was = FLoadingText;
  FLoadingText = true;
  FillActionListView(*FListView, FList, ActionListClipboardText(), false);
  FLoadingText = was;
  if (FListView->GetItemCount() != before) SetChanged();
}

// Builds the menu for the present state of the rows and gives null when there is nothing to offer.
// The caller owns the menu.
std::unique_ptr<wxMenu> TSettingsContainerActionListEditorSpr::BuildPopupMenu() {
  if (FList == nullptr) return nullptr;
  const int32_t count = FListView->GetItemCount();
  const int32_t selected = FListView->GetSelectedItemCount();
  const bool clipboard = ActionListClipboardHasText();
  if (count == 0 && selected == 0 && !clipboard) return nullptr;
  auto menu = std::make_unique<wxMenu>();
  auto add = [&](int32_t ATag, const std::string& ACaption) { menu->Append(kMenuBase + ATag, WX(ACaption)); };
  // Dividers only between groups that have items.
  bool groupOpen = false;
  auto divide = [&] {
    if (groupOpen && menu->GetMenuItemCount() > 0) menu->AppendSeparator();
    groupOpen = false;
  };
  auto item = [&](bool AShow, int32_t ATag, const std::string& ACaption) {
    if (!AShow) return;
    add(ATag, ACaption);
    groupOpen = true;
  };
  item(selected > 0, kTagCopy, SprText(40));
  item(clipboard, kTagPaste, SprText(41));
  divide();
  item(HasSwappableRows(*FListView, *FList), kTagSwap, SprText(717));
  // Bit i of a mask stands for option i, and the tag is the base plus i: bit 2 of Addable gives
  // tag 72, which Command turns back into index 2.
  const TActionOptionMasks masks = GetOptionMasks(*FListView, *FList, true);
  for (int32_t i = 0; i < 5; ++i)
    item((masks.Addable & (1u << i)) != 0, kTagAddOption + i, ReplaceAll(SprText(718), "<X>", OptionItemText(i)));
  for (int32_t i = 0; i < 5; ++i)
    item((masks.Removable & (1u << i)) != 0, kTagRemoveOption + i,
         ReplaceAll(SprText(719), "<X>", OptionItemText(i)));
  divide();
  // The two commands make sense only for a part of the rows, say 3 of 10. With all rows selected
  // one would equal removing everything and the other would do nothing.
  const bool some = selected > 0 && selected < count;
  item(some, kTagRemoveSelected, SprText(55));
  item(some, kTagRemoveUnselected, SprText(58));
  item(count > 0, kTagRemoveAll, SprText(53));
  // A divider is added before it is known whether anything follows, so one may be left at the end,
  // for instance when Paste is the only item.
  if (menu->GetMenuItemCount() > 0 && menu->FindItemByPosition(menu->GetMenuItemCount() - 1)->IsSeparator())
    menu->Delete(menu->FindItemByPosition(menu->GetMenuItemCount() - 1));
  if (menu->GetMenuItemCount() == 0) return nullptr;
  return menu;
}

void TSettingsContainerActionListEditorSpr::Command(int32_t ATag) {
  switch (ATag) {
    case kTagSave: SaveActionList(); break;
    // Turns the default list into a new file list. The name is emptied and SaveActionList refuses
    // an empty one, so the user has to enter a name; FChanged is set so that closing offers to
    // save.
    case kTagSaveAsNew:
      ShowIn(FNamePanel, true);
      FNameEdit->ChangeValue(wxEmptyString);
      FActionListType = 3;
      FActionListFile.clear();
      FSubFolder.clear();
      FNewList = true;
      SetTitle(WX(SprText(700)));
      FChanged = true;
      SetMenuItemVisible(FFileMenu, FSaveAsNew, false);
      Layout();
      break;
    case kTagDiscard:
      // Cleared before Close, or Closing would ask whether to save what the user has just
      // discarded.
      FChanged = false;
      Close();
      break;
    case kTagClose: Close(); break;
    case kTagAdd:
    case kTagUpdate: {
      bool stored;
      // In text mode a new action is added as a line at the end of the memo. Otherwise it goes to
      // the rows, with -1 for a new one.
      if (ATag == kTagAdd && FDialogMode == 1)
        stored = AddActionLineToMemo(FMemo, FConfig);
      else
        stored = StoreActionInListView(FListView, FConfig, ATag == kTagAdd ? -1 : FEditedRow);
      if (stored) SetChanged();
      // TakeShortened is called before stored is tested, so that the mark of a failed attempt is
      // fetched as well and does not turn up with the next action.
      if (FConfig->TakeShortened() && stored) FShortened = true;
      break;
    }
    case kTagList: SetDialogMode(0); break;
    case kTagText: SetDialogMode(1); break;
    case kTagCopy: CopyRows(); break;
    case kTagPaste: PasteRows(); break;
    case kTagRemoveSelected: FListView->DeleteSelectedItems(); break;
    case kTagRemoveUnselected: FListView->DeleteUnselectedItems(); break;
    case kTagRemoveAll: FListView->DeleteAllItems(); break;
    case kTagSwap:
      // The call returns how many rows it changed, and a list in which nothing was swapped is not
      // marked. The option commands below follow the same rule.
      if (FList && SwapParameters(*FListView, *FList) > 0) SetChanged();
      break;
    default:
      // The distance from the base is the option's index: tag 73 means 73 - 70 = 3, the letter w.
      if (FList && ATag >= kTagAddOption && ATag < kTagAddOption + 5) {
        if (AddOption(*FListView, *FList, ATag - kTagAddOption) > 0) SetChanged();
      } else if (FList && ATag >= kTagRemoveOption && ATag < kTagRemoveOption + 5) {
        if (RemoveOption(*FListView, *FList, ATag - kTagRemoveOption) > 0) SetChanged();
      }
      break;
  }
}

// Writes a file list to disk or hands the default list to its callback, then tells the owner.
// False means that nothing was saved, because of a bad name, a cancelled question or a failed
// write; Closing then keeps the window open.
bool TSettingsContainerActionListEditorSpr::SaveActionList() {
  if (FOwner == nullptr) return false;
  std::string target, name;
  bool rename = false;
  if (FActionListType != 2) {
    name = U(FNameEdit->GetValue());
    if (name.empty()) {
      ActionListMessage(4, SprText(705), mbInformation);
      return false;
    }
    if (!IsValidFileName(name) || name == "." || name == "..") {
      ActionListMessage(4, SprText(152) + "\n" + GetInvalidFileNameCharsText(" "), mbInformation);
      return false;
    }
    // A list in a sub-folder stays there.
    target = FolderPath() + FSubFolder + name + "." + FExtension;
    // A changed name can mean two things, so the user decides: with list a open and b entered, Yes
    // renames and a is removed after b is written, the other answer leaves a and makes b an
    // additional list, and Cancel stops the save.
    if (!FActionListFile.empty() && target != FActionListFile) {
      const int32_t answer =
          AskQuestion3(SprText(2), SprText(706) + "\n\n" + SprText(707), SprText(561), SprText(701), SprText(199), false);
      if (answer == mrCancel) return false;
      rename = answer == mrYes;
    }
    std::error_code ec;
    // Asked only for a file other than the one being edited, as saving a list over itself is
    // expected. With the error code form a failed check throws nothing and counts as not existing.
    if (target != FActionListFile && std::filesystem::exists(target, ec)) {
      if (!AskQuestion(SprText(2), SprText(708) + "\n\n" + SprText(709), SprText(192), SprText(199), false))
        return false;
    }
  }
  // Only the form now in use is up to date, so the text is taken from there.
  const std::string text = FDialogMode == 0 ? ActionListViewToLines(*FListView, FList, false) : U(FMemo->GetValue());
  bool nameChange = false;
  std::string listName;
  if (FActionListType == 1 || FActionListType == 3) {
    if (!SaveTextFile(TextReadingBack(text), target, 65001, false, false)) {
      std::error_code ec;
      // Which explanation follows depends on whether there is a file at the target after the
      // failed write.
      const bool exists = std::filesystem::exists(target, ec);
      ActionListMessage(7, SprText(169) + "\n\n" + target + "\n\n" + SprText(exists ? 176 : 171), mbError);
      return false;
    }
    // List names are the paths below the list folder, extension included.
    const std::string folder = FolderPath();
    auto relative = [&](const std::string& APath) {
      return APath.starts_with(folder) ? APath.substr(folder.size()) : APath;
    };
    const std::string oldName = FActionListFile.empty() ? std::string() : relative(FActionListFile);
    listName = relative(target);
    // The old file is removed after the new one has been written, so a failed write cannot lose
    // the list. If the removal fails, the save still counts and the old file stays.
    if (rename && !FActionListFile.empty()) {
      std::error_code ec;
      std::filesystem::remove(FActionListFile, ec);
    }
    if (TIDComboBox* chooser = FOwner->ActionListChooser(FControlIndex)) {
      // The handler is taken out while items are deleted, added and selected, so that these steps
      // do not look like a choice made by the user.
      auto handler = std::move(chooser->OnSelectionChange);
      if (rename) chooser->DeleteItemById(oldName, 3);
      // A list saved under its own name keeps its item. A new list, a copy and a renamed one get
      // an item with the path below the list folder as its ID.
      if (rename || target != FActionListFile) {
        // Overwriting a listed file keeps its one item.
        chooser->DeleteItemById(listName, 3);
        chooser->AddItem(ActionListNameOfFile("", listName, FExtension), listName, 3);
        chooser->SortItems();
      }
      chooser->SetSelectedStrId(listName);
      chooser->OnSelectionChange = std::move(handler);
    }
    // Uses the name from before the save, which is empty for a new list, so that a first save
    // counts as a change of name.
    nameChange = oldName != listName;
    FActionListFile = target;
    // From here on the list is an ordinary file list, so the next save under the same name asks
    // nothing.
    FActionListType = 3;
  } else {
    if (OnDefaultActionListChange) OnDefaultActionListChange(this, FControlIndex, text);
    listName = "default";
  }
  // A parameter written in its nearest form: the settings save names the
  // default list; a list file is written now, so it is named now.
  if (std::exchange(FShortened, false)) {
    // A new list has become type 3 above, so this covers each list that was written to a file. The
    // mark is cleared while it is read, so one save tells the user once.
    if (FActionListType == 3)
      ActionListMessage(7, target + ": " + SprText(877), mbError);
    else if (FOwner)
      FOwner->ActionListParamsShortened(FControlIndex, true);
  }
  // Reached only after a successful save. The early returns leave FChanged set, so closing asks
  // again.
  FChanged = false;
  FNewList = false;
  UpdateCaption();
  FOwner->ShowSavedActionList(FControlIndex, FActionListType, listName);
  if (OnActionListChange) OnActionListChange(this, FControlIndex, nameChange);
  return true;
}

void TSettingsContainerActionListEditorSpr::Closing(wxCloseEvent& AEvent) {
  // When the close cannot be refused, no question is asked and the changes are dropped. Otherwise
  // answering Yes with a save that fails or is cancelled keeps the window open, while No closes it
  // without saving.
  if (FChanged && AEvent.CanVeto()) {
    const bool save = AskQuestion(SprText(2), SprText(FNewList ? 711 : 710), SprText(67), SprText(69), false);
    if (save && !SaveActionList()) {
      AEvent.Veto();
      return;
    }
  }
  // The owner is told first, while the window still exists. Destroy then frees the frame once its
  // pending events are done.
  if (OnUnregister) OnUnregister(this, FEditorIndex);
  Destroy();
}

// Also called from the constructor, before there is a list; the part that needs the action types
// is therefore skipped while FList is null.
void TSettingsContainerActionListEditorSpr::SetLanguage(int32_t ALanguage) {
  FLanguage = ALanguage;
  UpdateCaption();
  wxMenuBar* bar = GetMenuBar();
  bar->SetMenuLabel(0, WX(SprText(9)));
  bar->SetMenuLabel(1, WX(SprText(126)));
  auto label = [&](int32_t ATag, int32_t AText, const char* AKey) {
    // SetItemLabel replaces the whole label, and the part after the tab is the shortcut. Leaving
    // it out would switch the shortcut off.
    if (wxMenuItem* m = bar->FindItem(kMenuBase + ATag))
      m->SetItemLabel(WX(SprText(AText)) + (AKey ? wxString("\t") + AKey : wxString()));
  };
  label(kTagSave, 203, "Ctrl+S");
  // Labelled through its pointer, which works whether the item is hidden at the moment or not.
  FSaveAsNew->SetItemLabel(WX(SprText(701)));
  label(kTagClose, 224, nullptr);
  label(kTagList, 259, "Ctrl+Alt+L");
  label(kTagText, 569, "Ctrl+Alt+T");
  FNamePanel->SetCaption(SprText(704));
  FNewActionPanel->SetCaption(SprText(714));
  FAdd->SetLabel(WX(SprText(523)));
  FUpdate->SetLabel(WX(SprText(35)));
  FSave->SetLabel(WX(SprText(203)));
  FDiscard->SetLabel(WX(SprText(69)));
  FTabs->SetCaption(SprText(697));
  FTabs->GetTab(0)->SetCaption(SprText(259));
  FTabs->GetTab(1)->SetCaption(SprText(569));
  const char* suffixes[5] = {nullptr, nullptr, " 1", " 2", nullptr};
  const int32_t texts[5] = {695, 720, 716, 716, 26};
  for (int32_t c = 0; c < 5; ++c)
    FListView->SetColumnCaption(vlvColCustomStr, c, SprText(texts[c]) + (suffixes[c] ? suffixes[c] : ""));
  if (FList) {
    bool any = false;
    for (auto& item : FListView->VirtualItems) {
      const auto* t = TypeOf(FList, item.TypeID);
      if (t == nullptr || item.StrValues.size() < 2) continue;
      // These scopes are catalogue texts and not input, so the rows need them in the new language;
      // a scope the user entered stays. The cells are written directly, as this is no edit of the
      // list.
      if (t->ScopeKind == 0) item.StrValues[1] = ScopeAllText(*t), any = true;
      if (t->ScopeKind == 5) item.StrValues[1] = SprText(732), any = true;
    }
    if (any) FListView->RefreshItemCount();
    FTypes->SetLanguage(ALanguage);
    FConfig->SetLanguage(ALanguage);
  }
  // Keys for the new captions, then the rows measure the buttons again.
  SetMenuAccessKeys(bar);
  SetButtonAccessKeys(this);
  FitButtonsToCaptions({FAdd, FUpdate, FSave, FDiscard});
  // One button from each of the two button rows: laying out its parent places its neighbour too.
  for (wxButton* btn : {FAdd, FSave}) btn->GetParent()->Layout();
}

// ---- new-action dialog --------------------------------------------------------

TSettingsContainerActionListNewActionDialogSpr::TSettingsContainerActionListNewActionDialogSpr(wxWindow* AParent)
    : wxDialog(AParent, wxID_ANY, "New Action", wxDefaultPosition, ScaleFrom96(wxSize(450, 500)),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxSTAY_ON_TOP) {
  SetMinSize(ScaleFrom96(wxSize(450, -1)));
  wxBoxSizer* main = VBox(this);
  auto* typeRow = new wxPanel(this);
  wxBoxSizer* tr = VBox(typeRow);
  FTypeLabel = new wxStaticText(typeRow, wxID_ANY, "Type");
  AddSpaced(tr, FTypeLabel, 10, 10, 10, 3);
  // FConfig is made below; the handler runs only when the user picks a type, after the dialog is
  // complete.
  FTypes = new TSettingsContainerActionListDialogActionTypeContainer(
      typeRow, 10, 10, [this](wxObject*, int32_t AType) {
        FConfig->SetActionType(AType);
        Fit();  // the window follows the rows the type shows
        FitToWorkArea(*this);
      });
  tr->Add(FTypes, 0, wxEXPAND);
  main->Add(typeRow, 0, wxEXPAND);
  FConfig = new TSettingsContainerActionListDialogActionConfigContainer(this, 10, 10);
  main->Add(FConfig, 0, wxEXPAND);
  auto* buttons = new wxPanel(this);
  auto* br = new wxBoxSizer(wxHORIZONTAL);
  FAddButton = MakeButton(buttons, 20, "Add Action");
  FCancel = MakeButton(buttons, 13, "Cancel");
  br->AddStretchSpacer();
  br->Add(FAddButton, 0, wxTOP | wxBOTTOM, ScaleFrom96(7));
  br->AddSpacer(ScaleFrom96(5));
  br->Add(FCancel, 0, wxTOP | wxBOTTOM, ScaleFrom96(7));
  br->AddSpacer(ScaleFrom96(10));
  buttons->SetSizer(br);
  main->AddSpacer(ScaleFrom96(3));
  main->Add(buttons, 0, wxEXPAND);
  FAddButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Command(20); });
  FCancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Command(13); });
  Bind(wxEVT_CLOSE_WINDOW, &TSettingsContainerActionListNewActionDialogSpr::Closing, this);
  // With wxID_NONE wx does not turn the Escape key into a press of a cancel button, so the dialog
  // is closed by its button or its frame.
  SetEscapeId(wxID_NONE);
}

// Gives the dialog its list and shows it without blocking the rest of the program. The captions
// come first, because the button widths depend on them and the window is then fitted to both.
void TSettingsContainerActionListNewActionDialogSpr::Setup(int32_t ADialogIndex, int32_t AControlIndex,
                                                          TActionListObject* AList, int32_t AGroup,
                                                          int32_t ALanguage) {
  FDialogIndex = ADialogIndex;
  FControlIndex = AControlIndex;
  FList = AList;
  FGroup = AGroup;
  SetLanguage(ALanguage);
  FTypes->SetActionList(AList, AGroup);
  FConfig->SetActionList(AList, AGroup, FTypes->SelectedAction());
  FTypes->SetLanguage(ALanguage);
  Layout();
  Fit();
  FitToWorkArea(*this);
  // Centred after the last change of size, or the window would end up off the middle.
  CentreOnParent();
  Show();
}

void TSettingsContainerActionListNewActionDialogSpr::SetLanguage(int32_t ALanguage) {
  SetTitle(WX(SprText(714)));
  FTypeLabel->SetLabel(WX(SprText(695)));
  FAddButton->SetLabel(WX(SprText(713)));
  FCancel->SetLabel(WX(SprText(199)));
  FTypes->SetLanguage(ALanguage);
  FConfig->SetLanguage(ALanguage);
  SetButtonAccessKeys(this);  // before Setup fits the window to them
  FitButtonsToCaptions({FAddButton, FCancel});
  FAddButton->GetParent()->Layout();
}

// Tag 13 closes, 20 adds the action. The dialog stays open after adding, so several actions can be
// entered in a row.
void TSettingsContainerActionListNewActionDialogSpr::Command(int32_t ATag) {
  if (ATag == 13) {
    Close();
    return;
  }
  if (ATag != 20 || FOwner == nullptr) return;
  // Asked for at each press and not stored, since the owner may by then offer a different control
  // for the same list.
  wxWindow* target = FOwner->GetActionListEditorControl(FControlIndex);
  bool added = false;
  // The kind of control decides the form: a list view gets a row, a memo a text line. With no
  // control or any other kind nothing is added.
  if (auto* view = dynamic_cast<TVirtualListView*>(target))
    added = AddActionToListView(view, FConfig);
  else if (auto* memo = dynamic_cast<TAdvancedMemo*>(target))
    added = AddActionLineToMemo(memo, FConfig);
  // Fetched before added is tested, so that the mark of a failed attempt does not carry over to
  // the next action.
  if (FConfig->TakeShortened() && added) FOwner->ActionListParamsShortened(FControlIndex, false);
}

// Needs no question about saving: what was added already stands in the owner's control, and
// half-filled fields are given up.
void TSettingsContainerActionListNewActionDialogSpr::Closing(wxCloseEvent&) {
  if (OnUnregister) OnUnregister(this, FDialogIndex);
  Destroy();
}
