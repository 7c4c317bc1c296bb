#pragma once
// APEv2 (and APEv1) tags, read from their footer at the end of a file. The
// base of the WavPack and Monkey's Audio readers.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fileinfo/QelBinaryReader.h"

class TAPEv2Tag;

class TAPEv2Frame {
 public:
  explicit TAPEv2Frame(TAPEv2Tag* owner) : Owner(owner) {}
  std::string GetAsText() const;
  std::string GetAsAnsiText() const;
  void SetAsText(const std::string& text);

  std::string Key;
  int32_t Kind = 0;  // 0 none, 1 text, 2 binary
  // The value bytes. Binary values (cover art) are never loaded: only
  // their size is kept, which is all their text form needs.
  std::string Value;
  uint64_t ValueSize = 0;
  int32_t Index = 0;
  TAPEv2Tag* Owner = nullptr;
};

class TAPEv2Tag {
 public:
  // Text values above this size are not held (their text would be useless
  // in a list cell); the item stays in Frames with an empty value.
  static constexpr uint64_t kMaxTextValue = 1 << 20;

  TAPEv2Tag() { Clear(); }
  virtual ~TAPEv2Tag() = default;
  void Clear();
  void ClearFrames() { Frames.clear(); }
  TAPEv2Frame& AddFrame(const std::string& key);
  int32_t Count() const { return static_cast<int32_t>(Frames.size()); }
  int32_t ReadFromStream(TBinaryReader& stream);

  int64_t FileSize = 0;
  std::string Genre, Title, Track, DiscNumber, Year, Album, Artist, Comment;
  double Duration = 0;
  std::string FileName;
  bool Exists = false;
  uint32_t TagVersion = 0, TagFlags = 0, TagSize = 0;
  std::vector<std::unique_ptr<TAPEv2Frame>> Frames;

 private:
  void FillTextFields();
};

// "1.500 KB" and the like: tier by decimal digits, divisor a power of 1024.
std::string APESizeText(uint64_t bytes);
