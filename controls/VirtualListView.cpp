/*
 * Puts the list view model on screen through a virtual wxListCtrl and feeds user input back to it.
 * The control stores no cells: it asks for text, image and attributes by shown position, which
 * RowAtPosition turns into a model row. In the other direction the model drives the control
 * through the Toolkit methods. As a cell request may itself change the rows, FInFetch counts
 * running requests, and changes to the item count or the selection wait until these are over. Cell
 * editors are child windows laid over the item area, and their focus and key events go to the
 * model, which decides when they close.
 */
#include "controls/VirtualListView.h"

#include <wx/combobox.h>
#include <wx/imaglist.h>
#include <wx/textctrl.h>
#include <wx/wx.h>

#include "controls/ComboBoxHost.h"
#include "controls/ControlTypes.h"
#include "controls/RawPanel.h"

namespace {

// Counts a running cell request (see FInFetch).
struct FetchScope {
    // A counter instead of a flag, so that nested requests work: it is back at zero only when the
    // outermost one ends. The destructor does the counting down on every way out, exceptions
    // included.
    explicit FetchScope(int& ACounter) : Counter(ACounter) { ++Counter; }
    ~FetchScope() { --Counter; }
    int& Counter;
};

wxListColumnFormat ColumnFormat(TAlignment AAlign) {
    switch (AAlign) {
        case taRightJustify: return wxLIST_FORMAT_RIGHT;
        case taCenter: return wxLIST_FORMAT_CENTRE;
        // Left alignment, and any value outside the enumeration, ends at the common return below.
        case taLeftJustify: break;
    }
    return wxLIST_FORMAT_LEFT;
}

}  // namespace

TVirtualListView::TVirtualListView(wxWindow* AParent, wxWindowID AId, const wxPoint& APos, const wxSize& ASize)
    : wxListCtrl(AParent, AId, APos, ASize, wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL),
      FIconImages(std::make_unique<wxImageList>()) {
    Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& e) {
        ColumnClick(e.GetColumn());
        e.Skip();
    });
    Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) {
        SelectionChanged(e.GetIndex(), true);
        e.Skip();
    });
    Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent& e) {
        SelectionChanged(e.GetIndex(), false);
        e.Skip();
    });
    // An editor sits at fixed coordinates over its cell. Changing a column width would leave it
    // beside the cell, so editing ends first; scrolling and the mouse wheel below do the same.
    Bind(wxEVT_LIST_COL_BEGIN_DRAG, [this](wxListEvent& e) {
        CancelCellEdit();
        e.Skip();
    });
    Bind(wxEVT_LIST_BEGIN_DRAG, [this](wxListEvent& e) {
        // With a filter on no drag is noted, and MouseUp then ignores the release.
        FDragging = AllowItemRearranging() && !FilterOn();
        e.Skip();
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        // Passed on first, so that the control can handle its new size besides the column work
        // below.
        e.Skip();
        if (ColumnAutoSize()) ApplyColumnInfos(false, true);
    });
    for (const wxEventTypeTag<wxScrollWinEvent>& type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
                             wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
                             wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, [this](wxScrollWinEvent& e) {
            CancelCellEdit();
            e.Skip();
        });
    // The rows live in an inner window of the control. Mouse and key events go there and don't
    // travel up to the parent, so they have to be bound on that window.
    wxWindow* area = ItemArea();
    for (const wxEventTypeTag<wxMouseEvent>& type : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_MIDDLE_DOWN})
        area->Bind(type, &TVirtualListView::MouseDown, this);
    area->Bind(wxEVT_LEFT_DCLICK, &TVirtualListView::DblClick, this);
    area->Bind(wxEVT_LEFT_UP, &TVirtualListView::MouseUp, this);
    area->Bind(wxEVT_KEY_DOWN, &TVirtualListView::KeyDown, this);
    area->Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& e) {
        CancelCellEdit();
        e.Skip();
    });
}

TVirtualListView::~TVirtualListView() {
    // the editors go with their parent; nothing they do may reach us now
    for (wxWindow* editor : {static_cast<wxWindow*>(FEditBox), static_cast<wxWindow*>(FEditCombo)})
        if (editor) {
            // Child windows are destroyed by the base class destructor, when this class's part is
            // already gone; a focus event from a dying editor would then call into a destroyed
            // object.
            editor->Unbind(wxEVT_KILL_FOCUS, &TVirtualListView::EditorExit, this);
            editor->Unbind(wxEVT_CHAR_HOOK, &TVirtualListView::EditorKeyDown, this);
        }
    // FIconImages is freed before the base class is torn down, so the control must let go of the
    // list now.
    SetImageList(nullptr, wxIMAGE_LIST_SMALL);
}

// Public wxWidgets headers only declare the type of m_mainWin, so the compiler doesn't know it is
// a wxWindow and a static_cast isn't possible. This relies on the generic wxListCtrl.
wxWindow* TVirtualListView::ItemArea() const { return reinterpret_cast<wxWindow*>(m_mainWin); }

void TVirtualListView::SetShowIcons(bool AValue) {
    TVirtualListViewModel::SetShowIcons(AValue);
    // The list is detached to hide the icons, but its images are kept for the next time.
    SetImageList(AValue ? FIconImages.get() : nullptr, wxIMAGE_LIST_SMALL);
    Refresh();
}

void TVirtualListView::SetCheckboxes(bool AValue) {
    // An unchanged value must stop here, as the steps below switch the icons off and empty the
    // image list.
    if (AValue == Checkboxes()) return;
    TVirtualListViewModel::SetCheckboxes(AValue);
    // Check boxes and icons share one image list. It is detached before being emptied and
    // refilled, then attached again; turning the check boxes off therefore leaves the icons off
    // and the list empty.
    SetShowIcons(false);
    FIconImages->RemoveAll();
    if (!AValue) return;
    FillCheckBoxImages(*FIconImages, this);
    SetShowIcons(true);
}

void TVirtualListView::SetMultiSelect(bool AValue) {
    // The toolkit style means single selection, hence the negated value.
    if (AValue != MultiSelect()) SetSingleStyle(wxLC_SINGLE_SEL, !AValue);
}

// ---------------------------------------------------------------------------
// What the toolkit asks for
// ---------------------------------------------------------------------------

wxString TVirtualListView::OnGetItemText(long AItem, long AColumn) const {
    // Marks the request as running while DisplayText is fetched, see ToolkitSetItemCount.
    FetchScope scope(FInFetch);
    auto* self = const_cast<TVirtualListView*>(this);
    const int32_t r = RowAtPosition(AItem);
    // A position without a row, possible while a new count is still waiting, gives an empty text.
    // DisplayText isn't const, hence the cast above.
    return r < 0 ? wxString() : wxString::FromUTF8(self->DisplayText(r, static_cast<int32_t>(AColumn)));
}

int TVirtualListView::OnGetItemImage(long AItem) const { return ImageAtPosition(AItem); }

int TVirtualListView::OnGetItemColumnImage(long AItem, long AColumn) const {
    // Only the first column carries an image; -1 means none.
    return AColumn == 0 ? ImageAtPosition(AItem) : -1;
}

wxItemAttr* TVirtualListView::OnGetItemAttr(long AItem) const { return CellAttr(AItem, 0); }

wxItemAttr* TVirtualListView::OnGetItemColumnAttr(long AItem, long AColumn) const {
    return CellAttr(AItem, AColumn);
}

// Returns the address of the member FAttr, which the next call overwrites. The caller must use it
// at once and must not delete it; null means the control's default look.
wxItemAttr* TVirtualListView::CellAttr(long AItem, long AColumn) const {
    if (DefaultDraw()) return nullptr;
    const int32_t r = RowAtPosition(AItem);
    if (r < 0) return nullptr;
    const TVirtualListViewItem& row = VirtualItems[r];
    TColor color = row.FontColor;
    // Columns beyond the end of CellFontColors use the row colour: with two entries, column 2
    // already takes FontColor.
    if (AColumn >= 0 && AColumn < static_cast<long>(row.CellFontColors.size())) color = row.CellFontColors[AColumn];
    // Starts from the list font for each cell, so the styles of one row never carry over to the
    // next.
    wxFont font = GetFont();
    if (row.FontStyle & vlvFontBold) font.SetWeight(wxFONTWEIGHT_BOLD);
    if (row.FontStyle & vlvFontItalic) font.SetStyle(wxFONTSTYLE_ITALIC);
    if (row.FontStyle & vlvFontUnderline) font.SetUnderlined(true);
    if (row.FontStyle & vlvFontStrikeOut) font.SetStrikethrough(true);
    FAttr = wxItemAttr();
    FAttr.SetTextColour(ColorToWx(color));
    FAttr.SetFont(font);
    return &FAttr;
}

// ---------------------------------------------------------------------------
// The toolkit's side of the model
// ---------------------------------------------------------------------------

void TVirtualListView::ToolkitSetItemCount(int32_t ACount) {
    if (FInFetch > 0) {
        // Changing the count while the toolkit walks its rows would pull them
        // from under it; the cells it still asks for come back empty.
        if (!FCountPending) {
            // Several changes during one request lead to a single queued call. It asks for
            // ShownCount when it runs and doesn't use ACount, which may be out of date by then.
            FCountPending = true;
            CallAfter([this] {
                FCountPending = false;
                SetItemCount(ShownCount());
                Refresh();
            });
        }
        return;
    }
    SetItemCount(ACount);
}

void TVirtualListView::ToolkitRepaint() { Refresh(); }

bool TVirtualListView::ToolkitIsSelected(long APosition) const {
    // The model may ask about a position the control doesn't have yet or no longer has;
    // GetItemState needs a valid one.
    return APosition >= 0 && APosition < wxListCtrl::GetItemCount() &&
           GetItemState(APosition, wxLIST_STATE_SELECTED) != 0;
}

int32_t TVirtualListView::ToolkitSelectedCount() const { return GetSelectedItemCount(); }

void TVirtualListView::ToolkitClearSelection() {
    if (FInFetch > 0) {
        // Clearing the selection is also put off while cells are being fetched. The queued call
        // enters the method again and repeats the check.
        CallAfter([this] { ToolkitClearSelection(); });
        return;
    }
    if (wxListCtrl::GetItemCount() == 0) return;
    if (MultiSelect()) {
        SetItemState(-1, 0, wxLIST_STATE_SELECTED);  // -1: every item
        return;
    }
    // In single selection at most one item can be marked, so finding that one is enough.
    const long item = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (item != -1) SetItemState(item, 0, wxLIST_STATE_SELECTED);
}

void TVirtualListView::ToolkitBeginUpdate() { Freeze(); }

void TVirtualListView::ToolkitEndUpdate() {
    // Freeze calls are counted by wxWidgets, so each begin needs its own end; the test keeps a
    // surplus end from reaching Thaw.
    if (IsFrozen()) Thaw();
}

void TVirtualListView::ToolkitAddColumn(const std::string& ACaption, int32_t AWidth, TAlignment AAlign) {
    AppendColumn(wxString::FromUTF8(ACaption), ColumnFormat(AAlign), AWidth);
}

void TVirtualListView::ToolkitDeleteColumns() { DeleteAllColumns(); }

int32_t TVirtualListView::ToolkitColumnCount() const { return GetColumnCount(); }

// A null pointer leaves that property as it is, so caption and width can be set separately.
void TVirtualListView::ToolkitSetColumn(int32_t AIndex, const std::string* ACaption, const int32_t* AWidth) {
    if (ACaption) {
        wxListItem column;
        // With only the text in the mask, writing the column back leaves its width and alignment
        // alone.
        column.SetMask(wxLIST_MASK_TEXT);
        GetColumn(AIndex, column);
        column.SetText(wxString::FromUTF8(*ACaption));
        SetColumn(AIndex, column);
    }
    if (AWidth) SetColumnWidth(AIndex, *AWidth);
}

int32_t TVirtualListView::ToolkitClientWidth() const { return GetClientSize().x; }

void TVirtualListView::ToolkitEnsureVisible(long APosition) {
    // EnsureVisible needs an existing position, so others are ignored.
    if (APosition >= 0 && APosition < wxListCtrl::GetItemCount()) EnsureVisible(APosition);
}

// ---------------------------------------------------------------------------
// Cells
// ---------------------------------------------------------------------------

TVirtualListViewCellInfo TVirtualListView::GetCellInfoAt(int AX, int AY) {
    // The hit test finds only the row; the column follows from adding up the widths.
    int flags = 0;
    const long position = HitTest(wxPoint(AX, AY), flags);
    const int32_t r = RowAtPosition(position);
    if (r < 0) return {};
    // Tells how far the list is scrolled to the right. Scrolled by 30 with columns of 100 and 80,
    // the right edges lie at 70 and 150, so x = 90 falls in column 1.
    const int scrolled = std::max(0, CalcUnscrolledPosition(wxPoint(AX, AY)).x - AX);
    int right = -scrolled, column = -1;
    for (int c = 0; c < GetColumnCount(); ++c) {
        right += GetColumnWidth(c);
        // An x exactly on an edge belongs to the next column. Right of the last column the index
        // stays -1.
        if (right > AX) {
            column = c;
            break;
        }
    }
    return CellAt(r, column);
}

// Gives the cell in coordinates of the item area, because the editor is a child of that window.
// With a header 24 high, a row reported at 64 ends up at 40. A row that isn't shown or an unknown
// column gives an empty rectangle.
wxRect TVirtualListView::CellRect(int32_t ARowIndex, int32_t AColumnIndex) {
    const long position = PositionOfRow(ARowIndex);
    wxRect rect;
    if (position < 0 || position >= wxListCtrl::GetItemCount() || AColumnIndex < 0 ||
        AColumnIndex >= GetColumnCount())
        return rect;
    if (AColumnIndex == 0) {
        const int scrolled = std::max(0, CalcUnscrolledPosition(wxPoint(0, 0)).x);
        GetItemRect(position, rect, wxLIST_RECT_BOUNDS);
        // The bounds of an item span the whole row, so the first column is cut out by hand from
        // the scroll offset and its own width.
        rect.x = -scrolled;
        rect.width = GetColumnWidth(0);
    } else {
        GetSubItemRect(position, AColumnIndex, rect, wxLIST_RECT_BOUNDS);
    }
    // the toolkit counts from the top of the header
    rect.y -= ItemArea()->GetPosition().y;
    return rect;
}

// ---------------------------------------------------------------------------
// The editor
// ---------------------------------------------------------------------------

void TVirtualListView::ToolkitOpenEditor(const TVirtualListViewCellInfo& ACell, const std::string& AText,
                                         const TVirtualListViewColumnInfo& AInfo) {
    // Expects no open editor: one of the two editor pointers is set here without looking at its
    // old value, and ToolkitCloseEditor resets both.
    wxWindow* area = ItemArea();
    wxRect rect = CellRect(ACell.RowIndex, ACell.ColumnIndex);
    wxWindow* editor;
    if (AInfo.EditType == vlvEditText) {
        long style = wxTE_PROCESS_ENTER;
        if (AInfo.Alignment == taRightJustify) style |= wxTE_RIGHT;
        if (AInfo.Alignment == taCenter) style |= wxTE_CENTER;
        FEditBox = new wxTextCtrl(area, wxID_ANY, wxString::FromUTF8(AText), rect.GetPosition(), wxDefaultSize, style);
        editor = FEditBox;
    } else {
        wxArrayString choices;
        for (const std::string& option : AInfo.Options) choices.Add(wxString::FromUTF8(option));
        // Every type other than plain text gets a combo box; this one only allows a choice from
        // the options.
        const bool listOnly = AInfo.EditType == vlvEditDropDownList;
        FEditCombo = new wxComboBox(area, wxID_ANY, wxString(), rect.GetPosition(), wxDefaultSize, choices,
                                    listOnly ? wxCB_READONLY : wxCB_DROPDOWN);
        OpenAtCurrentLine(FEditCombo);
        // The comparison respects case. A text that isn't among the options is shown as free text
        // in an editable box, while a read-only one opens with nothing chosen.
        const int index = FEditCombo->FindString(wxString::FromUTF8(AText), true);
        if (index != wxNOT_FOUND)
            FEditCombo->SetSelection(index);
        else if (!listOnly)
            FEditCombo->SetValue(wxString::FromUTF8(AText));
        editor = FEditCombo;
    }
    // GTK will not draw an entry lower than its natural height: keep that
    // height and centre it on the cell.
    const int height = std::max(rect.height, editor->GetBestSize().y);
    editor->SetSize(rect.x, rect.y + (rect.height - height) / 2, rect.width, height);
    // Bound after the editor has been filled and sized, so focus changes during the set-up don't
    // reach EditorExit.
    editor->Bind(wxEVT_KILL_FOCUS, &TVirtualListView::EditorExit, this);
    // The char hook comes before normal key handling, so Enter, Escape and Tab are seen before the
    // editor or a dialog acts on them.
    editor->Bind(wxEVT_CHAR_HOOK, &TVirtualListView::EditorKeyDown, this);
    editor->SetFocus();
}

std::string TVirtualListView::ToolkitEditorText() const {
    if (FEditBox) return FEditBox->GetValue().utf8_string();
    if (FEditCombo) return FEditCombo->GetValue().utf8_string();
    // Lets the model tell "no editor open" from an editor with an empty text.
    return vlvNoValue;
}

void TVirtualListView::ToolkitCloseEditor() {
    if (FEditBox) DetachEditor(FEditBox);
    if (FEditCombo) DetachEditor(FEditCombo);
    FEditBox = nullptr;
    FEditCombo = nullptr;
}

void TVirtualListView::DetachEditor(wxWindow* AEditor) {
    // Unbound before the editor is put away, because losing the focus in that step would otherwise
    // call EditorExit again.
    AEditor->Unbind(wxEVT_KILL_FOCUS, &TVirtualListView::EditorExit, this);
    AEditor->Unbind(wxEVT_CHAR_HOOK, &TVirtualListView::EditorKeyDown, this);
    FRetiredEditors.Retire(*this, AEditor, ItemArea());
}

void TVirtualListView::EditorExit(wxFocusEvent& AEvent) {
    // A focus event has to be passed on, or the native control doesn't finish its own handling.
    AEvent.Skip();
    TVirtualListViewModel::EditorExit();
}

void TVirtualListView::EditorKeyDown(wxKeyEvent& AEvent) {
    // The keys handled here aren't passed on, so Escape doesn't also close a surrounding dialog
    // and Tab doesn't move the focus out. Everything else goes to the editor as typing.
    switch (AEvent.GetKeyCode()) {
        case WXK_ESCAPE:
            CancelCellEdit();
            return;
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
            EditorEnter();
            return;
        case WXK_TAB:
            EditorTab(AEvent.ShiftDown());
            return;
        default:
            AEvent.Skip();
    }
}

// ---------------------------------------------------------------------------
// Mouse and keys on the list
// ---------------------------------------------------------------------------

void TVirtualListView::MouseDown(wxMouseEvent& AEvent) {
    // Passed on at once, so that the control still does its own selecting after this handler.
    AEvent.Skip();
    if (AEvent.GetEventType() == wxEVT_LEFT_DOWN && Editing()) {
        // A click takes the focus from the editor, which stores its text on
        // losing it; an editor that lost it before has stored already.
        wxWindow* focus = wxWindow::FindFocus();
        wxWindow* editor = FEditBox ? static_cast<wxWindow*>(FEditBox) : FEditCombo;
        // The focus may sit in an inner window of the combo box, so descendants count as the
        // editor too. Storing has to come before CancelCellEdit ends the editing.
        if (editor && focus && (focus == editor || editor->IsDescendant(focus))) TVirtualListViewModel::EditorExit();
        CancelCellEdit();
    }
    if (!Checkboxes()) return;
    int flags = 0;
    const long position = HitTest(AEvent.GetPosition(), flags);
    // The flag tells ToggleCheckAt whether the press was within the leftmost 18 pixels.
    if (position >= 0) ToggleCheckAt(position, AEvent.GetX() < 18);
}

void TVirtualListView::DblClick(wxMouseEvent& AEvent) {
    AEvent.Skip();
    CancelCellEdit();
    // Only row and column are kept for the delayed call, which looks the cell up afresh, since the
    // rows may have changed by the time it runs.
    const TVirtualListViewCellInfo cell = GetCellInfoAt(AEvent.GetX(), AEvent.GetY());
    if (cell.EditType == vlvEditNone || cell.ListItem < 0) return;
    // after the toolkit's own handling, which takes the focus to the list
    CallAfter([this, row = cell.RowIndex, column = cell.ColumnIndex] { BeginCellEdit(CellAt(row, column)); });
}

void TVirtualListView::MouseUp(wxMouseEvent& AEvent) {
    AEvent.Skip();
    if (!FDragging) return;
    FDragging = false;
    // Letting go outside the item area gives up the move; the flag is already cleared, so the next
    // release starts clean.
    if (!wxRect(ItemArea()->GetClientSize()).Contains(AEvent.GetPosition())) return;
    int flags = 0;
    RearrangeSelected(HitTest(AEvent.GetPosition(), flags));
}

void TVirtualListView::KeyDown(wxKeyEvent& AEvent) {
    const int key = AEvent.GetKeyCode();
    // Exactly Ctrl: with Shift or Alt held as well, none of the three shortcuts applies. Delete
    // below works with any modifiers.
    if (AEvent.GetModifiers() == wxMOD_CONTROL) {
        if (key == 'A' && MultiSelect() && wxListCtrl::GetItemCount() > 0)
            SetItemState(-1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);  // -1: every item
        if (key == 'C' && OnCopy) OnCopy(Sender());
        if (key == 'V' && OnPaste) OnPaste(Sender());
    }
    if ((key == WXK_DELETE || key == WXK_NUMPAD_DELETE) && AllowDelKey()) DeleteSelectedItems();
    // Always passed on, so the arrow keys and the other built-in keys keep working.
    AEvent.Skip();
}
