/*
 * Checks the save settings without any window: translating placeholders and keep tokens, the lists
 * of the storage profiles, splitting box texts and paths, and storing values in an INI section.
 * TSaveSettingsValues holds three texts and the options, which lie in the parallel arrays Opt,
 * DefaultOpt and Show, indexed by TSaveSettingsOption. DefaultOpt is what a reset falls back to
 * and what saving can leave out. Show limits saving, resetting and loading to the visible options.
 */
#include "settingspages/SaveSettingsContainerModel.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/QelDocINI.h"

TEST(SaveSettingsModel, NormalizeKeepToken) {
  struct Case { const char* text; int32_t lang; const char* out; };
  // Every keep token in the text, whatever its language, becomes the one of the target language.
  // Language 2 has no word of its own here and gets "<keep>".
  const Case cases[] = {
      {"<preservar>/x", 1, "<beibehalten>/x"},
      {"<preservar>/x", 0, "<keep>/x"},
      {"<keep>", 4, "<preservar>"},
      {"<keep> <beibehalten>", 6, "<conserver> <conserver>"},
      {"<Keep>", 1, "<Keep>"},  // case-sensitive
      {"<conserver>", 2, "<keep>"},
      {"no token", 1, "no token"},
      {"", 1, ""},
  };
  for (const Case& k : cases) EXPECT_EQ(NormalizeKeepToken(k.text, k.lang), k.out) << k.text << " " << k.lang;
}

TEST(SaveSettingsModel, TranslatePlaceholders) {
  struct Case { const char* text; int32_t lang; const char* out; };
  // Year and day letters follow the language: "jj" and "t" for 1, "yy" and "d" for 0 and 6. Folder
  // words go to the neutral "%folder%" in every language. The word after them becomes "new" only
  // if it belongs to the same language as the folder token, so "%ordner%/nuevo" keeps "nuevo".
  const Case cases[] = {
      {"%yyyy%-%mm%-%tt%", 1, "%jjjj%-%mm%-%tt%"},
      {"%jjjj%-%mm%-%tt%", 0, "%yyyy%-%mm%-%dd%"},
      {"%yy% %d%", 1, "%jj% %t%"},
      {"%jj% %t%", 6, "%yy% %d%"},
      {"<keep>", 1, "<beibehalten>"},
      {"<beibehalten>", 0, "<keep>"},
      {"%ordner%/neu", 0, "%folder%/new"},
      {"%carpeta%/nuevo", 1, "%folder%/new"},
      {"%dossier%/nouveau", 4, "%folder%/new"},
      {"%ordner%/%dossier1%-%num%", 6, "%folder%/%folder1%-%num%"},
      {"%folder%/new", 1, "%folder%/new"},  // folders stay neutral
      {"<preservar>/%tt%", 1, "<beibehalten>/%tt%"},
      {"plain", 1, "plain"},
      {"", 1, ""},
      // Placeholders are read whole: no match across two neighbours.
      {"%name%t%num%", 0, "%name%t%num%"},
      {"%name%t%num%", 1, "%name%t%num%"},
      {"%num%d%name%", 1, "%num%d%name%"},
      {"%yy%tt%dd%", 1, "%jj%tt%tt%"},
      {"50%t%", 0, "50%d%"},                  // a lone percent sign before a token
      {"%d%%", 1, "%t%%"},
      {"%unknown%d%", 1, "%unknown%t%"},     // not a placeholder: the next one is still read
      {"%ordner%/neues", 0, "%folder%/neues"},  // only the whole word
      {"%carpeta%/nuevo/%t%", 1, "%folder%/new/%t%"},
      {"%folder%/neu", 1, "%folder%/neu"},       // a folder the user named
      {"%ordner%/nuevo", 0, "%folder%/nuevo"},
      {"%ORDNER%", 0, "%ORDNER%"},             // placeholders are case-sensitive
  };
  // The text is read from left to right. In "%yy%tt%dd%" the token "%yy%" uses up its closing
  // percent sign, so the first "tt" is plain text and only "%dd%" is still translated. An unknown
  // word uses up nothing: the percent sign after "%unknown" can open "%d%".
  for (const Case& k : cases) EXPECT_EQ(TranslatePlaceholders(k.text, k.lang), k.out) << k.text << " " << k.lang;
}

TEST(SaveSettingsModel, StorageProfiles) {
  TSaveSettingsProfileLists l;
  // The custom profile has no lists of its own, which the return value reports.
  EXPECT_FALSE(GetStorageProfileLists(spCustom, l));

  ASSERT_TRUE(GetStorageProfileLists(spImgDefNew, l));
  EXPECT_FALSE(l.AllowCustomFormat);
  EXPECT_TRUE(l.Folders.empty());
  EXPECT_EQ(l.Names, (TStrArray{"%yyyy%-%mm%-%tt%", "%hh%-%ii%-%ss%", "%date% %time%"}));
  // An index of -1 means that no entry is suggested.
  EXPECT_EQ(l.NameIndex, -1);
  EXPECT_EQ(l.Formats, (TStrArray{"JPG", "PNG", "BMP"}));
  EXPECT_EQ(l.FormatIndex, 0);

  // The same object is filled again. The exact sizes below show that a call replaces the lists of
  // the previous profile instead of appending to them.
  ASSERT_TRUE(GetStorageProfileLists(spImgAllFromFile, l));
  EXPECT_FALSE(l.AllowCustomFormat);
  EXPECT_EQ(l.Folders, (TStrArray{"<keep>", "%folder%/new", "%folder%/%yyyy%-%mm%-%tt%"}));
  EXPECT_EQ(l.FolderIndex, 0);
  ASSERT_EQ(l.Names.size(), 11u);
  EXPECT_EQ(l.Names[l.NameIndex], "%name%-1");
  EXPECT_EQ(l.Formats.size(), 30u);
  EXPECT_EQ(l.Formats[0], "<keep>");
  EXPECT_EQ(l.Formats[2], "PNG - Portable Network Graphics");
  EXPECT_EQ(l.FormatDropDownCount, 25);

  // Every text profile: custom formats, "<keep>" only for FromFile, the
  // format list by pair.
  struct Case { TSaveSettingsContainerStorageProfile p; size_t formats; const char* last; };
  // Within each pair the FromFile profile has one format more than the New one, the keep token at
  // the front.
  const Case cases[] = {
      {spTextDefFromFile, 3, "DAT"},           {spTextDefNew, 2, "DAT"},
      {spTextAndImgDefFromFile, 6, "BMP"},     {spTextAndImgDefNew, 5, "BMP"},
      {spTextImgSpreadsheetDefFromFile, 8, "BMP"}, {spTextImgSpreadsheetDefNew, 7, "BMP"},
      {spTextDocImgSpreadsheetDefFromFile, 10, "BMP"}, {spTextDocImgSpreadsheetDefNew, 9, "BMP"},
  };
  for (const Case& k : cases) {
    ASSERT_TRUE(GetStorageProfileLists(k.p, l));
    EXPECT_TRUE(l.AllowCustomFormat) << k.p;
    EXPECT_EQ(l.Formats.size(), k.formats) << k.p;
    EXPECT_EQ(l.Formats.back(), k.last) << k.p;
    // This relies on the order of the enum: FromFile profiles have odd values, New ones even. A
    // single value inserted between them would shift the parity.
    EXPECT_EQ(l.Formats[0] == "<keep>", k.p % 2 == 1) << k.p;
    EXPECT_EQ(l.FormatDropDownCount, 16) << k.p;
  }
}

TEST(SaveSettingsModel, FormatValueFromBoxText) {
  EXPECT_EQ(FormatValueFromBoxText("PNG - Portable Network Graphics"), "PNG");
  EXPECT_EQ(FormatValueFromBoxText("  txt \t"), "txt");
  // Only a hyphen with spaces around it ends the value, and the first one counts, so "a-b" stays
  // whole.
  EXPECT_EQ(FormatValueFromBoxText("a-b - c - d"), "a-b");
  EXPECT_EQ(FormatValueFromBoxText(""), "");
}

TEST(SaveSettingsModel, SetValuesFromPath) {
  TSaveSettingsValues v;
  EXPECT_FALSE(v.SetValuesFromPath(""));
  EXPECT_TRUE(v.SetValuesFromPath("/home/u/out.png"));
  EXPECT_EQ(v.ValFolder, "/home/u");
  EXPECT_EQ(v.ValName, "out");
  EXPECT_EQ(v.ValFormat, "png");
  // A bare file name replaces name and format but keeps the folder from the call before.
  EXPECT_TRUE(v.SetValuesFromPath("next.txt"));
  EXPECT_EQ(v.ValFolder, "/home/u");
  EXPECT_EQ(v.ValName, "next");
  EXPECT_EQ(v.ValFormat, "txt");
  // The dot of a folder is no extension.
  EXPECT_FALSE(v.SetValuesFromPath("/home/u/v1.2/README"));
  // A failed call leaves the earlier values in place; otherwise the name would now be "README".
  EXPECT_EQ(v.ValName, "next");
}

TEST(SaveSettingsModel, SettingsRoundTrip) {
  TSaveSettingsValues v;
  v.ValFolder = "%folder%/new";
  // Equals sign, semicolon and brackets have a meaning in INI text, so the name has to survive
  // being written out and parsed again.
  v.ValName = "a = b ; [c]";
  v.ValFormat = "PNG";
  v.Opt[soOverwriteFile] = true;
  v.Opt[soKeepDateOfOriginalFile] = true;
  TDocINI ini;
  // With false as the last argument, options equal to their default are written too, which is why
  // "delete_original_file" is found as "0" below.
  v.SaveSettings(ini, "save", false);
  TDocINI back;
  ASSERT_TRUE(back.LoadFromText(ini.SaveToText()));
  TSaveSettingsValues w;
  w.LoadSettings(back, "save", true);
  EXPECT_EQ(w.ValFolder, v.ValFolder);
  EXPECT_EQ(w.ValName, v.ValName);
  EXPECT_EQ(w.ValFormat, v.ValFormat);
  for (int32_t i = 0; i < SaveSettingsOptionCount; ++i) EXPECT_EQ(w.Opt[i], v.Opt[i]) << i;
  EXPECT_EQ(ini.ReadString("save", "overwrite_file", ""), "1");
  EXPECT_EQ(ini.ReadString("save", "delete_original_file", ""), "0");
}

TEST(SaveSettingsModel, OmitDefaultsAndHiddenOptions) {
  TSaveSettingsValues v;
  TDocINI ini;
  v.SaveSettings(ini, "s", true);
  // Fresh options equal their defaults, so with true none of them gets a key; a negative index
  // means absent. The three texts are written in any case.
  for (int32_t i = 0; i < SaveSettingsOptionCount; ++i)
    EXPECT_LT(ini.IndexOfKey("s", SaveSettingsOptionKey(static_cast<TSaveSettingsOption>(i))), 0) << i;
  EXPECT_GE(ini.IndexOfKey("s", "folder"), 0);
  EXPECT_GE(ini.IndexOfKey("s", "name"), 0);
  EXPECT_GE(ini.IndexOfKey("s", "format"), 0);

  v.Opt[soDeleteOriginalFile] = true;
  // The option differs from its default, so being hidden is the only reason for its key to be
  // absent.
  v.Show[soDeleteOriginalFile] = false;
  v.Opt[soOpenFileAfterCreating] = true;
  TDocINI ini2;
  v.SaveSettings(ini2, "s", true);
  EXPECT_LT(ini2.IndexOfKey("s", "delete_original_file"), 0);
  EXPECT_EQ(ini2.ReadString("s", "open_file_after_creating", ""), "1");
}

TEST(SaveSettingsModel, LoadResetsMissingOrBadValues) {
  TDocINI ini;
  ini.WriteString("s", "overwrite_file", "yes");  // neither 0 nor 1
  ini.WriteString("s", "keep_file_date", "1");
  TSaveSettingsValues v;
  v.ValName = "mine";
  // All options start as true, so that falling back to a default of false can be seen. The one
  // default set to true below shows that the reset uses DefaultOpt and not simply false.
  for (int32_t i = 0; i < SaveSettingsOptionCount; ++i) v.Opt[i] = true;
  v.DefaultOpt[soSaveOnlyInCaseOfChange] = true;
  v.Show[soDeleteOriginalFile] = false;
  v.LoadSettings(ini, "s", true);
  EXPECT_EQ(v.ValName, "mine");  // texts change only when present
  EXPECT_FALSE(v.Opt[soOverwriteFile]);
  EXPECT_TRUE(v.Opt[soDeleteOriginalFile]);  // hidden: kept
  EXPECT_FALSE(v.Opt[soOpenFileAfterCreating]);
  EXPECT_TRUE(v.Opt[soSaveOnlyInCaseOfChange]);
  EXPECT_TRUE(v.Opt[soKeepDateOfOriginalFile]);

  // Without resetting only present keys count, true exactly for "1".
  TSaveSettingsValues w;
  w.Opt[soOpenFileAfterCreating] = true;
  w.Opt[soOverwriteFile] = true;
  // "yes" is present but not "1", so it turns the option off, while the missing
  // "open_file_after_creating" leaves its option on.
  w.LoadSettings(ini, "s", false);
  EXPECT_FALSE(w.Opt[soOverwriteFile]);
  EXPECT_TRUE(w.Opt[soOpenFileAfterCreating]);
  EXPECT_TRUE(w.Opt[soKeepDateOfOriginalFile]);
}

TEST(SaveSettingsModel, ResetOptionsOnlyShown) {
  TSaveSettingsValues v;
  for (int32_t i = 0; i < SaveSettingsOptionCount; ++i) v.Opt[i] = true;
  v.DefaultOpt[soOverwriteFile] = true;
  v.Show[soKeepDateOfOriginalFile] = false;
  v.ValFolder = "/x";
  // Shown options take their value from DefaultOpt: overwriting stays on because its default was
  // set to true, deleting goes off. The hidden option and the folder text are left alone.
  v.ResetOptions();
  EXPECT_TRUE(v.Opt[soOverwriteFile]);
  EXPECT_FALSE(v.Opt[soDeleteOriginalFile]);
  EXPECT_TRUE(v.Opt[soKeepDateOfOriginalFile]);
  EXPECT_EQ(v.ValFolder, "/x");
}
