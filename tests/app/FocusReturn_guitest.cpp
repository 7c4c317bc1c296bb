// The keyboard after each window of the picker, modal or not: whichever
// way the window goes, the field that had the keyboard has it again, and a
// key typed then reaches it without a click, as does the main window's
// accelerator. Real keys through the X server.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/filedlg.h>
#include <wx/wx.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/u_fullscreen.h"
#include "app/u_lang.h"
#include "app/u_prog.h"
#include "framework/MessageBox.h"
#include "framework/ModalDriver.h"
#include "framework/QelSettingsObject.h"
#include "framework/SettingsWindow.h"
#include "framework/VornProgObj.h"
#include "framework/VornProgObjInfo.h"
#include "support/TempDir.h"
#include "support/XInput.h"
#include "support/wx_test_util.h"
// Last: the X headers define names the program's headers use.
#include <gdk/gdkx.h>

namespace {

TEST(FocusReturn, KeysReachTheFieldThatHadThemWhenAWindowCloses) {
  TempDir config{"focus_return"};
  const char* before = std::getenv("XDG_CONFIG_HOME");
  const std::string savedConfig = before ? before : "";
  setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
  InitAppTexts();
  testutil::GtkComplaints complaints;
  Tprog* savedProg = prog;
  auto* window = new Tprog;
  prog = window;
  window->Show();
  ASSERT_TRUE(testutil::WaitFor("the main window on screen", [&] { return window->IsShownOnScreen(); }));
  testutil::Settle();

  auto modal = [](std::function<void(wxDialog*)> AAct, std::function<void()> AShow) {
    return [AAct, AShow] {
      TModalDriver driver(AAct);
      AShow();
    };
  };
  auto escape = [](wxDialog* d) { dlgtest::PressKey(d, WXK_ESCAPE); };
  auto enter = [](wxDialog* d) { dlgtest::PressKey(d, WXK_RETURN); };
  auto closeBox = [](wxDialog* d) { d->Close(); };
  // GTK's own choosers: Escape with the pointer where GTK put the window.
  auto chooserEscape = [](wxDialog* d) {
    int x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(d->GetHandle()), &x, &y);
    testutil::Xdo("mousemove " + std::to_string(x + 20) + " " + std::to_string(y + 20) + " key Escape");
  };
  // The chooser answered with a path typed into it and Return: the name
  // field of a save chooser, the location a "/" opens in an open chooser.
  auto chooserTyped = [](const std::string& APath, bool ASave) {
    return [APath, ASave](wxDialog* d) {
      int x = 0, y = 0;
      gdk_window_get_origin(gtk_widget_get_window(d->GetHandle()), &x, &y);
      testutil::Xdo("mousemove " + std::to_string(x + 20) + " " + std::to_string(y + 20));
      if (ASave) testutil::Xdo("key ctrl+a");
      testutil::Xdo("type --delay 20 -- '" + APath + "'");
      testutil::Xdo("key Return");
    };
  };
  TempDir lists{"focus_return_lists"};
  const std::string listFile = lists.Path() + "/colours.txt";
  auto saveList = [window] { window->m_colsaveClick(nullptr); };
  auto loadList = [window] { window->m_colloadClick(nullptr); };
  // The screen picker, opened by a press on the pick button and ended by a
  // click on the picture or by Escape; the keys go back to the field, as
  // the button takes them only after the picker showed.
  Tfullscreen* savedPicker = fullscreen;
  fullscreen = new Tfullscreen(window);
  auto picker = [window](bool AClick) {
    return [window, AClick] {
      testutil::Click(window->bt_tintlet);
      ASSERT_TRUE(testutil::WaitFor("the picker on screen", [] { return fullscreen->IsShownOnScreen(); }));
      testutil::Settle();
      if (AClick) {
        testutil::Xdo("mousemove 5 5 click 1");
      } else {
        const auto xid = GDK_WINDOW_XID(gtk_widget_get_window(fullscreen->GetHandle()));
        testutil::Xdo("windowfocus --sync " + std::to_string(xid) + " key Escape");
      }
      ASSERT_TRUE(testutil::WaitFor("the picker gone", [] { return !fullscreen->IsShown(); }));
    };
  };
  auto message = [window] { ShowMessageBox(window, "Tintlet", "A message.", mbError); };
  auto question = [window] { AskYesNo(window, "Tintlet", "A question?", true); };
  auto colour = [window] { window->ColorDialogShowClick(nullptr); };
  // The chooser as the program's list commands open it.
  auto file = [window] {
    wxFileDialog dlg(window, "Tintlet", "", "", "*.txt", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    dlg.ShowModal();
  };
  // The windows that are not modal, opened from the menu or by a key and
  // closed by Escape or by their close box. Escape ends the main window,
  // so it must stop at them.
  auto settings = [window]() -> wxTopLevelWindow* { return SettingsWindowOf(window->VP->SettingsObj()); };
  auto help = []() -> wxTopLevelWindow* {
    for (wxWindow* top : wxTopLevelWindows)
      if (top->GetName() == "infodialog" && top->IsShown() && !top->IsBeingDeleted())
        return static_cast<wxTopLevelWindow*>(top);
    return nullptr;
  };
  auto fromMenu = [window](const char* AItem) {
    return [window, AItem] {
      wxMenuItem* item = window->VP->FindMenuItem(AItem);
      ASSERT_NE(item, nullptr) << AItem;
      wxCommandEvent click(wxEVT_MENU, item->GetId());
      click.SetEventObject(window);
      window->GetEventHandler()->ProcessEvent(click);
    };
  };
  auto byKey = [](const char* AKey) { return [AKey] { testutil::Xdo(std::string("key ") + AKey); }; };
  auto nonModal = [&](std::function<void()> AOpen, std::function<wxTopLevelWindow*()> AFind, bool AEscape) {
    return [=] {
      AOpen();
      wxTopLevelWindow* open = nullptr;
      ASSERT_TRUE(testutil::WaitFor("the window on screen", [&] {
        open = AFind();
        return open && open->IsShownOnScreen();
      }));
      testutil::Settle();
      if (AEscape) {
        // Active, as the window manager makes a window that opens (without
        // one, the keys would go wherever the pointer is).
        const auto xid = GDK_WINDOW_XID(gtk_widget_get_window(open->GetHandle()));
        testutil::Xdo("windowfocus --sync " + std::to_string(xid));
        ASSERT_TRUE(testutil::WaitFor("the window active", [&] { return open->IsActive(); }));
        testutil::Xdo("key Escape");
      } else {
        open->Close();
      }
      ASSERT_TRUE(testutil::WaitFor("the window closed", [&] { return AFind() == nullptr; }));
    };
  };
  const struct {
    const char* Way;
    std::function<void()> Run;
  } ways[] = {
      {"message box, Enter", modal(enter, message)},
      {"message box, Escape", modal(escape, message)},
      {"message box, close box", modal(closeBox, message)},
      {"question, Enter", modal(enter, question)},
      {"question, Escape", modal(escape, question)},
      {"question, close box", modal(closeBox, question)},
      {"colour chooser, Escape", modal(chooserEscape, colour)},
      {"file chooser, Escape", modal(chooserEscape, file)},
      // The colour list's own commands; by now Ctrl+R has put colours in it.
      {"colour list save, a name typed", modal(chooserTyped(listFile, true), saveList)},
      {"colour list save, Escape", modal(chooserEscape, saveList)},
      {"colour list load, a name typed", modal(chooserTyped(listFile, false), loadList)},
      {"colour list load, Escape", modal(chooserEscape, loadList)},
      {"settings from the menu, Escape", nonModal(fromMenu("m_settings_tab0"), settings, true)},
      {"settings from the menu, close box", nonModal(fromMenu("m_settings_tab0"), settings, false)},
      {"help by F1, Escape", nonModal(byKey("F1"), help, true)},
      {"help by F1, close box", nonModal(byKey("F1"), help, false)},
      {"help from the menu, Escape", nonModal(fromMenu("m_info0"), help, true)},
      {"screen picker, a click picks", picker(true)},
      {"screen picker, Escape", picker(false)},
  };
  wxTextCtrl* field = window->e_hex;
  const bool managed = std::system("xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'") == 0;
  // Placed and framed by the window manager before the first click, and
  // the start's splash screen gone: a window manager keeps it above the
  // main window, and a click on it closes it instead of reaching the field.
  ASSERT_TRUE(testutil::WaitForOnlyWindow(window, managed));
  for (const auto& way : ways) {
    SCOPED_TRACE(way.Way);
    testutil::Click(field);
    ASSERT_TRUE(testutil::WaitFor("the field holding the keyboard", [&] { return wxWindow::FindFocus() == field; }));
    way.Run();
    ASSERT_TRUE(testutil::WaitForOnlyWindow(window, managed));
    ASSERT_TRUE(window->IsShown() && !window->IsBeingDeleted());
    EXPECT_TRUE(testutil::KeyReaches(field, "End"));
    EXPECT_TRUE(testutil::AcceleratorReaches(window, window->m_create_random_color->GetId(), "ctrl+r"));
  }
  EXPECT_TRUE(std::filesystem::exists(listFile)) << "the typed name reached no chooser";
  fullscreen->Destroy();
  fullscreen = savedPicker;
  window->Destroy();
  testutil::Pump(100);
  prog = savedProg;
  if (before)
    setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
  EXPECT_TRUE(complaints.Messages().empty()) << complaints.Messages().front();
}

}  // namespace
