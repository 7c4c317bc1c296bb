// The loops GTK runs by itself are ended as the user ends them, and are
// known until they have unwound: a popup menu's, a text field's own menu, a
// dialog of GTK's own over one of ours, a drag, a bare nested gtk_main.
#include "framework/ToolkitLoops.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "support/wx_test_util.h"

namespace {

using testutil::AnyMenuMapped;

// After a failure: no menu left open keeps its loop from returning.
void PopDownMenus() {
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* l = toplevels; l; l = l->next) {
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(l->data));
    if (child && GTK_IS_MENU(child) && gtk_widget_get_mapped(child)) gtk_menu_popdown(GTK_MENU(child));
  }
  g_list_free(toplevels);
}

class ToolkitLoops : public ::testing::Test {
 protected:
  void SetUp() override {
    WatchToolkitLoops();
    Frame = new wxFrame(nullptr, wxID_ANY, "loops");
    Field = new wxTextCtrl(Frame, wxID_ANY, "some text");
    Frame->Show();
    ASSERT_TRUE(testutil::WaitFor("the window shown", [this] { return Frame->IsShownOnScreen(); }));
    testutil::Settle();
  }
  void TearDown() override {
    Frame->Destroy();
    testutil::Pump();
  }
  std::vector<void*> Ours() const { return {Frame->GetHandle()}; }
  wxFrame* Frame = nullptr;
  wxTextCtrl* Field = nullptr;
};

// Each menu closes when ended, and a popup's loop returns to its caller.
TEST_F(ToolkitLoops, OpenMenusCloseAndTheirLoopsReturn) {
  struct TCase {
    std::string Name;
    // Opens the menu; returns once the menu's loop has (at once when the
    // menu runs none).
    std::function<void()> Open;
  };
  wxMenu menu;
  menu.Append(wxID_ANY, "first");
  wxMenu* sub = new wxMenu;
  sub->Append(wxID_ANY, "inner");
  menu.AppendSubMenu(sub, "more");
  const std::vector<TCase> cases = {
      {"the program's popup menu", [&] { Frame->PopupMenu(&menu); }},
      {"a text field's own menu",
       [&] {
         gboolean handled = FALSE;
         g_signal_emit_by_name(Field->GetHandle(), "popup-menu", &handled);
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    bool ended = false;
    wxTheApp->CallAfter([&] {
      if (!testutil::WaitFor("the menu shown", AnyMenuMapped)) return;
      ended = CancelToolkitWindows(Ours());
      const testing::AssertionResult closed = testutil::WaitFor("the menu closed", [] { return !AnyMenuMapped(); });
      EXPECT_TRUE(closed);
      if (!closed) PopDownMenus();
    });
    c.Open();
    EXPECT_TRUE(testutil::WaitFor("the open menu found and ended", [&] { return ended; }));
    EXPECT_FALSE(CancelToolkitWindows(Ours())) << "still taken as open";
  }
}

void CountResponse(GtkDialog*, gint, gpointer ACount) { ++*static_cast<int*>(ACount); }

// GTK's own question over one of ours (as a chooser's overwrite question)
// gets its Cancel response once; one over no window of ours is left alone.
TEST_F(ToolkitLoops, GtksOwnDialogOverOursIsCancelled) {
  GtkWidget* lone = gtk_message_dialog_new(nullptr, GtkDialogFlags(0), GTK_MESSAGE_INFO, GTK_BUTTONS_CLOSE, "lone");
  int loneAnswers = 0, answers = 0;
  g_signal_connect(lone, "response", G_CALLBACK(CountResponse), &loneAnswers);
  gtk_widget_show(lone);
  GtkWidget* question = gtk_message_dialog_new(GTK_WINDOW(Frame->GetHandle()), GTK_DIALOG_MODAL,
                                               GTK_MESSAGE_QUESTION, GTK_BUTTONS_OK_CANCEL, "replace?");
  g_signal_connect(question, "response", G_CALLBACK(CountResponse), &answers);
  bool found = false;
  wxTheApp->CallAfter([&] {
    if (testutil::WaitFor("the question shown", [&] { return gtk_widget_get_mapped(question) != 0; })) {
      found = CancelToolkitWindows(Ours());
      // Asked again while its loop unwinds: answered once.
      CancelToolkitWindows(Ours());
    }
    // Not answered: its loop would not return.
    if (answers == 0) gtk_dialog_response(GTK_DIALOG(question), GTK_RESPONSE_OK);
  });
  const int answer = gtk_dialog_run(GTK_DIALOG(question));
  EXPECT_TRUE(found);
  EXPECT_EQ(answer, GTK_RESPONSE_CANCEL);
  EXPECT_EQ(answers, 1);
  gtk_widget_destroy(question);
  EXPECT_FALSE(CancelToolkitWindows(Ours())) << "a dialog over none of ours was taken";
  EXPECT_EQ(loneAnswers, 0);
  gtk_widget_destroy(lone);
}

// A drag under way is cancelled, and counts until GTK has ended it.
TEST_F(ToolkitLoops, DragUnderWayIsCancelled) {
  GtkTargetList* targets = gtk_target_list_new(nullptr, 0);
  gtk_target_list_add_text_targets(targets, 0);
  GdkDragContext* drag = gtk_drag_begin_with_coordinates(static_cast<GtkWidget*>(Field->GetHandle()), targets,
                                                         GDK_ACTION_COPY, 1, nullptr, -1, -1);
  gtk_target_list_unref(targets);
  ASSERT_NE(drag, nullptr);
  EXPECT_TRUE(CancelToolkitWindows(Ours())) << "the drag was not known";
  EXPECT_TRUE(testutil::WaitFor("the drag ended", [this] { return !CancelToolkitWindows(Ours()); }));
}

// Inside a bare nested gtk_main (none of the toolkit's) the caller is not
// back in the main loop, and the nested loop is asked to quit.
TEST_F(ToolkitLoops, BareNestedGtkMainIsAskedToQuit) {
  bool inside = false, returned = false, stopped = false;
  // Stops a loop that was not asked to quit, so the test fails, not hangs.
  const guint guard = g_timeout_add(static_cast<guint>(testutil::WaitLimit().count()), [](gpointer AStopped) -> gboolean {
    *static_cast<bool*>(AStopped) = true;
    gtk_main_quit();
    return G_SOURCE_CONTINUE;
  }, &stopped);
  // The outer gtk_main stands for the program's main loop.
  wxTheApp->CallAfter([&] {
    wxTheApp->CallAfter([&] { inside = InsideToolkitLoop(); });
    gtk_main();
    returned = true;
    gtk_main_quit();
  });
  gtk_main();
  g_source_remove(guard);
  EXPECT_TRUE(inside);
  EXPECT_TRUE(returned);
  EXPECT_FALSE(stopped) << "the nested loop was not asked to quit";
}

}  // namespace
