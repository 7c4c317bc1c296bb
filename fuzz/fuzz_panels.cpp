// Stored panel settings come from the settings file: the options text, the
// splitter proportion in ten-thousandths and the open state code. Whatever
// they hold, parsing and applying them must stay within the panel.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "controls/PanelModels.h"
#include "controls/SplitterPanelModel.h"

namespace {

void Check(bool ACondition) {
  if (!ACondition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, std::size_t ASize) {
  if (ASize < 8 || ASize > 16 * 1024) return 0;
  int32_t stored = 0, code = 0;
  std::memcpy(&stored, AData, 4);
  std::memcpy(&code, AData + 4, 4);
  const std::string_view text(reinterpret_cast<const char*>(AData) + 8, ASize - 8);
  const std::size_t cut1 = text.size() / 3, cut2 = 2 * text.size() / 3;

  const auto options = ParseOptions(text.substr(0, cut1), text.substr(cut1, cut2 - cut1), text.substr(cut2),
                                    (code & 1) != 0);
  for (const auto& o : options) Check(!o.Value.empty() && !o.Caption.empty());
  const std::string value = CheckedValuesAsString(options, ";", true);
  Check(options.empty() ? value == "all" : true);
  const auto places = OptionsPlaces(static_cast<int32_t>(options.size()), code % 5);
  Check(places.size() == options.size());

  TSplitterPanelModel m;
  m.PanelExtent = 100 + (code & 0xFFF);
  m.ResizeBehavior = static_cast<TSplitterPanelResizeBehavior>(static_cast<uint32_t>(code >> 12) % 6);
  m.WindowCreated();
  m.SetSplitterProportionAsInt(stored);
  m.Resize();
  if (m.PanelExtent >= m.MinA + m.MinB) {
    Check(m.SideAExtent >= m.MinA);
    Check(m.SideAExtent <= m.PanelExtent);
  }
  (void)m.GetSplitterProportionAsInt();
  Check(OpenStateSteps(code).size() == ((code >= 0 && code <= 3) ? 2u : 0u));
  return 0;
}
