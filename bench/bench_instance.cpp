// One pass of the first instance's channel as the GUI thread's timer runs
// it: with nobody connected, and with eight silent clients and one that
// trickles its message, each pass must stay in microseconds.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/QelInstanceManager.h"

namespace {

namespace fs = std::filesystem;

struct Channel {
  std::string dir;
  std::unique_ptr<TInstanceManager> first;
  std::vector<int> clients;
  Channel() {
    std::string tmpl = (fs::temp_directory_path() / "bench-instance-XXXXXX").string();
    dir = ::mkdtemp(tmpl.data());
    ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    first = std::make_unique<TInstanceManager>("bench" + std::to_string(::getpid()), 0);
    first->IsOtherInstanceRunning();
  }
  ~Channel() {
    for (int fd : clients) ::close(fd);
    first.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

void BM_PassWithoutClients(benchmark::State& state) {
  Channel ch;
  for (auto _ : state) benchmark::DoNotOptimize(ch.first->ProcessPending(0));
}
BENCHMARK(BM_PassWithoutClients)->Unit(benchmark::kMicrosecond);

void BM_PassWithSilentAndTricklingClients(benchmark::State& state) {
  Channel ch;
  // The clock stands still, so no client reaches its deadline while timed.
  const auto now = std::chrono::steady_clock::now();
  ch.first->Clock = [now] { return now; };
  for (int i = 0; i < 8; ++i) ch.clients.push_back(InstanceChannel::Connect(ch.first->ChannelPath()));
  const int slow = InstanceChannel::Connect(ch.first->ChannelPath());
  ch.clients.push_back(slow);
  const std::string msg = InstanceChannel::EncodeMessage({std::string(100000, 'p')}, true, false);
  size_t sent = 0;
  for (auto _ : state) {
    // One more byte of the message per pass, never all of it.
    if (sent + 1 < msg.size() && ::send(slow, msg.data() + sent, 1, MSG_DONTWAIT) == 1) ++sent;
    benchmark::DoNotOptimize(ch.first->ProcessPending(0));
  }
  state.counters["pending"] = static_cast<double>(ch.first->PendingConnections());
}
BENCHMARK(BM_PassWithSilentAndTricklingClients)->Unit(benchmark::kMicrosecond);

}  // namespace
