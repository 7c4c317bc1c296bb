// The single-instance manager: tells whether another instance of the
// program runs for the same user and hands it this instance's command line.
//
// The channel is a UNIX socket in the user's runtime folder
// ($XDG_RUNTIME_DIR, else a private folder /tmp/quorlen-<uid>, mode 0700),
// with mode 0600; the first instance holds a lock file beside it for its
// whole life. A connection from another user is refused (SO_PEERCRED), and
// a later instance talks only to a first instance of its own user.
// Headless: the first instance calls ProcessPending from its event loop.
// Connections are read without blocking: each call takes what has arrived,
// so a client that sends slowly or not at all never holds up the caller;
// each connection has one deadline for its whole message, and only so many
// may wait at once.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/QelBasic.h"

using TNewInstanceParamsProc = std::function<void(const TStrArray& AParams, bool ABatchProcess)>;
using TNewInstanceNotificationProc = std::function<void()>;
using TInstanceClock = std::function<std::chrono::steady_clock::time_point()>;

class TInstanceManager {
 public:
  TInstanceManager(const std::string& AProgID, intptr_t AWindowHandle);
  ~TInstanceManager();
  TInstanceManager(const TInstanceManager&) = delete;
  TInstanceManager& operator=(const TInstanceManager&) = delete;

  TNewInstanceParamsProc OnNewInstanceParams;
  TNewInstanceNotificationProc OnNewInstanceNotification;

  int32_t HandleOfFirstInstance() const { return FHandleOfFirstInstance; }
  bool SetFirstInstanceToForeground() const { return FSetFirstInstanceToForeground; }
  void SetSetFirstInstanceToForeground(bool AValue) { FSetFirstInstanceToForeground = AValue; }
  bool SendParamsToFistInstanceAutomatically() const { return FSendParams; }
  void SetSendParamsToFistInstanceAutomatically(bool AValue) { FSendParams = AValue; }
  bool EnableNewInstanceNotifyProc() const { return FEnableNotify; }
  void SetEnableNewInstanceNotifyProc(bool AValue) { FEnableNotify = AValue; }
  bool DisableNewInstanceNotifyProcForBatchVersion() const { return FDisableNotifyForBatch; }
  void SetDisableNewInstanceNotifyProcForBatchVersion(bool AValue) { FDisableNotifyForBatch = AValue; }

  // True when a first instance of the same user runs; it has then been
  // sent the command line (arguments 1.., relative paths of existing files
  // made absolute) when SendParamsToFistInstanceAutomatically is on.
  // Otherwise this instance becomes the first one and starts listening.
  // When the channel cannot be set up safely, False (the program goes on).
  bool IsOtherInstanceRunning();
  // The desktop decides which window comes to the front; nothing to do.
  int32_t BringWindowToFront(intptr_t AWindowHandle);
  // Takes new connections and whatever the waiting ones have sent, without
  // blocking; raises the events for each complete message. With ATimeoutMs
  // above 0 it waits up to that long for the first complete message.
  // Returns how many messages were accepted.
  int32_t ProcessPending(int32_t ATimeoutMs = 0);
  bool IsListening() const { return FListenFd >= 0; }
  const std::string& ChannelPath() const { return FChannelPath; }

  // A connection must deliver its whole message within this time.
  static constexpr int32_t ConnectionDeadlineMs = 2000;
  // More connections than this waiting at once: the newest are closed.
  static constexpr std::size_t MaxPendingConnections = 16;
  std::size_t PendingConnections() const { return FPending.size(); }
  // The time the connection deadlines are measured with.
  TInstanceClock Clock = [] { return std::chrono::steady_clock::now(); };

  // The per-user folder of the channel, created when missing; empty when
  // no safe folder is available.
  static std::string ChannelDirectory();

 private:
  std::string FProgID;
  intptr_t FWindowHandle = 0;
  int32_t FHandleOfFirstInstance = 0;
  bool FSetFirstInstanceToForeground = true;
  bool FSendParams = true;
  bool FEnableNotify = false;
  bool FDisableNotifyForBatch = true;
  struct TConnection {
    int Fd = -1;
    std::string Received;
    std::chrono::steady_clock::time_point Deadline;
  };
  // New connections from this user, up to the cap.
  void AcceptWaiting();
  // Reads what has arrived on each connection; complete messages are
  // appended to AMessages, finished and late connections are closed.
  struct TMessage;
  void ReadWaiting(std::vector<TMessage>& AMessages);

  std::string FChannelPath;
  int FListenFd = -1;
  int FLockFd = -1;
  std::vector<TConnection> FPending;
};

// The channel's wire form, open for tests that play a foreign client.
namespace InstanceChannel {
// A connected socket, or -1.
int Connect(const std::string& APath);
// Writes one message (the parameters and the batch flag) and closes AFd.
bool SendAndClose(int AFd, const TStrArray& AParams, bool AHasParams, bool ABatch);
// The bytes of one message.
std::string EncodeMessage(const TStrArray& AParams, bool AHasParams, bool ABatch);

enum class TParseResult { Complete, NeedMore, Invalid };
// Reads one message from the start of AData. Complete: the fields are set
// and AUsed tells how many bytes it took. NeedMore: a valid beginning.
// Invalid: no message of ours, or over the limits.
TParseResult ParseMessage(std::string_view AData, TStrArray& AParams, bool& AHasParams, bool& ABatch,
                          std::size_t& AUsed);
// The most bytes a valid message can take.
std::size_t MaxMessageBytes();
}  // namespace InstanceChannel
