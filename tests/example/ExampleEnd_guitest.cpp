// What the example program gets from the framework without asking: a failed
// save at its close is told, its own dialogs are fitted to the screen, and
// GTK's dialogs speak the desktop's language. (Its end on a signal or a lost
// display is driven from outside, by tests/e2e/end_sweep_e2e.sh.)
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/wx.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "ExampleFixture.h"
#include "files/FileListViewSpr.h"
#include "framework/QelConfig.h"
#include "framework/ScreenScale.h"
#include "support/ShownBox.h"

namespace {

class ExampleEnd : public ExampleFixture {};

// The example saves its settings at the close; the settings file cannot be
// written (a folder stands in its place): the user is told before the
// window goes, naming the file, and the close goes on.
TEST_F(ExampleEnd, FailedSaveAtTheCloseIsTold) {
  Frame = new TExampleFrame();
  S().SetAutoSaveOnExit(true);
  const std::string file = GetSettingsDirectory("FrameworkExample") + "start.fex";
  std::filesystem::remove_all(file);
  std::filesystem::create_directories(file + "/inside");
  std::string title, text;
  testutil::InModalLoop([&] { Frame->Close(); },
                        [&] {
                          ASSERT_TRUE(testutil::WaitFor("a message at the close",
                                                        [] { return !testutil::ModalDialogs().empty(); }));
                          wxDialog* box = testutil::ModalDialogs().back();
                          title = testutil::ReadShownBox(box).Title;
                          text = testutil::ShownText(static_cast<GtkWidget*>(box->GetHandle()));
                          box->EndModal(wxID_OK);
                        });
  Frame = nullptr;
  wxTheApp->ProcessIdle();
  testutil::Pump(100);
  EXPECT_EQ(title, "Saving Failed");
  EXPECT_NE(text.find(file), std::string::npos) << text;
  std::filesystem::remove_all(file);
}

// The first close of all, on an empty configuration folder: the settings
// and the program's own file beside them (written in its save handler,
// before the settings file) are saved, and no failure is told.
TEST_F(ExampleEnd, FirstCloseOnAnEmptyConfigurationFolderSavesAll) {
  const std::filesystem::path folder = GetSettingsDirectory("FrameworkExample");
  std::filesystem::remove_all(folder.parent_path().parent_path());
  Frame = new TExampleFrame();
  S().SetAutoSaveOnExit(true);
  // A failure would be asked about here rather than in a box.
  std::string told;
  Frame->VP().AskCloseAnyway = [&](const std::string& ACaption, const std::string& AText) {
    told += ACaption + ": " + AText;
    return true;
  };
  ASSERT_TRUE(Frame->Close());
  const TSettingsSaveResult saved = Frame->VP().ExitSave();
  Frame = nullptr;
  wxTheApp->ProcessIdle();
  testutil::Pump(100);
  EXPECT_EQ(told, "");
  EXPECT_TRUE(saved.SettingsWritten);
  EXPECT_TRUE(saved.FailedFiles.empty());
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "start.fex"));
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "recent.txt"));
}

namespace {

std::string FileBytes(const std::filesystem::path& APath) {
  std::ifstream in(APath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// The program's own file beside the settings is read at every start, so its
// save at the end writes back what it read: also when the settings file is
// gone (deleted, a folder restored without it).
TEST_F(ExampleEnd, OwnFileIsReadAtEveryStartAndKeptAcrossAnEnd) {
  const std::filesystem::path folder = GetSettingsDirectory("FrameworkExample");
  const std::string own = "/srv/photos/2026\n";
  struct TCase {
    const char* Name;
    std::function<void()> Settings;
  };
  const TCase cases[] = {
      {"no settings file", [] {}},
      {"a settings file", [&] { std::ofstream(folder / "start.fex") << "[settings]\nautosave=1\n"; }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "recent.txt") << own;
    c.Settings();
    Frame = new TExampleFrame();
    S().SetAutoSaveOnExit(true);
    Frame->VP().AskCloseAnyway = [](const std::string&, const std::string&) { return true; };
    ASSERT_TRUE(Frame->Close());
    EXPECT_TRUE(Frame->VP().ExitSave().SettingsWritten);
    Frame = nullptr;
    wxTheApp->ProcessIdle();
    testutil::Pump(100);
    EXPECT_EQ(FileBytes(folder / "recent.txt"), own);
  }
}

// A program killed in the middle of writing its own file (a logout's KILL
// after its timeout, a crash) leaves the old file whole; the next save
// writes it anew and leaves nothing of the cut write behind. The write is
// cut where the file passes a size limit: the process is killed there.
TEST_F(ExampleEnd, AKillInTheMiddleOfItsOwnFilesWriteLeavesTheOldFile) {
  const std::filesystem::path folder = GetSettingsDirectory("FrameworkExample");
  std::filesystem::create_directories(folder);
  const std::string own = "/srv/" + std::string(4000, 'k') + "\n";
  std::ofstream(folder / "recent.txt") << own;
  std::ofstream(folder / "start.fex") << "[settings]\nautosave=1\n";
  Frame = new TExampleFrame();
  S().SetAutoSaveOnExit(true);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    struct rlimit limit {};
    limit.rlim_cur = limit.rlim_max = 1000;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, [](int) { ::kill(::getpid(), SIGKILL); });
    TConfigSaver doc;
    Frame->VP().OnSettingsSave(doc);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  EXPECT_TRUE(FileBytes(folder / "recent.txt") == own) << FileBytes(folder / "recent.txt").size() << " bytes";
  Frame->VP().AskCloseAnyway = [](const std::string&, const std::string&) { return true; };
  ASSERT_TRUE(Frame->Close());
  Frame = nullptr;
  wxTheApp->ProcessIdle();
  testutil::Pump(100);
  EXPECT_TRUE(FileBytes(folder / "recent.txt") == own) << FileBytes(folder / "recent.txt").size() << " bytes";
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"recent.txt", "start.fex"}));
}

// A dialog of the program's own, larger than the screen, is fitted into
// the work area when it shows, shown modal or not, without the program
// asking for it.
TEST_F(ExampleEnd, OwnDialogLargerThanTheScreenIsFitted) {
  Frame = new TExampleFrame();
  Frame->Show();
  ASSERT_TRUE(testutil::WaitFor("the main window to show", [&] { return Frame->IsShownOnScreen(); }));
  const wxRect area = ScreenWorkArea(Frame);
  struct Case {
    const char* Name;
    int Width, Height;
    bool Modal;
  };
  const Case cases[] = {
      {"taller", 300, area.height * 2, false},
      {"wider", area.width * 2, 300, false},
      {"both", area.width + 200, area.height + 200, false},
      {"taller, modal", 300, area.height * 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* dialog = new wxDialog(Frame, wxID_ANY, "Own", wxDefaultPosition, wxSize(c.Width, c.Height),
                                wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    wxRect frame;
    auto measure = [&] {
      ASSERT_TRUE(testutil::WaitFor("the dialog to show", [&] { return dialog->IsShownOnScreen(); }));
      // A window manager answers the fit in steps: the frame as it ends up.
      (void)testutil::WaitFor("the dialog inside the work area", [&] {
        testutil::Settle();
        return area.Contains(dialog->GetRect());
      });
      frame = dialog->GetRect();
    };
    if (c.Modal) {
      testutil::InModalLoop([&] { dialog->ShowModal(); },
                            [&] {
                              measure();
                              dialog->EndModal(wxID_CANCEL);
                            });
    } else {
      dialog->Show();
      measure();
    }
    EXPECT_LE(frame.width, area.width);
    EXPECT_LE(frame.height, area.height);
    EXPECT_TRUE(area.Contains(frame)) << frame.x << "," << frame.y << " " << frame.width << "x" << frame.height;
    dialog->Destroy();
    testutil::Pump(50);
  }
}

// Started on a German desktop (LANG=de_DE.UTF-8, as the test command runs
// it), the file list's chooser speaks German, though the program never
// asked for the desktop's language.
TEST_F(ExampleEnd, FileChooserSpeaksTheDesktopsLanguage) {
  const char* lang = std::getenv("LANG");
  if (!lang || std::strncmp(lang, "de_DE", 5) != 0) GTEST_SKIP() << "runs on a German desktop only";
  Frame = new TExampleFrame();
  Frame->Show();
  std::string cancel;
  testutil::InModalLoop([&] { Frame->List()->ShowAddFilesDialog(); },
                        [&] {
                          ASSERT_TRUE(testutil::WaitForFileChooser());
                          cancel = testutil::ChooserButton(GTK_RESPONSE_CANCEL);
                          testutil::Xdo("key --clearmodifiers Escape", 200);
                        });
  EXPECT_EQ(cancel, "Abbrechen");
}

}  // namespace
