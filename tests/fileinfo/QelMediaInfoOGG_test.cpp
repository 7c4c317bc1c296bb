// Ogg (Vorbis, Opus, Speex, Theora) and FLAC, built page by page.
#include "fileinfo/media/QelMediaInfoOGG.h"

#include <gtest/gtest.h>

#include "fileinfo/audio/QelAudioInfo.h"
#include "fileinfo/audio/QelAudioInfoFLAC.h"
#include "AudioBytes.h"
#include "support/TempDir.h"

using namespace audiobytes;

namespace {

// Assembles Ogg and FLAC files in memory and checks the tags, stream data and durations read from
// them. Small builders make the headers and blocks, OggPage wraps them into pages, and ReadOgg or
// ReadFlac runs the reader over the result. Durations come from several sources: the granule of
// the last page, the nominal bit rate or the FLAC stream info, so the lengths and granules chosen
// here decide which of them is used. The last test goes through a file on disk and TAudioInfo
// instead, to see what is filled in when tags are missing.
std::string VorbisId(int channels, uint32_t rate, uint32_t nominal) {
  return "\x01vorbis" + LE32(0) + std::string(1, char(channels)) + LE32(rate) + LE32(0) + LE32(nominal) +
         LE32(0) + Bytes({0xB8, 0x01});
}
std::string VorbisFile(const std::string& commentPayloadPages, uint64_t granule, uint32_t nominal = 128000) {
  // The identification header has a page of its own, and the last page carries the granule, which
  // for Vorbis is the number of samples played so far.
  return OggPage(VorbisId(2, 44100, nominal), 0, 2) + commentPayloadPages + OggPage(Zeros(500), granule);
}

bool ReadOgg(const std::string& bytes, TMediaInfoOGG& m) {
  auto r = TBinaryReader::FromString(bytes);
  // The reader returns 0 for success. The object is the caller's, so its fields can be looked at
  // after a failure too.
  return m.ReadFromStream(*r) == 0;
}

TEST(QelMediaInfoOGG, VorbisCommentsAndDuration) {
  const std::string comments = OggPage("\x03vorbis" + VorbisComments("vendor", {"artist=A", "ARTIST=B", "TITLE=T",
                                                                               "no equals sign", "TRACKNUMBER=3"}) +
                                       "\x01");
  const std::string file = VorbisFile(comments, 441000);
  for (const std::string& prefix : {std::string(), ID3v2(3, Zeros(10))}) {  // 20-byte ID3v2 tag in front
    TMediaInfoOGG m;
    ASSERT_TRUE(ReadOgg(prefix + file, m));
    EXPECT_EQ(m.StreamKind, oskVorbis);
    // Without the prefix the size is 0, with it 20: ten bytes of tag header and ten of content.
    EXPECT_EQ(m.ID3v2Size, static_cast<int64_t>(prefix.size()));
    EXPECT_EQ(m.Artist, "A");  // the first of a repeated name
    EXPECT_EQ(m.Title, "T");
    EXPECT_EQ(m.Track, "3");
    // Five entries went in. The one without an equals sign is dropped, while the second artist
    // stays in the list although it does not change Artist.
    EXPECT_EQ(m.Frames.size(), 4u);
    // Granule 441000 at 44100 samples per second.
    EXPECT_DOUBLE_EQ(m.GetDuration(), 10.0);
    EXPECT_EQ(m.GetBitrate(), 128);
    EXPECT_EQ(m.GetSampleRate(), 44100);
    EXPECT_EQ(m.GetChannels(), aicStereo);
  }
  // An ID3v2 size beyond the file counts as no tag.
  TMediaInfoOGG huge;
  EXPECT_FALSE(ReadOgg("ID3" + Bytes({3, 0, 0}) + SyncSafe(1 << 20) + file, huge));
  EXPECT_EQ(huge.ID3v2Size, 0);
}

TEST(QelMediaInfoOGG, CommentPacketOverThreePages) {
  // One long comment spreads the packet over three pages; a cover picture
  // follows, which is only measured.
  std::string packet = "\x03vorbis" + VorbisComments("v", {"TITLE=" + std::string(600, 't'),
                                                           "METADATA_BLOCK_PICTURE=" + std::string(1536, 'p'),
                                                           "ALBUM=Al"}) + "\x01";
  // Pads the packet with zeros to a multiple of 255 plus one byte; a size of 2202 becomes 9 * 255
  // + 1 = 2296. In Ogg a packet ends with a segment shorter than 255 bytes, so the last page then
  // ends it with a segment of one byte.
  packet.resize(((packet.size() + 254) / 255) * 255 + 1, '\0');
  std::string pages;
  size_t at = 0;
  // Pages that do not end the packet take 4 * 255 bytes, which are full segments only, so the
  // packet stays open across the page border.
  while (packet.size() - at > 255 * 4) {
    pages += OggPageContinuing(packet.substr(at, 255 * 4));
    at += 255 * 4;
  }
  pages += OggPage(packet.substr(at));
  const std::string file = VorbisFile(pages, 88200);
  TMediaInfoOGG m;
  ASSERT_TRUE(ReadOgg(file, m));
  EXPECT_EQ(m.Title, std::string(600, 't'));
  EXPECT_EQ(m.Album, "Al");
  ASSERT_EQ(m.Frames.size(), 3u);
  EXPECT_EQ(m.Frames[1]->GetAsText(), "COVER ART BINARY 1.50 KB");
  // The picture is reported by its size, 1536 / 1024 = 1.50 KB, and its data is not kept.
  EXPECT_TRUE(m.Frames[1]->Value.empty());
  // Audio begins where the last page begins. The granule does not change the length of a page, so
  // one built without it measures the same.
  EXPECT_EQ(m.AudioStart, static_cast<int64_t>(file.size() - OggPage(Zeros(500)).size()));
}

TEST(QelMediaInfoOGG, DurationsWithoutALastPage) {
  // Opus whose last page is longer than the backward window: no duration.
  const std::string opusHead = "OpusHead" + Bytes({1, 2}) + LE16(312) + LE32(48000) + Zeros(3);
  const std::string tags = OggPage("OpusTags" + VorbisComments("v", {"TITLE=O"}));
  TMediaInfoOGG hidden;
  ASSERT_TRUE(ReadOgg(OggPage(opusHead) + tags + OggPage(Zeros(50000), 96312), hidden));
  EXPECT_EQ(hidden.StreamKind, oskOpus);
  EXPECT_EQ(hidden.GetDuration(), 0);
  EXPECT_EQ(hidden.GetBitrate(), 0);
  // With a reachable last page the encoder's pre-skip is not played.
  TMediaInfoOGG opus;
  ASSERT_TRUE(ReadOgg(OggPage(opusHead) + tags + OggPage(Zeros(500), 96312), opus));
  // (96312 - 312) / 48000 = 2 s.
  EXPECT_DOUBLE_EQ(opus.GetDuration(), 2.0);
  EXPECT_EQ(opus.GetSampleRate(), 48000);
  // Granules that are no time: the lowest 64-bit value, and one below the pre-skip.
  for (uint64_t granule : {0x8000000000000000ULL, 300ULL}) {
    TMediaInfoOGG odd;
    ASSERT_TRUE(ReadOgg(OggPage(opusHead) + tags + OggPage(Zeros(500), granule), odd));
    // 300 less the pre-skip of 312 is negative, and the lowest value cannot be reduced by 312 at
    // all without overflow. Neither may reach the duration or the bit rate.
    EXPECT_EQ(odd.GetDuration(), 0);
    EXPECT_EQ(odd.GetBitrate(), 0);
  }
  // Vorbis without a last page: file size at the nominal rate (bits per second).
  const std::string comments = OggPage("\x03vorbis" + VorbisComments("v", {}) + "\x01");
  const std::string vorbis = OggPage(VorbisId(2, 44100, 128000), 0, 2) + comments + OggPage(Zeros(50000), 1);
  TMediaInfoOGG v;
  ASSERT_TRUE(ReadOgg(vorbis, v));
  // The whole file counts, header pages included. Granule 1 would have given 1/44100 s, so this
  // also shows that the last page was not used.
  EXPECT_DOUBLE_EQ(v.GetDuration(), vorbis.size() * 8 / 128000.0);
}

TEST(QelMediaInfoOGG, TheoraAndUnknownStreams) {
  // 54 by 30 macroblocks of 16 pixels make 864x480, and the picture inside is 854x480. 30000 /
  // 1001 is the frame rate.
  const std::string theora = "\x80theora" + Bytes({3, 2, 1}) + BE16(54) + BE16(30) + BE24(854) + BE24(480) +
                             Bytes({0, 0}) + BE32(30000) + BE32(1001) + Zeros(12);
  TMediaInfoOGG t;
  ASSERT_TRUE(ReadOgg(OggPage(theora, 0, 2) + OggPage(Zeros(100)) + OggPage(Zeros(100), 50), t));
  EXPECT_EQ(t.StreamKind, oskTheora);
  EXPECT_EQ(t.GetWidth(), 854);  // the picture, not the 864 pixels of 54 macroblocks
  EXPECT_EQ(t.GetHeight(), 480);
  EXPECT_NEAR(t.GetFramesPerSecond(), 29.97, 0.001);
  // The last page does have a granule, 50, but no duration is derived from it for Theora.
  EXPECT_EQ(t.GetDuration(), 0);
  EXPECT_EQ(t.GetChannels(), aicUnknown);
  // FLAC headers in Ogg are none of the four codecs.
  TMediaInfoOGG f;
  EXPECT_FALSE(ReadOgg(OggPage("\x7F" "FLAC" + Zeros(46)) + OggPage(Zeros(40)), f));
  TMediaInfoOGG none;
  EXPECT_FALSE(ReadOgg("not an ogg file at all", none));
}

TEST(QelMediaInfoOGG, ByteSizes) {
  const std::pair<int64_t, std::string> cases[] = {
      {1023, "1023 Byte"}, {1024, "1.00 KB"}, {1536, "1.50 KB"}, {1048576, "1.00 MB"}, {3LL << 40, "3.00 TB"}};
  // The unit changes exactly at 1024. Plain bytes have no decimals, larger units have two.
  for (const auto& [n, text] : cases) EXPECT_EQ(FormatByteSize(n), text);
}

// STREAMINFO block: header and 34 data bytes.
std::string StreamInfo(uint32_t rate, int channels, int bits, uint64_t samples, bool last) {
  // The block and frame sizes, which the tests leave at 0.
  std::string d = Zeros(10);
  d += char(rate >> 12);
  d += char((rate >> 4) & 0xFF);
  // This byte is shared: the low four bits of the rate, three bits for channels - 1 and the top
  // bit of bits - 1. 44100 is 0xAC44, so with 2 channels and 16 bits it is 0x42.
  d += char(((rate & 0x0F) << 4) | ((channels - 1) << 1) | ((bits - 1) >> 4));
  // The other four bits of bits - 1, then the top four of the 36-bit sample count; the next four
  // bytes hold the rest.
  d += char((((bits - 1) & 0x0F) << 4) | ((samples >> 32) & 0x0F));
  d += BE32(static_cast<uint32_t>(samples));
  d += Zeros(16);
  return std::string(1, char(last ? 0x80 : 0)) + BE24(34) + d;
}
std::string Block(int type, const std::string& data, bool last = false) {
  // The top bit of the type byte marks the last metadata block; the length in three bytes leaves
  // out this header.
  return std::string(1, char(type | (last ? 0x80 : 0))) + BE24(static_cast<uint32_t>(data.size())) + data;
}

int32_t ReadFlac(const std::string& bytes, TFlacTag& t) {
  auto r = TBinaryReader::FromString(bytes);
  return t.ReadFromStream(*r, true, true);
}

TEST(QelFlacTag, MetadataWalks) {
  const std::string comments = Block(4, VorbisComments("ref", {"artist=Someone", "ARTIST=Other", "TITLE=A\tB",
                                                              "nothing", "TRACKNUMBER=0"}));
  const std::string meta = "fLaC" + StreamInfo(44100, 2, 16, 441000, false) + Block(3, Zeros(18)) + comments +
                           Block(6, Zeros(3000)) + Block(1, Zeros(100), true);
  const std::string audio = Zeros(1000000);
  TFlacTag t;
  ASSERT_EQ(ReadFlac(meta + audio, t), 0);
  EXPECT_EQ(t.Artist, "Someone");
  // The tab is turned into a blank.
  EXPECT_EQ(t.Title, "A B");
  // "nothing" has no equals sign and is dropped; the repeated artist is counted.
  EXPECT_EQ(t.Comments.size(), 4u);
  EXPECT_EQ(t.Vendor, "ref");
  EXPECT_EQ(t.AudioOffset, static_cast<int64_t>(meta.size()));
  EXPECT_DOUBLE_EQ(t.GetDuration(), 10.0);
  // 1,000,000 bytes * 8 / 10 s = 800 kbit/s. The metadata is left out: its 3000-byte picture block
  // alone would raise the figure.
  EXPECT_EQ(t.Bitrate, 800);
  EXPECT_EQ(t.GetChannels(), aicStereo);
  ASSERT_EQ(t.OtherBlocks.size(), 1u);  // the seek table; picture and first padding passed over
  // A 2 KB ID3v2 tag in front; more than 2^32 samples; a block type above 6.
  TFlacTag big;
  const std::string id3 = ID3v2(3, Zeros(2038));
  ASSERT_EQ(ReadFlac(id3 + "fLaC" + StreamInfo(96000, 1, 24, 0x123456789ULL, false) + comments + Block(9, "x") +
                         Zeros(10),
                     big), 0);
  // The value needs 33 bits; the low 32 alone would read 0x23456789.
  EXPECT_EQ(big.Samples, 0x123456789LL);
  EXPECT_EQ(big.BitsPerSample, 24);
  EXPECT_EQ(big.GetChannels(), aicMono);
  // STREAMINFO alone: result 1; nothing: 4; neither FLAC nor Ogg FLAC: 8.
  TFlacTag only, empty, other;
  EXPECT_EQ(ReadFlac("fLaC" + StreamInfo(44100, 2, 16, 441000, true) + Zeros(100), only), 1);
  EXPECT_EQ(ReadFlac("", empty), 4);
  EXPECT_EQ(ReadFlac(Zeros(300), other), 8);
}

TEST(QelFlacTag, OggFlacWithCommentsOverTwoPages) {
  // The Ogg mapping puts a marker, version 1.0 and a count of the header packets that follow in
  // front of the usual "fLaC" and stream info.
  const std::string first = "\x7F" "FLAC" + Bytes({1, 0}) + BE16(1) + "fLaC" + StreamInfo(8000, 1, 16, 16000, false);
  std::string packet = Block(4, VorbisComments("v", {"TITLE=" + std::string(300, 'x'), "ALBUM=Two pages"}), true);
  // The same padding as in the Vorbis test, so that the second page closes the packet after the
  // first one took 255 bytes.
  packet.resize(((packet.size() + 254) / 255) * 255 + 1, '\0');
  const std::string pages = OggPageContinuing(packet.substr(0, 255)) + OggPage(packet.substr(255));
  TFlacTag t;
  ASSERT_EQ(ReadFlac(OggPage(first, 0, 2) + pages + OggPage(Zeros(200), 16000), t), 0);
  EXPECT_EQ(t.Container, 2);
  EXPECT_EQ(t.Album, "Two pages");
  EXPECT_DOUBLE_EQ(t.GetDuration(), 2.0);
  TFlacTag v2;
  std::string wrongVersion = first;
  // Byte 5 is the major version, right after the five bytes of the marker. Anything but the known
  // one is refused with its own result, 7.
  wrongVersion[5] = 2;
  EXPECT_EQ(ReadFlac(OggPage(wrongVersion, 0, 2) + pages, v2), 7);
}

TEST(QelFlacTag, AudioInfoFallbacks) {
  TempDir dir;
  WriteFile(dir.File("No Title.flac"), "fLaC" + StreamInfo(44100, 2, 16, 44100, false) +
                                           Block(4, VorbisComments("v", {"TRACKNUMBER=0", "ARTIST=X"}), true) +
                                           Zeros(1000));
  TAudioInfo a;
  ASSERT_TRUE(a.LoadFromFile(dir.File("No Title.flac")));
  // There is no title in the tags, so the file name without its extension is used.
  EXPECT_EQ(a.Title, "No Title");
  // Track number 0 counts as none.
  EXPECT_EQ(a.Track, "");
  EXPECT_EQ(a.Artist, "X");
}

}  // namespace
