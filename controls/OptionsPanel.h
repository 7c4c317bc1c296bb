// Named options as check boxes in one or more columns, read and written as
// a text of values; "all" can stand for every option.
#pragma once
#include <wx/panel.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/ControlTypes.h"
#include "controls/PanelModels.h"

class wxCheckBox;
class wxMenu;

class TOptionsPanel : public wxPanel {
public:
    explicit TOptionsPanel(wxWindow* AParent, wxWindowID AId = wxID_ANY, const wxPoint& APos = wxDefaultPosition,
                           const wxSize& ASize = wxSize(300, 50));

    // Takes effect at the next SetOptions.
    int32_t Columns = 1;
    int32_t FixedControlWidth = 0;
    bool UseValueStrAll = false;
    TNotifyEvent OnChange;

    bool ShowPopUpMenuSelectAll() const { return FShowPopup; }
    void SetShowPopUpMenuSelectAll(bool AValue);
    void SetPopUpMenuCaptions(const std::string& ASelectAll, const std::string& ADeselectAll);

    void SetOptions(const std::string& ACheckedValues, const std::string& AValues, const std::string& ACaptions);
    std::string GetCheckedValuesAsString(const std::string& ASeparator) const;

    int32_t OptionCount() const { return static_cast<int32_t>(FBoxes.size()); }
    wxCheckBox* Box(int32_t AIndex) const { return FBoxes.at(static_cast<size_t>(AIndex)); }
    // The left spacing the width rule gave box AIndex.
    int32_t BoxLeftSpacing(int32_t AIndex) const;
    int32_t RowCount() const { return static_cast<int32_t>(FRows.size()); }
    // The menu as it would show now (only the items that can change
    // something), or null when no menu is attached.
    std::unique_ptr<wxMenu> BuildPopupMenu() const;
    // The menu's click: tag 1 ticks every box, tag 2 unticks every box.
    void PopupMenuClick(int32_t ATag);

private:
    std::vector<TOptionsPanelOption> CurrentOptions() const;
    void ApplyWidthRule();
    void Resized(wxSizeEvent& AEvent);
    void ContextMenu(wxContextMenuEvent& AEvent);

    std::vector<TOptionsPanelOption> FOptions;
    std::vector<wxCheckBox*> FBoxes;
    std::vector<wxSizer*> FHolders;
    std::vector<wxWindow*> FRows;
    bool FShowPopup = false;
    bool FPopupCreated = false;
    std::string FSelectAllCaption = "Select All";
    std::string FDeselectAllCaption = "Deselect All";
    bool FApplyingWidths = false;
};
