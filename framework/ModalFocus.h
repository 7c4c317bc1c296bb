// The keyboard after a modal window: whichever modal window of the program
// closes (its boxes and dialogs, GTK's choosers), and however it closes,
// the control that had the keyboard before it opened has it again, so keys
// reach it without a click.
#pragma once

// Installs the watch over every modal window once; later calls do nothing.
void KeepFocusAcrossModalWindows();
