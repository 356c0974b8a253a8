#pragma once

namespace pidemo {

// A program started with standard input, output or error closed (">&-")
// would get that descriptor for the next file it opens, and then write its
// report or its messages into that file. Each closed one is taken by a
// descriptor that cannot be written (/dev/null opened for reading), so that
// a write to it fails, as a write to a closed descriptor does, with "Bad
// file descriptor". Call first thing in main.
void OccupyClosedStandardDescriptors();

}  // namespace pidemo
