#pragma once

namespace pidemo {

// An interrupt from the launching terminal (SIGINT) is the demonstration's
// Ctrl-Break. The handler only raises a flag; whoever services the keyboard
// takes it and puts a Ctrl-Break into the key buffer, so the program ends
// the way a Ctrl-Break read from the keyboard ends it. Install once, before
// the run starts. A program started with SIGINT ignored (a job a shell
// starts in the background) keeps it ignored.
void InstallInterruptHandler();

// Whether an interrupt arrived since the last call; clears the flag.
bool TakeInterruptRequest();

// Whether an interrupt arrived and has not been taken; for runs side by
// side, each of which must see it.
bool InterruptRequested();

}  // namespace pidemo
