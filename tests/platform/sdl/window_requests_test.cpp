/*
 * Plays both sides of a WindowRequests object: a spawned thread asks to open, close and end, while
 * the test's own thread serves the requests. The two meet only through that object, so the first
 * test checks both the order in which requests come out and the answer that travels back. The
 * second test polls without another thread, before and after the end.
 */
#include "platform/sdl/window_requests.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

namespace pidemo {
namespace {

using Clock = std::chrono::steady_clock;
using Request = WindowRequests::Request;

// Long enough that a request which should come at once is plainly lost.
constexpr auto kStuck = std::chrono::seconds(30);

// The window's side as RunWindowLoop plays it: answers each request with
// `screen` (Open) or nothing (Close) until the end, and notes what came.
std::vector<Request> ServeUntilEnd(WindowRequests& requests, std::optional<ScreenSize> screen) {
  std::vector<Request> served;
  for (;;) {
    const Request request = requests.WaitUntil(Clock::now() + kStuck);
    served.push_back(request);
    switch (request) {
      case Request::Open:
        requests.Answer(screen);
        break;
      case Request::Close:
        requests.Answer();
        break;
      // None is recorded before the loop gives up, so a request that never came shows in the
      // returned list.
      case Request::End:
      case Request::None:
        return served;
    }
  }
}

TEST(WindowRequestsTest, OpenAndCloseAreCarriedOutByTheWindowsThread) {
  const std::optional<ScreenSize> answers[] = {ScreenSize{640, 480}, std::nullopt};
  for (const std::optional<ScreenSize>& answer : answers) {
    WindowRequests requests;
    std::optional<ScreenSize> opened;
    std::thread estimation([&] {
      opened = requests.Open();
      requests.Close();
      requests.End({255, "^C\n"});
    });
    const std::vector<Request> served = ServeUntilEnd(requests, answer);
    // The other thread writes opened without a lock; the join orders that write before the reads
    // below.
    estimation.join();

    EXPECT_EQ(served, (std::vector<Request>{Request::Open, Request::Close, Request::End}));
    ASSERT_EQ(opened.has_value(), answer.has_value());
    if (answer) {
      EXPECT_EQ(opened->Width, answer->Width);
      EXPECT_EQ(opened->Height, answer->Height);
    }
    EXPECT_EQ(requests.Ending().ExitStatus(), 255);
    EXPECT_EQ(requests.Ending().Message(), "^C\n");
  }
}

TEST(WindowRequestsTest, NothingAskedIsNoneAtTheDeadline) {
  WindowRequests requests;
  EXPECT_EQ(requests.WaitUntil(Clock::now() + std::chrono::milliseconds(5)), Request::None);
  requests.End({0, ""});
  // The deadline has already passed here, yet End is still reported, and reading it does not use
  // it up.
  EXPECT_EQ(requests.WaitUntil(Clock::now()), Request::End) << "the end stays";
  EXPECT_EQ(requests.WaitUntil(Clock::now()), Request::End);
}

}  // namespace
}  // namespace pidemo
