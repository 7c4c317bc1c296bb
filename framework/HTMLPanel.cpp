/*
 * Shows marked-up text in a wxWindow and keeps the table of named images that the text can refer
 * to. A new text or a changed layout parameter ends in Changed, which drops the measured width,
 * refits the height under AutoSize and repaints. Measuring and painting share LayoutAndPaint,
 * which runs FLayout with a measurer built on a wxDC. Each pass rebuilds the link and hint
 * rectangles, so clicks and mouse moves are looked up in the result of the latest pass.
 */
#include "framework/HTMLPanel.h"
#include "framework/ScreenScale.h"
#include "framework/WebBrowser.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/scrolwin.h>
#include <wx/utils.h>

#include <map>

static_assert(HTMLColorDefault == clDefault && HTMLColorNone == clNone, "markup colours follow the controls'");

namespace {

// UTF-8 to wx text. Malformed bytes stand for their own value and control
// characters for a blank, so a stray byte never makes a whole run vanish
// and measuring and drawing see the same characters.
wxString ToWx(const std::string& AText) {
  wxString out;
  out.reserve(AText.size());
  for (size_t p = 0; p < AText.size();) {
    const auto b = static_cast<unsigned char>(AText[p]);
    size_t n = 1;
    uint32_t code = b;
    // The lead byte gives the length and the top bits of the code; bytes that cannot start a
    // sequence keep n = 1. For 0xC3 0xA9, code starts as 3 and the loop makes it (3 << 6) | 0x29 =
    // 0xE9.
    if (b >= 0xC2 && b <= 0xDF) n = 2, code = b & 0x1F;
    else if (b >= 0xE0 && b <= 0xEF) n = 3, code = b & 0x0F;
    else if (b >= 0xF0 && b <= 0xF4) n = 4, code = b & 0x07;
    bool ok = n > 1 && p + n <= AText.size();
    for (size_t i = 1; ok && i < n; ++i) {
      const auto c = static_cast<unsigned char>(AText[p + i]);
      if ((c & 0xC0) != 0x80) ok = false;
      else code = (code << 6) | (c & 0x3F);
    }
    // ASCII takes this branch too, with code already equal to b. A broken sequence uses up its
    // first byte only, so the next byte is tried afresh: 0xC3 followed by "A" gives U+00C3 and
    // then "A".
    if (!ok || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
      n = 1;
      code = b;
    }
    if (code < 32) code = ' ';
    out += wxUniChar(code);
    p += n;
  }
  return out;
}

struct TImageResources {
  std::map<std::string, std::string> Raw;
  std::map<std::string, wxImage> Bitmaps;
};

// The table is built on the first call, so it is ready even for a registration made during static
// initialisation.
TImageResources& Resources() {
  static TImageResources r;
  return r;
}

}  // namespace

// ---- canvas text on wx ----------------------------------------------------

TTextWidthFunc CanvasTextWidth(wxDC& ADC) {
  // The DC's font is read at each call, so selecting another font later changes the widths the
  // same function returns.
  return [&ADC](const std::string& AText) { return static_cast<int32_t>(ADC.GetTextExtent(ToWx(AText)).x); };
}

// A memory DC needs a bitmap selected before it can measure; one pixel is enough, as nothing is
// drawn.
int32_t TextWidthOfFont(const wxFont& AFont, const std::string& AText) {
  wxBitmap bmp(1, 1);
  wxMemoryDC dc(bmp);
  dc.SetFont(AFont);
  return static_cast<int32_t>(dc.GetTextExtent(ToWx(AText)).x);
}

// No recursion: the third argument is now a measuring function, which selects the other overload.
// The two functions below work the same way.
std::string FitTextDotsRight(const std::string& AText, int32_t AMaxWidth, wxDC& ACanvas, const std::string& ASuffix) {
  return FitTextDotsRight(AText, AMaxWidth, CanvasTextWidth(ACanvas), ASuffix);
}

std::string FitTextMiddle(const std::string& AText, int32_t AMaxWidth, wxDC& ACanvas, const std::string& ASuffix) {
  return FitTextMiddle(AText, AMaxWidth, CanvasTextWidth(ACanvas), ASuffix);
}

void WrapTextToWidth(TStrArray& ALines, const std::string& AText, int32_t AWidth, wxDC& ACanvas) {
  WrapTextToWidth(ALines, AText, AWidth, CanvasTextWidth(ACanvas));
}

// ---- named image resources ------------------------------------------------

void RegisterRawDataResource(const std::string& AName, const std::string& ABytes) { Resources().Raw[AName] = ABytes; }

// Plain wxImage assignment shares the pixel data, so Copy detaches the table's entry from the
// caller's image.
void RegisterBitmapResource(const std::string& AName, const wxImage& AImage) {
  Resources().Bitmaps[AName] = AImage.Copy();
}

bool LoadImageResource(const std::string& AName, TColor ATransparentColor, wxImage& AImage) {
  const TImageResources& r = Resources();
  if (const auto raw = r.Raw.find(AName); raw != r.Raw.end()) {
    // The PNG handler serves as the sign that the image handlers are installed. Without them
    // LoadFile would not recognise most formats.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
    wxMemoryInputStream stream(raw->second.data(), raw->second.size());
    wxLogNull quiet;  // undecodable data is "no image", not a message box
    wxImage image;
    // On failure AImage stays untouched, and a bitmap registered under the same name is not tried.
    if (!image.LoadFile(stream, wxBITMAP_TYPE_ANY) || !image.IsOk()) return false;
    AImage = image;
    return true;
  }
  if (const auto bmp = r.Bitmaps.find(AName); bmp != r.Bitmaps.end() && bmp->second.IsOk()) {
    // The mask goes on a copy, so the registered image stays unmasked and the next caller can ask
    // for another colour or none.
    AImage = bmp->second.Copy();
    if (ATransparentColor != clNone) {
      const wxColour c = ColorToWx(ATransparentColor);
      AImage.SetMaskColour(c.Red(), c.Green(), c.Blue());
    }
    return true;
  }
  return false;
}

// ---- the panel ------------------------------------------------------------

THTMLPanel::THTMLPanel(wxWindow* AParent, wxWindowID AId, const wxString& AName)
    : wxWindow(AParent, AId, wxDefaultPosition, ScaleFrom96(wxSize(250, 50)), wxFULL_REPAINT_ON_RESIZE | wxBORDER_NONE, AName) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);  // the paint handler clears when it has a colour
  Bind(wxEVT_PAINT, &THTMLPanel::OnPaint, this);
  Bind(wxEVT_SIZE, &THTMLPanel::OnSize, this);
  Bind(wxEVT_LEFT_UP, &THTMLPanel::OnLeftUp, this);
  Bind(wxEVT_MOTION, &THTMLPanel::OnMotion, this);
}

// HTML() returns the preprocessed text, not AValue. The two AutoCreate switches act here only, so
// they have to be set before the text they are meant for.
void THTMLPanel::SetHTML(const std::string& AValue) {
  FHTML = (FAutoCreateLinks || FAutoCreateLineBreaks) ? PreprocessHTML(AValue, FAutoCreateLinks, FAutoCreateLineBreaks)
                                                      : AValue;
  Changed();
}

void THTMLPanel::SetTransparentColorBitmapRes(TColor AValue) { SetParam(FTransparentColorBitmapRes, AValue); }

void THTMLPanel::SetAutoSize(bool AValue) {
  if (FAutoSize == AValue) return;
  FAutoSize = AValue;
  if (FAutoSize) FitHeight();
}

void THTMLPanel::Changed() {
  InvalidateBestSize();
  // -1 equals no real width, so FitHeight measures again although the panel's width is the same as
  // before.
  FMeasuredWidth = -1;
  if (FAutoSize) FitHeight();
  Refresh();
}

// wx has no height-for-width layout: the panel measures itself for its
// width and asks its parent to lay out again, which may change the width
// once more (a scroll bar appears), hence the few rounds.
void THTMLPanel::FitHeight() {
  // SetSize and the parent's Layout can lead back here through OnSize. The flag turns such nested
  // calls away; the loop below notices a changed width itself.
  if (FFitting) return;
  FFitting = true;
  // If a width of 700 needs a scroll bar that leaves 685, the second round measures for 685. The
  // limit of three ends the case where the bar keeps coming and going.
  for (int round = 0; round < 3 && GetSize().x != FMeasuredWidth; ++round) {
    LayoutAndPaint(true);
    FMeasuredWidth = GetSize().x;
    const int h = ContentHeight();
    if (GetMinSize().y == h && GetSize().y == h) break;
    // The sizer respects the minimum height, while a minimum width of 1 lets the parent make the
    // panel narrower again.
    SetMinSize(wxSize(1, h));
    SetSize(wxSize(GetSize().x, h));
    if (wxWindow* parent = GetParent()) {
      parent->Layout();
      // A scrolling parent's virtual size follows its content; any other
      // parent keeps its own size.
      if (parent->GetSizer() && dynamic_cast<wxScrollHelper*>(parent)) parent->FitInside();
    }
  }
  FFitting = false;
}

const wxFont& THTMLPanel::StyleFont(const THTMLFontStyle& AStyle) {
  const wxFont base = GetFont();
  // The cached variants derive from the panel's font, so a new font empties all of them; each is
  // made again when first needed.
  if (!FFontsBase.IsOk() || FFontsBase != base) {
    FFontsBase = base;
    for (wxFont& f : FFonts) f = wxFont();
  }
  // One bit per style gives an index from 0 to 15: bold with underline is 1 | 4 = 5.
  const int index = (AStyle.Bold ? 1 : 0) | (AStyle.Italic ? 2 : 0) | (AStyle.Underline ? 4 : 0) |
                    (AStyle.StrikeOut ? 8 : 0);
  wxFont& f = FFonts[index];
  if (!f.IsOk()) {
    f = base;
    if (AStyle.Bold) f.MakeBold();
    if (AStyle.Italic) f.MakeItalic();
    if (AStyle.Underline) f.MakeUnderlined();
    if (AStyle.StrikeOut) f.MakeStrikethrough();
  }
  return f;
}

bool THTMLPanel::LoadImage(const std::string& AName, wxImage& AImage) {
  return LoadImageResource(AName, FTransparentColorBitmapRes, AImage);
}

void THTMLPanel::LayoutAndPaint(bool AMeasureOnly, wxDC* ADC) {
  // bmp is declared first so that it outlives the DC it is selected into.
  wxBitmap bmp(1, 1);
  wxMemoryDC memory;
  wxDC* dc = ADC;
  if (AMeasureOnly || !dc) {
    memory.SelectObject(bmp);
    dc = &memory;
  }
  // Images are loaded once per pass: measured by the layout, then drawn.
  std::map<std::string, wxImage> images;
  // The functions refer to dc and images of this call, so the measurer must not be kept after it.
  THTMLMeasurer m;
  m.TextWidth = [&](const std::string& AText, const THTMLFontStyle& AStyle) {
    dc->SetFont(StyleFont(AStyle));
    return static_cast<int32_t>(dc->GetTextExtent(ToWx(AText)).x);
  };
  m.TextHeight = [&](const std::string& AText, const THTMLFontStyle& AStyle) {
    dc->SetFont(StyleFont(AStyle));
    return static_cast<int32_t>(dc->GetTextExtent(ToWx(AText)).y);
  };
  m.ImageSize = [&](const std::string& AName, int32_t& AWidth, int32_t& AHeight) {
    auto it = images.find(AName);
    if (it == images.end()) {
      wxImage image;
      if (!LoadImage(AName, image)) return false;
      it = images.emplace(AName, image).first;
    }
    AWidth = it->second.GetWidth();
    AHeight = it->second.GetHeight();
    return true;
  };
  FLayout.Run(FHTML, GetSize().x, FParams, m);
  if (AMeasureOnly || !ADC) return;

  dc->SetBackgroundMode(wxTRANSPARENT);
  const wxColour fore = GetForegroundColour();
  for (const THTMLItem& item : FLayout.Items()) {
    if (item.Kind == THTMLItem::hikImage) {
      const auto it = images.find(item.Text);
      // The last argument honours the image's mask, so masked pixels leave the background visible.
      if (it != images.end()) dc->DrawBitmap(wxBitmap(it->second), item.X, item.Y, true);
      continue;
    }
    dc->SetFont(StyleFont(item.Style));
    dc->SetTextForeground(item.Color == HTMLColorDefault ? fore : ColorToWx(item.Color));
    dc->DrawText(ToWx(item.Text), item.X, item.Y);
  }
}

wxSize THTMLPanel::DoGetBestClientSize() const {
  // wx declares this method const, but a pass rewrites FLayout. The height is the one for the
  // current width; 250 and 50 stand in while there is no width or no content.
  auto* self = const_cast<THTMLPanel*>(this);
  self->LayoutAndPaint(true);
  const int h = ContentHeight();
  return wxSize(GetSize().x > 0 ? GetSize().x : 250, h > 0 ? h : 50);
}

void THTMLPanel::ClickAt(int32_t AX, int32_t AY) {
  const THTMLArea* link = HTMLAreaAt(FLayout.Links(), AX, AY);
  if (!link) return;
  // The action holds its own copy of the address, so a handler may set a new text, which rebuilds
  // the link list, without affecting this call. hlaNone does nothing.
  const THTMLLinkAction action = ResolveHTMLLink(link->Text, FURLAppendix, FURLAppendixForURLPart);
  if (action.Kind == THTMLLinkAction::hlaLinkID) {
    if (OnLinkClick) OnLinkClick(this, action.LinkID);
  } else if (action.Kind == THTMLLinkAction::hlaOpenURL) {
    if (OnOpenURL) OnOpenURL(action.URL);
    else OpenInWebBrowser(action.URL);
  }
}

void THTMLPanel::MouseMoveAt(int32_t AX, int32_t AY) {
  // Where hint areas overlap, the last in the list wins; for links it is the first.
  const THTMLArea* hint = HTMLAreaAt(FLayout.Hints(), AX, AY, true);
  const std::string text = hint ? hint->Text : std::string();
  // Comparing with the hint already shown keeps moves within one area from setting the tooltip
  // again and again.
  if (text != FHintShown) {
    FHintShown = text;
    if (text.empty()) UnsetToolTip();
    else SetToolTip(ToWx(text));
  }
  const bool overLink = HTMLAreaAt(FLayout.Links(), AX, AY) != nullptr;
  if (overLink != FHandCursor) {
    FHandCursor = overLink;
    SetCursor(overLink ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
  }
}

void THTMLPanel::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  // Without a colour of its own the panel lets its parent's background show.
  if (UseBgCol()) {
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
  }
  LayoutAndPaint(false, &dc);
}

void THTMLPanel::OnSize(wxSizeEvent& AEvent) {
  AEvent.Skip();
  InvalidateBestSize();
  // A change of height alone, such as FitHeight's own SetSize, needs no new measurement.
  if (FAutoSize && GetSize().x != FMeasuredWidth) FitHeight();
}

void THTMLPanel::OnLeftUp(wxMouseEvent& AEvent) {
  AEvent.Skip();
  ClickAt(AEvent.GetX(), AEvent.GetY());
}

void THTMLPanel::OnMotion(wxMouseEvent& AEvent) {
  AEvent.Skip();
  MouseMoveAt(AEvent.GetX(), AEvent.GetY());
}
