#pragma once
// 16-pixel file and folder icons from the desktop's icon theme, one image
// per icon name, handed out as indices of this image list.
#include <wx/imaglist.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/QelHashTables.h"
#include "files/QelMimeTypeFinder.h"

class TSysIconsImageList : public wxImageList {
public:
    TSysIconsImageList();
    explicit TSysIconsImageList(const TMimeDatabasePaths& APaths);

    // -1 when no icon could be loaded.
    int32_t GetFileIconIndex(const std::string& AFileName);
    int32_t GetFolderIconIndex();
    int32_t FolderIconIndex() const { return FFolderIconIndex; }
    const TMimeTypeFinder& MimeTypeFinder() const { return *FMimeFinder; }

    static constexpr int32_t IconSize = 16;

private:
    // The index of the image for an icon name, loading it on first use;
    // -1 when the theme has neither it nor its "-ltr" form.
    int32_t IndexOfIconName(const std::string& AName);

    int32_t FFolderIconIndex = -1;
    TStrIntHashTable FExtensionCache{263};
    TStrIntHashTable FIconNameCache{263};
    std::unique_ptr<TMimeTypeFinder> FMimeFinder;
};

// The icon of that name from the current theme at the given size, or an
// invalid bitmap.
wxBitmap LoadThemeIcon(const std::string& AName, int32_t ASize);
