#pragma once
// The tablet shell's master pane, in its least form until the tablet shell is built: the
// file-browser stack, whose root is the top-level file browser, opening what it is asked to in
// that browser.
#include "platform/ui/UINavigationController.h"

namespace tsr {

class RootViewController;
class ZozuraVerazEzazed;

class MasterViewController : public UINavigationController {
public:
    explicit MasterViewController(Ref<RootViewController> root);
    RootViewController* fileBrowser() const;
    bool canOpenDocumentTypeForEditing(ZozuraVerazEzazed* item);
    bool canOpenDocumentTypeForViewing(ZozuraVerazEzazed* item);
    void editSheet(ZozuraVerazEzazed* item);
    void viewSheet(ZozuraVerazEzazed* item);
    void editOrViewSheet(ZozuraVerazEzazed* item);
    // Nothing waits to open in the least form.
    ZozuraVerazEzazed* sheetQueuedToOpen() const { return nullptr; }
};

}  // namespace tsr
