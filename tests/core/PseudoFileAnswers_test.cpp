// The rule that tells a pseudo file (IsPseudoFileSystemFile), run over the
// files of this machine's real file systems (/proc, /sys, /dev, /run, /usr,
// /tmp, /etc) beside the answers an earlier version gave, by the kind of
// file system (tests/data/rules/pseudo_files.txt). Every kind whose answer
// changed is listed, and each must be one a change asked for.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/QelPseudoFiles.h"

namespace fs = std::filesystem;

namespace {

// Kinds whose files became pseudo files on purpose: the kernel's file
// systems whose files state a size that is not what they hold, or read on
// without end (/proc/<pid>/pagemap kept a check-sum reader busy), which
// readers that read a file to its end now leave out.
const std::set<std::string> kAskedToBePseudo = {
    "proc",     "sysfs", "debugfs",  "tracefs",  "securityfs", "cgroup",      "cgroup2", "bpf",
    "pstore",   "efivarfs", "selinuxfs", "smackfs", "binfmt_misc", "configfs", "fusectl",
};

// The mount points and the kinds of their file systems, from the kernel's
// own table.
std::vector<std::pair<std::string, std::string>> Mounts() {
  std::vector<std::pair<std::string, std::string>> mounts;
  std::ifstream in("/proc/self/mountinfo");
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string id, parent, device, root, point, field;
    fields >> id >> parent >> device >> root >> point;
    while (fields >> field && field != "-") {
    }
    std::string kind;
    fields >> kind;
    // The table escapes blanks as octal.
    for (size_t at; (at = point.find("\\040")) != std::string::npos;) point.replace(at, 4, " ");
    mounts.emplace_back(point, kind);
  }
  return mounts;
}

// The kind of the file system that holds APath: the mount point that is
// its longest leading folder (the last one mounted there wins).
std::string KindOf(const std::string& APath, const std::vector<std::pair<std::string, std::string>>& AMounts) {
  std::string kind, best;
  for (const auto& [point, k] : AMounts) {
    const bool holds = point == "/" || APath == point || APath.starts_with(point + "/");
    if (holds && point.size() >= best.size()) {
      best = point;
      kind = k;
    }
  }
  return kind;
}

std::map<std::string, std::string> RecordedAnswers() {
  std::map<std::string, std::string> answers;
  std::ifstream in(std::string(TINTLET_TEST_DATA) + "/rules/pseudo_files.txt");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string kind, answer;
    fields >> kind >> answer;
    answers[kind] = answer;
  }
  return answers;
}

}  // namespace

TEST(PseudoFileAnswers, ChangeOnlyWhereAsked) {
  const std::map<std::string, std::string> recorded = RecordedAnswers();
  ASSERT_TRUE(recorded.count("*")) << "the recorded answers are missing";
  const auto mounts = Mounts();
  ASSERT_FALSE(mounts.empty());
  // Answers by kind: how many files gave yes and no. A part of each tree
  // is enough for a kind; /proc's process folders beyond this one's repeat.
  std::map<std::string, std::pair<int, int>> answers;
  int files = 0;
  for (const char* root : {"/proc", "/sys", "/dev", "/run", "/usr", "/tmp", "/etc"}) {
    std::error_code ec;
    int taken = 0;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end && taken < 4000; it.increment(ec)) {
      const std::string path = it->path().string();
      if (it.depth() >= 5) it.disable_recursion_pending();
      if (path.starts_with("/proc/") && std::isdigit(static_cast<unsigned char>(path[6]))) {
        it.disable_recursion_pending();
        continue;
      }
      struct stat st {};
      if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
      // Opened without reading: nothing a file does on a read happens.
      const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
      if (fd < 0) continue;
      const bool pseudo = IsPseudoFileSystemFile(fd);
      ::close(fd);
      auto& [yes, no] = answers[KindOf(path, mounts)];
      (pseudo ? yes : no)++;
      ++files;
      ++taken;
    }
  }
  EXPECT_GT(files, 500);
  EXPECT_GE(answers.size(), 2u);
  std::vector<std::string> unasked;
  std::cout << files << " files on " << answers.size() << " kinds of file system\n";
  for (const auto& [kind, counts] : answers) {
    const auto& [yes, no] = counts;
    const auto r = recorded.count(kind) ? recorded.find(kind) : recorded.find("*");
    const std::string before = r->second;
    const std::string now = yes && no ? "both" : yes ? "yes" : "no";
    std::cout << "  " << kind << ": " << before << (now == before ? " (unchanged)" : " -> " + now) << ", "
              << yes + no << " files\n";
    // One answer per kind: the rule looks at nothing else.
    EXPECT_NE(now, "both") << kind;
    if (now == before) continue;
    const bool asked = now == "yes" && before == "no" && kAskedToBePseudo.count(kind);
    if (!asked) unasked.push_back(kind + ": " + before + " -> " + now);
  }
  for (const std::string& u : unasked) ADD_FAILURE() << "changed without being asked for: " << u;
}
