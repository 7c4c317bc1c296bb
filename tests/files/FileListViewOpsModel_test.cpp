/*
 * Exercises the removal, path and filter operations of TFileListViewOps against a
 * TFileListViewModel, without any window. The rule-based removals run on ListFixture, a list built
 * in memory whose selection is a set of positions that the operations reach through callbacks. The
 * later tests add real files from a TempDir, because existence, folder and content checks need
 * something on disk. Throughout, a test changes the model directly, calls an operation, and then
 * reads the result back from the same model.
 */
#include "files/FileListViewOpsModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "support/TempDir.h"

namespace {

// Five rows with IDs 1..5; statuses and text slots as given per case.
struct ListFixture {
  TFileListViewModel List;
  // Constructed from List, so List has to stay declared above it: members are initialised in
  // declaration order.
  TFileListViewOps Ops{List};
  // Positions start at 0 and IDs at 1, so without a row filter {1, 3} selects the rows with IDs 2
  // and 4.
  std::set<int32_t> Selected;  // positions
  int32_t DoneCount = 0;
  TStrArray RemovedSeen;
  int32_t Asked = 0;

  // The callbacks set here capture this, so a fixture must not be copied or moved once it is
  // built. ABinaryRows holds row indexes, not IDs.
  explicit ListFixture(const TIntArray& AStatuses = {0, 0, 0, 0, 0}, const TIntArray& ABinaryRows = {}) {
    List.CollectFilesRemoved = true;
    for (int32_t i = 0; i < static_cast<int32_t>(AStatuses.size()); ++i) {
      TFileListViewItem it;
      it.ID = i + 1;
      it.FilePath = "/nowhere/f" + std::to_string(i + 1) + ".txt";
      it.FileName = "f" + std::to_string(i + 1) + ".txt";
      it.Status = AStatuses[i];
      TFileListViewTextInfo ti;
      ti.Loaded = true;
      // RemoveBinaryFiles is expected to take rows with encoding 5 and leave those with 1.
      // ABinaryRows {1, 4} therefore marks IDs 2 and 5.
      ti.Encoding = std::find(ABinaryRows.begin(), ABinaryRows.end(), i) != ABinaryRows.end() ? 5 : 1;
      List.TextInfos.push_back(ti);
      // Items and TextInfos grow in step, so index i is the entry pushed just above.
      it.TextInfoIndex = i;
      List.Items.push_back(it);
    }
    Ops.IsPositionSelected = [this](int32_t p) { return Selected.count(p) > 0; };
    Ops.ClearSelection = [this] { Selected.clear(); };
    List.OnDeletionDone = [this](TFileListViewModel* l) {
      ++DoneCount;
      // Copied during the callback because FilesRemoved is expected to be empty again once the
      // removal has returned.
      RemovedSeen = l->FilesRemoved;
    };
  }
  TIntArray RemainingIDs() const {
    TIntArray ids;
    // Walks Items rather than the filtered view, so rows hidden by a filter are reported too.
    for (const auto& it : List.Items) ids.push_back(it.ID);
    return ids;
  }
};

enum class Veto { None, KeepAll, KeepID2 };

// Inputs come first, then the expected outcome. Selected and BinaryRows use positions from 0,
// while Remaining lists IDs from 1.
struct RemovalCase {
  const char* Name;
  TFileListRemoveRule Rule;
  // Matters for the two status rules; the other cases pass 0.
  int32_t Status;
  TIntArray Statuses;
  TIntArray BinaryRows;
  std::set<int32_t> Selected;
  Veto VetoKind;
  TIntArray Remaining;
  int32_t Done;    // OnDeletionDone calls
  int32_t Asked;   // veto questions
};

TEST(FileListViewOps, RemovalRulesWithAndWithoutVeto) {
  // In st the rows with IDs 2 and 3 have status 2, so removing "with status 2" leaves 1, 4, 5 and
  // "without" leaves 2, 3.
  const TIntArray s0{0, 0, 0, 0, 0}, st{0, 2, 2, 1, 0};
  // Done tells whether there was anything to remove, not whether anything went: when a veto keeps
  // all five rows it is still 1, but with no candidates it is 0. Asked counts candidates:
  // positions {1, 3} raise two questions, and keeping ID 2 then removes only ID 4.
  const RemovalCase cases[] = {
      {"selected", flvRemoveSelected, 0, s0, {}, {1, 3}, Veto::None, {1, 3, 5}, 1, 0},
      {"selected, veto keeps ID 2", flvRemoveSelected, 0, s0, {}, {1, 3}, Veto::KeepID2, {1, 2, 3, 5}, 1, 2},
      {"all selected: whole list", flvRemoveSelected, 0, s0, {}, {0, 1, 2, 3, 4}, Veto::None, {}, 1, 0},
      {"all selected, veto keeps all", flvRemoveSelected, 0, s0, {}, {0, 1, 2, 3, 4}, Veto::KeepAll,
       {1, 2, 3, 4, 5}, 1, 5},
      {"none selected: nothing", flvRemoveSelected, 0, s0, {}, {}, Veto::None, {1, 2, 3, 4, 5}, 0, 0},
      {"not selected", flvRemoveNotSelected, 0, s0, {}, {0}, Veto::None, {1}, 1, 0},
      {"not selected, none selected: whole list", flvRemoveNotSelected, 0, s0, {}, {}, Veto::None, {}, 1, 0},
      {"not selected, all selected: nothing", flvRemoveNotSelected, 0, s0, {}, {0, 1, 2, 3, 4}, Veto::None,
       {1, 2, 3, 4, 5}, 0, 0},
      {"not selected, none selected, veto keeps ID 2", flvRemoveNotSelected, 0, s0, {}, {}, Veto::KeepID2, {2},
       1, 5},
      {"with status 2", flvRemoveWithStatus, 2, st, {}, {}, Veto::None, {1, 4, 5}, 1, 0},
      {"without status 2", flvRemoveWithoutStatus, 2, st, {}, {}, Veto::None, {2, 3}, 1, 0},
      {"without status 2, veto keeps all", flvRemoveWithoutStatus, 2, st, {}, {}, Veto::KeepAll,
       {1, 2, 3, 4, 5}, 1, 3},
      {"binary", flvRemoveBinaryFiles, 0, s0, {1, 4}, {}, Veto::None, {1, 3, 4}, 1, 0},
      {"binary, veto keeps ID 2", flvRemoveBinaryFiles, 0, s0, {1, 4}, {}, Veto::KeepID2, {1, 2, 3, 4}, 1, 2},
      {"binary without binary rows: nothing", flvRemoveBinaryFiles, 0, s0, {}, {}, Veto::None, {1, 2, 3, 4, 5},
       0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ListFixture f(c.Statuses, c.BinaryRows);
    f.Selected = c.Selected;
    if (c.VetoKind != Veto::None) {
      f.Ops.OnDeleteItem = [&f, &c](int32_t row, int32_t id, bool& can) {
        ++f.Asked;
        // The row must index the item at the moment of the question, so the veto has to be asked
        // while the item is still in the list.
        EXPECT_EQ(f.List.Items[row].ID, id);
        // can is only ever cleared here; for the other rows the value passed in decides.
        if (c.VetoKind == Veto::KeepAll || id == 2) can = false;
      };
    }
    const TIntArray before = f.RemainingIDs();
    if (c.Rule == flvRemoveBinaryFiles) f.Ops.RemoveBinaryFiles();
    else f.Ops.Remove(c.Rule, c.Status);
    EXPECT_EQ(f.RemainingIDs(), c.Remaining);
    EXPECT_EQ(f.DoneCount, c.Done);
    EXPECT_EQ(f.Asked, c.Asked);
    // The owner saw exactly the removed paths, and they are gone afterwards.
    TStrArray expectRemoved;
    // Built in list order, so the comparison also fixes the order of the reported paths. Remaining
    // {1, 3, 5} expects f2 and then f4.
    for (int32_t id : before)
      if (std::find(c.Remaining.begin(), c.Remaining.end(), id) == c.Remaining.end())
        expectRemoved.push_back("/nowhere/f" + std::to_string(id) + ".txt");
    EXPECT_EQ(f.RemovedSeen, expectRemoved);
    EXPECT_TRUE(f.List.FilesRemoved.empty());
    // A removal that went through a selection clears it.
    if (c.Done > 0 && (c.Rule == flvRemoveSelected || c.Rule == flvRemoveNotSelected)) {
      // This includes the case where a veto keeps all five rows: they stay in the list, but their
      // selection is gone.
      EXPECT_TRUE(f.Selected.empty());
    }
  }
}

TEST(FileListViewOps, EmptiedListRestartsIDsAndSelectionMapsThroughTheRowFilter) {
  ListFixture f;
  f.List.AutoItemIDResetOnDeletion = true;
  // Differs from 1 so that the reset is visible.
  f.List.NextItemID = 9;
  f.Selected = {0, 1, 2, 3, 4};
  f.Ops.RemoveSelected();
  EXPECT_TRUE(f.List.Items.empty());
  EXPECT_EQ(f.List.NextItemID, 1);

  // With the row filter showing row 2 only, the hidden rows survive
  // "remove not selected".
  ListFixture g;
  TFileListViewFilterRec rule;
  rule.ColumnType = flvColPath;
  rule.FilterText = "f2";
  rule.MatchMode = 1;
  g.List.Filters = {rule};
  g.List.SetFilterOn(true);
  // Stops here if the filter does not narrow the view to one row, since the removal below would
  // then prove nothing.
  ASSERT_EQ(g.List.ViewCount(), 1);
  // Without a filter an empty selection makes this rule remove the whole list; here that means
  // just the one shown row, ID 2.
  g.Selected = {};
  g.Ops.RemoveNotSelected();
  EXPECT_EQ(g.RemainingIDs(), (TIntArray{1, 3, 4, 5}));
}

TEST(FileListViewOps, NonexistentRowsAndContainingFolders) {
  TempDir t{"flops"};
  std::filesystem::create_directories(t.File("sub"));
  std::ofstream(t.File("a.txt")) << "a";
  std::ofstream(t.File("sub/b.txt")) << "b";
  std::ofstream(t.File("sub/c.txt")) << "c";
  TFileListViewModel list;
  TFileListViewOps ops(list);
  list.AddFolders = true;
  // With this off and AddFolders on, "sub" becomes a row of its own, row 3.
  list.AddFilesFromFolders = false;
  for (const char* p : {"a.txt", "sub/b.txt", "sub/c.txt", "sub"}) ASSERT_EQ(list.AddFile(t.File(p)), flvAddOK) << p;
  // A file that is gone, and a folder that became a file.
  std::filesystem::remove(t.File("sub/c.txt"));
  std::set<int32_t> sel{0, 1, 2, 3};
  ops.IsPositionSelected = [&](int32_t p) { return sel.count(p) > 0; };

  // Four selected rows give two folders: a.txt and sub share the temp folder, b.txt and c.txt
  // share sub. Each folder ends in a slash.
  EXPECT_EQ(ops.ContainingFoldersOfSelection(), (TStrArray{t.Path() + "/", t.File("sub") + "/"}));
  EXPECT_EQ(ops.GetContainingFolder(3), t.Path() + "/");
  // Index 4 is one past the last row and yields an empty string.
  EXPECT_EQ(ops.GetContainingFolder(4), "");
  EXPECT_EQ(ops.ExistingSelectedPaths(), (TStrArray{t.File("a.txt"), t.File("sub/b.txt"), t.File("sub")}));

  sel = {1, 2};
  // Unlike ExistingSelectedPaths, this keeps the deleted c.txt. The newline stands between paths,
  // not after the last.
  EXPECT_EQ(ops.SelectedPathsText(), t.File("sub/b.txt") + "\n" + t.File("sub/c.txt"));
  sel = {0};
  EXPECT_EQ(ops.SelectedPathsText(), t.File("a.txt"));
  sel = {};
  EXPECT_EQ(ops.SelectedPathsText(), "");

  // The folder has to go before a file of the same name can be created. The path of row 3 then
  // exists again, but as the wrong kind, so a plain existence check would keep the row.
  std::filesystem::remove_all(t.File("sub"));
  std::ofstream(t.File("sub")) << "now a file";
  ops.RemoveNonexistentFiles();
  ASSERT_EQ(list.Items.size(), 1u);
  EXPECT_EQ(list.Items[0].FilePath, t.File("a.txt"));
}

TEST(FileListViewOps, FilterChecksAndActiveFilterCount) {
  TempDir t{"flops"};
  std::ofstream(t.File("keep.txt")) << "plain text\n";
  std::ofstream(t.File("photo.JPG")) << "x";
  std::ofstream(t.File(".hidden.txt")) << "x";
  {
    // The enclosing block closes the stream, so the bytes are on disk before AddFile sees the
    // file.
    std::ofstream b(t.File("blob.txt"), std::ios::binary);
    // The explicit length is needed because the literal starts with a zero byte; without it the
    // string would be empty.
    b << std::string("\x00\x01\x02 binary", 9);
  }
  TFileListViewModel list;
  // Must be on before adding, so that .hidden.txt is accepted as row 2.
  list.AddHiddenFiles = true;
  TFileListViewOps ops(list);
  for (const char* p : {"keep.txt", "photo.JPG", ".hidden.txt", "blob.txt"}) ASSERT_EQ(list.AddFile(t.File(p)), flvAddOK);
  EXPECT_EQ(ops.CountActiveFilters(), 0);
  EXPECT_FALSE(ops.AnyRowFailsAddFilters());

  struct Step {
    const char* Name;
    std::function<void()> Change;
    std::vector<bool> Passes;  // per row
    int32_t Active;
  };
  // The steps share one list and build on each other, so their order matters: the second clears
  // the name filter "e", which only keep.txt and .hidden.txt match, before it sets "txt". Turning
  // off hidden files or files altogether changes which rows pass but adds nothing to the active
  // count.
  const Step steps[] = {
      {"name filter", [&] { list.FileNameFilter->SetFilter("e", false, true); }, {true, false, true, false}, 1},
      {"extension list", [&] { list.FileNameFilter->SetFilter("", false, true); list.FileExtensionFilter->SetCurrentExtensions("txt"); },
       {true, false, true, true}, 1},
      {"hidden off", [&] { list.FileExtensionFilter->SetCurrentExtensions(""); list.AddHiddenFiles = false; },
       {true, true, false, true}, 0},
      {"only text, counted only when shown and not the default",
       [&] { list.AddHiddenFiles = true; list.AddOnlyTextFiles = true; }, {true, true, true, false}, 0},
      {"only text shown", [&] { list.ShowFilterOptOnlyTextFiles = true; }, {true, true, true, false}, 1},
      {"only text is the default", [&] { list.AddOnlyTextFilesDefault = true; }, {true, true, true, false}, 0},
      {"files off", [&] { list.AddOnlyTextFiles = false; list.AddFiles = false; }, {false, false, false, false}, 0},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.Name);
    s.Change();
    // Checks the rows already in the list against the current settings; none is removed, so the
    // four indexes stay valid.
    for (int32_t r = 0; r < 4; ++r) EXPECT_EQ(ops.RowPassesAddFilters(r), s.Passes[r]) << "row " << r;
    EXPECT_EQ(ops.CountActiveFilters(), s.Active);
  }

  // A general list counts only when not all of it is chosen; file types count.
  TFileListViewModel l2;
  TFileListViewOps o2(l2);
  // Both extensions are chosen at first, giving 0. Choosing only "png" gives 1, and the file type
  // "image" adds a second.
  l2.FileExtensionFilter->SetExtensionLists("jpg,png", "jpg,png", "");
  EXPECT_EQ(o2.CountActiveFilters(), 0);
  l2.FileExtensionFilter->SetCurrentExtensions("png");
  EXPECT_EQ(o2.CountActiveFilters(), 1);
  l2.FileExtensionFilter->SetFilterFileType("image");
  EXPECT_EQ(o2.CountActiveFilters(), 2);
  // Starts at -1 so that a callback that never comes cannot pass for a count.
  int32_t notified = -1;
  l2.OnFilterChange = [&](TFileListViewModel*, int32_t n) { notified = n; };
  o2.NotifyFilterChange();
  EXPECT_EQ(notified, 2);
}

}  // namespace
