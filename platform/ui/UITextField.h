#pragma once
// The one-line text field: a control that becomes first responder when tapped (its delegate
// asked first), takes keys and an input method's composed (marked) text, asks its delegate before
// each change a person makes, and draws its text, placeholder, caret, selection and marked text in
// the layer's look. Secure entry shows a bullet for each character. Offsets are UTF-16 units;
// deleting backward removes a whole character (grapheme).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/text/TextDrawing.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UITextEditing.h"
#include "platform/ui/UITextInput.h"

namespace tsr {

class UITextField;

class UITextFieldDelegate {
public:
    virtual ~UITextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(UITextField*) { return true; }
    virtual void textFieldDidBeginEditing(UITextField*) {}
    virtual bool textFieldShouldEndEditing(UITextField*) { return true; }
    virtual void textFieldDidEndEditing(UITextField*) {}
    // Before a person's change: the range replaced (UTF-16 units) and what replaces it. Composed
    // text is asked for once, when it is committed.
    virtual bool textFieldShouldChangeCharactersInRange(UITextField*, uint32_t /*location*/, uint32_t /*length*/,
                                                        const std::u16string& /*replacement*/) {
        return true;
    }
    virtual bool textFieldShouldClear(UITextField*) { return true; }
    // The return key; the field sends EditingDidEndOnExit and resigns when this answers true.
    virtual bool textFieldShouldReturn(UITextField*) { return true; }
};

class UITextField : public UIControl, public UIPlainTextInput {
public:
    enum class BorderStyle : uint8_t { None, Line, Bezel, RoundedRect };
    enum class ViewMode : uint8_t { Never, WhileEditing, UnlessEditing, Always };

    UITextField();
    explicit UITextField(const Rect& frame);
    ~UITextField() override;

    // The text (the marked part included).
    String* text() const;
    // Replaces the text; the caret goes to the end, and nothing is asked of the delegate.
    void setText(Ref<String> text);
    String* placeholder() const { return m_placeholder.get(); }
    void setPlaceholder(Ref<String> placeholder);
    text::TextFont* font() const { return m_font.get(); }
    void setFont(Ref<text::TextFont> font);
    UIColor* textColor() const { return m_textColor.get(); }
    void setTextColor(Ref<UIColor> color);
    UILabel::TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(UILabel::TextAlignment alignment);
    BorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(BorderStyle style);
    ViewMode clearButtonMode() const { return m_clearButtonMode; }
    void setClearButtonMode(ViewMode mode);
    bool clearsOnBeginEditing() const { return m_clearsOnBeginEditing; }
    void setClearsOnBeginEditing(bool clears) { m_clearsOnBeginEditing = clears; }
    UITextInputTraits& traits() { return m_traits; }
    const UITextInputTraits& traits() const { return m_traits; }
    bool isSecureTextEntry() const { return m_traits.secureTextEntry; }
    void setSecureTextEntry(bool secure);
    UITextFieldDelegate* delegate() const { return m_delegate; }
    void setDelegate(UITextFieldDelegate* delegate) { m_delegate = delegate; }
    bool isEditing() const { return m_editing; }
    // What the field draws for its text: bullets for secure entry.
    std::u16string displayedText() const;
    // The clear button's rectangle (in the field's bounds) while it shows; empty otherwise.
    Rect clearButtonRect() const;

    // The responder.
    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool isTextInputResponder() const override { return true; }
    bool keyPressed(UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

    Size sizeThatFits(Size size) const override;
    void drawRect(const Rect& rect, graphics::Context* context) override;

protected:
    bool plainTextShouldChange(uint32_t location, uint32_t length, const std::u16string& text) override;
    void plainTextDidChange() override;
    void plainTextDisplayChanged() override { setNeedsDisplay(); }
    void plainTextCaretBlinked() override;
    // The field draws alike in every control state: a touch's highlight asks for no drawing.
    void controlStateChanged() override {}
    void plainTextReturnPressed() override;

private:
    void initTextField();
    Rect textRect() const;
    bool clearButtonShown() const;

    Ref<String> m_placeholder;
    Ref<text::TextFont> m_font;
    Ref<UIColor> m_textColor;
    UILabel::TextAlignment m_alignment = UILabel::TextAlignment::Left;
    BorderStyle m_borderStyle = BorderStyle::None;
    ViewMode m_clearButtonMode = ViewMode::Never;
    UITextInputTraits m_traits;
    UITextFieldDelegate* m_delegate = nullptr;
    mutable Ref<String> m_textObject;
    // Where drawRect put the caret (shown or not) while editing with no selection; empty else.
    Rect m_caretRect;
    // The text drawn last, laid out, and its width: a blink, a touch or the same text set again
    // draws it without laying it out again.
    std::u16string m_laidText;
    Ref<text::TextFont> m_laidFont;
    text::LaidLine m_laidLine;
    float m_laidWidth = 0;
    bool m_editing = false;
    bool m_clearsOnBeginEditing = false;
};

}  // namespace tsr
