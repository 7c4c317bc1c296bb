/*
 * Checks where a program's configuration files are looked for, which names are accepted there, and
 * how text, single values and whole documents travel to and from the two places: the settings
 * folder and the program folder. The tests built on the fixture prepare files in one or both
 * places, call the code under test, and compare raw file contents or returned values. The order in
 * which the two places are asked is an argument of the reading calls, so the same pair of files is
 * read both ways round. Refused calls are followed by checks that neighbouring files are still as
 * they were.
 */
#include "framework/QelConfig.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/QelBasic.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// A private XDG_CONFIG_HOME and a private program folder per test.
class ConfigDirs : public TempConfigHome {
 protected:
  void SetUp() override {
    // Process id and test name together keep the file name apart between tests and between runs at
    // the same time: process 4711 in SmallTextFiles uses cfgtest_4711_SmallTextFiles.cfg.
    std::string tag = std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    FProg = "Prog" + std::to_string(::getpid());
    FAppFile = "cfgtest_" + tag + ".cfg";
    FSavedCmdLine = GetCmdLineItems();
    // The only command-line item is a path inside FAppDir, which is how the test gets its private
    // program folder; the old items are saved just before.
    SetCmdLineItems({FAppDir.File("prog")});
  }
  // The command line is shared by the whole process, so a later test would otherwise see a path in
  // a folder that is gone.
  void TearDown() override { SetCmdLineItems(FSavedCmdLine); }
  TempDir FAppDir{"qelapp"};
  TStrArray FSavedCmdLine;
  std::string FProg, FAppFile;
};

}  // namespace

TEST_F(ConfigDirs, SettingsDirectoryFollowsXDGOrHome) {
  EXPECT_EQ(GetSettingsDirectory("Tintlet"), FBase.string() + "/Quorlen/Tintlet/");
  // A base that already ends in a slash gives the same path, without a doubled slash.
  setenv("XDG_CONFIG_HOME", (FBase.string() + "/").c_str(), 1);
  EXPECT_EQ(GetSettingsDirectory("Tintlet"), FBase.string() + "/Quorlen/Tintlet/");
  // Copied into a string, because the setenv below may invalidate the pointer that getenv
  // returned.
  std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(GetSettingsDirectory("Tintlet"), "/home/someone/.config/Quorlen/Tintlet/");
  setenv("XDG_CONFIG_HOME", "relative/path", 1);  // not absolute: ignored
  EXPECT_EQ(GetSettingsDirectory("Tintlet"), "/home/someone/.config/Quorlen/Tintlet/");
  setenv("HOME", home.c_str(), 1);
  EXPECT_FALSE(fs::exists(FBase / "Quorlen"));  // nothing created
}

TEST(ConfigNames, PlainFileNames) {
  struct Case {
    const char* Name;
    bool Plain;
  } cases[] = {{"start.tlx", true}, {"my profile", true}, {"", false},       {".", false},
               {"..", false},       {"a/b", false},       {"a\\b", false},   {"../x", false}};
  for (const auto& c : cases) EXPECT_EQ(IsPlainFileName(c.Name), c.Plain) << c.Name;
  // The length is given because a string built from the bare literal would end at the zero byte
  // and test only "a", which is a plain name.
  EXPECT_FALSE(IsPlainFileName(std::string("a\0b", 3)));
}

TEST_F(ConfigDirs, SmallTextFiles) {
  // The accented letter takes two bytes in UTF-8 yet comes out as one question mark, so the
  // replacement goes by character and not by byte.
  EXPECT_TRUE(SaveTextToSettingsDirectory(FProg, "lang.cfg", "lang=dé"));
  EXPECT_EQ(ReadFile(GetSettingsDirectory(FProg) + "lang.cfg"), "lang=d?");  // plain ASCII
  // Empty text makes a file of zero bytes here, whereas the program folder's function further down
  // refuses it and creates nothing.
  EXPECT_TRUE(SaveTextToSettingsDirectory(FProg, "empty.cfg", ""));
  EXPECT_EQ(fs::file_size(GetSettingsDirectory(FProg) + "empty.cfg"), 0u);
  EXPECT_FALSE(SaveTextToSettingsDirectory("", "x.cfg", "a"));
  EXPECT_FALSE(SaveTextToSettingsDirectory(FProg, "", "a"));
  EXPECT_FALSE(SaveTextToSettingsDirectory(FProg, "../escape.cfg", "a"));
  // One step up from the program's folder is the folder shared by the maker's programs, so that is
  // where an escaped file would turn up.
  EXPECT_FALSE(fs::exists(FBase / "Quorlen" / "escape.cfg"));

  EXPECT_FALSE(SaveTextToAppDirectory(FAppFile, ""));
  EXPECT_FALSE(fs::exists(GetAppDir() + FAppFile));
  EXPECT_TRUE(SaveTextToAppDirectory(FAppFile, "x=1"));
  EXPECT_EQ(LoadTextFromAppDirectory(FAppFile), "x=1");
  EXPECT_EQ(LoadTextFromSettingsDirectory(FProg, "lang.cfg"), "lang=d?");
  // A missing file reads as empty text, so a caller cannot tell it from an empty file by the
  // result.
  EXPECT_EQ(LoadTextFromSettingsDirectory(FProg, "missing.cfg"), "");
  EXPECT_EQ(LoadTextFromSettingsDirectory("", "lang.cfg"), "");
}

TEST_F(ConfigDirs, ReadConfigValueTable) {
  // In the row with "x=1\r\nlang= es \r\nlang=it" the carriage return counts as part of the line
  // end, the blanks round "es" stay in the value, and the second lang line is never used.
  struct Case {
    const char* Name;
    const char* AppText;       // nullptr: no file in the program folder
    const char* SettingsText;  // nullptr: no file in the settings folder
    bool AppDirFirst;
    const char* Expected;
  } cases[] = {
      {"program folder first", "lang=de", "lang=fr", true, "de"},
      {"settings folder first", "lang=de", "lang=fr", false, "fr"},
      {"empty value lets the other place answer", "lang=", "lang=fr", true, "fr"},
      {"upper-case key is another key", "Lang=de", nullptr, true, ""},
      {"blank before the key", " lang=de", nullptr, true, ""},
      {"first matching line, untrimmed", "x=1\r\nlang= es \r\nlang=it", nullptr, true, " es "},
      {"value keeps further equals", "lang=a=b", nullptr, true, "a=b"},
      {"missing everywhere", nullptr, nullptr, true, ""},
  };
  for (const auto& c : cases) {
    // Both places are emptied before each row, or a file from the row before would answer where
    // this row says there is none.
    fs::remove(GetAppDir() + FAppFile);
    fs::remove_all(FBase / "Quorlen");
    if (c.AppText) WriteFile(GetAppDir() + FAppFile, c.AppText);
    if (c.SettingsText) WriteFile(GetSettingsDirectory(FProg) + FAppFile, c.SettingsText);
    EXPECT_EQ(ReadConfigValue(FProg, FAppFile, "lang", c.AppDirFirst), c.Expected) << c.Name;
  }
  EXPECT_EQ(ReadConfigValue(FProg, FAppFile, "", true), "");
}

TEST_F(ConfigDirs, LoadFromConfigDirectoriesTakesOnlyTheFirstPlace) {
  WriteFile(GetAppDir() + FAppFile, "[s]\nfrom=app\n");
  WriteFile(GetSettingsDirectory(FProg) + FAppFile, "[s]\nfrom=user\nonly=user\n");
  TConfigSaver a;
  EXPECT_TRUE(a.LoadFromConfigDirectories(FAppFile, FProg, true));
  // The whole document is compared: had the settings folder been merged in, its key "only" would
  // appear here.
  EXPECT_EQ(a.SaveToText(), "[s]\nfrom=app\n");
  TConfigSaver u;
  EXPECT_TRUE(u.LoadFromConfigDirectories(FAppFile, FProg, false));
  EXPECT_EQ(u.ReadString("s", "from", ""), "user");
  // With the first place empty the second one answers, although the program folder is still asked
  // first.
  fs::remove(GetAppDir() + FAppFile);
  TConfigSaver fallback;
  EXPECT_TRUE(fallback.LoadFromConfigDirectories(FAppFile, FProg, true));
  EXPECT_EQ(fallback.ReadString("s", "from", ""), "user");
  TConfigSaver none;
  EXPECT_FALSE(none.LoadFromConfigDirectories("missing.cfg", FProg, true));
}

TEST_F(ConfigDirs, ConfigSaverWritesIntoBothPlaces) {
  TConfigSaver doc;
  doc.WriteString("s", "k", "v");
  ASSERT_TRUE(doc.SaveToSettingsDirectory("start.tlx", FProg));
  EXPECT_EQ(ReadFile(GetSettingsDirectory(FProg) + "start.tlx"), "[s]\nk=v\n");
  ASSERT_TRUE(doc.SaveToAppDirectory(FAppFile));
  EXPECT_EQ(ReadFile(GetAppDir() + FAppFile), "[s]\nk=v\n");
  // The name is checked on the way out too, so a document cannot be written above the program's
  // folder.
  EXPECT_FALSE(doc.SaveToSettingsDirectory("../../out.tlx", FProg));
  EXPECT_FALSE(doc.SaveToSettingsDirectory("x.tlx", ""));
}

TEST_F(ConfigDirs, DeleteSettingsDirectoryRemovesOnlyTheProgramsFolder) {
  EXPECT_TRUE(DeleteSettingsDirectory(FProg));  // no folder: success

  std::string dir = GetSettingsDirectory(FProg);
  WriteFile(dir + "start.tlx", "[s]\nk=v\n");
  WriteFile(dir + "sub/deep.txt", "x");
  WriteFile(FBase / "outside" / "keep.txt", "keep");
  // A removal that followed this link would delete keep.txt, which lies outside the folder.
  fs::create_directory_symlink(FBase / "outside", dir + "link");
  WriteFile(FBase / "Quorlen" / "OtherProg" / "start.cfg", "other");

  // An empty or path-like name would reach the maker's folder or beyond.
  for (const char* bad : {"", ".", "..", "../Quorlen", "a/b"}) {
    EXPECT_FALSE(DeleteSettingsDirectory(bad)) << bad;
  }
  // Looked at before the valid call below, so that damage by a refused name is not mistaken for
  // damage by the real removal.
  EXPECT_TRUE(fs::exists(FBase / "Quorlen" / "OtherProg" / "start.cfg"));

  EXPECT_TRUE(DeleteSettingsDirectory(FProg));
  EXPECT_FALSE(fs::exists(dir));
  EXPECT_EQ(ReadFile(FBase / "outside" / "keep.txt"), "keep");  // the link's target stays
  EXPECT_TRUE(fs::exists(FBase / "Quorlen" / "OtherProg" / "start.cfg"));
}
