#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/files/output_file.h"

namespace pidemo {

// The checks on the outputs that come before the run, so that an output
// that cannot be had costs no time and changes nothing: each throws
// OutputFileError (exit status 2) with the one line that says why.

struct NamedOutput {
  const char* Option;  // "--png"
  OutputFile* File;
};

// The command line has refused one name given twice; this finds one file
// reached by two names (a link, a hard link, a folder reached two ways),
// which would otherwise keep only one of the outputs.
void RefuseOneFileTwice(std::span<const NamedOutput> outputs);

// A series that cannot fit where it goes is found before the first point,
// not when the disk is full hours later. Only a file written beside its
// target has a file system to ask; the old file, if any, stays until the
// new one is in place, so only the free space counts.
void RefuseSeriesThatCannotFit(const OutputFile& file, std::uint64_t bytes);

// Bytes as a person reads them: RoughBytes(64000) == "64.0 kB",
// RoughBytes(17) == "17 bytes".
std::string RoughBytes(std::uint64_t bytes);

}  // namespace pidemo
