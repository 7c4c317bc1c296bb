/*
 * Finds an APE tag footer at the end of a stream, walks the items in front of it and copies the
 * common ones into plain text fields. ReadFromStream drives the work: it clears the object, checks
 * the footer, adds frames, converts old text and fills the fields last. It returns 0 for a tag
 * that was read and another code otherwise, and puts the stream back where it found it.
 */
#include "fileinfo/audio/QelAudioInfoAPE.h"

#include "core/QelBasic.h"
#include "fileinfo/audio/QelAudioTextUtil.h"

namespace {
constexpr size_t kMaxKey = 1024;
}

// Digits decide the unit, so it changes before a full 1024 is reached: 1000 has four digits, takes
// tier 1 and comes out as 1000 / 1024, about 0.977 KB.
std::string APESizeText(uint64_t n) {
  const size_t d = std::to_string(n).size();
  if (d <= 3) return FormatFixedSep(static_cast<double>(n), 0) + " Byte";
  static const char* const units[] = {" KB", " MB", " GB", " TB"};
  int tier = d <= 6 ? 1 : d <= 9 ? 2 : d <= 12 ? 3 : 4;
  double v = static_cast<double>(n);
  for (int i = 0; i < tier; ++i) v /= 1024.0;
  return FormatFixedSep(v, 3) + units[tier - 1];
}

std::string TAPEv2Frame::GetAsText() const {
  if (Kind == 2) return "BINARY " + APESizeText(ValueSize);
  if (Value.empty()) return {};
  std::string text = IsValidUTF8(Value) ? Value : AnsiToUTF8(Value);
  return TrimRightBelow33(text);
}

// Converts without a UTF-8 test, so bytes that happen to form valid UTF-8 are still read as ANSI.
// ReadFromStream needs this for version 1000 tags.
std::string TAPEv2Frame::GetAsAnsiText() const {
  if (Kind == 2) return "BINARY " + APESizeText(ValueSize);
  return TrimRightBelow33(AnsiToUTF8(Value));
}

void TAPEv2Frame::SetAsText(const std::string& text) {
  Value = text;
  ValueSize = text.size();
  Kind = 1;
}

void TAPEv2Tag::Clear() {
  Frames.clear();
  FileSize = 0;
  Genre.clear(), Title.clear(), Track.clear(), DiscNumber.clear(), Year.clear(), Album.clear(), Artist.clear(),
      Comment.clear();
  Duration = 0;
  FileName.clear();
  Exists = false;
  TagVersion = TagFlags = TagSize = 0;
}

// The frame lives behind a unique_ptr, so the returned reference survives growth of Frames. Equal
// keys are not merged.
TAPEv2Frame& TAPEv2Tag::AddFrame(const std::string& key) {
  auto f = std::make_unique<TAPEv2Frame>(this);
  f->Key = key;
  f->Index = static_cast<int32_t>(Frames.size());
  Frames.push_back(std::move(f));
  return *Frames.back();
}

int32_t TAPEv2Tag::ReadFromStream(TBinaryReader& stream) {
  int32_t result = 65535;
  bool malformed = false;
  Clear();
  const int64_t saved = stream.Position();
  FileSize = stream.Size();
  try {
    if (FileSize < 32) {
      stream.Seek(saved);
      return 1;
    }
    stream.SeekFromEnd(128);
    uint8_t t[3];
    stream.ReadZeroed(t, 3);
    // An ID3v1 tag fills the last 128 bytes, which puts the 32-byte footer 128 + 32 = 160 bytes
    // from the end.
    stream.SeekFromEnd(BytesAre(t, "TAG") && FileSize >= 128 ? 160 : 32);
    const int64_t footerStart = stream.Position();
    uint8_t pre[8];
    stream.ReadZeroed(pre, 8);
    if (!BytesAre(pre, "APETAGEX")) {
      stream.Seek(saved);
      return 1;
    }
    uint8_t f[24];
    if (stream.ReadZeroed(f, 24) < 24) {
      stream.Seek(saved);
      return 9;
    }
    TagVersion = GetU32LE(f);
    TagSize = GetU32LE(f + 4);
    const uint32_t itemCount = GetU32LE(f + 8);
    TagFlags = GetU32LE(f + 12);
    if (TagVersion != 1000 && TagVersion != 2000) {
      stream.Seek(saved);
      return 8;
    }
    // The size counts items and footer, and the reader stands just past the footer. With a TagSize
    // of 132 this lands 100 bytes before footerStart, on the first item.
    stream.Skip(-static_cast<int64_t>(TagSize));
    // Items lie between their start and the footer; the walk ends there
    // whatever the item count claims.
    for (uint32_t item = 0; item < itemCount && stream.Position() < footerStart; ++item) {
      const uint32_t valueSize = stream.ReadU32LE();
      const uint32_t flags = stream.ReadU32LE();
      if (flags & ~7u) malformed = true;
      if (valueSize > TagSize) {
        stream.Seek(saved);
        return 7;
      }
      std::string keyBytes;
      while (stream.Position() < footerStart && keyBytes.size() < kMaxKey) {
        const uint8_t c = stream.ReadU8();
        if (c == 0) break;
        keyBytes.push_back(static_cast<char>(c));
      }
      if (static_cast<int64_t>(valueSize) > footerStart - stream.Position()) {
        stream.Seek(saved);
        return 7;  // the value would run into the footer: not a sound tag
      }
      std::string key = IsValidUTF8(keyBytes) && !keyBytes.empty() ? keyBytes : AnsiToUTF8(keyBytes);
      // Bits 1 and 2 hold the type: flags of 2 give type 1, a binary frame. Types 2 and 3 get no
      // frame, but their bytes must still be skipped to reach the next item.
      const uint32_t type = (flags >> 1) & 3;
      if (type == 0 || type == 1) {
        TAPEv2Frame& fr = AddFrame(key);
        fr.Kind = type == 0 ? 1 : 2;
        fr.ValueSize = valueSize;
        if (type == 0 && valueSize <= kMaxTextValue)
          fr.Value = stream.ReadBytes(valueSize);
        else
          stream.Skip(valueSize);
      } else {
        if (type == 3) malformed = true;
        stream.Skip(valueSize);
      }
      // A footer without items leaves this false although the result is 0.
      Exists = true;
    }
    stream.Seek(saved);
    // Must come before FillTextFields, which copies the converted text.
    if (TagVersion == 1000)
      for (auto& fr : Frames)
        if (fr->Kind == 1) fr->SetAsText(fr->GetAsAnsiText());
    result = 0;
    FillTextFields();
    return result;
  } catch (const std::exception&) {
    stream.Seek(saved);
    return malformed ? 7 : 65535;
  }
}

void TAPEv2Tag::FillTextFields() {
  struct Target {
    const char* key;
    std::string* field;
  };
  const Target targets[] = {{"ARTIST", &Artist}, {"TITLE", &Title}, {"ALBUM", &Album},   {"TRACK", &Track},
                            {"GENRE", &Genre},   {"YEAR", &Year},   {"COMMENT", &Comment}, {"DISCNUMBER", &DiscNumber}};
  // Later frames overwrite earlier ones, so the last of several equal keys wins.
  for (const auto& fr : Frames) {
    const std::string up = ASCIIUpper(fr->Key);
    for (const Target& t : targets)
      if (up == t.key) *t.field = fr->GetAsText();
  }
}
