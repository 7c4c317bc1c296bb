#pragma once
// Action lists on the owner-data list view: one action per row in five
// columns (action, scope, parameter 1, parameter 2, options), the action's
// type index kept as the row's TypeID. Moves lists between their text form
// and the view, and runs the row operations on the view's rows (the
// selected ones when there is a selection, else all).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "controls/VirtualListViewModel.h"
#include "settingspages/ActionRowOperations.h"
#include "settingspages/QelActionListObjetcs.h"

// Reads the text (escapes kept) and adds one row per action. With AReplace
// the rows shown before go first and the new rows are numbered from 1;
// otherwise they are appended from the view's next free ID. Returns the
// number of rows added. The list's action records are emptied afterwards.
int32_t FillActionListView(TVirtualListViewModel& AView, TActionListObject* AList, std::string_view AText,
                           bool AReplace);
// The action-list text of all rows or of the selected ones.
std::string ActionListViewToLines(const TVirtualListViewModel& AView, const TActionListObject* AList,
                                  bool AOnlySelected);

// The view's rows as plain action rows (with their selection).
std::vector<TActionListRow> ActionRowsOfView(const TVirtualListViewModel& AView);

bool HasSwappableRows(const TVirtualListViewModel& AView, const TActionListObject& AList);
// Each of these repaints the view when it changed rows and returns the
// number of rows changed.
int32_t SwapParameters(TVirtualListViewModel& AView, const TActionListObject& AList);
TActionOptionMasks GetOptionMasks(const TVirtualListViewModel& AView, const TActionListObject& AList, bool APerRow);
int32_t AddOption(TVirtualListViewModel& AView, const TActionListObject& AList, int32_t AOptionIndex);
int32_t RemoveOption(TVirtualListViewModel& AView, const TActionListObject& AList, int32_t AOptionIndex);

// The file list's "File Properties" item: there is no file-properties
// window on this platform, so nothing is shown.
void ShowFileProperties(const std::string& APath);
