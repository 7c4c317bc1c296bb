// One check of a window's layout for the window tests: every shown control
// whole, with room for its text, beside and not on top of its neighbours,
// and within reach.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

class wxWindow;

namespace testutil {

// The faults of the shown controls below ATop (a top-level window, or a part
// of one), one line each naming the control by class, name, text and place
// (x,y width x height from ATop's client area):
// - a caption (label, check box, radio button, button, a tab of a page
//   control) narrower or lower than its text as GTK measures it, an
//   ellipsized one included, or a drawn one narrower than its lines;
// - an edit or drop-down box whose text area cuts its text (its ink where
//   GTK places it, a sample line when empty) or is narrower than its value;
// - a list column narrower than its header text and the padding and frame
//   GTK's header keeps around it;
// - sibling controls that cover each other (a control inside a static box
//   that stands beside it excepted);
// - a control outside the client area of its parent, or of any window
//   above it up to ATop, unless a scrolled window between can scroll to it.
// Only the shown page of a page control is walked.
std::vector<std::string> LayoutProblems(wxWindow* ATop);

// Success when LayoutProblems finds nothing; otherwise every fault, under
// AWhere.
testing::AssertionResult LayoutIsWhole(wxWindow* ATop, const std::string& AWhere);

}  // namespace testutil

#define EXPECT_LAYOUT_WHOLE(top, where) EXPECT_TRUE(::testutil::LayoutIsWhole((top), (where)))
