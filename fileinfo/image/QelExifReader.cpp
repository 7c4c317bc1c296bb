/*
 * Reads the first directory of an Exif segment in two passes. ReadFromStream checks the header,
 * sets the byte order and collects the raw 12-byte entries through AddItem; ReadValues then
 * resolves each entry's value and copies known tags into the named fields. Items from an earlier
 * read are not dropped, so Clear must run before an object is used for a second segment.
 */
#include "fileinfo/image/QelExifReader.h"

#include <cstring>

namespace {

constexpr uint64_t kMaxText = 64 * 1024;

uint64_t TypeSize(uint16_t type) {
  switch (type) {
    case 3: case 8: return 2;
    case 4: case 9: case 11: return 4;
    case 5: case 10: case 12: return 8;
    default: return 1;
  }
}

// Cuts bytes up to 32, a closing NUL included, from both ends. The unsigned compare keeps bytes
// from 0x80 up, which a signed char would make negative.
std::string TrimControls(std::string_view t) {
  size_t a = 0, b = t.size();
  while (a < b && static_cast<unsigned char>(t[a]) <= 32) ++a;
  while (b > a && static_cast<unsigned char>(t[b - 1]) <= 32) --b;
  return std::string(t.substr(a, b - a));
}

}  // namespace

void TExifReader::Clear() {
  Items.clear();
  ImageDescription.clear(), Make.clear(), Model.clear(), DateTime.clear(), Software.clear(), Copyright.clear();
  UnknownTags.clear();
  ImageWidth = ImageLength = Orientation = ResolutionUnit = 0;
  XResolution = YResolution = 0;
}

size_t TExifReader::AddItem(int64_t entryOffset, uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
  TExifItem item;
  item.EntryOffset = entryOffset;
  item.TagId = tag;
  item.DataType = type;
  item.Count = count;
  item.ValueOffset = value;
  // One value of type 5 takes 8 bytes, more than the entry's 4-byte field, so ReadValues will
  // treat the value as an offset.
  item.DataSize = static_cast<uint64_t>(count) * TypeSize(type);
  Items.push_back(item);
  return Items.size() - 1;
}

bool TExifReader::ReadFromStream(TBinaryReader& s, int64_t offset) {
  s.Seek(offset);
  if (s.Position() != offset || !s.CanRead(18)) return false;
  uint8_t h[18];
  s.ReadExact(h, 18);
  if (h[0] != 0xFF || h[1] != 0xE1 || !BytesAre(h + 4, "Exif") || h[8] != 0 || h[9] != 0) return false;
  // Byte order mark, 42 and a directory offset of 8. No other offset is accepted, because the
  // reading goes straight on behind these 8 bytes.
  static const uint8_t kII[8] = {0x49, 0x49, 0x2A, 0, 8, 0, 0, 0};
  static const uint8_t kMM[8] = {0x4D, 0x4D, 0, 0x2A, 0, 0, 0, 8};
  if (std::memcmp(h + 10, kII, 8) == 0) BigEndian = false;
  else if (std::memcmp(h + 10, kMM, 8) == 0) BigEndian = true;
  else return false;
  if (!s.CanRead(2)) return false;
  const uint16_t count = BigEndian ? s.ReadU16BE() : s.ReadU16LE();
  if (!s.CanRead(12ull * count)) return false;
  for (uint16_t i = 0; i < count; ++i) {
    const int64_t at = s.Position();
    uint8_t e[12];
    s.ReadExact(e, 12);
    if (BigEndian)
      AddItem(at, GetU16BE(e), GetU16BE(e + 2), GetU32BE(e + 4), GetU32BE(e + 8));
    else
      AddItem(at, GetU16LE(e), GetU16LE(e + 2), GetU32LE(e + 4), GetU32LE(e + 8));
  }
  // Offsets in entries count from the byte order mark: marker 2, length 2 and the Exif identifier
  // with its two zeros 6 make 10.
  ReadValues(s, offset + 10);
  return true;
}

void TExifReader::ReadValues(TBinaryReader& s, int64_t base) {
  for (TExifItem& item : Items) {
    const int64_t dataPos =
        item.DataSize > 4 ? base + static_cast<int64_t>(item.ValueOffset) : item.EntryOffset + 8;
    // The data must lie wholly inside the stream; sizes compare unsigned so
    // that no count can wrap into a "small" one.
    const bool fits = dataPos >= 0 && dataPos <= s.Size() &&
                      item.DataSize <= static_cast<uint64_t>(s.Size() - dataPos);
    switch (item.DataType) {
      case 1:
      case 4: item.IntValue = static_cast<int32_t>(item.ValueOffset); break;
      // Two 16-bit values may share the field; the first goes to the low half, so a single 1
      // followed by zeros gives 1 in both byte orders.
      case 3: {
        uint8_t v[4];
        s.Seek(item.EntryOffset + 8);
        s.ReadZeroed(v, 4);
        const uint32_t lo = BigEndian ? GetU16BE(v) : GetU16LE(v);
        const uint32_t hi = BigEndian ? GetU16BE(v + 2) : GetU16LE(v + 2);
        item.IntValue = static_cast<int32_t>(lo | (hi << 16));
        break;
      }
      case 2:
        // Texts beyond kMaxText are taken as hostile and skipped like data
        // past the end.
        if (!fits || item.DataSize > kMaxText) continue;
        s.Seek(dataPos);
        item.StringValue = TrimControls(s.ReadBytes(item.DataSize));
        break;
      case 5: {
        // A count of 0 passes the fits test with no data at all, so the 8 bytes are checked for on
        // their own. The continue also skips the tag switch, leaving the field as it was.
        if (!fits || dataPos + 8 > s.Size()) continue;
        s.Seek(dataPos);
        uint8_t r[8];
        s.ReadExact(r, 8);
        const uint32_t num = BigEndian ? GetU32BE(r) : GetU32LE(r);
        const uint32_t den = BigEndian ? GetU32BE(r + 4) : GetU32LE(r + 4);
        if (den != 0) item.RationalValue = static_cast<double>(num) / den;
        break;
      }
      default: break;
    }
    // A repeated tag overwrites the earlier value, and an entry whose type did not fill the member
    // read here stores that member's zero or empty string.
    switch (item.TagId) {
      case 256: ImageWidth = item.IntValue; break;
      case 257: ImageLength = item.IntValue; break;
      case 270: ImageDescription = item.StringValue; break;
      case 271: Make = item.StringValue; break;
      case 272: Model = item.StringValue; break;
      case 274: Orientation = item.IntValue; break;
      case 282: XResolution = item.RationalValue; break;
      case 283: YResolution = item.RationalValue; break;
      case 296: ResolutionUnit = item.IntValue; break;
      case 305: Software = item.StringValue; break;
      case 306: DateTime = item.StringValue; break;
      case 33432: Copyright = item.StringValue; break;
      default: UnknownTags += std::to_string(item.TagId) + " "; break;
    }
  }
}
