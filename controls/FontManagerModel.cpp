/*
 * Keeps one record per font and derives from the records a list of positions to show. A record is
 * shown when two independent flags are set: Visible, which follows its source, and Matches, the
 * result of the name, class and file-type filters. FVisible holds positions in FFonts, so adding,
 * sorting or removing records makes it outdated until RebuildVisibleList runs. Filter setters lead
 * to ApplyFilters, which waits while an update is open. Classifying is slow, so it is put off
 * until needed and its result is kept in the record.
 */
#include "controls/FontManagerModel.h"

#include <algorithm>

TFontManager::TFontManager(TFontClassifier AClassifier) : FClassifier(std::move(AClassifier)) {
    // Without the open update, each of the two filter setters below would run the filters.
    BeginUpdate();
    SetStyles(true, false, false, false);
    SetClassAndWidthFilter(true, true, true, true, true, true, true, true);
    SetFileTypeFilter(true, true, true, true, true, true);
    EndUpdate();
}

TFontManager::~TFontManager() { ClearFonts(); }

void TFontManager::SetVisibleSystemFonts(bool AValue) {
    if (AValue == FVisibleSystemFonts) return;
    FVisibleSystemFonts = AValue;
    ApplySourceVisibility();
}

void TFontManager::SetVisibleFileFonts(bool AValue) {
    if (AValue == FVisibleFileFonts) return;
    FVisibleFileFonts = AValue;
    ApplySourceVisibility();
}

// AIndex must be 0 to 7, in the order of FSwitches; it is not checked here.
void TFontManager::SetSwitch(int AIndex, bool AValue) {
    if (FSwitches[AIndex] == AValue) return;
    FSwitches[AIndex] = AValue;
    ApplyFilters();
}

void TFontManager::SetFilter(const std::string& AValue) {
    // Names are compared in upper case too, so case does not matter, and changing "arial" to
    // "ARIAL" triggers no new filtering.
    std::string upper = UTF8UpperCase(AValue);
    if (upper == FFilter) return;
    FFilter = std::move(upper);
    ApplyFilters();
}

void TFontManager::AddSystemFontsFrom(const TStrArray& AInstalled) {
    for (const std::string& name : AInstalled) {
        // On Windows a leading @ marks the vertical-writing variant of a font. It is skipped only
        // if the plain name is installed as well; a lone "@Abc" is kept.
        if (!name.empty() && name[0] == '@' &&
            std::find(AInstalled.begin(), AInstalled.end(), name.substr(1)) != AInstalled.end())
            continue;
        AddFont(name, 0, "");
    }
    // Sort before the visible list is rebuilt, as that list stores positions.
    SortFonts();
    ApplySourceVisibility();
}

// Returns the new record's position, which holds only until a sort or removal. The visible list is
// not rebuilt here, so many fonts can be added at the cost of one rebuild afterwards.
int32_t TFontManager::AddFont(const std::string& AName, int32_t ASource, const std::string& AFileName) {
    TFMFontRec r;
    r.Name = AName;
    r.NameUpper = UTF8UpperCase(AName);
    r.Source = ASource;
    if (ASource != 0) {
        r.FileName = AFileName;
        r.Visible = FVisibleFileFonts;
        r.FileType = UTF8UpperCase(ExtractFileExtNoDot(AFileName));
    } else {
        r.FileName = "System";
        r.Visible = FVisibleSystemFonts;
        // Installed fonts have no file type; "?" is the mark that the system switch of
        // SetFileTypeFilter looks for.
        r.FileType = "?";
    }
    // A new record counts as matching until ApplyFilters next runs.
    r.Matches = true;
    FFonts.push_back(std::move(r));
    return static_cast<int32_t>(FFonts.size()) - 1;
}

void TFontManager::SetClassAndWidthFilter(bool ASerif, bool ASansSerif, bool AOther, bool AThin, bool AAverage,
                                          bool AThick, bool AFixed, bool AVariable) {
    // The order must be that of FSwitches, because ApplyFilters computes indexes into it: 0 to 2
    // class, 3 to 5 weight, 6 and 7 fixed or variable.
    const bool v[8] = {ASerif, ASansSerif, AOther, AThin, AAverage, AThick, AFixed, AVariable};
    std::copy(std::begin(v), std::end(v), FSwitches);
    ApplyFilters();
}

void TFontManager::SetFileTypeFilter(bool AOTF, bool ATTF, bool ATTC, bool AFON, bool APFM, bool ASystem) {
    const bool v[6] = {AOTF, ATTF, ATTC, AFON, APFM, ASystem};
    static const char* const kTypes[6] = {"OTF;", "TTF;", "TTC;", "FON;", "PFM/PFB;", "?;"};
    std::copy(std::begin(v), std::end(v), FTypeSwitches);
    FTypeFilter.clear();
    // With all six on, the string stays empty, which ApplyFilters takes as no type test. With only
    // the first two on it becomes "OTF;TTF;".
    if (!std::all_of(std::begin(v), std::end(v), [](bool b) { return b; }))
        for (int i = 0; i < 6; ++i)
            if (v[i]) FTypeFilter += kTypes[i];
    ApplyFilters();
}

// Leaves the font list alone but scales the style counts: regular and bold with 10 fonts give
// StyleFontCountAll 20.
void TFontManager::SetStyles(bool ARegular, bool ABold, bool AItalic, bool ABoldItalic) {
    FStyles.clear();
    if (ARegular) FStyles.push_back({false, false, 0});
    if (ABold) FStyles.push_back({true, false, 1});
    if (AItalic) FStyles.push_back({false, true, 2});
    if (ABoldItalic) FStyles.push_back({true, true, 3});
}

// The update state is a single flag, not a counter, so the first EndUpdate closes nested updates
// too.
void TFontManager::EndUpdate() {
    FUpdating = false;
    ApplyFilters();
}

TFMFontRec TFontManager::GetVisibleFont(int32_t AIndex) {
    if (AIndex < 0 || AIndex >= FontCountVisible()) return {};
    // A reference, so that the classification is kept in the stored record; the caller gets a
    // copy.
    TFMFontRec& r = FFonts[static_cast<size_t>(FVisible[static_cast<size_t>(AIndex)])];
    Classify(r);
    return r;
}

void TFontManager::Classify(TFMFontRec& ARec) {
    if (ARec.Classified) return;
    // Set before the classifier is called, so each record is tried once at most. Without a
    // classifier the record keeps its own defaults, class 0 and weight 0.
    ARec.Classified = true;
    if (!FClassifier) return;
    const TFontClassification c = FClassifier(ARec.Name);
    ARec.FixedWidth = c.FixedWidth;
    ARec.FontClass = c.FontClass;
    ARec.FontWidth = c.FontWidth;
}

int32_t TFontManager::IndexOfFileFont(const std::string& AFileName) const {
    std::string key = AFileName;
    if (HasFileExt(AFileName, "pfm")) {
        std::string noExt, ext;
        SplitFileExt(AFileName, noExt, ext);
        // A pfm font is stored under both of its files, so "a.pfm" is looked up as "a.pfm|a.pfb".
        key += "|" + noExt + ".pfb";
    }
    for (size_t i = 0; i < FFonts.size(); ++i)
        if (FFonts[i].Source != 0 && FFonts[i].FileName == key) return static_cast<int32_t>(i);
    return -1;
}

void TFontManager::RemoveFont(int32_t AIndex, bool AByFileName) {
    if (AIndex < 0 || AIndex >= FontCountAll()) return;
    if (AByFileName) {
        // The argument refers to the record's own string, so RemoveFontFile must not read it after
        // the erase. The lookup skips installed fonts, so this way removes only file fonts.
        RemoveFontFile(FFonts[static_cast<size_t>(AIndex)].FileName);
        return;
    }
    FFonts.erase(FFonts.begin() + AIndex);
    // Positions after the gap moved; a stale index list would point past the end.
    RebuildVisibleList();
}

void TFontManager::RemoveFontFile(const std::string& AFileName) {
    const int32_t i = IndexOfFileFont(AFileName);
    if (i >= 0) RemoveFont(i, false);
}

void TFontManager::RemoveFontFiles(const TStrArray& AFileNames) {
    for (const std::string& name : AFileNames) RemoveFontFile(name);
}

void TFontManager::ClearFonts() {
    // Names are copied first because each removal shifts the records being walked.
    TStrArray files;
    for (const TFMFontRec& r : FFonts)
        if (r.Source == 1 || r.Source == 2) files.push_back(r.FileName);
    if (!files.empty()) RemoveFontFiles(files);
    FFonts.clear();
    FVisible.clear();
}

// Ignores case through NameUpper. Fonts with equal names may end up in any order, and the caller
// must rebuild the visible list.
void TFontManager::SortFonts() {
    if (FFonts.size() <= 1) return;
    std::sort(FFonts.begin(), FFonts.end(),
              [](const TFMFontRec& a, const TFMFontRec& b) { return a.NameUpper < b.NameUpper; });
}

// Leaves Matches as the last filtering set it, and takes effect even during an open update.
void TFontManager::ApplySourceVisibility() {
    for (TFMFontRec& r : FFonts) r.Visible = r.Source != 0 ? FVisibleFileFonts : FVisibleSystemFonts;
    RebuildVisibleList();
}

// The name stage sets Matches afresh for every record; the switch and type stages can only turn it
// off.
void TFontManager::ApplyFilters() {
    if (FUpdating) return;
    const auto contains = [](const std::string& s, const std::string& t) { return s.find(t) != std::string::npos; };
    if (FFilter.empty()) {
        for (TFMFontRec& r : FFonts) r.Matches = true;
    } else {
        TStrArray pieces;
        ExplodeByChars(pieces, CharSetOf(",;"), FFilter);
        if (pieces.size() <= 1) {
            // One piece is taken as typed, blanks included.
            const bool exclude = FFilter.size() > 1 && FFilter[0] == '-';
            const std::string term = exclude ? FFilter.substr(1) : FFilter;
            // For "-BOLD" the term is BOLD and a name containing it gives true != true, so it
            // drops out. A lone "-" is searched for as a plain dash.
            for (TFMFontRec& r : FFonts) r.Matches = contains(r.NameUpper, term) != exclude;
        } else {
            TStrArray include, exclude;
            for (const std::string& p : pieces) {
                const std::string t = TrimText(p);
                // An empty term is found in every name, so it would include or exclude all fonts.
                if (t.empty()) continue;
                if (t.size() > 1 && t[0] == '-')
                    exclude.push_back(t.substr(1));
                else
                    include.push_back(t);
            }
            for (TFMFontRec& r : FFonts) {
                // With exclusions only, every font starts as a match. For "ARIAL, -NARROW", the
                // name ARIAL NARROW passes here and is then dropped by the exclusion.
                r.Matches = include.empty() ||
                            std::any_of(include.begin(), include.end(),
                                        [&](const std::string& t) { return contains(r.NameUpper, t); });
                if (std::any_of(exclude.begin(), exclude.end(),
                                [&](const std::string& t) { return contains(r.NameUpper, t); }))
                    r.Matches = false;
            }
        }
    }
    if (!std::all_of(std::begin(FSwitches), std::end(FSwitches), [](bool b) { return b; })) {
        for (TFMFontRec& r : FFonts) {
            // Fonts the name filter has dropped are not classified, which saves the slow call.
            // With all switches on, this whole stage is skipped.
            if (!r.Matches) continue;
            Classify(r);
            const bool cls = r.FontClass >= 0 && r.FontClass <= 2 && FSwitches[r.FontClass];
            // The range test guards the index: weight 2 reads switch 5, and a value outside 0 to 2
            // fails.
            const bool weight = r.FontWidth >= 0 && r.FontWidth <= 2 && FSwitches[3 + r.FontWidth];
            const bool width = r.FixedWidth ? FSwitches[6] : FSwitches[7];
            r.Matches = cls && weight && width;
        }
    }
    if (!FTypeFilter.empty())
        for (TFMFontRec& r : FFonts)
            if (r.Matches) r.Matches = contains(FTypeFilter, r.FileType);
    RebuildVisibleList();
}

// Positions are added in rising order, so the shown fonts keep the order of FFonts.
void TFontManager::RebuildVisibleList() {
    FVisible.clear();
    for (size_t i = 0; i < FFonts.size(); ++i)
        if (FFonts[i].Visible && FFonts[i].Matches) FVisible.push_back(static_cast<int32_t>(i));
}
