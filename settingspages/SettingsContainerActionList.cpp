// The action-list control of the settings page: a chooser of lists (the
// default list kept in the settings and the list files of a folder), the
// chosen list as rows or as text, a popup of row operations and the buttons
// that open the new-action dialog and the editor or delete a list.
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include <algorithm>
#include <filesystem>

#include "controls/AdvancedMemo.h"
#include "framework/ScreenScale.h"
#include "controls/ExpandablePanel.h"
#include "controls/IDComboBox.h"
#include "controls/PaddingButton.h"
#include "controls/RawPanel.h"
#include "controls/VirtualListView.h"
#include "core/QelTextFiles.h"
#include "framework/QelControlHelpers.h"
#include "lang/SprResGlobal.h"
#include "settingspages/ActionListViewBridge.h"
#include "settingspages/SettingsContainer.h"

namespace {

wxString WX(const std::string& s) { return wxString::FromUTF8(s); }

// Popup items use this base plus their tag as menu id, above the ids wxWidgets keeps for itself.
// The handler in BuildActionList subtracts the base again, so tag 10 travels as kMenuBase + 10.
constexpr int kMenuBase = wxID_HIGHEST + 800;
// Files found below one list folder; more are not listed.
constexpr size_t kMaxListFiles = 10000;

// AIndex is an option's bit number, 0 to 4, and must stay in that range because it indexes the
// array directly. Entry 3 is built at each call since its word comes from the language texts; its
// empty slot in the array just keeps the later entries in place.
std::string OptionItemText(int32_t AIndex) {
  static const char* const kNames[5] = {"-c (case)", "-r (regex)", "-a (match all)", "", "-i (include)"};
  if (AIndex == 3) return "-w (" + WX(SprText(33)).Lower().utf8_string() + ")";
  return kNames[AIndex];
}

// Regular files with the extension below AFolder (which ends in "/"), in
// sub-folders too; links are not followed, so no walk loops.
TStrArray FindListFiles(const std::string& AFolder, const std::string& AExtension) {
  namespace fs = std::filesystem;
  TStrArray files;
  std::error_code ec;
  const std::string suffix = "." + AExtension;
  // The error-code overloads keep a missing or unreadable folder from throwing: the walk ends and
  // what was found so far is returned. An error from the checks in the body does not end it,
  // because increment sets ec anew before the condition is tested. The limit counts matching
  // files, not entries visited.
  for (auto it = fs::recursive_directory_iterator(AFolder, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator() && files.size() < kMaxListFiles; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // A folder whose name starts with a dot is skipped with all it holds. The recursion must be
    // switched off before the next increment, which would otherwise descend into it.
    if (!name.empty() && name[0] == '.') {
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    // is_regular_file follows links, so links need their own test. The extension is compared with
    // case, and a name needs at least one character before it.
    if (it->is_regular_file(ec) && !it->is_symlink(ec) && name.size() > suffix.size() && name.ends_with(suffix))
      files.push_back(it->path().string());
  }
  // A directory walk has no defined order, so the paths are sorted to give the same result each
  // time.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

// Builds the chooser, the panel with both views and the button row for declaration j. The handlers
// capture j and look the windows up again through the accessors; they must not keep aw or dw,
// which refer to vector elements that can move when the vectors grow.
void TSettingsContainer::BuildActionList(int32_t j, wxWindow* P) {
  TSettingsContainerControl& d = Decl(j);
  TSettingsContainerActionListWrapper* w = ActionListWrapperOf(j);
  if (w == nullptr) return;
  // Makes one slot for each wrapper, so Link can be used as the index. Further calls with the same
  // number of wrappers leave the slots already filled as they are.
  FActionListWindows.resize(ActionListWrappers.size());
  TActionListWindows& aw = FActionListWindows[static_cast<size_t>(d.Link)];
  TDeclWindows& dw = FDeclWindows[static_cast<size_t>(j)];

  aw.Chooser = new TIDComboBox(P);
  aw.Chooser->SetDropDownCount(20);
  aw.Chooser->SetAllowEditing(false);
  aw.Chooser->OnSelectionChange = [this, j](wxObject*, const std::string&, int32_t) { ControlValueChanged(j); };
  d.Control = aw.Chooser;
  dw.Field = aw.Chooser;
  dw.Outer = aw.Chooser;
  Place(P, aw.Chooser, ScaleFrom96(9));

  aw.Panel = new TExpandablePanel(P, wxID_ANY, wxDefaultPosition, ScaleFrom96(wxSize(150, kActionListViewsHeight)));
  aw.Panel->ResizeAreaBottom = ScaleFrom96(7);
  aw.Panel->SetMinSize(ScaleFrom96(wxSize(-1, kActionListViewsHeight)));
  auto* ps = new wxBoxSizer(wxVERTICAL);
  aw.View = new TVirtualListView(aw.Panel);
  aw.View->SetMultiSelect(true);
  aw.View->SetColumnAutoSize(true);
  aw.View->SetAllowDublicates(true);
  aw.View->ClearAll();
  const char* captions[5] = {"Action", "Scope", "Parameter 1", "Parameter 2", "Options"};
  const int32_t widths[5] = {130, 140, 165, 165, 100};
  for (int32_t c = 0; c < 5; ++c)
    aw.View->AddColumn(vlvColCustomStr, c, captions[c], ScaleFrom96(widths[c]), c, taLeftJustify,
                       c == 0 ? vlvEditNone : vlvEditText, vlvFormatDefault, {});
  aw.Memo = new TAdvancedMemo(aw.Panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                              wxTE_MULTILINE | wxHSCROLL | wxTE_DONTWRAP);
  // Both views share the panel's sizer, and a hidden window takes no room in it. So the one that
  // matches w->View, 0 for rows and 1 for text, fills the panel.
  ps->Add(aw.View, 1, wxEXPAND);
  ps->Add(aw.Memo, 1, wxEXPAND);
  // Keeps the views off the strip at the bottom edge that the panel uses as its resize area.
  ps->AddSpacer(aw.Panel->ResizeAreaBottom);
  aw.Panel->SetSizer(ps);
  aw.View->Show(w->View == 0);
  aw.Memo->Show(w->View == 1);
  Place(P, aw.Panel, ScaleFrom96(8));

  // Edits in either view make the list modified.
  aw.View->OnChange = [this, j](wxObject*) {
    // LoadActionListSource and the paste command set FActionListUpdate while they fill a view.
    // Without this test, merely showing a list would mark it as modified.
    if (FActionListUpdate) return;
    ActionListEdited(j, ActionListViewToLines(*ActionListView(j), &ActionList, false));
  };
  aw.Memo->Bind(wxEVT_TEXT, [this, j](wxCommandEvent&) {
    if (FActionListUpdate) return;
    ActionListEdited(j, ActionListMemo(j)->GetValue().utf8_string());
  });
  // Decides cell by cell whether editing may start, from the action type of the row. A row whose
  // TypeID is outside ActionTypes leaves ACanChange as it came in, as does column 0.
  aw.View->OnCellChangeInit = [this, j](wxObject*, const TVirtualListViewCellInfo& ACell, int32_t AIndex, int32_t,
                                        std::string&, bool& ACanChange, bool&) {
    TVirtualListView* v = ActionListView(j);
    if (v == nullptr || AIndex < 0 || AIndex >= v->GetItemCount()) return;
    const int32_t type = v->VirtualItems[static_cast<size_t>(AIndex)].TypeID;
    if (type < 0 || type >= ActionTypeCount(ActionList)) return;
    const auto& t = ActionList.ActionTypes[static_cast<size_t>(type)];
    switch (ACell.ColumnIndex) {
      case 1: ACanChange = t.ScopeKind != 0 && t.ScopeKind != 5; break;
      case 2: ACanChange = t.Param1Kind != 0; break;
      case 3: ACanChange = t.Param2Kind != 0; break;
      // The low five bits stand for the five options. OptionTypes 0x04 lets the cell be edited;
      // 0x20 does not, as 0x20 & 0x1F is 0.
      case 4: ACanChange = (t.OptionTypes & 0x1Fu) != 0; break;
      default: break;
    }
  };
  aw.View->OnCopy = [this, j](wxObject*) { ActionListMenuCommand(j, 10); };
  aw.View->OnPaste = [this, j](wxObject*) { ActionListMenuCommand(j, 11); };
  for (wxWindow* v : {static_cast<wxWindow*>(aw.View), static_cast<wxWindow*>(aw.Memo)})
    v->Bind(wxEVT_CONTEXT_MENU, [this, j](wxContextMenuEvent&) {
      // The menu is built afresh for each opening, so its items match the current selection and
      // clipboard. PopupMenu returns after the menu has closed, so the local pointer outlives its
      // use.
      if (auto menu = BuildActionListPopup(j)) {
        menu->Bind(wxEVT_MENU, [this, j](wxCommandEvent& e) { ActionListMenuCommand(j, e.GetId() - kMenuBase); });
        PopupMenu(menu.get());
      }
    });

  auto* row = new TRawPanel(P);
  auto* rs = new wxBoxSizer(wxHORIZONTAL);
  const char* buttonCaptions[4] = {"New Action...", "New Action List...", "Edit...", "Delete"};
  for (int32_t n = 1; n <= 4; ++n) {
    auto* b = new TPaddingButton(row, wxID_ANY, buttonCaptions[n - 1]);
    b->SetAutoSize(true);
    rs->Add(b, 0, wxRIGHT | wxBOTTOM, n == 4 ? 0 : 4);
    b->Bind(wxEVT_BUTTON, [this, j, n](wxCommandEvent&) { ActionListButton(j, n); });
    aw.Buttons[n - 1] = b;
  }
  row->SetSizer(rs);
  dw.Bottom = Place(P, row, 0);
}

// Null for a declaration without an action list and also before BuildActionList has made the
// slots, so callers have to test the result.
TIDComboBox* TSettingsContainer::ActionListChooser(int32_t AIndex) {
  const auto* w = ActionListWrapperOf(AIndex);
  if (w == nullptr || Decl(AIndex).Link >= static_cast<int32_t>(FActionListWindows.size())) return nullptr;
  return FActionListWindows[static_cast<size_t>(Decl(AIndex).Link)].Chooser;
}

// Returns the row view even while the text view is the one shown; the conversions between the
// views rely on that. Null for other control types and before the windows are built.
TVirtualListView* TSettingsContainer::ActionListView(int32_t AIndex) const {
  if (!ValidIndex(AIndex) || Decl(AIndex).ControlType != sct::ActionList) return nullptr;
  const int32_t link = Decl(AIndex).Link;
  return link >= 0 && link < static_cast<int32_t>(FActionListWindows.size())
             ? FActionListWindows[static_cast<size_t>(link)].View
             : nullptr;
}

TAdvancedMemo* TSettingsContainer::ActionListMemo(int32_t AIndex) const {
  if (!ValidIndex(AIndex) || Decl(AIndex).ControlType != sct::ActionList) return nullptr;
  const int32_t link = Decl(AIndex).Link;
  return link >= 0 && link < static_cast<int32_t>(FActionListWindows.size())
             ? FActionListWindows[static_cast<size_t>(link)].Memo
             : nullptr;
}

// Gives the view the user sees now, chosen by w->View, unlike ActionListView and ActionListMemo,
// which ignore that state.
wxWindow* TSettingsContainer::GetActionListEditorControl(int32_t AIndex) {
  const auto* w = ActionListWrapperOf(AIndex);
  if (w == nullptr) return nullptr;
  if (w->View == 0) return ActionListView(AIndex);
  if (w->View == 1) return ActionListMemo(AIndex);
  return nullptr;
}

// Rebuilds each chooser from the disk. Folder is appended directly to GetProgramDir(), so that
// path has to end in a separator.
void TSettingsContainer::FillListControlsFromFiles() {
  for (size_t k = 0; k < ActionListWrappers.size() && k < FActionListWindows.size(); ++k) {
    const TSettingsContainerActionListWrapper& w = ActionListWrappers[k];
    TIDComboBox* chooser = FActionListWindows[k].Chooser;
    if (w.ControlIndex < 0 || chooser == nullptr) continue;
    const std::string folder = GetProgramDir() + w.Folder + "/";
    chooser->BeginUpdate();
    chooser->Clear();
    chooser->AddItem("Default List", "default", 2);
    for (const std::string& file : FindListFiles(folder, w.Extension)) {
      // Names keep their sub-folder and lose only the last extension.
      const std::string name = file.substr(folder.size());
      // The caption is made for display, while the id is the path relative to the list folder,
      // with its extension. For a list folder "Lists/" the file "Lists/Web/a.txt" gets the id
      // "Web/a.txt", which LoadActionListSource appends to the folder again.
      chooser->AddItem(ActionListNameOfFile("", name, w.Extension), name, 3);
    }
    chooser->EndUpdate();
    // Sorting reads the shown lines, which exist only after the update.
    chooser->SetSorted(true);
  }
}

// Fetches the text for AKind and puts it into the view selected by w->View. Callers switching
// views must therefore set View first. False means that nothing new is shown, and the current list
// and its edits stay as they were.
bool TSettingsContainer::LoadActionListSource(int32_t j, int32_t AKind, const std::string& AName) {
  TSettingsContainerActionListWrapper* w = ActionListWrapperOf(j);
  if (w == nullptr || ActionListView(j) == nullptr) return false;
  const int32_t link = Decl(j).Link;
  // Pending edits are stored before a different list replaces them. Loading the same name and kind
  // again skips this and drops the edits further down, which is how the popup's tag 13 returns to
  // the stored list.
  if (w->Modified && (AKind == 2 || AKind == 3) && (AName != w->CurrentName || AKind != w->CurrentKind) &&
      !CommitActionListText(link)) {
    // The edits could not be stored (that was reported): keep showing them
    // and put the chooser back on their list.
    if (TIDComboBox* chooser = ActionListChooser(j)) {
      // The handler is taken off while the old id is selected again, so that this is not treated
      // as the user choosing a list.
      auto handler = std::move(chooser->OnSelectionChange);
      chooser->SetSelectedStrId(w->CurrentName);
      chooser->OnSelectionChange = std::move(handler);
    }
    return false;
  }
  const std::string path = AKind == 3 ? GetProgramDir() + w->Folder + "/" + AName : std::string();
  std::string text;
  switch (AKind) {
    case 2: text = w->DefaultListText; break;
    case 3: LoadActionListFile(path, text); break;  // an unreadable file shows as an empty list
    case 6: text = ActionListMemo(j)->GetValue().utf8_string(); break;
    case 7: text = ActionListViewToLines(*ActionListView(j), &ActionList, false); break;
    default: return false;
  }
  // Filling a view can raise the same events as typing. The flag has to be cleared on every way
  // out, or later edits by the user would be ignored.
  FActionListUpdate = true;
  if (w->View == 0)
    FillActionListView(*ActionListView(j), &ActionList, text, true);
  else if (w->View == 1)
    ActionListMemo(j)->ChangeValue(WX(text));
  else {
    FActionListUpdate = false;
    return false;
  }
  // Kinds 6 and 7 just move the text from one view to the other. The list's name, path and unsaved
  // state must survive that, so they are set for kinds 2 and 3 alone.
  if (AKind == 2 || AKind == 3) {
    w->CurrentName = AName;
    w->CurrentKind = AKind;
    w->CurrentPath = path;
    w->Modified = false;
    w->PendingText.clear();
    w->PendingShortened = false;
  }
  FActionListUpdate = false;
  return true;
}

// Keeps the whole edited text, not a difference, until it is committed, replaced or dropped. The
// callback gets an empty value: it reports that something changed, not what.
void TSettingsContainer::ActionListEdited(int32_t j, const std::string& AText) {
  TSettingsContainerActionListWrapper* w = ActionListWrapperOf(j);
  if (w == nullptr) return;
  w->PendingText = AText;
  w->Modified = true;
  if (OnCustomTabValueChange) OnCustomTabValueChange(this, j, "", 0, 0.0);
}

void TSettingsContainer::ActionListCommitFailed(const std::string& APath) {
  std::error_code ec;
  // The second text depends on whether the file is there. An error while checking counts as not
  // there.
  const bool exists = std::filesystem::exists(APath, ec);
  ActionListMessage(7, SprText(169) + "\n\n" + APath + "\n\n" + SprText(exists ? 176 : 171), mbError);
}

// DefaultShortened belongs to DefaultListText and PendingShortened to PendingText. Each flag has
// to be cleared together with its text.
void TSettingsContainer::ActionListParamsShortened(int32_t AControlIndex, bool ADefaultList) {
  if (TSettingsContainerActionListWrapper* w = ActionListWrapperOf(AControlIndex))
    (ADefaultList ? w->DefaultShortened : w->PendingShortened) = true;
}

void TSettingsContainer::ActionListShortened(const std::string& AWhere, bool AInSave) {
  TSettingsContainerModel::ActionListShortened(AWhere, AInSave);
  // Within a save the save's report names it, as it names the values of
  // the settings file; a list written on its own is named at once.
  if (AInSave && RegisteredWith())
    RegisteredWith()->ValueNotStored(AWhere, TDocINIUnstored::BackslashBeforeLineBreak);
  else
    ActionListMessage(7, AWhere + ": " + SprText(877), mbError);
}

double TSettingsContainer::ActionListPixelsPerInch() const { return ScreenPixelsPerInch(); }

// The panel's present height in real pixels, not scaled back to 96 dpi; -1 when it has not been
// built.
int32_t TSettingsContainer::ActionListPanelHeight(int32_t AWrapperIndex) const {
  if (AWrapperIndex < 0 || AWrapperIndex >= static_cast<int32_t>(FActionListWindows.size())) return -1;
  const TExpandablePanel* panel = FActionListWindows[static_cast<size_t>(AWrapperIndex)].Panel;
  return panel ? panel->GetSize().y : -1;
}

void TSettingsContainer::ShowSavedActionList(int32_t j, int32_t AKind, const std::string& AName) {
  TSettingsContainerActionListWrapper* w = ActionListWrapperOf(j);
  TIDComboBox* chooser = ActionListChooser(j);
  if (w == nullptr || chooser == nullptr) return;
  // A saved list that is the one shown replaces the shown edits.
  if (AName == w->CurrentName && AKind == w->CurrentKind) {
    // Other unsaved edits, those of a list that is not the one just saved, stay pending here.
    // LoadActionListSource then commits them first, and if that fails the new value is not stored
    // below.
    w->Modified = false;
    w->PendingText.clear();
    w->PendingShortened = false;
  }
  if (chooser->SelectedStrId() != AName) chooser->SetSelectedStrId(AName);
  if (LoadActionListSource(j, AKind, AName)) StoreControlValue(j, AName, AKind, 0.0);
}

// ASource depends on AKind: the list's text for 2, a file path for 3, and empty for a new list,
// kind 1. An editor already open on the same source is raised and returned instead of opening a
// second one.
TSettingsContainerActionListEditorSpr* TSettingsContainer::OpenActionListEditor(int32_t j, int32_t AKind,
                                                                                const std::string& ASource) {
  TSettingsContainerActionListWrapper* w = ActionListWrapperOf(j);
  if (w == nullptr) return nullptr;
  // New lists get a fresh editor each time. Kind 2 matches by kind alone, because its ASource is
  // text and not a path to compare.
  if (AKind != 1)
    for (auto& e : FEditors)
      if (e && e->ActionListType() == AKind &&
          (AKind == 2 || e->ActionListFile() == ASource)) {
        e->Raise();
        return e.get();
      }
  auto* e = new TSettingsContainerActionListEditorSpr(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
  const int32_t index = static_cast<int32_t>(FEditors.size());
  // The reference is weak, so it turns null by itself if the window is destroyed. The slot number
  // is handed to the editor, which passes it back when it unregisters.
  FEditors.emplace_back(e);
  e->SetOwner(this);
  e->OnActionListChange = [this](wxObject*, int32_t AIndex, bool ANameChange) {
    if (ANameChange) {
      ControlValueChanged(AIndex);
    } else if (OnCustomTabValueChange) {
      OnCustomTabValueChange(this, AIndex, "", 0, 0.0);
    }
  };
  // Remembers the mode last used, so that the next editor opens in it.
  e->OnSettingsChange = [this, e](wxObject*, int32_t) { FLastDialogMode = e->DialogMode(); };
  e->OnDefaultActionListChange = [this](wxObject*, int32_t AIndex, const std::string& AText) {
    if (auto* lw = ActionListWrapperOf(AIndex)) lw->DefaultListText = AText;
  };
  // Slots are emptied, not erased, since the other editors still hold their positions. With slots
  // 0 to 2, closing 1 leaves the third editor at 2, and a new one gets 3. The numbering restarts
  // once all slots are empty.
  e->OnUnregister = [this](wxObject*, int32_t AIndex) {
    if (AIndex >= 0 && AIndex < static_cast<int32_t>(FEditors.size())) FEditors[static_cast<size_t>(AIndex)] = nullptr;
    if (std::all_of(FEditors.begin(), FEditors.end(), [](const auto& x) { return !x; })) FEditors.clear();
  };
  e->LoadActionList(index, j, &ActionList, w->Folder, w->Extension, AKind, ASource, w->Group, FLastDialogMode,
                    FLanguage);
  return e;
}

// Uses the same slot scheme as the editors and returns the slot number, or -1 when the declaration
// has no action list. Each call opens another dialog.
int32_t TSettingsContainer::OpenNewActionDialog(int32_t j) {
  TSettingsContainerActionListWrapper* w = ActionListWrapperOf(j);
  if (w == nullptr) return -1;
  auto* d = new TSettingsContainerActionListNewActionDialogSpr(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
  const int32_t index = static_cast<int32_t>(FNewActionDialogs.size());
  FNewActionDialogs.emplace_back(d);
  d->SetOwner(this);
  d->OnUnregister = [this](wxObject*, int32_t AIndex) {
    if (AIndex >= 0 && AIndex < static_cast<int32_t>(FNewActionDialogs.size()))
      FNewActionDialogs[static_cast<size_t>(AIndex)] = nullptr;
    if (std::all_of(FNewActionDialogs.begin(), FNewActionDialogs.end(), [](const auto& x) { return !x; }))
      FNewActionDialogs.clear();
  };
  d->Setup(index, j, &ActionList, w->Group, FLanguage);
  return index;
}

void TSettingsContainer::ActionListButton(int32_t j, int32_t ATag) {
  TSettingsContainerActionListWrapper* w = ActionListWrapperOf(j);
  if (w == nullptr) return;
  switch (ATag) {
    case 1: OpenNewActionDialog(j); break;
    case 2: OpenActionListEditor(j, 1, ""); break;
    case 3:
      // The editor is given the stored text or the file's path, not the contents of the page's
      // view, so edits made here are committed first.
      if (w->Modified) CommitActionListText(Decl(j).Link);
      OpenActionListEditor(j, w->CurrentKind, w->CurrentKind == 2 ? w->DefaultListText : w->CurrentPath);
      break;
    case 4: {
      const std::string shown =
          w->CurrentKind == 2 ? std::string("Default") : ActionListNameOfFile("", w->CurrentName, w->Extension);
      if (!AskQuestion(SprText(2), ReplaceAll(SprText(712), "<X>", shown), SprText(192), SprText(199), false))
        return;
      // The default list lives in the settings and has no file, so deleting it means emptying its
      // text; its chooser entry remains.
      if (w->CurrentKind == 2) {
        w->DefaultListText.clear();
        w->DefaultShortened = false;
        w->Modified = false;
        w->PendingText.clear();
        w->PendingShortened = false;
        ControlValueChanged(j);
        ActionListMessage(1, SprText(181), mbInformation);
        return;
      }
      if (w->CurrentKind != 3) return;
      std::error_code ec;
      // A copy, because loading another list overwrites CurrentPath while the messages below still
      // need the old one.
      const std::string path = w->CurrentPath;
      const bool exists = std::filesystem::exists(path, ec);
      const bool removed = exists && std::filesystem::remove(path, ec);
      // A file that is there but cannot be removed leaves the list and its edits untouched. A file
      // already gone still loses its chooser entry, and the final message tells the two cases
      // apart.
      if (exists && !removed) {
        ActionListMessage(7, SprText(174) + "\n\n" + path + "\n\n" + SprText(176), mbError);
        return;
      }
      // The edits must be dropped before the selection moves to the default list.
      // LoadActionListSource would otherwise see a modified list being left and commit the text of
      // the one just deleted.
      w->Modified = false;
      w->PendingText.clear();
      w->PendingShortened = false;
      if (TIDComboBox* chooser = ActionListChooser(j)) {
        chooser->DeleteItemById(w->CurrentName, 3);
        chooser->SetSelectedStrId("default");
      }
      ControlValueChanged(j);
      if (removed)
        ActionListMessage(1, SprText(181), mbInformation);
      else
        ActionListMessage(7, SprText(174) + "\n\n" + path + "\n\n" + SprText(159), mbError);
      break;
    }
    default: break;
  }
}

std::unique_ptr<wxMenu> TSettingsContainer::BuildActionListPopup(int32_t j) {
  TSettingsContainerActionListWrapper* w = ActionListWrapperOf(j);
  TVirtualListView* v = ActionListView(j);
  if (w == nullptr || v == nullptr) return nullptr;
  const bool list = w->View == 0;
  const int32_t count = v->GetItemCount(), selected = v->GetSelectedItemCount();
  auto menu = std::make_unique<wxMenu>();
  bool groupOpen = false;
  auto item = [&](bool AShow, int32_t ATag, const std::string& ACaption) {
    if (!AShow) return;
    menu->Append(kMenuBase + ATag, WX(ACaption));
    groupOpen = true;
  };
  // Adds a separator only if the group before it has an item, so empty groups leave no double
  // lines. In an unmodified text view the menu comes to tag 1, a separator and tag 8.
  auto divide = [&] {
    if (groupOpen) menu->AppendSeparator();
    groupOpen = false;
  };
  item(true, 1, SprText(714) + "...");
  divide();
  item(list && selected > 0, 10, SprText(40));
  item(list && ActionListClipboardHasText(), 11, SprText(41));
  divide();
  item(list && HasSwappableRows(*v, ActionList), 12, SprText(717));
  // Bit i of Addable gives tag 14 + i and bit i of Removable gives 19 + i, so the two ranges of
  // five must not overlap. Addable bit 2 offers "-a (match all)" as tag 16.
  const TActionOptionMasks masks = GetOptionMasks(*v, ActionList, true);
  for (int32_t i = 0; i < 5; ++i)
    item(list && (masks.Addable & (1u << i)) != 0, 14 + i, ReplaceAll(SprText(718), "<X>", OptionItemText(i)));
  for (int32_t i = 0; i < 5; ++i)
    item(list && (masks.Removable & (1u << i)) != 0, 19 + i, ReplaceAll(SprText(719), "<X>", OptionItemText(i)));
  divide();
  // Deleting the selected or the unselected rows is offered for a true part of the list; with all
  // rows selected, tag 7 does the same work.
  const bool some = list && selected > 0 && selected < count;
  item(some, 5, SprText(55));
  item(some, 6, SprText(58));
  item(list && count > 0, 7, SprText(53));
  divide();
  item(!list, 8, ReplaceAll(SprText(91), "<X>", SprText(259)));
  item(list, 9, ReplaceAll(SprText(91), "<X>", SprText(569)));
  divide();
  item(w->Modified, 13, SprText(69));
  // The last group can be empty, which leaves a separator at the end; it is removed here.
  const size_t n = menu->GetMenuItemCount();
  if (n > 0 && menu->FindItemByPosition(n - 1)->IsSeparator()) menu->Delete(menu->FindItemByPosition(n - 1));
  return menu;
}

// Copy and paste in the row view also arrive here, as tags 10 and 11, without passing the
// conditions of the popup. Each command must therefore cope with an empty selection or clipboard.
void TSettingsContainer::ActionListMenuCommand(int32_t j, int32_t ATag) {
  TSettingsContainerActionListWrapper* w = ActionListWrapperOf(j);
  TVirtualListView* v = ActionListView(j);
  TAdvancedMemo* m = ActionListMemo(j);
  if (w == nullptr || v == nullptr || m == nullptr) return;
  const size_t link = static_cast<size_t>(Decl(j).Link);
  // Runs the view's own change handler, so the swap and option commands reach ActionListEdited the
  // same way as a cell edit.
  auto changed = [&] {
    if (v->OnChange) v->OnChange(v);
  };
  switch (ATag) {
    case 1: OpenNewActionDialog(j); break;
    case 5: v->DeleteSelectedItems(); break;
    case 6: v->DeleteUnselectedItems(); break;
    case 7: v->DeleteAllItems(); break;
    case 8:
      m->Hide();
      v->Show();
      // View has to change before the load, which uses it to pick the view to fill. The text is
      // read from the memo although that is hidden by now, and unsaved edits stay unsaved.
      w->View = 0;
      LoadActionListSource(j, 6, w->CurrentName);
      FActionListWindows[link].Panel->Layout();
      break;
    case 9:
      v->Hide();
      m->Show();
      w->View = 1;
      LoadActionListSource(j, 7, w->CurrentName);
      FActionListWindows[link].Panel->Layout();
      break;
    case 10: {
      const std::string text = ActionListViewToLines(*v, &ActionList, true);
      if (!TrimText(text).empty() && wxTheClipboard->Open()) {
        // The clipboard takes ownership of the data object, so it must not be deleted here.
        wxTheClipboard->SetData(new wxTextDataObject(WX(text)));
        wxTheClipboard->Close();
      }
      break;
    }
    case 11: {
      const int32_t before = v->GetItemCount();
      // The rows come in under the update flag and are reported once afterwards. If the clipboard
      // yields no row, the count is unchanged and the list is not marked as modified; going from 5
      // rows to 7 reports one edit.
      FActionListUpdate = true;
      FillActionListView(*v, &ActionList, ActionListClipboardText(), false);
      FActionListUpdate = false;
      if (v->GetItemCount() != before) ActionListEdited(j, ActionListViewToLines(*v, &ActionList, false));
      break;
    }
    case 12:
      SwapParameters(*v, ActionList);
      changed();
      break;
    case 13:
      // Drops the edits and loads the same list again from its stored text or file, then tells the
      // listener that the shown value has changed.
      w->Modified = false;
      w->PendingText.clear();
      w->PendingShortened = false;
      LoadActionListSource(j, w->CurrentKind, w->CurrentName);
      if (OnCustomTabValueChange) OnCustomTabValueChange(this, j, "", 0, 0.0);
      break;
    default:
      // Turns the tag back into the option's bit number: 21 is in the second range and removes
      // option 21 - 19 = 2.
      if (ATag >= 14 && ATag <= 18) {
        AddOption(*v, ActionList, ATag - 14);
        changed();
      } else if (ATag >= 19 && ATag <= 23) {
        RemoveOption(*v, ActionList, ATag - 19);
        changed();
      }
      break;
  }
}
