// Message and question boxes: the one way the program and the framework show
// them. Every button reads the catalogue (or the captions given) in the
// current language, with access keys, and the box reads in that language's
// direction; the toolkit's own boxes keep English stock labels, laid out
// left to right. The text wraps inside the line measure and the work area
// at any place a word cannot break, scrolls where it is higher than the
// work area, and can be selected and copied (Ctrl+A, Ctrl+C).
#pragma once
#include <cstdint>
#include <string>

class wxWindow;

enum TMessageBoxKind { mbInformation, mbWarning, mbError, mbQuestion };

// A message with one OK button (catalogue text 191, or the caption given).
// A null parent stands for the application's main window.
void ShowMessageBox(wxWindow* AParent, const std::string& ACaption, const std::string& AText,
                    TMessageBoxKind AKind, const std::string& AOkCaption = {});

// A question with the given button captions; a cancel caption of
// NoValueText() shows no cancel button. Returns mrYes, mrNo or mrCancel;
// Escape and the window's close box answer Cancel, or No where there is no
// Cancel. The default button is Yes, or No with ANoDefault.
int32_t ShowQuestionBox(wxWindow* AParent, const std::string& ACaption, const std::string& AText,
                        const std::string& AYesCaption, const std::string& ANoCaption,
                        const std::string& ACancelCaption, bool ANoDefault = false);

// A Yes/No question with the catalogue's captions (texts 192 and 193): true
// for Yes.
bool AskYesNo(wxWindow* AParent, const std::string& ACaption, const std::string& AText, bool ANoDefault);
