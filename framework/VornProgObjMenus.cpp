// The application object's shared menus and tray icon.
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include "controls/MirrorPanels.h"
#include "framework/QelControlHelpers.h"
#include "framework/SharedMenus.h"
#include "framework/TrayIcon.h"
#include "framework/VornProgObj.h"
#include "framework/VornProgObjInfo.h"

namespace {

wxString ToWx(const std::string& AText) { return wxString::FromUTF8(AText); }

// Position of the menu in the bar, or -1 if there is no bar or the menu is not directly in it, as
// with a submenu.
int32_t MenuBarIndexOf(wxMenuBar* ABar, wxMenu* AMenu) {
  if (!ABar) return -1;
  for (size_t i = 0; i < ABar->GetMenuCount(); ++i)
    if (ABar->GetMenu(i) == AMenu) return static_cast<int32_t>(i);
  return -1;
}

// A plain square in the link colour when the program has no icon.
wxIcon FallbackIcon(TColor AColor) {
  wxBitmap bmp(16, 16);
  {
    // The inner block ends the drawing context, which releases the bitmap before the icon is
    // copied from it.
    wxMemoryDC dc(bmp);
    // TColor keeps red in the low byte: 0xB57254 gives red 84, green 114, blue 181.
    dc.SetBackground(wxBrush(wxColour(AColor & 0xFF, (AColor >> 8) & 0xFF, (AColor >> 16) & 0xFF)));
    dc.Clear();
  }
  wxIcon icon;
  icon.CopyFromBitmap(bmp);
  return icon;
}

}  // namespace

void TVornProgObj::RegisterMenu(const std::string& AName, wxMenu* AMenu) {
  // Null is ignored, so a name that is found always leads to a menu. Registering a name again
  // replaces the earlier pointer.
  if (AMenu) FMenus[AName] = AMenu;
}

void TVornProgObj::RegisterMenuItem(const std::string& AName, wxMenuItem* AItem) {
  if (AItem) FMenuItems[AName] = AItem;
}

wxMenu* TVornProgObj::FindMenu(const std::string& AName) const {
  const auto it = FMenus.find(AName);
  return it == FMenus.end() ? nullptr : it->second;
}

wxMenuItem* TVornProgObj::FindMenuItem(const std::string& AName) const {
  const auto it = FMenuItems.find(AName);
  return it == FMenuItems.end() ? nullptr : it->second;
}

TStrArray TVornProgObj::MenuItemNames(const std::string& AMenuName) const {
  TStrArray r;
  wxMenu* menu = FindMenu(AMenuName);
  if (!menu) return r;
  // The registry goes from name to item, so it is turned round once here instead of being searched
  // for each item.
  std::map<const wxMenuItem*, std::string> names;
  for (const auto& [name, item] : FMenuItems) names[item] = name;
  for (const wxMenuItem* item : menu->GetMenuItems()) {
    const auto it = names.find(item);
    // An item without a registered name still adds an empty text, which keeps positions in the
    // result equal to positions in the menu.
    r.push_back(it == names.end() ? std::string() : it->second);
  }
  return r;
}

// Appends an item and records it under its name; for a normal item also its action under a new id,
// where DoMenuCommand looks it up. A caption of "-" makes a separator, which gets a name but no
// action, so AAction is ignored.
wxMenuItem* TVornProgObj::AppendMenuItem(wxMenu* AMenu, const std::string& AName, const std::string& ACaption,
                                         TMenuAction AAction, const std::string& AShortcut) {
  wxMenuItem* item = nullptr;
  if (ACaption == "-") {
    item = AMenu->AppendSeparator();
  } else {
    const int id = wxWindow::NewControlId();
    std::string label = ACaption;
    if (!AShortcut.empty()) {
      label += "\t" + AShortcut;
      // Kept apart because SetMenuCaption replaces the whole label, and the key after the tab
      // would be lost with it.
      FMenuShortcuts[AName] = AShortcut;
    }
    item = AMenu->Append(id, ToWx(label));
    FMenuActions[id] = AAction;
  }
  FMenuItems[AName] = item;
  return item;
}

void TVornProgObj::SetMenuCaption(const std::string& AName, const std::string& ACaption) {
  // Menus are looked up before items, so a name used for both changes the menu. A menu outside the
  // form's bar is left as it is.
  if (wxMenu* menu = FindMenu(AName)) {
    const int32_t i = MenuBarIndexOf(FOwnerForm ? FOwnerForm->GetMenuBar() : nullptr, menu);
    if (i >= 0) FOwnerForm->GetMenuBar()->SetMenuLabel(static_cast<size_t>(i), ToWx(ACaption));
    return;
  }
  wxMenuItem* item = FindMenuItem(AName);
  if (!item || item->IsSeparator()) return;
  std::string label = ACaption;
  const auto sc = FMenuShortcuts.find(AName);
  // The new caption "Open" with the stored key "Ctrl+O" becomes "Open\tCtrl+O".
  if (sc != FMenuShortcuts.end()) label += "\t" + sc->second;
  item->SetItemLabel(ToWx(label));
}

// Can be called again: the bar is reused, the events are bound once, and menus already filled or
// registered are not filled twice. It does nothing without an owner form.
void TVornProgObj::BuildMainMenu() {
  if (!FOwnerForm) return;
  FMainMenu = FOwnerForm->GetMenuBar();
  if (!FMainMenu) {
    FMainMenu = new wxMenuBar;  // owned by the form
    FOwnerForm->SetMenuBar(FMainMenu);
  }
  // Without this guard a second call would add the handlers again, and DoFormIdle, which skips its
  // event, would run twice per idle event.
  if (!FMenuCommandBound) {
    FOwnerForm->Bind(wxEVT_MENU, &TVornProgObj::DoMenuCommand, this);
    // Captions the program gives the bar at any time (its own menus, after
    // the language pass or later) get their keys before the next key press.
    FOwnerForm->Bind(wxEVT_IDLE, &TVornProgObj::DoFormIdle, this);
    FMenuCommandBound = true;
  }
  auto appendEntries = [this](wxMenu* AMenu, const std::vector<TSharedMenuEntry>& AEntries) {
    for (const TSharedMenuEntry& e : AEntries) {
      // A divider keeps this starting action, which does no harm because AppendMenuItem stores
      // none for separators.
      TMenuAction a{TMenuAction::Settings, e.Tag};
      switch (e.Action) {
        case TSharedMenuAction::Settings: a.What = TMenuAction::Settings; break;
        case TSharedMenuAction::Info: a.What = TMenuAction::Info; break;
        case TSharedMenuAction::Link: a.What = TMenuAction::Link; break;
        case TSharedMenuAction::Reset: a.What = TMenuAction::Reset; break;
        case TSharedMenuAction::Divider: break;
      }
      // The name serves as the first label; SetMenuCaption can replace it later by that same name.
      AppendMenuItem(AMenu, e.Name, e.Action == TSharedMenuAction::Divider ? "-" : e.Name, a, e.Shortcut);
    }
  };
  if (FMenuSettings) {
    wxMenu* menu = FindMenu("m_settings");
    const bool created = menu == nullptr;
    if (created) {
      menu = new wxMenu;
      FMenus["m_settings"] = menu;
    }
    // A settings menu registered beforehand is filled only if empty, and is not appended to the
    // bar because it was not created here. The software and info menus differ: if one is already
    // registered, it is left alone entirely.
    if (menu->GetMenuItemCount() == 0) {
      TSettingsMenuOptions o;
      o.CustomTabCount = SettingsObj().CustomTabCount();
      o.TabCodePage = FSettingsTabCodePage;
      o.TabLanguage = FSettingsTabLanguage;
      o.TabSaveSettings = FSettingsTabSaveSettings;
      o.ShowReset = FMenuSettingsShowReset;
      o.TabFileAssociations = FSettingsTabFileAssociations;
      o.TabContextMenu = FSettingsTabContextMenu;
      o.TabProgramShortCut = FSettingsTabProgramShortCut;
      o.TabAutoStart = FSettingsTabAutoStart;
      appendEntries(menu, SettingsMenuEntries(o));
      if (created) FMainMenu->Append(menu, "m_settings");
    }
  }
  if (FMenuSoftware && !FindMenu("m_software")) {
    auto* menu = new wxMenu;
    FMenus["m_software"] = menu;
    appendEntries(menu, SoftwareMenuEntries());
    FMainMenu->Append(menu, "m_software");
  }
  if (FMenuInfo && !FindMenu("m_info")) {
    auto* menu = new wxMenu;
    FMenus["m_info"] = menu;
    appendEntries(menu, InfoMenuEntries());
    FMainMenu->Append(menu, "m_info");
  }
}

void TVornProgObj::RemoveProfileItems(wxMenu* AMenu) {
  const std::string prefix = ProfileItemPrefix;
  const wxMenuItemList& items = AMenu->GetMenuItems();
  // The list is the menu's own and shrinks with each Destroy. Going from the end keeps the
  // remaining indexes valid: removing item 4 of 0 to 4 leaves 0 to 3 in place.
  for (size_t i = items.size(); i-- > 0;) {
    wxMenuItem* item = items[i];
    for (auto it = FMenuItems.begin(); it != FMenuItems.end(); ++it) {
      if (it->second != item) continue;
      if (it->first.compare(0, prefix.size(), prefix) == 0) {
        // The id is read from the item, so both registry entries go before the item is destroyed.
        // The break below leaves the loop before the erased iterator could be used again.
        FMenuActions.erase(item->GetId());
        FMenuItems.erase(it);
        AMenu->Destroy(item);
      }
      break;
    }
  }
}

void TVornProgObj::BuildProfilesMenu() {
  if (!FOwnerForm) return;
  wxMenu* menu = FindMenu("m_settings");
  if (!menu) return;
  RemoveProfileItems(menu);
  // Names and items are renewed together, because each item's tag is an index into FProfileNames.
  // With profiles A and B, the second item carries tag 1 and DoMenuCommand loads FProfileNames[1].
  FProfileNames = SettingsObj().GetProfileNames(true, true);
  if (FProfileNames.empty()) return;
  AppendMenuItem(menu, "m_settings_profiles_divider", "-", {TMenuAction::Profile, -1});
  for (size_t i = 0; i < FProfileNames.size(); ++i)
    AppendMenuItem(menu, ProfileItemPrefix + std::to_string(i), MenuLabelLiteral(FProfileNames[i]),
                   {TMenuAction::Profile, static_cast<int32_t>(i)});
  SetMenuAccessKeys(menu);
  // New items read in the form's direction as the others do.
  SetMenuReadingDirection(menu, FFormRightToLeft);
}

void TVornProgObj::DoFormIdle(wxIdleEvent& AEvent) {
  // Skipped first, so that other idle handlers run even when there is no form.
  AEvent.Skip();
  if (!FOwnerForm) return;
  RenewMenuAccessKeys(FOwnerForm->GetMenuBar());
  KeepMenuBarWhole(FOwnerForm->GetMenuBar());
}

void TVornProgObj::DoMenuCommand(wxCommandEvent& AEvent) {
  const auto it = FMenuActions.find(AEvent.GetId());
  if (it == FMenuActions.end()) {
    AEvent.Skip();  // one of the program's own items
    return;
  }
  // A copy, because a command may change FMenuActions while it runs, as RemoveProfileItems does,
  // and the iterator could then be invalid.
  const TMenuAction a = it->second;
  switch (a.What) {
    case TMenuAction::Settings: SettingsObj().ShowSettingsWindow(a.Tag); break;
    case TMenuAction::Info:
      if (a.Tag != 0) InfoDialogShow(*FInfoDialog, a.Tag);
      break;
    case TMenuAction::Link:
      if (FMainMenu) OpenMenuCaptionLink(FMainMenu->FindItem(AEvent.GetId()));
      break;
    case TMenuAction::Profile:
      // The tag must still fit the current list of names; the divider's -1 would fail here too.
      if (a.Tag >= 0 && a.Tag < static_cast<int32_t>(FProfileNames.size()))
        SettingsObj().LoadSettings(FProfileNames[static_cast<size_t>(a.Tag)], true);
      break;
    case TMenuAction::Reset: SettingsObj().ResetSettings(); break;
    case TMenuAction::TrayOpen: TrayOpenClick(); break;
    case TMenuAction::TrayExit: TrayExitClick(); break;
  }
}

// ---------------------------------------------------------------------------
// Tray icon
// ---------------------------------------------------------------------------

void TVornProgObj::CreateTrayIcon() {
  // One icon per application object; a second call would also bind DoFormIconize again.
  if (FTrayIconCreated) return;
  FTrayIcon = std::make_unique<TVornTrayIcon>();
  FTrayIcon->OnOpen = [this] { TrayOpenClick(); };
  FTrayIcon->OnExit = [this] { TrayExitClick(); };
  wxIcon icon = FOwnerForm ? FOwnerForm->GetIcon() : wxIcon();
  if (!icon.IsOk()) icon = FallbackIcon(FColorLinks);
  // Shown from the start if it is always visible, or if the program allows the "-tray" switch and
  // was started with it. Otherwise it is created hidden and MinimizeToTray shows it.
  const bool visible = FTrayIconAlwaysVisible || (FEnableParameterTray && HasCmdLineSwitch("-tray"));
  FTrayIcon->SetTrayIcon(icon, wxTheApp ? wxTheApp->GetAppDisplayName().utf8_string() : TitleText());
  FTrayIcon->SetVisible(visible);
  if (FTrayMinimizeToTrayIcon && FOwnerForm) FOwnerForm->Bind(wxEVT_ICONIZE, &TVornProgObj::DoFormIconize, this);
  FTrayIconCreated = true;
}

void TVornProgObj::MinimizeToTray() {
  // Acts only on a form that is already minimized; it does not minimize the form itself.
  if (!FOwnerForm || !FTrayIcon || !FOwnerForm->IsIconized()) return;
  // The icon appears before the form is hidden, so there is a way back to the form at each moment.
  FTrayIcon->SetVisible(true);
  FOwnerForm->Hide();
}

void TVornProgObj::TrayOpenClick() {
  if (!FOwnerForm || !FTrayIcon) return;
  // Undoes both steps of going to the tray, the minimizing and the hiding, before the form is
  // raised and given the focus.
  FOwnerForm->Iconize(false);
  FOwnerForm->Show();
  FOwnerForm->Raise();
  FOwnerForm->SetFocus();
  if (!FTrayIconAlwaysVisible) FTrayIcon->SetVisible(false);
}

void TVornProgObj::TrayExitClick() {
  if (!FOwnerForm) return;
  // Only for this close: a close refused on the way leaves the next one
  // to go to the tray.
  FExitRequested = true;
  // Close runs the form's close handlers before it returns, so they see the flag set and it can be
  // cleared straight afterwards.
  FOwnerForm->Close();
  FExitRequested = false;
}
