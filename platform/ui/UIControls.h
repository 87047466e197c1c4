#pragma once
// Controls: views that turn a person's touches into events (touch down, drags in and out, touch
// up inside or outside, value changed, editing) and send each to the actions registered for it;
// buttons with titles and images per state; labels that draw a text in a font, colour and
// alignment over as many lines as allowed, cut to fit. Every control draws in the layer's one
// look: the view's tint (the application's dark tint unless set) on white, rounded corners,
// Liberation Sans (fontconfig's face for the platform's system font).
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/foundation/String.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIView.h"

namespace tsr {

enum UIControlEvents : uint32_t {
    UIControlEventTouchDown = 1 << 0,
    UIControlEventTouchDownRepeat = 1 << 1,
    UIControlEventTouchDragInside = 1 << 2,
    UIControlEventTouchDragOutside = 1 << 3,
    UIControlEventTouchDragEnter = 1 << 4,
    UIControlEventTouchDragExit = 1 << 5,
    UIControlEventTouchUpInside = 1 << 6,
    UIControlEventTouchUpOutside = 1 << 7,
    UIControlEventTouchCancel = 1 << 8,
    UIControlEventValueChanged = 1 << 12,
    UIControlEventEditingDidBegin = 1 << 16,
    UIControlEventEditingChanged = 1 << 17,
    UIControlEventEditingDidEnd = 1 << 18,
    UIControlEventEditingDidEndOnExit = 1 << 19,
    UIControlEventAllTouchEvents = 0x00000fff,
    UIControlEventAllEditingEvents = 0x000f0000,
    UIControlEventAllEvents = 0xffffffff,
};

enum UIControlState : uint32_t {
    UIControlStateNormal = 0,
    UIControlStateHighlighted = 1 << 0,
    UIControlStateDisabled = 1 << 1,
    UIControlStateSelected = 1 << 2,
};

enum class UIControlContentHorizontalAlignment : uint8_t { Center, Left, Right, Fill };
enum class UIControlContentVerticalAlignment : uint8_t { Center, Top, Bottom, Fill };

// The system font: fontconfig's face for the platform's name.
Ref<text::TextFont> UISystemFont(float size);
Ref<text::TextFont> UIBoldSystemFont(float size);

class UIControl : public UIView {
public:
    // A touch that has left the control still counts as inside within this many points of it.
    static constexpr double kTouchSlop = 70;
    using Action = std::function<void(UIControl* sender, UIEvent* event)>;

    UIControl();
    explicit UIControl(const Rect& frame);

    // Registers an action for the events (a mask); answers a token for removeTarget.
    uint64_t addTarget(Action action, uint32_t events);
    // Removes one registration, or with 0 every registration for the events.
    void removeTarget(uint64_t token, uint32_t events = UIControlEventAllEvents);
    uint32_t allControlEvents() const;
    // Runs the actions registered for any of the events, in the order registered; answers how
    // many ran. Actions may change the control's registrations and the screen it is on.
    size_t sendActionsForControlEvents(uint32_t events, UIEvent* event = nullptr);

    bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);
    uint32_t state() const;
    bool isTracking() const { return m_tracking; }
    bool isTouchInside() const { return m_touchInside; }
    UIControlContentHorizontalAlignment contentHorizontalAlignment() const { return m_horizontalAlignment; }
    void setContentHorizontalAlignment(UIControlContentHorizontalAlignment a);
    UIControlContentVerticalAlignment contentVerticalAlignment() const { return m_verticalAlignment; }
    void setContentVerticalAlignment(UIControlContentVerticalAlignment a);

    // Tracking a touch: a subclass answers whether to go on (false ends tracking).
    virtual bool beginTrackingWithTouch(UITouch* touch, UIEvent* event);
    virtual bool continueTrackingWithTouch(UITouch* touch, UIEvent* event);
    virtual void endTrackingWithTouch(UITouch* touch, UIEvent* event);
    virtual void cancelTrackingWithEvent(UIEvent* event);

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    // A disabled control takes no touches (they go to the view behind it).
    UIView* hitTest(Point point, UIEvent* event) override;

    // The colour the control draws its parts in: its tint, else its nearest ancestor's, else the
    // application's dark tint.
    Ref<UIColor> effectiveTintColor() const;

protected:
    // Told when enabled, selected or highlighted changes.
    virtual void controlStateChanged() { setNeedsDisplay(); }
    bool touchIsNear(UITouch* touch) const;

private:
    struct Registration {
        uint64_t token;
        uint32_t events;
        Action action;
    };
    std::vector<Registration> m_actions;
    uint64_t m_nextToken = 1;
    UIControlContentHorizontalAlignment m_horizontalAlignment = UIControlContentHorizontalAlignment::Center;
    UIControlContentVerticalAlignment m_verticalAlignment = UIControlContentVerticalAlignment::Center;
    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_tracking = false;
    bool m_touchInside = false;
};

class UILabel : public UIView {
public:
    // How a text too long for its lines is cut: at words or characters (lines past the last
    // shown left out), clipped, or ended with an ellipsis at the start, middle or end.
    enum class LineBreakMode : uint8_t { WordWrap, CharacterWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };
    enum class TextAlignment : uint8_t { Left, Center, Right };

    UILabel();
    explicit UILabel(const Rect& frame);

    String* text() const { return m_text.get(); }
    void setText(Ref<String> text);
    String* accessibilityLabel() const override {
        return UIView::accessibilityLabel() ? UIView::accessibilityLabel() : text();
    }
    text::TextFont* font() const { return m_font.get(); }
    // None restores the system font at 17 points.
    void setFont(Ref<text::TextFont> font);
    UIColor* textColor() const { return m_textColor.get(); }
    void setTextColor(Ref<UIColor> color);
    UIColor* highlightedTextColor() const { return m_highlightedTextColor.get(); }
    void setHighlightedTextColor(Ref<UIColor> color);
    UIColor* shadowColor() const { return m_shadowColor.get(); }
    void setShadowColor(Ref<UIColor> color);
    Size shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(Size offset);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    // 0: as many lines as the text needs.
    uint32_t numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(uint32_t lines);
    LineBreakMode lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode);
    // A one-line label shrinks its font (down to the minimum) so that the text fits its width.
    bool adjustsFontSizeToFitWidth() const { return m_adjustsFontSize; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    double minimumFontSize() const { return m_minimumFontSize; }
    void setMinimumFontSize(double size);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // The lines as the label draws them in its bounds now (ellipses included), and the font they
    // are drawn in (the adjusted size for a shrunk one-line label).
    std::vector<std::u16string> displayedLines() const;
    Ref<text::TextFont> displayedFont() const;
    // The text's lines' size within the width given (the number of lines allowed).
    Size sizeThatFits(Size size) const override;
    void drawRect(const Rect& rect, graphics::Context* context) override;

private:
    void initLabel();
    std::vector<std::u16string> linesIn(float width, const text::TextFont* font) const;

    Ref<String> m_text;
    Ref<text::TextFont> m_font;
    Ref<UIColor> m_textColor;
    Ref<UIColor> m_highlightedTextColor;
    Ref<UIColor> m_shadowColor;
    Size m_shadowOffset{0, -1};
    TextAlignment m_alignment = TextAlignment::Left;
    uint32_t m_numberOfLines = 1;
    LineBreakMode m_lineBreakMode = LineBreakMode::TruncateTail;
    double m_minimumFontSize = 0;
    bool m_adjustsFontSize = false;
    bool m_highlighted = false;
    bool m_enabled = true;
};

// A value a control keeps per state (a title, a colour, an image).
template <typename T>
struct UIControlStateValue {
    uint32_t state;
    Ref<T> value;
};

// The state's own value; else, for a combined state, disabled, highlighted or selected alone;
// else the normal state's.
template <typename T>
T* UIControlValueForState(const std::vector<UIControlStateValue<T>>& values, uint32_t state) {
    auto find = [&](uint32_t s) -> T* {
        for (const UIControlStateValue<T>& v : values)
            if (v.state == s) return v.value.get();
        return nullptr;
    };
    if (T* exact = find(state)) return exact;
    if (state & UIControlStateDisabled)
        if (T* disabled = find(UIControlStateDisabled)) return disabled;
    if (state & UIControlStateHighlighted)
        if (T* highlighted = find(UIControlStateHighlighted)) return highlighted;
    if (state & UIControlStateSelected)
        if (T* selected = find(UIControlStateSelected)) return selected;
    return find(UIControlStateNormal);
}

// None takes the state's value away.
template <typename T>
void UIControlSetValueForState(std::vector<UIControlStateValue<T>>& values, Ref<T> value, uint32_t state) {
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it->state != state) continue;
        if (value) it->value = std::move(value);
        else values.erase(it);
        return;
    }
    if (value) values.push_back({state, std::move(value)});
}

class UIButton : public UIControl {
public:
    enum ButtonType {
        ButtonTypeCustom = 0,
        ButtonTypeRoundedRect = 1,
        ButtonTypeDetailDisclosure = 2,
        ButtonTypeInfoLight = 3,
        ButtonTypeInfoDark = 4,
        ButtonTypeContactAdd = 5,
    };
    explicit UIButton(ButtonType type);
    static Ref<UIButton> buttonWithType(ButtonType type) { return make<UIButton>(type); }
    ButtonType buttonType() const { return m_type; }

    // Per state: what a state without its own shows is the normal state's.
    void setTitle(Ref<String> title, uint32_t state);
    String* titleForState(uint32_t state) const;
    void setTitleColor(Ref<UIColor> color, uint32_t state);
    UIColor* titleColorForState(uint32_t state) const;
    void setImage(Ref<UIImage> image, uint32_t state);
    UIImage* imageForState(uint32_t state) const;
    void setBackgroundImage(Ref<UIImage> image, uint32_t state);
    UIImage* backgroundImageForState(uint32_t state) const;
    // What the current state shows.
    String* currentTitle() const { return titleForState(state()); }
    UIImage* currentImage() const { return imageForState(state()); }
    String* accessibilityLabel() const override {
        return UIView::accessibilityLabel() ? UIView::accessibilityLabel() : currentTitle();
    }
    UILabel* titleLabel() const { return m_titleLabel.get(); }
    const UIEdgeInsets& contentEdgeInsets() const { return m_contentInsets; }
    void setContentEdgeInsets(const UIEdgeInsets& insets);
    bool showsTouchWhenHighlighted() const { return m_showsTouch; }
    void setShowsTouchWhenHighlighted(bool shows) { m_showsTouch = shows; }
    bool adjustsImageWhenHighlighted() const { return m_adjustsImage; }
    void setAdjustsImageWhenHighlighted(bool adjusts) { m_adjustsImage = adjusts; }

    // The normal state's title.
    String* title() const { return titleForState(UIControlStateNormal); }
    void setTitle(Ref<String> title) { setTitle(std::move(title), UIControlStateNormal); }
    // One action for a touch up inside, replacing the last one set this way.
    void setTouchUpInsideAction(std::function<void()> action);
    // What a tap does, for callers that press the button without a touch (the command line): a
    // disabled button, or one without an action, does nothing (false).
    bool sendTouchUpInside();

    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;
    void drawRect(const Rect& rect, graphics::Context* context) override;

protected:
    void controlStateChanged() override;

private:
    void refreshTitle();
    Rect contentRectInBounds() const;

    ButtonType m_type;
    std::vector<UIControlStateValue<String>> m_titles;
    std::vector<UIControlStateValue<UIColor>> m_titleColors;
    std::vector<UIControlStateValue<UIImage>> m_images;
    std::vector<UIControlStateValue<UIImage>> m_backgroundImages;
    Ref<UILabel> m_titleLabel;
    UIEdgeInsets m_contentInsets;
    uint64_t m_touchUpInsideToken = 0;
    bool m_showsTouch = false;
    bool m_adjustsImage = true;
};

}  // namespace tsr
