// The language layer of the save-settings container: captions from the
// catalogue, placeholders and the "<keep>" token in the boxes put into the
// current language, and the folder row's button opening the folder chooser.
// The settings object drives it like a settings page.
#pragma once
#include "framework/QelSettingsObject.h"
#include "settingspages/SaveSettingsContainer.h"

enum TCaptionFormatSpr { capFormat, capFileExtension, capFormatAndFileExt };

// Registered like a declared page (TSettingsContainerSpr): created hidden
// with the main window's panel as AParent (not a frame that relies on its
// only child filling it), its SettingsSection chosen, registered with the
// settings object before InitProgram and unregistered before it goes.
class TSaveSettingsContainerSpr : public TSaveSettingsContainer, public TSettingsObjContainer {
 public:
  explicit TSaveSettingsContainerSpr(wxWindow* AParent, wxWindowID AId = wxID_ANY);

  // Applied at the next SetLanguage.
  TCaptionFormatSpr CaptionFormatSpr = capFormat;

  void SetLanguage(int32_t ALanguage) override;
  int32_t Language() const { return FLanguage; }
  // The options back to their defaults; the folder, name and format stay.
  void ResetSettings();
  // The folder button's action: the folder chooser, starting at ValFolder
  // when that is an existing folder.
  void ChooseFolder();

  // Where the settings object keeps the values, and the page's caption in
  // the settings window: the program's own Caption, else the catalogue's
  // text CaptionTextID ("Save as", which the standard "Save" tab is not).
  std::string SettingsSection = "save";
  std::string Caption;
  int32_t CaptionTextID = 204;

  // ---- TSettingsObjContainer ----
  std::string PageCaption() const override;
  bool WantsPageMargins() const override { return true; }
  void BuildControls() override {}
  void LoadFromSettings(TConfigSaver& ASettings, bool AResetMissing, bool AScale) override;
  void SaveToSettings(TConfigSaver& ASettings, bool AWriteAll) override;
  void ResetToDefaults() override { ResetSettings(); }

 private:
  int32_t FLanguage = 0;
};
