/*
 * Turns a style into a font from its face name and zoomed size, computed on each call.
 */
#include "app/wordprocessor/DocumentView.h"

#include "app/wordprocessor/StyleObject.h"
#include "platform/text/TextFont.h"

namespace tsr {

Ref<text::TextFont> DocumentView::FontFromStyle(const StyleObject* style) const {
    if (!style) return nullptr;
    Ref<String> name = GetFontNameFromStyle(style);
    // A 10-point style at zoom 1.5 asks for size 15; a missing name becomes an empty one.
    return text::TextFont::fontWithName(name ? name->view() : std::u16string_view(),
                                        style->fontSize() * getScaleFactor());
}

Ref<String> GetFontNameFromStyle(const StyleObject* style) { return style ? style->fontNameFromStyle() : nullptr; }

}  // namespace tsr
