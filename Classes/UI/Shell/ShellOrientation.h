#pragma once
// The orientation the shell's screens lay themselves out for: the key window's, as the status
// bar follows it (before launch, the first window's); portrait while there is none.
#include "platform/ui/UIViewController.h"

namespace tsr {

UIInterfaceOrientation ShellStatusBarOrientation();
bool ShellStatusBarIsLandscape();

}  // namespace tsr
