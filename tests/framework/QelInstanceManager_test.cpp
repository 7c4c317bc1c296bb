#include "framework/QelInstanceManager.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A private runtime folder per test, and a program ID no other test uses.
class InstanceChannelDir : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    FDir = fs::temp_directory_path() / ("qim_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(FDir);
    fs::create_directories(FDir);
    fs::permissions(FDir, fs::perms::owner_all, fs::perm_options::replace);
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    FOldRuntime = old ? old : "";
    FHadRuntime = old != nullptr;
    setenv("XDG_RUNTIME_DIR", FDir.c_str(), 1);
    FProgID = "T" + std::to_string(::getpid()) + name.substr(0, 8);
    FSavedCmdLine = GetCmdLineItems();
  }
  void TearDown() override {
    SetCmdLineItems(FSavedCmdLine);
    if (FHadRuntime)
      setenv("XDG_RUNTIME_DIR", FOldRuntime.c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
    fs::remove_all(FDir);
  }

  // Runs AChild in a forked process and returns its exit status.
  template <typename F>
  pid_t Fork(F AChild) {
    const pid_t pid = fork();
    if (pid == 0) _exit(AChild());
    return pid;
  }
  static int Wait(pid_t APid) {
    int status = 0;
    waitpid(APid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Lets the first instance answer until ADone holds or time runs out.
  static void ServeUntil(TInstanceManager& AFirst, const std::function<bool()>& ADone, int AMs = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(AMs);
    while (!ADone() && std::chrono::steady_clock::now() < end) AFirst.ProcessPending(50);
  }

  fs::path FDir;
  std::string FOldRuntime;
  bool FHadRuntime = false;
  std::string FProgID;
  TStrArray FSavedCmdLine;
};

}  // namespace

TEST_F(InstanceChannelDir, SecondProcessHandsItsCommandLineToTheFirst) {
  std::ofstream(FDir / "picked.txt") << "x";
  TInstanceManager first(FProgID, 0);
  first.SetEnableNewInstanceNotifyProc(true);
  ASSERT_FALSE(first.IsOtherInstanceRunning());
  ASSERT_TRUE(first.IsListening());
  struct stat st {};
  ASSERT_EQ(stat(first.ChannelPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  struct Case {
    TStrArray Args;
    TStrArray Expected;
    bool Batch;
    int Notifications;
  };
  const Case cases[] = {
      {{"picked.txt", "x=1"}, {(FDir / "picked.txt").string(), "x=1"}, false, 1},
      // a batch run does not bring the first instance's window forward
      {{"-cl", "missing.txt"}, {"-cl", "missing.txt"}, true, 0},
  };
  for (const Case& c : cases) {
    TStrArray got;
    bool gotBatch = false;
    int received = 0, notified = 0;
    first.OnNewInstanceParams = [&](const TStrArray& AParams, bool ABatch) {
      got = AParams;
      gotBatch = ABatch;
      ++received;
    };
    first.OnNewInstanceNotification = [&] { ++notified; };
    const pid_t child = Fork([&] {
      if (chdir(FDir.c_str()) != 0) return 3;
      TStrArray cmd{"/usr/bin/tintlet"};
      cmd.insert(cmd.end(), c.Args.begin(), c.Args.end());
      SetCmdLineItems(cmd);
      TInstanceManager second(FProgID, 0);
      return second.IsOtherInstanceRunning() ? 0 : 1;
    });
    ServeUntil(first, [&] { return received > 0; });
    EXPECT_EQ(Wait(child), 0);  // the second instance learnt that it must end
    EXPECT_EQ(received, 1);
    EXPECT_EQ(got, c.Expected);
    EXPECT_EQ(gotBatch, c.Batch);
    EXPECT_EQ(notified, c.Notifications);
  }
}

TEST_F(InstanceChannelDir, WithoutSendingOnlyTheNotificationArrives) {
  TInstanceManager first(FProgID, 0);
  first.SetEnableNewInstanceNotifyProc(true);
  ASSERT_FALSE(first.IsOtherInstanceRunning());
  int received = 0, notified = 0;
  first.OnNewInstanceParams = [&](const TStrArray&, bool) { ++received; };
  first.OnNewInstanceNotification = [&] { ++notified; };
  const pid_t child = Fork([&] {
    SetCmdLineItems({"/usr/bin/tintlet", "secret"});
    TInstanceManager second(FProgID, 0);
    second.SetSendParamsToFistInstanceAutomatically(false);
    return second.IsOtherInstanceRunning() ? 0 : 1;
  });
  ServeUntil(first, [&] { return notified > 0; });
  EXPECT_EQ(Wait(child), 0);
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(received, 0);
}

TEST_F(InstanceChannelDir, AfterTheFirstEndsTheNextOneBecomesFirst) {
  std::string path;
  {
    TInstanceManager first(FProgID, 0);
    ASSERT_FALSE(first.IsOtherInstanceRunning());
    path = first.ChannelPath();
  }
  EXPECT_FALSE(fs::exists(path));
  // A socket file left by a crashed instance does not block the next start.
  std::ofstream(path) << "stale";
  TInstanceManager next(FProgID, 0);
  EXPECT_FALSE(next.IsOtherInstanceRunning());
  EXPECT_TRUE(next.IsListening());
}

TEST_F(InstanceChannelDir, MalformedMessagesAreDropped) {
  TInstanceManager first(FProgID, 0);
  ASSERT_FALSE(first.IsOtherInstanceRunning());
  int received = 0;
  first.OnNewInstanceParams = [&](const TStrArray&, bool) { ++received; };
  const std::string garbage[] = {"", "XXXX", std::string("QIM1\x02\xff\xff\xff\xff", 9),
                                 std::string("QIM1\x02\x01\0\0\0\xff\xff\xff\x7f", 13)};
  for (const std::string& g : garbage) {
    const int fd = InstanceChannel::Connect(first.ChannelPath());
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, g.data(), g.size()), static_cast<ssize_t>(g.size()));
    close(fd);
    EXPECT_EQ(first.ProcessPending(200), 0);
  }
  EXPECT_EQ(received, 0);
  // The channel still works afterwards.
  const int fd = InstanceChannel::Connect(first.ChannelPath());
  ASSERT_TRUE(InstanceChannel::SendAndClose(fd, {"ok"}, true, false));
  EXPECT_EQ(first.ProcessPending(1000), 1);
  EXPECT_EQ(received, 1);
}

TEST_F(InstanceChannelDir, AnOpenRuntimeFolderIsNotUsed) {
  fs::permissions(FDir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec,
                  fs::perm_options::replace);
  const std::string dir = TInstanceManager::ChannelDirectory();
  ASSERT_FALSE(dir.empty());
  EXPECT_NE(dir, FDir.string());
  EXPECT_EQ(dir, "/tmp/quorlen-" + std::to_string(getuid()));
  struct stat st {};
  ASSERT_EQ(lstat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(InstanceChannelDir, AnotherUsersParametersAreRefused) {
  if (getuid() != 0) GTEST_SKIP() << "needs root to play another user";
  TInstanceManager first(FProgID, 0);
  ASSERT_FALSE(first.IsOtherInstanceRunning());
  // Open the door wide, so only the peer check stands in the way.
  fs::permissions(FDir, fs::perms::all, fs::perm_options::replace);
  fs::permissions(first.ChannelPath(), fs::perms::all, fs::perm_options::replace);
  int received = 0;
  first.OnNewInstanceParams = [&](const TStrArray&, bool) { ++received; };
  const std::string path = first.ChannelPath();
  const pid_t child = Fork([&] {
    if (setgid(65534) != 0 || setuid(65534) != 0) return 3;
    const int fd = InstanceChannel::Connect(path);
    if (fd < 0) return 2;
    // The first instance may hang up before all is written; connecting is
    // what shows that only the peer check stands in the way.
    InstanceChannel::SendAndClose(fd, {"--evil"}, true, false);
    return 0;
  });
  ServeUntil(first, [] { return false; }, 1500);
  EXPECT_EQ(Wait(child), 0);  // it did connect
  EXPECT_EQ(received, 0);
}

// One message taken apart at every length: each prefix waits for more, the
// whole is complete, and messages past the limits are refused early.
TEST(InstanceMessage, ParsesCompletePartialAndWrongMessages) {
  const std::string msg = InstanceChannel::EncodeMessage({"a", "", "xyz"}, true, true);
  TStrArray params;
  bool hasParams = false, batch = false;
  std::size_t used = 0;
  for (std::size_t n = 0; n < msg.size(); ++n)
    ASSERT_EQ(InstanceChannel::ParseMessage(msg.substr(0, n), params, hasParams, batch, used),
              InstanceChannel::TParseResult::NeedMore)
        << n;
  ASSERT_EQ(InstanceChannel::ParseMessage(msg + "tail", params, hasParams, batch, used),
            InstanceChannel::TParseResult::Complete);
  EXPECT_EQ(params, (TStrArray{"a", "", "xyz"}));
  EXPECT_TRUE(hasParams);
  EXPECT_TRUE(batch);
  EXPECT_EQ(used, msg.size());

  using namespace std::string_literals;
  struct Case {
    std::string bytes;
    InstanceChannel::TParseResult result;
  } cases[] = {
      {"X", InstanceChannel::TParseResult::Invalid},
      {"QIMX", InstanceChannel::TParseResult::Invalid},
      {"QIM1\x02\x00\x00\x00\x00"s, InstanceChannel::TParseResult::Complete},
      {"QIM1\x02\x01\x10\x00\x00"s, InstanceChannel::TParseResult::Invalid},                  // 4097 texts
      {"QIM1\x02\x01\x00\x00\x00\x01\x00\x10\x00"s, InstanceChannel::TParseResult::Invalid},  // 1 MB + 1
      {"QIM1\x02\x01\x00\x00\x00\x00\x00\x10\x00"s, InstanceChannel::TParseResult::NeedMore},  // 1 MB, not yet sent
  };
  for (const Case& c : cases)
    EXPECT_EQ(InstanceChannel::ParseMessage(c.bytes, params, hasParams, batch, used), c.result) << c.bytes.size();
  EXPECT_EQ(InstanceChannel::EncodeMessage({"secret"}, false, false), "QIM1\x00\x00\x00\x00\x00"s);
}

namespace {

// True when the peer has closed the connection (nothing more to read).
bool PeerClosed(int AFd) {
  pollfd p {AFd, POLLIN, 0};
  if (poll(&p, 1, 0) <= 0) return false;
  char c;
  return recv(AFd, &c, 1, MSG_DONTWAIT) == 0;
}

}  // namespace

// Clients that send slowly or not at all never hold up the first instance:
// with a clock that stands still, one call takes what has arrived, answers
// the complete message behind them and returns; the slow ones wait for
// later calls until their deadline.
TEST_F(InstanceChannelDir, SlowAndSilentClientsNeverBlock) {
  TInstanceManager first(FProgID, 0);
  ASSERT_FALSE(first.IsOtherInstanceRunning());
  auto now = std::chrono::steady_clock::now();
  first.Clock = [&] { return now; };
  std::vector<TStrArray> got;
  first.OnNewInstanceParams = [&](const TStrArray& AParams, bool) { got.push_back(AParams); };

  std::vector<int> silent;
  for (int i = 0; i < 8; ++i) silent.push_back(InstanceChannel::Connect(first.ChannelPath()));
  const int slow = InstanceChannel::Connect(first.ChannelPath());
  const std::string slowMsg = InstanceChannel::EncodeMessage({"one", "two", "three"}, true, false);
  const std::size_t steps[] = {3, 9, 16, 23, slowMsg.size()};
  ASSERT_EQ(send(slow, slowMsg.data(), steps[0], 0), static_cast<ssize_t>(steps[0]));
  const int quick = InstanceChannel::Connect(first.ChannelPath());
  ASSERT_TRUE(InstanceChannel::SendAndClose(quick, {"quick"}, true, false));

  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(first.ProcessPending(0), 1);
  const auto spent = std::chrono::steady_clock::now() - t0;
  RecordProperty("FirstCallMicroseconds",
                 static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(spent).count()));
  EXPECT_EQ(got, (std::vector<TStrArray>{{"quick"}}));
  EXPECT_EQ(first.PendingConnections(), 9u);

  // The slow client's message grows over several calls and then arrives.
  for (std::size_t k = 1; k < std::size(steps); ++k) {
    EXPECT_EQ(first.ProcessPending(0), 0);
    ASSERT_EQ(send(slow, slowMsg.data() + steps[k - 1], steps[k] - steps[k - 1], 0),
              static_cast<ssize_t>(steps[k] - steps[k - 1]));
  }
  EXPECT_EQ(first.ProcessPending(0), 1);
  EXPECT_EQ(got.back(), (TStrArray{"one", "two", "three"}));
  EXPECT_EQ(first.PendingConnections(), 8u);
  EXPECT_TRUE(PeerClosed(slow));

  // One deadline for the whole message: the silent ones are dropped once
  // it has passed, however often they were looked at before.
  now += std::chrono::milliseconds(TInstanceManager::ConnectionDeadlineMs - 1);
  EXPECT_EQ(first.ProcessPending(0), 0);
  EXPECT_EQ(first.PendingConnections(), 8u);
  now += std::chrono::milliseconds(1);
  EXPECT_EQ(first.ProcessPending(0), 0);
  EXPECT_EQ(first.PendingConnections(), 0u);
  for (int fd : silent) {
    EXPECT_TRUE(PeerClosed(fd));
    close(fd);
  }
  close(slow);
}

TEST_F(InstanceChannelDir, PendingConnectionsAreCapped) {
  TInstanceManager first(FProgID, 0);
  ASSERT_FALSE(first.IsOtherInstanceRunning());
  std::vector<int> fds;
  // Connecting is done in turns: the listen queue itself is short.
  for (std::size_t i = 0; i < TInstanceManager::MaxPendingConnections + 4; ++i) {
    fds.push_back(InstanceChannel::Connect(first.ChannelPath()));
    ASSERT_GE(fds.back(), 0);
    first.ProcessPending(0);
  }
  EXPECT_EQ(first.PendingConnections(), TInstanceManager::MaxPendingConnections);
  std::size_t closed = 0;
  for (int fd : fds) closed += PeerClosed(fd);
  EXPECT_EQ(closed, 4u);
  // The waiting ones still deliver.
  int received = 0;
  first.OnNewInstanceParams = [&](const TStrArray&, bool) { ++received; };
  const std::string msg = InstanceChannel::EncodeMessage({"x"}, true, false);
  ASSERT_EQ(send(fds[0], msg.data(), msg.size(), 0), static_cast<ssize_t>(msg.size()));
  EXPECT_EQ(first.ProcessPending(1000), 1);
  EXPECT_EQ(received, 1);
  for (int fd : fds) close(fd);
}
