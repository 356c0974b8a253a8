/*
 * Throws when two outputs turn out to be one file, or when a byte count exceeds the free space
 * where a file is being written. Both checks return silently otherwise and share no state.
 */
#include "apps/pidemo-batch/output_checks.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <iterator>

namespace pidemo {

void RefuseOneFileTwice(std::span<const NamedOutput> outputs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    for (std::size_t j = i + 1; j < outputs.size(); ++j) {
      if (outputs[i].File->IsSameFileAs(*outputs[j].File)) {
        throw OutputFileError(std::string(outputs[i].Option) + " and " + outputs[j].Option +
                              " name the same file");
      }
    }
  }
}

std::string RoughBytes(std::uint64_t bytes) {
  constexpr const char* kUnits[] = {"bytes", "kB", "MB", "GB", "TB", "PB", "EB"};
  auto amount = static_cast<double>(bytes);
  std::size_t unit = 0;
  // Units are decimal, and the second condition stops at EB: 64000 takes one division to 64.0 kB,
  // and the largest 64-bit count ends as 18.4 EB.
  while (amount >= 1000 && unit + 1 < std::size(kUnits)) {
    amount /= 1000;
    ++unit;
  }
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), unit == 0 ? "%.0f %s" : "%.1f %s", amount, kUnits[unit]);
  return text.data();
}

void RefuseSeriesThatCannotFit(const OutputFile& file, std::uint64_t bytes) {
  if (file.IsWrittenDirectly()) return;
  struct statvfs file_system {};
  // A file system that cannot be asked refuses nothing.
  if (::fstatvfs(::fileno(file.Stream()), &file_system) != 0) return;
  // Root may fill the blocks kept back for it.
  const std::uint64_t free_blocks = ::geteuid() == 0 ? file_system.f_bfree : file_system.f_bavail;
  // The block counts are in units of f_frsize, not f_bsize.
  const std::uint64_t free_bytes = free_blocks * file_system.f_frsize;
  if (bytes <= free_bytes) return;
  throw CannotWrite(file.Target(), "the series needs at least " + RoughBytes(bytes) + ", and " +
                                       RoughBytes(free_bytes) + " are free there");
}

}  // namespace pidemo
