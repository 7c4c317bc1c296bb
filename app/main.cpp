// Tintlet's main block.
#include <wx/wx.h>

#include "app/ProgramEnd.h"
#include "app/u_fullscreen.h"
#include "app/u_lang.h"
#include "app/u_prog.h"
#include "framework/VornApp.h"
#include "framework/DesktopLocale.h"
#include "framework/VornProgObj.h"

class TintletApp : public TVornApp {
public:
    bool OnInit() override {
        // GTK's own dialogs in the desktop's language; numbers keep ".".
        UseDesktopMessageLanguage();
        wxInitAllImageHandlers();
        // The program's texts unit comes last: it hooks the program's texts
        // into every catalogue load, the first of which the main window's
        // application object makes.
        InitAppTexts();
        prog = new Tprog;
        SetTopWindow(prog);
        fullscreen = new Tfullscreen(prog);
        // The end of a session, a shutdown or a closed terminal close the
        // program as its window's close box does, with the saves.
        CloseOnEndingSignals([] {
            if (prog) prog->CloseUnattended();
        });
        // Without a display the saves that need none still run.
        SaveWhenDisplayGoes([] {
            if (prog) prog->SaveWithoutDisplay();
        });
        if (prog->VP->ShowMainForm()) prog->Show();
        return true;
    }
};

wxIMPLEMENT_APP(TintletApp);
