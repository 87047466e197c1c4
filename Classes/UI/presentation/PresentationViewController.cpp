/*
 * Runs the presentation editor's screen: one slide view in a zooming scroll view, a strip of slide
 * thumbnails, and a toolbar or navigation bar buttons depending on the device. loadView builds the
 * surroundings, doLoadSheet adds the slide view and the deck's slides, and the thumbnails still to
 * be made are then drawn one per scheduled call. The strip reports its changes through
 * notifications, which observeSlideList routes to member functions. Views, recognisers and
 * choosers refer back to the controller, so doCancelDocument and the destructor have to undo those
 * links.
 */
#include "Classes/UI/presentation/PresentationViewController.h"

#include <cmath>
#include <optional>

#include "Classes/UI/ActivityScreen.h"
#include "Classes/UI/Analytics.h"
#include "Classes/UI/MenuItem.h"
#include "Classes/UI/MenuToolbar.h"
#include "Classes/UI/ShapeTextView.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ViewFactories.h"
#include "Classes/UI/ZoomLabel.h"
#include "Classes/UI/presentation/PresentationText.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

PresentationViewController::PresentationViewController() {
    // Slide text is drawn by the shape views' text views.
    RegisterShapeTextView();
    observeSlideList();
}

// The views and choosers named here are held by reference and may outlive the controller, so each
// one's pointer back to it is cleared while the members still exist.
PresentationViewController::~PresentationViewController() {
    endShowForClosing();
    removeRulersFromSuperview();
    if (m_backgroundChooser) m_backgroundChooser->setDelegate(nullptr);
    // Another kind of panel fails the cast and is left alone.
    if (auto* panel = dynamic_cast<ObjectStyleRelayController*>(m_objectPanel.get())) panel->setViewDelegate(nullptr);
    stopObserving();
    if (_singleSlideView) _singleSlideView->setViewDelegate(nullptr);
    if (_scrollView) _scrollView->setDelegate(nullptr);
    // The delegate is cleared only if it is still this controller's own touch filter; one that
    // somebody else has set since stays in place.
    if (UIPanGestureRecognizer* pan = _scrollView ? _scrollView->panGestureRecognizer() : nullptr)
        if (pan->delegate() == m_selectedObjectTouches.get()) pan->setDelegate(nullptr);
    if (m_marginTap) m_marginTap->setDelegate(nullptr);
    if (m_newSlideChooser) m_newSlideChooser->setViewDelegate(nullptr);
}

void PresentationViewController::observeSlideList() {
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Each handler reads the strip's selection; the notifications carry nothing.
    auto observe = [&](const char16_t* name, void (PresentationViewController::*handler)()) {
        // The handler captures a bare pointer to the controller, so the token has to be kept:
        // stopObserving uses it to end the registration before the controller is gone.
        m_observers.push_back(
            center.addObserver(String::literal(name).get(), [this, handler](const String*, const Dictionary*) {
                // Holds the controller until the handler returns, even if the handler's work makes
                // the last other owner let go of it.
                Ref<PresentationViewController> keep(this);
                (this->*handler)();
            }));
    };
    observe(kScrollingSlideListSlideAdded, &PresentationViewController::slideAdded);
    observe(kScrollingSlideListSlideDeleted, &PresentationViewController::slideDeleted);
    observe(kScrollingSlideListSlidesOrderChanged, &PresentationViewController::slideOrderChanged);
    observe(kScrollingSlideListSlideSelected, &PresentationViewController::slideSelected);
    observe(kScrollingSlideListSlideDuplicated, &PresentationViewController::slideDuplicated);
    observe(kScrollingSlideListSlideHidden, &PresentationViewController::slideHidden);
    observe(kScrollingSlideListSlideUnhidden, &PresentationViewController::slideUnhidden);
    // The keyboard's comings and goings (PresentationViewController_Editing.cpp).
    observeKeyboard();
}

// Can run more than once: the list is emptied, so the destructor finds nothing left to remove
// after doCancelDocument has been through here.
void PresentationViewController::stopObserving() {
    for (uint64_t token : m_observers) NotificationCenter::defaultCenter().removeObserver(token);
    m_observers.clear();
}

// --- views ----------------------------------------------------------------------------------------

void PresentationViewController::loadView() {
    prepareToSetupCloseAndSaveButtons();
    initializeAvailableScreenWidthMembers();
    const Rect app = appRect();
    Ref<UIView> root = make<UIView>(app);
    root->setBackgroundColor(UIColor::clearColor());
    root->setAutoresizesSubviews(true);
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setView(root);

    _scrollView = make<UIScrollView>(RectMake(0, app.origin.y, mainScreenRect().size.width, app.size.height));
    _scrollView->setBackgroundColor(UIColor::clearColor());
    _scrollView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    _scrollView->setContentSize(app.size);
    _scrollView->setTag(kScrollViewTag);
    _scrollView->setDelegate(this);
    _scrollView->setShowsHorizontalScrollIndicator(false);
    _scrollView->setShowsVerticalScrollIndicator(false);
    root->addSubview(_scrollView);
    keepSelectedObjectTouchesFromScrolling();
    letGoOfShapesOnTapsBesideTheSlide();

    // Created without a size; only its direction is settled now, vertical in landscape and
    // horizontal otherwise.
    _scrollingSlideList = make<ScrollingSlideList>(Rect{});
    _scrollingSlideList->setVertical(isLandscape());
    root->addSubview(_scrollingSlideList);

    if (IsIPhone()) {
        _toolBarView = make<PresentationToolbar>(RectMake(0, 0, app.size.width, kToolbarHeight));
        _toolBarView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
        _toolBarView->sizeToFit();
        setupToolbarItems();
        root->addSubview(_toolBarView);
    }
    createZoomLabel();
    configureNavigationButtons();
    if (IsIPad()) setupRightNavigationBarToolbar();

    // Added after the views above, so that it lies over them once it is shown. It starts hidden.
    Ref<ActivityScreen> overlay = make<ActivityScreen>(app);
    overlay->setTag(kActivityScreenTag);
    overlay->setAutoresizesSubviews(true);
    overlay->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    overlay->setHidden(true);
    root->addSubview(overlay);
    SendAnalyticsEvent(u"Screen"_s.get(), u"Presentation editor"_s.get(), nullptr, 0);
}

// The slide view holds the view its loupe is shown over, the navigation controller's, which holds
// the slide view in turn: the link is made only while the editor is on screen.
void PresentationViewController::viewDidAppear(bool animated) {
    AbstractOfficeDocumentViewController::viewDidAppear(animated);
    if (_singleSlideView && navigationController()) _singleSlideView->SetLoopParentView(navigationController()->view());
}

void PresentationViewController::viewDidDisappear(bool animated) {
    AbstractOfficeDocumentViewController::viewDidDisappear(animated);
    if (_singleSlideView) _singleSlideView->SetLoopParentView(nullptr);
}

UIView* PresentationViewController::toolBarView() { return _toolBarView.get(); }

// Asks isViewLoaded first because view() would load the view as a side effect. Before loading, or
// when the tagged view is of another class, the answer is null.
ZoomLabel* PresentationViewController::zoomLabel() const {
    UIView* root = const_cast<PresentationViewController*>(this)->isViewLoaded()
                       ? const_cast<PresentationViewController*>(this)->view()
                       : nullptr;
    return root ? dynamic_cast<ZoomLabel*>(root->viewWithTag(kZoomLabelTag)) : nullptr;
}

void PresentationViewController::setupToolbarItems() {
    if (!_toolBarView) return;
    ZozuraVerazEzazed* item = sheet();
    Ref<String> saveLabel = presentationText(item && item->saveBack() ? u"Save Back" : u"Save");
    _toolBarView->setMenuItemSpacing(14);
    auto picture = [](const char16_t* name) { return String::literal(name); };
    // The file menu has neither label nor action of its own; Save, Close and, where allowed, Save
    // As hang below it.
    Ref<MenuItem> fileMenu =
        MenuItem::itemWithImageNamed(picture(u"save.png").get(), nullptr, UIBarButtonItem::StylePlain, nullptr);
    Ref<MenuItem> saveItem = MenuItem::itemWithImageNamed(picture(u"save.png").get(), saveLabel.get(),
                                                          UIBarButtonItem::StylePlain, [this] { save(); });
    fileMenu->addSubItem(saveItem);
    // Save As is offered only where the controller supports it and the sheet is not one that is
    // saved back, for which the item above reads "Save Back".
    if (supportsSaveAs() && !(item && item->saveBack()))
        fileMenu->addSubItem(MenuItem::itemWithImageNamed(picture(u"saveas.png").get(),
                                                          presentationText(u"Save As").get(),
                                                          UIBarButtonItem::StylePlain, [this] { saveAs(); }));
    fileMenu->addSubItem(MenuItem::itemWithImageNamed(picture(u"close.png").get(), presentationText(u"Close").get(),
                                                      UIBarButtonItem::StylePlain, [this] { closeDocument(); }));
    Ref<MenuItem> insert =
        MenuItem::itemWithImageNamed(picture(u"insert_picture.png").get(), presentationText(u"Insert Object").get(),
                                     UIBarButtonItem::StylePlain, [this] { showNoteObjectChooser(); });
    Ref<MenuItem> edit =
        MenuItem::itemWithImageNamed(picture(u"info.png").get(), presentationText(u"Edit Object").get(),
                                     UIBarButtonItem::StylePlain, [this] { infoButtonPressed(); });
    Ref<MenuItem> play = MenuItem::itemWithImageNamed(picture(u"play.png").get(), presentationText(u"Play").get(),
                                                      UIBarButtonItem::StylePlain, [this] { playPressed(); });
    // The same three members hold the toolbar's items on the phone and the navigation bar's
    // buttons on the tablet, which lets enableButtons work without asking for the device.
    _insertPictureButtonItem = insert;
    _infoButtonItem = edit;
    _playButtonItem = play;
    _toolBarView->startMenuDefinition();
    // With isSaveBack the toolbar gets the bare save item, so Save As and Close are not reachable
    // from it; otherwise it gets the whole file menu. Without a save button neither is added, and
    // the menu is let go when the method ends.
    if (showSaveButton()) {
        if (isSaveBack()) _toolBarView->addMenuItem(saveItem);
        else _toolBarView->addMenuItem(fileMenu);
    }
    _toolBarView->addMenuItems({insert, edit, play});
    _toolBarView->endMenuDefinition();
}

float PresentationViewController::toolbarButtonSpacing() const { return IsIPad() ? 35 : 15; }

void PresentationViewController::setupRightNavigationBarToolbar() {
    // With the tablet's spacing of 35 this is 3 * 35 + 66 + 22 = 193 points. The spacing used
    // between the buttons comes from the same function, so a change there alters both.
    const double width = std::trunc(3 * toolbarButtonSpacing() + 66 + 22);
    _rightToolbar = make<UIToolbar>();
    _rightToolbar->setFrame(RectMake(0, 0, width, 44));
    _rightToolbar->setBarStyle(1);
    _rightToolbar->setBackgroundColor(UIColor::clearColor());
    if (!_infoButtonItem) {
        _infoButtonItem = ext::UIBarButtonItem::itemWithImageNamed(
            String::literal(u"info.png").get(), UIBarButtonItem::StylePlain, [this] { infoButtonPressed(); });
        _playButtonItem = ext::UIBarButtonItem::itemWithImageNamed(
            String::literal(u"play.png").get(), UIBarButtonItem::StylePlain, [this] { playPressed(); });
        _insertPictureButtonItem =
            ext::UIBarButtonItem::itemWithImageNamed(String::literal(u"insert_picture.png").get(),
                                                     UIBarButtonItem::StylePlain, [this] { showNoteObjectChooser(); });
        auto space = [this] {
            Ref<UIBarButtonItem> fixed = make<UIBarButtonItem>(UIBarButtonItem::SystemItemFixedSpace, nullptr);
            fixed->setWidth(toolbarButtonSpacing());
            return fixed;
        };
        // Pictures only, named in words for a person who does not see them.
        _infoButtonItem->setAccessibilityLabel(presentationText(u"Info"));
        _playButtonItem->setAccessibilityLabel(presentationText(u"Play"));
        _insertPictureButtonItem->setAccessibilityLabel(presentationText(u"Insert Object"));
        _rightToolbar->setItems({_insertPictureButtonItem, space(), _infoButtonItem, space(), _playButtonItem});
        navigationItem()->setRightBarButtonItem(make<UIBarButtonItem>(Ref<UIView>(_rightToolbar)));
        // Off until enableButtons finds a single suitable object selected.
        _infoButtonItem->setEnabled(false);
    }
}

// The close button is made on every device but placed here only off the tablet. On the tablet the
// left place goes to the substitute button, and is left as it was if there is none.
void PresentationViewController::configureNavigationButtons() {
    UINavigationItem* item = navigationItem();
    _closeButtonItem = ext::UIBarButtonItem::itemWithTitle(presentationText(u"CLOSE_BTN").get(),
                                                           UIBarButtonItem::StyleBordered, [this] { closeDocument(); });
    if (IsIPad()) {
        if (substituteLeftBarButtonItem())
            item->setLeftBarButtonItem(Ref<UIBarButtonItem>(substituteLeftBarButtonItem()));
    } else {
        item->setLeftBarButtonItem(_closeButtonItem);
    }
    // The standard back button would pop the editor without going through closeDocument, which
    // ends a running show and applies the slide view's unsaved changes.
    item->setHidesBackButton(true);
    if (IsIPhone()) {
        _showKeyboardButtonItem = ext::UIBarButtonItem::itemWithImageNamed(
            String::literal(u"keyboard.png").get(), UIBarButtonItem::StylePlain, [this] { toggleKeyboard(); });
        item->setRightBarButtonItem(_showKeyboardButtonItem);
    }
}

// Turns the info button on for exactly one selected frame whose object is neither a diagram nor a
// chart. The count comes from the selection but the object from the active frame, so a selection
// without an active frame leaves the button off, as do two selected frames or no slide view.
void PresentationViewController::enableButtons() {
    if (!_infoButtonItem) return;
    bool enable = false;
    if (_singleSlideView) {
        std::vector<Ref<BaseOfficeDocumentFrameView>> selected = _singleSlideView->GetSelectedOrGroupedFrames();
        BaseOfficeDocumentFrameView* active = _singleSlideView->activeFrameView();
        TessaryObjectBase* object = active ? active->GetQuilletObjectBase() : nullptr;
        enable = selected.size() == 1 && object && !dynamic_cast<TessaryDiagram*>(object) &&
                 !dynamic_cast<TessaryChartBase*>(object);
    }
    _infoButtonItem->setEnabled(enable);
}

// Keeps the toolbar above the keyboard by taking the keyboard's height from the available height:
// with 416 points available and a keyboard of 216, the bar's top is at 200. The view rectangle
// handed to the toolbar starts below the navigation bar and is shortened by the same keyboard
// height.
void PresentationViewController::repositionToolbar() {
    if (!_toolBarView) return;
    const Rect app = appRect();
    _toolBarView->setFrame(RectMake(app.origin.x, availableScreenHeight() - _keyboardHeight, app.size.width, 44));
    const Rect application = UIScreen::mainScreen()->applicationFrame();
    _toolBarView->setViewRect(RectMake(0, application.origin.y + UINavigationBar::kHeight, app.size.width,
                                       app.size.height - _keyboardHeight));
}

// --- document -------------------------------------------------------------------------------------

PresentationDocument* PresentationViewController::presentationDocument() const {
    // Null both without a sheet and when the workbook is no presentation, so callers have to check
    // the result.
    return sheet() ? dynamic_cast<PresentationDocument*>(sheet()->workbook()) : nullptr;
}

// Takes any index and answers null outside the deck: with three slides, 0 to 2 give a slide while
// -1 and 3 give null. The sign is tested before the conversion to unsigned.
Slide* PresentationViewController::slideAt(int32_t index) const {
    PresentationDocument* document = presentationDocument();
    if (!document || index < 0 || uint32_t(index) >= document->GetSlideCount()) return nullptr;
    return document->slideAtIndex(uint32_t(index));
}

bool PresentationViewController::IsDirty() {
    PresentationDocument* document = presentationDocument();
    return document && document->isDirty();
}

void PresentationViewController::markClean() {
    if (PresentationDocument* document = presentationDocument()) document->setClean(true, true);
}

bool PresentationViewController::save() {
    // Makes the active frame give up its editing before the base class saves.
    hideKeyboard();
    const bool saved = AbstractOfficeDocumentViewController::save();
    // Only a successful save marks the document clean; after a failed one its dirty state is not
    // touched, so the changes still count as unsaved.
    if (saved) markClean();
    return saved;
}

// Does nothing before doLoadSheet has finished or after doCancelDocument, as _loaded is false
// then.
void PresentationViewController::saveDocument() {
    if (_loaded) doSaveWithPrompt();
}

void PresentationViewController::saveWithDelay() {
    save();
    // Takes the activity screen away only for a sheet without a service; with one, the screen is
    // left as it is here.
    if (!(sheet() && sheet()->service())) showActivityScreen(false);
}

// The show is ended and the slide view's pending changes are applied before the base class takes
// over, so that its closing steps see a document that already includes them.
void PresentationViewController::closeDocument() {
    endShowForClosing();
    if (_singleSlideView) {
        _singleSlideView->setAllowScrollAnimations(false);
        _singleSlideView->applyUnsavedChanges();
    }
    AbstractOfficeDocumentViewController::closeDocument();
}

void PresentationViewController::doCancelDocument() {
    // Popping the controller below may drop its last owner, while rootViewController() and sheet()
    // are still needed after that.
    Ref<PresentationViewController> keep(this);
    endShowForClosing();
    AbstractOfficeDocumentViewController::doCancelDocument();
    // The background thumbnails belong to the deck being let go.
    m_thumbnailDeck = nullptr;
    // Also ends the chain of thumbnail calls: one may already be scheduled, and
    // updateNextThumbnail returns at once when this is false.
    _loaded = false;
    if (_singleSlideView) {
        _singleSlideView->setAllowScrollAnimations(false);
        _singleSlideView->SetLoopParentView(nullptr);
    }
    if (_keyboardVisible) hideKeyboard();
    if (sheet()) sheet()->unLoad();
    if (appDelegate()) appDelegate()->setOpenSheet(nullptr);
    stopObserving();
    // A pop removes whichever controller is on top, so it is done only when that is this one. It
    // is animated on the phone only.
    if (UINavigationController* navigation = navigationController();
        navigation && !navigation->viewControllers().empty() && navigation->viewControllers().back().get() == this)
        navigation->popViewControllerAnimated(IsIPhone());
    if (rootViewController()) rootViewController()->documentWasClosed(sheet());
}

// Builds the slide view for the sheet's presentation and shows the first slide. Without a
// presentation it returns early and does not set _loaded, which keeps saveDocument and the
// thumbnail chain idle.
void PresentationViewController::doLoadSheet() {
    PresentationDocument* document = presentationDocument();
    if (!document) return;
    // Called for its side effect: it runs loadView, which makes the scroll view and the strip used
    // below.
    if (!isViewLoaded()) view();
    const float w = slideWidth(), h = slideHeight();
    // Centred by halving the free room: on a main screen 1024 points wide, a slide 720 wide starts
    // at (1024 - 720) / 2 = 152.
    _singleSlideView =
        make<SingleSlideView>(RectMake((mainScreenRect().size.width - w) / 2, (appRect().size.height - h) / 2, w, h));
    _singleSlideView->setViewDelegate(this);
    _singleSlideView->setShowsPlaceholderPrompts(true);
    // If the screen appeared before the document was loaded, viewDidAppear found no slide view to
    // link, so the link is made here as well.
    if (navigationController()) _singleSlideView->SetLoopParentView(navigationController()->view());
    _scrollView->addSubview(_singleSlideView);
    // Keeps the slide view invisible while it is laid out and positioned, so that the steps in
    // between are not seen.
    _singleSlideView->setAlpha(0);
    repositionViews();
    layoutSubviews();
    _scrollView->setMaximumZoomScale(kMaximumZoom);
    _scrollView->setMinimumZoomScale(kMinimumZoom);
    _scrollView->setZoomScale(1.0);
    _scrollView->setBouncesZoom(false);
    positionSlideViewCentrally(_scrollView.get(), false);
    showScrollingSlideList(false, false);
    showScrollingSlideList(true, true);
    positionSlideViewCentrally(_scrollView.get(), true);
    _singleSlideView->setAlpha(1);
    for (const Ref<Slide>& slide : document->GetSlides()) addSlide(slide.get());
    // An empty deck skips this block and leaves the slide view without a page or slide size.
    if (Slide* first = slideAt(0)) {
        _singleSlideView->setSlideWidth(document->slideWidth());
        _singleSlideView->setSlideHeight(document->slideHeight());
        setPage(first, _singleSlideView.get());
        // The first picture is taken from the visible slide view, which already shows that slide.
        // Once record 0 has its thumbnail, updateNextThumbnail passes over it and begins with the
        // next slide.
        fillThumbnailFromSlideView(0);
        _scrollingSlideList->setNeedsDisplay();
        setPage(first, _singleSlideView.get());
    }
    _singleSlideView->setAlpha(0);
    // Notes which deck the pending thumbnails belong to; updateNextThumbnail stops as soon as the
    // current document is a different one.
    m_thumbnailDeck = document;
    fadeIn(_singleSlideView.get());
    _loaded = true;
}

void PresentationViewController::fadeInDidFinish() {
    // Starts the thumbnails from the run loop rather than directly, so they do not hold up the end
    // of the fade.
    scheduleOneShot(0, [this] { updateNextThumbnail(); });
}

// Does nothing if the strip has no record at this index or there is no slide view, so the strip's
// records have to exist before the call.
void PresentationViewController::fillThumbnailFromSlideView(int32_t index) {
    SlideObject* record = _scrollingSlideList ? _scrollingSlideList->slideObjectAtIndex(index) : nullptr;
    if (!record || !_singleSlideView) return;
    {
        // Lasts for this inner block only: the slide view is in its page drawing state just while
        // the picture is taken, and has left it before the strip is told.
        const SingleSlideView::PageDrawing asPage(_singleSlideView.get());
        record->updateThumbnailImageFromView(_singleSlideView.get());
    }
    _scrollingSlideList->thumbnailWasUpdatedAtIndex(index);
}

// Makes at most one thumbnail per call and then schedules itself again, so that touches are
// handled between the slides of a long deck. With pictures for slides 0 and 1, a call draws slide
// 2. Once every record has a picture the loop runs out and nothing more is scheduled.
void PresentationViewController::updateNextThumbnail() {
    PresentationDocument* document = presentationDocument();
    // A closed editor or a deck replaced since loading makes no more thumbnails.
    if (!document || !_loaded || m_thumbnailDeck.get() != document || !_singleSlideView || !_scrollingSlideList) return;
    const float scale = _singleSlideView->getScaleFactor();
    // A separate view does the drawing, so that the visible one keeps its page and selection. It
    // takes over the visible view's scale factor, so both lay out the slide at the same size.
    Ref<SingleSlideView> offscreen =
        make<SingleSlideView>(RectMake(0, 0, slideWidthForScale(scale), slideHeightForScale(scale)));
    offscreen->setSlideWidth(document->slideWidth());
    offscreen->setSlideHeight(document->slideHeight());
    offscreen->setScaleFactor(scale);
    // The search starts at 0 every time instead of remembering a position, because slides may be
    // added, moved or deleted between two calls.
    for (int32_t i = 0; i < _scrollingSlideList->slideCount(); ++i) {
        SlideObject* record = _scrollingSlideList->slideObjectAtIndex(i);
        if (record->thumbnail()) continue;
        Slide* slide = slideAt(i);
        // A record with no slide behind it ends the chain, since no further call is scheduled.
        if (!slide) return;
        offscreen->setPage(slide);
        record->updateThumbnailImageFromView(offscreen.get());
        offscreen->setPage(nullptr);
        _scrollingSlideList->thumbnailWasUpdatedAtIndex(i);
        _scrollingSlideList->setNeedsDisplay();
        scheduleOneShot(0, [this] { updateNextThumbnail(); });
        return;
    }
}

// --- alerts ---------------------------------------------------------------------------------------

bool PresentationViewController::handleAlertView(UIAlertView* alert, int32_t buttonIndex) {
    // The base class has the first say. Only the password and load failure alerts are dealt with
    // here; false tells the caller that the alert is still unhandled.
    if (AbstractOfficeDocumentViewController::handleAlertView(alert, buttonIndex)) return true;
    if (alert->tag() == kPasswordAlertTag || alert->tag() == kLoadFailedAlertTag) {
        handleEditorAlertView(alert, buttonIndex);
        return true;
    }
    return false;
}

// --- keyboard -------------------------------------------------------------------------------------

void PresentationViewController::showKeyboard() {
    // An open semi-modal panel is put away before text editing begins.
    popSemiModalViewController();
    if (_singleSlideView) _singleSlideView->editTextOfSelectedObject();
}

void PresentationViewController::toggleKeyboard() {
    if (_keyboardVisible) hideKeyboard();
    else showKeyboard();
}

// There is no direct call to the keyboard: the active frame is made to resign, which also ends its
// editing. save relies on this too.
void PresentationViewController::hideKeyboard() {
    if (_singleSlideView) _singleSlideView->resignActiveFrame();
}

// --- printing -------------------------------------------------------------------------------------

void PresentationViewController::prepareForPrintRendering(const Rect&) { _slidesPerPrintedPage = 2; }

// Divides rounding up, so that a last page that is only partly filled still counts: 5 slides at 2
// per page give (5 + 2 - 1) / 2 = 3 pages, and 4 slides give 2. An empty deck has no pages.
int32_t PresentationViewController::numberOfPrintPages() {
    PresentationDocument* document = presentationDocument();
    const int32_t n = document ? int32_t(document->GetSlideCount()) : 0;
    if (n == 0) return 0;
    // Guards the division below against zero while the number of slides per page has not been set.
    if (_slidesPerPrintedPage <= 0) return 1;
    return (n + _slidesPerPrintedPage - 1) / _slidesPerPrintedPage;
}

// Draws two slides one above the other, using the editor's own slide view. Page numbers start at
// 0, so page 1 holds the slides at index 2 and 3. The pair is fixed here and has to agree with the
// 2 set in prepareForPrintRendering, or the page count would no longer fit.
void PresentationViewController::drawPageIntoRect(int32_t page, const Rect& rect) {
    graphics::Context* context = graphics::GetCurrentContext();
    if (!context || !_singleSlideView || page < 0) return;
    const Rect bounds = _singleSlideView->bounds();
    // The width and height are divisors below. Written as a negated comparison, the test also
    // turns away values that are not numbers.
    if (!(bounds.size.width > 0) || !(bounds.size.height > 0)) return;
    // Three margins of 2 percent lie above, between and below the slides. For a height of 800, m
    // is 16 and h is (800 - 48) / 2 = 376; the slides start at 16 and 408, and the second ends at
    // 784, one margin from the bottom. The width follows from the slide view's proportions.
    const double m = rect.size.height * 0.02;
    const double h = (rect.size.height - 3 * m) * 0.5;
    const double w = h * (bounds.size.width / bounds.size.height);
    const double x = (rect.size.width - w) * 0.5;
    double top = m;
    for (int32_t i = 0; i < 2; ++i) {
        Slide* slide = slideAt(page * 2 + i);
        // In a deck with an odd number of slides, the last page has no second slide and its lower
        // half stays empty.
        if (!slide) continue;
        setPage(slide, _singleSlideView.get());
        // The slide is drawn as vectors, so that its text stays text in the printed PDF.
        context->saveGState();
        context->setShadow({0, 0}, 4);
        // Moving comes before scaling, so that x and top count in page units. After the scaling,
        // the clip and the drawing use the slide view's own coordinates: a view 540 high drawn 376
        // high is scaled by about 0.7, and by the same factor across, so nothing is distorted.
        context->translateCTM(x, top);
        context->scaleCTM(w / bounds.size.width, h / bounds.size.height);
        context->clipToRect(RectMake(0, 0, bounds.size.width, bounds.size.height));
        _singleSlideView->drawSlideInContext(context);
        // Drops the shadow, transformation and clip, so that the second slide is placed from the
        // page's origin and not from inside the first.
        context->restoreGState();
        top += h + m;
    }
}

}  // namespace tsr
