// The position and proportion rules of the splitter panels, without a
// window. The window layer keeps the geometry fields current, asks the model
// and places its sides at SideAExtent; OnPlace tells it when that changed.
#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

enum TSplitterPanelOrientation { soHorizontal, soVertical };
enum TSplitterPanelResizeBehavior { rbProportional, rbFixedSideA, rbFixedSideB, rbMiddle, rbThirdOne, rbThirdTwo };

// The collapsible splitter panel has types of its own with the same values.
using TCollapsibleSplitterPanelOrientation = TSplitterPanelOrientation;
using TCollapsibleSplitterPanelResizeBehavior = TSplitterPanelResizeBehavior;

// To the nearest integer, halves to even; NaN and infinities (a proportion
// of an empty panel) give 0 instead of undefined behaviour.
int32_t RoundHalfEven(double AValue);

// The splitter's extent counted while no splitter exists.
constexpr int32_t SplitterExtentWithoutSplitter = 5;

class TSplitterPanelModel {
public:
    // Geometry, along the split axis, kept current by the window layer.
    int32_t PanelExtent = 200;
    int32_t SplitterExtent = 5;
    int32_t SideAExtent = 50;
    int32_t MinA = 50;
    int32_t MinB = 50;
    bool HasSplitter = false;
    bool HasSideA = true;
    bool HasSideB = true;
    bool WindowExists = false;
    bool Loading = false;
    // The collapsible panel applies positions only while both sides are open.
    bool CanApply = true;

    // State.
    int32_t Position = 98;
    double Proportion = -1.0;
    double PendingProportion = -1.0;
    int32_t FixedSize = -1;
    TSplitterPanelResizeBehavior ResizeBehavior = rbProportional;
    bool Dragging = false;
    bool LayoutEnabled = true;

    // Called after SideAExtent was set, so that the window places the sides.
    std::function<void()> OnPlace;

    int32_t SideBExtent() const { return PanelExtent - SideAExtent - CountedSplitterExtent(); }
    int32_t CountedSplitterExtent() const { return HasSplitter ? SplitterExtent : SplitterExtentWithoutSplitter; }

    bool ApplySplitterPosition(int32_t& APosition, bool AUpdateProportion, bool AUpdateFixedSize);
    bool ClampSplitterPosition(int32_t& APosition) const;
    void ProportionFromLayout();
    void FixedSizeFromLayout();
    // The wanted position of the layout step for the current behaviour.
    int32_t WantedPosition() const;
    void ApplyResizeBehavior();

    double GetSplitterProportion() const;
    bool SetSplitterProportion(double AValue);
    int32_t GetSplitterProportionAsInt() const { return RoundHalfEven(GetSplitterProportion() * 10000); }
    bool SetSplitterProportionAsInt(int32_t AValue) { return SetSplitterProportion(AValue / 10000.0); }
    void SetResizeBehavior(TSplitterPanelResizeBehavior AValue);

    // Reading the position refreshes it from the layout first.
    int32_t ReadSplitterPosition();
    void SetSplitterPosition(int32_t AValue);

    // The window was created: the splitter exists, the stored position is
    // applied and a missing proportion or fixed size taken from the layout.
    void WindowCreated();
    // The panel's extent changed (PanelExtent already holds the new one).
    void Resize();

    // The user started dragging; the bar moved so that side A is AExtent.
    void DragStarted() { Dragging = true; }
    void SplitterMoved(int32_t ASideAExtent);
    void DragEnded() { Dragging = false; }

private:
    void SetSideAExtent(int32_t AExtent);
};

// Open state codes of the collapsible splitter panel: 0 both closed, 1 both
// open, 2 only side A open, 3 only side B open, -1 a side is missing.
int32_t OpenStateCode(bool AHasBothSides, bool AOpenA, bool AOpenB);
// The SetOpen calls, in order, that a code asks for (side index, open);
// nothing for a code outside 0..3.
std::vector<std::pair<int32_t, bool>> OpenStateSteps(int32_t ACode);
