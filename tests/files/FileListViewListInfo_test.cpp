// List statistics: mode choice, grouping and the two text layouts.
#include <gtest/gtest.h>

#include <string>

#include "files/FileListViewListInfo.h"
#include "tests/support/TempDir.h"

namespace {

// Fixes the captions, the unit and the number of decimals, so that the expected tables can be
// written out in full.
class FileListInfoTest : public ::testing::Test {
 protected:
  TempDir dir;
  TFileListViewModel list;
  void SetUp() override {
    list.FilesText = "Files";
    list.NumberText = "Number";
    list.TotalText = "Total";
    list.FileSizeType = sizeTypeByte;
    list.FileSizeDecimalPlaces = 0;
  }
  // Writes a file of exactly the given size, then overwrites the category the list chose, so that
  // grouping depends on the number passed here. A failed ASSERT leaves Add only, not the calling
  // test.
  void Add(const std::string& name, int bytes, int32_t type) {
    WriteFile(dir.File(name), std::string(bytes, 'x'));
    ASSERT_EQ(list.AddFile(dir.File(name)), flvAddOK);
    list.Items.back().FileType = type;
  }
};

// Mode 0 lets the creator choose: 1 while all rows share one extension, 3 when extensions differ
// within one category, 2 once there are several categories.
TEST_F(FileListInfoTest, ModeChoice) {
  Add("a.txt", 1, 1);
  EXPECT_EQ(TFileListViewListInfoCreator(list, 0).Mode(), 1);
  Add("b.txt", 1, 1);
  EXPECT_EQ(TFileListViewListInfoCreator(list, 0).Mode(), 1);
  Add("c.TXT", 1, 1);  // extensions compare exactly
  list.Items.back().Ext = "txt";
  EXPECT_EQ(TFileListViewListInfoCreator(list, 0).Mode(), 3);
  Add("d.mp3", 1, 3);
  EXPECT_EQ(TFileListViewListInfoCreator(list, 0).Mode(), 2);
}

TEST_F(FileListInfoTest, BlockAndTables) {
  Add("a.txt", 10, 1);
  Add("b.mp3", 1000, 3);
  Add("c.zzz", 5, 13);
  Add("d.txt", 20, 1);
  list.AudioInfos.resize(1);
  // Row 1, the mp3, is linked to this slot by its index below; its 61 seconds show as 1:01.
  list.AudioInfos[0].Duration = 61;
  list.Items[1].AudioInfoIndex = 0;
  TFileListViewListInfoCreator one(list, 1);
  one.Collect();
  // 10 + 1000 + 5 + 20 gives the 1,035 bytes.
  EXPECT_EQ(one.BuildText(), "Files     4\nSize      1,035 Byte\nDuration  1:01\n");

  TFileListViewListInfoCreator byType(list, 2);
  byType.Collect();
  // Sorted by name without regard to case, "other" last.
  const std::string rule(35, '=');  // as long as the header row
  EXPECT_EQ(byType.BuildText(),
            "Type   Number        Size  Duration\n" + rule + "\n"
            "Audio       1  1,000 Byte      1:01\n"
            "Text        2     30 Byte      0:00\n"
            "Other       1      5 Byte      0:00\n" + rule + "\n"
            "Total       4  1,035 Byte      1:01");

  TFileListViewListInfoCreator byExt(list, 3);
  byExt.Sort = false;  // groups in the order rows first show them
  byExt.Collect();
  // TXT, MP3 and ZZZ; the two txt rows, 10 and 20 bytes, fall into one group of 30.
  ASSERT_EQ(byExt.Groups().size(), 3u);
  EXPECT_EQ(byExt.Groups()[0].Name, "TXT");
  EXPECT_EQ(byExt.Groups()[0].Data.Files, 2);
  EXPECT_EQ(byExt.Groups()[0].Data.Size, 30);
  EXPECT_EQ(byExt.Groups()[1].Name, "MP3");
  EXPECT_EQ(byExt.Totals().Files, 4);
}

}  // namespace
