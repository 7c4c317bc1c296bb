#pragma once
// Language layer of the file list: every text it shows from the catalogue.

#include "files/FileListView.h"
#include "framework/QelSettingsObject.h"

// A program registers the list with its settings object, which then saves,
// loads, resets and translates it with the settings (in a language written
// right to left the list reads right to left):
//   VP->Settings().RegisterComponent(list, "filelist");
// (before InitProgram, so the start settings reach it). The list
// unregisters itself when it goes.
class TFileListViewSpr : public TFileListView, public TSettingsObjComponent {
 public:
  explicit TFileListViewSpr(wxWindow* AParent, wxWindowID AId = wxID_ANY, const wxPoint& APos = wxDefaultPosition,
                            const wxSize& ASize = wxDefaultSize);
  // Captions, texts, status texts and file-type names from the loaded
  // catalogue; the columns are re-captioned once at the end.
  void SetLanguage();

  // ---- Driven by the settings object it is registered with ----
  void SettingsObjSave(TConfigSaver& ASettings, const std::string& ASection, bool ASaveWindowSize,
                       bool ASaveNoDefaultValues) override;
  void SettingsObjLoad(const TConfigSaver& ASettings, const std::string& ASection, bool ALoadDefaultValueIfNoKey,
                       bool AStartUp) override;
  void SettingsObjReset() override { ResetSettings(); }
  void SettingsObjLanguage() override;
};
