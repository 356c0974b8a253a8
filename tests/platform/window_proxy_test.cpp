/*
 * Exercises WindowProxy from the estimation's side, with the test acting as the window at the
 * other end of a WindowChannel. Pictures drawn on the surface come out through the channel's
 * frames when the proxy is serviced or waits, and keys, close requests and interrupts travel the
 * other way into the keyboard. Ctrl-Break and a closed window surface as a thrown
 * ProgramTermination, which EndOf turns into a value. The last test runs the surface over the
 * proxy itself, so opening and closing need a second thread to answer.
 */
#include "platform/window_proxy.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>

#include "estimator/keyboard.h"
#include "graphics/display_device.h"
#include "graphics/graphics_surface.h"
#include "platform/interrupt_signal.h"
#include "platform/window_channel.h"
#include "runtime/program_termination.h"

namespace pidemo {
namespace {

using namespace std::chrono_literals;

// Past the hand-over interval: the next service hands a frame over.
constexpr auto kFrameApart = 20ms;

const PcKeyPress kLetterA{PcKeyKind::Character, 'a', 0x1E};
const PcKeyPress kF1{PcKeyKind::Extended, 0, 0x3B};
const PcKeyPress kCtrlBreak{PcKeyKind::CtrlBreak, 0, 0};

// Gives the termination that the action threw, or nothing if it returned normally; other
// exceptions pass through and fail the test.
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
    // A fatal failure here leaves SetUp early, and GoogleTest then skips the test body.
    ASSERT_TRUE(surface_.GraphicsOn());
    proxy_.Show(surface_);
  }

  const FrameMailbox::Frame& NewestFrame() {
    const FrameMailbox::Frame* frame = channel_.Frames.TakeNewest();
    EXPECT_NE(frame, nullptr) << "no frame was handed over";
    // The check above does not stop the test, and a reference must still be returned, so an empty
    // frame takes the place of the missing one.
    static const FrameMailbox::Frame kNone;
    return frame != nullptr ? *frame : kNone;
  }

  std::uint8_t PixelOf(const FrameMailbox::Frame& frame, int x, int y) {
    // Pixels are stored row by row: (10, 20) lies 20 full rows and 10 pixels in. An index past the
    // end gives 0xFF, which matches none of the colours expected below.
    const auto index = static_cast<std::size_t>(y * WindowChannel::kScreen.Width + x);
    return index < frame.Pixels.size() ? frame.Pixels[index] : 0xFF;
  }

  // Members are built in this order, and each is handed an earlier one: the proxy takes the
  // channel, the surface the display, the keyboard the proxy.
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
  // Without this pause the second service could fall within the hand-over interval and leave no
  // new frame to take.
  std::this_thread::sleep_for(kFrameApart);
  proxy_.Service(keyboard_);
  EXPECT_EQ(PixelOf(NewestFrame(), 10, 20), 4);
}

TEST_F(WindowProxyTest, TheFrozenPictureIsHandedOverAsTheWaitBegins) {
  proxy_.Service(keyboard_);
  // Taking this frame ensures that the one read below was handed over by AwaitInput, which follows
  // with no pause in between.
  ASSERT_NE(channel_.Frames.TakeNewest(), nullptr);
  // The loop goes on after its service and stops on a key.
  surface_.PutPixel(30, 40, 9);
  channel_.Keys.Push(kLetterA);
  proxy_.AwaitInput(keyboard_);
  EXPECT_EQ(PixelOf(NewestFrame(), 30, 40), 9);
  ASSERT_TRUE(keyboard_.KeyAvailable());
  EXPECT_EQ(keyboard_.ReadKeyCode(), 'a');
}

TEST_F(WindowProxyTest, KeysReachTheKeyboardInOrder) {
  channel_.Keys.Push(kLetterA);
  channel_.Keys.Push(kF1);
  channel_.Keys.Push(kCtrlBreak);
  proxy_.Service(keyboard_);
  EXPECT_EQ(keyboard_.ReadKeyCode(), 'a');
  // An extended key takes two reads, first 0 and then its scan code, so the three presses need
  // four reads.
  EXPECT_EQ(keyboard_.ReadKeyCode(), 0);
  EXPECT_EQ(keyboard_.ReadKeyCode(), 0x3B);
  // Service only queues the Ctrl-Break; the termination is thrown when the read reaches it, after
  // the keys typed earlier.
  const std::optional<ProgramTermination> end = EndOf([&] { keyboard_.ReadKeyCode(); });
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
  // Requested once for both ways, so the request must still stand after the first one has ended
  // the program.
  channel_.Keys.RequestClose();
  for (const auto& notice : ways_to_notice) {
    const std::optional<ProgramTermination> end = EndOf([&] { notice(proxy_, keyboard_); });
    ASSERT_TRUE(end) << "the close request went unnoticed";
    EXPECT_EQ(end->ExitStatus(), 0);
    EXPECT_EQ(end->Message(), "");
  }
}

TEST_F(WindowProxyTest, AnInterruptIsACtrlBreak) {
  InstallInterruptHandler();
  // raise returns only after the handler has run, so the interrupt is already noted when Service
  // is called.
  ASSERT_EQ(std::raise(SIGINT), 0);
  proxy_.Service(keyboard_);
  const std::optional<ProgramTermination> end = EndOf([&] { keyboard_.ReadKeyCode(); });
  ASSERT_TRUE(end);
  EXPECT_EQ(end->ExitStatus(), 255);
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
      // InitGraph writes its result back into driver, which went in as kDetect.
      EXPECT_EQ(driver, answer ? GraphicsSurface::kVgaDriver : GraphicsSurface::kNotDetected);
      surface.CloseGraph();
      // This stops the serving loop below, so it has to come after the last request of this
      // thread.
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
        // None means 30 seconds without a request; the loop ends rather than waiting again.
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
