#pragma once
// Basic properties of an image file, read from its headers only: no pixel
// data is ever decoded.
#include <cstdint>
#include <string>

#include "core/QelBasic.h"
#include "fileinfo/QelBinaryReader.h"

enum TImageInfoFormat {
  iifUnknow, iifJPG, iifPNG, iifBMP, iifGIF, iifTIFF, iifICO, iifCUR, iifPSD, iifTGA, iifWEBP, iifPBM, iifPGM,
  iifPPM, iifPAM, iifPFM, iifICNS, iifMNG, iifJNG, iifJ2K, iifJXL, iifXPM, iifXBM, iifAVIF, iifHEIC, iifHEIF
};

// Colour-space ids held in TImageInfo::ColorSpace; 0 is unknown.
enum : int32_t {
  icsRGB = 1, icsCMYK, icsHSV, icsLab, icsYCbCr, icsYCC, icsGrayScale, icsBlackAndWhite, icsPalette,
  icsTransparencyMask, icsBitmap, icsIndexed, icsMultiChannel, icsDuotone, icsCalibratedRGB,
  icsWindowsColorSpace, icsProfileLinked, icsProfileEmbedded
};

class TImageInfo {
 public:
  explicit TImageInfo(const std::string& fileName = "");
  virtual ~TImageInfo() = default;

  void Clear();
  bool LoadFromFile(const std::string& fileName);

  // Each opens the file itself (EFOpenError when it cannot), changes only
  // the fields it reads and sets Format when it recognises the file.
  bool ReadJPEGInfo(const std::string& fileName);
  bool ReadPNGInfo(const std::string& fileName);
  bool ReadMNGInfo(const std::string& fileName);
  bool ReadJNGInfo(const std::string& fileName);
  bool ReadBMPInfo(const std::string& fileName);
  bool ReadGIFInfo(const std::string& fileName);
  bool ReadPSDInfo(const std::string& fileName);
  bool ReadTGAInfo(const std::string& fileName);
  bool ReadTIFFInfo(const std::string& fileName);
  bool ReadICOInfo(const std::string& fileName);
  bool ReadICNSInfo(const std::string& fileName);
  bool ReadWEBPInfo(const std::string& fileName);
  bool ReadJ2KInfo(const std::string& fileName);
  bool ReadJXLInfo(const std::string& fileName);
  bool ReadHEIFInfo(const std::string& fileName);
  bool ReadPNMInfo(const std::string& fileName);
  bool ReadXBMInfo(const std::string& fileName);
  bool ReadXPMInfo(const std::string& fileName);

  // The reader that the format names, over an open stream (the fuzzer and
  // the file readers use it). False for iifUnknow.
  bool ReadStream(TImageInfoFormat format, TBinaryReader& s);

  std::string FileName;
  TResolutionUnit ResolutionUnit = resolutionUnitUnknown;
  int32_t Width = 0;
  int32_t Height = 0;
  double AspectRatioFactor = 0;
  std::string AspectRatioStr;
  int32_t BitsPerPixel = 0;
  int32_t ColorSpace = 0;
  TImageInfoFormat Format = iifUnknow;
  int32_t XResolution = 0;
  int32_t YResolution = 0;
  int32_t FrameCount = 0;
  int32_t Quality = 0;
  std::string Error;
  int32_t Tag = 0;

 private:
  bool ReadFormat(TImageInfoFormat format, TBinaryReader& s);
  void ClampSizes();
  bool ReadJPEG(TBinaryReader& s);
  bool ReadPNG(TBinaryReader& s);
  bool ReadMNG(TBinaryReader& s);
  bool ReadJNG(TBinaryReader& s);
  bool ReadBMP(TBinaryReader& s);
  bool ReadGIF(TBinaryReader& s);
  bool ReadPSD(TBinaryReader& s);
  bool ReadTGA(TBinaryReader& s);
  bool ReadTIFF(TBinaryReader& s);
  bool ReadICO(TBinaryReader& s);
  bool ReadICNS(TBinaryReader& s);
  bool ReadWEBP(TBinaryReader& s);
  bool ReadJ2K(TBinaryReader& s);
  bool ReadJXL(TBinaryReader& s);
  bool ReadHEIF(TBinaryReader& s);
  bool ReadPNM(TBinaryReader& s);
  bool ReadXBM(TBinaryReader& s);
  bool ReadXPM(TBinaryReader& s);
  bool CallReader(TImageInfoFormat format, const std::string& fileName);
};

// The format by the first 15 bytes; EFOpenError when the file cannot be
// opened, iifUnknow for shorter files.
TImageInfoFormat GetImageFormatFromHeader(const std::string& fileName);
TImageInfoFormat GetImageFormatFromBytes(std::string_view head);
std::string ImageColorSpaceToStr(int32_t id);
// A 32-bit unsigned size from a file; values beyond the signed range are no
// size at all (0), so no reader stores a negative width or height.
inline int32_t ImageSizeField(uint32_t v) { return v > 0x7FFFFFFFu ? 0 : static_cast<int32_t>(v); }
// Two bytes at the position, big-endian; missing bytes read as zero.
uint16_t ReadWordBE(TBinaryReader& s);
