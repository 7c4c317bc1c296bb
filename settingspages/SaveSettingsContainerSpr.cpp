/*
 * Gives the save-settings controls their catalogue texts, opens a folder chooser and connects the
 * values with the settings object. SetLanguage remembers the language number, which ResetSettings
 * uses again to refresh the boxes, so a reset before the first SetLanguage runs with the initial
 * 0. Loading and saving are passed on to the inherited functions under SettingsSection.
 */
#include "settingspages/SaveSettingsContainerSpr.h"

#include <sys/stat.h>
#include <wx/button.h>
#include <wx/radiobut.h>

#include "controls/CheckBoxML.h"
#include "controls/RadioButtonML.h"
#include "files/QelDirSelectDialog.h"
#include "framework/QelConfig.h"
#include "lang/SprResGlobal.h"

namespace {
wxString WX(const std::string& s) { return wxString::FromUTF8(s); }

// Longer captions than this (in UTF-8 bytes) take the short extension word.
constexpr size_t MaxExtensionWordBytes = 17;

// stat follows symbolic links, so a link to a folder counts as one; an empty path or a failed stat
// gives false.
bool IsFolder(const std::string& APath) {
  struct stat st {};
  return !APath.empty() && stat(APath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

TSaveSettingsContainerSpr::TSaveSettingsContainerSpr(wxWindow* AParent, wxWindowID AId)
    : TSaveSettingsContainer(AParent, AId) {
  FolderButton()->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseFolder(); });
}

void TSaveSettingsContainerSpr::SetLanguage(int32_t ALanguage) {
  FLanguage = ALanguage;
  std::string extension = SprText(302);
  // The size counts bytes: a word of ten two-byte letters has 20 and already takes the short text
  // 303.
  if (extension.size() > MaxExtensionWordBytes) extension = SprText(303);
  OverwriteChoice()->SetLabel(WX(SprText(509)));
  NewFileChoice()->SetLabel(WX(SprText(507) + ":"));
  SetCaptionFolder(SprText(251) + ":");
  SetCaptionName(SprText(238) + ":");
  switch (CaptionFormatSpr) {
    case capFormat: SetCaptionFormat(SprText(299) + ":"); break;
    case capFileExtension: SetCaptionFormat(extension + ":"); break;
    case capFormatAndFileExt: SetCaptionFormat(SprText(299) + "/" + extension + ":"); break;
  }
  OptionBox(soOpenFileAfterCreating)->SetLabel(WX(SprText(187)));
  OptionBox(soDeleteOriginalFile)->SetLabel(WX(SprText(510)));
  OptionBox(soSaveOnlyInCaseOfChange)->SetLabel(WX(SprText(190)));
  OptionBox(soKeepDateOfOriginalFile)->SetLabel(WX(SprText(511)));
  TranslateBoxes(ALanguage);
  // The window follows the language's reading order.
  SetBiDiMode(IsRightToLeftLanguage(ALanguage) ? bdRightToLeft : bdLeftToRight);
  ArrangeControls();
}

void TSaveSettingsContainerSpr::ResetSettings() {
  ResetOptions();
  TranslateBoxes(FLanguage);
}

void TSaveSettingsContainerSpr::ChooseFolder() {
  TDirSelectDialogSpr dialog(false);
  dialog.BiDiMode = BiDiMode();
  if (IsFolder(ValFolder())) dialog.SetInitialDir(ValFolder());
  if (!dialog.Execute()) return;
  const std::string before = ValFolder();
  SetValFolder(dialog.SelectedDir());
  // The value is read back after setting it, so picking the same folder again reports no change.
  if (ValFolder() != before && OnChange) OnChange(this);
}

std::string TSaveSettingsContainerSpr::PageCaption() const {
  if (!Caption.empty()) return Caption;
  const std::string text = CaptionTextID >= 0 ? SprText(CaptionTextID) : std::string();
  return text.empty() ? "Save as" : text;
}

void TSaveSettingsContainerSpr::LoadFromSettings(TConfigSaver& ASettings, bool AResetMissing, bool) {
  LoadSettings(ASettings, SettingsSection, AResetMissing);
}

// The flag turns round on the way: AWriteAll true means OmitDefaults false.
void TSaveSettingsContainerSpr::SaveToSettings(TConfigSaver& ASettings, bool AWriteAll) {
  SaveSettings(ASettings, SettingsSection, !AWriteAll);
}
