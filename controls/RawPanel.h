// The plain container of windows built in code: no border, draws nothing,
// takes no focus, and reports a click as soon as a mouse button goes down.
#pragma once
#include <wx/panel.h>

#include <functional>

#include "controls/ControlTypes.h"

class wxImageList;

using TMouseDownEvent = std::function<void(wxObject* Sender, wxMouseButton AButton, int AX, int AY)>;

class TRawPanel : public wxPanel {
public:
    explicit TRawPanel(wxWindow* AParent, wxWindowID AId = wxID_ANY, const wxPoint& APos = wxDefaultPosition,
                       const wxSize& ASize = wxSize(100, 100));

    TColor Color() const { return FColor; }
    void SetColor(TColor AValue);

    bool AcceptsFocus() const override { return false; }
    // Tab passes through to the controls it holds, never stops at the panel.
    bool AcceptsFocusFromKeyboard() const override;

    TMouseDownEvent OnMouseDown;
    TNotifyEvent OnClick;

private:
    void MouseDown(wxMouseEvent& AEvent);
    TColor FColor = clDefault;
};

// Adds the theme's check box, unchecked (image 0) then checked (image 1), on
// white. AWindow gives the theme; an empty list takes the check box's size.
void FillCheckBoxImages(wxImageList& AImageList, wxWindow* AWindow);
