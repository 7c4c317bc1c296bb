/*
 * Reads frame size, duration and frame rate from the headers of video files and derives bit rate
 * and aspect ratio from them. LoadFromFile picks a reader by file extension, tries the one
 * suggested by the first bytes if that fails, and then computes the derived values from the fields
 * the reader filled. The readers write to the same public fields and set Format when they succeed.
 * They do not call Clear, so code that calls one directly on a used object must do so first.
 */
#include "fileinfo/video/QelVideoInfo.h"

#include <cmath>
#include <cstring>
#include <map>
#include <new>
#include <vector>

#include "core/QelBasic.h"
#include "fileinfo/audio/QelAudioTextUtil.h"
#include "fileinfo/media/QelMediaInfoASF.h"
#include "fileinfo/media/QelMediaInfoMP4.h"
#include "fileinfo/media/QelMediaInfoOGG.h"
#include "fileinfo/media/QelMediaInfoRM.h"

namespace {

// A double from a file, kept only when it is a finite number.
bool Finite(double v) { return std::isfinite(v); }

double GetDoubleBE(const uint8_t* p) {
  const uint64_t bits = GetU64BE(p);
  double d;
  // Copying the bits avoids reading the integer through a double pointer, which the language does
  // not allow.
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

}  // namespace

TVideoInfo::TVideoInfo(const std::string& fileName) {
  Clear();
  if (!fileName.empty()) LoadFromFile(fileName);
}

// ReadFramesPerSecondMKV is kept, so it can be set before LoadFromFile. The constructor loads a
// given file at once, so that flag needs an object built without a name.
void TVideoInfo::Clear() {
  Format = vifUnknown;
  Width = Height = Duration = Bitrate = 0;
  DurationExact = FramesPerSecond = AspectRatioFactor = 0;
  AspectRatioStr.clear();
  Error.clear();
}

bool TVideoInfo::CallReader(TVideoInfoFormat format, const std::string& fileName) {
  switch (format) {
    case vifAVI: return ReadAVIInfo(fileName);
    case vifMP4: return ReadMP4Info(fileName);
    case vifFLV: return ReadFLVInfo(fileName);
    case vifMKV: return ReadMKVInfo(fileName);
    case vifWMV: return ReadWMVInfo(fileName);
    case vifOGV: return ReadOGVInfo(fileName);
    case vifRM: return ReadRMInfo(fileName);
    case vifMPG: return ReadMPEGInfo(fileName);
    default: return false;
  }
}

bool TVideoInfo::LoadFromFile(const std::string& fileName) {
  bool result = false;
  Clear();
  // The keys of kByExt are in capitals.
  const std::string ext = ASCIIUpper(ExtractFileExtNoDot(fileName));
  if (!FileExists(fileName)) return false;
  static const std::map<std::string, TVideoInfoFormat> kByExt = {
      {"WMV", vifWMV},  {"WEBM", vifMKV}, {"MKV", vifMKV}, {"RV", vifRM},   {"RMVB", vifRM},
      {"RM", vifRM},    {"OGV", vifOGV},  {"MPG", vifMPG}, {"MPEG", vifMPG}, {"MP4V", vifMP4},
      {"MP4", vifMP4},  {"MOV", vifMP4},  {"M4V", vifMP4}, {"F4V", vifMP4}, {"DIVX", vifMP4},
      {"3GPP", vifMP4}, {"3GP", vifMP4},  {"3G2", vifMP4}, {"FLV", vifFLV}, {"AVI", vifAVI}};
  try {
    const auto it = kByExt.find(ext);
    if (it != kByExt.end()) result = CallReader(it->second, fileName);
    // The extension is only a first guess: a Matroska file named .avi fails the RIFF test, and its
    // first bytes then lead to ReadMKVInfo.
    if (!result) {
      const TVideoInfoFormat f = GetVideoFormatFromHeader(fileName);
      if (f != vifUnknown) result = CallReader(f, fileName);
    }
    if (Width > 0 && Height > 0) {
      // Longer side over shorter, so the factor is at least 1: 1920x1080 and 1080x1920 both give
      // about 1.78.
      AspectRatioFactor = static_cast<double>(std::max(Width, Height)) / std::min(Width, Height);
      AspectRatioStr = FormatAspectRatio(Width, Height, 2, false, ":");
    }
    if (DurationExact > 0) {
      auto stream = TBinaryReader::OpenFileOrThrow(fileName);
      // Uses the size of the whole file, so sound and container overhead count too: 10485760 bytes
      // over 80 seconds are 10240 / 80 * 8 = 1024.
      const int64_t kbits = RoundHalfEven64(static_cast<double>(stream->Size()) / 1024.0 / DurationExact * 8);
      Bitrate = static_cast<int32_t>(static_cast<uint32_t>(kbits));
    }
  } catch (const EFileInfoError& e) {
    // Fields filled before the exception keep their values; the false result and Error report the
    // failure.
    Error = std::string("Error [") + e.ClassName() + "]: " + e.what();
    result = false;
  } catch (const std::bad_alloc&) {
    Error = "Error [EOutOfMemory]: Out of memory";
    result = false;
  }
  return result;
}

// ---------------------------------------------------------------------------
// Header test
// ---------------------------------------------------------------------------

TVideoInfoFormat GetVideoFormatFromHeader(const std::string& fileName) {
  auto r = TBinaryReader::OpenFileOrThrow(fileName);
  uint8_t b[16];
  r->ReadZeroed(b, sizeof b);
  return GetVideoFormatFromBytes(b, r->Size());
}

// The buffer must hold 16 bytes whatever fileSize says, since the longest pattern compares that
// many.
TVideoInfoFormat GetVideoFormatFromBytes(const uint8_t* b, int64_t fileSize) {
  if (fileSize < 20) return vifUnknown;
  // A pattern byte 0x00 matches any byte.
  auto matches = [b](const uint8_t* pattern, size_t n, size_t at) {
    for (size_t i = 0; i < n; ++i)
      if (pattern[i] != 0 && pattern[i] != b[at + i]) return false;
    return true;
  };
  auto text = [&](const char* t, size_t at) {
    return matches(reinterpret_cast<const uint8_t*>(t), std::strlen(t), at);
  };
  // The zeros at 10 and 12 act as wildcards in matches, so those two bytes are not compared.
  static const uint8_t kAsf[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                   0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
  switch (b[0]) {
    case 0x1A: return b[1] == 0x45 && b[2] == 0xDF && b[3] == 0xA3 ? vifMKV : vifUnknown;
    case 0x2E: return text(".RMF", 0) ? vifRM : vifUnknown;
    case 0x30: return matches(kAsf, 16, 0) ? vifWMV : vifUnknown;
    case 0x46: return text("FLV", 0) ? vifFLV : vifUnknown;
    case 0x4F: return text("OggS", 0) ? vifOGV : vifUnknown;
    // Other kinds of file start with RIFF too; the form type at offset 8 tells them apart.
    case 0x52: return text("RIFF", 0) && text("AVI ", 8) ? vifAVI : vifUnknown;
    case 0x00: {
      const char* brand = nullptr;
      // The brand starts at offset 8. Its second character is tested because it differs among
      // these brands, while M4V and MSNV share the first: "ftypisom" has 's' here.
      switch (b[9]) {
        case '4': brand = "ftypM4V"; break;  // then one byte of anything
        case 'S': brand = "ftypMSNV"; break;
        case 'g': brand = "ftyp3g"; break;
        case 'p': brand = "ftypmp4"; break;
        case 's': brand = "ftypiso"; break;
        case 't': brand = "ftypqt  "; break;
      }
      if (b[4] == 'f' && brand) return text(brand, 4) ? vifMP4 : vifUnknown;
      // An MPEG start code is 00 00 01, so the third byte separates it from a small big-endian box
      // size.
      return b[2] == 0x01 ? vifMPG : vifUnknown;
    }
    default: return vifUnknown;
  }
}

// ---------------------------------------------------------------------------
// AVI
// ---------------------------------------------------------------------------

bool TVideoInfo::ReadAVIInfo(const std::string& fileName) {
  auto r = TBinaryReader::OpenFileOrThrow(fileName);
  return ReadAVIStream(*r);
}

bool TVideoInfo::ReadAVIStream(TBinaryReader& r) {
  if (r.Size() < 100) return false;
  uint8_t b[52];
  r.Seek(0);
  r.ReadZeroed(b, 12);
  if (!BytesAre(b, "RIFF") || !BytesAre(b + 8, "AVI ")) return false;
  r.ReadZeroed(b, 12);
  if (!BytesAre(b, "LIST") || !BytesAre(b + 8, "hdrl")) return false;
  // The list size counts from offset 20, just after the size field: 12 bytes of RIFF header, then
  // "LIST" and the size.
  const int64_t hdrlEnd = 20 + static_cast<int64_t>(static_cast<int32_t>(GetU32LE(b + 4)));
  const int64_t p = r.Position();
  r.ReadZeroed(b, 52);
  if (!BytesAre(b, "avih")) return false;
  const int32_t cb = static_cast<int32_t>(GetU32LE(b + 4));
  const int32_t usPerFrame = static_cast<int32_t>(GetU32LE(b + 8));
  const int32_t totalFrames = static_cast<int32_t>(GetU32LE(b + 24));
  const int32_t width = static_cast<int32_t>(GetU32LE(b + 40));
  const int32_t height = static_cast<int32_t>(GetU32LE(b + 44));
  // Skips the 8-byte chunk header and cb bytes of data: with p at 24 and cb 56 the lists start at
  // 88.
  r.Seek(p + cb + 8);
  int64_t odmlFrames = 0;
  while (r.Position() < hdrlEnd) {
    const int64_t pos = r.Position();
    if (r.ReadZeroed(b, 12) < 12) break;
    if (!BytesAre(b, "LIST")) break;
    const int64_t size = static_cast<int32_t>(GetU32LE(b + 4));
    // A list's size already includes its four type bytes, which are among the 12 just read, hence
    // the - 4 below: a list at 88 with size 116 leads to 212.
    if (!BytesAre(b + 8, "odml")) {
      // A list must carry the walk past its own header.
      const int64_t next = pos + 12 + size - 4;
      if (size < 4 || next <= pos || r.Size() < pos + 12 + size) break;
      r.Seek(next);
      continue;
    }
    r.ReadZeroed(b, 12);
    if (BytesAre(b, "dmlh")) odmlFrames = static_cast<int32_t>(GetU32LE(b + 8));
    break;
  }
  double rate = 0, duration = 0;
  if (usPerFrame > 0) {
    rate = 1000000.0 / usPerFrame;
    // In OpenDML files the avih count covers only the first RIFF part, so the odml total goes
    // first. At 40000 microseconds per frame the rate is 25, and 1500 frames last 60 seconds.
    if (odmlFrames > 0)
      duration = odmlFrames / rate;
    else if (totalFrames > 0)
      duration = totalFrames / rate;
  }
  // The fields are written only from here on, so every false return above leaves them untouched.
  DurationExact = duration;
  Duration = RoundHalfEven32(duration);
  Width = width;
  Height = height;
  FramesPerSecond = rate;
  Format = vifAVI;
  return true;
}

// ---------------------------------------------------------------------------
// FLV
// ---------------------------------------------------------------------------

bool TVideoInfo::ReadFLVInfo(const std::string& fileName) {
  auto r = TBinaryReader::OpenFileOrThrow(fileName);
  return ReadFLVStream(*r);
}

bool TVideoInfo::ReadFLVStream(TBinaryReader& r) {
  if (r.Size() < 30) return false;
  uint8_t h[5];
  r.Seek(0);
  r.ReadZeroed(h, 5);
  if (!BytesAre(h, "FLV\x01")) return false;
  // Bit 0 stands for video and bit 2 for audio, which leaves 1, 4 and 5.
  if (h[4] != 1 && h[4] != 4 && h[4] != 5) return false;
  // The 9-byte header, a 4-byte previous tag size and the tag type come first; the first tag's
  // 24-bit data size follows.
  r.Seek(14);
  uint8_t s[3];
  r.ReadZeroed(s, 3);
  const int64_t n = static_cast<int64_t>(GetU24BE(s)) + 24;
  // Makes sure that the n bytes read from offset 24 lie inside the file.
  if (r.Size() < n + 48) return false;
  r.Seek(24);
  const std::string data = r.ReadBytes(static_cast<uint64_t>(n));
  const auto* d = reinterpret_cast<const uint8_t*>(data.data());
  auto nameAt = [&](int64_t i, const char* name) { return std::memcmp(d + i, name, std::strlen(name)) == 0; };
  // A plain search for the property names, not a parse of the tag. The bound leaves 20 bytes after
  // i, and the longest access, for "framerate", ends at i + 18.
  for (int64_t i = 0; i <= n - 20; ++i) {
    if (nameAt(i, "duration")) {
      // The value follows the 8 letters of the name and one type byte, hence 9; the other offsets
      // are name length plus one as well.
      const double v = GetDoubleBE(d + i + 9);
      if (Finite(v)) DurationExact = v, Duration = RoundHalfEven32(v);
    } else if (nameAt(i, "framerate")) {
      const double v = GetDoubleBE(d + i + 10);
      if (Finite(v)) FramesPerSecond = v;
    } else if (nameAt(i, "height")) {
      Height = RoundHalfEven32(GetDoubleBE(d + i + 7));
    } else if (nameAt(i, "width")) {
      Width = RoundHalfEven32(GetDoubleBE(d + i + 6));
    }
    // Until all four values are above zero the search goes on to the end, and a later match
    // replaces an earlier one.
    if (i > 125 && Duration > 0 && Width > 0 && Height > 0 && FramesPerSecond > 0) break;
  }
  Format = vifFLV;
  return true;
}

// ---------------------------------------------------------------------------
// MPEG
// ---------------------------------------------------------------------------

bool TVideoInfo::ReadMPEGInfo(const std::string& fileName) {
  if (!FileExists(fileName)) return false;
  auto r = TBinaryReader::OpenFileOrThrow(fileName);
  return ReadMPEGStream(*r);
}

// Follows the start codes from the beginning of the file until a sequence header gives size and
// frame rate. It finds no duration, so it gives LoadFromFile nothing to compute a bit rate from.
bool TVideoInfo::ReadMPEGStream(TBinaryReader& r) {
  static const double kRates[9] = {0, 23.976024, 24, 25, 29.97003, 30, 50, 59.94, 60};
  r.Seek(0);
  for (;;) {
    if (r.Remaining() < 4) break;
    uint8_t c[4];
    r.ReadExact(c, 4);
    // Anything but a start code ends the walk without an error; what was found so far is kept.
    if (c[0] != 0 || c[1] != 0 || c[2] != 1) break;
    const uint8_t code = c[3];
    if (code == 0xB3) {
      if (r.Remaining() < 6) return false;
      uint8_t b[6];
      r.ReadExact(b, 6);
      // Width and height are 12 bits each, sharing the middle byte: 16 01 20 gives 22 * 16 + 0 =
      // 352 and 1 * 256 + 32 = 288.
      Width = b[0] * 16 + (b[1] >> 4);
      Height = (b[1] & 0x0F) * 256 + b[2];
      const int rate = b[3] & 0x0F;
      // The other codes have no rate in the table, so FramesPerSecond stays as it was.
      if (rate >= 1 && rate <= 8) FramesPerSecond = kRates[rate];
    } else if (code == 0xBA) {
      if (r.Remaining() < 12) break;
      // MPEG-1 packs carry 8 bytes; MPEG-2 packs (marker bits 01) carry 10
      // and stuffing, so a fixed skip would miss the next start code.
      uint8_t p[10];
      r.ReadZeroed(p, 8);
      if ((p[0] & 0xC0) == 0x40) {
        r.ReadZeroed(p + 8, 2);
        // The low three bits of the tenth byte give the number of stuffing bytes: FB means 3.
        r.Skip(p[9] & 0x07);
      }
    } else if (code == 0xBB || (code >= 0xBD && code <= 0xC0)) {
      if (r.Remaining() < 2) break;
      const uint16_t length = r.ReadU16BE();
      // The extra 4 leave room for the next start code after the packet.
      if (r.Remaining() < static_cast<int64_t>(length) + 4) break;
      r.Skip(length);
    } else if (code == 0xE0) {
      if (r.Remaining() < 16) break;
      // Into the packet's payload, past its header: the sequence header
      // starts the first video packet. The header's length depends on the
      // flags, for MPEG-1 and MPEG-2 packets alike.
      auto next = [&r]() -> uint8_t { return r.AtEnd() ? 0 : r.ReadU8(); };
      r.Skip(2);
      uint8_t b = next();
      // Top bits 10 mark an MPEG-2 header: a second flags byte, then the length of the rest. After
      // 80 80 05, five more bytes are skipped.
      if ((b & 0xC0) == 0x80) {
        r.Skip(1);
        r.Skip(next());
      } else {
        // MPEG-1 allows up to 16 stuffing bytes of FF ahead of the header fields.
        for (int i = 0; i < 16 && b == 0xFF; ++i) b = next();
        // Top bits 01 start a two-byte buffer size; the byte after it is the one to test for time
        // stamps.
        if ((b & 0xC0) == 0x40) {
          r.Skip(1);
          b = next();
        }
        // One time stamp takes 5 bytes and two take 10; the first byte is already read, so 4 or 9
        // remain.
        if ((b & 0xF0) == 0x20)
          r.Skip(4);
        else if ((b & 0xF0) == 0x30)
          r.Skip(9);
      }
    } else {
      break;
    }
  }
  Format = vifMPG;
  return true;
}

// ---------------------------------------------------------------------------
// Readers over container readers
// ---------------------------------------------------------------------------

bool TVideoInfo::ReadMP4Info(const std::string& fileName) {
  // A direct caller gets false for a missing file here; the AVI and FLV readers go straight to
  // OpenFileOrThrow.
  if (!FileExists(fileName)) return false;
  TMediaInfoMP4 m;
  m.ReadMetaData = false;
  if (!m.ReadFromFile(fileName)) return false;
  DurationExact = m.DurationExact;
  Duration = RoundHalfEven32(m.DurationExact);
  Width = m.Width;
  Height = m.Height;
  FramesPerSecond = m.VideoFramesPerSecond;
  Format = vifMP4;
  return true;
}

bool TVideoInfo::ReadWMVInfo(const std::string& fileName) {
  if (!FileExists(fileName)) return false;
  TMediaInfoASF m;
  if (!m.ReadFromFile(fileName)) return false;
  // This reader sets no frame rate, so FramesPerSecond keeps the 0 from Clear.
  DurationExact = m.Duration;
  Duration = RoundHalfEven32(m.Duration);
  Width = m.Width;
  Height = m.Height;
  Format = vifWMV;
  return true;
}

bool TVideoInfo::ReadOGVInfo(const std::string& fileName) {
  if (!FileExists(fileName)) return false;
  TMediaInfoOGG m;
  if (!m.ReadFromFile(fileName)) return false;
  DurationExact = m.GetDuration();
  Duration = RoundHalfEven32(DurationExact);
  Width = m.GetWidth();
  Height = m.GetHeight();
  FramesPerSecond = m.GetFramesPerSecond();
  Format = vifOGV;
  return true;
}

bool TVideoInfo::ReadRMInfo(const std::string& fileName) {
  if (!FileExists(fileName)) return false;
  TMediaInfoRM m;
  // Must be set before the read: the chunk walk then passes over the CONT texts, which are not
  // needed here.
  m.ReadMetaData = false;
  if (!m.ReadFromFile(fileName)) return false;
  DurationExact = m.DurationExact;
  Duration = RoundHalfEven32(m.DurationExact);
  Width = m.Width;
  Height = m.Height;
  FramesPerSecond = m.VideoFramesPerSecond;
  Format = vifRM;
  return true;
}
