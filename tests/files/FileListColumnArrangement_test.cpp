// The file list's column arrangement while a program changes which columns
// it offers: every sequence of a user's arrangement, a change of
// availability and a round trip, each step checked for the same rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "files/FileListViewModel.h"
#include "framework/QelDocINI.h"

namespace {

using A = TFileListViewColumnVisInfoArray;

// A photo-folder checker: name, size, width, height, an Exif date of its
// own, MD5, SHA-256, CRC-32 and status, all on offer; SHA-256 hidden.
constexpr int32_t kExifDate = 3;

struct TPhotoColumns {
  int32_t Name, Size, Width, Height, Exif, MD5, SHA256, CRC32, Status;
};

void SetAvailable(TFileListViewModel& AList, int32_t AIndex, bool AAvailable) {
  // As a program does it: the column's own attributes, its availability changed.
  const TFileListViewColumnInfo c = AList.ColumnInfos()[AIndex];
  AList.SetColumnInfo(AIndex, c.Caption, c.Width, c.FetchID, c.Alignment, c.EditType, c.FormatType, c.EditItems,
                      AAvailable, c.Visible);
}

TPhotoColumns SetUpPhotoChecker(TFileListViewModel& AList) {
  AList.AllowColumnCustomization = true;
  auto builtIn = [&](TFileListViewColumnType AType) {
    const int32_t i = AList.FindColumnInfo(AType, 0, true);
    SetAvailable(AList, i, true);
    return i;
  };
  TPhotoColumns c{};
  c.Name = builtIn(flvColName);
  c.Size = builtIn(flvColSize);
  c.Width = builtIn(flvColImageWidth);
  c.Height = builtIn(flvColImageHeight);
  c.Exif = AList.AddColumnInfo(flvColCustomDynamicContent, kExifDate, "Taken", 130, kExifDate, taLeftJustify,
                               flvEditNone, flvFormatDefault, {}, true, true);
  c.MD5 = builtIn(flvColCheckSumMD5);
  c.SHA256 = builtIn(flvColCheckSumSHA2_256);
  c.CRC32 = builtIn(flvColCheckSumCRC32);
  c.Status = builtIn(flvColStatus);
  AList.VisibleColumns = {c.Name, c.Size, c.Width, c.Height, c.Exif, c.MD5, c.CRC32, c.Status};
  return c;
}

std::string ValueOf(const TFileListViewModel& AList, const A& AArrangement) {
  std::string out;
  for (const auto& e : AArrangement) {
    const auto& c = AList.ColumnInfos()[e.InfoIndex];
    if (!out.empty()) out += '|';
    out += ColumnTypeToKey(c.ColumnType, c.ColumnID) + (e.Visible ? "=1" : "=0");
  }
  return out;
}

A Without(A AArrangement, int32_t AIndex) {
  std::erase_if(AArrangement, [&](const TFileListViewColumnVisInfoRec& e) { return e.InfoIndex == AIndex; });
  return AArrangement;
}

// The four rules, after any step: every available column offered once at
// its place with its visibility, none that is not available, the shown
// columns as they were, and a saved "columns" value that names every
// arranged column (ASaved: the one not available too, at its place) and
// reads back as the same arrangement.
void CheckRules(TFileListViewModel& AList, const A& AExpected, const TIntArray& AShown, int32_t AUnavailable,
                const std::string& AStep, const A& ASaved) {
  SCOPED_TRACE(AStep);
  const A offer = AList.GetColumnArrangement();
  for (int32_t i = 0; i < static_cast<int32_t>(AList.ColumnInfos().size()); ++i) {
    const auto n = std::count_if(offer.begin(), offer.end(), [&](const auto& e) { return e.InfoIndex == i; });
    EXPECT_EQ(n, AList.ColumnInfos()[i].Available ? 1 : 0) << AList.ColumnInfos()[i].Caption << " offered";
  }
  EXPECT_EQ(offer, AExpected);
  EXPECT_EQ(AList.VisibleColumns, AShown);
  TIntArray order;
  for (const auto& e : AExpected) order.push_back(e.InfoIndex);
  EXPECT_EQ(AList.ColumnOrder, order);
  const std::string value = AList.ColumnsSettingValue();
  EXPECT_EQ(value, ValueOf(AList, ASaved));
  TFileListViewModel fresh;
  SetUpPhotoChecker(fresh);
  if (AUnavailable >= 0) SetAvailable(fresh, AUnavailable, false);
  fresh.LoadColumnsSettingValue(value);
  EXPECT_EQ(fresh.GetColumnArrangement(), AExpected);
}

struct TUserAction {
  const char* What;
  // The dialog's rows as the user leaves them, and the arrangement expected then.
  std::function<void(const TPhotoColumns&, A& ARows, A& AExpected)> Do;
};

void Move(A& AArrangement, int32_t AIndex, size_t ATo) {
  auto it = std::find_if(AArrangement.begin(), AArrangement.end(), [&](const auto& e) { return e.InfoIndex == AIndex; });
  const TFileListViewColumnVisInfoRec e = *it;
  AArrangement.erase(it);
  AArrangement.insert(AArrangement.begin() + static_cast<std::ptrdiff_t>(ATo), e);
}

void SetShown(A& AArrangement, int32_t AIndex, bool AShown) {
  for (auto& e : AArrangement)
    if (e.InfoIndex == AIndex) e.Visible = AShown;
}

const TUserAction kUserActions[] = {
    {"nothing", [](const TPhotoColumns&, A&, A&) {}},
    {"Height hidden", [](const TPhotoColumns& c, A& r, A&) { SetShown(r, c.Height, false); }},
    {"SHA-256 shown", [](const TPhotoColumns& c, A& r, A&) { SetShown(r, c.SHA256, true); }},
    {"Height hidden, MD5 dragged up", [](const TPhotoColumns& c, A& r, A&) {
       SetShown(r, c.Height, false);
       Move(r, c.MD5, 1);
     }},
    {"the last row dragged to the top", [](const TPhotoColumns&, A& r, A&) { Move(r, r.back().InfoIndex, 0); }},
    {"the first row dragged to the bottom", [](const TPhotoColumns&, A& r, A&) {
       Move(r, r.front().InfoIndex, r.size() - 1);
     }},
    // Del removes a row: its column is hidden where it stood.
    {"the third row deleted", [](const TPhotoColumns&, A& r, A& e) {
       e = r;
       e[2].Visible = false;
       r.erase(r.begin() + 2);
     }},
};

struct TTarget {
  const char* What;
  std::function<int32_t(const A&)> Pick;
};

const TTarget kTargets[] = {
    {"a shown column", [](const A& a) {
       for (size_t k = 1; k + 1 < a.size(); ++k)
         if (a[k].Visible) return a[k].InfoIndex;
       return -1;
     }},
    {"a hidden column", [](const A& a) {
       for (size_t k = 1; k + 1 < a.size(); ++k)
         if (!a[k].Visible) return a[k].InfoIndex;
       return -1;
     }},
    {"the first column", [](const A& a) { return a.front().InfoIndex; }},
    {"the last column", [](const A& a) { return a.back().InfoIndex; }},
};

struct TRoundTrip {
  const char* What;
  std::function<void(TFileListViewModel&)> Run;
};

const TRoundTrip kRoundTrips[] = {
    {"the columns dialog confirmed unchanged", [](TFileListViewModel& m) {
       m.StoreColumnVisibility();
       m.ApplyColumnArrangement(m.GetColumnArrangement());
     }},
    {"the arrangement read and applied", [](TFileListViewModel& m) {
       m.ApplyColumnArrangement(m.GetColumnArrangement());
     }},
    {"the settings saved and loaded", [](TFileListViewModel& m) {
       TDocINI ini;
       m.SaveSettings(ini, true, "photos", false);
       m.LoadSettings(ini, "photos", true);
     }},
};

TEST(FileListColumnArrangement, AvailabilityChangesLoseNoColumnSweep) {
  int32_t sequences = 0;
  for (const TUserAction& action : kUserActions)
    for (const TTarget& target : kTargets)
      for (const TRoundTrip& trip : kRoundTrips) {
        SCOPED_TRACE(std::string(action.What) + "; " + target.What + " made unavailable; " + trip.What);
        TFileListViewModel m;
        const TPhotoColumns c = SetUpPhotoChecker(m);
        // The user's arrangement, through the columns dialog.
        m.StoreColumnVisibility();
        A rows = m.GetColumnArrangement(), expected;
        action.Do(c, rows, expected);
        if (expected.empty()) expected = rows;
        m.ApplyColumnArrangement(rows);
        TIntArray shown;
        for (const auto& e : expected)
          if (e.Visible) shown.push_back(e.InfoIndex);
        CheckRules(m, expected, shown, -1, "arranged by the user", expected);

        const int32_t x = target.Pick(expected);
        if (x < 0) continue;  // no such column in this arrangement
        ++sequences;
        SetAvailable(m, x, false);
        CheckRules(m, Without(expected, x), shown, x, "made unavailable", expected);
        trip.Run(m);
        CheckRules(m, Without(expected, x), shown, x, "round trip while unavailable", expected);
        SetAvailable(m, x, true);
        CheckRules(m, expected, shown, -1, "available again", expected);
        trip.Run(m);
        CheckRules(m, expected, shown, -1, "round trip once available again", expected);
      }
  // Every action has a shown, a first and a last column; most a hidden one.
  EXPECT_GE(sequences, 70);
}

// The case as a program's user met it: Height hidden and MD5 dragged up,
// then the shown Width column made unavailable. SHA-256, hidden and still
// available, stays on offer and in the saved value; Width is not offered
// and keeps showing where it was.
TEST(FileListColumnArrangement, WidthMadeUnavailableAfterTheUsersArrangement) {
  TFileListViewModel m;
  const TPhotoColumns c = SetUpPhotoChecker(m);
  m.ApplyColumnArrangement({{c.Name, true}, {c.MD5, true}, {c.Size, true}, {c.Width, true}, {c.Height, false},
                            {c.Exif, true}, {c.SHA256, false}, {c.CRC32, true}, {c.Status, true}});
  SetAvailable(m, c.Width, false);
  const A offer = {{c.Name, true}, {c.MD5, true},     {c.Size, true},  {c.Height, false},
                   {c.Exif, true}, {c.SHA256, false}, {c.CRC32, true}, {c.Status, true}};
  EXPECT_EQ(m.GetColumnArrangement(), offer);
  m.ApplyColumnArrangement(m.GetColumnArrangement());
  EXPECT_EQ(m.VisibleColumns, (TIntArray{c.Name, c.MD5, c.Size, c.Width, c.Exif, c.CRC32, c.Status}));
  // The saved value keeps Width, shown, where it stands.
  EXPECT_EQ(m.ColumnsSettingValue(), "name=1|checksum_md5=1|size=1|image_width=1|image_height=0|dyn3=1|"
                                     "checksum_sha256=0|checksum_crc32=1|status=1");
  // Available again, Width is offered where it stood.
  SetAvailable(m, c.Width, true);
  EXPECT_EQ(m.ColumnsSettingValue(), "name=1|checksum_md5=1|size=1|image_width=1|image_height=0|dyn3=1|"
                                     "checksum_sha256=0|checksum_crc32=1|status=1");
}

// Unavailable shown columns follow the shown column they followed; one
// whose every predecessor is hidden comes first.
TEST(FileListColumnArrangement, ShownColumnNotAvailableFollowsTheColumnBeforeIt) {
  TFileListViewModel m;
  const TPhotoColumns c = SetUpPhotoChecker(m);
  SetAvailable(m, c.Size, false);
  SetAvailable(m, c.Exif, false);
  // Shown: name, size*, width, height, exif*, md5, crc32, status.
  m.ApplyColumnArrangement({{c.Status, true}, {c.Height, true}, {c.Name, false}, {c.Width, true}});
  EXPECT_EQ(m.VisibleColumns, (TIntArray{c.Size, c.Status, c.Height, c.Exif, c.Width}));
  // Columns the arrangement leaves out are hidden, each after the column it
  // followed as arranged before (SHA-256 after the place Status took, the
  // check sums after Height's).
  EXPECT_EQ(m.GetColumnArrangement(), (A{{c.Status, true}, {c.SHA256, false}, {c.Height, true}, {c.MD5, false},
                                         {c.CRC32, false}, {c.Name, false}, {c.Width, true}}));
  // An entry of a column that is not available, or repeated, is skipped.
  m.ApplyColumnArrangement({{c.Exif, false}, {c.Width, true}, {c.Width, false}, {c.Size, true}, {99, true}});
  EXPECT_EQ(m.VisibleColumns, (TIntArray{c.Size, c.Exif, c.Width}));
}

// The user's arrangement outlives a run in which the program offered some
// of its columns no more: MD5 after Name, Width shown, Height hidden, and
// SHA-256 hidden; then Width and SHA-256 not available, and the settings
// saved. The next run offers them again, at once or only after its load:
// they come back where the user left them, Width shown, SHA-256 hidden.
TEST(FileListColumnArrangement, ColumnsNotAvailableAtTheSaveComeBackAsTheUserLeftThem) {
  TFileListViewModel m;
  const TPhotoColumns c = SetUpPhotoChecker(m);
  m.VisibleColumns = {c.Name, c.Size, c.Height, c.Exif, c.MD5, c.CRC32, c.Status};
  const A user = {{c.Name, true},  {c.MD5, true},     {c.Size, true},  {c.Width, true}, {c.Height, false},
                  {c.Exif, true},  {c.SHA256, false}, {c.CRC32, true}, {c.Status, true}};
  m.ApplyColumnArrangement(user);
  SetAvailable(m, c.Width, false);
  SetAvailable(m, c.SHA256, false);
  TDocINI ini;
  m.SaveSettings(ini, true, "photos", true);
  struct TNextRun {
    const char* What;
    bool AvailableAtLoad;
  };
  for (const TNextRun run : {TNextRun{"available at the load", true}, TNextRun{"available after the load", false}}) {
    SCOPED_TRACE(run.What);
    TFileListViewModel next;
    const TPhotoColumns n = SetUpPhotoChecker(next);
    next.VisibleColumns = {n.Name, n.Size, n.Height, n.Exif, n.MD5, n.CRC32, n.Status};
    if (!run.AvailableAtLoad) {
      SetAvailable(next, n.Width, false);
      SetAvailable(next, n.SHA256, false);
    }
    next.LoadSettings(ini, "photos", true);
    if (!run.AvailableAtLoad) {
      // Not offered, not shown, until the program offers them.
      EXPECT_EQ(next.GetColumnArrangement(), Without(Without(user, n.Width), n.SHA256));
      EXPECT_EQ(next.VisibleColumns, (TIntArray{n.Name, n.MD5, n.Size, n.Exif, n.CRC32, n.Status}));
      SetAvailable(next, n.SHA256, true);
      SetAvailable(next, n.Width, true);
    }
    EXPECT_EQ(next.GetColumnArrangement(), user);
    EXPECT_EQ(next.VisibleColumns, (TIntArray{n.Name, n.MD5, n.Size, n.Width, n.Exif, n.CRC32, n.Status}));
  }
}

}  // namespace
