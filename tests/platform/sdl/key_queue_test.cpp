/*
 * Drives a KeyQueue from both ends: Push and RequestClose as the window does, Take and WaitFor as
 * the run does. Each Take gives at most one key and tells whether a close was asked for.
 * KeysQueued and KeysTaken are running counts, which do not fall as keys leave. One test pushes
 * from a second thread to end a wait; the others stay on one thread.
 */
#include "platform/sdl/key_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

namespace pidemo {
namespace {

using namespace std::chrono_literals;

// Long enough that a wait which should end at once is plainly stuck.
constexpr auto kStuck = 30s;

const PcKeyPress kLetterA{PcKeyKind::Character, 'a', 0x1E};
const PcKeyPress kF1{PcKeyKind::Extended, 0, 0x3B};
const PcKeyPress kCtrlBreak{PcKeyKind::CtrlBreak, 0, 0};

// Takes until nothing is left: each Take gives one key.
std::vector<KeyQueue::KeyArrival> TakeAll(KeyQueue& queue) {
  std::vector<KeyQueue::KeyArrival> keys;
  while (const std::optional<KeyQueue::KeyArrival> key = queue.Take().Key) keys.push_back(*key);
  return keys;
}

// Drops the commands, for tests that check only which presses came and in what order.
std::vector<PcKeyPress> PressesOf(const std::vector<KeyQueue::KeyArrival>& keys) {
  std::vector<PcKeyPress> presses;
  for (const KeyQueue::KeyArrival& key : keys) presses.push_back(key.Press);
  return presses;
}

TEST(KeyQueueTest, KeysComeOutOneATakeInOrderOnce) {
  KeyQueue queue;
  EXPECT_FALSE(queue.Take().Key);

  queue.Push(kLetterA);
  queue.Push({PcKeyKind::Nothing, 0, 0});
  queue.Push(kF1);
  queue.Push(kCtrlBreak);
  const KeyQueue::Arrivals first = queue.Take();
  // KeyArrival{kLetterA} leaves the command at its default, so this also checks that a plain Push
  // attaches none.
  EXPECT_EQ(first.Key, KeyQueue::KeyArrival{kLetterA});
  EXPECT_FALSE(first.CloseRequested);
  EXPECT_EQ(PressesOf(TakeAll(queue)), (std::vector<PcKeyPress>{kF1, kCtrlBreak}));
  EXPECT_FALSE(queue.Take().Key);

  queue.Push(kF1);
  EXPECT_EQ(PressesOf(TakeAll(queue)), std::vector<PcKeyPress>{kF1});
}

TEST(KeyQueueTest, WhatAKeyAsksOfTheWindowComesWithIt) {
  KeyQueue queue;
  const PcKeyPress kCtrlF11{PcKeyKind::Extended, 0, 0x85};
  queue.Push(kLetterA);
  queue.Push(kCtrlF11, KeyCommand::kSlower);
  // Alt+Pause is no key to the run, but it still asks for the pause.
  queue.Push({}, KeyCommand::kPauseOrResume);
  EXPECT_EQ(TakeAll(queue), (std::vector<KeyQueue::KeyArrival>{
                                {kLetterA, KeyCommand::kNone},
                                {kCtrlF11, KeyCommand::kSlower},
                                {{}, KeyCommand::kPauseOrResume},
                            }));
}

TEST(KeyQueueTest, AFullQueueDropsTheNewKeys) {
  KeyQueue queue;
  for (std::size_t key = 0; key < KeyQueue::kCapacity; ++key) queue.Push(kLetterA);
  queue.Push(kF1);
  EXPECT_EQ(queue.KeysQueued(), KeyQueue::kCapacity) << "the dropped key is not counted";
  EXPECT_EQ(PressesOf(TakeAll(queue)), std::vector<PcKeyPress>(KeyQueue::kCapacity, kLetterA));

  queue.Push(kF1);
  EXPECT_EQ(PressesOf(TakeAll(queue)), std::vector<PcKeyPress>{kF1}) << "room again once taken";
}

TEST(KeyQueueTest, TheWindowSeesHowManyKeysTheRunHasTaken) {
  KeyQueue queue;
  queue.Push(kLetterA);
  queue.Push({PcKeyKind::Nothing, 0, 0});  // not queued
  queue.Push(kF1);
  EXPECT_EQ(queue.KeysQueued(), 2u);
  EXPECT_EQ(queue.KeysTaken(), 0u);
  queue.Take();
  EXPECT_EQ(queue.KeysTaken(), 1u);
  queue.Take();
  // This third Take finds the queue empty and must not count: the total stays at 2.
  queue.Take();
  EXPECT_EQ(queue.KeysTaken(), 2u);
  EXPECT_EQ(queue.KeysQueued(), 2u);
}

TEST(KeyQueueTest, TheCloseRequestStaysAndEndsEveryWait) {
  KeyQueue queue;
  queue.Push(kLetterA);
  // Asked for after the key was pushed; the key must still come out, in the same Take that tells
  // of the close.
  queue.RequestClose();
  const KeyQueue::Arrivals first = queue.Take();
  EXPECT_TRUE(first.CloseRequested);
  EXPECT_EQ(first.Key, KeyQueue::KeyArrival{kLetterA});

  const auto start = std::chrono::steady_clock::now();
  // The queue is empty by now, so the standing request has to end this wait well before its 30 s.
  queue.WaitFor(kStuck);
  EXPECT_LT(std::chrono::steady_clock::now() - start, kStuck);
  const KeyQueue::Arrivals second = queue.Take();
  EXPECT_TRUE(second.CloseRequested);
  EXPECT_FALSE(second.Key);
}

TEST(KeyQueueTest, AWaitEndsWhenAKeyArrivesFromAnotherThread) {
  KeyQueue queue;
  // The sleep gives the wait time to begin first; should the key come earlier, the wait must still
  // end at once.
  std::thread window([&] {
    std::this_thread::sleep_for(20ms);
    queue.Push(kLetterA);
  });
  const auto start = std::chrono::steady_clock::now();
  queue.WaitFor(kStuck);
  EXPECT_LT(std::chrono::steady_clock::now() - start, kStuck);
  // Joined before the Take so that the Push has finished, and before queue, which the thread
  // refers to, goes out of scope.
  window.join();
  EXPECT_EQ(queue.Take().Key, KeyQueue::KeyArrival{kLetterA});
}

TEST(KeyQueueTest, AWaitWithNothingArrivingEndsAtItsTimeout) {
  KeyQueue queue;
  queue.WaitFor(5ms);
  // The wait is checked by its returning at all; this Take shows that the timeout brought neither
  // a key nor a close request.
  const KeyQueue::Arrivals arrivals = queue.Take();
  EXPECT_FALSE(arrivals.Key);
  EXPECT_FALSE(arrivals.CloseRequested);
}

}  // namespace
}  // namespace pidemo
