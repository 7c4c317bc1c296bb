#include "controls/SplitterPanel.h"
#include "framework/ScreenScale.h"

#include <wx/wx.h>

#include <algorithm>

TSplitterPanelSide::TSplitterPanelSide(wxWindow* AParent)
    : wxPanel(AParent, wxID_ANY, wxDefaultPosition, ScaleFrom96(wxSize(50, 50)), wxBORDER_NONE) {
    SetMinSize(ScaleFrom96(wxSize(50, 50)));
    if (auto* panel = dynamic_cast<TSplitterPanel*>(AParent)) panel->RegisterSide(this);
}

TSplitterPanelSide::~TSplitterPanelSide() {
    if (auto* panel = dynamic_cast<TSplitterPanel*>(GetParent())) panel->UnregisterSide(this);
}

bool TSplitterPanelSide::Reparent(wxWindowBase* ANewParent) {
    auto* oldPanel = dynamic_cast<TSplitterPanel*>(GetParent());
    if (ANewParent == GetParent()) return false;
    if (oldPanel) oldPanel->UnregisterSide(this);
    const bool changed = wxPanel::Reparent(ANewParent);
    if (auto* panel = dynamic_cast<TSplitterPanel*>(GetParent())) panel->RegisterSide(this);
    return changed;
}

TSplitterPanel::TSplitterPanel(wxWindow* AParent, wxWindowID AId, const wxPoint& APos, const wxSize& ASize)
    : wxWindow(AParent, AId, APos, wxDefaultSize, wxBORDER_NONE | wxTAB_TRAVERSAL) {
    SetSize(ASize);  // a size, not a minimum: the preferred size follows the sides
    FModel.OnPlace = [this] { Place(); };
    for (int i = 0; i < 2; ++i) {
        auto* side = new TSplitterPanelSide(this);
        side->CreatedByPanel = true;
    }
    // The bar comes with side B's first layout.
    FSplitter = new TStyleSplitter(this);
    FSplitter->Style = FStyle;
    FSplitter->MinSize = 1;
    FSplitter->OnCanOffset = [this](wxObject*, int32_t& AOffset, bool& AAccept) {
        FModel.DragStarted();
        SyncGeometry();
        int32_t wanted = FModel.SideAExtent + AOffset;
        AAccept = FModel.ClampSplitterPosition(wanted) && wanted != FModel.SideAExtent;
        AOffset = wanted - FModel.SideAExtent;
    };
    FSplitter->OnMoved = [this](wxObject*) {
        const wxPoint p = FSplitter->GetPosition();
        FModel.SplitterMoved(FOrientation == soHorizontal ? p.x : p.y);
        Place();
    };
    // The bar reports every step of a drag; the drag ends with the button.
    FSplitter->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& AEvent) {
        AEvent.Skip();
        FModel.DragEnded();
    });
    FSplitter->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent& AEvent) {
        AEvent.Skip();
        FModel.DragEnded();
    });
    LayoutSides();
    SyncGeometry();
    FModel.WindowCreated();
    Place();
    Bind(wxEVT_SIZE, &TSplitterPanel::Resized, this);
}

TSplitterPanel::~TSplitterPanel() {
    FDestroying = true;
    FModel.OnPlace = nullptr;
    DestroyChildren();
}

TSplitterPanelSide* TSplitterPanel::GetSide(int32_t AIndex) const {
    return AIndex == 0 || AIndex == 1 ? FSides[AIndex] : nullptr;
}

void TSplitterPanel::RegisterSide(TSplitterPanelSide* ASide) {
    if (FDestroying || ASide == FSides[0] || ASide == FSides[1]) return;
    for (auto& place : FSides)
        if (!place) {
            place = ASide;
            if (FSplitter) {
                SyncGeometry();
                Place();
            }
            return;
        }
}

void TSplitterPanel::UnregisterSide(TSplitterPanelSide* ASide) {
    for (auto& place : FSides)
        if (place == ASide) place = nullptr;
    SyncGeometry();
}

void TSplitterPanel::LayoutSides() { FSplitter->SetAlign(FOrientation == soHorizontal ? alLeft : alTop); }

void TSplitterPanel::SyncGeometry() {
    FModel.PanelExtent = AxisOf(GetClientSize());
    FModel.HasSideA = FSides[0] != nullptr;
    FModel.HasSideB = FSides[1] != nullptr;
    FModel.HasSplitter = FSplitter != nullptr;
    FModel.SplitterExtent = 5;
    if (FSides[0]) FModel.MinA = std::max(0, AxisOf(FSides[0]->GetMinSize()));
    if (FSides[1]) FModel.MinB = std::max(0, AxisOf(FSides[1]->GetMinSize()));
}

void TSplitterPanel::Place() {
    if (!FSplitter) return;
    const wxSize client = GetClientSize();
    const int w = AxisOf(client);
    const int cross = FOrientation == soHorizontal ? client.y : client.x;
    const int a = FSides[0] ? FModel.SideAExtent : 0;
    const int s = FModel.SplitterExtent;
    auto put = [&](wxWindow* AWindow, int AStart, int AExtent) {
        if (!AWindow) return;
        AExtent = std::max(0, AExtent);
        if (FOrientation == soHorizontal)
            AWindow->SetSize(AStart, 0, AExtent, cross);
        else
            AWindow->SetSize(0, AStart, cross, AExtent);
    };
    put(FSides[0], 0, a);
    put(FSplitter, a, s);
    put(FSides[1], a + s, w - a - s);
}

void TSplitterPanel::Resized(wxSizeEvent& AEvent) {
    AEvent.Skip();
    SyncGeometry();
    FModel.Resize();
    Place();
}

void TSplitterPanel::SetSplitterOrientation(TSplitterPanelOrientation AValue) {
    if (AValue == FOrientation) return;
    FOrientation = AValue;
    // As if the window were made anew: the stored position is laid out
    // along the new axis.
    LayoutSides();
    SyncGeometry();
    int32_t position = FModel.Position;
    FModel.ApplySplitterPosition(position, false, false);
    FModel.Position = position;
    Place();
}

int32_t TSplitterPanel::SplitterPosition() {
    SyncGeometry();
    return FModel.ReadSplitterPosition();
}

void TSplitterPanel::SetSplitterPosition(int32_t AValue) {
    SyncGeometry();
    FModel.SetSplitterPosition(AValue);
}

void TSplitterPanel::SetSplitterStyle(TStyleSplitterStyle AValue) {
    if (AValue == FStyle) return;
    FStyle = AValue;
    if (FSplitter) FSplitter->Style = AValue;
}

void TSplitterPanel::SetResizeBehavior(TSplitterPanelResizeBehavior AValue) {
    SyncGeometry();
    FModel.SetResizeBehavior(AValue);
}

double TSplitterPanel::GetSplitterProportion() {
    SyncGeometry();
    return FModel.GetSplitterProportion();
}

bool TSplitterPanel::SetSplitterProportion(double AValue) {
    SyncGeometry();
    return FModel.SetSplitterProportion(AValue);
}

int32_t TSplitterPanel::GetSplitterProportionAsInt() {
    SyncGeometry();
    return FModel.GetSplitterProportionAsInt();
}

bool TSplitterPanel::SetSplitterProportionAsInt(int32_t AValue) {
    SyncGeometry();
    return FModel.SetSplitterProportionAsInt(AValue);
}
