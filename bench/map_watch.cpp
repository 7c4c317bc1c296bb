// Starts a program and waits, in this one process, for the X server to map a
// top-level window of the given title: prints the seconds from just before the
// start to the map event, then the program's process id, and leaves the
// waits for the program to end (its exit code is ours). bench/startup.sh
// times start-up with it, so no polling process adds its own start-ups to the
// figure.
// Usage: map_watch TITLE TIMEOUT_SECONDS PROGRAM [ARGUMENTS...]
// Exit 1 when the program ends or the time runs out first (the program is
// then ended).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The window's title: _NET_WM_NAME (UTF-8) as GTK sets it, else WM_NAME.
std::string Title(Display* d, Window w) {
  std::string title;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, rest = 0;
  unsigned char* data = nullptr;
  const Atom net = XInternAtom(d, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  if (XGetWindowProperty(d, w, net, 0, 1024, False, utf8, &type, &format, &count, &rest, &data) == Success && data) {
    if (type == utf8 && format == 8) title.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  if (title.empty()) {
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
      title = name;
      XFree(name);
    }
  }
  return title;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s TITLE TIMEOUT_SECONDS PROGRAM [ARGUMENTS...]\n", argv[0]);
    return 2;
  }
  const std::string want = argv[1];
  const double timeout = std::atof(argv[2]);
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "no X display\n");
    return 2;
  }
  // Top-level windows are the root's children (no window manager under
  // Xvfb): their map events reach the root's substructure listeners. Asked
  // before the program starts, so no event is missed.
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  XSync(d, False);
  const double t0 = Now();
  const pid_t pid = fork();
  if (pid < 0) return 2;
  if (pid == 0) {
    // Its output would hold open the pipe that reads ours.
    close(ConnectionNumber(d));
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDOUT_FILENO);
    execvp(argv[3], argv + 3);
    _exit(127);
  }
  const int fd = ConnectionNumber(d);
  for (;;) {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      // GTK names its window before it maps it.
      if (e.type == MapNotify && Title(d, e.xmap.window) == want) {
        const double t1 = Now();
        std::printf("%.6f %d\n", t1 - t0, static_cast<int>(pid));
        std::fclose(stdout);
        XCloseDisplay(d);
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 0;
      }
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      std::fprintf(stderr, "%s ended before showing its window\n", argv[3]);
      return 1;
    }
    if (Now() - t0 > timeout) {
      kill(pid, SIGTERM);
      waitpid(pid, &status, 0);
      std::fprintf(stderr, "%s showed no window \"%s\" within %g s\n", argv[3], want.c_str(), timeout);
      return 1;
    }
    pollfd p{fd, POLLIN, 0};
    poll(&p, 1, 100);
  }
}
