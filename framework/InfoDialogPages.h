#pragma once
// The markup texts of the info window's pages and its size rules, without
// a window: the info dialog object fills these from its properties.
#include <cstdint>
#include <string>

#include "core/QelBasic.h"
#include "framework/WebLinks.h"

// Page ids of the info window, in tab order.
constexpr int32_t InfoPageFirst = 5000;
constexpr int32_t InfoPageLast = 5005;

struct TInfoPagesData {
  int32_t Language = 0;
  std::string ProgID;
  std::string ProgYear;
  std::string ProgCompilationYear;
  std::string ProgVersion;
  std::string ProgWebsite;  // the program's page, without scheme
  TIntArray HelpTexts;      // catalogue ids of the introduction paragraphs
  TStrArray InfoThanks;
  bool HasBatchVersion = false;
  TWebLinkSites Sites;      // the maker's addresses
};

// The markup of one page (5000..5005) from the data and the loaded
// catalogue; empty for any other id.
std::string InfoPageHTML(const TInfoPagesData& AData, int32_t APage);

// Catalogue id of a page's tab caption, 0 for an id that is no page.
int32_t InfoPageCaptionID(int32_t APage);

// Catalogue id of the window caption.
constexpr int32_t InfoWindowCaptionID = 811;

// One of the maker's products, as page 5002 lists it.
struct TInfoProduct {
  const char* ID;    // two letters, upper case
  const char* Name;
  const char* Slug;  // path of its page on the maker's website
  const char* Icon;  // image resource name
  const char* Text[4];  // English, German, Spanish, French
};
const TInfoProduct* InfoProducts(int32_t& ACount);

// Client size of a new info window for the number of help texts, the
// screen's pixels per inch and the whole screen's size: 730 x 600 (650 with
// more than five help texts) scaled from 96 PPI, then kept the screen margin
// (FitToScreenAt) smaller than the screen.
struct TInfoWindowSize {
  int32_t Width = 0;
  int32_t Height = 0;
};
TInfoWindowSize InfoWindowClientSize(int32_t AHelpTextCount, double APPI, int32_t AScreenWidth,
                                     int32_t AScreenHeight);
