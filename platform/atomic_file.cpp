/*
 * Builds an output file under a temporary name beside its target and renames it into place on
 * Commit, so until then the target keeps its old content. The constructor creates the temporary
 * and opens stream_ on it. Without a successful Commit, either Fail or the destructor deletes the
 * temporary; temporary_path_ and committed_ record whether there is still one to delete.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace pidemo {
namespace {

std::string Quoted(const std::string& text) { return std::string("'") + text + "'"; }

std::string CannotWrite(const std::string& target, const std::string& reason) {
  return std::string("cannot write ") + Quoted(target) + ": " + reason;
}

// Why a file could not be created in the folder, in the user's terms.
std::string FolderProblem(const std::string& folder, int error_number) {
  switch (error_number) {
    case ENOENT:
      return std::string("folder ") + Quoted(folder) + " does not exist";
    case ENOTDIR:
      return Quoted(folder) + " is not a folder";
    case EACCES:
    case EPERM:
    case EROFS:
      return std::string("folder ") + Quoted(folder) + " is not writable (" +
             std::strerror(error_number) + ")";
    default:
      return std::strerror(error_number);
  }
}

mode_t CurrentUmask() {
  // The only way to read it is to set it; put it straight back.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// A renamed file is safe on disk once its folder is: best effort, since not
// every file system lets a folder be synced.
void SyncFolder(const std::string& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

}  // namespace

AtomicFile::AtomicFile(std::string target) : target_(std::move(target)) {
  namespace fs = std::filesystem;
  const fs::path path(target_);
  std::error_code ignored;
  // A target ending in a slash has no filename and is refused even if no such folder exists.
  if (!path.has_filename() || fs::is_directory(path, ignored)) {
    throw OutputFileError(CannotWrite(target_, "it is a folder, not a file"));
  }
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  // The temporary shares the target's folder because rename cannot cross file systems. For
  // out/a.png the pattern is out/.a.png.XXXXXX, and mkstemp replaces the X's in place.
  std::string pattern =
      (folder / (std::string(".") + path.filename().string() + ".XXXXXX")).string();
  const int descriptor = ::mkstemp(pattern.data());
  if (descriptor < 0) {
    throw OutputFileError(CannotWrite(target_, FolderProblem(folder.string(), errno)));
  }
  // mkstemp creates the file with mode 0600, so the next call gives it the usual mode of a new
  // file: 0644 under a umask of 022.
  temporary_path_ = pattern;
  ::fchmod(descriptor, 0666 & ~CurrentUmask());
  stream_ = ::fdopen(descriptor, "wb");
  if (stream_ == nullptr) {
    // Saved first, since close may overwrite errno.
    const int error_number = errno;
    ::close(descriptor);
    // A constructor that throws gets no destructor call, so Fail has to delete the temporary
    // itself.
    Fail(std::strerror(error_number));
  }
}

AtomicFile::~AtomicFile() {
  if (stream_ != nullptr) std::fclose(stream_);
  if (!committed_ && !temporary_path_.empty()) ::unlink(temporary_path_.c_str());
}

// Call it once at most: stream_ is null afterwards, whether it succeeds or throws.
void AtomicFile::Commit() {
  // An earlier write may have failed even though this last flush succeeds.
  const bool write_failed = std::ferror(stream_) != 0;
  if (std::fflush(stream_) != 0 || write_failed) Fail(std::strerror(errno));
  // The data must reach the disk before the rename, or a crash could leave the target's name on an
  // incomplete file.
  if (::fsync(::fileno(stream_)) != 0) Fail(std::strerror(errno));
  const int close_result = std::fclose(stream_);
  // fclose gives up the stream even when it fails; clearing the pointer keeps Fail from closing it
  // twice.
  stream_ = nullptr;
  if (close_result != 0) Fail(std::strerror(errno));
  if (std::rename(temporary_path_.c_str(), target_.c_str()) != 0) Fail(std::strerror(errno));
  committed_ = true;
  const std::filesystem::path folder = std::filesystem::path(target_).parent_path();
  SyncFolder(folder.empty() ? "." : folder.string());
}

void AtomicFile::Fail(const std::string& reason) {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  if (!temporary_path_.empty()) ::unlink(temporary_path_.c_str());
  temporary_path_.clear();
  throw OutputFileError(CannotWrite(target_, reason));
}

}  // namespace pidemo
