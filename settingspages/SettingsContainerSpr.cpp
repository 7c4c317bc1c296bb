/*
 * Fills a settings page with texts from a numbered catalogue and fills it again when the language
 * changes. The constructor gives the base class functions for text lookup, combo items and memo
 * dialogs, and BuildControls attaches caption functions and a folder chooser to the controls the
 * base has made. SetLanguage does the main work: before the controls exist it updates declarations
 * alone, afterwards it walks controls, action lists, open editors and dialogs. A control is
 * addressed by one index, shared by Decl, GetControl and GetLabel.
 */
#include "settingspages/SettingsContainerSpr.h"

#include <wx/dirdlg.h>
#include <wx/menu.h>
#include <wx/stattext.h>

#include "controls/AdvancedLineBreakComboBox.h"
#include "controls/AdvancedMemo.h"
#include "controls/AlignmentComboBox.h"
#include "controls/CSVParamComboBox.h"
#include "controls/CaptionProviders.h"
#include "controls/CheckPanel.h"
#include "controls/CodePageComboBox.h"
#include "controls/CollapsiblePanel.h"
#include "controls/ColumnLabel.h"
#include "controls/EditWithButton.h"
#include "controls/ExpandablePanel.h"
#include "controls/FileFormatComboBox.h"
#include "controls/IDComboBox.h"
#include "controls/LineBreakComboBox.h"
#include "controls/MultiLabel.h"
#include "controls/PaddingButton.h"
#include "controls/SizeTypeComboBox.h"
#include "controls/VirtualListBox.h"
#include "controls/VirtualListView.h"
#include "framework/HTMLPanel.h"
#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"
#include "settingspages/SettingsContainerDialogs.h"

namespace {
// Invalid UTF-8 gives an empty wxString, so a badly encoded text shows as nothing rather than as
// wrong characters.
wxString WX(const std::string& s) { return wxString::FromUTF8(s); }
// The catalogue is bounds-checked; an empty catalogue means no language yet.
bool CatalogueLoaded() { return !SprText(0).empty() || !SprText(26).empty(); }
// wxWidgets labels take a single & as the mark of a shortcut letter and && as a plain ampersand:
// "Cut & Paste" has to be passed as "Cut && Paste" to show as written.
std::string DoubleAmp(const std::string& s) { return ReplaceAll(s, "&", "&&"); }
template <class T>
T* As(wxWindow* w) {
  // Gives null both for a null window and for a window of another class, which is why callers test
  // the result before using it.
  return dynamic_cast<T*>(w);
}
}  // namespace

TSettingsContainerSpr::TSettingsContainerSpr(wxWindow* AParent, wxWindowID AId) : TSettingsContainer(AParent, AId) {
  TextProvider = [](int32_t AId) { return SprText(AId); };
  ItemListHook = [this](int32_t j) { TranslateComboItems(j); };
  MemoDialogOpener = [this](int32_t j, const std::string& title, const std::string& text, const std::string& font,
                            int32_t size) {
    // The dialog reports its text with the index it was opened for, and MemoDialogChange takes it
    // from there. The pointer is kept in FDialogs until the dialog is destroyed.
    auto* d = ShowSettingsContainerMemoDialog(this, j, title, text, font, size,
                                              [this](wxObject*, int32_t i, const std::string& t) {
                                                MemoDialogChange(i, t);
                                              });
    FDialogs.push_back(d);
    d->Bind(wxEVT_DESTROY, [this, d](wxWindowDestroyEvent& e) {
      // Destroy events of child windows also travel up to this handler, so the sender is compared
      // with the dialog itself. Without the test, the first destroyed child would drop a dialog
      // from the list that still exists.
      if (e.GetEventObject() == d) FDialogs.erase(std::remove(FDialogs.begin(), FDialogs.end(), d), FDialogs.end());
      e.Skip();
    });
  };
}

TSettingsContainerSpr::~TSettingsContainerSpr() = default;

// Falls back to the fixed Caption when no ID is set or when the catalogue has no text for it, as
// before a language is loaded.
std::string TSettingsContainerSpr::PageCaption() const {
  return CaptionTextID >= 0 && !SprText(CaptionTextID).empty() ? SprText(CaptionTextID) : Caption;
}

void TSettingsContainerSpr::BuildControls() {
  // The base has to run first, because GetControl below needs the windows it makes.
  TSettingsContainer::BuildControls();
  for (int32_t j = 0; j < ControlCount(); ++j) {
    wxWindow* c = GetControl(j);
    switch (Decl(j).ControlType) {
      case 26:
        if (auto* p = As<TCodePageComboBox>(c)) p->CaptionFunc = CodePageCaption;
        break;
      case 27:
        if (auto* p = As<TLineBreakComboBox>(c)) p->CaptionFunc = LineBreakCaption;
        break;
      case 28:
        if (auto* p = As<TAdvancedLineBreakComboBox>(c)) p->CaptionFunc = LineBreakCaption;
        break;
      case 29:
        if (auto* p = As<TCSVParamComboBox>(c)) p->CaptionProvider = CSVParamCaption;
        break;
      case 32:
        // The button captures the index by value, so the chooser looks up the declaration at the
        // time of the click.
        if (auto* p = As<TEditWithButton>(c)) p->OnButtonClick = [this, j](wxObject*) { ChooseFolder(j); };
        break;
      default: break;
    }
  }
}

// Opens the dialog at the folder now stored in the declaration. Cancelling leaves declaration and
// edit field as they were; otherwise both get the same path.
void TSettingsContainerSpr::ChooseFolder(int32_t j) {
  wxDirDialog dlg(this, wxDirSelectorPromptStr, WX(Decl(j).Value));
  if (dlg.ShowModal() != wxID_OK) return;
  const std::string dir = dlg.GetPath().utf8_string();
  Decl(j).Value = dir;
  if (auto* p = As<TEditWithButton>(GetControl(j))) p->SetValue(dir);
}

// Items with a negative text ID keep the caption they have. A control that is not a TIDComboBox is
// left alone.
void TSettingsContainerSpr::TranslateComboItems(int32_t j) {
  auto* cb = As<TIDComboBox>(GetControl(j));
  if (!cb) return;
  for (int32_t i = 0; i < cb->Count(); ++i) {
    const int32_t id = cb->GetItemTextId(i);
    if (id >= 0) cb->SetItemCaption(i, SprText(id));
  }
  // Even variants are sorted, odd ones keep the declared order: 0 and 2 sort, 1 does not. This
  // comes after the loop so that the order rests on the new captions.
  if (Decl(j).Variant % 2 == 0) cb->SetSorted(true);
}

// Records the language and sets the direction first, as neither needs the catalogue. The captions
// follow, in an order that lets it be called both before and after BuildControls.
void TSettingsContainerSpr::SetLanguage(int32_t ALanguage) {
  FLanguage = ALanguage;
  // The page follows the direction of its language, as its window does.
  SetBiDiMode(IsRightToLeftLanguage(ALanguage) ? bdRightToLeft : bdLeftToRight, true);
  // Stops before the captions are touched; going on would replace them with empty texts.
  if (!CatalogueLoaded()) return;
  SetStrCaptionOptionButtons(SprText(26));
  TabPopupMenu()->SetLabel(TabPopupMenu()->FindItemByPosition(0)->GetId(), WX(SprText(51)));
  TabPopupMenu()->SetLabel(TabPopupMenu()->FindItemByPosition(1)->GetId(), WX(SprText(52)));
  for (int32_t i = 0; i < TabCount(); ++i)
    if (Tab(i).CaptionTextID != -1) SetTabCaption(i, SprText(Tab(i).CaptionTextID));
  // Without windows there is just the declaration to update: text kinds the user has not changed
  // take the default text of the new language, so BuildControls starts from it.
  if (!Built()) {
    for (auto& d : FControls)
      if (((d.ControlType >= 6 && d.ControlType <= 9) || d.ControlType == 11 || d.ControlType == 12) &&
          d.DefaultTextID >= 0 && !d.Changed)
        d.DefaultValue = d.Value = SprText(d.DefaultTextID);
    return;
  }
  // Stays set during the writes to controls, editors and dialogs below. A new early return before
  // the end would leave it set.
  FLoading = true;
  for (int32_t j = 0; j < ControlCount(); ++j) {
    TSettingsContainerControl& d = Decl(j);
    if (!d.Included) continue;
    wxWindow* c = GetControl(j);
    auto* label = As<wxStaticText>(GetLabel(j));
    const bool hasC = d.CaptionTextID >= 0;
    const std::string C = hasC ? SprText(d.CaptionTextID) : std::string();
    // Does nothing without a caption ID. Otherwise callers passing C + ":" would put a lone colon
    // on the label.
    auto setLabel = [&](const std::string& s) {
      if (hasC && label) label->SetLabel(WX(s));
    };
    const int32_t t = d.ControlType;
    // Lists, button rows and list boxes take their captions from elsewhere,
    // so they are captioned whatever their own IDs are.
    const bool listKind = t == 33 || t == 35 || t == 36 || t == 37;
    // A control with just a default text goes on, because that text is replaced after the switch.
    if (!listKind && d.CaptionTextID == -1 && d.DefaultTextID == -1) continue;
    switch (t) {
      case 0: case 1:
        if (hasC) if (auto* p = As<wxStaticText>(c)) p->SetLabel(WX(C));
        break;
      case 2:
        if (hasC) if (auto* p = As<TColumnLabel>(c)) p->SetCaption(C);
        break;
      case 3:
        if (auto* p = As<THTMLPanel>(c); p && hasC) {
          p->SetURLAppendix(URLAppendix);
          p->SetURLAppendixForURLPart(URLAppendixForURLPart);
          p->SetHTML(C);
        }
        break;
      case 4:
        if (hasC) if (auto* p = As<TCheckPanel>(c)) p->SetCaption(DoubleAmp(C));
        break;
      case 5:
        if (hasC) if (auto* p = As<TCollapsiblePanel>(c)) p->SetCaption(DoubleAmp(C));
        break;
      case 7: case 15: case 18: case 19: case 21: case 31: case 32: setLabel(C + ":"); break;
      case 8: setLabel(C); break;
      case 9:
        // This kind has a label with two captions, whose text IDs are the first two entries of
        // NumbersA. With fewer entries the label stays as it is.
        if (auto* ml = As<TMultiLabel>(GetLabel(j)); ml && d.NumbersA.size() >= 2) {
          ml->SetCaptionLeft(SprText(d.NumbersA[0]) + ":");
          ml->SetCaptionCenter("");
          ml->SetCaptionRight(SprText(d.NumbersA[1]));
        }
        break;
      case 12:
        setLabel(C + ":");
        if (c && c->GetParent())
          if (auto* panel = As<TExpandablePanel>(c->GetParent())) panel->HintButtonPlus = SprText(100);
        break;
      case 10:
        // Variant 1 adds dots, the usual sign that a button opens a dialog.
        if (hasC) c->SetLabel(WX(d.Variant == 1 ? C + "..." : C));
        break;
      case 13: case 14: case 16:
        if (hasC) c->SetLabel(WX(DoubleAmp(C)));
        break;
      case 23:
        setLabel(C + ":");
        if (auto* p = As<TFileFormatComboBox>(c)) p->SetLanguage(ALanguage);
        break;
      case 24:
        setLabel(C + ":");
        if (auto* p = As<TAlignmentComboBox>(c)) p->SetCaptions(SprText(617), SprText(618), SprText(626));
        break;
      case 25:
        setLabel(C + ":");
        if (auto* p = As<TSizeTypeComboBox>(c)) p->SetStrBestUnit(SprText(369));
        break;
      case 26:
        setLabel(C + ":");
        // BuildControls gave this box a caption function, so it is told to refill instead of being
        // captioned item by item here.
        if (auto* p = As<TCodePageComboBox>(c)) p->RefillItems();
        break;
      case 27:
        setLabel(C + ":");
        if (auto* p = As<TLineBreakComboBox>(c)) p->RefillItems();
        break;
      case 28:
        setLabel(C + ":");
        if (auto* p = As<TAdvancedLineBreakComboBox>(c)) p->RefillItems();
        break;
      case 29:
        setLabel(C + ":");
        if (auto* p = As<TCSVParamComboBox>(c)) p->RefreshItems();
        break;
      case 33:
        if (auto* lv = As<TVirtualListView>(c)) {
          // Members holds the indexes of other declarations, one for each column: with {4, 7},
          // column 0 takes the caption of control 4 and column 1 that of control 7. An invalid
          // index leaves its column unchanged.
          for (size_t k = 0; k < d.Members.size(); ++k)
            if (ValidIndex(d.Members[k]))
              lv->SetColumnCaption(vlvColCustomStr, static_cast<int32_t>(k), SprText(Decl(d.Members[k]).CaptionTextID));
          lv->Refresh();
        }
        break;
      case 35:
        if (c) {
          const std::string caps[] = {SprText(523) + "...", SprText(30) + "...", SprText(55), SprText(53)};
          int n = 0;
          // Captions go to the buttons by child order, so changing the order in which they are
          // created means changing caps too. Children after the fourth keep their labels.
          for (wxWindow* b : c->GetChildren())
            if (n < 4) b->SetLabel(WX(caps[n++]));
          c->Layout();
        }
        break;
      case 36: case 37:
        if (auto* lb = As<TVirtualListBox>(c)) {
          for (int32_t i = 0; i < lb->Count(); ++i)
            if (lb->Item(i).TextId >= 0) lb->SetItemCaption(i, SprText(lb->Item(i).TextId));
          lb->Refresh();
        }
        break;
      default: break;
    }
    // Unchanged default texts follow the language.
    if ((t >= 6 && t <= 9) || t == 11 || t == 12)
      if (d.DefaultTextID >= 0 && !d.Changed) {
        d.DefaultValue = SprText(d.DefaultTextID);
        d.Value = d.DefaultValue;
        // ChangeValue, unlike SetValue, sends no text event, so the translation does not look like
        // typing by the user.
        if (auto* e = As<wxTextCtrl>(c)) e->ChangeValue(WX(d.Value));
      }
    if (t == 17 || t == 18)
      if (auto* cb = As<TIDComboBox>(c)) {
        cb->BeginUpdate();
        TranslateComboItems(j);
        cb->EndUpdate();
      }
  }
  // Action-list controls: buttons, columns and the scope cells that show a
  // caption, then the open editors and dialogs.
  for (size_t k = 0; k < FActionListWindows.size(); ++k) {
    TActionListWindows& aw = FActionListWindows[k];
    const int32_t buttonTexts[4] = {714, 700, 30, 46};
    // The first three buttons get dots, the fourth does not. Empty button slots are passed over.
    for (int32_t n = 0; n < 4; ++n)
      if (aw.Buttons[n]) aw.Buttons[n]->SetLabel(WX(SprText(buttonTexts[n]) + (n < 3 ? "..." : "")));
    if (!aw.View) continue;
    // Three languages have their own word here, the others use text 720. The escapes are the UTF-8
    // bytes of an accented capital A; they end before the m because m is no hex digit.
    const std::string scope = ALanguage == 1 ? "Bereich" : ALanguage == 4 ? "\xC3\x81mbito" : ALanguage == 6 ? "Domaine" : SprText(720);
    const std::string columns[5] = {SprText(695), scope, SprText(716) + " 1", SprText(716) + " 2", SprText(26)};
    for (int32_t c = 0; c < 5; ++c) aw.View->SetColumnCaption(vlvColCustomStr, c, columns[c]);
    if (ActionListWrappers[k].View == 0) {
      for (auto& item : aw.View->VirtualItems) {
        // Skips rows whose type is unknown or that have no second cell, since both are indexed
        // below.
        if (item.TypeID < 0 || item.TypeID >= ActionTypeCount(ActionList) || item.StrValues.size() < 2) continue;
        const auto& type = ActionList.ActionTypes[static_cast<size_t>(item.TypeID)];
        if (type.ScopeKind == 0) {
          const int32_t id = type.Scope1AllCaptionID;
          // An ID outside the catalogue, such as -1, gives the fixed word "All" instead of an
          // empty cell.
          item.StrValues[1] = id >= 0 && id < static_cast<int32_t>(SprTexts.size()) ? SprText(id) : "All";
        } else if (type.ScopeKind == 5) {
          item.StrValues[1] = SprText(732);
        }
      }
      aw.View->RefreshItemCount();
    }
  }
  for (auto& e : FEditors)
    if (e) e->SetLanguage(ALanguage);
  for (auto& d : FNewActionDialogs)
    if (d) d->SetLanguage(ALanguage);
  FLoading = false;
  UpdateTabCounts();
  // Runs last, as the new texts may need other widths than the old ones.
  Layout();
}

// SetLanguage leaves declarations the user has changed alone, so their DefaultValue may still be
// in an earlier language. The defaults are fetched again here before the base class resets to
// them.
void TSettingsContainerSpr::ResetToDefaults() {
  for (auto& d : FControls)
    if (d.DefaultTextID != -1) d.DefaultValue = SprText(d.DefaultTextID);
  TSettingsContainer::ResetToDefaults();
}
