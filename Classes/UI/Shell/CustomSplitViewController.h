#pragma once
// The tablet shell: the file browser in a column of fixed width at the left edge and the detail
// area beside it, laid out here rather than by a platform split view so that the column can
// shrink to nothing for a full-screen document and slide off screen in portrait. An optional
// overlay controller (the passcode cover) lies over both. The shell forwards rotation and
// appearance to its children, which the platform's containers do not do by themselves.
#include "Classes/UI/Tinting.h"

namespace tsr {

// What the shell asks of the pane in its detail area: to end a column animation at its last frame
// and to take its popover down. The detail pane implements it, so the shell names nothing of it.
class SplitDetailPane {
public:
    virtual void finishScreenAnimation() = 0;
    virtual void dismissPopover() = 0;

protected:
    ~SplitDetailPane() = default;
};

// The master column's navigation controller.
class UIJointNavigationController : public TintedNavigationController {
public:
    using TintedNavigationController::TintedNavigationController;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return true; }
    void viewDidLoad() override;
};

class CustomSplitViewController : public UIViewController {
public:
    CustomSplitViewController(Ref<UIViewController> master,
                              Ref<UIViewController> detail);  // initWithMasterViewController
    ~CustomSplitViewController() override;

    UIJointNavigationController* masterNavigationController() const { return m_masterNavigationController.get(); }
    UIViewController* detailViewController() const { return m_detailViewController.get(); }
    void setDetailViewController(Ref<UIViewController> controller) { m_detailViewController = std::move(controller); }
    UIViewController* emptyDetailController() const { return m_emptyDetailController; }
    void setEmptyDetailController(UIViewController* controller) { m_emptyDetailController = controller; }
    UIViewController* overlayViewController() const { return m_overlayViewController.get(); }
    // Not retained, as the platform's property is: the delegate holds the cover while it shows.
    void setOverlayViewController(UIViewController* controller);
    float masterColumnWidth() const { return m_masterColumnWidth; }
    void setMasterColumnWidth(float width) { m_masterColumnWidth = width; }
    float gutterWidth() const { return m_gutterWidth; }
    void setGutterWidth(float width) { m_gutterWidth = width; }
    bool hidesMasterViewInPortrait() const { return m_hidesMasterViewInPortrait; }
    bool isLandscape() const { return m_isLandscape; }
    bool masterViewHidden() const { return m_masterColumnWidth == 0; }
    static bool novaImplementation();

    void layoutSplitViews(bool keepDetailWidth = false);
    // Replaces what the detail area shows; the caller lays out afterwards.
    void setDetailController(Ref<UIViewController> controller);

    int32_t preferredStatusBarStyle() const { return 1; }
    uint32_t supportedInterfaceOrientations() const { return 0x1e; }
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) override;
    bool shouldAutorotate();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void willRotateToInterfaceOrientation(UIInterfaceOrientation orientation, double duration) override;
    void willAnimateRotationToInterfaceOrientation(UIInterfaceOrientation orientation, double duration) override;
    void willAnimateFirstHalfOfRotationToInterfaceOrientation(UIInterfaceOrientation orientation, double duration);
    void didAnimateFirstHalfOfRotationToInterfaceOrientation(UIInterfaceOrientation orientation);
    void willAnimateSecondHalfOfRotationFromInterfaceOrientation(UIInterfaceOrientation orientation, double duration);
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation orientation) override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    // The children the appearance calls reach: the master always, the detail in legacy mode.
    template <class Call>
    void forwardAppearance(Call call);

    Ref<UIJointNavigationController> m_masterNavigationController;
    UIViewController* m_emptyDetailController = nullptr;
    WeakRef<UIViewController> m_overlayViewController;
    float m_masterColumnWidth = 320;
    float m_gutterWidth = 1;
    bool m_hidesMasterViewInPortrait = true;
    bool m_isLandscape = false;
    bool m_bFirstEverLayout = true;
    Ref<UIViewController> m_detailViewController;
};

}  // namespace tsr
