// Loaded into pidemo-batch before the standard library (LD_PRELOAD): every
// allocation of operator new on a thread other than the main one fails, as
// a machine at its memory limit refuses the first allocation some thread
// happens to make. Which thread meets the limit is otherwise a matter of
// timing; here it is always one of the program's own.

#include <unistd.h>

#include <cstdlib>
#include <new>

void* operator new(std::size_t size) {
  if (::gettid() != ::getpid()) throw std::bad_alloc();
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

// What it gave is given back as it was had.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t /*size*/) noexcept { std::free(memory); }
