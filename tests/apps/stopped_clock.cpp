/*
 * Finds the faketime library on disk and builds the environment that makes a program started with
 * it see a clock standing still at midnight.
 */
#include "tests/apps/stopped_clock.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace pidemo::testing {
namespace {

// Debian puts the library in its multiarch folder (/usr/lib/<triplet>/
// faketime), a build from source under lib/faketime.
std::optional<std::filesystem::path> FindLibFaketime() {
  namespace fs = std::filesystem;
  const fs::path library = fs::path("faketime") / "libfaketime.so.1";
  // The first match wins, so a copy under /usr/local/lib is preferred.
  for (const fs::path prefix : {"/usr/local/lib", "/usr/lib"}) {
    std::error_code error;
    if (fs::exists(prefix / library, error)) return prefix / library;
    // With the error code, a folder that can't be opened gives an empty loop instead of an
    // exception.
    for (const fs::directory_entry& folder : fs::directory_iterator(prefix, error)) {
      if (fs::exists(folder.path() / library, error)) return folder.path() / library;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<EnvironmentChanges> ClockStoppedAtMidnight() {
  const std::optional<std::filesystem::path> library = FindLibFaketime();
  if (!library) return std::nullopt;
  // The monotonic clock stays real so that timeouts and waits still elapse.
  return EnvironmentChanges{{"LD_PRELOAD", library->string()},
                            {"FAKETIME", "2026-01-01 00:00:00"},
                            {"FAKETIME_DONT_FAKE_MONOTONIC", "1"},
                            {"TZ", "UTC"}};
}

}  // namespace pidemo::testing
