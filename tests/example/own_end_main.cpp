// The example program with an ending handler of its own, as a program on
// the framework may add one beside the framework's: on SIGTERM it writes a
// file of its own ("own-end" in the working folder) and closes its main
// window itself. It must then end as promptly as without the handler,
// with the framework's exit saves done once.
#include <glib-unix.h>
#include <wx/app.h>

#include <csignal>
#include <fstream>

#include "ExampleProgram.h"
#include "core/QelBasic.h"
#include "framework/VornApp.h"

namespace {

gboolean OwnEnd(gpointer AFrame) {
  std::ofstream("own-end") << "ended\n";
  static_cast<TExampleFrame*>(AFrame)->Close(true);
  return G_SOURCE_REMOVE;
}

class OwnEndApp : public TVornApp {
 public:
  bool OnInit() override {
    TStrArray args;
    for (int i = 0; i < argc; ++i) args.push_back(argv[i].utf8_string());
    SetCmdLineItems(args);
    auto* frame = new TExampleFrame();
    if (!frame->VP().ShowMainForm()) return false;
    frame->Show();
    g_unix_signal_add(SIGTERM, OwnEnd, frame);
    return true;
  }
};

}  // namespace

wxIMPLEMENT_APP(OwnEndApp);
