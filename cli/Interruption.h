#pragma once
// What the program undoes when SIGINT, SIGTERM or SIGHUP ends it: the temporary file of an output
// being written is removed, and a terminal whose echo was turned off for a password gets it back.
// Then the signal takes its ordinary course, so the exit status still says how the program ended.
#include <termios.h>

namespace tsr::Interruption {

void Install();
// The terminal settings to put back if a signal comes while a password is being read; null once
// they are back in place.
void RestoreTerminalOnSignal(const termios* saved);

}  // namespace tsr::Interruption
