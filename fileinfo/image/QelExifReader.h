#pragma once
// IFD0 of the Exif block in a JPEG APP1 segment.
#include <cstdint>
#include <string>
#include <vector>

#include "core/QelBasic.h"
#include "fileinfo/QelBinaryReader.h"

struct TExifItem {
  int64_t EntryOffset = 0;
  uint16_t TagId = 0;
  uint16_t DataType = 0;
  uint32_t Count = 0;
  uint32_t ValueOffset = 0;
  // Count x type size; 64-bit so that a hostile count cannot wrap.
  uint64_t DataSize = 0;
  std::string StringValue;
  int32_t IntValue = 0;
  double RationalValue = 0;
};

class TExifReader {
 public:
  TExifReader() { Clear(); }
  virtual ~TExifReader() { Items.clear(); }

  void Clear();
  // Reads the segment whose FF E1 marker is at `offset`; true when IFD0 was read.
  bool ReadFromStream(TBinaryReader& s, int64_t offset);
  size_t AddItem(int64_t entryOffset, uint16_t tag, uint16_t type, uint32_t count, uint32_t value);
  void ReadValues(TBinaryReader& s, int64_t base);

  std::string ResolutionUnitAsString() const { return ResolutionUnit == 3 ? "dpc" : "dpi"; }
  TResolutionUnit ResolutionUnitAsTResolutionUnit() const {
    return ResolutionUnit == 3 ? resolutionUnitCentimeter : resolutionUnitInch;
  }

  std::vector<TExifItem> Items;
  bool BigEndian = false;
  std::string ImageDescription;
  int32_t ImageWidth = 0;
  int32_t ImageLength = 0;
  int32_t Orientation = 0;
  std::string Make;
  std::string Model;
  double XResolution = 0;
  double YResolution = 0;
  int32_t ResolutionUnit = 0;
  std::string DateTime;
  std::string Software;
  std::string Copyright;
  std::string UnknownTags;
};
