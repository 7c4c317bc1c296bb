#pragma once
// A generous guard for readers that must never hang: runs the work on its own
// thread and reports whether it finished in time. On a timeout the thread is
// left behind (after `unblock` had its chance to free it) and the test fails
// instead of waiting for ever. An exception from the work is raised again.
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

inline bool FinishesWithin(std::chrono::seconds limit, std::function<void()> work,
                           const std::function<void()>& unblock = {}) {
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  std::thread([done, work = std::move(work)] {
    try {
      work();
      done->set_value();
    } catch (...) {
      done->set_exception(std::current_exception());
    }
  }).detach();
  if (finished.wait_for(limit) == std::future_status::ready) {
    finished.get();  // an exception from the work fails the test as usual
    return true;
  }
  if (unblock) {
    unblock();
    finished.wait_for(std::chrono::seconds(5));
  }
  return false;
}
