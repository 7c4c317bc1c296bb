// Hints of the main window's buttons, from the current catalogue. No window
// involved.
#pragma once
#include <cstdint>
#include <string>

// The hint of a copy button: the action with the notation's name, a blank
// and CR LF, then where the clipboard settings are. ASingleValue: the row
// holds one value (HEX and TColor). ARightToLeft: the hint is shown right to
// left, so the action's parts around the name stand in reading order.
std::string CopyButtonHint(const std::string& ANotation, bool ASingleValue, bool ARightToLeft);

// The hint of the pick button for a pick mode (0 hold and release, 1 click,
// move and click), the two sentences joined by a blank and LF. False for
// any other mode: the hint then stays as it is.
bool TintletModeHint(int32_t APickMode, std::string& AHint);
