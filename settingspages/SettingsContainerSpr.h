// The language layer of the settings page: the class a program declares and
// registers with the settings object. It captions everything from SprTexts
// by the catalogue IDs of the declarations.
#pragma once
#include "settingspages/SettingsContainer.h"

// Use: create it hidden, with a window of the program that outlives it as
// AParent (the main window's panel: a frame without a sizer fills itself
// with its only child, and a page beside that child ends it, leaving the
// main window empty); declare tabs and controls (AddTab, AddControl, ...);
// register it with the settings object before InitProgram; unregister it
// before it goes. The settings window moves it onto a page of its own while
// open and back to AParent when it closes.
class TSettingsContainerSpr : public TSettingsContainer {
 public:
  explicit TSettingsContainerSpr(wxWindow* AParent, wxWindowID AId = wxID_ANY);
  ~TSettingsContainerSpr() override;

  void BuildControls() override;
  void SetLanguage(int32_t ALanguage) override;
  void ResetToDefaults() override;
  int32_t Language() const { return FLanguage; }
  // The page's caption in the settings window follows the catalogue when set.
  int32_t CaptionTextID = -1;
  std::string PageCaption() const override;

 private:
  void TranslateComboItems(int32_t AIndex);
  void ChooseFolder(int32_t AIndex);
};
