/*
 * Rounds, scales and fits window geometry with plain integers and doubles, holding no state
 * between calls. The dpi functions share one factor and one rounding step. Placement builds on
 * them in two stages: a monitor is picked by how much of the frame its work area overlaps, then
 * each side of the frame is cut or grown and shifted on its own within that area. Sums and
 * differences of coordinates are taken in 64 bits, so extreme values don't overflow on the way.
 */
#include "framework/ScreenScaleModel.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Never 0 or negative, so the unscaling functions can divide by it.
double FactorOf(double APPI) { return APPI > 0 ? APPI / 96.0 : 1.0; }

int32_t Rounded(double AValue) {
  // Clamped while still a double: casting a value outside the int32_t range is undefined.
  return static_cast<int32_t>(std::clamp(std::nearbyint(AValue), double{INT32_MIN}, double{INT32_MAX}));
}

}  // namespace

int32_t ScaleFrom96At(int32_t APixels, double APPI) { return Rounded(APixels * FactorOf(APPI)); }

int32_t UnscaleTo96At(int32_t APixels, double APPI) { return Rounded(APixels / FactorOf(APPI)); }

double UnscaleTo96ExactAt(int32_t APixels, double APPI) { return APixels / FactorOf(APPI); }

int32_t ScaleFrom96At(double APixels, double APPI) { return Rounded(APixels * FactorOf(APPI)); }

int32_t WholeScaleOf(double APPI) { return std::max(1, Rounded(FactorOf(APPI))); }

int32_t ScreenMarginAt(double APPI) { return Rounded((APPI > 0 ? APPI : 96.0) * 1.4); }

int32_t FitToScreenAt(int32_t AExtent, int32_t AScreen, double APPI) {
  const int64_t margin = ScreenMarginAt(APPI);
  if (int64_t{AExtent} + margin <= AScreen) return AExtent;
  // With 1080 pixels at 96 dpi the margin is 134, so an extent of 1000 (1134 with it) becomes 946.
  return static_cast<int32_t>(std::max<int64_t>(1, int64_t{AScreen} - margin));
}

namespace {

// One side of the frame: its length, then its place.
void FitSpan(int32_t& AStart, int32_t& ALength, int32_t ANeeded, int32_t AAreaStart, int32_t AAreaLength,
             double APPI) {
  const int64_t area = std::max<int64_t>(1, AAreaLength);
  const int64_t needed = std::clamp<int64_t>(ANeeded, 0, area);
  // Never more than area, as both operands stay within it. Of 1000 pixels at 96 dpi, 866 are left,
  // but 950 if that much is needed.
  const int64_t room = std::max<int64_t>(area - ScreenMarginAt(APPI), needed);
  // Shorter than it needs (a window manager cut a request that was too
  // large), it grows back to that.
  const int64_t length = std::clamp<int64_t>(std::max<int64_t>(ALength, needed), 1, std::max<int64_t>(1, room));
  // Length is at most area, so the upper bound never falls below the lower one, which clamp
  // requires.
  const int64_t start = std::clamp<int64_t>(AStart, AAreaStart, int64_t{AAreaStart} + area - length);
  ALength = static_cast<int32_t>(length);
  AStart = static_cast<int32_t>(start);
}

}  // namespace

TScreenRect FitFrameToWorkAreaAt(const TScreenRect& AFrame, int32_t ANeededWidth, int32_t ANeededHeight,
                                 const TScreenRect& AArea, double APPI) {
  TScreenRect r = AFrame;
  FitSpan(r.X, r.Width, ANeededWidth, AArea.X, AArea.Width, APPI);
  FitSpan(r.Y, r.Height, ANeededHeight, AArea.Y, AArea.Height, APPI);
  return r;
}

namespace {

int64_t Overlap(const TScreenRect& A, const TScreenRect& B) {
  const int64_t w = std::min<int64_t>(int64_t{A.X} + A.Width, int64_t{B.X} + B.Width) - std::max(A.X, B.X);
  const int64_t h = std::min<int64_t>(int64_t{A.Y} + A.Height, int64_t{B.Y} + B.Height) - std::max(A.Y, B.Y);
  // Both sides are tested because two negative ones would multiply to a positive area.
  return w > 0 && h > 0 ? w * h : 0;
}

// AFrame's size with its middle on the middle of AAround.
TScreenRect CentredOn(const TScreenRect& AFrame, const TScreenRect& AAround) {
  TScreenRect r = AFrame;
  r.X = static_cast<int32_t>(int64_t{AAround.X} + (int64_t{AAround.Width} - AFrame.Width) / 2);
  r.Y = static_cast<int32_t>(int64_t{AAround.Y} + (int64_t{AAround.Height} - AFrame.Height) / 2);
  return r;
}

}  // namespace

int32_t MonitorOfFrame(const TScreenRect& AFrame, const std::vector<TScreenRect>& AAreas) {
  int32_t best = -1;
  int64_t most = 0;
  // A frame of no size still lies where its corner is.
  const TScreenRect probe{AFrame.X, AFrame.Y, std::max(1, AFrame.Width), std::max(1, AFrame.Height)};
  // Only a strictly larger overlap wins, so on a tie the earlier monitor stays.
  for (size_t i = 0; i < AAreas.size(); ++i)
    if (const int64_t o = Overlap(probe, AAreas[i]); o > most) {
      most = o;
      best = static_cast<int32_t>(i);
    }
  return best;
}

TFramePlacement FitFrameToWorkAreaAt(const TScreenRect& AFrame, int32_t ANeededWidth, int32_t ANeededHeight,
                                     const std::vector<TScreenRect>& AWorkAreas, const TScreenRect* AOpener,
                                     bool AOpening, double APPI) {
  TFramePlacement r;
  r.Frame = AFrame;
  if (AWorkAreas.empty()) return r;
  const int32_t own = MonitorOfFrame(AFrame, AWorkAreas);
  // An opener lying on no monitor counts as on the first; -1 means there is no opener.
  const int32_t opener = AOpener ? std::max(0, MonitorOfFrame(*AOpener, AWorkAreas)) : -1;
  TScreenRect frame = AFrame;
  if (AOpening && opener >= 0) {
    r.Monitor = opener;
    if (own != opener) frame = CentredOn(AFrame, *AOpener);
  } else if (own >= 0) {
    r.Monitor = own;
  } else {
    r.Monitor = std::max(0, opener);
    frame = CentredOn(AFrame, AWorkAreas[static_cast<size_t>(r.Monitor)]);
  }
  // Also true for a frame that lay on no monitor (own is -1); a shift within the same monitor
  // doesn't count.
  r.Moved = own != r.Monitor;
  // Comes last because centring can leave the frame partly outside the area.
  r.Frame = FitFrameToWorkAreaAt(frame, ANeededWidth, ANeededHeight, AWorkAreas[static_cast<size_t>(r.Monitor)], APPI);
  return r;
}
