// Small helpers for code that works on files through descriptors.
#pragma once
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

// A path the kernel would cut at its first NUL names another file.
inline bool HasNul(std::string_view AText) { return AText.find('\0') != std::string_view::npos; }

// Closes a descriptor when it goes.
struct TFd {
  int Fd = -1;
  explicit TFd(int AFd) : Fd(AFd) {}
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  ~TFd() {
    if (Fd >= 0) ::close(Fd);
  }
};

// open(2), again when a signal cut it short.
inline int OpenRetrying(const char* APath, int AFlags, mode_t AMode = 0) {
  int fd;
  do {
    fd = ::open(APath, AFlags, AMode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}
