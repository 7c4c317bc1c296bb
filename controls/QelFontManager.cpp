/*
 * Picks an installed monospace family, finds the font size that reaches a wanted text height, and
 * sorts fonts into rough classes by drawing one letter and counting its dark runs. The monospace
 * path goes from the installed names through the candidate list to a measured size, which
 * ApplyMonospaceFont sets on its targets. The classifying path measures and draws in ClassifyFont,
 * hands the pixels to ClassifyGlyphScan through a callback, and ClassifyFontCached keeps the
 * result by name.
 */
#include "controls/QelFontManager.h"

#include <wx/dcmemory.h>
#include <wx/fontenum.h>
#include <wx/image.h>
#include <wx/window.h>

#include <algorithm>
#include <map>

const char* const kMonospaceFontCandidates[11] = {
    "Consolas",         "Lucida Console",      "Courier New",     "Menlo",    "Andale Mono", "Courier 10 Pitch",
    "Courier 10 Pitch BT", "Courier 10 Pitch BT Roman", "Liberation Mono", "FreeMono", "Courier"};

std::string GetMonospaceFontNameFrom(const TStrArray& AInstalled, const std::string& ADefault) {
    // The candidates form the outer loop, so their order decides and the order of AInstalled does
    // not matter.
    for (const char* candidate : kMonospaceFontCandidates)
        if (std::find(AInstalled.begin(), AInstalled.end(), candidate) != AInstalled.end()) return candidate;
    return ADefault;
}

TStrArray InstalledFontNames() {
    TStrArray installed;
    for (const wxString& name : wxFontEnumerator::GetFacenames()) installed.push_back(name.utf8_string());
    return installed;
}

std::string GetMonospaceFontName(const std::string& ADefault) {
    return GetMonospaceFontNameFrom(InstalledFontNames(), ADefault);
}

int32_t FontSizeForHeightBy(int32_t AHeight, const std::function<int32_t(int32_t ASize)>& AMeasure) {
    if (AHeight <= 0) return 1;
    // The loop ends before the largest size, which is returned unmeasured; AMeasure runs at most
    // 499 times.
    for (int32_t size = 1; size < kMaxFontSizeForHeight; ++size)
        if (AMeasure(size) >= AHeight) return size;
    return kMaxFontSizeForHeight;
}

namespace {
wxFont FontOf(const std::string& AName, int32_t ASize) {
    return wxFont(wxFontInfo(ASize).FaceName(wxString::FromUTF8(AName)));
}
}  // namespace

int32_t FontSizeForHeight(const std::string& AFontName, int32_t AHeight) {
    // The bitmap only gives the DC something to measure on; nothing is drawn.
    wxBitmap bmp(1, 1);
    wxMemoryDC dc(bmp);
    return FontSizeForHeightBy(AHeight, [&](int32_t size) {
        dc.SetFont(FontOf(AFontName, size));
        return static_cast<int32_t>(dc.GetTextExtent("Wg").y);
    });
}

// Counts dark runs along the middle row, then down the column just left of the first dark pixel.
// Both loops go one step past the bitmap, where white() is false, so each line ends in a dark run.
TFontClassification ClassifyGlyphScan(int32_t AW, int32_t AH, bool AFixedWidth,
                                      const std::function<bool(int32_t, int32_t)>& AIsWhite) {
    const auto white = [&](int32_t x, int32_t y) {
        return x >= 0 && y >= 0 && x < AW + 10 && y < AH + 10 && AIsWhite(x, y);
    };
    TFontClassification r;
    r.FixedWidth = AFixedWidth;
    int32_t dark = 0, rowRuns = 0, probe = -1;
    bool prevWhite = true;
    const int32_t row = AH / 2;
    for (int32_t x = 0; x <= AW + 10; ++x) {
        if (white(x, row)) {
            prevWhite = true;
            continue;
        }
        ++dark;
        if (prevWhite) {
            // When the row is already dark at x = 0, probe is -1 and the whole column reads as one
            // dark run.
            if (rowRuns == 0) probe = x - 1;
            ++rowRuns;
        }
        prevWhite = false;
    }
    int32_t colRuns = 0;
    prevWhite = true;
    for (int32_t y = 0; y <= AH + 10; ++y) {
        if (white(probe, y)) {
            prevWhite = true;
            continue;
        }
        if (prevWhite) ++colRuns;
        prevWhite = false;
    }
    // On a D with serifs the column meets the top serif, the bottom serif and the dark margin: 3
    // runs, class 0. Without serifs it meets the margin alone: 1 run, class 1.
    r.FontClass = colRuns < 3 ? 1 : colRuns == 3 ? 0 : 2;
    if (rowRuns > 3) r.FontClass = 2;
    // The black margin adds 11 dark steps, x from AW to AW + 10. Strokes of 3 and 5 pixels give 8
    // + 11 = 19, so width 1.
    r.FontWidth = dark < 15 ? 0 : dark <= 26 ? 1 : 2;
    return r;
}

TFontClassification ClassifyFont(const std::string& AFontName) {
    const wxFont font = FontOf(AFontName, 50);
    wxBitmap probe(1, 1);
    wxMemoryDC measure(probe);
    measure.SetFont(font);
    const wxSize d = measure.GetTextExtent("D");
    const bool fixed = measure.GetTextExtent("i").x == measure.GetTextExtent("W").x &&
                       measure.GetTextExtent("W").x == measure.GetTextExtent("g").x;
    measure.SelectObject(wxNullBitmap);
    const int32_t w = std::max(1, d.x), h = std::max(1, d.y);
    wxBitmap bmp(w + 10, h + 10, 24);
    {
        // The block ends the DC, which releases the bitmap before it is converted.
        wxMemoryDC dc(bmp);
        dc.SetBackground(*wxBLACK_BRUSH);  // the margin stays not white
        dc.Clear();
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(0, 0, w, h);
        dc.SetFont(font);
        dc.SetTextForeground(*wxBLACK);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.DrawText("D", 5, 5);
    }
    // Pixels through an image: reading them one by one from a DC is slow on GTK 3.
    const wxImage img = bmp.ConvertToImage();
    // Only pure white counts as white, so grey edge pixels of smoothed text are dark.
    return ClassifyGlyphScan(w, h, fixed, [&](int32_t x, int32_t y) {
        return img.GetRed(x, y) == 255 && img.GetGreen(x, y) == 255 && img.GetBlue(x, y) == 255;
    });
}

void ApplyMonospaceFont(wxWindow* AReference, std::initializer_list<wxWindow*> ATargets) {
    if (!AReference) return;
    // The empty default stands for no candidate found.
    const std::string name = GetMonospaceFontName("");
    if (name.empty()) return;
    const int32_t height = AReference->GetTextExtent("Wg").y;
    const wxFont font = FontOf(name, FontSizeForHeight(name, height));
    for (wxWindow* target : ATargets)
        if (target) target->SetFont(font);
}

TFontClassification ClassifyFontCached(const std::string& AFontName) {
    // GUI thread only, like all drawing here.
    static std::map<std::string, TFontClassification> cache;
    const auto it = cache.find(AFontName);
    if (it != cache.end()) return it->second;
    return cache[AFontName] = ClassifyFont(AFontName);
}

void AddSystemFonts(TFontManager& AManager) { AManager.AddSystemFontsFrom(InstalledFontNames()); }
