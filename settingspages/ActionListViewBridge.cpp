/*
 * Lets the row operations, which work on vectors of TActionListRow, act on a list view.
 * ActionRowsOfView copies the view into such rows; queries and text output read that copy and drop
 * it. Edits go through ApplyToRows, which runs the operation on the copy and stores the cells back
 * by row position, so an operation must not add, remove or reorder rows. Filling goes the other
 * way, from text through parsed rows to view items.
 */
#include "settingspages/ActionListViewBridge.h"

#include <algorithm>

namespace {

constexpr int32_t kCells = 5;

// Writes the cells the operations may change back into the view's rows.
template <class Op>
int32_t ApplyToRows(TVirtualListViewModel& AView, Op AOp) {
  std::vector<TActionListRow> rows = ActionRowsOfView(AView);
  const int32_t changed = AOp(rows);
  // With no row changed the view is left alone and not refreshed. Otherwise only the cell texts go
  // back; an ID, type or selection altered in the copy would be lost.
  if (changed == 0) return 0;
  for (size_t r = 0; r < rows.size() && r < AView.VirtualItems.size(); ++r) {
    auto& values = AView.VirtualItems[r].StrValues;
    for (size_t c = 0; c < values.size() && c < rows[r].Cells.size(); ++c) values[c] = rows[r].Cells[c];
  }
  AView.RefreshItemCount();
  return changed;
}

}  // namespace

std::vector<TActionListRow> ActionRowsOfView(const TVirtualListViewModel& AView) {
  std::vector<TActionListRow> rows;
  rows.reserve(AView.VirtualItems.size());
  for (int32_t r = 0; r < AView.GetItemCount(); ++r) {
    const TVirtualListViewItem& item = AView.VirtualItems[static_cast<size_t>(r)];
    TActionListRow row;
    row.ID = item.ID;
    row.TypeIndex = item.TypeID;
    row.Cells = item.StrValues;
    // Pads a short row with empty cells and cuts a longer one, so the copy has cells 0 to 4.
    // Values past the fifth stay untouched in the view, because ApplyToRows stops at the end of
    // the copy.
    row.Cells.resize(kCells);
    row.Selected = AView.IsRowSelected(r);
    rows.push_back(std::move(row));
  }
  return rows;
}

int32_t FillActionListView(TVirtualListViewModel& AView, TActionListObject* AList, std::string_view AText,
                           bool AReplace) {
  if (AList == nullptr) return 0;
  std::vector<TActionListRow> rows;
  // The IDs are only looked at below, so the existing rows count as taken.
  const int32_t firstID = AReplace ? 1 : AView.NextFreeID(1);
  ActionListTextToRows(*AList, AText, firstID, rows);
  AView.BeginUpdate();
  if (AReplace) AView.DeleteAllItems();
  for (const auto& row : rows) AView.AddItemWithTypeID(row.ID, row.TypeIndex, row.Cells, {}, false);
  AView.EndUpdate();
  return static_cast<int32_t>(rows.size());
}

std::string ActionListViewToLines(const TVirtualListViewModel& AView, const TActionListObject* AList,
                                  bool AOnlySelected) {
  if (AList == nullptr) return {};
  return ActionListRowsToLines(*AList, ActionRowsOfView(AView), AOnlySelected);
}

bool HasSwappableRows(const TVirtualListViewModel& AView, const TActionListObject& AList) {
  return HasSwappableRows(ActionRowsOfView(AView), AList);
}

int32_t SwapParameters(TVirtualListViewModel& AView, const TActionListObject& AList) {
  // The vector argument picks the overload for plain rows, so this does not call itself.
  return ApplyToRows(AView, [&](std::vector<TActionListRow>& rows) { return SwapParameters(rows, AList); });
}

TActionOptionMasks GetOptionMasks(const TVirtualListViewModel& AView, const TActionListObject& AList, bool APerRow) {
  return GetOptionMasks(ActionRowsOfView(AView), AList, APerRow);
}

int32_t AddOption(TVirtualListViewModel& AView, const TActionListObject& AList, int32_t AOptionIndex) {
  return ApplyToRows(AView, [&](std::vector<TActionListRow>& rows) { return AddOption(rows, AList, AOptionIndex); });
}

int32_t RemoveOption(TVirtualListViewModel& AView, const TActionListObject& AList, int32_t AOptionIndex) {
  return ApplyToRows(AView,
                     [&](std::vector<TActionListRow>& rows) { return RemoveOption(rows, AList, AOptionIndex); });
}

void ShowFileProperties(const std::string& APath) {
  std::string path = TrimText(APath);
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  (void)path;
}
