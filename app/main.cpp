// Tintlet's main block.
#include <wx/wx.h>

#include "app/u_fullscreen.h"
#include "app/u_lang.h"
#include "app/u_prog.h"
#include "framework/VornApp.h"
#include "framework/VornProgObj.h"

class TintletApp : public TVornApp {
public:
    bool OnInit() override {
        wxInitAllImageHandlers();
        // The program's texts unit comes last: it hooks the program's texts
        // into every catalogue load, the first of which the main window's
        // application object makes.
        InitAppTexts();
        prog = new Tprog;
        SetTopWindow(prog);
        fullscreen = new Tfullscreen(prog);
        if (prog->VP->ShowMainForm()) prog->Show();
        return true;
    }
};

wxIMPLEMENT_APP(TintletApp);
