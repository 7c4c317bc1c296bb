// Audio information of WMA, M4A and RA files, taken from the container
// readers; files made by scripts/make-video-samples.sh.
#include <gtest/gtest.h>

#include <filesystem>

#include "fileinfo/audio/QelAudioInfo.h"
#include "support/TempDir.h"

namespace {

const std::string kData = std::string(TINTLET_TEST_DATA) + "/fileinfo/";

TEST(QelAudioInfoContainers, FieldsFromTheContainerReaders) {
  const struct {
    const char* file;
    TAudioInfoFormat format;
    const char *artist, *title, *album, *genre, *track, *disc;
    int32_t duration, bitRate, sampleRate;
    TAudioInfoChannels channels;
  } cases[] = {
      // ffmpeg writes the track as "WM/TrackNumber", which is not read.
      {"tagged.wma", aifWMA, "Tintlet Band", "Sine Song", "Test Album", "Rock", "", "1/2", 2, 128, 44100, aicStereo},
      {"tagged.m4a", aifM4A, "Tintlet Band", "Sine Song", "Test Album", "Rock", "3/12", "1/2", 2, -1, 44100,
       aicStereo},
      // ffmpeg writes no duration into audio-only RealMedia.
      {"tone.ra", aifRM, "Tintlet Band", "Sine Song", "", "", "", "", 0, 8, 8000, aicMono},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TAudioInfo a;
    ASSERT_TRUE(a.LoadFromFile(kData + "video/" + c.file));
    EXPECT_EQ(a.Format, c.format);
    EXPECT_EQ(a.Artist, c.artist);
    EXPECT_EQ(a.Title, c.title);
    EXPECT_EQ(a.Album, c.album);
    EXPECT_EQ(a.Genre, c.genre);
    EXPECT_EQ(a.Track, c.track);
    EXPECT_EQ(a.DiscNumber, c.disc);
    EXPECT_EQ(a.Duration, c.duration);
    if (c.bitRate >= 0)
      EXPECT_EQ(a.BitRate, c.bitRate);
    else
      EXPECT_NEAR(a.BitRate, 32, 4);
    EXPECT_EQ(a.SampleRate, c.sampleRate);
    EXPECT_EQ(a.Channels, c.channels);
  }
}

TEST(QelAudioInfoContainers, WrongExtensionsFallBackToTheHeader) {
  // MPEG audio named .wma: the ASF reader finds no valid ASF, so the header
  // test goes on and finds the MP3. A text named .m4a or .ra: names only.
  TempDir dir;
  std::filesystem::copy_file(kData + "audio/cbr32.mp3", dir.File("Band - Song.wma"));
  TAudioInfo mp3;
  ASSERT_TRUE(mp3.LoadFromFile(dir.File("Band - Song.wma")));
  EXPECT_EQ(mp3.Format, aifMP3);
  EXPECT_EQ(mp3.BitRate, 32);
  for (const char* name : {"Band - Song.m4a", "Band - Song.ra"}) {
    SCOPED_TRACE(name);
    WriteFile(dir.File(name), std::string(200, 'x'));
    TAudioInfo a;
    EXPECT_FALSE(a.LoadFromFile(dir.File(name)));
    EXPECT_EQ(a.Artist, "Band");
    EXPECT_EQ(a.Title, "Song");
    EXPECT_EQ(a.Duration, 0);
  }
}

}  // namespace
