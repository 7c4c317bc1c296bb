#include "framework/WebBrowser.h"

#include <wx/log.h>
#include <wx/utils.h>

void OpenInWebBrowser(const std::string& AAddress) {
  // The toolkit logs a failure, and its log target shows that in a box.
  wxLogNull quiet;
  wxLaunchDefaultBrowser(wxString::FromUTF8(AAddress));
}
