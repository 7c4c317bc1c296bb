/*
 * Assigns the side texts to the left and right edges, hides or shortens them as their modes ask,
 * and gives each text its x position. Hiding is settled before shortening, because the room for a
 * side text depends on which other texts remain. Widths come only from the caller's measuring
 * callback.
 */
#include "controls/MultiLabelLayout.h"

#include "core/QelBasic.h"

std::string MinimizeFileName(const std::string& APath, int32_t AWidth, const TTextWidthFunc& AMeasure) {
    if (AMeasure(APath) <= AWidth) return APath;
    const size_t lastSep = APath.find_last_of('/');
    if (lastSep == std::string::npos) return APath;
    // Keep the root part ("/" or the first folder), drop folders after it
    // one by one.
    const size_t rootEnd = APath.find('/', APath[0] == '/' ? 1 : 0);
    // For "/usr/share/doc/a.txt" the head is "/usr/"; the candidates end in "share/doc/a.txt",
    // "doc/a.txt" and "a.txt", and the last is returned even if too wide.
    const std::string head = APath.substr(0, rootEnd + 1);
    std::string tail = APath.substr(rootEnd + 1);
    for (;;) {
        const std::string candidate = head + ".../" + tail;
        if (AMeasure(candidate) <= AWidth) return candidate;
        const size_t sep = tail.find('/');
        if (sep == std::string::npos) return candidate;
        tail = tail.substr(sep + 1);
    }
}

namespace {

std::string Fit(const std::string& AText, TMultiLabelWordWrapType AMode, const std::string& AOpposite,
                const std::string& ACenter, int32_t W, const TTextWidthFunc& w) {
    // With W 200, a centre 40 wide leaves 100 - 20 - 10 = 70; without a centre, an opposite text
    // 50 wide leaves 140.
    const int32_t room = !TrimText(ACenter).empty() ? W / 2 - w(ACenter) / 2 - 10 : W - w(AOpposite) - 10;
    if (room < 11) return "...";
    if (AMode == mwtDotsRight) return FitTextDotsRight(AText, room, w, "...");
    std::string s = MinimizeFileName(AText, room, w);
    // A long file name can still exceed the room after its folders are gone.
    if (w(s) > room) s = FitTextMiddle(s, room, w, "...");
    return s;
}

}  // namespace

TMultiLabelLayout LayoutMultiLabel(const std::string& ALeft, TMultiLabelWordWrapType ALeftMode,
                                   const std::string& ACenter, const std::string& ARight,
                                   TMultiLabelWordWrapType ARightMode, bool ARightToLeft, int32_t W,
                                   const TTextWidthFunc& w) {
    std::string nearText = ARightToLeft ? ARight : ALeft, farText = ARightToLeft ? ALeft : ARight;
    TMultiLabelWordWrapType nearMode = ARightToLeft ? ARightMode : ALeftMode;
    TMultiLabelWordWrapType farMode = ARightToLeft ? ALeftMode : ARightMode;
    std::string center = ACenter;
    if (nearMode == mwtDotsRightAndHideOthers) {
        if (W - w(farText) < w(nearText) + 10) {
            farText.clear();
            center.clear();
        }
        // From here it is an ordinary dotted text, so one too wide even on its own still gets
        // shortened.
        nearMode = mwtDotsRight;
    }
    if (farMode == mwtDotsRightAndHideOthers) {
        if (W - w(nearText) < w(farText) + 10) {
            nearText.clear();
            center.clear();
        }
        farMode = mwtDotsRight;
    }
    TMultiLabelLayout r;
    if (!nearText.empty()) {
        if (nearMode == mwtDotsRight || nearMode == mwtMinimizeFileName)
            nearText = Fit(nearText, nearMode, farText, center, W, w);
        r.Near = {nearText, 0};
    }
    if (!farText.empty()) {
        // Measured against the near text as already shortened, so the far text gains the room that
        // freed.
        if (farMode == mwtDotsRight || farMode == mwtMinimizeFileName)
            farText = Fit(farText, farMode, nearText, center, W, w);
        r.Far = {farText, W - w(farText)};
    }
    if (!center.empty()) r.Center = {center, (W - w(center)) / 2};
    return r;
}
