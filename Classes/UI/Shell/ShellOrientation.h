#pragma once
// The orientation the shell's screens lay themselves out for: the key window's, as the status
// bar follows it; portrait while no window is key.
#include "platform/ui/UIViewController.h"

namespace tsr {

UIInterfaceOrientation ShellStatusBarOrientation();
bool ShellStatusBarIsLandscape();

}  // namespace tsr
