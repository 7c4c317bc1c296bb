/*
 * Sorts file extensions into categories and into coarser display groups, and translates between
 * category numbers, keys and captions. Each of the two tables is turned into a hash map on first
 * use, and Lookup searches it with the extension in upper case. The remaining functions build on
 * these numbers: they parse lists of category keys, group extensions and compose entries for file
 * dialogs.
 */
#include "files/QelFileExtensions.h"

#include <array>
#include <string_view>
#include <unordered_map>

namespace {

struct TCategoryName {
  const char* Key;
  const char* Singular;
  const char* Plural;
};

// The position is the category number that kCategoryTable uses: "image" stands at 2, as does the
// row that starts with AVIF. Moving an entry therefore means renumbering the rows below. Folder
// (0) and other (13) have no row there.
constexpr std::array<TCategoryName, 14> kCategories{{
    {"folder", "Folder", "Folders"},
    {"text", "Text", "Text Files"},
    {"image", "Image", "Images"},
    {"audio", "Audio", "Audio Files"},
    {"video", "Video", "Videos"},
    {"document", "Document", "Documents"},
    {"spreadsheet", "Spreadsheet", "Spreadsheets"},
    {"website", "Website", "Websites"},
    {"font", "Font", "Fonts"},
    {"executable", "Executable", "Executables"},
    {"archive", "Archive", "Archives"},
    {"playlist", "Playlist", "Playlists"},
    {"sourcecode", "Source Code", "Source Codes"},
    {"other", "Other", "Others"},
}};

struct TExtList {
  int32_t Number;
  const char* Extensions;  // blank-separated, upper case
};

constexpr TExtList kCategoryTable[] = {
    {1, "TXT"},
    {2, "AVIF BMP CUR DIB GIF HEIC HEIF ICNS ICO J2C J2K JFIF JIF JNG JP2 JPC JPE JPEG JPF JPG JPG2 JPM JPX JXL "
        "MNG PAM PBM PDD PGM PNG PNM PPM PSD SVG TGA TIF TIFF WEBP XBM XCF XPM"},
    {3, "AAC AC3 AIFF AMR APE AU BWF DFF DSD DSF DTS FLAC M4A M4B MID MKA MP2 MP3 OGA OGG OPUS RA SND SPEEX SPX "
        "VOC WAV WAVE WMA WV"},
    {4, "3G2 3GP 3GPP ASF AVI DIVX F4V FLV M2TS M4V MKV MOV MP4 MP4V MPEG MPG OGV QT RM RMVB RV TS VOB WEBM WMV"},
    {5, "AZW3 DOC DOCX EPUB ODP ODT PDF PPT PPTX RTF"},
    {6, "CSV ODS XLS XLSM XLSX"},
    {7, "HTM HTML"},
    {8, "AFM DFONT FNT FON FOT MMM OTF PFA PFB PFM TTC TTF WOFF"},
    {9, "APK APP BAT CMD COMMAND DLL EXE JAR SH VBS"},
    {10, "7Z ACE ARC CAB DEB DMG GZ ISO LHA LZH RAR RPM TAR ZIP"},
    {11, "ASX EMP M3U M3U8 PLS WPL XSPF"},
    {12, "C CPP CS DPR GO JAVA JS LFM LPI LPR PAS PHP PHP4 PHP5 PL PY R RB SWIFT"},
};

// These numbers are separate from the categories: TXT is 0 here and 1 above. The lists are also
// shorter, so PDF has a category but no group of its own.
constexpr TExtList kDisplayGroupTable[] = {
    {0, "TXT"},
    {1, "BMP GIF ICNS ICO JPEG JPG PNG PSD SVG TIF TIFF"},
    {2, "FLAC M4A MP3 OGA OGG RA WAV WMA"},
    {3, "3GP AVI DIVX FLV MKV MOV MP4 MPEG OGV RM RMVB RV WEBM WMV"},
    {4, "DOC DOCX ODT RTF"},
    {5, "HTM HTML"},
    {6, "AFM DFONT FNT FON FOT MMM OTF PFA PFB PFM TTC TTF"},
};

using TExtMap = std::unordered_map<std::string_view, int32_t>;

template <size_t N>
TExtMap BuildMap(const TExtList (&table)[N]) {
  // The keys are views into the string literals of the table, which live as long as the program,
  // so the map needs no copies.
  TExtMap map;
  for (const TExtList& row : table) {
    std::string_view all(row.Extensions);
    while (!all.empty()) {
      const size_t sp = all.find(' ');
      // For "HTM HTML" the first pass takes "HTM" and the second, finding no blank, the whole
      // rest. An extension listed twice would keep its first number.
      map.emplace(all.substr(0, sp), row.Number);
      all = sp == std::string_view::npos ? std::string_view() : all.substr(sp + 1);
    }
  }
  return map;
}

// Changes a to z only, whatever the locale, and leaves the bytes of other UTF-8 letters as they
// are.
std::string AsciiUpper(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

int32_t Lookup(const TExtMap& map, std::string_view extension, int32_t fallback) {
  // The extension is expected without its dot: "jpg" is found as "JPG", while ".jpg" gets the
  // fallback.
  const auto it = map.find(AsciiUpper(extension));
  return it == map.end() ? fallback : it->second;
}

}  // namespace

int32_t FileCategoryOfExtension(std::string_view Extension) {
  static const TExtMap map = BuildMap(kCategoryTable);
  return Lookup(map, Extension, FileCategoryOther);
}

int32_t FileDisplayGroupOfExtension(std::string_view Extension) {
  static const TExtMap map = BuildMap(kDisplayGroupTable);
  return Lookup(map, Extension, FileDisplayGroupOther);
}

std::string FileCategoryDisplayName(int32_t Category, bool Plural) {
  // A number outside the table, such as the -1 from FileCategoryFromKey, gives an empty text.
  if (Category < 0 || Category >= int32_t(kCategories.size())) return {};
  return Plural ? kCategories[size_t(Category)].Plural : kCategories[size_t(Category)].Singular;
}

std::string FileCategoryKey(int32_t Category) {
  if (Category < 0 || Category >= int32_t(kCategories.size())) return {};
  return kCategories[size_t(Category)].Key;
}

// The key must match exactly, including letter case; -1 means unknown.
int32_t FileCategoryFromKey(std::string_view Key) {
  for (size_t i = 0; i < kCategories.size(); ++i)
    if (Key == kCategories[i].Key) return int32_t(i);
  return -1;
}

void FileCategoriesFromList(TIntArray& Categories, std::string_view Text, char Separator) {
  Categories.clear();
  if (Text.empty()) return;
  TStrArray pieces;
  ExplodeByChar(pieces, Separator, Text);
  for (const std::string& piece : pieces) {
    // Unknown names are dropped, while order and duplicates stay: "image; audio;xyz" split at ';'
    // gives 2 and 3.
    const int32_t n = FileCategoryFromKey(TrimText(piece));
    if (n >= 0) Categories.push_back(n);
  }
}

// Groups appear in the order in which their first extension occurs, and extensions keep their
// spelling. "png", "txt", "JPG" give group 1 with "png" and "JPG", then group 0 with "txt".
void GroupExtensionsByDisplayGroup(TFileExtensionFileTypeRecArr& Groups, const TStrArray& Extensions) {
  Groups.clear();
  for (const std::string& ext : Extensions) {
    const int32_t group = FileDisplayGroupOfExtension(ext);
    TFileExtensionFileTypeRec* rec = nullptr;
    for (auto& g : Groups)
      if (g.FileType == group) {
        rec = &g;
        break;
      }
    if (!rec) {
      Groups.push_back({group, {}});
      // Fetched after the insertion and used in this pass only, as a growing array may move its
      // records.
      rec = &Groups.back();
    }
    rec->Extensions.push_back(ext);
  }
}

std::string BuildDialogFilterEntry(std::string_view Caption, const TStrArray& Extensions) {
  std::string patterns;
  if (Extensions.empty()) {
    patterns = "*.*";
  } else {
    for (size_t i = 0; i < Extensions.size(); ++i) {
      if (i) patterns += ';';
      patterns += "*.";
      patterns += ASCIILowerCase(Extensions[i]);
    }
  }
  std::string entry(Caption);
  // The patterns appear twice, once for the reader and once for the dialog after the bar: "Images"
  // with PNG and JPG gives "Images (*.png;*.jpg)|*.png;*.jpg".
  entry += " (" + patterns + ")|" + patterns;
  return entry;
}
