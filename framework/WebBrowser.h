// Addresses open in the user's web browser through this one function.
#pragma once
#include <string>

// Hands AAddress to the desktop's default browser. What comes of it is not
// reported: where no browser opens, nothing is shown, where the toolkit
// would show a box of its own with an English message.
void OpenInWebBrowser(const std::string& AAddress);
