// Readers of the formats with a text header: Netpbm, XBM and XPM.
#include "fileinfo/image/QelImageInfo.h"

namespace {

// XBM defines sit at the top of each image; a file of several images keeps
// them within this prefix in any real case, and no reader holds more.
constexpr uint64_t kXBMPrefix = 256 * 1024;
// The XPM reader sees no more than this, so colours listed further on do not affect its result.
constexpr uint64_t kXPMPrefix = 7500;

std::string TrimControls(std::string_view t) {
  size_t a = 0, b = t.size();
  while (a < b && static_cast<unsigned char>(t[a]) <= 32) ++a;
  while (b > a && static_cast<unsigned char>(t[b - 1]) <= 32) --b;
  return std::string(t.substr(a, b - a));
}

bool StartsWith(std::string_view t, std::string_view prefix) { return t.substr(0, prefix.size()) == prefix; }
bool EndsWith(std::string_view t, std::string_view suffix) {
  // Without the size test the subtraction would wrap for a short text and substr would throw.
  return t.size() >= suffix.size() && t.substr(t.size() - suffix.size()) == suffix;
}

// Cutting to four letters lets a colour word match even with the closing quote and comma still
// attached.
std::string ASCIIUpperFirst4(std::string_view t) {
  std::string r(t.substr(0, 4));
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return r;
}

TStrArray Lines(std::string_view text) {
  TStrArray lines;
  ExplodeLines(lines, text);
  return lines;
}

TStrArray Tokens(std::string_view text) {
  TStrArray tokens;
  ExplodeString(tokens, " ", text);
  return tokens;
}

}  // namespace

bool TImageInfo::ReadPNM(TBinaryReader& s) {
  if (s.Size() < 8) return false;
  const std::string magic = s.ReadBytes(2);
  if (magic[0] != 'P') return false;
  // Kept because 'F' and 'f' share one format but differ in colour space and depth.
  const char kind = magic[1];
  switch (kind) {
    case '1': case '4': Format = iifPBM; break;
    case '2': case '5': Format = iifPGM; break;
    case '3': case '6': Format = iifPPM; break;
    case '7': Format = iifPAM; break;
    case 'F': case 'f': Format = iifPFM; break;
    default: return false;
  }
  std::string text = s.ReadBytesUpTo(257);
  // Pixel data may follow the header directly, so the text stops at the first NUL.
  text = text.substr(0, text.find('\0'));
  // Comments run to the end of their line, so they must go before line breaks are turned into
  // blanks. A comment line followed by "4 3" and "255" leaves the tokens 4, 3 and 255.
  if (text.find('#') != std::string::npos) {
    TStrArray lines = Lines(text);
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
      std::string line = lines[i];
      const size_t hash = line.find('#');
      if (hash != std::string::npos) line = TrimControls(line.substr(0, hash));
      joined += (i ? " " : "") + line;
    }
    text = joined;
  }
  text = TrimControls(text);
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  text = ReplaceAll(text, "  ", " ");
  // PAM names its fields, and each flag makes the next token the value of the field just named.
  // The flag is dropped even if that token is no number.
  bool wantWidth = false, wantHeight = false, wantDepth = false;
  int32_t maxVal = 0;
  for (const std::string& token : Tokens(text)) {
    int32_t v = 0;
    const bool isInt = TryStrToInt(token, v);
    if (wantWidth) {
      if (isInt) Width = v;
      wantWidth = false;
    }
    if (wantHeight) {
      if (isInt) Height = v;
      wantHeight = false;
    }
    if (wantDepth) {
      if (isInt) BitsPerPixel = v;
      wantDepth = false;
    }
    // Bare numbers fill width, height and maximum in that order, which relies on the fields
    // starting at zero. A number after a keyword also passes through here: 227 after WIDTH sets
    // Width and then Height too, until 149 after HEIGHT replaces the latter.
    if (isInt) {
      if (Width == 0) Width = v;
      else if (Height == 0) Height = v;
      else if (maxVal == 0) maxVal = v;
    } else if (token == "WIDTH") {
      wantWidth = true;
    } else if (token == "HEIGHT") {
      wantHeight = true;
    } else if (token == "DEPTH") {
      wantDepth = true;
    }
  }
  if (BitsPerPixel == 0) {
    switch (Format) {
      case iifPBM: BitsPerPixel = 1; break;
      // A maximum of 255 still fits in one byte per sample; 1023 needs two.
      case iifPGM: BitsPerPixel = maxVal < 256 ? 8 : 16; break;
      case iifPPM: BitsPerPixel = maxVal < 256 ? 24 : 32; break;
      case iifPAM: BitsPerPixel = 32; break;
      default: BitsPerPixel = kind == 'f' ? 1 : 24; break;
    }
  }
  switch (Format) {
    case iifPBM: ColorSpace = icsBlackAndWhite; break;
    case iifPGM: ColorSpace = icsGrayScale; break;
    case iifPPM: ColorSpace = icsRGB; break;
    case iifPFM: ColorSpace = kind == 'f' ? icsGrayScale : icsRGB; break;
    default: break;
  }
  FrameCount = 1;
  Quality = 100;
  return true;
}

bool TImageInfo::ReadXBM(TBinaryReader& s) {
  const TStrArray lines = Lines(s.ReadBytesUpTo(kXBMPrefix));
  if (lines.size() < 3) return false;
  for (const std::string& raw : lines) {
    const std::string line = TrimControls(raw);
    if (!StartsWith(line, "#define ")) continue;
    const std::string rest = line.substr(8);
    // The name ends at the first blank and the remainder must be a number, so other defines are
    // passed over.
    const size_t blank = rest.find(' ');
    if (blank == std::string::npos) continue;
    const std::string name = rest.substr(0, blank);
    int32_t v = 0;
    if (!TryStrToInt(rest.substr(blank + 1), v)) continue;
    // The name carries the image's own prefix, so just its ending is compared. With a_width 16 and
    // b_width 32 the first width is kept and FrameCount becomes 2.
    if (EndsWith(name, "width")) {
      if (Width == 0) Width = v;
      if (FrameCount < INT32_MAX) ++FrameCount;
    } else if (EndsWith(name, "height")) {
      if (Height == 0) Height = v;
    }
  }
  // A count above zero proves that a width was found.
  if (FrameCount > 0 && Height > 0) {
    BitsPerPixel = 1;
    ColorSpace = icsBlackAndWhite;
    Quality = 100;
    Format = iifXBM;
    return true;
  }
  return false;
}

bool TImageInfo::ReadXPM(TBinaryReader& s) {
  const std::string text = s.ReadBytesUpTo(kXPMPrefix);
  const TStrArray lines = Lines(text);
  if (lines.size() < 3) return false;
  int32_t w = 0, h = 0, colors = 0;
  bool hex = false, hsv = false, transparent = false;
  // Text that is no number leaves the target as it was, so a missing size stays 0 and fails the
  // last test.
  auto intOf = [](const std::string& t, int32_t& into) {
    int32_t v = 0;
    if (TryStrToInt(t, v)) into = v;
  };
  // The first line selects one of three dialects: sizes in defines, the plain XPM2 text, or C
  // source with quoted strings. Another first line leaves the size at 0 and the file is refused.
  if (StartsWith(lines[0], "#define ")) {
    for (const std::string& line : lines) {
      if (!StartsWith(line, "#define ")) continue;
      const size_t b1 = line.find(' ');
      const size_t b2 = line.find(' ', b1 + 1);
      if (b2 == std::string::npos) continue;
      const std::string name = TrimControls(line.substr(b1 + 1, b2 - b1 - 1));
      const std::string value = TrimControls(line.substr(b2 + 1));
      if (name == "XFACE_width") intOf(value, w);
      else if (name == "XFACE_height") intOf(value, h);
      else if (name == "XFACE_ncolors") intOf(value, colors);
    }
    hex = text.find("\"#") != std::string::npos;
  } else if (lines[0] == "! XPM2") {
    const TStrArray values = Tokens(lines[1]);
    if (values.size() < 4) return false;
    intOf(values[0], w), intOf(values[1], h), intOf(values[2], colors);
    // The 64-bit sum cannot overflow for a huge colour count. In a line such as "a c #FFFFFF" the
    // third token is the colour.
    for (int64_t i = 2; i < int64_t{2} + colors && i < static_cast<int64_t>(lines.size()); ++i) {
      const TStrArray t = Tokens(lines[i]);
      if (t.size() > 2 && !t[2].empty() && t[2][0] == '#') hex = true;
    }
  } else if (lines[0] == "/* XPM */") {
    const TCharSet trim = CharSetOf(" \",");
    size_t at = 1;
    for (; at < lines.size(); ++at) {
      if (!StartsWith(lines[at], "\"")) continue;
      // The line "16 16 3 1" in quotes, with its comma, becomes four tokens once trimmed. Quoted
      // lines with fewer are passed over.
      const TStrArray t = Tokens(TrimChars(lines[at], trim));
      if (t.size() >= 4) {
        intOf(t[0], w), intOf(t[1], h), intOf(t[2], colors);
        break;
      }
    }
    if (at >= lines.size()) return false;
    int32_t counted = 0;
    for (size_t i = at + 1; i < lines.size() && counted < colors; ++i) {
      std::string line = lines[i];
      // Comments and very short lines do not use up the colour count.
      if (line.size() < 3 || line[0] == '/') continue;
      ++counted;
      // Character 0 is the quote and 1 the pixel's symbol. A blank symbol would vanish when spaces
      // are collapsed and shift the colour out of the third place, so a quoted "  c None" is read
      // as "x c None".
      if (line[1] == ' ' && line[2] == ' ') line[1] = 'x';
      const TStrArray t = Tokens(CollapseSpaces(line.substr(1)));
      if (t.size() < 3 || t[2].size() < 2) break;
      if (t[2][0] == '#') hex = true;
      else if (t[2][0] == '%') hsv = true;
      else if (ASCIIUpperFirst4(t[2]) == "NONE") transparent = true;
    }
  }
  if (w > 0 && h > 0) {
    // The fields are written only once a size is known, so a refused file leaves them untouched.
    Width = w;
    Height = h;
    ColorSpace = hsv ? icsHSV : hex ? icsRGB : icsPalette;
    // With named colours alone the depth is left as it was.
    if (hex || hsv) BitsPerPixel = transparent ? 32 : 24;
    FrameCount = 1;
    Quality = 100;
    Format = iifXPM;
    return true;
  }
  return false;
}
