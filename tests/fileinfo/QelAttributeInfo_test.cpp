// Time stamps of files, links and folders, Internet shortcuts, volume names.
#include "fileinfo/attributes/QelAttributeInfo.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/support/TempDir.h"

namespace {

TEST(AttributeInfo, DatesLinksAndFolders) {
  TempDir dir;
  WriteFile(dir.File("target.txt"), "x");
  struct timespec times[2] = {{1000000000, 0}, {1200000000, 0}};  // access, modification
  ASSERT_EQ(utimensat(AT_FDCWD, dir.File("target.txt").c_str(), times, 0), 0);
  ASSERT_EQ(symlink(dir.File("target.txt").c_str(), dir.File("link.txt").c_str()), 0);
  WriteFile(dir.File("page.URL"), "[InternetShortcut]\nURL=https://example.org/a?b=c\n");
  WriteFile(dir.File("nokey.url"), "[Other]\nURL=x\n");
  WriteFile(dir.File("x.lnk"), "L");

  TAttributeInfo info;
  info.Tag = 3;
  ASSERT_TRUE(info.LoadFromFile(dir.File("link.txt")));
  TAttributeInfo direct(dir.File("target.txt"));
  EXPECT_EQ(info.DateModifiedUnix, direct.DateModifiedUnix);  // the link is followed
  EXPECT_EQ(info.DateAccessedUnix, direct.DateAccessedUnix);
  // 2008-01-10 and 2001-09-09 in local time: within a day of the UTC date.
  EXPECT_NEAR(info.DateModifiedUnix, 25569.0 + 1200000000 / 86400.0, 1.0);
  EXPECT_NEAR(info.DateAccessedUnix, 25569.0 + 1000000000 / 86400.0, 1.0);
  EXPECT_GE(info.DateAttrChangedUnix, info.DateModifiedUnix);
  EXPECT_EQ(info.Link, "");
  EXPECT_EQ(info.Tag, 3);

  ASSERT_TRUE(info.LoadFromFile(dir.Path()));
  EXPECT_GT(info.DateModifiedUnix, 0);
  ASSERT_TRUE(info.LoadFromFile(dir.File("page.URL")));
  EXPECT_EQ(info.Link, "https://example.org/a?b=c");
  ASSERT_TRUE(info.LoadFromFile(dir.File("nokey.url")));
  EXPECT_EQ(info.Link, "");
  ASSERT_TRUE(info.LoadFromFile(dir.File("x.lnk")));
  EXPECT_EQ(info.Link, "");
  EXPECT_FALSE(info.LoadFromFile(dir.File("missing")));
  EXPECT_EQ(info.FileName, dir.File("missing"));
  EXPECT_EQ(info.DateModifiedUnix, 0);

  TVolumeInfo vol(dir.Path());
  EXPECT_EQ(vol.VolumeName, "/");
  vol.LoadFromFile("");
  EXPECT_EQ(vol.VolumeName, "/");
}

}  // namespace
