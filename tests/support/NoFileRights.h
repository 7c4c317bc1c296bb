#pragma once
// Permission tests that also run as root: the body runs on a thread of its
// own that has given up the two rights that let root read, list and enter
// anything (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH). Rights belong to a
// thread, and threads it starts inherit them, so the rest of the test
// process keeps its own.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <functional>
#include <thread>

// False when the rights could not be given up (the body did not run).
inline bool RunWithoutFileRights(const std::function<void()>& body) {
  bool dropped = false;
  std::thread t([&] {
    __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &head, data) != 0) return;
    const unsigned mask = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    data[0].effective &= ~mask;
    data[0].permitted &= ~mask;
    data[0].inheritable &= ~mask;
    if (::syscall(SYS_capset, &head, data) != 0) return;
    dropped = true;
    body();
  });
  t.join();
  return dropped;
}
