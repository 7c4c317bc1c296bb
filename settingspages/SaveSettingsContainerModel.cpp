#include "settingspages/SaveSettingsContainerModel.h"

std::string NormalizeKeepToken(const std::string& Text, int32_t Language) {
  if (Text.find('<') == std::string::npos) return Text;
  std::string r = Text;
  for (const char* t : {"<beibehalten>", "<preservar>", "<conserver>"}) r = ReplaceAll(r, t, KeepToken);
  switch (Language) {
    case SaveSettingsLangDE: return ReplaceAll(r, KeepToken, "<beibehalten>");
    case SaveSettingsLangES: return ReplaceAll(r, KeepToken, "<preservar>");
    case SaveSettingsLangFR: return ReplaceAll(r, KeepToken, "<conserver>");
    default: return r;
  }
}

std::string TranslatePlaceholders(const std::string& Text, int32_t Language) {
  std::string r = NormalizeKeepToken(Text, Language);
  if (r.empty() || r.find('%') == std::string::npos) return r;
  for (const char* t : {"%ordner%/neu", "%carpeta%/nuevo", "%dossier%/nouveau"}) r = ReplaceAll(r, t, "%folder%/new");
  for (const char* t : {"%ordner", "%dossier", "%carpeta"}) r = ReplaceAll(r, t, "%folder");
  static const char* const neutral[][2] = {{"%jjjj%", "%yyyy%"}, {"%jj%", "%yy%"}, {"%tt%", "%dd%"}, {"%t%", "%d%"}};
  for (const auto& p : neutral) r = ReplaceAll(r, p[0], p[1]);
  if (Language == SaveSettingsLangDE)
    for (const auto& p : neutral) r = ReplaceAll(r, p[1], p[0]);
  return r;
}
