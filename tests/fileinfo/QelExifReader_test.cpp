// The Exif directory of a JPEG APP1 segment, byte-built in both byte orders.
#include <gtest/gtest.h>

#include "fileinfo/image/QelExifReader.h"
#include "ImageBytes.h"

using namespace imagebytes;

namespace {

// Tags 34665 and 531 are the two that the reader should report as unknown. They stay in this order
// because the test compares UnknownTags as one string, "34665 531 ", and not as a sorted set.
std::vector<TEntry> CameraEntries(bool be) {
  return {Short(be, 274, 6),
          Ascii(271, "Tintlet Optics"),
          Ascii(272, "TX-100"),
          Rational(be, 282, 300, 1),
          Rational(be, 283, 240, 2),
          Short(be, 296, 2),
          Ascii(306, "2024:05:17 13:45:10"),
          Ascii(305, "Tintlet 1.0"),
          Ascii(33432, "(c) Nobody"),
          Ascii(270, "A red square"),
          Long(be, 256, 640),
          Short(be, 257, 480),
          Long(be, 34665, 1234),
          Short(be, 531, 1)};
}

TEST(QelExifReader, ReadsIfd0InBothByteOrders) {
  for (bool be : {false, true}) {
    SCOPED_TRACE(be ? "MM" : "II");
    const std::string app1 = ExifApp1(be, CameraEntries(be));
    // Seven filler bytes put the segment off the stream's start, so a value offset counted from
    // the stream instead of from the TIFF header inside the segment would miss its data.
    auto s = TBinaryReader::FromString(std::string(7, 'x') + app1);
    TExifReader exif;
    ASSERT_TRUE(exif.ReadFromStream(*s, 7));
    EXPECT_EQ(exif.BigEndian, be);
    EXPECT_EQ(exif.Orientation, 6);
    EXPECT_EQ(exif.Make, "Tintlet Optics");
    EXPECT_EQ(exif.Model, "TX-100");
    EXPECT_DOUBLE_EQ(exif.XResolution, 300.0);
    // The entry holds 240/2, so a reader that took the numerator alone would give 240.
    EXPECT_DOUBLE_EQ(exif.YResolution, 120.0);
    EXPECT_EQ(exif.ResolutionUnit, 2);
    EXPECT_EQ(exif.ResolutionUnitAsString(), "dpi");
    EXPECT_EQ(exif.ResolutionUnitAsTResolutionUnit(), resolutionUnitInch);
    EXPECT_EQ(exif.DateTime, "2024:05:17 13:45:10");
    EXPECT_EQ(exif.Software, "Tintlet 1.0");
    EXPECT_EQ(exif.Copyright, "(c) Nobody");
    EXPECT_EQ(exif.ImageDescription, "A red square");
    EXPECT_EQ(exif.ImageWidth, 640);
    EXPECT_EQ(exif.ImageLength, 480);
    EXPECT_EQ(exif.UnknownTags, "34665 531 ");
    // Unknown entries count as items too: twelve known and two unknown.
    EXPECT_EQ(exif.Items.size(), 14u);
  }
}

// Two letters fit in the entry's four-byte value field, so the field holds the text itself and
// must not be followed as an offset.
TEST(QelExifReader, ShortTextInTheValueFieldAndUnits) {
  const bool be = false;
  TExifReader exif;
  auto s = TBinaryReader::FromString(ExifApp1(be, {Ascii(271, "AB"), Short(be, 296, 3)}));
  ASSERT_TRUE(exif.ReadFromStream(*s, 0));
  EXPECT_EQ(exif.Make, "AB");
  EXPECT_EQ(exif.ResolutionUnitAsString(), "dpc");
  EXPECT_EQ(exif.ResolutionUnitAsTResolutionUnit(), resolutionUnitCentimeter);

  TExifReader none;
  auto t = TBinaryReader::FromString(ExifApp1(be, {Rational(be, 282, 72, 0)}));
  ASSERT_TRUE(none.ReadFromStream(*t, 0));
  EXPECT_EQ(none.XResolution, 0.0);  // zero denominator
  // With no tag 296 in the directory, the unit falls back to inch.
  EXPECT_EQ(none.ResolutionUnitAsTResolutionUnit(), resolutionUnitInch);
}

TEST(QelExifReader, RejectsWhatIsNoExifIfd0) {
  const std::string good = ExifApp1(true, CameraEntries(true));
  std::string ifdAt26 = good;
  // Four bytes of marker and length, six of "Exif" and two zeros, then eight of TIFF header: index
  // 17 is the low byte of the big-endian IFD0 offset, turned here from 8 into 26.
  ifdAt26[17] = 26;
  // The count claims 40 entries of 12 bytes, 480 in total, while 360 follow.
  std::string fortyOfThirty = good.substr(0, 18) + BE16(40) + std::string(30 * 12, '\0');
  const struct { const char* name; std::string bytes; } kCases[] = {
      {"xmp", Segment(0xE1, "http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>")},
      {"ifd0 not at 8", ifdAt26},
      {"entries beyond the end", fortyOfThirty},
      {"short", good.substr(0, 17)},
      {"no count", good.substr(0, 19)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    auto s = TBinaryReader::FromString(c.bytes);
    TExifReader exif;
    EXPECT_FALSE(exif.ReadFromStream(*s, 0));
    EXPECT_TRUE(exif.Items.empty());
  }
}

// Counts from the file multiply into sizes far beyond the stream: the
// entries are skipped, never read with a wrapped length.
TEST(QelExifReader, HugeCountsAreSkipped) {
  for (bool be : {false, true}) {
    // Offset 8 lies inside the data, so the size alone has to rule these entries out. "kept" comes
    // last to show that the walk goes on past them.
    std::vector<TEntry> entries = {
        {271, 2, 0xFFFFFFFFu, U32(be, 8)},            // ASCII, 4 GiB
        {282, 5, 0x20000000u, U32(be, 8)},            // RATIONAL, 0x20000000 x 8 wraps 32 bits
        {272, 2, 0x80000001u, U32(be, 8)},            // negative as a 32-bit size
        Ascii(305, "kept"),
    };
    auto s = TBinaryReader::FromString(ExifApp1(be, entries));
    TExifReader exif;
    ASSERT_TRUE(exif.ReadFromStream(*s, 0));
    EXPECT_EQ(exif.Make, "");
    EXPECT_EQ(exif.Model, "");
    EXPECT_EQ(exif.XResolution, 0.0);
    EXPECT_EQ(exif.Software, "kept");
    EXPECT_EQ(exif.Items[0].DataSize, 0xFFFFFFFFull);
    // 0x20000000 x 8 needs 33 bits; in 32 bits it would wrap to 0 and look harmless.
    EXPECT_EQ(exif.Items[1].DataSize, 0x100000000ull);
  }
}

}  // namespace
