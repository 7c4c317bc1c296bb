// Real files made by scripts/make-samples.sh with Debian's encoders: every
// field the file list copies must be what the encoder was told.
#include <gtest/gtest.h>

#include <string>

#include "fileinfo/audio/QelAudioInfo.h"

namespace {

const std::string kDir = std::string(TINTLET_TEST_DATA) + "/fileinfo/audio/";

struct Sample {
  const char* file;
  TAudioInfoFormat format;
  bool tagged;          // carries the script's full tag set
  const char* comment;  // what a COMM/COMMENT the encoder wrote holds
  double duration;      // seconds the encoder was given
  double tolerance;     // padding frames, priming samples, trailing tags
  int32_t bitRate;      // kb/s; -1: derived from the file size, checked for range
  int32_t sampleRate;
  TAudioInfoChannels channels;
};

const Sample kSamples[] = {
    // MPEG: frame-based, so the encoder's padding and the tags count too.
    {"cbr32.mp3", aifMP3, true, "Made by script", 2.0, 0.1, 32, 44100, aicMono},
    {"vbr22.mp3", aifMP3, true, "Made by script", 2.0, 0.15, -1, 22050, aicMono},
    {"v24.mp3", aifMP3, true, "", 2.0, 0.1, 48, 44100, aicStereo},  // ffmpeg writes TXXX, not COMM
    {"layer2.mp2", aifMP3, true, "Made by script", 2.0, 0.05, 64, 48000, aicMono},
    // Sample-exact containers.
    {"native.flac", aifFLAC, true, "Made by script", 2.0, 1e-9, -1, 8000, aicMono},
    {"ogg-in.flac", aifFLAC, true, "Made by script", 2.0, 1e-9, -1, 8000, aicMono},
    {"vorbis.ogg", aifOGG, true, "Made by script", 2.0, 1e-9, 48, 22050, aicMono},
    {"stereo.opus", aifOGG, true, "Made by script", 2.0, 1e-9, -1, 48000, aicStereo},
    {"tagged.wv", aifWV, true, "Made by script", 2.0, 1e-9, -1, 8000, aicMono},
    // 8000 bytes/s = 64000 bit/s, / 1024 = 62.5, halves to even.
    {"Tintlet Band - Sine Song.wav", aifWAV, false, "", 2.0, 1e-9, 62, 8000, aicMono},
    {"adts.aac", aifAAC, false, "", 2.0, 0.2, -1, 8000, aicMono},
    {"stereo.ac3", aifAC3, false, "", 2.0, 0.02, 96, 48000, aicStereo},
};

TEST(QelAudioInfoSamples, EveryFieldTheFileListReads) {
  for (const Sample& s : kSamples) {
    SCOPED_TRACE(s.file);
    TAudioInfo a;
    a.RemoveLineBreaks = true;
    ASSERT_TRUE(a.LoadFromFile(kDir + s.file));
    EXPECT_EQ(a.Format, s.format);
    EXPECT_EQ(a.Error, "");
    if (s.tagged) {
      EXPECT_EQ(a.Artist, "Tintlet Band");
      EXPECT_EQ(a.Title, "Sine Song");
      EXPECT_EQ(a.Album, "Test Album");
      EXPECT_EQ(a.Year, "2024");
      EXPECT_EQ(a.Genre, "Rock");
      EXPECT_EQ(a.Track, "3/12");
      EXPECT_EQ(a.GetTrackNumber(), "3");
      EXPECT_EQ(a.DiscNumber, "1/2");
    }
    EXPECT_EQ(a.Comment, s.comment);
    EXPECT_NEAR(a.DurationExact, s.duration, s.tolerance);
    EXPECT_EQ(a.Duration, 2);
    if (s.bitRate >= 0)
      EXPECT_EQ(a.BitRate, s.bitRate);
    else
      EXPECT_TRUE(a.BitRate > 4 && a.BitRate < 200) << a.BitRate;
    EXPECT_EQ(a.SampleRate, s.sampleRate);
    EXPECT_EQ(a.Channels, s.channels);
  }
}

TEST(QelAudioInfoSamples, NamesAndUntaggedFiles) {
  // WAV titles come from the name; an untagged WavPack file is still read.
  TAudioInfo wav(kDir + "Tintlet Band - Sine Song.wav");
  EXPECT_EQ(wav.Artist, "Tintlet Band");
  EXPECT_EQ(wav.Title, "Sine Song");
  TAudioInfo wv;
  ASSERT_TRUE(wv.LoadFromFile(kDir + "untagged.wv"));
  EXPECT_EQ(wv.Format, aifWV);
  EXPECT_EQ(wv.Title, "untagged");
  EXPECT_EQ(wv.Artist, "");
  EXPECT_DOUBLE_EQ(wv.DurationExact, 2.0);
  // Speex: the encoder wrote only title, artist and album.
  TAudioInfo spx(kDir + "narrow.spx");
  EXPECT_EQ(spx.Format, aifOGG);
  EXPECT_EQ(spx.Artist, "Tintlet Band");
  EXPECT_EQ(spx.Title, "Sine Song");
  EXPECT_EQ(spx.Album, "Test Album");
  EXPECT_EQ(spx.SampleRate, 8000);
  EXPECT_EQ(spx.Channels, aicMono);
  EXPECT_NEAR(spx.DurationExact, 2.0, 0.05);
}

}  // namespace
