// ID3 tags and MPEG frames, built byte by byte: the cases no encoder makes.
#include "fileinfo/audio/QelAudioInfoMP3.h"

#include <gtest/gtest.h>

#include "fileinfo/audio/QelAudioInfo.h"
#include "fileinfo/QelBinaryReader.h"
#include "AudioBytes.h"
#include "support/TempDir.h"

using namespace audiobytes;

namespace {

// Builds the 128-byte trailer: 3 + 30 + 30 + 30 + 4 + 30 + 1. A nonzero track selects version 1.1,
// where the comment shrinks to 28 bytes to make room for a zero marker and the track number; track
// 0 gives version 1.0.
std::string ID3v1(const std::string& title, int track, int genre, const std::string& comment = "") {
  auto pad = [](std::string s, size_t n) { s.resize(n, '\0'); return s; };
  std::string r = "TAG" + pad(title, 30) + pad("Artist", 30) + pad("Album", 30) + "1999";
  r += track ? pad(comment, 28) + Bytes({0, track}) : pad(comment, 30);
  return r + Bytes({genre});
}

// Hands back the tag whatever the result code, so a test can look at what a failed read kept.
TID3v2Tag ReadV2(const std::string& bytes, int32_t* result = nullptr) {
  auto r = TBinaryReader::FromString(bytes);
  TID3v2Tag t;
  const int32_t code = t.ReadFromStream(*r);
  if (result) *result = code;
  return t;
}

TEST(QelID3v1Tag, TrailerVariants) {
  struct Case { std::string bytes; int32_t result; bool v11; int track; std::string genre; };
  // The first case puts a frame before the trailer, so the tag has to be found from the end of the
  // data. Genre bytes 255 and 12 both give an empty name.
  const Case cases[] = {
      {Mp3Frames(1) + ID3v1("Song", 7, 17, "note"), 0, true, 7, "Rock"},
      {ID3v1("Song", 0, 255), 0, false, 0, ""},
      {ID3v1("Song", 0, 12), 0, false, 0, ""},
      {std::string(100, 'x'), 6, false, 0, "Blues"},    // shorter than a trailer: genre byte 0
      {std::string(200, 'x'), 9, false, 0, "Blues"},    // no "TAG"
  };
  for (const Case& c : cases) {
    auto r = TBinaryReader::FromString(c.bytes);
    TID3v1Tag t;
    EXPECT_EQ(t.ReadFromStream(*r), c.result);
    EXPECT_EQ(t.IsVersion11, c.v11);
    EXPECT_EQ(t.Track, c.track);
    EXPECT_EQ(t.GetGenre(), c.genre);
    if (c.result == 0) {
      EXPECT_EQ(t.Title, std::string("Song") + std::string(26, '\0'));
      EXPECT_EQ(t.Year, "1999");
    }
  }
  auto r = TBinaryReader::FromString(ID3v1("Song", 7, 17, "note"));
  TID3v1Tag t;
  t.ReadFromStream(*r);
  // Still 30 characters under version 1.1: the marker and the track byte 7 must read as NULs, not
  // as part of the comment.
  EXPECT_EQ(t.Comment, std::string("note") + std::string(26, '\0'));
  EXPECT_EQ(t.GetTrack(), "7");
}

TEST(QelID3v2Tag, VersionsHeadersAndFooters) {
  // Version 2: three-letter IDs and 6-byte frame headers.
  TID3v2Tag v22 = ReadV2(ID3v2(2, TextFrame(2, "TT2", "Old") + TextFrame(2, "TP1", "Band")));
  EXPECT_EQ(v22.GetTitle(), "Old");
  EXPECT_EQ(v22.GetArtist(), "Band");
  // Version 3 with a 10-byte extended header (size field 6).
  const std::string ext = BE32(6) + Zeros(6);
  // The size field 6 leaves out its own 4 bytes, so 10 bytes lie before the first frame. Flag 0x40
  // announces them; if they were not passed over, they would be taken for a frame header.
  std::string v23 = ID3v2(3, ext + TextFrame(3, "TIT2", "After ext"), 0x40);
  TID3v2Tag t23 = ReadV2(v23);
  EXPECT_TRUE(t23.ExtendedHeader);
  EXPECT_EQ(t23.GetTitle(), "After ext");
  // Version 4 footer: the whole tag is the size field + 20.
  const std::string frames = TextFrame(4, "TIT2", "Four");
  TID3v2Tag t24 = ReadV2(ID3v2(4, frames, 0x10) + "3DI" + Zeros(7));
  EXPECT_TRUE(t24.Footer);
  // The size field counts neither the 10-byte header nor the 10-byte footer, which is where the 20
  // comes from.
  EXPECT_EQ(t24.Size, static_cast<int32_t>(frames.size()) + 20);
  EXPECT_EQ(t24.GetTitle(), "Four");
  // Unknown versions and missing markers.
  int32_t code = -1;
  EXPECT_FALSE(ReadV2("ID3" + Bytes({5, 0, 0}) + SyncSafe(0), &code).Exists);
  EXPECT_EQ(code, 10);
  ReadV2("XYZ" + Zeros(20), &code);
  EXPECT_EQ(code, 9);
}

TEST(QelID3v2Tag, FrameWalk) {
  // Two titles: the last wins; the picture is passed over, not loaded.
  std::string frames = TextFrame(3, "TIT2", "First") + Frame(3, "APIC", std::string(5000, 'p')) +
                       TextFrame(3, "TIT2", "Second");
  TID3v2Tag t = ReadV2(ID3v2(3, frames + Zeros(30)));
  EXPECT_EQ(t.GetTitle(), "Second");
  // Frames keeps both titles, so the getter has to choose between them. The picture is listed with
  // its size of 5000 while its data stays empty, which keeps large pictures out of memory.
  ASSERT_EQ(t.Frames.size(), 3u);
  EXPECT_EQ(t.Frames[1].Size, 5000);
  EXPECT_TRUE(t.Frames[1].Data.empty());
  EXPECT_TRUE(t.PaddingFound);
  EXPECT_EQ(t.PaddingSize, 30);
  // A body running past the end: result 6, the frames before stay.
  int32_t code = -1;
  std::string cut = ID3v2(3, TextFrame(3, "TALB", "Kept") + "TIT2" + BE32(100000) + Zeros(2) + "abc");
  TID3v2Tag c = ReadV2(cut, &code);
  EXPECT_EQ(code, 6);
  EXPECT_EQ(c.GetAlbum(), "Kept");
}

TEST(QelID3v2Tag, TextEncodingsAndComments) {
  const std::string le = Bytes({0xFF, 0xFE, 'H', 0, 'i', 0});
  const std::string be = Bytes({0xFE, 0xFF, 0, 'H', 0, 'i'});
  struct Case { std::string body; std::string text; };
  // The first byte picks the encoding: 0 Latin-1, 1 UTF-16 with a byte order mark, 2 big-endian
  // UTF-16 without one, 3 UTF-8. A terminator is optional, E9 becomes C3 A9 in UTF-8, and an
  // unknown value such as 7 gives no text rather than a guess.
  const Case cases[] = {
      {std::string(1, '\1') + le + Zeros(2), "Hi"},
      {std::string(1, '\1') + be + Zeros(2), "Hi"},
      {std::string(1, '\1') + le, "Hi"},
      {std::string(1, '\1') + be, "Hi"},
      {std::string(1, '\2') + Bytes({0, 'H', 0, 'i'}), "Hi"},
      {std::string(1, '\3') + "Caf\xC3\xA9" + Zeros(1), "Caf\xC3\xA9"},
      {std::string(1, '\0') + "Caf\xE9", "Caf\xC3\xA9"},
      {std::string(1, '\7') + "Hi", ""},
  };
  for (const Case& c : cases) {
    TID3v2Tag t = ReadV2(ID3v2(3, Frame(3, "TIT2", c.body)));
    EXPECT_EQ(t.GetTitle(), c.text);
  }
  // The comment with an empty description wins, in any language; a UTF-16
  // description ending in an ASCII letter does not shift the text.
  const std::string described = Frame(3, "COMM", std::string(1, '\1') + "eng" + Bytes({0xFF, 0xFE, 'd', 0, 0, 0}) +
                                                      Bytes({0xFF, 0xFE, 'X', 0}));
  const std::string plain = Frame(3, "COMM", std::string(1, '\1') + "deu" + Bytes({0xFF, 0xFE, 0, 0}) +
                                                 Bytes({0xFF, 0xFE, 'O', 0, 'k', 0}));
  TID3v2Tag t = ReadV2(ID3v2(3, described + plain));
  EXPECT_EQ(t.GetComment(), "Ok");
  EXPECT_EQ(t.GetFrameDescription(t.Frames[0]), "d");
  EXPECT_EQ(t.GetCommentText(5, "eng", "d"), "X");
}

TEST(QelID3v2Tag, GenreNames) {
  // A number in parentheses is looked up, while a bare 17 is kept as text. The number wraps to a
  // byte: 300 - 256 = 44, which is Space. Input without a number in proper brackets, such as (abc)
  // or )(, comes back unchanged.
  const std::pair<std::string, std::string> cases[] = {
      {"(17)", "Rock"}, {"(17)Rock", "Rock"}, {"17", "17"},       {"(12)", ""},
      {"(300)", "Space"}, {"Rock", "Rock"},   {"(abc)", "(abc)"}, {")(", ")("}};
  for (const auto& [in, out] : cases) EXPECT_EQ(ResolveGenreName(in), out) << in;
}

TEST(QelMpegInfo, FrameLengthsAndForbiddenHeaders) {
  struct Case { int v, l, br, sr, pad, len; };
  // Layer 3 of MPEG-1: 144 * 128000 / 44100 = 417.96, cut to 417, and padding adds one byte. Layer
  // 1 counts in 4-byte slots: 12 * 32000 / 44100 gives 8, so 32 bytes, and a padding slot makes
  // 36. MPEG-2 layer 3 uses 72 in place of 144, which gives 208.
  const Case cases[] = {{1, 3, 128, 44100, 0, 417}, {1, 3, 128, 44100, 1, 418}, {1, 1, 32, 44100, 0, 32},
                        {1, 1, 32, 44100, 1, 36},   {2, 3, 64, 22050, 0, 208},  {2, 2, 64, 24000, 0, 384}};
  for (const Case& c : cases) EXPECT_EQ(TMpegInfo::GetFrameLength(c.v, c.l, c.br, c.sr, c.pad), c.len);
  struct H { std::string b; bool valid; };
  const H headers[] = {
      {Bytes({0xFF, 0xFB, 0x90, 0x00}), true},   // MPEG-1 L3 128k 44.1k
      {Bytes({0xFF, 0xEB, 0x90, 0x00}), false},  // reserved version
      {Bytes({0xFF, 0xF9, 0x90, 0x00}), false},  // reserved layer
      {Bytes({0xFF, 0xFB, 0xF0, 0x00}), false},  // bit-rate index 15
      {Bytes({0xFF, 0xFB, 0x9C, 0x00}), false},  // sampling index 3
      {Bytes({0xFF, 0xFB, 0x00, 0x00}), false},  // free format
      {Bytes({0xFF, 0xFD, 0x10, 0x00}), false},  // MPEG-1 L2 32k stereo is forbidden
      {Bytes({0xFF, 0xFD, 0x10, 0xC0}), true},   // ... in single channel it is fine
  };
  for (const H& h : headers)
    EXPECT_EQ(TMpegInfo::DecodeFrameHeader(reinterpret_cast<const uint8_t*>(h.b.data()), 0).Valid, h.valid);
}

TEST(QelMpegInfo, ConstantRateAndXingStreams) {
  {
    auto r = TBinaryReader::FromString(Zeros(100) + Mp3Frames(10));
    TMpegInfo m;
    EXPECT_EQ(m.ReadFromStream(*r), 0);
    EXPECT_EQ(m.Position, 100);
    EXPECT_EQ(m.BitRate, 128);
    EXPECT_EQ(m.Frames, 10);
    // Ten frames of 417 bytes are 4170 bytes, at 128000 bit/s 0.260625 s. The 100 leading zero
    // bytes are not audio and must not count.
    EXPECT_DOUBLE_EQ(m.Duration, 4170 * 8 / 128000.0);
    EXPECT_EQ(m.GetChannels(), aicStereo);
  }
  {
    // Joint stereo first frame with a Xing frame count of 1000 at offset 36.
    std::string first = Bytes({0xFF, 0xFB, 0x90, 0x40}) + Zeros(32) + "Xing" + BE32(1) + BE32(1000);
    first.resize(417, '\0');
    auto r = TBinaryReader::FromString(first + Mp3Frames(1000));
    TMpegInfo m;
    EXPECT_EQ(m.ReadFromStream(*r), 0);
    EXPECT_TRUE(m.VBR);
    // The stream holds 1001 frames; the 1000 comes from the Xing header, not from counting.
    EXPECT_EQ(m.Frames, 1000);
    EXPECT_NEAR(m.Duration, 1000 * 1152 / 44100.0, 0.2);
  }
  // One good-looking header followed by noise, and a stream of 3 bytes.
  for (const std::string& bad : {Bytes({0xFF, 0xFB, 0x90, 0x00}) + std::string(2000, '\x11'), Bytes({0xFF, 0xFB, 0x90})}) {
    auto r = TBinaryReader::FromString(bad);
    TMpegInfo m;
    // One valid header is not enough: another has to follow 417 bytes on, and the 0x11 noise has
    // none. Position -1 then marks that nothing was found.
    EXPECT_EQ(m.ReadFromStream(*r), 12);
    EXPECT_EQ(m.Position, -1);
  }
}

TEST(QelAudioInfo, DispatchAndFallbacks) {
  TempDir dir;
  const std::string tags = ID3v2(3, TextFrame(3, "TPE1", "Tag Band") + TextFrame(3, "TIT2", "Tag Song"));
  WriteFile(dir.File("Name Band - Name Song.xyz"), tags + Mp3Frames(6));
  WriteFile(dir.File("Broken - Thing.mp3"), tags + std::string(3000, '\x22'));
  WriteFile(dir.File("Song.mid"), "MThd" + BE32(6) + Zeros(14));
  WriteFile(dir.File("a.mka"), Bytes({0x1A, 0x45, 0xDF, 0xA3}) + Zeros(40));
  WriteFile(dir.File("short.xyz"), Zeros(19));
  WriteFile(dir.File("v1only.mp3"), Mp3Frames(5) + ID3v1("Only V1", 0, 17));
  struct Case { std::string file; bool ok; TAudioInfoFormat format; std::string artist, title; };
  // Broken - Thing has readable tags, but without an MPEG frame the load fails and the file name
  // supplies artist and title. A missing file gives no names at all; a.mka returns false and yet
  // keeps its format.
  const Case cases[] = {
      {"Name Band - Name Song.xyz", true, aifMP3, "Tag Band", "Tag Song"},  // the header test finds the tags
      {"Broken - Thing.mp3", false, aifUnknow, "Broken", "Thing"},
      {"Song.mid", true, aifMIDI, "", "Song"},
      {"a.mka", false, aifMKA, "", "a"},
      {"short.xyz", false, aifUnknow, "", "short"},
      {"v1only.mp3", true, aifMP3, "Artist", "Only V1"},
      {"missing.mp3", false, aifUnknow, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TAudioInfo a;
    EXPECT_EQ(a.LoadFromFile(dir.File(c.file)), c.ok);
    EXPECT_EQ(a.Format, c.format);
    EXPECT_EQ(a.Artist, c.artist);
    EXPECT_EQ(a.Title, c.title);
    EXPECT_EQ(a.Error, "");
  }
  // Without an ID3v1 tag its genre byte is not read as "Blues".
  EXPECT_EQ(TAudioInfo(dir.File("Name Band - Name Song.xyz")).Genre, "");
  TAudioInfo v1(dir.File("v1only.mp3"));
  EXPECT_EQ(v1.Track, "");
  EXPECT_EQ(v1.Genre, "Rock");
  EXPECT_DOUBLE_EQ(TAudioInfo(dir.File("Song.mid")).DurationExact, 0);
}

TEST(QelAudioInfo, TextCleanUpAndTrackNumbers) {
  TempDir dir;
  const std::string frames = TextFrame(3, "TIT2", std::string("A\tB\0C", 5), 0) + TextFrame(3, "TRCK", "Disc 1 - 07") +
                             Frame(3, "COMM", std::string(1, '\0') + "eng" + std::string(1, '\0') + "one\r\ntwo");
  WriteFile(dir.File("t.mp3"), ID3v2(3, frames) + Mp3Frames(5));
  for (bool remove : {true, false}) {
    TAudioInfo a;
    a.RemoveLineBreaks = remove;
    ASSERT_TRUE(a.LoadFromFile(dir.File("t.mp3")));
    // The tab and the NUL turn into spaces with either setting, while CR LF in the comment becomes
    // a single space only when RemoveLineBreaks is set.
    EXPECT_EQ(a.Title, "A B C");
    EXPECT_EQ(a.Comment, remove ? "one two" : "one\r\ntwo");
    // The first run of digits wins, so Disc 1 - 07 gives 1 and not 07.
    EXPECT_EQ(a.GetTrackNumber(), "1");
  }
  EXPECT_EQ(ExtractTrackNumber("3/12", true), "3");
  EXPECT_EQ(ExtractTrackNumber("Track 07", true), "07");
  EXPECT_EQ(ExtractTrackNumber("3/12", false), "3/12");
  EXPECT_EQ(AudioInfoChannelsToStr(aicMultiChannel), "MultiChannel");
  EXPECT_EQ(AudioBitRateToStr(128, true), "128 kb/s");
  EXPECT_EQ(AudioSampleRateToStr(44100, false), "44100");
  EXPECT_EQ(ChannelCountToAudioInfoChannels(-3), aicMultiChannel);
}

TEST(QelAudioInfo, AdtsAndAc3Headers) {
  TempDir dir;
  // 44.1 kHz ADTS frames of 100 bytes, one raw block each.
  std::string adts;
  // The frame length is 0x0C * 8 + (0x9F >> 5) = 100: 7 bytes of header and 93 of payload.
  for (int i = 0; i < 43; ++i) adts += Bytes({0xFF, 0xF1, 0x50, 0x80, 0x0C, 0x9F, 0xFC}) + Zeros(93);
  WriteFile(dir.File("x.aac"), adts);
  TAudioInfo a(dir.File("x.aac"));
  EXPECT_EQ(a.Format, aifAAC);
  EXPECT_EQ(a.SampleRate, 44100);
  EXPECT_EQ(a.Channels, aicStereo);
  EXPECT_NEAR(a.DurationExact, 43 * 1024 / 44100.0, 1e-9);
  // Only payload bytes count: 43 * 93 * 8 = 31992 bits over 0.9985 s give 32. With the headers it
  // would be 34.
  EXPECT_EQ(a.BitRate, RoundHalfEven32(43 * 93 * 8 / (a.DurationExact * 1000)));
  // AC-3, frmsizecod 28 (384 kbit/s), acmod 7, 10,000,000 bytes.
  const std::string path = dir.File("x.ac3");
  WriteFile(path, Bytes({0x0B, 0x77, 0, 0, 28, 0, 0xE0}));
  // Extends the 7 bytes with zeros, so the duration has to come from the first header and the file
  // size: 80,000,000 bits / 384,000 = 208.33 s.
  std::filesystem::resize_file(path, 10000000);
  TAudioInfo b(path);
  EXPECT_EQ(b.Format, aifAC3);
  EXPECT_NEAR(b.DurationExact, 208.3333333, 1e-6);
  EXPECT_EQ(b.Duration, 208);
  EXPECT_EQ(b.BitRate, 384);
  EXPECT_EQ(b.SampleRate, 48000);
  EXPECT_EQ(b.Channels, aicMultiChannel);
}

}  // namespace
