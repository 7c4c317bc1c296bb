#include "framework/HTMLLayout.h"

#include <limits>
#include <string_view>

#include "core/QelRegExpr.h"

namespace {

// Pen arithmetic saturates: pen tags carry any 32-bit value.
int32_t Sat(int64_t AValue) {
  if (AValue > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (AValue < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(AValue);
}

// Byte length and code point of the UTF-8 character at APos; a byte that
// starts no well-formed sequence is one character of its own value.
size_t DecodeChar(std::string_view AText, size_t APos, uint32_t& ACode) {
  const auto b = static_cast<unsigned char>(AText[APos]);
  size_t n = 1;
  uint32_t code = b;
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
    code = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    code = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    code = b & 0x07;
  }
  if (n == 1 || APos + n > AText.size()) {
    ACode = b;
    return 1;
  }
  for (size_t i = 1; i < n; ++i) {
    const auto c = static_cast<unsigned char>(AText[APos + i]);
    if ((c & 0xC0) != 0x80) {
      ACode = b;
      return 1;
    }
    code = (code << 6) | (c & 0x3F);
  }
  ACode = code;
  return n;
}

// Removes blanks and control characters (bytes below 33) at the start.
std::string_view TrimLeftControls(std::string_view AText) {
  size_t i = 0;
  while (i < AText.size() && static_cast<unsigned char>(AText[i]) < 33) ++i;
  return AText.substr(i);
}

bool StartsWith(std::string_view AText, std::string_view APrefix) {
  return AText.substr(0, APrefix.size()) == APrefix;
}

// The value of a tag "<name=value>" whose prefix "<name=" is APrefixLen long.
std::string TagValue(const std::string& ATag, size_t APrefixLen) {
  return ATag.substr(APrefixLen, ATag.size() - APrefixLen - 1);
}

}  // namespace

// State of one pass; the pen and margins never leave it.
class THTMLLayout::TPass {
 public:
  TPass(THTMLLayout& AOwner, int32_t AWidth, const THTMLLayoutParams& AParams, const THTMLMeasurer& AMeasurer)
      : O(AOwner), P(AParams), M(AMeasurer) {
    O.FItems.clear();
    O.FLinks.clear();
    O.FHints.clear();
    O.FHasHintAreas = false;
    Pitch = Sat(int64_t{M.TextHeight("Wg", Style)} + P.LineHeight);
    LeftMargin = Sat(int64_t{P.Padding} + P.PaddingLeft + P.StartX);
    X = LeftMargin;
    Y = Sat(int64_t{P.Padding} + P.PaddingTop + P.StartY);
    Bottom = Y;
    ContentRight = Sat(int64_t{AWidth} - P.Padding - P.PaddingRight);
    RightLimit = Sat(int64_t{ContentRight} - P.EndX);
  }

  void Run(const std::string& AHTML) {
    size_t pos = 0;
    while (true) {
      const size_t lt = AHTML.find('<', pos);
      const size_t gt = lt == std::string::npos ? std::string::npos : AHTML.find('>', lt);
      if (gt == std::string::npos) {
        // No further tag: the rest, a "<" without ">" included, is text.
        DrawRun(std::string_view(AHTML).substr(pos));
        NoteBottom();
        break;
      }
      DrawRun(std::string_view(AHTML).substr(pos, lt - pos));
      NoteBottom();
      pos = gt + 1;
      ApplyTag(AHTML.substr(lt, gt - lt + 1));
      NoteBottom();
    }
    if (Y < Bottom) Y = Bottom;
    O.FContentHeight = Sat(int64_t{Y} + Pitch + P.Padding + P.PaddingBottom);
  }

 private:
  THTMLLayout& O;
  const THTMLLayoutParams& P;
  const THTMLMeasurer& M;

  THTMLFontStyle Style;
  TColor Color = HTMLColorDefault;
  int32_t Pitch = 0;
  int32_t LeftMargin = 0, ContentRight = 0, RightLimit = 0;
  int32_t X = 0, Y = 0, Bottom = 0;
  bool InLink = false, InHint = false;
  std::string LinkTarget, HintText;
  int32_t LinkStartX = 0, LinkStartY = 0, HintStartX = 0, HintStartY = 0;

  // A run that wraps leaves the pen below the last tag's line; the lowest
  // line drawn must count even when a later tag moves the pen up again.
  void NoteBottom() {
    if (Y > Bottom) Bottom = Y;
  }

  int32_t Width(std::string_view AText) const { return M.TextWidth(std::string(AText), Style); }

  // True when AText drawn at AX stays left of the right limit. Long texts
  // are first tried by a prefix, so wrapping a huge run does not measure
  // its whole rest for every line.
  bool Fits(std::string_view AText, int32_t AX) const {
    constexpr size_t kProbe = 512;
    if (AText.size() > kProbe) {
      size_t cut = kProbe;
      while (cut < AText.size() && (static_cast<unsigned char>(AText[cut]) & 0xC0) == 0x80) ++cut;
      if (int64_t{Width(AText.substr(0, cut))} + AX >= RightLimit) return false;
    }
    return int64_t{Width(AText)} + AX < RightLimit;
  }

  void Emit(std::string_view AText) {
    THTMLItem item;
    item.Kind = THTMLItem::hikText;
    item.X = X;
    item.Y = Y;
    item.Text = std::string(AText);
    item.Style = Style;
    item.Color = Color;
    O.FItems.push_back(std::move(item));
  }

  void NewLine() {
    X = LeftMargin;
    Y = Sat(int64_t{Y} + Pitch);
  }

  void RecordPiece(std::vector<THTMLArea>& AList, const std::string& AText, int32_t& AStartX, int32_t& AStartY,
                   std::string_view ALine) {
    THTMLArea area;
    area.Text = AText;
    area.Rect = {AStartX, AStartY, Sat(int64_t{X} + Width(ALine)), Sat(int64_t{Y} + Pitch)};
    if (area.Rect.Left > area.Rect.Right) {
      area.Rect.Left = LeftMargin;
      area.Rect.Top = Sat(int64_t{area.Rect.Top} + Pitch);
    }
    AList.push_back(std::move(area));
    AStartX = LeftMargin;
    AStartY = Sat(int64_t{Y} + Pitch);
  }

  void DrawRun(std::string_view ARun) {
    if (ARun.empty()) return;
    // A first word that would reach the right limit starts a new line.
    if (X > LeftMargin) {
      const std::string_view s = TrimLeftControls(ARun);
      const size_t space = s.find(' ');
      const std::string_view word = space == std::string_view::npos ? s : s.substr(0, space + 1);
      if (!word.empty() && int64_t{Width(word)} + X >= RightLimit) {
        NewLine();
        ARun = TrimLeftControls(ARun);
      }
    }
    if (TrimText(ARun).empty()) return;
    if (Fits(ARun, X)) {
      Emit(ARun);
      X = Sat(int64_t{X} + Width(ARun));
      return;
    }
    while (!ARun.empty() && !Fits(ARun, X)) {
      std::string piece;
      size_t fit = 0, lastBreak = 0;
      for (size_t p = 0; p < ARun.size();) {
        uint32_t code = 0;
        const size_t len = DecodeChar(ARun, p, code);
        if (code == 0) break;
        piece.append(ARun.substr(p, len));
        if (int64_t{M.TextWidth(piece, Style)} + X >= RightLimit) break;
        if (code == ' ' || code > 10000) lastBreak = fit;
        fit += len;
        p += len;
      }
      std::string_view line;
      if (lastBreak > 0) line = ARun.substr(0, lastBreak);
      else if (fit > 0) line = ARun.substr(0, fit);
      else line = ARun;
      ARun.remove_prefix(line.size());
      if (!line.empty()) {
        if (InLink) RecordPiece(O.FLinks, LinkTarget, LinkStartX, LinkStartY, line);
        if (InHint) RecordPiece(O.FHints, HintText, HintStartX, HintStartY, line);
        Emit(line);
        NewLine();
        ARun = TrimLeftControls(ARun);
      }
      if (!ARun.empty() && Fits(ARun, X)) {
        Emit(ARun);
        X = Sat(int64_t{X} + Width(ARun));
        ARun = {};
      }
    }
  }

  void ApplyTag(const std::string& ATag) {
    const size_t n = ATag.size();
    int32_t v = 0;
    if (ATag == "<b>") Style.Bold = true;
    else if (ATag == "</b>") Style.Bold = false;
    else if (ATag == "<i>") Style.Italic = true;
    else if (ATag == "</i>") Style.Italic = false;
    else if (ATag == "<u>") Style.Underline = true;
    else if (ATag == "</u>") Style.Underline = false;
    else if (ATag == "<s>") Style.StrikeOut = true;
    else if (ATag == "</s>") Style.StrikeOut = false;
    else if (ATag == "<p>") {
      X = LeftMargin;
      Y = Sat(int64_t{Y} + Pitch + P.ParagraphHeight);
    } else if (ATag == "<p2>") {
      X = LeftMargin;
      Y = Sat(int64_t{Y} + Pitch + P.ParagraphHeight2);
    } else if (ATag == "<br>") {
      NewLine();
    } else if (StartsWith(ATag, "<col=") && n == 12) {
      if (TryStrToInt("$" + TagValue(ATag, 5), v))
        Color = ((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16);
    } else if (StartsWith(ATag, "<col=") && n == 9) {
      if (TryStrToInt("$" + TagValue(ATag, 5), v))
        Color = ((v >> 8) & 0xF) * 0x11 | (((v >> 4) & 0xF) * 0x11) << 8 | ((v & 0xF) * 0x11) << 16;
    } else if (ATag == "</col>") {
      Color = HTMLColorDefault;
    } else if (StartsWith(ATag, "<a=") && n > 5) {
      O.SavedColor = Color;
      Color = P.LinkColor;
      LinkTarget = TagValue(ATag, 3);
      LinkStartX = X;
      LinkStartY = Y;
      InLink = true;
    } else if (ATag == "</a>" && InLink) {
      Color = O.SavedColor;
      if (X < LinkStartX) LinkStartX = LeftMargin;
      O.FLinks.push_back({LinkTarget, {LinkStartX, LinkStartY, X, Sat(int64_t{Y} + Pitch)}});
      LinkTarget.clear();
      InLink = false;
    } else if (StartsWith(ATag, "<hint=") && n > 7) {
      HintText = TagValue(ATag, 6);
      HintStartX = X;
      HintStartY = Y;
      InHint = true;
    } else if (ATag == "</hint>" && InHint) {
      if (X < HintStartX) HintStartX = LeftMargin;
      O.FHints.push_back({HintText, {HintStartX, HintStartY, X, Sat(int64_t{Y} + Pitch)}});
      HintText.clear();
      InHint = false;
      O.FHasHintAreas = true;
    } else if (StartsWith(ATag, "<setx=") && n > 7) {
      if (TryStrToInt(TagValue(ATag, 6), v)) X = v;
    } else if (StartsWith(ATag, "<sety=") && n > 7) {
      if (TryStrToInt(TagValue(ATag, 6), v)) Y = v;
    } else if (StartsWith(ATag, "<movex=") && n > 8) {
      if (TryStrToInt(TagValue(ATag, 7), v)) X = Sat(int64_t{X} + v);
    } else if (StartsWith(ATag, "<movey=") && n > 8) {
      if (TryStrToInt(TagValue(ATag, 7), v)) Y = Sat(int64_t{Y} + v);
    } else if (StartsWith(ATag, "<column=") && n > 9) {
      if (TryStrToInt(TagValue(ATag, 8), v)) RightLimit = Sat(int64_t{LeftMargin} + v);
    } else if (ATag == "</column>") {
      RightLimit = ContentRight;
    } else if (ATag == "<remx>") {
      O.RememberedX = X;
    } else if (ATag == "<remy>") {
      O.RememberedY = Y;
    } else if (ATag == "<setremx>") {
      X = O.RememberedX;
    } else if (ATag == "<setremy>") {
      Y = O.RememberedY;
    } else if (StartsWith(ATag, "<setstartx=") && n > 12) {
      if (TryStrToInt(TagValue(ATag, 11), v)) LeftMargin = Sat(int64_t{P.Padding} + P.PaddingLeft + v);
      X = LeftMargin;
    } else if (StartsWith(ATag, "<setendx=") && n > 10) {
      if (TryStrToInt(TagValue(ATag, 9), v)) RightLimit = Sat(int64_t{ContentRight} - v);
    } else if (StartsWith(ATag, "<img=") && n > 6) {
      DrawImage(TagValue(ATag, 5));
    } else {
      Emit(ATag);
      X = Sat(int64_t{X} + Width(ATag));
    }
  }

  void DrawImage(const std::string& AName) {
    int32_t w = 0, h = 0;
    if (!M.ImageSize || !M.ImageSize(AName, w, h)) return;
    THTMLItem item;
    item.Kind = THTMLItem::hikImage;
    item.X = X;
    item.Y = Y;
    item.Text = AName;
    O.FItems.push_back(std::move(item));
    Y = Sat(int64_t{Y} + h - Pitch);
    X = Sat(int64_t{X} + w);
  }
};

void THTMLLayout::Run(const std::string& AHTML, int32_t AWidth, const THTMLLayoutParams& AParams,
                      const THTMLMeasurer& AMeasurer) {
  TPass pass(*this, AWidth, AParams, AMeasurer);
  pass.Run(AHTML);
  if (!AParams.RightToLeft) return;
  for (THTMLItem& item : FItems) {
    int32_t width = 0, height = 0;
    if (item.Kind == THTMLItem::hikText)
      width = AMeasurer.TextWidth ? AMeasurer.TextWidth(item.Text, item.Style) : 0;
    else if (AMeasurer.ImageSize)
      AMeasurer.ImageSize(item.Text, width, height);
    item.X = AWidth - item.X - width;
  }
  for (auto* areas : {&FLinks, &FHints})
    for (THTMLArea& area : *areas) {
      const int32_t left = area.Rect.Left;
      area.Rect.Left = AWidth - area.Rect.Right;
      area.Rect.Right = AWidth - left;
    }
}

std::string PreprocessHTML(const std::string& AHTML, bool AAutoCreateLinks, bool AAutoCreateLineBreaks) {
  std::string s = AHTML;
  if (AAutoCreateLineBreaks) s = ReplaceAll(s, "\n", "<p>");
  if (AAutoCreateLinks) {
    static const char* const kRules[][2] = {
        {" ([a-z0-9.-]+\\.[a-z]{2,4}/[a-z0-9.-]+)\\. ", " <a=$1>$1</a>\\. "},
        {" ([a-z0-9.-]+\\.[a-z]{2,4}/[a-z0-9.-]+)\\.$", " <a=$1>$1</a>\\."},
        {" ([a-z0-9.-]+\\.[a-z]{2,4}/[a-z0-9.-]+) ", " <a=$1>$1</a> "},
        {" ([a-z0-9.-]+\\.[a-z]{2,4}/[a-z0-9.-]+)$", " <a=$1>$1</a>"},
    };
    for (const auto& rule : kRules) s = RegexReplaceAll(s, rule[0], rule[1]);
  }
  return s;
}

namespace {

// "scheme://..." or "mailto:...": the target names its own protocol.
bool HasScheme(std::string_view ATarget) {
  if (StartsWith(ATarget, "mailto:")) return true;
  size_t i = 0;
  while (i < ATarget.size()) {
    const char c = ATarget[i];
    const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    if (!(alpha || (i > 0 && other))) break;
    ++i;
  }
  return i > 0 && ATarget.substr(i, 3) == "://";
}

}  // namespace

std::string HTMLLinkAddress(const std::string& ATarget) {
  if (StartsWith(ATarget, "link:") || HasScheme(ATarget)) return ATarget;
  for (const char* host : {"www.", "de.", "en.", "es.", "fr."})
    if (StartsWith(ATarget, host)) return "http://" + ATarget;
  return "http://www." + ATarget;
}

THTMLLinkAction ResolveHTMLLink(const std::string& ATarget, const std::string& AURLAppendix,
                                const std::string& AURLAppendixForURLPart) {
  THTMLLinkAction action;
  std::string address = HTMLLinkAddress(ATarget);
  if (StartsWith(address, "link:")) {
    int32_t id = 0;
    if (TryStrToInt(TrimText(std::string_view(address).substr(address.find(':') + 1)), id)) {
      action.Kind = THTMLLinkAction::hlaLinkID;
      action.LinkID = id;
    }
    return action;
  }
  if (!AURLAppendixForURLPart.empty() &&
      UTF8LowerCase(address).find(UTF8LowerCase(AURLAppendixForURLPart)) != std::string::npos) {
    // A query appended to a bare host must not become part of the host name.
    const size_t hostStart = address.find("://");
    if (hostStart != std::string::npos && address.find_first_of("/?#", hostStart + 3) == std::string::npos &&
        !AURLAppendix.empty())
      address += "/";
    address += AURLAppendix;
  }
  action.Kind = THTMLLinkAction::hlaOpenURL;
  action.URL = address;
  return action;
}

const THTMLArea* HTMLAreaAt(const std::vector<THTMLArea>& AAreas, int32_t AX, int32_t AY, bool ALast) {
  const THTMLArea* found = nullptr;
  for (const THTMLArea& a : AAreas) {
    if (!a.Rect.Contains(AX, AY)) continue;
    found = &a;
    if (!ALast) break;
  }
  return found;
}
