// The framework's knowledge of installed fonts: a monospace font for text
// views, the font size that reaches a text height, and a rough classification
// of a font drawn at a large size.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "controls/FontManagerModel.h"
#include "core/QelBasic.h"

class wxWindow;

// The preferred monospace families, in the order they are tried.
extern const char* const kMonospaceFontCandidates[11];

// The first candidate that AInstalled holds (exact, case-sensitive), else ADefault.
std::string GetMonospaceFontNameFrom(const TStrArray& AInstalled, const std::string& ADefault);
// The same over the toolkit's installed fonts.
std::string GetMonospaceFontName(const std::string& ADefault);

// Sizes are tried up to this one; a font that never reaches the height (no
// font back end, an absurd height) stops here instead of looping forever.
constexpr int32_t kMaxFontSizeForHeight = 500;
// The smallest size from 1 at which AMeasure(size) (the height of "Wg") is at
// least AHeight; kMaxFontSizeForHeight when none is. 1 for AHeight <= 0.
int32_t FontSizeForHeightBy(int32_t AHeight, const std::function<int32_t(int32_t ASize)>& AMeasure);
int32_t FontSizeForHeight(const std::string& AFontName, int32_t AHeight);


// The pixel scan behind ClassifyFont, on a picture of "D": AIsWhite(x, y)
// for the bitmap of (AW + 10) x (AH + 10) pixels; positions outside it are
// dark. AFixedWidth: the widths of "i", "W" and "g" are equal.
TFontClassification ClassifyGlyphScan(int32_t AW, int32_t AH, bool AFixedWidth,
                                      const std::function<bool(int32_t AX, int32_t AY)>& AIsWhite);
// Draws "D" at size 50 and scans it.
TFontClassification ClassifyFont(const std::string& AFontName);
// ClassifyFont remembered by name for the life of the process: every font
// chooser opened classifies the whole installed set, and drawing is the cost.
TFontClassification ClassifyFontCached(const std::string& AFontName);
// The toolkit's installed font families, in its order.
TStrArray InstalledFontNames();
// A font manager filled from the installed fonts.
void AddSystemFonts(TFontManager& AManager);

// Gives every target the first installed monospace font, sized so that "Wg"
// is as tall as in AReference's font. Null targets are skipped; nothing
// changes when no monospace font is installed.
void ApplyMonospaceFont(wxWindow* AReference, std::initializer_list<wxWindow*> ATargets);
