// The picking window of the frozen pick: it covers the whole desktop, every
// monitor, with a picture of the screen taken as it is shown, reads pixels
// from that picture and shows them in its own swatch, which lies exactly
// over the main window's swatch. The click hands the colour to the main
// window and hides the window again; it lives as long as the program.
#pragma once
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/weakref.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/QelColorConv.h"

class wxBitmap;
class wxKeyEvent;
class wxMouseEvent;
class wxPaintEvent;

// What the picking window needs of the main window.
class TPickHost {
public:
    virtual ~TPickHost() = default;
    // The main swatch in screen coordinates.
    virtual wxRect PickSwatchScreenRect() const = 0;
    // A pick starts (true) or ends (false); the main window keeps its rows
    // from reacting while one is under way.
    virtual void PickStateChanged(bool AActive) = 0;
    // The colour read last.
    virtual void PickColorRead(TColor AColor) = 0;
    // Adds AColor to the colour list when the setting ASettingID is on and
    // AColor is not the colour added last.
    virtual void PickAddColor(int32_t ASettingID, TColor AColor) = 0;
    // The end of a pick: the main swatch and every notation row take AColor.
    virtual void PickSetSwatch(TColor AColor) = 0;
    virtual void PickSetColorAll(TColor AColor) = 0;
};

class Tfullscreen : public wxFrame {
public:
    // The host is AOwner when it is one; SetHost changes it.
    explicit Tfullscreen(wxWindow* AOwner = nullptr);
    ~Tfullscreen() override;

    void SetHost(TPickHost* AHost) { FHost = AHost; }
    TPickHost* Host() const { return FHost; }

    // The bounds of every monitor; tests replace it.
    std::function<std::vector<wxRect>()> Monitors;

    // Showing takes the picture of the screen first, so the window is not
    // in it; hiding ends a pick that had no click.
    bool Show(bool AShow = true) override;

    void FormCreate(wxObject* Sender);
    void FormShow(wxObject* Sender);
    void FormActivate(wxObject* Sender);
    void FormMouseMove(wxObject* Sender);
    void FormClick(wxObject* Sender);

    // What the window covers: the smallest rectangle around every monitor.
    const wxRect& MonitorRect() const { return monitorRect; }
    // The own swatch, in the window's client coordinates, and its colour.
    wxRect SwatchRect() const;
    TColor SwatchColor() const;
    bool PickActive() const { return FPickActive; }

    wxWindow* bg = nullptr;
    wxWindow* farbfeld = nullptr;

private:
    TColor PixelUnderPointer() const;
    void EndPick();
    void PaintBackground(wxPaintEvent& AEvent);
    void MouseDown(wxMouseEvent& AEvent);
    void MouseUp(wxMouseEvent& AEvent);
    void KeyDown(wxKeyEvent& AEvent);

    wxRect monitorRect;
    TPickHost* FHost = nullptr;
    std::unique_ptr<wxBitmap> FPicture;  // what bg shows: the whole screen
    wxImage FPixels;                     // the same, for reading pixels
    bool FPickActive = false;
    bool FPressed = false;  // a press on bg that the release completes
    wxWeakRef<wxWindow> FOpener;  // had the keyboard as the window showed
};
