#pragma once
// The one way every screen makes its views, bars, buttons, alerts and controllers. Each factory is
// a template on the class it makes (the platform's class by default), so a subclass asking gets
// an instance of itself: ext::UIView::viewWithFrame<UIButton>(frame, parent). Button actions are
// blocks (the layer's form of a target and an action).
//
// Also here: the owning controller of a view, tagged right-hand bar buttons and forwarders to a
// controller's navigation item, a scroll view that never scrolls together with a swipe, the
// controllers that show the navigation toolbar only when they have items, and two range-checked
// attributed-string edits.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "Classes/UI/PlatformExtensions.h"
#include "platform/text/AttributedString.h"
#include "platform/ui/UIKit.h"

namespace tsr {

// The application's image of that name: resources/images/NAME (".png" added when the name has no
// extension). None when there is none; each missing name is logged once.
Ref<tsr::UIImage> ApplicationBundleImageNamed(const String* name);
// For tests: the folder images are read from (empty: the resources beside the program).
void SetApplicationImageFolderForTesting(const std::string& folder);

namespace ext {

namespace UIView {
template <class T = tsr::UIView>
Ref<T> viewWithFrame(const Rect& frame, tsr::UIView* parent = nullptr) {
    Ref<T> made;
    if constexpr (std::is_constructible_v<T, const Rect&>) {
        made = make<T>(frame);
    } else {
        made = make<T>();
        made->setFrame(frame);
    }
    if (made && parent) parent->addSubview(made);
    return made;
}
template <class T = tsr::UIView>
Ref<T> view() {
    return viewWithFrame<T>(Rect{});
}
template <class T = tsr::UIView>
Ref<T> viewAddSubviewToParent(tsr::UIView* parent) {
    return viewWithFrame<T>(Rect{}, parent);
}
// Removes every recognizer attached to the view.
void removeAllGestureRecognizers(tsr::UIView* view);
// The controller whose view this is or that of its nearest ancestor with one; none without.
tsr::UIViewController* viewController(const tsr::UIView* view);
}  // namespace UIView

namespace UITableView {
template <class T = tsr::UITableView>
Ref<T> tableWithFrame(const Rect& frame, tsr::UITableView::Style style) {
    return make<T>(frame, style);
}
}  // namespace UITableView

namespace UITableViewCell {
template <class T = tsr::UITableViewCell>
Ref<T> cellWithStyle(tsr::UITableViewCell::CellStyle style, const String* reuseIdentifier) {
    return make<T>(style, reuseIdentifier ? Ref<String>(String::create(reuseIdentifier->view())) : nullptr);
}
}  // namespace UITableViewCell

namespace UIImageView {
// At the origin with the image's size; 0 by 0 without an image.
template <class T = tsr::UIImageView>
Ref<T> viewWithImage(Ref<tsr::UIImage> image) {
    Ref<T> made = make<T>();
    const Size size = image ? image->size() : Size{};
    made->setImage(std::move(image));
    made->setFrame(Rect{{0, 0}, size});
    return made;
}
template <class T = tsr::UIImageView>
Ref<T> viewWithImageNamed(const String* name) {
    return viewWithImage<T>(ApplicationBundleImageNamed(name));
}
template <class T = tsr::UIImageView>
Ref<T> viewWithFrame(const Rect& frame, Ref<tsr::UIImage> image, tsr::UIView* parent = nullptr) {
    Ref<T> made = make<T>();
    made->setImage(std::move(image));
    made->setFrame(frame);
    if (parent) parent->addSubview(made);
    return made;
}
}  // namespace UIImageView

namespace UISegmentedControl {
// One segment per element: a string titles it, an image pictures it.
template <class T = tsr::UISegmentedControl>
Ref<T> segmentsWithItems(const Array* items) {
    Ref<T> made = make<T>();
    size_t index = 0;
    for (const Ref<Object>& item : items ? items->objects() : std::vector<Ref<Object>>{}) {
        if (auto* title = cast<String>(item.get())) made->insertSegmentWithTitle(Ref<String>(title), index++);
        else if (auto* image = cast<tsr::UIImage>(item.get()))
            made->insertSegmentWithImage(Ref<tsr::UIImage>(image), index++);
    }
    return made;
}
// A name with no image gives a segment without a picture.
template <class T = tsr::UISegmentedControl>
Ref<T> segmentsWithImageNames(const Array* names) {
    Ref<T> made = make<T>();
    size_t index = 0;
    for (const Ref<Object>& name : names ? names->objects() : std::vector<Ref<Object>>{})
        made->insertSegmentWithImage(ApplicationBundleImageNamed(cast<String>(name.get())), index++);
    return made;
}
}  // namespace UISegmentedControl

namespace UIWindow {
template <class T = tsr::UIWindow>
Ref<T> windowWithFrame(const Rect& frame) {
    return make<T>(frame);
}
}  // namespace UIWindow

namespace UIViewController {
// There are no interface files here: a nib name only names the controller's origin.
template <class T = tsr::UIViewController>
Ref<T> controllerWithNibName(const String* = nullptr, const Object* = nullptr) {
    return make<T>();
}
template <class T = tsr::UIViewController>
Ref<T> controller() {
    return make<T>();
}
tsr::UIBarButtonItem* navigationItemLeftBarButtonItem(tsr::UIViewController* controller);
tsr::UIBarButtonItem* navigationItemRightBarButtonItem(tsr::UIViewController* controller);
void setNavigationItemLeftBarButtonItem(tsr::UIViewController* controller, Ref<tsr::UIBarButtonItem> item);
void setNavigationItemRightBarButtonItem(tsr::UIViewController* controller, Ref<tsr::UIBarButtonItem> item);
void setNavigationItemLeftBarButtonItemAnimated(tsr::UIViewController* controller, Ref<tsr::UIBarButtonItem> item,
                                                bool animated);
void setNavigationItemRightBarButtonItemAnimated(tsr::UIViewController* controller, Ref<tsr::UIBarButtonItem> item,
                                                 bool animated);
}  // namespace UIViewController

namespace UINavigationController {
template <class T = tsr::UINavigationController>
Ref<T> controllerWithRootViewController(Ref<tsr::UIViewController> root) {
    return make<T>(std::move(root));
}
// The push that loads the pushed screen's view when it was pushed with animation unloaded.
void loadAndPushViewController(tsr::UINavigationController* navigation, Ref<tsr::UIViewController> controller,
                               bool animated);
}  // namespace UINavigationController

namespace UIPopoverController {
template <class T = tsr::UIPopoverController>
Ref<T> popoverWithContentViewController(Ref<tsr::UIViewController> content) {
    return make<T>(std::move(content));
}
}  // namespace UIPopoverController

namespace UIBarButtonItem {
using Action = std::function<void()>;
template <class T = tsr::UIBarButtonItem>
Ref<T> itemWithTitle(const String* title, tsr::UIBarButtonItem::Style style, Action action) {
    return make<T>(title ? String::create(title->view()) : nullptr, style, std::move(action));
}
// The image serves as the landscape phone image too unless one is given.
template <class T = tsr::UIBarButtonItem>
Ref<T> itemWithImage(Ref<tsr::UIImage> image, Ref<tsr::UIImage> landscapeImagePhone, tsr::UIBarButtonItem::Style style,
                     Action action) {
    Ref<T> made = make<T>(nullptr, style, std::move(action));
    made->setImage(image);
    made->setLandscapeImagePhone(landscapeImagePhone ? landscapeImagePhone : image);
    return made;
}
template <class T = tsr::UIBarButtonItem>
Ref<T> itemWithImage(Ref<tsr::UIImage> image, tsr::UIBarButtonItem::Style style, Action action) {
    return itemWithImage<T>(image, image, style, std::move(action));
}
template <class T = tsr::UIBarButtonItem>
Ref<T> itemWithImageNamed(const String* name, tsr::UIBarButtonItem::Style style, Action action) {
    Ref<tsr::UIImage> image = ApplicationBundleImageNamed(name);
    return itemWithImage<T>(image, image, style, std::move(action));
}
template <class T = tsr::UIBarButtonItem>
Ref<T> itemWithCustomView(Ref<tsr::UIView> view) {
    return make<T>(std::move(view));
}
template <class T = tsr::UIBarButtonItem>
Ref<T> itemWithBarButtonSystemItem(tsr::UIBarButtonItem::SystemItem item, Action action) {
    return make<T>(item, std::move(action));
}
void setImageNamed(tsr::UIBarButtonItem* item, const String* name);
}  // namespace UIBarButtonItem

namespace UIMenuItem {
template <class T = tsr::UIMenuItem>
Ref<T> itemWithTitle(const String* title, std::string action) {
    return make<T>(title ? String::create(title->view()) : nullptr, std::move(action));
}
}  // namespace UIMenuItem

namespace UIGestureRecognizer {
template <class T>
Ref<T> recognizerWithTarget(tsr::UIGestureRecognizer::Action action) {
    return make<T>(std::move(action));
}
// The delegate (the target's role) becomes the recognizer's, and the recognizer is added to the view.
template <class T>
Ref<T> recognizerWithTarget(tsr::UIGestureRecognizer::Action action, UIGestureRecognizerDelegate* delegate,
                            tsr::UIView* view) {
    Ref<T> made = make<T>(std::move(action));
    made->setDelegate(delegate);
    if (view) view->addGestureRecognizer(made);
    return made;
}
}  // namespace UIGestureRecognizer

namespace UITableViewController {
template <class T = tsr::UITableViewController>
Ref<T> tableControllerWithStyle(tsr::UITableView::Style style) {
    return make<T>(style);
}
}  // namespace UITableViewController

// Button titles of the variable lists: the list ends at its first null entry.
using ButtonTitles = std::initializer_list<const String*>;

namespace UIAlertView {
// The alert with its cancel button (index 0) and no others, then setupAlertArgs adds the others
// in order.
template <class T = tsr::UIAlertView>
Ref<T> initWithTitle(const String* title, const String* message, UIAlertViewDelegate* delegate,
                     const String* cancelButtonTitle) {
    Ref<T> made = make<T>();
    made->setTitle(title ? String::create(title->view()) : nullptr);
    made->setMessage(message ? String::create(message->view()) : nullptr);
    made->setDelegate(delegate);
    if (cancelButtonTitle)
        made->setCancelButtonIndex(made->addButtonWithTitle(String::create(cancelButtonTitle->view())));
    return made;
}
void setupAlertArgs(tsr::UIAlertView* alert, ButtonTitles otherButtonTitles);
template <class T = tsr::UIAlertView>
Ref<T> alertWithTitle(const String* title, const String* message, UIAlertViewDelegate* delegate,
                      const String* cancelButtonTitle, ButtonTitles otherButtonTitles) {
    Ref<T> made = initWithTitle<T>(title, message, delegate, cancelButtonTitle);
    setupAlertArgs(made.get(), otherButtonTitles);
    return made;
}
}  // namespace UIAlertView

namespace UIActionSheet {
// Destructive button first, then the others, then the cancel button (its index the cancel index).
void setupSheetArgs(tsr::UIActionSheet* sheet, ButtonTitles otherButtonTitles);
template <class T = tsr::UIActionSheet>
Ref<T> sheetWithTitle(const String* title, UIActionSheetDelegate* delegate, const String* cancelButtonTitle,
                      const String* destructiveButtonTitle, ButtonTitles otherButtonTitles) {
    Ref<T> made = make<T>(title ? String::create(title->view()) : nullptr, delegate, nullptr,
                          destructiveButtonTitle ? String::create(destructiveButtonTitle->view()) : nullptr, nullptr);
    setupSheetArgs(made.get(), otherButtonTitles);
    if (cancelButtonTitle)
        made->setCancelButtonIndex(made->addButtonWithTitle(String::create(cancelButtonTitle->view())));
    return made;
}
}  // namespace UIActionSheet

}  // namespace ext

// Scrolls together with any other gesture except a swipe: it is the delegate of its own pan and
// pinch recognizers.
class FixScrollView : public UIScrollView, public UIGestureRecognizerDelegate {
public:
    FixScrollView();
    explicit FixScrollView(const Rect& frame);
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(tsr::UIGestureRecognizer* recognizer,
                                                                             tsr::UIGestureRecognizer* other) override;
};

// Before its view is shown: the navigation controller's toolbar is hidden when the controller has
// no toolbar items and shown otherwise (without animation).
class ToolbarViewController : public UIViewController {
public:
    void viewWillAppear(bool animated) override;
};

class ToolbarTableViewController : public UITableViewController {
public:
    explicit ToolbarTableViewController(UITableView::Style style) : tsr::UITableViewController(style) {}
    void viewWillAppear(bool animated) override;
};

// Both refuse a range that reaches past the string (computed without overflow): nothing changes
// and the details go to the log.
void AttributedStringReplaceString(MutableAttributedString* destination, int32_t location, int32_t length,
                                   const String* replacement);
void AttributedStringSetAttribute(MutableAttributedString* destination, int32_t location, int32_t length,
                                  const String* name, Ref<Object> value);

}  // namespace tsr
