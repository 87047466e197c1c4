#pragma once
// The two bar styles the application supports: the legacy one (before system version 7), where a
// bar or control is coloured by its own tint and bar style, and the modern one, where a view's
// tint colours its content and bars take a style and translucency. Every setter here acts only in
// its own style, so a screen sets both unconditionally. The style in force follows the device's
// system version (7.0 on this layer: modern); tests put 6.x in place to run the legacy one.
//
// The application's tint colours and the tinted base controllers the screens derive from live
// here too.
#include <cstdint>

#include "Classes/UI/ViewFactories.h"
#include "platform/ui/UIKit.h"

namespace tsr {

namespace ext {

// True from system version 7.0 on.
bool UsesModernStyle();
// 1: the black bar style.
constexpr int32_t DefaultModernBarStyle = 1;

namespace UIColor {
// White level 0.2 and 0.9, opaque; a new colour on every call.
Ref<tsr::UIColor> darkTintColor();
Ref<tsr::UIColor> lightTintColor();
// The modern tint of a new plain view in no window, taken on the first call and kept: the same
// object on every call (white when the first call came in the legacy style).
tsr::UIColor* defaultTintColor();
}  // namespace UIColor

namespace UIView {
// Legacy style: white whatever was set; modern: the view's tint.
Ref<tsr::UIColor> modernTintColor(const tsr::UIView* view);
void setModernTintColor(tsr::UIView* view, Ref<tsr::UIColor> color);
}  // namespace UIView

// Toolbars and navigation bars share these; the legacy setters act only in the legacy style, the
// modern one only in the modern style (and makes the bar translucent).
namespace UIToolbar {
tsr::UIColor* legacyTintColor(const tsr::UIToolbar* bar);
void setLegacyTintColor(tsr::UIToolbar* bar, Ref<tsr::UIColor> color);
int32_t legacyBarStyle(const tsr::UIToolbar* bar);
int32_t modernBarStyle(const tsr::UIToolbar* bar);
void setLegacyBarStyle(tsr::UIToolbar* bar, int32_t style);
void setModernBarStyle(tsr::UIToolbar* bar, int32_t style);
// Bar style 0: the dark tint colour; any other: the light one.
Ref<tsr::UIColor> derivedTintColor(const tsr::UIToolbar* bar);
}  // namespace UIToolbar

namespace UINavigationBar {
tsr::UIColor* legacyTintColor(const tsr::UINavigationBar* bar);
void setLegacyTintColor(tsr::UINavigationBar* bar, Ref<tsr::UIColor> color);
int32_t legacyBarStyle(const tsr::UINavigationBar* bar);
int32_t modernBarStyle(const tsr::UINavigationBar* bar);
void setLegacyBarStyle(tsr::UINavigationBar* bar, int32_t style);
void setModernBarStyle(tsr::UINavigationBar* bar, int32_t style);
Ref<tsr::UIColor> derivedTintColor(const tsr::UINavigationBar* bar);
}  // namespace UINavigationBar

namespace UIBarButtonItem {
tsr::UIColor* legacyTintColor(const tsr::UIBarButtonItem* item);
void setLegacyTintColor(tsr::UIBarButtonItem* item, Ref<tsr::UIColor> color);
}  // namespace UIBarButtonItem

namespace UISegmentedControl {
tsr::UIColor* legacyTintColor(const tsr::UISegmentedControl* control);
void setLegacyTintColor(tsr::UISegmentedControl* control, Ref<tsr::UIColor> color);
}  // namespace UISegmentedControl

namespace UINavigationController {
Ref<tsr::UIColor> derivedTintColor(tsr::UINavigationController* controller);
// Both bars to the black style through their own setters, then the view's modern tint to the
// navigation bar's derived tint.
void modernStyle(tsr::UINavigationController* controller);
}  // namespace UINavigationController

namespace UIImage {
// The application's image of that name, drawn in its own colours; none when there is none.
Ref<tsr::UIImage> originalImageNamed(const String* name);
}  // namespace UIImage

// The layer's controllers have no extended-layout edges nor automatic scroll insets: the getters
// answer 0 and NO and the setters do nothing, as for a controller that lacks the property.
namespace UIViewController {
uint32_t modernEdgesForExtendedLayout(const tsr::UIViewController* controller);
void setModernEdgesForExtendedLayout(tsr::UIViewController* controller, uint32_t edges);
bool modernAutomaticallyAdjustsScrollViewInsets(const tsr::UIViewController* controller);
void setModernAutomaticallyAdjustsScrollViewInsets(tsr::UIViewController* controller, bool adjusts);
}  // namespace UIViewController

}  // namespace ext

// 320 by 1100 points in a popover in the modern style; the base's size in the legacy style.
class PopoverFixViewController : public ToolbarViewController {
public:
    PopoverFixViewController();
};

// After the view has loaded: its modern tint becomes the light (or dark) tint colour.
class LightTintedViewController : public PopoverFixViewController {
public:
    void viewDidLoad() override;
};

class DarkTintedViewController : public PopoverFixViewController {
public:
    void viewDidLoad() override;
};

// Nothing in the application makes one; it tints with the dark colour as the dark one does.
class LightTintedTableViewController : public UITableViewController {
public:
    explicit LightTintedTableViewController(UITableView::Style style) : tsr::UITableViewController(style) {}
    void viewDidLoad() override;
};

// Before its view is shown, in the modern style: its navigation bar's tint becomes the dark tint
// for bar styles 0 and 4 and the light tint for any other.
class TintedNavigationController : public UINavigationController {
public:
    explicit TintedNavigationController(Ref<tsr::UIViewController> root)
        : tsr::UINavigationController(std::move(root)) {}
    void viewWillAppear(bool animated) override;
};

class LightTintedNavigationController : public TintedNavigationController {
public:
    using TintedNavigationController::TintedNavigationController;
    void viewWillAppear(bool animated) override;
};

}  // namespace tsr
