// Addresses of the maker's and the program's web pages, the referral query
// and the rewriting of an address before it is opened. Headless.
#pragma once
#include <cstdint>
#include <string>

#include "MakerSites.h"

// The program's own page on the maker's website, per language, as an
// address without scheme.
struct TProgWebsites {
  std::string EN = TINTLET_MAKER_HOST_EN "/software";
  std::string DE = TINTLET_MAKER_HOST_DE "/software";
  std::string ES = TINTLET_MAKER_HOST_ES "/software";
  std::string FR = TINTLET_MAKER_HOST_FR "/logiciel";
};

// Base addresses (without scheme) of the maker's web presence; the Maker*
// hosts are the language versions of its website (link id 10).
struct TWebLinkSites {
  std::string MakerEN = kMakerHostEN;
  std::string MakerDE = kMakerHostDE;
  std::string MakerES = kMakerHostES;
  std::string MakerFR = kMakerHostFR;
  std::string AuthorEN = "www.brannow-author.example";
  std::string AuthorDE = "de.brannow-author.example";
  std::string PortalEN = TINTLET_PORTAL_EN;
  std::string PortalDE = TINTLET_PORTAL_DE;
  // An address holding this word (any case) belongs to the maker's site.
  std::string SiteWord = kMakerSiteWord;
};

// Link Id 0..13 for a language number (1 German, 4 Spanish, 6 French, every
// other number English); empty for any other Id.
std::string WebLinkAddress(int32_t AId, int32_t ALanguage, const TProgWebsites& APages, const TWebLinkSites& ASites);

// "&rf=" + lower-case program ID + source + "l" + ISO language code + YYMMDD.
std::string ReferralTag(const std::string& AProgID, const std::string& ASource, int32_t ALanguage,
                        const std::string& AVersionYYMMDD);

// The address to open: accelerator "&"s removed, a scheme added, a caption's
// description cut off, the referral query added for the maker's site, and
// a "/" put between a bare host and the query.
std::string RewriteWebLink(const std::string& AAddress, const std::string& AReferral, const std::string& ASiteWord);
// "http://host&q" becomes "http://host/&q"; addresses with a path, or
// without a query after the host, stay as they are.
std::string SlashBeforeQueryOnBareHost(std::string AAddress);
