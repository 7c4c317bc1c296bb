#include "files/QelMimeTypeFinder.h"

#include "core/QelBasic.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace {

TMimeDatabasePaths Fixture(const TempDir& t) {
  return {t.File("globs2"), t.File("globs"), t.File("generic-icons")};
}

TEST(MimeTypeFinder, ParsesFixtureDatabase) {
  TempDir t{"mime"};
  WriteFile(t.File("globs2"),
            "# comment\n"
            "50:text/x-csrc:*.c\n"
            "50:image/png:*.png\r\n"
            "40:no-second-colon *.nsc\n"
            "50:application/x-fixed:Makefile\n"
            "50:application/x-prefix:README*\n"
            "60:odd:*.odd\n"
            "50:application/x-compressed-tar:*.tar.gz\n");
  WriteFile(t.File("globs"),
            "text/x-other:*.c\n"
            "no colon here\n"
            "audio/x-thing:*.Thing\n");
  WriteFile(t.File("generic-icons"), "# x\ntext/x-csrc:text-x-script\nimage/png: \n");
  TMimeTypeFinder f(Fixture(t));
  EXPECT_FALSE(f.IsFallback());
  ASSERT_EQ(f.Records().size(), 5u);
  EXPECT_EQ(f.Records()[0].Extension, "C");
  EXPECT_EQ(f.Records()[0].MimeType, "text/x-csrc");
  EXPECT_EQ(f.Records()[3].Extension, "TAR.GZ");
  struct Case {
    const char* Ext;
    const char* Icon;
  } cases[] = {{"c", "text-x-script"},       {"PNG", "image-x-generic"}, {"png", "image-x-generic"},
               {"Png", "image-x-generic"},   {"odd", "-x-generic"},      {"thing", "audio-x-generic"},
               {"tar.gz", "application-x-generic"}, {"nsc", "text-x-generic"}, {"xyz", "text-x-generic"}};
  for (const auto& c : cases) EXPECT_EQ(f.GetIconNameOfExtension(c.Ext), c.Icon) << c.Ext;
}

TEST(MimeTypeFinder, FallbackWithoutGenericIcons) {
  TempDir t{"mime"};
  WriteFile(t.File("globs2"), "50:image/png:*.png\n");
  WriteFile(t.File("globs"), "image/png:*.png\n");
  TMimeTypeFinder f(Fixture(t));
  EXPECT_TRUE(f.IsFallback());
  struct Case {
    const char* Ext;
    const char* Icon;
  } cases[] = {{"ODP", "x-office-presentation"}, {"ods", "text-x-generic"}, {"png", "image-x-generic"},
               {"Zip", "package-x-generic"},     {"sh", "text-x-script"},   {"", "text-x-generic"}};
  for (const auto& c : cases) EXPECT_EQ(f.GetIconNameOfExtension(c.Ext), c.Icon) << c.Ext;
  // A database file that is not a regular file counts as missing.
  std::filesystem::create_directory(t.File("generic-icons"));
  EXPECT_TRUE(TMimeTypeFinder(Fixture(t)).IsFallback());
}

// The installed database, asked about files this test writes. Their
// extensions must lead to the icons the desktop shows for those types.
TEST(MimeTypeFinder, InstalledDatabase) {
  if (!std::filesystem::exists("/usr/share/mime/generic-icons"))
    GTEST_SKIP() << "shared-mime-info is not installed (scripts/deps.sh)";
  TMimeTypeFinder f;
  ASSERT_FALSE(f.IsFallback());
  TempDir t{"mimefiles"};
  const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  const std::string pdf = "%PDF-1.4\n%%EOF\n";
  const std::string zip("PK\x05\x06\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22);
  struct Case {
    const char* Name;
    std::string Data;
    const char* Mime;
    const char* Icon;
  } cases[] = {{"picture.png", png, "image/png", "image-x-generic"},
               {"paper.PDF", pdf, "application/pdf", "x-office-document"},
               {"notes.txt", "plain text\n", "text/plain", "text-x-generic"},
               {"bundle.zip", zip, "application/zip", "package-x-generic"}};
  for (const auto& c : cases) {
    WriteFile(t.File(c.Name), c.Data);
    const std::string ext = ExtractFileExtNoDot(t.File(c.Name));
    EXPECT_EQ(f.GetIconNameOfExtension(ext), c.Icon) << c.Name;
    std::string upper = ext;
    for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    std::string mime;
    for (const auto& r : f.Records())
      if (r.Extension == upper) mime = r.MimeType;
    EXPECT_EQ(mime, c.Mime) << c.Name;
  }
}

}  // namespace
