/*
 * Lets the first running instance of a program take over the command lines of later ones through a
 * Unix socket in a folder private to the user. A lock file decides who is first: its holder
 * listens, and a later instance connects, sends one message and learns that another runs. The
 * first instance has to call ProcessPending repeatedly; each round accepts connections, gathers
 * their bytes and parses them, and the events run at the end. Connections still incomplete stay in
 * FPending between calls, and the destructor closes them, the channel and the lock.
 */
#include "framework/QelInstanceManager.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

namespace {

constexpr char kMagic[4] = {'Q', 'I', 'M', '1'};
constexpr uint8_t kFlagBatch = 1;
constexpr uint8_t kFlagParams = 2;
// A command line is small; anything bigger is no honest message.
constexpr uint32_t kMaxMessage = 1u << 20;
constexpr uint32_t kMaxParams = 4096;

// A folder only this user can enter and write.
bool IsPrivateDirectory(const std::string& ADir) {
  // lstat does not follow a symbolic link, so a link to a private folder fails the S_ISDIR test.
  // The mask 077 rejects a folder with any group or other permission: 0700 passes, 0750 does not.
  struct stat st {};
  if (lstat(ADir.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

// Keeps the name a single path component: a slash or dot turns into an underscore, so "my/app.1"
// gives "my_app_1". An empty ID still yields a usable name.
std::string SafeName(const std::string& AProgID) {
  std::string r;
  for (char c : AProgID) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    r += ok ? c : '_';
  }
  return r.empty() ? std::string("_") : r;
}

bool MakeAddress(const std::string& APath, sockaddr_un& AAddr) {
  std::memset(&AAddr, 0, sizeof(AAddr));
  AAddr.sun_family = AF_UNIX;
  // The path must leave room for the terminating NUL, which the memset above has already put
  // there.
  if (APath.size() >= sizeof(AAddr.sun_path)) return false;
  std::memcpy(AAddr.sun_path, APath.data(), APath.size());
  return true;
}

// The kernel supplies these credentials, so the peer cannot state a user ID of its own choosing in
// the message.
bool PeerUid(int AFd, uid_t& AUid) {
  ucred cred {};
  socklen_t len = sizeof(cred);
  if (getsockopt(AFd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof(cred)) return false;
  AUid = cred.uid;
  return true;
}

bool WriteAll(int AFd, const std::string& AData) {
  size_t done = 0;
  while (done < AData.size()) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a peer that has gone
    // into an error return instead of a SIGPIPE that would end the process.
    const ssize_t n = send(AFd, AData.data() + done, AData.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

uint32_t GetU32(std::string_view AData, std::size_t APos) {
  // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended over the
  // higher bytes. The caller makes sure that four bytes exist at APos.
  const auto b = [&](std::size_t i) { return uint32_t{static_cast<unsigned char>(AData[APos + i])}; };
  return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

// Low byte first whatever the machine's order, matching GetU32: 258 is written as 02 01 00 00.
void AppendU32(std::string& AOut, uint32_t AValue) {
  for (int i = 0; i < 4; ++i) AOut += static_cast<char>((AValue >> (8 * i)) & 0xFF);
}

constexpr std::size_t kHeaderSize = 9;  // magic, flags, count

// A relative name of an existing file or folder, seen from this instance's
// working folder; the first instance works elsewhere.
std::string AbsoluteIfExisting(const std::string& AArg) {
  // Absolute paths need no change, and arguments with a leading dash are passed on as switches
  // even if a file has that name.
  if (AArg.empty() || AArg[0] == '/' || AArg[0] == '-') return AArg;
  std::error_code ec;
  if (!std::filesystem::exists(AArg, ec)) return AArg;
  const auto abs = std::filesystem::absolute(AArg, ec);
  return ec ? AArg : abs.string();
}

}  // namespace

namespace InstanceChannel {

int Connect(const std::string& APath) {
  sockaddr_un addr {};
  if (!MakeAddress(APath, addr)) return -1;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Layout: magic, one flag byte, the count, then a length and the bytes for each parameter. The
// single parameter "ab" with AHasParams gives 4 + 1 + 4 + 4 + 2 = 15 bytes. Without AHasParams the
// count is 0, whatever AParams holds.
std::string EncodeMessage(const TStrArray& AParams, bool AHasParams, bool ABatch) {
  std::string msg(kMagic, 4);
  msg += static_cast<char>((ABatch ? kFlagBatch : 0) | (AHasParams ? kFlagParams : 0));
  const TStrArray none;
  const TStrArray& params = AHasParams ? AParams : none;
  AppendU32(msg, static_cast<uint32_t>(params.size()));
  for (const std::string& p : params) {
    AppendU32(msg, static_cast<uint32_t>(p.size()));
    msg += p;
  }
  return msg;
}

// Takes over AFd: it is closed whether or not the write succeeds, so the caller must not use it
// again.
bool SendAndClose(int AFd, const TStrArray& AParams, bool AHasParams, bool ABatch) {
  const bool ok = WriteAll(AFd, EncodeMessage(AParams, AHasParams, ABatch));
  close(AFd);
  return ok;
}

// The longest message ParseMessage accepts: 9 + 4 * 4096 + 1048576 = 1064969 bytes. ReadWaiting
// buffers no more than this per connection.
std::size_t MaxMessageBytes() { return kHeaderSize + std::size_t{4} * kMaxParams + kMaxMessage; }

// Can be called again from the start each time more bytes arrive, as it keeps no state between
// calls. Only Complete fills AParams, sets the two flags and gives AUsed the length of the
// message; bytes after that are left to the caller.
TParseResult ParseMessage(std::string_view AData, TStrArray& AParams, bool& AHasParams, bool& ABatch,
                          std::size_t& AUsed) {
  AParams.clear();
  AUsed = 0;
  // Each step first checks what has arrived so far, so a partial message
  // is told from a wrong one as early as possible.
  if (!AData.empty() && std::memcmp(AData.data(), kMagic, std::min<std::size_t>(AData.size(), 4)) != 0)
    return TParseResult::Invalid;
  if (AData.size() < kHeaderSize) return TParseResult::NeedMore;
  const uint32_t count = GetU32(AData, 5);
  if (count > kMaxParams) return TParseResult::Invalid;
  // Walk the lengths first; the texts are copied only once all is there.
  std::size_t pos = kHeaderSize;
  uint32_t total = 0;
  for (uint32_t i = 0; i < count; ++i) {
    // pos never passes the end of AData, so this unsigned subtraction cannot wrap.
    if (AData.size() - pos < 4) return TParseResult::NeedMore;
    const uint32_t len = GetU32(AData, pos);
    // Compared by subtraction because total + len could overflow 32 bits; total stays within
    // kMaxMessage, so the difference cannot wrap.
    if (len > kMaxMessage - total) return TParseResult::Invalid;
    total += len;
    pos += 4;
    if (AData.size() - pos < len) return TParseResult::NeedMore;
    pos += len;
  }
  const auto flags = static_cast<uint8_t>(AData[4]);
  ABatch = (flags & kFlagBatch) != 0;
  AHasParams = (flags & kFlagParams) != 0;
  AParams.reserve(count);
  // The first pass has proved that every length and text lies before pos, so nothing is checked
  // again here.
  for (std::size_t at = kHeaderSize; at < pos;) {
    const uint32_t len = GetU32(AData, at);
    AParams.emplace_back(AData.substr(at + 4, len));
    at += 4 + len;
  }
  AUsed = pos;
  return TParseResult::Complete;
}

}  // namespace InstanceChannel

TInstanceManager::TInstanceManager(const std::string& AProgID, intptr_t AWindowHandle)
    : FProgID(AProgID), FWindowHandle(AWindowHandle) {}

// One parsed message, held until ProcessPending has finished with the sockets and can run the
// events.
struct TInstanceManager::TMessage {
  TStrArray Params;
  bool HasParams = false;
  bool Batch = false;
};

// The socket file is removed while the lock is still held. Were the lock released first, a new
// instance could bind its own channel at the same path and lose it to this unlink.
TInstanceManager::~TInstanceManager() {
  for (const TConnection& c : FPending) close(c.Fd);
  if (FListenFd >= 0) {
    close(FListenFd);
    unlink(FChannelPath.c_str());
  }
  if (FLockFd >= 0) close(FLockFd);
}

std::string TInstanceManager::ChannelDirectory() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/' && IsPrivateDirectory(runtime)) return runtime;
  const std::string dir = "/tmp/quorlen-" + std::to_string(getuid());
  // An existing folder is accepted here, since the check below decides whether its owner and mode
  // will do. An empty result means there is no usable folder.
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {};
  return IsPrivateDirectory(dir) ? dir : std::string();
}

// True means another instance holds the lock. False means this one goes on by itself, normally as
// the listening first instance, but also when no channel could be set up.
bool TInstanceManager::IsOtherInstanceRunning() {
  if (FListenFd >= 0) return false;
  const std::string dir = ChannelDirectory();
  if (dir.empty()) return false;
  const std::string base = dir + "/quorlen-" + SafeName(FProgID);
  FChannelPath = base + ".sock";
  sockaddr_un addr {};
  if (!MakeAddress(FChannelPath, addr)) return false;

  // A lock kept from an earlier call that failed to start listening is used again; locking the
  // same descriptor twice succeeds.
  if (FLockFd < 0) FLockFd = open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (FLockFd < 0) return false;
  // The kernel drops this lock when its holder ends, even by a crash, so unlike the socket file it
  // cannot go stale.
  if (flock(FLockFd, LOCK_EX | LOCK_NB) != 0) {
    // The first instance holds the lock; it may still be setting up its
    // channel, so give it a moment.
    close(FLockFd);
    FLockFd = -1;
    // Up to 40 tries 50 ms apart, about two seconds in all.
    for (int attempt = 0; attempt < 40; ++attempt) {
      const int fd = InstanceChannel::Connect(FChannelPath);
      if (fd >= 0) {
        uid_t peer = 0;
        if (!PeerUid(fd, peer) || peer != getuid()) {
          close(fd);
          return false;
        }
        TStrArray params = GetCmdLineItems();
        if (!params.empty()) params.erase(params.begin());
        for (std::string& p : params) p = AbsoluteIfExisting(p);
        const bool batch = HasCmdLineSwitch("-cl") || HasCmdLineSwitch("-batch");
        InstanceChannel::SendAndClose(fd, params, FSendParams, batch);
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;  // the lock says another instance runs, even if it does not answer
  }

  // Only the lock holder gets here, so the file removed cannot belong to a live first instance.
  // bind would fail if it still existed.
  unlink(FChannelPath.c_str());  // left behind by an instance that crashed
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  // Makes bind create the socket file with no access for others from the start. The mask applies
  // to the whole process, so it is put back right after.
  const mode_t old = umask(0177);
  const int bound = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
  umask(old);
  if (bound != 0 || chmod(FChannelPath.c_str(), 0600) != 0 || listen(fd, 32) != 0) {
    close(fd);
    return false;
  }
  // Set only once listening works, since the other methods and the destructor take a valid
  // FListenFd to mean that this instance owns the channel.
  FListenFd = fd;
  return false;
}

int32_t TInstanceManager::BringWindowToFront(intptr_t /*AWindowHandle*/) { return 0; }

void TInstanceManager::AcceptWaiting() {
  // Bounded, so a client that keeps connecting cannot keep the caller here.
  for (int round = 0; round < 64; ++round) {
    const int fd = accept4(FListenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;  // EAGAIN: none left waiting
    }
    uid_t peer = 0;
    // Connections of other users or beyond the limit are closed at once, and the loop goes on
    // emptying the queue.
    if (!PeerUid(fd, peer) || peer != getuid() || FPending.size() >= MaxPendingConnections) {
      close(fd);
      continue;
    }
    // The deadline runs from acceptance and later bytes do not extend it, so a slow sender cannot
    // hold its place for good.
    FPending.push_back({fd, {}, Clock() + std::chrono::milliseconds(ConnectionDeadlineMs)});
  }
}

void TInstanceManager::ReadWaiting(std::vector<TMessage>& AMessages) {
  const auto now = Clock();
  const std::size_t cap = InstanceChannel::MaxMessageBytes();
  for (std::size_t i = 0; i < FPending.size();) {
    TConnection& c = FPending[i];
    bool done = false;  // complete, wrong, closed by the peer, or late
    for (;;) {
      char buf[8192];
      const std::size_t room = std::min(sizeof buf, cap - c.Received.size());
      if (room == 0) break;
      const ssize_t n = recv(c.Fd, buf, room, MSG_DONTWAIT);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
      // Zero means the peer closed, which is normal as the sender closes right after writing. What
      // has arrived is still parsed below, so a complete message counts and a partial one is
      // dropped.
      if (n <= 0) {
        done = true;
        break;
      }
      c.Received.append(buf, static_cast<std::size_t>(n));
    }
    TMessage msg;
    std::size_t used = 0;
    switch (InstanceChannel::ParseMessage(c.Received, msg.Params, msg.HasParams, msg.Batch, used)) {
      case InstanceChannel::TParseResult::Complete:
        AMessages.push_back(std::move(msg));
        done = true;
        break;
      case InstanceChannel::TParseResult::Invalid:
        done = true;
        break;
      case InstanceChannel::TParseResult::NeedMore:
        if (now >= c.Deadline || c.Received.size() >= cap) done = true;
        break;
    }
    if (done) {
      close(c.Fd);
      // The next connection moves into slot i, so the index advances only when nothing is erased.
      // The reference c is no longer valid after this.
      FPending.erase(FPending.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

// Returns the number of messages received, as soon as one round brings any. With a timeout of 0 or
// less it makes a single round without waiting.
int32_t TInstanceManager::ProcessPending(int32_t ATimeoutMs) {
  if (FListenFd < 0) return 0;
  const auto waitEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, ATimeoutMs));
  std::vector<TMessage> messages;
  for (;;) {
    AcceptWaiting();
    ReadWaiting(messages);
    if (!messages.empty()) break;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(waitEnd - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    // Sleep until something arrives, at most until the wait ends.
    std::vector<pollfd> fds;
    fds.push_back({FListenFd, POLLIN, 0});
    for (const TConnection& c : FPending) fds.push_back({c.Fd, POLLIN, 0});
    // Waits are cut into slices of at most 100 ms, so that ReadWaiting also drops late connections
    // when nothing arrives. A silent wait of 250 ms takes slices of about 100, 100 and 50.
    const int rc = poll(fds.data(), fds.size(), static_cast<int>(std::min<int64_t>(left, 100)));
    if (rc < 0 && errno != EINTR) break;
  }
  // The events run after the bookkeeping, so a handler may call in again.
  for (const TMessage& msg : messages) {
    if (msg.HasParams && OnNewInstanceParams) OnNewInstanceParams(msg.Params, msg.Batch);
    // A message without parameters still raises the notification, as a plain second start should
    // be noticed too; batch messages can be exempted.
    if (FEnableNotify && !(FDisableNotifyForBatch && msg.Batch) && OnNewInstanceNotification)
      OnNewInstanceNotification();
  }
  return static_cast<int32_t>(messages.size());
}
