#include "Classes/UI/Shell/MasterViewController.h"

#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/Shell/CustomSplitViewController.h"
#include "Classes/UI/Shell/DetailViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/UINavigationController.h"

namespace tsr {

namespace {
RozadeDirudAzaRazuzedi* masterPaneDelegate() { return RozadeDirudAzaRazuzedi::shared(); }

struct MasterPaneQueues {
    Ref<ZozuraVerazEzazed> open, view, watch;
};
MasterPaneQueues& masterPaneQueues() {
    static MasterPaneQueues queues;
    return queues;
}
}  // namespace

ZozuraVerazEzazed* MasterViewController::sheetQueuedToOpen() const { return masterPaneQueues().open.get(); }
ZozuraVerazEzazed* MasterViewController::sheetQueuedToView() const { return masterPaneQueues().view.get(); }
ZozuraVerazEzazed* MasterViewController::sheetQueuedToWatch() const { return masterPaneQueues().watch.get(); }

MasterViewController::MasterViewController() {
    NotificationCenter& centre = NotificationCenter::defaultCenter();
    m_fullScreenObserver = centre.addObserver(String::literal(u"kDetailViewDidFullScreen").get(),
                                              [this](const String*, const Dictionary*) { didFullScreen(nullptr); });
    m_restoreScreenObserver =
        centre.addObserver(String::literal(u"kDetailViewDidRestoreScreen").get(),
                           [this](const String*, const Dictionary*) { didRestoreScreen(nullptr); });
}

MasterViewController::~MasterViewController() {
    NotificationCenter::defaultCenter().removeObserver(m_fullScreenObserver);
    NotificationCenter::defaultCenter().removeObserver(m_restoreScreenObserver);
    // A level popped off the column leaves what waits for the others; the top level goes with the
    // application and takes the queue with it.
    if (!parentFolder() && !service()) clearQueues();
}

DetailViewController* MasterViewController::detailPane() const {
    RozadeDirudAzaRazuzedi* delegate = masterPaneDelegate();
    return delegate ? delegate->detailViewController() : nullptr;
}

void MasterViewController::clearQueues() { masterPaneQueues() = MasterPaneQueues(); }

bool MasterViewController::queueWhileOpen(ZozuraVerazEzazed* item, Queue queue) {
    DetailViewController* pane = detailPane();
    if (pane) pane->setMasterViewController(this);
    RozadeDirudAzaRazuzedi* delegate = masterPaneDelegate();
    ZozuraVerazEzazed* open = delegate ? delegate->openSheet() : nullptr;
    if (!open) return false;
    // One waits at a time: a later choice takes the place of an earlier one.
    clearQueues();
    Ref<ZozuraVerazEzazed> held(item);
    switch (queue) {
        case Queue::Open: masterPaneQueues().open = held; break;
        case Queue::View: masterPaneQueues().view = held; break;
        case Queue::Watch: masterPaneQueues().watch = held; break;
    }
    if (pane) pane->closeSheet(open);
    return true;
}

// The level remembers what it opened, as every browser level does, before the pane shows it.
void MasterViewController::editSheet(ZozuraVerazEzazed* item) {
    if (!item || queueWhileOpen(item, Queue::Open)) return;
    rememberOpenedSheet(item, true);
    if (RozadeDirudAzaRazuzedi* delegate = masterPaneDelegate()) delegate->setOpenSheet(item);
    if (DetailViewController* pane = detailPane()) pane->openSheet(item);
}

void MasterViewController::viewSheet(ZozuraVerazEzazed* item) {
    if (!item || queueWhileOpen(item, Queue::View)) return;
    rememberOpenedSheet(item, false);
    if (DetailViewController* pane = detailPane()) pane->viewSheet(item);
}

void MasterViewController::playMovie(ZozuraVerazEzazed* item) {
    if (!item || queueWhileOpen(item, Queue::Watch)) return;
    if (DetailViewController* pane = detailPane()) pane->playMovie(item);
}

void MasterViewController::documentWasClosed(ZozuraVerazEzazed*) {
    Ref<MasterViewController> self(this);
    RozadeDirudAzaRazuzedi* delegate = masterPaneDelegate();
    if (delegate) delegate->setOpenSheet(nullptr);
    DetailViewController* pane = detailPane();
    MasterPaneQueues& queues = masterPaneQueues();
    if (Ref<ZozuraVerazEzazed> next = std::move(queues.open)) {
        clearQueues();
        if (pane) pane->openSheet(next.get());
    } else if (Ref<ZozuraVerazEzazed> view = std::move(queues.view)) {
        clearQueues();
        if (pane) pane->viewSheet(view.get());
    } else {
        if (pane) pane->SetEmpty();
        if (Ref<ZozuraVerazEzazed> movie = std::move(queues.watch)) {
            clearQueues();
            if (pane) pane->playMovie(movie.get());
        } else if (delegate) {
            delegate->setOpenSheet(nullptr);
        }
    }
    reloadData();
}

void MasterViewController::didFullScreen(Object*) {
    if (isViewLoaded()) view()->setAlpha(0);
    if (UINavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(true);
        navigation->setToolbarHidden(true);
    }
}

void MasterViewController::didRestoreScreen(Object*) {
    if (isViewLoaded()) view()->setAlpha(1);
    if (UINavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(false);
        navigation->setToolbarHidden(false);
    }
}

void MasterViewController::presentCopyOrMoveViewController(Ref<UIViewController> chooser) {
    if (!chooser) return;
    chooser->setModalPresentationStyle(ModalPresentationStyle::FormSheet);
    presentModalViewController(std::move(chooser), true);
}

bool MasterViewController::presentModalViewController(Ref<UIViewController> controller, bool animated) {
    RozadeDirudAzaRazuzedi* delegate = masterPaneDelegate();
    CustomSplitViewController* shell = delegate ? delegate->splitController() : nullptr;
    if (!shell) return RootViewController::presentModalViewController(std::move(controller), animated);
    return shell->presentModalViewController(std::move(controller), animated);
}

void MasterViewController::dismissModalViewControllerAnimated(bool animated) {
    RozadeDirudAzaRazuzedi* delegate = masterPaneDelegate();
    CustomSplitViewController* shell = delegate ? delegate->splitController() : nullptr;
    if (!shell) RootViewController::dismissModalViewControllerAnimated(animated);
    else shell->dismissModalViewControllerAnimated(animated);
}

bool MasterViewController::presentViewController(Ref<UIViewController> controller, bool animated) {
    return presentModalViewController(std::move(controller), animated);
}

void MasterViewController::dismissViewControllerAnimated(bool animated) {
    dismissModalViewControllerAnimated(animated);
}

void MasterViewController::willRotateToInterfaceOrientation(UIInterfaceOrientation orientation, double duration) {
    RootViewController::willRotateToInterfaceOrientation(orientation, duration);
    if (DetailViewController* pane = detailPane()) pane->dismissPopover();
}

}  // namespace tsr
