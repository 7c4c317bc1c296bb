// The C library's locale of a program on the framework.
#pragma once

// Takes the desktop's message language from the environment (LC_ALL,
// LC_MESSAGES, LANG) so that GTK's own dialogs, the file chooser and its
// questions, speak it through GTK's translations; every other category stays
// "C": numbers are written and read with "." and the character functions
// keep their ASCII rules. A locale that is not installed leaves the
// messages in English. Call once at start, before any window opens.
void UseDesktopMessageLanguage();
