// The settings window's decisions that need no window: how a control's
// change reaches its option, the defaults buttons, the texts and addresses of
// the help links, and the numbers of the layout.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/QelArrayObjects.h"
#include "framework/QelSettingsObject.h"
#include "MakerSites.h"

// The class of the control that reported a change.
enum class TSOSenderClass { CheckBox, RadioButton, Edit, ComboBox, Other };

// A registered option's control changed: stores the new value in the slot
// named by ATag (and in its radio group) and raises OnCustomControlChange.
// AChecked is the state of a check box or radio button, AText the text of an
// edit or combo box. False when nothing was stored.
bool SOCustomControlChange(TSettingsObj& ASettings, int32_t ATag, TSOSenderClass ASender, bool AChecked,
                           const std::string& AText);

// A defaults button: resets every option its slot lists, in order.
void SODefaultsButtonClick(TSettingsObj& ASettings, int32_t ATag);

// Base addresses (without scheme) of the maker's language sites, and the
// word that marks the maker's site in a link address.
struct TSOMakerSites {
  std::string EN = kMakerHostEN;
  std::string DE = kMakerHostDE;
  std::string ES = kMakerHostES;
  std::string FR = kMakerHostFR;
  std::string SiteWord = kMakerSiteWord;
};
TSOMakerSites& SOMakerSites();

// Address (without scheme) of a help page of the window for a language, by
// the name of its markup panel ("hp_codepage", "hp_systemintegration",
// "hp_languagemissing", "hp_save"); empty for another name.
std::string SOHelpPageAddress(const std::string& APanelName, int32_t ALanguage);
// The markup of that panel in the current catalogue language.
std::string SOHelpMarkup(const std::string& APanelName, int32_t ALanguage);

// Left of the second column of language buttons: 200 times the screen's
// pixels per inch / 96, rounded half to even.
int32_t SOLanguageColumnLeft(double APixelsPerInch);
// How many language buttons stand in the first column (all below five).
int32_t SOLanguageFirstColumnCount(int32_t ACount);
// The window's height after laying out a page: it grows to fit the page
// and never shrinks. ABottom is the room kept below the page (45 at 96 dpi).
int32_t SOGrownHeight(int32_t ANextTop, int32_t ASpaceVertical, int32_t AHeight, int32_t ABottom = 45);

// One control of a row of a custom page, left to right: its left and width,
// and the declared left offset of its column (0: no column, it keeps its
// distance to the control before it).
struct TSOCell {
  int32_t X = 0;
  int32_t Width = 0;
  int32_t Column = 0;
};
// Lines up the columns of a page: controls declared at the same left offset
// share one left, the largest any row needs so that no control covers the
// one before it (AGap pixels apart). Only moves controls to the right.
void SOAlignColumns(std::vector<std::vector<TSOCell>>& ARows, int32_t AGap);

// The extensions the file-association dialog offers: the settings extension
// first (when enabled), then each "ext|description" line of FileExtensions.
void SOFileAssociationList(const TSettingsObj& ASettings, TKeyValueArrayObj& AList);
// Option mask and link switch of the autostart dialog.
int32_t SOAutostartOptions(const TSettingsObj& ASettings);
int32_t SOAutostartUseLinks(const TSettingsObj& ASettings);
