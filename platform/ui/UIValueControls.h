#pragma once
// Controls that hold a value a person sets with a touch, each sending ValueChanged when a touch
// changes it (never when code sets it): segmented controls (a tap picks a segment; a momentary
// one lights it only while pressed), sliders (the thumb dragged along the track), switches (a
// tap turns it), steppers (minus and plus halves), page controls (a tap on either side of the
// dots turns the page); and two that only show: the progress bar and the activity indicator
// (its spokes turning on the run loop's clock while it animates).
#include <cstdint>
#include <vector>

#include "platform/ui/UIControls.h"

namespace tsr {

class UISegmentedControl : public UIControl {
public:
    static constexpr int32_t kNoSegment = -1;
    UISegmentedControl();
    // Segments titled by the strings (images are set per segment).
    explicit UISegmentedControl(const std::vector<Ref<String>>& titles);

    size_t numberOfSegments() const { return m_segments.size(); }
    void insertSegmentWithTitle(Ref<String> title, size_t index);
    void insertSegmentWithImage(Ref<UIImage> image, size_t index);
    void removeSegmentAtIndex(size_t index);
    void removeAllSegments();
    String* titleForSegmentAtIndex(size_t index) const;
    void setTitle(Ref<String> title, size_t index);
    UIImage* imageForSegmentAtIndex(size_t index) const;
    void setImage(Ref<UIImage> image, size_t index);
    bool isEnabledForSegmentAtIndex(size_t index) const;
    void setEnabled(bool enabled, size_t index);
    // 0: the segments share what is left of the width.
    void setWidth(double width, size_t index);
    int32_t selectedSegmentIndex() const { return m_selected; }
    // kNoSegment or an index; others are not taken.
    void setSelectedSegmentIndex(int32_t index);
    bool isMomentary() const { return m_momentary; }
    void setMomentary(bool momentary) { m_momentary = momentary; }
    // Titles are drawn in the bold system font of this size (13 unless set).
    float titleFontSize() const { return m_titleFontSize; }
    void setTitleFontSize(float size) { m_titleFontSize = size; }
    // The control's own colour in the legacy style (a system version before 7), where it takes the
    // tint's place; from 7 on the view's tint colours the control and this is kept but not drawn.
    UIColor* legacyTintColor() const { return m_legacyTintColor.get(); }
    void setLegacyTintColor(Ref<UIColor> color);
    // The segment's rectangle in the bounds.
    Rect rectForSegmentAtIndex(size_t index) const;
    // The words that name a segment shown as a picture (a segment with a title is named by it).
    void setAccessibilityLabelForSegment(Ref<String> label, size_t index);
    // The same for the first segments, in order.
    void setAccessibilityLabelsForSegments(std::initializer_list<Ref<String>> labels);
    // One part a segment, under its words.
    void appendAccessibilityParts(std::vector<AccessibilityPart>& parts) const override;

    bool beginTrackingWithTouch(UITouch* touch, UIEvent* event) override;
    void endTrackingWithTouch(UITouch* touch, UIEvent* event) override;
    void drawRect(const Rect& rect, graphics::Context* context) override;

private:
    struct Segment {
        Ref<String> title;
        Ref<UIImage> image;
        Ref<String> accessibilityLabel;
        double width = 0;
        bool enabled = true;
    };
    int32_t segmentAt(Point point) const;
    std::vector<Segment> m_segments;
    int32_t m_selected = kNoSegment;
    int32_t m_pressed = kNoSegment;
    bool m_momentary = false;
    float m_titleFontSize = 13;
    Ref<UIColor> m_legacyTintColor;
};

class UISlider : public UIControl {
public:
    static constexpr double kThumbSize = 23;
    UISlider();
    explicit UISlider(const Rect& frame);
    double value() const { return m_value; }
    // Kept within the limits.
    void setValue(double value, bool animated = false);
    double minimumValue() const { return m_minimum; }
    void setMinimumValue(double value);
    double maximumValue() const { return m_maximum; }
    void setMaximumValue(double value);
    // Continuous: ValueChanged at every movement; otherwise once, when the finger lifts.
    bool isContinuous() const { return m_continuous; }
    void setContinuous(bool continuous) { m_continuous = continuous; }
    Rect thumbRect() const;

    bool beginTrackingWithTouch(UITouch* touch, UIEvent* event) override;
    bool continueTrackingWithTouch(UITouch* touch, UIEvent* event) override;
    void endTrackingWithTouch(UITouch* touch, UIEvent* event) override;
    void drawRect(const Rect& rect, graphics::Context* context) override;

    // --- images of the thumb and the track ---
    // Per control state, as the buttons keep theirs (UIControlValueForState). The thumb image is drawn at its own size
    // about the thumb's middle; the track images at their own height about the bounds' middle,
    // the minimum track from the left end to the thumb's middle and the maximum track from
    // there to the right end (stretched as the image says). Without them the slider draws its
    // own thumb and track.
    void setThumbImage(Ref<UIImage> image, uint32_t state);
    UIImage* thumbImageForState(uint32_t state) const;
    void setMinimumTrackImage(Ref<UIImage> image, uint32_t state);
    UIImage* minimumTrackImageForState(uint32_t state) const;
    void setMaximumTrackImage(Ref<UIImage> image, uint32_t state);
    UIImage* maximumTrackImageForState(uint32_t state) const;
    UIImage* currentThumbImage() const { return thumbImageForState(state()); }
    UIImage* currentMinimumTrackImage() const { return minimumTrackImageForState(state()); }
    UIImage* currentMaximumTrackImage() const { return maximumTrackImageForState(state()); }

private:
    Size thumbSize() const;
    double valueAt(double x) const;
    double m_value = 0, m_minimum = 0, m_maximum = 1;
    double m_grabOffset = 0;
    bool m_continuous = true;
    bool m_dragging = false;
    bool m_movedWhileDragging = false;
    std::vector<UIControlStateValue<UIImage>> m_thumbImages, m_minimumTrackImages, m_maximumTrackImages;
};

class UISwitch : public UIControl {
public:
    UISwitch();
    explicit UISwitch(const Rect& frame);
    bool isOn() const { return m_on; }
    void setOn(bool on, bool animated = false);
    void endTrackingWithTouch(UITouch* touch, UIEvent* event) override;
    void drawRect(const Rect& rect, graphics::Context* context) override;

private:
    bool m_on = false;
};

class UIStepper : public UIControl {
public:
    UIStepper();
    double value() const { return m_value; }
    void setValue(double value);
    double minimumValue() const { return m_minimum; }
    void setMinimumValue(double value);
    double maximumValue() const { return m_maximum; }
    void setMaximumValue(double value);
    double stepValue() const { return m_step; }
    // Positive; others are not taken.
    void setStepValue(double step);
    // Past an end the value goes round to the other.
    bool wraps() const { return m_wraps; }
    void setWraps(bool wraps) { m_wraps = wraps; }
    void endTrackingWithTouch(UITouch* touch, UIEvent* event) override;
    void drawRect(const Rect& rect, graphics::Context* context) override;

private:
    double m_value = 0, m_minimum = 0, m_maximum = 100, m_step = 1;
    bool m_wraps = false;
};

class UIPageControl : public UIControl {
public:
    UIPageControl();
    int32_t numberOfPages() const { return m_pages; }
    void setNumberOfPages(int32_t pages);
    int32_t currentPage() const { return m_current; }
    // Kept within the pages.
    void setCurrentPage(int32_t page);
    bool hidesForSinglePage() const { return m_hidesForSinglePage; }
    void setHidesForSinglePage(bool hides);
    Size sizeForNumberOfPages(int32_t pages) const;
    void endTrackingWithTouch(UITouch* touch, UIEvent* event) override;
    void drawRect(const Rect& rect, graphics::Context* context) override;

private:
    void refreshHidden();
    int32_t m_pages = 0, m_current = 0;
    bool m_hidesForSinglePage = false;
};

class UIProgressView : public UIView {
public:
    enum class Style : uint8_t { Default, Bar };
    explicit UIProgressView(Style style = Style::Default);
    Style progressViewStyle() const { return m_style; }
    double progress() const { return m_progress; }
    // Kept within [0, 1]; not a number is not taken.
    void setProgress(double progress, bool animated = false);
    void drawRect(const Rect& rect, graphics::Context* context) override;

private:
    Style m_style;
    double m_progress = 0;
};

class UIActivityIndicatorView : public UIView {
public:
    enum class Style : uint8_t { WhiteLarge, White, Gray };
    static constexpr int kSpokes = 12;
    static constexpr double kStepInterval = 1.0 / 12;
    explicit UIActivityIndicatorView(Style style = Style::White);
    ~UIActivityIndicatorView() override;
    Style activityIndicatorViewStyle() const { return m_style; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool hides);
    // The spoke drawn brightest now, turning one a step while animating.
    int phase() const { return m_phase; }
    void drawRect(const Rect& rect, graphics::Context* context) override;

private:
    // The turning runs on a timer only while the spokes can be seen: an indicator left turning
    // under a hidden overlay, or out of any window, stops its timer until it is drawn again.
    void startTurning();
    bool shownOnScreen() const;
    Style m_style;
    uint64_t m_timer = 0;
    bool m_animating = false;
    int m_phase = 0;
    bool m_hidesWhenStopped = true;
};

}  // namespace tsr
