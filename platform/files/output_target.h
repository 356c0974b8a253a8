#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace pidemo {

// Why an output file cannot be written: one line naming the file and the
// reason, e.g. "cannot write 'out/picture.png': folder 'out' does not exist".
class OutputFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "cannot write 'TARGET': REASON", the name quoted so that the message
// stays on one line (platform/system/message_text.h).
OutputFileError CannotWrite(std::string_view target, std::string_view reason);

// How an output reaches what its name leads to.
enum class TargetKind {
  // Nothing there yet, or a link to nothing: a file is made beside Path
  // and renamed to it when complete.
  kNewFile,
  // A regular file: replaced by renaming a complete new file over it.
  kRegularFile,
  // A descriptor of this process: "-" (standard output), /dev/stdout,
  // /dev/fd/N, /proc/self/fd/N. Written directly, whatever it is open on.
  kDescriptor,
  // A character or block device, a FIFO or a socket: opened and written
  // directly, never replaced (/dev/null discards, a FIFO streams).
  kOtherNode,
};

struct OutputTarget {
  TargetKind Kind = TargetKind::kNewFile;
  // Where the name leads once every symbolic link on the way is followed,
  // as an absolute path; empty for a descriptor. Replacing a link's target
  // keeps the link.
  std::string Path;
  // The folder of Path as the name (or the last link followed) wrote it,
  // for messages.
  std::string FolderAsWritten;
  int Descriptor = -1;  // for kDescriptor
};

// Follows `target` (a path, or "-") to what it names. Throws
// OutputFileError when it leads to a folder, through a missing folder or
// something that is not a folder, or round a loop of links. Nothing is
// created or opened.
//   ResolveOutputTarget("-")              -> kDescriptor 1
//   ResolveOutputTarget("/dev/stdout")    -> kDescriptor 1
//   ResolveOutputTarget("link.png")       -> kRegularFile, Path = the link's target
OutputTarget ResolveOutputTarget(const std::string& target);

}  // namespace pidemo
