#pragma once

// A caller's mistake that the code cannot work around: the condition is
// checked in every build, and when it fails the program writes where and
// what the caller got wrong to standard error and aborts. For duties that
// are checked once per call or per block of points, never per point.
//
//   PIDEMO_ASSERT(polls <= QuietPollsAhead(),
//                 "SkipEmptyPolls: more polls than QuietPollsAhead() allows");
//   // on failure, after the file and line: "SkipEmptyPolls: more polls
//   // than QuietPollsAhead() allows (polls <= QuietPollsAhead())"
#define PIDEMO_ASSERT(condition, message) \
  ((condition) ? static_cast<void>(0)     \
               : ::pidemo::FailAssertion(__FILE__, __LINE__, message, #condition))

namespace pidemo {

[[noreturn]] void FailAssertion(const char* file, int line, const char* message,
                                const char* condition);

}  // namespace pidemo
