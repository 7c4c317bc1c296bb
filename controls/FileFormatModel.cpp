#include "controls/FileFormatModel.h"

#include <cctype>

#include "core/QelBasic.h"

TFileFormatProfileLines FileFormatProfileLines(TFileFormatComboBoxProfile AProfile) {
    static const std::vector<std::string> kImgDef = {"JPG - JPEG-Image", "PNG - Portable Network Graphics",
                                                     "BMP - Bitmap"};
    TFileFormatProfileLines r;
    switch (AProfile) {
        case ffpImgDefFromFile:
        case ffpImgDefNew:
            r.Lines = kImgDef;
            r.Editable = false;
            break;
        case ffpImgAllFromFile:
        case ffpImgAllNew:
            r.Lines = kImgDef;
            for (const char* s :
                 {"DIP - Bitmap", "GIF - Graphics Interchange Format", "TIF - Tagged Image File Format",
                  "TIFF - Tagged Image File Format", "ICO - Windows Icon", "ICNS - MacOS Icon", "CUR - Windows Cursor",
                  "PSD - Photoshop Document", "PDD - Photoshop Document", "JFIF - JPEG-Image", "JPEG - JPEG-Image",
                  "JPE - JPEG-Image", "JIF - JPEG-Image", "MNG - Multiple Image Network Graphics",
                  "JNG - JPEG Network Graphics", "PGM - Portable Gray Map", "PPM - Portable Pixel Map",
                  "PAM - Portable Arbitrary Map", "PFM - Portable Float Map", "JP2 - JPEG2000", "J2K - JPEG2000",
                  "J2C - JPEG2000", "JPX - JPEG2000", "JPC - JPEG2000", "DDS - DirectDraw Surface",
                  "TGA - TrueVision Targa Image"})
                r.Lines.emplace_back(s);
            r.Editable = false;
            r.DropDownCount = 25;
            break;
        case ffpTextDefFromFile:
        case ffpTextDefNew:
            r.Lines = {"TXT", "LOG", "DAT"};
            r.Editable = true;
            break;
        default:
            break;
    }
    return r;
}

std::string FileFormatExtensionOfText(const std::string& AText) {
    const size_t at = AText.find(" - ");
    return TrimText(at == std::string::npos ? AText : AText.substr(0, at));
}

namespace {
std::string AsciiUpper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}
}  // namespace

int32_t FileFormatFindExtension(const std::vector<std::string>& ALines, const std::string& AExtension) {
    const std::string ext = AsciiUpper(AExtension);
    for (size_t i = 0; i < ALines.size(); ++i) {
        const std::string line = AsciiUpper(ALines[i]);
        if (line == ext || line.rfind(ext + " ", 0) == 0) return static_cast<int32_t>(i);
    }
    return -1;
}

bool FileFormatLanguageReplacement(int32_t ALanguage, std::string& AOld, std::string& ANew) {
    switch (ALanguage) {
        case 1: AOld = "-Image"; ANew = "-Bild"; return true;
        case 4: AOld = "JPEG-Image"; ANew = "Imagen JPEG"; return true;
        case 6: AOld = "JPEG-Image"; ANew = "Image JPEG"; return true;
        default: return false;
    }
}
