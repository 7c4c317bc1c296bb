#include "fileinfo/audio/QelAudioInfo.h"

#include <new>

#include "core/QelBasic.h"
#include "fileinfo/QelBinaryReader.h"
#include "fileinfo/audio/QelAudioInfoFLAC.h"
#include "fileinfo/audio/QelAudioInfoMONKEY.h"
#include "fileinfo/audio/QelAudioInfoMP3.h"
#include "fileinfo/audio/QelAudioInfoWAV.h"
#include "fileinfo/audio/QelAudioInfoWAVPACK.h"
#include "fileinfo/audio/QelAudioTextUtil.h"
#include "fileinfo/media/QelMediaInfoASF.h"
#include "fileinfo/media/QelMediaInfoMP4.h"
#include "fileinfo/media/QelMediaInfoOGG.h"
#include "fileinfo/media/QelMediaInfoRM.h"

namespace {

TAudioInfoFormat FormatFromExtension(const std::string& ext) {
  static const struct { const char* ext; TAudioInfoFormat format; } table[] = {
      {"MP3", aifMP3}, {"MP2", aifMP3}, {"MP1", aifMP3}, {"FLAC", aifFLAC}, {"OGG", aifOGG},
      {"OPUS", aifOGG}, {"SPX", aifOGG}, {"WMA", aifWMA}, {"WAV", aifWAV}, {"WAVE", aifWAV},
      {"BWF", aifWAV}, {"APE", aifAPE}, {"WV", aifWV}, {"M4A", aifM4A}, {"M4B", aifM4A},
      {"AAC", aifAAC}, {"AC3", aifAC3}, {"RA", aifRM}};
  for (const auto& e : table)
    if (ext == e.ext) return e.format;
  return aifUnknow;
}

std::string TrackZeroEmptied(const std::string& track) { return track == "0" ? std::string() : track; }

}  // namespace

TAudioInfo::TAudioInfo(const std::string& fileName) {
  RemoveLineBreaks = false;
  Clear();
  if (!fileName.empty()) LoadFromFile(fileName);
}

void TAudioInfo::Clear() {
  FileName.clear();
  Artist.clear(), Title.clear(), Album.clear(), Year.clear(), Genre.clear(), Track.clear(), DiscNumber.clear(),
      Comment.clear(), Error.clear();
  Duration = 0;
  DurationExact = 0;
  BitRate = 0;
  SampleRate = 0;
  Format = aifUnknow;
  Channels = aicUnknown;
  Codec = "Unknown";
}

bool TAudioInfo::CallReader(TAudioInfoFormat format, const std::string& fileName) {
  switch (format) {
    case aifMP3: return ReadMP3Info(fileName);
    case aifFLAC: return ReadFLACInfo(fileName);
    case aifOGG:
    case aifOPUS:
    case aifSPX: return ReadOGGInfo(fileName);
    case aifWMA: return ReadWMAInfo(fileName);
    case aifWAV: return ReadWAVInfo(fileName);
    case aifAPE: return ReadAPEInfo(fileName);
    case aifWV: return ReadWVInfo(fileName);
    case aifMIDI: return ReadMIDIInfo(fileName);
    case aifMKA: return ReadMKAInfo(fileName);
    case aifM4A: return ReadM4AInfo(fileName);
    case aifAAC: return ReadAACInfo(fileName);
    case aifRM: return ReadRAInfo(fileName);
    case aifAC3: return ReadAC3Info(fileName);
    default: return false;
  }
}

bool TAudioInfo::LoadFromFile(const std::string& fileName) {
  bool result = false;
  Clear();
  // Regular files only: a FIFO or a device is "not there" for this reader.
  if (!FileExists(fileName)) return false;
  FileName = fileName;
  const std::string ext = ASCIIUpper(ExtractFileExtNoDot(fileName));
  try {
    const TAudioInfoFormat byExt = FormatFromExtension(ext);
    result = byExt == aifUnknow ? ReadInfoFromFileName(fileName) : CallReader(byExt, fileName);
    if (!result) {
      const TAudioInfoFormat byHeader = GetAudioFormatFromHeader(fileName);
      if (byHeader != aifUnknow) result = CallReader(byHeader, fileName);
    }
    CleanUpTexts();
  } catch (const EFileInfoError& e) {
    Error = std::string("Error [") + e.ClassName() + "]: " + e.what();
    Artist = Title = Album = Error;
  } catch (const std::bad_alloc&) {
    Error = "Error [EOutOfMemory]: Out of memory";
    Artist = Title = Album = Error;
  } catch (const std::exception& e) {
    Error = std::string("Error [Exception]: ") + e.what();
    Artist = Title = Album = Error;
  }
  return result;
}

std::string TAudioInfo::CleanText(const std::string& text) const {
  std::string s = text;
  for (char& c : s) {
    if (c == '\0' || c == '\t') c = ' ';
    else if (RemoveLineBreaks && (c == '\r' || c == '\n')) c = ' ';
  }
  if (s.find("  ") != std::string::npos) s = CollapseSpaces(s);
  return s;
}

void TAudioInfo::CleanUpTexts() {
  for (std::string* t : {&Artist, &Title, &Album, &Year, &Genre, &Track, &Comment, &Codec})
    if (!t->empty()) *t = CleanText(*t);
}

std::string TAudioInfo::GetTrackNumber() const { return ExtractTrackNumber(Track, true); }

bool TAudioInfo::ReadInfoFromFileName(const std::string& fileName) {
  const std::string name = BareFileName(fileName);
  const size_t sep = name.find(" - ");
  if (sep != std::string::npos) {
    Artist = TrimBelow33(name.substr(0, sep));
    Title = TrimBelow33(name.substr(sep + 3));
  } else {
    Artist.clear();
    Title = name;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Readers of their own
// ---------------------------------------------------------------------------

bool TAudioInfo::ReadMP3Info(const std::string& fileName) {
  if (!FileExists(fileName)) return false;
  auto stream = TBinaryReader::OpenFileOrThrow(fileName);
  return ReadMP3Stream(*stream, fileName);
}

bool TAudioInfo::ReadMP3Stream(TBinaryReader& stream, const std::string& fileName) {
  TMpegInfo mpeg;
  TID3v2Tag v2;
  TID3v1Tag v1;
  v1.ReadFromStream(stream);
  stream.Seek(0);
  v2.ReadFromStream(stream);
  stream.Seek(v2.Exists ? v2.Size : 0);
  mpeg.ReadFromStream(stream);
  if (mpeg.Position < 0) {
    ReadInfoFromFileName(fileName);
    return false;
  }
  // ID3v1 texts carry no character set; take them as UTF-8 when they are,
  // else as ISO 8859-1.
  const auto v1Text = [](const std::string& raw) {
    return TrimBelow33(IsValidUTF8(raw) ? raw : Latin1ToUTF8(raw));
  };
  const auto pick = [](const std::string& a, const std::string& b) {
    const std::string t = TrimBelow33(a);
    return t.empty() ? b : t;
  };
  Artist = pick(v2.GetArtist(), v1Text(v1.Artist));
  Title = pick(v2.GetTitle(), v1Text(v1.Title));
  Album = pick(v2.GetAlbum(), v1Text(v1.Album));
  Year = pick(v2.GetYear(), v1Text(v1.Year));
  // A missing ID3v1 tag has genre byte 0, which is no genre ("Blues").
  Genre = pick(v2.GetGenre(), v1.Exists ? TrimBelow33(v1.GetGenre()) : std::string());
  Track = pick(v2.GetTrack(), v1.GetTrack());
  Comment = pick(v2.GetComment(), v1Text(v1.Comment));
  DiscNumber = TrimBelow33(v2.GetDiscNumber());
  Track = TrackZeroEmptied(Track);
  DurationExact = mpeg.Duration;
  Duration = RoundHalfEven32(DurationExact);
  SampleRate = mpeg.SampleRate;
  BitRate = mpeg.BitRate;
  Channels = mpeg.GetChannels();
  Format = aifMP3;
  return true;
}

bool TAudioInfo::ReadAACInfo(const std::string& fileName) {
  if (!FileExists(fileName)) return false;
  return ReadAACStream(*TBinaryReader::OpenFileOrThrow(fileName));
}

bool TAudioInfo::ReadAACStream(TBinaryReader& s) {
  TBinaryReader* stream = &s;
  static const int32_t rates[13] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                    22050, 16000, 12000, 11025, 8000,  7350};
  const int64_t size = stream->Size();
  int64_t pos = 0;
  int64_t payload = 0;
  int32_t rate = 0;
  int32_t channelConfig = 0;
  while (size - pos >= 7) {
    stream->Seek(pos);
    uint8_t h[7];
    stream->ReadZeroed(h, 7);
    if (h[0] != 0xFF || (h[1] & 0xF0) != 0xF0 || (h[1] & 0x06) != 0) break;
    const int index = (h[2] >> 2) & 0x0F;
    if (index <= 12) rate = rates[index];
    channelConfig = ((h[2] & 1) << 2) | (h[3] >> 6);
    const int64_t frameLength = ((h[3] & 3) << 11) | (h[4] << 3) | (h[5] >> 5);
    if (frameLength < 7) break;
    const int blocks = (h[6] & 3) + 1;
    if (rate > 0) DurationExact += blocks * 1024.0 / rate;
    payload += frameLength - 7;
    if (pos + 7 + (frameLength - 7) + 7 > size) break;
    pos += frameLength;  // at least 7: the walk always advances
  }
  if (DurationExact > 0) {
    Duration = RoundHalfEven32(DurationExact);
    BitRate = RoundHalfEven32(payload * 8.0 / (DurationExact * 1000.0));
    SampleRate = rate;
    Channels = ChannelCountToAudioInfoChannels(channelConfig);
    Format = aifAAC;
    return true;
  }
  return false;
}

bool TAudioInfo::ReadAC3Info(const std::string& fileName) {
  if (!FileExists(fileName)) return false;
  return ReadAC3Stream(*TBinaryReader::OpenFileOrThrow(fileName));
}

bool TAudioInfo::ReadAC3Stream(TBinaryReader& s) {
  TBinaryReader* stream = &s;
  if (stream->Size() < 7) return false;
  uint8_t h[7];
  stream->ReadZeroed(h, 7);
  if (h[0] != 0x0B || h[1] != 0x77) return false;
  static const int32_t rates[4] = {48000, 44100, 32000, 0};
  SampleRate = rates[h[4] >> 6];
  static const int32_t bitRates[19] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160,
                                       192, 224, 256, 320, 384, 448, 512, 576, 640};
  const int code = h[4] & 0x3F;
  if (code <= 37) {
    const int32_t kbps = bitRates[code >> 1];
    DurationExact = static_cast<double>(stream->Size()) * 8.0 / (kbps * 1000.0);
    Duration = RoundHalfEven32(DurationExact);
    BitRate = kbps;
  }
  static const int32_t acmodChannels[8] = {2, 1, 2, 3, 3, 4, 4, 5};
  Channels = ChannelCountToAudioInfoChannels(acmodChannels[h[6] >> 5]);
  Format = aifAC3;
  return true;
}

bool TAudioInfo::ReadMIDIInfo(const std::string& fileName) {
  if (!FileExists(fileName)) return false;
  auto stream = TBinaryReader::OpenFileOrThrow(fileName);
  uint8_t h[4];
  if (stream->Size() < 22 || stream->ReadZeroed(h, 4) < 4 || !BytesAre(h, "MThd")) return false;
  Format = aifMIDI;
  return true;
}

bool TAudioInfo::ReadMKAInfo(const std::string&) {
  Format = aifMKA;
  return false;
}

// ---------------------------------------------------------------------------
// Readers over tag and container classes
// ---------------------------------------------------------------------------

bool TAudioInfo::ReadFLACInfo(const std::string& fileName) {
  TFlacTag t;
  if (!t.ReadFromFile(fileName)) return ReadInfoFromFileName(fileName);
  Artist = TrimBelow33(t.Artist);
  Title = TrimBelow33(t.Title);
  if (Title.empty()) Title = BareFileName(fileName);
  Album = TrimBelow33(t.Album);
  Year = TrimBelow33(t.Year);
  Genre = TrimBelow33(t.Genre);
  Track = TrackZeroEmptied(TrimBelow33(t.Track));
  Comment = TrimBelow33(t.Comment);
  DiscNumber = TrimBelow33(t.DiscNumber);
  DurationExact = t.GetDuration();
  Duration = RoundHalfEven32(DurationExact);
  SampleRate = t.SampleRate;
  BitRate = t.Bitrate;
  Channels = t.GetChannels();
  Format = aifFLAC;
  return true;
}

bool TAudioInfo::ReadOGGInfo(const std::string& fileName) {
  TMediaInfoOGG t;
  if (!t.ReadFromFile(fileName)) return ReadInfoFromFileName(fileName);
  Artist = TrimBelow33(t.Artist);
  Title = TrimBelow33(t.Title);
  if (Title.empty()) Title = BareFileName(fileName);
  Album = TrimBelow33(t.Album);
  Year = TrimBelow33(t.Year);
  Genre = TrimBelow33(t.Genre);
  Track = TrackZeroEmptied(TrimBelow33(t.Track));
  Comment = TrimBelow33(t.Comment);
  DiscNumber = TrimBelow33(t.DiscNumber);
  DurationExact = t.GetDuration();
  Duration = RoundHalfEven32(DurationExact);
  SampleRate = t.GetSampleRate();
  BitRate = t.GetBitrate();
  Channels = t.GetChannels();
  Format = aifOGG;
  return true;
}

namespace {
template <class TTag>
void TakeAPEFields(TAudioInfo& info, const TTag& t, const std::string& fileName) {
  info.Artist = TrimBelow33(t.Artist);
  info.Year = TrimBelow33(t.Year);
  info.Album = TrimBelow33(t.Album);
  info.Genre = TrimBelow33(t.Genre);
  info.Comment = TrimBelow33(t.Comment);
  info.DiscNumber = TrimBelow33(t.DiscNumber);
  info.Title = TrimBelow33(t.Title.empty() ? BareFileName(fileName) : t.Title);
  info.Track = TrimBelow33(TrackZeroEmptied(t.Track));
  info.DurationExact = t.Duration;
  info.Duration = RoundHalfEven32(info.DurationExact);
  info.SampleRate = static_cast<int32_t>(t.SampleRate);
  info.Channels = t.GetChannels();
  info.BitRate = RoundHalfEven32(static_cast<double>(t.Bitrate) / 1024.0);
}
}  // namespace

bool TAudioInfo::ReadWVInfo(const std::string& fileName) {
  TWavePackTag t;
  if (!t.ReadFromFile(fileName)) return ReadInfoFromFileName(fileName);
  TakeAPEFields(*this, t, fileName);
  Format = aifWV;
  return true;
}

bool TAudioInfo::ReadAPEInfo(const std::string& fileName) {
  TMonkeysAudioTag t;
  if (!t.ReadFromFile(fileName)) return ReadInfoFromFileName(fileName);
  TakeAPEFields(*this, t, fileName);
  Format = aifAPE;
  return true;
}

bool TAudioInfo::ReadWAVInfo(const std::string& fileName) {
  TWAVTag t;
  if (!t.ReadFromFile(fileName)) return ReadInfoFromFileName(fileName);
  Title = TrimBelow33(t.Title.empty() ? BareFileName(fileName) : t.Title);
  Artist = TrimBelow33(t.Artist);
  Track.clear(), Year.clear(), Album.clear(), Genre.clear(), Comment.clear();
  DurationExact = t.Duration;
  Duration = RoundHalfEven32(DurationExact);
  SampleRate = t.SampleRate;
  Channels = t.GetChannels();
  BitRate = RoundHalfEven32(t.BitRate / 1024.0);
  Format = aifWAV;
  return true;
}

// A file the ASF reader opened but did not find valid counts as not read, so
// the header test can still recognise what it really holds.
bool TAudioInfo::ReadWMAInfo(const std::string& fileName) {
  TMediaInfoASF t;
  if (!t.ReadFromFile(fileName) || !t.Valid) {
    ReadInfoFromFileName(fileName);
    return false;
  }
  DurationExact = t.Duration;
  Duration = RoundHalfEven32(DurationExact);
  SampleRate = t.SampleRate;
  BitRate = t.Bitrate;
  Channels = t.GetChannels();
  Artist = TrimBelow33(t.Artist);
  Title = t.Title.empty() ? BareFileName(fileName) : t.Title;
  Track = TrimBelow33(TrackZeroEmptied(std::to_string(t.Track)));
  Year = TrimBelow33(t.Year);
  Album = TrimBelow33(t.Album);
  Genre = TrimBelow33(t.Genre);
  Comment = TrimBelow33(t.Comment);
  DiscNumber = TrimBelow33(t.DiscNumber);
  Format = aifWMA;
  return true;
}

namespace {
template <class TReader>
void TakeContainerFields(TAudioInfo& info, const TReader& t, const std::string& fileName) {
  info.Artist = TrimBelow33(t.Artist);
  info.Title = TrimBelow33(t.Title);
  if (info.Title.empty()) info.Title = BareFileName(fileName);
  info.Album = TrimBelow33(t.Album);
  info.Year = TrimBelow33(t.Year);
  info.Genre = TrimBelow33(t.Genre);
  info.Track = TrackZeroEmptied(TrimBelow33(t.Track));
  info.Comment = TrimBelow33(t.Comment);
  info.DiscNumber = TrimBelow33(t.DiscNumber);
  info.DurationExact = t.DurationExact;
  info.Duration = RoundHalfEven32(t.DurationExact);
  info.SampleRate = t.AudioSampleRate;
  info.BitRate = t.Bitrate;
  info.Channels = t.AudioChannels;
}
}  // namespace

bool TAudioInfo::ReadM4AInfo(const std::string& fileName) {
  TMediaInfoMP4 t;
  if (!t.ReadFromFile(fileName)) {
    ReadInfoFromFileName(fileName);
    return false;
  }
  TakeContainerFields(*this, t, fileName);
  Format = aifM4A;
  return true;
}

bool TAudioInfo::ReadRAInfo(const std::string& fileName) {
  TMediaInfoRM t;
  if (!t.ReadFromFile(fileName)) {
    ReadInfoFromFileName(fileName);
    return false;
  }
  TakeContainerFields(*this, t, fileName);
  Format = aifRM;
  return true;
}

// ---------------------------------------------------------------------------
// Unit functions
// ---------------------------------------------------------------------------

TAudioInfoFormat GetAudioFormatFromHeader(const std::string& fileName) {
  auto stream = TBinaryReader::OpenFile(fileName);
  if (!stream || stream->Size() < 20) return aifUnknow;
  uint8_t b[16];
  stream->ReadZeroed(b, 16);
  static const uint8_t asf[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                  0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
  if (BytesAre(b, "ID3")) return aifMP3;
  if (b[0] == 0xFF && b[1] == 0xFB) return aifMP3;
  if (b[0] == 0xFF && (b[1] == 0xF0 || b[1] == 0xF1 || b[1] == 0xF8 || b[1] == 0xF9)) return aifAAC;
  if (BytesAre(b, "fLaC")) return aifFLAC;
  if (BytesAre(b, "OggS")) return aifOGG;
  if (std::equal(asf, asf + 16, b)) return aifWMA;
  if (BytesAre(b, "RIFF") && BytesAre(b + 8, "WAVE")) return aifWAV;
  if (BytesAre(b, "MAC ")) return aifAPE;
  if (BytesAre(b, "wvpk")) return aifWV;
  if (BytesAre(b, "MThd")) return aifMIDI;
  if (b[0] == 0x1A && b[1] == 0x45 && b[2] == 0xDF && b[3] == 0xA3) return aifMKA;
  if (b[0] == 0 && BytesAre(b + 4, "ftyp") && (BytesAre(b + 8, "M4A") || BytesAre(b + 8, "iso") || BytesAre(b + 8, "dash")))
    return aifM4A;
  if (BytesAre(b, ".RMF")) return aifRM;
  if (b[0] == 0x0B && b[1] == 0x77) return aifAC3;
  return aifUnknow;
}

std::string AudioInfoChannelsToStr(TAudioInfoChannels channels) {
  switch (channels) {
    case aicMono: return "Mono";
    case aicStereo: return "Stereo";
    case aicMultiChannel: return "MultiChannel";
    default: return "Unknown";
  }
}

std::string AudioBitRateToStr(int32_t value, bool withUnit) {
  return std::to_string(value) + (withUnit ? " kb/s" : "");
}

std::string AudioSampleRateToStr(int32_t value, bool withUnit) {
  return std::to_string(value) + (withUnit ? " Hz" : "");
}

std::string ExtractTrackNumber(const std::string& text, bool digitsOnly) {
  if (!digitsOnly) return text;
  return text.empty() ? std::string() : ExtractFirstDigits(text);
}
