// Time stamps of files, links and folders, Internet shortcuts, volume names.
#include "fileinfo/attributes/QelAttributeInfo.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "tests/support/TempDir.h"

namespace {

std::atomic<int> gLookUps{0};
int CountingStat(const char* path, struct stat* st) {
  ++gLookUps;
  return ::stat(path, st);
}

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

// Each file's status is looked up once, and not at all when the caller
// brings it; either way the values are those of the file's own status.
TEST(AttributeInfo, OneStatusLookUpPerFile) {
  TempDir dir;
  WriteFile(dir.File("plain.txt"), "x");
  struct timespec times[2] = {{1000000000, 0}, {1200000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, dir.File("plain.txt").c_str(), times, 0), 0);
  ASSERT_EQ(symlink(dir.File("plain.txt").c_str(), dir.File("link.txt").c_str()), 0);
  WriteFile(dir.File("page.url"), "[InternetShortcut]\nURL=https://example.org/\n");
  ASSERT_EQ(mkfifo(dir.File("pipe.url").c_str(), 0600), 0);
  struct Case {
    const char* name;
    bool exists;
    const char* link;
  } cases[] = {
      {"plain.txt", true, ""},
      {"link.txt", true, ""},
      {"page.url", true, "https://example.org/"},
      {"", true, ""},  // the folder itself
      {"pipe.url", false, ""},  // neither file nor folder: never opened
      {"missing.url", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File(c.name);
    TAttributeInfo info;
    info.StatusOf = CountingStat;
    gLookUps = 0;
    EXPECT_EQ(info.LoadFromFile(path), c.exists);
    EXPECT_EQ(gLookUps, 1);
    EXPECT_EQ(info.Link, c.link);
    struct stat st {};
    if (!c.exists) {
      EXPECT_EQ(info.DateModifiedUnix, 0);
      continue;
    }
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    const TAttributeDates d = AttributeDatesOfStatus(st);
    EXPECT_EQ(info.DateAccessedUnix, d.Accessed);
    EXPECT_EQ(info.DateAttrChangedUnix, d.AttrChanged);
    EXPECT_EQ(info.DateModifiedUnix, d.Modified);

    TAttributeInfo listed;
    listed.StatusOf = CountingStat;
    gLookUps = 0;
    ASSERT_TRUE(listed.LoadFromFile(path, d));
    EXPECT_EQ(gLookUps, 0);
    EXPECT_EQ(listed.FileName, path);
    EXPECT_EQ(listed.DateModifiedUnix, info.DateModifiedUnix);
    EXPECT_EQ(listed.DateAccessedUnix, info.DateAccessedUnix);
    EXPECT_EQ(listed.Link, c.link);
  }
}

// Seconds that a status shares are converted once: every date must still be
// its own second's, whichever of them coincide.
TEST(AttributeInfo, DatesOfStatusWithSharedSeconds) {
  const time_t t0 = 1200000000, t1 = 1000000000, t2 = 1700000000;  // some in summer time where it applies
  auto status = [](time_t a, time_t c, time_t m) {
    struct stat st {};
    st.st_atim.tv_sec = a;
    st.st_ctim.tv_sec = c;
    st.st_mtim.tv_sec = m;
    return st;
  };
  // Each second alone, through three distinct ones.
  const TAttributeDates own = AttributeDatesOfStatus(status(t0, t1, t2));
  const TAttributeDates ownShifted = AttributeDatesOfStatus(status(t1, t2, t0));
  ASSERT_EQ(own.Accessed, ownShifted.Modified);
  auto of = [&](time_t t) { return t == t0 ? own.Accessed : t == t1 ? own.AttrChanged : own.Modified; };
  const struct {
    time_t a, c, m;
  } cases[] = {{t0, t0, t0}, {t1, t0, t0}, {t0, t1, t0}, {t0, t0, t1}, {t2, t1, t0}, {t1, t1, t2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " " << c.c << " " << c.m);
    const TAttributeDates d = AttributeDatesOfStatus(status(c.a, c.c, c.m));
    EXPECT_EQ(d.Accessed, of(c.a));
    EXPECT_EQ(d.AttrChanged, of(c.c));
    EXPECT_EQ(d.Modified, of(c.m));
  }
}

}  // namespace
