#pragma once
// The view that shows one drawing object of a document, and the container of such views: the
// object's extent in view points grown by a margin, so that the handles on its border can be
// touched; the dotted frame and handle knobs; the turn by the object's rotation; and the
// touches that select, move, reshape and rotate it. A container keeps the selection of its
// children and writes their moves back into the model; it is normally their delegate, so the
// messages a child sends are this class's own virtual operations, and the optional ones are
// sent only where RespondsToFrameViewMessage says the receiver answers them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
// The window too: the touch header reads windows inline.
#include "platform/ui/UIWindow.h"

namespace tsr {

class HandleBase;
class TessaryObjectBase;
class TessaryObjectGroup;

// The messages a frame view sends its delegate that the delegate need not answer.
enum class FrameViewMessage : uint8_t {
    frameViewWasSelected,
    downOnDraggable,
    upOnDraggable,
    frameExtentModified,
    frameMayBeMoved,
    framePositionModified,
    contentVisuallyChanged,
    BaseOfficeDocumentFrameViewDidBeginRotating,
    BaseOfficeDocumentFrameViewDidFinishRotating,
    GetSubFramesBelongingToGroup,
    // The edit menu shown or hidden over a rectangle of the view, until the controls layer
    // shows the platform's menu itself.
    showEditMenu,
    hideEditMenu,
    // Asked of a child's container before its menu offers Delete: the container takes the
    // object out of the document, not only the view off the screen.
    frameViewShouldBeRemoved,
};

// Bearing of p2 seen from p1 on the screen: 0 straight up, growing clockwise, in [0, 2pi).
float PointBearing(Point p1, Point p2);

class BaseOfficeDocumentFrameView : public UIView {
public:
    // A view whose object lies further out than this (in view points) is given no place at all:
    // a crafted extent would otherwise make a view, and a container, of astronomic size.
    static constexpr double kMaximumFrameCoordinate = 1e7;
    // The one-shot timers of a touch.
    static constexpr double kSelectionTimerInterval = 0.01;
    static constexpr double kDraggingTimerInterval = 0.3;

    explicit BaseOfficeDocumentFrameView(const Rect& frame);
    ~BaseOfficeDocumentFrameView() override;

    // --- fields' accessors ------------------------------------------------------------------
    // 0 none, 1 header frame, 2 dotted frame.
    int32_t frameType() const { return m_iFrameType; }
    void setFrameType(int32_t type) { m_iFrameType = type; }
    float scaleFactor() const { return m_fScaleFactor; }
    float getScaleFactor() const { return m_fScaleFactor; }
    virtual void setScaleFactor(float scale) { m_fScaleFactor = scale; }
    BaseOfficeDocumentFrameView* delegate() const { return m_delegate.get(); }
    void setDelegate(BaseOfficeDocumentFrameView* delegate) { m_delegate = delegate; }
    BaseOfficeDocumentFrameView* parentFrame() const { return m_parentFrame.get(); }
    void setParentFrame(BaseOfficeDocumentFrameView* parent) { m_parentFrame = parent; }
    const std::vector<Ref<BaseOfficeDocumentFrameView>>& selectedObjects() const { return m_selectedObjects; }
    const std::vector<Ref<BaseOfficeDocumentFrameView>>& viewObjects() const { return m_viewObjects; }
    bool IsDownOnSelectable() const { return m_bDownOnSelectable; }
    bool isMoving() const { return m_bMoving; }
    bool isRotating() const { return m_bRotating; }
    bool isShowingMenu() const { return m_bShowingMenu; }
    bool isLongPressDown() const { return m_bLongPressDown; }
    HandleBase* draggedHandle() const { return m_pDraggedHandle.get(); }
    bool hasSelectionTimer() const { return _selectionTimer != 0; }
    bool hasDraggingTimer() const { return _draggingTimer != 0; }
    float GetRememberedRotation() const { return rememberedRotation; }
    void SetRememberedRotation(float rotation) { rememberedRotation = rotation; }

    // --- class operations -------------------------------------------------------------------
    // 20 x scale on a phone and 30 x scale on a tablet for frame type 1, else 0.
    static float GetFrameHeaderHeight(int32_t frameType, float scale);
    static float GetFrameMargin(float scale);
    // The margin of this view's own class (a subclass may answer another).
    virtual float FrameMarginOfClass(float scale) const { return GetFrameMargin(scale); }

    // --- units ------------------------------------------------------------------------------
    virtual float UnitFromLogicalUnit(double value) const;
    virtual double LogicalUnitFromUnit(float value) const;
    virtual BaseOfficeDocumentFrameView* getTopLevelView();
    const BaseOfficeDocumentFrameView* getTopLevelView() const {
        return const_cast<BaseOfficeDocumentFrameView*>(this)->getTopLevelView();
    }
    UIView* getTopLevelViewContainer();
    // A view drawn on its own, in no container (a chart drawn to a picture), may be given the
    // points per logical unit that a top-level view would answer; 0 (the default) leaves the
    // conversions to the scale factor.
    void setTopLevelUnitsPerLogicalUnit(float units) { m_fTopLevelUnits = units; }

    // --- geometry ---------------------------------------------------------------------------
    virtual Rect GetObjectBaseRect(TessaryObjectBase* object) const;
    void SetFrameRect(const Rect& rect);
    void updateFrameFromObject();
    Rect GetInnerFrame(const Rect& rect) const;
    Rect GetContainerRect() const;
    Rect GetContainerFrame() const;
    virtual Point GetFrameOffsetRelativeToParentOrigin() const;
    // The frame under the identity transform (the frame itself while the view is not turned).
    Rect unrotatedFrame() const;
    static Point GetOriginOfFrameView(const UIView* view);
    virtual Point GetContentOffset() const { return {0, 0}; }
    void updateFrameSize(const Rect& rect);
    virtual void updateFrameSizeIfNecessary();
    // Whether the object's extent and rotation give a place on the screen: finite, and within
    // kMaximumFrameCoordinate points once converted.
    bool HasUsableGeometry(TessaryObjectBase* object) const;

    // --- model object -----------------------------------------------------------------------
    TessaryObjectBase* GetQuilletObjectBase() const { return m_pQuilletItem.get(); }
    // The application's name for GetQuilletObjectBase (Classes/TsrAdaptors.cpp).
    TessaryObjectBase* quilletObjectBase() const;
    virtual void SetQuilletObjectBase(TessaryObjectBase* object);
    BaseOfficeDocumentFrameView* GetFrameFromTessaryObjectBase(const TessaryObjectBase* object) const;

    // --- children ---------------------------------------------------------------------------
    virtual void addFrame(BaseOfficeDocumentFrameView* view);
    virtual void RemoveFrame(BaseOfficeDocumentFrameView* view);
    void removeAllObjects();
    virtual std::vector<Ref<BaseOfficeDocumentFrameView>> GetSubFramesBelongingToGroup(const TessaryObjectBase* group);
    virtual void redrawObjects();
    virtual void updateSubViewFromObjectPosition(float scale, const Rect& rect);
    void updateSubViewsFromObjectPositions();

    // --- transformations --------------------------------------------------------------------
    virtual void AddTransforms();
    void applyTransformations() { AddTransforms(); }
    static void PushTransformations(const std::vector<Ref<BaseOfficeDocumentFrameView>>& frames);
    static void PopTransformations(const std::vector<Ref<BaseOfficeDocumentFrameView>>& frames);
    // The frame, and where its object stood then: a move of the frame moves the object from there.
    void SetInitialFrame();
    const Rect& GetInitialFrame() const { return initialFrame; }
    void SetupInitialFrames();
    virtual bool ViewMayBeRotated() const { return true; }

    // --- drawing ----------------------------------------------------------------------------
    // The view layer's drawing pass: the context made current, then drawRect (rect).
    void drawRect(const Rect& rect, graphics::Context* context) override;
    // Draws into the current context.
    virtual void drawRect(const Rect& rect);
    void drawFrame(const Rect& rect, graphics::Context* context);
    void drawHeaderFrame(const Rect& rect, graphics::Context* context);
    void drawDottedFrame(const Rect& rect, graphics::Context* context);
    virtual void drawSelectionHandles(const Rect& rect, graphics::Context* context);
    virtual bool shouldDrawFrame() const { return m_iFrameType != 0; }
    virtual bool shouldDrawHandles() const { return false; }
    virtual float GetFrameWidth() const { return 1.0f; }
    virtual void doDrawHeaderFrame(const Rect& rect, graphics::Context* context) { (void)rect, (void)context; }

    // --- overridable hooks ------------------------------------------------------------------
    virtual void applyUnsavedChanges() {}
    virtual void viewLostFocus() {}
    virtual void HandleFrameViewWasSelected() {}
    virtual void HandleFrameViewWasDeselected() {}
    virtual void SetContentWidth(double width) { (void)width; }
    virtual void SetContentPosition(double x, double y);
    virtual bool canRotate() const { return true; }

    // --- selection (the container's side) ---------------------------------------------------
    BaseOfficeDocumentFrameView* activeFrameView() const;
    bool isSelectedFrame(const BaseOfficeDocumentFrameView* view) const;
    virtual void setActiveFrameView(BaseOfficeDocumentFrameView* view);
    void deselectActiveFrame();
    void deselectAllOtherFrames(BaseOfficeDocumentFrameView* view);
    bool AnySubObjectsDownOnSelectable() const;
    virtual void touchesEndedOnSubObject();
    bool GetMultipleFramesSelected() const { return m_bMultipleFramesSelected; }
    virtual std::vector<Ref<BaseOfficeDocumentFrameView>> GetSelectedOrGroupedFrames();
    virtual void frameViewShouldBeRemoved(BaseOfficeDocumentFrameView* view);

    // --- messages from children (the delegate's side) ---------------------------------------
    // Whether this view answers an optional message. The base answers those it implements:
    // frameViewWasSelected, frameMayBeMoved, framePositionModified and
    // GetSubFramesBelongingToGroup.
    virtual bool RespondsToFrameViewMessage(FrameViewMessage message) const;
    virtual void frameViewWasSelected(BaseOfficeDocumentFrameView* view);
    virtual void downOnDraggable(BaseOfficeDocumentFrameView* view) { (void)view; }
    virtual void upOnDraggable(BaseOfficeDocumentFrameView* view) { (void)view; }
    virtual bool frameMayBeResized(BaseOfficeDocumentFrameView* view) {
        (void)view;
        return true;
    }
    virtual void frameExtentModified(BaseOfficeDocumentFrameView* view) { (void)view; }
    virtual bool frameMayBeMoved(BaseOfficeDocumentFrameView* view) {
        (void)view;
        return true;
    }
    virtual void framePositionModified(BaseOfficeDocumentFrameView* view);
    virtual void contentVisuallyChanged(BaseOfficeDocumentFrameView* view) { (void)view; }
    // Whether empty placeholders inside draw their prompts: only a container a person edits on
    // screen answers true, so that pages, pictures and saved files never hold them.
    virtual bool ShowsPlaceholderPrompts() const { return false; }
    // The number the slide-number fields inside show: the slide's own where a slide is drawn
    // with its master's number, 0 where they keep the text their writer left.
    virtual uint32_t ShownSlideNumber() const { return 0; }
    // The text a slide show's date fields in the object show: the slide's date in its master's
    // date placeholder where a slide is drawn with it, empty where they keep the text their writer
    // left (a slide's own text, which a person may edit, keeps its fields as they are).
    virtual std::u16string ShownSlideDate(TessaryObjectBase* object) const {
        (void)object;
        return {};
    }
    // The content of a child changed (its text grew, its caret moved): the container may keep it
    // in view.
    virtual void contentChanged(BaseOfficeDocumentFrameView* view) { (void)view; }
    virtual void BaseOfficeDocumentFrameViewDidBeginRotating() {}
    virtual void BaseOfficeDocumentFrameViewDidFinishRotating() {}
    virtual void showEditMenu(BaseOfficeDocumentFrameView* view, const Rect& rect) { (void)view, (void)rect; }
    virtual void hideEditMenu(BaseOfficeDocumentFrameView* view, bool animated) { (void)view, (void)animated; }

    // --- moving and rotating (the child's side) ---------------------------------------------
    void moveFrames(Point from, Point to);
    virtual void moveFrameRelative(const Rect& initial, Point from, Point to);
    void SetInitialFrameAccountingForGroups();
    void updateDelegateWithChangeOperation();
    static float SnapTo90Degrees(float angle);

    // --- menu -------------------------------------------------------------------------------
    virtual void showMenu();
    virtual Rect GetRectForMenu() const;
    void hideMenuAnimated(bool animated);
    virtual void hideMenu() { hideMenuAnimated(true); }
    bool canBecomeFirstResponder() const override { return true; }
    bool resignFirstResponder() override;

    // --- timers -----------------------------------------------------------------------------
    void startSelectionTimer();
    void stopSelectionTimer();
    void startDraggingTimer();
    void stopDraggingTimer();
    void selectionTimerFired(BaseOfficeDocumentFrameView* userInfo);
    void draggingTimerFired(BaseOfficeDocumentFrameView* userInfo);
    void startOneShotTimer(uint64_t BaseOfficeDocumentFrameView::*slot, double interval,
                           void (BaseOfficeDocumentFrameView::*fired)(BaseOfficeDocumentFrameView*));
    void stopOneShotTimer(uint64_t BaseOfficeDocumentFrameView::*slot);

    // --- touches ----------------------------------------------------------------------------
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

    // Fields, in the order of the class's declaration.
protected:
    WeakRef<BaseOfficeDocumentFrameView> m_delegate;
    int32_t m_iFrameType = 0;
    float m_fScaleFactor = 1.0f;
    WeakRef<BaseOfficeDocumentFrameView> m_parentFrame;
    Ref<TessaryObjectBase> m_pQuilletItem;
    Point initialDragPoint;
    Rect initialFrame;
    bool m_bInitialPositionKnown = false;
    double initialLeft = 0, initialTop = 0;
    bool m_bMoving = false;
    bool m_bRotating = false;
    bool m_bDownOnDraggable = false;
    bool m_bDownOnSelectable = false;
    float initialRotation = 0;
    float startRotation = 0;
    float rememberedRotation = 0;
    // Held while dragged, so that a shape that rebuilds its handles meanwhile leaves no dangling
    // handle behind.
    Ref<HandleBase> m_pDraggedHandle;
    float cachedHandlePositionX = 0;
    float cachedHandlePositionY = 0;
    bool m_bShowingMenu = false;
    bool m_bTopLevelView = false;
    bool m_bLongPressDown = false;
    bool m_bMultipleFramesSelected = false;
    bool m_bCallSuperTouchesEnded = false;
    BaseOfficeDocumentFrameView* activeObject = nullptr;  // declared; nothing reads or writes it
    std::vector<Ref<BaseOfficeDocumentFrameView>> m_selectedObjects;
    std::vector<Ref<BaseOfficeDocumentFrameView>> m_viewObjects;
    uint64_t _draggingTimer = 0;  // the run loop's timer, 0 for none
    uint64_t _selectionTimer = 0;

public:
    void setTopLevelView(bool topLevel) { m_bTopLevelView = topLevel; }
    void setCallSuperTouchesEnded(bool call) { m_bCallSuperTouchesEnded = call; }

private:
    void endGesture(bool keepSelectionTimer = false);
    float m_fTopLevelUnits = 0;
};

}  // namespace tsr
