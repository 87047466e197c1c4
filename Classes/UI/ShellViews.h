#pragma once
// Small views of the tablet shell: toolbars that draw no background (several buttons in one slot
// of a navigation bar), a bar button with a number badge, a container controller that tells a
// target when it comes on screen and goes, and a strip of document placeholders that snaps to
// whole pages.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScrollView.h"

namespace tsr {

class UITransparentToolbar : public UIToolbar {
public:
    UITransparentToolbar() = default;
    explicit UITransparentToolbar(const Rect& frame) { setFrame(frame); }
    void drawRect(const Rect&, graphics::Context*) override {}
};

class TransparentToolbar : public UIToolbar {
public:
    TransparentToolbar() { applyTranslucentBackground(); }  // init
    explicit TransparentToolbar(const Rect& frame) {  // initWithFrame
        setFrame(frame);
        applyTranslucentBackground();
    }
    void applyTranslucentBackground();
    void drawRect(const Rect&, graphics::Context*) override {}
};

// A number drawn as a badge: a red rounded lozenge with the count in white, as wide as the
// count needs and never narrower than it is high.
class NumberBadgeView : public UIView {
public:
    static constexpr double kHeight = 20;
    NumberBadgeView() = default;
    explicit NumberBadgeView(const Rect& frame) : UIView(frame) {}
    int32_t value() const { return m_value; }
    void setValue(int32_t value);
    // The badge's size for its value.
    Size badgeSize() const;
    void drawRect(const Rect& rect, graphics::Context* context) override;

private:
    int32_t m_value = 0;
};

class UIBadgeBarButtonItem : public UIBarButtonItem {
public:
    explicit UIBadgeBarButtonItem(Ref<UIView> container) : UIBarButtonItem(std::move(container)) {}
    // The item with its button (and the badge when the count is 1 or more) in its custom view.
    static Ref<UIBadgeBarButtonItem> initWithTitle(const String* title, int32_t badgeCount,
                                                   std::function<void()> action);
    // The button's toolbar and the badge in the custom view; none when absent.
    TransparentToolbar* buttonToolbar() const;
    NumberBadgeView* badgeView() const;
};

// Appear and disappear actions go to the target with the container as argument; the inherited
// appearance calls are not made.
class iPadGenericViewContainer : public UIViewController {
public:
    using Action = std::function<void(Object* target, iPadGenericViewContainer* container)>;
    iPadGenericViewContainer() = default;  // initWithNibName
    Object* target() const { return m_target.get(); }
    void setTarget(Object* target) { m_target = WeakRef<Object>(target); }
    void setAppearAction(Action action) { m_appearAction = std::move(action); }
    void setDisappearAction(Action action) { m_disappearAction = std::move(action); }
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    WeakRef<Object> m_target;
    Action m_appearAction;
    Action m_disappearAction;
};

class ScrollingFileView : public UIScrollView, public UIScrollViewDelegate {
public:
    explicit ScrollingFileView(const Rect& frame);  // initWithFrame
    const std::vector<Ref<String>>& files() const { return m_files; }
    int32_t GetDocumentImageHeight() const;
    int32_t GetDocumentImageWidth() const;
    void setupContentSize();
    void scrollToPage(int32_t page);
    void snapToDocument();
    void scrollViewDidEndDecelerating(UIScrollView*) override { snapToDocument(); }
    void scrollViewDidEndDragging(UIScrollView*, bool willDecelerate) override {
        if (!willDecelerate) snapToDocument();
    }
    void scrollViewDidScroll(UIScrollView*) override { setNeedsDisplay(); }
    void drawRect(const Rect& rect, graphics::Context* context) override;

private:
    // The step from one placeholder to the next.
    int32_t step() const { return GetDocumentImageWidth() + 50; }
    std::vector<Ref<String>> m_files;
};

}  // namespace tsr
