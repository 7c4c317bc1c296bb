// Settings values above the INI syntax: a settings text from outside is
// read as the program reads it (window position and size, the increment,
// the text encoding, the interface language) and every value it gives must
// be one the program can use.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/ProgSettings.h"
#include "core/QelTextFiles.h"
#include "framework/QelDocINI.h"
#include "framework/VornProgObjCore.h"
#include "framework/WindowSize.h"

namespace {

void Check(bool ACondition) {
  if (!ACondition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, std::size_t ASize) {
  if (ASize > 64 * 1024) return 0;
  const std::string text(reinterpret_cast<const char*>(AData), ASize);
  TDocINI doc;
  doc.LoadFromText(text);

  for (const TScreenInfo& screen : {TScreenInfo{1600, 1000, 1, 96}, TScreenInfo{0, 0, 2, 0},
                                    TScreenInfo{INT32_MAX, INT32_MAX, 1, 96}, TScreenInfo{INT32_MIN, -1, 0, -5}}) {
    const TWindowSizeRequest r = ReadWindowSize(doc, screen);
    if (r.Maximize) Check(!r.SizeLoaded);
    if (r.HasWidth) Check(r.Width > 0);
    if (r.HasHeight) Check(r.Height > 0);
    if (r.HasLeft && screen.MonitorCount <= 1) Check(int64_t{r.Left} + 50 < screen.Width);
    if (r.HasTop && screen.MonitorCount <= 1) Check(int64_t{r.Top} + 50 < screen.Height);
    Check(r.SizeLoaded == (r.HasLeft || r.HasTop || r.HasWidth || r.HasHeight));
    WindowTooBigForScreen(r.Width, r.Height, screen);
  }

  // Every value of the document, through each reader of a setting.
  for (const auto& section : doc.Sections) {
    for (const auto& key : section.Keys) {
      const std::string& value = key.Value;
      Check(std::isfinite(IncrementFromText(value)));
      int32_t id = -1;
      if (TryParseEncodingName(value, id)) {
        // The name written for a known encoding reads back as that encoding.
        int32_t back = -2;
        Check(TryParseEncodingName(EncodingDisplayName(id, false), back) && back == id);
      }
      const int32_t lang = DetectLanguageNumber(
          value, [&](const std::string&) { return value; }, TLanguageSet::All());
      Check(lang >= 0 && lang < LanguageCount);
      const int32_t limited = DetectLanguageNumber(
          value, [](const std::string&) { return std::string(); }, TLanguageSet{langDE, langFR});
      Check(limited == LANG_EN || limited == LANG_DE || limited == LANG_FR);
    }
  }
  return 0;
}
