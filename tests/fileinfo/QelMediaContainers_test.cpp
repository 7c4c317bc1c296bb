// ASF, MP4 and RealMedia readers over hand-made files: the cases no encoder
// at hand writes, and the rules that decide between close alternatives.
#include <gtest/gtest.h>

#include "fileinfo/media/QelMediaInfoASF.h"
#include "fileinfo/media/QelMediaInfoMP4.h"
#include "fileinfo/media/QelMediaInfoRM.h"
#include "VideoBytes.h"

using namespace videobytes;

namespace {

// Builds ASF, MP4 and RealMedia files as byte strings and checks what the three readers make of
// them. Asf, Mp4 and Rm each wrap the bytes in an in-memory reader, run ReadFromStream and hand
// back the filled object, so a test only states bytes and expected fields. The result of the read
// and the content of the object are checked apart, because an ASF read can succeed and still keep
// nothing. For MP4 and RealMedia a switch, set before the read, turns the descriptive texts off.
TMediaInfoASF Asf(const std::string& bytes, bool* ok = nullptr) {
  TMediaInfoASF a;
  auto r = TBinaryReader::FromString(bytes);
  const bool result = a.ReadFromStream(*r);
  if (ok) *ok = result;
  return a;
}

// The caller counts the header objects itself: count has to rise with each object added to
// objects.
std::string AsfFile(const std::string& objects, uint32_t count) { return AsfHeader(objects, count) + Zeros(50); }

TEST(QelMediaInfoASF, ValidityDecidesWhetherAnythingIsKept) {
  struct Case {
    const char* what;
    uint32_t maxBitrate;
    bool audio, video;
    uint16_t channels;
    uint32_t rate, bytesPerSec;
    // This is the expected Valid, not the result of the read, which is true in every row.
    bool valid;
  };
  const Case cases[] = {
      {"stereo 128 kbit/s", 130000, true, false, 2, 44100, 16000, true},
      {"mono 8 kHz", 10000, true, false, 1, 8000, 1000, true},
      {"5.1", 450000, true, false, 6, 48000, 48000, true},
      // Ordinary 320 kbit/s files: 40,000 bytes/s and a maximum above 320,000.
      {"320 kbit/s", 321000, true, false, 2, 44100, 40000, true},
      {"video with 2 Mbit/s", 2000000, true, true, 2, 44100, 16000, true},
      {"8 channels", 1000000, true, false, 8, 48000, 96000, false},
      {"video without audio", 2000000, false, true, 0, 0, 0, false},
      {"no maximum bit rate", 0, true, false, 2, 44100, 16000, false},
      {"rate below 8 kHz", 10000, true, false, 1, 7999, 1000, false},
      {"no byte rate", 10000, true, false, 1, 8000, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Play time is in units of 100 ns and preroll in milliseconds: 1830000000 is 183 s and 3000 is
    // 3 s.
    std::string objects = AsfFileProperties(1830000000ull, 3000, c.maxBitrate);
    // Starts at 1 for the file properties; each object appended below adds one.
    uint32_t n = 1;
    if (c.video) objects += AsfVideo(640, 480), ++n;
    if (c.audio) objects += AsfAudio(c.channels, c.rate, c.bytesPerSec), ++n;
    objects += AsfContent("T", "A", "D"), ++n;
    bool ok = false;
    const TMediaInfoASF a = Asf(AsfFile(objects, n), &ok);
    EXPECT_TRUE(ok);
    // A maximum bit rate of 0, a rate of 7999 or 8 channels is each enough to make the file
    // invalid, though the rest of the row is ordinary.
    EXPECT_EQ(a.Valid, c.valid);
    if (c.valid) {
      EXPECT_DOUBLE_EQ(a.Duration, 180.0);  // 183 s of play minus 3 s preroll
      EXPECT_EQ(a.SampleRate, int32_t(c.rate));
      // Bytes per second become kbit/s: 16000 * 8 / 1000 = 128, and 40000 gives 320.
      EXPECT_EQ(a.Bitrate, int32_t(c.bytesPerSec * 8 / 1000));
      EXPECT_EQ(a.Width, c.video ? 640 : 0);
      EXPECT_EQ(a.Title, "T");
    } else {
      // An invalid file gives up everything, including what was readable: each of these rows
      // carries the title "T" and a play time, and the one without audio also a 640 pixel wide
      // picture.
      EXPECT_EQ(a.Duration, 0);
      EXPECT_EQ(a.Width, 0);
      EXPECT_EQ(a.Title, "");
    }
  }
  EXPECT_EQ(Asf(AsfFile(AsfFileProperties(0, 0, 1) + AsfAudio(2, 44100, 16000), 2)).GetChannels(), aicStereo);
  EXPECT_EQ(Asf(AsfFile(AsfFileProperties(0, 0, 1) + AsfAudio(6, 44100, 16000), 2)).GetChannels(), aicMultiChannel);
}

TEST(QelMediaInfoASF, DescriptorsAndTheirNames) {
  // One second without preroll and plain stereo audio. This keeps the file valid, since an invalid
  // one would lose the very texts under test.
  const std::string base = AsfFileProperties(10000000, 0, 128000) + AsfAudio(2, 44100, 16000);
  struct Case {
    const char* what;
    std::string objects;
    std::string title, album;
    int32_t track;
  };
  const std::string long300(300, 'x');
  const Case cases[] = {
      {"trimmed, upper-cased name", AsfExtContent({{" wm/albumtitle ", 0, Utf16("Alb")}}), "", "Alb", 0},
      {"inner blank", AsfExtContent({{"WM/ALBUM TITLE", 0, Utf16("Alb")}}), "", "", 0},
      {"track number", AsfExtContent({{"WM/Track", 0, Utf16("7")}}), "", "", 7},
      {"track of a total", AsfExtContent({{"WM/Track", 0, Utf16("7/12")}}), "", "", 0},
      {"track as a number value", AsfExtContent({{"WM/Track", 3, LE32(7)}}), "", "", 0},
      {"later descriptor wins", AsfContent("Old", "", "") + AsfExtContent({{"WM/Title", 0, Utf16("New")}}), "New",
       "", 0},
      {"cut to 250 units", AsfContent(long300, "", ""), std::string(250, 'x'), "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The file properties and the audio make two objects, and a row adds one more. Only "later
    // descriptor wins" adds two, and it is recognised by its first letter, so another row whose
    // name begins with 'l' would be given a count of 4 as well.
    const TMediaInfoASF a = Asf(AsfFile(base + c.objects, c.what[0] == 'l' ? 4 : 3));
    // Stops here if the file is invalid, because the empty texts that follow would only hide the
    // cause.
    ASSERT_TRUE(a.Valid);
    EXPECT_EQ(a.Title, c.title);
    EXPECT_EQ(a.Album, c.album);
    EXPECT_EQ(a.Track, c.track);
  }
}

TEST(QelMediaInfoASF, NotAsfAndCutShort) {
  bool ok = false;
  const TMediaInfoASF a = Asf("RIFF" + Zeros(100), &ok);
  EXPECT_TRUE(ok);  // opened and looked at: no ASF
  EXPECT_FALSE(a.Valid);
  const std::string whole = AsfFile(AsfFileProperties(10000000, 0, 128000) + AsfAudio(2, 44100, 16000), 2);
  Asf(whole.substr(0, 100), &ok);
  EXPECT_FALSE(ok);  // the file properties end past the end
}

// ---------------------------------------------------------------------------

TMediaInfoMP4 Mp4(const std::string& bytes, bool meta = true, bool* ok = nullptr) {
  TMediaInfoMP4 m;
  // Has to be set before the read. With false the item list is left out, but the movie header is
  // still read, as ItemList shows.
  m.ReadMetaData = meta;
  const bool result = m.ReadFromStream(TBinaryReader::FromString(bytes));
  if (ok) *ok = result;
  return m;
}

TEST(QelMediaInfoMP4, Brands) {
  const struct {
    const char* brand;
    bool ok;
  } cases[] = {{"isom", true}, {"3gp5", true}, {"3GG6", true}, {"qt  ", true}, {"M4A ", true}, {"M4B ", false},
               {"mp42", true}, {"avc1", false}, {"heic", false}, {"\0\0\0\0", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.brand);
    bool ok = false;
    // The length is given because the last brand consists of zero bytes, which would otherwise
    // become an empty string and shorten the box.
    Mp4(Ftyp(std::string(c.brand, 4)) + Box("free", Zeros(16)), true, &ok);
    EXPECT_EQ(ok, c.ok);
  }
  bool ok = true;
  Mp4(Ftyp("isom").substr(0, 23), true, &ok);
  EXPECT_FALSE(ok);  // under 24 bytes
}

TEST(QelMediaInfoMP4, MovieTracksAndMediaData) {
  // 250 samples for the picture and 470 for the sound: over 10 s only the first gives the 25
  // frames per second expected below.
  const std::string video = Trak(Tkhd(1920, 1080, 0, true), Stsd(VisualEntry(1920, 1080)) + Stsz(250));
  const std::string audio = Trak(Tkhd(0, 0, 0x100), Stsd(AudioEntry("mp4a", 2, 16, 48000)) + Stsz(470));
  // 1,250,000 bytes of media data claimed by a 64-bit size, in 10 s.
  const std::string file = Ftyp("isom") + Box("moov", Mvhd(600, 6000) + video + audio) + BE32(1) + "mdat" +
                           BE64(1250016) + Zeros(64);
  // The size field of mdat is 1, which means that a 64-bit size follows. That size includes the 16
  // header bytes, so 1250016 leaves 1,250,000.
  const TMediaInfoMP4 m = Mp4(file);
  // 6000 units at 600 units per second.
  EXPECT_DOUBLE_EQ(m.DurationExact, 10.0);
  EXPECT_EQ(m.Duration, 10);
  EXPECT_EQ(m.Width, 1080);  // a quarter turn
  EXPECT_EQ(m.Height, 1920);
  EXPECT_DOUBLE_EQ(m.VideoFramesPerSecond, 25.0);  // audio samples do not count
  EXPECT_EQ(m.AudioSampleRate, 48000);
  EXPECT_EQ(m.AudioChannels, aicStereo);
  // 1,250,000 bytes * 8 / 10 s = 1000 kbit/s. Only 64 bytes follow the header, so the rate has to
  // come from the claimed size and not from the bytes present.
  EXPECT_EQ(m.Bitrate, 1000);

  // 64-bit movie header and a 64-bit movie box; volume 0 with mp4a still
  // reads as audio; a sample size of 0 gives no rate.
  const TMediaInfoMP4 v1 = Mp4(Ftyp("mp42") + Box64("moov", Mvhd64(600, 72000) +
                                                         Trak(Tkhd(0, 0, 0), Stsd(AudioEntry("mp4a", 1, 16, 22050)))));
  // 72000 units at 600 per second.
  EXPECT_DOUBLE_EQ(v1.DurationExact, 120.0);
  EXPECT_EQ(v1.AudioSampleRate, 22050);
  EXPECT_EQ(v1.AudioChannels, aicMono);
  const TMediaInfoMP4 noSize =
      Mp4(Ftyp("mp42") + Box("moov", Mvhd(1, 1) + Trak(Tkhd(0, 0, 0x100), Stsd(AudioEntry("alac", 6, 0, 44100)))));
  // The entry does name 44100, but with a sample size of 0 it is not taken; the six channels still
  // are.
  EXPECT_EQ(noSize.AudioSampleRate, 0);
  EXPECT_EQ(noSize.AudioChannels, aicMultiChannel);
}

TEST(QelMediaInfoMP4, ItemList) {
  // The literal "\xA9" "ART" is split because a hex escape swallows every hex digit after it, and
  // 'A' is one; the same holds for the 'd' of "day". In trkn the second 16-bit number is the track
  // and the third the total, here 3 and 12. The 5000 bytes of covr lie between other items, so the
  // walk must step over them exactly to reach "Later".
  const std::string items = Item("\xA9nam", 1, "Song") + Item("\xA9" "ART", 1, "Band") + Item("trkn", 0, BE16(0) + BE16(3) + BE16(12) + BE16(0)) +
                            Item("disk", 0, BE16(0) + BE16(1) + BE16(0)) + Item("covr", 13, std::string(5000, 'p')) +
                            Item("\xA9nam", 1, "Later") + Item("\xA9" "day", 2, "not UTF-8 text");
  const std::string file = Ftyp("M4A ") + Box("moov", Mvhd(1000, 2000) + Udta(items));
  const TMediaInfoMP4 m = Mp4(file);
  EXPECT_EQ(m.Title, "Later");  // a later item overwrites
  EXPECT_EQ(m.Artist, "Band");
  EXPECT_EQ(m.Track, "3/12");
  // The total is 0, so the number stands alone without a slash.
  EXPECT_EQ(m.DiscNumber, "1");
  // The item has type 2, whereas the texts that are taken have type 1.
  EXPECT_EQ(m.Year, "");
  const TMediaInfoMP4 off = Mp4(file, false);
  EXPECT_EQ(off.Title, "");
  EXPECT_DOUBLE_EQ(off.DurationExact, 2.0);

  const struct {
    uint16_t n;
    const char* name;
  } genres[] = {{1, "Blues"}, {13, "Other"}, {80, "Hard Rock"}, {81, ""}, {0, ""}};
  // Numbers count from 1, one above the ID3v1 genre index: 1 is "Blues" and 80 is "Hard Rock". 0
  // and 81 lie outside and give no name.
  for (const auto& g : genres) {
    SCOPED_TRACE(g.n);
    EXPECT_EQ(Mp4(Ftyp("M4A ") + Box("moov", Udta(Item("gnre", 0, BE16(g.n))))).Genre, g.name);
  }
}

// ---------------------------------------------------------------------------

TMediaInfoRM Rm(const std::string& bytes, bool meta = true) {
  TMediaInfoRM m;
  m.ReadMetaData = meta;
  // Checked inside the helper, so every RealMedia case, the cut-short ones included, also demands
  // a successful read.
  EXPECT_TRUE(m.ReadFromStream(TBinaryReader::FromString(bytes)));
  return m;
}

TEST(QelMediaInfoRM, ChunksAndStreams) {
  const TMediaInfoRM prop = Rm(RmFile(RmProp(44100, 215500)));
  EXPECT_DOUBLE_EQ(prop.DurationExact, 215.5);
  // 215500 ms is 215.5 s, and the whole seconds are rounded up to 216.
  EXPECT_EQ(prop.Duration, 216);
  EXPECT_EQ(prop.Bitrate, 44);

  const struct {
    const char* what;
    std::string mdpr;
    int32_t rate;
    TAudioInfoChannels channels;
  } audio[] = {
      {"RealAudio 4", RmMdpr("audio/x-pn-realaudio", RealAudio4(22050, 1)), 22050, aicMono},
      {"RealAudio 5", RmMdpr("audio/x-pn-multirate-realaudio", RealAudio5(48000, 2)), 48000, aicStereo},
      {"other audio", RmMdpr("audio/x-ralf-mpeg4", RealAudio4(22050, 1)), 0, aicUnknown},
      {"RealAudio 3", RmMdpr("audio/x-pn-realaudio", ".ra" + Bytes({0xFD, 0, 3}) + Zeros(60)), 0, aicUnknown},
      {"cut short", RmMdpr("audio/x-pn-realaudio", RealAudio4(22050, 1).substr(0, 40)), 0, aicUnknown},
  };
  for (const auto& c : audio) {
    SCOPED_TRACE(c.what);
    // The media properties chunk is last in the file, so "cut short" ends there.
    const TMediaInfoRM m = Rm(RmFile(RmProp(8000, 1000) + c.mdpr));
    // Both the MIME type and the version inside the data decide. "other audio" carries the same
    // RealAudio 4 data as the first row and still gives nothing, and version 3 gives nothing under
    // a type that is otherwise accepted.
    EXPECT_EQ(m.AudioSampleRate, c.rate);
    EXPECT_EQ(m.AudioChannels, c.channels);
  }

  // The rate is a 16.16 fixed-point number: 0x001D is 29 and 0xF851 / 65536 is about 0.97.
  const TMediaInfoRM video = Rm(RmFile(RmMdpr("video/x-pn-realvideo", RealVideo(640, 480, 0x001DF851))));
  EXPECT_EQ(video.Width, 640);
  EXPECT_EQ(video.Height, 480);
  EXPECT_DOUBLE_EQ(video.VideoFramesPerSecond, 29);  // whole frames of 29.97
}

TEST(QelMediaInfoRM, ContentDescription) {
  auto text = [](const std::string& s) { return BE16(s.size()) + s; };
  const std::string cont = RmChunk("CONT", text("Ti\x80") + text("Au") + text("(c)") + text("Co\x9F"));
  const TMediaInfoRM m = Rm(RmFile(cont));
  // The bytes are Windows-1252 and come out as UTF-8: 0x80 becomes three bytes here, and 0x9F in
  // the comment becomes C5 B8.
  EXPECT_EQ(m.Title, "Ti\xE2\x82\xAC");  // the euro sign
  EXPECT_EQ(m.Artist, "Au");
  EXPECT_EQ(m.Copyright, "(c)");
  EXPECT_EQ(m.Comment, "Co\xC5\xB8");
  EXPECT_EQ(m.Album, "");
  EXPECT_EQ(Rm(RmFile(cont), false).Title, "");
  // A text that claims more than its chunk holds ends the texts there.
  const TMediaInfoRM cut = Rm(RmFile(RmChunk("CONT", text("T") + BE16(500) + "A") + Zeros(600)));
  // The 600 zeros after the chunk would satisfy the claimed 500 bytes, so it is the end of the
  // chunk that has to stop the reading, not the end of the file.
  EXPECT_EQ(cut.Title, "T");
  EXPECT_EQ(cut.Artist, "");
}

}  // namespace
