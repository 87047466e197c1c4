#pragma once
// The file browser as it runs in the tablet's master column: documents open in the detail pane
// rather than on the browser's own stack, one at a time. A document chosen while another is open
// waits in one of three queues (editing, viewing, a movie) while the open one is asked to close,
// and opens when the pane reports the closing. Modal screens go up from the split shell, so that
// they cover the whole screen, and the column hides while the pane shows a document full screen.
#include <cstdint>

#include "Classes/UI/FileBrowser/RootViewController.h"

namespace tsr {

class DetailViewController;

class MasterViewController : public RootViewController {
public:
    MasterViewController();  // initWithNibName
    ~MasterViewController() override;

    // One queue for the whole column: every level of the browser is one of these, and a choice
    // made in one level takes the place of one waiting from another.
    ZozuraVerazEzazed* sheetQueuedToOpen() const;
    ZozuraVerazEzazed* sheetQueuedToView() const;
    ZozuraVerazEzazed* sheetQueuedToWatch() const;

    Ref<RootViewController> newBrowserOfSameClass() const override { return make<MasterViewController>(); }
    void editSheet(ZozuraVerazEzazed* item) override;
    void viewSheet(ZozuraVerazEzazed* item) override;
    void playMovie(ZozuraVerazEzazed* item);
    // The open document has closed: the queued one opens, or the empty page returns.
    void documentWasClosed(ZozuraVerazEzazed* item);
    void didFullScreen(Object* ignored);
    void didRestoreScreen(Object* ignored);
    // The toolbar's place after the column came back; the browser's toolbar lays itself out.
    void repositionToolbar() {}

    void presentCopyOrMoveViewController(Ref<UIViewController> chooser);
    bool presentModalViewController(Ref<UIViewController> controller, bool animated) override;
    void dismissModalViewControllerAnimated(bool animated) override;
    bool presentViewController(Ref<UIViewController> controller, bool animated);
    void dismissViewControllerAnimated(bool animated);

    void willRotateToInterfaceOrientation(UIInterfaceOrientation orientation, double duration) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return true; }
    bool shouldAutorotate() const { return true; }
    uint32_t supportedInterfaceOrientations() const { return 0x1e; }

private:
    enum class Queue : uint8_t { Open, View, Watch };
    // Queues the item when a document is open (and asks that one to close); false when nothing is
    // open and the item may open now.
    bool queueWhileOpen(ZozuraVerazEzazed* item, Queue queue);
    DetailViewController* detailPane() const;
    static void clearQueues();
    uint64_t m_fullScreenObserver = 0;
    uint64_t m_restoreScreenObserver = 0;
};

}  // namespace tsr
