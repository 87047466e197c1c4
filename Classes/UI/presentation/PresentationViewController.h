#pragma once
// The presentation editor: a zoomable scroll view holding the slide being edited, the slide
// thumbnail strip, a toolbar (phone) or a row of buttons in the navigation bar (tablet), a zoom
// label and the busy overlay. It turns the strip's notifications and the slide view's reports
// into edits of the loaded deck, fills the strip's thumbnails one per run-loop turn after the
// first slide has faded in, prints two slides a page, and places and zooms the slide on the phone
// and the tablet in both orientations (PresentationViewController_Layout.cpp). The slide-level
// commands and the new-slide chooser's answers are in PresentationViewController_Slides.cpp.
#include <cstdint>
#include <functional>
#include <vector>

#include <memory>

#include "Classes/UI/AbstractOfficeDocumentViewController.h"
#include "Classes/UI/Choosers/BackgroundImageOrColorViewController.h"
#include "Classes/UI/Choosers/NewNoteObjectViewController.h"
#include "Classes/UI/Choosers/ObjectStyleViewControllers.h"
#include "Classes/UI/OfficeDocumentPrintingProtocol.h"
#include "Classes/UI/frames/SingleSlideView.h"
#include "Classes/UI/presentation/NewSlideChooser.h"
#include "Classes/UI/presentation/ScrollingSlideList.h"
#include "Classes/UI/presentation/SlideRuler.h"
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
                                   public BackgroundImageOrColorViewControllerDelegate,
                                   public NewNoteObjectViewControllerDelegate,
                                   public QuilletImageStyleViewControllerDelegate,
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
    // With correct, the zoom's end is corrected as after a pinch (the end of a show: in landscape
    // that brings the bars and the strip back).
    void zoomScrollViewToScale(float target, float duration, bool correct = false);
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
    // A change to the slide itself (its background, its objects' order or looks): the slide view
    // drawn again, with its objects' views when they changed too, then as any content change.
    void slideViewChanged(bool objectsToo);
    void frameSelectionChanged(BaseOfficeDocumentFrameView* view) override;
    void showNextSlideInPlayList(SingleSlideView* view) override;
    void exitPlayMode(SingleSlideView* view) override;
    void framePositionModified(BaseOfficeDocumentFrameView* view) override;
    void frameExtentModified(BaseOfficeDocumentFrameView* view) override;
    void downOnDraggable(BaseOfficeDocumentFrameView* view) override;
    void upOnDraggable(BaseOfficeDocumentFrameView* view) override;
    void showPreviousSlideInPlayList(SingleSlideView* view) override;
    void showSlideBackgroundChooserAtRect(const Rect& rect) override;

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

    // ---- the show (PresentationViewController_Show.cpp)
    static constexpr int32_t kChooseScreenActionSheetTag = 3002;
    static constexpr int32_t kExternalScreenViewTag = 10002;
    static constexpr double kPlayAnimationDuration = 1.0;
    // Where the external window comes from: the application delegate's, unless a host sets one.
    using ExternalWindowSource = std::function<UIWindow*()>;
    static void setExternalWindowSource(ExternalWindowSource source);
    static UIWindow* currentExternalWindow();
    static void disconnectCurrentExternalScreen();
    void playPressed();
    void promptForScreenToPlay();
    void setPlayMode(bool play);
    void exitPlayMode();
    void showNextSlideInPlayList();
    void showPreviousSlideInPlayList();
    int32_t indexOfFirstSlideToPlay();
    int32_t indexOfNextSlideToPlayFrom(int32_t index);
    int32_t indexOfPreviousSlideToPlayFrom(int32_t index);
    void setPageInExternalScreen(SlideBase* slide);
    void playAnimationDidFinish();
    void stopPlayAnimationDidFinish();
    bool prefersStatusBarHidden() const { return _playing; }
    void actionSheet(UIActionSheet* sheet, int32_t buttonIndex) override;
    bool isPlaying() const { return _playing; }
    bool playsInExternalScreen() const { return _playInExternalScreen; }
    bool zoomingDisabled() const { return _disableZooming; }
    SingleSlideView* externalScreenView() const;

    // ---- the slide's background and objects (PresentationViewController_Objects.cpp)
    static constexpr int32_t kVerticalRulerTag = 20005;
    static constexpr int32_t kHorizontalRulerTag = 20006;
    static constexpr double kRulerThickness = 18;
    static constexpr int32_t kInsertedPictureWidth = 500;
    void imageAddedFromBackgroundChooser(UIImage* image) override;
    void colorChosenFromBackgroundChooser(uint32_t color) override;
    void showNoteObjectChooser();
    void showImageChooserFromButton(UIBarButtonItem* button, int32_t segmentIndex);
    void showTableChooserFromButton(UIBarButtonItem* button, int32_t segmentIndex);
    void showShapeChooserFromButton(UIBarButtonItem* button, int32_t segmentIndex);
    void imageAdded(UIImage* image) override;
    void tableChosen(TableProperties* properties) override;
    void shapeChosen(TessaryObjectBase* shape) override;
    void infoButtonPressed();
    void propertiesChangedInQuilletShapeStyleViewController(SwitchableViewController* controller,
                                                            uint32_t mask) override;
    void TransparencyChanged(float value, BaseOfficeDocumentFrameView* frameView) override;
    void SetZOrder(uint32_t zOrder, BaseOfficeDocumentFrameView* frameView) override;
    bool IsFloating(BaseOfficeDocumentFrameView*) override { return false; }
    void SetIsFloating(bool, BaseOfficeDocumentFrameView*, int32_t) override {}
    int32_t GetWrapType(BaseOfficeDocumentFrameView*) override { return 0; }
    void SetWrapType(int32_t, BaseOfficeDocumentFrameView*) override {}
    void redrawRulers();
    void removeRulersFromSuperview();
    SlideRuler* verticalRuler() const { return m_verticalRuler.get(); }
    SlideRuler* horizontalRuler() const { return m_horizontalRuler.get(); }
    BackgroundImageOrColorViewController* backgroundChooser() const { return m_backgroundChooser.get(); }
    SwitchableViewController* objectPanel() const { return m_objectPanel.get(); }
    uint32_t lastNewQuilletObjectPageIndexChosen() const { return _lastNewQuilletObjectPageIndexChosen; }

    // ---- the show's keys (PresentationViewController_Keys.cpp): while playing the editor is
    // first, so a keyboard steps the show (Right, Down, PageDown, space; Left, Up, PageUp) and
    // Escape ends it.
    bool canBecomeFirstResponder() const override { return _playing; }
    bool keyPressed(UIEvent* event) override;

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

    // The show and the slide's objects.
    void observeExternalScreen();
    void stopObservingExternalScreen();
    void endShowOnExternalScreenLoss();
    // The editor going: no timer, dot or copy on the second screen outlives it.
    void endShowForClosing();
    void dismissChooser();
    Ref<UIView> m_externalScreenView;
    WeakRef<UIWindow> m_externalWindow;
    bool _playInExternalScreen = false;
    bool _transitionOnBothScreens = false;
    Ref<SlideRuler> m_verticalRuler;
    Ref<SlideRuler> m_horizontalRuler;
    Ref<BackgroundImageOrColorViewController> m_backgroundChooser;
    Ref<SwitchableViewController> m_objectPanel;
    uint64_t m_externalScreenObserver = 0;
    // The slide's scroll view leaves a finger on the selected object to the object, which moves
    // under it (PresentationViewController_Objects.cpp).
    void keepSelectedObjectTouchesFromScrolling();
    std::shared_ptr<UIGestureRecognizerDelegate> m_selectedObjectTouches;
    // A tap on the scroll view beside the slide ends an editing and lets the selection go, as one
    // on the slide's empty face does: the slide takes no touch past its edge.
    void letGoOfShapesOnTapsBesideTheSlide();
    std::shared_ptr<UIGestureRecognizerDelegate> m_marginTouches;
    Ref<UITapGestureRecognizer> m_marginTap;

public:
    // --- the slide's text editing: the keyboard over the slide (PresentationViewController_Editing.cpp)
    // Shown: its height (in the slide view's points) and the toolbar's on a phone cover the
    // slide's bottom, and the text being edited is scrolled above them. Hidden: nothing covers it.
    void keyboardWasShown(const Dictionary* userInfo);
    void keyboardWasHidden(const Dictionary* userInfo);
    int32_t keyboardHeight() const { return _keyboardHeight; }
    bool keyboardVisible() const { return _keyboardVisible; }

private:
    void observeKeyboard();
    void followKeyboardWithToolbarAndSlide();
};

}  // namespace tsr
