// A section with a header bar (bold caption, open/close arrow) and a content
// page that the header, the caption, the arrow or a linked menu item shows
// and hides.
#pragma once
#include <wx/panel.h>

#include <cstdint>
#include <string>

#include "controls/CaptionBar.h"
#include "controls/ControlTypes.h"
#include "controls/ImageCheckBox.h"
#include "controls/MenuItemLink.h"

class wxStaticText;
class TCollapsiblePanel;

enum TCollapsiblePanelCollapseBehaviorCaptionBorderSpacing { cbcbsNoChange, cbcbsShrink };

// The content page; callers put their controls on it.
class TCollapsiblePanelTab : public wxPanel {
public:
    // Becomes AParent's page when that is a collapsible panel without one.
    explicit TCollapsiblePanelTab(wxWindow* AParent);
    ~TCollapsiblePanelTab() override;
    bool Reparent(wxWindowBase* ANewParent) override;

    bool CreatedByPanel = false;
};

class TCollapsiblePanel : public wxPanel {
public:
    explicit TCollapsiblePanel(wxWindow* AParent, wxWindowID AId = wxID_ANY, const wxPoint& APos = wxDefaultPosition,
                               const wxSize& ASize = wxSize(150, 100));
    ~TCollapsiblePanel() override;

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
    // Takes effect at the next open or close.
    TCollapsiblePanelCollapseBehaviorCaptionBorderSpacing CollapseBehaviorCaptionBorderSpacing = cbcbsNoChange;

    bool Open() const { return FOpen; }
    void SetOpen(bool AValue);
    int32_t GetOpenAsInt() const { return FOpen ? 1 : 0; }
    // Only 1 opens; every other value closes.
    void SetOpenAsInt(int32_t AValue) { SetOpen(AValue == 1); }

    wxMenuItem* MenuItem() const { return FMenuLink.Item(); }
    void SetMenuItem(wxMenuItem* AItem);

    TBiDiMode BiDiMode() const { return FHeader->BiDiMode(); }
    void SetBiDiMode(TBiDiMode AValue) { FHeader->SetBiDiMode(AValue); }

    TCollapsiblePanelTab* GetTab() const { return FPage; }
    TCaptionBar* Header() const { return FHeader; }
    wxStaticText* CaptionLabel() const { return FLabel; }
    TImageCheckBox* Arrow() const { return FArrow; }

    TNotifyEvent OnChange;
    TNotifyEvent OnClick;  // a press on the panel's own surface

    // Page registration.
    void TakePage(TCollapsiblePanelTab* APage);
    void ForgetPage(TCollapsiblePanelTab* APage);

private:
    void ApplySpacings();
    void Toggle() { SetOpen(!FOpen); }

    std::string FCaption = "CollapsiblePanel";
    bool FCaptionBold = true;
    int32_t FSpacingLeft = 0, FSpacingRight = 0, FSpacingTop = 0, FSpacingBottom = 0;
    bool FOpen = true;
    bool FShrunk = false;  // the bottom spacing was dropped by a close
    bool FDestroying = false;
    TCaptionBar* FHeader = nullptr;
    wxStaticText* FLabel = nullptr;
    TImageCheckBox* FArrow = nullptr;
    TCollapsiblePanelTab* FPage = nullptr;
    TMenuItemLink FMenuLink;
};
