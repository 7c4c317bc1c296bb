/*
 * Finds out the format of an image file and runs the matching header reader, which fills the
 * fields of TImageInfo. LoadFromFile tries the reader named by the extension first and, if that
 * gives false, the one named by the first 15 bytes. CallReader opens the file and passes formats
 * other than the icon ones on to ReadStream, which rewinds, dispatches and clamps. LoadFromFile
 * turns an EFileInfoError into text in Error, while a direct call to a method such as ReadPNGInfo
 * lets it reach the caller.
 */
#include "fileinfo/image/QelImageInfo.h"

#include <algorithm>
#include <cstring>

namespace {

// Expects upper case without the dot. The result picks a reader rather than the exact format: CUR
// gives iifICO and HEIC or AVIF gives iifHEIF, since each group shares one reader.
TImageInfoFormat FormatFromExtension(const std::string& ext) {
  static const struct { const char* ext; TImageInfoFormat format; } kTable[] = {
      {"JPG", iifJPG},   {"JPEG", iifJPG}, {"JPE", iifJPG},  {"JIF", iifJPG},  {"JFIF", iifJPG},
      {"PNG", iifPNG},   {"MNG", iifMNG},  {"JNG", iifJNG},  {"BMP", iifBMP},  {"DIP", iifBMP},
      {"GIF", iifGIF},   {"PSD", iifPSD},  {"PDD", iifPSD},  {"TGA", iifTGA},  {"TIFF", iifTIFF},
      {"TIF", iifTIFF},  {"ICO", iifICO},  {"CUR", iifICO},  {"ICNS", iifICNS}, {"WEBP", iifWEBP},
      {"JP2", iifJ2K},   {"J2K", iifJ2K},  {"J2C", iifJ2K},  {"JPC", iifJ2K},  {"JPX", iifJ2K},
      {"JPM", iifJ2K},   {"JXL", iifJXL},  {"HEIF", iifHEIF}, {"HEIC", iifHEIF}, {"AVIF", iifHEIF},
      {"PBM", iifPBM},   {"PGM", iifPBM},  {"PPM", iifPBM},  {"PNM", iifPBM},  {"PAM", iifPBM},
      {"PFM", iifPBM},   {"XBM", iifXBM},  {"XPM", iifXPM},
  };
  for (const auto& row : kTable)
    if (ext == row.ext) return row.format;
  return iifUnknow;
}

// Touches a to z only, whatever the locale: 'a' is 97 and becomes 65. The bytes of other letters
// in UTF-8 stay as they are.
std::string UpperASCII(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return text;
}

}  // namespace

TImageInfo::TImageInfo(const std::string& fileName) {
  // Clear leaves Tag alone, so a caller's value in it survives later loads. The result of the load
  // below is dropped; a failure shows only in the fields.
  Tag = 0;
  Clear();
  if (!fileName.empty()) LoadFromFile(fileName);
}

void TImageInfo::Clear() {
  FileName.clear(), AspectRatioStr.clear(), Error.clear();
  ResolutionUnit = resolutionUnitUnknown;
  Format = iifUnknow;
  AspectRatioFactor = 0.0;
  Width = Height = BitsPerPixel = ColorSpace = XResolution = YResolution = FrameCount = Quality = 0;
}

bool TImageInfo::ReadStream(TImageInfoFormat format, TBinaryReader& s) {
  const bool result = ReadFormat(format, s);
  // Runs for a false result too, since a reader may have stored sizes before it gave up.
  ClampSizes();
  return result;
}

// Sizes and counts are never negative, whatever a header or text said.
void TImageInfo::ClampSizes() {
  for (int32_t* v : {&Width, &Height, &FrameCount})
    if (*v < 0) *v = 0;
}

bool TImageInfo::ReadFormat(TImageInfoFormat format, TBinaryReader& s) {
  s.Seek(0);
  switch (format) {
    case iifJPG: return ReadJPEG(s);
    case iifPNG: return ReadPNG(s);
    case iifMNG: return ReadMNG(s);
    case iifJNG: return ReadJNG(s);
    case iifBMP: return ReadBMP(s);
    case iifGIF: return ReadGIF(s);
    case iifPSD: return ReadPSD(s);
    case iifTGA: return ReadTGA(s);
    case iifTIFF: return ReadTIFF(s);
    case iifICO:
    case iifCUR: return ReadICO(s);
    case iifICNS: return ReadICNS(s);
    case iifWEBP: return ReadWEBP(s);
    case iifJ2K: return ReadJ2K(s);
    case iifJXL: return ReadJXL(s);
    case iifAVIF:
    case iifHEIC:
    case iifHEIF: return ReadHEIF(s);
    case iifPBM:
    case iifPGM:
    case iifPPM:
    case iifPAM:
    case iifPFM: return ReadPNM(s);
    case iifXBM: return ReadXBM(s);
    case iifXPM: return ReadXPM(s);
    default: return false;
  }
}

// Each line below becomes one member function. The open stands outside any try block, so
// EFOpenError reaches the caller, and the stream is released when s goes out of scope.
#define TINTLET_IMAGE_READER(Name, format)                                 \
  bool TImageInfo::Name(const std::string& fileName) {                     \
    auto s = TBinaryReader::OpenFileOrThrow(fileName);                     \
    return ReadStream(format, *s);                                         \
  }
TINTLET_IMAGE_READER(ReadJPEGInfo, iifJPG)
TINTLET_IMAGE_READER(ReadPNGInfo, iifPNG)
TINTLET_IMAGE_READER(ReadMNGInfo, iifMNG)
TINTLET_IMAGE_READER(ReadJNGInfo, iifJNG)
TINTLET_IMAGE_READER(ReadBMPInfo, iifBMP)
TINTLET_IMAGE_READER(ReadGIFInfo, iifGIF)
TINTLET_IMAGE_READER(ReadPSDInfo, iifPSD)
TINTLET_IMAGE_READER(ReadTGAInfo, iifTGA)
TINTLET_IMAGE_READER(ReadTIFFInfo, iifTIFF)
TINTLET_IMAGE_READER(ReadWEBPInfo, iifWEBP)
TINTLET_IMAGE_READER(ReadJ2KInfo, iifJ2K)
TINTLET_IMAGE_READER(ReadJXLInfo, iifJXL)
TINTLET_IMAGE_READER(ReadHEIFInfo, iifHEIF)
TINTLET_IMAGE_READER(ReadPNMInfo, iifPBM)
TINTLET_IMAGE_READER(ReadXBMInfo, iifXBM)
TINTLET_IMAGE_READER(ReadXPMInfo, iifXPM)
#undef TINTLET_IMAGE_READER

bool TImageInfo::ReadICOInfo(const std::string& fileName) {
  // The header test may raise (file not openable); everything after it is
  // the icon loader's own business and ends in false.
  const TImageInfoFormat f = GetImageFormatFromHeader(fileName);
  if (f != iifICO && f != iifCUR) return false;
  try {
    auto s = TBinaryReader::OpenFileOrThrow(fileName);
    return ReadICO(*s);
  } catch (...) {
    return false;
  }
}

bool TImageInfo::ReadICNSInfo(const std::string& fileName) {
  // A missing file is a plain false here, unlike in the functions made by the macro, which raise.
  if (!FileExists(fileName)) return false;
  auto s = TBinaryReader::OpenFileOrThrow(fileName);
  return ReadICNS(*s);
}

bool TImageInfo::CallReader(TImageInfoFormat format, const std::string& fileName) {
  switch (format) {
    case iifICO:
    case iifCUR: return ReadICOInfo(fileName);
    case iifICNS: return ReadICNSInfo(fileName);
    case iifUnknow: return false;
    default: {
      auto s = TBinaryReader::OpenFileOrThrow(fileName);
      return ReadStream(format, *s);
    }
  }
}

bool TImageInfo::LoadFromFile(const std::string& fileName) {
  bool result = false;
  Clear();
  const std::string ext = UpperASCII(ExtractFileExtNoDot(fileName));
  // Comes after Clear, so a missing file leaves an empty record with no Error text rather than the
  // data of the last image.
  if (!FileExists(fileName)) return false;
  FileName = fileName;
  try {
    const TImageInfoFormat byExt = FormatFromExtension(ext);
    if (byExt != iifUnknow) result = CallReader(byExt, fileName);
    // Only a plain false leads to the second try; an EFileInfoError from the first reader goes
    // straight to the catch below.
    if (!result) {
      const TImageInfoFormat byHeader = GetImageFormatFromHeader(fileName);
      if (byHeader != iifUnknow) result = CallReader(byHeader, fileName);
    }
    // Needed again here because ReadICOInfo and ReadICNSInfo call their readers directly, past the
    // clamp in ReadStream.
    ClampSizes();
    if (Width > 0 && Height > 0) {
      // Longer side over shorter, so the factor is at least 1: 1920 x 1080 and 1080 x 1920 both
      // give about 1.78.
      AspectRatioFactor = static_cast<double>(std::max(Width, Height)) / std::min(Width, Height);
      AspectRatioStr = FormatAspectRatio(Width, Height, 2, true, ":");
    }
  } catch (const EFileInfoError& e) {
    Error = std::string("Error [") + e.ClassName() + "]: " + e.what();
    result = false;
  }
  return result;
}

TImageInfoFormat GetImageFormatFromHeader(const std::string& fileName) {
  auto s = TBinaryReader::OpenFileOrThrow(fileName);
  if (s->Size() < 15) return iifUnknow;
  return GetImageFormatFromBytes(s->ReadBytes(15));
}

// TGA and XBM have no branch here, so LoadFromFile reaches their readers by extension only. The
// tests look no further than byte 11, so the length check up front covers them all.
TImageInfoFormat GetImageFormatFromBytes(std::string_view head) {
  if (head.size() < 15) return iifUnknow;
  const auto* b = reinterpret_cast<const uint8_t*>(head.data());
  auto is = [&](size_t at, std::string_view text) { return BytesAre(b + at, text); };
  static const uint8_t kPNG[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  switch (b[0]) {
    case '!': return is(0, "! XPM2") ? iifXPM : iifUnknow;
    case '/': return is(0, "/* XPM */") ? iifXPM : iifUnknow;
    case '8': return is(0, "8BPS") ? iifPSD : iifUnknow;
    case 'B': return is(0, "BM") ? iifBMP : iifUnknow;
    case 'G': return is(0, "GIF8") && (b[4] == '7' || b[4] == '9') && b[5] == 'a' ? iifGIF : iifUnknow;
    // The explicit length keeps the zero byte in the comparison; built from the bare literal, the
    // view for MM would stop after two letters and match far too much.
    case 'I': return is(0, std::string_view("II*\0", 4)) ? iifTIFF : iifUnknow;
    case 'M': return is(0, std::string_view("MM\0*", 4)) ? iifTIFF : iifUnknow;
    case 'P':
      switch (b[1]) {
        case '1': case '4': return iifPBM;
        case '2': case '5': return iifPGM;
        case '3': case '6': return iifPPM;
        case '7': return iifPAM;
        case 'F': case 'f': return iifPFM;
        default: return iifUnknow;
      }
    case 'R': return is(0, "RIFF") && is(8, "WEBP") ? iifWEBP : iifUnknow;
    case 'i': return is(0, "icns") ? iifICNS : iifUnknow;
    case 0x89:
    case 0x8A:
    case 0x8B:
    {
      // The PNG, MNG and JNG signatures differ only in their first four bytes.
      static const char* const kTag[3] = {"PNG", "MNG", "JNG"};
      if (!is(1, kTag[b[0] - 0x89]) || std::memcmp(b + 4, kPNG + 4, 4) != 0) return iifUnknow;
      return b[0] == 0x89 ? iifPNG : b[0] == 0x8A ? iifMNG : iifJNG;
    }
    case 0xFF: return b[1] == 0xD8 ? iifJPG : b[1] == 0x0A ? iifJXL : iifUnknow;
    case 0x00: {
      if (b[2] == 0x01) return is(0, std::string_view("\0\0\1\0", 4)) ? iifICO : iifUnknow;
      if (b[2] == 0x02) return is(0, std::string_view("\0\0\2\0", 4)) ? iifCUR : iifUnknow;
      // A 12-byte box in big-endian order: 4 bytes length, 4 type and 4 content, the same frame
      // for JPEG XL and JPEG 2000.
      const std::string_view box("\0\0\0\x0C", 4), tail("\r\n\x87\n", 4);
      if (b[4] == 'J') return is(0, box) && is(4, "JXL ") && is(8, tail) ? iifJXL : iifUnknow;
      if (b[4] == 'j') return is(0, box) && is(4, "jP  ") && is(8, tail) ? iifJ2K : iifUnknow;
      // These three results all lead to ReadHEIF, so the choice between them matters only to
      // callers that use the value itself.
      if (b[8] == 'a') return is(4, "ftypavif") ? iifAVIF : iifUnknow;
      if (b[8] == 'm') return is(4, "ftypmif1") ? iifHEIC : iifUnknow;
      if (b[8] == 'h') return is(4, "ftypheic") ? iifHEIF : iifUnknow;
      return iifUnknow;
    }
    default: return iifUnknow;
  }
}

std::string ImageColorSpaceToStr(int32_t id) {
  static const char* const kNames[] = {"RGB", "CMYK", "HSV", "Lab", "YCbCr", "YCC", "GrayScale",
                                       "BlackAndWhite", "Palette", "TransparencyMask", "Bitmap", "Indexed",
                                       "MultiChannel", "Duotone", "CalibratedRGB", "WindowsColorSpace",
                                       "ProfileLinked", "ProfileEmbedded"};
  // Ids start at 1, hence the shift: 7, icsGrayScale, takes kNames[6]. The names must stay in the
  // order of the ics constants.
  return id >= 1 && id <= 18 ? kNames[id - 1] : "Unknown";
}

uint16_t ReadWordBE(TBinaryReader& s) {
  uint8_t b[2];
  s.ReadZeroed(b, 2);
  return GetU16BE(b);
}
