// Calls of earlier versions of the framework, as a program written against
// them makes them: they still build and still do what they did. The one
// source built with deprecation warnings allowed.
#include <gtest/gtest.h>
#include <wx/wx.h>

#include <string>

#include "core/QelBasic.h"
#include "files/FileListViewModel.h"
#include "framework/QelDocINI.h"
#include "framework/QelSettingsObject.h"
#include "framework/ScreenScale.h"
#include "framework/VornProgObj.h"
#include "support/TempDir.h"
#include "support/wx_test_util.h"

namespace {

TEST(OldCalls, SaveResultIsABool) {
  TempDir dir("oldcalls");
  TSettingsObj settings;
  settings.SetProgName("OldCalls");
  // Initialising a bool this way needs an implicit conversion; an explicit one would satisfy only
  // the if and the ! further down. So the old spellings are each tried.
  bool ok = settings.SaveSettings(2, dir.File("saved.cfg"), false);
  EXPECT_TRUE(ok);
  ok = settings.SaveSettings(2, dir.Path(), false);  // a folder: not written
  EXPECT_FALSE(ok);
  if (settings.SaveSettings(2, dir.File("again.cfg"), false)) SUCCEED();
  else ADD_FAILURE() << "the save as a condition";
  EXPECT_FALSE(!settings.SaveSettings(2, dir.File("again.cfg"), false));
}

TEST(OldCalls, ColumnWidthsAndListSettingsLoadAsSaved) {
  TFileListViewModel list;
  const int32_t name = list.FindColumnInfo(flvColName, 0, true);
  list.SetColumnInfo(name, "Name", 150, 0, taLeftJustify, flvEditNone, flvFormatDefault, {}, true, true);
  // The saved text overrides the 150 set above: 210 comes out as 210 although 192 is passed along,
  // so the stored number is not scaled here.
  EXPECT_TRUE(list.LoadColumnWidthsSettingValue("name=210", 192));
  EXPECT_EQ(list.ColumnInfos()[name].Width, 210);
  TDocINI doc;
  doc.WriteString("list", "columnwidths", "name=170");
  list.LoadSettings(doc, "list", true, true, 192);
  EXPECT_EQ(list.ColumnInfos()[name].Width, 170);
  list.LoadSettings(doc, "list", true, false);
  EXPECT_EQ(list.ColumnInfos()[name].Width, 170);
}

TEST(OldCalls, WindowsAreKeptOnTheScreen) {
  const wxRect area = ScreenWorkArea(wxPoint(0, 0));
  // Twice the area's width is too much and must come back below it, while the height of 100 must
  // come back untouched.
  const wxSize fitted = FitToScreen(wxSize(area.width * 2, 100), area);
  EXPECT_LT(fitted.x, area.width);
  EXPECT_EQ(fitted.y, 100);
  auto* frame = new wxFrame(nullptr, wxID_ANY, "old calls", wxPoint(0, 0), wxSize(area.width * 2, area.height * 2));
  KeepWindowOnScreen(*frame);
  EXPECT_LE(frame->GetSize().x, area.width);
  EXPECT_LE(frame->GetSize().y, area.height);
  // Destroy puts a top-level window's deletion off until the event loop is idle, so the loop runs
  // for a moment before the test ends.
  frame->Destroy();
  testutil::Pump(50);
}

}  // namespace
