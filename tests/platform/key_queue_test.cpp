/*
 * Checks the queue that carries key presses, window commands and a close request from one thread
 * to another. Push and RequestClose put things in, WaitFor blocks until something has arrived or
 * the time is up, and Take hands over what has gathered. Taking removes the keys but leaves the
 * close request standing.
 */
#include "platform/key_queue.h"

#include <gtest/gtest.h>

#include <chrono>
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

// Drops the window command of an arrival, so comparisons made through this helper see the presses
// alone.
std::vector<PcKeyPress> KeysOf(const KeyQueue::Arrivals& arrivals) {
  std::vector<PcKeyPress> keys;
  for (const KeyQueue::KeyArrival& key : arrivals.KeysInOrder()) keys.push_back(key.Press);
  return keys;
}

TEST(KeyQueueTest, KeysComeOutInOrderOnce) {
  KeyQueue queue;
  EXPECT_TRUE(KeysOf(queue.Take()).empty());

  queue.Push(kLetterA);
  // A press of kind Nothing without a command leaves no entry: four pushes give three keys.
  queue.Push({PcKeyKind::Nothing, 0, 0});
  queue.Push(kF1);
  queue.Push(kCtrlBreak);
  const KeyQueue::Arrivals arrivals = queue.Take();
  EXPECT_EQ(KeysOf(arrivals), (std::vector<PcKeyPress>{kLetterA, kF1, kCtrlBreak}));
  EXPECT_FALSE(arrivals.CloseRequested);
  EXPECT_TRUE(KeysOf(queue.Take()).empty());

  queue.Push(kF1);
  EXPECT_EQ(KeysOf(queue.Take()), std::vector<PcKeyPress>{kF1});
}

TEST(KeyQueueTest, WhatAKeyAsksOfTheWindowComesWithIt) {
  KeyQueue queue;
  const PcKeyPress kCtrlF11{PcKeyKind::Extended, 0, 0x85};
  queue.Push(kLetterA);
  // The command travels in the same entry as its key, so the order between keys and commands is
  // kept. A push without a command, as above, arrives with kNone.
  queue.Push(kCtrlF11, WindowCommand::kSlower);
  // Alt+Pause is no key to the run, but it still asks for the pause.
  queue.Push({}, WindowCommand::kPauseOrResume);
  const KeyQueue::Arrivals arrivals = queue.Take();
  const auto keys = arrivals.KeysInOrder();
  // Must stop the test on a wrong size, as the lines below index the vector.
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0], (KeyQueue::KeyArrival{kLetterA, WindowCommand::kNone}));
  EXPECT_EQ(keys[1], (KeyQueue::KeyArrival{kCtrlF11, WindowCommand::kSlower}));
  EXPECT_EQ(keys[2], (KeyQueue::KeyArrival{{}, WindowCommand::kPauseOrResume}));
}

TEST(KeyQueueTest, AFullQueueDropsTheNewKeys) {
  KeyQueue queue;
  // Fills the queue to its last place, so the next push is the first with no room; it is dropped
  // and the older keys stay.
  for (std::size_t key = 0; key < KeyQueue::kCapacity; ++key) queue.Push(kLetterA);
  queue.Push(kF1);
  const std::vector<PcKeyPress> keys = KeysOf(queue.Take());
  EXPECT_EQ(keys, std::vector<PcKeyPress>(KeyQueue::kCapacity, kLetterA));

  queue.Push(kF1);
  EXPECT_EQ(KeysOf(queue.Take()), std::vector<PcKeyPress>{kF1}) << "room again once taken";
}

TEST(KeyQueueTest, TheCloseRequestStaysAndEndsEveryWait) {
  KeyQueue queue;
  queue.Push(kLetterA);
  queue.RequestClose();
  const KeyQueue::Arrivals first = queue.Take();
  EXPECT_TRUE(first.CloseRequested);
  EXPECT_EQ(KeysOf(first), std::vector<PcKeyPress>{kLetterA});

  const auto start = std::chrono::steady_clock::now();
  // The key was taken above, so the standing close request is what has to end this wait.
  queue.WaitFor(kStuck);
  EXPECT_LT(std::chrono::steady_clock::now() - start, kStuck);
  const KeyQueue::Arrivals second = queue.Take();
  EXPECT_TRUE(second.CloseRequested);
  EXPECT_TRUE(KeysOf(second).empty());
}

TEST(KeyQueueTest, AWaitEndsWhenAKeyArrivesFromAnotherThread) {
  KeyQueue queue;
  std::thread window([&] {
    // Gives the main thread time to enter WaitFor, so that the push has to wake it.
    std::this_thread::sleep_for(20ms);
    queue.Push(kLetterA);
  });
  const auto start = std::chrono::steady_clock::now();
  queue.WaitFor(kStuck);
  EXPECT_LT(std::chrono::steady_clock::now() - start, kStuck);
  // Reached even when the check above fails, since EXPECT does not return; destroying a thread
  // that was not joined would end the process.
  window.join();
  EXPECT_EQ(KeysOf(queue.Take()), std::vector<PcKeyPress>{kLetterA});
}

TEST(KeyQueueTest, AWaitWithNothingArrivingEndsAtItsTimeout) {
  KeyQueue queue;
  // Running out of time is no error, and WaitFor returns nothing: Take tells whether something
  // came.
  queue.WaitFor(5ms);
  const KeyQueue::Arrivals arrivals = queue.Take();
  EXPECT_TRUE(KeysOf(arrivals).empty());
  EXPECT_FALSE(arrivals.CloseRequested);
}

}  // namespace
}  // namespace pidemo
