// Steps on a settings window shared by the window tests of the picker and
// of the example program.
#pragma once
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/ScreenScale.h"
#include "framework/SettingsWindow.h"
#include "support/LayoutCheck.h"
#include "support/ScreenSweep.h"
#include "support/wx_test_util.h"

namespace testutil {

// The tags of the window's pages, in the order of its tabs (each page shown
// once on the way).
inline std::vector<int32_t> SettingsPageTags(TSOWindow* AWindow) {
  std::vector<int32_t> tags;
  wxNotebook* pages = AWindow->PageControl();
  for (size_t i = 0; i < pages->GetPageCount(); ++i) {
    pages->SetSelection(i);
    Settle();
    tags.push_back(AWindow->ActivePageTag());
  }
  return tags;
}

// The page shown does not scroll where the window could grow on its screen
// to hold it. Where it cannot (a dense screen, a long page), the window is
// as tall as the work area allows, and the page scrolls only by what does
// not fit: not past its lowest control by more than the room the window
// keeps around a page. Either way the window stays within the work area,
// across as well wherever its least width fits there, and it is no wider
// than it opens or than the page needs (its least width).
inline void ExpectGrownToPage(TSOWindow* AWindow, const std::string& AWhere) {
  const wxRect area = ScreenWorkArea(AWindow);
  const wxRect window = AWindow->GetRect();
  const int border = window.width - AWindow->GetClientSize().x;
  // What GTK needs for the window's contents counts as the page's need too.
  int gtkLeast = 0, gtkNatural = 0;
  gtk_widget_get_preferred_width(static_cast<GtkWidget*>(AWindow->GetHandle()), &gtkLeast, &gtkNatural);
  const int widest =
      std::max({TSOWindow::DesignedClientSize().x + border, AWindow->GetMinSize().x, gtkLeast + border});
  EXPECT_LE(window.width, widest) << AWhere << ": the window is " << window.width << " px wide, its least width "
                                  << AWindow->GetMinSize().x << " px";
  if (AWindow->GetMinSize().x <= area.width) {
    EXPECT_TRUE(window.x >= area.x && window.GetRight() <= area.GetRight())
        << AWhere << ": the window spans " << window.x << " to " << window.GetRight() << " across, the work area "
        << area.x << " to " << area.GetRight();
  }
  // Heights count the title bar the window manager adds, which the
  // toolkit may not know of.
  const wxRect frame = FrameOnScreen(AWindow);
  EXPECT_TRUE(frame.y >= area.y && frame.GetBottom() <= area.GetBottom())
      << AWhere << ": the window spans " << frame.y << " to " << frame.GetBottom() << ", the work area " << area.y
      << " to " << area.GetBottom();
  auto* scrolled = dynamic_cast<wxScrolledWindow*>(AWindow->PageControl()->GetCurrentPage());
  if (!scrolled) return;
  const int shown = scrolled->GetClientSize().y, whole = scrolled->GetVirtualSize().y;
  if (whole <= shown) return;
  const std::string scrolls = AWhere + ": the page scrolls (" + std::to_string(shown) + " of " +
                              std::to_string(whole) + " px shown)";
  EXPECT_EQ(frame.height, area.height) << scrolls << " in a window " << frame.height
                                        << " px high where the work area is " << area.height;
  int lowest = 0;
  for (wxWindow* c : scrolled->GetChildren())
    if (c->IsShown()) lowest = std::max(lowest, scrolled->CalcUnscrolledPosition(c->GetPosition()).y + c->GetSize().y);
  EXPECT_LE(whole - lowest, ScaleFrom96(45)) << scrolls << " " << whole - lowest << " px past its lowest control";
}

// Made as narrow as it goes on one page and turned to the next, the window
// asks for what that page needs, as much as when it first opened at it, and
// the page is whole at that width. Walked round the pages both ways, so
// that each page is reached from two others: a declared page, which has no
// tag to open the window at, is held to what it asked for on the first way
// round. AOpen opens the window at a tag and waits for it, AClose closes it
// for good.
inline void ExpectLeastWidthsWhateverThePageBefore(const std::vector<int32_t>& ATags,
                                                   const std::function<TSOWindow*(int32_t)>& AOpen,
                                                   const std::function<void()>& AClose, const std::string& AWhere) {
  // Each page's least width as the window first opens at it; -1 where it
  // cannot be opened at that page.
  std::vector<int> least;
  for (size_t i = 0; i < ATags.size(); ++i) {
    TSOWindow* s = AOpen(ATags[i]);
    ASSERT_NE(s, nullptr);
    least.push_back(s->PageControl()->GetSelection() == static_cast<int>(i) ? s->GetMinSize().x : -1);
    AClose();
  }
  auto narrow = [](TSOWindow* s) {
    const int height = s->GetSize().y;
    s->SetSize(wxSize(1, height));
    EXPECT_TRUE(WaitForSize(s, wxSize(s->GetMinSize().x, height), "the settings window narrowed"));
    Settle();
  };
  const int count = static_cast<int>(least.size());
  for (const int step : {1, -1}) {
    TSOWindow* s = AOpen(ATags[0]);
    ASSERT_NE(s, nullptr);
    wxNotebook* pages = s->PageControl();
    for (int n = 0, page = 0; n < count; ++n) {
      const int before = page;
      page = (page + step + count) % count;
      narrow(s);
      pages->SetSelection(static_cast<size_t>(page));
      Settle();
      const std::string where = AWhere + ", page " + pages->GetCurrentPage()->GetName().utf8_string() +
                                " after page " + pages->GetPage(static_cast<size_t>(before))->GetName().utf8_string();
      int& expected = least[static_cast<size_t>(page)];
      if (expected < 0) expected = s->GetMinSize().x;
      EXPECT_EQ(s->GetMinSize().x, expected) << where;
      narrow(s);
      EXPECT_LAYOUT_WHOLE(s, where + " at its least width " + std::to_string(s->GetSize().x));
    }
    AClose();
  }
}
}  // namespace testutil
