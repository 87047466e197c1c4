#include "Classes/UI/Shell/SplitViewController.h"

#include <cstdio>

#include "Classes/UI/PlatformExtensions.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ViewFactories.h"
#include "platform/ui/UIColor.h"

namespace tsr {

namespace {
SplitViewController*& gestureSplitSingleton() {
    static SplitViewController* shared = nullptr;
    return shared;
}
constexpr size_t kPortraitClass = 0;
constexpr size_t kLandscapeClass = 1;
size_t classOfOrientation(UIInterfaceOrientation o) {
    return UIInterfaceOrientationIsLandscape(o) ? kLandscapeClass : kPortraitClass;
}
}  // namespace

SplitViewController::SplitViewController(Ref<UINavigationController> master, Ref<UINavigationController> detail)
    : m_masterNavigationController(std::move(master)), m_detailNavigationController(std::move(detail)) {
    gestureSplitSingleton() = this;
    m_prohibitUpdate = true;
    setMasterMode(2, kLandscapeMask);
    setMasterVisible(true, kLandscapeMask);
    setMasterMode(3, kPortraitMask);
    setMasterVisible(false, kPortraitMask);
    m_prohibitUpdate = false;
}

SplitViewController::~SplitViewController() {
    if (gestureSplitSingleton() == this) gestureSplitSingleton() = nullptr;
}

Ref<SplitViewController> SplitViewController::splitControllerWithMasterNavigationController(
    Ref<UINavigationController> master, Ref<UINavigationController> detail) {
    return make<SplitViewController>(std::move(master), std::move(detail));
}

SplitViewController* SplitViewController::singleton() { return gestureSplitSingleton(); }

size_t SplitViewController::currentClass() const { return classOfOrientation(interfaceOrientation()); }

std::array<bool, 2> SplitViewController::classesOf(uint32_t mask) const {
    if (mask == 0) {
        std::array<bool, 2> only{false, false};
        only[currentClass()] = true;
        return only;
    }
    return {(mask & kPortraitMask) != 0, (mask & kLandscapeMask) != 0};
}

void SplitViewController::setMasterMode(int32_t mode, uint32_t mask) {
    const std::array<bool, 2> classes = classesOf(mask);
    for (size_t c = 0; c < 2; ++c)
        if (classes[c]) m_masterMode[c] = mode;
    if (classes[currentClass()]) updatePanesToInterfaceOrientation(interfaceOrientation(), kToggleDuration);
}

void SplitViewController::setMasterVisible(bool visible, uint32_t mask) {
    const std::array<bool, 2> classes = classesOf(mask);
    for (size_t c = 0; c < 2; ++c)
        if (classes[c]) m_masterVisible[c] = visible;
    if (classes[currentClass()]) updatePanesToInterfaceOrientation(interfaceOrientation(), kToggleDuration);
}

int32_t SplitViewController::masterModeInOrientations(uint32_t mask) const {
    const std::array<bool, 2> classes = classesOf(mask);
    for (size_t c = 0; c < 2; ++c)
        if (classes[c]) return m_masterMode[c];
    return 0;
}

bool SplitViewController::masterVisibleInOrientations(uint32_t mask) const {
    const std::array<bool, 2> classes = classesOf(mask);
    for (size_t c = 0; c < 2; ++c)
        if (classes[c]) return m_masterVisible[c];
    return false;
}

void SplitViewController::setGesturesAllowed(bool allowed, uint32_t mask) {
    const std::array<bool, 2> classes = classesOf(mask);
    for (size_t c = 0; c < 2; ++c)
        if (classes[c]) m_gesturesAllowed[c] = allowed;
}

bool SplitViewController::gesturesAllowedInOrientations(uint32_t mask) const {
    const std::array<bool, 2> classes = classesOf(mask);
    for (size_t c = 0; c < 2; ++c)
        if (classes[c]) return m_gesturesAllowed[c];
    return false;
}

void SplitViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    if (m_masterHolder) {
        ReportAssertFailure("!_masterHolder", __FILE__, __LINE__, "viewDidLoad");
        return;
    }
    UIView* root = view();
    const Rect b = root->bounds();
    m_detailHolder = make<UIView>(b);
    m_detailHolder->layer()->cornerRadius = 8;
    m_detailHolder->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    UIView* detailView = m_detailNavigationController->view();
    detailView->setFrame(RectMake(0, 0, b.size.width, b.size.height));
    detailView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    m_detailHolder->addSubview(Ref<UIView>(detailView));
    root->addSubview(m_detailHolder);

    m_detailMask = make<UIView>(RectMake(0, 0, b.size.width, b.size.height));
    m_detailMask->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    m_detailMask->setBackgroundColor(UIColor::blackColor());
    m_detailMask->setUserInteractionEnabled(false);
    m_detailHolder->addSubview(m_detailMask);

    m_masterHolder = make<UIView>(RectMake(b.origin.x, b.origin.y, 320, b.size.height));
    m_masterHolder->layer()->cornerRadius = 8;
    m_masterHolder->setClipsToBounds(true);
    m_masterHolder->setAutoresizingMask(UIViewAutoresizingFlexibleHeight);
    UIView* masterView = m_masterNavigationController->view();
    masterView->setFrame(RectMake(0, 0, 320, b.size.height));
    masterView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    m_masterHolder->addSubview(Ref<UIView>(masterView));
    root->addSubview(m_masterHolder);

    if (m_manageToggleButton) {
        if (UIViewController* top = m_detailNavigationController->topViewController()) {
            WeakRef<SplitViewController> self(this);
            Ref<UIBarButtonItem> toggle =
                make<UIBarButtonItem>(String::literal(u"test"), UIBarButtonItem::StyleBordered, [self] {
                    if (Ref<SplitViewController> split = self.get()) split->toggleMaster();
                });
            ext::UINavigationItem::resetLeftBarButtonItem(top->navigationItem(), toggle, kToggleButtonTag, 0, true);
        }
    }
    const auto gesture = [this](UIGestureRecognizer* g) { swipeGesture(g); };
    m_leftGesture =
        ext::UIGestureRecognizer::recognizerWithTarget<UISwipeGestureRecognizer>(gesture, this, m_detailHolder.get());
    m_leftGesture->direction = UISwipeGestureRecognizerDirectionLeft;
    m_rightGesture =
        ext::UIGestureRecognizer::recognizerWithTarget<UISwipeGestureRecognizer>(gesture, this, m_detailHolder.get());
    m_rightGesture->direction = UISwipeGestureRecognizerDirectionRight;
    m_tapGesture = ext::UIGestureRecognizer::recognizerWithTarget<UITapGestureRecognizer>(
        [this](UIGestureRecognizer* g) { tapGesture(g); }, this, m_detailHolder.get());
    updatePanes();
}

void SplitViewController::updatePanes() { updatePanesToInterfaceOrientation(interfaceOrientation()); }

void SplitViewController::updatePanesToInterfaceOrientation(UIInterfaceOrientation orientation, double duration) {
    if (m_prohibitUpdate || !m_masterHolder) return;
    const auto place = [this, orientation] {
        const uint32_t mask = classOfOrientation(orientation) == kLandscapeClass ? kLandscapeMask : kPortraitMask;
        const bool visible = masterVisibleInOrientations(mask);
        const int32_t mode = masterModeInOrientations(mask);
        const bool beside = visible && mode != 3;
        const bool over = visible && mode == 3;
        const double width = view()->bounds().size.width;
        Rect master = m_masterHolder->frame();
        master.origin.x = visible ? 0 : -320;
        m_masterHolder->setFrame(master);
        Rect detail = m_detailHolder->frame();
        detail.origin.x = beside ? 321 : 0;
        detail.size.width = beside ? width - 321 : width;
        m_detailHolder->setFrame(detail);
        m_detailMask->setAlpha(over && m_darkenDetailsWhenOverlap ? 0.7 : 0);
        m_detailMask->setUserInteractionEnabled(over);
        m_detailHolder->setClipsToBounds(mode != 3);
        if (!m_manageToggleButton) return;
        UIViewController* top = m_detailNavigationController->topViewController();
        UIBarButtonItem* toggle =
            top ? ext::UINavigationItem::leftBarButtonItemWithTag(top->navigationItem(), kToggleButtonTag) : nullptr;
        if (!toggle) {
            std::puts("button not found, check logic");
            return;
        }
        toggle->setTitle(String::literal(visible ? u"<<<" : u">>>"));
    };
    if (duration <= 0) place();
    else UIView::animateWithDuration(duration, place, [](bool) {});
}

void SplitViewController::toggleMaster() {
    const bool nowVisible = !masterVisible();
    setMasterVisible(nowVisible);
    if (ext::UIViewController::isPortraitOrientation(this)) {
        if (nowVisible) setMasterVisible(true, kLandscapeMask);
    } else if (!nowVisible) {
        setMasterVisible(false, kPortraitMask);
    }
}

bool SplitViewController::shouldRecognizeGesture(UIGestureRecognizer* recognizer) {
    if (recognizer && (recognizer == m_leftGesture.get() || recognizer == m_rightGesture.get())) {
        const UIInterfaceOrientation o = interfaceOrientation();
        const uint32_t mask = UIInterfaceOrientationIsLandscape(o) ? kLandscapeMask : kPortraitMask;
        if (!gesturesAllowedInOrientations(mask)) return false;
        const bool toTheRight =
            static_cast<UISwipeGestureRecognizer*>(recognizer)->direction == UISwipeGestureRecognizerDirectionRight;
        return masterVisibleInOrientations(mask) != toTheRight;
    }
    if (recognizer && recognizer == m_tapGesture.get()) return masterMode() == 3 && masterVisible();
    return false;
}

void SplitViewController::willRotateToInterfaceOrientation(UIInterfaceOrientation orientation, double duration) {
    UIViewController::willRotateToInterfaceOrientation(orientation, duration);
    updatePanesToInterfaceOrientation(orientation, duration);
}

}  // namespace tsr
