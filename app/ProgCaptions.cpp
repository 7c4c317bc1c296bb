#include "app/ProgCaptions.h"

#include "core/QelBasic.h"
#include "lang/SprResGlobal.h"

std::string CopyButtonHint(const std::string& ANotation, bool ASingleValue, bool ARightToLeft) {
    std::string action = SprText(ASingleValue ? 549 : 550);
    const size_t at = action.find("<X>");
    if (at != std::string::npos && ARightToLeft) {
        // Right-to-left catalogue texts keep a sentence around a placeholder
        // in left-to-right screen order: the part read last stands first.
        const std::string before = TrimText(std::string_view(action).substr(0, at));
        const std::string after = TrimText(std::string_view(action).substr(at + 3));
        action = after + (after.empty() ? "" : " ") + ANotation + (before.empty() ? "" : " ") + before;
    } else if (at != std::string::npos) {
        action.replace(at, 3, ANotation);
    }
    return action + " \r\n" + SprText(1000);
}

bool TintletModeHint(int32_t APickMode, std::string& AHint) {
    switch (APickMode) {
        case 0: AHint = SprText(1001) + " \n" + SprText(1002); return true;
        case 1: AHint = SprText(1003) + " \n" + SprText(1004); return true;
        default: return false;
    }
}
