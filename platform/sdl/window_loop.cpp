#include "platform/sdl/window_loop.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

namespace pidemo {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Events are looked at every few milliseconds, so that a key stops the
// sampling loop within a few million points: a key typed as the window
// appears still finds the hit map without white pixels.
constexpr auto kEventInterval = 4ms;
// About 60 frames a second: what a display shows, and no more.
constexpr auto kFrameInterval = 16667us;
// No new picture for this long: the run waits for a key. Its events may
// then wait a little longer, and frames are looked for only as events are,
// so the window's thread wakes a hundred times a second and no more.
constexpr auto kStillAfter = 100ms;
constexpr auto kStillInterval = 10ms;

// The next time after `due`, one interval on; an interval that ran over
// moves it on rather than bringing two at once.
Clock::time_point NextTime(Clock::time_point due, Clock::duration interval, Clock::time_point now) {
  return std::max(due + interval, now);
}

}  // namespace

ProgramTermination RunWindowLoop(SdlWindow& window, WindowChannel& channel) {
  Clock::time_point next_events = Clock::now();
  Clock::time_point next_frame = next_events;
  Clock::time_point last_picture = next_events;
  for (;;) {
    switch (channel.Requests.WaitUntil(std::min(next_events, next_frame))) {
      case WindowRequests::Request::Open: {
        const std::optional<ScreenSize> screen = window.Open();
        // The renderer's first frame is slow (tens of milliseconds under
        // software OpenGL): it is shown, and the events that came meanwhile
        // taken, before the estimation goes on, so that a key typed as the
        // window appears still finds the sampling loop at its start.
        if (screen) {
          window.Present(nullptr);
          window.HandleEvents(channel.Keys);
        }
        channel.Requests.Answer(screen);
        break;
      }
      case WindowRequests::Request::Close:
        window.Close();
        channel.Requests.Answer();
        break;
      case WindowRequests::Request::End:
        return channel.Requests.Ending();
      case WindowRequests::Request::None: {
        const Clock::time_point now = Clock::now();
        if (now >= next_frame) {
          const FrameMailbox::Frame* newest = channel.Frames.TakeNewest();
          if (newest != nullptr) last_picture = now;
          window.Present(newest);
          next_frame = NextTime(next_frame, kFrameInterval, Clock::now());
          // Keys typed while the frame was presented are not kept waiting.
          next_events = now;
        }
        if (now >= next_events) {
          window.HandleEvents(channel.Keys);
          if (std::optional<std::string> title = channel.Title.TakeNew()) window.SetTitle(*title);
          const bool still = now - last_picture >= kStillAfter;
          next_events =
              NextTime(next_events, still ? kStillInterval : kEventInterval, Clock::now());
          if (still) next_frame = next_events;
        }
        break;
      }
    }
  }
}

}  // namespace pidemo
