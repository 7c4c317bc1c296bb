// Right-to-left mirroring of a panel's children, the one mechanism the main
// window uses: every child is moved to the mirror image of its place in its
// parent, on all levels below the panel. The layout keeps computing
// left-to-right places; after each layout pass the mirror image is laid
// over them again. The panels keep the toolkit's left-to-right direction,
// so the toolkit never mirrors them a second time.
#pragma once
#include "lang/SprConsts.h"

class wxMenu;
class wxWindow;

// The mirrored state of APanel, kept for the panel's lifetime. Never null
// for a panel; FlipChildren mirrors or restores and toggles the state.
TMirrorableControl* PanelMirror(wxWindow* APanel);

// Lays out APanel again and, when it is mirrored, mirrors the result; for
// code that has just laid the panel out itself.
void ReapplyPanelMirror(wxWindow* APanel);

// True when a panel above AWindow is mirrored on all levels, so AWindow is
// mirrored with it already.
bool MirroredByAncestor(wxWindow* AWindow);

// Gives APanel's children right-to-left places (or left-to-right ones back)
// unless a panel above mirrors them already: they are mirrored exactly once.
void SetPanelRightToLeft(wxWindow* APanel, bool ARightToLeft);

// After AWindow was laid out again by its own code: the nearest mirrored
// panel at or above it lays its mirror image over the new layout.
void ReapplyMirrorOver(wxWindow* AWindow);

// The reading direction of one control's own text: the side of a group
// box's caption, a label's alignment in its box. Nothing inside the control
// moves; its place is the panels' business.
void SetTextReadingDirection(wxWindow* AControl, bool ARightToLeft);
// The reading direction of a toolkit control and of every part the toolkit
// builds it from: a check box's box side and caption, a drop-down's text
// field, a number field's buttons. A control that draws itself reads in a
// direction of its own and is left alone.
void SetControlReadingDirection(wxWindow* AControl, bool ARightToLeft);
// APanel and every panel below it laid out in the direction by the toolkit
// (each child at the mirror image of its place, at every size and after
// every layout), each toolkit control reading that way; the places inside
// a panel with a mirror of its own (PanelMirror) are left to it, and a
// panel mirrored by one above stays left to right: nothing is mirrored
// twice.
void SetPanelsLayoutDirection(wxWindow* APanel, bool ARightToLeft);
// The same for every control inside APanel that holds no controls of its
// own (a box beside its caption, a text's side); the panels between only
// place them, which their mirror does.
void ReadControlsRightToLeft(wxWindow* APanel, bool ARightToLeft = true);

// A window of the framework speaks the catalogue's language and reads in
// its direction: true when that language reads right to left.
bool CatalogueReadsRightToLeft();
// Gives a window built in code the catalogue language's layout direction,
// before its children are made: the places its sizers compute are
// mirrored by the toolkit for a right-to-left language, and its controls
// read that way.
void ReadInCatalogueDirection(wxWindow* AWindow);

// The reading direction of a menu, a popup or one of the menu bar: items
// aligned to the right, the menu and its submenus opening to the left.
// Items added later need it again.
void SetMenuReadingDirection(wxMenu* AMenu, bool ARightToLeft);

// The reading direction of a control's tooltip. GTK shows every tooltip in
// one shared window laid out left to right; a right-to-left tooltip shows
// its text in a label of that direction instead: aligned to the right, and
// a paragraph starting with a neutral character read right to left too.
void SetToolTipReadingDirection(wxWindow* AControl, bool ARightToLeft);
