// Every message and question box goes through the framework's one box
// (framework/MessageBox.h), which shows the catalogue's captions in the
// language's direction. The toolkit's own boxes show English stock captions
// laid out left to right; no other source may make one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The source without comments and string literals, lines kept.
std::string CodeOnly(const std::string& AText) {
  std::string out;
  out.reserve(AText.size());
  enum { code, line, block, str, chr } state = code;
  for (size_t i = 0; i < AText.size(); ++i) {
    const char c = AText[i];
    const char next = i + 1 < AText.size() ? AText[i + 1] : '\0';
    switch (state) {
      case code:
        if (c == '/' && next == '/') state = line;
        else if (c == '/' && next == '*') state = block, ++i;
        else if (c == '"') state = str;
        else if (c == '\'') state = chr;
        else out += c;
        break;
      case line:
        if (c == '\n') state = code, out += c;
        break;
      case block:
        if (c == '\n') out += c;
        if (c == '*' && next == '/') state = code, ++i;
        break;
      case str:
      case chr:
        if (c == '\\') ++i;
        else if (c == (state == str ? '"' : '\'')) state = code;
        else if (c == '\n') out += c;
        break;
    }
  }
  return out;
}

TEST(MessageBoxSweep, OnlyTheFrameworksBoxMakesMessageBoxes) {
  // The toolkit's boxes and questions, and the log functions whose messages
  // the toolkit shows in such a box.
  const std::regex toolkitBox(
      R"(\b(wxMessageDialog\w*|wxMessageBox|wxRichMessageDialog|wxGenericMessageDialog|)"
      R"(gtk_message_dialog_new\w*|wxTextEntryDialog|wxPasswordEntryDialog|wxNumberEntryDialog|)"
      R"(wxGetTextFromUser|wxGetPasswordFromUser|wxGetNumberFromUser|wxSingleChoiceDialog|)"
      R"(wxMultiChoiceDialog|wxGetSingleChoice\w*|wxGetSelectedChoices|wxSafeShowMessage|)"
      R"(wxLogError|wxLogWarning|wxLogMessage|wxLogSysError|wxLogFatalError)\b)");
  // The framework's former message and question forms: a run-time dialog
  // with Yes and No buttons of its own, a label wrapped only at blanks.
  const std::regex formerForm(R"(\b(idYes|idNo|WrapLongLines)\b)");
  const fs::path root = TINTLET_SOURCE_DIR;
  const fs::path theBox = root / "framework" / "MessageBox.cpp";
  // The toolkit's browser start logs its failure, which its log target
  // shows in a box of its own: only the framework's quiet start calls it.
  const std::regex toolkitBrowser(R"(\bwxLaunchDefaultBrowser\b)");
  const fs::path theBrowser = root / "framework" / "WebBrowser.cpp";
  int files = 0;
  std::vector<std::string> found;
  for (const char* folder : {"app", "framework", "controls", "settingspages", "files", "tests/example"}) {
    ASSERT_TRUE(fs::is_directory(root / folder)) << folder;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const fs::path& p = entry.path();
      if (!entry.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h")) continue;
      ++files;
      if (p == theBox) continue;
      std::ifstream in(p, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      std::istringstream code(CodeOnly(text.str()));
      std::string line;
      for (int n = 1; std::getline(code, line); ++n) {
        std::smatch m;
        if (((line.find("wx") != std::string::npos || line.find("gtk_") != std::string::npos) &&
             std::regex_search(line, m, toolkitBox)) ||
            std::regex_search(line, m, formerForm) ||
            (p != theBrowser && std::regex_search(line, m, toolkitBrowser)))
          found.push_back(fs::relative(p, root).string() + ":" + std::to_string(n) + ": " + m.str());
      }
    }
  }
  EXPECT_GT(files, 100) << "the sources were not found under " << root;
  EXPECT_TRUE(found.empty()) << "message boxes made outside framework/MessageBox.cpp:\n" << [&] {
    std::string all;
    for (const std::string& f : found) all += "  " + f + "\n";
    return all;
  }();
}

// The sweep sees through what is no code, and only there.
TEST(MessageBoxSweep, CommentsAndTextsAreNoCode) {
  EXPECT_EQ(CodeOnly("a // wxMessageBox\nb"), "a \nb");
  EXPECT_EQ(CodeOnly("a /* wxMessageBox\n */ b"), "a \n b");
  EXPECT_EQ(CodeOnly("f(\"wxMessageBox \\\" x\"); g('\\'');"), "f(); g();");
  EXPECT_EQ(CodeOnly("wxMessageBox(x)"), "wxMessageBox(x)");
}

}  // namespace
