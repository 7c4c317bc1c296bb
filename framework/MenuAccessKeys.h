// Access keys for menus and dialog buttons, and the menu bar's width (their captions' keys chosen by
// WithAccessKeys, framework/AccessKeys.h); defined with the menu helpers in
// QelControlHelpers.cpp.
#pragma once

class wxMenu;
class wxMenuBar;
class wxWindow;

// Gives the menu bar's titles and every menu's items access keys, no two
// alike in the bar or in one menu; the keys chosen before are dropped. Run
// after the captions change.
void SetMenuAccessKeys(wxMenuBar* ABar);
void SetMenuAccessKeys(wxMenu* AMenu);

// Keys for the captions of the bar and its menus that came without one, as
// a program's own set after the language pass; a menu whose captions all
// carry keys keeps them. Cheap where nothing changed: the program object
// runs it whenever its window is idle.
void RenewMenuAccessKeys(wxMenuBar* ABar);

// Lets the bar's titles shorten for a moment rather than ask for more room
// than the window has, and keeps the window's least width at the titles'
// whole width. Cheap where nothing changed; run with RenewMenuAccessKeys.
void KeepMenuBarWhole(wxMenuBar* ABar);

// Gives the captioned buttons inside AWindow (a dialog, shown or hidden
// ones alike) access keys as one set, the keys chosen before dropped; a
// caption without a letter ("...") gets none. Run after the captions
// change, before the layout measures them.
void SetButtonAccessKeys(wxWindow* AWindow);
