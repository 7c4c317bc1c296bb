#include "files/QelSysIcons.h"

#include <gtk/gtk.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/image.h>

#include "core/QelBasic.h"

namespace {

// Copies the pixels so that the bitmap never shares the pixbuf's memory.
wxBitmap PixbufToBitmap(GdkPixbuf* APixbuf, int32_t ASize) {
    GdkPixbuf* scaled = nullptr;
    if (gdk_pixbuf_get_width(APixbuf) != ASize || gdk_pixbuf_get_height(APixbuf) != ASize) {
        scaled = gdk_pixbuf_scale_simple(APixbuf, ASize, ASize, GDK_INTERP_BILINEAR);
        if (!scaled) return wxBitmap();
        APixbuf = scaled;
    }
    const int w = gdk_pixbuf_get_width(APixbuf), h = gdk_pixbuf_get_height(APixbuf);
    const int stride = gdk_pixbuf_get_rowstride(APixbuf), channels = gdk_pixbuf_get_n_channels(APixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(APixbuf);
    const guchar* src = gdk_pixbuf_read_pixels(APixbuf);
    wxImage image(w, h, false);
    if (alpha) image.SetAlpha();
    for (int y = 0; y < h; ++y) {
        const guchar* row = src + size_t(y) * size_t(stride);
        for (int x = 0; x < w; ++x) {
            const guchar* p = row + size_t(x) * size_t(channels);
            image.SetRGB(x, y, p[0], p[1], p[2]);
            if (alpha) image.SetAlpha(x, y, p[3]);
        }
    }
    if (scaled) g_object_unref(scaled);
    return wxBitmap(image);
}

}  // namespace

wxBitmap LoadThemeIcon(const std::string& AName, int32_t ASize) {
    GtkIconTheme* theme = gtk_icon_theme_get_default();
    if (!theme || AName.empty()) return wxBitmap();
    for (const std::string& name : {AName, AName + "-ltr"}) {
        GdkPixbuf* pixbuf =
            gtk_icon_theme_load_icon(theme, name.c_str(), ASize, GTK_ICON_LOOKUP_FORCE_SIZE, nullptr);
        if (!pixbuf) continue;
        wxBitmap bitmap = PixbufToBitmap(pixbuf, ASize);
        g_object_unref(pixbuf);
        if (bitmap.IsOk()) return bitmap;
    }
    return wxBitmap();
}

TSysIconsImageList::TSysIconsImageList() : TSysIconsImageList(TMimeDatabasePaths()) {}

TSysIconsImageList::TSysIconsImageList(const TMimeDatabasePaths& APaths)
    : wxImageList(IconSize, IconSize, true), FMimeFinder(std::make_unique<TMimeTypeFinder>(APaths)) {}

int32_t TSysIconsImageList::IndexOfIconName(const std::string& AName) {
    int32_t index = -1;
    if (FIconNameCache.TryGetValue(AName, index)) return index;
    const wxBitmap bitmap = LoadThemeIcon(AName, IconSize);
    index = bitmap.IsOk() ? Add(bitmap) : -1;
    // Names the theme lacks are remembered too, so they are not looked up again.
    FIconNameCache.SetValue(AName, index);
    return index;
}

int32_t TSysIconsImageList::GetFileIconIndex(const std::string& AFileName) {
    const std::string ext = UTF8UpperCase(ExtractFileExtNoDot(AFileName));
    int32_t index = -1;
    if (!ext.empty() && FExtensionCache.TryGetValue(ext, index)) return index;
    std::string name;
    if (!ext.empty()) {
        name = FMimeFinder->GetIconNameOfExtension(ext);
    } else {
        struct stat st {};
        const bool executable =
            ::stat(AFileName.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(AFileName.c_str(), X_OK) == 0;
        name = executable ? "application-x-executable" : "text-x-generic";
    }
    index = IndexOfIconName(name);
    if (index < 0) index = IndexOfIconName("text-x-generic");
    if (!ext.empty()) FExtensionCache.SetValue(ext, index);
    return index;
}

int32_t TSysIconsImageList::GetFolderIconIndex() {
    if (FFolderIconIndex != -1) return FFolderIconIndex;
    for (const char* name : {"folder", "directory-x-normal", "x-directory-normal", "gnome-fs-directory"}) {
        const int32_t index = IndexOfIconName(name);
        if (index >= 0) {
            FFolderIconIndex = index;
            break;
        }
    }
    return FFolderIconIndex;
}
