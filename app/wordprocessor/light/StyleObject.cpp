#include "app/wordprocessor/light/StyleObject.h"

#include "Classes/UI/foundation/FontManager.h"

namespace tsr {

StyleObject::StyleObject() { setFontNameIndex(FontManager::GetDefaultFontIndex()); }

StyleObject::StyleObject(bool bold, bool italic, bool underline, int32_t fontNameIndex, float fontSize, uint32_t color,
                         uint32_t backColor) {
    setBold(bold);
    setItalic(italic);
    setUnderline(underline);
    setFontNameIndex(fontNameIndex);
    setFontSize(fontSize);
    setColor(color);
    setBackColor(backColor);
}

StyleObject::StyleObject(const StyleObject* other) : StyleObject() {
    if (!other) return;
    setBold(other->bold());
    setItalic(other->italic());
    setUnderline(other->underline());
    setFontNameIndex(other->fontNameIndex());
    setFontSize(other->fontSize());
    setColor(other->color());
    setBackColor(other->backColor());
}

Ref<String> StyleObject::fontName() const { return FontManager::FontFamilyNameFromIndex(fontNameIndex()); }

Ref<String> StyleObject::fontNameFromStyle() const {
    return FontManager::FontNameFromIndexAndStyle(fontNameIndex(), bold(), italic());
}

bool StyleObject::isEqualTo(const StyleObject* other) const {
    return other && bold() == other->bold() && italic() == other->italic() && underline() == other->underline() &&
           fontNameIndex() == other->fontNameIndex() && fontSize() == other->fontSize() && color() == other->color() &&
           backColor() == other->backColor();
}

Ref<StyleObject> StyleObject::Copy() const { return nullptr; }

Ref<String> StyleObject::fontDisplayNameFromIndex(int32_t index) { return GetFontFamilyName(index); }

int32_t StyleObject::fontIndexOfDisplayName(const String* name) { return GetFontFamilyIndex(name); }

Ref<StyleObject> StyleChange::Copy() const {
    Ref<StyleChange> copy = make<StyleChange>(static_cast<const StyleObject*>(this));
    copy->setMask(mask());
    return copy;
}

void StyleChange::updateFromStyleChange(const StyleChange* change) {
    if (!change) return;
    const int32_t bits = change->mask();
    if (bits & kStyleChangeBold) setBold(change->bold());
    if (bits & kStyleChangeItalic) setItalic(change->italic());
    if (bits & kStyleChangeUnderline) setUnderline(change->underline());
    if (bits & kStyleChangeFontSize) setFontSize(change->fontSize());
    if (bits & kStyleChangeColor) setColor(change->color());
    if (bits & kStyleChangeBackColor) setBackColor(change->backColor());
    if (bits & kStyleChangeFontNameIndex) setFontNameIndex(change->fontNameIndex());
    setMask(bits);
}

void StyleChange::XORStyleChange(const StyleChange* change) {
    if (!change) return;
    const int32_t bits = change->mask();
    if (bits & kStyleChangeBold) setBold(!change->bold());
    if (bits & kStyleChangeItalic) setItalic(!change->italic());
    if (bits & kStyleChangeUnderline) setUnderline(!change->underline());
    if (bits & kStyleChangeFontSize) setFontSize(change->fontSize());
    if (bits & kStyleChangeFontNameIndex) setFontNameIndex(change->fontNameIndex());
    if (bits & kStyleChangeColor) setColor(change->color());
    if (bits & kStyleChangeBackColor) setBackColor(change->backColor());
    setMask(bits);
}

}  // namespace tsr
