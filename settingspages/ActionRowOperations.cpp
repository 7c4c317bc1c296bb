/*
 * Swaps parameters and adds, removes or reports option letters on plain action rows, editing them
 * in place. ForConsidered first narrows the rows to the selection, if there is one. The row's
 * type, looked up in the list, then decides whether an operation applies, except in RemoveOption,
 * which goes by the letters in the cell alone. The editing functions return the number of rows
 * changed, and 0 tells the caller there is nothing to write back.
 */
#include "settingspages/ActionRowOperations.h"

#include <string>

namespace {

constexpr size_t kParam1 = 2, kParam2 = 3, kOptions = 4;

bool AnySelected(const std::vector<TActionListRow>& rows) {
  for (const auto& r : rows)
    if (r.Selected) return true;
  return false;
}

// Null for a type index outside the list, which callers take as a row to skip. The result points
// into the list's own ActionTypes and is valid only while that stays unchanged.
const TActionListActionType* RowType(const TActionListRow& row, const TActionListObject& list) {
  if (row.TypeIndex < 0 || row.TypeIndex >= ActionTypeCount(list)) return nullptr;
  return &list.ActionTypes[static_cast<size_t>(row.TypeIndex)];
}

void EnsureCells(TActionListRow& row) {
  if (row.Cells.size() < 5) row.Cells.resize(5);
}

std::string CellOf(const TActionListRow& row, size_t i) { return i < row.Cells.size() ? row.Cells[i] : std::string(); }

// Calls f for every considered row (selected ones when there is a selection).
template <class Rows, class F>
void ForConsidered(Rows& rows, F f) {
  // Decided once over all rows before the first call, so every row is judged by the same rule.
  const bool selection = AnySelected(rows);
  for (auto& r : rows)
    if (!selection || r.Selected) f(r);
}

// A row of a choice type takes part in option operations only when its
// choice uses the options.
const TActionListActionType* OptionRowType(const TActionListRow& row, const TActionListObject& list) {
  const auto* t = RowType(row, list);
  if (t == nullptr) return nullptr;
  if (t->Param1Kind == 6 && !ParamChoiceUsesOptions(list, row.TypeIndex, CellOf(row, kParam1))) return nullptr;
  return t;
}

}  // namespace

bool HasSwappableRows(const std::vector<TActionListRow>& rows, const TActionListObject& list) {
  bool found = false;
  ForConsidered(rows, [&](const TActionListRow& r) {
    const auto* t = RowType(r, list);
    if (t != nullptr && t->CanSwapParams) found = true;
  });
  return found;
}

int32_t SwapParameters(std::vector<TActionListRow>& rows, const TActionListObject& list) {
  int32_t swapped = 0;
  ForConsidered(rows, [&](TActionListRow& r) {
    const auto* t = RowType(r, list);
    if (t == nullptr || !t->CanSwapParams) return;
    EnsureCells(r);
    std::swap(r.Cells[kParam1], r.Cells[kParam2]);
    ++swapped;
  });
  return swapped;
}

// Addable is a union over the considered rows. With perRow a bit is set when at least one row
// allows the option and lacks its letter, so an option present in one row and missing in another
// can be both addable and removable. Without perRow the letters already present do not matter.
TActionOptionMasks GetOptionMasks(const std::vector<TActionListRow>& rows, const TActionListObject& list,
                                  bool perRow) {
  TActionOptionMasks m;
  std::string collected;
  ForConsidered(rows, [&](const TActionListRow& r) {
    const auto* t = OptionRowType(r, list);
    if (t == nullptr) return;
    std::string letters;
    for (char c : CellOf(r, kOptions))
      if (c != '-') letters += c;
    // A plain substring test: after "AB", "B" adds nothing but "BA" gives "ABBA". Such repeats are
    // harmless, as only single letters are looked up later.
    if (collected.find(letters) == std::string::npos) collected += letters;
    if (!perRow) {
      m.Addable |= t->OptionTypes;
      return;
    }
    for (int32_t i = 0; i < 12; ++i) {
      if ((t->OptionTypes & (1u << i)) == 0) continue;
      const char letter = ActionOptionLetter(i);
      // Elements without a letter have the character 0, which no cell holds.
      if (letter == '\0' || letters.find(letter) == std::string::npos) m.Addable |= 1u << i;
    }
  });
  TActionListOptionTypeArr letterTypes;
  ActionOptionTypes(letterTypes, true);
  for (auto d : letterTypes)
    if (collected.find(ActionOptionLetter(d)) != std::string::npos) m.Removable |= 1u << d;
  return m;
}

int32_t AddOption(std::vector<TActionListRow>& rows, const TActionListObject& list, int32_t optionIndex) {
  const char letter = ActionOptionLetter(optionIndex);
  if (letter == '\0') return 0;
  int32_t changed = 0;
  ForConsidered(rows, [&](TActionListRow& r) {
    const auto* t = OptionRowType(r, list);
    if (t == nullptr || (t->OptionTypes & (1u << optionIndex)) == 0) return;
    EnsureCells(r);
    std::string& cell = r.Cells[kOptions];
    if (cell.find(letter) != std::string::npos) return;
    // The first option brings the leading dash: adding A to an empty cell gives "-A", then B gives
    // "-AB".
    cell = (cell.empty() ? std::string("-") : cell) + letter;
    ++changed;
  });
  return changed;
}

int32_t RemoveOption(std::vector<TActionListRow>& rows, const TActionListObject& /*list*/, int32_t optionIndex) {
  const char letter = ActionOptionLetter(optionIndex);
  if (letter == '\0') return 0;
  int32_t changed = 0;
  ForConsidered(rows, [&](TActionListRow& r) {
    if (r.Cells.size() <= kOptions) return;
    std::string& cell = r.Cells[kOptions];
    if (cell.find(letter) == std::string::npos) return;
    std::erase(cell, letter);
    // Removing A from "-A" leaves a lone dash, which is cleared so that a cell without options is
    // empty again.
    if (cell == "-") cell.clear();
    ++changed;
  });
  return changed;
}
