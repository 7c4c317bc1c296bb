// The header bar of the collapsible and check panels: a caption part at the
// start, a glyph at the end, each with its own spacing. Right to left, the
// framework's panel mirroring puts the glyph first.
#pragma once
#include <cstdint>

#include "controls/RawPanel.h"

enum TBiDiMode { bdLeftToRight, bdRightToLeft };

class TCaptionBar : public TRawPanel {
public:
    explicit TCaptionBar(wxWindow* AParent);

    wxWindow* CaptionPart = nullptr;  // kept to the start
    wxWindow* GlyphPart = nullptr;    // kept to the end
    int32_t CaptionSpacing = 0;       // left and right of the caption part
    int32_t GlyphSpacing = 0;         // left and right of the glyph
    int32_t SpacingTop = 0;           // above both parts
    int32_t SpacingBottom = 0;        // below both parts

    // Lays the parts out again after a change of the fields above.
    void Arrange();

    TBiDiMode BiDiMode() const { return FBiDiMode; }
    void SetBiDiMode(TBiDiMode AValue);

private:
    TBiDiMode FBiDiMode = bdLeftToRight;
};

// Lays out AWindow and every ancestor up to the first that is not sized by
// its contents, so that a shown or hidden part changes the layout at once.
void RelayoutUpwards(wxWindow* AWindow);
