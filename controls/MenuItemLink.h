// A checkable menu item that shows and toggles a panel's open state. The
// link is undone when it is replaced and when the panel goes, so an item
// never calls into a panel it no longer belongs to.
#pragma once
#include <wx/menu.h>
#include <wx/weakref.h>

#include <functional>

class TMenuItemLink {
public:
    TMenuItemLink() = default;
    TMenuItemLink(const TMenuItemLink&) = delete;
    TMenuItemLink& operator=(const TMenuItemLink&) = delete;
    ~TMenuItemLink() { Unlink(); }

    wxMenuItem* Item() const { return FMenu ? FItem : nullptr; }
    // Links AItem (or nothing); a click on it calls AToggle.
    void Link(wxMenuItem* AItem, std::function<void()> AToggle);
    void Unlink();
    // Shows the open state as the item's check mark.
    void ShowChecked(bool AValue);

private:
    void Clicked(wxCommandEvent& AEvent);
    wxMenuItem* FItem = nullptr;
    wxWeakRef<wxMenu> FMenu;  // the menu goes first when the window owning it does
    int FId = wxID_NONE;
    std::function<void()> FToggle;
};
