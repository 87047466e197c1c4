#pragma once
// A rounded label that draws one line of white text in its middle: the zoom level while pinching,
// short notices. Its background colour is its user's choice.
#include "platform/text/TextFont.h"
#include "platform/ui/UIKit.h"

namespace tsr {

class ZoomLabel : public UIView {
public:
    explicit ZoomLabel(const Rect& frame);
    text::TextFont* font() const { return m_font.get(); }
    void setFont(Ref<text::TextFont> font) { m_font = std::move(font); }
    String* text() const { return m_text.get(); }
    // Copied.
    void setText(const String* text);
    void drawRect(const Rect& rect, graphics::Context* context) override;
    // The text's size in the font plus 20 by 10 points (20 by 10 without text); the size asked
    // for is ignored.
    Size sizeThatFits(Size size) const override;

private:
    Ref<text::TextFont> m_font;
    Ref<String> m_text;
};

}  // namespace tsr
