// The panel that asks where and how a program writes its output files:
// overwrite the original or save a new file (folder, name and format, each
// from suggestions or typed), plus four options. The values and their keys
// live in TSaveSettingsValues; this class keeps the windows in step with
// them: every box always shows its value.
#pragma once
#include <wx/panel.h>

#include <memory>
#include <string>

#include "controls/ControlTypes.h"
#include "framework/CommandLine.h"
#include "controls/CaptionBar.h"
#include "settingspages/QelFileNameCreator.h"
#include "settingspages/SaveSettingsContainerModel.h"

class wxButton;
class wxComboBox;
class wxStaticText;
class TCheckBoxML;
class TRadioButtonML;
class TRawPanel;

class TSaveSettingsContainer : public wxPanel, public TBatchSaveTarget {
 public:
  explicit TSaveSettingsContainer(wxWindow* AParent, wxWindowID AId = wxID_ANY);
  ~TSaveSettingsContainer() override;

  bool AcceptsFocus() const override { return false; }
  bool Layout() override;

  // ---- Values ----
  const std::string& ValFolder() const { return FValues.ValFolder; }
  void SetValFolder(const std::string& AValue) override;
  const std::string& ValName() const { return FValues.ValName; }
  void SetValName(const std::string& AValue) override;
  const std::string& ValFormat() const { return FValues.ValFormat; }
  void SetValFormat(const std::string& AValue) override;

  bool OptOverwriteFile() const { return FValues.Opt[soOverwriteFile]; }
  void SetOptOverwriteFile(bool AValue) { SetOpt(soOverwriteFile, AValue); }
  bool OptDeleteOriginalFile() const { return FValues.Opt[soDeleteOriginalFile]; }
  void SetOptDeleteOriginalFile(bool AValue) override { SetOpt(soDeleteOriginalFile, AValue); }
  bool OptOpenFileAfterCreating() const { return FValues.Opt[soOpenFileAfterCreating]; }
  void SetOptOpenFileAfterCreating(bool AValue) override { SetOpt(soOpenFileAfterCreating, AValue); }
  bool OptSaveOnlyInCaseOfChange() const { return FValues.Opt[soSaveOnlyInCaseOfChange]; }
  void SetOptSaveOnlyInCaseOfChange(bool AValue) { SetOpt(soSaveOnlyInCaseOfChange, AValue); }
  bool OptKeepDateOfOriginalFile() const { return FValues.Opt[soKeepDateOfOriginalFile]; }
  void SetOptKeepDateOfOriginalFile(bool AValue) override { SetOpt(soKeepDateOfOriginalFile, AValue); }
  bool Opt(TSaveSettingsOption AOption) const { return FValues.Opt[AOption]; }
  void SetOpt(TSaveSettingsOption AOption, bool AValue);

  // The values loading (when resetting) and resetting fall back to.
  bool DefaultOpt(TSaveSettingsOption AOption) const { return FValues.DefaultOpt[AOption]; }
  void SetDefaultOpt(TSaveSettingsOption AOption, bool AValue) { FValues.DefaultOpt[AOption] = AValue; }
  // Shows or hides an option's control(s); the overwrite option covers both
  // choices. Hidden options are neither loaded, saved nor reset.
  bool ShowOpt(TSaveSettingsOption AOption) const { return FValues.Show[AOption]; }
  void SetShowOpt(TSaveSettingsOption AOption, bool AValue);

  bool AllowCustomFormat() const { return FAllowCustomFormat; }
  void SetAllowCustomFormat(bool AValue);
  TSaveSettingsContainerStorageProfile StorageProfile() const { return FStorageProfile; }
  void SetStorageProfile(TSaveSettingsContainerStorageProfile AValue);

  const std::string& CaptionFolder() const { return FCaptionFolder; }
  void SetCaptionFolder(const std::string& AValue);
  const std::string& CaptionName() const { return FCaptionName; }
  void SetCaptionName(const std::string& AValue);
  const std::string& CaptionFormat() const { return FCaptionFormat; }
  void SetCaptionFormat(const std::string& AValue);

  int32_t VerticalControlDistanceLarge() const { return FDistanceLarge; }
  void SetVerticalControlDistanceLarge(int32_t AValue);
  int32_t VerticalControlDistanceSmall() const { return FDistanceSmall; }
  void SetVerticalControlDistanceSmall(int32_t AValue);

  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode AValue);

  // After every change the user makes.
  TNotifyEvent OnChange;

  // Carried for the caller that creates the files; the panel does not use them.
  bool OptKeepSubDirs = false;
  std::string FileInfoBaseDir;
  int32_t FileInfoFileNumber = 1;
  int32_t FileInfoFileCount = 1;
  bool ShowOldFileNamePlaceholders = true;
  bool CreateFolderIfNotExists = true;
  bool RemoveDisallowedChars = true;
  std::string RemovedDisallowedCharReplacement = "_";
  void SetOptKeepSubDirs(bool AValue) override { OptKeepSubDirs = AValue; }

  TFileNameCreatorObj& FileNameCreator() { return *FFileNameCreator; }
  const TSaveSettingsValues& Values() const { return FValues; }

  // ---- Operations ----
  bool SetValuesFromPath(const std::string& APath) override;
  void ResetOptions();
  void LoadSettings(const TDocINI& ASettings, const std::string& ASection, bool AResetMissing);
  void SaveSettings(TDocINI& ASettings, const std::string& ASection, bool AOmitDefaults) const;

  // ---- Windows (for the language layer and for callers that drive them) ----
  TRadioButtonML* OverwriteChoice() const { return FOverwrite; }
  TRadioButtonML* NewFileChoice() const { return FNewFile; }
  wxComboBox* FolderBox() const { return FFolderBox; }
  wxComboBox* NameBox() const { return FNameBox; }
  wxComboBox* FormatBox() const { return FFormatBox; }
  wxButton* FolderButton() const { return FFolderButton; }
  wxStaticText* FolderLabel() const { return FFolderLabel; }
  wxStaticText* NameLabel() const { return FNameLabel; }
  wxStaticText* FormatLabel() const { return FFormatLabel; }
  TCheckBoxML* OptionBox(TSaveSettingsOption AOption) const;

  // Indentation, label widths and vertical spacing applied again.
  void ArrangeControls();

 protected:
  // Puts every line and the text of the three boxes into ALanguage's form;
  // the values follow the texts.
  void TranslateBoxes(int32_t ALanguage);

 private:
  wxComboBox* CreateFormatBox(bool AEditable);
  void FillBox(wxComboBox* ABox, const TStrArray& ALines, int32_t AIndex);
  void ShowValue(wxComboBox* ABox, const std::string& AValue);
  void ShowValues();
  void BoxChanged(wxComboBox* ABox);
  void ChoiceClicked();
  void OptionClicked(TSaveSettingsOption AOption);
  void Changed();

  TSaveSettingsValues FValues;
  std::unique_ptr<TFileNameCreatorObj> FFileNameCreator;
  bool FAllowCustomFormat = true;
  TSaveSettingsContainerStorageProfile FStorageProfile = spCustom;
  std::string FCaptionFolder = "Folder:";
  std::string FCaptionName = "Name:";
  std::string FCaptionFormat = "Format:";
  int32_t FDistanceLarge = 8;
  int32_t FDistanceSmall = 3;
  TBiDiMode FBiDiMode = bdLeftToRight;
  bool FUpdating = false;  // boxes changed by code: no user change

  TRadioButtonML* FOverwrite = nullptr;
  TRadioButtonML* FNewFile = nullptr;
  TRawPanel* FFolderRow = nullptr;
  TRawPanel* FNameRow = nullptr;
  TRawPanel* FFormatRow = nullptr;
  wxStaticText* FFolderLabel = nullptr;
  wxStaticText* FNameLabel = nullptr;
  wxStaticText* FFormatLabel = nullptr;
  wxComboBox* FFolderBox = nullptr;
  wxComboBox* FNameBox = nullptr;
  wxComboBox* FFormatBox = nullptr;
  wxButton* FFolderButton = nullptr;
  TCheckBoxML* FOptions[SaveSettingsOptionCount] = {};
};
