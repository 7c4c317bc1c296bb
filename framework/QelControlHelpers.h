// Small modal dialogs built in code, and free layout helpers for windows
// laid out in code.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/QelBasic.h"
#include "framework/MenuAccessKeys.h"

class wxDC;
class wxMenu;
class wxMenuItem;
class wxMenuBar;
class wxTopLevelWindow;
class wxWindow;

// ---- dialogs -------------------------------------------------------------

// The one-character text holding code 0: "no value", e.g. a cancelled input.
inline std::string NoValueText() { return std::string(1, '\0'); }

// Modal results as numbers.
constexpr int32_t mrOk = 1;
constexpr int32_t mrCancel = 2;
constexpr int32_t mrYes = 6;
constexpr int32_t mrNo = 7;

enum TInputDialogKind { idkText, idkList, idkMemo };

void ShowMessageForm(const std::string& ACaption, const std::string& AText, const std::string& AOkCaption);
void ShowLongText(const std::string& ACaption, const std::string& AText, int32_t AMaxLength);
void ShowStringMessage(const std::string& AText);

// Each returns the entered value, or NoValueText() when the user cancelled.
std::string InputText(const std::string& ACaption, const std::string& APrompt, const std::string& AOkCaption,
                      const std::string& ACancelCaption, const std::string& ADefault, bool APassword = false);
std::string InputSelect(const std::string& ACaption, const std::string& APrompt, const std::string& AOkCaption,
                        const std::string& ACancelCaption, const std::string& ADefault, const TStrArray& AItems);
std::string InputMemo(const std::string& ACaption, const std::string& APrompt, const std::string& AOkCaption,
                      const std::string& ACancelCaption, const std::string& ADefault);
std::string ShowInputDialog(const std::string& ACaption, const std::string& APrompt, const std::string& AOkCaption,
                            const std::string& ACancelCaption, const std::string& ADefault, TInputDialogKind AKind,
                            const TStrArray& AItems, bool APassword);

// Return mrYes, mrNo or mrCancel. A cancel caption of NoValueText() means no
// cancel button.
int32_t ShowQuestionForm(const std::string& ACaption, const std::string& AQuestion, const std::string& AYesCaption,
                         const std::string& ANoCaption, const std::string& ACancelCaption);
int32_t ShowQuestionDlg(const std::string& ACaption, const std::string& AQuestion, const std::string& AYesCaption,
                        const std::string& ANoCaption, const std::string& ACancelCaption);
bool AskQuestion(const std::string& ACaption, const std::string& AQuestion, const std::string& AYesCaption,
                 const std::string& ANoCaption, bool AUseForm);
int32_t AskQuestion3(const std::string& ACaption, const std::string& AQuestion, const std::string& AYesCaption,
                     const std::string& ANoCaption, const std::string& ACancelCaption, bool AUseForm);

// ---- layout helpers ------------------------------------------------------

using TControlArray = std::vector<wxWindow*>;

// wx menus cannot hide an item, so a hidden item is detached from its menu
// and kept aside in its place in the order; showing it puts it back there.
void SetMenuItemVisible(wxMenu* AMenu, wxMenuItem* AItem, bool AVisible);
bool IsMenuItemVisible(wxMenu* AMenu, wxMenuItem* AItem);
// Deletes the items kept aside for a menu; call before the menu goes away.
void ForgetHiddenMenuItems(wxMenu* AMenu);
// Shows only the dividers that separate visible items.
void TidyMenuSeparators(wxMenu* AMenu);


void ApplyMonospaceFont(wxWindow* ARefControl, wxWindow* C1, wxWindow* C2 = nullptr, wxWindow* C3 = nullptr,
                        wxWindow* C4 = nullptr, wxWindow* C5 = nullptr);
int32_t FitWidthToCaption(wxWindow* AControl, wxDC& ACanvas, int32_t AMinWidth, int32_t APadding);
int32_t MaxControlHeight(wxWindow* C1, wxWindow* C2 = nullptr, wxWindow* C3 = nullptr, wxWindow* C4 = nullptr,
                         wxWindow* C5 = nullptr);
int32_t MaxHeightOf(const TControlArray& AControls);
int32_t MinTopOf(const TControlArray& AControls);
void CenterControlsVertically(const TControlArray& AControls);
void StackControlsVertically(wxWindow* C1, wxWindow* C2 = nullptr, wxWindow* C3 = nullptr, wxWindow* C4 = nullptr,
                             wxWindow* C5 = nullptr, wxWindow* C6 = nullptr);
// Checks or unchecks a check box or radio button without running its handlers.
void SetCheckedSilently(wxWindow* AControl, bool AChecked);
// GTK complains when it lays out a check or radio button in less room than
// its box and caption need, and what they need can change after a window set
// the control's size: a page not yet shown is measured with a stale style.
// AWindow then widens such a control below it to GTK's measure just before
// GTK lays it out; other windows are left alone. Call once per window.
void KeepCheckButtonsAtGtkMinimum(wxTopLevelWindow* AWindow);
// Escape closes AWindow, a window without buttons of its own, as its close
// box does, unless a control inside took the key first (a cell editor, an
// open list). The key goes no further, so it never reaches the window's
// parent, whose own Escape may mean something else.
void CloseOnEscape(wxTopLevelWindow* AWindow);
