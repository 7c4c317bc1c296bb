// The splitter panel whose two sides each close down to a top bar. Closing
// a side hides its page and the bar, may stack a side-by-side panel, open
// the other side or ask an enclosing panel of this kind to shrink.
#pragma once
#include <wx/panel.h>

#include <cstdint>
#include <functional>
#include <string>

#include "controls/CaptionBar.h"
#include "controls/CollapsiblePanel.h"
#include "controls/ControlTypes.h"
#include "controls/ImageCheckBox.h"
#include "controls/MenuItemLink.h"
#include "controls/SplitterPanelModel.h"
#include "controls/StyleSplitter.h"

class wxStaticText;
class TCollapsibleSplitterPanel;
class TCollapsibleSplitterPanelSide;

// Decides when a side-by-side panel is stacked: cbhVertical while any side is closed,
// cbhHorizontal while exactly one is. With cbhHorizontal, closing the second side as well brings
// the bars back side by side, half the room each.
enum TCollapsibleSplitterPanelCollapseBehaviorHorizontal { cbhVertical, cbhHorizontal };
using TCollapsibleSplitterPanelCollapseBehaviorCaptionBorderSpacing =
    TCollapsiblePanelCollapseBehaviorCaptionBorderSpacing;
// Names the side that takes its size from its content while the other fills the rest. With
// cspNoSide the splitter divides the room as long as both sides are open.
enum TCollapsibleSplitterPanelSideSelector { cspSideA, cspSideB, cspNoSide };
using TCollapsibleSplitterPanelCanCollapseProc =
    std::function<void(wxObject* Sender, int32_t ASideIndex, bool AOpen, bool& ACanCollapse)>;

// The content page of a side.
class TCollapsibleSplitterPanelSideTab : public wxPanel {
public:
    explicit TCollapsibleSplitterPanelSideTab(wxWindow* AParent);
    ~TCollapsibleSplitterPanelSideTab() override;
    bool Reparent(wxWindowBase* ANewParent) override;

    // Set after the constructor returns, so it is still false while TakePage runs.
    bool CreatedBySide = false;
    // The one control on the page when it is a panel of this kind.
    TCollapsibleSplitterPanel* NestedPanel() const;

protected:
    wxSize DoGetBestSize() const override;
};

// A top bar over one page. It holds its own state, but opening and closing are decided by the
// panel it sits in, which knows the other side.
class TCollapsibleSplitterPanelSide : public wxPanel {
public:
    explicit TCollapsibleSplitterPanelSide(wxWindow* AParent);
    ~TCollapsibleSplitterPanelSide() override;
    bool Reparent(wxWindowBase* ANewParent) override;

    bool Open() const { return FOpen; }
    // Goes through the panel; a side without one does not change.
    void SetOpen(bool AValue);
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& AValue);
    bool CaptionBold() const { return FCaptionBold; }
    void SetCaptionBold(bool AValue);
    int32_t CaptionBorderSpacingLeft() const { return FSpacingLeft; }
    void SetCaptionBorderSpacingLeft(int32_t AValue);
    int32_t CaptionBorderSpacingRight() const { return FSpacingRight; }
    void SetCaptionBorderSpacingRight(int32_t AValue);
    int32_t CaptionBorderSpacingTop() const { return FSpacingTop; }
    void SetCaptionBorderSpacingTop(int32_t AValue);
    int32_t CaptionBorderSpacingBottom() const { return FSpacingBottom; }
    void SetCaptionBorderSpacingBottom(int32_t AValue);
    bool ShowTopBar() const { return FShowTopBar; }
    void SetShowTopBar(bool AValue);
    wxMenuItem* MenuItem() const { return FMenuLink.Item(); }
    void SetMenuItem(wxMenuItem* AItem);
    TBiDiMode BiDiMode() const { return FTopBar->BiDiMode(); }
    void SetBiDiMode(TBiDiMode AValue) { FTopBar->SetBiDiMode(AValue); }
    int32_t Index() const { return FIndex; }

    TCollapsibleSplitterPanelSideTab* GetTab() const { return FPage; }
    TCaptionBar* TopBar() const { return FTopBar; }
    wxStaticText* CaptionLabel() const { return FLabel; }
    TImageCheckBox* Arrow() const { return FArrow; }
    bool CreatedByPanel = false;
    // Called at the end of SetSideOpen, before the panel's own OnChange.
    TNotifyEvent OnChange;

    // Used by the panel.
    void ApplyOpenState(bool AOpen, bool AOtherOpen);
    // Call after FOpen or FAutoSize changes; SideMinSize keeps the old value until then.
    void UpdateSideConstraints();
    wxSize SideMinSize() const { return FMinSize; }
    // The extent the side takes when it sizes itself, along the split axis.
    int32_t AutoExtent(bool AAlongWidth) const;
    bool FAutoSize = false;  // the side's automatic size
    // Written by the panel's SetSideOpen. Setting it directly would leave the arrow, page and
    // layout behind.
    bool FOpen = true;
    // The slot in the panel, 0 for A and 1 for B, or -1 before the first registration. It is not
    // reset when the side leaves a panel.
    int32_t FIndex = -1;

    void TakePage(TCollapsibleSplitterPanelSideTab* APage);
    void ForgetPage(TCollapsibleSplitterPanelSideTab* APage);
    void ArrangeTopBar();

private:
    TCollapsibleSplitterPanel* Panel() const;

    std::string FCaption = "Caption";
    // Has to agree with the bold font the constructor gives the label, because SetCaptionBold
    // returns early on an equal value.
    bool FCaptionBold = true;
    // The spacings as set by the owner. The bar may show smaller ones in shrink mode, and these
    // are what it returns to.
    int32_t FSpacingLeft = 0, FSpacingRight = 0, FSpacingTop = 0, FSpacingBottom = 0;
    bool FShowTopBar = true;
    bool FDestroying = false;
    // The page's minimum height while it is set to 0 for automatic sizing; a negative value means
    // none is saved.
    int32_t FSavedPageMinHeight = -1;
    // Kept apart from the window's own wxWidgets minimum, and read by the panel's SyncGeometry.
    wxSize FMinSize{0, 0};
    TCaptionBar* FTopBar = nullptr;
    wxStaticText* FLabel = nullptr;
    TImageCheckBox* FArrow = nullptr;
    // Not an owning pointer: the page is a child window and clears this through ForgetPage when it
    // goes or moves.
    TCollapsibleSplitterPanelSideTab* FPage = nullptr;
    TMenuItemLink FMenuLink;
};

// Holds two sides and the splitter between them. It can sit on a page of another such panel, and
// then also adjusts that outer panel when its own sides close or open.
class TCollapsibleSplitterPanel : public wxWindow {
public:
    explicit TCollapsibleSplitterPanel(wxWindow* AParent, wxWindowID AId = wxID_ANY,
                                       const wxPoint& APos = wxDefaultPosition, const wxSize& ASize = wxSize(200, 200));
    ~TCollapsibleSplitterPanel() override;

    TCollapsibleSplitterPanelSide* GetSide(int32_t AIndex) const;
    TStyleSplitter* Splitter() const { return FSplitter; }

    TCollapsibleSplitterPanelOrientation SplitterOrientation() const { return FOrientation; }
    void SetSplitterOrientation(TCollapsibleSplitterPanelOrientation AValue);
    // -1 while a side is closed.
    int32_t SplitterPosition();
    void SetSplitterPosition(int32_t AValue);
    TStyleSplitterStyle SplitterStyle() const { return FStyle; }
    void SetSplitterStyle(TStyleSplitterStyle AValue);
    TCollapsibleSplitterPanelResizeBehavior ResizeBehavior() const { return FModel.ResizeBehavior; }
    void SetResizeBehavior(TCollapsibleSplitterPanelResizeBehavior AValue);
    TCollapsibleSplitterPanelCollapseBehaviorHorizontal CollapseBehaviorHorizontal = cbhHorizontal;
    TCollapsibleSplitterPanelCollapseBehaviorCaptionBorderSpacing CollapseBehaviorCaptionBorderSpacing =
        cbcbsNoChange;
    bool OpenSideOnCollapsingOtherSide = true;
    TCollapsibleSplitterPanelSideSelector AutoSizeSide() const { return FAutoSizeSide; }
    // The proportion in force is saved on leaving cspNoSide and restored on the way back if both
    // sides are open.
    void SetAutoSizeSide(TCollapsibleSplitterPanelSideSelector AValue);

    double GetSplitterProportion();
    bool SetSplitterProportion(double AValue);
    // The saved proportion while a side is closed.
    int32_t GetSplitterProportionAsInt();
    bool SetSplitterProportionAsInt(int32_t AValue);
    int32_t GetOpenState() const;
    void SetOpenState(int32_t ACode);
    // Does nothing unless both sides exist, and can be refused by OnCanCollapse.
    void SetSideOpen(int32_t AIndex, bool AOpen);

    bool Halves() const { return FHalves; }
    bool SplitterShown() const { return FSplitterShown; }
    const TSplitterPanelModel& Model() const { return FModel; }

    TNotifyEvent OnChange;
    // Asked before a side opens as well as before it closes; setting ACanCollapse to false leaves
    // the state as it is.
    TCollapsibleSplitterPanelCanCollapseProc OnCanCollapse;

    void RegisterSide(TCollapsibleSplitterPanelSide* ASide);
    void UnregisterSide(TCollapsibleSplitterPanelSide* ASide);
    // Lays the sides out again (after a side's own size changed).
    void Place();
    bool AcceptsFocus() const override { return false; }

protected:
    wxSize DoGetBestSize() const override;

private:
    bool Horizontal() const { return FOrientation == soHorizontal; }
    int32_t AxisOf(const wxSize& ASize) const { return Horizontal() ? ASize.x : ASize.y; }
    // False with a missing side too, so callers need no null test of their own.
    bool BothOpen() const { return FSides[0] && FSides[1] && FSides[0]->Open() && FSides[1]->Open(); }
    void SyncGeometry();
    void DockSide(int32_t AWhich);
    void SaveProportion(int32_t AIndex, bool AOpen);
    TCollapsibleSplitterPanelSide* EnclosingSide() const;
    void Resized(wxSizeEvent& AEvent);

    // Does the position arithmetic on values that SyncGeometry copies in, and calls Place through
    // OnPlace.
    TSplitterPanelModel FModel;
    // Child windows that enter and clear their own slots, so either can be null.
    TCollapsibleSplitterPanelSide* FSides[2] = {nullptr, nullptr};
    TStyleSplitter* FSplitter = nullptr;
    TCollapsibleSplitterPanelOrientation FOrientation = soHorizontal;
    TStyleSplitterStyle FStyle = ssStyleNone;
    TCollapsibleSplitterPanelSideSelector FAutoSizeSide = cspNoSide;
    // The split to return to once both sides are open and no side is automatic; zero or less means
    // none is saved.
    double FSavedProportion = -1.0;
    // True while the panel is stacked by SetSideOpen and not by its owner, so that it is turned
    // back later.
    bool FOrientationSwitched = false;
    // Which side Place sizes by content when no splitter is shown: B if true, otherwise A.
    bool FSideBDocked = false;
    // True while the outer panel sizes the enclosing side automatically at this panel's request.
    bool FOuterAutoSizeRequested = false;
    bool FDestroying = false;
    // Makes SetSideOpen drop nested calls and Resized skip its work while the flags are changing.
    bool FBusy = false;
    bool FAutoSizeBusy = false;
    // Both sides closed and side by side, each with half the room.
    bool FHalves = false;
    // Only a wish: Place also wants both sides open and no automatic side.
    bool FSplitterShown = true;
};
