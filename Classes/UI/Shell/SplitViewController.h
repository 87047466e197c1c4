#pragma once
// A second split view: a master navigation controller in a 320-point column with rounded corners
// and a detail navigation controller filling the screen. Per orientation class (portrait,
// landscape) the column shows or hides, beside the detail area or over it with the detail
// darkened, and a bar button, a swipe across the detail area or a tap on the darkened area
// toggles it. The tablet shell does not use it.
#include <array>
#include <cstdint>

#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UINavigationController.h"

namespace tsr {

class SplitViewController : public UIViewController, public UIGestureRecognizerDelegate {
public:
    // Orientation masks: 1 portrait, 2 landscape; 0 the class of the current orientation.
    static constexpr uint32_t kPortraitMask = 1;
    static constexpr uint32_t kLandscapeMask = 2;
    static constexpr int32_t kToggleButtonTag = 12345;
    static constexpr double kToggleDuration = 0.2;

    SplitViewController(Ref<UINavigationController> master, Ref<UINavigationController> detail);
    ~SplitViewController() override;
    static Ref<SplitViewController> splitControllerWithMasterNavigationController(Ref<UINavigationController> master,
                                                                                  Ref<UINavigationController> detail);
    static SplitViewController* singleton();

    void setMasterMode(int32_t mode, uint32_t mask = 0);
    void setMasterVisible(bool visible, uint32_t mask = 0);
    int32_t masterModeInOrientations(uint32_t mask) const;
    bool masterVisibleInOrientations(uint32_t mask) const;
    int32_t masterMode() const { return masterModeInOrientations(0); }
    bool masterVisible() const { return masterVisibleInOrientations(0); }
    void setGesturesAllowed(bool allowed, uint32_t mask = 0);
    bool gesturesAllowedInOrientations(uint32_t mask) const;
    bool gesturesAllowed() const { return gesturesAllowedInOrientations(0); }
    bool getsuresAllowed() const { return m_getsuresAllowed; }
    void setGetsuresAllowed(bool allowed) { m_getsuresAllowed = allowed; }
    bool darkenDetailsWhenOverlap() const { return m_darkenDetailsWhenOverlap; }
    void setDarkenDetailsWhenOverlap(bool darken) { m_darkenDetailsWhenOverlap = darken; }
    bool manageToggleButton() const { return m_manageToggleButton; }
    void setManageToggleButton(bool manage) { m_manageToggleButton = manage; }

    void updatePanes();
    void updatePanesToInterfaceOrientation(UIInterfaceOrientation orientation, double duration = 0);
    void toggleMaster();
    void swipeGesture(UIGestureRecognizer*) { toggleMaster(); }
    void tapGesture(UIGestureRecognizer*) { toggleMaster(); }
    bool gestureRecognizerShouldBegin(UIGestureRecognizer* recognizer) override {
        return shouldRecognizeGesture(recognizer);
    }
    bool shouldRecognizeGesture(UIGestureRecognizer* recognizer);

    UINavigationController* masterNavigationController() const { return m_masterNavigationController.get(); }
    UINavigationController* detailNavigationController() const { return m_detailNavigationController.get(); }
    UIView* masterHolder() const { return m_masterHolder.get(); }
    UIView* detailHolder() const { return m_detailHolder.get(); }
    UIView* detailMask() const { return m_detailMask.get(); }
    UISwipeGestureRecognizer* leftGesture() const { return m_leftGesture.get(); }
    UISwipeGestureRecognizer* rightGesture() const { return m_rightGesture.get(); }
    UITapGestureRecognizer* tapGestureRecognizer() const { return m_tapGesture.get(); }

    void viewDidLoad() override;
    void willRotateToInterfaceOrientation(UIInterfaceOrientation orientation, double duration) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return true; }

private:
    // The classes a mask names (0: the current one's).
    std::array<bool, 2> classesOf(uint32_t mask) const;
    size_t currentClass() const;

    std::array<int32_t, 2> m_masterMode{3, 2};
    std::array<bool, 2> m_masterVisible{false, true};
    std::array<bool, 2> m_gesturesAllowed{true, true};
    bool m_prohibitUpdate = false;
    bool m_getsuresAllowed = false;
    bool m_darkenDetailsWhenOverlap = true;
    bool m_manageToggleButton = true;
    Ref<UINavigationController> m_masterNavigationController;
    Ref<UINavigationController> m_detailNavigationController;
    Ref<UIView> m_masterHolder;
    Ref<UIView> m_detailHolder;
    Ref<UIView> m_detailMask;
    Ref<UISwipeGestureRecognizer> m_leftGesture;
    Ref<UISwipeGestureRecognizer> m_rightGesture;
    Ref<UITapGestureRecognizer> m_tapGesture;
};

}  // namespace tsr
