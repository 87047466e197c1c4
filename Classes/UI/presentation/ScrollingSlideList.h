#pragma once
// The strip of slide thumbnails beside or below the slide being edited. It shows one thumbnail
// per slide with its number, marks the selected one, selects by tap, offers a menu on the
// selected slide (duplicate, hide, unhide, delete), carries the "+" button and reorders slides by
// press-and-drag, its neighbours sliding out of the way and the strip scrolling by itself near its
// ends. It owns no slides: every request goes out as a notification without data, and the
// editor changes the deck and then updates the strip through the list operations below.
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "Classes/UI/presentation/SlideObject.h"
#include "platform/text/TextDrawing.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIScrollView.h"

namespace tsr {

// The names the strip posts, with no sender and no user information.
extern const char16_t* const kScrollingSlideListSlideAdded;
extern const char16_t* const kScrollingSlideListSlideDeleted;
extern const char16_t* const kScrollingSlideListSlideDuplicated;
extern const char16_t* const kScrollingSlideListSlideHidden;
extern const char16_t* const kScrollingSlideListSlideUnhidden;
extern const char16_t* const kScrollingSlideListSlideSelected;
extern const char16_t* const kScrollingSlideListSlidesOrderChanged;

class ScrollingSlideList : public UIScrollView, public UIScrollViewDelegate, public UIGestureRecognizerDelegate {
public:
    // clang-format off
    static constexpr int32_t kNotFound = 0x7FFFFFFF;
    static constexpr int32_t kFloatingThumbnailTag = 10001;
    static constexpr double kSlideSeparation = 30;
    static constexpr double kAddButtonThickness = 40;
    static constexpr double kAnimationInterval = 0.01;
    static constexpr double kAutoScrollInterval = 0.02;
    static constexpr double kAnimationStep = 5;
    static constexpr double kAutoScrollStep = 5;
    static constexpr double kAutoScrollMargin = 44;
    // clang-format on

    explicit ScrollingSlideList(const Rect& frame);
    ~ScrollingSlideList() override;

    // ---- orientation
    void setVertical(bool vertical);
    bool isVertical() const { return m_bVertical; }

    // ---- the slide list
    void addSlide(Ref<SlideObject> slide);
    void insertSlide(Ref<SlideObject> slide, int32_t index);
    void deleteSlideAtIndex(int32_t index);
    SlideObject* slideObjectAtIndex(int32_t index) const;
    int32_t slideCount() const { return int32_t(slides.size()); }
    Ref<UIImageView> cachedImageView();
    void thumbnailWasUpdatedAtIndex(int32_t index);
    void updateSelectedThumbnailImageFromView(UIView* view);
    Rect addSlideButtonRect() const;
    UIButton* addSlideButton() const { return m_addSlideButton.get(); }
    UIImageView* thumbnailViewAtIndex(int32_t index) const;
    void UpdateThumbnailPositions();
    void layoutSubviews() override;
    // From where the thumbnails lie along the strip, not by testing each of them.
    bool subviewsThatMayMeet(const Rect& r, std::vector<uint32_t>& found) const override;

    // ---- geometry, in content coordinates
    double slideWidth() const;
    double slideHeight() const;
    double XFromSlideIndex(int32_t index) const;
    double YFromSlideIndex(int32_t index) const;
    double totalSlidesHeight() const;
    double totalSlidesWidth() const;
    void recalculateContentSize();
    Rect GetSlideRectAtIndex(int32_t index) const;
    int32_t slideIndexFromY(double y) const;
    int32_t slideIndexFromX(double x) const;
    Rect GetSlideNumberRect(const Rect& slideRect, const text::TextFont* font, std::u16string_view text) const;

    // ---- selection and menu
    int32_t selectedSlideIndex() const { return m_selectedSlideIndex; }
    // The selection's band is drawn again where it leaves and where it goes.
    void setSelectedSlideIndex(int32_t index);
    int32_t lastSelectedSlideIndex() const { return m_lastSelectedSlideIndex; }
    void SelectSlideIndex(int32_t index);
    void showMenu();
    void hideMenuAnimated(bool animated);
    void hideMenu() { hideMenuAnimated(true); }
    bool isShowingMenu() const { return m_bShowingMenu; }
    bool canPerformAction(const std::string& action, Object* sender) const override;
    bool performAction(const std::string& action, Object* sender) override;
    bool canBecomeFirstResponder() const override { return true; }
    bool resignFirstResponder() override;
    void scrollViewDidScroll(UIScrollView* view) override;

    // ---- requests
    void addNewSlide();
    void deleteSlide();
    void duplicate();
    void hideSlide();
    void unhideSlide();

    // ---- drawing
    void drawRect(const Rect& rect, graphics::Context* context) override;
    void drawSlides(const Rect& rect, graphics::Context* context);
    void drawSelectedSlideBackground(graphics::Context* context);
    // Where the selection's band is drawn, across the strip at the selected row.
    Rect selectedBandRect() const;

    // ---- touches and dragging
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    bool gestureRecognizerShouldBegin(UIGestureRecognizer* recognizer) override;
    void handleTouchMoved(Point point, bool autoscrolled);
    void startSlideAnimation(int32_t index, bool direction);
    void progressAnimation();
    void startScrollTimer();
    void stopScrollTimer();
    void checkForAutoScroll();
    void longPressGestureReceived(UIGestureRecognizer*) {}
    UILongPressGestureRecognizer* longPressRecognizer() const { return m_longPress.get(); }

    // ---- drag state, for the editor and tests
    bool isMovingThumbnail() const { return m_bMovingThumbnail; }
    int32_t slideBeingMoved() const { return iSlideBeingMoved; }
    int32_t slideBeingMovedOutOfTheWay() const { return iSlideBeingMovedOutOfTheWay; }
    int32_t offsetOfSlideBeingMovedOutOfTheWay() const { return iOffsetOfSlideBeingMovedOutOfTheWay; }
    bool isAnimationTimerRunning() const { return animationTimer != 0; }
    bool isScrollTimerRunning() const { return scrollTimer != 0; }

private:
    void ConfigureLongPressGesture();
    double alongStrip(Point point) const { return m_bVertical ? point.y : point.x; }
    int32_t slideIndexAlongStrip(double c) const;
    // A thumbnail's cell: the thumbnail, the gaps around it and, on a vertical strip, the margin
    // to its left, which hold its number (in content coordinates); empty past the list.
    Rect cellAround(const Rect& slide) const;
    Rect slideCellRect(int32_t index) const;
    // The rows whose cells, at their places without a drag's offset, reach into the region along
    // the strip: from first to before end.
    void rowsAlongRegion(const Rect& region, int32_t& first, int32_t& end) const;
    // GetSlideNumberRect for a number measured that size.
    Rect slideNumberRect(const Rect& slideRect, const Size& measured) const;
    // The thumbnail views from first to last (clamped to the list) set at their slides' places.
    void placeThumbnails(int32_t first, int32_t last);
    void resetDragState();
    void stopAnimationTimer();
    void post(const char16_t* name);
    // Row i's number ("i + 1"), laid out once and measured as SizeWithFont measures it: a turn
    // of a drag draws a few numbers, the same ones again and again.
    struct StripNumber {
        text::LaidLine line;
        Size measured;
        bool made = false;
    };
    const StripNumber& numberOfRow(int32_t i);
    // cell widened to the strip's whole thickness, where the selection's band reaches.
    Rect acrossStrip(const Rect& cell) const;
    // The cells of the rows given (those in the list), for drawing again.
    void damageRows(std::initializer_list<int32_t> rows);
    // The cells of the rows from first to last, slides there or not: the rows an insertion or a
    // delete moved, and the last one, whose number came or went.
    void damageRowsFrom(int32_t first, int32_t last);

    // Where the thumbnails lie, for subviewsThatMayMeet: each row's thumbnail's place among the
    // subviews and its covered region, and how far any row's region reaches past its slot along
    // the strip (its shadow, a drag's offset). Other subviews, and a thumbnail set far from its
    // row, are always named. Mended for the few subviews that moved since it was last asked,
    // made again when the list or the rows' order changed or the strip changed its size.
    struct PlacedThumbnails {
        bool made = false;
        bool vertical = true;
        Size size;
        std::vector<uint32_t> subviewOfRow;
        std::vector<Rect> coveredOfRow;
        std::vector<uint32_t> always;
        std::vector<bool> strayRow;
        double reach = 0;
    };
    mutable PlacedThumbnails m_placed;
    // A thumbnail's view, which knows its row (set as the rows are found).
    class Thumbnail;
    // The row of a subview that is one of this strip's thumbnails, or -1.
    int32_t rowOfThumbnail(const UIView* view) const;
    void updatePlacedThumbnails() const;
    // Whether row i's covered region was taken in (false: it lies too far from its slot), the
    // rows' slots being slide-long (size) and step apart along the strip.
    bool placeRow(int32_t i, double size, double step) const;
    // YFromSlideIndex for slides that tall, XFromSlideIndex along a horizontal strip for slides that wide.
    double YFromSlideIndexOfHeight(int32_t index, double height) const;
    double XFromSlideIndexOfWidth(int32_t index, double width) const;

    std::vector<Ref<SlideObject>> slides;
    std::vector<Ref<UIImageView>> cachedThumbnails;
    bool m_bVertical = true;
    Ref<UIButton> m_addSlideButton;
    bool m_bMovingThumbnail = false;
    int32_t iSlideBeingMoved = -1;
    int32_t iSlideBeingMovedOutOfTheWay = -1;
    int32_t iOffsetOfSlideBeingMovedOutOfTheWay = 0;
    int32_t iOffsetOfSlideBeingMoved = 0;
    int32_t iDiffBetweenLastPointAndLeftOfSlide = 0;
    int32_t animationDirection = 0;
    bool slidesOrderChanged = false;
    bool selectionChanged = false;
    bool m_bShowingMenu = false;
    uint64_t animationTimer = 0;
    uint64_t scrollTimer = 0;
    Point lastPoint;
    Point lastPointMoved;
    int32_t m_selectedSlideIndex = 0;
    int32_t m_lastSelectedSlideIndex = -1;
    Ref<UILongPressGestureRecognizer> m_longPress;
    Ref<text::TextFont> m_numberFont;
    std::vector<StripNumber> m_numbers;
    // The selection's band as last drawn for a window that keeps layers (drawSelectedSlideBackground).
    Ref<graphics::ShadowedDrawing> m_keptBand;
};

}  // namespace tsr
