#include "files/QelFileListViewColumnsDialog.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>

#include <cstdlib>
#include <functional>

#include "controls/RawPanel.h"
#include "controls/VirtualListView.h"
#include "files/FileListViewTexts.h"
#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"
#include "support/XInput.h"
#include "support/wx_test_util.h"

namespace {

using testutil::Xdo;

wxPoint Centre(wxWindow* AWindow) {
  return AWindow->GetScreenPosition() + wxPoint(AWindow->GetSize().x / 2, AWindow->GetSize().y / 2);
}

void ClickAt(const wxPoint& AScreen) {
  Xdo("mousemove " + std::to_string(AScreen.x) + " " + std::to_string(AScreen.y) + " click 1");
}

// Screen point inside row ARow of the dialog's list, AX pixels from the left.
wxPoint RowPoint(TVirtualListView& AList, int32_t ARow, int AX) {
  wxRect r;
  AList.GetItemRect(ARow, r);
  return AList.ClientToScreen(wxPoint(AX, r.y + r.height / 2));
}

// Schedules AAction inside the next modal loop; the action ends the dialog
// itself with a real click, or the helper cancels it.
void Within(TFileListViewColumnsDialog& ADialog, const std::function<void()>& AAction) {
  wxTheApp->CallAfter([&ADialog, AAction] {
    testutil::Pump(300);
    AAction();
    if (ADialog.Form() && ADialog.Form()->IsModal()) ADialog.Form()->EndModal(wxID_CANCEL);
  });
}

int RunModal(TFileListViewColumnsDialog& ADialog, const std::function<void()>& AAction) {
  Within(ADialog, AAction);
  return ADialog.Execute();
}

class ColumnsDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // Five columns on offer, the last one hidden.
    TFileListViewColumnVisInfoArray arrangement;
    for (auto t : {flvColName, flvColSize, flvColExt, flvColDate, flvColPath}) {
      const int32_t i = List.FindColumnInfo(t, 0, true);
      const auto& c = List.ColumnInfos()[i];
      List.SetColumnInfo(i, c.Caption, c.Width, c.FetchID, c.Alignment, c.EditType, c.FormatType, c.EditItems, true,
                         t != flvColPath);
      arrangement.push_back({i, t != flvColPath});
    }
    List.ApplyColumnArrangement(arrangement);
    Before = List.VisibleColumns;
    ASSERT_EQ(Before.size(), 4u);
  }
  std::vector<int32_t> Widths() const { return std::vector<int32_t>(List.VisibleColumns.size(), 120); }
  TFileListViewColumnVisInfoArray Expect(std::initializer_list<TFileListViewColumnType> ATypes) {
    TFileListViewColumnVisInfoArray out;
    for (auto t : ATypes) out.push_back({List.FindColumnInfo(t, 0, false), true});
    return out;
  }
  TIntArray Shown(std::initializer_list<TFileListViewColumnType> ATypes) {
    TIntArray out;
    for (auto t : ATypes) out.push_back(List.FindColumnInfo(t, 0, false));
    return out;
  }
  TFileListViewModel List;
  TIntArray Before;
};

TEST_F(ColumnsDialog, UntickARowAndConfirmHidesItsColumnKeepingTheOrder) {
  TFileListViewColumnsDialog dlg(List);
  dlg.ColumnGroupCaption = [](TFileListViewColumnType t) { return t == flvColName ? "General" : "Other"; };
  Within(dlg, [&] {
    TVirtualListView& lv = *dlg.ListView();
    ASSERT_GE(lv.GetItemCount(), 4);
    EXPECT_EQ(lv.GetCellText(0, 1), "General");
    testutil::Screenshot(dlg.Form(), "columns_dialog");
    ClickAt(RowPoint(lv, 1, 8));  // the check box of the second row (size)
    EXPECT_FALSE(lv.VirtualItems[1].Checked);
    ClickAt(Centre(dlg.OkButton()));
  });
  ASSERT_TRUE(RunColumnsDialog(List, dlg, Widths(), nullptr));
  EXPECT_EQ(List.VisibleColumns, Shown({flvColName, flvColExt, flvColDate}));
}

TEST_F(ColumnsDialog, DeleteKeyRemovesAColumnAndResetThenCancelChangesNothing) {
  {
    TFileListViewColumnsDialog dlg(List);
    Within(dlg, [&] {
      TVirtualListView& lv = *dlg.ListView();
      ClickAt(RowPoint(lv, 0, 100));  // select the name row
      Xdo("key --clearmodifiers Delete");
      EXPECT_EQ(lv.VirtualItems[0].ID, List.FindColumnInfo(flvColSize, 0, false));
      ClickAt(Centre(dlg.OkButton()));
    });
    ASSERT_TRUE(RunColumnsDialog(List, dlg, Widths(), nullptr));
    EXPECT_EQ(List.VisibleColumns, Shown({flvColSize, flvColExt, flvColDate}));
  }
  const TIntArray afterDelete = List.VisibleColumns;
  {
    TFileListViewColumnsDialog dlg(List);
    Within(dlg, [&] {
      ClickAt(Centre(dlg.ResetButton()));
      // The list shows the default arrangement now, but nothing is applied.
      const auto shownRows = dlg.GetArrangement();
      EXPECT_EQ(shownRows, List.GetDefaultColumnArrangement());
      ClickAt(Centre(dlg.CancelButton()));
    });
    EXPECT_FALSE(RunColumnsDialog(List, dlg, Widths(), nullptr));
    EXPECT_EQ(List.VisibleColumns, afterDelete);
  }
}

TEST_F(ColumnsDialog, DraggedRowBecomesTheFirstColumn) {
  TFileListViewColumnsDialog dlg(List);
  Within(dlg, [&] {
    TVirtualListView& lv = *dlg.ListView();
    const wxPoint from = RowPoint(lv, 3, 100), to = RowPoint(lv, 0, 100);
    Xdo("mousemove " + std::to_string(from.x) + " " + std::to_string(from.y) + " mousedown 1");
    for (int step = 1; step <= 6; ++step) {
      const int y = from.y + (to.y - from.y) * step / 6;
      Xdo("mousemove " + std::to_string(to.x + step) + " " + std::to_string(y));
    }
    Xdo("mouseup 1");
    ClickAt(Centre(dlg.OkButton()));
  });
  ASSERT_TRUE(RunColumnsDialog(List, dlg, Widths(), nullptr));
  EXPECT_EQ(List.VisibleColumns, Shown({flvColDate, flvColName, flvColSize, flvColExt}));
}

// The program makes a shown column unavailable: the dialog offers every
// other column once, in its place, and not that one, which stays shown
// where it is after OK.
TEST_F(ColumnsDialog, ColumnMadeUnavailableIsNotOfferedAndStaysShown) {
  const int32_t ext = List.FindColumnInfo(flvColExt, 0, false);
  const TFileListViewColumnInfo c = List.ColumnInfos()[ext];
  List.SetColumnInfo(ext, c.Caption, c.Width, c.FetchID, c.Alignment, c.EditType, c.FormatType, c.EditItems, false,
                     true);
  TFileListViewColumnsDialog dlg(List);
  TIntArray offered;
  Within(dlg, [&] {
    TVirtualListView& lv = *dlg.ListView();
    ASSERT_TRUE(testutil::WaitFor("the columns dialog shown", [&] { return dlg.Form()->IsShownOnScreen(); }));
    for (const auto& row : lv.VirtualItems) offered.push_back(row.ID);
    ClickAt(Centre(dlg.OkButton()));
  });
  ASSERT_TRUE(RunColumnsDialog(List, dlg, Widths(), nullptr));
  EXPECT_EQ(offered, Shown({flvColName, flvColSize, flvColDate, flvColPath}));
  EXPECT_EQ(List.VisibleColumns, Before);
}

TEST_F(ColumnsDialog, RightToLeftMirrorsTheButtonsAndEmptyListAppliesNoColumns) {
  TFileListViewColumnsDialog dlg(List);
  dlg.BidiMode = bdRightToLeft;
  RunModal(dlg, [&] {
    EXPECT_GT(dlg.CancelButton()->GetPosition().x, dlg.OkButton()->GetPosition().x);
    EXPECT_LT(dlg.ResetButton()->GetPosition().x, dlg.OkButton()->GetPosition().x);
  });
  TFileListViewColumnsDialog ltr(List);
  RunModal(ltr, [&] { EXPECT_LT(ltr.CancelButton()->GetPosition().x, ltr.OkButton()->GetPosition().x); });

  // No entries: OK applies an empty arrangement, so no column is shown.
  TFileListViewColumnsDialog empty(List);
  RunModal(empty, [&] {
    EXPECT_EQ(empty.ListView()->GetItemCount(), 0);
    ClickAt(Centre(empty.OkButton()));
  });
  EXPECT_TRUE(empty.GetArrangement().empty());
  List.ApplyColumnArrangement(empty.GetArrangement());
  EXPECT_TRUE(List.VisibleColumns.empty());
}

// The list reads in the language's direction as the buttons do: its
// header and rows are mirrored by the toolkit in a right-to-left language.
TEST_F(ColumnsDialog, TheListReadsInTheLanguagesDirection) {
  for (TBiDiMode mode : {bdLeftToRight, bdRightToLeft}) {
    const wxLayoutDirection wanted = mode == bdRightToLeft ? wxLayout_RightToLeft : wxLayout_LeftToRight;
    TFileListViewColumnsDialog dlg(List);
    dlg.BidiMode = mode;
    RunModal(dlg, [&] {
      EXPECT_EQ(dlg.ListView()->GetLayoutDirection(), wanted);
      ASSERT_FALSE(dlg.ListView()->GetChildren().empty());
      for (wxWindow* part : dlg.ListView()->GetChildren())
        EXPECT_EQ(part->GetLayoutDirection(), wanted) << part->GetClassInfo()->GetClassName();
    });
  }
}

// Every column on offer with its caption and group in the language's
// texts: the Category column shows each group whole, also where text is
// laid out larger than at 96 dpi, in every language.
TEST(ColumnsDialogLayout, EveryCategoryIsShownWhole) {
  for (int32_t l = 0; l < LanguageCount; ++l) {
    const auto language = static_cast<TLanguages>(l);
    LoadLanguageTexts(LanguageEnumToID(language));
    TFileListViewModel list;
    TFileListViewColumnsDialog dlg(list);
    dlg.BidiMode = language == langAR ? bdRightToLeft : bdLeftToRight;
    int32_t index = 0;
    for (const TFileListViewColumnType t : FileListViewCaptionOrder())
      dlg.AddEntry(index++, t, true, FileListViewColumnCaption(t), FileListViewColumnGroupCaption(t));
    std::vector<std::string> cut;
    Within(dlg, [&] {
      TVirtualListView& lv = *dlg.ListView();
      ASSERT_TRUE(testutil::WaitFor("the list on screen", [&] { return lv.IsShownOnScreen(); }));
      ASSERT_EQ(lv.GetItemCount(), index);
      const int width = lv.GetColumnWidth(1);
      for (int32_t row = 0; row < lv.GetItemCount(); ++row) {
        const std::string text = lv.GetCellText(row, 1);
        // The list keeps 4 pixels free on either side of a cell's text.
        const int needed = lv.GetTextExtent(wxString::FromUTF8(text)).x + 8;
        if (needed > width) cut.push_back(text + ": " + std::to_string(needed) + " > " + std::to_string(width));
      }
      ClickAt(Centre(dlg.CancelButton()));
    });
    EXPECT_EQ(dlg.Execute(), wxID_CANCEL);
    EXPECT_TRUE(cut.empty()) << "language " << language << ", first of " << cut.size() << ": " << cut.front();
  }
  LoadLanguageTexts(LanguageEnumToID(langEN));
}

}  // namespace
