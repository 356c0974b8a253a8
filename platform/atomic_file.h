#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>

namespace pidemo {

// Why an output file cannot be written: one line naming the file and the
// reason, e.g. "cannot write 'out/picture.png': folder 'out' does not exist".
class OutputFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file that is written under a temporary name beside its target and
// renamed over the target only when complete: the target is always either
// what it was before or the whole new file, never a part of one, whatever
// happens to the program on the way. Only the temporary file can be left
// behind, by a crash or a signal that kills the process.
class AtomicFile {
 public:
  // Creates the temporary file ".NAME.XXXXXX" in the target's folder; that
  // it could be created is the proof that the folder exists and can be
  // written. Throws OutputFileError when it cannot, or when the target is a
  // folder. The file gets the permissions a new file would (0666 less the
  // umask).
  explicit AtomicFile(std::string target);
  // Removes the temporary file, unless committed.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  const std::string& Target() const { return target_; }
  const std::string& TemporaryPath() const { return temporary_path_; }
  // Where to write the contents; valid until Commit.
  std::FILE* Stream() const { return stream_; }

  // Flushes the contents to the disk, closes the file and renames it over
  // the target. Throws OutputFileError when any of that fails or an earlier
  // write to Stream() failed; the temporary file is then removed and the
  // target left as it was. Called at most once.
  void Commit();

 private:
  [[noreturn]] void Fail(const std::string& reason);

  std::string target_;
  std::string temporary_path_;
  std::FILE* stream_ = nullptr;
  bool committed_ = false;
};

}  // namespace pidemo
