// The font list behind the font chooser: records of installed fonts with
// their classification, a name filter and class, weight, width and file-type
// switches. No drawing: the installed names and the classifier are handed in.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/QelBasic.h"

struct TFontClassification {
    bool FixedWidth = false;
    int32_t FontClass = 1;  // 0 serif, 1 sans-serif, 2 other
    int32_t FontWidth = 1;  // stroke weight: 0 thin, 1 average, 2 thick
};

// Bold and italic of a font; the list always hands out the empty set.
struct TFontStyles {
    bool Bold = false;
    bool Italic = false;
    bool operator==(const TFontStyles&) const = default;
};

struct TFMFontRec {
    std::string Name;
    std::string FileName;
    bool Visible = true;
    bool Matches = true;
    std::string NameUpper;
    std::string FileType;
    int32_t Source = 0;  // 0 installed font; 1 or 2 font file
    TFontStyles Styles;
    bool FixedWidth = false;
    int32_t FontClass = 0;
    int32_t FontWidth = 0;
    bool Classified = false;  // the three fields above are filled
};

struct TFMStyle {
    bool Bold = false;
    bool Italic = false;
    int32_t Style = 0;  // 0 regular, 1 bold, 2 italic, 3 bold-italic
};

using TFontClassifier = std::function<TFontClassification(const std::string& AFontName)>;

class TFontManager {
public:
    explicit TFontManager(TFontClassifier AClassifier);
    ~TFontManager();
    TFontManager(const TFontManager&) = delete;
    TFontManager& operator=(const TFontManager&) = delete;

    int32_t FontCountAll() const { return static_cast<int32_t>(FFonts.size()); }
    int32_t FontCountVisible() const { return static_cast<int32_t>(FVisible.size()); }
    int32_t StyleFontCountAll() const { return FontCountAll() * StyleCount(); }
    int32_t StyleFontCountVisible() const { return FontCountVisible() * StyleCount(); }
    int32_t StyleCount() const { return static_cast<int32_t>(FStyles.size()); }
    const std::vector<TFMStyle>& Styles() const { return FStyles; }

    bool VisibleSystemFonts() const { return FVisibleSystemFonts; }
    void SetVisibleSystemFonts(bool AValue);
    bool VisibleFileFonts() const { return FVisibleFileFonts; }
    void SetVisibleFileFonts(bool AValue);
    bool ShowWidthFixedFonts() const { return FSwitches[6]; }
    void SetShowWidthFixedFonts(bool AValue) { SetSwitch(6, AValue); }
    bool ShowWidthVariableFonts() const { return FSwitches[7]; }
    void SetShowWidthVariableFonts(bool AValue) { SetSwitch(7, AValue); }
    bool ShowFontClassSerifFonts() const { return FSwitches[0]; }
    void SetShowFontClassSerifFonts(bool AValue) { SetSwitch(0, AValue); }
    bool ShowFontClassSansSerifFonts() const { return FSwitches[1]; }
    void SetShowFontClassSansSerifFonts(bool AValue) { SetSwitch(1, AValue); }
    bool ShowFontClassOtherFonts() const { return FSwitches[2]; }
    void SetShowFontClassOtherFonts(bool AValue) { SetSwitch(2, AValue); }
    bool ShowFontWidthThinFonts() const { return FSwitches[3]; }
    void SetShowFontWidthThinFonts(bool AValue) { SetSwitch(3, AValue); }
    bool ShowFontWidthAverageFonts() const { return FSwitches[4]; }
    void SetShowFontWidthAverageFonts(bool AValue) { SetSwitch(4, AValue); }
    bool ShowFontWidthThickFonts() const { return FSwitches[5]; }
    void SetShowFontWidthThickFonts(bool AValue) { SetSwitch(5, AValue); }
    const std::string& Filter() const { return FFilter; }
    void SetFilter(const std::string& AValue);
    bool SystemWideRegistration() const { return FSystemWideRegistration; }
    void SetSystemWideRegistration(bool AValue) { FSystemWideRegistration = AValue; }
    const std::string& FileTypeFilter() const { return FTypeFilter; }

    // Adds the installed families in the toolkit's order, then sorts.
    void AddSystemFontsFrom(const TStrArray& AInstalled);
    int32_t AddFont(const std::string& AName, int32_t ASource, const std::string& AFileName);
    void SetClassAndWidthFilter(bool ASerif, bool ASansSerif, bool AOther, bool AThin, bool AAverage, bool AThick,
                                bool AFixed, bool AVariable);
    void SetFileTypeFilter(bool AOTF, bool ATTF, bool ATTC, bool AFON, bool APFM, bool ASystem);
    void SetStyles(bool ARegular, bool ABold, bool AItalic, bool ABoldItalic);
    void BeginUpdate() { FUpdating = true; }
    void EndUpdate();
    // A copy of the record at visible position AIndex, classified; an empty
    // record outside the visible list.
    TFMFontRec GetVisibleFont(int32_t AIndex);
    // The font-list position of visible position AIndex, or -1.
    int32_t VisibleFontIndex(int32_t AIndex) const {
        return AIndex >= 0 && AIndex < FontCountVisible() ? FVisible[static_cast<size_t>(AIndex)] : -1;
    }
    // The record as stored; it may not be classified yet.
    const TFMFontRec& Font(int32_t AIndex) const { return FFonts.at(static_cast<size_t>(AIndex)); }
    int32_t IndexOfFileFont(const std::string& AFileName) const;
    void RemoveFont(int32_t AIndex, bool AByFileName);
    void RemoveFontFile(const std::string& AFileName);
    void RemoveFontFiles(const TStrArray& AFileNames);
    void ClearFonts();
    void SortFonts();
    void ApplySourceVisibility();
    void ApplyFilters();

private:
    void SetSwitch(int AIndex, bool AValue);
    void RebuildVisibleList();
    // Drawing every installed font takes seconds, so a record is classified
    // only when a switch or a caller first needs its class.
    void Classify(TFMFontRec& ARec);

    TFontClassifier FClassifier;
    std::vector<TFMFontRec> FFonts;
    std::vector<int32_t> FVisible;
    bool FUpdating = false;
    // serif, sans-serif, other, thin, average, thick, fixed, variable
    bool FSwitches[8] = {true, true, true, true, true, true, true, true};
    bool FTypeSwitches[6] = {true, true, true, true, true, true};
    std::string FTypeFilter;
    bool FSystemWideRegistration = false;
    bool FVisibleSystemFonts = true;
    bool FVisibleFileFonts = true;
    std::string FFilter;
    std::vector<TFMStyle> FStyles;
};
