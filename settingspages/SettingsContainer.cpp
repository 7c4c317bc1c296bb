/*
 * Builds a scrolling page of tabs from the declarations held by the model part of the class, and
 * keeps windows and declared values in step. BuildControls runs once: it creates the tab windows,
 * has BuildControl handle the included declarations of each tab, and then lets UpdateControls show
 * the stored values. User input travels the other way, from a control's event through
 * ControlValueChanged to StoreControlValue, while FLoading shuts that path during UpdateControls.
 * FTabWindows and FDeclWindows are indexed by tab and declaration number, and the window accessors
 * return null for an index outside them.
 */
#include "settingspages/SettingsContainer.h"

#include <wx/checkbox.h>
#include <wx/dcscreen.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "controls/AdvancedLineBreakComboBox.h"
#include "controls/AdvancedMemo.h"
#include "controls/AlignmentComboBox.h"
#include "controls/CSVParamComboBox.h"
#include "controls/CheckBoxML.h"
#include "controls/CheckPanel.h"
#include "controls/CodePageComboBox.h"
#include "controls/CollapsiblePanel.h"
#include "controls/ColumnLabel.h"
#include "controls/ComboBoxHost.h"
#include "controls/DateTimeEdit.h"
#include "controls/EditWithButton.h"
#include "controls/ExpandablePanel.h"
#include "controls/FileFormatComboBox.h"
#include "controls/ImageCheckBox.h"
#include "controls/IDComboBox.h"
#include "controls/LineBreakComboBox.h"
#include "controls/LineEdit.h"
#include "controls/MirrorPanels.h"
#include "controls/MultiLabel.h"
#include "controls/NumberComboBox.h"
#include "controls/PaddingButton.h"
#include "controls/RadioButtonML.h"
#include "controls/RawPanel.h"
#include "controls/SizeTypeComboBox.h"
#include "controls/VirtualListBox.h"
#include "controls/VirtualListView.h"
#include "framework/HTMLPanel.h"
#include "framework/ScreenScale.h"

namespace {
wxString WX(const std::string& s) { return wxString::FromUTF8(s); }
std::string U(const wxString& s) { return s.utf8_string(); }
// Spaces at 96 dpi; each goes through ScaleFrom96 where it is used.
constexpr int32_t kRight = 8, kBottom = 3;
// Menu ids of the tab popup's two items (tags 1 and 2).
constexpr int kActivateAllId = wxID_HIGHEST + 1, kDeactivateAllId = wxID_HIGHEST + 2;
int32_t TopOf(bool ASpaceAbove) { return ScaleFrom96(ASpaceAbove ? 11 : 3); }
template <class T>
T* As(wxWindow* w) {
  // A null window gives null, so the results of GetControl can be passed in untested and a caller
  // checks one pointer for both a missing window and a wrong type.
  return dynamic_cast<T*>(w);
}
// The cast is not checked at run time: a parent that already has a sizer must have a wxBoxSizer.
wxBoxSizer* SizerOf(wxWindow* AParent) {
  if (!AParent->GetSizer()) AParent->SetSizer(new wxBoxSizer(wxVERTICAL));
  return static_cast<wxBoxSizer*>(AParent->GetSizer());
}
}  // namespace

TSettingsContainer::TSettingsContainer(wxWindow* AParent, wxWindowID AId)
    : wxPanel(AParent, AId, wxDefaultPosition, ScaleFrom96(wxSize(150, 300)), wxTAB_TRAVERSAL | wxNO_BORDER) {
  FScroll = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxNO_BORDER);
  // One scroll unit is one pixel vertically and horizontal scrolling is off, so the positions in
  // ForwardWheel are pixels.
  FScroll->SetScrollRate(0, 1);
  FScroll->SetSizer(new wxBoxSizer(wxVERTICAL));
  auto* box = new wxBoxSizer(wxVERTICAL);
  box->Add(FScroll, 1, wxEXPAND);
  SetSizer(box);
  FTabPopup = std::make_unique<wxMenu>();
  FTabPopup->Append(kActivateAllId, "Activate All");
  FTabPopup->Append(kDeactivateAllId, "Deactivate All");
  FTabPopup->Bind(wxEVT_MENU, [this](wxCommandEvent& e) { TabPopupClick(e.GetId() == kActivateAllId ? 1 : 2); });
}

// The menu is not owned by the page and may outlive it, so the handler bound to it has to be taken
// off here; a later click would otherwise call into a destroyed object.
TSettingsContainer::~TSettingsContainer() {
  SetMenuItem(nullptr);
  CloseDialogs();
}

// Looks the item up by id on each call instead of holding its pointer, so an item removed from the
// menu gives null rather than a stale address.
wxMenuItem* TSettingsContainer::MenuItem() const {
  return FMenuItemMenu ? FMenuItemMenu->FindItem(FMenuItemId) : nullptr;
}

// Unbinds the previous item first, with the same arguments as in Bind, since wxWidgets only
// removes a handler that matches them. An item that is in no menu yet counts as none. A checkable
// item starts checked when at least one tab is open.
void TSettingsContainer::SetMenuItem(wxMenuItem* AItem) {
  if (FMenuItemMenu) FMenuItemMenu->Unbind(wxEVT_MENU, &TSettingsContainer::MenuItemEvent, this, FMenuItemId);
  FMenuItemMenu = AItem ? AItem->GetMenu() : nullptr;
  FMenuItemId = AItem ? AItem->GetId() : 0;
  if (!FMenuItemMenu) return;
  FMenuItemMenu->Bind(wxEVT_MENU, &TSettingsContainer::MenuItemEvent, this, FMenuItemId);
  if (AItem->IsCheckable()) AItem->Check(CountOpenTabs() > 0);
}

void TSettingsContainer::MenuItemEvent(wxCommandEvent&) {
  // The toolkit flips a check item itself on a click; setting the mark again from the result of
  // ToggleAllTabs makes it follow the tabs.
  const bool checked = ToggleAllTabs();
  if (wxMenuItem* item = MenuItem(); item && item->IsCheckable()) item->Check(checked);
}

void TSettingsContainer::TabPopupClick(int32_t ATag) {
  if (ATag == 1 || ATag == 2) SetAllCheckTabsActive(ATag == 1);
}

wxWindow* TSettingsContainer::GetTabHeader(int32_t ATab) const {
  // The list is empty until BuildControls fills it, so the tab accessors give null before that
  // too.
  return ATab >= 0 && ATab < static_cast<int32_t>(FTabWindows.size()) ? FTabWindows[static_cast<size_t>(ATab)].Header
                                                                      : nullptr;
}

TImageCheckBox* TSettingsContainer::GetTabArrow(int32_t ATab) const {
  return ATab >= 0 && ATab < static_cast<int32_t>(FTabWindows.size()) ? FTabWindows[static_cast<size_t>(ATab)].Arrow
                                                                      : nullptr;
}

void TSettingsContainer::SetBiDiMode(TBiDiMode AValue, bool ANoRelayout) {
  FBiDiMode = AValue;
  // The headers, the declared fields and their rows are mirrored by the
  // toolkit, which keeps them so through every layout and resize of an
  // opened or closed tab.
  SetPanelsLayoutDirection(this, AValue == bdRightToLeft);
  // The markup texts read in the same direction.
  std::function<void(wxWindow*)> markup = [&](wxWindow* AParent) {
    // Walks the whole window tree, as the markup panels may sit at any depth; markup has to be a
    // std::function captured by reference for the lambda to call itself.
    for (wxWindow* c : AParent->GetChildren()) {
      if (auto* html = dynamic_cast<THTMLPanel*>(c)) html->SetRightToLeft(AValue == bdRightToLeft);
      markup(c);
    }
  };
  markup(this);
  if (!ANoRelayout) Layout();
}

// For the action-list windows, callbacks and owner are cleared before Destroy, because wxWidgets
// can put off deleting a destroyed top-level window until idle time; until then it could still
// call into the page. Emptying the lists leaves a second call nothing to do.
void TSettingsContainer::CloseDialogs() {
  for (wxWindow* d : FDialogs) d->Destroy();
  FDialogs.clear();
  // The action-list windows call back into the page: they go with it.
  for (auto& e : FEditors)
    if (e) {
      e->OnActionListChange = nullptr;
      e->OnSettingsChange = nullptr;
      e->OnDefaultActionListChange = nullptr;
      e->OnUnregister = nullptr;
      e->SetOwner(nullptr);
      e->Destroy();
    }
  for (auto& d : FNewActionDialogs)
    if (d) {
      d->OnUnregister = nullptr;
      d->SetOwner(nullptr);
      d->Destroy();
    }
  FEditors.clear();
  FNewActionDialogs.clear();
}

void TSettingsContainer::SetStrCaptionOptionButtons(const std::string& AValue) {
  if (AValue == FStrCaptionOptionButtons) return;
  FStrCaptionOptionButtons = AValue;
  for (auto& t : FTabWindows)
    if (t.Opener) {
      t.Opener->SetLabel(WX(AValue));
      t.Header->Layout();
      ReapplyMirrorOver(t.Header);
    }
}

// Null covers a bad index, a page not built yet and a declaration without a value window, such as
// one not included or a radio group of type 15.
wxWindow* TSettingsContainer::GetControl(int32_t AIndex) const {
  return AIndex >= 0 && AIndex < static_cast<int32_t>(FDeclWindows.size()) ? FDeclWindows[static_cast<size_t>(AIndex)].Field
                                                                           : nullptr;
}
wxWindow* TSettingsContainer::GetLabel(int32_t AIndex) const {
  return AIndex >= 0 && AIndex < static_cast<int32_t>(FDeclWindows.size()) ? FDeclWindows[static_cast<size_t>(AIndex)].Label
                                                                           : nullptr;
}
wxWindow* TSettingsContainer::GetTabWindow(int32_t ATab) const {
  return ATab >= 0 && ATab < static_cast<int32_t>(FTabWindows.size()) ? FTabWindows[static_cast<size_t>(ATab)].Panel
                                                                      : nullptr;
}

void TSettingsContainer::ForwardWheel(wxWindow* AWindow) {
  // Mouse wheel events do not travel to the parent: the page scrolls
  // wherever the pointer is.
  AWindow->Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& e) {
    int x = 0, y = 0;
    FScroll->GetViewStart(&x, &y);
    // A usual wheel notch of 120 moves the page 12 pixels, up for a positive rotation. At y = 5 a
    // notch up gives -7, which the lower bound turns into 0; without it a result of -1 would tell
    // Scroll to leave the position unchanged.
    FScroll->Scroll(x, std::max(0, y - e.GetWheelRotation() / 10));
  });
}

// Appends exactly three items to the parent's sizer: the space above, a row with the window
// between its side margins, and the space below, which is returned so that a caller can change it
// later. AddLabel and the button rows in BuildControl count on this order. ATop is used as given,
// in pixels; a negative ALeft stands for the common indent.
wxSizerItem* TSettingsContainer::Place(wxWindow* AParent, wxWindow* AWindow, int32_t ATop, int32_t ALeft) {
  wxBoxSizer* s = SizerOf(AParent);
  s->AddSpacer(ATop);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->AddSpacer(ALeft < 0 ? FIndent : ALeft);
  row->Add(AWindow, 1, wxEXPAND);
  row->AddSpacer(ScaleFrom96(kRight));
  s->Add(row, 0, wxEXPAND);
  return s->AddSpacer(ScaleFrom96(kBottom));
}

// Puts the label above a field that Place has already added, so it must run after the field is
// placed. AField is the window standing in the row, which for a memo is the panel around it. With
// the items [gap, field, bottom] the field row is at 1: the SpaceAbove gap goes in at 0 and the
// label row at 1, giving [SpaceAbove gap, label, gap, field, bottom]. A field not found in the
// sizer gets its label at the end.
void TSettingsContainer::AddLabel(int32_t AIndex, wxWindow* AParent, wxWindow* AField) {
  TSettingsContainerControl& d = Decl(AIndex);
  wxWindow* label;
  if (d.ControlType == sct::EditMultiLabel) {
    auto* ml = new TMultiLabel(AParent);
    ml->SetCaptionLeft(d.Caption);
    ml->SetWordWrapLeft(mwtDotsRightAndHideOthers);
    label = ml;
  } else {
    label = new wxStaticText(AParent, wxID_ANY, WX(d.Caption), wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
  }
  ForwardWheel(label);
  // The label stands directly above its field and takes the space above.
  wxBoxSizer* s = SizerOf(AParent);
  wxSizerItem* fieldItem = nullptr;
  size_t at = s->GetItemCount();
  for (size_t i = 0; i < s->GetItemCount(); ++i)
    if (auto* row = s->GetItem(i)->GetSizer(); row && row->GetItem(AField)) {
      fieldItem = s->GetItem(i);
      at = i;
    }
  if (fieldItem && at > 0) {
    s->Insert(at - 1, 0, TopOf(d.SpaceAbove));  // spacer before the label
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddSpacer(FIndent);
    row->Add(label, 1, wxEXPAND);
    row->AddSpacer(ScaleFrom96(kRight));
    s->Insert(at, row, 0, wxEXPAND);
  } else {
    Place(AParent, label, TopOf(d.SpaceAbove));
  }
  d.Label = label;
  FDeclWindows[static_cast<size_t>(AIndex)].Label = label;
}

void TSettingsContainer::FillItemList(int32_t AIndex) {
  const TSettingsContainerControl& d = Decl(AIndex);
  // An index outside the lists is allowed and leaves the control with no lines.
  const bool valid = d.ItemListIndex >= 0 && d.ItemListIndex < static_cast<int32_t>(FItemLists.size());
  if (auto* cb = As<TIDComboBox>(GetControl(AIndex))) {
    cb->BeginUpdate();
    cb->Clear();
    if (valid)
      for (const auto& item : FItemLists[static_cast<size_t>(d.ItemListIndex)]) {
        if (item.CaptionTextID >= 0)
          cb->AddItemWithTextId(item.CaptionTextID, item.StrId, item.IntId);
        else
          cb->AddItem(item.Caption, item.StrId, item.IntId);
      }
    // During BuildControls FBuilt is still false, so the first fill neither sorts nor calls the
    // hook. In later fills the hook takes the place of the sorting, which otherwise applies to
    // even Variant numbers.
    if (Built()) {
      if (ItemListHook)
        ItemListHook(AIndex);
      else if (d.Variant % 2 == 0)
        cb->SetSorted(true);
    }
    cb->EndUpdate();
  } else if (auto* ac = As<TComboBoxHost>(GetControl(AIndex))) {
    std::vector<std::string> lines;
    if (valid)
      for (const auto& item : FItemLists[static_cast<size_t>(d.ItemListIndex)]) lines.push_back(item.Caption);
    ac->SetLines(lines);
  }
}

// Creates the window for declaration j inside P, places it and records it in FDeclWindows and in
// the declaration. Field is the window that holds the value and is what GetControl returns; Outer
// is the one standing in the sizer, and the two differ where a panel or row surrounds the field.
// Events are bound to the number j, so the declarations must not be reordered once the page is
// built.
void TSettingsContainer::BuildControl(int32_t j, wxWindow* P) {
  TSettingsContainerControl& d = Decl(j);
  TDeclWindows& w = FDeclWindows[static_cast<size_t>(j)];
  const int32_t t = d.ControlType;
  const int32_t top = TopOf(d.SpaceAbove);
  auto hook = [this, j](auto*) { ControlValueChanged(j); };
  auto field = [&](wxWindow* f, int32_t ATop) {
    w.Field = f;
    w.Outer = f;
    d.Control = f;
    w.Bottom = Place(P, f, ATop);
  };
  switch (t) {
    case 0: case 1: {
      auto* l = new wxStaticText(P, wxID_ANY, WX(d.Caption));
      ForwardWheel(l);
      field(l, top);
      break;
    }
    case 2: {
      auto* l = new TColumnLabel(P);
      l->SetCaption(d.Caption);
      ForwardWheel(l);
      field(l, top);
      break;
    }
    case 3: {
      auto* h = new THTMLPanel(P);
      h->SetRightToLeft(FBiDiMode == bdRightToLeft);
      h->SetLinkColor(ColorLinks);
      h->SetAutoCreateLineBreaks(true);
      h->SetAutoCreateLinks(true);
      h->SetURLAppendix(URLAppendix);
      h->SetURLAppendixForURLPart(URLAppendixForURLPart);
      h->SetAutoSize(true);
      h->SetHTML(d.Caption);
      h->OnLinkClick = [this](wxObject*, int32_t id) {
        if (OnButtonClick) OnButtonClick(this, id);
      };
      ForwardWheel(h);
      field(h, top);
      break;
    }
    case 4: {
      auto* c = new TCheckPanel(P);
      c->SetMinSize(wxDefaultSize);  // sized by its header and open page
      c->SetOpen(false);
      c->SetCaption(d.Caption);
      c->OnChange = [this, j](wxObject*) { ControlValueChanged(j); };
      ForwardWheel(c);
      field(c, top);
      SizerOf(c->GetTab())->AddSpacer(ScaleFrom96(3));
      ForwardWheel(c->GetTab());
      break;
    }
    case 5: {
      auto* c = new TCollapsiblePanel(P);
      c->SetMinSize(wxDefaultSize);
      c->SetOpen(false);
      c->SetCaptionBold(false);
      c->SetCaption(d.Caption);
      ForwardWheel(c);
      field(c, top);
      SizerOf(c->GetTab())->AddSpacer(ScaleFrom96(3));
      ForwardWheel(c->GetTab());
      break;
    }
    case 6: case 7: case 9: {
      auto* e = new TLineEdit(P, wxID_ANY);
      e->Bind(wxEVT_TEXT, [this, j](wxCommandEvent&) { ControlValueChanged(j); });
      ForwardWheel(e);
      // A labelled field gets the small gap to its label; the SpaceAbove gap then goes above the
      // label through AddLabel.
      field(e, t == 6 ? top : ScaleFrom96(3));
      if (t != 6) AddLabel(j, P, e);
      break;
    }
    case 8: {
      auto* row = new TRawPanel(P);
      auto* e = new TLineEdit(row, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(ScaleFrom96(50), -1));
      auto* l = new wxStaticText(row, wxID_ANY, WX(d.Caption));
      auto* rs = new wxBoxSizer(wxHORIZONTAL);
      rs->Add(e, 0, wxRIGHT, ScaleFrom96(kRight));
      rs->Add(l, 1, wxALIGN_CENTER_VERTICAL);
      row->SetSizer(rs);
      e->Bind(wxEVT_TEXT, [this, j](wxCommandEvent&) { ControlValueChanged(j); });
      ForwardWheel(row);
      ForwardWheel(e);
      ForwardWheel(l);
      w.Bottom = Place(P, row, top);
      w.Outer = row;
      w.Field = e;
      w.Label = l;
      d.Control = e;
      d.Label = l;
      break;
    }
    case 10: {
      // A button joins the row only when the declaration just before it is a button too and the
      // row has the same parent. The first button after a change of panel therefore starts a row
      // of its own.
      const bool join = j > 0 && Decl(j - 1).ControlType == 10 && FButtonRow && FButtonRow->GetParent() == P;
      if (!join) {
        FButtonRow = new TRawPanel(P);
        FButtonRow->SetSizer(new wxBoxSizer(wxHORIZONTAL));
        w.Bottom = Place(P, FButtonRow, top);
        wxSizer* ps = SizerOf(P);
        FButtonRowTop = ps->GetItem(ps->GetItemCount() - 3);  // the spacer Place put above the row
        ForwardWheel(FButtonRow);
      } else if (FButtonRowTop) {
        FButtonRowTop->AssignSpacer(0, ScaleFrom96(4));  // a row of several buttons stands closer
      }
      auto* b = new TPaddingButton(FButtonRow, wxID_ANY, WX(d.Caption));
      b->SetAutoSize(true);
      if (join) FButtonRow->GetSizer()->AddSpacer(ScaleFrom96(4));
      FButtonRow->GetSizer()->Add(b, 0, wxBOTTOM, ScaleFrom96(2));
      b->Bind(wxEVT_BUTTON, [this, j](wxCommandEvent&) {
        if (OnButtonClick) OnButtonClick(this, j);
      });
      ForwardWheel(b);
      w.Field = b;
      w.Outer = FButtonRow;
      d.Control = b;
      break;
    }
    case 11: case 12: {
      // NumbersA[0] is the height at 96 dpi, 100 if absent. The minimum is half of it but at least
      // 35: a height of 100 may shrink to 50, one of 60 only to 35.
      const int32_t h = ScaleFrom96(d.NumbersA.empty() ? 100 : d.NumbersA[0]);
      auto* panel = new TExpandablePanel(P);
      panel->SetMinSize(wxSize(-1, std::max(ScaleFrom96(35), h / 2)));
      panel->SetSize(wxSize(-1, h));
      panel->SetInitialSize(wxSize(-1, h));
      panel->SetShowButtonPlus(true);
      panel->ResizeAreaBottom = ScaleFrom96(11);
      panel->OnButtonPlusClick = [this, j](wxObject*) { OpenMemoDialog(j); };
      auto* memo = new TAdvancedMemo(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                     wxTE_MULTILINE | wxHSCROLL);
      if (FontMemoMonospace && !FontMonospaceName.empty()) {
        wxFont f = memo->GetFont();
        f.SetFaceName(WX(FontMonospaceName));
        if (FontMonospaceSize > 0) f.SetPointSize(FontMonospaceSize);
        memo->SetFont(f);
      }
      auto* ps = new wxBoxSizer(wxVERTICAL);
      // The border keeps the panel's resize strip free of the memo. As that strip already
      // separates the memo from what follows, the spacer below the panel is set to 0.
      ps->Add(memo, 1, wxEXPAND | wxBOTTOM, panel->ResizeAreaBottom);
      panel->SetSizer(ps);
      memo->Bind(wxEVT_TEXT, [this, j](wxCommandEvent&) { ControlValueChanged(j); });
      w.Bottom = Place(P, panel, t == 11 ? top : ScaleFrom96(3));
      w.Bottom->AssignSpacer(0, 0);
      w.Outer = panel;
      w.Field = memo;
      d.Control = memo;
      if (t == 12) AddLabel(j, P, panel);
      break;
    }
    case 13: {
      auto* c = new TCheckBoxML(P, wxID_ANY, WX(d.Caption));
      c->Bind(wxEVT_CHECKBOX, [this, j](wxCommandEvent&) { ControlValueChanged(j); });
      ForwardWheel(c);
      field(c, top);
      break;
    }
    case 14: case 16: {
      // A new radio group starts at the first button of a run.
      const bool first = j == 0 || Decl(j - 1).ControlType != t || (t == 16 && Decl(j - 1).Link != d.Link);
      // For type 16 a change of Link also ends the run: links 5, 5, 7 make the third button open a
      // second group, so that checking it leaves the first two alone.
      auto* r = new TRadioButtonML(P, wxID_ANY, WX(d.Caption), wxDefaultPosition, wxDefaultSize,
                                   first ? wxRB_GROUP : 0);
      r->Bind(wxEVT_RADIOBUTTON, [this, j](wxCommandEvent&) { ControlValueChanged(j); });
      ForwardWheel(r);
      field(r, top);
      break;
    }
    case 15:
      // The group declaration has no value window, so Field stays null and UpdateControls sets the
      // value through the radio buttons listed in Members. Only a caption is built, if it has a
      // text id.
      if (d.CaptionTextID >= 0) {
        auto* l = new wxStaticText(P, wxID_ANY, WX(d.Caption));
        ForwardWheel(l);
        w.Bottom = Place(P, l, top);
        w.Outer = l;
        w.Label = l;
        d.Label = l;
      }
      break;
    case 17: case 18: {
      auto* c = new TIDComboBox(P);
      c->SetAllowEditing(d.AllowEditing);
      c->SetDropDownCount(26);
      field(c, t == 17 ? top : 3);
      // Filled before OnChange is set, so the filling cannot be taken for a choice made by the
      // user.
      FillItemList(j);
      c->OnChange = hook;
      if (t == 18) AddLabel(j, P, c);
      break;
    }
    case 19: {
      auto* c = new TComboBoxHost(P, wxID_ANY, false);
      c->SetDropDownCount(15);
      field(c, ScaleFrom96(3));
      FillItemList(j);
      c->OnChange = hook;
      AddLabel(j, P, c);
      break;
    }
    case 20: case 21: {
      auto* c = new TNumberComboBox(P);
      // One fill for the whole range: set one by one, a passing range
      // (the new maximum with the old step) may hold a hundred thousand lines.
      if (d.NumbersA.size() >= 3) c->SetRange(d.NumbersA[0], d.NumbersA[1], d.NumbersA[2]);
      c->SetAllowEditing(d.AllowEditing);
      field(c, ScaleFrom96(3));
      c->OnChange = hook;
      if (t == 21) AddLabel(j, P, c);
      break;
    }
    case 22: case 23: {
      auto* c = new TFileFormatComboBox(P);
      if (d.Variant >= 0 && d.Variant <= 6) c->SetProfileByNumber(d.Variant);
      field(c, ScaleFrom96(3));
      c->OnChange = hook;
      if (t == 23) AddLabel(j, P, c);
      break;
    }
    case 24: {
      auto* c = new TAlignmentComboBox(P);
      field(c, ScaleFrom96(3));
      c->OnChange = hook;
      AddLabel(j, P, c);
      break;
    }
    case 25: {
      auto* c = new TSizeTypeComboBox(P);
      field(c, ScaleFrom96(3));
      c->OnChange = hook;
      AddLabel(j, P, c);
      break;
    }
    case 26: {
      auto* c = new TCodePageComboBox(P);
      // Flags are positional, and a missing one counts as off, so a declaration may give a short
      // list.
      auto n = [&](size_t i) { return i < d.NumbersA.size() && d.NumbersA[i] == 1; };
      c->SetShowItems(n(0), n(1));
      c->SetCodePage(d.DefaultInt);
      field(c, ScaleFrom96(3));
      c->OnChange = hook;
      AddLabel(j, P, c);
      break;
    }
    case 27: {
      auto* c = new TLineBreakComboBox(P);
      auto n = [&](size_t i) { return i < d.NumbersA.size() && d.NumbersA[i] == 1; };
      c->SetShowItems(n(0), n(1), n(2), n(3));
      c->SetLineBreak(d.DefaultInt);
      field(c, ScaleFrom96(3));
      c->OnChange = hook;
      AddLabel(j, P, c);
      break;
    }
    case 28: {
      auto* c = new TAdvancedLineBreakComboBox(P);
      auto n = [&](size_t i) { return i < d.NumbersA.size() && d.NumbersA[i] == 1; };
      TAdvancedLineBreakSwitches s;
      // The position in NumbersA fixes the switch: index 0 is AutoDetect, index 5 Tab and index 11
      // NoChar. A switch added in the middle would shift the meaning of the later numbers in
      // existing declarations.
      s.AutoDetect = n(0), s.Keep = n(1), s.System = n(2), s.Standard = n(3), s.Extended = n(4), s.Tab = n(5);
      s.CustomStr = n(6), s.CustomStrs = n(7), s.CustomCP = n(8), s.CustomCPs = n(9), s.FixedLineLength = n(10);
      s.NoChar = n(11);
      c->SetSwitches(s);
      c->SetSelectedStrId(d.DefaultValue);
      field(c, ScaleFrom96(3));
      c->OnChange = [this, j](wxObject*) { ControlValueChanged(j); };
      AddLabel(j, P, c);
      break;
    }
    case 29: {
      auto* c = new TCSVParamComboBox(P);
      auto n = [&](size_t i) { return i < d.NumbersA.size() && d.NumbersA[i] == 1; };
      TCSVParamSwitches s;
      // These positions differ from those of the line-break box: index 5 is CustomStr here and Tab
      // there, so number lists cannot be shared between the two types.
      s.AutoDetect = n(0), s.Keep = n(1), s.FieldSeparatorSystem = n(2), s.FieldSeparators = n(3), s.Quotes = n(4);
      s.CustomStr = n(5), s.CustomStrs = n(6), s.CustomCP = n(7), s.CustomCPs = n(8), s.FixedLength = n(9);
      s.NoChar = n(10);
      c->SetSwitches(s);
      c->SetSelectedStrId(d.DefaultValue);
      field(c, ScaleFrom96(3));
      c->OnChange = [this, j](wxObject*) { ControlValueChanged(j); };
      AddLabel(j, P, c);
      break;
    }
    case 30: case 31: {
      auto* c = new TDateTimeEdit(P);
      ForwardWheel(c);
      field(c, t == 30 ? top : 3);
      c->OnChange = [this, j](wxObject*) { ControlValueChanged(j); };
      if (t == 31) AddLabel(j, P, c);
      break;
    }
    case 32: {
      auto* c = new TEditWithButton(P);
      ForwardWheel(c);
      field(c, ScaleFrom96(3));
      c->OnChange = [this, j](wxObject*) { ControlValueChanged(j); };
      AddLabel(j, P, c);
      break;
    }
    case 33: {
      auto* lv = new TVirtualListView(P);
      for (size_t k = 0; k < d.Members.size(); ++k)
        lv->AddColumn(vlvColCustomStr, static_cast<int32_t>(k), "Col", 100, static_cast<int32_t>(k), taLeftJustify,
                      vlvEditNone, vlvFormatDefault, {});
      lv->SetMinSize(wxSize(-1, ScaleFrom96(120)));
      field(lv, top);
      break;
    }
    case 35: {
      auto* row = new TRawPanel(P);
      auto* rs = new wxBoxSizer(wxHORIZONTAL);
      for (int32_t n = 1; n <= 4; ++n) {
        auto* b = new TPaddingButton(row, wxID_ANY, WX("Button" + std::to_string(n)));
        b->SetAutoSize(true);
        b->SetClientData(reinterpret_cast<void*>(static_cast<intptr_t>(n)));
        rs->Add(b, 0, wxRIGHT | wxBOTTOM, n == 4 ? 0 : ScaleFrom96(4));
        b->Bind(wxEVT_BUTTON, [this, j, n](wxCommandEvent&) { ListViewButtonClick(j, n); });
      }
      row->SetSizer(rs);
      w.Bottom = Place(P, row, 0);
      w.Outer = row;
      w.Field = row;
      d.Control = row;
      break;
    }
    case 36: case 37: {
      auto* lb = new TVirtualListBox(P);
      // The item's integer id is the declaration number m. GetItemIntIDs therefore returns the
      // order as declaration numbers, the form in which StoreListOrder receives it and NumbersA
      // holds it.
      for (int32_t m : d.NumbersA)
        if (ValidIndex(m)) lb->AddItem(Decl(m).Caption, m, std::string(), true, Decl(m).CaptionTextID);
      lb->SetMinSize(wxSize(-1, lb->PreferredClientHeight() + ScaleFrom96(4)));
      lb->OnRearrangingDone = [this, j](wxObject*) {
        if (auto* l = As<TVirtualListBox>(GetControl(j))) StoreListOrder(j, l->GetItemIntIDs());
      };
      field(lb, top);
      break;
    }
    case sct::ActionList:
      BuildActionList(j, P);
      break;
    default:  // 34 and 38 are not built
      break;
  }
}

void TSettingsContainer::ToggleTab(int32_t ATab) { SetTabOpen(ATab, !Tab(ATab).Open); }

// A second call returns at once. FDeclWindows gets its full size first, since BuildControl keeps a
// reference into it and writes by index. For each tab the whole declaration list is scanned, so
// fields appear in declaration order even if the declarations of several tabs are interleaved.
void TSettingsContainer::BuildControls() {
  if (FBuilt) return;
  FIndent = GetTextExtent("ww").x - 2;
  FDeclWindows.assign(static_cast<size_t>(ControlCount()), TDeclWindows{});
  wxBoxSizer* page = static_cast<wxBoxSizer*>(FScroll->GetSizer());
  wxSizerItem* lastBottom = nullptr;
  int32_t lastIndex = -1;
  bool hasCheckTabs = false;
  // Found out before any tab is built, because one check-box tab gives every header the popup
  // menu, the tabs before it included.
  for (int32_t i = 0; i < TabCount(); ++i) hasCheckTabs = hasCheckTabs || Tab(i).TabType == scTabTypeCheckBox;
  for (int32_t i = 0; i < TabCount(); ++i) {
    // Changes the gap below the previous tab's last field once the next tab begins, so the final
    // tab keeps the gap that Place or the memo case set.
    if (lastBottom) lastBottom->AssignSpacer(0, Decl(lastIndex).ControlType == 11 || Decl(lastIndex).ControlType == 12 ? 4 : 6);
    lastBottom = nullptr;
    const TSettingsContainerTabData& td = Tab(i);
    TTabWindows tw;
    tw.Panel = new wxPanel(FScroll);
    auto* ts = new wxBoxSizer(wxVERTICAL);
    tw.Header = new wxPanel(tw.Panel);
    auto* header = new wxBoxSizer(wxHORIZONTAL);
    if (td.TabType == scTabTypeCheckBox) {
      auto* cb = new wxCheckBox(tw.Header, wxID_ANY, WX(td.Caption));
      cb->SetValue(td.Active);
      // The tab's state and the counts are updated before OnTabActivationChange, so the callback
      // runs after the page has settled.
      cb->Bind(wxEVT_CHECKBOX, [this, i, cb](wxCommandEvent&) {
        SetTabActive(i, cb->GetValue());
        UpdateTabCounts();
        if (OnTabActivationChange) OnTabActivationChange(this, i, cb->GetValue());
      });
      tw.CaptionControl = cb;
    } else {
      auto* l = new wxStaticText(tw.Header, wxID_ANY, WX(td.Caption));
      if (td.TabType == scTabTypeHeader) l->SetFont(l->GetFont().Bold());
      tw.CaptionControl = l;
    }
    ForwardWheel(tw.CaptionControl);
    ForwardWheel(tw.Header);
    // The caption keeps its own width, so that a mirrored header shows it
    // at the far end rather than a wide box with the text at its near end.
    header->Add(tw.CaptionControl, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, ScaleFrom96(4));
    header->AddStretchSpacer();
    if (ShowOptionButtons) {
      tw.Opener = new TPaddingButton(tw.Header, wxID_ANY, WX(FStrCaptionOptionButtons));
      tw.Opener->SetAutoSize(true);
      tw.Opener->Bind(wxEVT_BUTTON, [this, i](wxCommandEvent&) { ToggleTab(i); });
      header->Add(tw.Opener, 0, wxALL, ScaleFrom96(2));
    } else if (OpenWithCheckBox) {
      auto* arrow = new TImageCheckBox(tw.Header);
      arrow->SetChecked(td.Open);
      arrow->OnChange = [this, i, arrow](wxObject*) {
        // SetTabOpen sets the arrow as well, which may report a change again; comparing with the
        // tab's state ends that circle, because the model is updated before the arrow.
        if (arrow->Checked() != Tab(i).Open) SetTabOpen(i, arrow->Checked());
      };
      header->Add(arrow, 0, wxALL | wxALIGN_CENTER_VERTICAL, ScaleFrom96(2));
      tw.Arrow = arrow;
    }
    tw.Header->SetSizer(header);
    if (hasCheckTabs)
      for (wxWindow* x : {static_cast<wxWindow*>(tw.Header), tw.CaptionControl})
        x->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent&) { PopupMenu(FTabPopup.get()); });
    ts->Add(tw.Header, 0, wxEXPAND | wxTOP, ScaleFrom96(4));
    tw.Content = new wxPanel(tw.Panel);
    tw.Content->SetBackgroundColour(ColorToWx(ColorTabContentBackground));
    tw.Content->SetSizer(new wxBoxSizer(wxVERTICAL));
    // Fields that take no wheel themselves (edits, check boxes) leave it to
    // the panel below them: there it scrolls the page as over any control.
    ForwardWheel(tw.Panel);
    ForwardWheel(tw.Content);
    ts->Add(tw.Content, 0, wxEXPAND);
    tw.Panel->SetSizer(ts);
    tw.Content->Show(td.Open);
    page->Add(tw.Panel, 0, wxEXPAND);
    FTabWindows.push_back(tw);

    wxWindow* parent = tw.Content;
    int32_t prevNesting = 0;
    for (int32_t j = 0; j < ControlCount(); ++j) {
      const TSettingsContainerControl& d = Decl(j);
      if (d.TabIndex != i || !d.Included) continue;
      // The parent changes only when the nesting does. Level 1 goes into the check panel and level
      // 2 into the collapsible panel declared directly before, which must have been built, as its
      // window is used untested. Levels 0, 1, 0, 1 for panel, field, panel, field put each field
      // into its own panel, since the return to 0 resets the parent to the tab.
      if (d.Nesting != prevNesting) {
        if (d.Nesting == 0)
          parent = tw.Content;
        else if (d.Nesting == 1 && j > 0 && Decl(j - 1).ControlType == sct::CheckPanel)
          parent = As<TCheckPanel>(GetControl(j - 1))->GetTab();
        else if (d.Nesting == 2 && j > 0 && Decl(j - 1).ControlType == sct::CollapsiblePanel)
          parent = As<TCollapsiblePanel>(GetControl(j - 1))->GetTab();
      }
      BuildControl(j, parent);
      // Buttons that joined a row and types without a window have no Bottom; the last spacer found
      // earlier then stays the one to adjust.
      if (FDeclWindows[static_cast<size_t>(j)].Bottom) {
        lastBottom = FDeclWindows[static_cast<size_t>(j)].Bottom;
        lastIndex = j;
      }
      prevNesting = d.Nesting;
    }
  }
  // Has to come before the calls below: UpdateControls does nothing while FBuilt is false.
  FBuilt = true;
  if (!ActionListWrappers.empty()) FillListControlsFromFiles();
  UpdateControls();
  // The page gets its size later: lay out again whenever it changes.
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    // Skip lets the panel's own sizer handling run. The scroll area is laid out through CallAfter,
    // once the current size event has been worked off and FScroll has its new size.
    e.Skip();
    CallAfter([this] {
      FScroll->Layout();
      FScroll->FitInside();
    });
  });
  // Mirroring reaches only windows that exist, so a direction chosen before the build is applied
  // now; the layout follows below and is left out of this call.
  if (FBiDiMode == bdRightToLeft) SetBiDiMode(FBiDiMode, true);
  Layout();
  FScroll->FitInside();
}

// Reads the value out of the control that changed and hands it to StoreControlValue as text,
// integer and date number. A type without a case, or a window of an unexpected class, passes
// kSettingsContainerNoValue with zeros. FLoading drops the events that UpdateControls causes,
// which would otherwise count as input.
void TSettingsContainer::ControlValueChanged(int32_t j) {
  if (FLoading || !ValidIndex(j)) return;
  const TSettingsContainerControl& d = Decl(j);
  wxWindow* c = GetControl(j);
  std::string v = kSettingsContainerNoValue;
  int32_t vi = 0;
  double vd = 0.0;
  // Surrounding blanks do not matter: " 12 " gives 12, while an empty text or "abc" gives the
  // declaration's default number.
  auto intOrDefault = [&](const std::string& s) {
    int32_t n = 0;
    const std::string t = TrimText(s);
    return !t.empty() && TryStrToInt(t, n) ? n : d.DefaultInt;
  };
  switch (d.ControlType) {
    case 4:
      if (auto* p = As<TCheckPanel>(c)) v = p->Checked() ? "1" : "0", vi = p->Checked() ? 1 : 0;
      break;
    case 13:
      if (auto* p = As<wxCheckBox>(c)) v = p->GetValue() ? "1" : "0", vi = p->GetValue() ? 1 : 0;
      break;
    case 14: case 16:
      if (auto* p = As<wxRadioButton>(c)) {
        if (!p->GetValue()) {
          Decl(j).Changed = true;  // only the newly checked button reports
          return;
        }
        v = "1", vi = 1;
      }
      break;
    case 6: case 7: case 8: case 9: case 11: case 12:
      if (auto* p = As<wxTextCtrl>(c)) v = U(p->GetValue()), vi = intOrDefault(v);
      break;
    case 17: case 18:
      if (auto* p = As<TIDComboBox>(c)) v = p->SelectedStrId(), vi = p->SelectedIntId();
      break;
    case 19:
      if (auto* p = As<TComboBoxHost>(c)) v = p->Text();
      break;
    case 20: case 21:
      if (auto* p = As<TNumberComboBox>(c)) v = p->ValueAsString(), vi = p->Value();
      break;
    case 22: case 23:
      if (auto* p = As<TFileFormatComboBox>(c)) v = p->Extension();
      break;
    case 24:
      if (auto* p = As<TAlignmentComboBox>(c)) v = p->AlignmentAsText(), vi = static_cast<int32_t>(p->Alignment());
      break;
    case 25:
      if (auto* p = As<TSizeTypeComboBox>(c)) v = p->SizeTypeAsString(), vi = static_cast<int32_t>(p->SizeType());
      break;
    case 26:
      if (auto* p = As<TCodePageComboBox>(c)) v = p->CodePageAsStrId(), vi = p->CodePage();
      break;
    case 27:
      if (auto* p = As<TLineBreakComboBox>(c)) v = p->LineBreakAsIsoString(), vi = p->LineBreak();
      break;
    case 28: case 29:
      if (auto* p = As<TIDComboBoxWithEdit>(c)) v = p->SelectedStrId();
      break;
    case 30: case 31:
      if (auto* p = As<TDateTimeEdit>(c)) v = p->DateTimeAsYYYYMMDDHHIISSStringWithoutSeparator(), vd = p->DateTime();
      break;
    case 32:
      if (auto* p = As<TEditWithButton>(c)) v = p->Value();
      break;
    case sct::ActionList:
      if (auto* p = As<TIDComboBox>(c)) {
        v = p->SelectedStrId(), vi = p->SelectedIntId();
        // A list that could not be left keeps its place in the chooser.
        if (!LoadActionListSource(j, vi, v)) v = p->SelectedStrId(), vi = p->SelectedIntId();
      }
      break;
    default: break;
  }
  StoreControlValue(j, v, vi, vd);
}

// Shows the declared values in the windows, the reverse of ControlValueChanged. Setting a control
// may raise its change event, so FLoading is on throughout; leaving the loop early would keep it
// on and the page would ignore later input.
void TSettingsContainer::UpdateControls() {
  if (!FBuilt) return;
  FLoading = true;
  for (int32_t j = 0; j < ControlCount(); ++j) {
    TSettingsContainerControl& d = Decl(j);
    if (!d.Included) continue;
    wxWindow* c = GetControl(j);
    switch (d.ControlType) {
      case 6: case 7: case 8: case 9: case 11: case 12:
        // ChangeValue sends no text event, unlike SetValue.
        if (auto* p = As<wxTextCtrl>(c)) p->ChangeValue(WX(d.Value));
        break;
      case 19:
        if (auto* p = As<TComboBoxHost>(c)) p->SetText(d.Value);
        break;
      case 4:
        if (auto* p = As<TCheckPanel>(c)) p->SetChecked(d.ValueInt == 1);
        break;
      case 13:
        if (auto* p = As<wxCheckBox>(c)) p->SetValue(d.ValueInt == 1);
        break;
      case 14:
        if (auto* p = As<wxRadioButton>(c)) p->SetValue(d.ValueInt == 1);
        break;
      case 15:
        // The group's number is matched against OptionInt of its members and the first match is
        // checked, which unchecks the others of its group. Without a match the buttons stay as
        // they are.
        for (int32_t m : d.Members)
          if (ValidIndex(m) && Decl(m).OptionInt == d.ValueInt) {
            if (auto* r = As<wxRadioButton>(GetControl(m))) r->SetValue(true);
            break;
          }
        break;
      case 17: case 18:
        if (auto* p = As<TIDComboBox>(c)) {
          // The text decides the selection and the integer is taken from the chosen line, so the
          // two agree.
          p->SetSelectedStrId(d.Value);
          d.ValueInt = p->SelectedIntId();
        }
        break;
      case 20: case 21:
        if (auto* p = As<TNumberComboBox>(c)) p->SetValue(d.ValueInt);
        break;
      case 22: case 23:
        if (auto* p = As<TFileFormatComboBox>(c)) p->SetExtension(d.Value);
        break;
      case 24:
        if (auto* p = As<TAlignmentComboBox>(c)) p->SetAlignmentAsText(d.Value);
        break;
      case 25:
        if (auto* p = As<TSizeTypeComboBox>(c)) p->SetSizeTypeAsString(d.Value);
        break;
      case 26:
        if (auto* p = As<TCodePageComboBox>(c)) p->SetCodePage(d.ValueInt);
        break;
      case 27:
        if (auto* p = As<TLineBreakComboBox>(c)) p->SetLineBreak(d.ValueInt);
        break;
      case 28: case 29:
        if (auto* p = As<TIDComboBoxWithEdit>(c)) p->SetSelectedStrId(d.Value);
        break;
      case 30: case 31:
        if (auto* p = As<TDateTimeEdit>(c)) p->SetDateTimeAsYYYYMMDDHHIISSStringWithoutSeparator(d.Value);
        break;
      case 32:
        if (auto* p = As<TEditWithButton>(c)) p->SetValue(d.Value);
        break;
      case 36: case 37:
        if (auto* p = As<TVirtualListBox>(c)) {
          TIntArray order = d.NumbersA;
          // A refused order leaves the list as it was: the numbers follow the list.
          if (!p->SetItemOrder(order)) d.NumbersA = p->GetItemIntIDs();
        }
        break;
      case sct::ActionList:
        if (auto* p = As<TIDComboBox>(c)) {
          p->SetSelectedStrId(d.Value);
          // A list that is gone shows the default list.
          if (p->SelectedStrId() != d.Value) p->SetSelectedStrId("default");
          d.ValueInt = p->SelectedIntId();
          LoadActionListSource(j, d.ValueInt, p->SelectedStrId());
          // A height read from the settings is applied once.
          const size_t link = static_cast<size_t>(d.Link);
          // A negative Link becomes a very large size_t, so the size test rejects it as well.
          if (link < FActionListWindows.size() && FActionListWindows[link].Panel)
            if (const int32_t height = TakeStoredActionListHeight(j); height > 0) {
              wxWindow* panel = FActionListWindows[link].Panel;
              panel->SetMinSize(wxSize(-1, height));
              panel->SetSize(-1, height);
              FScroll->Layout();
            }
        }
        break;
      default: break;
    }
  }
  FLoading = false;
  UpdateTabCounts();
}

// Updates the model first, so it also works before the page is built, when there are no tab
// windows. Afterwards the content is laid out from the inside out, and FitInside recomputes the
// scroll range from the new total height.
void TSettingsContainer::SetTabOpen(int32_t ATab, bool AOpen) {
  TSettingsContainerModel::SetTabOpen(ATab, AOpen);
  if (ATab < static_cast<int32_t>(FTabWindows.size())) {
    TTabWindows& t = FTabWindows[static_cast<size_t>(ATab)];
    if (t.Arrow) t.Arrow->SetChecked(AOpen);
    t.Content->Show(AOpen);
    if (AOpen) t.Content->Layout();
    t.Panel->Layout();
    FScroll->FitInside();
    FScroll->Layout();
  }
  if (wxMenuItem* item = MenuItem(); item && item->IsCheckable()) item->Check(CountOpenTabs() > 0);
}

// wxCheckBox::SetValue raises no event, so OnTabActivationChange is reported for the user's own
// click and not for a call from code.
void TSettingsContainer::SetTabActive(int32_t ATab, bool AActive) {
  TSettingsContainerModel::SetTabActive(ATab, AActive);
  if (ATab < static_cast<int32_t>(FTabWindows.size()))
    if (auto* cb = As<wxCheckBox>(FTabWindows[static_cast<size_t>(ATab)].CaptionControl)) cb->SetValue(AActive);
}

void TSettingsContainer::SetTabCaption(int32_t ATab, const std::string& ACaption) {
  TSettingsContainerModel::SetTabCaption(ATab, ACaption);
  if (ATab < static_cast<int32_t>(FTabWindows.size()))
  {
    TTabWindows& t = FTabWindows[static_cast<size_t>(ATab)];
    t.CaptionControl->SetLabel(WX(ACaption));
    t.Header->Layout();
    ReapplyMirrorOver(t.Header);
  }
}

// Only a memo field is refreshed; for another type just the stored text changes. SetValue raises a
// text event and so leads through ControlValueChanged, which ChangeValue would not.
void TSettingsContainer::MemoDialogChange(int32_t AIndex, const std::string& AText) {
  if (!ValidIndex(AIndex)) return;
  Decl(AIndex).Value = AText;
  if (auto* m = As<TAdvancedMemo>(GetControl(AIndex))) m->SetValue(WX(AText));  // reports through its change
}

// Composes the dialog's title from the tab's and the field's texts. A field captioned "Header" on
// a tab "Output" gives "Output - Header"; one without a text id borrows the caption of a check
// panel declared directly before it at nesting 1, or else shows the tab's alone. Without a
// TextProvider the declaration's Caption is used.
void TSettingsContainer::OpenMemoDialog(int32_t j) {
  if (!ValidIndex(j) || !MemoDialogOpener) return;
  const TSettingsContainerControl& d = Decl(j);
  std::string title;
  if (TextProvider) {
    if (d.CaptionTextID >= 0)
      title = TextProvider(d.CaptionTextID);
    else if (d.Nesting == 1 && j > 0 && Decl(j - 1).ControlType == sct::CheckPanel && Decl(j - 1).CaptionTextID >= 0)
      title = TextProvider(Decl(j - 1).CaptionTextID);
    if (d.TabIndex >= 0 && d.TabIndex < TabCount()) {
      const std::string tab = TextProvider(Tab(d.TabIndex).CaptionTextID);
      title = title.empty() ? tab : tab + " - " + title;
    }
  } else {
    title = d.Caption;
  }
  std::string font;
  int32_t size = 0;
  if (auto* m = As<TAdvancedMemo>(GetControl(j))) {
    // The memo's present face and size are passed along, which include the monospace font set in
    // BuildControl; without a memo they stay empty and 0.
    font = U(m->GetFont().GetFaceName());
    size = m->GetFont().GetPointSize();
  }
  MemoDialogOpener(j, title, d.Value, font, size);
}
