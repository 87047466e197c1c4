#pragma once
// The view that shows one slide: the master's background and then the slide's, one frame view
// per drawing object of the master (below) and of the slide, the conversion between the slide's
// inches and view points for every frame view inside it, new objects from the insert choosers,
// and what happens to its frame views reported to its owner. The same view draws thumbnails,
// printouts and exported pages off screen, into a bitmap or a PDF page.
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/UI/frames/FloatingItemContainerView.h"
#include "platform/graphics/DrawingImage.h"
#include "platform/ui/UIGestureRecognizer.h"

namespace tsr {

class ImageFrameView;
class SingleSlideView;
class SlideBase;

// The owner of a slide view (the presentation editor, the command line's renderer); not held.
class SingleSlideViewDelegate {
public:
    virtual ~SingleSlideViewDelegate() = default;
    virtual void contentChangedInSingleSlideView(SingleSlideView* view) = 0;
    virtual void frameSelectionChanged(BaseOfficeDocumentFrameView* view) = 0;
    virtual void showNextSlideInPlayList(SingleSlideView* view) = 0;
    virtual void exitPlayMode(SingleSlideView* view) = 0;
    virtual void framePositionModified(BaseOfficeDocumentFrameView* view) = 0;
    virtual void frameExtentModified(BaseOfficeDocumentFrameView* view) = 0;
    virtual void downOnDraggable(BaseOfficeDocumentFrameView* view) = 0;
    virtual void upOnDraggable(BaseOfficeDocumentFrameView* view) = 0;
    virtual void showPreviousSlideInPlayList(SingleSlideView* view) = 0;
    virtual void showSlideBackgroundChooserAtRect(const Rect& rect) = 0;
};

class SingleSlideView : public FloatingItemContainerView, public UIGestureRecognizerDelegate {
public:
    explicit SingleSlideView(const Rect& frame);
    ~SingleSlideView() override;

    // --- properties -------------------------------------------------------------------------
    bool playMode() const { return _playMode; }
    double slideWidth() const { return _slideWidth; }
    void setSlideWidth(double inches) { _slideWidth = inches; }
    double slideHeight() const { return _slideHeight; }
    void setSlideHeight(double inches) { _slideHeight = inches; }
    // The sizes a slide view can draw: each side a number more than 0 and at most
    // kMaximumSlideInches. A width of 0 makes the scale from inches to points infinite, and a file
    // may claim any size: a PDF page may be at most 200 inches a side.
    static constexpr double kMaximumSlideInches = 200;
    static bool IsDrawableSlideSize(double widthInches, double heightInches);
    bool allowScrollAnimations() const { return _allowScrollAnimations; }
    void setAllowScrollAnimations(bool allow) { _allowScrollAnimations = allow; }
    float combinedKeyboardAndToolbarHeight() const { return _combinedKeyboardAndToolbarHeight; }
    void setCombinedKeyboardAndToolbarHeight(float height) { _combinedKeyboardAndToolbarHeight = height; }
    SingleSlideViewDelegate* viewDelegate() const { return _viewDelegate; }
    void setViewDelegate(SingleSlideViewDelegate* delegate) { _viewDelegate = delegate; }
    SlideBase* theSlide() const { return _theSlide.get(); }
    graphics::Image* cachedMasterSlideImage() const { return _cachedMasterSlideImage.get(); }
    void setCachedMasterSlideImage(Ref<graphics::Image> image) { _cachedMasterSlideImage = std::move(image); }
    UIView* loopParentView() const { return _loopParentView.get(); }
    void SetLoopParentView(UIView* view) { _loopParentView = Ref<UIView>(view); }

    // --- the slide --------------------------------------------------------------------------
    // Shows the slide; nothing happens when it is the one shown.
    void setPage(SlideBase* slide);
    SlideBase* GetSlide() const { return _theSlide.get(); }
    UIView* GetParentView() const { return superview(); }
    Rect GetParentFrame() const;

    // --- units: inches to view points, k = frame width / slideWidth -------------------------
    float UnitFromLogicalUnit(double value) const override;
    double LogicalUnitFromUnit(float value) const override;
    bool ViewMayBeRotated() const override { return false; }
    // t = UnitFromLogicalUnit(1 / scale factor) / 72: what frame views that draw text scale it by.
    float TextScaleFactor() const;
    void updateTextScaleFactorForFrames();

    // --- frame views ------------------------------------------------------------------------
    void SetObjectZOrder(uint32_t index, TessaryObjectBase* object);
    void frameViewShouldBeRemoved(BaseOfficeDocumentFrameView* view) override;

    // --- new objects ------------------------------------------------------------------------
    TessaryObjectBase* AddObjectToSlide(TessaryObjectBase* templateObject);
    BaseOfficeDocumentFrameView* insertQuilletObjectFromObject(TessaryObjectBase* templateObject);
    // The picture placed at the centre of the view and made active; nothing without a slide.
    void insertImage(graphics::Image* image);
    BaseOfficeDocumentFrameView* NewImageFrameAtPoint(Point point, graphics::Image* image);
    Point GetAppropriatePositionForNewObject() const;

    // --- selection --------------------------------------------------------------------------
    void setActiveFrameView(BaseOfficeDocumentFrameView* view) override;
    bool objectSelected() const { return activeFrameView() != nullptr; }
    bool shapeSelected() const;
    bool imageSelected() const;
    // The active shape's text is being edited.
    bool textSelected() const;
    // The active shape's text edited (the keyboard comes with it), its caret where it was.
    void editTextOfSelectedObject();
    // The active shape's text no longer edited; the shape stays selected.
    void resignActiveFrame();
    // The active frame view resigns too.
    bool resignFirstResponder() override;
    std::vector<Ref<BaseOfficeDocumentFrameView>> GetSelectedOrGroupedFrames() override;
    std::vector<Ref<BaseOfficeDocumentFrameView>> FramesToSelectFromFrameView(BaseOfficeDocumentFrameView* view);
    bool frameMayBeResized(BaseOfficeDocumentFrameView* view) override;
    void applyUnsavedChanges() override;
    bool pointInside(Point point, UIEvent* event) const override;

    // --- placeholder prompts ----------------------------------------------------------------
    // The editor's own slide view shows the prompts of empty placeholders ("Double tap to add title");
    // views that make thumbnails, pages and pictures do not. Nor does a show.
    void setShowsPlaceholderPrompts(bool shows) { _showsPlaceholderPrompts = shows; }
    bool ShowsPlaceholderPrompts() const override;
    uint32_t ShownSlideNumber() const override;
    std::u16string ShownSlideDate(TessaryObjectBase* object) const override;
    // While one lives, the view draws as a page (a thumbnail, a printout, a picture): no prompts.
    class PageDrawing {
    public:
        explicit PageDrawing(SingleSlideView* view);
        ~PageDrawing();
        PageDrawing(const PageDrawing&) = delete;
        PageDrawing& operator=(const PageDrawing&) = delete;

    private:
        SingleSlideView* m_view;
    };

    // --- menu -------------------------------------------------------------------------------
    Rect GetRectForMenu() const override;
    void setBackground();
    // Outside a show, the shared menu with the one item "Set background".
    void showMenu() override;
    bool canPerformAction(const std::string& action, Object* sender) const override;
    bool performAction(const std::string& action, Object* sender) override;

    // --- what the frame views report --------------------------------------------------------
    bool RespondsToFrameViewMessage(FrameViewMessage message) const override;
    // The active text kept in view first.
    void contentChanged(BaseOfficeDocumentFrameView* view) override;
    void contentVisuallyChanged(BaseOfficeDocumentFrameView* view) override;
    void frameExtentModified(BaseOfficeDocumentFrameView* view) override;
    void downOnDraggable(BaseOfficeDocumentFrameView* view) override;
    void upOnDraggable(BaseOfficeDocumentFrameView* view) override;
    void framePositionModified(BaseOfficeDocumentFrameView* view) override;
    void updateFrameSizeIfNecessary() override {}

    // --- drawing ----------------------------------------------------------------------------
    using FloatingItemContainerView::drawRect;
    // The master's background, the base drawing, then the slide's background; the frame views
    // are subviews and are drawn above.
    void drawRect(const Rect& rect) override;
    void drawSlideBackground(SlideBase* slide, const Rect& rect);
    void layoutSubviews() override;
    void setScaleFactor(float scale) override;
    // The caret of the text being edited in the active shape scrolled above the keyboard and
    // toolbar (20 points clear) in the scroll view that holds the slide; the shared menu comes
    // back once the scroll is over.
    void scrollActiveObjectIntoView();
    // The view and its frame views into the context, the view's bounds at the context's origin:
    // the drawing of imageOfSlide, for a PDF page as for a bitmap.
    void drawSlideInContext(graphics::Context* context);
    // The view and its frame views as an image of the view's bounds at scale 1; the time taken is
    // written to standard output.
    Ref<graphics::Image> imageOfSlide();

    // --- play mode, touches and the laser dot (SingleSlideView_Touches.cpp) -----------------
    static constexpr int32_t kLaserDotTag = 10001;
    static constexpr double kLaserDotSize = 20;
    static constexpr double kLongPressDelay = 0.6;
    static constexpr double kExitPlayModeDelay = 0.1;
    // Playing: no active frame view and frame views that ignore touches; editing: the reverse.
    void setPlayMode(bool play);
    void makeObjectsInteractive(bool interactive);
    void ConfigureGestureRecognisers();
    bool gestureRecognizerShouldBegin(UIGestureRecognizer* recognizer) override;
    void leftSwipeGestureReceived(UIGestureRecognizer* recognizer);
    void rightSwipeGestureReceived(UIGestureRecognizer* recognizer);
    // Asks the owner to end the show a tenth of a second later.
    void exitPlayMode();
    // A pinch starting: during a show it ends the show.
    void beginZooming();
    void startLongPressTimer();
    void stopLongPressTimer();
    void longPressTimerFired();
    bool longPressTimerRunning() const { return _longPressTimer != 0; }
    // The point in fractions of this view's width and height.
    void showLaserDotAtRelativePoint(Point point);
    void removeLaserDot();
    void laserDotWasMoved(const Dictionary* userInfo);
    void laserDotWasRemoved();
    bool showingLaserDot() const { return _showingLaserDot; }
    Point lastTouchPoint() const { return _lastTouchPoint; }
    UIView* laserDotView() { return viewWithTag(kLaserDotTag); }
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

protected:
    BaseOfficeDocumentFrameView* insertQuilletLeafObject(TessaryObjectBase* object) override;

private:
    bool _showingLaserDot = false;
    Point _laserDotPoint;
    Point _lastTouchPoint;
    bool _playMode = false;
    bool _showsPlaceholderPrompts = false;
    int32_t _pageDrawings = 0;
    bool _allowScrollAnimations = true;
    SingleSlideViewDelegate* _viewDelegate = nullptr;
    float _combinedKeyboardAndToolbarHeight = 0;
    Ref<SlideBase> _theSlide;
    Ref<graphics::Image> _cachedMasterSlideImage;
    Ref<UIView> _loopParentView;
    double _slideWidth = 0;
    double _slideHeight = 0;

    // Play mode and the laser dot.
    void observeLaserDotNotifications();
    void postLaserDotMovedTo(Point location);
    uint64_t _longPressTimer = 0;
    std::vector<uint64_t> m_laserDotObservers;
    Ref<UISwipeGestureRecognizer> m_leftSwipe;
    Ref<UISwipeGestureRecognizer> m_rightSwipe;
};

}  // namespace tsr
