/*
 * Extracts version, page count and descriptive fields from a PDF by starting at the "startxref"
 * number near the end of the file. ReadMetaInfo drives the work: ReadXref walks the
 * cross-reference sections and fills FObjects and FCompressed, and only then can ReadObject turn
 * an object number into text. PdfLexer parses that text into PdfValue trees, from which the Info,
 * catalog and XMP readers pick their fields. FReader is shared by the reading methods and exists
 * only while ReadFromReader runs. When the catalog yields no page count, CountPages scans the raw
 * bytes instead.
 */
#include "fileinfo/documents/QelDocumentInfoPDF.h"

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "core/QelBasicDates.h"
#include "core/QelTextCodecs.h"
#include "fileinfo/documents/QelDocDOM.h"

namespace {

// ---- A small PDF token reader: enough for dictionaries of metadata ----

struct PdfValue {
  // None stands for "nothing usable": end of text or a stray delimiter. Callers test kind before
  // they use text or num, because a default num of 0 looks like a real number.
  enum Kind { None, Name, Number, Ref, String, Array, Dict, Keyword } kind = None;
  std::string text;  // name (without "/"), decoded string, keyword
  int64_t num = 0;   // number, or the object number of a reference
  std::vector<PdfValue> items;
  // A dictionary as two parallel lists (a pair would need the complete type).
  std::vector<std::string> keys;
  // values[i] belongs to keys[i], so both lists must grow together.
  std::vector<PdfValue> values;

  // The first of duplicate keys wins. A value that is no dictionary has no keys and gives null, so
  // callers may ask without checking kind. The pointer goes into this object and dies with it.
  const PdfValue* Get(std::string_view key) const {
    for (size_t i = 0; i < keys.size(); ++i)
      if (keys[i] == key) return &values[i];
    return nullptr;
  }
};

bool IsPdfSpace(char c) { return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }
// strchr also matches the terminating zero of its list, so a NUL byte would count as a delimiter
// without the second test.
bool IsPdfDelim(char c) { return std::strchr("()<>[]{}/%", c) != nullptr && c != 0; }

// Chooses the encoding by byte order mark: UTF-16 in either order, then UTF-8, else single bytes.
// The result is UTF-8 without the mark.
std::string DecodeStringBytes(const std::string& bytes) {
  auto b = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  std::string out;
  if (bytes.size() >= 2 && ((b(0) == 0xFE && b(1) == 0xFF) || (b(0) == 0xFF && b(1) == 0xFE))) {
    bool be = b(0) == 0xFE;
    // The bound i + 1 drops an odd last byte instead of reading past the end.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
      uint32_t u = be ? (b(i) << 8 | b(i + 1)) : (b(i + 1) << 8 | b(i));
      if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
        uint32_t lo = be ? (b(i + 2) << 8 | b(i + 3)) : (b(i + 3) << 8 | b(i + 2));
        if (lo >= 0xDC00 && lo < 0xE000) {
          // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The
          // extra step of 2 below, added to the loop's own, moves past all four bytes.
          qeltext::AppendUTF8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
          i += 2;
          continue;
        }
      }
      // A surrogate without its partner has no valid UTF-8 form and becomes the replacement
      // character U+FFFD.
      qeltext::AppendUTF8(out, (u >= 0xD800 && u < 0xE000) ? 0xFFFD : u);
    }
    return out;
  }
  if (bytes.size() >= 3 && b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF) return bytes.substr(3);
  // Other strings are single bytes; read them as Latin-1, which the
  // document encoding matches for letters.
  for (size_t i = 0; i < bytes.size(); ++i) qeltext::AppendUTF8(out, b(i));
  return out;
}

// Recursive reader over a text it does not own: the view must outlive the lexer. The returned
// values hold copies and may outlive both. P only moves forward, except when a number turns out
// not to start a reference.
class PdfLexer {
 public:
  explicit PdfLexer(std::string_view s, size_t pos = 0) : S(s), P(pos) {}
  // Limits the recursion of Value, so deeply nested brackets cannot exhaust the stack. At the
  // limit only the opening bracket is consumed and an empty container is returned; the enclosing
  // levels then read its contents.
  static constexpr int kMaxDepth = 32;

  void SkipSpace() {
    while (P < S.size()) {
      if (IsPdfSpace(S[P])) {
        ++P;
      } else if (S[P] == '%') {
        while (P < S.size() && S[P] != '\n' && S[P] != '\r') ++P;
      } else {
        break;
      }
    }
  }
  size_t Pos() const { return P; }
  // Trailing white space still counts as text, so a caller can see false here and then get a None
  // value.
  bool AtEnd() const { return P >= S.size(); }

  // Reads one value; always advances unless at the end.
  PdfValue Value(int depth = 0) {
    PdfValue v;
    SkipSpace();
    if (P >= S.size()) return v;
    char c = S[P];
    if (c == '/') {
      ++P;
      size_t st = P;
      while (P < S.size() && !IsPdfSpace(S[P]) && !IsPdfDelim(S[P])) ++P;
      v.kind = PdfValue::Name;
      v.text = std::string(S.substr(st, P - st));
    } else if (c == '(') {
      v.kind = PdfValue::String;
      v.text = DecodeStringBytes(Literal());
    } else if (c == '<' && P + 1 < S.size() && S[P + 1] == '<') {
      P += 2;
      v.kind = PdfValue::Dict;
      if (depth >= kMaxDepth) return v;
      for (;;) {
        SkipSpace();
        if (P >= S.size()) break;
        // A single ">" closes the dictionary too. This matters for a key without a value: in "/A
        // >>" the value read takes the first ">" as a stray delimiter and gives None, and the
        // second one ends the dictionary here.
        if (S[P] == '>') {
          P += (P + 1 < S.size() && S[P + 1] == '>') ? 2 : 1;
          break;
        }
        PdfValue key = Value(depth + 1);
        // Anything but a name in key position is dropped and reading resumes at the next token.
        // The loop still ends, since Value has moved forward.
        if (key.kind != PdfValue::Name) continue;
        PdfValue val = Value(depth + 1);
        v.keys.push_back(key.text);
        v.values.push_back(std::move(val));
      }
    } else if (c == '<') {
      ++P;
      std::string hex;
      while (P < S.size() && S[P] != '>') {
        // Everything that is no hex digit is skipped, including line breaks, so the std::stoi
        // below gets digits only and cannot throw.
        if (std::isxdigit(static_cast<unsigned char>(S[P]))) hex += S[P];
        ++P;
      }
      if (P < S.size()) ++P;
      // A missing last digit counts as 0: "<414>" becomes the bytes 41 40, which is "A@".
      if (hex.size() % 2) hex += '0';
      std::string bytes;
      for (size_t i = 0; i < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
      v.kind = PdfValue::String;
      v.text = DecodeStringBytes(bytes);
    } else if (c == '[') {
      ++P;
      v.kind = PdfValue::Array;
      if (depth >= kMaxDepth) return v;
      for (;;) {
        SkipSpace();
        if (P >= S.size()) break;
        if (S[P] == ']') {
          ++P;
          break;
        }
        size_t before = P;
        v.items.push_back(Value(depth + 1));
        if (P == before) ++P;
      }
    } else if (c == '+' || c == '-' || c == '.' || std::isdigit(static_cast<unsigned char>(c))) {
      size_t st = P;
      ++P;
      while (P < S.size() && (std::isdigit(static_cast<unsigned char>(S[P])) || S[P] == '.')) ++P;
      std::string t(S.substr(st, P - st));
      v.kind = PdfValue::Number;
      // Only the whole part is kept: "-1.5" gives -1 and ".5" gives 0.
      v.num = ParseNumber(t);
      // "n g R" is a reference.
      if (t.find_first_not_of("0123456789") == std::string::npos) {
        // Looks ahead for a generation number and "R". "12 0 R" becomes a Ref with num 12 and the
        // generation is discarded. In "[0 5 10]" the look-ahead fails, and P must return to save
        // or the 5 would be lost.
        size_t save = P;
        SkipSpace();
        size_t g = P;
        while (P < S.size() && std::isdigit(static_cast<unsigned char>(S[P]))) ++P;
        if (P > g) {
          SkipSpace();
          // The "R" has to stand alone; a longer word such as "RG" after two numbers leaves them
          // as plain numbers.
          if (P < S.size() && S[P] == 'R' && (P + 1 >= S.size() || IsPdfSpace(S[P + 1]) || IsPdfDelim(S[P + 1]))) {
            ++P;
            v.kind = PdfValue::Ref;
            return v;
          }
        }
        P = save;
      }
    } else if (IsPdfDelim(c)) {
      ++P;  // a stray ")", ">", "]", "{" or "}"
    } else {
      size_t st = P;
      while (P < S.size() && !IsPdfSpace(S[P]) && !IsPdfDelim(S[P])) ++P;
      v.kind = PdfValue::Keyword;
      v.text = std::string(S.substr(st, P - st));
    }
    return v;
  }

 private:
  static int64_t ParseNumber(const std::string& t) {
    int64_t n = 0;
    bool neg = false;
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
    for (; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i) {
      // Tested before the multiplication, so n * 10 + 9 still fits and signed overflow cannot
      // happen.
      if (n > (INT64_MAX - 9) / 10) return 0;  // too large to mean anything here
      n = n * 10 + (t[i] - '0');
    }
    return neg ? -n : n;
  }

  // A literal string with balanced parentheses and escapes, as raw bytes.
  std::string Literal() {
    // On entry P is at the opening parenthesis; on return it is behind the matching one, or at the
    // end of the text if the string is never closed. Inner pairs stay in the output, and nest
    // tells them from the closing one.
    std::string out;
    int nest = 0;
    ++P;  // "("
    while (P < S.size()) {
      char c = S[P++];
      if (c == '\\') {
        if (P >= S.size()) break;
        char e = S[P++];
        switch (e) {
          case 'n': out += '\n'; break;
          case 'r': out += '\r'; break;
          case 't': out += '\t'; break;
          case 'b': out += '\b'; break;
          case 'f': out += '\f'; break;
          // A backslash before a line end continues the string on the next line and adds nothing;
          // CR LF counts as one line end.
          case '\r':
            if (P < S.size() && S[P] == '\n') ++P;
            break;
          case '\n': break;
          default:
            if (e >= '0' && e <= '7') {
              int val = e - '0';
              // An octal escape has at most three digits: "\053" gives 5 * 8 + 3 = 43, a "+",
              // while "\0053" gives the byte 5 followed by the character "3". Values above 255
              // lose their high bits.
              for (int k = 0; k < 2 && P < S.size() && S[P] >= '0' && S[P] <= '7'; ++k) val = val * 8 + (S[P++] - '0');
              out += static_cast<char>(val & 0xFF);
            } else {
              out += e;  // "\(", "\)", "\\" and unknown escapes
            }
        }
      } else if (c == '(') {
        ++nest;
        out += c;
      } else if (c == ')') {
        if (nest == 0) break;
        --nest;
        out += c;
      } else {
        out += c;
      }
    }
    return out;
  }

  std::string_view S;
  size_t P;
};

// The dictionary that follows "obj" (or starts the text).
PdfValue ParseDictIn(std::string_view text) {
  size_t p = text.find("<<");
  // The None value has no keys, so later lookups find nothing and callers need no separate error
  // path.
  if (p == std::string_view::npos) return PdfValue();
  PdfLexer lx(text, p);
  return lx.Value();
}

// For a reference the result is the object number, so "/Root 5 0 R" gives 5. 0 means absent or of
// another kind.
int64_t NumOf(const PdfValue& d, std::string_view key) {
  const PdfValue* v = d.Get(key);
  return v && (v->kind == PdfValue::Number || v->kind == PdfValue::Ref) ? v->num : 0;
}

// Out-of-range values become 0, the "absent" value, and not the nearest limit, which could name a
// wrong object.
int32_t Clamp32(int64_t v) { return v < 0 || v > INT32_MAX ? 0 : static_cast<int32_t>(v); }

TXRefTrailer TrailerOf(const PdfValue& d) {
  TXRefTrailer t;
  t.Prev = NumOf(d, "Prev");
  t.Info = Clamp32(NumOf(d, "Info"));
  t.Root = Clamp32(NumOf(d, "Root"));
  const PdfValue* len = d.Get("Length");
  // NumOf is not used here because "/Length 12 0 R" would then read as 12 bytes. An indirect
  // length becomes 0, which DecompressStream rejects.
  t.Length = len && len->kind == PdfValue::Number ? len->num : 0;
  if (const PdfValue* dp = d.Get("DecodeParms")) {
    const PdfValue* parms = dp;
    // With several filters the parameters form an array; only the first element is looked at.
    if (dp->kind == PdfValue::Array && !dp->items.empty()) parms = &dp->items[0];
    t.Predictor = Clamp32(NumOf(*parms, "Predictor"));
  }
  for (const char* key : {"W", "Index"}) {
    const PdfValue* a = d.Get(key);
    if (!a) continue;
    auto& dst = key[0] == 'W' ? t.W : t.Index;
    for (const auto& it : a->items)
      if (it.kind == PdfValue::Number) dst.push_back(it.num);
  }
  return t;
}

// Streams are read stored or deflated: no Filter, or FlateDecode alone.
bool FilterIsKnown(const PdfValue& dict, bool& deflated) {
  const PdfValue* f = dict.Get("Filter");
  // Set even when the result is false, so callers must check the result before they rely on it.
  deflated = f != nullptr;
  if (!f) return true;
  if (f->kind == PdfValue::Array && f->items.size() == 1) f = &f->items[0];
  return f->kind == PdfValue::Name && f->text == "FlateDecode";
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

// ---------------------------------------------------------------------------

TDocumentInfoPDF::TDocumentInfoPDF(const std::string& fileName, bool readOutMetaInfo)
    : ReadOutMetaInfo(readOutMetaInfo) {
  Clear();
  if (!fileName.empty()) ReadFromFile(fileName);
}

void TDocumentInfoPDF::Clear() {
  FObjects.clear();
  FCompressed.clear();
  PageCount = 0;
  MetaApplication.clear();
  MetaAuthor.clear();
  MetaCreated.clear();
  MetaCreatedWith.clear();
  MetaKeywords.clear();
  MetaModified.clear();
  MetaTitle.clear();
  MetaSubject.clear();
  PDFVersion.clear();
  // 0 means "not known yet": SetInfoAndRoot fills only zero fields, and ReadMetaInfo skips the
  // steps whose object number is 0.
  FInfoObj = FRootObj = FMetadataObj = 0;
}

TDateTime TDocumentInfoPDF::MetaCreatedAsDateTime() const { return ParseDateTimeYMD(MetaCreated); }
TDateTime TDocumentInfoPDF::MetaModifiedAsDateTime() const { return ParseDateTimeYMD(MetaModified); }

bool TDocumentInfoPDF::ReadFromFile(const std::string& fileName) {
  if (!IsRegularFile(fileName)) return false;
  return ReadFromReader(TBinaryReader::OpenFileOrThrow(fileName));
}

bool TDocumentInfoPDF::ReadFromReader(std::unique_ptr<TBinaryReader> reader) {
  FReader = std::move(reader);
  // Drops the reader on every way out, exceptions included, so the file does not stay open after a
  // failed read.
  struct Closer {
    std::unique_ptr<TBinaryReader>& r;
    ~Closer() { r.reset(); }
  } closer{FReader};
  FCountFromTree = false;
  FReadLeft = kMaxReadTotal;
  // The byte scan reads the most; the page tree's count makes it needless.
  try {
    ReadMetaInfo();
  } catch (const EFileInfoError&) {
    // A read error, such as a stream length beyond the end of the file, still leaves a page count
    // behind before the caller sees the exception.
    if (!FCountFromTree) CountPages();
    throw;
  }
  if (!FCountFromTree) CountPages();
  return true;
}

// The cross-reference data and the catalog (for the page tree's count); the
// version, the Info dictionary and the XMP packet when ReadOutMetaInfo.
void TDocumentInfoPDF::ReadMetaInfo() {
  if (FReader->Size() < 35) return;
  if (ReadOutMetaInfo) ReadHeader();
  // "startxref" and "%%EOF" take 14 of the 34 bytes, which leaves 20 for the number and line
  // breaks. If more bytes follow the marker, the keyword falls outside the window, no section is
  // followed and the pages are counted by scanning.
  FReader->SeekFromEnd(34);
  std::string tail = FReader->ReadBytesUpTo(34);
  size_t sx = tail.find("startxref");
  if (sx == std::string::npos) return;
  size_t eof = tail.find("%%EOF", sx + 9);
  if (eof == std::string::npos) return;
  std::string num = TrimText(std::string_view(tail).substr(sx + 9, eof - sx - 9));
  // 18 digits always fit in 64 bits, so std::stoll cannot throw.
  if (num.empty() || num.size() > 18 || num.find_first_not_of("0123456789") != std::string::npos) return;
  // The order matters: the sections supply the object offsets and the Info and Root numbers,
  // ReadRoot supplies FMetadataObj, and ReadXMP comes last because it only fills what ReadInfo
  // left empty.
  ReadXref(std::stoll(num));
  if (ReadOutMetaInfo && FInfoObj) ReadInfo(FInfoObj);
  if (FRootObj) ReadRoot(FRootObj);
  if (ReadOutMetaInfo && FMetadataObj) ReadXMP(FMetadataObj);
}

// Streams the file in pieces; each piece keeps the last bytes of the one
// before, so a "/Page" and the "/Type" in front of it are seen across pieces.
// Pages beyond the scanned bytes are not counted: a file that large without
// a page tree to read is no document worth reading to its end.
void TDocumentInfoPDF::CountPages() {
  constexpr size_t kPiece = 1 << 20;
  // Must cover a match still undecided at the end of a piece: 8 bytes of look-back plus the 5 of
  // "/Page" make 13.
  constexpr size_t kKeep = 16;
  FReader->Seek(0);
  std::string buf;
  int64_t bufStart = 0;         // file offset of buf[0]
  // The kept tail can contain a "/Page" that was already judged. Searching from this file offset
  // keeps it from being counted twice.
  int64_t nextUncounted = 0;    // matches before this offset were decided
  int64_t count = 0;
  int64_t scanned = 0;
  for (;;) {
    std::string piece = FReader->ReadBytesUpTo(kPiece);
    scanned += static_cast<int64_t>(piece.size());
    bool last = piece.size() < kPiece || scanned >= kMaxPageScanBytes;
    buf += piece;
    size_t from = static_cast<size_t>(std::max<int64_t>(0, nextUncounted - bufStart));
    for (size_t p = buf.find("/Page", from); p != std::string::npos; p = buf.find("/Page", p + 1)) {
      if (p + 5 >= buf.size()) break;  // the next byte is not here yet
      nextUncounted = bufStart + static_cast<int64_t>(p) + 1;
      // A following letter means a longer name such as "/Pages", the inner node of the page tree.
      if (IsLetter(buf[p + 5])) continue;
      // 8 bytes hold "/Type" and up to three bytes of white space, so "/Type/Page" and "/Type
      // /Page" both match.
      size_t b = p >= 8 ? p - 8 : 0;
      std::string before = TrimText(std::string_view(buf).substr(b, p - b));
      if (before.size() >= 5 && before.compare(before.size() - 5, 5, "/Type") == 0) ++count;
    }
    if (last) break;
    if (buf.size() > kKeep) {
      bufStart += static_cast<int64_t>(buf.size() - kKeep);
      buf.erase(0, buf.size() - kKeep);
    }
  }
  PageCount = static_cast<int32_t>(std::min<int64_t>(count, INT32_MAX));
}

void TDocumentInfoPDF::ReadHeader() {
  FReader->Seek(0);
  std::string h = FReader->ReadBytesUpTo(9);
  // From "%PDF-1.7" and a line break this keeps "1.7"; the fourth character is room for a longer
  // version or the line end that is trimmed off.
  if (h.rfind("%PDF-", 0) == 0) PDFVersion = TrimText(h.substr(5, 4));
}

// The returned text usually runs past the stop word, to the end of the last piece, so callers cut
// it themselves. found is false when the end of the file or a limit came first, and the text is
// then whatever was read.
std::string TDocumentInfoPDF::ReadUntil(int64_t offset, std::string_view stop, bool& found) {
  constexpr size_t kPiece = 1000;
  found = false;
  FReader->Seek(offset);
  std::string text;
  for (;;) {
    if (FReadLeft <= 0) break;  // a long Prev chain into empty space ends here
    std::string piece = FReader->ReadBytesUpTo(kPiece);
    FReadLeft -= static_cast<int64_t>(piece.size());
    // Backs up by one byte less than the stop word, which may straddle two pieces: with 1000 bytes
    // read and "endobj", the search resumes at 995.
    size_t from = text.size() >= stop.size() ? text.size() - stop.size() + 1 : 0;
    text += piece;
    if (text.find(stop, from) != std::string::npos) {
      found = true;
      break;
    }
    if (piece.size() < 10 || static_cast<int64_t>(text.size()) >= kMaxReadBytes) break;
  }
  return text;
}

std::string TDocumentInfoPDF::ReadXrefSection(int64_t offset) {
  bool found = false;
  std::string text = ReadUntil(offset, "startxref", found);
  if (found) text = TrimText(std::string_view(text).substr(0, text.find("startxref")));
  // For a classic table, cuts the text behind the ">>" that matches the trailer's first "<<". In
  // "<< /A << >> >>" nest goes 1, 2, 1 and the last pair ends the text. The extra ++i keeps one
  // bracket from serving in two pairs.
  size_t tr = text.find("trailer");
  if (tr != std::string::npos && text.find(">>", tr) != std::string::npos) {
    int nest = 0;
    bool started = false;
    for (size_t i = tr; i + 1 < text.size(); ++i) {
      if (text[i] == '<' && text[i + 1] == '<') {
        ++nest;
        started = true;
        ++i;
      } else if (text[i] == '>' && text[i + 1] == '>') {
        if (nest == 1 && started) {
          text.resize(i + 2);
          break;
        }
        --nest;
        ++i;
      }
    }
  }
  return text;
}

// Sections are visited from the newest to the oldest, which is what makes "first definition wins"
// in AddXrefEntry keep the current version of an object. A repeated offset ends the loop, so a
// circular Prev chain terminates.
void TDocumentInfoPDF::ReadXref(int64_t offset) {
  std::set<int64_t> visited;
  while (offset > 0 && offset < FReader->Size() && visited.insert(offset).second &&
         static_cast<int32_t>(visited.size()) <= kMaxSections) {
    std::string text = ReadXrefSection(offset);
    offset = text.rfind("xref", 0) == 0 ? ReadXrefTable(text) : ReadXrefStream(offset, text);
  }
}

// Returns the trailer's Prev (0 when there is none).
int64_t TDocumentInfoPDF::ReadXrefTable(const std::string& text) {
  std::string rest = TrimText(std::string_view(text).substr(4));
  std::string table = rest, dict;
  size_t tr = rest.find("trailer");
  if (tr != std::string::npos) {
    table = TrimText(std::string_view(rest).substr(0, tr));
    dict = TrimText(std::string_view(rest).substr(tr + 7));
  }
  TStrArray lines;
  ExplodeLines(lines, table);
  int64_t current = 0;
  for (const auto& raw : lines) {
    std::string line = TrimText(raw);
    // Tells the two line kinds apart by length: a subsection header such as "0 6" is short, an
    // entry such as "0000000016 00000 n" has 18 characters. The header sets the number of the next
    // entry; its count is not used.
    if (line.size() <= 14) {
      int32_t n = 0;
      if (TryStrToInt(line.substr(0, line.find(' ')), n)) current = n;
      continue;
    }
    size_t b1 = line.find(' ');
    size_t b2 = b1 == std::string::npos ? b1 : line.find(' ', b1 + 1);
    if (b2 == std::string::npos) continue;
    std::string off = TrimText(line.substr(0, b1));
    std::string gen = TrimText(line.substr(b1 + 1, b2 - b1 - 1));
    int32_t g = 0;
    if (off.empty() || off.size() > 18 || off.find_first_not_of("0123456789") != std::string::npos ||
        !TryStrToInt(gen, g))
      continue;
    AddXrefEntry(current, std::stoll(off));
    ++current;
  }
  TXRefTrailer t = TrailerOf(ParseDictIn(dict));
  SetInfoAndRoot(t);
  return t.Prev;
}

int64_t TDocumentInfoPDF::ReadXrefStream(int64_t offset, const std::string& text) {
  size_t d = text.find_first_of("0123456789");
  if (d != std::string::npos) {
    size_t e = text.find_first_not_of("0123456789", d);
    std::string digits = text.substr(d, e == std::string::npos ? std::string::npos : e - d);
    int32_t own = 0;
    // The section is itself an object: text starting with "12 0 obj" registers object 12 at this
    // offset.
    if (TryStrToInt(digits, own)) AddXrefEntry(own, offset);
  }
  size_t dictStart = text.find("<<");
  if (dictStart == std::string::npos) return 0;
  PdfLexer lx(text, dictStart);
  PdfValue dict = lx.Value();
  // Searching behind the dictionary avoids a hit on the word "stream" inside one of its keys or
  // strings.
  size_t kw = text.find("stream", lx.Pos());
  if (dict.kind != PdfValue::Dict || kw == std::string::npos) return 0;
  TXRefTrailer t = TrailerOf(dict);
  SetInfoAndRoot(t);

  // The data follows the end-of-line after the keyword: CR LF, or one byte.
  int64_t dataStart = offset + static_cast<int64_t>(kw) + 7;
  if (kw + 7 < text.size() && text[kw + 6] == '\r' && text[kw + 7] == '\n') ++dataStart;
  bool deflated = false;
  // From here on, data that cannot be used still returns Prev, so older sections get their chance.
  if (!FilterIsKnown(dict, deflated)) return t.Prev;
  std::string data;
  if (!DecompressStream(dataStart, t.Length, deflated, data)) return t.Prev;

  if (t.W.size() != 3) return t.Prev;
  // Without a predictor (none given, or 1) a row is exactly the W widths;
  // the PNG predictors put a tag byte in front of every row.
  const bool tagged = t.Predictor >= 2;
  int64_t rowLen = tagged ? 1 : 0;
  for (int64_t w : t.W) {
    if (w < 0 || w > 8) return t.Prev;
    rowLen += w;
  }
  // With W of 1, 2, 1 and a tag byte a row has 5 bytes, and the data must be a whole number of
  // rows. The zero test also protects the modulo and the loops that step by rowLen.
  if (rowLen == 0 || data.size() % static_cast<size_t>(rowLen) != 0) return t.Prev;
  // Undoes the PNG "Up" filter, where a byte is stored as the difference from the one above it,
  // modulo 256: 250 above and 10 stored give 4. Rows must be restored front to back, as each needs
  // the finished row before it; the first has zeros above and stays as it is.
  if (t.Predictor == 12) {
    for (size_t r = static_cast<size_t>(rowLen); r < data.size(); r += static_cast<size_t>(rowLen))
      for (size_t i = 1; i < static_cast<size_t>(rowLen); ++i)
        data[r + i] = static_cast<char>(static_cast<uint8_t>(data[r + i]) + static_cast<uint8_t>(data[r + i - rowLen]));
  } else if (tagged && t.Predictor != 10) {
    return t.Prev;
  }
  // Object numbers: from Index pairs (start, count), walked lazily so a huge
  // count allocates nothing.
  size_t pair = 0;
  // Without Index the numbering starts at 0. A single pair sets only the start, and the rows
  // present decide how many entries there are.
  int64_t next = 0, leftInPair = -1;  // -1: unbounded numbering
  if (t.Index.size() == 2) {
    next = t.Index[0];
  } else if (t.Index.size() > 2 && t.Index.size() % 2 == 0) {
    next = t.Index[0];
    leftInPair = t.Index[1];
  }
  for (size_t r = 0; r < data.size(); r += static_cast<size_t>(rowLen)) {
    const uint8_t* row = reinterpret_cast<const uint8_t*>(data.data()) + r;
    if (tagged && row[0] != 2) continue;
    if (leftInPair >= 0) {
      // Moves on to the next pair with a count above zero. Index 0 1 7 2 numbers three rows 0, 7
      // and 8; a fourth row ends the loop.
      while (leftInPair <= 0 && pair + 2 < t.Index.size()) {
        pair += 2;
        next = t.Index[pair];
        leftInPair = t.Index[pair + 1];
      }
      if (leftInPair <= 0) break;  // rows beyond the list
    }
    uint64_t f[3] = {0, 0, 0};
    size_t p = tagged ? 1 : 0;
    for (int k = 0; k < 3; ++k) {
      int64_t w = t.W[static_cast<size_t>(k)];
      // Fields are big-endian: the bytes 01 2C give 300.
      if (w >= 1 && w <= 4)
        for (int64_t b = 0; b < w; ++b) f[k] = (f[k] << 8) | row[p + static_cast<size_t>(b)];
      p += static_cast<size_t>(w);
    }
    if (t.W[0] == 0) f[0] = 1;  // no type field: every entry is in use
    // Type 1 carries a file offset in the second field. Type 2 carries the number of the
    // containing object stream there and the position inside it in the third. Other types, such as
    // 0 for free entries, are ignored.
    if (f[0] == 1) AddXrefEntry(next, static_cast<int64_t>(f[1]));
    if (f[0] == 2 && next >= 0 && next <= kMaxObjectNumber && f[1] <= static_cast<uint64_t>(kMaxObjectNumber))
      FCompressed.emplace(static_cast<int32_t>(next), std::make_pair(static_cast<int32_t>(f[1]), f[2]));
    ++next;
    if (leftInPair > 0) --leftInPair;
  }
  return t.Prev;
}

namespace {

// Inflates a zlib stream into at most `cap` bytes; false on damage or
// beyond the cap (a small stream can expand without bound).
bool InflateCapped(std::string_view packed, int64_t cap, std::string& out) {
  // out is cleared before packed is read, so the two must not share memory. After a failure out
  // may hold the part inflated so far.
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return false;
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  zs.avail_in = static_cast<uInt>(packed.size());
  char buf[4096];
  int rc = Z_OK;
  out.clear();
  while (rc == Z_OK) {
    zs.next_out = reinterpret_cast<Bytef*>(buf);
    zs.avail_out = sizeof(buf);
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    size_t got = sizeof(buf) - zs.avail_out;
    // Checked before the append, so out never grows beyond cap.
    if (static_cast<int64_t>(out.size() + got) > cap) {
      rc = Z_MEM_ERROR;
      break;
    }
    out.append(buf, got);
    if (got == 0 && rc == Z_OK && zs.avail_in == 0) break;
  }
  inflateEnd(&zs);
  return rc == Z_STREAM_END || (rc == Z_OK && !out.empty());
}

}  // namespace

bool TDocumentInfoPDF::DecompressStream(int64_t dataStart, int64_t length, bool deflated, std::string& out) {
  if (length < 1) return false;
  FReader->Seek(dataStart);
  // The length comes from the file: checked against the bytes left before
  // anything is allocated (ELengthError, as a short read would be).
  std::string packed = FReader->ReadBytes(static_cast<uint64_t>(length), kMaxInflated);
  if (!deflated) {
    out = std::move(packed);
    return true;
  }
  return InflateCapped(packed, kMaxInflated, out);
}

void TDocumentInfoPDF::AddXrefEntry(int64_t objectNumber, int64_t offset) {
  if (offset < 0 || offset > FReader->Size()) return;
  if (objectNumber < 0 || objectNumber > kMaxObjectNumber) return;
  FObjects.emplace(static_cast<int32_t>(objectNumber), offset);  // the first definition wins
}

void TDocumentInfoPDF::SetInfoAndRoot(const TXRefTrailer& t) {
  if (FInfoObj == 0) FInfoObj = t.Info;
  if (FRootObj == 0) FRootObj = t.Root;
}

// An object kept inside a compressed object stream: the stream is inflated
// (capped) and the object's text cut out by the stream's own offset table.
std::string TDocumentInfoPDF::ReadCompressedObject(int32_t objectNumber) {
  auto it = FCompressed.find(objectNumber);
  // An entry that names itself as its container is refused. The container is looked up in FObjects
  // only, so resolving an object never recurses.
  if (it == FCompressed.end() || it->second.first == objectNumber) return std::string();
  auto host = FObjects.find(it->second.first);
  if (host == FObjects.end()) return std::string();
  bool found = false;
  std::string text = ReadUntil(host->second, "endstream", found);
  size_t dictAt = text.find("<<");
  if (!found || dictAt == std::string::npos) return std::string();
  PdfLexer lx(text, dictAt);
  PdfValue dict = lx.Value();
  size_t kw = text.find("stream", lx.Pos());
  int64_t first = NumOf(dict, "First"), n = NumOf(dict, "N");
  const PdfValue* len = dict.Get("Length");
  if (kw == std::string::npos || !len || len->kind != PdfValue::Number) return std::string();
  size_t start = kw + 6;
  // Accepts CR, LF, CR LF or nothing after the keyword.
  if (start < text.size() && text[start] == '\r') ++start;
  if (start < text.size() && text[start] == '\n') ++start;
  // Length must fit in the text already read, which keeps the copy below within bounds.
  if (len->num < 1 || static_cast<uint64_t>(len->num) > text.size() - start) return std::string();
  bool deflated = false;
  if (!FilterIsKnown(dict, deflated)) return std::string();
  std::string data(std::string_view(text).substr(start, static_cast<size_t>(len->num)));
  // The temporary copy is needed because data is also the output, which InflateCapped clears
  // first.
  if (deflated && !InflateCapped(std::string(data), kMaxInflated, data)) return std::string();
  if (first < 0 || static_cast<uint64_t>(first) > data.size() || n < 1) return std::string();
  // The header: N pairs of object number and offset from First.
  PdfLexer head(std::string_view(data).substr(0, static_cast<size_t>(first)));
  std::vector<int64_t> offsets;
  // Ends with the header text as well as with N, so a huge N costs nothing.
  for (int64_t i = 0; i < n && !head.AtEnd(); ++i) {
    PdfValue num = head.Value(), off = head.Value();
    if (num.kind != PdfValue::Number || off.kind != PdfValue::Number) break;
    offsets.push_back(off.num);
  }
  const uint64_t index = it->second.second;
  if (index >= offsets.size()) return std::string();
  // An object ends where the next one starts, or with the data. With First 11 and the header "11 0
  // 12 40", index 0 spans 11 to 51 and index 1 runs from 51 to the end. Offsets that go backwards
  // or beyond the data give an empty string.
  int64_t from = first + offsets[index];
  int64_t to = index + 1 < offsets.size() ? first + offsets[index + 1] : static_cast<int64_t>(data.size());
  if (from < first || to < from || to > static_cast<int64_t>(data.size())) return std::string();
  return TrimText(std::string_view(data).substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
}

std::string TDocumentInfoPDF::ReadObject(int32_t objectNumber) {
  if (objectNumber < 1) return std::string();
  auto it = FObjects.find(objectNumber);
  if (it == FObjects.end()) return ReadCompressedObject(objectNumber);  // never filled: nothing else to read
  bool found = false;
  std::string text = ReadUntil(it->second, "endobj", found);
  // The unfinished text is still useful: ParseDictIn looks for the first "<<" and does not mind
  // the "n g obj" in front.
  if (!found) return text;
  size_t end = text.find("endobj");
  size_t obj = text.find("obj");
  // The first "obj" may be the one inside "endobj" when the header is missing; comparing with end
  // excludes that case.
  size_t from = obj != std::string::npos && obj < end ? obj + 3 : 0;
  return TrimText(std::string_view(text).substr(from, end - from));
}

void TDocumentInfoPDF::ReadInfo(int32_t objectNumber) {
  PdfValue d = ParseDictIn(ReadObject(objectNumber));
  // Without a usable dictionary the fields stay as they were, and ReadXMP may still fill the empty
  // ones.
  if (d.keys.empty()) return;
  auto str = [&](std::string_view key) {
    const PdfValue* v = d.Get(key);
    // Only direct strings count; a reference to a string object gives an empty field.
    return v && v->kind == PdfValue::String ? v->text : std::string();
  };
  MetaTitle = str("Title");
  MetaAuthor = str("Author");
  MetaSubject = str("Subject");
  MetaKeywords = str("Keywords");
  MetaApplication = str("Creator");
  MetaCreatedWith = str("Producer");
  MetaCreated = FormatDate(str("CreationDate"));
  MetaModified = FormatDate(str("ModDate"));
}

void TDocumentInfoPDF::ReadRoot(int32_t objectNumber) {
  PdfValue d = ParseDictIn(ReadObject(objectNumber));
  int64_t meta = NumOf(d, "Metadata");
  if (meta > 0 && meta <= kMaxObjectNumber) FMetadataObj = static_cast<int32_t>(meta);
  // The page tree's own count; pages in object streams are not seen by the
  // byte scan, and superseded pages are counted by it.
  const PdfValue* pages = d.Get("Pages");
  // Pages must be a reference to be followed. Only a direct Count within range sets
  // FCountFromTree; otherwise ReadFromReader falls back to the byte scan.
  if (pages && pages->kind == PdfValue::Ref && pages->num > 0 && pages->num <= kMaxObjectNumber) {
    PdfValue p = ParseDictIn(ReadObject(static_cast<int32_t>(pages->num)));
    const PdfValue* count = p.Get("Count");
    if (count && count->kind == PdfValue::Number && count->num >= 0 && count->num <= INT32_MAX) {
      PageCount = static_cast<int32_t>(count->num);
      FCountFromTree = true;
    }
  }
}

void TDocumentInfoPDF::ReadXMP(int32_t objectNumber) {
  std::string text = ReadObject(objectNumber);
  size_t s = text.find("stream");
  if (s == std::string::npos) return;
  size_t e = text.find("endstream", s + 6);
  // If "endstream" is missing, the packet runs to the end of the text. The bytes go to the parser
  // as they are, without inflating.
  std::string packet = TrimText(std::string_view(text).substr(s + 6, e == std::string::npos ? std::string::npos : e - s - 6));
  TDocDOM dom;
  dom.Parse(packet);
  auto value = [&](std::string_view tag) {
    TDOMNode* n = dom.FindNodeByTag(tag);
    return n ? TrimText(n->GetPlainText(" ")) : std::string();
  };
  auto setIfEmpty = [&](std::string& field, std::string_view tag) {
    if (field.empty()) field = value(tag);
  };
  setIfEmpty(MetaTitle, "dc:title");
  setIfEmpty(MetaAuthor, "dc:creator");
  setIfEmpty(MetaSubject, "dc:subject");
  setIfEmpty(MetaKeywords, "pdf:Keywords");
  setIfEmpty(MetaApplication, "xmp:CreatorTool");
  setIfEmpty(MetaCreatedWith, "pdf:Producer");
  auto date = [&](std::string& field, std::string_view tag) {
    // The zero stamp is what FormatDate returns for a date it cannot format, so it counts as empty
    // here.
    if (!field.empty() && field != "0000-00-00 00:00:00") return;
    // "2020-05-03T10:30:00+02:00" is cut to 19 characters, which drops the zone, and becomes
    // "2020-05-03 10:30:00". If the tag is missing, a zero stamp is replaced by an empty string.
    std::string v = value(tag).substr(0, 19);
    std::replace(v.begin(), v.end(), 'T', ' ');
    field = v;
  };
  date(MetaCreated, "xmp:CreateDate");
  date(MetaModified, "xmp:ModifyDate");
}

std::string TDocumentInfoPDF::DecodeString(std::string_view token) {
  PdfLexer lx(token);
  PdfValue v = lx.Value();
  // A token that is no string comes back unchanged.
  return v.kind == PdfValue::String ? v.text : std::string(token);
}

std::string TDocumentInfoPDF::FormatDate(std::string_view value) {
  if (value.rfind("D:", 0) == 0) value.remove_prefix(2);
  std::string s(value.substr(0, 14));
  // Pads a shortened date with zeros: "D:20200503" becomes "20200503000000". Anything after the
  // seconds, such as the zone, was cut off above.
  s.resize(14, '0');
  std::string out = FormatStamp(s);
  return out.empty() ? "0000-00-00 00:00:00" : out;
}
