#pragma once
// The tablet shell's split view, in its least form until the tablet shell is built: it holds the
// master (file browser) and detail controllers side by side, the master column 320 points wide,
// and an overlay controller laid over the whole split (the passcode cover).
#include "platform/ui/UIViewController.h"

namespace tsr {

class DetailViewController;
class MasterViewController;
class UINavigationController;

class CustomSplitViewController : public UIViewController {
public:
    CustomSplitViewController(Ref<MasterViewController> master, Ref<DetailViewController> detail);
    MasterViewController* masterViewController() const { return m_master.get(); }
    DetailViewController* detailViewController() const { return m_detail.get(); }
    // The file-browser stack.
    UINavigationController* masterNavigationController() const;
    float masterColumnWidth() const { return 320; }
    void setOverlayViewController(Ref<UIViewController> overlay);
    UIViewController* overlayViewController() const { return m_overlay.get(); }
    void layoutSplitViews();
    void loadView() override;
    // The two panes appear and disappear with the split.
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    Ref<MasterViewController> m_master;
    Ref<DetailViewController> m_detail;
    Ref<UIViewController> m_overlay;
};

}  // namespace tsr
