// Video information over hand-made files: the header test, the AVI, FLV and
// MPEG readers, Matroska layouts no encoder at hand writes, and what
// LoadFromFile derives (aspect ratio, bit rate, rounding).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

#include "fileinfo/video/QelVideoInfo.h"
#include "support/TempDir.h"
#include "VideoBytes.h"

using namespace videobytes;

namespace {

// Runs the header test on bytes held in memory. Only the first 16 bytes are handed over, but the
// size of the whole input goes with them, because the test also refuses inputs that are too short:
// the EBML magic with 16 zeros (20 bytes) is Matroska, with 15 zeros (19 bytes) it is unknown.
TVideoInfoFormat HeaderOf(const std::string& bytes) {
  const auto r = TBinaryReader::FromString(bytes);
  uint8_t b[16] = {};
  r->ReadZeroed(b, 16);
  return GetVideoFormatFromBytes(b, r->Size());
}

// Apart from the row of 19 bytes, the inputs have at least 20 bytes, so an expected vifUnknown
// comes from the content and not from the length. The text row is exactly 20 characters long for
// this reason.
TEST(QelVideoInfo, HeaderTest) {
  // Bytes 10 and 12 of the GUID are replaced by 7F and the length stays the same. The result must
  // still be taken for ASF.
  const std::string asf = kAsfHeader.substr(0, 10) + "\x7F" + kAsfHeader.substr(11, 1) + "\x7F" +
                          kAsfHeader.substr(13);  // its two 00 bytes match anything
  const struct {
    const char* what;
    std::string bytes;
    TVideoInfoFormat format;
  } cases[] = {
      {"EBML", kEbml + Zeros(16), vifMKV},
      {"RealMedia", ".RMF" + Zeros(16), vifRM},
      {"ASF", asf + Zeros(4), vifWMV},
      {"FLV", "FLV" + Zeros(17), vifFLV},
      {"Ogg", "OggS" + Zeros(16), vifOGV},
      {"AVI", "RIFF" + Zeros(4) + "AVI " + Zeros(8), vifAVI},
      {"WAVE", "RIFF" + Zeros(4) + "WAVE" + Zeros(8), vifUnknown},
      {"isom", BE32(24) + "ftypisom" + Zeros(8), vifMP4},
      {"3gp5", BE32(24) + "ftyp3gp5" + Zeros(8), vifMP4},
      {"qt", BE32(24) + "ftypqt  " + Zeros(8), vifMP4},
      {"M4V", BE32(24) + "ftypM4V " + Zeros(8), vifMP4},
      {"brand letter, other brand", BE32(24) + "ftypxxpx" + Zeros(8), vifUnknown},
      {"no brand letter", BE32(24) + "ftypabcd" + Zeros(8), vifUnknown},
      {"MPEG pack", Bytes({0, 0, 1, 0xBA, 0x44}) + Zeros(15), vifMPG},
      {"MPEG sequence", Bytes({0, 0, 1, 0xB3}) + Zeros(16), vifMPG},
      {"19 bytes", kEbml + Zeros(15), vifUnknown},
      {"text", "Hello, world, hello!", vifUnknown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(HeaderOf(c.bytes), c.format);
  }
}

// An AVI header: avih, one stream list, then optionally an OpenDML list.
std::string Avi(uint32_t usPerFrame, uint32_t totalFrames, int64_t odmlFrames, uint32_t w = 320, uint32_t h = 240) {
  // The payload must add up to the 56 bytes that the chunk claims: ten 32-bit fields (40 bytes)
  // and 16 reserved bytes. The frame time comes first, the frame count fifth, width and height
  // ninth and tenth.
  const std::string avih = "avih" + LE32(56) + LE32(usPerFrame) + LE32(0) + LE32(0) + LE32(0x10) + LE32(totalFrames) +
                           LE32(0) + LE32(1) + LE32(0) + LE32(w) + LE32(h) + Zeros(16);
  // A list size counts the four letters of the list type and everything after them: 4 for "strl",
  // 8 for the strh chunk header, 56 for its payload.
  const std::string strl = "LIST" + LE32(4 + 8 + 56) + "strl" + "strh" + LE32(56) + Zeros(56);
  // A negative count leaves the list out altogether, which is different from a list that holds the
  // count 0. The parameter is 64 bits wide so that -1 does not take a value away from the 32-bit
  // field.
  const std::string odml = odmlFrames >= 0 ? "LIST" + LE32(4 + 8 + 248) + "odml" + "dmlh" + LE32(248) +
                                                 LE32(uint32_t(odmlFrames)) + Zeros(244)
                                           : "";
  const std::string hdrl = "hdrl" + avih + strl + odml;
  // The movi list holds only its type, hence size 4. The first literal is made a std::string
  // because two literals cannot be joined with +.
  const std::string body = std::string("AVI ") + "LIST" + LE32(hdrl.size()) + hdrl + "LIST" + LE32(4) + "movi";
  return "RIFF" + LE32(body.size()) + body;
}

// Frame rate is 1,000,000 / 40,000 = 25, and duration is frames / rate: 90,000 / 25 = 3600 s from
// the OpenDML list, 100 / 25 = 4 s from avih. An OpenDML count of 0 falls back to avih. A frame
// time of 0 leaves rate and duration at 0, yet the file is still accepted.
TEST(QelVideoInfo, AviFrameCounts) {
  const struct {
    const char* what;
    std::string bytes;
    bool ok;
    double fps, duration;
  } cases[] = {
      {"OpenDML count wins", Avi(40000, 100, 90000), true, 25, 3600},
      {"header count", Avi(40000, 100, -1), true, 25, 4},
      {"OpenDML count 0", Avi(40000, 100, 0), true, 25, 4},
      {"no frame time", Avi(0, 100, 90000), true, 0, 0},
      {"99 bytes", Avi(40000, 100, -1).substr(0, 99), false, 0, 0},
      {"no hdrl", "RIFF" + LE32(200) + "AVI " + "LIST" + LE32(180) + "movi" + Zeros(200), false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TVideoInfo v;
    EXPECT_EQ(v.ReadAVIStream(*TBinaryReader::FromString(c.bytes)), c.ok);
    EXPECT_DOUBLE_EQ(v.FramesPerSecond, c.fps);
    EXPECT_DOUBLE_EQ(v.DurationExact, c.duration);
    if (c.ok) {
      EXPECT_EQ(v.Width, 320);
    }
  }
}

// One script property: a 16-bit name length, the name, the type byte 0 for a number, then a
// big-endian double. The type byte is built as a one-character string because the literal "\0"
// would count as empty and add nothing.
std::string AmfNumber(const std::string& name, double v) {
  return BE16(name.size()) + name + std::string(1, '\0') + DoubleBE(v);
}
// Builds the 9-byte file header, a previous-tag size of 0 and one script tag. In flags, 1 stands
// for video and 4 for audio, so 5 is both. The array count is written as 4 whatever script holds,
// so rows with one or two properties also check that the reader copes with fewer values than
// announced.
std::string Flv(int flags, const std::string& script) {
  const std::string data = "\x02" + BE16(10) + "onMetaData" + "\x08" + BE32(4) + script + Bytes({0, 0, 9});
  return "FLV\x01" + std::string(1, char(flags)) + BE32(9) + BE32(0) + "\x12" + BE24(data.size()) + Zeros(7) +
         data + Zeros(64);
}

// Fields that the script does not name must stay 0 without failing the read. The same goes for
// values that fit no field: NaN, infinities and 1e300 give 0, and the result is still true. Only a
// wrong version or flags with neither audio nor video are refused.
TEST(QelVideoInfo, FlvScriptValues) {
  const std::string all = AmfNumber("duration", 12.5) + AmfNumber("width", 640) + AmfNumber("height", 360) +
                          AmfNumber("framerate", 29.97);
  const struct {
    const char* what;
    std::string bytes;
    bool ok;
    int32_t width, height;
    double duration, fps;
  } cases[] = {
      {"all four", Flv(5, all), true, 640, 360, 12.5, 29.97},
      {"audio only", Flv(4, AmfNumber("duration", 3)), true, 0, 0, 3, 0},
      {"no frame rate", Flv(1, AmfNumber("width", 320) + AmfNumber("height", 240)), true, 320, 240, 0, 0},
      {"type flags 2", Flv(2, all), false, 0, 0, 0, 0},
      {"version 2", "FLV\x02" + Flv(5, all).substr(4), false, 0, 0, 0, 0},
      // Values that are no size: not a number, infinite, beyond 32 bits.
      {"hostile doubles",
       Flv(5, AmfNumber("duration", NAN) + AmfNumber("width", 1e300) + AmfNumber("height", -INFINITY) +
                  AmfNumber("framerate", INFINITY)),
       true, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TVideoInfo v;
    EXPECT_EQ(v.ReadFLVStream(*TBinaryReader::FromString(c.bytes)), c.ok);
    EXPECT_EQ(v.Width, c.width);
    EXPECT_EQ(v.Height, c.height);
    EXPECT_DOUBLE_EQ(v.DurationExact, c.duration);
    EXPECT_DOUBLE_EQ(v.FramesPerSecond, c.fps);
  }
}

TEST(QelVideoInfo, MpegSequenceHeaders) {
  // After this start code come 12 bits of width, 12 bits of height, 4 bits of aspect and 4 bits of
  // rate code. 16 01 20 23 is width 0x160 = 352, height 0x120 = 288, rate code 3 = 25 fps. 55 63
  // 00 24 is 0x556 = 1366, 0x300 = 768, rate code 4.
  const std::string seq = Bytes({0, 0, 1, 0xB3});
  const struct {
    const char* what;
    std::string bytes;
    bool ok;
    int32_t width, height;
    double fps;
  } cases[] = {
      {"CIF at 25", seq + Bytes({0x16, 0x01, 0x20, 0x23}) + Zeros(8), true, 352, 288, 25},
      {"1366 x 768 at 29.97", seq + Bytes({0x55, 0x63, 0x00, 0x24}) + Zeros(8), true, 1366, 768, 29.97003},
      {"rate code 15", seq + Bytes({0x16, 0x01, 0x20, 0x2F}) + Zeros(8), true, 352, 288, 0},
      {"after pack and system header",
       Bytes({0, 0, 1, 0xBA}) + Zeros(8) + Bytes({0, 0, 1, 0xBB}) + BE16(6) + Zeros(6) + seq +
           Bytes({0x16, 0x01, 0x20, 0x23}) + Zeros(8),
       true, 352, 288, 25},
      // An MPEG-2 pack with 3 stuffing bytes, then a video packet whose
      // header carries 5 bytes of time stamp; an MPEG-1 packet with
      // stuffing, buffer size and both time stamps.
      {"MPEG-2 program stream",
       Bytes({0, 0, 1, 0xBA, 0x44}) + Zeros(8) + Bytes({0xFB}) + Zeros(3) + Bytes({0, 0, 1, 0xE0}) + BE16(100) +
           Bytes({0x80, 0x80, 5}) + Zeros(5) + seq + Bytes({0x16, 0x01, 0x20, 0x23}) + Zeros(80),
       true, 352, 288, 25},
      {"MPEG-1 packet header",
       Bytes({0, 0, 1, 0xE0}) + BE16(100) + Bytes({0xFF, 0xFF, 0x40, 0x20, 0x31}) + Zeros(9) + seq +
           Bytes({0x55, 0x63, 0x00, 0x24}) + Zeros(80),
       true, 1366, 768, 29.97003},
      {"sequence header cut short", seq + Bytes({0x16, 0x01}), false, 0, 0, 0},
      {"no start code", "nothing to see here", true, 0, 0, 0},
  };
  // True does not mean that a picture size was found: plain text gives true with all fields 0,
  // while a sequence header that breaks off gives false.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TVideoInfo v;
    EXPECT_EQ(v.ReadMPEGStream(*TBinaryReader::FromString(c.bytes)), c.ok);
    EXPECT_EQ(v.Width, c.width);
    EXPECT_EQ(v.Height, c.height);
    // The comparison is tight enough to tell 29.97003 from 30000/1001, so the reader has to yield
    // that rounded constant itself.
    EXPECT_DOUBLE_EQ(v.FramesPerSecond, c.fps);
  }
}

// ---------------------------------------------------------------------------
// Matroska
// ---------------------------------------------------------------------------

TVideoInfo ReadMkv(const std::string& bytes, bool countBlocks = false, bool* ok = nullptr) {
  TVideoInfo v;
  // Has to be set before the read, since blocks are counted while the clusters are walked.
  v.ReadFramesPerSecondMKV = countBlocks;
  // Calls the Matroska reader directly, so the fields that LoadFromFile derives afterwards are not
  // to be tested through this helper.
  const bool result = v.ReadMKVStream(*TBinaryReader::FromString(bytes));
  if (ok) *ok = result;
  return v;
}

// Duration is stored in units of the timecode scale, in nanoseconds: 5000 x 1,000,000 and 50,000 x
// 100,000 are both 5 s. One row stores Duration ahead of the scale, so the two may only be
// multiplied once both are known. The float bytes 45 9C 40 00 are 5000 as well. Only the first
// track entry supplies the size: with audio first, width and height stay 0.
TEST(QelVideoInfo, MatroskaInfoAndTracks) {
  const std::string tracks = El(kTracks, VideoTrack(1280, 720));
  // The payload is a fixed number, not computed from the entry after it, and the row that uses it
  // must still be read.
  const std::string crc = El(Bytes({0xBF}), BE32(0x12345678));
  const struct {
    const char* what;
    std::string bytes;
    int32_t width, height;
    double duration;
  } cases[] = {
      {"Matroska", Mkv(Info(5000.0) + tracks), 1280, 720, 5},
      {"WebM, same elements", Mkv(Info(5000.0) + tracks, "webm"), 1280, 720, 5},
      {"scale 100,000", Mkv(Info(50000.0, 100000) + tracks), 1280, 720, 5},
      {"scale first, then duration",
       Mkv(El(kInfo, FloatEl(kDuration, 50000.0) + UIntEl(kTimecodeScale, 100000)) + tracks), 1280, 720, 5},
      {"4-byte float", Mkv(El(kInfo, El(kDuration, Bytes({0x45, 0x9C, 0x40, 0x00}))) + tracks), 1280, 720, 5},
      {"5-byte float", Mkv(El(kInfo, El(kDuration, Zeros(5))) + tracks), 1280, 720, 0},
      {"scale 0 counts as the default", Mkv(Info(5000.0, 0) + tracks), 1280, 720, 5},
      {"audio track first", Mkv(Info(5000.0) + El(kTracks, AudioTrack() + VideoTrack(1280, 720))), 0, 0, 5},
      {"CRC-32 before the entry", Mkv(Info(5000.0) + El(kTracks, crc + VideoTrack(640, 480))), 640, 480, 5},
      {"no Info", Mkv(tracks), 1280, 720, 0},
      // A value of more than 8 bytes is passed over, never held.
      {"oversized duration", Mkv(El(kInfo, El(kDuration, Zeros(64)) + FloatEl(kDuration, 7000.0)) + tracks), 1280,
       720, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    bool ok = false;
    const TVideoInfo v = ReadMkv(c.bytes, false, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(v.Format, vifMKV);
    EXPECT_EQ(v.Width, c.width);
    EXPECT_EQ(v.Height, c.height);
    EXPECT_DOUBLE_EQ(v.DurationExact, c.duration);
  }
}

// The Segment has to follow the EBML header directly, so even a harmless Void element in between
// is refused. A refused file must also leave Format at vifUnknown.
TEST(QelVideoInfo, MatroskaOpeningChecks) {
  const std::string segment = Info(5000.0) + El(kTracks, VideoTrack(1280, 720));
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"Void before the Segment", EbmlHeader() + El(Bytes({0xEC}), Zeros(4)) + El(kSegment, segment)},
      {"no EBML magic", "\x1A\x45\xDF\xA4" + Mkv(segment).substr(4)},
      {"EBML header claims the whole file", kEbml + EbmlSize(1000) + Zeros(40)},
      {"9 bytes", kEbml + Zeros(5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts as the opposite of the expected value, so the check cannot pass on a result that was
    // never written.
    bool ok = true;
    const TVideoInfo v = ReadMkv(c.bytes, false, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(v.Format, vifUnknown);
  }
}

TEST(QelVideoInfo, MatroskaSeekHeadAndClusters) {
  const std::string info = Info(10000.0), tracks = El(kTracks, VideoTrack(1920, 1080));
  // 250 video blocks and 470 audio blocks in 10 s, over three clusters.
  const std::string clusters = Cluster(100, 20) + Cluster(200) + Cluster(150, 250);
  // Info and Tracks after the clusters, with their positions in a SeekHead.
  const std::string seekHead0 = El(kSeekHead, Seek(kInfo, 0) + Seek(kTracks, 0));
  // Seek positions count from the start of the Segment's data. The SeekHead is its first child, so
  // Info lies at the size of the SeekHead plus that of the clusters, and Tracks right behind Info.
  const size_t infoAt = seekHead0.size() + clusters.size();
  const std::string seekHead = El(kSeekHead, Seek(kInfo, infoAt) + Seek(kTracks, infoAt + info.size()));
  // The positions were worked out from a SeekHead filled with zeros. If the real one had another
  // length, they would all point to the wrong place, so the test stops here.
  ASSERT_EQ(seekHead.size(), seekHead0.size());
  const std::string sound = Mkv(seekHead + clusters + info + tracks);

  TVideoInfo v = ReadMkv(sound);
  EXPECT_EQ(v.Width, 1920);
  EXPECT_DOUBLE_EQ(v.DurationExact, 10);
  EXPECT_DOUBLE_EQ(v.FramesPerSecond, 0);  // blocks are not counted by default
  v = ReadMkv(sound, true);
  // The counts passed to Cluster add up to 720 blocks, and 720 / 10 s = 72.
  EXPECT_DOUBLE_EQ(v.FramesPerSecond, 72);  // every block counts, audio too

  // A cluster claiming more than the file ends the walk there; the SeekHead
  // still leads to Info and Tracks.
  std::string broken = seekHead + clusters + info + tracks;
  const std::string bigCluster = kCluster + EbmlSize(uint64_t(1) << 50);
  // Overwrites the ID and the 8-byte size of the first cluster. A size of 2^50 needs 8 bytes too,
  // so nothing behind it moves and the SeekHead positions stay right.
  broken.replace(seekHead.size(), kCluster.size() + 8, bigCluster);
  v = ReadMkv(Mkv(broken));
  EXPECT_EQ(v.Width, 1920);
  EXPECT_DOUBLE_EQ(v.DurationExact, 10);

  // Without a SeekHead Info and Tracks are found by the walk when every
  // size is sound.
  v = ReadMkv(Mkv(clusters + info + tracks));
  EXPECT_EQ(v.Height, 1080);
  EXPECT_DOUBLE_EQ(v.DurationExact, 10);

  // Cut in the middle of the second cluster, counting: the blocks before
  // the cut count, Info before the clusters still gives the duration.
  const std::string front = Mkv(info + tracks + clusters);
  // Takes off the whole third cluster and 1,400 more bytes, half of 200 blocks at 14 bytes, so the
  // data ends among the blocks of the second.
  const size_t cut = front.size() - Cluster(150, 250).size() - 200 * 14 / 2;
  bool ok = false;
  v = ReadMkv(front.substr(0, cut), true, &ok);
  EXPECT_TRUE(ok);
  // The first cluster alone gives 120 / 10 = 12, so the strict comparison asks for some blocks of
  // the cut cluster as well. All of them would give 32.
  EXPECT_GT(v.FramesPerSecond, 12.0);  // the first cluster's 120 blocks at least
  EXPECT_LT(v.FramesPerSecond, 22.0);  // not the 120 + 200
}

// ---------------------------------------------------------------------------
// LoadFromFile
// ---------------------------------------------------------------------------

TEST(QelVideoInfo, DerivedFields) {
  // The ratio text is reduced and keeps the orientation (1366 x 768 halves to 683:384, 720 x 1280
  // gives 9:16), while the factor is the longer side over the shorter. Without a size they are ""
  // and 0.
  TempDir dir;
  const struct {
    const char* what;
    std::string file, bytes;
    int32_t duration;
    double factor;
    const char* ratio;
    int32_t bitrate;
  } cases[] = {
      {"16:9", "a.mkv", Mkv(Info(80000.0) + El(kTracks, VideoTrack(1280, 720))), 80, 16.0 / 9, "16:9", 0},
      {"9:16", "b.webm", Mkv(Info(2500.0) + El(kTracks, VideoTrack(720, 1280))), 2, 16.0 / 9, "9:16", 0},
      {"683:384", "c.mkv", Mkv(Info(3500.0) + El(kTracks, VideoTrack(1366, 768))), 4, 1366.0 / 768, "683:384", 0},
      {"no size", "d.mkv", Mkv(Info(3500.0) + El(kTracks, AudioTrack())), 4, 0, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(dir.File(c.file), c.bytes);
    TVideoInfo v(dir.File(c.file));
    EXPECT_EQ(v.Duration, c.duration);  // halves to even: 2.5 gives 2, 3.5 gives 4
    EXPECT_DOUBLE_EQ(v.AspectRatioFactor, c.factor);
    EXPECT_EQ(v.AspectRatioStr, c.ratio);
  }
  // 10,485,760 bytes in 80 s: 1024 kbit/s of 1024 bits.
  std::string big = Mkv(Info(80000.0) + El(kTracks, VideoTrack(1280, 720)));
  // The 9 is the Void element's own ID byte and 8-byte size, which makes the file exactly
  // 10,485,760 bytes. Its filler counts because the rate comes from the file size: 10,485,760 x 8
  // / 1024 / 80 = 1024.
  big += El(Bytes({0xEC}), Zeros(10485760 - big.size() - 9));
  WriteFile(dir.File("big.mkv"), big);
  EXPECT_EQ(TVideoInfo(dir.File("big.mkv")).Bitrate, 1024);
}

// One object goes through all the failures, and its Tag must survive them. A missing file and
// unusable content only return false; Error is filled when opening fails.
TEST(QelVideoInfo, LoadFromFileFailures) {
  TempDir dir;
  TVideoInfo v;
  v.Tag = 7;
  EXPECT_FALSE(v.LoadFromFile(dir.File("missing.avi")));
  EXPECT_EQ(v.Error, "");
  WriteFile(dir.File("text.mkv"), "not a video file at all, only words");
  EXPECT_FALSE(v.LoadFromFile(dir.File("text.mkv")));
  EXPECT_EQ(v.Format, vifUnknown);
  EXPECT_EQ(v.Error, "");
  WriteFile(dir.File("x.avi"), "RIFF" + Zeros(4) + "AVI " + Zeros(80));  // 92 bytes: the AVI reader refuses
  EXPECT_FALSE(v.LoadFromFile(dir.File("x.avi")));
  EXPECT_EQ(v.Tag, 7);
  // A failure to open after the existence test reaches Error.
  WriteFile(dir.File("locked.mp4"), BE32(24) + "ftypisom" + Zeros(40));
  ::chmod(dir.File("locked.mp4").c_str(), 0);
  // Root may open a file whatever its mode, so the failure cannot be provoked when the tests run
  // as root.
  if (::geteuid() != 0) {
    EXPECT_FALSE(v.LoadFromFile(dir.File("locked.mp4")));
    // A search that may match only at position 0 is a test for the prefix. The text after it is
    // left open.
    EXPECT_EQ(v.Error.rfind("Error [EFOpenError]: ", 0), 0u) << v.Error;
  }
}

}  // namespace
