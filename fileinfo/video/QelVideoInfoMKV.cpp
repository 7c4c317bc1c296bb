// Matroska and WebM (EBML). Reads the top level of the Segment, the
// SeekHead for what that walk missed, the first TrackEntry and Info.
#include <cmath>
#include <cstring>

#include "fileinfo/video/QelVideoInfo.h"

namespace {

constexpr uint32_t kSegment = 0x18538067;
constexpr uint32_t kSeekHead = 0x114D9B74;
constexpr uint32_t kInfo = 0x1549A966;
constexpr uint32_t kTracks = 0x1654AE6B;
constexpr uint32_t kCluster = 0x1F43B675;
constexpr uint32_t kTimecodeScale = 0x2AD7B1;
constexpr uint32_t kDuration = 0x4489;

int LeadingZeros(uint8_t b) {
  int n = 0;
  for (uint8_t m = 0x80; m && !(b & m); m >>= 1) ++n;
  return n;
}

// Values of 1 to 8 bytes; anything longer is passed over unread.
struct TValue {
  uint8_t Bytes[8] = {};
  uint64_t Size = 0;
};

class TEbmlReader {
 public:
  explicit TEbmlReader(TBinaryReader& r) : R(r) {}

  // The ID with its marker bit; 0 (matches nothing) for a first byte 0x00.
  uint32_t ReadElementID() {
    uint8_t b[8] = {};
    R.ReadZeroed(b, 1);
    const int n = LeadingZeros(b[0]);
    if (n >= 4) {  // longer than any ID used here
      R.Skip(n);
      return 0;
    }
    R.ReadZeroed(b + 1, n);
    uint32_t id = 0;
    for (int i = 0; i <= n; ++i) id = (id << 8) | b[i];
    return id;
  }

  uint64_t ReadElementSize() {
    uint8_t b[8];
    const int64_t at = R.Position();
    R.ReadZeroed(b, 8);
    const int len = LeadingZeros(b[0]) + 1;
    if (len == 9) {
      R.Seek(at + 8);
      return 0;
    }
    uint64_t v = b[0] & (0xFF >> len);
    for (int i = 1; i < len; ++i) v = (v << 8) | b[i];
    R.Seek(at + len);
    return v;
  }

  // The element's data when it is a value of up to 8 bytes; the position is
  // left after the element either way.
  TValue ReadValue(uint64_t size) {
    TValue v;
    v.Size = size;
    if (size <= 8)
      R.ReadZeroed(v.Bytes, size);
    else
      SkipBy(size);
    return v;
  }

  // Moves by an element size from the file; huge sizes end at the file end.
  void SkipBy(uint64_t size) {
    const uint64_t room = static_cast<uint64_t>(R.Remaining());
    R.Seek(size >= room ? R.Size() : R.Position() + static_cast<int64_t>(size));
  }

  // The end of data of this size starting here, clamped to the file.
  int64_t EndOf(uint64_t size) const {
    const uint64_t room = static_cast<uint64_t>(R.Remaining());
    return size >= room ? R.Size() : R.Position() + static_cast<int64_t>(size);
  }

  // An element with a k-byte ID expected here. Not found: the position is
  // this attempt's start + k. Found: the size is read, next is its end.
  bool ReadExpected(uint32_t id, int k, uint64_t& size, int64_t& next) {
    uint8_t b[4] = {};
    R.ReadZeroed(b, k);
    uint32_t got = 0;
    for (int i = 0; i < k; ++i) got = (got << 8) | b[i];
    if (got != id) return false;
    size = ReadElementSize();
    next = EndOf(size);
    return true;
  }

  TBinaryReader& R;
};

uint64_t DecodeUInt(const TValue& v) {
  if (v.Size < 1 || v.Size > 8) return 0;
  uint64_t x = 0;
  for (uint64_t i = 0; i < v.Size; ++i) x = (x << 8) | v.Bytes[i];
  return x;
}

double DecodeFloat(const TValue& v) {
  if (v.Size == 4) {
    const uint32_t bits = GetU32BE(v.Bytes);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  if (v.Size == 8) {
    const uint64_t bits = GetU64BE(v.Bytes);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
  return 0;
}

}  // namespace

bool TVideoInfo::ReadMKVInfo(const std::string& fileName) {
  auto r = TBinaryReader::OpenFileOrThrow(fileName);
  return ReadMKVStream(*r);
}

bool TVideoInfo::ReadMKVStream(TBinaryReader& r) {
  TEbmlReader e(r);
  if (r.Size() < 10) return false;
  uint8_t b[4];
  r.Seek(0);
  r.ReadZeroed(b, 4);
  if (GetU32BE(b) != 0x1A45DFA3) return false;
  const int64_t headerEnd = e.EndOf(e.ReadElementSize());
  if (r.Size() - headerEnd < 16) return false;
  r.Seek(headerEnd);
  r.ReadZeroed(b, 4);
  if (GetU32BE(b) != kSegment) return false;
  const uint64_t segmentSize = e.ReadElementSize();
  const int64_t segStart = r.Position();
  const int64_t segEnd = e.EndOf(segmentSize);

  const int64_t kUnset = -1;
  int64_t seekHeadStart = kUnset, seekHeadEnd = kUnset, infoStart = kUnset, infoEnd = kUnset,
          tracksStart = kUnset;
  uint64_t blocks = 0;

  // Top level. Every element moves the walk past its ID and size at least.
  r.Seek(segStart);
  for (;;) {
    const uint32_t id = e.ReadElementID();
    const uint64_t size = e.ReadElementSize();
    const int64_t dataStart = r.Position();
    const int64_t end = e.EndOf(size);
    if (id == kSeekHead) {
      seekHeadStart = dataStart, seekHeadEnd = end;
    } else if (id == kInfo) {
      infoStart = dataStart, infoEnd = end;
    } else if (id == kTracks) {
      tracksStart = dataStart;
    } else if (id == kCluster && ReadFramesPerSecondMKV) {
      while (r.Position() < end) {
        const uint32_t child = e.ReadElementID();
        const uint64_t childSize = e.ReadElementSize();
        if (child == 0xA3 || child == 0xA0) ++blocks;
        e.SkipBy(childSize);
      }
    }
    if (!ReadFramesPerSecondMKV && seekHeadStart != kUnset && infoStart != kUnset && tracksStart != kUnset) break;
    r.Seek(end);
    if (r.Size() <= r.Position() + 8 || r.Position() >= segEnd) break;
  }

  // Positions from the SeekHead for what the walk did not meet.
  auto located = [&](uint64_t seekPosition, int64_t& start, int64_t* endOut) {
    const uint64_t room = static_cast<uint64_t>(r.Size() - segStart);
    r.Seek(seekPosition >= room ? r.Size() : segStart + static_cast<int64_t>(seekPosition));
    r.Skip(4);  // the element's ID, not compared
    const uint64_t size = e.ReadElementSize();
    start = r.Position();
    if (endOut) *endOut = e.EndOf(size);
  };
  if (seekHeadStart != kUnset && (infoStart == kUnset || tracksStart == kUnset)) {
    int64_t pos = seekHeadStart;
    while (pos < seekHeadEnd) {
      r.Seek(pos);
      uint64_t size;
      int64_t next;
      if (!e.ReadExpected(0x4DBB, 2, size, next)) {
        pos += 2;
        continue;
      }
      uint64_t idSize, posSize;
      int64_t after;
      if (e.ReadExpected(0x53AB, 2, idSize, after)) {
        const uint64_t target = DecodeUInt(e.ReadValue(idSize));
        if (e.ReadExpected(0x53AC, 2, posSize, after)) {
          const uint64_t where = DecodeUInt(e.ReadValue(posSize));
          if (target == kInfo && infoStart == kUnset)
            located(where, infoStart, &infoEnd);
          else if (target == kTracks && tracksStart == kUnset)
            located(where, tracksStart, nullptr);
        }
      }
      pos = std::max(next, pos + 2);
    }
  }

  // First track entry: its Video element's pixel size.
  if (tracksStart != kUnset) {
    r.Seek(tracksStart);
    // Writers put a CRC-32 (BF) or Void (EC) element first in every master
    // element; one of those in front of the entry does not hide it.
    for (int k = 0; k < 2; ++k) {
      const int64_t at = r.Position();
      const uint8_t first = r.AtEnd() ? 0 : r.ReadU8();
      if (first != 0xBF && first != 0xEC) {
        r.Seek(at);
        break;
      }
      e.SkipBy(e.ReadElementSize());
    }
    uint64_t entrySize;
    int64_t entryEnd;
    if (e.ReadExpected(0xAE, 1, entrySize, entryEnd)) {
      while (r.Position() < entryEnd && !(Width > 0 && Height > 0)) {
        const uint32_t id = e.ReadElementID();
        const uint64_t size = e.ReadElementSize();
        const int64_t end = e.EndOf(size);
        if (id == 0xE0) {
          while (r.Position() < end && !(Width > 0 && Height > 0)) {
            const uint32_t child = e.ReadElementID();
            const TValue v = e.ReadValue(e.ReadElementSize());
            if (child == 0xB0) Width = static_cast<int32_t>(DecodeUInt(v));
            if (child == 0xBA) Height = static_cast<int32_t>(DecodeUInt(v));
          }
        }
        r.Seek(end);
      }
    }
  }

  double duration = 0;
  int32_t scale = 1000000;
  if (infoStart != kUnset) {
    r.Seek(infoStart);
    while (r.Position() < infoEnd) {
      const uint32_t id = e.ReadElementID();
      const TValue v = e.ReadValue(e.ReadElementSize());
      if (id == kDuration) duration = DecodeFloat(v);
      if (id == kTimecodeScale) scale = static_cast<int32_t>(DecodeUInt(v));
    }
  }

  if (duration > 0 && std::isfinite(duration)) {
    if (scale < 1) scale = 1000000;
    const double seconds = duration * scale / 1e9;
    if (std::isfinite(seconds)) {
      DurationExact = seconds;
      Duration = RoundHalfEven32(seconds);
      if (blocks > 0 && Duration > 0) FramesPerSecond = blocks / DurationExact;
    }
  }
  Format = vifMKV;
  return true;
}
