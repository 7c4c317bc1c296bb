// Memory refused at any point of the real program: the main window is
// started, takes a key, paints, opens its settings window, adds a colour,
// saves and loads its list and ends, each step tried with one allocation of
// the GUI thread refused at every point (or, for long steps, at a dense
// sample of them) through the allocation hook, and again with runs of two to
// ten refusals in a row from the same points. The toolkit's own code is
// among them (a key turned into an event, painting, window creation),
// through whose C frames no exception can pass. One refusal: no crash,
// nothing told but an addition refused, the step's data whole and the memory
// reserve taken back. A run: the program goes on, each shortage told once at
// most, and the step works again; at the end the colours added are saved.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "app/AdvancedColorListBox.h"
#include "app/AdvancedColorListBoxModel.h"
#include "app/NumberEdit.h"
#include "app/u_prog.h"
#include "core/MemoryReserve.h"
#include "framework/MessageBox.h"
#include "framework/InfoDialog.h"
#include "framework/VornApp.h"
#include "framework/VornProgObjInfo.h"
#include "lang/SprResGlobal.h"
#include "SettingsWindowSteps.h"
#include "support/AllocationSweep.h"
#include "support/FailingAllocation.h"
#include "support/GdkKeys.h"
#include "support/Sanitizers.h"
#include "support/wx_test_util.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& APath) {
  std::ifstream in(APath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The points tried for a step of ACount allocations: every one of the first
// kEvery, then ABudget spread evenly over the rest, the last included.
std::vector<size_t> PointsOf(size_t ACount, size_t ABudget) {
  constexpr size_t kEvery = 48;
  std::vector<size_t> points;
  for (size_t n = 1; n <= std::min(ACount, kEvery); ++n) points.push_back(n);
  if (ACount > kEvery) {
    const size_t rest = ACount - kEvery;
    const size_t step = std::max<size_t>(1, rest / std::max<size_t>(ABudget, 1));
    for (size_t n = kEvery + step; n < ACount; n += step) points.push_back(n);
    points.push_back(ACount);
  }
  return points;
}

struct TStep {
  const char* Name;
  size_t Budget;                    // sampled points beyond the first ones
  std::function<void()> Prepare;    // unarmed, before each try
  std::function<void()> Run;        // armed
  std::function<void(bool)> Check;  // after the try; true: an allocation was refused
  bool Grows = false;  // adds to the list: refused whole while the reserve is spent
};

class MemorySweep : public settingssteps::MainWindowSuite {
 protected:
  static void SetUpTestSuite() {
    StartMainWindow("memsweep");
    ASSERT_TRUE(testutil::WaitFor("the main window on screen", [] { return w->IsShownOnScreen(); }));
    testutil::Settle();
  }
  void SetUp() override {
    MainWindowSuite::SetUp();
    App = dynamic_cast<TVornApp*>(wxTheApp);
    ASSERT_NE(App, nullptr);
    SavedTell = App->ShowOutOfMemory;
    App->ShowOutOfMemory = [this](const std::string&, const std::string& AText) { Told.push_back(AText); };
    SavedError = ShowErrorMessage;
    ShowErrorMessage = [this](wxWindow*, const std::string&, const std::string& AText) { Errors.push_back(AText); };
  }
  void TearDown() override {
    App->ShowOutOfMemory = SavedTell;
    ShowErrorMessage = SavedError;
    RunFileDialog = nullptr;
    MainWindowSuite::TearDown();
  }

  // Tries every point of every step, one refusal at a time or (ARuns) in
  // runs; the two are tests of their own so that each stays short.
  void Sweep(const std::vector<TStep>& ASteps, bool ARuns) {
    for (const TStep& s : ASteps) {
      SCOPED_TRACE(s.Name);
      // The step once unrefused: how many allocations it makes.
      s.Prepare();
      Told.clear();
      Errors.clear();
      testalloc::Arm(std::numeric_limits<size_t>::max(), false);
      s.Run();
      const size_t count = testalloc::Counted();
      testalloc::Disarm();
      Settle();
      s.Check(false);
      ASSERT_TRUE(Told.empty()) << Told.front();
      size_t tried = 0, refused = 0;
      for (const size_t n : ARuns ? std::vector<size_t>{} : PointsOf(count, s.Budget)) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " refused");
        s.Prepare();
        Told.clear();
        Errors.clear();
        testalloc::Arm(n, false);
        s.Run();
        const bool wasRefused = testalloc::Disarm();
        Settle();
        ++tried;
        refused += wasRefused;
        // One refusal is covered by the reserve or handled where it is
        // expected: nothing was left out in general terms.
        EXPECT_TRUE(Told.empty()) << Told.front();
        // A step that adds may have its addition refused, and says so once.
        if (!s.Grows) {
          EXPECT_TRUE(Errors.empty()) << Errors.front();
        } else {
          EXPECT_LE(Errors.size(), 1u);
        }
        EXPECT_FALSE(MemoryReserveSpent()) << "the reserve taken back once the memory is there";
        s.Check(wasRefused);
        if (HasFailure()) break;
      }
      if (HasFailure()) return;
      if (!ARuns) {
        std::printf("memory sweep: %s: %zu allocations, %zu points tried, %zu refused\n", s.Name, count, tried,
                    refused);
        std::fflush(stdout);
        continue;
      }
      // Runs of two to ten refusals, the length turning over with the
      // points: the first spends the reserve, the rest meet it spent. The
      // step is whole, or left out and told once; the program goes on, the
      // reserve comes back and the same step then works.
      size_t ranOut = 0, told = 0;
      // Half as dense as the single refusals: each run is a step tried twice.
      const std::vector<size_t> points = PointsOf(count, s.Budget / 2);
      for (size_t i = 0; i < points.size(); ++i) {
        const size_t run = 2 + i % 9;
        SCOPED_TRACE("allocations " + std::to_string(points[i]) + " to " + std::to_string(points[i] + run - 1) +
                     " refused");
        s.Prepare();
        Told.clear();
        Errors.clear();
        testalloc::ArmRun(points[i], run);
        s.Run();
        const bool wasRefused = testalloc::Disarm();
        ranOut += wasRefused;
        Settle();
        EXPECT_LE(Told.size() + Errors.size(), 1u) << "told once";
        for (const std::string& t : Told) EXPECT_EQ(t, SprText(852));
        EXPECT_FALSE(MemoryReserveSpent());
        if (Told.empty() && Errors.empty()) {
          // Nothing left out: the step is whole.
          s.Check(wasRefused);
        } else {
          ++told;
          s.Prepare();
          Told.clear();
          Errors.clear();
          s.Run();
          Settle();
          s.Check(false);
          EXPECT_TRUE(Told.empty() && Errors.empty()) << "the step works again";
        }
        if (HasFailure()) break;
      }
      std::printf("memory sweep: %s: %zu runs of 2 to 10 refusals, %zu met one, %zu told\n", s.Name, points.size(),
                  ranOut, told);
      std::fflush(stdout);
      if (HasFailure()) return;
    }
  }
  // The main window's own steps, or (AWindows) opening the windows it
  // opens besides the settings window: tests of their own, each short.
  void SweepMainWindow(bool ARuns, bool AWindows);
  // The next safe point: idle time, where a shortage is told.
  static void Settle() {
    testutil::Pump(10);
    wxTheApp->ProcessIdle();
  }

  TVornApp* App = nullptr;
  std::function<void(const std::string&, const std::string&)> SavedTell;
  decltype(ShowErrorMessage) SavedError;
  std::vector<std::string> Told, Errors;
};

TEST_F(MemorySweep, EveryStepOfTheMainWindowSurvivesARefusedAllocation) {
  TINTLET_SKIP_WITHOUT_FAILING_ALLOCATIONS();
  SweepMainWindow(false, false);
}

TEST_F(MemorySweep, EveryStepOfTheMainWindowSurvivesARunOfRefusals) {
  TINTLET_SKIP_WITHOUT_FAILING_ALLOCATIONS();
  SweepMainWindow(true, false);
}

TEST_F(MemorySweep, EveryWindowOpensThroughARefusedAllocation) {
  TINTLET_SKIP_WITHOUT_FAILING_ALLOCATIONS();
  SweepMainWindow(false, true);
}

TEST_F(MemorySweep, EveryWindowOpensThroughARunOfRefusals) {
  TINTLET_SKIP_WITHOUT_FAILING_ALLOCATIONS();
  SweepMainWindow(true, true);
}

void MemorySweep::SweepMainWindow(bool ARuns, bool AWindows) {
  ASSERT_TRUE(MemoryReserveInstalled());
  const fs::path list = base / "sweep-list.txt";
  const fs::path saved = base / "sweep-saved.txt";
  std::ofstream(list) << "#010203\n#040506\n#070809\n#0A0B0C\n#0D0E0F\n#101112\n";
  w->ColorList->SetAllowDuplicates(true);
  int32_t before = 0;
  auto count = [] { return w->ColorList->Count(); };
  // Ends the colour chooser as soon as it runs (the toolkit's own dialog is
  // no top-level window of the list); made and bound before any refusal,
  // so the test's own part allocates nothing while armed.
  struct TOpenModal : wxModalDialogHook {
    wxDialog* Dialog = nullptr;
    int Enter(wxDialog* ADialog) override {
      Dialog = ADialog;
      return wxID_NONE;
    }
    void Exit(wxDialog*) override { Dialog = nullptr; }
  } open;
  open.Register();
  wxTimer chooserCloser;
  chooserCloser.Bind(wxEVT_TIMER, [&open](wxTimerEvent&) {
    if (open.Dialog && open.Dialog->IsModal()) open.Dialog->EndModal(wxID_CANCEL);
  });
  auto info = [] { return w->VP->InfoDialog().Window(); };
  auto closeInfo = [&] {
    if (wxFrame* f = info()) f->Close();
  };
  std::vector<TStep> steps = {
      {"a key in the hex field", 200,
       [&] {
         w->e_hex->ChangeValue("");
         before = count();
       },
       [] { testutil::PressKeyThroughGtk(w->e_hex, GDK_KEY_5); },
       [&](bool) {
         EXPECT_EQ(w->e_hex->GetValue(), "5");
         EXPECT_EQ(count(), before);
       }},
      {"painting the window", 200, [&] { before = count(); },
       [] {
         w->Refresh();
         w->Update();
       },
       [&](bool) { EXPECT_EQ(count(), before); }},
      {"adding a colour", 200, [&] { before = count(); }, [] { w->m_create_random_colorClick(nullptr); },
       [&](bool ARefused) {
         // Refused before the colour went in, the reserve spent: left out.
         if (ARefused && count() == before) return;
         EXPECT_EQ(count(), before + 1);
       },
       true},
      {"saving the list", 200,
       [&] {
         RunFileDialog = [&](wxWindow*, TFileDialogSetup& s) {
           s.FileName = saved.string();
           return true;
         };
         AskQuestion = [](wxWindow*, const std::string&, const std::string&) { return true; };  // overwrite
         fs::remove(saved);
       },
       [] { w->m_colsaveClick(nullptr); },
       [&](bool) { EXPECT_EQ(Read(saved), ColorListToFileText(w->ColorList->Colors())); }},
      {"loading a list", 200,
       [&] {
         RunFileDialog = [&](wxWindow*, TFileDialogSetup& s) {
           s.FileName = list.string();
           return true;
         };
         before = count();
       },
       [] { w->m_colloadClick(nullptr); },
       [&](bool ARefused) {
         // Refused before the colours went in, the reserve spent: the list
         // as it was, and the message says memory.
         if (ARefused && count() == before) {
           ASSERT_EQ(Errors.size(), 1u);
           EXPECT_EQ(Errors[0], SprText(1029) + "\n" + list.string());
           return;
         }
         EXPECT_TRUE(Errors.empty()) << Errors.front();
         ASSERT_EQ(count(), before + 6);
         EXPECT_EQ(w->ColorList->GetItemColor(before + 5), 0x121110);
       },
       true},
      {"opening the settings window", 60, [] { CloseSettings(); }, [] { OpenSettings(0); },
       [](bool) {
         ASSERT_NE(SettingsWindow(), nullptr);
         EXPECT_TRUE(SettingsWindow()->IsShownOnScreen());
       }},
      {"opening the information window", 40, closeInfo, [] { InfoDialogShow(w->VP->InfoDialog(), InfoPageFirst); },
       [&](bool) {
         ASSERT_NE(info(), nullptr);
         EXPECT_TRUE(info()->IsShown());
       }},
      {"opening the colour chooser", 30,
       [&] {
         before = count();
         chooserCloser.Start(20);
       },
       [] { w->ColorDialogShowClick(nullptr); },
       [&](bool) {
         chooserCloser.Stop();
         EXPECT_EQ(open.Dialog, nullptr) << "the chooser left open";
         EXPECT_EQ(count(), before) << "a cancelled chooser adds nothing";
       }},
  };
  const size_t ownSteps = 6;
  if (AWindows)
    steps.erase(steps.begin(), steps.begin() + ownSteps);
  else
    steps.resize(ownSteps);
  const auto ask = AskQuestion;
  Sweep(steps, ARuns);
  chooserCloser.Stop();
  open.Unregister();
  AskQuestion = ask;
  CloseSettings();
  closeInfo();
  w->ColorList->SetAllowDuplicates(false);
}

// The reserve is the last resort: once spent, the next colour added takes
// it back (memory is there again) and goes in, with no idle time between
// and nothing told. A colour whose own allocation is refused is left out,
// leaves the reserve alone and is told once, however many follow it, until
// a colour goes in again; then the next shortage is told again.
TEST_F(MemorySweep, TheReserveComesBackAtTheNextColourAndARefusedOneIsToldOnce) {
  TINTLET_SKIP_WITHOUT_FAILING_ALLOCATIONS();
  w->ColorList->Clear();
  w->AddColorToList(0x123456);
  // One allocation refused outside any code that expects it: the reserve
  // is given for it.
  testalloc::Arm(1, false);
  std::string taken(64, 'x');
  asm volatile("" : : "g"(taken.data()) : "memory");
  ASSERT_TRUE(testalloc::Disarm());
  ASSERT_TRUE(MemoryReserveSpent());
  w->AddColorToList(0x234567);
  EXPECT_EQ(w->ColorList->Colors(), (std::vector<TColor>{0x123456, 0x234567}));
  EXPECT_FALSE(MemoryReserveSpent());
  // The list's own growth refused: left out, the reserve kept.
  auto refusedAdd = [&](TColor AColor) {
    testalloc::Arm(1, false);
    w->AddColorToList(AColor);
    EXPECT_TRUE(testalloc::Disarm());
    EXPECT_FALSE(MemoryReserveSpent());
  };
  for (const TColor c : {0x345678, 0x456789, 0x56789A}) refusedAdd(c);
  Settle();
  EXPECT_EQ(w->ColorList->Count(), 2);
  EXPECT_TRUE(Told.empty()) << Told.front();
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0], SprText(852));
  w->AddColorToList(0x6789AB);
  EXPECT_EQ(w->ColorList->Count(), 3);
  refusedAdd(0x789ABC);
  Settle();
  EXPECT_EQ(Errors.size(), 2u) << "a new shortage after a colour went in";
  EXPECT_EQ(w->ColorList->Count(), 3);
}

// The start and the end of the program, each with one allocation refused at
// a dense sample of their points: the main window made and shown, and its
// close with the exit save, which keeps every colour added since the start.
TEST(MemorySweepStartAndEnd, TheProgramStartsAndEndsWhateverAllocationIsRefused) {
  TINTLET_SKIP_WITHOUT_FAILING_ALLOCATIONS();
  const fs::path base = fs::temp_directory_path() / ("memsweep_ends_" + std::to_string(getpid()));
  fs::create_directories(base / "config");
  setenv("XDG_CONFIG_HOME", (base / "config").c_str(), 1);
  setenv("LC_ALL", "C", 1);
  InitAppTexts();
  auto* app = dynamic_cast<TVornApp*>(wxTheApp);
  ASSERT_NE(app, nullptr);
  std::vector<std::string> told, errors;
  const auto savedTell = app->ShowOutOfMemory;
  app->ShowOutOfMemory = [&](const std::string&, const std::string& AText) { told.push_back(AText); };
  const auto savedError = ShowErrorMessage;
  ShowErrorMessage = [&](wxWindow*, const std::string&, const std::string& AText) { errors.push_back(AText); };
  const auto savedAsk = AskQuestion;
  int asked = 0;
  AskQuestion = [&](wxWindow*, const std::string&, const std::string&) {
    ++asked;
    return true;
  };
  const fs::path settingsFile = base / "exit-save.tlx";
  std::ofstream(settingsFile) << "[settings]\nautosave=1\ncolorlist=1\n";
  auto settle = [] {
    testutil::Pump(10);
    wxTheApp->ProcessIdle();
  };
  // Allocations of the armed part of the last try.
  size_t counted = 0;
  // Refusals in a row from the point on: one, or a run of two to ten.
  size_t runLength = 1;
  auto arm = [&](size_t AFailAt) { testalloc::ArmRun(AFailAt, runLength); };
  auto disarm = [&] {
    counted = testalloc::Counted();
    return testalloc::Disarm();
  };
  constexpr size_t kNone = std::numeric_limits<size_t>::max();
  // A main window up, the allocation AFailAt of its making refused.
  auto start = [&](size_t AFailAt) {
    arm(AFailAt);
    auto* w = new Tprog;
    prog = w;
    w->Show();
    const bool refused = disarm();
    EXPECT_TRUE(testutil::WaitFor("the main window on screen", [w] { return w->IsShownOnScreen(); }));
    return std::make_pair(w, refused);
  };
  auto gone = [&](Tprog* w) {
    EXPECT_TRUE(testutil::WaitForGone(w, "the main window"));
    prog = nullptr;
  };
  struct TPhase {
    const char* Name;
    size_t Budget;
    std::function<bool(size_t)> Try;  // true: the allocation was refused
  };
  const TPhase phases[] = {
      {"starting the main window", 40,
       [&](size_t AFailAt) {
         const auto [w, refused] = start(AFailAt);
         settle();
         w->Destroy();
         gone(w);
         return refused;
       }},
      {"closing it with the exit save", 40,
       [&](size_t AFailAt) {
         const auto [w, unused] = start(kNone);
         EXPECT_TRUE(w->VP->SettingsObj().LoadSettings(settingsFile.string(), false));
         const std::string stored = w->StoredColorListPath();
         fs::remove(stored);
         w->ColorList->Clear();
         for (const TColor c : {0x102030, 0x405060, 0x708090}) w->AddColorToList(c);
         const std::string expected = ColorListToFileText(w->ColorList->Colors());
         arm(AFailAt);
         const bool closed = w->Close();
         const bool refused = disarm();
         EXPECT_TRUE(closed);
         gone(w);
         settle();
         // A save that a run of refusals made fail says so before the end.
         if (runLength == 1 || errors.empty()) {
           EXPECT_EQ(Read(stored), expected) << "the colours added are saved at exit";
         }
         return refused;
       }},
  };
  for (const TPhase& phase : phases) {
    SCOPED_TRACE(phase.Name);
    // Once unrefused: how many allocations the phase makes.
    told.clear();
    ASSERT_FALSE(phase.Try(kNone));
    const size_t count = counted;
    ASSERT_TRUE(told.empty()) << told.front();
    size_t tried = 0, refusedCount = 0;
    for (const size_t n : PointsOf(count, phase.Budget)) {
      SCOPED_TRACE("allocation " + std::to_string(n) + " refused");
      told.clear();
      errors.clear();
      asked = 0;
      const bool refused = phase.Try(n);
      settle();
      ++tried;
      refusedCount += refused;
      // Covered by the reserve: nothing left out, nothing told.
      EXPECT_TRUE(told.empty()) << told.front();
      EXPECT_TRUE(errors.empty()) << errors.front();
      EXPECT_EQ(asked, 0);
      EXPECT_FALSE(MemoryReserveSpent());
      if (::testing::Test::HasFailure()) break;
    }
    std::printf("memory sweep: %s: %zu allocations, %zu points tried, %zu refused\n", phase.Name, count, tried,
                refusedCount);
    std::fflush(stdout);
    if (::testing::Test::HasFailure()) break;
    // Runs of two to ten refusals, the length turning over with the points:
    // the window still comes up and goes, the exit save is written or its
    // failure told, each shortage told once at most.
    const std::vector<size_t> points = PointsOf(count, phase.Budget);
    size_t ranOut = 0;
    for (size_t i = 0; i < points.size(); ++i) {
      runLength = 2 + i % 9;
      SCOPED_TRACE("allocations " + std::to_string(points[i]) + " to " + std::to_string(points[i] + runLength - 1) +
                   " refused");
      told.clear();
      errors.clear();
      asked = 0;
      ranOut += phase.Try(points[i]);
      settle();
      EXPECT_LE(told.size() + errors.size(), 1u) << "told once";
      EXPECT_FALSE(MemoryReserveSpent());
      if (::testing::Test::HasFailure()) break;
    }
    runLength = 1;
    std::printf("memory sweep: %s: %zu runs of 2 to 10 refusals, %zu met one\n", phase.Name, points.size(), ranOut);
    std::fflush(stdout);
    if (::testing::Test::HasFailure()) break;
  }
  app->ShowOutOfMemory = savedTell;
  ShowErrorMessage = savedError;
  AskQuestion = savedAsk;
  fs::remove_all(base);
}

}  // namespace
