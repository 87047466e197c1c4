#pragma once
// tessary serve: the sharing page without its screen. The folder is served over HTTP and WebDAV
// on a thread of its own while the main thread drains the server's changes a few times a second and,
// bound beyond loopback, announces the folder by multicast DNS.
#include <cstdint>
#include <optional>
#include <string>

#include "cli/CommandLine.h"

namespace tsr::ServeCommand {

int Run(const CommandLine& commandLine);

// Shared with the commands that serve as serve does (app). The port as given: digits only, at
// most 65535.
bool ReadPort(const std::string& text, uint32_t* port);
// --user's password from --password-file (or the other password sources); a status other than
// success (with its message printed) for a command line that cannot sign anyone in.
int ReadSignIn(const CommandLine& commandLine, const char* command, std::optional<std::string>& password);

}  // namespace tsr::ServeCommand
