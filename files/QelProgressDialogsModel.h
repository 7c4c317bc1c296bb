#pragma once
// Window-free parts of the progress windows: when a refresh is due, and the
// status text.

#include <cstdint>
#include <string>

// A progress window refreshes at most once per interval. The tick is a
// 32-bit millisecond count that wraps after about 49 days; a tick below the
// last one counts as a full interval later.
class TProgressRefreshGate {
 public:
  int32_t Interval = 200;
  // True, and remembers ANow, when a refresh is due.
  bool Due(uint32_t ANow);

 private:
  uint32_t FLast = 0;
  bool FStarted = false;
};

// "5 / 10" with a known total, else "5".
std::string ProgressStatusText(int32_t ACurrent, int32_t ATotal);
