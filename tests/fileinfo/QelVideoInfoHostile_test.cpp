// Hostile containers: truncations, sizes that loop or point far away, zero
// sizes, EBML sizes near 2^56, and things that are not files. Every read
// must end with a consistent result and never crash, hang or allocate what
// a size merely claims.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>

#include "fileinfo/media/QelMediaInfoASF.h"
#include "fileinfo/media/QelMediaInfoMP4.h"
#include "fileinfo/media/QelMediaInfoRM.h"
#include "fileinfo/video/QelVideoInfo.h"
#include "support/TempDir.h"
#include "VideoBytes.h"

using namespace videobytes;

namespace {

const std::string kDir = std::string(TINTLET_TEST_DATA) + "/fileinfo/video/";

void ExpectConsistent(const TVideoInfo& v) {
  EXPECT_TRUE(std::isfinite(v.DurationExact)) << v.DurationExact;
  EXPECT_TRUE(std::isfinite(v.FramesPerSecond)) << v.FramesPerSecond;
  EXPECT_TRUE(std::isfinite(v.AspectRatioFactor));
  EXPECT_GE(v.Bitrate, 0);
  EXPECT_EQ(v.Error, "");
}

TEST(QelVideoInfoHostile, EverySampleTruncated) {
  TempDir dir;
  std::vector<size_t> cuts;
  for (size_t i = 0; i <= 64; ++i) cuts.push_back(i);
  for (size_t i : {78, 79, 99, 100, 128, 200, 256, 300, 400, 500, 700, 1000, 1500, 2048, 4096, 8192, 16384})
    cuts.push_back(i);
  for (const auto& entry : std::filesystem::directory_iterator(kDir)) {
    const std::string whole = ReadFile(entry.path());
    const std::string name = entry.path().filename().string();
    std::vector<size_t> all = cuts;
    all.push_back(whole.size() - 1);
    all.push_back(whole.size() / 2);
    for (size_t cut : all) {
      if (cut >= whole.size()) continue;
      SCOPED_TRACE(name + " cut at " + std::to_string(cut));
      WriteFile(dir.File(name), whole.substr(0, cut));
      TVideoInfo v;
      v.ReadFramesPerSecondMKV = cut % 2 == 0;
      const bool ok = v.LoadFromFile(dir.File(name));
      // The MPEG reader takes any file of its extension, stopping at the
      // first thing that is no start code.
      if (cut < 10) {
        if (entry.path().extension() != ".mpg") {
          EXPECT_FALSE(ok);
        }
        EXPECT_EQ(v.Width, 0);
      }
      ExpectConsistent(v);
      TMediaInfoASF asf;
      asf.ReadFromFile(dir.File(name));
      TMediaInfoMP4 mp4;
      mp4.ReadFromFile(dir.File(name));
      TMediaInfoRM rm;
      rm.ReadFromFile(dir.File(name));
      EXPECT_TRUE(std::isfinite(asf.Duration) && std::isfinite(mp4.DurationExact) && std::isfinite(rm.DurationExact));
    }
  }
}

TEST(QelVideoInfoHostile, LoopingZeroAndHugeSizes) {
  const uint64_t kHuge = (uint64_t(1) << 56) - 2;
  // Matroska: every element claims close to 2^56 bytes, or nothing.
  const std::string hugeValues =
      El(kSeekHead, kSeekHead.substr(0, 0) + Bytes({0x4D, 0xBB}) + EbmlSize(kHuge)) +
      El(kInfo, kDuration + EbmlSize(kHuge) + Zeros(8)) + kTracks + EbmlSize(kHuge) + Bytes({0xAE}) + EbmlSize(kHuge) +
      Bytes({0xE0}) + EbmlSize(kHuge) + Bytes({0xB0}) + EbmlSize(kHuge);
  std::string zeroSizes;
  for (int i = 0; i < 3000; ++i) zeroSizes += Bytes({0xEC, 0x80});
  std::string nulIds(5000, '\0');
  std::string seekRetry = El(kSeekHead, std::string(20000, '\x4D'));
  std::string unknownClusters;
  for (int i = 0; i < 100; ++i) unknownClusters += kCluster + Bytes({0xFF}) + Bytes({0xA3, 0x81, 0x00});
  // MP4: boxes of size 0 to 7, a loop back to the start, children beyond their parent.
  std::string tinyBoxes;
  for (uint32_t s = 0; s < 8; ++s) tinyBoxes += BE32(s) + "moov" + Zeros(16);
  const std::string deepMoov = Box("moov", Box("trak", BE32(0xFFFFFFF0) + "mdia" + Zeros(40)));
  const std::string meta = Box("moov", Box("udta", Box("meta", Zeros(4) + BE32(0xFFFFFFFF) + "hdlr" + Zeros(40))));
  std::string items;
  for (int i = 0; i < 1000; ++i) items += BE32(4) + "\xA9nam";
  const std::string ilst = Box("moov", Box("udta", Box("meta", Zeros(4) + Box("hdlr", Zeros(8)) +
                                                                   BE32(0x7FFFFFFF) + "ilst" + items)));
  // ASF: four billion objects of size 0, or sizes beyond the file.
  const std::string asfZero = kAsfHeader + LE64(0xFFFFFFFFFFFFull) + LE32(0xFFFFFFFF) + Bytes({1, 2}) +
                              kAsfFileProperties + LE64(0) + Zeros(200);
  const std::string asfBig = AsfHeader(AsfObject(kAsfContent, LE16(0xFFFF) + LE16(0xFFFF) + Zeros(40)), 0xFFFFFFFF);
  // RealMedia: a chunk of size 0; a chunk pointing backwards is impossible
  // (sizes are unsigned), one pointing to 4 GiB ends the walk.
  std::string rmZero = RmFile(RmChunk("PROP", Zeros(40)) + "DATA" + BE32(0) + BE16(0) + Zeros(100));
  std::string rmFar = RmFile("INDX" + BE32(0xFFFFFFFF) + BE16(0) + RmProp(1000, 1000));
  // AVI: lists of size 0, negative, and one that points back to itself.
  auto avi = [](const std::string& lists) {
    const std::string avih = "avih" + LE32(56) + LE32(40000) + Zeros(12) + LE32(10) + Zeros(12) + LE32(16) +
                             LE32(16) + Zeros(16);
    const std::string hdrl = "hdrl" + avih + lists;
    return "RIFF" + LE32(0xFFFFFFF0) + "AVI " + "LIST" + LE32(0x7FFFFFF0) + hdrl + Zeros(200);
  };
  std::string aviLoops;
  for (int i = 0; i < 100; ++i) aviLoops += "LIST" + LE32(4) + "strl";
  const std::string flvHuge = "FLV\x01\x05" + BE32(9) + BE32(0) + "\x12" + BE24(0xFFFFFF) + Zeros(60);

  struct Case {
    std::string file, bytes;
  };
  const Case cases[] = {
      {"values.mkv", Mkv(hugeValues)},
      {"zero.mkv", Mkv(zeroSizes + Info(1000.0))},
      {"nul.mkv", Mkv(nulIds)},
      {"seekretry.mkv", Mkv(seekRetry)},
      {"unknown.mkv", Mkv(unknownClusters)},
      {"segment.mkv", EbmlHeader() + kSegment + EbmlSize(kHuge) + Info(1000.0)},
      {"seekpos.mkv", Mkv(El(kSeekHead, Seek(kInfo, ~0ull) + Seek(kTracks, kHuge)))},
      {"tiny.mp4", Ftyp("isom") + tinyBoxes},
      {"deep.mp4", Ftyp("isom") + deepMoov},
      {"meta.m4v", Ftyp("M4V ") + meta},
      {"ilst.mp4", Ftyp("isom") + ilst},
      {"zero.wmv", asfZero},
      {"big.wmv", asfBig},
      {"zero.rm", rmZero},
      {"far.rm", rmFar},
      {"zero.avi", avi("LIST" + LE32(0) + "strl" + Zeros(100))},
      {"negative.avi", avi("LIST" + LE32(0xFFFFFFF0) + "strl" + Zeros(100))},
      {"loops.avi", avi(aviLoops)},
      {"huge.flv", flvHuge},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFile(dir.File(c.file), c.bytes);
    for (bool count : {false, true}) {
      TVideoInfo v;
      v.ReadFramesPerSecondMKV = count;
      v.LoadFromFile(dir.File(c.file));
      ExpectConsistent(v);
    }
  }
}

TEST(QelVideoInfoHostile, ThingsThatAreNotFiles) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.File("fifo.mkv").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir.File("zero.avi"));
  std::filesystem::create_directory(dir.File("folder.mp4"));
  for (const char* name : {"fifo.mkv", "zero.avi", "folder.mp4"}) {
    SCOPED_TRACE(name);
    TVideoInfo v;
    EXPECT_FALSE(v.LoadFromFile(dir.File(name)));
    EXPECT_EQ(v.Error, "");
    TMediaInfoASF asf;
    EXPECT_FALSE(asf.ReadFromFile(dir.File(name)));
    TMediaInfoMP4 mp4;
    EXPECT_FALSE(mp4.ReadFromFile(dir.File(name)));
    TMediaInfoRM rm;
    EXPECT_FALSE(rm.ReadFromFile(dir.File(name)));
  }
}

}  // namespace
