// What the presentation editor does with the contents of a slide: its background (a picture or a
// colour from the background chooser), pictures and shapes from the insert chooser, the style
// panel of the selected object and what the panel changes, and the two rulers shown while an
// object is dragged. The slide view does the object work; the editor picks the panel, closes the
// choosers and marks the deck changed.
#include "Classes/BuildConfiguration.h"
#include "Classes/UI/Analytics.h"
#include "Classes/UI/Choosers/NewNoteObjectViewController.h"
#include "Classes/UI/Tinting.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/frames/ImageFrameView.h"
#include "Classes/UI/frames/ShapeFrameView.h"
#include "Classes/UI/presentation/PresentationViewController.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/presentation/SlideBase.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPopoverController.h"
#include "platform/ui/UIScrollView.h"

namespace tsr {

namespace {

// The strings passed in here are lookup keys, even where they read as finished English, so
// changing one changes which translation is looked up.
Ref<String> localizedObjectsText(const char16_t* key) {
    return RirizoReruzu::LocalizeString(String::literal(key).get(), 0);
}

// True when pictures may be brought in; otherwise the user is told and nothing else happens.
bool slidePicturesAllowed() {
    // The alert is built only on refusal. Both picture paths ask here before they scale or insert
    // anything, so a refusal leaves the slide as it was and the chooser open.
    if (IsFeatureAllowed(kFeatureInsertPictures)) return true;
    Ref<UIAlertView> alert = UIAlertView::alertWithTitle(localizedObjectsText(u"Feature disabled"),
                                                         localizedObjectsText(u"IMPORT_PHOTOS_DISABLED"), nullptr,
                                                         localizedObjectsText(u"OK"), nullptr);
    alert->show();
    return false;
}

}  // namespace

// Closes the chooser in whichever form it was opened. The background chooser is pushed or put in a
// popover by the same IsIPhone test, so the two tests must stay in step.
void PresentationViewController::dismissChooser() {
    if (IsIPhone()) {
        // With the editor itself on top there is no chooser to remove, and a pop would take the
        // user out of the presentation.
        if (UINavigationController* navigation = navigationController())
            if (navigation->topViewController() != this) navigation->popViewControllerAnimated(true);
    } else {
        dismissExistingPopovers();
    }
}

// --- the slide's background -----------------------------------------------------------------------

void PresentationViewController::showSlideBackgroundChooserAtRect(const Rect& rect) {
    if (!_singleSlideView) return;
    // The old chooser can outlive this call, held by the navigation stack or a popover. With its
    // delegate cleared it can no longer report a choice to this editor.
    if (m_backgroundChooser) m_backgroundChooser->setDelegate(nullptr);
    m_backgroundChooser = make<BackgroundImageOrColorViewController>();
    if (IsIPhone()) {
        if (UINavigationController* navigation = navigationController())
            navigation->pushViewControllerAnimated(m_backgroundChooser, true);
    } else {
        dismissExistingPopovers();
        // In a popover the chooser has no navigation stack around it, so it gets one of its own.
        Ref<TintedNavigationController> navigation = make<TintedNavigationController>(m_backgroundChooser);
        Ref<UIPopoverController11> popover = make<UIPopoverController11>(navigation);
        setPopover(popover, 0, 0);
        // The slide view's frame origin is added to the rect before the popover is anchored in the
        // editor's view. A rect at (10, 20) with the slide view at (100, 50) is shown at (110,
        // 70), its size unchanged.
        const Point o = _singleSlideView->frame().origin;
        popover->presentPopoverFromRect(Rect{{rect.origin.x + o.x, rect.origin.y + o.y}, rect.size}, view(),
                                        UIPopoverArrowDirectionAny, true);
    }
    // The delegate is attached last, so the new chooser has its starting page before it can call
    // the editor.
    m_backgroundChooser->setSelectedPageIndex(0);
    m_backgroundChooser->setDelegate(this);
}

// Scales the picture, encodes it as PNG and wraps the bytes in an attributes record for the
// slide's background. Each early return comes before the background is touched, so a step that
// fails keeps the old background and leaves the chooser open.
void PresentationViewController::imageAddedFromBackgroundChooser(UIImage* image) {
    SlideBase* slide = _singleSlideView ? _singleSlideView->GetSlide() : nullptr;
    if (!slide || !image) return;
    if (!slidePicturesAllowed()) return;
    // The bytes and the sizes recorded below are both taken from the scaled picture, so they agree
    // with each other and not with the image that was chosen.
    Ref<graphics::Image> scaled = ScaleImageToWidth(image->CGImage(), kInsertedPictureWidth);
    if (!scaled) return;
    Ref<Data> png = picture::EncodePictureAsPNG(scaled->toPicture().get());
    // An encoding without bytes counts as a failure too; otherwise the background would get a
    // picture record with nothing in it.
    if (!png || png->length() == 0) return;
    Ref<ImageAttributes1> picture = make<ImageAttributes1>();
    picture->m_pData_ = png;
    picture->m_type = ImageAttributes1::PNG;
    // The natural size of a picture fill is in points; the record holds 16 bits.
    picture->m_uiOriginalWidth = int16_t(std::min<uint32_t>(scaled->width(), 0x7FFF));
    // The limit is applied before the cast: a height of 40000 is recorded as 32767, while a bare
    // cast to 16 bits would give -25536. Only the recorded size is limited, not the encoded
    // picture.
    picture->m_uiOriginalHeight = int16_t(std::min<uint32_t>(scaled->height(), 0x7FFF));
    slide->GetBackground()->SetImage(picture.get());
    slideViewChanged(false);
    dismissChooser();
}

// One value of the colour argument, kNoBackgroundColor, is a command to remove the background and
// is never set as a colour. Other values go to the slide unchanged.
void PresentationViewController::colorChosenFromBackgroundChooser(uint32_t color) {
    SlideBase* slide = _singleSlideView ? _singleSlideView->GetSlide() : nullptr;
    if (!slide) return;
    if (color == BackgroundImageOrColorViewController::kNoBackgroundColor) {
        slide->SetNoBackground();
        // Taking the fill away is a change to save like any other.
        slide->SetDirty();
    } else {
        slide->SetBackgroundColor(color);
    }
    slideViewChanged(false);
    dismissChooser();
}

// --- inserting objects ----------------------------------------------------------------------------

void PresentationViewController::showNoteObjectChooser() {
    // The last argument is the chooser page to open. Page 0 is also what imageAdded remembers as
    // the last one used.
    showNoteObjectChooserFromButton(_insertPictureButtonItem.get(), 0, 0);
}

void PresentationViewController::showImageChooserFromButton(UIBarButtonItem* button, int32_t segmentIndex) {
    showNoteObjectChooserFromButton(button, segmentIndex, 0);
}

void PresentationViewController::showTableChooserFromButton(UIBarButtonItem* button, int32_t segmentIndex) {
    showNoteObjectChooserFromButton(button, segmentIndex, 1);
}

// Page 1 matches the index shapeChosen stores, so the opening call and the remembered page must
// change together.
void PresentationViewController::showShapeChooserFromButton(UIBarButtonItem* button, int32_t segmentIndex) {
    showNoteObjectChooserFromButton(button, segmentIndex, 1);
}

// Unlike the background path, this hands the scaled image straight to the slide view and does no
// PNG encoding here. Until insertImage is reached the slide is unchanged.
void PresentationViewController::imageAdded(UIImage* image) {
    if (!_singleSlideView || !image) return;
    if (!slidePicturesAllowed()) return;
    // Set after the permission check but before scaling, so a refused picture does not change the
    // remembered page, while one that fails to scale does.
    _lastNewQuilletObjectPageIndexChosen = 0;
    Ref<graphics::Image> scaled = ScaleImageToWidth(image->CGImage(), kInsertedPictureWidth);
    if (!scaled) return;
    _singleSlideView->insertImage(scaled.get());
    dismissChooser();
    notifyDocumentChanged(1);
    SendAnalyticsEvent(String::literal(u"Action").get(), String::literal(u"Image added to presentation").get(), nullptr,
                       0);
}

void PresentationViewController::tableChosen(TableProperties*) {}

void PresentationViewController::shapeChosen(TessaryObjectBase* shape) {
    if (!_singleSlideView || !shape) return;
    _lastNewQuilletObjectPageIndexChosen = 1;
    // The new object becomes the selection only if the slide view returned a frame view for it.
    // The change report and the closing of the chooser below do not depend on that.
    if (BaseOfficeDocumentFrameView* view = _singleSlideView->insertQuilletObjectFromObject(shape))
        _singleSlideView->setActiveFrameView(view);
    contentChangedInSingleSlideView(_singleSlideView.get());
    dismissChooser();
    SendAnalyticsEvent(String::literal(u"Action").get(), String::literal(u"Shape added to presentation").get(), nullptr,
                       0);
}

// --- Edit Object ----------------------------------------------------------------------------------

void PresentationViewController::infoButtonPressed() {
    if (!_singleSlideView) return;
    if (IsIPad()) dismissExistingPopovers();
    BaseOfficeDocumentFrameView* active = _singleSlideView->activeFrameView();
    // With nothing selected the cast of null gives null, so no selection and a selection that is
    // not a shape end at the same return.
    auto* shape = dynamic_cast<ShapeFrameView*>(active);
    if (!shape) return;
    Ref<ObjectStyleRelayController> panel;
    // The picture test has to come first: whatever gets here has already passed as a shape, and
    // would otherwise get the shape panel.
    if (auto* picture = dynamic_cast<ImageFrameView*>(shape)) {
        panel = make<QuilletImageStyleViewController>(picture);
    } else {
        // The panel is told whether this shape can hold text, so the answer comes from the object
        // and not from the editor.
        panel = make<QuilletShapeStyleViewController>(shape, shape->SupportsEmbeddedText());
    }
    // The delegate is set before the panel is shown, so the first change made in it already
    // reaches the editor.
    panel->setViewDelegate(this);
    m_objectPanel = panel;
    if (IsIPhone()) {
        pushSemiModalViewController(panel);
    } else {
        Ref<TintedNavigationController> navigation = make<TintedNavigationController>(panel);
        Ref<UIPopoverController11> popover = make<UIPopoverController11>(navigation);
        setPopover(popover, 0, 0);
        if (_infoButtonItem)
            popover->presentPopoverFromBarButtonItem(_infoButtonItem.get(), UIPopoverArrowDirectionUp, true);
    }
}

void PresentationViewController::propertiesChangedInQuilletShapeStyleViewController(SwitchableViewController*,
                                                                                    uint32_t) {
    slideViewChanged(true);
}

void PresentationViewController::TransparencyChanged(float value, BaseOfficeDocumentFrameView* frameView) {
    // Null and frame views that are not shapes both leave the cast as null and are ignored.
    auto* shape = dynamic_cast<ShapeFrameView*>(frameView);
    if (!shape || !_singleSlideView) return;
    // Redrawn only: the panel marks the deck changed when it closes on a real change.
    shape->SetOpacity(value);
    shape->setNeedsDisplay();
    _singleSlideView->setNeedsDisplay();
}

// The order is kept in two places, the subviews on screen and the objects of the slide. Both get
// the same index here, so that what is drawn on top matches what the deck stores.
void PresentationViewController::SetZOrder(uint32_t zOrder, BaseOfficeDocumentFrameView* frameView) {
    if (!frameView || !_singleSlideView) return;
    if (UIView* parent = frameView->superview()) {
        // Leaving the superview can drop the last reference to the frame view, so this one keeps
        // it alive until it is inserted again.
        Ref<BaseOfficeDocumentFrameView> keep(frameView);
        frameView->removeFromSuperview();
        parent->insertSubviewAtIndex(keep, size_t(zOrder));
    }
    // This runs even when the frame view has no superview: the slide's own order changes although
    // there is nothing to restack on screen.
    _singleSlideView->SetObjectZOrder(zOrder, frameView->GetQuilletObjectBase());
    slideViewChanged(false);
}

// --- dragging objects -----------------------------------------------------------------------------

namespace {

// A finger that lands on the slide's selected object is that object's: without this the slide's
// scroll view took the touch over once it had moved a few points, and the object stopped there.
class SelectedSlideObjectTouches : public UIGestureRecognizerDelegate {
public:
    explicit SelectedSlideObjectTouches(PresentationViewController* editor) : m_editor(editor) {}
    bool gestureRecognizerShouldReceiveTouch(UIGestureRecognizer*, UITouch* touch) override {
        // The locked reference keeps the editor alive during the check. Once the editor is gone,
        // slide and selected are null and the touch goes to the scroll view as usual.
        Ref<PresentationViewController> editor = m_editor.lock();
        SingleSlideView* slide = editor ? editor->singleSlideView() : nullptr;
        // The selection is read afresh for each touch, so nothing has to be updated here when
        // another object is selected.
        BaseOfficeDocumentFrameView* selected = slide ? slide->activeFrameView() : nullptr;
        UIView* landed = touch ? touch->view() : nullptr;
        // False, which keeps the pan from seeing the touch, needs a selected object and a touch
        // inside its view or one of its subviews. A touch on an object that is not selected can
        // still scroll the slide.
        return !(selected && landed && landed->isDescendantOfView(selected));
    }

private:
    // Weak because the editor owns this delegate through m_selectedObjectTouches; a strong
    // reference back would keep both alive for good.
    WeakRef<PresentationViewController> m_editor;
};

}  // namespace

void PresentationViewController::keepSelectedObjectTouchesFromScrolling() {
    UIPanGestureRecognizer* pan = _scrollView ? _scrollView->panGestureRecognizer() : nullptr;
    // Without a scroll view nothing is installed, so the call has an effect only once the scroll
    // view exists.
    if (!pan) return;
    // The member owns the delegate and the pan recognizer is given a bare pointer, so the member
    // must not be reset while the recognizer still points to it.
    m_selectedObjectTouches = std::make_shared<SelectedSlideObjectTouches>(this);
    pan->setDelegate(m_selectedObjectTouches.get());
}

// --- rulers while dragging ------------------------------------------------------------------------

void PresentationViewController::downOnDraggable(BaseOfficeDocumentFrameView*) {
    if (!isViewLoaded() || !_singleSlideView) return;
    // Rulers of an earlier press may still be fading out. They go at once, so two pairs never
    // stand on the view together.
    removeRulersFromSuperview();
    const uint32_t options = IsIOS7OrLater() ? 3 : 0;
    const Rect app = appRect();
    // The navigation controller lays the view out below its bar: the ruler stands on the bar's foot
    // as the view sees it, not on a guide counted from the screen's top.
    const double navigationBottom = NavigationBarBottomIn(navigationController(), view());
    m_verticalRuler = make<SlideRuler>(Rect{{_scrollingSlideWidth, 0}, {kRulerThickness, app.size.height}}, options);
    m_verticalRuler->setTag(kVerticalRulerTag);
    m_verticalRuler->setVertical(true);
    // Starts where the slide strip ends and takes the rest of the width: with a strip of 200 and
    // an app width of 1024 it begins at x 200 and is 824 wide.
    m_horizontalRuler = make<SlideRuler>(
        Rect{{_scrollingSlideWidth, navigationBottom}, {app.size.width - _scrollingSlideWidth, kRulerThickness}},
        options);
    m_horizontalRuler->setTag(kHorizontalRulerTag);
    for (SlideRuler* ruler : {m_verticalRuler.get(), m_horizontalRuler.get()}) {
        ruler->setAssociatedView(_singleSlideView.get());
        // Added fully transparent, because the animation below fades the rulers in.
        ruler->setAlpha(0);
        view()->addSubview(Ref<UIView>(ruler));
    }
    // The animation holds the rulers themselves and not the members, which
    // removeRulersFromSuperview can clear at any time.
    Ref<SlideRuler> vertical = m_verticalRuler, horizontal = m_horizontalRuler;
    UIView::animateWithDuration(0.1, [vertical, horizontal] {
        vertical->setAlpha(1);
        horizontal->setAlpha(1);
    });
}

void PresentationViewController::upOnDraggable(BaseOfficeDocumentFrameView*) {
    // Returns only when both are missing, so the blocks below still test each ruler on its own.
    if (!m_verticalRuler && !m_horizontalRuler) return;
    Ref<SlideRuler> vertical = m_verticalRuler, horizontal = m_horizontalRuler;
    // The fade ends half a second later, when the editor may be gone. The rulers are held strongly
    // and still leave their superview; only the clearing of the members needs the editor.
    WeakRef<PresentationViewController> weak(this);
    UIView::animateWithDuration(
        0.5,
        [vertical, horizontal] {
            if (vertical) vertical->setAlpha(0);
            if (horizontal) horizontal->setAlpha(0);
        },
        [weak, vertical, horizontal](bool) {
            // A later press may have put up rulers of its own: only these go.
            if (vertical) vertical->removeFromSuperview();
            if (horizontal) horizontal->removeFromSuperview();
            if (Ref<PresentationViewController> self = weak.lock()) {
                // If a new press comes 0.2 seconds into the fade, the member already holds the new
                // ruler when this runs. The comparison fails and the new ruler stays.
                if (self->m_verticalRuler == vertical) self->m_verticalRuler = nullptr;
                if (self->m_horizontalRuler == horizontal) self->m_horizontalRuler = nullptr;
            }
        });
}

void PresentationViewController::framePositionModified(BaseOfficeDocumentFrameView*) {
    // Does nothing when no rulers are up, so a move reported outside a drag needs no special case.
    redrawRulers();
    notifyDocumentChanged(1);
}

void PresentationViewController::frameExtentModified(BaseOfficeDocumentFrameView*) {
    redrawRulers();
    notifyDocumentChanged(1);
}

void PresentationViewController::redrawRulers() {
    if (m_verticalRuler) m_verticalRuler->setNeedsDisplay();
    if (m_horizontalRuler) m_horizontalRuler->setNeedsDisplay();
}

// Takes the rulers away without a fade and clears the members, which also tells a fade still
// running that they are no longer its own. With no rulers up it does nothing.
void PresentationViewController::removeRulersFromSuperview() {
    if (m_verticalRuler) m_verticalRuler->removeFromSuperview();
    if (m_horizontalRuler) m_horizontalRuler->removeFromSuperview();
    m_verticalRuler = nullptr;
    m_horizontalRuler = nullptr;
}

}  // namespace tsr
