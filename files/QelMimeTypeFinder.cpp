/*
 * Maps a file extension to an icon name through tables parsed during construction. Glob lines
 * become records in FRecords, and FIndex leads from an upper-case extension to its record's place
 * there. A second pass gives each record its icon name, so the patterns have to be read before the
 * icons are assigned. A lookup is then one hash probe, or a scan of kFallback while FFallback is
 * set; an unknown extension gets FDefaultIconName.
 */
#include "files/QelMimeTypeFinder.h"

#include "core/QelBasic.h"

namespace {

// Changes only the bytes a to z, whatever the locale; bytes of multi-byte UTF-8 characters pass
// through untouched.
std::string AsciiUpper(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

struct TFallbackRow {
  const char* Extensions;  // blank-separated
  const char* IconName;
};

constexpr TFallbackRow kFallback[] = {
    {"ZIP RAR", "package-x-generic"},
    {"XPM TIFF PNG JPG JPEG ICO ICNS GIF BMP", "image-x-generic"},
    {"XLSX XLS", "x-office-spreadsheet"},
    {"WMA WAV OGG MP3 FLAC", "audio-x-generic"},
    {"TXT", "text-x-generic"},
    {"TTF OTF", "font-x-generic"},
    {"SH BAT", "text-x-script"},
    {"PPTX PPT ODP", "x-office-presentation"},
    {"ODT DOCX DOC", "x-office-document"},
    {"MPEG MP4 AVI", "video-x-generic"},
    {"HTML HTM", "text-html"},
};

// Calls `line` for every line of the text (LF, CR LF or CR ends one).
template <class F>
void ForEachLine(std::string_view text, F line) {
  while (!text.empty()) {
    const size_t end = text.find_first_of("\r\n");
    line(text.substr(0, end));
    if (end == std::string_view::npos) break;
    // CR LF counts as two ends, so "a\r\nb" gives "a", "" and "b"; the callers skip the empty
    // line.
    text.remove_prefix(end + 1);
  }
}

bool ReadDatabaseFile(const std::string& path, std::string& data) {
  return ReadFileBytes(path, data, kMaxMimeDatabaseFileSize);
}

}  // namespace

TMimeTypeFinder::TMimeTypeFinder() : TMimeTypeFinder(TMimeDatabasePaths()) {}

TMimeTypeFinder::TMimeTypeFinder(const TMimeDatabasePaths& Paths) { LoadMimeDatabase(Paths); }

void TMimeTypeFinder::LoadMimeDatabase(const TMimeDatabasePaths& Paths) {
  FFallback = true;
  std::string globs2, globs, icons;
  const bool hasGlobs2 = ReadDatabaseFile(Paths.Globs2, globs2);
  const bool hasGlobs = ReadDatabaseFile(Paths.Globs, globs);
  const bool hasIcons = ReadDatabaseFile(Paths.GenericIcons, icons);
  // One glob file is enough, but without the icon file nothing is loaded and lookups stay with the
  // built-in table.
  if (!(hasGlobs2 || hasGlobs) || !hasIcons) return;
  LoadFromTexts(globs2, hasGlobs2, globs, hasGlobs, icons);
}

void TMimeTypeFinder::LoadFromTexts(std::string_view Globs2, bool HasGlobs2, std::string_view Globs, bool HasGlobs,
                                    std::string_view GenericIcons) {
  // globs2 goes first: AddGlobPattern keeps the first record of an extension, so globs adds only
  // what globs2 lacks.
  if (HasGlobs2)
    ForEachLine(Globs2, [&](std::string_view line) {
      if (line.empty() || line[0] == '#') return;
      const size_t c1 = line.find(':');
      if (c1 == std::string_view::npos) return;
      const size_t c2 = line.find(':', c1 + 1);
      if (c2 == std::string_view::npos) return;
      // In "50:image/png:*.png" the colons are at 2 and 12, so the type is the 9 characters from
      // 3. The leading number is not used; line order decides between patterns.
      AddGlobPattern(TrimText(line.substr(c2 + 1)), TrimText(line.substr(c1 + 1, c2 - c1 - 1)));
    });
  if (HasGlobs)
    ForEachLine(Globs, [&](std::string_view line) {
      if (line.empty() || line[0] == '#') return;
      const size_t c1 = line.find(':');
      if (c1 == std::string_view::npos) return;
      AddGlobPattern(TrimText(line.substr(c1 + 1)), TrimText(line.substr(0, c1)));
    });
  TStrStrHashTable icons(513);
  ForEachLine(GenericIcons, [&](std::string_view line) {
    if (line.empty() || line[0] == '#') return;
    const size_t c1 = line.find(':');
    if (c1 == std::string_view::npos) return;
    // An entry without an icon name is no entry: the derived name stays.
    const std::string icon = TrimText(line.substr(c1 + 1));
    if (!icon.empty()) icons.SetValue(TrimText(line.substr(0, c1)), icon);
  });
  for (auto& rec : FRecords) {
    // A listed icon goes straight into the record; otherwise the part before the slash makes one,
    // as image/png gives "image-x-generic".
    if (!icons.TryGetValue(rec.MimeType, rec.IconName)) {
      const size_t slash = rec.MimeType.find('/');
      rec.IconName = rec.MimeType.substr(0, slash == std::string::npos ? 0 : slash) + "-x-generic";
    }
  }
  FFallback = false;
}

void TMimeTypeFinder::AddGlobPattern(std::string_view Pattern, std::string_view MimeType) {
  // Literal names and other glob forms are dropped; "*.tar.gz" is kept whole as "TAR.GZ".
  if (!Pattern.starts_with("*.")) return;
  std::string ext = UTF8UpperCase(Pattern.substr(2));
  if (FIndex.ContainsKey(ext)) return;  // the first pattern read wins
  // The size before the push is the new record's index, and the push moves ext away, so this has
  // to come first.
  FIndex.SetValue(ext, int32_t(FRecords.size()));
  FRecords.push_back({std::move(ext), std::string(MimeType), std::string()});
}

std::string TMimeTypeFinder::GetIconNameOfExtension(std::string_view Extension) const {
  const std::string ext = AsciiUpper(Extension);
  if (FFallback) {
    for (const auto& row : kFallback) {
      std::string_view all(row.Extensions);
      while (!all.empty()) {
        const size_t sp = all.find(' ');
        // Whole words are compared, so "JP" does not match "JPG". At the last word sp is npos and
        // substr takes the rest.
        if (all.substr(0, sp) == ext) return row.IconName;
        all = sp == std::string_view::npos ? std::string_view() : all.substr(sp + 1);
      }
    }
    return FDefaultIconName;
  }
  int32_t index = -1;
  if (FIndex.TryGetValue(ext, index)) return FRecords[size_t(index)].IconName;
  return FDefaultIconName;
}
