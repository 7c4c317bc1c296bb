/*
 * Checks the tables that sort file extensions into categories and display groups, and the helpers
 * that turn category keys, lists and dialog filter texts from one form into another. The calls
 * share no state; each result depends on the arguments alone.
 */
#include "files/QelFileExtensions.h"

#include <gtest/gtest.h>

namespace {

// Letter case is ignored but the text is otherwise taken as it is: a leading dot, a trailing blank
// or a whole file name falls into 13, as unknown extensions do.
TEST(FileExtensions, CategoryOfExtension) {
  struct Case {
    const char* Ext;
    int32_t Category;
  } cases[] = {
      {"jpg", 2}, {"JPG", 2}, {"Jpg", 2}, {".jpg", 13}, {"jpg ", 13}, {"", 13}, {"photo.jpg", 13},
      {"TS", 4},  {"R", 12},  {"M3U8", 11}, {"WAVE", 3}, {"CSV", 6}, {"MMM", 8}, {"HTM", 7},
      {"TXT", 1}, {"7z", 10}, {"3g2", 4}, {"command", 9}, {"xyz", 13}, {"JPEGX", 13},
  };
  for (const auto& c : cases) EXPECT_EQ(FileCategoryOfExtension(c.Ext), c.Category) << '"' << c.Ext << '"';
}

TEST(FileExtensions, DisplayGroupOfExtension) {
  struct Case {
    const char* Ext;
    int32_t Group;
  } cases[] = {{"txt", 0}, {"png", 1}, {"mp3", 2}, {"webm", 3}, {"rtf", 4}, {"HTM", 5}, {"mmm", 6},
               {"avif", 7}, {"pdf", 7}, {".png", 7}, {"", 7}};
  for (const auto& c : cases) EXPECT_EQ(FileDisplayGroupOfExtension(c.Ext), c.Group) << c.Ext;
}

// Numbers 0 to 13 are valid; 14 and -1 give empty texts. Keys are case-sensitive, and "all" is not
// a category.
TEST(FileExtensions, KeysAndNamesRoundTrip) {
  for (int32_t n = 0; n <= 13; ++n) {
    EXPECT_EQ(FileCategoryFromKey(FileCategoryKey(n)), n);
    EXPECT_FALSE(FileCategoryDisplayName(n, false).empty());
  }
  EXPECT_EQ(FileCategoryKey(12), "sourcecode");
  EXPECT_EQ(FileCategoryDisplayName(12, true), "Source Codes");
  EXPECT_EQ(FileCategoryDisplayName(3, false), "Audio");
  EXPECT_EQ(FileCategoryKey(14), "");
  EXPECT_EQ(FileCategoryDisplayName(-1, true), "");
  EXPECT_EQ(FileCategoryFromKey("Image"), -1);
  EXPECT_EQ(FileCategoryFromKey("image"), 2);
  EXPECT_EQ(FileCategoryFromKey("all"), -1);
}

// The old content (99) is replaced. Pieces are trimmed, empty and unknown ones skipped, and
// duplicates kept, hence 2, 4, 2.
TEST(FileExtensions, CategoriesFromList) {
  TIntArray cats{99};
  FileCategoriesFromList(cats, " image ,,video,all,image", ',');
  EXPECT_EQ(cats, (TIntArray{2, 4, 2}));
  FileCategoriesFromList(cats, "", ',');
  EXPECT_TRUE(cats.empty());
}

TEST(FileExtensions, GroupsKeepFirstAppearanceAndInputCase) {
  TFileExtensionFileTypeRecArr groups;
  GroupExtensionsByDisplayGroup(groups, {"mp3", "jpg", "wav", "xyz", "png"});
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].FileType, 2);
  EXPECT_EQ(groups[0].Extensions, (TStrArray{"mp3", "wav"}));
  EXPECT_EQ(groups[1].FileType, 1);
  EXPECT_EQ(groups[1].Extensions, (TStrArray{"jpg", "png"}));
  EXPECT_EQ(groups[2].FileType, 7);
  EXPECT_EQ(groups[2].Extensions, (TStrArray{"xyz"}));
}

// Patterns are written in lower case, and an empty list stands for every file.
TEST(FileExtensions, DialogFilterEntry) {
  EXPECT_EQ(BuildDialogFilterEntry("Images", {"JPG", "png"}), "Images (*.jpg;*.png)|*.jpg;*.png");
  EXPECT_EQ(BuildDialogFilterEntry("All", {}), "All (*.*)|*.*");
}

}  // namespace
