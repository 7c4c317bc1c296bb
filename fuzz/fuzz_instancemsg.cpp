// Messages on the single-instance channel, as a later instance (or any
// process of the same user) may send them. A complete message must take no
// more than the bytes given, encode back to the same bytes, and every
// shorter piece of it must read as incomplete, never as another message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "framework/QelInstanceManager.h"

namespace {

void Check(bool ACondition) {
  if (!ACondition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, std::size_t ASize) {
  const std::string_view data(reinterpret_cast<const char*>(AData), ASize);
  TStrArray params;
  bool hasParams = false, batch = false;
  std::size_t used = 0;
  const auto result = InstanceChannel::ParseMessage(data, params, hasParams, batch, used);
  if (result != InstanceChannel::TParseResult::Complete) {
    Check(used == 0);
    return 0;
  }
  Check(used >= 9 && used <= data.size() && used <= InstanceChannel::MaxMessageBytes());
  // The flag byte may carry bits we ignore; the rest must come back as sent.
  std::string sent(data.substr(0, used));
  sent[4] = static_cast<char>(sent[4] & 3);
  if (hasParams) Check(InstanceChannel::EncodeMessage(params, true, batch) == sent);
  TStrArray again;
  bool h = false, b = false;
  std::size_t u = 0;
  for (std::size_t cut : {std::size_t{0}, used / 2, used - 1})
    Check(InstanceChannel::ParseMessage(data.substr(0, cut), again, h, b, u) ==
          InstanceChannel::TParseResult::NeedMore);
  return 0;
}
