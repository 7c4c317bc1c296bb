/*
 * Checks the texts and decisions around the file list: which popup entries show, which readers a
 * column needs, and which captions the language catalogue supplies. The popup visibility tests
 * join layout, visibility and captions into one string through ShownMenu and use the built-in
 * English texts. The tests on the FileListViewTexts fixture depend on the currently loaded
 * language, which is shared state, so English is loaded before each of them. The one test that
 * switches language also loads English again at its end.
 */
#include "files/FileListViewTexts.h"

#include <gtest/gtest.h>

#include <set>

#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"

namespace {

// The captions of the shown entries, separators as "-".
std::string ShownMenu(const TFileListViewPopupState& s, const TFileListViewPopUpCustomItemArray& custom = {}) {
  const TFileListViewStrRes texts = FileListViewEnglishTexts();
  const std::vector<int32_t> layout = FileListViewPopupLayout(custom);
  // Runs parallel to layout: visible[i] belongs to layout[i]. The layout depends only on the
  // custom entries, the visibility also on the list state.
  const std::vector<bool> visible = FileListViewPopupVisibility(layout, s, custom);
  std::string out;
  for (size_t i = 0; i < layout.size(); ++i) {
    if (!visible[i]) continue;
    const int32_t tag = layout[i];
    // Added before each shown entry except the first, so a leading, trailing or doubled menu
    // separator would show up as a stray "-" in the result.
    if (!out.empty()) out += "|";
    if (tag == flvPopSeparator) out += "-";
    else if (tag >= flvPopCustomBase) out += custom[tag - flvPopCustomBase].Caption;
    else out += FileListViewPopupCaption(tag, texts);
  }
  return out;
}

// Sets only the two counts; the other fields keep their defaults, and the expected menus rely on
// those.
TFileListViewPopupState State(int32_t rows, int32_t selected) {
  TFileListViewPopupState s;
  s.Rows = rows;
  s.Selected = selected;
  return s;
}

}  // namespace

TEST(FileListViewPopup, VisibilityFollowsTheListState) {
  struct Case {
    const char* what;
    TFileListViewPopupState state;
    const char* shown;
  };
  // Part of the rows are selected, yet "Open..." and the adding and import entries must go.
  // "Filter..." disappears with them, while the copy entries remain.
  TFileListViewPopupState noAdding = State(3, 1);
  noAdding.ShowFileAddingOptions = false;
  noAdding.ShowOpenFile = false;
  noAdding.AllowImport = false;
  TFileListViewPopupState status = State(2, 0);
  status.StatusShown = true;
  status.ShowRemoveBinaryFiles = true;  // but no binary row
  // "Remove Binary Files" needs both the option and a binary row. The status case above sets only
  // the option and must not show it.
  TFileListViewPopupState binary = State(2, 0);
  binary.ShowRemoveBinaryFiles = true;
  binary.AnyBinary = true;
  // Leaves "Import File List..." alone in its group, which must keep its separators.
  binary.AllowExport = false;
  binary.AllowColumnCustomization = true;
  // No rows and nothing to add or import: the result must be an empty string, without leftover
  // separators.
  TFileListViewPopupState nothing = State(0, 0);
  nothing.ShowFileAddingOptions = false;
  nothing.AllowImport = false;
  // The whole string is compared, so the order of entries counts as well. "Remove selected" and
  // "Remove not selected" need a partial selection: with three rows they show for one selected,
  // but not for none or all three.
  const Case cases[] = {
      {"empty list, defaults", State(0, 0), "Add Files...|Search Folder...|-|Import File List...|-|Filter..."},
      {"rows, none selected", State(3, 0),
       "Add Files...|Search Folder...|-|Remove nonexistent Files|Remove all|-|Import File List...|"
       "Export File List...|-|List Properties...|Filter..."},
      {"some selected", State(3, 1),
       "Open...|-|Add Files...|Search Folder...|-|Remove selected|Remove not selected|Remove nonexistent Files|"
       "Remove all|-|Import File List...|Export File List...|-|Copy Files to Clipboard|"
       "Copy File Paths to Clipboard|Open containing Folder|-|List Properties...|Filter..."},
      {"all selected", State(3, 3),
       "Open...|-|Add Files...|Search Folder...|-|Remove nonexistent Files|Remove all|-|Import File List...|"
       "Export File List...|-|Copy Files to Clipboard|Copy File Paths to Clipboard|Open containing Folder|-|"
       "List Properties...|Filter..."},
      {"no open, no adding, no import", noAdding,
       "Remove selected|Remove not selected|Remove nonexistent Files|Remove all|-|Export File List...|-|"
       "Copy Files to Clipboard|Copy File Paths to Clipboard|Open containing Folder|-|List Properties..."},
      {"status column shown", status,
       "Add Files...|Search Folder...|-|Remove Files with Status|Remove Files with not Status|"
       "Remove nonexistent Files|Remove all|-|Import File List...|Export File List...|-|List Properties...|"
       "Filter..."},
      {"binary rows, columns, no export", binary,
       "Add Files...|Search Folder...|-|Remove Binary Files|Remove nonexistent Files|Remove all|-|"
       "Import File List...|-|List Properties...|Filter...|Columns..."},
      {"nothing at all", nothing, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ShownMenu(c.state), c.shown) << c.what;
}

TEST(FileListViewPopup, CustomEntriesAboveAndBelow) {
  TFileListViewPopUpCustomItemArray custom(4);
  // The fourth value places the entry: 0 above the built-in ones, 1 below them. The last two make
  // it depend on a selection and on rows.
  custom[0] = {1, "Top always", 0, 0, false, false};
  custom[1] = {2, "Bottom needs selection", 0, 1, true, false};
  custom[2] = {3, "Bottom needs rows", 0, 1, false, true};
  // Place 2 is neither above nor below, so this entry never gets into the layout.
  custom[3] = {4, "Nowhere", 0, 2, false, false};
  TFileListViewPopupState s = State(0, 0);
  s.ShowFileAddingOptions = false;
  s.AllowImport = false;
  // only the top entry: neither a separator below it nor one at the end
  EXPECT_EQ(ShownMenu(s, custom), "Top always");
  // Rows without a selection bring in custom[2] but not custom[1].
  s.Rows = 2;
  EXPECT_EQ(ShownMenu(s, custom),
            "Top always|-|Remove nonexistent Files|Remove all|-|Export File List...|-|List Properties...|-|"
            "Bottom needs rows");
  s.Selected = 1;
  const std::string shown = ShownMenu(s, custom);
  // Only the end of the menu is compared, because a selection also brings in built-in entries
  // further up.
  EXPECT_NE(shown.find("-|Bottom needs selection|Bottom needs rows"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Nowhere"), std::string::npos);
  // the layout keeps tag 100 + index of every placed entry, in array order
  const std::vector<int32_t> layout = FileListViewPopupLayout(custom);
  EXPECT_EQ(layout.front(), flvPopCustomBase);
  // The bottom block is a separator followed by indexes 1 and 2. Index 3 has no tag here, and the
  // indexes of placed entries are not renumbered.
  EXPECT_EQ(std::vector<int32_t>(layout.end() - 3, layout.end()),
            (std::vector<int32_t>{flvPopSeparator, flvPopCustomBase + 1, flvPopCustomBase + 2}));
}

TEST(FileListViewReadOut, ColumnsNeedTheirReaders) {
  // Each reader has its own bit, so a column that depends on two readers is written as the OR of
  // both.
  const uint32_t audio = 1u << flvReadAudio, video = 1u << flvReadVideo, image = 1u << flvReadImage;
  const struct {
    TFileListViewColumnType type;
    // 0 means that the column needs none of the readers. The comparison is exact, so a superfluous
    // bit fails just as a missing one does.
    uint32_t needs;
  } cases[] = {
      {flvColName, 0},
      {flvColSize, 0},
      {flvColStatus, 0},
      {flvColFolderLevel, 0},
      {flvColFileCountDirect, kFileListNeedsFolder},
      {flvColFolderDeepness, kFileListNeedsFolder},
      {flvColVolumeName, 1u << flvReadVolume},
      {flvColDateAccessed, 1u << flvReadAttributes},
      {flvColAttributeLink, 1u << flvReadAttributes},
      {flvColAttributeHidden, 0},
      {flvColTextFirstChars, 1u << flvReadText},
      {flvColImageImgCount, image},
      {flvColAudioTitle, audio},
      {flvColAudioChannels, audio},
      {flvColVideoBitrate, video},
      {flvColDocumentPageCount, 1u << flvReadDocument},
      {flvColCheckSumSHA2_512, 1u << flvReadCheckSums},
      {flvColCombinedAspectRatio, image | video},
      {flvColCombinedDuration, audio | video},
      {flvColCustomInt, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(FileListViewColumnNeeds(c.type), c.needs) << c.type;
}

class FileListViewTexts : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so none depends on the language an earlier one left
  // loaded.
  void SetUp() override { LoadLanguageTexts(langEN); }
};

TEST_F(FileListViewTexts, EveryCatalogueColumnGetsOneCaption) {
  std::set<int32_t> catalogue, ordered;
  for (const auto& c : FileListViewColumnCatalogue()) catalogue.insert(c.ColumnType);
  for (TFileListViewColumnType t : FileListViewCaptionOrder()) {
    // insert reports false in second when the type is already there, which catches a column listed
    // twice; the set alone would hide it.
    EXPECT_TRUE(ordered.insert(t).second) << "twice: " << t;
    EXPECT_FALSE(FileListViewColumnCaption(t).empty()) << t;
  }
  // Fails in both directions: for a catalogue column missing from the caption order and for an
  // ordered one that the catalogue lacks.
  EXPECT_EQ(ordered, catalogue);
  // The custom columns and the two end markers have no caption of their own and give an empty
  // string.
  for (TFileListViewColumnType t : {flvColNone, flvColCustomStr, flvColCustomInt, flvColMax})
    EXPECT_EQ(FileListViewColumnCaption(t), "") << t;
}

TEST_F(FileListViewTexts, EnglishCatalogueCaptionsGroupsAndNames) {
  EXPECT_EQ(FileListViewColumnCaption(flvColFileCountDirect), "Files Direct");
  EXPECT_EQ(FileListViewColumnCaption(flvColFolderCountDirect), "Folders Direct");
  EXPECT_EQ(FileListViewColumnCaption(flvColVideoFPS), "FPS");
  const struct {
    // A plain integer rather than the enum, so that a value past the end such as flvColMax + 5 can
    // be tried; it falls into "Unknown".
    int32_t kind;
    const char* group;
  } groups[] = {
      {flvColPathLength, "File Name"},       {flvColSize, "File Property"},
      {flvColDateAttrChanged, "File Date"},  {flvColFolderDeepness, "Folder"},
      {flvColTextBOM, "Text File Property"}, {flvColCombinedWidth, "Unknown"},
      {flvColCombinedDuration, "Unknown"},   {flvColCustomDynamicContent, "Dynamic"},
      {flvColNone, "Unknown"},               {flvColMax + 5, "Unknown"},
  };
  for (const auto& g : groups) EXPECT_EQ(FileListViewColumnGroupCaption(g.kind), g.group) << g.kind;
  EXPECT_EQ(FileListViewColumnGroupNotImplemented(flvColName), "NOT IMPLEMENTED");

  // Valid file types run from 0 to 13. The values just outside, -1 and 14, give an empty name.
  EXPECT_EQ(GetFileTypeName(-1), "");
  EXPECT_EQ(GetFileTypeName(14), "");
  EXPECT_EQ(GetFileTypeName(13), "Others");
  EXPECT_EQ(GetFileTypeNamePlural(13), "Others");
  EXPECT_EQ(GetFileTypeName(0), "Folder");
  EXPECT_EQ(GetFileTypeNamePlural(11), "Playlists");

  const TStrArray status = FileListViewStatusTextsFromCatalogue();
  // Must stop the test on a wrong size, because the lines below index up to 5.
  ASSERT_EQ(status.size(), 11u);
  EXPECT_EQ(status[5], "Error - File not found");
  EXPECT_EQ(status[0], "New");
  EXPECT_EQ(status[4], "Error");
}

// Every entry of the list's menu reads in the language, none stays English.
TEST_F(FileListViewTexts, PopupCaptionsAreTranslated) {
  TFileListViewStrRes english = FileListViewEnglishTexts();
  // Has to be filled before the loop, while the English catalogue from SetUp is still loaded.
  FillFileListViewTextsFromCatalogue(english);
  for (int32_t language : {LANG_DE, LANG_AR}) {
    LoadLanguageTexts(language);
    // Starts afresh for each language, so a text the catalogue fails to set cannot be covered by
    // the one from the previous round.
    TFileListViewStrRes t = FileListViewEnglishTexts();
    FillFileListViewTextsFromCatalogue(t);
    // Relies on the tags from flvPopOpen to flvPopColumns being consecutive, with a caption for
    // each.
    for (int32_t tag = flvPopOpen; tag <= flvPopColumns; ++tag) {
      const std::string caption = FileListViewPopupCaption(tag, t);
      EXPECT_FALSE(caption.empty()) << language << " " << tag;
      // German keeps a few words as they are in English.
      if (language == LANG_AR) {
        EXPECT_NE(caption, FileListViewPopupCaption(tag, english)) << tag;
      }
    }
  }
  LoadLanguageTexts(langEN);
}

TEST_F(FileListViewTexts, CatalogueFillKeepsTheFieldsItDoesNotSet) {
  TFileListViewStrRes t = FileListViewEnglishTexts();
  EXPECT_EQ(t[flvStrRemoveAll], "Remove all");
  EXPECT_EQ(t[flvStrDataMedium], "Data Medium");
  // These three values mark fields before the fill, so that a field left alone can be told from
  // one that is overwritten or emptied.
  t[flvStrField66] = "host 66";
  t[flvStrSearchDialogCaption] = "host caption";
  t[flvStrDataMedium] = "kept";
  FillFileListViewTextsFromCatalogue(t);
  // The built-in text was "Remove all", so the different wording shows that the catalogue replaced
  // it.
  EXPECT_EQ(t[flvStrRemoveAll], "Remove All Files");
  EXPECT_EQ(t[flvStrAttributes], "Attributes");
  EXPECT_EQ(t[flvStrField66], "host 66");
  EXPECT_EQ(t[flvStrDataMedium], "kept");
  EXPECT_EQ(t[flvStrSearchDialogCaption], "");  // emptied
  // The filled description must span more than one line.
  EXPECT_NE(t[flvStrExtensionFilterDesc].find('\n'), std::string::npos);
}
