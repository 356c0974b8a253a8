#include "platform/system/interrupt_signal.h"

#include <gtest/gtest.h>

#include <csignal>

namespace pidemo {
namespace {

TEST(InterruptSignalTest, EachInterruptIsTakenOnce) {
  // Over the default, whatever the test runner was started with.
  std::signal(SIGINT, SIG_DFL);
  InstallInterruptHandler();
  EXPECT_FALSE(TakeInterruptRequest());

  ASSERT_EQ(std::raise(SIGINT), 0);
  EXPECT_TRUE(TakeInterruptRequest());
  EXPECT_FALSE(TakeInterruptRequest());

  // A second interrupt is still caught, not the default end of the process.
  ASSERT_EQ(std::raise(SIGINT), 0);
  EXPECT_TRUE(TakeInterruptRequest());
}

}  // namespace
}  // namespace pidemo
