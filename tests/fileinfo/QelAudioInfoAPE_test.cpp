// APEv2 tags, WavPack, Monkey's Audio and WAV, built byte by byte.
#include "fileinfo/audio/QelAudioInfoAPE.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fileinfo/audio/QelAudioInfo.h"
#include "fileinfo/audio/QelAudioInfoMONKEY.h"
#include "fileinfo/audio/QelAudioInfoWAV.h"
#include "fileinfo/audio/QelAudioInfoWAVPACK.h"
#include "AudioBytes.h"
#include "support/TempDir.h"

using namespace audiobytes;

namespace {

int32_t ReadApe(const std::string& bytes, TAPEv2Tag& tag) {
  auto r = TBinaryReader::FromString(bytes);
  // Starts the read away from offset 0, so that putting the position back can be told from
  // rewinding; input under 3 bytes starts at its end.
  r->Seek(std::min<int64_t>(3, r->Size()));
  const int64_t before = r->Position();
  const int32_t result = tag.ReadFromStream(*r);
  EXPECT_EQ(r->Position(), before);  // always put back
  return result;
}

std::string ID3v1Trailer() { return "TAG" + Zeros(125); }

TEST(QelAPEv2Tag, ResultsAndWhereTheFooterIs) {
  const std::string tag = ApeTag(ApeItem("Artist", "A"), 1);
  struct Case { std::string name, bytes; int32_t result; std::string artist; };
  // The result is 0 for a tag that was read, 1 when no footer is found at the end or just before
  // an ID3v1 trailer, 7 for a value too long for its tag and 8 for an unknown version. The last
  // case claims far more items than there are: reading must stop where the items end and still
  // succeed.
  const Case cases[] = {
      {"footer at the end", Zeros(50) + tag, 0, "A"},
      {"before an ID3v1 trailer", Zeros(50) + tag + ID3v1Trailer(), 0, "A"},
      {"header only, at the front", tag + Zeros(300), 1, ""},
      {"shorter than a footer", Zeros(20), 1, ""},
      {"unknown version", Zeros(50) + ApeTag(ApeItem("Artist", "A"), 1, 3000), 8, ""},
      {"value larger than the tag", Zeros(50) + ApeTag(LE32(5000) + LE32(0) + "Artist" + Zeros(1) + "x", 1), 7, ""},
      {"value running into the footer", Zeros(50) + ApeTag(LE32(40) + LE32(0) + "Artist" + Zeros(1) + "x", 1), 7, ""},
      {"count far beyond the items", Zeros(50) + ApeTag(ApeItem("Artist", "A"), 0xFFFFFFFF), 0, "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TAPEv2Tag t;
    EXPECT_EQ(ReadApe(c.bytes, t), c.result);
    EXPECT_EQ(t.Artist, c.artist);
  }
  // A tag without items reads without error, yet counts as not existing.
  TAPEv2Tag empty;
  EXPECT_EQ(ReadApe(Zeros(50) + ApeTag("", 0), empty), 0);
  EXPECT_FALSE(empty.Exists);
}

TEST(QelAPEv2Tag, ItemsKindsAndTexts) {
  // Two spellings of one key, trailing padding, a binary item (flag 1 << 1), a locator (2 << 1)
  // and a text behind it, which shows that the locator is stepped over by its size.
  const std::string items = ApeItem("ARTIST", "First") + ApeItem("artist", "Second") +
                            ApeItem("Title", std::string("Song  \0\0", 8)) +
                            ApeItem("Cover Art (Front)", std::string(1536, 'p'), 1 << 1) +
                            ApeItem("Link", "http://x", 2 << 1) + ApeItem("Album", "After link");
  TAPEv2Tag t;
  ASSERT_EQ(ReadApe(Zeros(10) + ApeTag(items, 6), t), 0);
  EXPECT_EQ(t.Artist, "Second");
  EXPECT_EQ(t.Title, "Song");
  EXPECT_EQ(t.Album, "After link");
  // Both artist items keep a frame, although the later one supplies Artist. With title, cover and
  // album that makes 5, the cover at index 3.
  ASSERT_EQ(t.Count(), 5);  // the locator makes no frame
  EXPECT_EQ(t.Frames[3]->GetAsText(), "BINARY 1.500 KB");
  EXPECT_TRUE(t.Frames[3]->Value.empty());  // cover art is never loaded
  // Version 1000 texts are in the ANSI code page and held as UTF-8 after.
  TAPEv2Tag v1;
  ASSERT_EQ(ReadApe(Zeros(10) + ApeTag(ApeItem("Artist", "Caf\xE9"), 1, 1000), v1), 0);
  EXPECT_EQ(v1.Artist, "Caf\xC3\xA9");
  EXPECT_EQ(v1.Frames[0]->Value, "Caf\xC3\xA9");
}

TEST(QelAPEv2Tag, SizeTexts) {
  // The unit changes at 1000 but the divisor is 1024, so 1000 gives 0.977 KB; 1234567 / 1048576
  // gives 1.177 MB.
  const std::pair<uint64_t, std::string> cases[] = {
      {999, "999 Byte"}, {1000, "0.977 KB"}, {1536, "1.500 KB"}, {1234567, "1.177 MB"}, {5, "5 Byte"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(APESizeText(n), text);
}

// A WavPack 4 block header.
std::string WvBlock(uint32_t totalSamples, uint32_t blockSamples, uint32_t flags, uint32_t bodySize = 0,
                    const std::string& body = "") {
  std::string b = body;
  // Pads body with zeros to bodySize, or cuts it: with the default of 0 none of it is kept.
  b.resize(bodySize, '\0');
  return "wvpk" + LE32(24 + bodySize) + LE16(0x410) + Zeros(2) + LE32(totalSamples) + LE32(0) +
         LE32(blockSamples) + LE32(flags) + LE32(0) + b;
}

TEST(QelWavePackTag, BlockHeaders) {
  TempDir dir;
  const std::string tag = ApeTag(ApeItem("Artist", "WvBand"), 1);
  // The sampling rate is an index in the flags from bit 23 up, 9 being 44100 Hz. The two lowest
  // bits hold the bytes per sample less one, so 1 is 16-bit and 2 is 24-bit; 4 marks mono and 8
  // hybrid.
  const uint32_t r44 = 9u << 23;
  struct Case { std::string name, bytes; int channels; int bits; int rate; double duration; std::string encoder; };
  // Index 15 names no rate, and 44100 is expected for it. 0xFFFFFFFF as total means unknown, so
  // the samples of both blocks are added: 22050 + 22050 at 44100 Hz is 1.0 s.
  const Case cases[] = {
      {"mono 16-bit", WvBlock(44100, 44100, r44 | 4 | 1, 100) + tag, 1, 16, 44100, 1.0, "lossless"},
      {"stereo 24-bit, high", WvBlock(88200, 88200, r44 | 2, 100, Bytes({0x65, 0x02, 0x08})) + tag, 2, 24, 44100,
       2.0, "lossless (high)"},
      {"rate index 15", WvBlock(44100, 44100, (15u << 23) | 8, 100), 2, 8, 44100, 1.0, "hybrid lossy"},
      {"unknown total: blocks summed", WvBlock(0xFFFFFFFF, 22050, r44 | 1, 40) + WvBlock(0, 22050, r44 | 1, 40), 2,
       16, 44100, 1.0, "lossless"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(dir.File("x.wv"), c.bytes);
    TWavePackTag t;
    ASSERT_TRUE(t.ReadFromFile(dir.File("x.wv")));
    EXPECT_EQ(t.ChannelCount, c.channels);
    EXPECT_EQ(t.Bits, c.bits);
    EXPECT_EQ(t.SampleRate, c.rate);
    EXPECT_DOUBLE_EQ(t.Duration, c.duration);
    EXPECT_EQ(t.Encoder, c.encoder);
    // Works out to bits per second over the whole file, the tag included: the first case has 132
    // bytes of block and 53 of tag, so 185 * 8 / 1.0 s = 1480.
    EXPECT_EQ(t.Bitrate, RoundHalfEven32(c.rate * static_cast<double>(c.bytes.size()) * 8 / (c.duration * c.rate)));
  }
}

// WavPack 1-3 inside RIFF: the 36-byte header after "data".
TEST(QelWavePackTag, OldHeaderKeepsBitsPerSecond) {
  TempDir dir;
  // 36 bytes, which the 964 zeros behind them fill up to the 1000 that the data chunk declares.
  // 441000 samples at the 44100 Hz of the fmt chunk last 10 s.
  const std::string wv3 = "wvpk" + LE32(1000) + LE16(3) + LE16(0) + LE16(0x10 | 0x8000) + LE16(0) + LE32(441000) +
                          Zeros(16);
  const std::string withData = Riff(FmtChunk(2, 44100, 16) + "data" + LE32(1000) + wv3 + Zeros(964));
  const std::string fmtOnly = Riff(FmtChunk(2, 44100, 16) + Chunk("junk", "abcd"));
  WriteFile(dir.File("old.wv"), withData);
  TWavePackTag t;
  ASSERT_TRUE(t.ReadFromFile(dir.File("old.wv")));
  EXPECT_EQ(t.Version, 3);
  EXPECT_EQ(t.Encoder, "lossless (high mode)");
  EXPECT_DOUBLE_EQ(t.Duration, 10.0);
  EXPECT_EQ(t.Bitrate, RoundHalfEven32((withData.size() - 1000.0) * 8 / 10.0));
  // Without a WavPack block only a tag makes the file one: untagged, it could
  // be any RIFF WAVE file with a "fmt " chunk.
  WriteFile(dir.File("fmt.wv"), fmtOnly + ApeTag(ApeItem("Title", "Tagged"), 1));
  TAudioInfo a;
  ASSERT_TRUE(a.LoadFromFile(dir.File("fmt.wv")));  // tagged and without data: still read
  EXPECT_EQ(a.Format, aifWV);
  EXPECT_EQ(a.BitRate, 1378);                       // 1,411,200 bit/s / 1024, not 1 kb/s
  EXPECT_EQ(a.Channels, aicStereo);
  WriteFile(dir.File("untagged.wv"), fmtOnly);
  EXPECT_FALSE(TWavePackTag().ReadFromFile(dir.File("untagged.wv")));
}

std::string MacCurrent(int version, int level, int channels, uint32_t frames) {
  // A descriptor of 52 bytes, then a header of 24. The frame count includes the last, shorter
  // frame: 10 frames are 9 * 73728 + 1000 = 664552 samples.
  return "MAC " + LE16(version) + Zeros(2) + LE32(52) + LE32(24) + Zeros(36) + LE16(level) + LE16(0) +
         LE32(73728) + LE32(1000) + LE32(frames) + LE16(16) + LE16(channels) + LE32(44100);
}
std::string MacOld(int version, int level, int flags) {
  // This layout has no field for samples per frame; they follow from version and level, as the
  // cases show: 3.80 gives 73728 at level 4000 but 9216 at 3000, and 3.95 gives 294912.
  return "MAC " + LE16(version) + LE16(level) + LE16(flags) + LE16(2) + LE32(44100) + LE32(44) + LE32(0) +
         LE32(10) + LE32(1000) + LE32(16384);
}

TEST(QelMonkeysAudioTag, CurrentAndOldLayouts) {
  TempDir dir;
  struct Case { std::string name, bytes; std::string version, mode; int64_t samples; int bits; TAudioInfoChannels ch; };
  // A level without a name is shown as its number, as with 2500. In the old flags 1 means 8-bit
  // and 8 means 24-bit, and 24-bit is taken when both are set.
  const Case cases[] = {
      {"3.99 normal", MacCurrent(3990, 2000, 2, 10), "3.99", "Normal", 9 * 73728 + 1000, 16, aicStereo},
      {"level 2500", MacCurrent(3990, 2500, 6, 10), "3.99", "2500", 9 * 73728 + 1000, 16, aicMultiChannel},
      {"3.80 extra high", MacOld(3800, 4000, 0), "3.80", "Extra High", 9 * 73728 + 1000, 16, aicStereo},
      {"3.80 high", MacOld(3800, 3000, 0), "3.80", "High", 9 * 9216 + 1000, 16, aicStereo},
      {"3.95, 24-bit wins over 8", MacOld(3950, 1000, 8 | 1 | 4), "3.95", "Fast", 9 * 294912 + 1000, 24, aicStereo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(dir.File("x.ape"), c.bytes + Zeros(100));  // no tag at all
    TMonkeysAudioTag t;
    ASSERT_TRUE(t.ReadFromFile(dir.File("x.ape")));
    EXPECT_EQ(t.VersionStr, c.version);
    EXPECT_EQ(t.CompressionModeStr, c.mode);
    EXPECT_EQ(t.TotalSamples, c.samples);
    EXPECT_EQ(t.Bits, c.bits);
    EXPECT_EQ(t.GetChannels(), c.ch);
    EXPECT_DOUBLE_EQ(t.Duration, c.samples / 44100.0);
  }
  TMonkeysAudioTag peak;
  WriteFile(dir.File("p.ape"), MacOld(3950, 1000, 4) + Zeros(10));
  ASSERT_TRUE(peak.ReadFromFile(dir.File("p.ape")));
  EXPECT_DOUBLE_EQ(peak.PeakLevelRatio, 16384.0 / 65536 * 50);
  // Sample rate 0: no duration, not read.
  std::string zeroRate = MacCurrent(3990, 2000, 2, 10);
  zeroRate.replace(zeroRate.size() - 4, 4, LE32(0));
  WriteFile(dir.File("z.ape"), zeroRate);
  TMonkeysAudioTag z;
  EXPECT_FALSE(z.ReadFromFile(dir.File("z.ape")));
  EXPECT_EQ(z.Duration, 0);
}

TEST(QelWAVTag, ChunkWalks) {
  TempDir dir;
  const std::string fmt = FmtChunk(2, 44100, 16);
  // Ten seconds at 176400 bytes per second, with 64 bytes present. The duration checked at the
  // end, 10.0, follows the declared size.
  const std::string data = "data" + LE32(1764000) + Zeros(64);  // declared beyond the end
  struct Case { std::string name, bytes; bool ok; };
  const Case cases[] = {
      {"fmt then truncated data", Riff(fmt + data), true},
      {"data before fmt", Riff(Chunk("data", Zeros(400)) + fmt), true},
      {"odd chunk with its pad byte", Riff(Chunk("LIST", "abc") + fmt + data), true},
      {"empty chunk", Riff(Chunk("junk", "") + fmt + data), true},
      {"chunk size beyond the end", Riff("junk" + LE32(0xFFFFFFFF) + fmt + data), false},
      {"no data chunk", Riff(fmt + Chunk("junk", Zeros(20))), false},
      {"shorter than 36 bytes", Riff(Chunk("junk", "")), false},
      {"not WAVE", "RIFF" + LE32(100) + "AVI " + fmt + data, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(dir.File("Band - Song.wav"), c.bytes);
    TWAVTag t;
    EXPECT_EQ(t.ReadFromFile(dir.File("Band - Song.wav")), c.ok);
    // Artist and title come from the file name, split at the dash, and are set even when the read
    // fails.
    EXPECT_EQ(t.Artist, "Band");
    EXPECT_EQ(t.Title, "Song");
    if (c.ok) {
      EXPECT_EQ(t.ChannelCount, 2);
      EXPECT_EQ(t.SampleRate, 44100);
      EXPECT_EQ(t.BitRate, 1411200);
    }
  }
  WriteFile(dir.File("cd.wav"), Riff(fmt + data));
  TAudioInfo a(dir.File("cd.wav"));
  EXPECT_EQ(a.Format, aifWAV);
  EXPECT_DOUBLE_EQ(a.DurationExact, 10.0);
  // TWAVTag gives bits per second, TAudioInfo units of 1024 bits: 1411200 / 1024 = 1378.125, which
  // becomes 1378.
  EXPECT_EQ(a.BitRate, 1378);
  EXPECT_EQ(a.Title, "cd");
}

}  // namespace
