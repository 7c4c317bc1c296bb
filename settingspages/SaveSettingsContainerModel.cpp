/*
 * Respells the keep token and the file-name placeholders for a language, supplies suggestion lists
 * for folder, name and format, and moves the chosen values to and from a settings section.
 * TranslatePlaceholders calls NormalizeKeepToken first, so one call covers both token and
 * placeholders. The lists come from constant tables picked by profile number, and
 * TSaveSettingsValues works on its own fields, with Show deciding which options a reset, load or
 * save touches.
 */
#include "settingspages/SaveSettingsContainerModel.h"

#include "framework/QelDocINI.h"

// Works in two steps through the neutral token: each translated spelling becomes KeepToken, which
// is then respelt for Language. So "<preservar>" gives "<beibehalten>" for German and "<keep>" for
// a language without its own spelling.
std::string NormalizeKeepToken(const std::string& Text, int32_t Language) {
  if (Text.find('<') == std::string::npos) return Text;
  std::string r = Text;
  for (const char* t : {"<beibehalten>", "<preservar>", "<conserver>"}) r = ReplaceAll(r, t, KeepToken);
  switch (Language) {
    case SaveSettingsLangDE: return ReplaceAll(r, KeepToken, "<beibehalten>");
    case SaveSettingsLangES: return ReplaceAll(r, KeepToken, "<preservar>");
    case SaveSettingsLangFR: return ReplaceAll(r, KeepToken, "<conserver>");
    default: return r;
  }
}

namespace {

// Every placeholder the file-name creator knows, by its neutral and its
// German spelling (the same for most), so that a pass reads each one whole.
struct TPlaceholderName {
  const char* Neutral;
  const char* German;
};
constexpr TPlaceholderName PlaceholderNames[] = {
    {"folder", "folder"}, {"folder1", "folder1"}, {"name", "name"}, {"num", "num"}, {"abs0num", "abs0num"},
    {"abs", "abs"},       {"yyyy", "jjjj"},       {"yy", "jj"},     {"mm", "mm"},   {"dd", "tt"},
    {"d", "t"},           {"hh", "hh"},           {"ii", "ii"},     {"ss", "ss"},   {"date", "date"},
    {"time", "time"}};

// The neutral name of a placeholder typed in any language, or nullptr.
const TPlaceholderName* FindPlaceholder(const std::string& AName) {
  std::string n = AName;
  // Only the leading word is swapped, so the rest of the name survives: "ordner1" becomes
  // "folder1" and finds its own entry.
  for (const char* f : {"ordner", "carpeta", "dossier"})
    if (n.rfind(f, 0) == 0) n = "folder" + n.substr(std::char_traits<char>::length(f));
  for (const TPlaceholderName& p : PlaceholderNames)
    if (n == p.Neutral || n == p.German) return &p;
  return nullptr;
}

}  // namespace

// One left-to-right pass like the file-name creator's: a placeholder is read
// whole, so "%name%t%num%" holds no "%t%" and a user's pattern survives a
// language switch unchanged but for its placeholders' spelling.
std::string TranslatePlaceholders(const std::string& Text, int32_t Language) {
  const std::string r = NormalizeKeepToken(Text, Language);
  if (r.find('%') == std::string::npos) return r;
  // The suggested "new folder" line of each language: the folder word and its "new".
  static const char* const NewFolderLines[][2] = {{"ordner", "/neu"}, {"carpeta", "/nuevo"}, {"dossier", "/nouveau"}};
  std::string out;
  size_t i = 0;
  while (i < r.size()) {
    if (r[i] == '%') {
      const size_t e = r.find('%', i + 1);
      // Without a closing percent sign or with an unknown name, p is null and just this one
      // character is copied, so the next percent sign can still open a placeholder: in
      // "50%-%name%" the pair around "-" fails, yet "%name%" is found.
      const TPlaceholderName* p = e == std::string::npos ? nullptr : FindPlaceholder(r.substr(i + 1, e - i - 1));
      if (p) {
        const std::string typed = r.substr(i + 1, e - i - 1);
        out += '%';
        out += Language == SaveSettingsLangDE ? p->German : p->Neutral;
        out += '%';
        i = e + 1;
        // The suggested word is respelt only behind its own language's folder word and only as a
        // whole path part: "%ordner%/neu" becomes "%folder%/new", while "%ordner%/neues" keeps its
        // ending.
        for (const auto& [folder, word] : NewFolderLines)
          if (const size_t n = std::char_traits<char>::length(word);
              typed == folder && r.compare(i, n, word) == 0 && (i + n == r.size() || r[i + n] == '/')) {
            out += "/new";
            i += n;
          }
        continue;
      }
    }
    out += r[i++];
  }
  return out;
}

namespace {

// The date line mixes spellings, but TranslatePlaceholders knows both: its date part becomes
// "%jjjj%-%mm%-%tt%" for German and "%yyyy%-%mm%-%dd%" otherwise.
const TStrArray FolderLinesFromFile = {KeepToken, "%folder%/new", "%folder%/%yyyy%-%mm%-%tt%"};
const TStrArray NameLinesNew = {"%yyyy%-%mm%-%tt%", "%hh%-%ii%-%ss%", "%date% %time%"};
const TStrArray NameLinesFromFile = {KeepToken,           "%name%-1",          "%name%",        "%num%",
                                     "%abs0num%",         "%abs0num%-%abs%",   "%folder1%-%num%", "%yyyy%-%mm%-%tt%",
                                     "%hh%-%ii%-%ss%",    "%date% %time%",     "%name%_%date%_%time%"};
const TStrArray ImageFormatsAll = {
    "JPG - JPEG-Image",   "PNG - Portable Network Graphics", "BMP - Bitmap",
    "DIP - Bitmap",       "GIF - Graphics Interchange Format", "TIF - Tagged Image File Format",
    "TIFF - Tagged Image File Format", "ICO - Icon",         "ICNS - Icon",
    "CUR - Cursor",       "PSD - Layered Image",             "PDD - Layered Image",
    "JFIF - JPEG-Image",  "JPEG - JPEG-Image",               "JPE - JPEG-Image",
    "JIF - JPEG-Image",   "MNG - Multiple-Image Network Graphics", "JNG - JPEG Network Graphics",
    "PGM - Portable Gray Map", "PPM - Portable Pixel Map",   "PAM - Portable Arbitrary Map",
    "PFM - Portable Float Map", "JP2 - JPEG2000",            "J2K - JPEG2000",
    "J2C - JPEG2000",     "JPX - JPEG2000",                  "JPC - JPEG2000",
    "DDS - Texture Surface", "TGA - Raster Image"};

// Indexed by TSaveSettingsOption, so the order here must follow that enum; otherwise an option
// would be stored under another one's key.
const char* const OptionKeys[SaveSettingsOptionCount] = {"overwrite_file", "delete_original_file",
                                                         "open_file_after_creating", "save_only_in_case_of_change",
                                                         "keep_file_date"};

// The cast keeps UTF-8 bytes above 127 from comparing as negative numbers and being trimmed where
// char is signed.
std::string TrimLow(const std::string& S) {
  size_t b = 0, e = S.size();
  while (b < e && static_cast<unsigned char>(S[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(S[e - 1]) <= 32) --e;
  return S.substr(b, e - b);
}

}  // namespace

// Derives everything from the enum's order: odd numbers are the from-file profiles, even ones the
// new-file profiles, and each such pair shares a format group. A profile inserted in between would
// shift the later ones.
bool GetStorageProfileLists(TSaveSettingsContainerStorageProfile Profile, TSaveSettingsProfileLists& Lists) {
  const int32_t p = Profile;
  if (p < spImgDefFromFile || p > spTextDocImgSpreadsheetDefNew) return false;
  const bool fromFile = p % 2 == 1;
  Lists = TSaveSettingsProfileLists{};
  Lists.AllowCustomFormat = p >= spTextDefFromFile;
  if (fromFile) {
    Lists.Folders = FolderLinesFromFile;
    Lists.FolderIndex = 0;
    Lists.Names = NameLinesFromFile;
    Lists.NameIndex = 1;
    Lists.Formats = {KeepToken};
  } else {
    Lists.Names = NameLinesNew;
  }
  TStrArray formats;
  // spImgAllFromFile (3) and spImgAllNew (4) both give 2 here, spTextDefFromFile (5) gives 3.
  switch ((p + 1) / 2) {
    case 1: formats = {"JPG", "PNG", "BMP"}; break;
    case 2:
      formats = ImageFormatsAll;
      Lists.FormatDropDownCount = 25;
      break;
    case 3: formats = {"TXT", "DAT"}; break;
    case 4: formats = {"TXT", "DAT", "JPG", "PNG", "BMP"}; break;
    case 5: formats = {"TXT", "DAT", "XLSX", "ODS", "JPG", "PNG", "BMP"}; break;
    default: formats = {"TXT", "DAT", "DOCX", "ODT", "XLSX", "ODS", "JPG", "PNG", "BMP"}; break;
  }
  // Appended behind a KeepToken already there, so index 0 selects the token for from-file profiles
  // and the first real format for the others.
  Lists.Formats.insert(Lists.Formats.end(), formats.begin(), formats.end());
  Lists.FormatIndex = Lists.Formats.empty() ? -1 : 0;
  return true;
}

std::string FormatValueFromBoxText(const std::string& Text) {
  const size_t p = Text.find(" - ");
  return TrimLow(p == std::string::npos ? Text : Text.substr(0, p));
}

const char* SaveSettingsOptionKey(TSaveSettingsOption Option) {
  return Option >= 0 && Option < SaveSettingsOptionCount ? OptionKeys[Option] : "";
}

bool TSaveSettingsValues::SetValuesFromPath(const std::string& Path) {
  if (Path.empty()) return false;
  std::string folder, name, ext;
  if (SplitFilePath(Path, folder, name, ext)) {
    ValFolder = folder;
    ValName = name;
    ValFormat = ext;
    return true;
  }
  if (SplitFileExt(Path, name, ext)) {
    ValName = name;
    ValFormat = ext;
    return true;
  }
  return false;
}

void TSaveSettingsValues::ResetOptions() {
  for (int32_t i = 0; i < SaveSettingsOptionCount; ++i)
    if (Show[i]) Opt[i] = DefaultOpt[i];
}

void TSaveSettingsValues::LoadSettings(const TDocINI& Settings, const std::string& Section, bool ResetMissing) {
  std::string s;
  if (Settings.TryReadString(Section, "folder", s)) ValFolder = s;
  if (Settings.TryReadString(Section, "name", s)) ValName = s;
  if (Settings.TryReadString(Section, "format", s)) ValFormat = s;
  for (int32_t i = 0; i < SaveSettingsOptionCount; ++i) {
    if (!Show[i]) continue;
    const bool present = Settings.TryReadString(Section, OptionKeys[i], s);
    // With ResetMissing, a missing key or a text other than "0" and "1" gives the default. Without
    // it a missing key leaves the option alone, and a present text other than "1" means false.
    if (ResetMissing)
      Opt[i] = present && (s == "0" || s == "1") ? s == "1" : DefaultOpt[i];
    else if (present)
      Opt[i] = s == "1";
  }
}

void TSaveSettingsValues::SaveSettings(TDocINI& Settings, const std::string& Section, bool OmitDefaults) const {
  Settings.WriteString(Section, "folder", ValFolder);
  Settings.WriteString(Section, "name", ValName);
  Settings.WriteString(Section, "format", ValFormat);
  for (int32_t i = 0; i < SaveSettingsOptionCount; ++i) {
    // A default left out here comes back only when LoadSettings runs with ResetMissing; otherwise
    // the option keeps whatever it held before.
    if (!Show[i] || (OmitDefaults && Opt[i] == DefaultOpt[i])) continue;
    Settings.WriteString(Section, OptionKeys[i], Opt[i] ? "1" : "0");
  }
}
