/*
 * Gives a test a folder of its own on disk, and reads and writes whole files. The constructor
 * keeps the path that mkdtemp made up, and the destructor deletes the tree under it. A folder that
 * cannot be made or a file that cannot be opened throws, so a test stops there.
 */
#include "tests/platform/files/scratch_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace pidemo::testing {

ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pidemo-test-XXXXXX").string();
  // mkdtemp writes the real name over the six X's in place, so path_ can only be taken from the
  // pattern afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // A test may have taken away the permissions; give them back first.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
    if (entry.is_directory(ignored)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    }
  }
  std::filesystem::remove_all(path_, ignored);
}

std::set<std::string> ScratchFolder::Names() const {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::ostringstream contents;
  // An empty file inserts nothing and sets contents' failbit, yet str() still returns the empty
  // string.
  contents << file.rdbuf();
  return contents.str();
}

void WriteWholeFile(const std::string& path, const std::string& contents) {
  std::ofstream file(path, std::ios::binary);
  file << contents;
  // A failed open is caught here too, as it leaves the stream failed.
  if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace pidemo::testing
