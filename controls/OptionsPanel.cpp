#include "controls/OptionsPanel.h"
#include "framework/ScreenScale.h"

#include <wx/wx.h>

#include <algorithm>

#include "controls/RawPanel.h"

namespace {
constexpr int kSelectAllTag = 1;
constexpr int kDeselectAllTag = 2;
}  // namespace

TOptionsPanel::TOptionsPanel(wxWindow* AParent, wxWindowID AId, const wxPoint& APos, const wxSize& ASize)
    : wxPanel(AParent, AId, APos, ASize, wxBORDER_NONE | wxTAB_TRAVERSAL) {
    SetSizer(new wxBoxSizer(wxVERTICAL));
    Bind(wxEVT_SIZE, &TOptionsPanel::Resized, this);
}

void TOptionsPanel::SetShowPopUpMenuSelectAll(bool AValue) {
    if (AValue == FShowPopup) return;
    FShowPopup = AValue;
    if (!FPopupCreated) {
        FPopupCreated = true;
        Bind(wxEVT_CONTEXT_MENU, &TOptionsPanel::ContextMenu, this);
    }
}

void TOptionsPanel::SetPopUpMenuCaptions(const std::string& ASelectAll, const std::string& ADeselectAll) {
    if (!FPopupCreated) return;
    FSelectAllCaption = ASelectAll;
    FDeselectAllCaption = ADeselectAll;
}

void TOptionsPanel::SetOptions(const std::string& ACheckedValues, const std::string& AValues,
                               const std::string& ACaptions) {
    // Boxes of an earlier call go, so that the value always matches what
    // the panel shows.
    for (wxCheckBox* box : FBoxes) box->Destroy();
    for (wxWindow* row : FRows) row->Destroy();
    FBoxes.clear();
    FHolders.clear();
    FRows.clear();
    GetSizer()->Clear(false);

    FOptions = ParseOptions(ACheckedValues, AValues, ACaptions, UseValueStrAll);
    wxSizer* line = nullptr;
    if (Columns == 0) {
        line = new wxBoxSizer(wxHORIZONTAL);
        GetSizer()->Add(line, 0, wxEXPAND);
    }
    const std::vector<TOptionsPlace> places = OptionsPlaces(static_cast<int32_t>(FOptions.size()), Columns);
    for (size_t i = 0; i < FOptions.size(); ++i) {
        const TOptionsPlace& place = places[i];
        wxWindow* parent = this;
        wxSizer* sizer = line ? line : GetSizer();
        if (place.Row >= 0) {
            if (place.Column == 0) {
                auto* row = new TRawPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize);
                row->SetSizer(new wxBoxSizer(wxHORIZONTAL));
                GetSizer()->Add(row, 0, wxEXPAND);
                FRows.push_back(row);
            }
            parent = FRows.back();
            sizer = parent->GetSizer();
        }
        auto* box = new wxCheckBox(parent, wxID_ANY, wxString::FromUTF8(FOptions[i].Caption));
        box->SetValue(FOptions[i].Checked);
        box->SetMinSize(wxSize(FixedControlWidth, -1));
        box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
            if (OnChange) OnChange(this);
        });
        // a leading spacer carries the left spacing of the width rule
        auto* holder = new wxBoxSizer(wxHORIZONTAL);
        holder->AddSpacer(0);
        holder->Add(box, 0, wxTOP | wxBOTTOM, ScaleFrom96(2));
        sizer->Add(holder, 0);
        FBoxes.push_back(box);
        FHolders.push_back(holder);
    }
    ApplyWidthRule();
    for (wxWindow* row : FRows) row->Layout();
    InvalidateBestSize();
    Layout();
    if (GetParent() && GetParent()->GetSizer()) GetParent()->Layout();
}

std::vector<TOptionsPanelOption> TOptionsPanel::CurrentOptions() const {
    std::vector<TOptionsPanelOption> options = FOptions;
    for (size_t i = 0; i < options.size(); ++i) options[i].Checked = FBoxes[i]->GetValue();
    return options;
}

std::string TOptionsPanel::GetCheckedValuesAsString(const std::string& ASeparator) const {
    return CheckedValuesAsString(CurrentOptions(), ASeparator, UseValueStrAll);
}

void TOptionsPanel::ApplyWidthRule() {
    std::vector<int32_t> best;
    for (wxCheckBox* box : FBoxes) {
        const wxSize min = box->GetMinSize();
        box->SetMinSize(wxDefaultSize);
        best.push_back(box->GetBestSize().x);
        box->SetMinSize(min);
    }
    std::vector<TOptionsBoxWidth> widths;
    if (!OptionsBoxWidths(FixedControlWidth, Columns, GetSize().x, best, widths)) return;
    for (size_t i = 0; i < FBoxes.size(); ++i) {
        // The rule only widens a box: in a panel still narrow (at its first
        // layout) it would give less than the box and its caption need, and
        // GTK complains when a box is allocated less.
        FBoxes[i]->SetMinSize(wxSize(std::max(widths[i].MinWidth, best[i]), -1));
        FHolders[i]->GetItem(size_t{0})->AssignSpacer(wxSize(widths[i].LeftSpacing, 0));
    }
}

void TOptionsPanel::Resized(wxSizeEvent& AEvent) {
    AEvent.Skip();
    if (FApplyingWidths) return;
    FApplyingWidths = true;
    ApplyWidthRule();
    for (wxWindow* row : FRows) row->Layout();
    Layout();
    FApplyingWidths = false;
}

std::unique_ptr<wxMenu> TOptionsPanel::BuildPopupMenu() const {
    if (!FShowPopup) return nullptr;
    const TOptionsPopupVisibility v = OptionsPopupVisibility(CurrentOptions());
    auto menu = std::make_unique<wxMenu>();
    if (v.SelectAll) menu->Append(wxID_HIGHEST + kSelectAllTag, wxString::FromUTF8(FSelectAllCaption));
    if (v.DeselectAll) menu->Append(wxID_HIGHEST + kDeselectAllTag, wxString::FromUTF8(FDeselectAllCaption));
    return menu;
}

void TOptionsPanel::ContextMenu(wxContextMenuEvent& AEvent) {
    std::unique_ptr<wxMenu> menu = BuildPopupMenu();
    if (!menu) {
        AEvent.Skip();
        return;
    }
    menu->Bind(wxEVT_MENU, [this](wxCommandEvent& AMenuEvent) { PopupMenuClick(AMenuEvent.GetId() - wxID_HIGHEST); });
    PopupMenu(menu.get());
}

void TOptionsPanel::PopupMenuClick(int32_t ATag) {
    if (ATag != kSelectAllTag && ATag != kDeselectAllTag) return;
    const bool value = ATag == kSelectAllTag;
    for (wxCheckBox* box : FBoxes) {
        if (box->GetValue() == value) continue;
        // wx reports no programmatic change; each box tells the panel
        box->SetValue(value);
        if (OnChange) OnChange(this);
    }
}

int32_t TOptionsPanel::BoxLeftSpacing(int32_t AIndex) const {
    return FHolders.at(static_cast<size_t>(AIndex))->GetItem(size_t{0})->GetSize().x;
}
