#pragma once

namespace pidemo {

// A program started with standard input, output or error closed (">&-")
// would get that descriptor for the next file it opens, and then write its
// report or its messages into that file. Each closed one is taken by a
// descriptor that cannot be written (/dev/null opened for reading), so that
// a write to it fails, as a write to a closed descriptor does, with "Bad
// file descriptor". Call first thing in main.
void OccupyClosedStandardDescriptors();

// Whether a write to `descriptor` can succeed at all: false for one that
// was closed at the start (see above) or opened for reading only. One that
// is writable may still refuse the data (a full disk, a reader that left).
bool IsOpenForWriting(int descriptor);

}  // namespace pidemo
