// The part of the folder helpers that needs the toolkit.
#include <wx/utils.h>

#include "files/QelFileAndDirFuncs.h"

bool OpenFileWithDefaultApp(const std::string& FileName) {
    // The toolkit hands the path to the desktop's opener as one argument;
    // nothing in it is read by a shell.
    if (FileName.empty()) return false;
    return wxLaunchDefaultApplication(wxString::FromUTF8(FileName));
}
