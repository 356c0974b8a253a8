#pragma once

namespace pidemo {

// A write past the file size limit (ulimit -f, prlimit --fsize) would end
// the program by SIGXFSZ on the spot: no message, and a half-written
// temporary file left beside its target. With the signal ignored, the
// write fails with "File too large" instead, as on a full disk, and the
// program's own handling of a failed write takes over: one line, the
// temporary file removed, the old file kept. Call once, before the first
// file is written.
void FailWritesPastTheFileSizeLimit();

}  // namespace pidemo
