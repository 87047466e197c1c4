#include "Classes/UI/Tinting.h"

namespace tsr {

namespace {

template <class Bar>
Ref<tsr::UIColor> barDerivedTintColor(const Bar* bar) {
    return bar->barStyle() == 0 ? ext::UIColor::darkTintColor() : ext::UIColor::lightTintColor();
}

template <class Bar>
void setBarLegacyTintColor(Bar* bar, Ref<tsr::UIColor> color) {
    if (!ext::UsesModernStyle()) bar->setTintColor(std::move(color));
}

template <class Bar>
void setBarLegacyStyle(Bar* bar, int32_t style) {
    if (!ext::UsesModernStyle()) bar->setBarStyle(style);
}

template <class Bar>
void setBarModernStyle(Bar* bar, int32_t style) {
    if (!ext::UsesModernStyle()) return;
    bar->setBarStyle(style);
    bar->setTranslucent(true);
}

}  // namespace

bool ext::UsesModernStyle() { return ext::UIDevice::systemVersionValue() >= 7000; }

Ref<tsr::UIColor> ext::UIColor::darkTintColor() { return tsr::UIColor::colorWithWhite(0.2, 1.0); }
Ref<tsr::UIColor> ext::UIColor::lightTintColor() { return tsr::UIColor::colorWithWhite(0.9, 1.0); }

tsr::UIColor* ext::UIColor::defaultTintColor() {
    // Kept for the life of the process.
    static tsr::UIColor* kept = [] {
        Ref<tsr::UIColor> color = ext::UIView::modernTintColor(ext::NSObject::object<tsr::UIView>().get());
        if (!color) color = tsr::UIColor::darkTintColor();  // a plain view's bars draw in the layer's tint
        return color.detach();
    }();
    return kept;
}

Ref<tsr::UIColor> ext::UIView::modernTintColor(const tsr::UIView* view) {
    if (!ext::UsesModernStyle()) return tsr::UIColor::whiteColor();
    return view ? Ref<tsr::UIColor>(view->tintColor()) : nullptr;
}

void ext::UIView::setModernTintColor(tsr::UIView* view, Ref<tsr::UIColor> color) {
    if (view && ext::UsesModernStyle()) view->setTintColor(std::move(color));
}

tsr::UIColor* ext::UIToolbar::legacyTintColor(const tsr::UIToolbar* bar) { return bar->tintColor(); }
void ext::UIToolbar::setLegacyTintColor(tsr::UIToolbar* bar, Ref<tsr::UIColor> color) {
    setBarLegacyTintColor(bar, std::move(color));
}
int32_t ext::UIToolbar::legacyBarStyle(const tsr::UIToolbar* bar) { return bar->barStyle(); }
int32_t ext::UIToolbar::modernBarStyle(const tsr::UIToolbar* bar) { return bar->barStyle(); }
void ext::UIToolbar::setLegacyBarStyle(tsr::UIToolbar* bar, int32_t style) { setBarLegacyStyle(bar, style); }
void ext::UIToolbar::setModernBarStyle(tsr::UIToolbar* bar, int32_t style) { setBarModernStyle(bar, style); }
Ref<tsr::UIColor> ext::UIToolbar::derivedTintColor(const tsr::UIToolbar* bar) { return barDerivedTintColor(bar); }

tsr::UIColor* ext::UINavigationBar::legacyTintColor(const tsr::UINavigationBar* bar) { return bar->tintColor(); }
void ext::UINavigationBar::setLegacyTintColor(tsr::UINavigationBar* bar, Ref<tsr::UIColor> color) {
    setBarLegacyTintColor(bar, std::move(color));
}
int32_t ext::UINavigationBar::legacyBarStyle(const tsr::UINavigationBar* bar) { return bar->barStyle(); }
int32_t ext::UINavigationBar::modernBarStyle(const tsr::UINavigationBar* bar) { return bar->barStyle(); }
void ext::UINavigationBar::setLegacyBarStyle(tsr::UINavigationBar* bar, int32_t style) {
    setBarLegacyStyle(bar, style);
}
void ext::UINavigationBar::setModernBarStyle(tsr::UINavigationBar* bar, int32_t style) {
    setBarModernStyle(bar, style);
}
Ref<tsr::UIColor> ext::UINavigationBar::derivedTintColor(const tsr::UINavigationBar* bar) {
    return barDerivedTintColor(bar);
}

tsr::UIColor* ext::UIBarButtonItem::legacyTintColor(const tsr::UIBarButtonItem* item) { return item->tintColor(); }
void ext::UIBarButtonItem::setLegacyTintColor(tsr::UIBarButtonItem* item, Ref<tsr::UIColor> color) {
    if (!ext::UsesModernStyle()) item->setTintColor(std::move(color));
}

tsr::UIColor* ext::UISegmentedControl::legacyTintColor(const tsr::UISegmentedControl* control) {
    return control->tintColor();
}
void ext::UISegmentedControl::setLegacyTintColor(tsr::UISegmentedControl* control, Ref<tsr::UIColor> color) {
    if (!ext::UsesModernStyle()) control->setTintColor(std::move(color));
}

Ref<tsr::UIColor> ext::UINavigationController::derivedTintColor(tsr::UINavigationController* controller) {
    return ext::UINavigationBar::derivedTintColor(controller->navigationBar());
}

void ext::UINavigationController::modernStyle(tsr::UINavigationController* controller) {
    controller->navigationBar()->setBarStyle(1);
    controller->toolbar()->setBarStyle(1);
    ext::UIView::setModernTintColor(controller->view(), derivedTintColor(controller));
}

Ref<tsr::UIImage> ext::UIImage::originalImageNamed(const String* name) {
    // The layer never tints a picture: every image is drawn in its own colours.
    return ApplicationBundleImageNamed(name);
}

uint32_t ext::UIViewController::modernEdgesForExtendedLayout(const tsr::UIViewController*) { return 0; }
void ext::UIViewController::setModernEdgesForExtendedLayout(tsr::UIViewController*, uint32_t) {}
bool ext::UIViewController::modernAutomaticallyAdjustsScrollViewInsets(const tsr::UIViewController*) { return false; }
void ext::UIViewController::setModernAutomaticallyAdjustsScrollViewInsets(tsr::UIViewController*, bool) {}

// --- the tinted controllers -----------------------------------------------------------------------

PopoverFixViewController::PopoverFixViewController() {
    if (ext::UsesModernStyle()) setContentSizeForViewInPopover({320, 1100});
}

void LightTintedViewController::viewDidLoad() {
    PopoverFixViewController::viewDidLoad();
    ext::UIView::setModernTintColor(view(), ext::UIColor::lightTintColor());
}

void DarkTintedViewController::viewDidLoad() {
    PopoverFixViewController::viewDidLoad();
    ext::UIView::setModernTintColor(view(), ext::UIColor::darkTintColor());
}

void LightTintedTableViewController::viewDidLoad() {
    UITableViewController::viewDidLoad();
    ext::UIView::setModernTintColor(view(), ext::UIColor::darkTintColor());
}

void TintedNavigationController::viewWillAppear(bool animated) {
    UINavigationController::viewWillAppear(animated);
    if (!ext::UsesModernStyle()) return;
    const int32_t style = navigationBar()->barStyle();
    navigationBar()->setTintColor(style == 0 || style == 4 ? ext::UIColor::darkTintColor()
                                                           : ext::UIColor::lightTintColor());
}

void LightTintedNavigationController::viewWillAppear(bool animated) {
    ext::UINavigationController::modernStyle(this);
    TintedNavigationController::viewWillAppear(animated);
}

}  // namespace tsr
