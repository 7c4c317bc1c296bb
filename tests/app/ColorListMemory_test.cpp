// The colour list when memory runs out anywhere: its load, add, remove and
// save, each tried with its 1st, 2nd, 3rd, ... allocation refused, leave the
// list and its file whole: as they were, or as asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/AdvancedColorListBoxModel.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/TempDir.h"

namespace {

struct TListState {
  std::vector<TColor> Colors;
  std::vector<bool> Selected;
  int32_t Current = -1;
  bool operator==(const TListState&) const = default;
};

struct TColorList {
  TColorListItems Items;
  TColorListSelection Selection;
  TListState State() const { return {Items.Colors(), Selection.Selected, Selection.Current}; }
};

// The counts behind the duplicate test agree with the colours.
testing::AssertionResult Whole(const TColorList& AList) {
  for (int32_t i = 0; i < AList.Items.Count(); ++i) {
    const TColor c = AList.Items.Get(i);
    if (!AList.Items.Contains(c) || AList.Items.IndexOf(c) > i)
      return testing::AssertionFailure() << "item " << i << " is not counted";
  }
  for (TColor c : {0x10, 0x20, 0x30, 0x123456, 0xABCDEF, 0x777777})
    if (AList.Items.Contains(c) !=
        (std::find(AList.Items.Colors().begin(), AList.Items.Colors().end(), c) != AList.Items.Colors().end()))
      return testing::AssertionFailure() << "colour " << c << " counted wrongly";
  if (AList.Selection.Selected.size() != static_cast<size_t>(AList.Items.Count()))
    return testing::AssertionFailure() << "one selection flag per item expected";
  return testing::AssertionSuccess();
}

TColorList MakeList() {
  TColorList l;
  for (TColor c : {0x10, 0x20, 0x30, 0x20, 0x40, 0x50}) l.Items.Add(c);
  l.Selection.Selected = {false, true, false, true, true, false};
  l.Selection.Current = 4;
  return l;
}

std::string ReadAll(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(ColorListMemory, EveryChangeIsWholeOrUntouched) {
  TINTLET_SKIP_WITHOUT_FAILING_ALLOCATIONS();
  std::string text;
  for (int i = 0; i < 40; ++i) text += "#" + std::string(i % 2 ? "ABCDEF" : "123456").substr(0, 4) + "0" + std::to_string(i % 10) + "\n";
  text += "not a colour\n#777777\n";
  struct Case {
    const char* what;
    std::function<void(TColorList&)> op;
  } cases[] = {
      {"load, appending", [&](TColorList& l) { LoadColorListText(l.Items, l.Selection, text, false, false); }},
      {"load, emptying first", [&](TColorList& l) { LoadColorListText(l.Items, l.Selection, text, true, true); }},
      {"add", [](TColorList& l) {
         if (l.Items.Add(0x777777) >= 0) AppendUnselected(l.Selection, 1);
       }},
      {"remove the selected", [](TColorList& l) { RemoveColors(l.Items, l.Selection, TColorListRemoval::Selected); }},
      {"remove the others", [](TColorList& l) { RemoveColors(l.Items, l.Selection, TColorListRemoval::NotSelected); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TColorList model = MakeList();
    const TListState before = model.State();
    c.op(model);
    const TListState asked = model.State();
    ASSERT_NE(asked, before);
    testalloc::SweepAllocationFailures(std::string("colour list: ") + c.what, [&](const testalloc::TSweepPoint& p) {
      TColorList l = MakeList();
      p.Run([&] { c.op(l); });
      EXPECT_TRUE(Whole(l));
      const TListState after = l.State();
      EXPECT_TRUE(after == before || after == asked) << "neither as it was nor as asked";
      // Still usable: an item comes and goes.
      const int32_t n = l.Items.Count();
      ASSERT_EQ(l.Items.Add(0xABCDEF), n);
      AppendUnselected(l.Selection, 1);
      l.Selection.Selected.back() = true;
      ASSERT_TRUE(RemoveColors(l.Items, l.Selection, TColorListRemoval::Selected));
      EXPECT_TRUE(Whole(l));
    });
  }
}

TEST(ColorListMemory, SavingLeavesTheOldFileOrTheNewOne) {
  TINTLET_SKIP_WITHOUT_FAILING_ALLOCATIONS();
  TempDir dir("colormemory");
  const std::string path = dir.File("colors.txt");
  const std::vector<TColor> old{0x10, 0x20}, now{0x30, 0x40, 0x50, 0x123456};
  ASSERT_TRUE(WriteColorListFile(path, old));
  const std::string oldBytes = ReadAll(path);
  ASSERT_TRUE(WriteColorListFile(path, now));
  const std::string newBytes = ReadAll(path);
  testalloc::SweepAllocationFailures("colour list: save", [&](const testalloc::TSweepPoint& p) {
    ASSERT_TRUE(WriteColorListFile(path, old));
    bool saved = false;
    p.Run([&] { saved = WriteColorListFile(path, now); });
    const std::string bytes = ReadAll(path);
    EXPECT_TRUE(bytes == oldBytes || bytes == newBytes) << "the file is neither the old one nor the new one";
    if (saved) {
      EXPECT_EQ(bytes, newBytes);
    }
    // Nothing a failed save began is left beside the file.
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1u);
  });
}
