#include "platform/sdl/window_proxy.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "estimator/run/key_polling.h"
#include "estimator/run/keyboard.h"
#include "graphics/display_device.h"
#include "graphics/graphics_surface.h"
#include "platform/sdl/window_channel.h"
#include "platform/system/interrupt_signal.h"
#include "runtime/program_termination.h"

namespace pidemo {
namespace {

using namespace std::chrono_literals;

// Past the hand-over interval: the next service hands a frame over.
constexpr auto kFrameApart = 20ms;

const PcKeyPress kLetterA{PcKeyKind::Character, 'a', 0x1E};
const PcKeyPress kF1{PcKeyKind::Extended, 0, 0x3B};
const PcKeyPress kCtrlBreak{PcKeyKind::CtrlBreak, 0, 0};

std::optional<ProgramTermination> EndOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const ProgramTermination& end) {
    return end;
  }
  return std::nullopt;
}

// The estimation's side of pidemo without a window: the proxy over a
// channel whose other end is the test, the run's picture on a screen in
// memory.
class WindowProxyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::int16_t driver = GraphicsSurface::kDetect;
    std::int16_t mode = 0;
    surface_.InitGraph(driver, mode, "");
    ASSERT_TRUE(surface_.GraphicsOn());
    proxy_.Show(surface_);
  }

  const FrameMailbox::Frame& NewestFrame() {
    const FrameMailbox::Frame* frame = channel_.Frames.TakeNewest();
    EXPECT_NE(frame, nullptr) << "no frame was handed over";
    static const FrameMailbox::Frame kNone;
    return frame != nullptr ? *frame : kNone;
  }

  static std::uint8_t PixelOf(const FrameMailbox::Frame& frame, int x, int y) {
    const auto index = static_cast<std::size_t>(y * WindowChannel::kScreen.Width + x);
    return index < frame.Pixels.size() ? frame.Pixels[index] : 0xFF;
  }

  WindowChannel channel_;
  WindowProxy proxy_{channel_};
  HeadlessDisplay display_{WindowChannel::kScreen};
  GraphicsSurface surface_{display_};
  Keyboard keyboard_{proxy_};
};

TEST_F(WindowProxyTest, ServicesHandTheLatestPictureOver) {
  surface_.SetBkColor(1);
  surface_.PutPixel(10, 20, 15);
  proxy_.Service(keyboard_);
  const FrameMailbox::Frame& first = NewestFrame();
  EXPECT_EQ(PixelOf(first, 10, 20), 15);
  EXPECT_EQ(first.BackgroundColour, 1);

  surface_.PutPixel(10, 20, 4);
  std::this_thread::sleep_for(kFrameApart);
  proxy_.Service(keyboard_);
  EXPECT_EQ(PixelOf(NewestFrame(), 10, 20), 4);
}

TEST_F(WindowProxyTest, TheFrozenPictureIsHandedOverAsTheWaitBegins) {
  proxy_.Service(keyboard_);
  ASSERT_NE(channel_.Frames.TakeNewest(), nullptr);
  // The loop goes on after its service and stops on a key.
  surface_.PutPixel(30, 40, 9);
  channel_.Keys.Push(kLetterA);
  proxy_.AwaitInput(keyboard_);
  EXPECT_EQ(PixelOf(NewestFrame(), 30, 40), 9);
  ASSERT_TRUE(keyboard_.KeyAvailable());
  EXPECT_EQ(keyboard_.ReadKeyCode(), 'a');
}

// The run reads keys that wait together as the first one alone; keys that
// the window hands over together (held up by a full-screen change) still
// reach it one at a time, in order.
TEST_F(WindowProxyTest, KeysReachTheRunOneAServiceInOrder) {
  channel_.Keys.Push(kF1);
  channel_.Keys.Push(kLetterA);
  channel_.Keys.Push(kCtrlBreak);
  // Each service by hand: the polls that find the buffer empty must not
  // bring one, as they would once the budget that the proxy set is spent.
  const auto service = [&] {
    proxy_.Service(keyboard_);
    keyboard_.ServiceAfter(Keyboard::kNeverService);
  };
  service();
  EXPECT_EQ(PollKey(keyboard_), 0) << "an extended key, which does not count";
  service();
  EXPECT_EQ(PollKey(keyboard_), 'a');
  service();
  const std::optional<ProgramTermination> end = EndOf([&] { PollKey(keyboard_); });
  ASSERT_TRUE(end);
  EXPECT_EQ(end->ExitStatus(), 255);
  EXPECT_EQ(end->Message(), "^C\n");
}

TEST_F(WindowProxyTest, AWaitingKeyboardGetsTheKeyTypedMeanwhile) {
  std::thread window([&] {
    std::this_thread::sleep_for(20ms);
    channel_.Keys.Push(kLetterA);
  });
  // As the run's end waits for its second key.
  while (!keyboard_.KeyAvailable()) keyboard_.AwaitInput();
  window.join();
  EXPECT_EQ(keyboard_.ReadKeyCode(), 'a');
}

TEST_F(WindowProxyTest, ClosingTheWindowEndsTheProgramNormally) {
  const std::function<void(WindowProxy&, Keyboard&)> ways_to_notice[] = {
      [](WindowProxy& proxy, Keyboard& keyboard) { proxy.Service(keyboard); },
      [](WindowProxy& proxy, Keyboard& keyboard) { proxy.AwaitInput(keyboard); },
  };
  channel_.Keys.RequestClose();
  for (const auto& notice : ways_to_notice) {
    const std::optional<ProgramTermination> end = EndOf([&] { notice(proxy_, keyboard_); });
    ASSERT_TRUE(end) << "the close request went unnoticed";
    EXPECT_EQ(end->ExitStatus(), 0);
    EXPECT_EQ(end->Message(), "");
  }
}

TEST_F(WindowProxyTest, AnInterruptIsACtrlBreak) {
  // Over the default, whatever the test runner was started with.
  std::signal(SIGINT, SIG_DFL);
  InstallInterruptHandler();
  ASSERT_EQ(std::raise(SIGINT), 0);
  proxy_.Service(keyboard_);
  const std::optional<ProgramTermination> end = EndOf([&] { keyboard_.ReadKeyCode(); });
  ASSERT_TRUE(end);
  EXPECT_EQ(end->ExitStatus(), 255);
}

// What the window's keys ask of the proxy, with the run's total watched.
class WindowProxyKeysTest : public WindowProxyTest {
 protected:
  void SetUp() override {
    WindowProxyTest::SetUp();
    proxy_.Watch(total_, 305419896);
  }

  std::string NewestTitle() { return channel_.Title.TakeNew().value_or("(none)"); }

  std::int64_t total_ = 0;
};

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(WindowProxyKeysTest, APacedServiceWaitsUntilThePointsMadeAreDue) {
  proxy_.StartAt(Pace::PointsPerSecond(1000));
  const auto start = std::chrono::steady_clock::now();
  proxy_.Service(keyboard_);
  // Four points at a time at 1,000 a second, fewer for a loop that slow.
  EXPECT_LE(keyboard_.PollsUntilService(), 4u);
  total_ += 100;
  proxy_.Service(keyboard_);
  // 100 points at 1,000 a second are due 100 ms after the first service.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);
  EXPECT_LE(keyboard_.PollsUntilService(), 4u);
}

TEST_F(WindowProxyKeysTest, APauseHoldsTheServiceUntilResumedAndTheRunSeesNoKey) {
  proxy_.Service(keyboard_);
  EXPECT_TRUE(Has(NewestTitle(), "pidemo | 0 points | pace: as fast as possible"));
  channel_.Keys.Push({}, KeyCommand::kPauseOrResume);
  std::atomic<bool> resumed = false;
  std::thread window([&] {
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(Has(channel_.Title.TakeNew().value_or(""), "| paused |"));
    resumed = true;
    channel_.Keys.Push({}, KeyCommand::kPauseOrResume);
  });
  proxy_.Service(keyboard_);
  window.join();
  EXPECT_TRUE(resumed) << "the service went on while paused";
}

TEST_F(WindowProxyKeysTest, AKeyThatCountsEndsAPauseAndReachesTheRun) {
  proxy_.Service(keyboard_);
  channel_.Keys.Push({}, KeyCommand::kPauseOrResume);
  std::thread window([&] {
    std::this_thread::sleep_for(50ms);
    channel_.Keys.Push(kF1);  // an extended key does not end it
    std::this_thread::sleep_for(50ms);
    channel_.Keys.Push(kLetterA);
  });
  proxy_.Service(keyboard_);
  window.join();
  EXPECT_EQ(keyboard_.ReadKeyCode(), 0);
  EXPECT_EQ(keyboard_.ReadKeyCode(), 0x3B);
  EXPECT_EQ(keyboard_.ReadKeyCode(), 'a');
}

TEST_F(WindowProxyKeysTest, PaceKeysStepTheLadderAndReachTheRunAsExtendedKeys) {
  const PcKeyPress kCtrlF11{PcKeyKind::Extended, 0, 0x85};
  channel_.Keys.Push(kCtrlF11, KeyCommand::kSlower);
  channel_.Keys.Push(kCtrlF11, KeyCommand::kSlower);
  proxy_.Service(keyboard_);
  proxy_.Service(keyboard_);
  EXPECT_TRUE(Has(NewestTitle(), "pace: 100,000,000 points/s")) << "max -> 300M -> 100M";
  EXPECT_LE(keyboard_.PollsUntilService(), 400'000u) << "4 ms at 100 million a second, at most";
  EXPECT_EQ(keyboard_.ReadKeyCode(), 0);
  EXPECT_EQ(keyboard_.ReadKeyCode(), 0x85);
  channel_.Keys.Push(kCtrlF11, KeyCommand::kFaster);
  channel_.Keys.Push(kCtrlF11, KeyCommand::kFaster);
  proxy_.Service(keyboard_);
  proxy_.Service(keyboard_);
  EXPECT_TRUE(Has(NewestTitle(), "pace: as fast as possible"));
}

TEST_F(WindowProxyKeysTest, TheTitleTellsTheStopAndTheExactTotal) {
  total_ = 1'234'567;
  proxy_.Service(keyboard_);
  channel_.Keys.Push(kLetterA);
  proxy_.AwaitInput(keyboard_);
  const std::string title = NewestTitle();
  EXPECT_TRUE(
      Has(title, "pidemo | 1,234,567 points | stopped: press a key to end | seed 305419896"))
      << title;
}

// The surface opened over the proxy gets the window's screen, or none,
// from the window's thread, and closing it reaches that thread too.
TEST(WindowProxyOpenTest, TheWindowsThreadOpensAndClosesTheScreen) {
  const std::optional<ScreenSize> answers[] = {WindowChannel::kScreen, std::nullopt};
  for (const std::optional<ScreenSize>& answer : answers) {
    WindowChannel channel;
    WindowProxy proxy(channel);
    GraphicsSurface surface(proxy);
    std::thread estimation([&] {
      std::int16_t driver = GraphicsSurface::kDetect;
      std::int16_t mode = 0;
      surface.InitGraph(driver, mode, "");
      EXPECT_EQ(surface.GraphicsOn(), answer.has_value());
      EXPECT_EQ(driver, answer ? GraphicsSurface::kVgaDriver : GraphicsSurface::kNotDetected);
      surface.CloseGraph();
      channel.Requests.End({0, ""});
    });
    int closes = 0;
    for (bool ended = false; !ended;) {
      switch (channel.Requests.WaitUntil(std::chrono::steady_clock::now() + 30s)) {
        case WindowRequests::Request::Open:
          channel.Requests.Answer(answer);
          break;
        case WindowRequests::Request::Close:
          ++closes;
          channel.Requests.Answer();
          break;
        case WindowRequests::Request::End:
        case WindowRequests::Request::None:
          ended = true;
          break;
      }
    }
    estimation.join();
    EXPECT_EQ(closes, answer ? 1 : 0) << "CloseGraph with graphics off closes nothing";
  }
}

}  // namespace
}  // namespace pidemo
