// Arithmetic of the screen's pixels per inch, without the toolkit.
#pragma once
#include <cstdint>
#include <vector>

// A length given at 96 dpi, at APPI (halves to the even neighbour). A
// resolution of 0 or less counts as 96.
int32_t ScaleFrom96At(int32_t APixels, double APPI);
// The reverse, for lengths stored in a run's screen pixels.
int32_t UnscaleTo96At(int32_t APixels, double APPI);
// The same unrounded, for a length kept at 96 dpi that must come back to
// the pixel: ScaleFrom96At of it at the same resolution gives APixels.
double UnscaleTo96ExactAt(int32_t APixels, double APPI);
int32_t ScaleFrom96At(double APixels, double APPI);
// The whole multiple of 96 dpi nearest APPI (halves to even), at least 1:
// 1 at 96 and 120 dpi, 2 at 144 and 192 dpi.
int32_t WholeScaleOf(double APPI);
// The room a window keeps free to the screen's edges for panels and its
// title bar: 1.4 inches at APPI, rounded (134 pixels at 96 dpi).
int32_t ScreenMarginAt(double APPI);
// A window's client width or height that leaves that room free on a screen
// (or work area) AScreen pixels long: AExtent where it fits, else AScreen
// less the margin, at least 1.
int32_t FitToScreenAt(int32_t AExtent, int32_t AScreen, double APPI);

// A rectangle in screen pixels (a window's frame, a work area).
struct TScreenRect {
  int32_t X = 0, Y = 0, Width = 0, Height = 0;
  bool operator==(const TScreenRect&) const = default;
};

// Where a top-level window's whole frame (title bar and borders included)
// goes in the work area AArea, one rule for every window:
// - each side of it keeps its wanted length (AFrame's) where that leaves the
//   screen margin free;
// - a longer one is cut to the work area less the margin, but never below
//   what the window needs (ANeededWidth, ANeededHeight: its least size, a
//   page it grew for, a size the user chose), so the margin gives way down
//   to nothing before the contents do;
// - nothing goes beyond the work area (at least 1 pixel);
// - a wanted length below the needed one grows to it (a window manager may
//   have cut a request that was too large for the screen);
// - the frame then moves, as little as it takes, to lie inside the area.
TScreenRect FitFrameToWorkAreaAt(const TScreenRect& AFrame, int32_t ANeededWidth, int32_t ANeededHeight,
                                 const TScreenRect& AArea, double APPI);

// The same on a desktop of several monitors, given by their work areas (the
// first is the primary one). The monitor comes first, then the fit in its
// work area:
// - a window that opens (AOpening) and has an opener (AOpener: the frame of
//   the window that opened it) goes on the opener's monitor; lying on
//   another one, it is put in the middle of the opener;
// - any other window stays on the monitor that holds the most of its frame;
// - a frame on no monitor (a remembered place whose monitor is gone, or a
//   gap between monitors of different sizes) goes to the middle of the
//   opener's monitor, else of the first.
// Moved tells that the frame was put on another monitor than it lay on:
// its place must be set even where a window manager would choose one.
struct TFramePlacement {
  TScreenRect Frame;
  bool Moved = false;
  int32_t Monitor = -1;  // index into the work areas; -1 without any
  bool operator==(const TFramePlacement&) const = default;
};
TFramePlacement FitFrameToWorkAreaAt(const TScreenRect& AFrame, int32_t ANeededWidth, int32_t ANeededHeight,
                                     const std::vector<TScreenRect>& AWorkAreas, const TScreenRect* AOpener,
                                     bool AOpening, double APPI);
// The monitor (index into AAreas) that holds the most of AFrame; -1 when it
// lies on none.
int32_t MonitorOfFrame(const TScreenRect& AFrame, const std::vector<TScreenRect>& AAreas);
