/*
 * Declares result holders for two kinds of tag and for the audio stream, plus helpers that work on
 * raw bytes or strings without an object. Each class is filled by its own ReadFromStream and then
 * queried through public fields and small getters. The three classes share no state, so one can be
 * read without the others.
 */
#pragma once
// ID3v1 and ID3v2 tags and the MPEG audio frame search of MP3, MP2 and MP1
// files. Everything reads through a TBinaryReader; nothing is written.
#include <cstdint>
#include <string>
#include <vector>

#include "fileinfo/QelBinaryReader.h"
#include "fileinfo/audio/QelAudioInfoConsts.h"

using TID3Bytes = std::vector<uint8_t>;

// The 126 ID3v1 genre names; entry 12 is empty.
const std::vector<std::string>& ID3Genres();

class TID3v1Tag {
 public:
  TID3v1Tag() { Clear(); }
  void Clear();
  int32_t ReadFromStream(TBinaryReader& stream);
  std::string GetGenre() const;
  // A Track of 0 comes back as "0", not as an empty string.
  std::string GetTrack() const { return std::to_string(Track); }

  std::string Title, Artist, Album, Comment, Year;
  uint8_t Track = 0;
  uint8_t GenreID = 0;
  bool Exists = false;
  bool IsVersion11 = false;
};

// Header and Data own their bytes, so copying a frame duplicates its whole payload.
struct TID3v2Frame {
  std::string ID;
  int32_t Size = 0;
  TID3Bytes Header;
  TID3Bytes Data;
};

class TID3v2Tag {
 public:
  // The in-class initial values are set first and Clear runs after them, so where the two differ
  // Clear wins.
  TID3v2Tag() { Clear(); }
  void Clear();
  int32_t ReadFromStream(TBinaryReader& stream);
  int32_t ReadHeader(TBinaryReader& stream);
  int32_t ReadFrames(int64_t start, TBinaryReader& stream);

  std::string GetFrameID(int32_t index) const;
  int32_t FindFrame(int32_t index) const;
  int32_t FindCommentFrame(int32_t index, const std::string& language, const std::string& description) const;
  std::string GetFrameDescription(const TID3v2Frame& frame) const;
  std::string GetText(int32_t index) const;
  std::string GetCommentText(int32_t index, const std::string& language, const std::string& description) const;

  // The text getters differ only in the index they hand to GetText, so these numbers must change
  // together with the meaning GetText gives them.
  std::string GetArtist() const { return GetText(0); }
  std::string GetTitle() const { return GetText(1); }
  std::string GetAlbum() const { return GetText(2); }
  std::string GetYear() const { return GetText(3); }
  std::string GetGenre() const;
  std::string GetTrack() const { return GetText(6); }
  std::string GetDiscNumber() const { return GetText(22); }
  std::string GetComment() const { return GetCommentText(5, "*", ""); }

  bool Exists = false;
  uint8_t VersionID = 3;
  uint8_t Revision = 0;
  bool Unsynchronisation = false, ExtendedHeader = false, Experimental = false, Footer = false;
  int32_t PaddingSize = 0;
  int32_t Size = 0;
  bool PaddingFound = true;
  std::vector<TID3v2Frame> Frames;
};

// No length is passed, so the caller must hold all 128 bytes. ID3v1.1 keeps the track number at
// offset 126, behind a zero byte at 125.
bool IsID3v11(const uint8_t* record128);
bool IsValidFrameID(const std::string& id);
// Syncsafe numbers carry seven bits per byte, highest first: 00 00 02 01 is 2 * 128 + 1 = 257,
// where a plain big-endian read gives 513.
uint32_t DecodeSyncSafe(const uint8_t* b);
std::string DecodeText(const TID3Bytes& bytes, int32_t offset, int32_t encoding, int32_t length);
std::string ResolveGenreName(const std::string& text);

// Returned by value from DecodeFrameHeader, so Valid, which starts out false, is what tells a
// usable header from a rejected one.
struct TMpegFrameHeader {
  uint8_t Version = 0;
  uint8_t Layer = 0;
  bool Protection = false;
  int32_t BitRate = 0;
  int32_t SampleRate = 0;
  uint8_t ChannelMode = 0, ModeExtension = 0;
  bool Copyright = false, Original = false;
  uint8_t Emphasis = 0;
  bool Padding = false;
  uint16_t FrameLength = 0;
  bool Valid = false;
};

class TMpegInfo {
 public:
  // The frame search stops this far after its start: a file with no frame
  // in its first megabytes is not an MPEG audio stream worth reading.
  static constexpr int64_t kSearchSpan = 4 * 1024 * 1024;

  int32_t ReadFromStream(TBinaryReader& stream);
  // Takes no buffer length: the caller must make sure the header bytes from index on lie inside
  // the buffer.
  static TMpegFrameHeader DecodeFrameHeader(const uint8_t* bytes, size_t index);
  static int32_t GetFrameLength(int32_t version, int32_t layer, int32_t bitRate, int32_t sampleRate,
                                int32_t padding);
  // Found, the frame count (0 without the count flag) and the frame length.
  static bool FindXingHeader(const uint8_t* bytes, size_t length, size_t index, const TMpegFrameHeader& header,
                             uint32_t& frames);
  // Mode 3 is single channel; joint stereo and dual channel count as stereo, and so does the
  // initial 0 of an unread object.
  TAudioInfoChannels GetChannels() const { return ChannelMode == 3 ? aicMono : aicStereo; }

  int64_t FileSize = 0;
  int32_t Version = 0, Layer = 0;
  bool Protection = false;
  // Sixteen bits end at 65535, so a rate in bits per second, such as 128000, would not fit here.
  uint16_t BitRate = 0;
  int32_t SampleRate = 0;
  uint8_t ChannelMode = 0, ModeExtension = 0;
  bool Copyright = false, Original = false;
  uint8_t Emphasis = 0;
  int32_t Frames = 0;
  double Duration = 0;
  bool VBR = false;
  bool Valid = false;
  // Starts at -1 because 0 is a real offset, that of a frame at the very start of the file.
  int64_t Position = -1;
};
