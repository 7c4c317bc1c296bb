#pragma once
// File extension -> generic icon name, from the shared MIME-info database
// as installed (globs2, globs, generic-icons); a small built-in table stands
// in while the database is missing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/QelHashTables.h"

struct TMimeTypeRec {
  std::string Extension;  // UTF-8 upper case, pattern without "*."
  std::string MimeType;
  std::string IconName;
};
using TMimeTypeRecArr = std::vector<TMimeTypeRec>;

// Where the database lives; tests point it at fixture files.
struct TMimeDatabasePaths {
  std::string Globs2 = "/usr/share/mime/globs2";
  std::string Globs = "/usr/share/mime/globs";
  std::string GenericIcons = "/usr/share/mime/generic-icons";
};

// Each database file is read only up to this size; a larger one counts as
// missing.
inline constexpr uint64_t kMaxMimeDatabaseFileSize = 16 * 1024 * 1024;

class TMimeTypeFinder {
 public:
  TMimeTypeFinder();
  explicit TMimeTypeFinder(const TMimeDatabasePaths& Paths);
  TMimeTypeFinder(const TMimeTypeFinder&) = delete;
  TMimeTypeFinder& operator=(const TMimeTypeFinder&) = delete;

  // Extension without its dot, any letter case.
  std::string GetIconNameOfExtension(std::string_view Extension) const;

  bool IsFallback() const { return FFallback; }
  const TMimeTypeRecArr& Records() const { return FRecords; }
  const std::string& DefaultIconName() const { return FDefaultIconName; }

  // The three files' texts, already read; used by LoadMimeDatabase and by
  // the fuzz target.
  void LoadFromTexts(std::string_view Globs2, bool HasGlobs2, std::string_view Globs, bool HasGlobs,
                     std::string_view GenericIcons);

 private:
  void LoadMimeDatabase(const TMimeDatabasePaths& Paths);
  void AddGlobPattern(std::string_view Pattern, std::string_view MimeType);

  TMimeTypeRecArr FRecords;
  TStrIntHashTable FIndex{511};
  bool FFallback = true;
  std::string FDefaultIconName = "text-x-generic";
};
