/*
 * Gathers what is known about one audio file into a single record with the same fields for each
 * format. The readers take a file name and return a bool; three of them also have a form for a
 * reader that is already open. The free functions at the end turn channels, bit rates and sample
 * rates into text and detect a format from a file.
 */
#pragma once
// Tags and stream properties of one audio file, for the file list.
#include <cstdint>
#include <string>

#include "fileinfo/QelBinaryReader.h"
#include "fileinfo/audio/QelAudioInfoConsts.h"

enum TAudioInfoFormat {
  aifUnknow, aifMP3, aifFLAC, aifOGG, aifOPUS, aifSPX, aifWMA, aifWAV, aifAPE, aifWV, aifMIDI, aifMKA,
  aifM4A, aifAAC, aifRM, aifAC3
};

class TAudioInfo {
 public:
  // The default argument allows an object without a file, and explicit keeps a plain string from
  // turning into a TAudioInfo unasked.
  explicit TAudioInfo(const std::string& fileName = "");
  virtual ~TAudioInfo() = default;

  void Clear();
  bool LoadFromFile(const std::string& fileName);

  bool ReadMP3Info(const std::string& fileName);
  bool ReadFLACInfo(const std::string& fileName);
  bool ReadOGGInfo(const std::string& fileName);
  bool ReadWMAInfo(const std::string& fileName);
  bool ReadWVInfo(const std::string& fileName);
  bool ReadAPEInfo(const std::string& fileName);
  bool ReadWAVInfo(const std::string& fileName);
  bool ReadMIDIInfo(const std::string& fileName);
  bool ReadMKAInfo(const std::string& fileName);
  bool ReadAACInfo(const std::string& fileName);
  bool ReadAC3Info(const std::string& fileName);
  bool ReadM4AInfo(const std::string& fileName);
  bool ReadRAInfo(const std::string& fileName);
  bool ReadInfoFromFileName(const std::string& fileName);

  std::string GetTrackNumber() const;

  // The same readers over an open reader (the file-name readers open the
  // file and call these); the name gives the title fallback.
  bool ReadMP3Stream(TBinaryReader& stream, const std::string& fileName);
  bool ReadAACStream(TBinaryReader& stream);
  bool ReadAC3Stream(TBinaryReader& stream);

  // Published fields (read-only for callers except RemoveLineBreaks and Tag).
  std::string FileName;
  TAudioInfoFormat Format = aifUnknow;
  std::string Artist;
  bool RemoveLineBreaks = false;
  std::string Title, Album, Year, Genre, Track, DiscNumber, Comment;
  int32_t Duration = 0;
  // A floating-point companion to Duration, whose integer type cannot hold a fraction.
  double DurationExact = 0;
  int32_t BitRate = 0;
  // Starts as aicUnknown because the enum's zero value is aicMono: a zero-filled record would
  // claim to be mono.
  TAudioInfoChannels Channels = aicUnknown;
  std::string Codec;
  int32_t SampleRate = 0;
  int32_t Tag = 0;
  std::string Error;

 private:
  bool CallReader(TAudioInfoFormat format, const std::string& fileName);
  void CleanUpTexts();
  // Leaves its argument alone, so a caller must assign the result to keep it.
  std::string CleanText(const std::string& text) const;
};

TAudioInfoFormat GetAudioFormatFromHeader(const std::string& fileName);
std::string AudioInfoChannelsToStr(TAudioInfoChannels channels);
std::string AudioBitRateToStr(int32_t value, bool withUnit);
std::string AudioSampleRateToStr(int32_t value, bool withUnit);
std::string ExtractTrackNumber(const std::string& text, bool digitsOnly);
