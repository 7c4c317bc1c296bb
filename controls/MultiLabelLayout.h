// Where the multi label puts its three texts and how it shortens them, for a
// given width and a text-measuring callback.
#pragma once
#include <cstdint>
#include <string>

#include "core/QelCanvasText.h"

enum TMultiLabelWordWrapType : int32_t {
    mwtNone,
    mwtDotsRight,
    mwtMinimizeFileName,
    mwtDotsRightAndHideOthers
};

struct TMultiLabelPlacedText {
    std::string Text;  // empty: not drawn
    int32_t X = 0;
};

struct TMultiLabelLayout {
    TMultiLabelPlacedText Near, Far, Center;
};

// Near is the text at the left edge: CaptionLeft, or CaptionRight when the
// layout runs right to left (the modes swap with the texts).
TMultiLabelLayout LayoutMultiLabel(const std::string& ALeft, TMultiLabelWordWrapType ALeftMode,
                                   const std::string& ACenter, const std::string& ARight,
                                   TMultiLabelWordWrapType ARightMode, bool ARightToLeft, int32_t AWidth,
                                   const TTextWidthFunc& AMeasure);

// Shortens a path by putting "..." in place of its leading folders until it
// fits AWidth; the file name itself always stays.
std::string MinimizeFileName(const std::string& APath, int32_t AWidth, const TTextWidthFunc& AMeasure);
