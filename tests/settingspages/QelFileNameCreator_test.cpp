/*
 * Checks how a TFileNameCreatorObj turns an old path and patterns for folder, name and extension
 * into an output path. The tests set the patterns, then read CreateName for the name alone or
 * CreateFileName for the whole path, and compare with literal text. Both take the fixed time of
 * At(), so date placeholders give the same result on each run. The second argument of
 * CreateFileName allows an existing file to be overwritten: outside the last test it is true, so
 * files on disk do not change the expected path.
 */
#include "settingspages/QelFileNameCreator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/TempDir.h"

namespace {

// 2024-03-05 07:08:09
std::tm At() {
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 mean March 2024.
  t.tm_year = 124;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 7;
  t.tm_min = 8;
  t.tm_sec = 9;
  return t;
}

// Only the old path is set. Patterns left empty fall back to the parts of that path, so a test
// sets just what it is about.
TFileNameCreatorObj Creator(const std::string& oldPath) {
  TFileNameCreatorObj c;
  c.SetFileNameOld(oldPath);
  return c;
}

}  // namespace

TEST(FileNameCreator, DefaultsAndResetKeepCleanUpSettings) {
  TFileNameCreatorObj c;
  EXPECT_TRUE(c.ExtensionAlwaysLowerCase());
  EXPECT_TRUE(c.RemoveDisallowedChars());
  EXPECT_EQ(c.DisallowedCharReplacement(), "_");
  EXPECT_EQ(c.FileNumber(), 1);
  EXPECT_EQ(c.FileCount(), 1);

  c.SetFileNameOld("/home/u/pic.jpg");
  c.SetNameNew("x");
  c.SetFileNumber(4);
  c.SetFileCount(9);
  c.SetKeepSubDirs(true);
  c.SetKeepSubDirsBaseDir("/home");
  c.SetDisallowedCharReplacement("-");
  c.SetRemoveDisallowedChars(false);
  c.SetExtensionAlwaysLowerCase(false);
  // The fields above hold values other than their defaults, so one that Reset misses shows up.
  // Number and count go back to 1, not 0, while the three clean-up settings stay as set.
  c.Reset();
  EXPECT_EQ(c.FileNameOld(), "");
  EXPECT_EQ(c.FolderOld(), "");
  EXPECT_EQ(c.NameOld(), "");
  EXPECT_EQ(c.ExtensionOld(), "");
  EXPECT_EQ(c.NameNew(), "");
  EXPECT_EQ(c.FileNumber(), 1);
  EXPECT_EQ(c.FileCount(), 1);
  EXPECT_FALSE(c.KeepSubDirs());
  EXPECT_EQ(c.KeepSubDirsBaseDir(), "");
  EXPECT_EQ(c.DisallowedCharReplacement(), "-");
  EXPECT_FALSE(c.RemoveDisallowedChars());
  EXPECT_FALSE(c.ExtensionAlwaysLowerCase());
}

TEST(FileNameCreator, SplitsOldPathTrimsNewValuesAndEndsBaseDir) {
  struct Case { const char* path; const char* folder; const char* name; const char* ext; };
  // The last dot after the last slash splits name from extension. Without such a dot all three
  // parts stay empty, the folder too.
  const Case cases[] = {
      {"/home/u/pic.jpg", "/home/u", "pic", "jpg"},
      {"/home/u/v1.2/README", "", "", ""},  // the dot of a folder is no extension
      {"/home/u/a.tar.gz", "/home/u", "a.tar", "gz"},
      {"pic.png", "", "pic", "png"},
  };
  for (const Case& k : cases) {
    TFileNameCreatorObj c = Creator(k.path);
    EXPECT_EQ(c.FolderOld(), k.folder) << k.path;
    EXPECT_EQ(c.NameOld(), k.name) << k.path;
    EXPECT_EQ(c.ExtensionOld(), k.ext) << k.path;
  }
  // The setters trim white space at both ends but leave tokens and case alone: "PNG" is
  // lower-cased only when a path is built.
  TFileNameCreatorObj c;
  c.SetFolderNew(" \t%folder%/new \n");
  c.SetNameNew("  %name%-1 ");
  c.SetExtensionNew("\tPNG ");
  EXPECT_EQ(c.FolderNew(), "%folder%/new");
  EXPECT_EQ(c.NameNew(), "%name%-1");
  EXPECT_EQ(c.ExtensionNew(), "PNG");
  // The base is stored with one closing slash, given or not. In that form "/data/" is no prefix of
  // a sibling such as "/database/x".
  c.SetKeepSubDirsBaseDir("/data");
  EXPECT_EQ(c.KeepSubDirsBaseDir(), "/data/");
  c.SetKeepSubDirsBaseDir("/data/");
  EXPECT_EQ(c.KeepSubDirsBaseDir(), "/data/");
}

TEST(FileNameCreator, ExpandsEveryPlaceholderOfTheName) {
  struct Case { const char* pattern; const char* name; };
  // The keep tokens of four languages work side by side, and an empty pattern means the same. In
  // "%name%t%num%" the second percent sign is used up by "%name%", so "t" is plain text and the
  // result is "pict7". Unknown tokens and lone percent signs pass through unchanged.
  const Case cases[] = {
      {"<keep>", "pic"},
      {"<beibehalten>", "pic"},
      {"<preservar>", "pic"},
      {"<conserver>", "pic"},
      {"", "pic"},
      {"<keep>-small", "pic-small"},
      {"%name%-1", "pic-1"},
      {"%name%", "pic"},
      {"%num%", "7"},
      {"%abs0num%", "007"},
      {"%abs0num%-%abs%", "007-120"},
      {"%folder1%-%num%", "u-7"},
      {"%yyyy%-%mm%-%tt%", "2024-03-05"},
      {"%yyyy%-%mm%-%dd%", "2024-03-05"},
      {"%jjjj%-%jj%-%yy%", "2024-24-24"},
      {"%d%.%t%", "5.5"},
      {"%hh%-%ii%-%ss%", "07-08-09"},
      {"%date% %time%", "2024-03-05 07-08-09"},
      {"%name%_%date%_%time%", "pic_2024-03-05_07-08-09"},
      // A token is read whole: no "%t%" across two neighbours.
      {"%name%t%num%", "pict7"},
      {"100% %unknown% %", "100% %unknown% %"},
  };
  TFileNameCreatorObj c = Creator("/home/u/pic.jpg");
  // The table depends on file 7 of 120: "%abs0num%" pads the number to the width of the count,
  // three digits, hence "007".
  c.SetFileNumber(7);
  c.SetFileCount(120);
  for (const Case& k : cases) {
    c.SetNameNew(k.pattern);
    EXPECT_EQ(c.CreateName(At()), k.name) << k.pattern;
  }
}

TEST(FileNameCreator, BuildsFolderAndExtension) {
  struct Case { const char* folder; const char* ext; const char* path; };
  // The name is fixed to "out", so rows differ only in folder and extension. A leading dot of the
  // extension is dropped, and a closing slash of the folder is not doubled, not even for "/".
  const Case cases[] = {
      {"<keep>", "<keep>", "/home/u/out.jpg"},
      {"%folder%/new", "PNG", "/home/u/new/out.png"},
      {"%ordner%/neu", "png", "/home/u/neu/out.png"},  // translated folder tokens typed by hand
      {"%dossier%/%carpeta1%", "png", "/home/u/u/out.png"},
      {"%folder%/%yyyy%-%mm%-%tt%", ".Txt", "/home/u/2024-03-05/out.txt"},
      {"/tmp/x/", "", "/tmp/x/out.jpg"},  // an empty extension keeps the old one
      {"sub", "<keep>", "/home/u/sub/out.jpg"},  // relative folders lie beside the original
      {"/", "jpg", "/out.jpg"},
  };
  TFileNameCreatorObj c = Creator("/home/u/pic.jpg");
  c.SetNameNew("out");
  for (const Case& k : cases) {
    c.SetFolderNew(k.folder);
    c.SetExtensionNew(k.ext);
    EXPECT_EQ(c.CreateFileName(At(), true), k.path) << k.folder << " " << k.ext;
  }
  TFileNameCreatorObj bare = Creator("pic.jpg");
  // An old path without a folder makes "%folder%" a dot. Empty text would turn the pattern into
  // "/new", a folder at the root.
  bare.SetFolderNew("%folder%/new");
  EXPECT_EQ(bare.CreateFileName(At(), true), "./new/pic.jpg");
  c.SetExtensionAlwaysLowerCase(false);
  c.SetFolderNew("<keep>");
  c.SetExtensionNew("PNG");
  EXPECT_EQ(c.CreateFileName(At(), true), "/home/u/out.PNG");
}

TEST(FileNameCreator, KeepsSubFoldersBelowTheBase) {
  TFileNameCreatorObj c = Creator("/data/a/b/pic.jpg");
  c.SetFolderNew("/out");
  c.SetKeepSubDirs(true);
  c.SetKeepSubDirsBaseDir("/data");
  // Taking the base from "/data/a/b" leaves "a/b", which is appended to the new folder. An
  // original outside the base, as below, adds nothing.
  EXPECT_EQ(c.CreateFileName(At(), true), "/out/a/b/pic.jpg");
  c.SetKeepSubDirsBaseDir("/elsewhere");
  EXPECT_EQ(c.CreateFileName(At(), true), "/out/pic.jpg");
  // A base that the original reaches only through ".." cannot lift the result out of "/out".
  TFileNameCreatorObj d = Creator("/data/../etc/pic.jpg");
  d.SetFolderNew("/out");
  d.SetKeepSubDirs(true);
  d.SetKeepSubDirsBaseDir("/data/");
  // As plain text the old folder does start with "/data/", leaving "../etc". Both dots of the ".."
  // component are replaced, which gives "__/etc".
  EXPECT_EQ(d.CreateFileName(At(), true), "/out/__/etc/pic.jpg");
}

TEST(FileNameCreator, NameNeverLeavesItsFolder) {
  struct Case { const char* oldPath; const char* pattern; const char* name; };
  // Each disallowed character becomes one replacement. Dots are replaced only where they make up
  // the whole name, so "../../etc/passwd" keeps its dots and loses just the slashes.
  const Case cases[] = {
      {"/in/pic.jpg", "../../etc/passwd", ".._.._etc_passwd"},
      {"/in/pic.jpg", "..", "__"},
      {"/in/pic.jpg", ".", "_"},
      {"/in/pic.jpg", "a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
      {"/in/pic.jpg", "tab\there\x7f", "tab_here_"},
      {"/in/..jpg", "%name%", "_"},       // a name made of a dot
      {"/in/...jpg", "%name%", "__"},     // and of two
      {"/in/a\nb.jpg", "%name%", "a_b"},  // control characters from outside names
  };
  for (const Case& k : cases) {
    TFileNameCreatorObj c = Creator(k.oldPath);
    c.SetNameNew(k.pattern);
    EXPECT_EQ(c.CreateName(At()), k.name) << k.pattern;
    const std::string path = c.CreateFileName(At(), true);
    // "/in" is 3 characters long, so a last slash at index 3 shows that the name added no folder
    // level.
    EXPECT_EQ(path.rfind('/'), std::string("/in").size()) << path;
  }
  // Placeholder values in the folder pattern stay one component each.
  TFileNameCreatorObj c = Creator("/in/...jpg");
  c.SetFolderNew("/out/%name%");
  c.SetNameNew("x");
  EXPECT_EQ(c.CreateFileName(At(), true), "/out/__/x.jpg");
  // A replacement that is itself a separator is not used.
  for (const char* rep : {"/", "..", "\n"}) {
    // The underscore steps in for all three, also for the two that are no separators but would
    // still spoil a name.
    c.SetDisallowedCharReplacement(rep);
    c.SetNameNew("a/b");
    EXPECT_EQ(c.CreateName(At()), "a_b") << rep;
    c.SetNameNew(".");
    EXPECT_EQ(c.CreateName(At()), "_") << rep;
  }
  // Without the clean-up only what breaks a path is replaced.
  c.SetDisallowedCharReplacement("-");
  c.SetRemoveDisallowedChars(false);
  c.SetNameNew("a:b/c");
  EXPECT_EQ(c.CreateName(At()), "a:b-c");
}

TEST(FileNameCreator, LongNamesFitOneComponent) {
  TFileNameCreatorObj c = Creator("/in/pic.jpg");
  std::string longName;
  for (int i = 0; i < 200; ++i) longName += "\xC3\xA4";  // 400 bytes of two-byte characters
  c.SetNameNew(longName);
  const std::string path = c.CreateFileName(At(), true);
  const std::string file = path.substr(path.rfind('/') + 1);
  // The limit of 255 bytes covers name and extension together. ".jpg" leaves 251 for the name, an
  // odd number, so cutting there would split a two-byte character.
  EXPECT_LE(file.size(), 255u);
  EXPECT_EQ(file.substr(file.size() - 4), ".jpg");
  EXPECT_EQ((file.size() - 4) % 2, 0u) << "a character was cut in half";
  c.SetNameNew(" ");
  EXPECT_EQ(c.CreateFileName(At(), true), "/in/pic.jpg");  // blank means keep
  c.SetNameNew("%unknown");
  // The extension alone exceeds the limit. An empty result reports the failure, so callers have to
  // test for it before opening a file.
  c.SetExtensionNew(std::string(300, 'x'));
  EXPECT_EQ(c.CreateFileName(At(), true), "");  // no room left for a name
}

TEST(FileNameCreator, NeverOverwritesUnlessAsked) {
  TempDir dir;
  const std::string folder = dir.Path();
  TFileNameCreatorObj c = Creator(folder + "/pic.jpg");
  c.SetNameNew("out");
  EXPECT_EQ(c.CreateFileName(At(), false), folder + "/out.jpg");
  // Each stream is a temporary that closes at the end of its statement, so both files exist before
  // the next call. Counting starts at 2: "out" and "out-2" are taken, "out-3" is free.
  std::ofstream(folder + "/out.jpg") << "x";
  std::ofstream(folder + "/out-2.jpg") << "x";
  EXPECT_EQ(c.CreateFileName(At(), false), folder + "/out-3.jpg");
  EXPECT_EQ(c.CreateFileName(At(), true), folder + "/out.jpg");
  // A dangling link counts as taken: writing through it would create its target.
  std::filesystem::create_symlink(folder + "/nowhere", folder + "/out-3.jpg");
  EXPECT_EQ(c.CreateFileName(At(), false), folder + "/out-4.jpg");
}
