// What the example program's window tests share: a fresh settings folder,
// the program's own folder, the main window closed as the user closes it,
// the settings window opened with its button, and no GTK complaint.
#pragma once
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/notebook.h>
#include <wx/wx.h>

#include <filesystem>
#include <string>

#include "ExampleProgram.h"
#include "controls/QelFontSelectDialog.h"
#include "framework/SettingsWindow.h"
#include "lang/SprResGlobal.h"
#include "support/TempDir.h"
#include "support/XInput.h"
#include "support/wx_test_util.h"

class ExampleFixture : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove_all(GetSettingsDirectory("FrameworkExample"));
    SetCmdLineItems({ProgDir.File("example")});
  }
  void TearDown() override {
    Stop();
    SetCmdLineItems({});
    LoadLanguageTexts(0);
    EXPECT_TRUE(Complaints.Messages().empty()) << Complaints.Messages().front();
  }
  // Closed as the user closes it: the close query saves when asked to.
  void Stop() {
    if (!Frame) return;
    if (TSOWindow* w = Window()) w->Close(true);
    Frame->Close();
    wxTheApp->ProcessIdle();
    testutil::Pump(100);
    Frame = nullptr;
  }
  TSettingsObj& S() { return Frame->VP().Settings(); }
  TSOWindow* Window() { return Frame ? SettingsWindowOf(S()) : nullptr; }

  // The settings button, as the user presses it (a page that filled a
  // hundred thousand lines once took minutes to open).
  TSOWindow* OpenSettings() {
    testutil::Click(Frame->SettingsButton());
    EXPECT_TRUE(testutil::WaitFor("the settings window to open",
                                  [&] { return Window() && Window()->IsShownOnScreen(); }));
    testutil::Settle();
    return Window();
  }
  // A click on a tab's label, where GTK put it (right to left, the strip
  // runs the other way).
  static void ClickTabOf(wxNotebook* ABook, int AIndex) {
    auto* book = GTK_NOTEBOOK(ABook->GetHandle());
    GtkWidget* label = gtk_notebook_get_tab_label(book, gtk_notebook_get_nth_page(book, AIndex));
    ASSERT_NE(label, nullptr);
    testutil::ClickGtk(label);
    ASSERT_TRUE(testutil::WaitFor("tab " + std::to_string(AIndex) + " to be selected",
                                  [&] { return ABook->GetSelection() == AIndex; }));
    testutil::Settle();
  }

  void CloseSettings() {
    if (TSOWindow* w = Window()) w->Close(true);
    EXPECT_TRUE(testutil::WaitFor("the settings window to close", [&] {
      wxTheApp->ProcessIdle();
      return Window() == nullptr;
    }));
  }
  template <typename T>
  static T* OpenTopLevel() {
    for (wxWindow* top : wxTopLevelWindows)
      if (auto* t = dynamic_cast<T*>(top); t && t->IsShownOnScreen()) return t;
    return nullptr;
  }
  // The program's folder button, as its click reaches the program.
  void PressFolderButton() {
    wxCommandEvent click(wxEVT_BUTTON, Frame->FolderButton()->GetId());
    click.SetEventObject(Frame->FolderButton());
    Frame->FolderButton()->ProcessWindowEvent(click);
  }
  // A font chooser offering three faces of the system, none of them
  // classified, with its advanced options.
  static TFontSelectDialogSpr ThreeFaceFontChooser() {
    return TFontSelectDialogSpr(true, {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"},
                                [](const std::string&) { return TFontClassification{false, 1, 1}; });
  }
  // Its window built and on the screen.
  static wxDialog* ShowFontChooser(TFontSelectDialogSpr& AFonts) {
    wxDialog* form = AFonts.BuildWindow();
    form->Show();
    EXPECT_TRUE(testutil::WaitFor("the font dialog to show", [&] { return form->IsShownOnScreen(); }));
    return form;
  }

  testutil::GtkComplaints Complaints;
  TempDir ProgDir{"example_prog"};
  TExampleFrame* Frame = nullptr;
};
