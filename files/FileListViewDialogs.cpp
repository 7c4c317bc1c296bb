#include "files/FileListViewDialogs.h"

#include "files/QelProgressDialogs.h"

int32_t SearchFolderWithProgress(TFileListViewModel& AList, const std::string& AFolder,
                                 TFileSearchProgressObj& AProgress) {
  if (!AList.AddFiles && !AList.AddFolders) return 0;
  if (AProgress.Canceled) return 0;
  // Values are shown by the explicit refresh of each step, not by every setter.
  AProgress.AutoRefreshGUIOnValueChange = false;
  AProgress.Show();
  int32_t files = 0, folders = 0;
  auto saved = std::move(AList.OnSearchStep);
  AList.OnSearchStep = [&](const std::string& APath, bool AFolderEntered) {
    if (AFolderEntered) {
      ++folders;
      AProgress.SetCurrentFolder(APath);
    } else {
      ++files;
      AProgress.SetCurrentFile(APath);
    }
    AProgress.SetSearchedFiles(files);
    AProgress.SetSearchedFolders(folders);
    AProgress.Refresh();
    return !AProgress.Canceled;
  };
  const int32_t added = AList.SearchFolder(AFolder);
  AList.OnSearchStep = std::move(saved);
  return added;
}
