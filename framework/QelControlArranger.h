// A cursor that places controls of a window built in code one below the
// other or side by side, with fixed gaps.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>

class wxBitmap;
class wxWindow;

class TControlArranger {
public:
    TControlArranger();
    ~TControlArranger();
    TControlArranger(const TControlArranger&) = delete;
    TControlArranger& operator=(const TControlArranger&) = delete;

    int32_t StartLeft = 0;
    int32_t StartTop = 0;
    int32_t CurrentLeft = 0;
    int32_t CurrentTop = 0;
    int32_t SpaceVerticalBetweenControls = 7;
    int32_t SpaceHorizontalBetweenControls = 7;
    int32_t SpaceVertical = 18;
    int32_t MinButtonWidth = 75;
    int32_t ButtonPadding = 13;
    int32_t LastWidth = 0;
    int32_t LastHeight = 0;

    void SetPosition(int32_t ALeft, int32_t ATop);
    void SetStartPosition(int32_t ALeft, int32_t ATop);
    void ResetToStart();
    void NewLine();
    void PlaceAt(wxWindow* AControl, int32_t ALeft, int32_t ATop);
    int32_t NextTop() const;
    void PlaceBelow(wxWindow* AControl);
    void PlaceBelowEach(wxWindow* C1, wxWindow* C2 = nullptr, wxWindow* C3 = nullptr, wxWindow* C4 = nullptr,
                        wxWindow* C5 = nullptr, wxWindow* C6 = nullptr, wxWindow* C7 = nullptr,
                        wxWindow* C8 = nullptr, wxWindow* C9 = nullptr, wxWindow* C10 = nullptr,
                        wxWindow* C11 = nullptr);
    void FitToCaption(wxWindow* AControl);
    void FitAndPlaceBelow(wxWindow* AControl);
    int32_t PlaceRowBelow(wxWindow* C1, wxWindow* C2, wxWindow* C3 = nullptr, wxWindow* C4 = nullptr,
                          wxWindow* C5 = nullptr);
    int32_t FitAndPlaceRowBelow(wxWindow* C1, wxWindow* C2, wxWindow* C3 = nullptr, wxWindow* C4 = nullptr,
                                wxWindow* C5 = nullptr);
    void PlaceRight(wxWindow* AControl);
    int32_t PlaceRowRight(wxWindow* C1, wxWindow* C2, wxWindow* C3 = nullptr, wxWindow* C4 = nullptr,
                          wxWindow* C5 = nullptr);
    void AddSpace();
    void AddHalfSpace();
    int32_t FitRowToCaptions(wxWindow* C1, wxWindow* C2 = nullptr, wxWindow* C3 = nullptr, wxWindow* C4 = nullptr,
                             wxWindow* C5 = nullptr);
    void StretchToParentWidth(wxWindow* AControl, bool AWithMargin);
    // The reading direction of the controls placed from now on. Places stay
    // counted from the left; each control's parent takes the direction too,
    // so the toolkit lays every child at its mirror image (the parent's
    // width less its x and width) at every size the parent gets, and a
    // left-to-right pass puts it back: nothing is mirrored twice. Each
    // control reads that way (a check box's box side, a text's alignment).
    // Unset, the controls keep the direction their window gave them.
    void SetReadingDirection(bool ARightToLeft);

private:
    int32_t PlaceRow(wxWindow* const (&AControls)[5]);
    void TakeDirection(wxWindow* AControl) const;
    std::optional<bool> FRightToLeft;
    std::unique_ptr<wxBitmap> FMeasureBitmap;  // its canvas, default font, measures captions
};
