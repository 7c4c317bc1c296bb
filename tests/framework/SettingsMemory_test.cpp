// The settings document when memory runs out anywhere: loading and saving,
// each tried with its 1st, 2nd, 3rd, ... allocation refused, leave the
// document as it was or as asked, and the file on disk whole, old or new.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/QelDocINI.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/TempDir.h"

namespace {

// Binary mode keeps the bytes exactly as stored. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadAll(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each call builds an equal document, so the text of one stands for the starting state of every
// other.
TDocINI MakeDocument() {
  TDocINI d;
  d.WriteString("window", "left-position-of-the-window", "120");
  d.WriteString("list", "a-key-with-a-long-name", "a value long enough to be on the heap");
  return d;
}

}  // namespace

TEST(SettingsMemory, LoadingIsWholeOrUntouched) {
  TINTLET_SKIP_WITHOUT_FAILING_ALLOCATIONS();
  TempDir dir("settingsmemory");
  const std::string path = dir.File("settings.ini");
  // The unnamed stream closes at the end of this statement, so the whole text is on disk before
  // the first load. The file gives 300 where the document holds 120, and adds a section the
  // document lacks.
  std::ofstream(path) << "# a comment kept with the file\n[window]\nleft-position-of-the-window=300\n"
                         "top-position-of-the-window=40\n[colors]\nfirst-color-of-the-list=#FF8000\n"
                         "second-color-of-the-list=#00FF00\n";
  const std::string before = MakeDocument().SaveToText();
  TDocINI model = MakeDocument();
  ASSERT_TRUE(model.LoadFromFile(path));
  const std::string asked = model.SaveToText();
  // Were both texts equal, the sweep could not tell a finished load from an untouched document.
  ASSERT_NE(asked, before);
  testalloc::SweepAllocationFailures("settings document: load", [&](const testalloc::TSweepPoint& p) {
    // Built outside Run, so that only the load meets the refused allocation.
    TDocINI doc = MakeDocument();
    bool loaded = false;
    p.Run([&] { loaded = doc.LoadFromFile(path); });
    const std::string after = doc.SaveToText();
    EXPECT_TRUE(after == before || after == asked) << "neither as it was nor as asked";
    // The result must agree with the content: true only with the file's settings in place, false
    // only with the old ones.
    EXPECT_EQ(loaded, after == asked);
    // Still usable.
    doc.WriteString("more", "key", "value");
    EXPECT_EQ(doc.ReadString("more", "key", ""), "value");
  });
}

TEST(SettingsMemory, SavingLeavesTheOldFileOrTheNewOne) {
  TINTLET_SKIP_WITHOUT_FAILING_ALLOCATIONS();
  TempDir dir("settingsmemorysave");
  const std::string path = dir.File("settings.ini");
  TDocINI old = MakeDocument(), now = MakeDocument();
  now.WriteString("list", "another-key-with-a-long-name", "another value long enough for the heap");
  ASSERT_TRUE(old.SaveToFile(path));
  const std::string oldBytes = ReadAll(path);
  ASSERT_TRUE(now.SaveToFile(path));
  const std::string newBytes = ReadAll(path);
  ASSERT_NE(oldBytes, newBytes);
  testalloc::SweepAllocationFailures("settings document: save", [&](const testalloc::TSweepPoint& p) {
    // An earlier round may have left the new file, so each round first puts the old one back.
    ASSERT_TRUE(old.SaveToFile(path));
    bool saved = false;
    p.Run([&] { saved = now.SaveToFile(path); });
    const std::string bytes = ReadAll(path);
    EXPECT_TRUE(bytes == oldBytes || bytes == newBytes) << "the file is neither the old one nor the new one";
    EXPECT_EQ(saved, bytes == newBytes);
    size_t files = 0;
    // Each regular file adds 1, so a leftover beside settings.ini would make 2.
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1u) << "a failed save left a file beside";
  });
}
