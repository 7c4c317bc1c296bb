/*
 * Ties one menu item at a time to a callback, through a handler bound on the item's menu.
 */
#include "controls/MenuItemLink.h"

void TMenuItemLink::Link(wxMenuItem* AItem, std::function<void()> AToggle) {
    // Runs before the checks, so linking a null or menuless item still clears the old link.
    Unlink();
    if (!AItem || !AItem->GetMenu()) return;
    FItem = AItem;
    FMenu = AItem->GetMenu();
    // Kept so that Unlink can name the same binding without reading the item.
    FId = AItem->GetId();
    FToggle = std::move(AToggle);
    FMenu->Bind(wxEVT_MENU, &TMenuItemLink::Clicked, this, FId);
}

void TMenuItemLink::Unlink() {
    if (FMenu) FMenu->Unbind(wxEVT_MENU, &TMenuItemLink::Clicked, this, FId);
    FMenu = nullptr;
    FItem = nullptr;
    FToggle = nullptr;
}

void TMenuItemLink::ShowChecked(bool AValue) {
    if (wxMenuItem* item = Item(); item && item->IsCheckable()) item->Check(AValue);
}

void TMenuItemLink::Clicked(wxCommandEvent&) {
    if (FToggle) FToggle();
}
