#pragma once
// Operations on the rows of a list view that shows an action list: swapping
// the two parameters and adding or removing one option letter in many rows
// at once. Rows with a selection: only the selected ones; else all rows.
// The window side repaints when a result says something changed.

#include <cstdint>
#include <vector>

#include "settingspages/QelActionListObjetcs.h"

struct TActionOptionMasks {
  uint32_t Addable = 0;
  uint32_t Removable = 0;
};

bool HasSwappableRows(const std::vector<TActionListRow>& rows, const TActionListObject& list);
// Returns the number of rows swapped.
int32_t SwapParameters(std::vector<TActionListRow>& rows, const TActionListObject& list);
TActionOptionMasks GetOptionMasks(const std::vector<TActionListRow>& rows, const TActionListObject& list,
                                  bool perRow);
// Both return the number of rows changed.
int32_t AddOption(std::vector<TActionListRow>& rows, const TActionListObject& list, int32_t optionIndex);
int32_t RemoveOption(std::vector<TActionListRow>& rows, const TActionListObject& list, int32_t optionIndex);
