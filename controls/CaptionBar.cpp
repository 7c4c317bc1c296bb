#include "controls/CaptionBar.h"

#include <wx/sizer.h>

#include "controls/MirrorPanels.h"

TCaptionBar::TCaptionBar(wxWindow* AParent) : TRawPanel(AParent, wxID_ANY, wxDefaultPosition, wxDefaultSize) {}

void TCaptionBar::Arrange() {
    SetSizer(nullptr, true);  // the parts leave the old sizer before joining the new one
    auto column = [this](wxWindow* APart) {
        auto* box = new wxBoxSizer(wxVERTICAL);
        box->AddSpacer(SpacingTop);
        box->Add(APart, 0, wxALIGN_CENTER_HORIZONTAL);
        box->AddSpacer(SpacingBottom);
        return box;
    };
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    if (CaptionPart) {
        row->AddSpacer(CaptionSpacing);
        row->Add(column(CaptionPart), 0, wxALIGN_CENTER_VERTICAL);
        row->AddSpacer(CaptionSpacing);
    }
    row->AddStretchSpacer(1);
    if (GlyphPart) {
        row->AddSpacer(GlyphSpacing);
        row->Add(column(GlyphPart), 0, wxALIGN_CENTER_VERTICAL);
        row->AddSpacer(GlyphSpacing);
    }
    SetSizer(row, true);
    InvalidateBestSize();
    Layout();
    ReapplyMirrorOver(this);
}

void TCaptionBar::SetBiDiMode(TBiDiMode AValue) {
    FBiDiMode = AValue;
    SetPanelRightToLeft(this, AValue == bdRightToLeft);
    Refresh();
}

void RelayoutUpwards(wxWindow* AWindow) {
    for (wxWindow* w = AWindow; w; w = w->GetParent()) {
        w->InvalidateBestSize();
        w->Layout();
        if (w->IsTopLevel()) break;
    }
}
