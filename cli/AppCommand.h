#pragma once
// tessary app: the application in a browser tab. The browser host serves the page and the window
// on loopback (or --bind), with serve's Digest sign-in under --user; the main thread turns the run
// loop on the real clock, hands the tab's input to the window and sends what it drew. The window
// shows the application shell, launched through the platform's entry as on a device.
#include <string>

#include "cli/CommandLine.h"

namespace tsr::AppCommand {

int Run(const CommandLine& commandLine);

// tessary open URL: the URL handed to the running `tessary app` of the same user that takes its
// scheme, through the platform's cross-process URLs; the shell's URL handling takes it there.
int Open(const CommandLine& commandLine);

}  // namespace tsr::AppCommand
