// The fourteen translations against their coverage data and English.
//
// Each language's data files (lang/texts/<code>.txt, app/texts/<code>.txt)
// are read as the generator reads them; the framework texts are also checked
// as the catalogue loads them. A language whose data file holds no entries
// yet is skipped: it is not translated yet and shows English.
#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"
#include "lang/tools/SprTextData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "MakerSites.h"

using namespace SprTextData;

namespace {

const std::string kSourceDir = TINTLET_SOURCE_DIR;

// How a language's translation was defined: the three full translations,
// the five with nested keep-English lists, the six with range lists.
enum class TFamily { Full, Nested, Ranged };

struct TLanguageCase {
    int32_t Number;
    TFamily Family;
    const char* OwnSite; // host its own pages and 1020 link to
};

const TLanguageCase kLanguages[] = {
    {LANG_DE, TFamily::Full, TINTLET_MAKER_HOST_DE},      {LANG_ES, TFamily::Full, TINTLET_MAKER_HOST_ES},
    {LANG_FR, TFamily::Full, TINTLET_MAKER_HOST_FR},      {LANG_DA, TFamily::Nested, TINTLET_MAKER_HOST_EN},
    {LANG_PTBR, TFamily::Nested, TINTLET_MAKER_HOST_EN},  {LANG_IT, TFamily::Nested, TINTLET_MAKER_HOST_EN},
    {LANG_NL, TFamily::Nested, TINTLET_MAKER_HOST_EN},    {LANG_RU, TFamily::Nested, TINTLET_MAKER_HOST_EN},
    {LANG_ZHSIMP, TFamily::Ranged, TINTLET_MAKER_HOST_EN}, {LANG_JA, TFamily::Ranged, TINTLET_MAKER_HOST_EN},
    {LANG_KO, TFamily::Ranged, TINTLET_MAKER_HOST_EN},    {LANG_SR, TFamily::Ranged, TINTLET_MAKER_HOST_EN},
    {LANG_PL, TFamily::Ranged, TINTLET_MAKER_HOST_EN},    {LANG_AR, TFamily::Ranged, TINTLET_MAKER_HOST_EN},
};

std::string FileCode(int32_t ALanguage)
{
    std::string code = LanguageCode(ALanguage);
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
    return code;
}

void PrintTo(const TLanguageCase& ACase, std::ostream* AOut) { *AOut << FileCode(ACase.Number); }

std::string ReadFile(const std::string& APath)
{
    std::ifstream f(APath, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

TOptions DataOptions(int32_t AMin, int32_t AMax)
{
    TOptions o;
    o.MinId = AMin;
    o.MaxId = AMax;
    o.AllowDuplicates = true;
    o.Defines = {{"SITE_EN", TINTLET_MAKER_HOST_EN},     {"SITE_DE", TINTLET_MAKER_HOST_DE},
                 {"SITE_ES", TINTLET_MAKER_HOST_ES},     {"SITE_FR", TINTLET_MAKER_HOST_FR},
                 {"PORTAL_EN", TINTLET_PORTAL_EN},       {"PORTAL_DE", TINTLET_PORTAL_DE}};
    return o;
}

// One data file, parsed; a file with errors fails the calling test.
std::vector<TEntry> ReadEntries(const std::string& APath, int32_t AMin, int32_t AMax)
{
    const TResult r = ParseTextData(ReadFile(APath), DataOptions(AMin, AMax));
    for (const std::string& e : r.Errors)
        ADD_FAILURE() << APath << ": " << e;
    return r.Entries;
}

std::map<std::string, TCoverage> ReadCoverage(const std::string& APath)
{
    const TCoverageResult r = ParseCoverage(ReadFile(APath));
    for (const std::string& e : r.Errors)
        ADD_FAILURE() << APath << ": " << e;
    return r.Languages;
}

std::set<int32_t> IdsOf(const std::vector<TEntry>& AEntries)
{
    std::set<int32_t> ids;
    for (const TEntry& e : AEntries)
        ids.insert(e.Id);
    return ids;
}

std::string Describe(const std::set<int32_t>& AIds)
{
    std::string out;
    for (int32_t id : AIds)
        out += (out.empty() ? "" : " ") + std::to_string(id);
    return out;
}

bool IsDirectionControl(char32_t c)
{
    return c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
           c == 0x061C;
}

std::u32string Decode(const std::string& AText)
{
    std::u32string out;
    for (size_t i = 0; i < AText.size();) {
        const auto c = static_cast<unsigned char>(AText[i]);
        const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        for (int k = 1; k < len && i + k < AText.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(AText[i + k]) & 0x3F);
        out += cp;
        i += len;
    }
    return out;
}

struct TLink {
    std::string Target, Visible;
    bool operator==(const TLink&) const = default;
};

std::vector<TLink> Links(const std::string& AText)
{
    std::vector<TLink> links;
    static const std::regex link(R"(<a=([^>]*)>(.*?)</a>)");
    for (auto it = std::sregex_iterator(AText.begin(), AText.end(), link); it != std::sregex_iterator(); ++it)
        links.push_back({(*it)[1].str(), (*it)[2].str()});
    return links;
}

std::vector<std::string> Lines(const std::string& AText)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t nl; (nl = AText.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(AText.substr(start, nl - start));
    lines.push_back(AText.substr(start));
    return lines;
}

// Texts quoted letter for letter: the rows the program's windows show, the
// language names behind the display names, examples of equal English
// wording translated by meaning, and the fixed page counter. A row of a
// language that is not translated yet is skipped.
struct TQuotedRow {
        int32_t Language;
        int32_t Id;
    const char* Text; // nullptr: the English text, the language leaves the id out
};
constexpr const char* en = nullptr;
const TQuotedRow kQuotedRows[] = {
    // Shown by the colour picker's own windows.
    {LANG_DE, 9, "Datei"}, {LANG_ES, 9, "Archivo"}, {LANG_FR, 9, "Fichier"},
    {LANG_DE, 14, "Allgemein"}, {LANG_ES, 14, "General"}, {LANG_FR, 14, "Général"},
    {LANG_DE, 26, "Optionen"}, {LANG_ES, 26, "Opciones"}, {LANG_FR, 26, "Options"},
    {LANG_DE, 53, "Alle entfernen"}, {LANG_ES, 53, "Remover todo"}, {LANG_FR, 53, "Enlever Tout"},
    {LANG_DE, 55, "Markierte entfernen"}, {LANG_ES, 55, "Remover seleccionados"},
    {LANG_FR, 55, "Enlever les Sélectionnés"},
    {LANG_DE, 58, "Nicht markierte entfernen"}, {LANG_ES, 58, "Remover los no seleccionados"},
    {LANG_FR, 58, "Enlever les non-Sélectionnés"},
    {LANG_DE, 203, "Speichern"}, {LANG_ES, 203, "Guardar"}, {LANG_FR, 203, "Sauver"},
    {LANG_DE, 222, "Laden"}, {LANG_ES, 222, "Cargar"}, {LANG_FR, 222, "Charger"},
    {LANG_DE, 225, "Beenden"}, {LANG_ES, 225, "Salir"}, {LANG_FR, 225, "Quitter"},
    {LANG_DE, 227, "Standard"}, {LANG_ES, 227, "Defecto"}, {LANG_FR, 227, "Défaut"},
    {LANG_DE, 368, "Einheiten"}, {LANG_ES, 368, "Unidades"}, {LANG_FR, 368, "Unités"},
    {LANG_DE, 387, "Nachkommastellen"}, {LANG_ES, 387, "Decimales"}, {LANG_FR, 387, "Nombre de Décimales"},
    {LANG_DE, 546, "Zwischenablage"}, {LANG_ES, 546, "Portapapeles"}, {LANG_FR, 546, "Presse-papiers"},
    {LANG_DE, 549, "<X> Wert in die Zwischenablage kopieren."},
    {LANG_ES, 549, "Copiar <X> valor al portapapeles."},
    {LANG_FR, 549, "Copier la valeur de <X> vers le presse-papiers."},
    {LANG_DE, 550, "<X> Werte in die Zwischenablage kopieren."},
    {LANG_ES, 550, "Copiar <X> valores al portapapeles."},
    {LANG_FR, 550, "Copier <X> valeurs vers le presse-papiers."},
    {LANG_DE, 571, "Textdateien"}, {LANG_ES, 571, "Archivos de Texto"}, {LANG_FR, 571, "Fichiers Texte"},
    {LANG_DE, 611, "Farben"}, {LANG_ES, 611, "Colores"}, {LANG_FR, 611, "Couleurs"},
    {LANG_DE, 647, "Farbtiefe"}, {LANG_ES, 647, "Profundidad del color"}, {LANG_FR, 647, "Profondeur de Couleur"},
    {LANG_DE, 648, "Farbraum"}, {LANG_ES, 648, "Espacio de color"}, {LANG_FR, 648, "Espace de Couleur"},
    {LANG_DE, 743, "Programm immer im Vordergrund halten"},
    {LANG_ES, 743, "Mantiene la aplicación siempre visible"},
    {LANG_FR, 743, "Garder l’application toujours au top"},
    {LANG_DE, 786, "Online"}, {LANG_ES, 786, "En línea"}, {LANG_FR, 786, "En ligne"},
    {LANG_DA, 9, "Fil"}, {LANG_PTBR, 9, "Arquivo"}, {LANG_IT, 9, "File"}, {LANG_NL, 9, "Bestand"},
    {LANG_RU, 9, "Файл"},
    {LANG_DA, 14, "Generelt"}, {LANG_PTBR, 14, "Geral"}, {LANG_IT, 14, "Generale"}, {LANG_NL, 14, "Algemeen"},
    {LANG_RU, 14, "Общие"},
    {LANG_DA, 26, "Muligheder"}, {LANG_PTBR, 26, "Opções"}, {LANG_IT, 26, "Opzioni"}, {LANG_NL, 26, "Opties"},
    {LANG_RU, 26, "Настройки"},
    {LANG_DA, 53, "Fjern alle"}, {LANG_PTBR, 53, "Remover Todos"}, {LANG_IT, 53, "Rimuovi Tutto"},
    {LANG_NL, 53, "Verwijder Alles"}, {LANG_RU, 53, "Убрать все"},
    {LANG_DA, 55, "Fjern valgte"}, {LANG_PTBR, 55, "Remover Selecionados"},
    {LANG_IT, 55, "Rimuovi le Voci Selezionate"}, {LANG_NL, 55, "Verwijder Geselecteerd"},
    {LANG_RU, 55, "Убрать выбранное"},
    {LANG_DA, 58, "Fjern ikke Valgt"}, {LANG_PTBR, 58, "Remover não Selecionado"},
    {LANG_IT, 58, "Rimuovi le Voci Non Selezionate"}, {LANG_NL, 58, "Verwijder niet Geselecteerd"},
    {LANG_RU, 58, "Убрать не выбранное"},
    {LANG_DA, 203, "Gem"}, {LANG_PTBR, 203, "Salvar"}, {LANG_IT, 203, "Salva"}, {LANG_NL, 203, "Sla op"},
    {LANG_RU, 203, "Сохранить"},
    {LANG_DA, 222, "Åbn"}, {LANG_PTBR, 222, "Carregar"}, {LANG_IT, 222, "Carica"}, {LANG_NL, 222, "Laden"},
    {LANG_RU, 222, "Загрузка"},
    {LANG_DA, 225, "Luk"}, {LANG_PTBR, 225, "Sair"}, {LANG_IT, 225, "Esci"}, {LANG_NL, 225, "Afsluiten"},
    {LANG_RU, 225, "Выход"},
    {LANG_DA, 227, "Standard"}, {LANG_PTBR, 227, "Padrão"}, {LANG_IT, 227, "Predefinito"},
    {LANG_NL, 227, "Standaard"}, {LANG_RU, 227, "По умолчанию"},
    {LANG_DA, 368, "Enheder"}, {LANG_PTBR, 368, "Unidades"}, {LANG_IT, 368, "Unità"}, {LANG_NL, 368, "Eenheden"},
    {LANG_RU, 368, "Единицы"},
    {LANG_DA, 387, "Decimalpladser"}, {LANG_PTBR, 387, "Casas Decimais"}, {LANG_IT, 387, "Decimali"},
    {LANG_NL, 387, "Aantal Decimalen"}, {LANG_RU, 387, "Десятичные знаки"},
    {LANG_DA, 546, "Udklipsholder"}, {LANG_PTBR, 546, "Área de Transferência"}, {LANG_IT, 546, "Appunti"},
    {LANG_NL, 546, "Klembord"}, {LANG_RU, 546, "Буфер обмена"},
    {LANG_DA, 571, "Tekstfiler"}, {LANG_PTBR, 571, "Arquivos texto"}, {LANG_IT, 571, "File di Testo"},
    {LANG_NL, 571, "Tekstbestanden"}, {LANG_RU, 571, "Текстовые файлы"},
    {LANG_DA, 611, "Farver"}, {LANG_PTBR, 611, "Cores"}, {LANG_IT, 611, "Colori"}, {LANG_NL, 611, "Kleuren"},
    {LANG_RU, 611, "Цвета"},
    {LANG_DA, 647, en}, {LANG_PTBR, 647, "Profundidade de Cor"}, {LANG_IT, 647, "Profondità Colore"},
    {LANG_NL, 647, "Kleurdiepte"}, {LANG_RU, 647, "Глубина цвета"},
    {LANG_DA, 648, en}, {LANG_PTBR, 648, en}, {LANG_IT, 648, en}, {LANG_NL, 648, en}, {LANG_RU, 648, en},
    {LANG_DA, 743, en}, {LANG_PTBR, 743, "Manter o aplicativo sempre no topo"},
    {LANG_IT, 743, "Tieni l’applicazione sempre in Primo Piano"},
    {LANG_NL, 743, "Applicatie altijd op de Voorgrond"}, {LANG_RU, 743, "Окно программы выше других"},
    {LANG_DA, 786, "Online"}, {LANG_PTBR, 786, "Online"}, {LANG_IT, 786, "Online"}, {LANG_NL, 786, "Online"},
    {LANG_RU, 786, "Онлайн"},
    // The language names the display names are composed of.
    {LANG_DE, 456, "Griechisch"}, {LANG_ES, 456, "Griego"}, {LANG_FR, 456, "Grecque"},
    {LANG_DE, 463, "Englisch"}, {LANG_ES, 463, "Inglés"}, {LANG_FR, 463, "Anglais"},
    {LANG_DE, 464, "Deutsch"}, {LANG_ES, 464, "Alemán"}, {LANG_FR, 464, "Allemand"},
    {LANG_DE, 465, "Französisch"}, {LANG_ES, 465, "Francés"}, {LANG_FR, 465, "Française"},
    {LANG_DE, 466, "Spanisch"}, {LANG_ES, 466, "Español"}, {LANG_FR, 466, "Espagnol"},
    {LANG_DE, 467, "Russisch"}, {LANG_ES, 467, "Ruso"}, {LANG_FR, 467, "Russe"},
    {LANG_DE, 919, "Deutsch"}, {LANG_DE, 924, "Русский (Russisch)"}, {LANG_ES, 922, "Español"},
    {LANG_FR, 923, "Français (Française)"},
    // Equal English wording, translated by meaning; translated even where
    // it reads like English.
    {LANG_DE, 34, "Aktualisierung"}, {LANG_DE, 35, "Aktualisieren"}, {LANG_DE, 64, "Ändern"},
    {LANG_DE, 65, "Änderung"}, {LANG_DE, 92, "Filter"}, {LANG_DE, 93, "Filtern"}, {LANG_DE, 207, "Import"},
    {LANG_DE, 208, "Importieren"}, {LANG_DE, 210, "Export"}, {LANG_DE, 211, "Exportieren"},
    {LANG_DE, 230, "Druck"}, {LANG_DE, 231, "Drucken"}, {LANG_DE, 373, "Anzahl"}, {LANG_DE, 396, "Zahl"},
    {LANG_DE, 670, "Nummer"}, {LANG_DE, 378, "Durchschnitt"}, {LANG_DE, 379, "Durchschnittlich"},
    {LANG_DE, 1, "Information"}, {LANG_DE, 191, "OK"},
    // Placeholders where the language's word order puts them, and the
    // derived texts built from translated bases.
    {LANG_DE, 77, "Um <X>° drehen"}, {LANG_ES, 77, "Rotar por <X>°"}, {LANG_FR, 77, "Tourner à <X>°"},
    {LANG_DE, 548, "<X> in die Zwischenablage kopieren."},
    {LANG_DE, 407, "Worte großschreiben"}, {LANG_DE, 419, "Worte großschreiben (Abc)"},
    {LANG_ES, 395, "Dígitos"}, {LANG_ES, 489, "Dígitos (0-9)"},
    {LANG_FR, 526, "Configurer les Colonnes"}, {LANG_FR, 527, "Configurer les Colonnes..."},
    {LANG_FR, 75, "Tourner"}, {LANG_FR, 76, "Ne pas tourner"},
    {LANG_DE, 304, en}, {LANG_ES, 122, en}, {LANG_ES, 304, en}, {LANG_ES, 313, en}, {LANG_ES, 347, en},
    {LANG_FR, 122, en}, {LANG_FR, 304, en}, {LANG_FR, 313, en}, {LANG_FR, 347, en},
    // Danish assigns "Size" twice; the later text stands.
    {LANG_DA, 242, "Str."},
    // The page counter.
    {LANG_ZHSIMP, 632, "第 <X> 页，共 <Y> 页"}, {LANG_JA, 632, "ページ <X> / <Y>"},
    {LANG_SR, 632, "Страница <X> од <Y>"}, {LANG_PL, 632, "Strona <X> z <Y>"},
    {LANG_AR, 632, "<Y> من <X> الصفحة"}, {LANG_KO, 632, en},
};

class SprTranslationsTest : public testing::TestWithParam<TLanguageCase> {
protected:
    static void SetUpTestSuite()
    {
        const TLoadAppTextsProc saved = OnLoadAppTexts;
        OnLoadAppTexts = nullptr;
        LoadLanguageTexts(LANG_EN);
        english_ = new std::vector<std::string>(SprTexts);
        for (const TEntry& e : ReadEntries(kSourceDir + "/app/texts/en.txt", 0, 92))
            englishApp_[e.Id] = e.Text;
        OnLoadAppTexts = saved;
    }
    static void TearDownTestSuite()
    {
        delete english_;
        english_ = nullptr;
    }

    void SetUp() override
    {
        saved_ = OnLoadAppTexts;
        OnLoadAppTexts = nullptr;
    }
    void TearDown() override { OnLoadAppTexts = saved_; }

    static std::string Code() { return FileCode(GetParam().Number); }
    static std::vector<std::string> Load()
    {
        LoadLanguageTexts(GetParam().Number);
        return SprTexts;
    }
    // Program texts by number, the last entry of an id standing.
    static std::map<int32_t, std::string> AppTexts(const std::vector<TEntry>& AEntries)
    {
        std::map<int32_t, std::string> texts;
        for (const TEntry& e : AEntries)
            texts[e.Id] = e.Text;
        return texts;
    }

    static inline std::vector<std::string>* english_ = nullptr;
    static inline std::map<int32_t, std::string> englishApp_;

private:
    TLoadAppTextsProc saved_ = nullptr;
};

// The coverage data itself, translated or not: the stated counts, and never
// an id that no language filler may write.
TEST_P(SprTranslationsTest, CoverageData)
{
    const auto lang = ReadCoverage(kSourceDir + "/lang/texts/coverage.txt");
    const auto app = ReadCoverage(kSourceDir + "/app/texts/coverage.txt");
    ASSERT_TRUE(lang.contains(Code()));
    const TCoverage& c = lang.at(Code());
    EXPECT_EQ(static_cast<int32_t>(c.Ids.size()), c.Count);
    const std::map<std::string, int32_t> stated = {
        {"de", 831}, {"es", 828},     {"fr", 828}, {"da", 502}, {"ptbr", 638}, {"it", 612}, {"nl", 638},
        {"ru", 678}, {"zhsimp", 690}, {"ja", 668}, {"ko", 237}, {"sr", 597},   {"pl", 698}, {"ar", 731},
    };
    EXPECT_EQ(c.Count, stated.at(Code()));
    const std::set<int32_t> added = {784, 814, 815, 816, 817, 836, 837, 838, 839, 840, 844, 845, 849};
    for (int32_t id : c.All()) {
        EXPECT_FALSE((*english_)[id].empty()) << id << " has no English text";
        EXPECT_TRUE(id > 0 && id < 938) << id;
        EXPECT_FALSE((id >= 419 && id <= 425) || (id >= 489 && id <= 497) || id == 527 || (id >= 913 && id <= 926))
            << id << " is fixed or derived";
        if (GetParam().Family == TFamily::Ranged) {
            EXPECT_FALSE((id >= 17 && id <= 23) || (id >= 140 && id <= 150)) << id;
        }
    }
    // Extras: the texts added later, the info and menu texts only where the
    // language's own set was fixed without them; the settings save that
    // wrote not every file (853), the file list's shortage while adding
    // (854, 855), the question before settings are deleted (862) and the
    // settings file not read whole or not replaced (870-875) and the values
    // a save could not store as they are (876-878) everywhere, as the
    // out-of-memory message (852).
    const std::set<int32_t> everywhere = {852, 853, 854, 855, 862, 870, 871, 872, 873, 874, 875, 876, 877, 878};
    if (GetParam().Family == TFamily::Ranged) {
        EXPECT_EQ(c.Extra, everywhere);
    } else {
        std::set<int32_t> later = added;
        later.insert(everywhere.begin(), everywhere.end());
        EXPECT_EQ(c.Extra, later);
        for (int32_t id : added)
            EXPECT_FALSE(c.Ids.contains(id)) << id;
    }
    for (int32_t id : everywhere)
        EXPECT_FALSE(c.Ids.contains(id)) << id;

    std::set<int32_t> full = {0};
    for (int32_t n = 27; n <= 82; ++n)
        full.insert(n);
    std::set<int32_t> partial = full;
    partial.erase(34); // "Create Random Color"
    partial.erase(69); // "Used Color Model in the Color List"
    const int32_t n = GetParam().Number;
    ASSERT_TRUE(app.contains(Code()));
    const TCoverage& a = app.at(Code());
    EXPECT_EQ(static_cast<int32_t>(a.Ids.size()), a.Count);
    // Every language translates the texts added later; Korean only those.
    EXPECT_EQ(a.Extra, (std::set<int32_t>{83, 84, 85, 86, 87, 88, 89, 90, 91, 92}));
    if (n == LANG_KO) {
        EXPECT_TRUE(a.Ids.empty());
    } else {
        const bool all = n == LANG_DE || n == LANG_ES || n == LANG_FR || n == LANG_SR || n == LANG_AR;
        EXPECT_EQ(a.Ids, all ? full : partial);
        EXPECT_EQ(a.Count, all ? 57 : 55);
    }
}

// The nested keep-English sets of the five: Russian keeps the fewest, then
// Portuguese (Brazil) and Dutch alike, Italian, and Danish, which alone
// translates 774.
TEST(SprTranslationsCoverage, NestedLanguagesKeepNestedSets)
{
    const auto lang = ReadCoverage(kSourceDir + "/lang/texts/coverage.txt");
    // Every listed id: German translates all of them but 304.
    std::set<int32_t> listed = lang.at("de").Ids;
    listed.insert(304);
    auto kept = [&](const char* code) {
        std::set<int32_t> keep;
        for (int32_t id : listed)
            if (!lang.at(code).Ids.contains(id))
                keep.insert(id);
        return keep;
    };
    const auto ru = kept("ru"), pt = kept("ptbr"), nl = kept("nl"), it = kept("it"), da = kept("da");
    EXPECT_EQ(ru.size(), 154u);
    EXPECT_EQ(pt, nl);
    EXPECT_EQ(pt.size(), 194u);
    EXPECT_EQ(it.size(), 220u);
    EXPECT_EQ(da.size(), 330u);
    EXPECT_TRUE(std::includes(pt.begin(), pt.end(), ru.begin(), ru.end()));
    EXPECT_TRUE(std::includes(it.begin(), it.end(), pt.begin(), pt.end()));
    std::set<int32_t> itButDanish = it;
    itButDanish.erase(774);
    EXPECT_TRUE(it.contains(774));
    EXPECT_FALSE(da.contains(774));
    EXPECT_TRUE(std::includes(da.begin(), da.end(), itButDanish.begin(), itButDanish.end()));
}

TEST_P(SprTranslationsTest, FrameworkTexts)
{
    const std::vector<TEntry> entries = ReadEntries(kSourceDir + "/lang/texts/" + Code() + ".txt", 1, 937);
    if (entries.empty())
        GTEST_SKIP() << Code() << " is not translated yet: its framework texts are English";
    const auto coverage = ReadCoverage(kSourceDir + "/lang/texts/coverage.txt");
    ASSERT_TRUE(coverage.contains(Code()));
    const std::set<int32_t> expected = coverage.at(Code()).All();
    const std::set<int32_t> ids = IdsOf(entries);
    std::set<int32_t> missing, extra;
    std::set_difference(expected.begin(), expected.end(), ids.begin(), ids.end(), std::inserter(missing, missing.end()));
    std::set_difference(ids.begin(), ids.end(), expected.begin(), expected.end(), std::inserter(extra, extra.end()));
    EXPECT_TRUE(missing.empty()) << "not translated: " << Describe(missing);
    EXPECT_TRUE(extra.empty()) << "outside the coverage: " << Describe(extra);
    const int32_t n = GetParam().Number;
    // The five nested translations assign each id once, but Danish assigns
    // "Size" (242) twice and the later text stands.
    if (GetParam().Family == TFamily::Nested) {
        EXPECT_EQ(entries.size(), ids.size() + (n == LANG_DA ? 1 : 0));
    }
    if (n == LANG_DA) {
        std::vector<std::string> size;
        for (const TEntry& e : entries)
            if (e.Id == 242)
                size.push_back(e.Text);
        EXPECT_EQ(size, (std::vector<std::string>{"Størrelse", "Str."}));
    }

    const std::vector<std::string> texts = Load();
    const std::vector<std::string>& en = *english_;
    std::map<int32_t, std::string> last;
    for (const TEntry& e : entries)
        last[e.Id] = e.Text;
    for (const auto& [id, text] : last)
        ASSERT_EQ(texts[id], text) << "id " << id << ": the catalogue does not hold the data file's text (rebuild)";
    for (int32_t id = 1; id < 938; ++id) {
        SCOPED_TRACE(testing::Message() << Code() << " id " << id);
        const std::string& t = texts[id];
        if (ids.contains(id)) {
            EXPECT_FALSE(t.empty());
            EXPECT_NE(t, std::to_string(id));
            const bool ownLink = n == LANG_JA && id == 844;
            EXPECT_EQ(CompareMarkup(t, en[id], ownLink), "") << t;
        } else if (!(id >= 419 && id <= 425) && !(id >= 489 && id <= 497) && id != 527 && !(id >= 919 && id <= 924)) {
            EXPECT_EQ(t, en[id]) << "an id the language does not translate shows English";
        }
        if (id != 850) {
            EXPECT_EQ(t.find('\n'), std::string::npos) << "only 850 holds line breaks";
        }
    }

    // Quotes and brackets around placeholders survive where English has them.
    if (GetParam().Family == TFamily::Full) {
        for (int32_t id : {20, 103, 164, 692, 693, 712}) {
            for (const char* p : {"\"<X>\"", "\"<Y>\""})
                EXPECT_EQ(texts[id].find(p) == std::string::npos, en[id].find(p) == std::string::npos)
                    << id << ": " << texts[id];
        }
        const std::map<int32_t, std::string> brackets = {
            {LANG_DE, "[diese Platzhalter]"},
            {LANG_ES, "[estos marcadores de posición]"},
            {LANG_FR, "[ces espaces réservés]"},
        };
        for (int32_t id : {692, 693})
            EXPECT_NE(texts[id].find(brackets.at(n)), std::string::npos) << id << ": " << texts[id];
    }
}

// Links of the info paragraphs: the same page as English, shown as in
// English; the three full translations link the support page of their own
// site. The Japanese contact paragraph has no link.
TEST_P(SprTranslationsTest, InfoLinks)
{
    if (ReadEntries(kSourceDir + "/lang/texts/" + Code() + ".txt", 1, 937).empty())
        GTEST_SKIP() << Code() << " is not translated yet";
    const std::vector<std::string> texts = Load();
    const std::vector<std::string>& en = *english_;
    const int32_t n = GetParam().Number;
    for (int32_t id : {844, 845, 847, 849}) {
        SCOPED_TRACE(testing::Message() << Code() << " id " << id << ": " << texts[id]);
        const std::vector<TLink> links = Links(texts[id]);
        const std::vector<TLink> english = Links(en[id]);
        if (n == LANG_JA && id == 844) {
            EXPECT_TRUE(links.empty());
            continue;
        }
        ASSERT_EQ(links.size(), english.size());
        for (size_t i = 0; i < links.size(); ++i) {
            if (GetParam().Family == TFamily::Full && id == 847) {
                const std::string page = std::string(GetParam().OwnSite) + "/support";
                EXPECT_EQ(links[i], (TLink{page, page}));
            } else if (GetParam().Family == TFamily::Full) {
                // Either the English page or the same page on the language's site.
                TLink own = english[i];
                for (std::string* s : {&own.Target, &own.Visible})
                    if (s->starts_with(TINTLET_MAKER_HOST_EN "/"))
                        s->replace(0, std::string(TINTLET_MAKER_HOST_EN).size(), GetParam().OwnSite);
                EXPECT_TRUE(links[i] == english[i] || links[i] == own) << links[i].Target;
            } else {
                EXPECT_EQ(links[i], english[i]);
            }
        }
        if (id == 847 || id == 849) {
            EXPECT_NE(texts[id].find("<p2><a="), std::string::npos) << "the paragraph tag stands before the link";
        }
    }
}

// The help text about the ZIP archive keeps its paragraphs, with the
// address on a line of its own; Arabic puts the address first.
TEST_P(SprTranslationsTest, ZipWarningLayout)
{
    if (ReadEntries(kSourceDir + "/lang/texts/" + Code() + ".txt", 1, 937).empty())
        GTEST_SKIP() << Code() << " is not translated yet";
    const std::string t = Load()[850];
    const std::vector<std::string> en = Lines((*english_)[850]);
    const int32_t n = GetParam().Number;
    const std::string address = std::string(TINTLET_PORTAL_EN) + "/info/program-in-zip-folder";
    const std::string german = std::string(TINTLET_PORTAL_DE) + "/info/programm-im-zip-ordner";
    ASSERT_EQ(en.back(), address);
    if (n == LANG_AR) {
        ASSERT_TRUE(t.starts_with("\n" + address + " ")) << t;
        EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 1) << t;
        return;
    }
    const std::vector<std::string> lines = Lines(t);
    ASSERT_EQ(lines.size(), en.size()) << t;
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].empty(), en[i].empty()) << "line " << i << " of " << t;
    if (n == LANG_ZHSIMP) {
        EXPECT_EQ(lines.back(), german);
    } else if (GetParam().Family == TFamily::Ranged) {
        EXPECT_EQ(lines.back(), address);
    } else {
        EXPECT_TRUE(lines.back() == address || lines.back() == german) << lines.back();
    }
}

// Arabic: no direction-control characters anywhere, and the lines that mix
// Arabic with a placeholder, link or address store their segments in screen
// order, so they begin with what is read last.
TEST(SprTranslationsArabic, SegmentsInScreenOrderAndNoDirectionControls)
{
    const std::vector<TEntry> entries = ReadEntries(kSourceDir + "/lang/texts/ar.txt", 1, 937);
    const std::vector<TEntry> app = ReadEntries(kSourceDir + "/app/texts/ar.txt", 0, 92);
    for (const std::vector<TEntry>* list : {&entries, &app})
        for (const TEntry& e : *list)
            for (char32_t c : Decode(e.Text))
                EXPECT_FALSE(IsDirectionControl(c))
                    << "id " << e.Id << " holds U+" << std::hex << static_cast<uint32_t>(c);
    if (entries.empty())
        GTEST_SKIP() << "ar is not translated yet";
    const TLoadAppTextsProc saved = OnLoadAppTexts;
    OnLoadAppTexts = nullptr;
    LoadLanguageTexts(LANG_AR);
    const std::vector<std::string> texts = SprTexts;
    OnLoadAppTexts = saved;
    EXPECT_TRUE(texts[632].starts_with("<Y>")) << texts[632];
    EXPECT_TRUE(texts[844].starts_with("<a=" TINTLET_MAKER_HOST_EN "/contact>")) << texts[844];
    EXPECT_TRUE(texts[845].starts_with("<a=" TINTLET_PORTAL_EN "/")) << texts[845];
    EXPECT_TRUE(texts[850].starts_with("\n" TINTLET_PORTAL_EN "/")) << texts[850];
}

TEST_P(SprTranslationsTest, ProgramTexts)
{
    const int32_t n = GetParam().Number;
    // A file may hold the quoted texts before the rest is translated; the
    // language counts as translated once its framework texts are there.
    const std::vector<TEntry> entries = ReadEntries(kSourceDir + "/app/texts/" + Code() + ".txt", 0, 92);
    if (entries.empty() || ReadEntries(kSourceDir + "/lang/texts/" + Code() + ".txt", 1, 937).empty())
        GTEST_SKIP() << Code() << " is not translated yet: its program texts are English";
    const auto coverage = ReadCoverage(kSourceDir + "/app/texts/coverage.txt");
    ASSERT_TRUE(coverage.contains(Code()));
    EXPECT_EQ(IdsOf(entries), coverage.at(Code()).All());
    const std::map<int32_t, std::string> texts = AppTexts(entries);
    for (const auto& [num, t] : texts) {
        SCOPED_TRACE(testing::Message() << Code() << " program text " << num << ": " << t);
        EXPECT_NE(t, std::to_string(num));
        EXPECT_NE(t, std::to_string(938 + num));
        ASSERT_TRUE(englishApp_.contains(num));
        EXPECT_EQ(CompareMarkup(t, englishApp_.at(num), false), "");
        // Lines as in English: a file name stands on a line of its own.
        EXPECT_EQ(std::count(t.begin(), t.end(), '\n'),
                  std::count(englishApp_.at(num).begin(), englishApp_.at(num).end(), '\n'));
    }
    // Quoted letter for letter: the tool's name and the colour model caption.
    if (texts.contains(0)) {
        EXPECT_EQ(texts.at(0), n == LANG_AR ? "برنامج Tintlet" : "Tintlet");
    }
    const std::map<int32_t, std::string> model = {
        {LANG_DE, "<X> Farbmodell"},
        {LANG_ES, "Modelo de Color <X>"},
        {LANG_JA, "<X>カラーモデル"},
        {LANG_AR, "نموذج اللون <X>"},
    };
    if (model.contains(n)) {
        EXPECT_EQ(texts.contains(47) ? texts.at(47) : "", model.at(n));
    }
    if (texts.contains(82)) {
        const std::string page = std::string(GetParam().OwnSite) + "/tintlet";
        const std::string link = "<a=" + page + ">" + page + "</a>";
        const std::string& t = texts.at(82);
        if (n == LANG_AR) {
            EXPECT_TRUE(t.starts_with(link)) << t;
        } else {
            const size_t at = t.rfind(link);
            ASSERT_NE(at, std::string::npos) << t;
            const std::string tail = t.substr(at + link.size());
            EXPECT_TRUE(tail.empty() || tail == "." || tail == "。") << t;
        }
    }
}

TEST_P(SprTranslationsTest, QuotedFrameworkRows)
{
    if (ReadEntries(kSourceDir + "/lang/texts/" + Code() + ".txt", 1, 937).empty())
        GTEST_SKIP() << Code() << " is not translated yet";
    const std::vector<std::string> texts = Load();
    for (const TQuotedRow& r : kQuotedRows) {
        if (r.Language == GetParam().Number) {
            EXPECT_EQ(texts[r.Id], r.Text ? std::string(r.Text) : (*english_)[r.Id]) << Code() << " id " << r.Id;
        }
    }
}

// Equal English words under different ids: the command and the thing it
// makes are worded apart (noun, then verb; "Change" is verb, then noun), and
// deleting a file never reads like taking it off a list. Where a language
// says both with one word, the pair is listed as shared.
struct TWordPair {
    int32_t First, Second;
};
const TWordPair kWordPairs[] = {{34, 35}, {64, 65}, {92, 93}, {207, 208}, {210, 211}, {230, 231}, {378, 379}, {46, 47}, {36, 37}};
const std::map<int32_t, std::set<int32_t>> kSharedWords = {
    {LANG_IT, {230}},                          // "Stampa"
    {LANG_ZHSIMP, {34, 207, 210, 230}},        // 更新, 导入, 导出, 打印
};
// Rows whose order was once swapped: noun first, verb second.
const TQuotedRow kPairOrderRows[] = {
    {LANG_PL, 207, "Import"},       {LANG_PL, 208, "Importuj"},       {LANG_PL, 210, "Eksport"},
    {LANG_PL, 211, "Eksportuj"},    {LANG_PL, 212, "Eksport jako"},   {LANG_PL, 213, "Eksportuj jako"},
    {LANG_PL, 230, "Drukowanie"},   {LANG_PL, 231, "Drukuj"},         {LANG_PL, 64, "Zmień"},
    {LANG_PL, 65, "Zmiana"},
};

TEST_P(SprTranslationsTest, WordPairsApart)
{
    const std::vector<TEntry> entries = ReadEntries(kSourceDir + "/lang/texts/" + Code() + ".txt", 1, 937);
    if (entries.empty())
        GTEST_SKIP() << Code() << " is not translated yet";
    const std::set<int32_t> ids = IdsOf(entries);
    const std::vector<std::string> texts = Load();
    const int32_t n = GetParam().Number;
    const std::set<int32_t> shared = kSharedWords.contains(n) ? kSharedWords.at(n) : std::set<int32_t>{};
    for (const TWordPair& p : kWordPairs) {
        if (!ids.contains(p.First) || !ids.contains(p.Second))
            continue;
        if (shared.contains(p.First)) {
            EXPECT_EQ(texts[p.First], texts[p.Second]) << Code() << " " << p.First << ": no longer shared, drop the row";
        } else {
            EXPECT_NE(texts[p.First], texts[p.Second]) << Code() << " " << p.First << "/" << p.Second;
        }
    }
    for (const TQuotedRow& r : kPairOrderRows) {
        if (r.Language == n) {
            EXPECT_EQ(texts[r.Id], r.Text) << Code() << " id " << r.Id;
        }
    }
}

std::string ParamName(const testing::TestParamInfo<TLanguageCase>& AInfo) { return FileCode(AInfo.param.Number); }

INSTANTIATE_TEST_SUITE_P(Languages, SprTranslationsTest, testing::ValuesIn(kLanguages), ParamName);

// Serbian is written in Cyrillic: no letters of the Latin Serbian alphabet.
TEST(SprTranslationsScript, SerbianIsCyrillic)
{
    for (const char* file : {"/lang/texts/sr.txt", "/app/texts/sr.txt"}) {
        for (const TEntry& e : ReadEntries(kSourceDir + file, 0, 937)) {
            for (const char* latin : {"č", "ć", "š", "ž", "đ", "Č", "Ć", "Š", "Ž", "Đ"})
                EXPECT_EQ(e.Text.find(latin), std::string::npos) << file << " id " << e.Id << ": " << e.Text;
        }
    }
}

} // namespace
