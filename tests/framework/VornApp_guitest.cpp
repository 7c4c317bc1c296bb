// The application object's boundary: memory running out in an event handler
// or a queued call ends that operation, is told once, and the program goes on;
// an allocation refused inside the toolkit's own code is taken from the
// memory reserve, which comes back at the next event or idle time.
#include "framework/VornApp.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/MemoryReserve.h"
#include "framework/ProgramEnd.h"
#include "lang/SprResGlobal.h"
#include "support/AllocationSweep.h"
#include "support/FailingAllocation.h"
#include "support/GdkKeys.h"
#include "support/Sanitizers.h"
#include "support/wx_test_util.h"

namespace {

const wxEventType kRefusing = wxNewEventType();
const wxEventType kFine = wxNewEventType();
const wxEventType kOther = wxNewEventType();

struct TTold {
  std::vector<std::string> Captions, Texts;
};

class VornAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadLanguageTexts(0);
    App = dynamic_cast<TVornApp*>(wxTheApp);
    ASSERT_NE(App, nullptr) << "the test binaries run on the framework's application object";
    Saved = App->ShowOutOfMemory;
    App->ShowOutOfMemory = [this](const std::string& ACaption, const std::string& AText) {
      Told.Captions.push_back(ACaption);
      Told.Texts.push_back(AText);
      if (OnTell) OnTell();
    };
    Frame = new wxFrame(nullptr, wxID_ANY, "boundary");
    Frame->Bind(wxEventTypeTag<wxCommandEvent>(kRefusing), [](wxCommandEvent&) { throw std::bad_alloc(); });
    Frame->Bind(wxEventTypeTag<wxCommandEvent>(kFine), [this](wxCommandEvent&) { ++Handled; });
  }
  void TearDown() override {
    if (App) App->ShowOutOfMemory = Saved;
    if (Frame) Frame->Destroy();
    testutil::Pump();
  }
  TVornApp* App = nullptr;
  std::function<void(const std::string&, const std::string&)> Saved;
  wxFrame* Frame = nullptr;
  TTold Told;
  std::function<void()> OnTell;
  int Handled = 0;
};

}  // namespace

TEST_F(VornAppTest, OutOfMemoryInAHandlerIsToldOnceAndTheProgramGoesOn) {
  struct Case {
    const char* what;
    std::function<void(wxFrame*)> refuse;
  } cases[] = {
      {"a handler called at once",
       [](wxFrame* f) {
         wxCommandEvent e(kRefusing);
         f->GetEventHandler()->ProcessEvent(e);
       }},
      {"a queued event", [](wxFrame* f) { f->GetEventHandler()->QueueEvent(new wxCommandEvent(kRefusing)); }},
      {"a queued call", [](wxFrame* f) { f->CallAfter([] { throw std::bad_alloc(); }); }},
  };
  int told = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int caught = App->OutOfMemoryCaught();
    ASSERT_NO_THROW(c.refuse(Frame));
    ASSERT_TRUE(testutil::WaitFor("the shortage told", [&] { return App->OutOfMemoryCaught() > caught; }));
    ++told;
    EXPECT_EQ(static_cast<int>(Told.Texts.size()), told);
    EXPECT_EQ(Told.Texts.back(), SprText(852));
    EXPECT_NE(Told.Texts.back().find("memory"), std::string::npos);
    EXPECT_EQ(Told.Captions.back(), SprText(7));
    // The loop goes on: the next event is handled as ever.
    const int handled = Handled;
    Frame->GetEventHandler()->QueueEvent(new wxCommandEvent(kFine));
    ASSERT_TRUE(testutil::WaitFor("the next event handled", [&] { return Handled == handled + 1; }));
  }
}

TEST_F(VornAppTest, AShortageWhileTellingIsNotToldAgain) {
  // The message's own loop meets the shortage once more.
  OnTell = [this] {
    wxCommandEvent e(kRefusing);
    Frame->GetEventHandler()->ProcessEvent(e);
  };
  wxCommandEvent e(kRefusing);
  ASSERT_NO_THROW(Frame->GetEventHandler()->ProcessEvent(e));
  EXPECT_EQ(App->OutOfMemoryCaught() >= 2, true);
  EXPECT_EQ(Told.Texts.size(), 1u);
}

TEST_F(VornAppTest, OtherExceptionsKeepTheToolkitsWay) {
  Frame->Bind(wxEventTypeTag<wxCommandEvent>(kOther), [](wxCommandEvent&) { throw std::runtime_error("not ours"); });
  wxCommandEvent e(kOther);
  EXPECT_THROW(Frame->GetEventHandler()->ProcessEvent(e), std::runtime_error);
  EXPECT_TRUE(Told.Texts.empty());
}

// One allocation refused at every point of a key turned into an event and of
// a window painted: both run the toolkit's code inside GTK's C frames, which
// no exception can cross. The allocation takes the reserve and succeeds, the
// key and the paint are whole, nothing was left out to tell, the reserve is
// taken back, and the program goes on.
TEST_F(VornAppTest, AnAllocationRefusedInTheToolkitsOwnCodeIsTakenFromTheReserve) {
  TINTLET_SKIP_WITHOUT_FAILING_ALLOCATIONS();
  ASSERT_TRUE(MemoryReserveInstalled());
  auto* field = new wxTextCtrl(Frame, wxID_ANY);
  int painted = 0;
  Frame->Bind(wxEVT_PAINT, [&](wxPaintEvent&) {
    wxPaintDC dc(Frame);
    dc.DrawText(wxString::FromAscii("painted"), 0, 0);
    ++painted;
  });
  Frame->Show();
  ASSERT_TRUE(testutil::WaitFor("the frame on screen", [&] { return Frame->IsShownOnScreen(); }));
  const struct {
    const char* what;
    std::function<void()> step;
    std::function<bool()> done;
  } cases[] = {
      {"a key", [&] { testutil::PressKeyThroughGtk(field, GDK_KEY_5); },
       [&] { return field->GetValue() == "5"; }},
      {"painting",
       [&] {
         painted = 0;
         Frame->Refresh();
         EXPECT_TRUE(testutil::WaitFor("the frame painted", [&] { return painted > 0; }));
       },
       [&] { return painted > 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    field->ChangeValue("");
    testalloc::Arm(std::numeric_limits<size_t>::max(), false);
    c.step();
    const size_t count = testalloc::Counted();
    testalloc::Disarm();
    ASSERT_GT(count, 0u);
    size_t refused = 0;
    for (size_t n = 1; n <= count; ++n) {
      SCOPED_TRACE("allocation " + std::to_string(n) + " refused");
      field->ChangeValue("");
      painted = 0;
      Told.Texts.clear();
      testalloc::Arm(n, false);
      c.step();
      const bool wasRefused = testalloc::Disarm();
      refused += wasRefused;
      wxTheApp->ProcessIdle();
      EXPECT_TRUE(c.done());
      EXPECT_TRUE(Told.Texts.empty());
      EXPECT_FALSE(MemoryReserveSpent());
      if (HasFailure()) break;
    }
    EXPECT_GT(refused, 0u);
    std::printf("toolkit allocations: %s: %zu points tried, %zu refused\n", c.what, count, refused);
  }
}

// A shortage that ended the main loop (it passed the toolkit's C frames and
// reached the program's entry) ends the program, but not before the saves
// that need no display, once; another exception there runs none. In a child
// process: the program end it marks stays for the process.
TEST(VornAppDeathTest, AShortageThatEndsTheMainLoopRunsTheSavesFirst) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  static const auto endWith = [](std::exception_ptr AException) {
    static int owner;
    RegisterProgramEnd(&owner, {nullptr, [] { std::fputs("saved without a display\n", stderr); }});
    for (int i = 0; i < 2; ++i) {
      try {
        std::rethrow_exception(AException);
      } catch (...) {
        wxTheApp->OnUnhandledException();
      }
    }
    std::fflush(stderr);
    std::_Exit(0);
  };
  EXPECT_EXIT(endWith(std::make_exception_ptr(std::bad_alloc())), ::testing::ExitedWithCode(0),
              "^saved without a display\nUnhandled [^\n]*\nUnhandled [^\n]*\n$");
  EXPECT_EXIT(endWith(std::make_exception_ptr(std::runtime_error("not memory"))), ::testing::ExitedWithCode(0),
              "^Unhandled [^\n]*\nUnhandled [^\n]*\n$");
}
