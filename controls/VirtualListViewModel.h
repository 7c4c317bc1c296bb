// The owner-data list view's rows, columns, cell texts, sorting, filter and
// editing flow, without a window. TVirtualListView puts a wxListCtrl in
// virtual report mode on top of it; the toolkit asks it for the cells it is
// about to show, so rows cost no widget items.
//
// Positions are the toolkit's item numbers (what is shown); row indexes
// address VirtualItems. They differ only while the filter is on.
// Every operation checks the row and column indexes it is given: outside
// the table it returns its failure value and changes nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/QelArrayObjects.h"
#include "core/QelBasic.h"

class wxObject;  // events name their sender; this library never needs its definition

enum TVirtualListViewColumnType : int32_t {
    vlvColNone,
    vlvColCustomStr,
    vlvColCustomInt,
    vlvColCustomStrDynamic
};

enum TVirtualListViewFormatType : int32_t {
    vlvFormatDefault,
    vlvFormatShowOption,
    vlvFormatSecToHMS,
    vlvFormatSecToMSorHMS,
    vlvFormatBytesToBestUnit,
    vlvFormatFileDate,
    vlvFormat100To1Percent,
    vlvFormatLeadingZeros2,
    vlvFormatLeadingZeros3,
    vlvFormatLeadingZeros4
};

enum TVirtualListViewEditType : int32_t { vlvEditNone, vlvEditText, vlvEditDropDown, vlvEditDropDownList };

// Bits of TVirtualListViewItem::FontStyle.
constexpr int32_t vlvFontBold = 1, vlvFontItalic = 2, vlvFontUnderline = 4, vlvFontStrikeOut = 8;

// The text of one byte 0: "no value" where an empty text is a value.
inline const std::string vlvNoValue(1, '\0');

struct TVirtualListViewItem {
    int32_t ImageIndex = -1;
    int32_t ID = 0;
    int32_t TypeID = 0;
    TStrArray StrValues;
    TInt64Array IntValues;
    std::string SortText;
    int64_t SortInt = 0;
    int32_t FontStyle = 0;
    TColor FontColor = 0;
    TColor BackgroundColor = 0xFFFFFF;
    std::vector<TColor> CellFontColors;
    int32_t SortIndex = 0;
    bool Enabled = true;
    bool Checked = false;
};
using TVirtualListViewItems = std::vector<TVirtualListViewItem>;

struct TVirtualListViewColumnInfo {
    int32_t ColumnID = 0;
    TVirtualListViewColumnType ColumnType = vlvColNone;
    std::string Caption;
    int32_t ValueIndex = 0;
    int32_t Width = 0;
    TAlignment Alignment = taLeftJustify;
    TVirtualListViewFormatType FormatType = vlvFormatDefault;
    TVirtualListViewEditType EditType = vlvEditNone;
    TStrArray Options;
    TKeyValueArrayObj OptionMap;

    // Option caption n, or n in decimal when there is none.
    std::string OptionCaption(int32_t n) const;
    // The shown caption of a stored key, or the key itself.
    std::string OptionCaptionOfKey(std::string_view key) const;
    // Index of the first equal option caption, -1 when none.
    int32_t OptionIndexOfCaption(std::string_view caption) const;
    // Key of the first pair with that caption, vlvNoValue when none.
    std::string OptionKeyOfCaption(std::string_view caption) const;
};
using TVirtualListViewColumnInfos = std::vector<TVirtualListViewColumnInfo>;

struct TVirtualListViewCellInfo {
    int32_t ID = -1;
    int32_t ColumnID = -1;
    int32_t TypeID = 0;
    int32_t RowIndex = -1;
    int32_t ColumnIndex = -1;
    int32_t ColumnInfoIndex = -1;
    long ListItem = -1;  // the toolkit's item (its position), -1 for none
    TVirtualListViewColumnType ColumnType = vlvColNone;
    TVirtualListViewEditType EditType = vlvEditNone;
    TVirtualListViewFormatType FormatType = vlvFormatDefault;
    std::string Text;
};

struct TVirtualListViewFilterRec {
    TVirtualListViewColumnType ColumnType = vlvColNone;
    int32_t ValueIndex = 0;
    std::string Text;
    int32_t IntValue = 0;
    int32_t Operation = 0;  // 0 equal, 1 not equal, 2 contains, 3 begins with
    int32_t Reserved = 0;   // not read by the filter
    int32_t RuleKind = 0;   // 0 string rule, 1 integer rule
};
using TVirtualListViewFilterArray = std::vector<TVirtualListViewFilterRec>;

using TVirtualListViewNotifyProc = std::function<void(wxObject* Sender)>;
using TVirtualListViewAddingDoneProc = std::function<void(wxObject* Sender, const TIntArray& ARecentlyAddedItems)>;
using TVirtualListViewReplacingDoneProc = std::function<void(wxObject* Sender, int32_t AItemIndexReplaced)>;
using TVirtualListViewDeleteItemProc = std::function<void(wxObject* Sender, long AItem, int32_t AIndex, int32_t AID,
                                                          bool& ACanDelete, bool& AApplyToAll)>;
using TVirtualListViewSelectItemProc =
    std::function<void(wxObject* Sender, long AItem, bool ASelected, int32_t AIndex, int32_t AID)>;
using TVirtualListViewCheckItemProc =
    std::function<void(wxObject* Sender, long AItem, bool AChecked, int32_t AIndex, int32_t AID)>;
using TVirtualListViewCellChangeInitProc =
    std::function<void(wxObject* Sender, const TVirtualListViewCellInfo& ACellInfo, int32_t AIndex, int32_t AID,
                       std::string& AValue, bool& ACanChange, bool& AShowEditInput)>;
using TVirtualListViewCellChangeProc =
    std::function<void(wxObject* Sender, const TVirtualListViewCellInfo& ACellInfo, int32_t AIndex, int32_t AID,
                       const std::string& AOldContent, const std::string& ANewContent, bool& ACanChange)>;
using TVirtualListViewFetchDynamicStrColumnContentProc = std::function<void(
    wxObject* Sender, int32_t AItemIndex, int32_t AStrColumnIndex, int32_t& AID, std::string& AContent)>;

// Text of a value in one of the display formats; option captions come from
// AInfo. The file date is local time in the LC_TIME locale's "%x %X".
std::string FormatVirtualListViewInt(int64_t AValue, const TVirtualListViewColumnInfo& AInfo);

// The order after moving the rows flagged in ATaken (one flag per row) to
// the row at ADropRow (-1: the end): entry i is the old index of the row
// that lands at i. Rows dragged down land after the drop row, rows dragged
// up before it; a selection dropped on one of its own rows stays put.
TIntArray RearrangedOrder(const TBooleanArray& ATaken, int32_t ADropRow);

class TVirtualListViewModel {
public:
    TVirtualListViewModel() = default;
    virtual ~TVirtualListViewModel() = default;
    TVirtualListViewModel(const TVirtualListViewModel&) = delete;
    TVirtualListViewModel& operator=(const TVirtualListViewModel&) = delete;

    // -- state the owners read directly
    TVirtualListViewItems VirtualItems;
    TVirtualListViewFilterArray FilterRules;
    TIntArray VisibleRows;
    TIntArray ColumnOrder;
    const TVirtualListViewColumnInfos& ColumnInfos() const { return FColumnInfos; }
    int32_t StrValueCount() const { return FStrValueCount; }
    int32_t IntValueCount() const { return FIntValueCount; }
    bool InUpdate() const { return FInUpdate; }
    bool SortAscendingNext() const { return FSortAscendingNext; }
    bool Editing() const { return FEditing; }
    const TVirtualListViewCellInfo& EditCell() const { return FEditCell; }

    // -- published flags
    bool AllowDublicates() const { return FAllowDublicates; }
    void SetAllowDublicates(bool AValue) { FAllowDublicates = AValue; }
    bool AllowItemRearranging() const { return FAllowItemRearranging; }
    void SetAllowItemRearranging(bool AValue) { FAllowItemRearranging = AValue; }
    bool AllowDelKey() const { return FAllowDelKey; }
    void SetAllowDelKey(bool AValue) { FAllowDelKey = AValue; }
    bool AllowSortingColumnHeaders() const { return FAllowSortingColumnHeaders; }
    void SetAllowSortingColumnHeaders(bool AValue) { FAllowSortingColumnHeaders = AValue; }
    bool ShowIcons() const { return FShowIcons; }
    virtual void SetShowIcons(bool AValue) { FShowIcons = AValue; }
    bool ColumnAutoSize() const { return FColumnAutoSize; }
    void SetColumnAutoSize(bool AValue);
    int32_t ItemLimit() const { return FItemLimit; }
    void SetItemLimit(int32_t AValue);
    bool Checkboxes() const { return FCheckboxes; }
    virtual void SetCheckboxes(bool AValue) { FCheckboxes = AValue; }
    bool CheckboxViaRow() const { return FCheckboxViaRow; }
    void SetCheckboxViaRow(bool AValue) { FCheckboxViaRow = AValue; }
    bool DefaultDraw() const { return FDefaultDraw; }
    void SetDefaultDraw(bool AValue) { FDefaultDraw = AValue; }
    bool FilterOn() const { return FFilterOn; }
    void SetFilterOn(bool AValue);
    TColor ColorHighlight() const { return FColorHighlight; }
    void SetColorHighlight(TColor AValue) { FColorHighlight = AValue; }
    bool SortStable() const { return FSortStable; }
    void SetSortStable(bool AValue) { FSortStable = AValue; }
    int32_t FixedRowsBottom() const { return FFixedRowsBottom; }
    void SetFixedRowsBottom(int32_t AValue) { FFixedRowsBottom = AValue; }

    // -- events
    TVirtualListViewAddingDoneProc OnAddingDone;
    TVirtualListViewReplacingDoneProc OnReplacingDone;
    TVirtualListViewDeleteItemProc OnDeleteItem;
    TVirtualListViewNotifyProc OnDeletionDone;
    TVirtualListViewNotifyProc OnChange;
    TVirtualListViewSelectItemProc OnSelectVirtualListItem;
    TVirtualListViewCheckItemProc OnCheckItem;
    TVirtualListViewCellChangeInitProc OnCellChangeInit;
    TVirtualListViewCellChangeProc OnCellChange;
    TVirtualListViewNotifyProc OnCellChangeDone;
    TVirtualListViewNotifyProc OnRearrangingDone;
    TVirtualListViewNotifyProc OnSortingDone;
    TVirtualListViewFetchDynamicStrColumnContentProc OnFetchDynamicStrColumnContent;
    TVirtualListViewNotifyProc OnCopy;
    TVirtualListViewNotifyProc OnPaste;

    // -- columns
    int32_t AddColumn(TVirtualListViewColumnType AColumnType, int32_t AValueIndex, const std::string& ACaption,
                      int32_t AWidth, int32_t AColumnID, TAlignment AAlignment, TVirtualListViewEditType AEditType,
                      TVirtualListViewFormatType AFormatType, const TStrArray& AOptions);
    void SetColumnCaption(TVirtualListViewColumnType AColumnType, int32_t AValueIndex, const std::string& ACaption);
    void ApplyColumnInfos(bool ACaptions, bool AWidths);
    void ClearAll();
    int32_t DisplayColumnCount() const { return static_cast<int32_t>(ColumnOrder.size()); }
    // The info shown in display column c, null outside.
    const TVirtualListViewColumnInfo* DisplayColumnInfo(int32_t c) const;

    // -- rows
    int32_t AddItem(int32_t AID, const TStrArray& AStrValues, const TIntArray& AIntValues, bool AAtTop);
    int32_t AddItemWithTypeID(int32_t AID, int32_t ATypeID, const TStrArray& AStrValues, const TIntArray& AIntValues,
                              bool AAtTop);
    int32_t AddItemWithValues(bool AChecked, int32_t AID, const std::string& AValue1, const std::string& AValue2,
                              const std::string& AValue3, const std::string& AValue4, const std::string& AValue5,
                              const std::string& AValue6);
    int32_t ReplaceItem(int32_t AID, const TStrArray& AStrValues, const TIntArray& AIntValues, bool AAddIfMissing);
    void DeleteSelectedItems() { DeleteItems(false); }
    void DeleteUnselectedItems() { DeleteItems(true); }
    void DeleteItems(bool AUnselected);
    void DeleteAllItems();
    void ClearItems();
    int32_t GetItemCount() const { return static_cast<int32_t>(VirtualItems.size()); }
    int32_t IndexOfID(int32_t AID) const;
    int32_t NextFreeID(int32_t AStart) const;
    bool HasSelection() const { return ToolkitSelectedCount() > 0; }
    // Whether the toolkit shows row ARowIndex selected (false when hidden).
    bool IsRowSelected(int32_t ARowIndex) const {
        const long p = PositionOfRow(ARowIndex);
        return p >= 0 && ToolkitIsSelected(p);
    }
    void BeginUpdate();
    void EndUpdate();
    void RefreshItemCount();

    // -- cells
    std::string GetCellText(int32_t ARowIndex, int32_t AColumnIndex) const;
    bool SetCellText(int32_t ARowIndex, int32_t AColumnIndex, const std::string& AText);
    // The shown text of a cell (display format, option caption, dynamic text).
    std::string DisplayText(int32_t ARowIndex, int32_t AColumnIndex);

    // -- content table
    void ContentToStrArray2D(TStrArray2D& ATable, bool AWithIDs, bool AWithChecked, bool AWithHeader) const;
    void ContentFromStrArray2D(const TStrArray2D& ATable, bool AWithIDs, bool AWithChecked, bool AClearFirst);

    // -- display positions
    int32_t ShownCount() const;
    // The row shown at a position, -1 when there is none.
    int32_t RowAtPosition(long APosition) const;
    // The position showing a row, -1 when it is not shown.
    long PositionOfRow(int32_t ARowIndex) const;
    // The image of the row at a position: the check box with Checkboxes on.
    int32_t ImageAtPosition(long APosition) const;

    // -- sorting and filter
    void SortByColumn(TVirtualListViewColumnType AColumnType, int32_t AValueIndex, bool ADescending);
    void SortAscending(TVirtualListViewColumnType AColumnType, int32_t AValueIndex) {
        SortByColumn(AColumnType, AValueIndex, false);
    }
    void SortDescending(TVirtualListViewColumnType AColumnType, int32_t AValueIndex) {
        SortByColumn(AColumnType, AValueIndex, true);
    }
    // A click on the header of display column c.
    void ColumnClick(int32_t AColumnIndex);
    void ApplyFilter();

    // -- cell navigation and editing
    TVirtualListViewCellInfo CellAt(int32_t ARowIndex, int32_t AColumnIndex) const;
    TVirtualListViewCellInfo CellBelow(const TVirtualListViewCellInfo& ACell);
    TVirtualListViewCellInfo CellRight(const TVirtualListViewCellInfo& ACell);
    TVirtualListViewCellInfo CellLeft(const TVirtualListViewCellInfo& ACell);
    TVirtualListViewCellInfo FirstCellOfRow(int32_t ARowIndex);
    TVirtualListViewCellInfo LastCellOfRow(int32_t ARowIndex);
    void BeginCellEdit(const TVirtualListViewCellInfo& ACell);
    void CancelCellEdit();
    // Stores the editor's text (focus lost, Enter, Tab); the editor stays.
    void EditorExit();
    // Enter: store, close, edit the cell below. Tab: store, close, edit the
    // next (or with ABackward the previous) editable cell.
    void EditorEnter();
    void EditorTab(bool ABackward);

    // -- input on the list
    // A mouse press at APosition; AInCheckStrip: left of the check boxes' edge.
    void ToggleCheckAt(long APosition, bool AInCheckStrip);
    void SelectionChanged(long APosition, bool ASelected);
    // Moves the selected shown rows to the drop position (-1: the end).
    void RearrangeSelected(long ADropPosition);

protected:
    // The toolkit's side. The defaults do nothing, for use without a window.
    virtual void ToolkitSetItemCount(int32_t /*ACount*/) {}
    virtual void ToolkitRepaint() {}
    virtual bool ToolkitIsSelected(long /*APosition*/) const { return false; }
    virtual int32_t ToolkitSelectedCount() const { return 0; }
    virtual void ToolkitClearSelection() {}
    virtual void ToolkitBeginUpdate() {}
    virtual void ToolkitEndUpdate() {}
    virtual void ToolkitAddColumn(const std::string& /*ACaption*/, int32_t /*AWidth*/, TAlignment /*AAlign*/) {}
    virtual void ToolkitDeleteColumns() {}
    virtual int32_t ToolkitColumnCount() const { return DisplayColumnCount(); }
    virtual void ToolkitSetColumn(int32_t /*AIndex*/, const std::string* /*ACaption*/, const int32_t* /*AWidth*/) {}
    virtual int32_t ToolkitClientWidth() const { return 0; }
    // Opens the editor over a cell; the view reads its text back through
    // ToolkitEditorText and removes it (never inside its own handlers).
    virtual void ToolkitOpenEditor(const TVirtualListViewCellInfo& /*ACell*/, const std::string& /*AText*/,
                                   const TVirtualListViewColumnInfo& /*AInfo*/) {}
    virtual std::string ToolkitEditorText() const { return vlvNoValue; }
    virtual void ToolkitCloseEditor() {}
    virtual void ToolkitEnsureVisible(long /*APosition*/) {}
    // The sender named in events.
    virtual wxObject* Sender() { return nullptr; }

private:
    int32_t NewRow(int32_t AID, bool AAtTop);
    void CopyValues(TVirtualListViewItem& ARow, const TStrArray& AStrValues, const TIntArray& AIntValues) const;
    void Fire(const TVirtualListViewNotifyProc& AEvent) {
        if (AEvent) AEvent(Sender());
    }
    void FireAdded(int32_t AIndex);
    // Keeps VisibleRows on the same rows after rows moved or went away:
    // AOldToNew[i] is row i's new index, -1 when it was removed.
    void RemapVisibleRows(const TIntArray& AOldToNew);
    void Reorder(const TIntArray& AOrder);
    bool ValidRow(int32_t r) const { return r >= 0 && r < GetItemCount(); }
    TVirtualListViewCellInfo CellWithRow(TVirtualListViewCellInfo ACell, int32_t ARowIndex);
    TVirtualListViewCellInfo CellWithColumn(TVirtualListViewCellInfo ACell, int32_t AColumnIndex);
    bool CellEditable(const TVirtualListViewCellInfo& ACell) const;
    void SortRange(int32_t ACount, bool AText, bool ADescending);

    TVirtualListViewColumnInfos FColumnInfos;
    int32_t FStrValueCount = 0;
    int32_t FIntValueCount = 0;
    bool FInUpdate = false;
    bool FSortAscendingNext = true;
    bool FEditing = false;
    TVirtualListViewCellInfo FEditCell;

    bool FAllowDublicates = false;
    bool FAllowItemRearranging = true;
    bool FAllowDelKey = true;
    bool FAllowSortingColumnHeaders = true;
    bool FShowIcons = false;
    bool FColumnAutoSize = false;
    int32_t FItemLimit = 0;
    bool FCheckboxes = false;
    bool FCheckboxViaRow = false;
    bool FDefaultDraw = false;
    bool FFilterOn = false;
    TColor FColorHighlight = static_cast<TColor>(0x8000000D);
    bool FSortStable = true;
    int32_t FFixedRowsBottom = 0;
};
