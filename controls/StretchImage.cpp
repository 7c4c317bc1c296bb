#include "controls/StretchImage.h"
#include "framework/ScreenScale.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>

wxImage ComposeStretchImage(const wxImage& APicture, int AWidth, int AHeight, TOrientationHorizontal AHorizontal,
                            TOrientationVertical AVertical) {
  if (!APicture.IsOk() || APicture.GetWidth() < 1 || APicture.GetHeight() < 1 || AWidth < 1 || AHeight < 1)
    return wxImage();
  const int gw = APicture.GetWidth(), gh = APicture.GetHeight();
  const int x = AHorizontal == ohCenter ? (AWidth - gw) / 2 : AHorizontal == ohRight ? AWidth - gw : 0;
  const int y = AVertical == ovMiddle ? (AHeight - gh) / 2 : AVertical == ovBottom ? AHeight - gh : 0;
  const bool alpha = APicture.HasAlpha();
  wxImage out(AWidth, AHeight, false);
  if (alpha) out.InitAlpha();
  const unsigned char* src = APicture.GetData();
  const unsigned char* srcAlpha = alpha ? APicture.GetAlpha() : nullptr;
  unsigned char* dst = out.GetData();
  unsigned char* dstAlpha = alpha ? out.GetAlpha() : nullptr;
  // Bands and corners take the nearest edge pixel, which is the source
  // pixel at the clamped position.
  for (int ty = 0; ty < AHeight; ++ty) {
    const int sy = std::clamp(ty - y, 0, gh - 1);
    for (int tx = 0; tx < AWidth; ++tx) {
      const int sx = std::clamp(tx - x, 0, gw - 1);
      const size_t s = static_cast<size_t>(sy) * gw + sx;
      const size_t d = static_cast<size_t>(ty) * AWidth + tx;
      std::copy_n(src + 3 * s, 3, dst + 3 * d);
      if (alpha) dstAlpha[d] = srcAlpha[s];
    }
  }
  return out;
}

TStretchImage::TStretchImage(wxWindow* AParent, wxWindowID AId, const wxString& AName)
    : wxWindow(AParent, AId, wxDefaultPosition, ScaleFrom96(wxSize(100, 100)), wxFULL_REPAINT_ON_RESIZE | wxBORDER_NONE, AName) {
  Bind(wxEVT_PAINT, &TStretchImage::OnPaint, this);
  Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& AEvent) {
    AEvent.Skip();
    if (OnClick) OnClick(this);
  });
  Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& AEvent) {
    AEvent.Skip();
    if (OnDblClick) OnDblClick(this);
  });
}

void TStretchImage::SetPicture(const wxImage& AValue) {
  if (&AValue == &FPicture) return;
  FPicture = AValue.IsOk() ? AValue.Copy() : wxImage();
  FCacheW = -1;
  InvalidateBestSize();
  Refresh();
}

wxSize TStretchImage::DoGetBestClientSize() const {
  if (!FPicture.IsOk()) return ScaleFrom96(wxSize(100, 100));
  return wxSize(FPicture.GetWidth(), FPicture.GetHeight());
}

void TStretchImage::PaintTo(wxDC& ADC) {
  const wxSize size = GetClientSize();
  const int w = size.x, h = size.y;
  if (!FPicture.IsOk() || FPicture.GetWidth() < 1 || FPicture.GetHeight() < 1 || w < 1 || h < 1) return;
  if (FCacheW != w || FCacheH != h || FCacheH0 != OrientationHorizontal || FCacheV0 != OrientationVertical) {
    FCache = wxBitmap(ComposeStretchImage(FPicture, w, h, OrientationHorizontal, OrientationVertical));
    FCacheW = w;
    FCacheH = h;
    FCacheH0 = OrientationHorizontal;
    FCacheV0 = OrientationVertical;
  }
  ADC.DrawBitmap(FCache, 0, 0, true);
  const wxColour border =
      BorderColor == clDefault ? wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW) : ColorToWx(BorderColor);
  ADC.SetPen(wxPen(border));
  if (DrawBorderTop) ADC.DrawLine(0, 0, w, 0);
  if (DrawBorderLeft) ADC.DrawLine(0, 0, 0, h);
  if (DrawBorderRight) ADC.DrawLine(w - 1, 0, w - 1, h);
  if (DrawBorderBottom) ADC.DrawLine(0, h - 1, w, h - 1);
}

void TStretchImage::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  PaintTo(dc);
}
