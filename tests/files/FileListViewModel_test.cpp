// The file list's headless model: column catalogue and arrangement, cell
// texts, filter, sort, rearranging and which paths are admitted.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/QelBasicDates.h"
#include "files/FileListViewModel.h"
#include "files/FileListViewOpsModel.h"
#include "files/QelFileFinderObjects.h"
#include "framework/QelDocINI.h"
#include "tests/support/TempDir.h"

namespace {

TStrArray Names(const TFileListViewModel& m) {
  TStrArray out;
  for (const auto& it : m.Items) out.push_back(it.FileName);
  return out;
}

TEST(FileListColumns, CatalogueAndDefaults) {
  TFileListViewModel m;
  const auto& infos = m.ColumnInfos();
  ASSERT_EQ(infos.size(), 71u);
  // Registration order differs from the enumeration order.
  EXPECT_EQ(infos[1].ColumnType, flvColSize);
  EXPECT_EQ(infos[3].ColumnType, flvColExt);
  EXPECT_EQ(infos.back().ColumnType, flvColCheckSumSHA2_512);
  for (const auto& c : infos) {
    EXPECT_FALSE(c.Available);
    EXPECT_FALSE(c.Visible);
    EXPECT_EQ(c.ColumnID, 0);
    EXPECT_EQ(c.Width, c.DefaultWidth);
  }
  // Every kind but the three custom ones is registered exactly once.
  for (int t = flvColName; t < flvColCustomStr; ++t) {
    TFileListViewModel probe;
    const auto before = probe.ColumnInfos().size();
    EXPECT_GE(probe.FindColumnInfo(static_cast<TFileListViewColumnType>(t), 0, false), 0) << t;
    EXPECT_EQ(probe.ColumnInfos().size(), before);
  }
  ASSERT_EQ(m.VisibleColumns.size(), 4u);
  const TFileListViewColumnType want[] = {flvColName, flvColDate, flvColSize, flvColPath};
  const int32_t widths[] = {150, 135, 100, 300};
  for (int i = 0; i < 4; ++i) {
    TFileListViewColumnType t;
    int32_t id;
    ASSERT_TRUE(m.GetVisibleColumn(i, t, id));
    EXPECT_EQ(t, want[i]);
    EXPECT_EQ(infos[m.VisibleColumns[i]].Width, widths[i]);
  }
  TFileListViewColumnType t;
  int32_t id = 7;
  EXPECT_FALSE(m.GetVisibleColumn(4, t, id));
  EXPECT_EQ(t, flvColNone);
  EXPECT_EQ(id, 0);
}

TEST(FileListColumns, FindCreateAndCustomColumnBounds) {
  TFileListViewModel m;
  EXPECT_EQ(m.FindColumnInfo(flvColName, 3, false), -1);
  const int32_t i = m.FindColumnInfo(flvColName, 3, true);
  EXPECT_EQ(i, 71);
  EXPECT_EQ(m.ColumnInfos()[i].Caption, "");
  m.SetVisibleColumns({flvColCustomStr});
  ASSERT_EQ(m.VisibleColumns.size(), 1u);
  EXPECT_EQ(m.ColumnInfos()[m.VisibleColumns[0]].Width, 0);
  // A custom column over rows without custom values reads empty, never past
  // the row's arrays.
  TempDir dir;
  WriteFile(dir.File("a.txt"), "x");
  ASSERT_EQ(m.AddFile(dir.File("a.txt")), flvAddOK);
  EXPECT_EQ(m.CellText(0, m.VisibleColumns[0]), "");
  EXPECT_EQ(m.CellTextOfType(0, flvColCustomInt, 5), "");
  // Captions change only for registered kinds.
  const size_t count = m.ColumnInfos().size();
  m.SetColumnCaption(flvColName, "Nom");
  m.SetColumnCaption(flvColCustomInt, "x");
  EXPECT_EQ(m.ColumnInfos()[m.FindColumnInfo(flvColName, 0, false)].Caption, "Nom");
  EXPECT_EQ(m.ColumnInfos().size(), count);
}

TEST(FileListColumns, ArrangementIsStableByPositionThenRegistration) {
  TFileListViewModel m;
  // Made available without any position: registration order, not a
  // collision at place 0.
  for (auto t : {flvColPath, flvColName, flvColSize})
    m.AddColumnInfo(t, 0, "c", 50, 0, taLeftJustify, flvEditNone, flvFormatDefault, {}, true, true);
  const TFileListViewColumnVisInfoArray expect = {{0, true}, {1, true}, {5, true}};
  // The date, shown from the start but not made available, is no part of
  // the arrangement; it stays shown, after the shown column it followed
  // (first, once that one is hidden).
  EXPECT_EQ(m.GetColumnArrangement(), expect);
  EXPECT_EQ(m.GetDefaultColumnArrangement(), expect);
  m.ApplyColumnArrangement({{5, true}, {0, false}, {1, true}});
  EXPECT_EQ(m.VisibleColumns, (TIntArray{2, 5, 1}));
  EXPECT_EQ(m.ColumnOrder, (TIntArray{5, 0, 1}));
  EXPECT_EQ(m.GetColumnArrangement(), (TFileListViewColumnVisInfoArray{{5, true}, {0, false}, {1, true}}));
}

// The columns dialog starts from the columns as shown; confirming that
// unchanged keeps the order, however the columns were registered.
TEST(FileListColumns, ShownArrangementHandedBackChangesNothing) {
  TFileListViewModel m;
  for (auto t : {flvColName, flvColSize, flvColDate, flvColExt, flvColCheckSumMD5})
    m.AddColumnInfo(t, 0, "c", 50, 0, taLeftJustify, flvEditNone, flvFormatDefault, {}, true, false);
  const int32_t dyn = m.AddColumnInfo(flvColCustomDynamicContent, 1, "Taken", 90, 0, taLeftJustify, flvEditNone,
                                      flvFormatDefault, {}, true, true);
  const int32_t name = m.FindColumnInfo(flvColName, 0, false), size = m.FindColumnInfo(flvColSize, 0, false);
  const int32_t date = m.FindColumnInfo(flvColDate, 0, false), ext = m.FindColumnInfo(flvColExt, 0, false);
  const int32_t md5 = m.FindColumnInfo(flvColCheckSumMD5, 0, false);
  using A = TFileListViewColumnVisInfoArray;
  struct Step {
    A applied;        // confirmed before (empty: nothing)
    TIntArray shown;  // then shown by the program (empty: as it is)
    A listed;
  } steps[] = {
      // Fresh: every position 0, so registration order but for the shown ones.
      {{}, {name, dyn, size, md5}, {{name, true}, {dyn, true}, {date, false}, {ext, false}, {size, true}, {md5, true}}},
      {{{md5, true}, {ext, false}, {name, true}, {date, false}, {dyn, false}, {size, true}},
       {},
       {{md5, true}, {ext, false}, {name, true}, {date, false}, {dyn, false}, {size, true}}},
      // Hidden columns keep their places.
      {{}, {size, md5}, {{size, true}, {ext, false}, {name, false}, {date, false}, {dyn, false}, {md5, true}}},
  };
  for (const Step& st : steps) {
    if (!st.applied.empty()) m.ApplyColumnArrangement(st.applied);
    if (!st.shown.empty()) m.VisibleColumns = st.shown;
    const TIntArray shown = m.VisibleColumns;
    m.StoreColumnVisibility();
    const A listed = m.GetColumnArrangement();
    EXPECT_EQ(listed, st.listed);
    const std::string before = m.ColumnsSettingValue();
    m.ApplyColumnArrangement(listed);
    EXPECT_EQ(m.VisibleColumns, shown);
    if (!st.applied.empty()) {
      EXPECT_EQ(m.ColumnsSettingValue(), before);
    }
  }
}

// A program's columns shown in another order than they were registered
// (its own dynamic column before the check sums, or none, or one shown that
// it did not make available): the arrangement read and applied again moves
// nothing, and the "columns" value saved then loads into the same program
// as the same arrangement of its available columns.
TEST(FileListColumns, ArrangementReadAndAppliedAgainMovesNothingSavedAndLoaded) {
  struct Case {
    const char* what;
    bool dynamic;
    bool unavailable;  // the path shown, not made available
    const char* saved;
  } cases[] = {
      {"with a dynamic column", true, false, "name=1|dyn7=1|ext=0|size=1|checksum_crc32=1|checksum_md5=1"},
      {"without", false, false, "checksum_md5=1|name=1|ext=0|size=1|checksum_crc32=0"},
      {"a shown column not available", false, true, "checksum_md5=1|name=1|ext=0|size=1|checksum_crc32=0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto setUp = [&](TFileListViewModel& m) {
      m.AllowColumnCustomization = true;
      for (auto t : {flvColName, flvColSize, flvColExt, flvColCheckSumCRC32, flvColCheckSumMD5})
        m.AddColumnInfo(t, 0, "c", 50, 0, taLeftJustify, flvEditNone, flvFormatDefault, {}, true, false);
      if (c.dynamic) {
        m.SetVisibleColumns({flvColName, flvColSize, flvColCheckSumCRC32, flvColCheckSumMD5});
        const int32_t dyn = m.AddColumnInfo(flvColCustomDynamicContent, 7, "Mine", 90, 7, taLeftJustify,
                                            flvEditNone, flvFormatDefault, {}, true, true);
        m.VisibleColumns.insert(m.VisibleColumns.begin() + 1, dyn);
      } else if (c.unavailable) {
        m.SetVisibleColumns({flvColCheckSumMD5, flvColPath, flvColName, flvColSize});
      } else {
        m.SetVisibleColumns({flvColCheckSumMD5, flvColName, flvColSize});
      }
    };
    TFileListViewModel m;
    setUp(m);
    const TIntArray shown = m.VisibleColumns;
    const TFileListViewColumnVisInfoArray read = m.GetColumnArrangement();
    m.ApplyColumnArrangement(read);
    EXPECT_EQ(m.VisibleColumns, shown);
    EXPECT_EQ(m.GetColumnArrangement(), read);
    EXPECT_EQ(m.ColumnsSettingValue(), c.saved);
    m.ApplyColumnArrangement(m.GetColumnArrangement());
    EXPECT_EQ(m.VisibleColumns, shown);
    EXPECT_EQ(m.ColumnsSettingValue(), c.saved);

    TDocINI ini;
    m.SaveSettings(ini, false, "list", false);
    EXPECT_EQ(ini.ReadString("list", "columns", ""), c.saved);
    TFileListViewModel n;
    setUp(n);
    n.LoadSettings(ini, "list", true);
    // A column that is not available is no part of the saved value; shown
    // by the program, it stays shown where it was.
    EXPECT_EQ(n.VisibleColumns, shown);
    EXPECT_EQ(n.GetColumnArrangement(), read);
    n.ApplyColumnArrangement(n.GetColumnArrangement());
    EXPECT_EQ(n.VisibleColumns, shown);
    EXPECT_EQ(n.ColumnsSettingValue(), c.saved);
  }
}

TEST(FileListColumns, AutoSizeNeedsAUsableFactor) {
  TFileListViewModel m;
  EXPECT_EQ(m.AutoSizeWidths(25), std::vector<int32_t>{});
  EXPECT_EQ(m.AutoSizeWidths(0), std::vector<int32_t>{});
  // 685 px of columns into 685 + 25: unchanged; into half: halved, rounded down.
  EXPECT_EQ(m.AutoSizeWidths(710), (std::vector<int32_t>{150, 135, 100, 300}));
  EXPECT_EQ(m.AutoSizeWidths(367), (std::vector<int32_t>{74, 67, 49, 149}));
  m.SetVisibleColumns({flvColCustomStr});  // one column of width 0
  EXPECT_EQ(m.AutoSizeWidths(500), std::vector<int32_t>{});
}

class FileListRows : public ::testing::Test {
 protected:
  TempDir dir;
  TFileListViewModel m;
  // Categories are set by hand here: every file starts as "other".
  void SetUp() override { m.FileTypeOfExtension = nullptr; }
  void Add(const std::string& name, const std::string& data) {
    WriteFile(dir.File(name), data);
    ASSERT_EQ(m.AddFile(dir.File(name)), flvAddOK) << name;
  }
};

TEST_F(FileListRows, CellTextsPerKind) {
  Add("b.tar.gz", std::string(2048, 'x'));
  m.FileTypeNames[13] = "Other";
  m.CustomStrColumnCount = 1;
  m.CustomIntColumnCount = 1;
  m.OnFetchCustomColumnContent = [](TFileListViewModel*, int32_t, const std::string&, int32_t&, TStrArray& s,
                                    TInt64Array& n) {
    s[0] = "tag";
    n[0] = 3725;
  };
  Add("sub/c", "");
  const int32_t secs = m.AddColumnInfo(flvColCustomInt, 0, "t", 60, 0, taRightJustify, flvEditNone,
                                       flvFormatSecToHMS, {}, true, true);
  const int32_t opt = m.AddColumnInfo(flvColCustomInt, 1, "o", 60, 0, taRightJustify, flvEditNone,
                                      flvFormatShowOption, {"zero", "one"}, true, true);
  m.Items[1].Status = 42;
  m.Items[1].Hidden = true;
  m.AudioInfos.push_back({});
  m.AudioInfos[0].Duration = 125.4;
  m.AudioInfos[0].SampleRate = 44100;
  m.AudioInfos[0].Channels = aicStereo;
  m.Items[1].AudioInfoIndex = 0;
  m.CheckSumInfos.push_back({});
  m.CheckSumInfos[0].Sums[5] = "ABC";
  m.Items[1].CheckSumInfoIndex = 0;
  m.TextInfos.push_back({});
  m.TextInfos[0].FirstChars = "\t  one\r\n two   three ";
  m.Items[1].TextInfoIndex = 0;
  struct Case {
    int32_t row;
    TFileListViewColumnType type;
    std::string text;
  } cases[] = {
      {0, flvColName, "b.tar.gz"},
      {0, flvColExt, "GZ"},
      {0, flvColType, "Other"},
      {0, flvColSize, "2.000 KB"},
      {0, flvColNumbering, "1"},
      {0, flvColStatus, "New"},
      {0, flvColAttributeHidden, "No"},
      {0, flvColAudioArtist, " "},           // no slot
      {0, flvColTextLineCount, "0"},         // no text slot
      {0, flvColTextBOM, "0"},
      {0, flvColCheckSumMD5, " "},
      {0, flvColFolder, std::filesystem::path(dir.Path()).filename().string()},
      {1, flvColFolder, "sub"},
      {1, flvColNumbering, "2"},
      {1, flvColStatus, "?"},
      {1, flvColAttributeHidden, "Yes"},
      {1, flvColAudioDuration, "2:05"},
      {1, flvColCombinedDuration, "2:05"},
      {1, flvColAudioSampleRate, "44100 Hz"},
      {1, flvColAudioChannels, "Stereo"},
      {1, flvColCheckSumSHA2_256, "ABC"},
      {1, flvColCheckSumMD5, ""},
      {1, flvColTextFirstChars, "one two three"},
      {1, flvColCustomStr, "tag"},
      {1, flvColCustomInt, "3725"},
  };
  for (const auto& c : cases) EXPECT_EQ(m.CellTextOfType(c.row, c.type), c.text) << c.row << " " << c.type;
  EXPECT_EQ(m.CellTextOfType(0, flvColCheckSumMD5, 0, true), "");  // sub-item form
  EXPECT_EQ(m.CellText(1, secs), "01:02:05");
  EXPECT_EQ(m.CellText(1, opt), "");  // column id 1 beyond the one custom value
  m.Items[1].CustomIntValues[0] = 1;
  const int32_t opt0 = m.AddColumnInfo(flvColCustomInt, 0, "o", 60, 0, taRightJustify, flvEditNone,
                                       flvFormatShowOption, {"zero", "one"}, true, true);
  EXPECT_EQ(m.CellText(1, opt0), "one");
  EXPECT_EQ(m.CellText(5, opt0), "");  // no such row
}

TEST_F(FileListRows, CustomNumberFormatsAndDynamicCells) {
  m.CustomIntColumnCount = 1;
  m.OnFetchCustomColumnContent = [](TFileListViewModel*, int32_t row, const std::string&, int32_t&, TStrArray&,
                                    TInt64Array& n) { n[0] = row == 0 ? 7 : 12345; };
  Add("a", "");
  Add("b", "");
  struct Case {
    TFileListViewFormatType format;
    const char* first;
    const char* second;
  } cases[] = {
      {flvFormatDefault, "7", "12345"},
      {flvFormatLeadingZeros2, "07", "12345"},
      {flvFormatLeadingZeros3, "007", "12345"},
      {flvFormatLeadingZeros4, "0007", "12345"},
      {flvFormatPercentFromInt, "7 %", "12345 %"},
  };
  for (const auto& c : cases) {
    const int32_t col = m.AddColumnInfo(flvColCustomInt, 0, "n", 50, 0, taRightJustify, flvEditNone, c.format, {},
                                        true, true);
    EXPECT_EQ(m.CellText(0, col), c.first) << c.format;
    EXPECT_EQ(m.CellText(1, col), c.second) << c.format;
  }
  // A Unix time in the list's date format, local time.
  m.DateFormat = "yyyy-mm-dd";
  m.Items[0].CustomIntValues[0] = 1600000000;  // 2020-09-13 12:26:40 UTC
  const int32_t date = m.AddColumnInfo(flvColCustomInt, 0, "d", 50, 0, taLeftJustify, flvEditNone,
                                       flvFormatFileDate, {}, true, true);
  EXPECT_TRUE(m.CellText(0, date) == "2020-09-13" || m.CellText(0, date) == "2020-09-14") << m.CellText(0, date);
  // Dynamic cells come from the handler, with the column's ID as fetch ID.
  const int32_t dyn = m.AddColumnInfo(flvColCustomDynamicContent, 4, "x", 50, 0, taLeftJustify, flvEditNone,
                                      flvFormatDefault, {}, true, true);
  EXPECT_EQ(m.CellText(1, dyn), "?");
  m.OnFetchDynamicColumnContent = [](const TFileListViewModel*, int32_t row, int32_t fetchID,
                                     const std::string& path, int32_t&, std::string& content) {
    content = std::to_string(row) + ":" + std::to_string(fetchID) + ":" + path.substr(path.size() - 1);
  };
  EXPECT_EQ(m.CellText(1, dyn), "1:4:b");
}

TEST_F(FileListRows, FilterMapsPositionsToRows) {
  for (auto n : {"apple.txt", "Banana.txt", "cherry.log"}) Add(n, "x");
  m.AudioInfos.resize(1);
  m.AudioInfos[0].Artist = "Zo\xC3\xAB";
  m.Items[2].AudioInfoIndex = 0;
  using F = TFileListViewFilterRec;
  struct Case {
    TFileListViewFilterArray filters;
    TIntArray rows;
  } cases[] = {
      {{}, {}},  // no filter: no row
      {{F{flvColPath, "banana", 1, true, 0}}, {1}},
      {{F{flvColPath, "banana", 1, false, 0}}, {}},
      {{F{flvColPath, ".txt", 1, false, 0}}, {0, 1}},
      {{F{flvColPath, dir.File("c"), 2, false, 0}}, {2}},
      {{F{flvColPath, dir.File("apple.txt"), 0, false, 0}}, {0}},
      // Any filter that matches lets the row pass.
      {{F{flvColPath, "apple", 1, false, 0}, F{flvColPath, "cherry", 1, false, 0}}, {0, 2}},
      // Only path and audio texts are tested; other kinds never match.
      {{F{flvColName, "apple.txt", 0, false, 0}}, {}},
      {{F{flvColPath, "apple", 1, false, 1}}, {}},
      // Rows without audio information never match, not even an empty text.
      {{F{flvColAudioArtist, "", 0, false, 0}}, {}},
      {{F{flvColAudioArtist, "zo\xC3\xAB", 0, true, 0}}, {2}},
      {{F{flvColPath, ".*/C[A-Z]+\\.LOG", 3, true, 0}}, {2}},
      {{F{flvColPath, ".*/C[A-Z]+\\.LOG", 3, false, 0}}, {}},
      {{F{flvColPath, "cherry", 3, false, 0}}, {}},  // the whole value
      {{F{flvColPath, "([", 3, false, 0}}, {}},
  };
  m.SetFilterOn(true);
  for (size_t i = 0; i < std::size(cases); ++i) {
    m.Filters = cases[i].filters;
    m.ApplyFilter();
    EXPECT_EQ(m.FilteredIndices, cases[i].rows) << i;
    EXPECT_EQ(m.ViewCount(), static_cast<int32_t>(cases[i].rows.size())) << i;
  }
  m.Filters = {{flvColPath, ".log", 1, false, 0}};
  m.ApplyFilter();
  EXPECT_EQ(m.RowAtPosition(0), 2);
  EXPECT_EQ(m.RowAtPosition(1), -1);
  // Numbering shows the place in the whole list, not in the view.
  EXPECT_EQ(m.CellTextOfType(m.RowAtPosition(0), flvColNumbering), "3");
  // Removing the shown row by its row index leaves the hidden ones and the
  // filter in step.
  m.RemoveRows({m.RowAtPosition(0)});
  EXPECT_EQ(Names(m), (TStrArray{"apple.txt", "Banana.txt"}));
  EXPECT_EQ(m.ViewCount(), 0);
  m.SetFilterOn(false);
  EXPECT_EQ(m.ViewCount(), 2);
}

TEST_F(FileListRows, SortCases) {
  Add("b.txt", std::string(30, 'x'));
  Add("A.txt", std::string(5, 'x'));
  Add("c.txt", std::string(5, 'x'));
  Add("a.txt", std::string(200, 'x'));
  Add("_.txt", std::string(30, 'x'));
  m.AudioInfos.resize(1);
  m.AudioInfos[0].Artist = "Zed";
  m.Items[2].AudioInfoIndex = 0;  // c.txt
  m.Items[1].FileType = 1;        // A.txt is named "Text"
  // Each case sorts the order the one before left.
  struct Case {
    TFileListViewColumnType type;
    TSortingOrderType order;
    TStrArray names;
  } cases[] = {
      // Upper-cased bytes: "_" (0x5F) after the letters; equal keys keep order.
      {flvColName, soAscending, {"A.txt", "a.txt", "b.txt", "c.txt", "_.txt"}},
      {flvColName, soDescending, {"_.txt", "c.txt", "b.txt", "A.txt", "a.txt"}},
      // Sizes as numbers (5 < 30 < 200), ties stable in both directions.
      {flvColSize, soAscending, {"c.txt", "A.txt", "_.txt", "b.txt", "a.txt"}},
      {flvColSize, soDescending, {"a.txt", "_.txt", "b.txt", "c.txt", "A.txt"}},
      // Rows without audio information (empty key) first.
      {flvColAudioArtist, soAscending, {"a.txt", "_.txt", "b.txt", "A.txt", "c.txt"}},
      // Other (13) after the named categories.
      {flvColType, soAscending, {"A.txt", "a.txt", "_.txt", "b.txt", "c.txt"}},
      {flvColNumbering, soDescending, {"A.txt", "a.txt", "_.txt", "b.txt", "c.txt"}},
  };
  for (const auto& c : cases) {
    m.SortList(c.type, c.order);
    EXPECT_EQ(Names(m), c.names) << c.type << " " << c.order;
  }
}

// A dynamic column sorts by the upper-cased text its handler gives for the
// column's ID; without a handler the rows stay as they are.
TEST_F(FileListRows, DynamicColumnSortsByTheHandlersText) {
  for (auto n : {"a", "b", "c"}) Add(n, "");
  const int32_t dyn = m.AddColumnInfo(flvColCustomDynamicContent, 4, "Taken", 90, 0, taLeftJustify, flvEditNone,
                                      flvFormatDefault, {}, true, true);
  ASSERT_GE(dyn, 0);
  using Texts = std::map<char, std::string>;
  struct Case {
    bool handler;
    Texts texts;  // by file name
    TSortingOrderType order;
    TStrArray names;
  } cases[] = {
      // Byte order of the texts as given would be R3 < r1 < r2.
      {true, {{'a', "r2"}, {'b', "R3"}, {'c', "r1"}}, soAscending, {"c", "a", "b"}},
      {true, {{'a', "r2"}, {'b', "R3"}, {'c', "r1"}}, soDescending, {"b", "a", "c"}},
      {false, {}, soAscending, {"a", "b", "c"}},
      {false, {}, soDescending, {"a", "b", "c"}},
      // Texts equal but for case keep the order in both directions.
      {true, {{'a', "x"}, {'b', "X"}, {'c', "x"}}, soAscending, {"a", "b", "c"}},
      {true, {{'a', "x"}, {'b', "X"}, {'c', "x"}}, soDescending, {"a", "b", "c"}},
      // A row without a text comes first ascending.
      {true, {{'a', "m"}, {'c', "b"}}, soAscending, {"b", "c", "a"}},
  };
  for (const Case& c : cases) {
    m.OnFetchDynamicColumnContent = nullptr;
    m.SortList(flvColName, soAscending);
    ASSERT_EQ(Names(m), (TStrArray{"a", "b", "c"}));
    if (c.handler) {
      const Texts texts = c.texts;
      m.OnFetchDynamicColumnContent = [texts](const TFileListViewModel*, int32_t, int32_t fetchID,
                                              const std::string& path, int32_t&, std::string& content) {
        // Only the column sorted by has texts.
        const auto it = texts.find(path.back());
        if (fetchID == 4 && it != texts.end()) content = it->second;
      };
    }
    int32_t done = 0;
    m.OnSortingDone = [&](TFileListViewModel*) { ++done; };
    m.SortList(flvColCustomDynamicContent, c.order, 4);
    EXPECT_EQ(Names(m), c.names) << c.handler << " " << c.order;
    EXPECT_EQ(done, 1);
    m.OnSortingDone = nullptr;
  }
}

// The handler gets the row's ID by reference: what it leaves is the row's
// ID, whether the cell is painted or the list sorted by the column.
TEST_F(FileListRows, DynamicColumnHandlerSetsTheRowsID) {
  for (auto n : {"a", "b", "c"}) Add(n, "");
  const int32_t dyn = m.AddColumnInfo(flvColCustomDynamicContent, 2, "Taken", 90, 0, taLeftJustify, flvEditNone,
                                      flvFormatDefault, {}, true, true);
  std::vector<int32_t> seen;
  m.OnFetchDynamicColumnContent = [&seen](const TFileListViewModel*, int32_t, int32_t, const std::string& path,
                                          int32_t& id, std::string& content) {
    seen.push_back(id);
    id = 1000 + path.back();
    content = std::string(1, static_cast<char>('z' - (path.back() - 'a')));
  };
  m.Items[1].ID = 7;
  const int32_t first = m.Items[0].ID;
  EXPECT_EQ(m.CellText(1, dyn), "y");
  EXPECT_EQ(seen, (std::vector<int32_t>{7}));
  EXPECT_EQ(m.Items[1].ID, 1000 + 'b');
  EXPECT_EQ(m.Items[0].ID, first);
  // Sorting asks every row; each row carries the ID set for it to its new place.
  m.SortList(flvColCustomDynamicContent, soAscending, 2);
  EXPECT_EQ(Names(m), (TStrArray{"c", "b", "a"}));
  for (const auto& it : m.Items) EXPECT_EQ(it.ID, 1000 + it.FileName.back()) << it.FileName;
  // Cell information reports the ID the handler left.
  TFileListViewCellInfo info;
  ASSERT_TRUE(m.GetCellInfo(info, 2, 0));
  EXPECT_EQ(info.ID, 1000 + 'a');
}

TEST_F(FileListRows, MoveRowsAndDropOnSelectedTarget) {
  for (auto n : {"0", "1", "2", "3", "4"}) Add(n, "");
  struct Case {
    TIntArray rows;
    int32_t target;
    bool moved;
    TStrArray names;
  } cases[] = {
      // A drop on a dragged row (the last one included) changes nothing and
      // never writes past the rows.
      {{1, 2}, 2, false, {"0", "1", "2", "3", "4"}},
      {{3, 4}, 4, false, {"0", "1", "2", "3", "4"}},
      // Dragged upwards: before the target.
      {{3, 4}, 1, true, {"0", "3", "4", "1", "2"}},
      // Dragged downwards: right after the target.
      {{0, 1}, 3, true, {"4", "1", "0", "3", "2"}},
      // Empty space: to the end, in order.
      {{0, 2}, -1, true, {"1", "3", "2", "4", "0"}},
      {{7}, 0, false, {"1", "3", "2", "4", "0"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(m.MoveRows(c.rows, c.target), c.moved) << c.target;
    EXPECT_EQ(Names(m), c.names) << c.target;
  }
}

TEST_F(FileListRows, FileLimitTruncationIsARemoval) {
  m.CollectFilesRemoved = true;
  int done = 0;
  m.OnDeletionDone = [&](TFileListViewModel*) { ++done; };
  for (auto n : {"a", "b", "c"}) Add(n, "");
  m.Filters = {{flvColPath, dir.Path(), 2, false, 0}};  // every row
  m.SetFilterOn(true);
  m.SetFileLimit(1);
  EXPECT_EQ(Names(m), (TStrArray{"a"}));
  EXPECT_EQ(m.FilesRemoved, (TStrArray{dir.File("b"), dir.File("c")}));
  EXPECT_EQ(done, 1);
  EXPECT_EQ(m.ViewCount(), 1);
  WriteFile(dir.File("d"), "");
  EXPECT_EQ(m.AddFile(dir.File("d")), flvAddLimit);
}

TEST_F(FileListRows, EmptyingLeavesNoSlotsAndBumpsGeneration) {
  Add("a", "");
  m.AudioInfos.resize(2);
  m.CheckSumInfos.resize(1);
  const auto gen = m.Generation();
  m.Clear();
  EXPECT_TRUE(m.Items.empty());
  EXPECT_TRUE(m.AudioInfos.empty());
  EXPECT_TRUE(m.CheckSumInfos.empty());
  EXPECT_GT(m.Generation(), gen);
}

TEST(FileListAdmission, OnlyRegularFilesAndFolders) {
  TempDir dir;
  WriteFile(dir.File("tree/f1.txt"), "1");
  WriteFile(dir.File("tree/sub/f2.txt"), "22");
  WriteFile(dir.File("tree/.hidden"), "h");
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink(dir.File("tree"), dir.File("tree/sub/loop"));
  std::filesystem::create_symlink(dir.File("self"), dir.File("self"));
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string sockPath = dir.File("sock");
  bool haveSocket = sockPath.size() < sizeof addr.sun_path;
  if (haveSocket) {
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", sockPath.c_str());
    haveSocket = ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  struct Case {
    std::string path;
    TFileListAddResult result;
  } cases[] = {
      {dir.File("fifo"), flvAddSpecial},
      {"/dev/null", flvAddSpecial},
      {dir.File("self"), flvAddMissing},  // link to itself
      {dir.File("none"), flvAddMissing},
      {dir.File("tree/.hidden"), flvAddOK},  // a single path: searches leave it out
      {dir.File("tree/f1.txt"), flvAddOK},
  };
  TFileListViewModel m;
  for (const auto& c : cases) EXPECT_EQ(m.AddFile(c.path), c.result) << c.path;
  if (haveSocket) {
    EXPECT_EQ(m.AddFile(sockPath), flvAddSpecial);
  }
  ::close(s);
  m.AllowDublicates = false;
  EXPECT_EQ(m.AddFile(dir.File("tree/f1.txt")), flvAddDuplicate);
  m.Clear();
  // A folder adds its files; the link back up is searched once.
  m.AddFolders = true;
  EXPECT_EQ(m.AddFile(dir.File("tree")), flvAddOK);
  EXPECT_EQ(Names(m), (TStrArray{"tree", "f1.txt", "sub", "f2.txt"}));
  EXPECT_TRUE(m.Items[0].IsFolder);
  EXPECT_EQ(m.Items[0].Ext, "DIR");
  ASSERT_GE(m.Items[0].FolderInfoIndex, 0);
  const auto& fi = m.FolderInfos[m.Items[0].FolderInfoIndex];
  EXPECT_EQ(fi.FileCountAll, 3);  // the hidden file counts
  EXPECT_EQ(fi.FileCountDirect, 2);
  EXPECT_EQ(fi.FolderCountAll, 1);
  EXPECT_EQ(fi.Deepness, 1);
  EXPECT_EQ(m.Items[0].Size, 4);
  EXPECT_EQ(m.Items[3].FolderLevel, m.Items[1].FolderLevel + 1);
}

// "Only text files" judges a file from its first 64 KiB wherever the list
// applies it (searches, single files, the filter check of rows): a 2 GB file
// and links to it are judged at once, from the prefix alone.
TEST(FileListAdmission, OnlyTextFilesJudgesFromAPrefix) {
  TempDir dir;
  constexpr off_t kHuge = off_t{2} << 30;
  std::string text;
  while (text.size() < 70000) text += "#FF8000 a line of plain text\n";
  WriteFile(dir.File("tree/huge.txt"), text);             // text through the prefix, then a hole
  WriteFile(dir.File("tree/early.txt"), "short text\n");  // the hole (zero bytes) within the prefix
  for (const char* name : {"tree/huge.txt", "tree/early.txt"})
    if (::truncate(dir.File(name).c_str(), kHuge) != 0) GTEST_SKIP() << "no sparse files here";
  std::filesystem::create_directory(dir.File("tree/links"));
  for (const char* link : {"l1.txt", "l2.txt", "l3.txt"})
    std::filesystem::create_symlink(dir.File("tree/huge.txt"), dir.File("tree/links/") + link);
  std::filesystem::create_symlink(dir.File("tree/early.txt"), dir.File("tree/links/l4.txt"));
  struct Case {
    std::string path;
    bool binary;
  } cases[] = {{dir.File("tree/huge.txt"), false},
               {dir.File("tree/early.txt"), true},
               {dir.File("tree/links/l1.txt"), false},
               {dir.File("tree/links/l4.txt"), true}};
  for (const auto& c : cases) EXPECT_EQ(IsBinaryFilePrefix(c.path), c.binary) << c.path;

  TFileListViewModel m;
  m.AddOnlyTextFiles = true;
  m.AddFolder(dir.File("tree"));
  EXPECT_EQ(Names(m), (TStrArray{"huge.txt", "l1.txt", "l2.txt", "l3.txt"}));
  EXPECT_EQ(m.Items[0].Size, int64_t{kHuge});
  // Single paths, with the filters applied to them too.
  m.Clear();
  m.ApplyFilterForSingleFiles = true;
  for (const auto& c : cases) EXPECT_EQ(m.AddFile(c.path), c.binary ? flvAddFilteredOut : flvAddOK) << c.path;
  // Rows already in the list, checked against the filters.
  m.Clear();
  m.AddOnlyTextFiles = false;
  for (const auto& c : cases) ASSERT_EQ(m.AddFile(c.path), flvAddOK);
  m.AddOnlyTextFiles = true;
  TFileListViewOps ops(m);
  for (int32_t r = 0; r < 4; ++r) EXPECT_EQ(ops.RowPassesAddFilters(r), !cases[r].binary) << cases[r].path;
}

TEST(FileListAdmission, ListFilesExpandOnceAndCapped) {
  TempDir dir;
  WriteFile(dir.File("a.txt"), "a");
  WriteFile(dir.File("b.txt"), "b");
  // Naming itself, and two naming each other, expand each file once.
  WriteFile(dir.File("self.filelist"), dir.File("a.txt") + "\n" + dir.File("self.filelist") + "\r\n" +
                                           dir.File("other.filelist") + "\n\n");
  WriteFile(dir.File("other.filelist"), dir.File("self.filelist") + "\n" + dir.File("b.txt") + "\n" +
                                            dir.File("x/../b.txt") + "\n");
  TFileListViewModel m;
  EXPECT_EQ(m.AddFile(dir.File("self.filelist")), flvAddListFile);
  EXPECT_EQ(Names(m), (TStrArray{"a.txt", "b.txt"}));
  // A chain deeper than the cap stops at the cap.
  for (int i = 0; i < 12; ++i)
    WriteFile(dir.File("c" + std::to_string(i) + ".filelist"),
              dir.File("c" + std::to_string(i + 1) + ".filelist") + "\n" + dir.File("a.txt") + "\n");
  TFileListViewModel chain;
  chain.AddFile(dir.File("c0.filelist"));
  EXPECT_EQ(static_cast<int32_t>(chain.Items.size()), TFileListViewModel::kMaxListFileDepth);
  // List files found in a folder search are not expanded.
  TFileListViewModel search;
  search.AddFile(dir.Path());
  for (const auto& it : search.Items) EXPECT_NE(it.Ext, "FILELIST");
  EXPECT_EQ(search.Items.size(), 2u);
  // A FIFO named in a list file is refused like any other.
  ASSERT_EQ(::mkfifo(dir.File("p").c_str(), 0600), 0);
  WriteFile(dir.File("fifo.filelist"), dir.File("p") + "\n");
  TFileListViewModel fifo;
  fifo.AddFile(dir.File("fifo.filelist"));
  EXPECT_TRUE(fifo.Items.empty());
}

TEST(FileListAdmission, NestedSearchKeepsTheOuterBaseFolder) {
  TempDir dir;
  WriteFile(dir.File("outer/inner/x.txt"), "x");
  WriteFile(dir.File("list.filelist"), dir.File("outer/inner") + "\n" + dir.File("outer/inner/x.txt") + "\n");
  TFileListViewModel m;
  m.SaveBaseDir = true;
  m.BaseDir = "start";
  EXPECT_EQ(m.AddFile(dir.File("list.filelist")), flvAddListFile);
  ASSERT_EQ(m.Items.size(), 2u);
  EXPECT_EQ(m.Items[0].BaseDir, dir.File("outer/inner"));
  EXPECT_EQ(m.Items[1].BaseDir, "start");
  EXPECT_EQ(m.BaseDir, "start");
}

}  // namespace

namespace {

TEST(FileListKeys, EveryKindRoundTrips) {
  std::set<std::string> seen;
  for (int t = flvColNone; t < flvColMax; ++t) {
    const auto type = static_cast<TFileListViewColumnType>(t);
    for (int32_t id : {0, 12}) {
      const std::string key = ColumnTypeToKey(type, id);
      TFileListViewColumnType back;
      int32_t backID = -1;
      ASSERT_TRUE(KeyToColumnType(key, back, backID)) << key;
      EXPECT_EQ(back, type) << key;
      const bool custom = type >= flvColCustomStr;
      EXPECT_EQ(backID, custom ? id : 0) << key;
      if (id == 0 || custom) {
        EXPECT_TRUE(seen.insert(key).second) << "duplicate key " << key;
      }
    }
  }
  EXPECT_EQ(ColumnTypeToKey(flvColCustomDynamicContent, 12), "dyn12");
  EXPECT_EQ(ColumnTypeToKey(flvColMax, 0), "unknown");
  EXPECT_EQ(ColumnTypeToKey(flvColAudioTitle, 0), "audio_title");
  EXPECT_EQ(ColumnTypeToKey(flvColCheckSumSHA2_256, 0), "checksum_sha256");
  struct Case {
    const char* key;
    bool ok;
    TFileListViewColumnType type;
    int32_t id;
  } cases[] = {
      {"str3", true, flvColCustomStr, 3}, {"int-2", true, flvColCustomInt, -2},
      {"str", false, flvColNone, 0},      {"strx", false, flvColNone, 0},
      {"abc5", false, flvColNone, 0},     {"Name", false, flvColNone, 0},
      {"str3x", false, flvColNone, 0},    {"none", true, flvColNone, 0},
  };
  for (const auto& c : cases) {
    TFileListViewColumnType t = flvColName;
    int32_t id = 9;
    EXPECT_EQ(KeyToColumnType(c.key, t, id), c.ok) << c.key;
    EXPECT_EQ(t, c.type) << c.key;
    EXPECT_EQ(id, c.id) << c.key;
  }
}

TEST(FileListKeys, ColumnSettingValues) {
  TFileListViewModel m;
  for (auto t : {flvColName, flvColSize, flvColAudioTitle, flvColPath}) {
    const int32_t i = m.FindColumnInfo(t, 0, false);
    const auto& c = m.ColumnInfos()[i];
    m.AddColumnInfo(t, 0, c.Caption, c.Width, 0, c.Alignment, flvEditNone, flvFormatDefault, {}, true, false);
  }
  m.VisibleColumns.clear();
  m.ApplyColumnArrangement(m.GetColumnArrangement());
  EXPECT_EQ(m.VisibleColumns, TIntArray{});
  // Only some columns named, one hidden by a value other than 1, bad values
  // and unknown keys skipped; the rest follow in registration order.
  EXPECT_TRUE(m.LoadColumnsSettingValue("path=1|audio_title=2|size=x|name=|bogus=1|nokey|size=1"));
  TStrArray order;
  for (int32_t i : m.ColumnOrder) order.push_back(ColumnTypeToKey(m.ColumnInfos()[i].ColumnType, 0));
  EXPECT_EQ(order, (TStrArray{"path", "audio_title", "size", "name"}));
  EXPECT_EQ(m.ColumnsSettingValue(), "path=1|audio_title=0|size=1|name=0");
  // Round trip into a fresh list with the same available columns.
  TFileListViewModel n;
  for (auto t : {flvColName, flvColSize, flvColAudioTitle, flvColPath})
    n.AddColumnInfo(t, 0, "c", 50, 0, taLeftJustify, flvEditNone, flvFormatDefault, {}, true, false);
  n.VisibleColumns.clear();
  n.LoadColumnsSettingValue(m.ColumnsSettingValue());
  EXPECT_EQ(n.ColumnOrder, m.ColumnOrder);
  EXPECT_EQ(n.VisibleColumns, m.VisibleColumns);
  // Widths: only changed ones are written; loaded as they were saved, in
  // the screen pixels of the run that saved them.
  EXPECT_EQ(m.ColumnWidthsSettingValue(), "");
  EXPECT_TRUE(m.LoadColumnWidthsSettingValue("name=120|size=75|str1=9|x=3"));
  EXPECT_EQ(m.ColumnInfos()[0].Width, 120);
  EXPECT_EQ(m.ColumnInfos()[1].Width, 75);
  EXPECT_EQ(m.ColumnWidthsSettingValue(), "name=120|size=75");
  EXPECT_FALSE(m.LoadColumnWidthsSettingValue("name=abc"));
}

TEST(FileListKeys, ListFileRoundTrip) {
  TempDir dir;
  TFileListViewModel m;
  EXPECT_TRUE(m.SaveFileListToFile(dir.File("empty.filelist")));
  EXPECT_EQ(ReadFile(dir.File("empty.filelist")), "");
  for (auto n : {"b c.txt", "a.txt", "ü.txt"}) {
    WriteFile(dir.File(n), n);
    m.AddFile(dir.File(n));
  }
  ASSERT_TRUE(m.SaveFileListToFile(dir.File("out/list.filelist")));
  // UTF-8 with its mark, so that no name is ever taken for a code page.
  EXPECT_EQ(ReadFile(dir.File("out/list.filelist")),
            "\xEF\xBB\xBF" + dir.File("b c.txt") + "\n" + dir.File("a.txt") + "\n" + dir.File("ü.txt") + "\n");
  TFileListViewModel back;
  back.AddFile(dir.File("out/list.filelist"));
  EXPECT_EQ(Names(back), Names(m));
}

// UTF-16 of an ASCII text, with its byte-order mark.
std::string Utf16(const std::string& ascii, bool bigEndian) {
  std::string out = bigEndian ? std::string("\xFE\xFF") : std::string("\xFF\xFE");
  for (char c : ascii) {
    out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  }
  return out;
}

TEST(FileListKeys, ListFilesInEveryEncodingAndLineBreak) {
  TempDir dir;
  WriteFile(dir.File("a.txt"), "a");
  WriteFile(dir.File("b.txt"), "b");
  WriteFile(dir.File("folder/c.txt"), "c");
  // Blanks and control characters around a path, an empty line, a missing
  // file and a folder; the same lines with every line break.
  const TStrArray lines = {"  " + dir.File("a.txt") + " \t", "", dir.File("missing.txt"), dir.File("b.txt"),
                           dir.File("folder")};
  auto join = [&](const std::string& brk) {
    std::string t;
    for (const auto& l : lines) t += l + brk;
    return t;
  };
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"utf8-lf", join("\n")},
      {"utf8-bom-crlf", "\xEF\xBB\xBF" + join("\r\n")},
      {"utf16le-crlf", Utf16(join("\r\n"), false)},
      {"utf16be-cr", Utf16(join("\r"), true)},
      {"nel", join("\xC2\x85")},
      {"ls", join("\xE2\x80\xA8")},
      {"ps", join("\xE2\x80\xA9")},
      {"ff-vt", join("\f") + join("\v")},
      // Mixed breaks: every line still counts.
      {"mixed", lines[0] + "\r\n" + lines[1] + "\n" + lines[2] + "\r" + lines[3] + "\n" + lines[4]},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = dir.File(std::string(c.name) + ".filelist");
    WriteFile(file, c.bytes);
    TFileListViewModel m;
    m.AllowDublicates = false;
    EXPECT_TRUE(m.AddFilesFromListFile(file, false));
    EXPECT_EQ(Names(m), (TStrArray{"a.txt", "b.txt", "c.txt"}));
  }
  TFileListViewModel m;
  EXPECT_FALSE(m.AddFilesFromListFile(dir.File("none.filelist"), true));
  EXPECT_FALSE(m.AddFilesFromListFile(dir.File("folder"), true));
  EXPECT_TRUE(m.Items.empty());
}

TEST(FileListAdding, ReadersStartOnceAfterABatch) {
  TempDir dir;
  for (auto n : {"b.txt", "a.txt", "c.txt"}) WriteFile(dir.File(n), n);
  WriteFile(dir.File("one.filelist"), dir.File("b.txt") + "\n" + dir.File("a.txt") + "\n");
  WriteFile(dir.File("two.filelist"), dir.File("c.txt") + "\n");
  TFileListViewModel m;
  std::vector<bool> starts;
  std::vector<TIntArray> batches;
  m.OnStartReaders = [&](bool restart) { starts.push_back(restart); };
  m.OnAddingDone = [&](TFileListViewModel*, const TIntArray& rows) { batches.push_back(rows); };
  EXPECT_FALSE(m.AddFilesFromListFiles({}, true));
  EXPECT_TRUE(m.AddFilesFromListFiles({dir.File("one.filelist"), dir.File("two.filelist")}, true));
  EXPECT_EQ(starts, std::vector<bool>{false});
  EXPECT_EQ(batches, (std::vector<TIntArray>{{0, 1, 2}}));
  EXPECT_TRUE(m.RecentlyAdded.empty());
  // With an auto-sort the new rows move, so the readers rescan from the top.
  m.AutoSortColumn = flvColName;
  m.AddFile(dir.File("a.txt"));
  m.FinishAdding();
  EXPECT_EQ(starts, (std::vector<bool>{false, true}));
  EXPECT_EQ(batches.back(), TIntArray{3});
  EXPECT_EQ(Names(m), (TStrArray{"a.txt", "a.txt", "b.txt", "c.txt"}));
  m.AutoSortColumn = flvColNone;
  m.AddFileList({dir.File("c.txt"), dir.File("b.txt")}, true);
  EXPECT_EQ(starts, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(batches.back(), (TIntArray{4, 5}));
}

TEST(FileListAdding, CategoriesAndMediaSlots) {
  TempDir dir;
  struct Case {
    const char* name;
    bool readOut;
    int32_t fileType, audio, video, image;
  } cases[] = {
      {"song.mp3", true, 3, -2, -1, -1},
      {"tune.mid", true, 3, -1, -1, -1},  // no reader for the format
      {"tune.MID", false, 3, -2, -1, -1},
      {"clip.mkv", true, 4, -1, -2, -1},
      {"pic.png", false, 2, -1, -1, -2},
      {"notes.txt", true, 1, -1, -1, -1},
      {"blob.xyz", true, 13, -1, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(dir.File(c.name), "x");
    TFileListViewModel m;
    m.ReadOut[flvReadAudio] = m.ReadOut[flvReadVideo] = m.ReadOut[flvReadImage] = c.readOut;
    ASSERT_EQ(m.AddFile(dir.File(c.name)), flvAddOK);
    const auto& it = m.Items[0];
    EXPECT_EQ(it.FileType, c.fileType);
    EXPECT_EQ(it.AudioInfoIndex, c.audio);
    EXPECT_EQ(it.VideoInfoIndex, c.video);
    EXPECT_EQ(it.ImageInfoIndex, c.image);
  }
}

TEST(FileListAdding, FiltersOfSearchesAndSingleFiles) {
  TempDir dir;
  for (auto n : {"a1.txt", "a2.png", "b1.txt"}) WriteFile(dir.File("tree/" + std::string(n)), n);
  TFileListViewModel m;
  m.FileExtensionFilter->SetCurrentExtensions("txt");
  m.FileNameFilter->SetFilter("a*", false, true);
  m.AddFile(dir.File("tree"));
  EXPECT_EQ(Names(m), TStrArray{"a1.txt"});
  // Single files pass unless the filters are applied to them too.
  EXPECT_EQ(m.AddFile(dir.File("tree/b1.txt")), flvAddOK);
  WriteFile(dir.File("tree/.a3.txt"), "h");
  EXPECT_EQ(m.AddFile(dir.File("tree/.a3.txt")), flvAddOK);
  m.ApplyFilterForSingleFiles = true;
  EXPECT_EQ(m.AddFile(dir.File("tree/.a3.txt")), flvAddFilteredOut);
  EXPECT_EQ(m.AddFile(dir.File("tree/b1.txt")), flvAddFilteredOut);
  EXPECT_EQ(m.AddFile(dir.File("tree/a2.png")), flvAddFilteredOut);
  EXPECT_EQ(m.AddFile(dir.File("tree/a1.txt")), flvAddOK);
}

// Keys present in a section.
TStrArray KeysOf(const TDocINI& ini, const std::string& section) {
  TStrArray out;
  for (auto k : {"filter_name", "filter_name_matchcase", "filter_name_regex", "filter_extension", "filter_filetype",
                 "onlytextfiles", "subdirectories", "hiddenfiles", "filtersinglefiles", "initialdir_search",
                 "columns", "columnwidths"}) {
    std::string v;
    if (ini.TryReadString(section, k, v)) out.push_back(std::string(k) + "=" + v);
  }
  return out;
}

void MakeAvailable(TFileListViewModel& m) {
  for (auto t : {flvColName, flvColSize, flvColPath}) {
    const auto& c = m.ColumnInfos()[m.FindColumnInfo(t, 0, false)];
    m.AddColumnInfo(t, 0, c.Caption, c.Width, 0, c.Alignment, flvEditNone, flvFormatDefault, {}, true, true);
  }
}

TEST(FileListSettings, SaveLoadAndReset) {
  TempDir dir;
  TFileListViewModel m;
  EXPECT_FALSE(m.InitialDirSearch.empty());  // the program's folder
  m.InitialDirSearch.clear();
  TDocINI ini;
  m.SaveSettings(ini, true, "a", true);
  EXPECT_EQ(KeysOf(ini, "a"), TStrArray{});
  m.SaveSettings(ini, true, "b", false);
  EXPECT_EQ(KeysOf(ini, "b"), (TStrArray{"filter_name=", "filter_name_matchcase=1", "filter_name_regex=0",
                                         "filter_extension=", "subdirectories=1", "hiddenfiles=0",
                                         "filtersinglefiles=0", "initialdir_search="}));
  // Changed values, the shown options and a customised arrangement.
  m.ShowFilterFileType = m.ShowFilterOptOnlyTextFiles = m.AllowColumnCustomization = true;
  MakeAvailable(m);
  m.ApplyColumnArrangement({{m.FindColumnInfo(flvColPath, 0, false), true},
                            {m.FindColumnInfo(flvColName, 0, false), true},
                            {m.FindColumnInfo(flvColSize, 0, false), false}});
  m.StoreColumnWidths({240, 120});
  m.FileNameFilter->SetFilter("x", false, false);
  m.FileExtensionFilter->SetCurrentExtensions("txt,png");
  m.AddHiddenFiles = true;
  m.AddOnlyTextFiles = true;
  m.InitialDirSearch = dir.Path();
  m.SaveSettings(ini, true, "c", true);
  EXPECT_EQ(KeysOf(ini, "c"),
            (TStrArray{"filter_name=x", "filter_name_matchcase=0", "filter_extension=TXT,PNG", "onlytextfiles=1",
                       "hiddenfiles=1", "initialdir_search=" + dir.Path(), "columns=path=1|name=1|size=0",
                       "columnwidths=name=120|path=240"}));
  // Loaded into a fresh list; widths as they were saved.
  TFileListViewModel n;
  n.ShowFilterFileType = n.ShowFilterOptOnlyTextFiles = n.AllowColumnCustomization = true;
  MakeAvailable(n);
  n.LoadSettings(ini, "c", true);
  EXPECT_EQ(n.FileNameFilter->FilterStr(), "x");
  EXPECT_FALSE(n.FileNameFilter->FilterStrMatchCase());
  EXPECT_EQ(n.FileExtensionFilter->GetCurrentExtensionsText(","), "TXT,PNG");
  EXPECT_TRUE(n.AddHiddenFiles);
  EXPECT_TRUE(n.AddOnlyTextFiles);
  EXPECT_TRUE(n.SearchSubDirectories);
  EXPECT_EQ(n.InitialDirSearch, dir.Path());
  EXPECT_EQ(n.VisibleColumns, m.VisibleColumns);
  EXPECT_EQ(n.ColumnInfos()[n.VisibleColumns[0]].Width, 240);
  // A missing key keeps the value or gives the default, as asked; a start
  // folder that is gone keeps the current one.
  TDocINI other;
  other.WriteString("s", "initialdir_search", dir.File("gone"));
  n.LoadSettings(other, "s", false);
  EXPECT_TRUE(n.AddHiddenFiles);
  EXPECT_EQ(n.InitialDirSearch, dir.Path());
  n.LoadSettings(other, "none", true);
  EXPECT_FALSE(n.AddHiddenFiles);
  EXPECT_EQ(n.FileNameFilter->FilterStr(), "");
  EXPECT_EQ(n.InitialDirSearch, "");
  // Reset: options, filters and widths back, the arrangement in
  // registration order.
  m.ResetSettings();
  EXPECT_FALSE(m.AddHiddenFiles);
  EXPECT_FALSE(m.AddOnlyTextFiles);
  EXPECT_EQ(m.FileNameFilter->FilterStr(), "");
  EXPECT_EQ(m.ColumnWidthsSettingValue(), "");
  EXPECT_EQ(m.ColumnsSettingValue(), "name=1|size=1|path=1");
}

// A program's list: five columns made available and shown, and a dynamic
// column of its own shown after them. Whatever replaced that arrangement
// first (the settings, the columns dialog, nothing), a reset and the columns
// dialog's defaults bring the program's columns back.
TEST(FileListSettings, ResetBringsBackTheProgramsColumns) {
  auto setUp = [](TFileListViewModel& m) {
    m.AllowColumnCustomization = true;
    for (auto t : {flvColName, flvColSize, flvColImageWidth, flvColImageHeight, flvColCheckSumMD5, flvColExt}) {
      const int32_t i = m.FindColumnInfo(t, 0, true);
      const TFileListViewColumnInfo c = m.ColumnInfos()[i];
      m.SetColumnInfo(i, c.Caption, c.Width, c.FetchID, c.Alignment, c.EditType, c.FormatType, c.EditItems, true,
                      c.Visible);
    }
    m.SetVisibleColumns({flvColName, flvColSize, flvColImageWidth, flvColImageHeight, flvColCheckSumMD5});
    const int32_t dyn = m.AddColumnInfo(flvColCustomDynamicContent, 4, "Mine", 90, 4, taLeftJustify, flvEditNone,
                                        flvFormatDefault, {}, true, true);
    m.VisibleColumns.push_back(dyn);
  };
  const std::string program = "name=1|size=1|image_width=1|image_height=1|checksum_md5=1|dyn4=1|ext=0";
  struct Case {
    const char* what;
    std::function<void(TFileListViewModel&)> replace;
  };
  const Case cases[] = {
      {"settings loaded", [](TFileListViewModel& m) {
         TDocINI ini;
         ini.WriteString("l", "columns", "ext=1|dyn4=0|name=1");
         m.LoadSettings(ini, "l", true);
       }},
      {"settings without columns, then the dialog", [](TFileListViewModel& m) {
         TDocINI ini;
         m.LoadSettings(ini, "l", true);
         m.ApplyColumnArrangement({{m.FindColumnInfo(flvColExt, 0, false), true}});
       }},
      {"nothing", [](TFileListViewModel&) {}},
  };
  for (const Case& c : cases) {
    TFileListViewModel m;
    setUp(m);
    c.replace(m);
    m.ResetSettings();
    EXPECT_EQ(m.ColumnsSettingValue(), program) << c.what;
    EXPECT_EQ(m.GetDefaultColumnArrangement(), m.GetColumnArrangement()) << c.what;
    // A column the program makes available afterwards comes after them.
    const int32_t late = m.AddColumnInfo(flvColPath, 0, "Path", 100, 0, taLeftJustify, flvEditNone,
                                         flvFormatDefault, {}, true, false);
    EXPECT_EQ(m.GetDefaultColumnArrangement().back(), (TFileListViewColumnVisInfoRec{late, false})) << c.what;
  }
  // One made unavailable later leaves the others in their places, and the
  // saved value keeps it, still shown, at its own.
  TFileListViewModel m;
  setUp(m);
  m.ResetSettings();
  const int32_t size = m.FindColumnInfo(flvColSize, 0, false);
  const TFileListViewColumnInfo info = m.ColumnInfos()[size];
  m.SetColumnInfo(size, info.Caption, info.Width, info.FetchID, info.Alignment, info.EditType, info.FormatType,
                  info.EditItems, false, false);
  m.ResetSettings();
  EXPECT_EQ(m.ColumnsSettingValue(), "name=1|size=1|image_width=1|image_height=1|checksum_md5=1|dyn4=1|ext=0");
}

TEST_F(FileListRows, PlainTextsAndCellNeighbours) {
  m.FileTypeOfExtension = nullptr;
  Add("big.bin", std::string(1536, 'x'));
  Add("small.bin", std::string(1023, 'x'));
  m.AddFolders = true;
  m.AddFilesFromFolders = false;
  std::filesystem::create_directories(dir.File("dir"));
  ASSERT_EQ(m.AddFile(dir.File("dir")), flvAddOK);
  m.Items[1].Status = 4;
  struct Case {
    int32_t row;
    TFileListViewColumnType type;
    int32_t id;
    std::string text;
  } cases[] = {
      {0, flvColSize, 0, "1.500 KB"},
      {1, flvColSize, 0, "1,023 Byte"},
      {2, flvColSize, 0, " "},
      {1, flvColNumbering, 0, "2"},
      {1, flvColStatus, 0, "Error"},
      {0, flvColAudioDuration, 0, "?"},
      {0, flvColCheckSumMD5, 0, "?"},
      {0, flvColCustomDynamicContent, 0, "?"},
      {0, flvColAudioArtist, 0, ""},
      {0, flvColCustomStr, 5, ""},  // no such entry
      {3, flvColName, 0, ""},       // no such row
  };
  for (const auto& c : cases) EXPECT_EQ(m.GetItemColumnText(c.row, c.type, c.id), c.text) << c.row << " " << c.type;
  EXPECT_EQ(m.GetStatusText(10), "Error - Saving Failed");
  EXPECT_EQ(m.GetStatusText(11), "?");
  EXPECT_EQ(m.GetStatusText(-1), "?");
  // Shown: Name, Date, Size, Path.
  TFileListViewCellInfo c, n;
  ASSERT_TRUE(m.GetCellInfo(c, 0, 2));
  EXPECT_EQ(c.ColumnType, flvColSize);
  EXPECT_EQ(c.InfoIndex, m.VisibleColumns[2]);
  EXPECT_EQ(c.Text, "1.500 KB");
  ASSERT_TRUE(m.GetCellInfoBelow(n, c));
  EXPECT_EQ(n.ItemIndex, 1);
  EXPECT_EQ(n.Text, "1,023 Byte");
  ASSERT_TRUE(m.GetCellInfoLeft(n, c));
  EXPECT_EQ(n.ColumnType, flvColDate);
  ASSERT_TRUE(m.GetCellInfoRight(n, c));
  EXPECT_EQ(n.Text, dir.File("big.bin"));
  EXPECT_FALSE(m.GetCellInfoRight(c, n));
  EXPECT_EQ(c.ItemIndex, -1);
  ASSERT_TRUE(m.GetLastCellInfoOfRow(c, 2));
  EXPECT_FALSE(m.GetCellInfoBelow(n, c));
  EXPECT_EQ(n.ColumnType, flvColNone);
  ASSERT_TRUE(m.GetFirstCellInfoOfRow(c, 2));
  EXPECT_EQ(c.Text, "dir");
  EXPECT_FALSE(m.GetCellInfoLeft(n, c));
  // A position with no column gives the row alone.
  ASSERT_TRUE(m.GetCellInfo(c, 1, 4));
  EXPECT_EQ(c.ItemIndex, 1);
  EXPECT_EQ(c.ColumnIndex, -1);
  EXPECT_EQ(c.Text, "");
}

TEST(FileListQueries, DistinctValuesAndPaths) {
  TempDir dir;
  TFileListViewModel m;
  for (auto n : {"b.xyz", "a.txt", "c.png", "d.TXT", "e.abc"}) {
    WriteFile(dir.File(n), n);
    m.AddFile(dir.File(n));
  }
  TStrArray exts;
  m.GetDistinctExtensions(exts, false);
  EXPECT_EQ(exts, (TStrArray{"XYZ", "TXT", "PNG", "ABC"}));
  m.GetDistinctExtensions(exts, true);
  EXPECT_EQ(exts, (TStrArray{"ABC", "PNG", "TXT", "XYZ"}));
  TIntStrArray types;
  m.GetDistinctFileTypes(types, true);
  EXPECT_EQ(types, (TIntStrArray{{2, "Image"}, {1, "Text"}, {13, "Other"}}));
  m.GetDistinctFileTypes(types, false);
  EXPECT_EQ(types, (TIntStrArray{{13, "Other"}, {1, "Text"}, {2, "Image"}}));
  // Selected view positions are rows only without a filter.
  TStrArray paths;
  m.GetSelectedPaths(paths, {4, 1, 9});
  EXPECT_EQ(paths, (TStrArray{dir.File("a.txt"), dir.File("e.abc")}));
  m.Filters = {{flvColPath, ".txt", 1, false, 0}, {flvColPath, ".TXT", 1, false, 0}};
  m.SetFilterOn(true);
  m.GetSelectedPaths(paths, {1});
  EXPECT_EQ(paths, TStrArray{dir.File("d.TXT")});
  std::string name;
  int32_t id = 0, index = 0;
  ASSERT_TRUE(m.GetSelectedItemInfo(1, name, id, index));
  EXPECT_EQ(index, 3);
  EXPECT_EQ(name, dir.File("d.TXT"));
  EXPECT_FALSE(m.GetSelectedItemInfo(2, name, id, index));
  EXPECT_EQ(index, -1);
  m.SetFilterOn(false);
  // A path listed twice stays known until its last row goes.
  m.AddFile(dir.File("a.txt"));
  m.RemoveRows({1});
  EXPECT_TRUE(m.ContainsPath(dir.File("a.txt")));
  m.RemoveRows({4});
  EXPECT_FALSE(m.ContainsPath(dir.File("a.txt")));
  EXPECT_FALSE(m.ContainsPath(dir.File("A.txt")));
}

// The index of the rows' paths is made only when first needed; once made it
// follows every addition and removal, and emptying the list drops it.
TEST(FileListQueries, PathIndexFollowsTheRows) {
  TempDir dir;
  for (auto n : {"a.txt", "b.txt", "c.txt"}) WriteFile(dir.File(n), n);
  TFileListViewModel m;
  m.AddFile(dir.File("a.txt"));
  m.AddFile(dir.File("a.txt"));  // duplicates allowed: no index needed
  m.AddFile(dir.File("b.txt"));
  struct Step {
    const char* what;
    std::function<void()> act;
    bool a, b, c;
  } steps[] = {
      {"rows added before the index", [] {}, true, true, false},
      {"refused as duplicate",
       [&] {
         m.AllowDublicates = false;
         EXPECT_EQ(m.AddFile(dir.File("b.txt")), flvAddDuplicate);
         EXPECT_EQ(m.AddFile(dir.File("c.txt")), flvAddOK);
       },
       true, true, true},
      {"one of two rows of a path removed", [&] { m.RemoveRows({0}); }, true, true, true},
      {"the last row of a path removed", [&] { m.RemoveRows({0}); }, false, true, true},
      {"added again", [&] { EXPECT_EQ(m.AddFile(dir.File("a.txt")), flvAddOK); }, true, true, true},
      {"emptied", [&] { m.Clear(); }, false, false, false},
      {"refilled", [&] { EXPECT_EQ(m.AddFile(dir.File("c.txt")), flvAddOK); }, false, false, true},
  };
  for (const auto& st : steps) {
    SCOPED_TRACE(st.what);
    st.act();
    EXPECT_EQ(m.ContainsPath(dir.File("a.txt")), st.a);
    EXPECT_EQ(m.ContainsPath(dir.File("b.txt")), st.b);
    EXPECT_EQ(m.ContainsPath(dir.File("c.txt")), st.c);
  }
  EXPECT_EQ(m.AddFile(dir.File("c.txt")), flvAddDuplicate);
}

// The eight check-sum texts share one block: setting one, in any order and
// to any length, leaves the others as they were.
TEST(FileListQueries, CheckSumTextsKeepEachSlot) {
  TFileListCheckSumTexts t;
  struct Step {
    int32_t slot;
    const char* text;
  } steps[] = {{5, "B5B5B5B5"}, {0, "A0"}, {7, "C7C7C7"}, {5, ""}, {5, "LONGER-THAN-BEFORE"}, {0, "X"}, {3, "33"}};
  std::string want[8];
  for (const auto& st : steps) {
    t[st.slot] = st.text;
    want[st.slot] = st.text;
    for (int32_t s = 0; s < 8; ++s) EXPECT_EQ(std::string(t[s]), want[s]) << "slot " << s << " after " << st.text;
  }
  EXPECT_FALSE(t[3].empty());
  EXPECT_TRUE(t[4].empty());
  const TFileListCheckSumTexts& c = t;
  EXPECT_EQ(c[-1], "");  // outside the eight slots: empty, nothing set
  t[8] = "ignored";
  EXPECT_EQ(c[7], "C7C7C7");
}

// Sums of digits are kept as the bytes they spell; every text reads back
// exactly as set (case, length and all), in its own slot beside the others,
// through copies, moves and slot copies, and the list shows and sorts by it.
TEST(FileListQueries, CheckSumTextsReadBackAsSet) {
  const std::string cut(70000, 'A');  // kept up to 65,535 characters
  const std::string evenLong(65534, 'F');
  const std::string texts[] = {"D41D8CD98F00B204E9800998ECF8427E",
                               "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855",
                               "d41d8cd98f00b204", "0A0b", "ABC", "0", "00", "G0", "-1", " FF", "", cut, evenLong,
                               std::string("\0\x01", 2), "0123456789ABCDEF"};
  for (size_t first = 0; first < std::size(texts); ++first) {
    TFileListCheckSumTexts t;
    std::string want[8];
    for (int32_t s = 0; s < 8; ++s) {
      const std::string& text = texts[(first + static_cast<size_t>(s) * 3) % std::size(texts)];
      t[s] = text;
      want[s] = text.substr(0, 65535);
    }
    // One slot set again with a text of the other form.
    t[2] = texts[first];
    want[2] = texts[first].substr(0, 65535);
    const TFileListCheckSumTexts copy = t;
    TFileListCheckSumTexts moved = TFileListCheckSumTexts(copy);
    TFileListCheckSumTexts slots;
    for (int32_t s = 7; s >= 0; --s) slots.CopySlot(moved, s);
    for (int32_t s = 0; s < 8; ++s) {
      SCOPED_TRACE(testing::Message() << "texts from " << first << ", slot " << s);
      for (const TFileListCheckSumTexts* from : {&std::as_const(t), &copy, &std::as_const(moved), &std::as_const(slots)}) {
        EXPECT_EQ(from->Get(s), want[s]);
        EXPECT_EQ(from->Empty(s), want[s].empty());
      }
    }
  }
  // Through the list: the cells show the texts, and a sum column sorts by them.
  TempDir dir;
  TFileListViewModel m;
  const char* sums[] = {"FF00", "0a", "0A", "", "E3B0C442", "9"};
  for (size_t i = 0; i < std::size(sums); ++i) {
    WriteFile(dir.File("f" + std::to_string(i)), "x");
    ASSERT_EQ(m.AddFile(dir.File("f" + std::to_string(i))), flvAddOK);
    m.CheckSumInfos.emplace_back();
    m.CheckSumInfos.back().Sums[0] = sums[i];
    m.Items[i].CheckSumInfoIndex = static_cast<int32_t>(i);
  }
  for (size_t i = 0; i < std::size(sums); ++i) EXPECT_EQ(m.CellTextOfType(static_cast<int32_t>(i), flvColCheckSumMD5), sums[i]);
  m.SortList(flvColCheckSumMD5, soAscending);
  TStrArray order;
  for (size_t i = 0; i < m.Items.size(); ++i) order.push_back(m.CellTextOfType(static_cast<int32_t>(i), flvColCheckSumMD5));
  EXPECT_EQ(order, (TStrArray{"", "0A", "0a", "9", "E3B0C442", "FF00"}));
}

// Sorting moves each row to its place: rows keep all their fields, ties keep
// their order in both directions, and an unstable sort lists every row once.
TEST(FileListQueries, SortingMovesWholeRows) {
  TempDir dir;
  TFileListViewModel m;
  const int kRows = 61;
  for (int i = 0; i < kRows; ++i) {
    const std::string name = "row-" + std::to_string(i) + std::string(static_cast<size_t>(i % 5) * 9, 'n');
    WriteFile(dir.File(name), std::string(static_cast<size_t>((i * 7) % 4), 'x'));
    ASSERT_EQ(m.AddFile(dir.File(name)), flvAddOK);
    m.Items.back().ID = i;
  }
  struct Case {
    TFileListViewColumnType type;
    TSortingOrderType order;
    bool stable;
  } cases[] = {{flvColSize, soAscending, true}, {flvColSize, soDescending, true}, {flvColName, soDescending, true},
               {flvColPathLength, soAscending, true}, {flvColSize, soAscending, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.order << " " << c.stable);
    m.SortStable = c.stable;
    std::vector<TFileListViewItem> before = m.Items;
    auto key = [&](const TFileListViewItem& it) -> std::string {
      if (c.type == flvColName) return UTF8UpperCase(it.FileName);
      char b[32];
      std::snprintf(b, sizeof b, "%020lld", static_cast<long long>(c.type == flvColSize ? it.Size : it.PathLength));
      return b;
    };
    std::vector<TFileListViewItem> want = before;
    auto cmp = [&](const TFileListViewItem& a, const TFileListViewItem& b) {
      return c.order == soAscending ? key(a) < key(b) : key(b) < key(a);
    };
    std::stable_sort(want.begin(), want.end(), cmp);
    m.SortList(c.type, c.order);
    ASSERT_EQ(m.Items.size(), want.size());
    std::set<int32_t> ids;
    for (size_t i = 0; i < want.size(); ++i) {
      const auto& it = m.Items[i];
      ids.insert(it.ID);
      if (c.stable) EXPECT_EQ(it.ID, want[i].ID) << i;
      else EXPECT_EQ(key(it), key(want[i])) << i;
      // The row's own fields came with it.
      const auto& was = *std::find_if(before.begin(), before.end(), [&](const auto& b) { return b.ID == it.ID; });
      EXPECT_EQ(it.FilePath, was.FilePath);
      EXPECT_EQ(it.FileName, was.FileName);
      EXPECT_EQ(it.Size, was.Size);
      EXPECT_EQ(it.PathLength, was.PathLength);
    }
    EXPECT_EQ(ids.size(), static_cast<size_t>(kRows));
  }
}

TEST(FileListQueries, DateFormatFromTheLocale) {
  const struct {
    const char* date;
    const char* time;
    const char* format;
  } cases[] = {
      {"d.m.yy", "hh:nn:ss", "dd.mm.yyyy hh:nn:ss"},
      {"M/D/YYYY", "h:nn:ss", "mm/dd/yyyy h:nn:ss"},
      {"y-mm-dd", "hh:nn", "yyyy-mm-dd hh:nn"},
      {"dd/mm/yyyy", "hh:nn:ss", "dd/mm/yyyy hh:nn:ss"},
  };
  for (const auto& c : cases) EXPECT_EQ(FileListDateFormatFromLocale(c.date, c.time), c.format) << c.date;
}

TEST(FileListQueries, DurationFormatFollowsTheShownColumns) {
  TFileListViewModel m;
  m.AudioDurationFormat = "s";
  m.VideoDurationFormat = "m";
  m.CombinedDurationFormat = "h:mm:ss";
  struct Case {
    std::initializer_list<TFileListViewColumnType> shown;
    const char* format;
  } cases[] = {
      {{flvColName}, "h:mm:ss"},
      {{flvColAudioDuration}, "s"},
      {{flvColVideoDuration}, "m"},
      {{flvColAudioDuration, flvColVideoDuration}, "h:mm:ss"},
      {{flvColAudioDuration, flvColCombinedDuration}, "h:mm:ss"},
  };
  for (const auto& c : cases) {
    m.SetVisibleColumns(c.shown);
    EXPECT_EQ(m.FormatDurationForList(3725), FormatTimeNamed(c.format, 3725)) << c.format;
  }
  EXPECT_NE(FormatTimeNamed("s", 3725), FormatTimeNamed("h:mm:ss", 3725));
}

}  // namespace
