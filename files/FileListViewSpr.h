#pragma once
// Language layer of the file list: every text it shows from the catalogue.

#include "files/FileListView.h"

class TFileListViewSpr : public TFileListView {
 public:
  explicit TFileListViewSpr(wxWindow* AParent, wxWindowID AId = wxID_ANY, const wxPoint& APos = wxDefaultPosition,
                            const wxSize& ASize = wxDefaultSize);
  // Captions, texts, status texts and file-type names from the loaded
  // catalogue; the columns are re-captioned once at the end.
  void SetLanguage();
};
