// The language layer of the settings page: the class a program declares and
// registers with the settings object. It captions everything from SprTexts
// by the catalogue IDs of the declarations.
#pragma once
#include "settingspages/SettingsContainer.h"

// Use: create it hidden, as a child of a panel of the main window (not of
// the frame: a frame lays out its only child to fill it, and a second child
// ends that); declare tabs and controls (AddTab, AddControl, ...); register
// it with the settings object before InitProgram; unregister it before it
// goes. The settings window moves it onto a page of its own while open and
// back to AParent when it closes.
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
