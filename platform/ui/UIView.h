#pragma once
// Views: rectangles in a tree that draw themselves into a drawing context and answer touches.
// A view's place in its superview is its centre, its bounds' size and its transform (applied
// about the centre); its own coordinates are its bounds (y down, the origin at the bounds'
// origin). Its frame is the box that holds its bounds as the superview sees them. What a view
// draws is composed into its window's one picture; a change that shows (geometry, colour,
// order, setNeedsDisplay) marks the window's region it covers as damaged, and the host draws
// that region again on its next turn.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/String.h"
#include "platform/graphics/CALayer.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIGeometry.h"
#include "platform/ui/UIResponder.h"

namespace tsr {

class UIWindow;
class UIViewController;
class UIGestureRecognizer;
class UIView;

// The margins and sides of a view that follow its superview's size.
enum UIViewAutoresizing : uint32_t {
    UIViewAutoresizingNone = 0,
    UIViewAutoresizingFlexibleLeftMargin = 1 << 0,
    UIViewAutoresizingFlexibleWidth = 1 << 1,
    UIViewAutoresizingFlexibleRightMargin = 1 << 2,
    UIViewAutoresizingFlexibleTopMargin = 1 << 3,
    UIViewAutoresizingFlexibleHeight = 1 << 4,
    UIViewAutoresizingFlexibleBottomMargin = 1 << 5,
};

// Where a view's drawing goes when its bounds change size: drawn again (Redraw) or stretched
// and placed as it was drawn; the drawing itself is redone on every composition here, so the
// mode says how drawRect's rectangle relates to the bounds.
enum class UIViewContentMode : uint8_t {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// The view's layer: what the view draws shown with its layer's border, rounded corners and
// shadow. The layer's fields are plain values: a view shows a change of them once it is marked
// for display. Its renderInContext draws the view and its subviews (a view's screenshot).
class UIViewLayer : public CALayer {
public:
    explicit UIViewLayer(UIView* view) : m_view(view) {}
    void renderInContext(graphics::Context* context) override;
    UIView* view() const { return m_view; }

private:
    friend class UIView;
    void viewGone() { m_view = nullptr; }
    UIView* m_view;  // the owner
};

class UIView : public UIResponder {
public:
    UIView();
    explicit UIView(const Rect& frame);
    ~UIView() override;

    // Geometry.
    Rect frame() const;
    void setFrame(const Rect& frame);
    const Rect& bounds() const { return m_model.bounds; }
    void setBounds(const Rect& bounds);
    Point center() const { return m_model.center; }
    void setCenter(Point center);
    const Transform& transform() const { return m_model.transform; }
    // A transform that is not finite is not taken. One that cannot be inverted flattens the view
    // to nothing on the screen and puts it out of reach of touches; the window is not affected.
    void setTransform(const Transform& transform);

    // The tree. A view moves from its old superview to its new one; a view is not added to itself
    // or to one of its own descendants (answers false then).
    bool addSubview(Ref<UIView> view);
    bool insertSubviewAtIndex(Ref<UIView> view, size_t index);
    bool insertSubviewAboveSubview(Ref<UIView> view, UIView* sibling);
    bool insertSubviewBelowSubview(Ref<UIView> view, UIView* sibling);
    void bringSubviewToFront(UIView* view);
    void sendSubviewToBack(UIView* view);
    void exchangeSubviewAtIndex(size_t index1, size_t index2);
    void removeFromSuperview();
    const std::vector<Ref<UIView>>& subviews() const { return m_subviews; }
    UIView* superview() const { return m_superview; }
    UIWindow* window() const;
    bool isDescendantOfView(const UIView* view) const;
    // This view or the first of its descendants (depth first) with the tag; null when none has it.
    UIView* viewWithTag(int32_t tag);
    // Told as the tree changes.
    virtual void willMoveToSuperview(UIView*) {}
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(UIWindow*) {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(UIView*) {}
    virtual void willRemoveSubview(UIView*) {}

    // Appearance.
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    double alpha() const { return m_model.alpha; }
    // Clamped to [0, 1]; not a number is not taken.
    void setAlpha(double alpha);
    bool isOpaque() const { return m_opaque; }
    void setOpaque(bool opaque) { m_opaque = opaque; }
    UIColor* backgroundColor() const { return m_backgroundColor.get(); }
    void setBackgroundColor(Ref<UIColor> color);
    bool clipsToBounds() const { return m_clipsToBounds; }
    void setClipsToBounds(bool clips);
    // A view laid over the scroll view it sits in, whose frame follows the scroll view's offset so
    // that it stays where it shows, and which draws the scroll view's content where the content
    // lies (a window onto content it draws itself, under headers pinned to its edges). Its frame
    // moving with a scroll of that superview damages nothing of it: its pixels move with the
    // content, which the host moves or else draws again wholly (UIWindow::noteContentMove); what
    // it draws pinned to its own edges it damages itself. Its subviews are taken to stay put in
    // it, so where their pixels went with the content is damaged.
    bool drawsScrolledContent() const { return m_drawsScrolledContent; }
    void setDrawsScrolledContent(bool draws) { m_drawsScrolledContent = draws; }
    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled) { m_userInteractionEnabled = enabled; }
    bool isMultipleTouchEnabled() const { return m_multipleTouchEnabled; }
    void setMultipleTouchEnabled(bool enabled) { m_multipleTouchEnabled = enabled; }
    bool isExclusiveTouch() const { return m_exclusiveTouch; }
    void setExclusiveTouch(bool exclusive) { m_exclusiveTouch = exclusive; }
    int32_t tag() const { return m_tag; }
    void setTag(int32_t tag) { m_tag = tag; }
    UIColor* tintColor() const { return m_tintColor.get(); }
    void setTintColor(Ref<UIColor> color) { m_tintColor = std::move(color); }
    // Every platform version this program stands in for supports view tinting.
    void setModernTintColor(Ref<UIColor> color) { setTintColor(std::move(color)); }
    UIViewContentMode contentMode() const { return m_contentMode; }
    void setContentMode(UIViewContentMode mode) { m_contentMode = mode; }
    // The part of the bounds (in unit coordinates) that stretches when the content is scaled.
    const Rect& contentStretch() const { return m_contentStretch; }
    void setContentStretch(const Rect& stretch) { m_contentStretch = stretch; }
    UIViewLayer* layer() const { return m_layer.get(); }

    // The words that name the view to a person who does not see it, and by which a test finds it
    // as a person would: the ones set, else what the view shows (a button's title, a label's
    // text, a bar item's title); none for a view that shows no words and was given none.
    void setAccessibilityLabel(Ref<String> label) { m_accessibilityLabel = std::move(label); }
    virtual String* accessibilityLabel() const { return m_accessibilityLabel.get(); }
    // The parts of the view a person tells apart by their words, in the view's coordinates: the
    // view's bounds under its label (none without one), or one a part for a control of several
    // (a segmented control's segments).
    struct AccessibilityPart {
        Ref<String> label;
        Rect frame;
    };
    virtual void appendAccessibilityParts(std::vector<AccessibilityPart>& parts) const;

    // Layout.
    uint32_t autoresizingMask() const { return m_autoresizingMask; }
    void setAutoresizingMask(uint32_t mask) { m_autoresizingMask = mask; }
    bool autoresizesSubviews() const { return m_autoresizesSubviews; }
    void setAutoresizesSubviews(bool autoresizes) { m_autoresizesSubviews = autoresizes; }
    // Lays out the subviews; by default nothing beyond the autoresizing already done.
    virtual void layoutSubviews() {}
    void setNeedsLayout();
    bool needsLayout() const { return m_needsLayout; }
    // Lays out this view, then its subviews, where marked.
    void layoutIfNeeded();
    // The size that suits the view within the size given; by default its current size.
    virtual Size sizeThatFits(Size size) const;
    void sizeToFit();

    // Drawing. drawRect draws the view's own content in its bounds' coordinates into the current
    // context (also passed); the rectangle is the part that needs drawing.
    virtual void drawRect(const Rect& rect, graphics::Context* context);
    // A view whose layer is tiled (for large content: pages, sheets) answers the size of a tile;
    // its drawRect is then asked once for each tile the region to draw touches, with the tile as
    // the rectangle and the clip. None (the default) draws in one piece.
    virtual Size tiledLayerTileSize() const { return {}; }
    // Whether the view's own drawing (its background, then drawRect) leaves every pixel of its
    // bounds opaque, its corners square or not: by default, when its background is opaque. A view
    // that knows it covers its bounds with opaque paint (an image without alpha filling them)
    // says so, and its shadow is then its rectangle's.
    virtual bool paintsBoundsOpaque() const;
    void setNeedsDisplay();
    void setNeedsDisplayInRect(const Rect& rect);
    // Marked since the view was last drawn, and the part marked (in the view's coordinates).
    bool needsDisplay() const { return m_needsDisplay; }
    const Rect& dirtyRect() const { return m_dirty; }
    // The view and its subviews drawn into a context whose user space is the view's bounds'
    // coordinates, as the window composes them (with alpha, transform, shadow, clipping and
    // border), limited to the rectangle given (in the same coordinates).
    void drawHierarchyInContext(graphics::Context* context, const Rect& limit);

    // Coordinates. A point that cannot be mapped (into a view whose transform or an ancestor's
    // cannot be inverted) comes back at infinity, inside no rectangle.
    Point convertPointToView(Point point, const UIView* view) const;
    Point convertPointFromView(Point point, const UIView* view) const;
    Rect convertRectToView(const Rect& rect, const UIView* view) const;
    Rect convertRectFromView(const Rect& rect, const UIView* view) const;
    // From this view's coordinates to its superview's (the window's placement on the screen for
    // a view without one).
    Transform transformToSuperview() const;
    // The same for what is shown now, while an animation moves the view.
    Transform shownTransformToSuperview() const;
    // From this view's coordinates to the screen's.
    Transform transformToScreen() const;

    // Hit testing: the deepest view under the point (in this view's coordinates) that takes
    // touches; none when the view is hidden, faint (alpha below 0.01), not interactive or the
    // point is outside it.
    virtual UIView* hitTest(Point point, UIEvent* event);
    virtual bool pointInside(Point point, UIEvent* event) const;
    // Whether a touch on the view goes on to the views under it (a menu's backdrop, which only
    // takes the menu down): for a host that asks what lies under a point without a touch.
    virtual bool letsTouchesThrough() const { return false; }

    // Gesture recognisers, in the order added.
    void addGestureRecognizer(Ref<UIGestureRecognizer> recognizer);
    void removeGestureRecognizer(UIGestureRecognizer* recognizer);
    const std::vector<Ref<UIGestureRecognizer>>& gestureRecognizers() const { return m_recognizers; }

    // The controller whose view this is (it is the view's next responder), not retained.
    UIViewController* viewController() const { return m_viewController; }
    void setViewController(UIViewController* controller) { m_viewController = controller; }
    UIResponder* nextResponder() const override;

    // Animations (UIAnimation.cpp). Changes of frame, bounds, centre, transform, alpha and
    // background made in the block move there over the duration on the run loop's clock; the
    // completion is called on a later turn, with false when the animation was cut short.
    static void animateWithDuration(double duration, const std::function<void()>& animations,
                                    std::function<void(bool finished)> completion = nullptr);
    static void animateWithDurationDelay(double duration, double delay, const std::function<void()>& animations,
                                         std::function<void(bool finished)> completion = nullptr);
    // The older form: changes between begin and commit animate as one.
    static void beginAnimations();
    static void setAnimationDuration(double duration);
    static void setAnimationDelay(double delay);
    static void setAnimationDidStop(std::function<void(bool finished)> didStop);
    static void commitAnimations();
    static void setAnimationsEnabled(bool enabled);
    static bool areAnimationsEnabled();

    // What is shown now: the model values while no animation moves them.
    struct Presentation {
        Point center;
        Rect bounds;
        Transform transform;
        double alpha = 1;
        bool operator==(const Presentation&) const = default;
    };
    const Presentation& presentation() const { return m_shown; }
    Rect presentationFrame() const;

    // For the window: the region the subtree covers in its superview, its shadow and subviews
    // that are not clipped included.
    Rect coveredRectInSuperview() const;
    // For the window: where, in the window, this view paints its bounds opaque (paintsBoundsOpaque)
    // with nothing of it translucent (no corner rounding, the view itself not faded, not turned), so
    // that what lies under it there, its own shadow included, cannot show. False when none.
    bool opaqueRectInWindow(Rect& inWindow) const;
    // For the animator: a presented value set and the change shown.
    void setPresentation(const Presentation& shown);
    // For the animator and subclasses: damage where the view's subtree is shown now.
    void damageShownArea();
    // For the window: the indexes into subviews(), ascending, of the subviews whose covered
    // regions (coveredRectInSuperview) may meet r, in this view's coordinates; every subview left
    // out covers nothing of r. False when the view cannot tell, and each subview is tested. A
    // view of many subviews it places itself answers from where it put them, as the window asks
    // for every region it draws.
    virtual bool subviewsThatMayMeet(const Rect& r, std::vector<uint32_t>& found) const;
    // How many subviews a view holds before it is asked.
    static constexpr size_t kManySubviews = 16;

    // Window compositor: kept shadowed layers. drawHierarchyInContext as a host composes a
    // window: a shadowed view whose layer and subtree have not changed since it was last drawn
    // so is composited from the pixels kept then (see graphics::ShadowedDrawing), not drawn.
    // Anything that damages the view or what it holds, or a change of its bounds or layer,
    // draws it again; what is shown is the same pixel for pixel.
    void drawHierarchyKeepingLayers(graphics::Context* context, const Rect& limit);
    // While a host composes a window keeping layers on this thread and the clips around the
    // drawing are whole-pixel rectangles: that clip as one base-space rectangle, under which a
    // drawing a view keeps of its own (Context::makeShadowedDrawing, without a shadow) shows the
    // same pixels as drawing it afresh. False otherwise, where it is drawn afresh.
    static bool keptDrawingClip(Rect& baseClip);
    // The view's kept layer, if any, let go (a host drawing it no more).
    void dropKeptLayer();
    // Bytes held by kept layers on this thread's views, for a budget and for tests.
    static size_t keptLayerBytes();

protected:
    // Called when the bounds' size changes, so that subclasses may follow.
    virtual void boundsSizeChanged(Size) {}
    // What may have changed the subviews' covered regions since the view last took this: the
    // list itself (added, removed, reordered), or the subviews named (all of them, once more than
    // a few changed). Taken, it starts again from nothing.
    struct SubviewChanges {
        bool all = false;
        std::vector<const UIView*> changed;
    };
    SubviewChanges takeSubviewChanges();

private:
    friend class UIWindow;
    friend class UIViewAnimator;
    void initCommon();
    bool canAdopt(const UIView* view) const;
    void attach(Ref<UIView> view, size_t index);
    void detachFromSuperview();
    void setWindowRecursively(UIWindow* window);
    void resizeSubviews(Size old);
    void damageWindowRect(const Rect& inView);
    // Drawn in the superview's coordinates, limited to a rectangle there.
    void composeInSuperview(graphics::Context* context, const Rect& limit);
    // Drawn in the view's own coordinates (what its transform and place map to the superview).
    void composeContent(graphics::Context* context, const Rect& limit);
    // composeContent's drawing of the layer and its subtree over the limit, in a shadowed group or not.
    void composeLayer(graphics::Context* context, const Rect& limit, bool shadowed, bool mayKeep = true);
    Rect coveredRect(const Presentation& shown) const;
    Transform toSuperview(const Presentation& p) const;
    // The region coveredRect last found for the shown presentation of a view that covers only
    // itself and its shadow (clipping, or with nothing under it), with what it was found from:
    // each composition of a view tests every subview against the region drawn, and a strip of
    // a few hundred thumbnails would otherwise place each one again on every turn.
    struct CoveredRegion {
        Presentation shown;
        double shadowOpacity = 0, shadowRadius = 0, shadowColourAlpha = 0;
        Size shadowOffset;
        Rect covered;
        bool held = false;
    };
    mutable CoveredRegion m_covered;
    Rect contentRect() const;

    Presentation m_model;
    Presentation m_shown;
    UIView* m_superview = nullptr;
    UIWindow* m_window = nullptr;
    UIViewController* m_viewController = nullptr;
    std::vector<Ref<UIView>> m_subviews;
    std::vector<Ref<UIGestureRecognizer>> m_recognizers;
    Ref<UIViewLayer> m_layer;
    Ref<UIColor> m_backgroundColor;
    Ref<UIColor> m_tintColor;
    Rect m_dirty;
    Rect m_contentStretch{{0, 0}, {1, 1}};
    int32_t m_tag = 0;
    Ref<String> m_accessibilityLabel;
    uint32_t m_autoresizingMask = UIViewAutoresizingNone;
    UIViewContentMode m_contentMode = UIViewContentMode::ScaleToFill;
    bool m_hidden = false;
    bool m_opaque = true;
    bool m_clipsToBounds = false;
    bool m_userInteractionEnabled = true;
    bool m_multipleTouchEnabled = false;
    bool m_exclusiveTouch = false;
    bool m_autoresizesSubviews = true;
    bool m_needsLayout = true;
    bool m_needsDisplay = true;
    bool m_drawsScrolledContent = false;

    // Window compositor: kept shadowed layers and moved content.
    struct KeptLayer;
    friend struct KeptLayer;
    // Bumped by any change that can alter what the view and its subtree draw.
    void noteContentChanged();
    // partial: the view is shadowed and the region drawn leaves out some of what it draws or its
    // shadow reaches within the clips around it; the view is then drawn from a whole drawing,
    // kept or made. shadowed: the layer casts a shadow (a faded view without one is kept too).
    bool composeKeptLayer(graphics::Context* context, bool partial, bool shadowed);
    bool limitLeavesOutShadowedDrawing(const graphics::Context* context, const Rect& limit) const;
    // A kept layer that holds what the view draws now (the window need not widen damage by it).
    bool keptLayerHoldsDrawing() const;
    void composeLayerBody(graphics::Context* context, const Rect& limit);
    // Whether this view's layer paints an opaque background over all of region, given in its
    // superview's coordinates, so that nothing drawn there before it shows.
    bool paintsOpaquelyOver(const Rect& region) const;
    // All the layer and its subtree can paint, in the view's coordinates (its shadow left out).
    Rect drawnExtent() const;
    // Shadowed, not faded, its bounds painted opaque (paintsBoundsOpaque) with square corners and
    // no border, and all it and its subtree paint within its bounds: its shadow is its
    // rectangle's, made from its edges.
    bool castsRectangleShadow() const;
    uint64_t m_contentVersion = 0;
    std::unique_ptr<KeptLayer> m_kept;
    // For subviewsThatMayMeet: child null for a change of the list.
    void noteSubviewChanged(const UIView* child);
    // This view's covered region in its superview may have changed, and with it those of the
    // views around it that do not clip.
    void notePlacementChanged();
    // Bumped whenever the subviews' list or a subview's covered region may change: a walk over
    // subviewsThatMayMeet's answer that sees it change under a drawing tests the rest one by one.
    uint64_t m_subviewPlacementVersion = 0;
    SubviewChanges m_subviewChanges;
};

}  // namespace tsr
