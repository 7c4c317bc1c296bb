#include "app/ColorLinks.h"

#include <gtest/gtest.h>

#include <set>

#include "app/ProgCaptions.h"
#include "app/u_lang.h"
#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"

namespace {

// The program's texts loaded in a language; English again afterwards.
class CatalogueTest : public testing::Test {
protected:
    void SetUp() override {
        saved_ = OnLoadAppTexts;
        InitAppTexts();
        LoadLanguageTexts(0);
    }
    void TearDown() override {
        LoadLanguageTexts(0);
        OnLoadAppTexts = saved_;
    }

private:
    TLoadAppTextsProc saved_ = nullptr;
};

const std::string kHosts[4] = {"quorlen.example", "quorlen-de.example", "es.quorlen.example",
                               "fr.quorlen.example"};

TEST(ColorLinkGroups, LanguageNumbersChooseTheGroup) {
    const std::pair<int32_t, TColorLinkGroup> cases[] = {{0, clgEN},  {1, clgDE},  {2, clgEN},  {3, clgEN},
                                                         {4, clgES},  {6, clgFR},  {9, clgEN},  {13, clgEN},
                                                         {14, clgEN}, {-1, clgEN}, {99, clgEN}};
    for (const auto& [language, group] : cases) EXPECT_EQ(ColorLinkGroup(language), group) << language;
}

TEST(ColorLinks, PagesAndTopicsPerGroup) {
    struct Case {
        TColorLinkGroup Group;
        std::string Path;
        const char* Link;
    } cases[] = {
        {clgDE, PagePath(TPageItem::cm3, clgDE), "http://www.quorlen-de.example/farbmodelle-hsv"},
        {clgEN, PagePath(TPageItem::cm5, clgEN), "http://www.quorlen.example/colormodel-tcolor"},
        {clgES, PagePath(TPageItem::cm6, clgES), "http://es.quorlen.example/modelo-de-color-xyz"},
        {clgFR, PagePath(TPageItem::cm6, clgFR), "http://fr.quorlen.example/modele-de-couleur-xyz"},
        {clgFR, PagePath(TPageItem::cc3, clgFR), "http://fr.quorlen.example/charte-de-couleurs-luminosite"},
        {clgDE, PagePath(TPageItem::cc4, clgDE), "http://www.quorlen-de.example/farbtabelle-saettigung"},
        {clgES, PagePath(TPageItem::cc2, clgES), "http://es.quorlen.example/tablas-de-colores"},
        {clgEN, PagePath(TPageItem::cc5, clgEN), "http://www.quorlen.example/colorchart-grey"},
        {clgEN, PagePath(TPageItem::cc7, clgEN), "http://www.quorlen.example/webcolors"},
        // Anchors letter for letter, odd spellings included.
        {clgES, LexiconTopicLink(14, clgES), "http://es.quorlen.example/glosario-de-colores2#Luz"},
        {clgFR, LexiconTopicLink(18, clgFR), "http://fr.quorlen.example/glossaire-des-couleurs4#Saturation"},
        {clgEN, LexiconTopicLink(5, clgEN), "http://www.quorlen.example/colorlexicon1#CMY_Farbmodell"},
        {clgFR, LexiconTopicLink(1, clgFR),
         "http://fr.quorlen.example/glossaire-des-couleurs3#melange-additif-de-coleur"},
        {clgDE, LexiconTopicLink(22, clgDE), "http://www.quorlen-de.example/farblexikon4#websichere_farben"},
        {clgEN, LexiconTopicLink(23, clgEN), "http://www.quorlen.example/colorlexicon4#XYZ"},
        {clgDE, LexiconTopicLink(21, clgDE), "http://www.quorlen-de.example/farblexikon4#tcolor"},
        {clgEN, LexiconTopicLink(21, clgEN), "http://www.quorlen.example/colorlexicon4#TColor"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReferenceLink(c.Group, kHosts[c.Group], c.Path), c.Link);
    EXPECT_EQ(LexiconTopicLink(0, clgEN), "");
    EXPECT_EQ(LexiconTopicLink(24, clgEN), "");
}

TEST(ColorLinks, AHostWithASubDomainGetsNoSecondOne) {
    EXPECT_EQ(ReferenceLink(clgEN, "www.quorlen.example", "webcolors"), "http://www.quorlen.example/webcolors");
    EXPECT_EQ(ReferenceLink(clgDE, "de.quorlen.example", "farbnamen"), "http://de.quorlen.example/farbnamen");
}

TEST(ColorLinks, AddressCaptionsPerGroup) {
    struct Case {
        TAddressItem Item;
        TColorLinkGroup Group;
        const char* Caption;
    } cases[] = {
        {TAddressItem::ColorLexicon, clgEN, "h/colorlexicon"},
        {TAddressItem::ColorModels, clgDE, "h/farbmodelle"},
        {TAddressItem::ColorCharts, clgES, "h/tablas-de-colores"},
        {TAddressItem::ColorNames, clgFR, "h/noms-de-couleur"},
        {TAddressItem::WebColors, clgDE, "h/webfarben"},
        {TAddressItem::WebColors, clgES, "h/colores-web"},
        {TAddressItem::ColorLexicon, clgFR, "h/glossaire-des-couleurs"},
        {TAddressItem::ColorCharts, clgEN, "h/colorcharts"},
    };
    for (const Case& c : cases) EXPECT_EQ(AddressCaption(c.Item, c.Group, "h"), c.Caption);
}

TEST_F(CatalogueTest, EnglishLexiconIsSortedWithoutTheTColorTopic) {
    const TStrArray expected = {"Additive Mixture of Color",
                                "Autotypical Mixture of Color",
                                "Blackness Value",
                                "CIE Norm Valent System",
                                "CMY Color Model",
                                "CMYK Color Model",
                                "Color Depth",
                                "Color Mixture",
                                "Color Model",
                                "Color Space",
                                "Colors",
                                "HSV Color Model",
                                "Hue",
                                "Light",
                                "Lightness",
                                "Process-Color Printing",
                                "RGB Color Model",
                                "Saturation",
                                "Spectral Composition",
                                "Subtractive Mixture of Color",
                                "Web Colors",
                                "XYZ (CIE Norm Valent System)"};
    EXPECT_EQ(SortedLexiconCaptions(), expected);
    EXPECT_EQ(LexiconTopicCaption(LexiconTColorTopic), "TColor");
}

TEST_F(CatalogueTest, EveryCaptionFindsItsOwnTopicInEveryLanguage) {
    for (int32_t language = 0; language <= 14; ++language) {
        SCOPED_TRACE(language);
        LoadLanguageTexts(language);
        std::set<std::string> seen;
        for (int32_t topic = 1; topic <= LexiconTopicCount; ++topic) {
            const std::string caption = LexiconTopicCaption(topic);
            EXPECT_FALSE(caption.empty());
            EXPECT_EQ(caption.find("<X>"), std::string::npos) << caption;
            EXPECT_TRUE(seen.insert(caption).second) << "two topics named " << caption;
            EXPECT_EQ(LexiconTopicOfCaption(caption), topic) << caption;
        }
        const TStrArray sorted = SortedLexiconCaptions();
        EXPECT_EQ(sorted.size(), 22u);
        for (size_t i = 1; i < sorted.size(); ++i)
            EXPECT_LE(UTF8UpperCase(sorted[i - 1]), UTF8UpperCase(sorted[i]));
    }
    EXPECT_EQ(LexiconTopicOfCaption("no such topic"), 0);
}

TEST_F(CatalogueTest, OnlyTheFirstPlaceholderTakesTheModelName) {
    SprTexts[985] = "<X> and <X>";
    EXPECT_EQ(LexiconTopicCaption(13), "HSV and <X>");
    EXPECT_EQ(LexiconTopicCaption(6), "CMYK and <X>");
}

TEST_F(CatalogueTest, ButtonHints) {
    EXPECT_EQ(CopyButtonHint("HEX", true, false),
              "Copy HEX value to clipboard. \r\nSettings for this: \"Settings > Clipboard\"");
    EXPECT_EQ(CopyButtonHint("RGB %", false, false),
              "Copy RGB % values to clipboard. \r\nSettings for this: \"Settings > Clipboard\"");
    // The Arabic action is stored in screen order, "to clipboard. <X> copy
    // values"; a right-to-left hint reads "copy values <X> to clipboard.".
    LoadLanguageTexts(LANG_AR);
    const std::string settings = SprText(1000);
    EXPECT_EQ(CopyButtonHint("RGB", false, true),
              "\u0646\u0633\u062e \u0642\u064a\u0645 RGB \u0625\u0644\u0649 "
              "\u0627\u0644\u062d\u0627\u0641\u0638\u0629. \r\n" + settings);
    // Shown left to right, the stored order stays.
    std::string hex = SprText(549);
    hex.replace(hex.find("<X>"), 3, "HEX");
    EXPECT_EQ(CopyButtonHint("HEX", true, false), hex + " \r\n" + settings);
    LoadLanguageTexts(0);
    std::string hint = "before";
    EXPECT_TRUE(TintletModeHint(0, hint));
    EXPECT_EQ(hint,
              "Click on \"Tintlet\" and hold the mouse button. \nMove the mouse over your screen and release the "
              "mouse to get a color.");
    EXPECT_TRUE(TintletModeHint(1, hint));
    EXPECT_EQ(hint, "Click on \"Tintlet\" and move the mouse over the screen. \nClick again to get a color.");
    hint = "kept";
    EXPECT_FALSE(TintletModeHint(2, hint));
    EXPECT_FALSE(TintletModeHint(-1, hint));
    EXPECT_EQ(hint, "kept");
}

}  // namespace
