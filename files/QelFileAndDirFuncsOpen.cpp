// The part of the folder helpers that needs the toolkit.
#include <glib.h>
#include <wx/utils.h>

#include "files/QelFileAndDirFuncs.h"

bool OpenFileWithDefaultApp(const std::string& FileName) {
    // The toolkit hands the path to the desktop's opener as one argument;
    // nothing in it is read by a shell.
    if (FileName.empty()) return false;
    if (g_utf8_validate(FileName.data(), static_cast<gssize>(FileName.size()), nullptr))
      return wxLaunchDefaultApplication(wxString::FromUTF8(FileName));
    // A name that is no valid UTF-8 has no toolkit text; as a file URI its
    // bytes travel escaped and reach the opener unchanged.
    gchar* uri = g_filename_to_uri(FileName.c_str(), nullptr, nullptr);
    if (!uri) return false;
    const bool ok = wxLaunchDefaultApplication(wxString::FromUTF8(uri));
    g_free(uri);
    return ok;
}
