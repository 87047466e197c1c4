#pragma once
// tessary serve: the sharing page without its screen. The folder is served over HTTP and WebDAV
// on a thread of its own while the main thread drains the server's changes a few times a second and,
// bound beyond loopback, announces the folder by multicast DNS.
#include "cli/CommandLine.h"

namespace tsr::ServeCommand {

int Run(const CommandLine& commandLine);

}  // namespace tsr::ServeCommand
