/*
 * Shows one slide as a set of frame views and carries changes between those views, the slide model
 * and an optional delegate. setPage empties the view, then inserts the master's objects followed
 * by the slide's own, each filtered and scaled by insertQuilletLeafObject. A new object is first
 * made in the model and only then given a view. Every position goes through one factor, frame
 * width over slide width, so the frames are placed again when the scale changes. Backgrounds are
 * painted beneath the frame views, and a counter held during page or picture drawing keeps
 * placeholder prompts out of the result.
 */
#include "Classes/UI/frames/SingleSlideView.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "Classes/UI/frames/ImageFrameView.h"
#include "Classes/UI/frames/PathAction.h"
#include "Classes/UI/frames/ShapeFrameViews.h"
#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/objects/TessaryTable.h"
#include "engine/presentation/PresentationHelper.h"
#include "engine/presentation/SlideBase.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/StringTable.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/ui/UIMenuController.h"
#include "platform/ui/UIScrollView.h"

namespace tsr {

namespace {

// A user-visible text of the slide view: the string table's, or the key itself.
Ref<String> slideViewText(const char16_t* key) {
    if (std::optional<std::u16string_view> text = stringtable::Lookup(key)) return String::create(*text);
    return String::literal(key);
}

}  // namespace

SingleSlideView::SingleSlideView(const Rect& frame) : FloatingItemContainerView(frame) {
    setAutoresizesSubviews(true);
    setBackgroundColor(UIColor::whiteColor());
    if (UIViewLayer* l = layer()) {
        l->shadowColor = graphics::Color::blackColor();
        l->shadowRadius = 8.0;
        l->shadowOpacity = 0.7;
    }
    m_bTopLevelView = true;
    m_bCallSuperTouchesEnded = false;
    ConfigureGestureRecognisers();
    observeLaserDotNotifications();
}

SingleSlideView::~SingleSlideView() {
    // The timer, the delayed calls and the observers are all ended here, because one that fired
    // later would reach a view that no longer exists.
    stopLongPressTimer();
    RunLoop::mainRunLoop().cancelPreviousPerformRequests(this);
    for (uint64_t token : m_laserDotObservers) NotificationCenter::defaultCenter().removeObserver(token);
}

Rect SingleSlideView::GetParentFrame() const { return superview() ? superview()->frame() : Rect{}; }

// --- units ------------------------------------------------------------------------------------

bool SingleSlideView::IsDrawableSlideSize(double widthInches, double heightInches) {
    // Written so that a side that is not a number fails every comparison and is refused.
    return widthInches > 0 && heightInches > 0 && widthInches <= kMaximumSlideInches &&
           heightInches <= kMaximumSlideInches;
}

// One factor, taken from the width, serves both axes and so keeps proportions. A frame 960 wide
// showing a slide 10 wide gives 96, and a value of 2.5 becomes 240. The slide width must not be 0.
float SingleSlideView::UnitFromLogicalUnit(double value) const {
    const float k = float(frame().size.width / _slideWidth);
    return float(double(k) * value);
}

double SingleSlideView::LogicalUnitFromUnit(float value) const {
    const float k = float(frame().size.width / _slideWidth);
    return value / k;
}

namespace {

// A chart draws its own text, in units of its own: its points are the slide's text's.
void setFrameTextScaleFactor(ShapeFrameView* shape, float factor) {
    // A factor of 1.5 for a chart drawing 2 units a point is passed on as 0.75. A shape with
    // neither embedded nor drawn text is left alone.
    if (shape->SupportsEmbeddedText()) shape->SetTextScaleFactor(factor);
    else if (const float units = shape->DrawnTextUnitsPerPoint(); units > 0) shape->SetTextScaleFactor(factor / units);
}

}  // namespace

// View points for one point of slide text, at 72 points to the inch, with the zoom divided out. A
// 10 inch slide 960 wide at scale 1 gives 96 / 72, about 1.33; at scale 2 and 1920 wide the result
// is the same. The zoom reaches the text through the views' own scale factor.
float SingleSlideView::TextScaleFactor() const { return UnitFromLogicalUnit(1.0 / getScaleFactor()) / 72; }

void SingleSlideView::updateTextScaleFactorForFrames() {
    const float t = TextScaleFactor();
    for (const auto& view : viewObjects())
        if (auto* shape = dynamic_cast<ShapeFrameView*>(view.get())) setFrameTextScaleFactor(shape, t);
}

// --- the slide --------------------------------------------------------------------------------

void SingleSlideView::setPage(SlideBase* slide) {
    // Setting the page already shown keeps its views and selection. A null slide does count as a
    // change and leaves the view empty.
    if (slide == _theSlide.get()) return;
    // The selection goes with the views of the page shown before: a frame view left selected would
    // join the next one tapped on this page, and a drag would move its object on the other page.
    setActiveFrameView(nullptr);
    // The old views go while their slide is still held. The new slide must be in place before the
    // inserts below, because insertQuilletLeafObject asks it which master fields to show.
    removeAllObjects();
    _theSlide = Ref<SlideBase>(slide);
    if (slide) {
        SlideBase* master = slide->masterSlide();
        if (master && !slide->GetHideBackgroundGraphics() && master->m_pTopLevelObjects) {
            // The local list keeps its own references to the master's objects for as long as the
            // loop runs. They are inserted ahead of the slide's own objects.
            const std::vector<Ref<TessaryObjectBase>> objects = master->m_pTopLevelObjects->GetSubObjects();
            for (const auto& object : objects) insertQuilletObject(object.get());
        }
        for (uint32_t i = 0; i < slide->GetObjectCount(); ++i) insertQuilletObject(slide->GetObjectAtIndex(i));
    }
    // Frames are placed once, after all the objects have their views, rather than after each
    // insert.
    updateSubViewsFromObjectPositions();
    setNeedsDisplay();
}

// Decides whether an object appears on this slide, lets the base class make its view, then fits
// the view to the slide. Null means that nothing is shown, so callers must expect it.
BaseOfficeDocumentFrameView* SingleSlideView::insertQuilletLeafObject(TessaryObjectBase* object) {
    if (!object) return nullptr;
    // A master's title and body prompts are never shown on a slide; its slide number and its date
    // are, on a slide that shows them, and only there.
    const bool masterDate = PresentationHelper::IsMasterDatePlaceholder(object);
    // Three separate cases: a master's slide number is judged only by ShowsMasterSlideNumber, a
    // master's date only by ShowsMasterDate, and everything else is turned away if it answers true
    // to IsPlaceholder.
    if (PresentationHelper::IsMasterSlideNumberPlaceholder(object)
            ? !PresentationHelper::ShowsMasterSlideNumber(_theSlide.get())
        : masterDate ? !PresentationHelper::ShowsMasterDate(_theSlide.get())
                     : object->IsPlaceholder())
        return nullptr;
    BaseOfficeDocumentFrameView* view = FloatingItemContainerView::insertQuilletLeafObject(object);
    if (!view) return nullptr;
    auto* shape = dynamic_cast<ShapeFrameView*>(view);
    // A slide-number or date field's text was made before the frame knew the slide it is drawn on.
    if (shape && ((ShownSlideNumber() != 0 && PresentationHelper::HoldsSlideNumberField(object)) || masterDate))
        shape->ReloadEmbeddedText();
    // This comes after the reload above, so the factor is applied to the rebuilt text. A diagram's
    // container is no shape view and takes the plain factor itself.
    if (shape && (shape->SupportsEmbeddedText() || shape->DrawnTextUnitsPerPoint() > 0))
        setFrameTextScaleFactor(shape, TextScaleFactor());
    else if (auto* container = dynamic_cast<DiagramContainerView*>(view))
        container->SetTextScaleFactor(TextScaleFactor());
    // Master objects cannot be selected or edited on a slide.
    if (dynamic_cast<MasterSlideBase*>(object->GetRootParent())) view->setUserInteractionEnabled(false);
    return view;
}

void SingleSlideView::SetObjectZOrder(uint32_t index, TessaryObjectBase* object) {
    // Only the slide's own order is changed here; the frame views are not rearranged by this call.
    if (_theSlide) _theSlide->SetObjectZOrder(object, index);
}

void SingleSlideView::frameViewShouldBeRemoved(BaseOfficeDocumentFrameView* view) {
    // Holds the view to the end of the method, since it is still passed to contentChanged after
    // the base class has taken it out.
    Ref<BaseOfficeDocumentFrameView> keep(view);
    // The object leaves the model first, while the view can still say which one it shows.
    if (_theSlide && view) _theSlide->DeleteObject(view->GetQuilletObjectBase());
    FloatingItemContainerView::frameViewShouldBeRemoved(view);
    contentChanged(view);
}

// --- new objects ------------------------------------------------------------------------------

Point SingleSlideView::GetAppropriatePositionForNewObject() const {
    const Rect b = bounds();
    return {b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2};
}

// Makes an object of the same kind in the slide and returns that one, not t. A kind not listed, or
// no slide, gives null.
TessaryObjectBase* SingleSlideView::AddObjectToSlide(TessaryObjectBase* t) {
    SlideBase* slide = _theSlide.get();
    if (!slide || !t) return nullptr;
    TessaryObjectBase* made = nullptr;
    if (dynamic_cast<TessaryLine*>(t)) made = slide->NewLine(0, 0, 0, 0);
    else if (dynamic_cast<TessaryImage*>(t)) made = slide->NewImage(0, 0, 0, 0);
    else if (auto* rectangle = dynamic_cast<QuilletRectangle*>(t)) {
        // NewRectangle takes only the extent, so the text box flag is carried over separately.
        QuilletRectangle* r = slide->NewRectangle(0, 0, 0, 0);
        if (r) r->SetTextBox(rectangle->IsTextBox());
        made = r;
    } else if (dynamic_cast<QuilletTriangle*>(t)) made = slide->NewIsoscelesTriangle(0, 0, 0, 0);
    else if (auto* polygon = dynamic_cast<QuilletPolygon*>(t))
        made = slide->NewPolygon(0, 0, 0, 0, polygon->GetSides());
    else if (dynamic_cast<QuilletEllipse*>(t)) made = slide->NewEllipse(0, 0, 0, 0);
    else if (auto* preset = dynamic_cast<TessaryComplexShape*>(t))
        made = slide->NewComplexShape_(0, 0, 0, 0, preset->GetPresetShapeType());
    // The new object was made with an empty extent, and this is the only step that can bring over
    // what t holds. The caller therefore gives t its extent before calling.
    if (made) t->setContent(made);
    return made;
}

BaseOfficeDocumentFrameView* SingleSlideView::insertQuilletObjectFromObject(TessaryObjectBase* t) {
    if (!t) return nullptr;
    const Point p = GetAppropriatePositionForNewObject();
    const float viewWidth = float(bounds().size.width);
    // A new shape is a square a quarter of the view wide: 2.5 on a slide 10 wide when bounds and
    // frame have equal widths.
    double w = LogicalUnitFromUnit(0.25f * viewWidth), h = w;
    if (auto* picture = dynamic_cast<TessaryImage*>(t)) {
        // A picture gets half the width and a height in its natural proportion: 400 by 200 pixels
        // on that slide become 5 by 2.5.
        w = LogicalUnitFromUnit(0.5f * viewWidth);
        const ImageAttributes1* a = picture->GetImage();
        // A picture without a natural size is placed square.
        h = a && a->m_uiOriginalWidth > 0 && a->m_uiOriginalHeight > 0
                ? w * (double(a->m_uiOriginalHeight) / a->m_uiOriginalWidth)
                : w;
    }
    // Half the size is taken off the centre: a centre at 5 and a width of 2.5 put the sides at
    // 3.75 and 6.25.
    const double left = LogicalUnitFromUnit(float(p.x)) - w / 2, top = LogicalUnitFromUnit(float(p.y)) - h / 2;
    t->SetExtent(left, top, left + w, top + h);
    TessaryObjectBase* made = AddObjectToSlide(t);
    if (!made) return nullptr;
    // The view is bound to the object the slide now owns; t served only as the pattern.
    BaseOfficeDocumentFrameView* view = insertQuilletObject(made);
    if (view) {
        view->applyTransformations();
        setActiveFrameView(view);
    }
    return view;
}

void SingleSlideView::insertImage(graphics::Image* image) {
    if (!_theSlide || !image) return;
    if (BaseOfficeDocumentFrameView* view = NewImageFrameAtPoint(GetAppropriatePositionForNewObject(), image))
        setActiveFrameView(view);
}

BaseOfficeDocumentFrameView* SingleSlideView::NewImageFrameAtPoint(Point p, graphics::Image* image) {
    // The cast accepts only a Slide, so nothing is inserted when another kind of slide object is
    // shown.
    auto* slide = dynamic_cast<Slide*>(_theSlide.get());
    if (!slide || !image) return nullptr;
    float W = float(image->width()) * getScaleFactor(), H = float(image->height()) * getScaleFactor();
    const float half = float(bounds().size.width) / 2;
    // Only the width is limited. In bounds 1000 wide an 800 by 400 image becomes 500 by 250; the
    // height is worked out first because it needs the old width.
    if (W > half) {
        H = (H / W) * half;
        W = half;
    }
    const float left = float(LogicalUnitFromUnit(float(p.x - W / 2)));
    const float top = float(LogicalUnitFromUnit(float(p.y - H / 2)));
    // Encoding comes before the slide is touched, so a failure here leaves no empty picture
    // behind.
    Ref<Data> png = picture::EncodePictureAsPNG(image->toPicture().get());
    if (!png) return nullptr;
    TessaryImage* picture = slide->NewImageWithDataEx(left, top, LogicalUnitFromUnit(W), LogicalUnitFromUnit(H),
                                                      png.get(), ImageAttributes1::PNG);
    if (!picture) return nullptr;
    picture->SetLineStyles(0x000000FF, 0.0, 0);
    Ref<BaseOfficeDocumentFrameView> view = addImageFrameFromQuilletImage(picture);
    if (view) view->applyTransformations();
    return view.get();
}

// --- selection --------------------------------------------------------------------------------

void SingleSlideView::setActiveFrameView(BaseOfficeDocumentFrameView* view) {
    // The selection is changed before the delegate hears of it, so the delegate can query the new
    // state. It is also told when the selection is cleared, as setPage does with null.
    FloatingItemContainerView::setActiveFrameView(view);
    if (_viewDelegate) _viewDelegate->frameSelectionChanged(view);
}

bool SingleSlideView::shapeSelected() const { return dynamic_cast<ShapeFrameView*>(activeFrameView()) != nullptr; }

bool SingleSlideView::imageSelected() const { return dynamic_cast<ImageFrameView*>(activeFrameView()) != nullptr; }

namespace {

// The text view of the active shape, when the shape holds text.
UIView* singleSlideActiveText(const SingleSlideView* view) {
    auto* shape = dynamic_cast<ShapeFrameView*>(view->activeFrameView());
    return shape && shape->SupportsEmbeddedText() ? shape->GetShapeTextView() : nullptr;
}

}  // namespace

// True only while the active shape's text is being edited; a shape that is merely selected gives
// false.
bool SingleSlideView::textSelected() const {
    UIView* text = singleSlideActiveText(this);
    return text && text->isFirstResponder();
}

void SingleSlideView::editTextOfSelectedObject() {
    // Held here so that the text view outlives whatever the change of first responder sets off.
    Ref<UIView> text(singleSlideActiveText(this));
    if (!text || text->isFirstResponder()) return;
    // Interaction after the responder change, as a double tap starts it: the shape's resigning
    // switches it off.
    if (text->becomeFirstResponder()) text->setUserInteractionEnabled(true);
}

// Ends the text editing only: the active frame stays selected.
void SingleSlideView::resignActiveFrame() {
    Ref<UIView> text(singleSlideActiveText(this));
    if (text && text->isFirstResponder()) text->resignFirstResponder();
}

bool SingleSlideView::resignFirstResponder() {
    // The base class's answer is dropped. The active frame's answer is returned, or true when no
    // frame is active.
    FloatingItemContainerView::resignFirstResponder();
    if (BaseOfficeDocumentFrameView* active = activeFrameView()) return active->resignFirstResponder();
    return true;
}

namespace {

// The group whose members move as one with the object: its parent group when that is not a
// control group, or the shapes of the diagram it belongs to.
const TessaryObjectBase* singleSlideMovingGroup(const TessaryObjectBase* object) {
    if (!object) return nullptr;
    // Only the direct parent counts, and a control group settles the matter: its members move
    // alone.
    if (auto* group = dynamic_cast<TessaryObjectGroup*>(object->m_pParent))
        return group->IsControlGroup() ? nullptr : group;
    // A diagram's member is not parented by a group, so the diagram's own shapes group stands in
    // for one. Without that group the member moves alone.
    if (auto* diagram = dynamic_cast<TessaryDiagram*>(object->m_pParent)) {
        const TessaryObjectGroup* shapes = diagram->m_pShapes.get();
        return shapes && !shapes->IsControlGroup() ? shapes : nullptr;
    }
    return nullptr;
}

}  // namespace

std::vector<Ref<BaseOfficeDocumentFrameView>> SingleSlideView::GetSelectedOrGroupedFrames() {
    std::vector<Ref<BaseOfficeDocumentFrameView>> out;
    // One selected member is enough to bring in every frame of its moving group, while an
    // ungrouped view stands for itself.
    for (const auto& view : selectedObjects()) {
        if (const TessaryObjectBase* g = singleSlideMovingGroup(view->GetQuilletObjectBase())) {
            for (auto& member : GetSubFramesBelongingToGroup(g)) out.push_back(member);
        } else {
            out.push_back(view);
        }
    }
    return out;
}

std::vector<Ref<BaseOfficeDocumentFrameView>> SingleSlideView::FramesToSelectFromFrameView(
    BaseOfficeDocumentFrameView* view) {
    if (!view) return {};
    // Only a parent group widens the selection here. A diagram's member is returned alone,
    // although GetSelectedOrGroupedFrames expands it to the diagram's shapes.
    auto* group = dynamic_cast<TessaryObjectGroup*>(
        view->GetQuilletObjectBase() ? view->GetQuilletObjectBase()->m_pParent : nullptr);
    if (group && !group->IsControlGroup()) return GetSubFramesBelongingToGroup(group);
    return {Ref<BaseOfficeDocumentFrameView>(view)};
}

bool SingleSlideView::frameMayBeResized(BaseOfficeDocumentFrameView* view) {
    TessaryObjectBase* object = view ? view->GetQuilletObjectBase() : nullptr;
    if (!object) return true;
    // The parent is asked first, so in a control group even a diagram may be resized, and in any
    // other group no member may. Outside a group, only a diagram is refused.
    if (auto* group = dynamic_cast<TessaryObjectGroup*>(object->m_pParent)) return group->IsControlGroup();
    return dynamic_cast<TessaryDiagram*>(object) == nullptr;
}

void SingleSlideView::applyUnsavedChanges() {
    // Only the active frame is asked to write back its edits; without one the call does nothing.
    if (BaseOfficeDocumentFrameView* active = activeFrameView()) active->applyUnsavedChanges();
}

bool SingleSlideView::pointInside(Point point, UIEvent* event) const {
    if (RectContainsPoint(bounds(), point)) return true;
    // Past the slide's edge only what its frame views show there takes a touch (a shape reaching
    // off the slide, a selected frame's handles); the rest belongs to what lies under the slide.
    // A clipped slide shows nothing there.
    if (clipsToBounds()) return false;
    // Goes from the last subview, the one in front, to the first, and stops at the first hit. The
    // point is carried into each subview's own coordinates through the inverse transform; a
    // subview squashed so flat that it has no inverse cannot be hit.
    for (auto it = subviews().rbegin(); it != subviews().rend(); ++it) {
        const std::optional<Transform> back = TransformInvert((*it)->transformToSuperview());
        if (back && (*it)->hitTest(back->apply(point), event)) return true;
    }
    return false;
}

uint32_t SingleSlideView::ShownSlideNumber() const { return PresentationHelper::SlideNumberOf(_theSlide.get()); }

std::u16string SingleSlideView::ShownSlideDate(TessaryObjectBase* object) const {
    // Other objects get an empty text, so a caller can ask about any object without checking its
    // kind first.
    return PresentationHelper::IsMasterDatePlaceholder(object) ? PresentationHelper::SlideDateText(_theSlide.get())
                                                               : std::u16string();
}

bool SingleSlideView::ShowsPlaceholderPrompts() const {
    // All three must hold: prompts switched on, no show running and no page or picture drawing
    // under way.
    return _showsPlaceholderPrompts && !_playMode && _pageDrawings == 0;
}

SingleSlideView::PageDrawing::PageDrawing(SingleSlideView* view) : m_view(view) {
    // A count rather than a flag lets drawings nest: after two starts and one end it is 1, and
    // prompts stay hidden. The destructor lowers it on every way out of the scope.
    if (m_view) ++m_view->_pageDrawings;
}

SingleSlideView::PageDrawing::~PageDrawing() {
    if (m_view) --m_view->_pageDrawings;
}

// --- menu -------------------------------------------------------------------------------------

Rect SingleSlideView::GetRectForMenu() const { return {_lastTouchPoint.x, _lastTouchPoint.y, 0, 0}; }

void SingleSlideView::setBackground() {
    if (_viewDelegate) _viewDelegate->showSlideBackgroundChooserAtRect(GetRectForMenu());
}

void SingleSlideView::showMenu() {
    // No edit menu appears while the slide is being played.
    if (_playMode) return;
    UIMenuController::sharedMenuController()->setMenuItems(
        {make<UIMenuItem>(slideViewText(u"Set background"), "setBackground")});
    FloatingItemContainerView::showMenu();
}

// The base class is not consulted, so this menu offers a single action. performAction still hands
// other names on to it.
bool SingleSlideView::canPerformAction(const std::string& action, Object*) const { return action == "setBackground"; }

bool SingleSlideView::performAction(const std::string& action, Object* sender) {
    if (action != "setBackground") return FloatingItemContainerView::performAction(action, sender);
    setBackground();
    return true;
}

// --- the caret kept in view -------------------------------------------------------------------

void SingleSlideView::scrollActiveObjectIntoView() {
    auto* shape = dynamic_cast<ShapeFrameView*>(activeFrameView());
    UIView* text = shape ? shape->GetShapeTextView() : nullptr;
    auto* placement = dynamic_cast<ShapeTextPlacement*>(text);
    auto* scroll = dynamic_cast<UIScrollView*>(getTopLevelViewContainer());
    Point caret;
    float lineHeight = 0;
    // Scrolling needs a text view that can be placed, a scroll view around the slide and a caret
    // to follow; lacking any of these, nothing moves.
    if (!placement || !scroll || !placement->PlacedCaretLine(caret, lineHeight)) return;
    const Point inScroll = text->convertPointToView(caret, scroll);
    const Point offset = scroll->contentOffset();
    // A caret at 700 with a line of 20 and an offset of 100 has its bottom at 620. With a parent
    // 900 high and 350 covered, 550 is visible.
    const double bottom = lineHeight + inScroll.y - offset.y;
    const double visible = GetParentFrame().size.height - _combinedKeyboardAndToolbarHeight;
    // The view scrolls only when the line is hidden below; a caret above the visible part is not
    // followed.
    if (!(bottom > visible)) return;
    // Moves by the hidden part plus a margin of 20. In the example the offset goes from 100 to
    // 190, which leaves the line's bottom at 530, 20 above the covered area.
    scroll->setContentOffset({offset.x, offset.y + (bottom - visible) + 20}, _allowScrollAnimations);
    // The edit menu was placed for the old offset, so it is hidden until the scroll ends.
    if (UIMenuController::sharedMenuController()->isMenuVisible()) placement->HideMenuUntilScrolled();
}

// --- what the frame views report --------------------------------------------------------------

bool SingleSlideView::RespondsToFrameViewMessage(FrameViewMessage message) const {
    // The messages listed are accepted by this class itself; whether any other is taken is left to
    // the base class.
    switch (message) {
        case FrameViewMessage::downOnDraggable:
        case FrameViewMessage::upOnDraggable:
        case FrameViewMessage::frameExtentModified:
        case FrameViewMessage::contentVisuallyChanged:
        case FrameViewMessage::frameViewShouldBeRemoved: return true;
        default: return FloatingItemContainerView::RespondsToFrameViewMessage(message);
    }
}

void SingleSlideView::contentChanged(BaseOfficeDocumentFrameView*) {
    // The caret is brought into view before the delegate is told. contentVisuallyChanged sends the
    // delegate the same message but leaves the scroll position alone.
    scrollActiveObjectIntoView();
    if (_viewDelegate) _viewDelegate->contentChangedInSingleSlideView(this);
}

void SingleSlideView::contentVisuallyChanged(BaseOfficeDocumentFrameView*) {
    if (_viewDelegate) _viewDelegate->contentChangedInSingleSlideView(this);
}

void SingleSlideView::frameExtentModified(BaseOfficeDocumentFrameView* view) {
    if (_viewDelegate) _viewDelegate->frameExtentModified(view);
}

void SingleSlideView::downOnDraggable(BaseOfficeDocumentFrameView* view) {
    if (_viewDelegate) _viewDelegate->downOnDraggable(view);
}

void SingleSlideView::upOnDraggable(BaseOfficeDocumentFrameView* view) {
    if (_viewDelegate) _viewDelegate->upOnDraggable(view);
}

void SingleSlideView::framePositionModified(BaseOfficeDocumentFrameView* view) {
    // The base class handles the move first, so the delegate is told only after that work is done.
    FloatingItemContainerView::framePositionModified(view);
    if (_viewDelegate) _viewDelegate->framePositionModified(view);
}

// --- drawing ----------------------------------------------------------------------------------

void SingleSlideView::drawRect(const Rect& rect) {
    // The master's background goes down first and the slide's own over it, so a slide whose
    // background is absent or paints nothing lets the master's show through.
    if (_theSlide) drawSlideBackground(_theSlide->masterSlide(), rect);
    FloatingItemContainerView::drawRect(rect);
    drawSlideBackground(_theSlide.get(), rect);
}

namespace {

// The picture of a background picture fill as an image: metafiles played at the size given in
// points, other pictures decoded; none when nothing decodes.
Ref<graphics::Image> singleSlideBackgroundImage(const ImageAttributes1* picture, Size metafileSize) {
    const Data* data = picture ? picture->m_pData_.get() : nullptr;
    if (!data || data->length() == 0) return nullptr;
    // A metafile is a list of drawing commands to be played at a chosen size, so the size matters
    // only here; other pictures bring their own pixels.
    if (picture->m_type == ImageAttributes1::EMF || picture->m_type == ImageAttributes1::WMF)
        return ImageFrameView::PlayMetafile(picture->m_type, data, metafileSize);
    return PremultipliedImageOfEncodedPicture(data, kAnyPictureType);
}

}  // namespace

void SingleSlideView::drawSlideBackground(SlideBase* slide, const Rect& r) {
    graphics::Context* context = graphics::GetCurrentContext();
    TessaryFillStyle* b = slide ? slide->GetBackground() : nullptr;
    // A slide without a background, or no slide at all, paints nothing, so drawRect need not check
    // for a missing master.
    if (!context || !b) return;
    switch (b->GetFillType()) {
        case 1:
            context->setFillColor(CGColorFromRGBA(b->GetColor()));
            context->fillRect(r);
            break;
        case 2: {
            const ImageAttributes1* picture = b->GetImage();
            // Dividing by 1440 gives slide units: a width of 14400 becomes 10, which is 960 view
            // points at 96 a unit.
            const Size size = picture ? Size{UnitFromLogicalUnit(picture->GetWidth() / 1440.0),
                                             UnitFromLogicalUnit(picture->GetHeight() / 1440.0)}
                                      : Size{};
            Ref<graphics::Image> image = singleSlideBackgroundImage(picture, size);
            if (!image) break;
            // The drawing layer lays an image's first row at the rectangle's larger y.
            context->saveGState();
            // Together the two steps send y to 2 * origin + height - y. For a rectangle from 10 to
            // 110, 10 and 110 change places, so the picture is turned over inside the same
            // rectangle.
            context->scaleCTM(1, -1);
            context->translateCTM(0, -(2 * r.origin.y + r.size.height));
            context->drawImage(r, *image);
            context->restoreGState();
            break;
        }
        case 3: {
            Ref<PathAction> action = make<PathAction>();
            action->m_rect = r;
            action->scaleFactor = 1.0f;
            action->m_bFilling = true;
            action->m_pFillStyle = b;
            action->m_bSubActionMode = false;
            context->saveGState();
            // Keeps the gradient within the rectangle; the saved state lifts the clip again
            // afterwards.
            context->clipToRect(r);
            // The gradient fills the current path: without the rectangle as that path, none.
            context->beginPath();
            context->addRect(r);
            action->performActionWithPath(nullptr, context);
            context->restoreGState();
            break;
        }
        default: break;  // none and patterns paint nothing
    }
}

void SingleSlideView::layoutSubviews() { FloatingItemContainerView::layoutSubviews(); }

void SingleSlideView::setScaleFactor(float scale) {
    // The new scale must be in force before the frames are placed again from the model. The text
    // factor is not refreshed, because TextScaleFactor divides the zoom out.
    FloatingItemContainerView::setScaleFactor(scale);
    updateSubViewsFromObjectPositions();
    setNeedsDisplay();
}

void SingleSlideView::drawSlideInContext(graphics::Context* context) {
    if (!context) return;
    // The shadow sets the slide off the screen behind it; drawn as a page or a picture, the slide
    // has nothing behind it, and every caller bounds the drawing by the slide, under whose opaque
    // face the shadow would lie. Left out, the slide takes no shadowed group, which a PDF page
    // otherwise records and replays whole. The context's own shadow is put aside for the same
    // reason: the slide's group took the place of it.
    const PageDrawing asPage(this);
    UIViewLayer* l = layer();
    // The layer's opacity is remembered and put back at the end, so the slide on screen has its
    // shadow again after the drawing.
    const double opacity = l ? l->shadowOpacity : 0;
    if (l) l->shadowOpacity = 0;
    context->saveGState();
    context->setShadowWithColor({0, 0}, 0, graphics::Color::clearColor());
    drawHierarchyInContext(context, bounds());
    context->restoreGState();
    if (l) l->shadowOpacity = opacity;
}

Ref<graphics::Image> SingleSlideView::imageOfSlide() {
    const auto start = std::chrono::steady_clock::now();
    const Size size = bounds().size;
    // Sizes are rounded up so that no part of a point is cut off: a width of 800.2 makes 801
    // pixels. A negative size counts as 0.
    Ref<graphics::Context> context =
        graphics::CreateBitmapContext(uint32_t(std::ceil(std::max(0.0, double(size.width)))),
                                      uint32_t(std::ceil(std::max(0.0, double(size.height)))));
    Ref<graphics::Image> image;
    // Without a bitmap context the result is null, and the time is printed all the same.
    if (context) {
        drawSlideInContext(context.get());
        image = context->makeImage();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("renderInContext took %5.3f\n", seconds);
    return image;
}

}  // namespace tsr
