#pragma once

#include <cstddef>

namespace pidemo {

// What a signal that ends the program must still do: remove the temporary
// files of outputs that are not in place yet, so that a killed run leaves
// the old files and nothing else.
//
// - SIGTERM and SIGHUP remove them and end the program with exit status
//   128 + the signal's number (143, 129), the status a shell gives a
//   program that such a signal killed.
// - SIGPIPE (a reader that left), SIGQUIT (Ctrl+\), SIGALRM, SIGUSR1,
//   SIGUSR2 and SIGXCPU (a limit on processor time) remove them and then
//   end the program by the signal itself, as it would have ended it.
// A signal that was ignored when the program started (nohup, a parent that
// ignores SIGPIPE) stays ignored. SIGINT is not one of them: it is the
// demonstration's Ctrl-Break (see interrupt_signal.h). SIGKILL cannot be
// caught; it may leave a temporary file.
//
// Install once, before the first file is registered.
void InstallTerminationCleanup();

// Registers a file that a signal must remove; `path` must stay valid until
// it is forgotten. At most kMaxFilesRemovedOnTermination at a time.
inline constexpr int kMaxFilesRemovedOnTermination = 8;
void RemoveOnTermination(const char* path);
// Call after the file was removed or renamed, never before: a signal in
// between then removes nothing or a name that is already gone.
void ForgetOnTermination(const char* path);

// A line of `width` characters that the program keeps on a terminal
// (`descriptor`), such as a progress bar: a signal above blanks it and
// puts the cursor back at its start before it ends the program, so that
// the shell's prompt is not written after it. Width 0: no such line.
void BlankOnTermination(int descriptor, std::size_t width);

// While one is alive, the signals above are held back on every thread:
// one that arrives is acted on when the last holder goes. For steps that
// must not be cut in half, such as putting several files in place.
class TerminationHeldBack {
 public:
  TerminationHeldBack();
  ~TerminationHeldBack();
  TerminationHeldBack(const TerminationHeldBack&) = delete;
  TerminationHeldBack& operator=(const TerminationHeldBack&) = delete;
};

}  // namespace pidemo
