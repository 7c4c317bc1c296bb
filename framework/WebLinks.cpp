#include "framework/WebLinks.h"

#include "core/QelBasic.h"
#include "lang/SprConsts.h"

namespace {

enum TLinkGroup { lgEN, lgDE, lgES, lgFR };

TLinkGroup GroupOf(int32_t ALanguage) {
  switch (ALanguage) {
    case LANG_DE: return lgDE;
    case LANG_ES: return lgES;
    case LANG_FR: return lgFR;
    default: return lgEN;
  }
}

bool StartsWith(const std::string& AText, const char* APrefix) { return AText.rfind(APrefix, 0) == 0; }

}  // namespace

std::string WebLinkAddress(int32_t AId, int32_t ALanguage, const TProgWebsites& APages, const TWebLinkSites& ASites) {
  const TLinkGroup g = GroupOf(ALanguage);
  const std::string& base = g == lgDE ? ASites.MakerDE : g == lgES ? ASites.MakerES : g == lgFR ? ASites.MakerFR
                                                                                               : ASites.MakerEN;
  const std::string& page = g == lgDE ? APages.DE : g == lgES ? APages.ES : g == lgFR ? APages.FR : APages.EN;
  const std::string& author = g == lgDE ? ASites.AuthorDE : ASites.AuthorEN;
  const std::string& portal = g == lgDE ? ASites.PortalDE : ASites.PortalEN;
  // Per link: EN, DE, ES, FR.
  static const char* const kDonate[] = {"/donate", "/spenden", "/donar", "/donner"};
  static const char* const kDownload[] = {"-download", "-download", "-descarga", "-telechargement"};
  static const char* const kHelp[] = {"-help", "-hilfe", "-ayuda", "-aide"};
  static const char* const kFunctions[] = {"-functions", "-funktionen", "-funciones", "-fonctions"};
  static const char* const kChangelog[] = {"-changelog", "-changelog", "-modificaciones", "-modifications"};
  static const char* const kSupport[] = {"-support", "-support", "-soporte", "-support"};
  static const char* const kIndividual[] = {"/individual", "/individuell", "/individual", "/individuel"};
  static const char* const kFit[] = {"/individual-fit", "/individuelle-anpassung", "/individual-adaptacion",
                                     "/individuel-adaptation"};
  switch (AId) {
    case 0: return base + kDonate[g];
    case 1: return page;
    case 2: return page + kDownload[g];
    case 3: return page + kHelp[g];
    case 4: return page + kFunctions[g];
    case 5: return page + "-faq";
    case 6: return page + kChangelog[g];
    case 7: return page + kSupport[g];
    case 8: return base + kIndividual[g];
    case 9: return base + kFit[g];
    case 10: return base;
    case 11: return author;
    case 12: return portal;
    case 13: return portal + "/portal/quorlen-software";
    default: return {};
  }
}

std::string ReferralTag(const std::string& AProgID, const std::string& ASource, int32_t ALanguage,
                        const std::string& AVersionYYMMDD) {
  return "&rf=" + UTF8LowerCase(AProgID) + ASource + "l" + LanguageISOCode(ALanguage) + AVersionYYMMDD;
}

std::string RewriteWebLink(const std::string& AAddress, const std::string& AReferral, const std::string& ASiteWord) {
  std::string a = ReplaceAll(AAddress, "&", "");
  if (StartsWith(a, "www.") || StartsWith(a, "de.") || StartsWith(a, "en.") || StartsWith(a, "es.") ||
      StartsWith(a, "fr."))
    a = "http://" + a;
  else if (!StartsWith(a, "http://") && !StartsWith(a, "https://"))
    a = "http://www." + a;
  const size_t cut = a.find(" - ");
  if (cut != std::string::npos) a.erase(cut);
  if (!ASiteWord.empty() && UTF8LowerCase(a).find(UTF8LowerCase(ASiteWord)) != std::string::npos &&
      a.find('#') == std::string::npos)
    a += AReferral;
  a = ReplaceAll(a, ".de&", ".de/&");
  a = ReplaceAll(a, ".com&", ".com/&");
  return SlashBeforeQueryOnBareHost(std::move(a));
}

std::string SlashBeforeQueryOnBareHost(std::string AAddress) {
  // The query must not become part of the host name.
  const size_t hostStart = AAddress.find("://");
  if (hostStart != std::string::npos) {
    const size_t from = hostStart + 3;
    const size_t hostEnd = AAddress.find_first_of("/?#", from);
    const size_t amp = AAddress.find('&', from);
    if (amp != std::string::npos && (hostEnd == std::string::npos || amp < hostEnd)) AAddress.insert(amp, "/");
  }
  return AAddress;
}
