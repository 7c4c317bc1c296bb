// The keyboard after a modal window: whichever modal window of the program
// closes (its boxes and dialogs, GTK's choosers), and however it closes,
// the control that had the keyboard before it opened has it again, so keys
// reach it without a click.
#pragma once

class wxTopLevelWindow;
class wxWindow;

// Installs the watch over every modal window once; later calls do nothing.
void KeepFocusAcrossModalWindows();

// The control that has the keyboard, or that takes it back as soon as its
// window is active again (right after another window closed, none has it),
// never one inside AOpening: a window about to show may have given its own
// control the keyboard already, and the toolkit then names that one. Null
// when no window of the program holds a control for the keyboard.
wxWindow* ControlWithKeyboard(wxWindow* AOpening = nullptr);

// Gives AControl the keyboard again once its window is active, also where
// the toolkit still counts it as the control with the keyboard: GTK takes
// the keyboard from a window's control when the window is disabled (as
// modal and progress windows disable the others) and tells the control
// nothing while another window is active, so the toolkit's SetFocus,
// believing it focused, would do nothing.
void GiveKeyboardBack(wxWindow* AControl);

// A window that is not modal (the settings, the help) gives the keyboard
// back as it closes while it has it, to the control of its opener that had
// it when the window was made: whether a window manager activates another
// window then, and which, is its own choice. Call once, as the window is made.
void KeepKeyboardForOpener(wxTopLevelWindow* AWindow);

// The same for a window that hides rather than closes: AControl is what
// ControlWithKeyboard named as the window showed. Call after the window
// hid, when it was active as it did.
void HandKeyboardBack(wxWindow* AControl);
