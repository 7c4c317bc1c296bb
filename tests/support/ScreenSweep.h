// Checks of the sweep over screens: a top-level window's whole frame, as the
// window manager shows it, inside the work area of its monitor wherever its
// least size fits there, the same size each time it is opened the same
// way, its notebooks, lists and texts reading in its language's direction,
// and the controls side by side in a row in the mirrored order of the
// left-to-right run in a right-to-left language (on request also the
// controls at a start margin on the other side and each toolkit control
// reading in the direction). The test command runs the sweep once per screen size and resolution
// (TINTLET_SCREEN_SWEEP set), under openbox; elsewhere the cases skip.
#pragma once
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "framework/HTMLPanel.h"
#include "framework/ScreenScale.h"
#include "support/wx_test_util.h"

namespace testutil {

inline bool ScreenSweepRuns() { return std::getenv("TINTLET_SCREEN_SWEEP") != nullptr; }

// The frame the window manager drew around the window, in screen pixels
// (the window alone where none did).
inline wxRect FrameOnScreen(wxTopLevelWindow* AWindow) {
  auto* widget = static_cast<GtkWidget*>(AWindow->GetHandle());
  GdkWindow* gdk = widget ? gtk_widget_get_window(widget) : nullptr;
  if (!gdk) return AWindow->GetRect();
  GdkRectangle r{};
  gdk_window_get_frame_extents(gdk, &r);
  return wxRect(r.x, r.y, r.width, r.height);
}

// The least the frame can be made: the window's least size or what GTK
// needs for its contents, whichever is more, with the frame around it.
inline wxSize LeastFrame(wxTopLevelWindow* AWindow) {
  const wxRect frame = FrameOnScreen(AWindow);
  auto* widget = static_cast<GtkWidget*>(AWindow->GetHandle());
  int width = 0, height = 0;
  if (GdkWindow* gdk = widget ? gtk_widget_get_window(widget) : nullptr) {
    width = gdk_window_get_width(gdk);
    height = gdk_window_get_height(gdk);
  }
  const wxSize around(frame.width - width, frame.height - height);
  GtkRequisition least{};
  if (widget) gtk_widget_get_preferred_size(widget, &least, nullptr);
  const wxSize own = AWindow->GetMinSize();
  return wxSize(std::max(own.x, least.width + around.x), std::max(own.y, least.height + around.y));
}

// The frame inside the work area, once the window manager has framed the
// window and the window has fitted itself to that frame.
inline void ExpectFrameInWorkArea(wxTopLevelWindow* AWindow, const std::string& AWhere) {
  const wxRect area = ScreenWorkArea(AWindow);
  const wxSize least = LeastFrame(AWindow);
  if (least.x > area.width || least.y > area.height) return;  // nothing could make it fit
  const bool inside =
      WaitFor(AWhere + ": the frame inside the work area", [&] { return area.Contains(FrameOnScreen(AWindow)); },
              std::chrono::milliseconds(3000) * TimeFactor());
  const wxRect r = FrameOnScreen(AWindow);
  EXPECT_TRUE(inside) << AWhere << ": the frame is " << r.width << "x" << r.height << " at " << r.x << "," << r.y
                      << ", the work area " << area.width << "x" << area.height << " at " << area.x << ","
                      << area.y << ", the least frame " << least.x << "x" << least.y;
}

// Every notebook (its tab bar) and list (header and rows) in the window,
// and the markup text of every HTML panel, read in the language's
// direction: from the right in a right-to-left language.
inline void ExpectReadsInItsLanguagesDirection(wxWindow* AWindow, bool ARightToLeft, const std::string& AWhere) {
  const GtkTextDirection wanted = ARightToLeft ? GTK_TEXT_DIR_RTL : GTK_TEXT_DIR_LTR;
  const char* side = ARightToLeft ? "right to left" : "left to right";
  auto directionOf = [](wxWindow* AControl) {
    auto* widget = static_cast<GtkWidget*>(AControl->GetHandle());
    return widget ? gtk_widget_get_direction(widget) : GTK_TEXT_DIR_NONE;
  };
  for (wxWindow* c : AWindow->GetChildren()) {
    if (c->IsTopLevel()) continue;
    const std::string what = AWhere + ", " + wxString(c->GetClassInfo()->GetClassName()).utf8_string() + " '" +
                             c->GetName().utf8_string() + "'";
    if (dynamic_cast<wxNotebook*>(c)) {
      EXPECT_EQ(directionOf(c), wanted) << what << ": the tabs do not read " << side;
    } else if (dynamic_cast<wxListCtrl*>(c)) {
      EXPECT_EQ(c->GetLayoutDirection(), ARightToLeft ? wxLayout_RightToLeft : wxLayout_LeftToRight)
          << what << ": the list does not read " << side;
      for (wxWindow* part : c->GetChildren())
        EXPECT_EQ(part->GetLayoutDirection(), c->GetLayoutDirection()) << what << ": a part of the list reads otherwise";
      continue;
    } else if (auto* html = dynamic_cast<THTMLPanel*>(c)) {
      EXPECT_EQ(html->RightToLeft(), ARightToLeft) << what << ": the text does not read " << side;
    }
    ExpectReadsInItsLanguagesDirection(c, ARightToLeft, AWhere);
  }
}

// Every toolkit control inside AWindow, and each part the toolkit builds it
// from (a check box's caption, a drop-down's text field, a number field's
// buttons), reads in the language's direction: its text set from the right
// and its box on the right in a right-to-left language. Controls that draw
// themselves read in a direction of their own.
inline void ExpectControlsReadInItsLanguagesDirection(wxWindow* AWindow, bool ARightToLeft, const std::string& AWhere) {
  const GtkTextDirection wanted = ARightToLeft ? GTK_TEXT_DIR_RTL : GTK_TEXT_DIR_LTR;
  struct TParts {
    static void Expect(GtkWidget* AWidget, GtkTextDirection AWanted, const std::string& AWhat) {
      EXPECT_EQ(gtk_widget_get_direction(AWidget), AWanted)
          << AWhat << ": its " << G_OBJECT_TYPE_NAME(AWidget) << " reads the other way";
      if (!GTK_IS_CONTAINER(AWidget)) return;
      GList* children = gtk_container_get_children(GTK_CONTAINER(AWidget));
      for (GList* l = children; l; l = l->next) Expect(static_cast<GtkWidget*>(l->data), AWanted, AWhat);
      g_list_free(children);
    }
  };
  for (wxWindow* c : AWindow->GetChildren()) {
    if (c->IsTopLevel() || !c->IsShown()) continue;
    if (!c->GetChildren().empty())
      ExpectControlsReadInItsLanguagesDirection(c, ARightToLeft, AWhere);
    else if (c->IsOfStandardClass() && c->GetHandle())
      TParts::Expect(static_cast<GtkWidget*>(c->GetHandle()), wanted,
                     AWhere + ", " + wxString(c->GetClassInfo()->GetClassName()).utf8_string() + " '" +
                         c->GetLabel().utf8_string() + "'");
  }
}

// Tab, as the toolkit moves it (gtk_widget_child_focus, which the Tab key
// runs), goes through the controls of APage in the order they are read: in
// a row from the side the language starts on, and down the page, never
// back up to a row above.
inline void ExpectTabFollowsReading(wxWindow* APage, bool ARightToLeft, const std::string& AWhere) {
  std::map<GtkWidget*, wxWindow*> controls;  // by their widgets
  struct TWalk {
    static void Controls(wxWindow* AParent, std::map<GtkWidget*, wxWindow*>& AControls) {
      for (wxWindow* c : AParent->GetChildren()) {
        if (c->IsTopLevel()) continue;
        if (c->GetChildren().empty())
          AControls[static_cast<GtkWidget*>(c->GetHandle())] = c;
        else
          Controls(c, AControls);
      }
    }
  };
  TWalk::Controls(APage, controls);
  // GTK's Tab passes over a control not yet realized: on a busy machine the
  // page's controls may come a moment after the page.
  (void)WaitFor("the page's controls realized", [&] {
    return std::all_of(controls.begin(), controls.end(), [](const auto& AControl) {
      return !AControl.second->IsShown() || gtk_widget_get_realized(AControl.first);
    });
  });
  auto* page = static_cast<GtkWidget*>(APage->GetHandle());
  GtkWindow* window = GTK_WINDOW(gtk_widget_get_toplevel(page));
  auto focused = [&]() -> wxWindow* {
    for (GtkWidget* w = gtk_window_get_focus(window); w; w = gtk_widget_get_parent(w)) {
      auto it = controls.find(w);
      if (it != controls.end()) return it->second;
    }
    return nullptr;
  };
  gtk_window_set_focus(window, nullptr);
  std::vector<wxWindow*> order;
  // Until Tab leaves the page, or comes round to a control it met before.
  for (int step = 0; step < 500 && gtk_widget_child_focus(page, GTK_DIR_TAB_FORWARD); ++step) {
    wxWindow* c = focused();
    if (!c || (!order.empty() && order.back() == c)) continue;
    if (std::find(order.begin(), order.end(), c) != order.end()) break;
    order.push_back(c);
  }
  EXPECT_GE(order.size(), 2u) << AWhere << ": Tab reaches " << order.size() << " controls";
  const char* start = ARightToLeft ? "right" : "left";
  for (size_t i = 1; i < order.size(); ++i) {
    wxWindow* from = order[i - 1];
    wxWindow* to = order[i];
    const wxRect a(ScreenOrigin(from), from->GetSize()), b(ScreenOrigin(to), to->GetSize());
    const std::string what = AWhere + ": Tab from " + wxString(from->GetClassInfo()->GetClassName()).utf8_string() +
                             " '" + from->GetLabel().utf8_string() + "' to " +
                             wxString(to->GetClassInfo()->GetClassName()).utf8_string() + " '" +
                             to->GetLabel().utf8_string() + "'";
    const bool oneRow = a.y < b.GetBottom() && b.y < a.GetBottom();
    if (oneRow) {
      EXPECT_TRUE(ARightToLeft ? b.x < a.x : b.x > a.x)
          << what << " goes towards the " << start << " (" << a.x << " to " << b.x << ")";
    } else {
      EXPECT_GT(b.y, a.y) << what << " goes up the page";
    }
  }
}

// The inside of a window on the screen: where its children are placed.
inline wxRect InsideOnScreen(wxWindow* AWindow) {
  GtkWidget* inside = AWindow->m_wxwindow ? AWindow->m_wxwindow : static_cast<GtkWidget*>(AWindow->GetHandle());
  GtkWidget* top = gtk_widget_get_toplevel(inside);
  int x = 0, y = 0, ox = 0, oy = 0;
  gtk_widget_translate_coordinates(inside, top, 0, 0, &x, &y);
  if (GdkWindow* gdk = gtk_widget_get_window(top)) gdk_window_get_origin(gdk, &ox, &oy);
  return wxRect(ox + x, oy + y, gtk_widget_get_allocated_width(inside), gtk_widget_get_allocated_height(inside));
}

// Where the controls of each window stood in the left-to-right run, by a
// name of the window: in a right-to-left run every two sibling controls
// side by side in a row (in both runs) stand the other way round. With
// AStarts also every control that stood at its parent's start margin (the
// least left offset of its siblings, nearer the left than the right)
// stands that far from the right.
class TRowOrders {
 public:
  void Expect(wxWindow* AWindow, const std::string& AName, bool ARightToLeft, const std::string& AWhere,
              bool AStarts = false) {
    TPlaces now;
    Collect(AWindow, "", now);
    if (!ARightToLeft) {
      FSeen[AName] = std::move(now);
      return;
    }
    auto seen = FSeen.find(AName);
    ASSERT_NE(seen, FSeen.end()) << AWhere << ": not seen in the left-to-right run";
    size_t pairs = 0;
    if (AStarts) pairs += ExpectStartsMirrored(seen->second, now, AWhere);
    for (const auto& [path, a] : now) {
      for (const auto& [otherPath, b] : now) {
        if (path >= otherPath || Parent(path) != Parent(otherPath)) continue;
        auto a0 = seen->second.find(path), b0 = seen->second.find(otherPath);
        if (a0 == seen->second.end() || b0 == seen->second.end()) continue;
        if (!SideBySide(a.Rect, b.Rect) || !SideBySide(a0->second.Rect, b0->second.Rect)) continue;
        ++pairs;
        const bool aFirstThen = a0->second.Rect.x < b0->second.Rect.x, aFirstNow = a.Rect.x < b.Rect.x;
        EXPECT_NE(aFirstNow, aFirstThen) << AWhere << ": " << a.What << " and " << b.What
                                         << " stand in the left-to-right order";
      }
    }
    EXPECT_GT(pairs, 0u) << AWhere << (AStarts ? ": no controls side by side or at a start margin"
                                               : ": no controls side by side");
  }

 private:
  struct TPlace {
    wxRect Rect;  // on the screen
    std::string What;
    int Left = 0, Right = 0;  // from the sides of the parent's inside
  };
  using TPlaces = std::map<std::string, TPlace>;  // by the path of child indices
  std::map<std::string, TPlaces> FSeen;

  static std::string Parent(const std::string& APath) { return APath.substr(0, APath.rfind('/')); }
  // In one row (their heights overlap) and apart (their widths do not).
  static bool SideBySide(const wxRect& A, const wxRect& B) {
    return A.y < B.GetBottom() && B.y < A.GetBottom() && (A.GetRight() < B.x || B.GetRight() < A.x);
  }
  static void Collect(wxWindow* AParent, const std::string& APath, TPlaces& APlaces) {
    size_t i = 0;
    for (wxWindow* c : AParent->GetChildren()) {
      const std::string path = APath + "/" + std::to_string(i++);
      if (c->IsTopLevel() || !c->IsShownOnScreen()) continue;
      const wxRect r(ScreenOrigin(c), c->GetSize()), inside = InsideOnScreen(AParent);
      APlaces[path] = {r,
                       wxString(c->GetClassInfo()->GetClassName()).utf8_string() + " '" + c->GetLabel().utf8_string() +
                           "'",
                       r.x - inside.x, inside.GetRight() - r.GetRight()};
      Collect(c, path, APlaces);
    }
  }
  // The controls at their parent's start margin in the left-to-right run
  // (ASeen) stand as far from the right now; returns how many were compared.
  static size_t ExpectStartsMirrored(const TPlaces& ASeen, const TPlaces& ANow, const std::string& AWhere) {
    std::map<std::string, int> margin;  // the least left offset of each parent's children
    for (const auto& [path, p] : ASeen) {
      auto [m, added] = margin.try_emplace(Parent(path), p.Left);
      if (!added) m->second = std::min(m->second, p.Left);
    }
    size_t compared = 0;
    for (const auto& [path, then] : ASeen) {
      auto now = ANow.find(path);
      if (now == ANow.end() || then.Left != margin[Parent(path)] || then.Left >= then.Right) continue;
      ++compared;
      EXPECT_NEAR(now->second.Right, then.Left, 1)
          << AWhere << ": " << now->second.What << " stands " << now->second.Right << " from the right and "
          << now->second.Left << " from the left, at the start margin " << then.Left << " in the left-to-right run";
    }
    return compared;
  }
};

// The sizes each window had at its first opening, by a name of the window
// and the way it was opened: a later opening the same way has the same.
class TSizesSeen {
 public:
  void Expect(wxTopLevelWindow* AWindow, const std::string& AWhere) {
    const wxSize size = AWindow->GetSize();
    auto [seen, first] = FSizes.try_emplace(AWhere, size);
    if (!first) {
      EXPECT_EQ(size, seen->second) << AWhere << ": " << size.x << "x" << size.y << " now, " << seen->second.x << "x"
                                    << seen->second.y << " when first opened";
    }
  }

 private:
  std::map<std::string, wxSize> FSizes;
};

}  // namespace testutil
