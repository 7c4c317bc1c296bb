#pragma once
// Layout of the framework's small markup language (the texts of the info
// dialog, the settings window and the settings pages). One pass reads the
// markup from left to right, keeps a pen position, word-wraps text runs,
// follows the style, colour and pen tags and records the rectangles of links
// and hint areas. Widths come from an injected measurer, so the layout runs
// without a window; the markup panel draws the items it produces.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/QelBasic.h"

// The control's own text colour, and "no colour" (same values as the
// controls' clDefault and clNone).
constexpr TColor HTMLColorDefault = 0x20000000;
constexpr TColor HTMLColorNone = 0x1FFFFFFF;

struct THTMLFontStyle {
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  bool operator==(const THTMLFontStyle&) const = default;
};

// Right and bottom are exclusive.
struct THTMLRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Contains(int32_t AX, int32_t AY) const { return AX >= Left && AX < Right && AY >= Top && AY < Bottom; }
  bool operator==(const THTMLRect&) const = default;
};

// One link piece (Text = target) or one hint area (Text = hint text).
struct THTMLArea {
  std::string Text;
  THTMLRect Rect;
};

// Something to draw at (X, Y), the top-left corner.
struct THTMLItem {
  enum TKind { hikText, hikImage };
  TKind Kind = hikText;
  int32_t X = 0, Y = 0;
  std::string Text;  // the text, or the image's resource name
  THTMLFontStyle Style;
  TColor Color = HTMLColorDefault;
};

struct THTMLMeasurer {
  // Width in pixels of a whole text in a style.
  std::function<int32_t(const std::string& AText, const THTMLFontStyle& AStyle)> TextWidth;
  // Height in pixels of a text in a style.
  std::function<int32_t(const std::string& AText, const THTMLFontStyle& AStyle)> TextHeight;
  // Size of a named image resource; false when there is no such resource.
  std::function<bool(const std::string& AName, int32_t& AWidth, int32_t& AHeight)> ImageSize;
};

struct THTMLLayoutParams {
  int32_t LineHeight = 0;
  int32_t ParagraphHeight = 10;
  int32_t ParagraphHeight2 = 10;
  TColor LinkColor = 0xFF0000;
  int32_t Padding = 0;
  int32_t PaddingTop = 0, PaddingRight = 0, PaddingBottom = 0, PaddingLeft = 0;
  int32_t StartX = 0;
  int32_t StartY = 0;
  int32_t EndX = 0;
  // A right-to-left language: every line is the mirror image of its
  // left-to-right layout, flush to the right edge, its pieces from right
  // to left.
  bool RightToLeft = false;
};

class THTMLLayout {
 public:
  // One layout pass over AHTML for a control AWidth pixels wide.
  void Run(const std::string& AHTML, int32_t AWidth, const THTMLLayoutParams& AParams,
           const THTMLMeasurer& AMeasurer);

  const std::vector<THTMLItem>& Items() const { return FItems; }
  const std::vector<THTMLArea>& Links() const { return FLinks; }
  const std::vector<THTMLArea>& Hints() const { return FHints; }
  int32_t ContentHeight() const { return FContentHeight; }
  // True when the last pass closed a hint area (the control then shows hints).
  bool HasHintAreas() const { return FHasHintAreas; }

  // Kept from pass to pass: "<remx>"/"<remy>" and the colour saved by "<a=".
  int32_t RememberedX = 0;
  int32_t RememberedY = 0;
  TColor SavedColor = HTMLColorDefault;

 private:
  class TPass;
  std::vector<THTMLItem> FItems;
  std::vector<THTMLArea> FLinks;
  std::vector<THTMLArea> FHints;
  int32_t FContentHeight = 0;
  bool FHasHintAreas = false;
};

// The text with line feeds turned into "<p>" (AAutoCreateLineBreaks) and
// plain lower-case web addresses of the form host.tld/path turned into links
// (AAutoCreateLinks).
std::string PreprocessHTML(const std::string& AHTML, bool AAutoCreateLinks, bool AAutoCreateLineBreaks);

// The address a link target opens: "link:" targets and targets that carry a
// scheme stay as they are; "www.", "de.", "en.", "es." and "fr." hosts get
// "http://"; anything else gets "http://www.".
std::string HTMLLinkAddress(const std::string& ATarget);

// What a click on a link does.
struct THTMLLinkAction {
  enum TKind { hlaNone, hlaLinkID, hlaOpenURL };
  TKind Kind = hlaNone;
  int32_t LinkID = 0;
  std::string URL;
};

// "link:N" gives the number N (nothing when N is not a whole number); any
// other target gives the address to open, with AURLAppendix added when the
// address contains AURLAppendixForURLPart (compared without case).
THTMLLinkAction ResolveHTMLLink(const std::string& ATarget, const std::string& AURLAppendix,
                                const std::string& AURLAppendixForURLPart);

// The first (or with ALast the last) area containing the point, or nullptr.
const THTMLArea* HTMLAreaAt(const std::vector<THTMLArea>& AAreas, int32_t AX, int32_t AY, bool ALast = false);
