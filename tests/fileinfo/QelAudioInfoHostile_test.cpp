// Hostile input: truncations, absurd lengths, loops, and things that are
// not files. Every read must end with a consistent "not read" or a sound
// partial result, and never crash or hang.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>

#include "fileinfo/audio/QelAudioInfo.h"
#include "AudioBytes.h"
#include "support/TempDir.h"

using namespace audiobytes;

namespace {

const std::string kDir = std::string(TINTLET_TEST_DATA) + "/fileinfo/audio/";

// A VORBIS_COMMENT block flagged last, with the given data.
std::string Block4(const std::string& data) {
  // 0x84 is the last-block bit 0x80 plus block type 4. The length after it has only 24 bits, so
  // the data must stay below 16 MiB.
  return std::string(1, char(0x84)) + BE24(static_cast<uint32_t>(data.size())) + data;
}

// Holds for either outcome: the numbers stay finite and not negative, and no error text is left
// behind. A failed read must also leave no duration and no format, except aifMKA, which may be
// reported although the load returns false.
void ExpectConsistent(const TAudioInfo& a, bool ok) {
  EXPECT_TRUE(std::isfinite(a.DurationExact) && a.DurationExact >= 0) << a.DurationExact;
  EXPECT_GE(a.BitRate, 0);
  EXPECT_GE(a.SampleRate, 0);
  EXPECT_EQ(a.Error, "");
  if (!ok) {
    EXPECT_TRUE(a.Format == aifUnknow || a.Format == aifMKA) << a.Format;
    EXPECT_EQ(a.DurationExact, 0);
  }
}

TEST(QelAudioInfoHostile, EverySampleTruncatedAtHeaderBoundaries) {
  TempDir dir;
  std::vector<size_t> cuts;
  for (size_t i = 0; i <= 64; ++i) cuts.push_back(i);
  for (size_t i : {79, 80, 100, 127, 128, 160, 200, 282, 300, 417, 418, 512, 1000, 2048, 4096, 8192}) cuts.push_back(i);
  for (const auto& entry : std::filesystem::directory_iterator(kDir)) {
    const std::string whole = ReadFile(entry.path());
    const std::string name = entry.path().filename().string();
    for (size_t cut : cuts) {
      // A cut at or past the end would leave the sample whole. Leaving the loop instead of
      // skipping works only because cuts is in ascending order.
      if (cut >= whole.size()) break;
      SCOPED_TRACE(name + " cut at " + std::to_string(cut));
      WriteFile(dir.File(name), whole.substr(0, cut));
      TAudioInfo a;
      const bool ok = a.LoadFromFile(dir.File(name));
      if (cut < 7) {
        EXPECT_FALSE(ok);  // shorter than any first header
      }
      ExpectConsistent(a, ok);
    }
  }
}

TEST(QelAudioInfoHostile, ZeroHugeAndLoopingLengths) {
  TempDir dir;
  // The packed bytes 0A C4 42 F0 hold 0x0AC44 = 44100 Hz in 20 bits, then 2 channels and 16 bits a
  // sample, both stored less one. The 441000 samples make 10 seconds, and the body adds up to 10 +
  // 4 + 4 + 16 = 34 bytes, as its header says.
  const std::string streamInfo = Bytes({0, 0, 0, 34}) + Zeros(10) + Bytes({0x0A, 0xC4, 0x42, 0xF0}) + BE32(441000) +
                                 Zeros(16);
  const std::string opusHead = OggPage("OpusHead" + Bytes({1, 2}) + LE16(0) + LE32(48000) + Zeros(3));
  const uint32_t wvFlags = 9u << 23;
  std::string zeroBlocks;
  // Each block is a bare 32-byte header whose size field is 0, so a walk gets no useful step from
  // that field and must still come to an end.
  for (int i = 0; i < 2000; ++i) zeroBlocks += "wvpk" + LE32(0) + Zeros(24);
  std::string emptyChunks;
  for (int i = 0; i < 5000; ++i) emptyChunks += "junk" + LE32(0);
  std::string shortAdts;
  // The 13-bit frame length here is 0x00 * 8 + (0xFF >> 5) = 7, just the header itself. The frames
  // carry no payload, yet the file counts as read.
  for (int i = 0; i < 3000; ++i) shortAdts += Bytes({0xFF, 0xF1, 0x50, 0x80, 0x00, 0xFF, 0xFC});
  // Every byte looks like the start of a sync word, none is a header.
  const std::string syncRun(200000, '\xFF');

  struct Case { std::string file, bytes; bool ok; };
  // A false length inside a tag must not cost the audio: frame.mp3 and vendor.flac are still read.
  // Where no audio can be found at all, as in tagonly.mp3 and empty.wav, the load must fail.
  const Case cases[] = {
      {"frame.mp3", ID3v2(3, "TIT2" + BE32(0x7FFFFFFF) + Zeros(2) + "x") + Mp3Frames(5), true},
      {"tagonly.mp3", "ID3" + Bytes({3, 0, 0}) + SyncSafe(0x0FFFFFFF) + Zeros(100), false},
      {"exthdr.mp3", ID3v2(3, BE32(0xFFFFFFFF) + Zeros(6) + Zeros(30), 0x40) + Mp3Frames(5), true},
      {"syncrun.mp3", syncRun, false},
      {"items.wv", "wvpk" + LE32(24) + LE16(0x410) + Zeros(2) + LE32(8000) + LE32(0) + LE32(8000) + LE32(wvFlags) +
                       LE32(0) + Zeros(20) + "APETAGEX" + LE32(2000) + LE32(0xFFFFFFFF) + LE32(0xFFFFFFFF) +
                       LE32(0) + Zeros(8), true},
      {"zeroblocks.wv", "wvpk" + LE32(0) + LE16(0x410) + Zeros(2) + LE32(0xFFFFFFFF) + LE32(0) + LE32(10) +
                            LE32(wvFlags) + LE32(0) + zeroBlocks, true},
      {"frames.ape", "MAC " + LE16(3990) + Zeros(2) + LE32(52) + LE32(24) + Zeros(36) + LE16(2000) + LE16(0) +
                         LE32(0xFFFFFFFF) + LE32(5) + LE32(0xFFFFFFFF) + LE16(16) + LE16(2) + LE32(44100), false},
      {"desc.ape", "MAC " + LE16(3990) + Zeros(2) + LE32(0xFFFFFFFF) + LE32(0xFFFFFFFF) + Zeros(200), false},
      {"vendor.flac", "fLaC" + streamInfo + Block4(LE32(0x7FFFFFFF) + "v"), true},
      {"count.flac", "fLaC" + streamInfo + Block4(LE32(1) + "v" + LE32(0x7FFFFFFF) + LE32(5) + "A=bcd"), true},
            // Metadata cut short, or empty blocks until the end: not read.
      {"block.flac", "fLaC" + streamInfo + Bytes({0x02, 0xFF, 0xFF, 0xFF}) + "abc", false},
      {"zeros.flac", "fLaC" + streamInfo + Zeros(5000), false},
      {"comment.opus", opusHead + OggPage("OpusTags" + LE32(1) + "v" + LE32(1) + LE32(0xFFFFFFFF)) +
                           OggPage(Zeros(10), 48000), true},
      {"segments.ogg", opusHead + "OggS" + Zeros(22) + Bytes({255}) + std::string(255, '\xFF') + Zeros(100), false},
      {"empty.wav", Riff(emptyChunks), false},
      {"huge.wav", Riff("junk" + LE32(0xFFFFFFFF) + Zeros(100)), false},
      {"short.aac", shortAdts, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFile(dir.File(c.file), c.bytes);
    TAudioInfo a;
    const bool ok = a.LoadFromFile(dir.File(c.file));
    EXPECT_EQ(ok, c.ok);
    ExpectConsistent(a, ok);
  }
}

// A file's name does not make its format: a plain WAV named ".wv" has the
// RIFF "fmt " chunk of an old WavPack file but no WavPack block, and is read
// as the WAV it is; a RIFF file whose data holds a WavPack block stays one.
TEST(QelAudioInfoHostile, FormatsNotMistakenByName) {
  const std::string pcm = Riff(FmtChunk(1, 8000, 16) + Chunk("data", Zeros(16000)));
  // The WavPack header counts 44100 samples at 44100 Hz, which is 1.0 second. Taken as plain PCM,
  // the same data chunk is 120 bytes at 176400 bytes a second, under a millisecond, hence the 0.0
  // expected for old.wav.
  const std::string oldWavPack = Riff(FmtChunk(2, 44100, 16) + Chunk("data", "wvpk" + LE32(100) + LE16(3) +
                                                                          LE16(0) + LE16(0x10) + LE16(0) +
                                                                          LE32(44100) + Zeros(100)));
  const struct {
    const char* file;
    std::string bytes;
    TAudioInfoFormat format;
    double seconds;
  } cases[] = {
      {"plain.wv", pcm, aifWAV, 1.0},
      {"old.wv", oldWavPack, aifWV, 1.0},
      {"old.wav", oldWavPack, aifWAV, 0.0},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFile(dir.File(c.file), c.bytes);
    TAudioInfo a;
    EXPECT_TRUE(a.LoadFromFile(dir.File(c.file)));
    EXPECT_EQ(a.Format, c.format);
    EXPECT_NEAR(a.DurationExact, c.seconds, 0.01);
  }
}

TEST(QelAudioInfoHostile, ThingsThatAreNotFiles) {
  TempDir dir;
  // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so a
  // plain open would hang the test.
  ASSERT_EQ(::mkfifo(dir.File("fifo.mp3").c_str(), 0600), 0);
  // The link has an audio name but leads to a device without an end, so the check has to look at
  // the target.
  std::filesystem::create_symlink("/dev/zero", dir.File("zero.flac"));
  std::filesystem::create_directory(dir.File("folder.ogg"));
  for (const char* name : {"fifo.mp3", "zero.flac", "folder.ogg"}) {
    SCOPED_TRACE(name);
    TAudioInfo a;
    EXPECT_FALSE(a.LoadFromFile(dir.File(name)));
    EXPECT_EQ(a.FileName, "");
    EXPECT_EQ(a.Error, "");
    EXPECT_EQ(GetAudioFormatFromHeader(dir.File(name)), aifUnknow);
  }
}

}  // namespace
