#include "platform/files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "platform/system/interrupt_signal.h"
#include "platform/system/message_text.h"
#include "platform/system/termination_cleanup.h"
#include "runtime/program_termination.h"

namespace pidemo {
namespace {

// mkstemp's six random characters.
constexpr std::string_view kTemporarySuffix = ".XXXXXX";
// How often to look for a reader of a FIFO, and for an interrupt meanwhile.
constexpr auto kReaderWait = std::chrono::milliseconds(10);

std::string FolderNotWritable(const std::string& folder, int error_number) {
  switch (error_number) {
    case EACCES:
    case EPERM:
    case EROFS:
      return "folder " + QuotedName(folder) + " is not writable (" + std::strerror(error_number) +
             ")";
    default:
      return std::strerror(error_number);
  }
}

// ".NAME.XXXXXX", NAME cut so that the whole fits the folder's longest name.
std::string TemporaryPattern(const std::string& folder, const std::string& name) {
  long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  if (longest <= 0) longest = 255;
  const std::size_t room = static_cast<std::size_t>(longest) - 1 - kTemporarySuffix.size();
  return folder + "/." + name.substr(0, room) + std::string(kTemporarySuffix);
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
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Opening a FIFO for writing waits for a reader. It is done without
// blocking, looked at again every few milliseconds, so that an interrupt
// still ends the program meanwhile.
int OpenFifoWhenRead(const std::string& path) {
  for (;;) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor >= 0) {
      ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
      return descriptor;
    }
    if (errno != ENXIO) return -1;
    if (TakeInterruptRequest()) RaiseCtrlBreak();
    std::this_thread::sleep_for(kReaderWait);
  }
}

}  // namespace

OutputFile::OutputFile(std::string target) : target_(std::move(target)) {
  const OutputTarget resolved = ResolveOutputTarget(target_);
  path_ = resolved.Path;
  folder_ = resolved.Path.empty() ? std::string() : FolderOf(resolved.Path);
  try {
    if (resolved.Kind == TargetKind::kNewFile || resolved.Kind == TargetKind::kRegularFile) {
      MakeTemporaryFile(resolved);
    } else {
      OpenDirectly(resolved);
    }
  } catch (...) {
    // No destructor runs after a constructor throws: a refusal found once
    // the temporary file exists must still leave nothing behind.
    Discard();
    throw;
  }
}

void OutputFile::MakeTemporaryFile(const OutputTarget& resolved) {
  struct stat old {};
  const bool replacing =
      resolved.Kind == TargetKind::kRegularFile && ::stat(path_.c_str(), &old) == 0;
  if (replacing) node_ = std::pair{old.st_dev, old.st_ino};
  // Renaming over a file needs only the folder's permission, but a file
  // the user may not write is not theirs to replace: refused as a shell's
  // "> FILE" would refuse it, with the process's own rights (root's too).
  if (replacing && ::faccessat(AT_FDCWD, path_.c_str(), W_OK, AT_EACCESS) != 0) {
    throw CannotWrite(target_, std::string("it is not writable (") + std::strerror(errno) + ")");
  }

  std::string pattern = TemporaryPattern(folder_, path_.substr(path_.rfind('/') + 1));
  const int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (descriptor < 0) {
    throw CannotWrite(target_, FolderNotWritable(resolved.FolderAsWritten, errno));
  }
  temporary_path_ = pattern;
  RemoveOnTermination(temporary_path_.c_str());
  stream_ = ::fdopen(descriptor, "wb");
  if (stream_ == nullptr) {
    const int error_number = errno;
    ::close(descriptor);
    throw CannotWrite(target_, std::strerror(error_number));
  }

  if (!replacing) {
    SetPermissions(descriptor, 0666 & ~CurrentUmask());
    return;
  }
  // In a sticky folder (/tmp) only a file's owner, the folder's owner and
  // root may rename over it: found now, not after the run.
  struct stat folder {};
  const uid_t user = ::geteuid();
  if (user != 0 && ::stat(folder_.c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 &&
      old.st_uid != user && folder.st_uid != user) {
    throw CannotWrite(target_, "it belongs to another user, and folder " +
                                   QuotedName(resolved.FolderAsWritten) +
                                   " lets only a file's owner replace it");
  }
  // The owner first: a change of owner clears some permission bits. Only
  // root may give a file away, and only to a group it is in may a user;
  // failing that, the file is the user's, as any file they write is.
  mode_t mode = old.st_mode & 0777;
  if (::fchown(descriptor, old.st_uid, old.st_gid) != 0 &&
      ::fchown(descriptor, static_cast<uid_t>(-1), old.st_gid) != 0) {
    // The group's bits would open the file to the user's own group, who
    // had only what everyone had.
    mode &= ~(S_IRWXG & ~(mode << 3));
  }
  SetPermissions(descriptor, mode);
}

void OutputFile::SetPermissions(int descriptor, mode_t wanted) const {
  if (::fchmod(descriptor, wanted) == 0) return;
  // mkostemp's file is the owner's alone: left so, it is still no more open
  // than wanted unless the wanted bits are fewer.
  const int error_number = errno;
  struct stat made {};
  if (::fstat(descriptor, &made) != 0 || (made.st_mode & 0777 & ~wanted) != 0) {
    throw CannotWrite(
        target_, std::string("cannot set its permissions (") + std::strerror(error_number) + ")");
  }
}

void OutputFile::OpenDirectly(const OutputTarget& resolved) {
  int descriptor = -1;
  if (resolved.Kind == TargetKind::kDescriptor) {
    const int flags = ::fcntl(resolved.Descriptor, F_GETFL);
    if (flags < 0) throw CannotWrite(target_, std::strerror(errno));
    if ((flags & O_ACCMODE) == O_RDONLY) {
      throw CannotWrite(target_, "it is open for reading only");
    }
    descriptor = ::fcntl(resolved.Descriptor, F_DUPFD_CLOEXEC, 0);
  } else {
    struct stat status {};
    const bool is_fifo = ::stat(path_.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
    descriptor =
        is_fifo ? OpenFifoWhenRead(path_) : ::open(path_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  }
  if (descriptor < 0) throw CannotWrite(target_, std::strerror(errno));
  struct stat opened {};
  if (::fstat(descriptor, &opened) == 0) node_ = std::pair{opened.st_dev, opened.st_ino};
  stream_ = ::fdopen(descriptor, "wb");
  if (stream_ == nullptr) {
    const int error_number = errno;
    ::close(descriptor);
    throw CannotWrite(target_, std::strerror(error_number));
  }
}

OutputFile::~OutputFile() { Discard(); }

void OutputFile::Discard() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  if (!temporary_path_.empty() && !settled_) {
    ::unlink(temporary_path_.c_str());
    ForgetOnTermination(temporary_path_.c_str());
  }
  settled_ = true;
}

bool OutputFile::IsSameFileAs(const OutputFile& other) const {
  if (node_ && other.node_) return *node_ == *other.node_;
  return !node_ && !other.node_ && path_ == other.path_;
}

bool OutputFile::IsStandardOutput() const {
  struct stat output {};
  return node_ && ::fstat(STDOUT_FILENO, &output) == 0 &&
         *node_ == std::pair{output.st_dev, output.st_ino};
}

OutputFileError OutputFile::WriteFailed(int error_number) const {
  return CannotWrite(target_, std::strerror(error_number));
}

OutputFileError OutputFile::WriterFailed(const std::exception& error) const {
  const int error_number = errno;
  if (std::ferror(stream_) != 0 && error_number != 0) return WriteFailed(error_number);
  return CannotWrite(target_, error.what());
}

void OutputFile::Finish() {
  const bool write_failed = std::ferror(stream_) != 0;
  if (std::fflush(stream_) != 0) throw WriteFailed(errno);
  if (write_failed) throw CannotWrite(target_, "a write failed");
  // A device or a pipe cannot be synced, and need not be.
  if (!IsWrittenDirectly() && ::fsync(::fileno(stream_)) != 0) throw WriteFailed(errno);
  const int close_result = std::fclose(stream_);
  stream_ = nullptr;
  if (close_result != 0) throw WriteFailed(errno);
}

int OutputFile::PutInPlace() {
  // Exchanged only with what was checked: a regular file. Anything that
  // took the name since is renamed over, or refuses it.
  struct stat now {};
  const bool exchange = ::lstat(path_.c_str(), &now) == 0 && S_ISREG(now.st_mode);
  if (exchange) {
    if (::renameat2(AT_FDCWD, temporary_path_.c_str(), AT_FDCWD, path_.c_str(), RENAME_EXCHANGE) ==
        0) {
      placement_ = Placement::kExchanged;
      return 0;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
  }
  if (std::rename(temporary_path_.c_str(), path_.c_str()) != 0) return errno;
  placement_ = exchange ? Placement::kReplacedForGood : Placement::kCreated;
  return 0;
}

bool OutputFile::UndoPlacement() {
  switch (placement_) {
    case Placement::kExchanged:
      return ::renameat2(AT_FDCWD, temporary_path_.c_str(), AT_FDCWD, path_.c_str(),
                         RENAME_EXCHANGE) == 0;
    case Placement::kCreated:
      return ::unlink(path_.c_str()) == 0;
    case Placement::kNotYet:
      return true;
    case Placement::kReplacedForGood:
      return false;
  }
  return false;
}

void OutputFile::Settle() {
  // After an exchange the temporary name holds the old contents.
  if (placement_ == Placement::kExchanged) ::unlink(temporary_path_.c_str());
  ForgetOnTermination(temporary_path_.c_str());
  settled_ = true;
}

void CommitOutputs(std::span<OutputFile* const> files,
                   const std::function<void()>& before_renaming) {
  // However it fails, it leaves no temporary file.
  struct Discarding {
    std::span<OutputFile* const> files;
    bool done = false;
    ~Discarding() {
      if (done) return;
      for (OutputFile* file : files) file->Discard();
    }
  } discarding{files};

  for (OutputFile* file : files) file->Finish();
  // Not held back: a signal now ends the program as during the run.
  if (before_renaming) before_renaming();

  const TerminationHeldBack held_back;
  std::vector<OutputFile*> placed;
  for (OutputFile* file : files) {
    if (file->IsWrittenDirectly()) continue;
    const int error_number = file->PutInPlace();
    if (error_number == 0) {
      placed.push_back(file);
      continue;
    }
    std::string replaced_already;
    for (auto earlier = placed.rbegin(); earlier != placed.rend(); ++earlier) {
      if ((*earlier)->UndoPlacement()) continue;
      replaced_already += (replaced_already.empty() ? "" : ", ") + QuotedName((*earlier)->target_);
    }
    std::string reason = std::strerror(error_number);
    if (!replaced_already.empty()) reason += "; replaced already: " + replaced_already;
    throw CannotWrite(file->target_, reason);
  }
  std::set<std::string> folders;
  for (OutputFile* file : placed) {
    file->Settle();
    folders.insert(file->folder_);
  }
  discarding.done = true;
  for (const std::string& folder : folders) SyncFolder(folder);
}

}  // namespace pidemo
