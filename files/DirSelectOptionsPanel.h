/*
 * Shows a list of values as check boxes and gives the ticked ones back as one string. SetOptions
 * splits the lists and builds one box per value; GetCheckedValuesAsString reads the boxes, which
 * hold the only record of what is ticked. FValues and FBoxes match by index, so both are refilled
 * in the same call. A user's click or the popup menu calls OnChange; SetOptions does not.
 */
#pragma once
// The options panel the folder chooser shows its extension and category
// check boxes in. While the controls library has no TOptionsPanel yet, a
// small stand-in with the same calls is defined here; it goes once the real
// panel is in the tree.
#if __has_include("controls/OptionsPanel.h")
#include "controls/OptionsPanel.h"
#else
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <cstdint>
#include <string>
#include <vector>

#include "controls/ControlTypes.h"
#include "core/QelBasic.h"

class TOptionsPanel : public wxPanel {
public:
    explicit TOptionsPanel(wxWindow* AParent, wxWindowID AId = wxID_ANY, const wxPoint& APos = wxDefaultPosition,
                           const wxSize& ASize = wxSize(300, 50))
        : wxPanel(AParent, AId, APos, ASize) {
        Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent&) {
            if (!FShowPopup) return;
            wxMenu menu;
            menu.Append(1, wxString::FromUTF8(FSelectAll));
            menu.Append(2, wxString::FromUTF8(FDeselectAll));
            const int id = GetPopupMenuSelectionFromUser(menu);
            // Closing the menu without a choice gives wxID_NONE, which leaves the boxes alone and
            // calls no OnChange.
            if (id == 1 || id == 2) PopupMenuClick(id);
        });
    }

    // Read only while SetOptions builds the grid, so it has to be set before that call.
    int32_t Columns = 1;
    int32_t FixedControlWidth = 0;
    bool UseValueStrAll = false;
    TNotifyEvent OnChange;

    bool ShowPopUpMenuSelectAll() const { return FShowPopup; }
    void SetShowPopUpMenuSelectAll(bool AValue) { FShowPopup = AValue; }
    void SetPopUpMenuCaptions(const std::string& ASelectAll, const std::string& ADeselectAll) {
        FSelectAll = ASelectAll;
        FDeselectAll = ADeselectAll;
    }

    void SetOptions(const std::string& ACheckedValues, const std::string& AValues, const std::string& ACaptions) {
        const TCharSet seps = CharSetOf(",;");
        TStrArray checked, captions;
        ExplodeByCharsTrim(FValues, AValues, true, true, true, seps);
        ExplodeByCharsTrim(captions, ACaptions, true, true, true, seps);
        ExplodeByCharsTrim(checked, ACheckedValues, true, true, true, seps);
        // The word counts only as the whole string: "all,jpg" is split like any other list.
        const bool all = UseValueStrAll && ACheckedValues == "all";
        DestroyChildren();
        // The boxes were just destroyed as children of the panel, so the old pointers must go too.
        FBoxes.clear();
        auto* grid = new wxFlexGridSizer(Columns < 1 ? 1 : Columns, wxSize(10, 4));
        for (size_t i = 0; i < FValues.size(); ++i) {
            // A value without a caption shows itself: values "jpg,png" with the caption "JPEG"
            // give the boxes "JPEG" and "png".
            auto* box = new wxCheckBox(this, wxID_ANY, wxString::FromUTF8(i < captions.size() ? captions[i] : FValues[i]));
            bool on = all;
            for (const auto& c : checked) on = on || c == FValues[i];
            box->SetValue(on);
            box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
                if (OnChange) OnChange(this);
            });
            grid->Add(box, 0, wxTOP | wxBOTTOM, 2);
            FBoxes.push_back(box);
        }
        SetSizer(grid);
        grid->SetSizeHints(this);
    }

    std::string GetCheckedValuesAsString(const std::string& ASeparator) const {
        std::string s;
        size_t ticked = 0;
        for (size_t i = 0; i < FBoxes.size(); ++i)
            if (FBoxes[i]->GetValue()) {
                s += (ticked++ ? ASeparator : std::string()) + FValues[i];
            }
        // Without the test for an empty list, a panel with no boxes would answer "all", as 0
        // equals 0.
        if (UseValueStrAll && !FBoxes.empty() && ticked == FBoxes.size()) return "all";
        return s;
    }

    int32_t OptionCount() const { return static_cast<int32_t>(FBoxes.size()); }
    // A negative index turns into a huge size_t, so at() throws std::out_of_range for it as for
    // one past the end.
    wxCheckBox* Box(int32_t AIndex) const { return FBoxes.at(static_cast<size_t>(AIndex)); }
    void PopupMenuClick(int32_t ATag) {
        // SetValue sends no check box event, so OnChange is called once below for the whole
        // change, not once per box.
        for (auto* b : FBoxes) b->SetValue(ATag == 1);
        if (OnChange) OnChange(this);
    }

private:
    TStrArray FValues;
    std::vector<wxCheckBox*> FBoxes;
    bool FShowPopup = false;
    std::string FSelectAll = "Select All", FDeselectAll = "Deselect All";
};
#endif
