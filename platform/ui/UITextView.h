#pragma once
// The multi-line text view: a scroll view of plain text wrapped at words to its width, editable
// (unless set otherwise) once it becomes first responder by a tap with its delegate asked first.
// Return starts a new line; Up and Down move the caret by wrapped lines keeping its place; the view
// scrolls to keep the caret in sight. Its delegate is asked before each change a person makes and
// told after it, and told when the selection moves.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/TextDrawing.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITextEditing.h"

namespace tsr {

class UITextView;

class UITextViewDelegate {
public:
    virtual ~UITextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(UITextView*) { return true; }
    virtual void textViewDidBeginEditing(UITextView*) {}
    virtual bool textViewShouldEndEditing(UITextView*) { return true; }
    virtual void textViewDidEndEditing(UITextView*) {}
    virtual bool textViewShouldChangeTextInRange(UITextView*, uint32_t /*location*/, uint32_t /*length*/,
                                                 const std::u16string& /*replacement*/) {
        return true;
    }
    virtual void textViewDidChange(UITextView*) {}
    virtual void textViewDidChangeSelection(UITextView*) {}
};

class UITextView : public UIScrollView, public UIPlainTextInput {
public:
    static constexpr double kPadding = 8;
    UITextView();
    explicit UITextView(const Rect& frame);

    String* text() const;
    void setText(Ref<String> text);
    text::TextFont* font() const { return m_font.get(); }
    void setFont(Ref<text::TextFont> font);
    UIColor* textColor() const { return m_textColor.get(); }
    void setTextColor(Ref<UIColor> color);
    UILabel::TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(UILabel::TextAlignment alignment);
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable);
    UITextInputTraits& traits() { return m_traits; }
    UITextViewDelegate* textViewDelegate() const { return m_textDelegate; }
    void setTextViewDelegate(UITextViewDelegate* delegate) { m_textDelegate = delegate; }
    bool isEditing() const { return m_editing; }
    // The lines as laid out at the view's width (starts and lengths in the text).
    std::vector<text::TextLineRange> lines() const;
    // The caret's rectangle in content coordinates.
    Rect caretRect() const;
    void scrollRangeToVisible(uint32_t location, uint32_t length);

    bool canBecomeFirstResponder() const override { return m_editable; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool isTextInputResponder() const override { return true; }
    bool keyPressed(UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void layoutSubviews() override;
    void drawRect(const Rect& rect, graphics::Context* context) override;

protected:
    bool plainTextShouldChange(uint32_t location, uint32_t length, const std::u16string& text) override;
    void plainTextDidChange() override;
    void plainTextDisplayChanged() override;
    void plainTextReturnPressed() override;
    uint32_t plainTextLineMove(uint32_t offset, bool down) const override;

private:
    void initTextView();
    void relayout();
    // The line holding the offset (the later one at a wrap).
    size_t lineOf(uint32_t offset, const std::vector<text::TextLineRange>& lines) const;
    double xOf(uint32_t offset, const text::TextLineRange& line) const;

    Ref<text::TextFont> m_font;
    Ref<UIColor> m_textColor;
    UILabel::TextAlignment m_alignment = UILabel::TextAlignment::Left;
    UITextInputTraits m_traits;
    UITextViewDelegate* m_textDelegate = nullptr;
    mutable Ref<String> m_textObject;
    uint32_t m_lastSelectionStart = 0, m_lastSelectionEnd = 0;
    // Where a run of Up and Down moves aims, and the offset the last one reached.
    mutable std::optional<double> m_goalX;
    mutable uint32_t m_goalFor = 0;
    bool m_editable = true;
    bool m_editing = false;
};

}  // namespace tsr
