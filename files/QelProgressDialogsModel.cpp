#include "files/QelProgressDialogsModel.h"

bool TProgressRefreshGate::Due(uint32_t ANow) {
  if (FStarted && ANow >= FLast && static_cast<int64_t>(ANow) - FLast < Interval) return false;
  FStarted = true;
  FLast = ANow;
  return true;
}

std::string ProgressStatusText(int32_t ACurrent, int32_t ATotal) {
  if (ATotal > 0) return std::to_string(ACurrent) + " / " + std::to_string(ATotal);
  return std::to_string(ACurrent);
}
