// The rule that decides which top-level windows are fitted into the work
// area when they show, without their program asking, run over a table of
// window kinds and places beside the answers an earlier version gave
// (tests/data/rules/window_fit.txt). Every answer that changed is listed,
// and each must be one a change asked for. Run without a window manager:
// one places windows by rules of its own.
#include <gtest/gtest.h>
#include <wx/wx.h>

#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/ScreenScale.h"
#include "support/wx_test_util.h"

// Last: Xlib's macros (None, Status) would meet the names above.
#include <gdk/gdkx.h>

namespace {

using TCase = std::pair<std::string, std::string>;  // kind, place

// Answers changed on purpose since they were recorded: a window with a
// title bar, a program's own dialog included, is fitted when it shows, so
// a dialog larger than the screen or beyond its edge can be used; one
// without (a picking cover) stays where its program puts it.
const std::set<std::pair<TCase, std::string>> kAskedChanges = {
    {{"frame-with-title-bar", "larger-than-the-area"}, "fitted"},
    {{"frame-with-title-bar", "beyond-the-right-edge"}, "fitted"},
    {{"dialog-with-title-bar", "larger-than-the-area"}, "fitted"},
    {{"dialog-with-title-bar", "beyond-the-right-edge"}, "fitted"},
    {{"modal-dialog-with-title-bar", "larger-than-the-area"}, "fitted"},
    {{"modal-dialog-with-title-bar", "beyond-the-right-edge"}, "fitted"},
};

std::map<TCase, std::string> RecordedAnswers() {
  std::map<TCase, std::string> answers;
  std::ifstream in(std::string(TINTLET_TEST_DATA) + "/rules/window_fit.txt");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string kind, place, answer;
    fields >> kind >> place >> answer;
    answers[{kind, place}] = answer;
  }
  return answers;
}

// Shows a window of AKind at APlace and tells whether its frame then lies
// inside the work area.
std::string AnswerFor(const TCase& ACase, const wxRect& AArea) {
  const auto& [kind, place] = ACase;
  const wxRect at = place == "larger-than-the-area"
                        ? wxRect(AArea.x + 20, AArea.y + 20, AArea.width * 2, AArea.height * 2)
                        : wxRect(AArea.GetRight() - 100, AArea.y + 50, 400, 300);
  wxTopLevelWindow* window = nullptr;
  if (kind == "frame-with-title-bar")
    window = new wxFrame(nullptr, wxID_ANY, "Fit", at.GetPosition(), at.GetSize());
  else if (kind == "frame-without-title-bar")
    window = new wxFrame(nullptr, wxID_ANY, "Fit", at.GetPosition(), at.GetSize(), wxBORDER_NONE);
  else
    window = new wxDialog(nullptr, wxID_ANY, "Fit", at.GetPosition(), at.GetSize(),
                          wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  bool fitted = false;
  auto measure = [&] {
    EXPECT_TRUE(testutil::WaitFor("the window to show", [&] { return window->IsShownOnScreen(); }));
    testutil::Settle();
    testutil::Settle();
    fitted = AArea.Contains(window->GetRect());
  };
  if (kind == "modal-dialog-with-title-bar") {
    auto* dialog = static_cast<wxDialog*>(window);
    testutil::InModalLoop([&] { dialog->ShowModal(); },
                          [&] {
                            measure();
                            dialog->EndModal(wxID_CANCEL);
                          });
  } else {
    window->Show();
    measure();
  }
  window->Destroy();
  testutil::Pump(50);
  return fitted ? "fitted" : "left";
}

}  // namespace

TEST(WindowFitAnswers, ChangeOnlyWhereAsked) {
  if (std::string(gdk_x11_screen_get_window_manager_name(gdk_screen_get_default())) != "unknown")
    GTEST_SKIP() << "a window manager places windows by rules of its own";
  const std::map<TCase, std::string> recorded = RecordedAnswers();
  ASSERT_EQ(recorded.size(), 8u) << "the recorded answers are missing";
  const wxRect area = ScreenWorkArea(wxPoint(0, 0));
  std::vector<std::string> unasked;
  for (const auto& [c, before] : recorded) {
    SCOPED_TRACE(c.first + " " + c.second);
    const std::string now = AnswerFor(c, area);
    std::cout << "  " << c.first << " " << c.second << ": " << before
              << (now == before ? " (unchanged)" : " -> " + now) << "\n";
    if (now != before && !kAskedChanges.count({c, now}))
      unasked.push_back(c.first + " " + c.second + ": " + before + " -> " + now);
  }
  for (const std::string& u : unasked) ADD_FAILURE() << "changed without being asked for: " << u;
}
