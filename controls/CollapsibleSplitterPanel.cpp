/*
 * Splits a window between two sides, each a top bar over a content page, and lets each side close.
 * Arrow, caption and menu item call the side's SetOpen, which hands the request to the panel's
 * SetSideOpen; there the open flags, automatic sizes, orientation and docking are settled
 * together. SyncGeometry copies window measurements into FModel, which does the position
 * arithmetic, and Place gives the windows their rectangles. As FModel works on those copies, a
 * changed window needs a new SyncGeometry before the model is used. Pages and sides report to
 * their parents when built, moved or destroyed, which keeps the parents' pointers current.
 */
#include "controls/CollapsibleSplitterPanel.h"
#include "framework/ScreenScale.h"

#include <wx/wx.h>

#include <algorithm>

#include "controls/MirrorPanels.h"

// ---------------------------------------------------------------------------
// Page

TCollapsibleSplitterPanelSideTab::TCollapsibleSplitterPanelSideTab(wxWindow* AParent)
    : wxPanel(AParent, wxID_ANY, wxDefaultPosition, ScaleFrom96(wxSize(50, 50)), wxBORDER_NONE | wxTAB_TRAVERSAL) {
    SetMinSize(ScaleFrom96(wxSize(50, 50)));
    // A page holding one control without a sizer gives it all its room, as
    // a nested panel expects.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& AEvent) {
        AEvent.Skip();
        if (!GetSizer() && GetChildren().size() == 1) GetChildren().front()->SetSize(GetClientSize());
    });
    // The side's constructor builds a page with itself as parent; the cast succeeds there because
    // the body of that constructor is already running.
    if (auto* side = dynamic_cast<TCollapsibleSplitterPanelSide*>(AParent)) side->TakePage(this);
}

TCollapsibleSplitterPanelSideTab::~TCollapsibleSplitterPanelSideTab() {
    // FPage in the side would otherwise be left pointing to a deleted window.
    if (auto* side = dynamic_cast<TCollapsibleSplitterPanelSide*>(GetParent())) side->ForgetPage(this);
}

// The old side has to be told while GetParent still names it, and the new one after the base call,
// because TakePage adds the page to the sizer of a side that must be its parent by then.
bool TCollapsibleSplitterPanelSideTab::Reparent(wxWindowBase* ANewParent) {
    if (ANewParent == GetParent()) return false;
    if (auto* old = dynamic_cast<TCollapsibleSplitterPanelSide*>(GetParent())) old->ForgetPage(this);
    const bool changed = wxPanel::Reparent(ANewParent);
    if (auto* side = dynamic_cast<TCollapsibleSplitterPanelSide*>(GetParent())) side->TakePage(this);
    return changed;
}

// Exactly one child counts: an empty page, or one with a second control beside the panel, gives
// null.
TCollapsibleSplitterPanel* TCollapsibleSplitterPanelSideTab::NestedPanel() const {
    if (GetChildren().size() != 1) return nullptr;
    return dynamic_cast<TCollapsibleSplitterPanel*>(GetChildren().front());
}

// Asking the nested panel directly lets a side closed in there reach the outer panel through
// AutoExtent, so the outer side can shrink with it.
wxSize TCollapsibleSplitterPanelSideTab::DoGetBestSize() const {
    if (TCollapsibleSplitterPanel* nested = NestedPanel()) return nested->GetBestSize();
    return wxPanel::DoGetBestSize();
}

// ---------------------------------------------------------------------------
// Side

TCollapsibleSplitterPanelSide::TCollapsibleSplitterPanelSide(wxWindow* AParent)
    : wxPanel(AParent, wxID_ANY, wxDefaultPosition, ScaleFrom96(wxSize(50, 50)), wxBORDER_NONE | wxTAB_TRAVERSAL) {
    FTopBar = new TCaptionBar(this);
    FTopBar->OnClick = [this](wxObject*) { SetOpen(!FOpen); };
    FArrow = new TImageCheckBox(FTopBar);
    FArrow->SetIconSize(10);
    FArrow->SetChecked(FOpen);
    // The arrow passes on its own checked state, while clicks on the bar and the caption toggle
    // FOpen.
    FArrow->OnChange = [this](wxObject*) { SetOpen(FArrow->Checked()); };
    FLabel = new wxStaticText(FTopBar, wxID_ANY, wxString::FromUTF8(FCaption));
    FLabel->SetFont(FLabel->GetFont().Bold());
    FLabel->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { SetOpen(!FOpen); });
    FTopBar->CaptionPart = FLabel;
    FTopBar->GlyphPart = FArrow;
    FTopBar->Arrange();
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(FTopBar, 0, wxEXPAND);
    SetSizer(box);
    // Has to follow SetSizer, since the page's constructor calls TakePage, which adds the page to
    // that sizer. TakePage also sets FPage, so no pointer is stored here.
    auto* page = new TCollapsibleSplitterPanelSideTab(this);
    page->CreatedBySide = true;
    // Comes last because RegisterSide may go on to Place, which asks for the sizes of the bar and
    // the page.
    if (auto* panel = dynamic_cast<TCollapsibleSplitterPanel*>(AParent)) panel->RegisterSide(this);
}

// The children are destroyed while this object is still a side, so the page's destructor finds it
// by its cast and calls ForgetPage. FDestroying keeps TakePage from accepting a page meanwhile.
TCollapsibleSplitterPanelSide::~TCollapsibleSplitterPanelSide() {
    FDestroying = true;
    FMenuLink.Unlink();
    if (auto* panel = Panel()) panel->UnregisterSide(this);
    DestroyChildren();
}

// Panel() reads the current parent, so the old slot is freed before the move and a new one sought
// after it. Under a parent of another kind the side has no panel and SetOpen does nothing.
bool TCollapsibleSplitterPanelSide::Reparent(wxWindowBase* ANewParent) {
    if (ANewParent == GetParent()) return false;
    if (auto* old = Panel()) old->UnregisterSide(this);
    const bool changed = wxPanel::Reparent(ANewParent);
    if (auto* panel = Panel()) panel->RegisterSide(this);
    return changed;
}

TCollapsibleSplitterPanel* TCollapsibleSplitterPanelSide::Panel() const {
    return dynamic_cast<TCollapsibleSplitterPanel*>(GetParent());
}

// The first page wins: a further one is left out of the sizer while FPage is set. A page added to
// a closed side starts hidden.
void TCollapsibleSplitterPanelSide::TakePage(TCollapsibleSplitterPanelSideTab* APage) {
    if (FDestroying || FPage) return;
    FPage = APage;
    FPage->Show(FOpen);
    GetSizer()->Add(FPage, 1, wxEXPAND);
    Layout();
}

void TCollapsibleSplitterPanelSide::ForgetPage(TCollapsibleSplitterPanelSideTab* APage) {
    // A page that TakePage turned down also reports here, and must not make the side drop the page
    // it holds.
    if (APage != FPage) return;
    if (GetSizer()) GetSizer()->Detach(FPage);
    FPage = nullptr;
}

void TCollapsibleSplitterPanelSide::SetOpen(bool AValue) {
    if (AValue == FOpen) return;
    if (auto* panel = Panel()) panel->SetSideOpen(FIndex, AValue);
}

// The bar's size feeds AutoExtent, so a new caption, font or spacing can alter the room of a
// closed side; the panel therefore places both sides again.
void TCollapsibleSplitterPanelSide::ArrangeTopBar() {
    FTopBar->CaptionSpacing = FSpacingLeft;
    FTopBar->GlyphSpacing = FSpacingRight;
    FTopBar->Arrange();
    Layout();
    if (auto* panel = Panel()) panel->Place();
}

void TCollapsibleSplitterPanelSide::SetCaption(const std::string& AValue) {
    if (AValue == FCaption) return;
    FCaption = AValue;
    FLabel->SetLabel(wxString::FromUTF8(AValue));
    ArrangeTopBar();
}

void TCollapsibleSplitterPanelSide::SetCaptionBold(bool AValue) {
    if (AValue == FCaptionBold) return;
    FCaptionBold = AValue;
    wxFont font = FLabel->GetFont();
    font.SetWeight(AValue ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    FLabel->SetFont(font);
    ArrangeTopBar();
}

void TCollapsibleSplitterPanelSide::SetCaptionBorderSpacingLeft(int32_t AValue) {
    if (AValue == FSpacingLeft) return;
    FSpacingLeft = AValue;
    ArrangeTopBar();
}

void TCollapsibleSplitterPanelSide::SetCaptionBorderSpacingRight(int32_t AValue) {
    if (AValue == FSpacingRight) return;
    FSpacingRight = AValue;
    ArrangeTopBar();
}

void TCollapsibleSplitterPanelSide::SetCaptionBorderSpacingTop(int32_t AValue) {
    if (AValue == FSpacingTop) return;
    FSpacingTop = AValue;
    FTopBar->SpacingTop = AValue;
    ArrangeTopBar();
}

void TCollapsibleSplitterPanelSide::SetCaptionBorderSpacingBottom(int32_t AValue) {
    if (AValue == FSpacingBottom) return;
    FSpacingBottom = AValue;
    FTopBar->SpacingBottom = AValue;
    ArrangeTopBar();
}

// A closed side without its bar has an automatic extent of 0, so the panel has to share out the
// room again.
void TCollapsibleSplitterPanelSide::SetShowTopBar(bool AValue) {
    if (AValue == FShowTopBar) return;
    FShowTopBar = AValue;
    FTopBar->Show(AValue);
    Layout();
    if (auto* panel = Panel()) panel->Place();
}

void TCollapsibleSplitterPanelSide::SetMenuItem(wxMenuItem* AItem) {
    if (AItem == FMenuLink.Item()) return;
    FMenuLink.Link(AItem, [this] { SetOpen(!FOpen); });
}

// Brings the arrow, the page, the menu item and, in shrink mode, the bar spacings of both sides in
// line with the given states. It does not write FOpen; SetSideOpen does that before calling.
void TCollapsibleSplitterPanelSide::ApplyOpenState(bool AOpen, bool AOtherOpen) {
    FArrow->SetChecked(AOpen);
    if (FPage) FPage->Show(AOpen);
    TCollapsibleSplitterPanel* panel = Panel();
    if (panel && panel->CollapseBehaviorCaptionBorderSpacing == cbcbsShrink) {
        TCollapsibleSplitterPanelSide* a = panel->GetSide(0);
        TCollapsibleSplitterPanelSide* b = panel->GetSide(1);
        if (a && b) {
            // The arguments are relative to this side and are mapped to A and B first. When B
            // closes beside an open A, AOpen is false and AOtherOpen true, which gives openA true
            // and openB false.
            const bool openA = FIndex == 0 ? AOpen : AOtherOpen;
            const bool openB = FIndex == 1 ? AOpen : AOtherOpen;
            if (!panel->Halves()) {
                if (!openA) {
                    // Taken from the stored spacing and not from the bar, so repeated calls do not
                    // shrink it further. A top spacing of 8 gives 4 below A's caption and 4 above
                    // B's.
                    const int32_t s = a->FSpacingTop / 2;
                    a->FTopBar->SpacingBottom = s;
                    b->FTopBar->SpacingTop = s;
                } else {
                    a->FTopBar->SpacingBottom = a->FSpacingBottom;
                    b->FTopBar->SpacingTop = b->FSpacingTop;
                }
                b->FTopBar->SpacingBottom = openB ? b->FSpacingBottom : 0;
            } else {
                // In halves the bars stand side by side, so both keep their own top spacing and
                // neither needs a gap below.
                for (auto* side : {a, b}) {
                    side->FTopBar->SpacingTop = side->FSpacingTop;
                    side->FTopBar->SpacingBottom = 0;
                }
            }
            for (auto* side : {a, b}) {
                side->FTopBar->Arrange();
                side->Layout();
            }
        }
    }
    FMenuLink.ShowChecked(AOpen);
    Layout();
}

// Works out FMinSize for SyncGeometry. The page of an automatic side gives up its minimum height,
// because AutoExtent raises the best size to that minimum and the side could not follow shorter
// content. The height is put back once the side is open and no longer automatic.
void TCollapsibleSplitterPanelSide::UpdateSideConstraints() {
    const int h = FShowTopBar ? FTopBar->GetBestSize().y : 0;
    if (!FOpen || FAutoSize) {
        // The test for a negative value makes the save happen once; a second pass would read the 0
        // set here and lose the real height.
        if (FAutoSize && FSavedPageMinHeight < 0 && FPage) {
            FSavedPageMinHeight = FPage->GetMinSize().y;
            FPage->SetMinSize(wxSize(FPage->GetMinSize().x, 0));
        }
        FMinSize = wxSize(0, h);
        return;
    }
    if (FSavedPageMinHeight >= 0 && FPage) {
        FPage->SetMinSize(wxSize(FPage->GetMinSize().x, FSavedPageMinHeight));
        FSavedPageMinHeight = -1;
    }
    const wxSize page = FPage ? FPage->GetMinSize() : wxSize(0, 0);
    // A page minimum of 80 by 50 under a bar 22 high gives 80 by 72. The max turns wxWidgets' -1
    // for an unset minimum into 0.
    FMinSize = wxSize(std::max(0, page.x), std::max(0, page.y) + h);
}

// Bar and page are stacked, so widths compete and heights add up: a 120 by 22 bar over a 200 by
// 100 page gives 200 along the width or 122 along the height. Closed, the same side gives 120 or
// 22.
int32_t TCollapsibleSplitterPanelSide::AutoExtent(bool AAlongWidth) const {
    const wxSize bar = FShowTopBar ? FTopBar->GetBestSize() : wxSize(0, 0);
    wxSize page(0, 0);
    if (FOpen && FPage) {
        page = FPage->GetBestSize();
        page.IncTo(FPage->GetMinSize());
    }
    return AAlongWidth ? std::max(bar.x, page.x) : bar.y + page.y;
}

// ---------------------------------------------------------------------------
// Panel

TCollapsibleSplitterPanel::TCollapsibleSplitterPanel(wxWindow* AParent, wxWindowID AId, const wxPoint& APos,
                                                     const wxSize& ASize)
    : wxWindow(AParent, AId, APos, wxDefaultSize, wxBORDER_NONE | wxTAB_TRAVERSAL) {
    SetSize(ASize);  // a size, not a minimum: the preferred size follows the sides
    FModel.OnPlace = [this] { Place(); };
    // Each side registers itself from its constructor. FSplitter is still null then, so
    // RegisterSide stores the pointers without placing anything.
    for (int i = 0; i < 2; ++i) {
        auto* side = new TCollapsibleSplitterPanelSide(this);
        side->CreatedByPanel = true;
    }
    FSplitter = new TStyleSplitter(this);
    FSplitter->Style = FStyle;
    FSplitter->MinSize = 1;
    // Turns the wanted offset into one the model allows. With side A at 100 and an offset of -80,
    // a clamp to 50 changes the offset to -50; a clamp back to 100 refuses the move.
    FSplitter->OnCanOffset = [this](wxObject*, int32_t& AOffset, bool& AAccept) {
        FModel.DragStarted();
        SyncGeometry();
        int32_t wanted = FModel.SideAExtent + AOffset;
        AAccept = FModel.ClampSplitterPosition(wanted) && wanted != FModel.SideAExtent;
        AOffset = wanted - FModel.SideAExtent;
    };
    FSplitter->OnMoved = [this](wxObject*) {
        const wxPoint p = FSplitter->GetPosition();
        // Place puts the splitter right behind side A, so its position along the axis is side A's
        // extent.
        FModel.SplitterMoved(Horizontal() ? p.x : p.y);
        Place();
    };
    FSplitter->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& AEvent) {
        AEvent.Skip();
        FModel.DragEnded();
    });
    // Losing the capture ends a drag without a button release. Unhandled, it would leave the model
    // dragging, and Resized would go on skipping FModel.Resize.
    FSplitter->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent& AEvent) {
        AEvent.Skip();
        FModel.DragEnded();
    });
    FSplitter->SetAlign(alLeft);
    SyncGeometry();
    FModel.WindowCreated();
    Place();
    // Bound last, so sizes set during construction do not reach Resized.
    Bind(wxEVT_SIZE, &TCollapsibleSplitterPanel::Resized, this);
}

// The sides are destroyed while this is still a panel, so their destructors can cast the parent
// and clear their slots. FDestroying and the emptied OnPlace prevent any placing in between.
TCollapsibleSplitterPanel::~TCollapsibleSplitterPanel() {
    FDestroying = true;
    FModel.OnPlace = nullptr;
    DestroyChildren();
}

TCollapsibleSplitterPanelSide* TCollapsibleSplitterPanel::GetSide(int32_t AIndex) const {
    return AIndex == 0 || AIndex == 1 ? FSides[AIndex] : nullptr;
}

// Takes the lower free slot, so a side added after A has left becomes the new A. A newly made
// third side finds none, keeps FIndex at -1 and is turned away by SetSideOpen.
void TCollapsibleSplitterPanel::RegisterSide(TCollapsibleSplitterPanelSide* ASide) {
    if (FDestroying || ASide == FSides[0] || ASide == FSides[1]) return;
    for (int i = 0; i < 2; ++i)
        if (!FSides[i]) {
            FSides[i] = ASide;
            ASide->FIndex = i;
            if (FSplitter) {
                SyncGeometry();
                Place();
            }
            return;
        }
}

// The remaining side keeps its slot and index. BothOpen is false from here on, so the next Place
// hides the splitter.
void TCollapsibleSplitterPanel::UnregisterSide(TCollapsibleSplitterPanelSide* ASide) {
    for (auto& place : FSides)
        if (place == ASide) place = nullptr;
}

void TCollapsibleSplitterPanel::SyncGeometry() {
    FModel.PanelExtent = AxisOf(GetClientSize());
    FModel.HasSideA = FSides[0] != nullptr;
    FModel.HasSideB = FSides[1] != nullptr;
    FModel.HasSplitter = FSplitter != nullptr;
    FModel.SplitterExtent = 5;
    FModel.CanApply = BothOpen();
    for (int i = 0; i < 2; ++i) {
        if (!FSides[i]) continue;
        // This value dates from the last UpdateSideConstraints, so the present page minimum is
        // merged in below.
        wxSize min = FSides[i]->SideMinSize();
        if (FSides[i]->Open() && !FSides[i]->FAutoSize && FSides[i]->GetTab()) {
            // an open side keeps its page's minimum
            const wxSize page = FSides[i]->GetTab()->GetMinSize();
            const int bar = FSides[i]->ShowTopBar() ? FSides[i]->TopBar()->GetBestSize().y : 0;
            min.IncTo(wxSize(page.x, page.y + bar));
        }
        (i == 0 ? FModel.MinA : FModel.MinB) = std::max(0, AxisOf(min));
    }
}

// Tries four layouts in order: halves, splitter, B docked, A docked. A docked side gets its
// AutoExtent and the other side the rest.
void TCollapsibleSplitterPanel::Place() {
    if (!FSplitter || FDestroying) return;
    const wxSize client = GetClientSize();
    const int w = AxisOf(client);
    const int cross = Horizontal() ? client.y : client.x;
    auto put = [&](wxWindow* AWindow, int AStart, int AExtent) {
        if (!AWindow) return;
        AExtent = std::max(0, AExtent);
        if (Horizontal())
            AWindow->SetSize(AStart, 0, AExtent, cross);
        else
            AWindow->SetSize(0, AStart, cross, AExtent);
    };
    TCollapsibleSplitterPanelSide* a = FSides[0];
    TCollapsibleSplitterPanelSide* b = FSides[1];
    const int s = FModel.SplitterExtent;
    // Has to be decided before the branches below, which read IsShown. With a side closed or
    // missing, or one sized by its content, there is nothing to drag.
    FSplitter->Show(FSplitterShown && BothOpen() && FAutoSizeSide == cspNoSide);
    if (FHalves) {
        // An odd extent loses nothing: 201 gives 100 and 101.
        put(a, 0, w / 2);
        put(b, w / 2, w - w / 2);
    } else if (FSplitter->IsShown()) {
        // With w at 400, side A at 150 and a splitter of 5, side B starts at 155 and gets 245.
        const int ext = a ? FModel.SideAExtent : 0;
        put(a, 0, ext);
        put(FSplitter, ext, s);
        put(b, ext + s, w - ext - s);
    } else if (FSideBDocked) {
        // The min keeps content larger than the panel from pushing A below 0. With w at 300 and an
        // extent of 22, A gets 278 and B starts there.
        const int ext = b ? std::min(w, b->AutoExtent(Horizontal())) : 0;
        put(a, 0, w - ext);
        put(b, w - ext, ext);
    } else {
        const int ext = a ? std::min(w, a->AutoExtent(Horizontal())) : 0;
        put(a, 0, ext);
        put(b, ext, w - ext);
    }
    // the docked side's room follows its content, so the owner may want a
    // new size for the whole panel
    InvalidateBestSize();
}

// Extents add up along the split and the larger one counts across it: sides of 100 by 80 and 60 by
// 120 give 160 by 120 side by side, or 100 by 200 stacked.
wxSize TCollapsibleSplitterPanel::DoGetBestSize() const {
    wxSize best(0, 0);
    for (auto* side : FSides) {
        if (!side) continue;
        const int along = side->AutoExtent(Horizontal());
        const int across = side->AutoExtent(!Horizontal());
        if (Horizontal())
            best = wxSize(best.x + along, std::max(best.y, across));
        else
            best = wxSize(std::max(best.x, across), best.y + along);
    }
    return best;
}

void TCollapsibleSplitterPanel::Resized(wxSizeEvent& AEvent) {
    AEvent.Skip();
    // SetSideOpen and SetAutoSizeSide have the flags half updated while these are set, and both
    // call Place afterwards, so a size event in between can be passed over.
    if (FBusy || FAutoSizeBusy) return;
    SyncGeometry();
    // The model's split matters only with a splitter in use, and during a drag the pointer decides
    // it.
    if (!FHalves && FSplitter->IsShown() && !FModel.Dragging) FModel.Resize();
    Place();
}

// The position keeps its number but is now measured along the other axis, so SyncGeometry runs
// after FOrientation changes and before the position is applied.
void TCollapsibleSplitterPanel::SetSplitterOrientation(TCollapsibleSplitterPanelOrientation AValue) {
    if (AValue == FOrientation) return;
    FOrientation = AValue;
    FSplitter->SetAlign(Horizontal() ? alLeft : alTop);
    SyncGeometry();
    int32_t position = FModel.Position;
    if (FModel.ApplySplitterPosition(position, false, false)) FModel.Position = position;
    Place();
}

int32_t TCollapsibleSplitterPanel::SplitterPosition() {
    SyncGeometry();
    return FModel.ReadSplitterPosition();
}

void TCollapsibleSplitterPanel::SetSplitterPosition(int32_t AValue) {
    SyncGeometry();
    FModel.SetSplitterPosition(AValue);
}

void TCollapsibleSplitterPanel::SetSplitterStyle(TStyleSplitterStyle AValue) {
    if (AValue == FStyle) return;
    FStyle = AValue;
    FSplitter->Style = AValue;
}

void TCollapsibleSplitterPanel::SetResizeBehavior(TCollapsibleSplitterPanelResizeBehavior AValue) {
    SyncGeometry();
    FModel.SetResizeBehavior(AValue);
}

double TCollapsibleSplitterPanel::GetSplitterProportion() {
    SyncGeometry();
    return FModel.GetSplitterProportion();
}

bool TCollapsibleSplitterPanel::SetSplitterProportion(double AValue) {
    SyncGeometry();
    return FModel.SetSplitterProportion(AValue);
}

int32_t TCollapsibleSplitterPanel::GetSplitterProportionAsInt() {
    // A saved 0.25 gives 2500.
    if (FSavedProportion > 0) return RoundHalfEven(FSavedProportion * 10000);
    SyncGeometry();
    return FModel.GetSplitterProportionAsInt();
}

bool TCollapsibleSplitterPanel::SetSplitterProportionAsInt(int32_t AValue) {
    // 2500 becomes 0.25; an integer divisor would give 0.
    return SetSplitterProportion(AValue / 10000.0);
}

int32_t TCollapsibleSplitterPanel::GetOpenState() const {
    return OpenStateCode(FSides[0] && FSides[1], FSides[0] && FSides[0]->Open(), FSides[1] && FSides[1]->Open());
}

void TCollapsibleSplitterPanel::SetOpenState(int32_t ACode) {
    if (!FSides[0] || !FSides[1]) return;
    // Each step runs through SetSideOpen with its checks and callbacks. The order of the steps
    // matters, since closing one side can open the other.
    for (auto [index, open] : OpenStateSteps(ACode)) FSides[index]->SetOpen(open);
}

void TCollapsibleSplitterPanel::DockSide(int32_t AWhich) { FSideBDocked = AWhich == 1; }

void TCollapsibleSplitterPanel::SaveProportion(int32_t AIndex, bool AOpen) {
    // Keeps the first value until it is restored, so closing the second side later does not
    // overwrite it. An index of -1 is how SetAutoSizeSide asks for a save.
    if (FSavedProportion <= 0 && (!AOpen || AIndex == -1)) FSavedProportion = GetSplitterProportion();
}

// Requires the whole chain of page, side and panel above this one, which is what lets callers use
// static_cast on the side's parent.
TCollapsibleSplitterPanelSide* TCollapsibleSplitterPanel::EnclosingSide() const {
    if (!dynamic_cast<TCollapsibleSplitterPanelSideTab*>(GetParent())) return nullptr;
    auto* side = dynamic_cast<TCollapsibleSplitterPanelSide*>(GetParent()->GetParent());
    if (!side || !dynamic_cast<TCollapsibleSplitterPanel*>(side->GetParent())) return nullptr;
    return side;
}

// Settles everything that follows from opening or closing one side. With default settings, closing
// A side by side saves the proportion, stacks the panel, docks A at its bar height and leaves B
// the rest. Opening A again turns the panel back and restores the proportion.
void TCollapsibleSplitterPanel::SetSideOpen(int32_t AIndex, bool AOpen) {
    if (FBusy || (AIndex != 0 && AIndex != 1)) return;
    if (OnCanCollapse) {
        bool can = true;
        OnCanCollapse(this, AIndex, AOpen, can);
        if (!can) return;
    }
    TCollapsibleSplitterPanelSide* side = FSides[AIndex];
    TCollapsibleSplitterPanelSide* other = FSides[1 - AIndex];
    if (!side || !other) return;
    // The other side follows its content, here a nested panel that may have closed sides. Those
    // are asked to open before this side gives up its room.
    if (!AOpen && other->FAutoSize && other->GetTab())
        if (TCollapsibleSplitterPanel* nested = other->GetTab()->NestedPanel()) {
            nested->SetSideOpen(0, true);
            nested->SetSideOpen(1, true);
        }
    // Leaving automatic sizing can put the saved proportion back into the model, from where
    // SaveProportion below reads it again.
    if (FAutoSizeSide != cspNoSide) SetAutoSizeSide(cspNoSide);
    TCollapsibleSplitterPanelSide* enclosing = EnclosingSide();
    // Both sides of this nested panel are about to be closed, so the outer panel's other side is
    // opened to use the room.
    if (!OpenSideOnCollapsingOtherSide && !AOpen && !other->Open() && enclosing) {
        auto* outer = static_cast<TCollapsibleSplitterPanel*>(enclosing->GetParent());
        if (TCollapsibleSplitterPanelSide* sibling = outer->GetSide(1 - enclosing->Index())) sibling->SetOpen(true);
    }
    FBusy = true;
    // Has to come before FOpen changes, because SyncGeometry tells the model whether both sides
    // are open.
    SaveProportion(AIndex, AOpen);
    side->FOpen = AOpen;
    side->ApplyOpenState(AOpen, other->Open());
    bool otherChanged = false;
    if (AOpen) {
        side->FAutoSize = false;
    } else {
        side->FAutoSize = true;
        if (OpenSideOnCollapsingOtherSide) {
            other->FAutoSize = false;
            other->FOpen = true;
            other->ApplyOpenState(true, false);
            otherChanged = true;
        }
    }
    TCollapsibleSplitterPanelSide* a = FSides[0];
    TCollapsibleSplitterPanelSide* b = FSides[1];
    if (Horizontal()) {
        const bool anyClosed = !a->Open() || !b->Open();
        const bool exactlyOne = a->Open() != b->Open();
        // One mode stacks the bars as soon as a side is closed, the other only while exactly one
        // is.
        if ((CollapseBehaviorHorizontal == cbhVertical && anyClosed) ||
            (CollapseBehaviorHorizontal == cbhHorizontal && exactlyOne)) {
            SetSplitterOrientation(soVertical);
            FOrientationSwitched = true;
            // Halves had cleared FAutoSize on both sides; the one that stays closed needs it again
            // to count as automatic.
            if (FHalves && AOpen && !other->Open()) other->FAutoSize = true;
        }
    }
    FHalves = false;
    // The closed side is docked, so the open one fills the rest.
    if (a->Open() != b->Open())
        DockSide(a->Open() ? 1 : 0);
    else if (FSideBDocked)
        DockSide(0);
    // Only a switch made above is undone; a panel its owner stacked stays stacked.
    if (FOrientationSwitched && ((CollapseBehaviorHorizontal == cbhVertical && BothOpen()) ||
                                 (CollapseBehaviorHorizontal == cbhHorizontal && a->Open() == b->Open()))) {
        SetSplitterOrientation(soHorizontal);
        FOrientationSwitched = false;
        if (Horizontal() && CollapseBehaviorHorizontal == cbhHorizontal && !a->Open() && !b->Open()) {
            FHalves = true;
            a->FAutoSize = false;
            b->FAutoSize = false;
            // One call is enough, as it sets the spacings of both bars, now by the rule for
            // halves.
            if (CollapseBehaviorCaptionBorderSpacing == cbcbsShrink) a->ApplyOpenState(false, false);
        }
    }
    // Runs after FOpen and FAutoSize are final and before SyncGeometry, which reads the minimums
    // worked out here.
    side->UpdateSideConstraints();
    other->UpdateSideConstraints();
    FModel.Position = FModel.SideAExtent;
    FSplitterShown = BothOpen();
    SyncGeometry();
    if (FSavedProportion > 0 && BothOpen()) {
        FModel.SetSplitterProportion(FSavedProportion);
        FSavedProportion = -1.0;
    }
    FBusy = false;
    if (!OpenSideOnCollapsingOtherSide && enclosing) {
        auto* outer = static_cast<TCollapsibleSplitterPanel*>(enclosing->GetParent());
        if (!a->Open() && !b->Open()) {
            // Lets the outer side shrink to the two bars. The flag ensures that only a request
            // made here is withdrawn later.
            outer->SetAutoSizeSide(enclosing->Index() == 0 ? cspSideA : cspSideB);
            FOuterAutoSizeRequested = true;
        } else if (FOuterAutoSizeRequested) {
            outer->SetAutoSizeSide(cspNoSide);
            FOuterAutoSizeRequested = false;
        }
    }
    Place();
    // This panel's best size has changed, and the outer panel may size its side by it.
    if (EnclosingSide()) static_cast<TCollapsibleSplitterPanel*>(EnclosingSide()->GetParent())->Place();
    // The callbacks come last, when the new state is in place and FBusy no longer blocks a further
    // SetSideOpen.
    if (side->OnChange) side->OnChange(side);
    if (otherChanged && other->OnChange) other->OnChange(other);
    if (OnChange) OnChange(this);
}

void TCollapsibleSplitterPanel::SetAutoSizeSide(TCollapsibleSplitterPanelSideSelector AValue) {
    if (AValue == FAutoSizeSide) return;
    const TCollapsibleSplitterPanelSideSelector old = FAutoSizeSide;
    FAutoSizeSide = AValue;
    TCollapsibleSplitterPanelSide* a = FSides[0];
    TCollapsibleSplitterPanelSide* b = FSides[1];
    if (!a || !b) return;
    FAutoSizeBusy = true;
    // Saved only when leaving the splitter layout; going from one automatic side to the other
    // keeps the earlier value.
    if (old == cspNoSide && AValue != cspNoSide) SaveProportion(-1, true);
    switch (AValue) {
        case cspSideA:
            FSplitterShown = false;
            DockSide(0);
            a->FAutoSize = true;
            b->FAutoSize = false;
            break;
        case cspSideB:
            FSplitterShown = false;
            DockSide(1);
            a->FAutoSize = false;
            b->FAutoSize = true;
            break;
        case cspNoSide:
            DockSide(0);
            a->FAutoSize = false;
            b->FAutoSize = false;
            FSplitterShown = true;
            break;
    }
    if (AValue == cspSideB) {
        b->UpdateSideConstraints();
        a->UpdateSideConstraints();
    } else {
        a->UpdateSideConstraints();
        b->UpdateSideConstraints();
    }
    // With a side still closed the proportion stays saved, and SetSideOpen restores it once both
    // are open.
    if (AValue == cspNoSide && BothOpen() && FSavedProportion > 0) {
        SyncGeometry();
        FModel.SetSplitterProportion(FSavedProportion);
        FSavedProportion = -1.0;
    }
    FAutoSizeBusy = false;
    Place();
}
