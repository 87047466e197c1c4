#pragma once
// The presentation editor: a zoomable scroll view holding the slide being edited, the slide
// thumbnail strip, a toolbar (phone) or a row of buttons in the navigation bar (tablet), a zoom
// label and the busy overlay. It turns the strip's notifications and the slide view's reports
// into edits of the loaded deck, fills the strip's thumbnails one per run-loop turn after the
// first slide has faded in, prints two slides a page, and places and zooms the slide on the phone
// and the tablet in both orientations (PresentationViewController_Layout.cpp). The slide-level
// commands and the new-slide chooser's answers are in PresentationViewController_Slides.cpp.
#include <cstdint>
#include <vector>

#include "Classes/UI/AbstractOfficeDocumentViewController.h"
#include "Classes/UI/frames/SingleSlideView.h"
#include "Classes/UI/presentation/NewSlideChooser.h"
#include "Classes/UI/presentation/ScrollingSlideList.h"
#include "Classes/UI/spreadsheet/OfficeDocumentPrintingProtocol.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIScrollView.h"

namespace tsr {

class PresentationDocument;
class PresentationToolbar;
class QuilletRectangle;
class Slide;
class SlideBase;
class TessaryGraphicObjectBase;
class UIToolbar;
class ZoomLabel;

// Formats a placeholder box of a new slide: a text box without fill or outline whose whole text
// takes the font size, colour, anchoring, paragraph alignment and (when bulleted) a first-level
// bullet list.
void FormatPlaceholderTextBox(TessaryGraphicObjectBase* shape, int32_t fontSize, uint32_t color, int32_t anchoring,
                              int32_t alignment, bool bulleted);

class PresentationViewController : public AbstractOfficeDocumentViewController,
                                   public SingleSlideViewDelegate,
                                   public OfficeDocumentPrintingProtocol,
                                   public UINewSlideChoiceViewProtocol,
                                   public UIScrollViewDelegate,
                                   public UIGestureRecognizerDelegate {
public:
    // clang-format off
    static constexpr int32_t kScrollViewTag = 20003;
    static constexpr int32_t kZoomLabelTag = 20004;
    static constexpr double kFitScale = 1.0;
    static constexpr double kFullScreenScale = 1.18;
    static constexpr double kMaximumZoom = 2.0;
    static constexpr double kMinimumZoom = 0.5;
    static constexpr double kPinchInset = 1000;
    static constexpr double kStripAnimationDuration = 0.15;
    static constexpr double kStripShowDelay = 0.5;
    static constexpr double kRecentreDuration = 0.2;
    static constexpr double kCorrectiveZoomDelay = 0.5;
    static constexpr double kCorrectiveZoomDelayAfterStripChange = 1.0;
    static constexpr double kCorrectiveZoomDuration = 0.5;
    static constexpr double kToolbarHeight = 44;
    // clang-format on

    PresentationViewController();
    ~PresentationViewController() override;

    // ---- views
    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void configureNavigationButtons();
    void setupToolbarItems();
    void setupRightNavigationBarToolbar();
    void enableButtons();
    void repositionToolbar() override;
    float toolbarButtonSpacing() const;
    UIView* toolBarView() override;
    UIBarButtonItem* infoButtonItem() const { return _infoButtonItem.get(); }
    UIBarButtonItem* insertPictureButtonItem() const { return _insertPictureButtonItem.get(); }
    UIBarButtonItem* playButtonItem() const { return _playButtonItem.get(); }
    UIBarButtonItem* showKeyboardButtonItem() const { return _showKeyboardButtonItem.get(); }
    ScrollingSlideList* scrollingSlideList() const { return _scrollingSlideList.get(); }
    UIScrollView* scrollView() const { return _scrollView.get(); }
    SingleSlideView* singleSlideView() const { return _singleSlideView.get(); }
    PresentationToolbar* presentationToolbar() const { return _toolBarView.get(); }
    ZoomLabel* zoomLabel() const;

    // ---- geometry and layout
    Rect iPhoneAppRect() const;
    Rect mainScreenRect();
    Rect parentFrame();
    Rect appRect() { return getAppRect(); }
    float availableScreenHeight();
    float availableScreenHeightForSlideView();
    float availableScreenWidthForSlideView();
    float slideWidthForScale(float scale);
    float slideHeightForScale(float scale);
    float slideWidth() { return slideWidthForScale(1); }
    float slideHeight() { return slideHeightForScale(1); }
    float scrollingSlideListWidth() const;
    void initializeAvailableScreenWidthMembers();
    bool isScrollingSlideListVisible() const { return _scrollingSlideWidth > 0 || _scrollingSlideHeight > 0; }
    void showScrollingSlideList(bool show, bool animate);
    void showNavigationBarAndScrollingSlideList(bool show, bool animate);
    void repositionScrollView();
    void repositionViews() { repositionToolbar(); }
    void layoutSubviews();
    void handleViewDimensionsChange() override;
    void sizeSlideViewToScrollView();
    void positionSlideViewCentrally(UIScrollView* scrollView, bool animate);
    float scrollingSlideHeight() const { return _scrollingSlideHeight; }
    float scrollingSlideWidth() const { return _scrollingSlideWidth; }
    bool navBarAndScrollBarShouldBeVisible() const { return _navBarAndScrollBarShouldBeVisible; }

    // ---- zoom
    void zoomScrollViewToScale(float target, float duration);
    void zoomScrollViewToScaleNumber(float target);
    void finishZoomingScrollViewToScale(float target, bool modify);
    void finishZoomingScrollView(UIScrollView* scrollView, float scale, bool modify);
    bool modifyZoomIfNecessary(float* scale, UIScrollView* scrollView);
    void zoomToAppropriateScale(bool modify);
    UIView* viewForZoomingInScrollView(UIScrollView* scrollView) override;
    void scrollViewWillBeginZooming(UIScrollView* scrollView, UIView* view) override;
    void scrollViewDidZoom(UIScrollView* scrollView) override;
    void scrollViewDidEndZoomingWithViewAtScale(UIScrollView* scrollView, UIView* view, double scale) override;
    void createZoomLabel();
    void showZoomLabel(bool show);
    void positionZoomLabel(Point p1, Point p2);
    void updateZoomLabel(float scale);
    bool gestureRecognizerShouldBegin(UIGestureRecognizer* recognizer) override;
    bool isZoomingScheduled() const { return _zooming; }
    void setDisableZooming(bool disable) { _disableZooming = disable; }

    // ---- rotation
    void willRotateToInterfaceOrientation(UIInterfaceOrientation orientation, double duration) override;
    void willAnimateRotationToInterfaceOrientation(UIInterfaceOrientation orientation, double duration) override;
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation previous) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) override;
    bool shouldAutorotate() override;

    // ---- document
    PresentationDocument* presentationDocument() const;
    bool IsDirty() override;
    void markClean() override;
    bool save() override;
    void saveDocument() override;
    void saveWithDelay() override;
    void closeDocument() override;
    void doCancelDocument() override;
    void closeSheet() override;
    void serviceError(Object* error);
    void doLoadSheet() override;
    void fadeInDidFinish() override;
    void updateNextThumbnail();
    bool isLoaded() const { return _loaded; }
    static void addMainSubTitlesToBlankPresentation(PresentationDocument* document);
    bool shouldShowSaveButtonInIPadNavigationBar() const override { return true; }

    // ---- alerts
    bool handleAlertView(UIAlertView* alert, int32_t buttonIndex) override;

    // ---- slide strip and slides
    void slideAdded();
    void slideDeleted();
    void slideOrderChanged();
    void slideSelected();
    void slideDuplicated();
    void slideHidden();
    void slideUnhidden();
    void selectSlideAtIndex(uint32_t index);
    void NewSlideLayoutChosen(int32_t layoutType) override;
    void addSlide(Slide* slide);
    void setPage(SlideBase* slide, SingleSlideView* view);
    NewSlideChooser* newSlideChooser() const { return m_newSlideChooser.get(); }

    // ---- slide view delegate
    void contentChangedInSingleSlideView(SingleSlideView* view) override;
    void frameSelectionChanged(BaseOfficeDocumentFrameView* view) override;
    void showNextSlideInPlayList(SingleSlideView*) override {}
    void exitPlayMode(SingleSlideView*) override {}
    void framePositionModified(BaseOfficeDocumentFrameView*) override { notifyDocumentChanged(1); }
    void frameExtentModified(BaseOfficeDocumentFrameView*) override { notifyDocumentChanged(1); }
    void downOnDraggable(BaseOfficeDocumentFrameView*) override {}
    void upOnDraggable(BaseOfficeDocumentFrameView*) override {}
    void showPreviousSlideInPlayList(SingleSlideView*) override {}
    void showSlideBackgroundChooserAtRect(const Rect&) override {}

    // ---- operations the next editor work fills in; here they are counted so that the toolbar's
    // buttons can be seen to reach them
    void showNoteObjectChooser() { ++m_insertObjectRequests; }
    void infoButtonPressed() { ++m_editObjectRequests; }
    void playPressed() { ++m_playRequests; }
    int32_t insertObjectRequests() const { return m_insertObjectRequests; }
    int32_t editObjectRequests() const { return m_editObjectRequests; }
    int32_t playRequests() const { return m_playRequests; }

    // ---- keyboard
    void showKeyboard();
    void toggleKeyboard();
    void hideKeyboard() override;
    bool hardwareKeyboardInUse() const { return _hardwareKeyboard; }

    // ---- printing
    Object* printableObject() override { return this; }
    bool newPageBeginsScrolledToTop() override { return true; }
    void prepareForPrintRendering(const Rect& rect) override;
    int32_t numberOfPrintPages() override;
    int32_t pageContentHeight() override { return 0; }
    void SetPageHeight(int32_t height) override { _printPageHeight = height; }
    void drawPageIntoRect(int32_t page, const Rect& rect) override;
    void finishPrintRendering() override {}

private:
    bool isLandscape() const;
    void observeSlideList();
    void stopObserving();
    // The slide at the index of the deck, none past its end.
    Slide* slideAt(int32_t index) const;
    void fillThumbnailFromSlideView(int32_t index);

    bool _hardwareKeyboard = true;
    int32_t _keyboardHeight = 0;
    float _scrollingSlideHeight = 0;
    float _scrollingSlideWidth = 0;
    uint32_t _lastNewQuilletObjectPageIndexChosen = 1;
    bool _disableZooming = false;
    bool _disableZoomLabel = false;
    bool _navBarAndScrollBarShouldBeVisible = true;
    bool _loaded = false;
    bool _zooming = false;
    bool _playing = false;
    int32_t _printPageHeight = 0;
    int32_t _slidesPerPrintedPage = 0;
    bool _keyboardVisible = false;
    Ref<UIBarButtonItem> _infoButtonItem;
    Ref<UIBarButtonItem> _insertPictureButtonItem;
    Ref<UIBarButtonItem> _playButtonItem;
    Ref<UIBarButtonItem> _showKeyboardButtonItem;
    Ref<UIBarButtonItem> _closeButtonItem;
    Ref<ScrollingSlideList> _scrollingSlideList;
    Ref<UIScrollView> _scrollView;
    Ref<SingleSlideView> _singleSlideView;
    Ref<PresentationToolbar> _toolBarView;
    Ref<UIToolbar> _rightToolbar;
    Ref<NewSlideChooser> m_newSlideChooser;
    std::vector<uint64_t> m_observers;
    // The deck the background thumbnails are being made for: a replaced or closed deck stops them.
    WeakRef<PresentationDocument> m_thumbnailDeck;
    int32_t m_insertObjectRequests = 0;
    int32_t m_editObjectRequests = 0;
    int32_t m_playRequests = 0;
};

}  // namespace tsr
