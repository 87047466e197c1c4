#pragma once
// tessary app: the application in a browser tab. The browser host serves the page and the window
// on loopback (or --bind), with serve's Digest sign-in under --user; the main thread turns the run
// loop on the real clock, hands the tab's input to the window and sends what it drew.
#include <string>

#include "cli/CommandLine.h"
#include "platform/ui/UIViewController.h"

namespace tsr::AppCommand {

int Run(const CommandLine& commandLine);

// The screens the tab shows, for the document folder in the layout given. Until the application
// shell's launch is joined here, this is the folder's list: its entries in a table, a name field
// and a button that makes a folder of that name; a tapped entry's name becomes the title.
Ref<UIViewController> MakeApplicationRootController(const std::string& folder);

}  // namespace tsr::AppCommand
