#include "framework/SettingsWindowModel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"
#include "framework/ScreenScaleModel.h"

namespace {

const std::string kNoText(1, '\0');

enum : int32_t { txtSettings = 11, txtMoreInfoOn = 820, txtHelpAndMoreInfoOn = 821 };

}  // namespace

bool SOCustomControlChange(TSettingsObj& ASettings, int32_t ATag, TSOSenderClass ASender, bool AChecked,
                           const std::string& AText) {
  TSOCustomControl* slot = ASettings.CustomControl(ATag);
  if (!slot) return false;
  std::string text = kNoText;
  int32_t value = 0;
  switch (slot->Kind) {
    case ctCheckBox:
      if (ASender == TSOSenderClass::CheckBox) {
        value = AChecked ? 1 : 0;
        text = AChecked ? "1" : "0";
      }
      break;
    case ctRadioButton:
    case ctRadioGroupItem:
      if (ASender == TSOSenderClass::RadioButton) {
        if (!AChecked) return false;  // the button that lost its check reports nothing
        value = 1;
        text = "1";
      }
      break;
    case ctEdit:
    case ctComboBoxTextTop:
    case ctComboBoxTextRight:
      if ((slot->Kind == ctEdit && ASender == TSOSenderClass::Edit) ||
          (slot->Kind != ctEdit && ASender == TSOSenderClass::ComboBox)) {
        // The text is stored exactly (a single blank is a valid separator).
        text = AText;
        int32_t v = 0;
        const std::string t = TrimText(AText);
        value = (!t.empty() && TryStrToInt(t, v)) ? v : slot->DefaultInt;
      }
      break;
    default:
      break;
  }
  if (text == kNoText) return false;
  slot->Value = text;
  slot->ValueInt = value;
  int32_t reportedID = ATag;
  if (slot->Kind == ctRadioGroupItem) {
    value = slot->ID;
    text = slot->ValueKey;
    reportedID = slot->GroupIndex;
    if (TSOCustomControl* group = ASettings.CustomControl(slot->GroupIndex)) {
      group->Value = text;
      group->ValueInt = value;
    }
  }
  if (ASettings.OnCustomControlChange) ASettings.OnCustomControlChange(reportedID, text, value);
  return true;
}

void SODefaultsButtonClick(TSettingsObj& ASettings, int32_t ATag) {
  const TSOCustomControl* slot = ASettings.CustomControl(ATag);
  if (!slot) return;
  TIntArray ids;
  ExplodeToIntArray(ids, ",", slot->Value);
  for (int32_t id : ids) ASettings.ResetControlToDefault(id);
}

TSOMakerSites& SOMakerSites() {
  static TSOMakerSites sites;
  return sites;
}

std::string SOHelpPageAddress(const std::string& APanelName, int32_t ALanguage) {
  struct TPaths {
    const char* Panel;
    const char* EN;
    const char* DE;
    const char* ES;
    const char* FR;
  };
  static const TPaths paths[] = {
      {"hp_codepage", "unicode-fileformats", "unicode-dateiformate", "unicode-formatos-de-archivo",
       "unicode-formats-de-fichier"},
      {"hp_systemintegration", "systemintegration", "systemintegration", "integracion-del-sistema",
       "integration-systeme"},
      {"hp_languagemissing", "translation", "translation", "translation", "translation"},
      {"hp_save", "settings", "einstellungen", "configuraciones", "parametres"},
  };
  const TSOMakerSites& s = SOMakerSites();
  for (const TPaths& p : paths) {
    if (APanelName != p.Panel) continue;
    switch (ALanguage) {
      case 1: return s.DE + "/" + p.DE;
      case 4: return s.ES + "/" + p.ES;
      case 6: return s.FR + "/" + p.FR;
      default: return s.EN + "/" + p.EN;
    }
  }
  return {};
}

std::string SOHelpMarkup(const std::string& APanelName, int32_t ALanguage) {
  const std::string a = SOHelpPageAddress(APanelName, ALanguage);
  if (a.empty()) return {};
  const std::string link = "<a=" + a + ">" + a + "</a>";
  if (APanelName == "hp_languagemissing") return link;
  const std::string text = SprText(APanelName == "hp_codepage" ? txtMoreInfoOn : txtHelpAndMoreInfoOn);
  // The markup renderer lays a line out from the left: a right-to-left text
  // would stand after the link, its first word glued to it. The link gets a
  // line of its own below the text instead, as in the info dialog.
  if (IsRightToLeftLanguage(ALanguage)) return text + "<p2>" + link;
  return text + " " + link;
}

int32_t SOLanguageColumnLeft(double APixelsPerInch) { return 200 * WholeScaleOf(APixelsPerInch); }

int32_t SOLanguageFirstColumnCount(int32_t ACount) { return ACount < 5 ? ACount : (ACount + 1) / 2; }

int32_t SOGrownHeight(int32_t ANextTop, int32_t ASpaceVertical, int32_t AHeight, int32_t ABottom) {
  return ANextTop + ABottom > AHeight ? ANextTop + ASpaceVertical + ABottom : AHeight;
}

void SOFileAssociationList(const TSettingsObj& ASettings, TKeyValueArrayObj& AList) {
  if (ASettings.FileExtensionSettings()) AList.Add(ASettings.ProgFileExtSettings(), SprText(txtSettings));
  for (const std::string& line : ASettings.FileExtensions()) {
    const std::size_t bar = line.find('|');
    if (bar == std::string::npos) continue;
    AList.Add(TrimText(line.substr(0, bar)), TrimText(line.substr(bar + 1)));
  }
}

int32_t SOAutostartOptions(const TSettingsObj& ASettings) { return ASettings.EnableParameterTray() ? 7 : 3; }

int32_t SOAutostartUseLinks(const TSettingsObj& ASettings) { return ASettings.EnableBatchProcessor() ? 1 : 0; }

void SOAlignColumns(std::vector<std::vector<TSOCell>>& ARows, int32_t AGap) {
  // Column lefts only grow, so the passes end: each pass either moves a
  // column right or leaves everything as it is.
  std::map<int32_t, int32_t> left;
  for (const auto& row : ARows)
    for (const TSOCell& c : row)
      if (c.Column != 0) left[c.Column] = std::max(left[c.Column], c.X);
  auto place = [&](bool AApply) {
    bool changed = false;
    for (auto& row : ARows) {
      int32_t shift = 0;  // of the control before, for controls outside columns
      int32_t right = INT32_MIN;
      for (TSOCell& c : row) {
        int32_t x = c.X + shift;
        if (c.Column != 0) {
          int32_t& column = left[c.Column];
          if (right != INT32_MIN && right + AGap > column) {
            column = right + AGap;
            changed = true;
          }
          x = column;
        }
        shift = x - c.X;
        if (AApply) c.X = x;
        right = x + c.Width;
      }
    }
    return changed;
  };
  while (place(false)) {
  }
  place(true);
}
