#pragma once
// tessary webdav: a WebDAV account without its screens. Each subcommand makes the account from a
// URL, runs the storage operations the file browser runs, and turns the main run loop until the
// operation's completion arrives.
#include "cli/CommandLine.h"

namespace tsr::WebDAVAccountCommand {

int Run(const CommandLine& commandLine);

}  // namespace tsr::WebDAVAccountCommand
