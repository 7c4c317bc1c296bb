// Preloaded (LD_PRELOAD) into a program under an end-to-end test: once the
// program's outermost GTK loop has returned, the process stops itself
// (SIGSTOP) before anything else runs, so the test can act at that moment
// (take the display away) and then let it go on (SIGCONT). The toolkit runs
// every loop through gtk_main; a nested one (a modal window's) leaves a loop
// still running and passes.
#include <dlfcn.h>
#include <signal.h>

extern "C" void gtk_main() {
  using TLoop = void (*)();
  using TLevel = unsigned (*)();
  static const auto loop = reinterpret_cast<TLoop>(dlsym(RTLD_NEXT, "gtk_main"));
  static const auto level = reinterpret_cast<TLevel>(dlsym(RTLD_NEXT, "gtk_main_level"));
  loop();
  if (level() == 0) raise(SIGSTOP);
}
