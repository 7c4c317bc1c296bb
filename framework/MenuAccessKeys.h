// Access keys for menus (their captions' keys chosen by WithAccessKeys,
// framework/AccessKeys.h); defined with the menu helpers in
// QelControlHelpers.cpp.
#pragma once

class wxMenu;
class wxMenuBar;

// Gives the menu bar's titles and every menu's items access keys, no two
// alike in the bar or in one menu; the keys chosen before are dropped. Run
// after the captions change.
void SetMenuAccessKeys(wxMenuBar* ABar);
void SetMenuAccessKeys(wxMenu* AMenu);
