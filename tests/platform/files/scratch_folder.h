#pragma once

#include <set>
#include <string>

namespace pidemo::testing {

// A fresh empty folder under the system's temporary folder, removed with
// everything in it when the object goes.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& Path() const { return path_; }
  // path/name
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // The names in the folder, its subfolders' contents not included.
  std::set<std::string> Names() const;

 private:
  std::string path_;
};

// The whole contents of a file; throws std::runtime_error when it cannot
// be read.
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& contents);

}  // namespace pidemo::testing
