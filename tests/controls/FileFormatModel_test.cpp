/*
 * Checks the lists of file formats offered per profile, the lookup of an extension in them and the
 * translated wording of their lines. A list line starts with the extension and goes on with a
 * description, and the lookup depends on that form. The expected numbers are fixed, so adding or
 * moving a format means changing them here too.
 */
#include "controls/FileFormatModel.h"

#include <gtest/gtest.h>

#include "core/QelBasic.h"

namespace {

TEST(FileFormatModel, ProfileLines) {
    struct Case {
        TFileFormatComboBoxProfile profile;
        size_t count;
        bool editable;
        int32_t dropDown;
    };
    // In this table the two profiles with all image formats hold 29 lines and limit the open list
    // to 25. The shorter lists leave the limit at 0. The custom and text profiles allow free
    // typing, the image profiles do not.
    const Case cases[] = {
        {ffpCustom, 0, true, 0},         {ffpImgDefFromFile, 3, false, 0}, {ffpImgDefNew, 3, false, 0},
        {ffpImgAllFromFile, 29, false, 25}, {ffpImgAllNew, 29, false, 25},  {ffpTextDefFromFile, 3, true, 0},
        {ffpTextDefNew, 3, true, 0},
    };
    for (const Case& c : cases) {
        const auto r = FileFormatProfileLines(c.profile);
        EXPECT_EQ(r.Lines.size(), c.count) << c.profile;
        EXPECT_EQ(r.Editable, c.editable) << c.profile;
        EXPECT_EQ(r.DropDownCount, c.dropDown) << c.profile;
    }
    const auto all = FileFormatProfileLines(ffpImgAllNew).Lines;
    EXPECT_EQ(all[3], "DIP - Bitmap");
    EXPECT_EQ(all.back(), "TGA - TrueVision Targa Image");
}

TEST(FileFormatModel, ExtensionReadAndFind) {
    // The extension is the part in front of the description. A text with no description is trimmed
    // and returned in its own case, so "csv" stays lower case.
    EXPECT_EQ(FileFormatExtensionOfText("PNG - Portable Network Graphics"), "PNG");
    EXPECT_EQ(FileFormatExtensionOfText("  csv\t"), "csv");
    EXPECT_EQ(FileFormatExtensionOfText(""), "");
    const auto all = FileFormatProfileLines(ffpImgAllNew).Lines;
    // Case is ignored but the whole extension has to match: "tiff" finds its own line at 6 and not
    // TIF at 5, and "JP" does not find JPG. An empty extension finds nothing.
    const std::pair<const char*, int32_t> cases[] = {
        {"png", 1}, {"TIF", 5}, {"tiff", 6}, {"JP", -1}, {"xyz", -1}, {"", -1},
    };
    for (const auto& [ext, index] : cases) EXPECT_EQ(FileFormatFindExtension(all, ext), index) << ext;
    EXPECT_EQ(FileFormatFindExtension(FileFormatProfileLines(ffpTextDefNew).Lines, "log"), 1);
}

TEST(FileFormatModel, LanguageReplacements) {
    const std::pair<int32_t, const char*> cases[] = {
        {1, "JPG - JPEG-Bild"}, {4, "JPG - Imagen JPEG"}, {6, "JPG - Image JPEG"}, {0, "JPG - JPEG-Image"},
    };
    for (const auto& [language, first] : cases) {
        auto lines = FileFormatProfileLines(ffpImgDefNew).Lines;
        std::string from, to;
        // The replacement reports through its result whether this language needs one, and fills
        // both strings for StrArrayReplaceAll. Otherwise the lines keep their wording.
        if (FileFormatLanguageReplacement(language, from, to)) StrArrayReplaceAll(lines, from, to);
        EXPECT_EQ(lines[0], first);
        // The replaced phrase must not occur in the PNG line, which reads the same in each of
        // these languages.
        EXPECT_EQ(lines[1], "PNG - Portable Network Graphics");
    }
}

}  // namespace
