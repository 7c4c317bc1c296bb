#pragma once
// Basic properties of a video file: frame size, duration, frame rate,
// overall bit rate and aspect ratio. Headers only; nothing is decoded.
#include <cstdint>
#include <string>

#include "fileinfo/QelBinaryReader.h"

enum TVideoInfoFormat { vifUnknown, vifAVI, vifMP4, vifFLV, vifMKV, vifWMV, vifOGV, vifRM, vifMPG };

class TVideoInfo {
 public:
  explicit TVideoInfo(const std::string& fileName = "");
  virtual ~TVideoInfo() = default;

  void Clear();
  bool LoadFromFile(const std::string& fileName);

  bool ReadAVIInfo(const std::string& fileName);
  bool ReadFLVInfo(const std::string& fileName);
  bool ReadMP4Info(const std::string& fileName);
  bool ReadMKVInfo(const std::string& fileName);
  bool ReadWMVInfo(const std::string& fileName);
  bool ReadOGVInfo(const std::string& fileName);
  bool ReadRMInfo(const std::string& fileName);
  bool ReadMPEGInfo(const std::string& fileName);

  // The same readers over an open reader (the file-name readers open the
  // file and call these).
  bool ReadAVIStream(TBinaryReader& r);
  bool ReadFLVStream(TBinaryReader& r);
  bool ReadMKVStream(TBinaryReader& r);
  bool ReadMPEGStream(TBinaryReader& r);

  TVideoInfoFormat Format = vifUnknown;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Duration = 0;
  double DurationExact = 0;
  double FramesPerSecond = 0;
  int32_t Tag = 0;
  double AspectRatioFactor = 0;
  std::string AspectRatioStr;
  // Count Matroska blocks (of every track) for a frame rate.
  bool ReadFramesPerSecondMKV = false;
  int32_t Bitrate = 0;  // kbit/s, 1 kbit = 1024 bits
  std::string Error;

 private:
  bool CallReader(TVideoInfoFormat format, const std::string& fileName);
};

TVideoInfoFormat GetVideoFormatFromHeader(const std::string& fileName);
TVideoInfoFormat GetVideoFormatFromBytes(const uint8_t* first16, int64_t fileSize);
