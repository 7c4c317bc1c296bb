#pragma once
// The window side of the file list's operations: folder searches with a
// progress window, export and import through file dialogs, opening files
// and folders with the desktop's applications, the clipboard, the filter
// and columns dialogs, and the host's menu items and buttons bound to the
// list's commands. The list control calls these; they work on the model and
// on TFileListViewOps, so they need no particular list window.

#include <wx/window.h>

#include <cstdint>
#include <functional>
#include <string>

#include "files/FileListViewModel.h"
#include "files/FileListViewOpsModel.h"

class TFileSearchProgressObj;
class wxButton;
class wxMenuItem;

// Searches AFolder into AList while AProgress shows what is found; Cancel
// stops the search at its next entry and keeps the rows found so far. A
// progress window cancelled earlier in the same batch searches nothing.
// Returns the number of rows added.
int32_t SearchFolderWithProgress(TFileListViewModel& AList, const std::string& AFolder,
                                 TFileSearchProgressObj& AProgress);
