#pragma once
// One scratch folder per fuzzing process, made at first use and removed with
// everything in it when the process exits. Fork mode starts a process per
// job, so a folder that outlives its process (a crash, a kill at the time
// limit) is removed by the next process of the same target that finds it.
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

class FuzzScratchDir {
 public:
  explicit FuzzScratchDir(const std::string& target) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path tmp = fs::temp_directory_path(ec);
    const std::string prefix = "fuzz_" + target + "-";
    for (const auto& e : fs::directory_iterator(tmp, ec)) {
      const std::string name = e.path().filename().string();
      if (name.rfind(prefix, 0) != 0) continue;
      const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
      if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove_all(e.path(), ec);
    }
    std::string tmpl = (tmp / (prefix + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
    path_ = tmpl;
  }
  ~FuzzScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  FuzzScratchDir(const FuzzScratchDir&) = delete;
  FuzzScratchDir& operator=(const FuzzScratchDir&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};
