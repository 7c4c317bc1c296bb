// Names as the file system has them: every byte survives the list, its list
// files and its operations, and the cells always show something readable.
#include <gtest/gtest.h>

#include <algorithm>
#include <glib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/FileListReaders.h"
#include "hash/QelHashDispatch.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const std::string kFFFD = "\xEF\xBF\xBD";

bool ValidUtf8(const std::string& s) { return g_utf8_validate(s.data(), static_cast<gssize>(s.size()), nullptr); }

TEST(FileListNames, CellsShowUndecodableBytesVisibly) {
  struct Case {
    std::string raw, shown;
  } cases[] = {
      {"plain.txt", "plain.txt"},
      {"grüß 🎨.txt", "grüß 🎨.txt"},
      {"bad\xFF\xFE.txt", "bad" + kFFFD + kFFFD + ".txt"},
      {"latin1 gr\xFC\xDF.txt", "latin1 gr" + kFFFD + kFFFD + ".txt"},
      {"cut \xC3", "cut " + kFFFD},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DisplayableText(c.raw), c.shown) << c.raw;

  TempDir dir;
  TFileListViewModel m;
  TManualDispatchQueue queue;
  TFileListReaders readers(m, queue.Dispatcher());
  readers.HandBackIntervalMs = 0;
  m.ReadOut[flvReadCheckSums] = true;
  m.SetVisibleColumns({flvColName, flvColCheckSumCRC32B});
  const std::string bad = dir.File("bad\xFF\xFE name.txt");
  WriteFile(bad, "abc");
  ASSERT_EQ(m.AddFile(dir.Path(), true), flvAddOK);
  ASSERT_EQ(m.Items.size(), 1u);
  for (auto type : {flvColName, flvColPath, flvColFolder, flvColExt}) {
    const std::string text = m.CellTextOfType(0, type);
    EXPECT_FALSE(text.empty()) << type;
    EXPECT_TRUE(ValidUtf8(text)) << type;
  }
  EXPECT_EQ(m.CellTextOfType(0, flvColName), "bad" + kFFFD + kFFFD + " name.txt");
  EXPECT_EQ(m.GetItemColumnText(0, flvColPath, 0), DisplayableText(bad));
  // Operations keep the real bytes: the row, its check sum.
  EXPECT_EQ(m.Items[0].FilePath, bad);
  ASSERT_TRUE(queue.PumpUntil([&] { return !readers.AnyRunning(); }, 20000));
  EXPECT_EQ(m.CellTextOfType(0, flvColCheckSumCRC32B), GetStringHash("abc", 2002, 16));
  EXPECT_TRUE(TFileListReaders::WaitForAllWorkers(20000));
  queue.Pump();
}

// Names that a list file has to carry byte for byte.
std::vector<std::string> HostileNames() {
  return {
      " leading space.txt",
      "trailing space.txt ",
      "  both  .txt  ",
      "emoji 🎨.png",
      "grüß.txt",
      "bad\xFF\xFE.txt",
      "latin1 gr\xFC\xDF.txt",
      "tab\tinside.txt",
      "\tleading tab.txt",
      "trailing tab.txt\t",
      "double\"quote.txt",
      "single'quote.txt",
      "-leading dash.txt",
      "#hash.txt",
      ";semicolon.txt",
      "=equals.txt",
      std::string(246, 'n') + ".txt",
      "cr\rinside.txt",
      "trailing cr\r",
      "vt\vff\f nak\x15.txt",
      "nel\xC2\x85ls\xE2\x80\xA8ps\xE2\x80\xA9.txt",
      "\xEF\xBB\xBFmark first.txt",
      "back\\slash %20 $HOME *?[x].txt",
  };
}

TEST(FileListNames, ListFilesKeepEveryName) {
  TempDir dir;
  const auto names = HostileNames();
  ASSERT_EQ(names.size(), 23u);
  TFileListViewModel m;
  TStrArray paths;
  for (const auto& n : names) {
    paths.push_back(dir.File("in/" + n));
    WriteFile(paths.back(), n);
    ASSERT_EQ(m.AddFile(paths.back()), flvAddOK) << n;
  }
  // A line feed cannot be part of one line: reported, the rest written.
  const std::string lf = dir.File("in/line\nfeed.txt");
  WriteFile(lf, "lf");
  ASSERT_EQ(m.AddFile(lf), flvAddOK);
  TStrArray unwritable;
  ASSERT_TRUE(m.SaveFileListToFile(dir.File("list.filelist"), &unwritable));
  EXPECT_EQ(unwritable, TStrArray{lf});
  EXPECT_EQ(ReadFile(dir.File("list.filelist")).substr(0, 3), "\xEF\xBB\xBF");

  TFileListViewModel back;
  EXPECT_TRUE(back.AddFilesFromListFile(dir.File("list.filelist"), false));
  TStrArray got;
  for (const auto& it : back.Items) got.push_back(it.FilePath);
  ASSERT_EQ(got.size(), paths.size());
  for (size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(got[i], paths[i]) << i << ": " << DisplayableText(names[i]);
}

// Every byte a name can hold, at its start, in its middle and at its end,
// comes back from a saved list file.
TEST(FileListNames, ListFilesKeepEveryByteOfAName) {
  TempDir dir;
  TFileListViewModel m;
  TStrArray paths;
  for (int b = 1; b < 256; ++b) {
    if (b == '/' || b == '\n') continue;
    const std::string c(1, static_cast<char>(b));
    for (const std::string& n : {c + "ab", "a" + c + "b", "ab" + c}) {
      paths.push_back(dir.File("in/" + n));
      WriteFile(paths.back(), "x");
      ASSERT_EQ(m.AddFile(paths.back()), flvAddOK) << DisplayableText(n);
    }
  }
  TStrArray unwritable;
  ASSERT_TRUE(m.SaveFileListToFile(dir.File("list.filelist"), &unwritable));
  EXPECT_TRUE(unwritable.empty());
  TFileListViewModel back;
  EXPECT_TRUE(back.AddFilesFromListFile(dir.File("list.filelist"), false));
  TStrArray got;
  for (const auto& it : back.Items) got.push_back(it.FilePath);
  std::sort(got.begin(), got.end());
  std::sort(paths.begin(), paths.end());
  EXPECT_TRUE(got == paths) << got.size() << " of " << paths.size();
}

TEST(FileListNames, HandMadeListsStillRead) {
  TempDir dir;
  WriteFile(dir.File("grüß.txt"), "g");
  WriteFile(dir.File("plain.txt"), "p");
  struct Case {
    const char* name;
    std::string bytes;
    TStrArray want;
  } cases[] = {
      // Latin-1 without a mark: decoded through the code page, as before.
      {"latin1", dir.File("gr\xFC\xDF.txt") + "\r\n", {dir.File("grüß.txt")}},
      // Valid UTF-8 with blanks around and CRLF: trimmed as the name does
      // not exist with them.
      {"utf8", "  " + dir.File("grüß.txt") + " \r\n" + dir.File("plain.txt") + "\t\n",
       {dir.File("grüß.txt"), dir.File("plain.txt")}},
      // Marked, made by hand with CRLF and blanks.
      {"marked", "\xEF\xBB\xBF" + dir.File("plain.txt") + " \r\n\r\n" + dir.File("grüß.txt") + "\r\n",
       {dir.File("plain.txt"), dir.File("grüß.txt")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(dir.File(std::string(c.name) + ".filelist"), c.bytes);
    TFileListViewModel m;
    EXPECT_TRUE(m.AddFilesFromListFile(dir.File(std::string(c.name) + ".filelist"), false));
    TStrArray got;
    for (const auto& it : m.Items) got.push_back(it.FilePath);
    EXPECT_EQ(got, c.want);
  }
}

}  // namespace
