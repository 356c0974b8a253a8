#pragma once

#include <sys/types.h>

#include <cstdio>
#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "platform/files/output_target.h"

namespace pidemo {

// One output of a run, all or nothing: what its name leads to is either
// what it was before or the whole new file, never a part of one.
//
// A new or regular file (see ResolveOutputTarget) is written under a
// temporary name beside it: ".NAME.XXXXXX", NAME cut short when the whole
// would be longer than the folder allows, so any name the folder accepts
// works. CommitOutputs renames it into place. A replaced file keeps the old
// one's permission bits, and its owner and group where the process may
// give them; where the group cannot be kept, its bits are cut to what
// everyone else had.
//
// Anything else (a descriptor, a device, a FIFO) is opened and written
// directly: it cannot be replaced, and a reader of a FIFO waits for the
// data, not for a new file.
class OutputFile {
 public:
  // Resolves the name and makes the temporary file, or opens the target;
  // that the temporary file could be made is the proof that the folder
  // exists and can be written. Also refuses, before anything is written, a
  // file that this process may not write (a shell's "> FILE" would refuse
  // it), and one that the folder would not let it replace (a sticky folder
  // and another user's file). Opening a FIFO waits for its reader;
  // an interrupt (see interrupt_signal.h) meanwhile is a Ctrl-Break. Throws
  // OutputFileError, leaving nothing behind.
  explicit OutputFile(std::string target);
  // Removes the temporary file, unless it was put in place.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::string& Target() const { return target_; }
  bool IsWrittenDirectly() const { return temporary_path_.empty(); }
  // Empty when written directly.
  const std::string& TemporaryPath() const { return temporary_path_; }
  // Where to write the contents; valid until CommitOutputs.
  std::FILE* Stream() const { return stream_; }

  // Whether both lead to one file: the same file system node where there
  // is one, the same resolved path where there is none yet. Links, hard
  // links and folders reached two ways do not make two files of one.
  bool IsSameFileAs(const OutputFile& other) const;
  // Whether this is what standard output is open on.
  bool IsStandardOutput() const;

  // The error to throw when a write to Stream() failed with errno
  // `error_number`.
  OutputFileError WriteFailed(int error_number) const;
  // The error to throw when a writer of Stream() (a PNG, a GIF, a figure)
  // gave up with `error`: a refused write as the system tells it ("File
  // too large"), anything else as the writer does.
  OutputFileError WriterFailed(const std::exception& error) const;

 private:
  friend void CommitOutputs(std::span<OutputFile* const> files,
                            const std::function<void()>& before_renaming);

  // How far a commit got with this file, for undoing it.
  enum class Placement { kNotYet, kExchanged, kCreated, kReplacedForGood };

  void MakeTemporaryFile(const OutputTarget& resolved);
  void OpenDirectly(const OutputTarget& resolved);
  // Gives the temporary file `wanted`'s permission bits; throws only when it
  // cannot and is left more open than that.
  void SetPermissions(int descriptor, mode_t wanted) const;
  // Flushes, syncs (a temporary file) and closes; throws on failure.
  void Finish();
  // Renames the temporary file to the target: 0, or the errno.
  int PutInPlace();
  // Puts the old file back; false when it is gone for good.
  bool UndoPlacement();
  // After every file is in place: removes the old contents, if kept.
  void Settle();
  // Closes the stream and removes the temporary file, unless settled.
  void Discard();

  std::string target_;
  std::string path_;  // the resolved path; empty for a descriptor
  std::string folder_;
  std::optional<std::pair<dev_t, ino_t>> node_;
  std::string temporary_path_;
  std::FILE* stream_ = nullptr;
  Placement placement_ = Placement::kNotYet;
  bool settled_ = false;
};

// Puts every file in place, or none:
// 1. every file is flushed, and a temporary one synced to the disk and
//    closed; a failure throws, and no target has changed;
// 2. `before_renaming` runs, when given: what must succeed before any
//    target changes, such as the run's report. An exception from it
//    discards every new file and is thrown on; a signal that ends the
//    program meanwhile removes them (termination_cleanup.h);
// 3. the temporary files are renamed over their targets, one after the
//    other, with SIGTERM and SIGHUP held back. An existing target is
//    exchanged with its new file (renameat2 RENAME_EXCHANGE), so that if
//    a later rename fails the earlier targets get their old files back and
//    the error is thrown as if nothing had been tried. Where the file
//    system cannot exchange, a plain rename replaces the old file for good;
//    the error then says which targets were replaced already.
// However it fails, no temporary file is left. Files written directly are
// complete after step 1; they cannot be taken back. Call once.
void CommitOutputs(std::span<OutputFile* const> files,
                   const std::function<void()>& before_renaming = {});

}  // namespace pidemo
