#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace pidemo {

// work(0) .. work(count - 1) once each, on as many of `threads` threads as
// the system gives, the calling one among them. A sweep of the orbit is the
// same on any number of threads: a machine that refuses one, or has no
// memory left for it, only waits longer for the answer. The threads are
// joined however the call ends, an exception's unwinding included.
template <typename Work>
void SweepOnThreads(std::size_t count, unsigned threads, const Work& work) {
  std::atomic<std::size_t> next{0};
  const auto worker = [&] {
    for (std::size_t item = next++; item < count; item = next++) work(item);
  };
  struct Joined {
    std::vector<std::thread> Threads;
    Joined() = default;
    Joined(const Joined&) = delete;
    Joined& operator=(const Joined&) = delete;
    ~Joined() {
      for (std::thread& thread : Threads) thread.join();
    }
  } workers;
  try {
    const unsigned helpers = std::max(1U, threads) - 1;
    workers.Threads.reserve(helpers);
    for (unsigned i = 0; i < helpers; ++i) workers.Threads.emplace_back(worker);
  } catch (const std::system_error&) {
  } catch (const std::bad_alloc&) {
  }
  worker();
}

}  // namespace pidemo
