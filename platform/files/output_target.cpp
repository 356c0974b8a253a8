/*
 * Decides how an output name must be written by following its last component one link at a time,
 * since realpath on the whole path would fail for a file that does not exist yet. Each pass
 * resolves the folder, checks it for this process's descriptors, then examines the name itself: a
 * link starts another pass, anything else ends in a result or an OutputFileError. RealFolder
 * leaves its reason in errno, which FolderProblem words for the user.
 */
#include "platform/files/output_target.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/system/message_text.h"

namespace pidemo {
namespace {

// As many links as the system itself follows in one path.
constexpr int kMaxLinksFollowed = 40;

// Why the folder of a name cannot hold it, in the user's terms.
std::string FolderProblem(const std::string& folder, int error_number) {
  switch (error_number) {
    case ENOENT:
      return "folder " + QuotedName(folder) + " does not exist";
    case ENOTDIR:
      return QuotedName(folder) + " is not a folder";
    case EACCES:
      return "folder " + QuotedName(folder) + " cannot be searched (" +
             std::strerror(error_number) + ")";
    default:
      return std::strerror(error_number);
  }
}

// The folder with every link in it followed, or nothing with errno set.
std::optional<std::string> RealFolder(const std::string& folder) {
  char* real = ::realpath(folder.c_str(), nullptr);
  if (real == nullptr) return std::nullopt;
  std::string result = real;
  std::free(real);
  struct stat status {};
  if (::stat(result.c_str(), &status) != 0) return std::nullopt;
  // realpath also succeeds on a plain file, so "notes.txt/a.png" gets this far; errno is set by
  // hand because no call failed.
  if (!S_ISDIR(status.st_mode)) {
    errno = ENOTDIR;
    return std::nullopt;
  }
  return result;
}

// The number N when `folder` is this process's descriptor folder (what
// /proc/self/fd and /dev/fd lead to) and `name` is a number.
std::optional<int> OwnDescriptor(const std::string& folder, const std::string& name) {
  if (folder != "/proc/" + std::to_string(::getpid()) + "/fd") return std::nullopt;
  // Nine digits at most keep the value within an int, so stoi cannot throw.
  if (name.empty() || name.size() > 9 ||
      !std::ranges::all_of(name, [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return std::stoi(name);
}

std::string ReadLink(const std::string& path) {
  // readlink cuts a long text silently and adds no terminator: a completely filled buffer counts
  // as failure.
  std::vector<char> text(PATH_MAX + 1);
  const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
  if (length < 0 || static_cast<std::size_t>(length) >= text.size()) return {};
  return {text.data(), static_cast<std::size_t>(length)};
}

}  // namespace

OutputFileError CannotWrite(std::string_view target, std::string_view reason) {
  return OutputFileError("cannot write " + QuotedName(target) + ": " + std::string(reason));
}

OutputTarget ResolveOutputTarget(const std::string& target) {
  if (target == "-")
    return {.Kind = TargetKind::kDescriptor,
            .Path = {},
            .FolderAsWritten = {},
            .Descriptor = STDOUT_FILENO};
  namespace fs = std::filesystem;
  std::string path = target;
  // The first pass follows no link yet, so 40 links are allowed and a 41st ends in ELOOP.
  for (int links = 0; links <= kMaxLinksFollowed; ++links) {
    const fs::path as_written(path);
    const std::string name = as_written.filename().string();
    if (name.empty() || name == "." || name == "..") {
      throw CannotWrite(target, "it is a folder, not a file");
    }
    const std::string folder_as_written =
        as_written.has_parent_path() ? as_written.parent_path().string() : ".";
    const std::optional<std::string> folder = RealFolder(folder_as_written);
    if (!folder) throw CannotWrite(target, FolderProblem(folder_as_written, errno));
    // Must come before the link test: the entries of this folder are links themselves.
    // "/dev/stdout" typically leads to "/proc/self/fd/1", whose real folder carries the process
    // number, and stops here with 1.
    if (const std::optional<int> descriptor = OwnDescriptor(*folder, name)) {
      return {.Kind = TargetKind::kDescriptor,
              .Path = {},
              .FolderAsWritten = {},
              .Descriptor = *descriptor};
    }
    const std::string full = (*folder == "/" ? std::string() : *folder) + "/" + name;
    struct stat status {};
    if (::lstat(full.c_str(), &status) != 0) {
      // Only ENOENT means the name is free. A link to nothing arrives here one pass later, with
      // Path where the link points.
      if (errno != ENOENT) throw CannotWrite(target, std::strerror(errno));
      return {.Kind = TargetKind::kNewFile,
              .Path = full,
              .FolderAsWritten = folder_as_written,
              .Descriptor = -1};
    }
    if (S_ISLNK(status.st_mode)) {
      const std::string link = ReadLink(full);
      if (link.empty()) throw CannotWrite(target, std::strerror(errno != 0 ? errno : EINVAL));
      // A relative link counts from the folder holding it, not the working directory: "../a.png"
      // in /data/out becomes "/data/out/../a.png", and the next pass resolves that folder to
      // /data.
      path = link.front() == '/' ? link : *folder + "/" + link;
      continue;
    }
    if (S_ISDIR(status.st_mode)) throw CannotWrite(target, "it is a folder, not a file");
    return {.Kind = S_ISREG(status.st_mode) ? TargetKind::kRegularFile : TargetKind::kOtherNode,
            .Path = full,
            .FolderAsWritten = folder_as_written,
            .Descriptor = -1};
  }
  throw CannotWrite(target, std::strerror(ELOOP));
}

}  // namespace pidemo
