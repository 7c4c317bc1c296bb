#pragma once
// The control that shows the framework's formatted texts (info pages,
// explanations in the settings window). It lays the markup out with
// THTMLLayout against its own font, draws the result, opens links on a
// click and shows hints under the mouse.
#include <wx/image.h>
#include <wx/window.h>

#include <cstdint>
#include <functional>
#include <string>

#include "controls/ControlTypes.h"
#include "core/QelCanvasText.h"
#include "framework/HTMLLayout.h"

class wxDC;
class wxFont;

// ---- canvas text on wx ----------------------------------------------------

// Measures texts with the DC's current font; the DC must outlive the result.
TTextWidthFunc CanvasTextWidth(wxDC& ADC);
// Width in pixels of AText in AFont, measured off screen.
int32_t TextWidthOfFont(const wxFont& AFont, const std::string& AText);
// The canvas-text functions on a DC.
std::string FitTextDotsRight(const std::string& AText, int32_t AMaxWidth, wxDC& ACanvas, const std::string& ASuffix);
std::string FitTextMiddle(const std::string& AText, int32_t AMaxWidth, wxDC& ACanvas, const std::string& ASuffix);
void WrapTextToWidth(TStrArray& ALines, const std::string& AText, int32_t AWidth, wxDC& ACanvas);

// ---- named image resources ------------------------------------------------

// The program's named images. A raw-data resource holds the bytes of a
// picture in any format wx loads; a bitmap resource is an image that the
// markup panel may make transparent. Lookup tries raw data first.
void RegisterRawDataResource(const std::string& AName, const std::string& ABytes);
void RegisterBitmapResource(const std::string& AName, const wxImage& AImage);
// The raw-data resource loaded, else the bitmap resource (pixels of
// ATransparentColor masked unless it is clNone); false when neither exists
// or the data does not load.
bool LoadImageResource(const std::string& AName, TColor ATransparentColor, wxImage& AImage);

// ---- the panel ------------------------------------------------------------

// Sender, then the number of a "link:N" target.
using THTMLPanelLinkClickNotification = std::function<void(wxObject* Sender, int32_t ALinkID)>;

class THTMLPanel : public wxWindow {
 public:
  explicit THTMLPanel(wxWindow* AParent, wxWindowID AId = wxID_ANY, const wxString& AName = "hp");

  const std::string& HTML() const { return FHTML; }
  // Runs PreprocessHTML when AutoCreateLinks or AutoCreateLineBreaks is on,
  // stores the result and repaints.
  void SetHTML(const std::string& AValue);

  int32_t LineHeight() const { return FParams.LineHeight; }
  void SetLineHeight(int32_t AValue) { SetParam(FParams.LineHeight, AValue); }
  int32_t ParagraphHeight() const { return FParams.ParagraphHeight; }
  void SetParagraphHeight(int32_t AValue) { SetParam(FParams.ParagraphHeight, AValue); }
  int32_t ParagraphHeight2() const { return FParams.ParagraphHeight2; }
  void SetParagraphHeight2(int32_t AValue) { SetParam(FParams.ParagraphHeight2, AValue); }
  TColor LinkColor() const { return FParams.LinkColor; }
  void SetLinkColor(TColor AValue) { SetParam(FParams.LinkColor, AValue); }
  int32_t Padding() const { return FParams.Padding; }
  void SetPadding(int32_t AValue) { SetParam(FParams.Padding, AValue); }
  int32_t PaddingTop() const { return FParams.PaddingTop; }
  void SetPaddingTop(int32_t AValue) { SetParam(FParams.PaddingTop, AValue); }
  int32_t PaddingRight() const { return FParams.PaddingRight; }
  void SetPaddingRight(int32_t AValue) { SetParam(FParams.PaddingRight, AValue); }
  int32_t PaddingBottom() const { return FParams.PaddingBottom; }
  void SetPaddingBottom(int32_t AValue) { SetParam(FParams.PaddingBottom, AValue); }
  int32_t PaddingLeft() const { return FParams.PaddingLeft; }
  void SetPaddingLeft(int32_t AValue) { SetParam(FParams.PaddingLeft, AValue); }
  int32_t StartX() const { return FParams.StartX; }
  void SetStartX(int32_t AValue) { SetParam(FParams.StartX, AValue); }
  int32_t StartY() const { return FParams.StartY; }
  void SetStartY(int32_t AValue) { SetParam(FParams.StartY, AValue); }
  int32_t EndX() const { return FParams.EndX; }
  void SetEndX(int32_t AValue) { SetParam(FParams.EndX, AValue); }
  bool RightToLeft() const { return FParams.RightToLeft; }
  void SetRightToLeft(bool AValue) { SetParam(FParams.RightToLeft, AValue); }
  TColor TransparentColorBitmapRes() const { return FTransparentColorBitmapRes; }
  void SetTransparentColorBitmapRes(TColor AValue);

  // Height that the last layout pass needed.
  int32_t ContentHeight() const { return FLayout.ContentHeight(); }

  bool AutoCreateLinks() const { return FAutoCreateLinks; }
  void SetAutoCreateLinks(bool AValue) { FAutoCreateLinks = AValue; }
  bool AutoCreateLineBreaks() const { return FAutoCreateLineBreaks; }
  void SetAutoCreateLineBreaks(bool AValue) { FAutoCreateLineBreaks = AValue; }
  const std::string& URLAppendix() const { return FURLAppendix; }
  void SetURLAppendix(const std::string& AValue) { FURLAppendix = AValue; }
  const std::string& URLAppendixForURLPart() const { return FURLAppendixForURLPart; }
  void SetURLAppendixForURLPart(const std::string& AValue) { FURLAppendixForURLPart = AValue; }

  // With AutoSize the panel keeps its height at ContentHeight for its
  // current width and lets its parent lay out again.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool AValue);

  int32_t Tag() const { return FTag; }
  void SetTag(int32_t AValue) { FTag = AValue; }

  THTMLPanelLinkClickNotification OnLinkClick;
  // Opens a web address; unset, the desktop's browser opens it.
  std::function<void(const std::string& AURL)> OnOpenURL;

  // One layout pass: painting on ADC, or with AMeasureOnly on an off-screen
  // canvas. Both rebuild the link and hint lists and ContentHeight.
  void LayoutAndPaint(bool AMeasureOnly, wxDC* ADC = nullptr);
  const THTMLLayout& LayoutResult() const { return FLayout; }

  // The link action at a client point, as a click there runs it.
  void ClickAt(int32_t AX, int32_t AY);
  // Hint and cursor for the mouse at a client point.
  void MouseMoveAt(int32_t AX, int32_t AY);

 protected:
  wxSize DoGetBestClientSize() const override;

 private:
  template <typename T>
  void SetParam(T& AField, T AValue) {
    if (AField == AValue) return;
    AField = AValue;
    Changed();
  }
  void Changed();
  void FitHeight();
  THTMLMeasurer MakeMeasurer(wxDC& ADC);
  const wxFont& StyleFont(const THTMLFontStyle& AStyle);
  bool LoadImage(const std::string& AName, wxImage& AImage);

  void OnPaint(wxPaintEvent& AEvent);
  void OnSize(wxSizeEvent& AEvent);
  void OnLeftUp(wxMouseEvent& AEvent);
  void OnMotion(wxMouseEvent& AEvent);

  std::string FHTML;
  THTMLLayoutParams FParams;
  THTMLLayout FLayout;
  TColor FTransparentColorBitmapRes = clNone;
  bool FAutoCreateLinks = false;
  bool FAutoCreateLineBreaks = false;
  bool FAutoSize = false;
  bool FFitting = false;
  std::string FURLAppendix, FURLAppendixForURLPart;
  int32_t FTag = 0;
  int FMeasuredWidth = -1;
  std::string FHintShown;
  bool FHandCursor = false;
  wxFont FFonts[16];
  wxFont FFontsBase;
};
