/*
 * Holds the rows and columns of the table and does its work on them: adding, deleting, sorting,
 * filtering, formatting, cell editing and exchange with text tables. A display column leads
 * through ColumnOrder to an entry of FColumnInfos, whose ValueIndex picks the value in a row; a
 * display position leads to a row directly, or through VisibleRows while the filter is on. Code
 * that moves or drops rows must therefore carry VisibleRows along, in ascending order. Changes go
 * out through the Toolkit... calls for count, repaint and editor, and then through the events.
 * Event handlers may change rows or columns while they run, so indices are checked again after
 * them.
 */
#include "controls/VirtualListViewModel.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <numeric>

#include "core/QelBasicDates.h"

namespace {

// The framework's 32-bit forms, and beyond them plain decimal 64-bit numbers
// (content tables hold what ContentToStrArray2D wrote, sizes included).
bool TryStrToInt64(std::string_view AText, int64_t& AValue) {
    // The 32-bit parser goes first, so its forms keep their meaning; the code below sees only text
    // it refused.
    int32_t small = 0;
    if (TryStrToInt(AText, small)) {
        AValue = small;
        return true;
    }
    size_t i = 0;
    while (i < AText.size() && (AText[i] == ' ' || AText[i] == '\t')) ++i;
    // from_chars accepts neither leading blanks nor a plus sign, so both are taken off first.
    std::string_view rest = AText.substr(i);
    if (!rest.empty() && rest[0] == '+') rest.remove_prefix(1);
    if (rest.empty() || rest[0] == '+') return false;
    // The number must use up the whole rest: 5000000000 passes, 5000000000x does not, nor does a
    // value beyond 64 bits. AValue may already be written when the result is false, so callers
    // must go by the result.
    const auto res = std::from_chars(rest.data(), rest.data() + rest.size(), AValue);
    return res.ec == std::errc() && res.ptr == rest.data() + rest.size();
}

// Takes the stamp as Unix time and shows it in local time, in the date and time forms of the
// current locale. A stamp at exactly midnight shows the date alone; one that cannot be converted
// shows as its plain number.
std::string FileDateText(int32_t AStamp) {
    const std::time_t t = AStamp;
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return std::to_string(AStamp);
    char buf[128];
    const char* pattern = (tm.tm_hour == 0 && tm.tm_min == 0 && tm.tm_sec == 0) ? "%x" : "%x %X";
    const size_t n = std::strftime(buf, sizeof buf, pattern, &tm);
    return std::string(buf, n);
}

// The value counts hundredths of a percent: 1234 gives "12.34 %" and -5 gives "-0.05 %". The sign
// is put on separately because the whole part of -5 is 0 and would lose it.
std::string PercentText(int64_t AValue) {
    // exact for every value: whole part and two decimals by integer division
    const bool negative = AValue < 0;
    // Negating in unsigned arithmetic also works for the lowest int64_t, whose positive
    // counterpart does not fit the signed type.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(AValue) : static_cast<uint64_t>(AValue);
    std::string s = std::to_string(magnitude / 100) + "." + PadTextLeft(std::to_string(magnitude % 100), '0', 2);
    return (negative ? "-" : "") + s + " %";
}

}  // namespace

// ---------------------------------------------------------------------------
// Column infos and formats
// ---------------------------------------------------------------------------

std::string TVirtualListViewColumnInfo::OptionCaption(int32_t n) const {
    // A number without an option shows as itself, so with three options 2 gives the third caption
    // and 7 gives "7".
    if (n >= 0 && n < static_cast<int32_t>(Options.size())) return Options[n];
    return std::to_string(n);
}

std::string TVirtualListViewColumnInfo::OptionCaptionOfKey(std::string_view key) const {
    // An unknown key is shown unchanged, so stored text without a matching option stays visible.
    const int32_t i = OptionMap.IndexOfKey(key);
    return i >= 0 ? OptionMap.Items[i].Value : std::string(key);
}

int32_t TVirtualListViewColumnInfo::OptionIndexOfCaption(std::string_view caption) const {
    // The reverse of OptionCaption, used when an edited cell is stored. With equal captions the
    // first one wins, and -1 means no match.
    for (size_t i = 0; i < Options.size(); ++i)
        if (Options[i] == caption) return static_cast<int32_t>(i);
    return -1;
}

std::string TVirtualListViewColumnInfo::OptionKeyOfCaption(std::string_view caption) const {
    for (const auto& pair : OptionMap.Items)
        if (pair.Value == caption) return pair.Key;
    // A key may itself be empty, as in the option "=None", so the missing match needs a marker of
    // its own.
    return vlvNoValue;
}

// Turns a stored number into the text that is painted. Nothing here changes the stored value, and
// GetCellText goes on giving the plain number.
std::string FormatVirtualListViewInt(int64_t AValue, const TVirtualListViewColumnInfo& AInfo) {
    switch (AInfo.FormatType) {
        case vlvFormatShowOption:
            // Only the low 32 bits count: 4294967297 selects option 1, and 4294967295 becomes -1,
            // which OptionCaption shows as "-1".
            return AInfo.OptionCaption(static_cast<int32_t>(static_cast<uint32_t>(AValue)));
        case vlvFormatSecToHMS:
            return SecondsToHMS(AValue, ":");
        case vlvFormatSecToMSorHMS:
            return SecondsToHMSCompact(AValue, ":");
        case vlvFormatBytesToBestUnit:
            return FormatFileSize(AValue);
        case vlvFormatFileDate:
            return FileDateText(static_cast<int32_t>(static_cast<uint32_t>(AValue)));
        case vlvFormat100To1Percent:
            return PercentText(AValue);
        case vlvFormatLeadingZeros2:
            return PadTextLeft(std::to_string(AValue), '0', 2);
        case vlvFormatLeadingZeros3:
            return PadTextLeft(std::to_string(AValue), '0', 3);
        case vlvFormatLeadingZeros4:
            return PadTextLeft(std::to_string(AValue), '0', 4);
        case vlvFormatDefault:
            break;
    }
    return std::to_string(AValue);
}

// Builds the order Reorder expects: entry i names the old row that goes to place i. The taken rows
// stay together in their old order, and so do the others. A drop row out of range puts the taken
// rows at the end.
TIntArray RearrangedOrder(const TBooleanArray& ATaken, int32_t ADropRow) {
    const int32_t n = static_cast<int32_t>(ATaken.size());
    TIntArray taken, others;
    for (int32_t i = 0; i < n; ++i) (ATaken[i] ? taken : others).push_back(i);
    if (ADropRow < 0 || ADropRow >= n) {
        others.insert(others.end(), taken.begin(), taken.end());
        return others;
    }
    // The drop row counts among the taken rows above it when it is taken
    // itself; otherwise a selection dropped on itself would move, and could
    // be put beyond the end.
    int32_t k = 0;
    // Counts the taken rows that sit above the drop row, since they leave a gap there. Of five
    // rows, with 1 and 2 taken and dropped on 4, k is 2.
    for (int32_t i = 0; i <= ADropRow; ++i)
        if (ATaken[i] && (i < ADropRow || ATaken[ADropRow])) ++k;
    // The block is placed so that it ends on the drop row when it moves down. In that example at
    // is 4 - 1 = 3, the others are 0, 3, 4, and the result is 0, 3, 4, 1, 2. Moving up, row 3
    // dropped on 1 has k = 0 and lands at 1.
    int32_t at = k <= 1 ? ADropRow : ADropRow - (k - 1);
    at = std::clamp<int32_t>(at, 0, static_cast<int32_t>(others.size()));
    others.insert(others.begin() + at, taken.begin(), taken.end());
    return others;
}

// ---------------------------------------------------------------------------
// Flags
// ---------------------------------------------------------------------------

void TVirtualListViewModel::SetColumnAutoSize(bool AValue) {
    if (AValue == FColumnAutoSize) return;
    FColumnAutoSize = AValue;
    // Switching on fits the columns at once; switching off leaves them at the widths they have.
    if (AValue) ApplyColumnInfos(false, true);
}

void TVirtualListViewModel::SetItemLimit(int32_t AValue) {
    FItemLimit = AValue;
    // a negative limit trims nothing
    if (AValue < 0 || GetItemCount() <= AValue) return;
    // The edited row may be among those cut, so the editor closes while its row still exists.
    CancelCellEdit();
    // Maps the kept rows to themselves and the cut ones to -1: a limit of 3 on five rows gives 0,
    // 1, 2, -1, -1. RemapVisibleRows then drops the cut rows from the filtered list.
    TIntArray oldToNew(VirtualItems.size(), -1);
    std::iota(oldToNew.begin(), oldToNew.begin() + AValue, 0);
    VirtualItems.resize(AValue);
    RemapVisibleRows(oldToNew);
    RefreshItemCount();
}

void TVirtualListViewModel::SetFilterOn(bool AValue) {
    if (AValue == FFilterOn) return;
    // Positions change their meaning with the filter, so an open editor would end up over another
    // row.
    CancelCellEdit();
    // Must be set before ApplyFilter, which tells the toolkit the new count only while the flag is
    // on.
    FFilterOn = AValue;
    if (AValue)
        ApplyFilter();
    else
        RefreshItemCount();
}

// ---------------------------------------------------------------------------
// Columns
// ---------------------------------------------------------------------------

int32_t TVirtualListViewModel::AddColumn(TVirtualListViewColumnType AColumnType, int32_t AValueIndex,
                                         const std::string& ACaption, int32_t AWidth, int32_t AColumnID,
                                         TAlignment AAlignment, TVirtualListViewEditType AEditType,
                                         TVirtualListViewFormatType AFormatType, const TStrArray& AOptions) {
    // Returns the display index of the new column, or -1 when type or index is refused. There is
    // one info for each pair of type and value index: adding the same pair again gives a second
    // display column that shares the info, and the new caption, width and formats replace the old
    // ones for both.
    if (AColumnType == vlvColNone || AValueIndex < 0) return -1;
    int32_t infoIndex = -1;
    for (size_t i = 0; i < FColumnInfos.size(); ++i)
        if (FColumnInfos[i].ColumnType == AColumnType && FColumnInfos[i].ValueIndex == AValueIndex) {
            infoIndex = static_cast<int32_t>(i);
            break;
        }
    if (infoIndex < 0) {
        FColumnInfos.emplace_back();
        infoIndex = static_cast<int32_t>(FColumnInfos.size()) - 1;
    }
    // The reference stays valid to the end because FColumnInfos does not grow below this line.
    TVirtualListViewColumnInfo& info = FColumnInfos[infoIndex];
    info.ColumnType = AColumnType;
    info.Alignment = AAlignment;
    info.Caption = ACaption;
    info.Width = AWidth;
    info.ColumnID = AColumnID;
    info.ValueIndex = AValueIndex;
    info.EditType = AEditType;
    info.FormatType = AFormatType;
    if (AOptions.empty()) {
        info.Options.clear();
    } else if (AColumnType == vlvColCustomInt) {
        info.Options = AOptions;
    } else if (AColumnType == vlvColCustomStr) {
        info.Options.clear();
        info.OptionMap.Items.clear();
        // An entry is split at its first equals sign: "1 = Yes" gives key "1" and caption "Yes",
        // and "a=b=c" gives "a" and "b=c". Without the sign the whole entry is both key and
        // caption.
        for (const std::string& entry : AOptions) {
            const size_t eq = entry.find('=');
            std::string key = entry, caption = entry;
            if (eq != std::string::npos) {
                key = TrimText(std::string_view(entry).substr(0, eq));
                caption = TrimText(std::string_view(entry).substr(eq + 1));
            }
            info.Options.push_back(caption);
            info.OptionMap.Add(key, caption);
        }
    }
    ColumnOrder.push_back(infoIndex);
    // Rows that exist already are widened together with the count, so a row holds at least as many
    // values as the counts say. SortByColumn indexes the rows relying on this.
    if (AColumnType == vlvColCustomInt) {
        if (FIntValueCount < AValueIndex + 1) {
            FIntValueCount = AValueIndex + 1;
            for (auto& row : VirtualItems) row.IntValues.resize(FIntValueCount, 0);
        }
    } else if (FStrValueCount < AValueIndex + 1) {
        FStrValueCount = AValueIndex + 1;
        for (auto& row : VirtualItems) row.StrValues.resize(FStrValueCount);
    }
    ToolkitAddColumn(ACaption, AWidth, AAlignment);
    return DisplayColumnCount() - 1;
}

void TVirtualListViewModel::SetColumnCaption(TVirtualListViewColumnType AColumnType, int32_t AValueIndex,
                                             const std::string& ACaption) {
    for (auto& info : FColumnInfos)
        if (info.ColumnType == AColumnType && info.ValueIndex == AValueIndex) {
            info.Caption = ACaption;
            break;
        }
    ApplyColumnInfos(true, false);
}

// Passes captions, widths or both from the infos to the toolkit. With auto-size on, the design
// widths only give the proportions: widths 100 and 300 in a room of 800 become 200 and 600. The
// infos keep the design widths, so repeated fitting does not add up rounding losses.
void TVirtualListViewModel::ApplyColumnInfos(bool ACaptions, bool AWidths) {
    // Model and toolkit may differ in their number of columns, so only those known to both are
    // touched.
    const int32_t n = std::min(DisplayColumnCount(), ToolkitColumnCount());
    // Sums in 64 bits, and the product of width and room below is formed in 64 bits too, so
    // neither can overflow on large widths.
    int64_t total = 0;
    for (int32_t c = 0; c < n; ++c)
        if (const TVirtualListViewColumnInfo* info = DisplayColumnInfo(c)) total += info->Width;
    const int64_t room = static_cast<int64_t>(ToolkitClientWidth()) - 30;
    // Fitting needs room and design widths to share it out; without either
    // the widths stay as they are.
    const bool fit = FColumnAutoSize && total > 0 && room > 0;
    for (int32_t c = 0; c < n; ++c) {
        if (!DisplayColumnInfo(c)) continue;  // an order entry naming no info
        const TVirtualListViewColumnInfo& info = *DisplayColumnInfo(c);
        if (ACaptions) ToolkitSetColumn(c, &info.Caption, nullptr);
        if (!AWidths || (FColumnAutoSize && !fit)) continue;
        int32_t width = info.Width;
        if (fit) width = static_cast<int32_t>(std::max<int64_t>(0, info.Width) * room / total);
        ToolkitSetColumn(c, nullptr, &width);
    }
}

// Takes the columns away along with the rows. Unlike DeleteAllItems it fires no events.
void TVirtualListViewModel::ClearAll() {
    CancelCellEdit();
    VirtualItems.clear();
    VisibleRows.clear();
    FColumnInfos.clear();
    ColumnOrder.clear();
    ToolkitDeleteColumns();
    RefreshItemCount();
}

// Resolves a display column in two steps and returns null when either index is out of range, so
// callers need only test the pointer. It points into FColumnInfos: AddColumn may move the entries
// and ClearAll removes them, so it must not be kept across code that can do either.
const TVirtualListViewColumnInfo* TVirtualListViewModel::DisplayColumnInfo(int32_t c) const {
    if (c < 0 || c >= DisplayColumnCount()) return nullptr;
    const int32_t i = ColumnOrder[c];
    if (i < 0 || i >= static_cast<int32_t>(FColumnInfos.size())) return nullptr;
    return &FColumnInfos[i];
}

// ---------------------------------------------------------------------------
// Rows
// ---------------------------------------------------------------------------

int32_t TVirtualListViewModel::NewRow(int32_t AID, bool AAtTop) {
    // Creates a row with empty values at the full value counts and returns its index. On an empty
    // list, top and bottom are the same and the row is appended. The row does not enter
    // VisibleRows, so with the filter on it stays hidden until ApplyFilter runs again.
    int32_t index;
    if (AAtTop && !VirtualItems.empty()) {
        VirtualItems.emplace(VirtualItems.begin());
        for (int32_t& v : VisibleRows) ++v;  // the shown rows moved down with the others
        // The edited row moved down too; without this the editor's text would be stored in the row
        // above it.
        if (FEditing) ++FEditCell.RowIndex;
        index = 0;
    } else {
        VirtualItems.emplace_back();
        index = GetItemCount() - 1;
    }
    TVirtualListViewItem& row = VirtualItems[index];
    row.ID = AID;
    row.StrValues.resize(FStrValueCount);
    row.IntValues.resize(FIntValueCount, 0);
    // Within an update bracket the count is left to EndUpdate, which saves a repaint for each
    // added row.
    if (!FInUpdate) RefreshItemCount();
    return index;
}

void TVirtualListViewModel::CopyValues(TVirtualListViewItem& ARow, const TStrArray& AStrValues,
                                       const TIntArray& AIntValues) const {
    // An array longer than the row is ignored as a whole, not cut to size; a shorter one leaves
    // the remaining values as they were. ReplaceItem differs here and copies as much as fits.
    if (AStrValues.size() <= ARow.StrValues.size()) std::copy(AStrValues.begin(), AStrValues.end(), ARow.StrValues.begin());
    if (AIntValues.size() <= ARow.IntValues.size()) std::copy(AIntValues.begin(), AIntValues.end(), ARow.IntValues.begin());
}

void TVirtualListViewModel::FireAdded(int32_t AIndex) {
    // The toolkit learns the count before the handlers run, so they find the new row already in
    // the list.
    RefreshItemCount();
    if (OnAddingDone) OnAddingDone(Sender(), TIntArray{AIndex});
    Fire(OnChange);
}

int32_t TVirtualListViewModel::AddItem(int32_t AID, const TStrArray& AStrValues, const TIntArray& AIntValues,
                                       bool AAtTop) {
    const int32_t r = NewRow(AID, AAtTop);
    CopyValues(VirtualItems[r], AStrValues, AIntValues);
    // Rows added within an update bracket send no events, neither here nor from EndUpdate.
    if (!FInUpdate) FireAdded(r);
    return r;
}

int32_t TVirtualListViewModel::AddItemWithTypeID(int32_t AID, int32_t ATypeID, const TStrArray& AStrValues,
                                                 const TIntArray& AIntValues, bool AAtTop) {
    const int32_t r = NewRow(AID, AAtTop);
    CopyValues(VirtualItems[r], AStrValues, AIntValues);
    VirtualItems[r].TypeID = ATypeID;
    if (!FInUpdate) FireAdded(r);
    return r;
}

int32_t TVirtualListViewModel::AddItemWithValues(bool AChecked, int32_t AID, const std::string& AValue1,
                                                 const std::string& AValue2, const std::string& AValue3,
                                                 const std::string& AValue4, const std::string& AValue5,
                                                 const std::string& AValue6) {
    const int32_t r = NewRow(AID, false);
    TVirtualListViewItem& row = VirtualItems[r];
    row.Checked = AChecked;
    // values without a place in the row are dropped
    auto put = [&row](size_t i, const std::string& v) {
        if (v != vlvNoValue && i < row.StrValues.size()) row.StrValues[i] = v;
    };
    // The first value is stored even when it equals vlvNoValue; the later ones are left empty in
    // that case.
    if (!row.StrValues.empty()) row.StrValues[0] = AValue1;
    put(1, AValue2);
    put(2, AValue3);
    // The last three values hang together: without the fourth, the fifth and sixth are not looked
    // at.
    if (AValue4 != vlvNoValue) {
        put(3, AValue4);
        put(4, AValue5);
        put(5, AValue6);
    }
    return r;
}

int32_t TVirtualListViewModel::ReplaceItem(int32_t AID, const TStrArray& AStrValues, const TIntArray& AIntValues,
                                           bool AAddIfMissing) {
    // Overwrites the values of the first row with this ID and returns its index. When none has it,
    // the row is added at the bottom or -1 is returned. Type, check state and image of an existing
    // row stay as they are.
    const int32_t r = IndexOfID(AID);
    if (r < 0) return AAddIfMissing ? AddItem(AID, AStrValues, AIntValues, false) : -1;
    TVirtualListViewItem& row = VirtualItems[r];
    std::copy_n(AStrValues.begin(), std::min(AStrValues.size(), row.StrValues.size()), row.StrValues.begin());
    std::copy_n(AIntValues.begin(), std::min(AIntValues.size(), row.IntValues.size()), row.IntValues.begin());
    // The number of rows is unchanged, so a repaint is enough. Only this repaint waits for the end
    // of an update bracket; the events go out at once.
    if (!FInUpdate) ToolkitRepaint();
    if (OnReplacingDone) OnReplacingDone(Sender(), r);
    Fire(OnChange);
    return r;
}

// Deletes the selected rows, or with AUnselected the shown rows that are not selected. Rows are
// first marked and then removed in one pass, so positions, row numbers and the toolkit's selection
// stay valid while the handler is asked row by row.
void TVirtualListViewModel::DeleteItems(bool AUnselected) {
    CancelCellEdit();
    const int32_t shown = ShownCount();
    // Shortcuts for deleting everything or nothing. They need every row to be shown and no handler
    // to ask, since otherwise the selected count does not settle which rows go.
    if (!OnDeleteItem && shown == GetItemCount()) {
        const int32_t selected = ToolkitSelectedCount();
        if (selected == 0) {
            if (AUnselected) DeleteAllItems();
            return;
        }
        if (selected == GetItemCount()) {
            if (!AUnselected) DeleteAllItems();
            return;
        }
    }
    ToolkitBeginUpdate();
    // Only shown rows are candidates: with the filter on, hidden rows are
    // neither selected nor unselected.
    const int32_t count = GetItemCount();
    TBooleanArray remove(count, false);
    bool answered = false, answer = false;
    for (long p = 0; p < shown; ++p) {
        const int32_t r = RowAtPosition(p);
        // Skips a row when its selection state is the one to keep: with AUnselected false, those
        // not selected.
        if (r < 0 || ToolkitIsSelected(p) == AUnselected) continue;
        // Without a handler the row goes. After an answer that applies to all, that answer is
        // reused and the handler is not called again.
        if (!OnDeleteItem || answered) {
            remove[r] = !OnDeleteItem || answer;
            continue;
        }
        bool canDelete = true, applyToAll = false;
        OnDeleteItem(Sender(), p, r, VirtualItems[r].ID, canDelete, applyToAll);
        if (GetItemCount() != count) break;  // the handler changed the rows itself: keep its result
        remove[r] = canDelete;
        if (applyToAll) {
            answered = true;
            answer = canDelete;
        }
    }
    // Skipped when the handler changed the number of rows, because the marks then belong to row
    // numbers that no longer hold.
    if (GetItemCount() == count) {
        // Closes the gaps by moving kept rows forward and notes where each went. Of five rows with
        // 1 and 3 removed, the map is 0, -1, 1, -1, 2 and three rows remain.
        TIntArray oldToNew(count, -1);
        int32_t kept = 0;
        for (int32_t r = 0; r < count; ++r) {
            if (remove[r]) continue;
            oldToNew[r] = kept;
            // A row already in its place is left alone, which also avoids moving it onto itself.
            if (kept != r) VirtualItems[kept] = std::move(VirtualItems[r]);
            ++kept;
        }
        VirtualItems.resize(kept);
        RemapVisibleRows(oldToNew);
    }
    // The selection is held by position, and those positions now belong to other rows.
    ToolkitClearSelection();
    RefreshItemCount();
    ToolkitEndUpdate();
    Fire(OnDeletionDone);
    Fire(OnChange);
}

void TVirtualListViewModel::DeleteAllItems() {
    ClearItems();
    Fire(OnDeletionDone);
    Fire(OnChange);
}

// Empties the rows and keeps the columns. No event is fired, so ContentFromStrArray2D can use it
// before refilling the list.
void TVirtualListViewModel::ClearItems() {
    CancelCellEdit();
    VirtualItems.clear();
    VisibleRows.clear();
    ToolkitClearSelection();
    RefreshItemCount();
}

int32_t TVirtualListViewModel::IndexOfID(int32_t AID) const {
    for (size_t i = 0; i < VirtualItems.size(); ++i)
        if (VirtualItems[i].ID == AID) return static_cast<int32_t>(i);
    return -1;
}

// Gives the higher of AStart and the highest ID plus one. Gaps are not filled: with IDs 3 and 7
// and a start of 1 the result is 8.
int32_t TVirtualListViewModel::NextFreeID(int32_t AStart) const {
    if (VirtualItems.empty()) return AStart;
    // Held in 64 bits so that adding one to the highest 32-bit ID cannot overflow.
    int64_t highest = VirtualItems[0].ID;
    for (const auto& row : VirtualItems) highest = std::max<int64_t>(highest, row.ID);
    return static_cast<int32_t>(std::clamp<int64_t>(std::max<int64_t>(AStart, highest + 1), INT32_MIN, INT32_MAX));
}

// The bracket does not nest: a second BeginUpdate is not counted, and the
// first EndUpdate ends it (the toolkit's own bracket stays balanced).
void TVirtualListViewModel::BeginUpdate() {
    if (!FInUpdate) ToolkitBeginUpdate();
    FInUpdate = true;
}

void TVirtualListViewModel::EndUpdate() {
    const bool wasInUpdate = FInUpdate;
    // The flag falls first, and the count is passed on while the toolkit's own bracket is still
    // open. Without a matching BeginUpdate only the refresh happens.
    FInUpdate = false;
    RefreshItemCount();
    if (wasInUpdate) ToolkitEndUpdate();
}

void TVirtualListViewModel::RefreshItemCount() {
    ToolkitSetItemCount(ShownCount());
    ToolkitRepaint();
}

// Carries the filtered list over a change of row numbers. An entry of -1 in the map means the row
// is gone: with VisibleRows 1, 3, 4 and the map 0, -1, 1, 2, 3 the result is 2, 3. The filter
// rules are not evaluated again.
void TVirtualListViewModel::RemapVisibleRows(const TIntArray& AOldToNew) {
    TIntArray mapped;
    mapped.reserve(VisibleRows.size());
    for (int32_t v : VisibleRows)
        if (v >= 0 && v < static_cast<int32_t>(AOldToNew.size()) && AOldToNew[v] >= 0) mapped.push_back(AOldToNew[v]);
    // A reorder can leave the numbers out of sequence, and PositionOfRow searches them by halves.
    std::sort(mapped.begin(), mapped.end());
    VisibleRows = std::move(mapped);
}

// AOrder names for each place the old row that goes there and must hold each number from 0 to its
// size minus one exactly once. It may be shorter than the list; the rows behind it stay put.
void TVirtualListViewModel::Reorder(const TIntArray& AOrder) {
    // In place, cycle by cycle: each row is moved once and no second row
    // array is needed (rows are large; a million of them fill 150 MB).
    const int32_t n = static_cast<int32_t>(AOrder.size());
    // Starts as "each row stays where it is", which remains true for rows beyond AOrder and for
    // those already in place.
    TIntArray oldToNew(VirtualItems.size());
    std::iota(oldToNew.begin(), oldToNew.end(), 0);
    TBooleanArray placed(n, false);
    for (int32_t start = 0; start < n; ++start) {
        if (placed[start] || AOrder[start] == start) continue;
        // Lifting out the first row of a cycle leaves a free place to fill. With the order 2, 0,
        // 1, row 0 is held, row 2 moves to place 0, row 1 to place 2, and the held row ends the
        // cycle in place 1.
        TVirtualListViewItem held = std::move(VirtualItems[start]);
        int32_t j = start;
        for (;;) {
            placed[j] = true;
            const int32_t from = AOrder[j];
            oldToNew[from] = j;
            if (from == start) {
                VirtualItems[j] = std::move(held);
                break;
            }
            VirtualItems[j] = std::move(VirtualItems[from]);
            j = from;
        }
    }
    RemapVisibleRows(oldToNew);
}

// ---------------------------------------------------------------------------
// Cells
// ---------------------------------------------------------------------------

std::string TVirtualListViewModel::GetCellText(int32_t ARowIndex, int32_t AColumnIndex) const {
    // Gives the stored value without formats, option captions or the dynamic handler; DisplayText
    // adds those. Editing works on this plain text.
    const TVirtualListViewColumnInfo* info = DisplayColumnInfo(AColumnIndex);
    if (!info || !ValidRow(ARowIndex)) return {};
    const TVirtualListViewItem& row = VirtualItems[ARowIndex];
    const auto vi = static_cast<size_t>(info->ValueIndex);
    switch (info->ColumnType) {
        case vlvColCustomStr:
        case vlvColCustomStrDynamic:
            return vi < row.StrValues.size() ? row.StrValues[vi] : std::string();
        case vlvColCustomInt:
            return vi < row.IntValues.size() ? std::to_string(row.IntValues[vi]) : std::string();
        case vlvColNone:
            break;
    }
    return "?";
}

bool TVirtualListViewModel::SetCellText(int32_t ARowIndex, int32_t AColumnIndex, const std::string& AText) {
    const TVirtualListViewColumnInfo* info = DisplayColumnInfo(AColumnIndex);
    // Returns false and leaves the cell alone when the row, column or number is not valid. It
    // neither repaints nor fires events; BeginCellEdit and EditorExit do so after calling it.
    if (!info || !ValidRow(ARowIndex)) return false;
    TVirtualListViewItem& row = VirtualItems[ARowIndex];
    const auto vi = static_cast<size_t>(info->ValueIndex);
    switch (info->ColumnType) {
        case vlvColCustomStr:
        case vlvColCustomStrDynamic:
            if (vi >= row.StrValues.size()) return false;
            row.StrValues[vi] = AText;
            return true;
        case vlvColCustomInt: {
            int32_t value = 0;
            if (vi >= row.IntValues.size() || !TryStrToInt(TrimText(AText), value)) return false;
            row.IntValues[vi] = value;
            return true;
        }
        case vlvColNone:
            break;
    }
    return false;
}

// Produces the text to paint. For a dynamic column the handler's text is not kept in the row, so
// the handler runs again on each call.
std::string TVirtualListViewModel::DisplayText(int32_t ARowIndex, int32_t AColumnIndex) {
    const TVirtualListViewColumnInfo* info = DisplayColumnInfo(AColumnIndex);
    if (!info || !ValidRow(ARowIndex)) return {};
    switch (info->ColumnType) {
        case vlvColCustomInt: {
            const TInt64Array& ints = VirtualItems[ARowIndex].IntValues;
            const auto vi = static_cast<size_t>(info->ValueIndex);
            return vi < ints.size() ? FormatVirtualListViewInt(ints[vi], *info) : std::string();
        }
        case vlvColCustomStr:
        case vlvColCustomStrDynamic: {
            std::string v = GetCellText(ARowIndex, AColumnIndex);
            if (info->ColumnType == vlvColCustomStrDynamic && OnFetchDynamicStrColumnContent) {
                // Copies in and out: the handler may change the rows (even
                // delete them) while it runs.
                const int32_t valueIndex = info->ValueIndex;
                int32_t id = VirtualItems[ARowIndex].ID;
                OnFetchDynamicStrColumnContent(Sender(), ARowIndex, valueIndex, id, v);
                // Row and column are looked up again because the handler may have removed either,
                // and the old info pointer may no longer be valid. The ID, which the handler can
                // change, is then written back.
                if (!ValidRow(ARowIndex)) return {};
                VirtualItems[ARowIndex].ID = id;
                info = DisplayColumnInfo(AColumnIndex);
                if (!info) return {};
            }
            return info->FormatType == vlvFormatShowOption ? info->OptionCaptionOfKey(v) : v;
        }
        case vlvColNone:
            break;
    }
    return {};
}

// ---------------------------------------------------------------------------
// Content table
// ---------------------------------------------------------------------------

void TVirtualListViewModel::ContentToStrArray2D(TStrArray2D& ATable, bool AWithIDs, bool AWithChecked,
                                                bool AWithHeader) const {
    // The cells of a table row are ID and type ID, then the check state, then the string values
    // and last the integer values. ContentFromStrArray2D counts on the same order and the same two
    // options.
    const size_t prefix = (AWithIDs ? 2 : 0) + (AWithChecked ? 1 : 0);
    // Rows that the filter hides are written too, and the width follows the value counts, not the
    // display columns.
    const size_t width = prefix + FStrValueCount + FIntValueCount;
    ATable.clear();
    ATable.reserve(VirtualItems.size() + (AWithHeader ? 1 : 0));
    if (AWithHeader) {
        TStrArray header(width);
        // The same value may be shown by several columns, so ColumnOrder can be longer than the
        // row; captions beyond the width are left out.
        for (size_t c = 0; c < ColumnOrder.size() && prefix + c < width; ++c)
            if (const TVirtualListViewColumnInfo* info = DisplayColumnInfo(static_cast<int32_t>(c)))
                header[prefix + c] = info->Caption;
        ATable.push_back(std::move(header));
    }
    for (const auto& row : VirtualItems) {
        TStrArray cells;
        cells.reserve(width);
        if (AWithIDs) {
            cells.push_back(std::to_string(row.ID));
            cells.push_back(std::to_string(row.TypeID));
        }
        if (AWithChecked) cells.push_back(row.Checked ? "1" : "0");
        for (int32_t i = 0; i < FStrValueCount; ++i)
            cells.push_back(i < static_cast<int32_t>(row.StrValues.size()) ? row.StrValues[i] : std::string());
        for (int32_t i = 0; i < FIntValueCount; ++i)
            cells.push_back(std::to_string(i < static_cast<int32_t>(row.IntValues.size()) ? row.IntValues[i] : 0));
        ATable.push_back(std::move(cells));
    }
}

void TVirtualListViewModel::ContentFromStrArray2D(const TStrArray2D& ATable, bool AWithIDs, bool AWithChecked,
                                                  bool AClearFirst) {
    // Adds one row for each table row that has enough cells and passes over shorter ones; extra
    // cells are ignored. There is no header option, so a header line in the table would be read as
    // a row.
    if (AClearFirst) ClearItems();
    const size_t prefix = (AWithIDs ? 2 : 0) + (AWithChecked ? 1 : 0);
    const size_t width = prefix + FStrValueCount + FIntValueCount;
    // Raising the flag keeps NewRow from refreshing for each row. The old state is put back
    // afterwards, so within a caller's bracket the refresh still waits for EndUpdate.
    const bool wasInUpdate = FInUpdate;
    FInUpdate = true;
    VirtualItems.reserve(VirtualItems.size() + ATable.size());
    for (const TStrArray& cells : ATable) {
        if (cells.size() < width) continue;
        TVirtualListViewItem& row = VirtualItems[NewRow(0, false)];
        size_t c = 0;
        if (AWithIDs) {
            row.ID = StrToIntDef(cells[0], 0);
            row.TypeID = StrToIntDef(cells[1], 0);
            c = 2;
        }
        if (AWithChecked) row.Checked = cells[c++] == "1";
        for (int32_t i = 0; i < FStrValueCount; ++i) row.StrValues[i] = cells[c++];
        for (int32_t i = 0; i < FIntValueCount; ++i) {
            int64_t value = 0;
            // Text that is no number is stored as 0, whatever the parser left in value.
            row.IntValues[i] = TryStrToInt64(cells[c++], value) ? value : 0;
        }
    }
    FInUpdate = wasInUpdate;
    if (!FInUpdate) RefreshItemCount();
}

// ---------------------------------------------------------------------------
// Display positions
// ---------------------------------------------------------------------------

int32_t TVirtualListViewModel::ShownCount() const {
    return FFilterOn ? static_cast<int32_t>(VisibleRows.size()) : GetItemCount();
}

int32_t TVirtualListViewModel::RowAtPosition(long APosition) const {
    // With the filter on, a position past the end of VisibleRows is taken as a row number, so
    // callers that may step past the end must check ShownCount as well.
    if (APosition < 0) return -1;
    long r = APosition;
    if (FFilterOn && APosition < static_cast<long>(VisibleRows.size())) r = VisibleRows[APosition];
    return r < GetItemCount() ? static_cast<int32_t>(r) : -1;
}

long TVirtualListViewModel::PositionOfRow(int32_t ARowIndex) const {
    if (!ValidRow(ARowIndex)) return -1;
    if (!FFilterOn) return ARowIndex;
    // Works because VisibleRows is ascending. With 2, 5, 9 shown, row 5 has position 1, and row 4
    // gives -1 because the filter hides it.
    const auto it = std::lower_bound(VisibleRows.begin(), VisibleRows.end(), ARowIndex);
    if (it != VisibleRows.end() && *it == ARowIndex) return it - VisibleRows.begin();
    return -1;
}

int32_t TVirtualListViewModel::ImageAtPosition(long APosition) const {
    const int32_t r = RowAtPosition(APosition);
    if (r < 0) return -1;
    // With check boxes on, the image stands for the check state and the row's own ImageIndex is
    // not used.
    if (FCheckboxes) return VirtualItems[r].Checked ? 1 : 0;
    return ColumnOrder.empty() ? -1 : VirtualItems[r].ImageIndex;
}

// ---------------------------------------------------------------------------
// Sorting and filter
// ---------------------------------------------------------------------------

namespace {

// The framework's quicksort: middle pivot, both sides moving in, swapping
// what they stop at. Its order of equal keys is what the unstable sort has
// always given.
template <typename Entry, typename Less>
void QuickSort(std::vector<Entry>& AEntries, int32_t ALo, int32_t AHi, Less ALess) {
    while (ALo < AHi) {
        int32_t i = ALo, j = AHi;
        // A copy, because the swaps below can move the pivot's entry while it is still being
        // compared against.
        const auto pivot = AEntries[(ALo + AHi) / 2].first;
        while (i <= j) {
            while (ALess(AEntries[i].first, pivot)) ++i;
            while (ALess(pivot, AEntries[j].first)) --j;
            if (i <= j) {
                // Equal keys stop both scans and are swapped too, so neither scan leaves the
                // range. With 3, 1, 2 the pivot is 1: the first two change places, i becomes 1 and
                // j 0, and the loop goes on with 3, 2.
                if (i != j) std::swap(AEntries[i], AEntries[j]);
                ++i;
                --j;
            }
        }
        // recurse into the smaller part, loop on the larger: bounded stack
        if (j - ALo < AHi - i) {
            if (ALo < j) QuickSort(AEntries, ALo, j, ALess);
            ALo = i;
        } else {
            if (i < AHi) QuickSort(AEntries, i, AHi, ALess);
            AHi = j;
        }
    }
}

// Sorts (key, row) pairs and gives the rows in their new order. The keys
// travel with their row numbers: comparing keys inside the large row
// records instead would miss the cache on nearly every comparison.
template <typename Key>
TIntArray SortedOrder(std::vector<std::pair<Key, int32_t>>& AEntries, bool ADescending, bool AStable) {
    // Descending order swaps the operands instead of negating the result, so equal keys still
    // count as "not less" both ways. The stable sort thus keeps their old order in either
    // direction.
    auto less = [ADescending](const Key& a, const Key& b) { return ADescending ? b < a : a < b; };
    if (AStable)
        std::stable_sort(AEntries.begin(), AEntries.end(),
                         [&](const auto& a, const auto& b) { return less(a.first, b.first); });
    else if (!AEntries.empty())
        QuickSort(AEntries, 0, static_cast<int32_t>(AEntries.size()) - 1, less);
    TIntArray order(AEntries.size());
    for (size_t i = 0; i < AEntries.size(); ++i) order[i] = AEntries[i].second;
    return order;
}

}  // namespace

// Sorts only the first ACount rows, by the SortText or SortInt that SortByColumn has just filled
// in.
void TVirtualListViewModel::SortRange(int32_t ACount, bool AText, bool ADescending) {
    if (AText) {
        std::vector<std::pair<std::string, int32_t>> entries(ACount);
        for (int32_t i = 0; i < ACount; ++i) entries[i] = {VirtualItems[i].SortText, i};
        Reorder(SortedOrder(entries, ADescending, FSortStable));
    } else {
        std::vector<std::pair<int64_t, int32_t>> entries(ACount);
        for (int32_t i = 0; i < ACount; ++i) entries[i] = {VirtualItems[i].SortInt, i};
        Reorder(SortedOrder(entries, ADescending, FSortStable));
    }
}

void TVirtualListViewModel::SortByColumn(TVirtualListViewColumnType AColumnType, int32_t AValueIndex,
                                         bool ADescending) {
    // Sorts by a stored value, for text without regard to case. A dynamic column is refused, since
    // its text comes from a handler and is not in the row. Nothing happens, events included, when
    // fewer than two rows exist or the value index is out of range.
    const int32_t n = GetItemCount();
    if (n < 2) return;
    const bool text = AColumnType == vlvColCustomStr;
    if (!text && AColumnType != vlvColCustomInt) return;
    if (AValueIndex < 0 || AValueIndex >= (text ? FStrValueCount : FIntValueCount)) return;
    CancelCellEdit();
    for (int32_t i = 0; i < n; ++i) {
        TVirtualListViewItem& row = VirtualItems[i];
        if (text)
            row.SortText = UTF8LowerCase(row.StrValues[AValueIndex]);
        else
            row.SortInt = row.IntValues[AValueIndex];
        if (FSortStable) row.SortIndex = i;
    }
    // The fixed rows at the bottom keep their places: of ten rows with two fixed, the first eight
    // are sorted. The clamp turns a fixed number above the row count into an empty range.
    const int32_t range = n - std::clamp(FFixedRowsBottom, 0, n);
    if (range >= 2) SortRange(range, text, ADescending);
    if (FFilterOn)
        ApplyFilter();
    else
        ToolkitRepaint();
    Fire(OnSortingDone);
    Fire(OnChange);
}

void TVirtualListViewModel::ColumnClick(int32_t AColumnIndex) {
    // The selection goes even when sorting by header is switched off.
    ToolkitClearSelection();
    const TVirtualListViewColumnInfo* info = DisplayColumnInfo(AColumnIndex);
    if (!info || info->ColumnType == vlvColNone || !FAllowSortingColumnHeaders) return;
    // One flag serves all columns, so clicks alternate between ascending and descending even when
    // they fall on different headers.
    const bool ascending = FSortAscendingNext;
    FSortAscendingNext = !ascending;
    SortByColumn(info->ColumnType, info->ValueIndex, !ascending);
}

void TVirtualListViewModel::ApplyFilter() {
    // Tests the rows in ascending order, which gives VisibleRows the order the position search
    // needs. The list is rebuilt with the filter off too, but the toolkit is told only while it is
    // on.
    VisibleRows.clear();
    for (int32_t r = 0; r < GetItemCount(); ++r) {
        const TVirtualListViewItem& row = VirtualItems[r];
        // Each rule that fits the row overwrites the verdict, so the last one with a known
        // operation decides; rules are not joined by "and" or "or". A row that no rule fits stays
        // hidden, and so an empty rule list shows nothing.
        bool shown = false;
        for (const TVirtualListViewFilterRec& rule : FilterRules) {
            const auto vi = static_cast<size_t>(rule.ValueIndex);
            if (rule.RuleKind == 0 && rule.ColumnType == vlvColCustomStr && rule.ValueIndex >= 0 &&
                vi < row.StrValues.size()) {
                const std::string& v = row.StrValues[vi];
                switch (rule.Operation) {
                    case 0: shown = v == rule.Text; break;
                    case 1: shown = v != rule.Text; break;
                    // An empty search text matches no row here, although find and starts_with
                    // would accept it everywhere.
                    case 2: shown = !rule.Text.empty() && v.find(rule.Text) != std::string::npos; break;
                    case 3: shown = !rule.Text.empty() && v.starts_with(rule.Text); break;
                    default: break;
                }
            } else if (rule.RuleKind == 1 && rule.ColumnType == vlvColCustomInt && rule.ValueIndex >= 0 &&
                       vi < row.IntValues.size()) {
                if (rule.Operation == 0) shown = row.IntValues[vi] == rule.IntValue;
                if (rule.Operation == 1) shown = row.IntValues[vi] != rule.IntValue;
            }
        }
        if (shown) VisibleRows.push_back(r);
    }
    if (FFilterOn) RefreshItemCount();
}

// ---------------------------------------------------------------------------
// Cell navigation and editing
// ---------------------------------------------------------------------------

TVirtualListViewCellInfo TVirtualListViewModel::CellAt(int32_t ARowIndex, int32_t AColumnIndex) const {
    // Takes a snapshot of one cell. An invalid row gives a default cell; an invalid column fills
    // only the row's part. A row hidden by the filter has ListItem -1, which is how CellEditable
    // refuses it.
    TVirtualListViewCellInfo cell;
    if (!ValidRow(ARowIndex)) return cell;
    const TVirtualListViewItem& row = VirtualItems[ARowIndex];
    cell.RowIndex = ARowIndex;
    cell.ListItem = PositionOfRow(ARowIndex);
    cell.ID = row.ID;
    cell.TypeID = row.TypeID;
    if (const TVirtualListViewColumnInfo* info = DisplayColumnInfo(AColumnIndex)) {
        cell.ColumnIndex = AColumnIndex;
        cell.ColumnInfoIndex = ColumnOrder[AColumnIndex];
        cell.ColumnID = info->ColumnID;
        cell.ColumnType = info->ColumnType;
        cell.EditType = info->EditType;
        cell.FormatType = info->FormatType;
        cell.Text = GetCellText(ARowIndex, AColumnIndex);
    }
    return cell;
}

TVirtualListViewCellInfo TVirtualListViewModel::CellBelow(const TVirtualListViewCellInfo& ACell) {
    const long p = PositionOfRow(ACell.RowIndex);
    if (p < 0 || ACell.ColumnIndex < 0) return {};
    const int32_t below = RowAtPosition(p + 1);
    // The count check is needed besides the row check, because RowAtPosition lets positions beyond
    // the filtered list through.
    if (below < 0 || p + 1 >= ShownCount()) return {};
    return CellAt(below, ACell.ColumnIndex);
}

TVirtualListViewCellInfo TVirtualListViewModel::CellRight(const TVirtualListViewCellInfo& ACell) {
    if (!ValidRow(ACell.RowIndex) || ACell.ColumnIndex < 0 || ACell.ColumnIndex + 1 >= DisplayColumnCount())
        return {};
    return CellAt(ACell.RowIndex, ACell.ColumnIndex + 1);
}

TVirtualListViewCellInfo TVirtualListViewModel::CellLeft(const TVirtualListViewCellInfo& ACell) {
    // A column index equal to the column count is allowed: stepping left from just past the end
    // gives the last column.
    if (!ValidRow(ACell.RowIndex) || ACell.ColumnIndex < 1 || ACell.ColumnIndex > DisplayColumnCount()) return {};
    return CellAt(ACell.RowIndex, ACell.ColumnIndex - 1);
}

TVirtualListViewCellInfo TVirtualListViewModel::FirstCellOfRow(int32_t ARowIndex) {
    if (!ValidRow(ARowIndex) || DisplayColumnCount() == 0) return {};
    return CellAt(ARowIndex, 0);
}

TVirtualListViewCellInfo TVirtualListViewModel::LastCellOfRow(int32_t ARowIndex) {
    if (!ValidRow(ARowIndex) || DisplayColumnCount() == 0) return {};
    return CellAt(ARowIndex, DisplayColumnCount() - 1);
}

bool TVirtualListViewModel::CellEditable(const TVirtualListViewCellInfo& ACell) const {
    return ACell.EditType != vlvEditNone && ACell.ListItem >= 0 && ValidRow(ACell.RowIndex) &&
           VirtualItems[ACell.RowIndex].Enabled && DisplayColumnInfo(ACell.ColumnIndex);
}

// Starts an edit, or changes the value directly when the handler of OnCellChangeInit turns the
// editor off. ACell must not refer to FEditCell, because CancelCellEdit resets that while ACell is
// still needed.
void TVirtualListViewModel::BeginCellEdit(const TVirtualListViewCellInfo& ACell) {
    if (!CellEditable(ACell)) return;
    CancelCellEdit();  // one editor at a time
    const int32_t r = ACell.RowIndex;
    std::string value = GetCellText(r, ACell.ColumnIndex);
    bool canChange = true, showEditor = true;
    if (OnCellChangeInit) OnCellChangeInit(Sender(), ACell, r, VirtualItems[r].ID, value, canChange, showEditor);
    // The handler can refuse by its flag or by setting the value to vlvNoValue. The cell is
    // checked again because the handler may have removed or disabled the row.
    if (value == vlvNoValue || !canChange || !CellEditable(ACell)) return;
    if (!showEditor) {
        if (value == ACell.Text) return;
        if (OnCellChange) OnCellChange(Sender(), ACell, r, VirtualItems[r].ID, ACell.Text, value, canChange);
        if (!canChange) return;
        SetCellText(r, ACell.ColumnIndex, value);
        ToolkitRepaint();
        Fire(OnCellChangeDone);
        Fire(OnChange);
        return;
    }
    const TVirtualListViewColumnInfo& info = *DisplayColumnInfo(ACell.ColumnIndex);
    // The editor shows captions, not stored values: with the options low, mid, high a stored 2
    // opens as "high". EditorExit translates back.
    std::string start = value;
    if (info.FormatType == vlvFormatShowOption) {
        if (info.ColumnType == vlvColCustomInt)
            start = info.OptionCaption(StrToIntDef(value, -1));
        else if (info.ColumnType == vlvColCustomStr)
            start = info.OptionCaptionOfKey(value);
        else
            start.clear();
    }
    FEditCell = ACell;
    // Cell and flag are set before the editor opens, so that a call arriving from the editor finds
    // the edit already in progress.
    FEditing = true;
    ToolkitOpenEditor(ACell, start, info);
}

void TVirtualListViewModel::CancelCellEdit() {
    if (!FEditing) return;
    // Cleared before closing, because closing may bring EditorExit in again; it then returns at
    // once and the typed text is dropped instead of stored.
    FEditing = false;
    FEditCell = TVirtualListViewCellInfo();
    ToolkitCloseEditor();
    ToolkitRepaint();
}

// Stores the editor's text but leaves the editor open and FEditing set; EditorEnter and EditorTab
// call CancelCellEdit afterwards to close it.
void TVirtualListViewModel::EditorExit() {
    if (!FEditing) return;
    // A copy, because a handler may cancel the edit and thereby reset FEditCell.
    const TVirtualListViewCellInfo cell = FEditCell;
    const TVirtualListViewColumnInfo* info = DisplayColumnInfo(cell.ColumnIndex);
    if (!info) return;
    std::string value = vlvNoValue;
    if (cell.EditType != vlvEditNone) value = ToolkitEditorText();
    if (value != vlvNoValue && info->FormatType == vlvFormatShowOption) {
        if (info->ColumnType == vlvColCustomInt) {
            const int32_t i = info->OptionIndexOfCaption(value);
            // Turns the caption back into its option number, so "high" becomes "2". For an integer
            // column a text that is no caption leaves the cell unchanged.
            value = i >= 0 ? std::to_string(i) : vlvNoValue;
        } else if (info->ColumnType == vlvColCustomStr) {
            value = info->OptionKeyOfCaption(value);
            if (value == vlvNoValue) value.clear();  // a typed text that is no caption stores empty
        }
    }
    bool canChange = true;
    if (value != vlvNoValue && value != cell.Text) {
        if (OnCellChange && ValidRow(cell.RowIndex))
            OnCellChange(Sender(), cell, cell.RowIndex, VirtualItems[cell.RowIndex].ID, cell.Text, value, canChange);
        if (canChange) SetCellText(cell.RowIndex, cell.ColumnIndex, value);  // checks the row again
    }
    // After a refusal no event follows. An unchanged text, by contrast, still fires both events.
    if (!canChange) return;
    ToolkitRepaint();
    Fire(OnCellChangeDone);
    Fire(OnChange);
}

void TVirtualListViewModel::EditorEnter() {
    if (!FEditing) return;
    // Found before the edit ends, because CancelCellEdit resets FEditCell.
    const TVirtualListViewCellInfo below = CellBelow(FEditCell);
    EditorExit();
    CancelCellEdit();
    ToolkitRepaint();
    // the handlers may have changed the rows: take the cell afresh
    const TVirtualListViewCellInfo next = CellAt(below.RowIndex, below.ColumnIndex);
    if (next.ListItem < 0 || next.ColumnIndex < 0) return;
    // Scrolls one row further than needed where there is one, so the row after the new cell can be
    // seen as well.
    ToolkitEnsureVisible(next.ListItem + 1 < ShownCount() ? next.ListItem + 1 : next.ListItem);
    BeginCellEdit(next);
}

void TVirtualListViewModel::EditorTab(bool ABackward) {
    if (!FEditing) return;
    const TVirtualListViewCellInfo from = FEditCell;
    // Moves on at least one column and passes over those that cannot be edited. At the end of the
    // row CellLeft or CellRight returns a default cell, which ends the loop.
    auto step = [&](TVirtualListViewCellInfo c) {
        do c = ABackward ? CellLeft(c) : CellRight(c);
        while (c.RowIndex >= 0 && c.EditType == vlvEditNone);
        return c;
    };
    // Like in EditorEnter, the target is found before the edit ends; its contents are read anew
    // below, as the handlers may have changed them.
    TVirtualListViewCellInfo target = step(from);
    EditorExit();
    CancelCellEdit();
    ToolkitRepaint();
    // Nothing left to edit in this row: go on with the first cell of the next shown row, or
    // backward with the last cell of the previous one. On the first or last shown row the edit
    // just ends.
    if (target.RowIndex < 0) {
        const long p = PositionOfRow(from.RowIndex);
        if (p < 0) return;
        if (!ABackward && p + 1 < ShownCount())
            target = FirstCellOfRow(RowAtPosition(p + 1));
        else if (ABackward && p > 0)
            target = LastCellOfRow(RowAtPosition(p - 1));
        // The cell at the edge may itself not be editable, so the search goes on from there,
        // within that row only.
        if (target.RowIndex >= 0 && target.EditType == vlvEditNone) target = step(target);
    } else {
        target = CellAt(target.RowIndex, target.ColumnIndex);
    }
    if (target.RowIndex >= 0 && target.EditType != vlvEditNone) {
        ToolkitEnsureVisible(target.ListItem);
        BeginCellEdit(target);
    }
}

// ---------------------------------------------------------------------------
// Input on the list
// ---------------------------------------------------------------------------

void TVirtualListViewModel::ToggleCheckAt(long APosition, bool AInCheckStrip) {
    // A click beside the check strip counts only when FCheckboxViaRow is set. Disabled rows keep
    // their state.
    if (!FCheckboxes || !(AInCheckStrip || FCheckboxViaRow)) return;
    const int32_t r = RowAtPosition(APosition);
    if (r < 0 || !VirtualItems[r].Enabled) return;
    const bool checked = !VirtualItems[r].Checked;
    // Stored before the event, so the handler already finds the new state in the row.
    VirtualItems[r].Checked = checked;
    if (OnCheckItem) OnCheckItem(Sender(), APosition, checked, r, VirtualItems[r].ID);
    ToolkitRepaint();
}

void TVirtualListViewModel::SelectionChanged(long APosition, bool ASelected) {
    const int32_t r = RowAtPosition(APosition);
    if (r >= 0 && OnSelectVirtualListItem)
        OnSelectVirtualListItem(Sender(), APosition, ASelected, r, VirtualItems[r].ID);
}

void TVirtualListViewModel::RearrangeSelected(long ADropPosition) {
    // positions are rows only while the filter is off
    if (!FAllowItemRearranging || FFilterOn) return;
    CancelCellEdit();
    ToolkitBeginUpdate();
    const int32_t n = GetItemCount();
    TBooleanArray taken(n);
    for (int32_t i = 0; i < n; ++i) taken[i] = ToolkitIsSelected(i);
    // A drop outside the rows is passed on as -1, which moves the selected rows to the end.
    Reorder(RearrangedOrder(taken, ADropPosition >= 0 && ADropPosition < n ? static_cast<int32_t>(ADropPosition) : -1));
    // The toolkit would otherwise keep the old positions selected, where other rows now stand.
    ToolkitClearSelection();
    RefreshItemCount();
    ToolkitEndUpdate();
    Fire(OnRearrangingDone);
    Fire(OnChange);
}
