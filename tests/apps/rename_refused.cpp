// Loaded into pidemo-batch before the C library (LD_PRELOAD): a rename onto
// a file named refused.csv fails with "Input/output error", as a file system
// that goes wrong between the end of a run and its files being put in
// place. Every other rename is the system's own.

#include <dlfcn.h>

#include <cerrno>
#include <string_view>

namespace {

bool IsRefused(const char* new_path) {
  const std::string_view path(new_path);
  return path == "refused.csv" || path.ends_with("/refused.csv");
}

template <typename Function>
Function* Next(const char* name) {
  return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int rename(const char* old_path, const char* new_path) {
  if (IsRefused(new_path)) {
    errno = EIO;
    return -1;
  }
  static auto* const next = Next<int(const char*, const char*)>("rename");
  return next(old_path, new_path);
}

extern "C" int renameat2(int old_folder, const char* old_path, int new_folder, const char* new_path,
                         unsigned int flags) {
  if (IsRefused(new_path)) {
    errno = EIO;
    return -1;
  }
  static auto* const next =
      Next<int(int, const char*, int, const char*, unsigned int)>("renameat2");
  return next(old_folder, old_path, new_folder, new_path, flags);
}
