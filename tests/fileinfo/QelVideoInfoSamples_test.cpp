// Real files made by scripts/make-video-samples.sh with Debian's ffmpeg:
// every field the file list copies must be what ffmpeg was told.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fileinfo/media/QelMediaInfoASF.h"
#include "fileinfo/media/QelMediaInfoMP4.h"
#include "fileinfo/media/QelMediaInfoRM.h"
#include "fileinfo/video/QelVideoInfo.h"
#include "support/TempDir.h"

namespace {

const std::string kDir = std::string(TINTLET_TEST_DATA) + "/fileinfo/video/";

struct Sample {
  const char* file;
  TVideoInfoFormat format;
  int32_t width, height;
  double duration;   // seconds ffmpeg was given; 0: the format gives none here
  double tolerance;  // audio priming and preroll lengthen some containers
  double fps;        // 0: the container reader gives none
  const char* ratio;
};

const Sample kSamples[] = {
    {"pattern.avi", vifAVI, 320, 240, 2.0, 1e-9, 25, "4:3"},
    {"pattern.flv", vifFLV, 320, 240, 2.0, 1e-9, 25, "4:3"},
    {"elementary.mpg", vifMPG, 352, 288, 0, 0, 25, "11:9"},
    {"program.mpg", vifMPG, 352, 288, 0, 0, 25, "11:9"},
    {"program2.mpg", vifMPG, 352, 288, 0, 0, 25, "11:9"},
    {"pattern.mkv", vifMKV, 320, 180, 2.0, 0.05, 0, "16:9"},
    {"pattern.webm", vifMKV, 320, 180, 2.0, 1e-9, 0, "16:9"},
    {"pattern.wmv", vifWMV, 320, 240, 2.0, 0.06, 0, "4:3"},
    {"pattern.mov", vifMP4, 320, 240, 2.0, 1e-9, 25, "4:3"},
    {"rotated.mp4", vifMP4, 240, 320, 2.0, 1e-9, 25, "3:4"},
    {"pattern.rm", vifRM, 320, 240, 2.0, 1e-9, 25, "4:3"},
    // Theora: the picture size, not the 16-pixel block size (208 x 128).
    {"pattern.ogv", vifOGV, 200, 120, 0, 0, 25, "5:3"},
};

TEST(QelVideoInfoSamples, EveryFieldTheFileListReads) {
  for (const Sample& s : kSamples) {
    SCOPED_TRACE(s.file);
    const std::string path = kDir + s.file;
    TVideoInfo v;
    ASSERT_TRUE(v.LoadFromFile(path));
    EXPECT_EQ(v.Error, "");
    EXPECT_EQ(v.Format, s.format);
    EXPECT_EQ(v.Width, s.width);
    EXPECT_EQ(v.Height, s.height);
    EXPECT_NEAR(v.DurationExact, s.duration, s.tolerance);
    EXPECT_EQ(v.Duration, s.duration > 0 ? 2 : 0);
    EXPECT_DOUBLE_EQ(v.FramesPerSecond, s.fps);
    EXPECT_EQ(v.AspectRatioStr, s.ratio);
    EXPECT_NEAR(v.AspectRatioFactor, double(std::max(s.width, s.height)) / std::min(s.width, s.height), 1e-12);
    // Kilobits of 1024 bits over the whole file.
    const double size = double(std::filesystem::file_size(path));
    if (s.duration > 0)
      EXPECT_NEAR(v.Bitrate, size * 8 / 1024 / v.DurationExact, 0.5);
    else
      EXPECT_EQ(v.Bitrate, 0);
  }
}

TEST(QelVideoInfoSamples, ExtensionsThatLieFallBackToTheHeader) {
  // An AVI named .divx fails in the MP4 reader and is found by its header;
  // a Matroska file named .mp4 likewise.
  TempDir dir;
  std::filesystem::copy_file(kDir + "pattern.avi", dir.File("clip.DivX"));
  std::filesystem::copy_file(kDir + "pattern.webm", dir.File("clip.mp4"));
  TVideoInfo avi(dir.File("clip.DivX")), mkv(dir.File("clip.mp4"));
  EXPECT_EQ(avi.Format, vifAVI);
  EXPECT_EQ(avi.Width, 320);
  EXPECT_EQ(mkv.Format, vifMKV);
  EXPECT_EQ(mkv.Height, 180);
}

TEST(QelVideoInfoSamples, BlockCountingCountsEveryTrack) {
  // Without audio the block rate is the frame rate; with an audio track its
  // blocks count too (the option is a block rate, as its callers know).
  TVideoInfo webm, mkv;
  webm.ReadFramesPerSecondMKV = mkv.ReadFramesPerSecondMKV = true;
  ASSERT_TRUE(webm.LoadFromFile(kDir + "pattern.webm"));
  ASSERT_TRUE(mkv.LoadFromFile(kDir + "pattern.mkv"));
  EXPECT_DOUBLE_EQ(webm.FramesPerSecond, 25);
  EXPECT_GT(mkv.FramesPerSecond, 25 + 40);  // 50 video blocks, ~88 AAC frames
}

TEST(QelVideoInfoSamples, AudioFieldsOfTheContainerReaders) {
  TMediaInfoASF wma, wmv;
  ASSERT_TRUE(wma.ReadFromFile(kDir + "tagged.wma"));
  ASSERT_TRUE(wmv.ReadFromFile(kDir + "pattern.wmv"));
  for (const TMediaInfoASF* a : {&wma, &wmv}) {
    EXPECT_TRUE(a->Valid);
    EXPECT_EQ(a->SampleRate, 44100);
    EXPECT_EQ(a->GetChannels(), aicStereo);
    EXPECT_EQ(a->Bitrate, 128);
    EXPECT_NEAR(a->Duration, 2.0, 0.06);
  }
  EXPECT_EQ(wmv.Width, 320);
  EXPECT_EQ(wmv.Height, 240);
  EXPECT_EQ(wma.Title, "Sine Song");
  EXPECT_EQ(wma.Artist, "Tintlet Band");
  EXPECT_EQ(wma.Album, "Test Album");
  EXPECT_EQ(wma.Genre, "Rock");
  EXPECT_EQ(wma.DiscNumber, "1/2");
  // ffmpeg names these "date", "WM/TrackNumber" and "Description": not read.
  EXPECT_EQ(wma.Year, "");
  EXPECT_EQ(wma.Track, 0);
  EXPECT_EQ(wma.Comment, "");

  TMediaInfoMP4 m4a;
  ASSERT_TRUE(m4a.ReadFromFile(kDir + "tagged.m4a"));
  EXPECT_NEAR(m4a.DurationExact, 2.0, 0.05);
  EXPECT_EQ(m4a.Duration, 2);
  EXPECT_EQ(m4a.AudioSampleRate, 44100);
  EXPECT_EQ(m4a.AudioChannels, aicStereo);
  EXPECT_NEAR(m4a.Bitrate, 32, 4);
  EXPECT_EQ(m4a.Width, 0);
  EXPECT_EQ(m4a.Title, "Sine Song");
  EXPECT_EQ(m4a.Artist, "Tintlet Band");
  EXPECT_EQ(m4a.Album, "Test Album");
  EXPECT_EQ(m4a.Year, "2024");
  EXPECT_EQ(m4a.Genre, "Rock");
  EXPECT_EQ(m4a.Track, "3/12");
  EXPECT_EQ(m4a.DiscNumber, "1/2");
  EXPECT_EQ(m4a.Comment, "Made by script");
  TMediaInfoMP4 mov;
  ASSERT_TRUE(mov.ReadFromFile(kDir + "pattern.mov"));
  EXPECT_EQ(mov.AudioSampleRate, 44100);
  EXPECT_EQ(mov.AudioChannels, aicMono);
  EXPECT_DOUBLE_EQ(mov.VideoFramesPerSecond, 25);

  TMediaInfoRM rm, ra;
  ASSERT_TRUE(rm.ReadFromFile(kDir + "pattern.rm"));
  ASSERT_TRUE(ra.ReadFromFile(kDir + "tone.ra"));
  for (const TMediaInfoRM* r : {&rm, &ra}) {
    EXPECT_EQ(r->AudioSampleRate, 8000);  // RealAudio 14.4, header version 4
    EXPECT_EQ(r->AudioChannels, aicMono);
    EXPECT_EQ(r->Title, "Sine Song");
    EXPECT_EQ(r->Artist, "Tintlet Band");
  }
  EXPECT_EQ(rm.Copyright, "2024");
  EXPECT_EQ(rm.Comment, "Made by script");
  EXPECT_DOUBLE_EQ(rm.DurationExact, 2.0);
  EXPECT_EQ(rm.Width, 320);
  EXPECT_DOUBLE_EQ(rm.VideoFramesPerSecond, 25);
  EXPECT_GT(rm.Bitrate, 0);
  EXPECT_EQ(ra.DurationExact, 0);  // ffmpeg leaves the audio-only duration at 0
  EXPECT_EQ(ra.Bitrate, 8);        // 8,000 bit/s average
}

}  // namespace
