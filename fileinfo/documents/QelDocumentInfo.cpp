/*
 * Reads title, author, dates and counts of a document file into the public fields of
 * TDocumentInfo. LoadFromFile clears the fields, picks a reader by file extension, and falls back
 * on the first bytes when that reader returns false or none fits. The XML and HTML readers take
 * text from ZIP parts or the file itself, parse it with a local TDocDOM and copy out what they
 * find; RTF is split by hand and PDF is left to TDocumentInfoPDF. Except for ReadPDF, the readers
 * do not clear old values, so a direct call on a used object needs Clear first.
 */
#include "fileinfo/documents/QelDocumentInfo.h"

#include <sys/stat.h>

#include "core/QelBasic.h"
#include "fileinfo/QelBinaryReader.h"
#include "fileinfo/documents/QelDocDOM.h"
#include "fileinfo/documents/QelDocumentInfoPDF.h"
#include "fileinfo/documents/QelZIPObjects.h"

namespace {

// True for folders too, as stat succeeds on them.
bool PathExists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

// Minutes to seconds without leaving 32 bits.
int32_t MinutesToSeconds(int64_t minutes) {
  int64_t s = minutes * 60;
  // Out of range gives 0, not a clamped value: 35791394 minutes still fit as 2147483640 seconds,
  // one minute more gives 0.
  return s > INT32_MAX || s < INT32_MIN ? 0 : static_cast<int32_t>(s);
}

// Changes a to z only, so the result does not depend on the locale and other bytes pass unchanged.
std::string UpperASCII(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

}  // namespace

TDocumentInfoFormat GetDocumentFormatFromHeader(const std::string& fileName) {
  auto r = TBinaryReader::OpenFileOrThrow(fileName);
  // Files under 10 bytes are not examined. Of the five bytes read next, the RTF mark needs all and
  // the PDF mark the first four.
  if (r->Size() < 10) return TDocumentInfoFormat::difUnknow;
  std::string h = r->ReadBytesUpTo(5);
  if (h.rfind("%PDF", 0) == 0) return TDocumentInfoFormat::difPDF;
  if (h == "{\\rtf") return TDocumentInfoFormat::difRTF;
  return TDocumentInfoFormat::difUnknow;
}

TDocumentInfo::TDocumentInfo(const std::string& fileName) {
  Clear();
  if (!fileName.empty()) LoadFromFile(fileName);
}

// Tag is not reset and keeps its value.
void TDocumentInfo::Clear() {
  Format = TDocumentInfoFormat::difUnknow;
  FileName.clear();
  for (std::string* s : {&MetaApplication, &MetaAuthor, &MetaCreated, &MetaCreatedWith, &MetaKeywords, &MetaModified,
                         &MetaPrinted, &MetaTitle, &MetaSubject, &MetaDescription, &Language, &PDFVersion, &Error})
    s->clear();
  PageCount = ParagraphCount = WordCount = CharCountWithSpaces = CharCountWithoutSpaces = EditingTime = Revision = 0;
}

bool TDocumentInfo::LoadFromFile(const std::string& fileName) {
  bool result = false;
  Clear();
  std::string ext = UpperASCII(ExtractFileExtNoDot(fileName));
  // A missing file ends here with false, leaving both FileName and Error empty.
  if (!PathExists(fileName)) return false;
  FileName = fileName;
  try {
    if (ext == "RTF") result = ReadRTF(fileName);
    else if (ext == "PDF") result = ReadPDF(fileName);
    else if (ext == "ODT") result = ReadODT(fileName);
    else if (ext == "HTML" || ext == "HTM") result = ReadHTML(fileName);
    else if (ext == "EPUB") result = ReadEPUB(fileName);
    else if (ext == "DOCX") result = ReadDOCX(fileName);
    else if (ext == "DOC") result = ReadDOC(fileName);
    // Reached with an unknown extension or after a reader returned false, so a PDF named .txt is
    // still read. A reader that throws skips this check.
    if (!result) {
      TDocumentInfoFormat f = GetDocumentFormatFromHeader(fileName);
      if (f == TDocumentInfoFormat::difPDF) result = ReadPDF(fileName);
      else if (f == TDocumentInfoFormat::difRTF) result = ReadRTF(fileName);
    }
  } catch (const EFileInfoError& e) {
    // Other exception types pass on to the caller. Fields filled before the throw keep their
    // values although the result is false.
    Error = std::string("Error [") + e.ClassName() + "]: " + e.what();
    result = false;
  }
  return result;
}

bool TDocumentInfo::ReadPDF(const std::string& fileName) {
  if (!PathExists(fileName)) return false;
  // Lets a direct call start from empty fields as well. FileName has to be set again because Clear
  // wipes it.
  Clear();
  FileName = fileName;
  TDocumentInfoPDF pdf(std::string(), true);
  // Nothing is copied until the read has succeeded, so a failure leaves the metadata fields empty.
  if (!pdf.ReadFromFile(fileName)) return false;
  PageCount = pdf.PageCount;
  MetaApplication = pdf.MetaApplication;
  MetaAuthor = pdf.MetaAuthor;
  MetaCreated = pdf.MetaCreated;
  MetaKeywords = pdf.MetaKeywords;
  MetaModified = pdf.MetaModified;
  MetaTitle = pdf.MetaTitle;
  MetaSubject = pdf.MetaSubject;
  MetaCreatedWith = pdf.MetaCreatedWith;
  PDFVersion = pdf.PDFVersion;
  Language.clear();
  return true;
}

bool TDocumentInfo::ReadRTF(const std::string& fileName) {
  std::string text = LoadTextPrefix(fileName, kMaxRTFBytes);
  // Cuts the text down to the info group. Its last entry and the group itself close with two
  // braces in a row, so the first "}}" is taken as the end. Without one, a single character is
  // kept and no field gets a value.
  size_t info = text.find("{\\info");
  if (info != std::string::npos) text.erase(0, info);
  size_t close = text.find("}}");
  text = close != std::string::npos ? text.substr(0, close + 2) : text.substr(0, 1);
  TStrArray pieces;
  ExplodeString(pieces, "{", text);
  const TCharSet trimSet = CharSetOf(" \\}");
  // After trimming, a piece has one of three shapes: "title My Doc" splits at the blank,
  // "creatim\yr2020\mo5" at the backslash and "nofpages3" at the first digit. The blank is tried
  // first because a title may itself hold backslashes and digits.
  for (const auto& raw : pieces) {
    std::string piece = TrimChars(raw, trimSet);
    size_t blank = piece.find(' ');
    if (blank != std::string::npos) {
      std::string key = TrimText(piece.substr(0, blank)), value = TrimText(piece.substr(blank + 1));
      if (key == "title") MetaTitle = value;
      else if (key == "subject") MetaSubject = value;
      else if (key == "keywords") MetaKeywords = value;
      else if (key == "doccomm") MetaDescription = value;
      else if (key == "author") MetaAuthor = value;
      continue;
    }
    size_t bs = piece.find('\\');
    if (bs != std::string::npos) {
      std::string key = TrimText(piece.substr(0, bs)), value = TrimText(piece.substr(bs + 1));
      // Times stay in RTF control words, such as "yr2020\mo5"; they are not turned into a date.
      if (key == "revtim") MetaModified = value;
      else if (key == "printim") MetaPrinted = value;
      else if (key == "creatim") MetaCreated = value;
      continue;
    }
    // The search starts at index 1, so the key has at least one character.
    size_t d = piece.size() > 1 ? piece.find_first_of("0123456789", 1) : std::string::npos;
    if (d == std::string::npos) continue;
    std::string key = TrimText(piece.substr(0, d));
    int32_t n = 0;
    // When the rest is not a number as a whole, its leading digits are tried: "12ab" gives 12. If
    // it is all digits, the first try failed on range and the entry is skipped.
    if (!TryStrToInt(piece.substr(d), n)) {
      size_t e = piece.find_first_not_of("0123456789", d);
      if (e == std::string::npos || !TryStrToInt(piece.substr(d, e - d), n)) continue;
    }
    if (key == "version") Revision = n;
    else if (key == "nofwords") WordCount = n;
    else if (key == "nofpages") PageCount = n;
    else if (key == "nofchars") CharCountWithoutSpaces = n;
    else if (key == "nofcharsws") CharCountWithSpaces = n;
    else if (key == "edmins") EditingTime = MinutesToSeconds(n);
  }
  // True even without an info group, so an .rtf file does not come to the header check in
  // LoadFromFile.
  return true;
}

// Either part is enough for success; a part that comes back empty leaves its fields as they were.
bool TDocumentInfo::ReadDOCX(const std::string& fileName) {
  bool result = false;
  // One extractor: one open, and one inflate budget for both parts.
  TZipFileExtractor zip(fileName);
  std::string core = zip.ExtractFileToString("docProps/core.xml");
  if (!core.empty()) {
    TDocDOM dom;
    dom.Parse(core);
    // Names are matched with their prefix as written, so a file that binds other prefixes gives
    // empty fields. Dates are copied as text.
    MetaTitle = dom.GetNodeText("dc:title", true, "");
    MetaAuthor = dom.GetNodeText("dc:creator", true, "");
    MetaSubject = dom.GetNodeText("dc:subject", true, "");
    MetaDescription = dom.GetNodeText("dc:description", true, "");
    MetaCreated = dom.GetNodeText("dcterms:created", true, "");
    MetaModified = dom.GetNodeText("dcterms:modified", true, "");
    MetaPrinted = dom.GetNodeText("cp:lastPrinted", true, "");
    MetaKeywords = dom.GetNodeText("cp:keywords", true, "");
    Revision = dom.GetNodeInt("cp:revision", 0);
    result = true;
  }
  std::string app = zip.ExtractFileToString("docProps/app.xml");
  if (!app.empty()) {
    TDocDOM dom;
    dom.Parse(app);
    MetaCreatedWith = dom.GetNodeText("Application", true, "");
    MetaApplication = MetaCreatedWith;
    PageCount = dom.GetNodeInt("Pages", 0);
    ParagraphCount = dom.GetNodeInt("Paragraphs", 0);
    WordCount = dom.GetNodeInt("Words", 0);
    CharCountWithSpaces = dom.GetNodeInt("CharactersWithSpaces", 0);
    CharCountWithoutSpaces = dom.GetNodeInt("Characters", 0);
    // The file counts minutes, while EditingTime holds seconds, as in ReadRTF.
    EditingTime = MinutesToSeconds(dom.GetNodeInt("TotalTime", 0));
    result = true;
  }
  return result;
}

bool TDocumentInfo::ReadODT(const std::string& fileName) {
  std::string meta = TZipFileExtractor(fileName).ExtractFileToString("meta.xml");
  if (meta.empty()) return false;
  TDocDOM dom;
  dom.Parse(meta);
  MetaTitle = dom.GetNodeText("dc:title", true, "");
  MetaKeywords = dom.GetNodeText("meta:keyword", true, "");
  MetaCreated = dom.GetNodeText("meta:creation-date", true, "");
  MetaModified = dom.GetNodeText("dc:date", true, "");
  MetaPrinted = dom.GetNodeText("meta:print-date", true, "");
  MetaSubject = dom.GetNodeText("dc:subject", true, "");
  MetaDescription = dom.GetNodeText("dc:description", true, "");
  MetaAuthor = dom.GetNodeText("dc:creator", true, "");
  MetaCreatedWith = dom.GetNodeText("meta:generator", true, "");
  MetaApplication = MetaCreatedWith;
  Revision = dom.GetNodeInt("meta:editing-cycles", 0);
  Language = dom.GetNodeText("dc:language", true, "");
  // The counts are attributes of one element here, not elements of their own as in DOCX. Without
  // that element they keep their values.
  if (TDOMNode* st = dom.FindNodeByTag("meta:document-statistic")) {
    PageCount = st->GetAttributeInt("meta:page-count", 0);
    ParagraphCount = st->GetAttributeInt("meta:paragraph-count", 0);
    WordCount = st->GetAttributeInt("meta:word-count", 0);
    CharCountWithSpaces = st->GetAttributeInt("meta:character-count", 0);
    CharCountWithoutSpaces = st->GetAttributeInt("meta:non-whitespace-character-count", 0);
  }
  return true;
}

bool TDocumentInfo::ReadEPUB(const std::string& fileName) {
  TZipFileExtractor zip(fileName);
  std::string container = zip.ExtractFileToString("META-INF/container.xml");
  if (container.empty()) return false;
  TDocDOM c;
  c.Parse(container);
  // The container names the package file that holds the metadata. Among several sibling rootfile
  // elements the last one is used, as FindNodeBySelector works that way.
  std::string path = c.GetAttributeValue("rootfile", "full-path", false, "");
  if (path.empty()) return false;
  // Entry names in a ZIP use forward slashes, so a path written with backslashes would not be
  // found.
  for (char& ch : path)
    if (ch == '\\') ch = '/';
  std::string package = zip.ExtractFileToString(path);
  if (package.empty()) return false;
  TDocDOM dom;
  dom.Parse(package);
  // The name must be exactly "metadata"; a package that writes it with a prefix is refused.
  if (!dom.FindNodeByTag("metadata")) return false;
  MetaTitle = dom.GetNodeText("dc:title", true, "");
  MetaAuthor = dom.GetNodeText("dc:creator", true, "");
  MetaSubject = dom.GetNodeText("dc:subject", true, "");
  MetaDescription = dom.GetNodeText("dc:description", true, "");
  Language = dom.GetNodeText("dc:language", true, "");
  // The count is the text inside the meta element, not an attribute. A missing or non-numeric one
  // gives 0.
  PageCount = StrToIntDef(dom.GetSelectorText("meta[property=schema:numberOfPages]", true, ""), 0);
  if (MetaDescription.empty()) MetaDescription = dom.GetNodeText("description", true, "");
  return true;
}

// Returning true also keeps LoadFromFile from trying the header, so a .doc file leaves the
// metadata empty.
bool TDocumentInfo::ReadDOC(const std::string&) { return true; }

bool TDocumentInfo::ReadHTML(const std::string& fileName) {
  TDocDOM dom;
  dom.LoadFromFile(fileName);
  PageCount = 1;
  MetaTitle = dom.GetNodeText("title", true, "");
  // The selector ignores case, so an upper-case HTML tag fits too, while the title lookup above
  // needs lower case.
  Language = dom.GetAttributeValue("html", "lang", true, "");
  TDOMNodeArray metas;
  // Descends into matches because unclosed meta tags nest: the next one becomes a child of the one
  // before.
  dom.FindNodesByTag(metas, "meta", true);
  for (TDOMNode* m : metas) {
    std::string name = m->GetAttribute("name"), content = m->GetAttribute("content");
    if (name.empty() || content.empty()) continue;
    // The value of the name attribute is compared exactly, so "Keywords" is passed over. When a
    // name repeats, the last non-empty content stays.
    if (name == "last-modified") MetaModified = content;
    else if (name == "keywords") MetaKeywords = content;
    else if (name == "description") MetaDescription = content;
    else if (name == "dc.creator") {
      // Fills an empty author only, while "author" overwrites, so "author" wins in whichever order
      // the two appear.
      if (MetaAuthor.empty()) MetaAuthor = content;
    } else if (name == "author") MetaAuthor = content;
    else if (name == "application-name") MetaApplication = content;
  }
  return true;
}
