#include "controls/SplitterPanelModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

int32_t RoundHalfEven(double AValue) {
    if (!std::isfinite(AValue)) return 0;
    const double r = std::nearbyint(AValue);
    if (r >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (r <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

void TSplitterPanelModel::SetSideAExtent(int32_t AExtent) {
    // A side never gets smaller than its minimum, as the toolkit's size
    // constraints would have it.
    SideAExtent = std::max(AExtent, MinA);
    if (OnPlace) OnPlace();
}

bool TSplitterPanelModel::ApplySplitterPosition(int32_t& APosition, bool AUpdateProportion, bool AUpdateFixedSize) {
    if (!HasSplitter || !HasSideA || !HasSideB || !CanApply) return false;
    LayoutEnabled = false;
    if (APosition > 0 && APosition < PanelExtent) SetSideAExtent(APosition);
    APosition = SideAExtent;
    if (AUpdateProportion || ResizeBehavior == rbFixedSideA || ResizeBehavior == rbFixedSideB) ProportionFromLayout();
    if (AUpdateFixedSize) FixedSizeFromLayout();
    LayoutEnabled = true;
    return true;
}

bool TSplitterPanelModel::ClampSplitterPosition(int32_t& APosition) const {
    if (!HasSideA || !HasSideB) return false;
    const int32_t lower = MinA;
    const int32_t upper = PanelExtent - MinB;
    if (APosition < lower) APosition = lower;
    if (APosition > upper) APosition = upper;
    return lower < upper;
}

void TSplitterPanelModel::ProportionFromLayout() {
    if (!HasSplitter || !HasSideA || PanelExtent <= 0 || SideAExtent <= 0) return;
    Proportion = (SplitterExtent * 0.5 + SideAExtent) / PanelExtent;
}

void TSplitterPanelModel::FixedSizeFromLayout() {
    if (!HasSplitter) return;
    if (ResizeBehavior == rbFixedSideA && HasSideA)
        FixedSize = SideAExtent;
    else if (ResizeBehavior == rbFixedSideB && HasSideB)
        FixedSize = SideBExtent();
}

int32_t TSplitterPanelModel::WantedPosition() const {
    const int32_t s = CountedSplitterExtent();
    const double w = PanelExtent;
    switch (ResizeBehavior) {
        case rbProportional: return RoundHalfEven(w * Proportion - s * 0.5);
        case rbFixedSideA: return FixedSize;
        case rbFixedSideB: return PanelExtent - FixedSize - s;
        case rbMiddle: return RoundHalfEven(w * 0.5 - s * 0.5);
        case rbThirdOne: return RoundHalfEven(w / 3 - s * 0.5);
        case rbThirdTwo: return RoundHalfEven(w / 3 * 2 - s * 0.5);
    }
    return Position;
}

void TSplitterPanelModel::ApplyResizeBehavior() {
    if (ResizeBehavior == rbProportional && Proportion < 0) return;
    if ((ResizeBehavior == rbFixedSideA || ResizeBehavior == rbFixedSideB) && FixedSize < 0) return;
    if (Dragging) return;
    int32_t wanted = WantedPosition();
    if (ClampSplitterPosition(wanted) && wanted != Position && WindowExists && !Loading) {
        Position = wanted;
        ApplySplitterPosition(Position, false, false);
    }
}

double TSplitterPanelModel::GetSplitterProportion() const {
    // An empty panel has no proportion of its own; keep the stored one.
    if (!HasSideA || !HasSplitter || PanelExtent <= 0) return Proportion;
    return (SplitterExtent * 0.5 + SideAExtent) / PanelExtent;
}

bool TSplitterPanelModel::SetSplitterProportion(double AValue) {
    if (!(AValue >= 0.0 && AValue < 1.0)) return false;
    Proportion = AValue;
    if (!HasSplitter) {
        if (ResizeBehavior == rbFixedSideA || ResizeBehavior == rbFixedSideB) PendingProportion = AValue;
        return false;
    }
    LayoutEnabled = false;
    int32_t position = RoundHalfEven(PanelExtent * AValue - SplitterExtent * 0.5);
    bool result = false;
    if (ClampSplitterPosition(position)) {
        if (position != Position && WindowExists && !Loading) {
            Position = position;
            ApplySplitterPosition(Position, true, true);
        }
        result = true;
    }
    LayoutEnabled = true;
    return result;
}

void TSplitterPanelModel::SetResizeBehavior(TSplitterPanelResizeBehavior AValue) {
    if (AValue == ResizeBehavior) return;
    ResizeBehavior = AValue;
    FixedSizeFromLayout();
    if (AValue == rbMiddle) Proportion = 0.5;
    if (AValue == rbThirdOne) Proportion = 1.0 / 3;
    if (AValue == rbThirdTwo) Proportion = 2.0 / 3;
    ApplyResizeBehavior();
}

int32_t TSplitterPanelModel::ReadSplitterPosition() {
    if (WindowExists && !Loading) {
        int32_t position = -1;
        ApplySplitterPosition(position, true, false);
        Position = position;
    }
    return Position;
}

void TSplitterPanelModel::SetSplitterPosition(int32_t AValue) {
    if (AValue == Position) return;
    Position = std::max(AValue, 0);
    if (WindowExists && !Loading) ApplySplitterPosition(Position, true, true);
}

void TSplitterPanelModel::WindowCreated() {
    WindowExists = true;
    HasSplitter = true;
    int32_t position = Position;
    ApplySplitterPosition(position, false, false);
    if (!Loading) Position = position;
    if (Proportion < 0) ProportionFromLayout();
    if (FixedSize < 0) FixedSizeFromLayout();
}

void TSplitterPanelModel::Resize() {
    if (PendingProportion > 0 && HasSplitter) {
        Proportion = PendingProportion;
        const int32_t rest = PanelExtent - SplitterExtent;
        if (ResizeBehavior == rbFixedSideA) FixedSize = RoundHalfEven(rest * Proportion);
        if (ResizeBehavior == rbFixedSideB) FixedSize = RoundHalfEven((1 - Proportion) * rest);
        PendingProportion = -1.0;
    }
    if (LayoutEnabled) ApplyResizeBehavior();
}

void TSplitterPanelModel::SplitterMoved(int32_t ASideAExtent) {
    SideAExtent = ASideAExtent;
    ProportionFromLayout();
    FixedSizeFromLayout();
}

int32_t OpenStateCode(bool AHasBothSides, bool AOpenA, bool AOpenB) {
    if (!AHasBothSides) return -1;
    if (AOpenA && AOpenB) return 1;
    if (AOpenA) return 2;
    if (AOpenB) return 3;
    return 0;
}

std::vector<std::pair<int32_t, bool>> OpenStateSteps(int32_t ACode) {
    switch (ACode) {
        case 0: return {{0, false}, {1, false}};
        case 1: return {{0, true}, {1, true}};
        case 2: return {{1, false}, {0, true}};
        case 3: return {{0, false}, {1, true}};
    }
    return {};
}
