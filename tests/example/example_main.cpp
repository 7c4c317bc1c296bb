// The example program on its own: tintlet_example.
#include <wx/app.h>

#include "ExampleProgram.h"
#include "core/QelBasic.h"
#include "framework/VornApp.h"

namespace {
class ExampleApp : public TVornApp {
 public:
  bool OnInit() override {
    TStrArray args;
    for (int i = 0; i < argc; ++i) args.push_back(argv[i].utf8_string());
    SetCmdLineItems(args);
    auto* frame = new TExampleFrame();
    // Returning false from OnInit ends the program without entering the event loop, so the frame
    // is shown only once ShowMainForm has succeeded.
    if (!frame->VP().ShowMainForm()) return false;
    frame->Show();
    return true;
  }
};
}  // namespace

wxIMPLEMENT_APP(ExampleApp);
