// The framework's table control: a wxListCtrl in virtual report mode over
// TVirtualListViewModel. The toolkit knows only the number of shown rows and
// asks for the cells it paints; cells are edited in place with a text box
// or a drop-down box laid over the cell.
//
// Mouse coordinates (GetCellInfoAt, CellRect, MouseDown) are client
// coordinates of ItemArea(), the window below the header that shows the rows.
#pragma once
#include <wx/listctrl.h>

#include <memory>
#include <vector>

#include "controls/RetiredWindows.h"
#include "controls/VirtualListViewModel.h"

class wxComboBox;
class wxImageList;
class wxTextCtrl;

class TVirtualListView : public wxListCtrl, public TVirtualListViewModel {
public:
    explicit TVirtualListView(wxWindow* AParent, wxWindowID AId = wxID_ANY, const wxPoint& APos = wxDefaultPosition,
                              const wxSize& ASize = wxDefaultSize);
    ~TVirtualListView() override;

    // The model's meaning of these names (rows, not the toolkit's items).
    using TVirtualListViewModel::ClearAll;
    using TVirtualListViewModel::DeleteAllItems;
    using TVirtualListViewModel::GetItemCount;

    void SetShowIcons(bool AValue) override;
    void SetCheckboxes(bool AValue) override;
    bool MultiSelect() const { return !HasFlag(wxLC_SINGLE_SEL); }
    void SetMultiSelect(bool AValue);
    wxImageList* IconImages() const { return FIconImages.get(); }
    wxWindow* ItemArea() const;

    TVirtualListViewCellInfo GetCellInfoAt(int AX, int AY);
    wxRect CellRect(int32_t ARowIndex, int32_t AColumnIndex);

    // The open editor, null when there is none.
    wxTextCtrl* EditBox() const { return FEditBox; }
    wxComboBox* EditCombo() const { return FEditCombo; }

protected:
    wxString OnGetItemText(long AItem, long AColumn) const override;
    int OnGetItemImage(long AItem) const override;
    int OnGetItemColumnImage(long AItem, long AColumn) const override;
    wxItemAttr* OnGetItemAttr(long AItem) const override;
    wxItemAttr* OnGetItemColumnAttr(long AItem, long AColumn) const override;

    void ToolkitSetItemCount(int32_t ACount) override;
    void ToolkitRepaint() override;
    bool ToolkitIsSelected(long APosition) const override;
    int32_t ToolkitSelectedCount() const override;
    void ToolkitClearSelection() override;
    void ToolkitBeginUpdate() override;
    void ToolkitEndUpdate() override;
    void ToolkitAddColumn(const std::string& ACaption, int32_t AWidth, TAlignment AAlign) override;
    void ToolkitDeleteColumns() override;
    int32_t ToolkitColumnCount() const override;
    void ToolkitSetColumn(int32_t AIndex, const std::string* ACaption, const int32_t* AWidth) override;
    int32_t ToolkitClientWidth() const override;
    void ToolkitOpenEditor(const TVirtualListViewCellInfo& ACell, const std::string& AText,
                           const TVirtualListViewColumnInfo& AInfo) override;
    std::string ToolkitEditorText() const override;
    void ToolkitCloseEditor() override;
    void ToolkitEnsureVisible(long APosition) override;
    wxObject* Sender() override { return static_cast<wxListCtrl*>(this); }

private:
    void MouseDown(wxMouseEvent& AEvent);
    void DblClick(wxMouseEvent& AEvent);
    void MouseUp(wxMouseEvent& AEvent);
    void KeyDown(wxKeyEvent& AEvent);
    void EditorExit(wxFocusEvent& AEvent);
    void EditorKeyDown(wxKeyEvent& AEvent);
    void DetachEditor(wxWindow* AEditor);
    wxItemAttr* CellAttr(long AItem, long AColumn) const;

    std::unique_ptr<wxImageList> FIconImages;
    wxTextCtrl* FEditBox = nullptr;
    wxComboBox* FEditCombo = nullptr;
    // Closed editors wait here until their own handlers have returned.
    TRetiredWindows FRetiredEditors;
    bool FDragging = false;
    // While the toolkit asks for cells, owner callbacks may change the rows;
    // the new count then reaches the toolkit after the paint.
    mutable int FInFetch = 0;
    bool FCountPending = false;
    mutable wxItemAttr FAttr;
};
