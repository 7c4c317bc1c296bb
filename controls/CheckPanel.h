// A settings section whose header is a check box: ticking it opens the
// content page, unticking closes it; a glyph at the other end opens and
// closes the page without touching the check box.
#pragma once
#include <wx/panel.h>

#include <cstdint>
#include <string>

#include "controls/CaptionBar.h"
#include "controls/CheckBoxML.h"
#include "controls/ControlTypes.h"
#include "controls/ImageCheckBox.h"
#include "controls/PanelModels.h"

class TCheckPanel;

class TCheckPanelTab : public wxPanel {
public:
    explicit TCheckPanelTab(wxWindow* AParent);
    ~TCheckPanelTab() override;
    bool Reparent(wxWindowBase* ANewParent) override;

    bool CreatedByPanel = false;
};

class TCheckPanel : public wxPanel {
public:
    explicit TCheckPanel(wxWindow* AParent, wxWindowID AId = wxID_ANY, const wxPoint& APos = wxDefaultPosition,
                         const wxSize& ASize = wxSize(150, 100));
    ~TCheckPanel() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& AValue);
    int32_t CaptionBorderSpacingLeft() const { return FHeader->CaptionSpacing; }
    void SetCaptionBorderSpacingLeft(int32_t AValue);
    int32_t CaptionBorderSpacingRight() const { return FHeader->GlyphSpacing; }
    void SetCaptionBorderSpacingRight(int32_t AValue);
    int32_t CaptionBorderSpacingTop() const { return FHeader->SpacingTop; }
    void SetCaptionBorderSpacingTop(int32_t AValue);
    int32_t CaptionBorderSpacingBottom() const { return FHeader->SpacingBottom; }
    void SetCaptionBorderSpacingBottom(int32_t AValue);

    bool Open() const { return FState.Open; }
    void SetOpen(bool AValue) { FState.SetOpen(AValue); }
    bool Checked() const { return FState.Checked; }
    void SetChecked(bool AValue) { FState.SetChecked(AValue); }

    TBiDiMode BiDiMode() const { return FHeader->BiDiMode(); }
    void SetBiDiMode(TBiDiMode AValue) { FHeader->SetBiDiMode(AValue); }

    TCheckPanelTab* GetTab() const { return FPage; }
    TCaptionBar* Header() const { return FHeader; }
    TCheckBoxML* CheckBox() const { return FCheckBox; }
    TImageCheckBox* Glyph() const { return FGlyph; }

    TNotifyEvent OnClick;   // a press on the panel's own surface
    TNotifyEvent OnChange;  // Open changed, or the check box was clicked

    void TakePage(TCheckPanelTab* APage);
    void ForgetPage(TCheckPanelTab* APage);

private:
    void SetSpacing(int32_t& AField, int32_t AValue);

    std::string FCaption = "CheckPanel";
    TCheckPanelState FState;
    TCaptionBar* FHeader = nullptr;
    TCheckBoxML* FCheckBox = nullptr;
    TImageCheckBox* FGlyph = nullptr;
    TCheckPanelTab* FPage = nullptr;
    bool FDestroying = false;
};
