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
    setFontNameIndex(other->fontNameIndex(), other->fileFontName());
    setFontSize(other->fontSize());
    setColor(other->color());
    setBackColor(other->backColor());
}

Ref<String> StyleObject::fontName() const { return FontManager::FontFamilyNameFromIndex(fontNameIndex()); }

Ref<String> StyleObject::savedFontName() const {
    if (_fileFontName && !_fileFontName->empty()) return _fileFontName;
    return fontName();
}

Ref<String> StyleObject::fontNameFromStyle() const {
    return FontManager::FontNameFromIndexAndStyle(fontNameIndex(), bold(), italic());
}

namespace {

bool sameFileFontName(const String* a, const String* b) {
    const bool hasA = a && !a->empty(), hasB = b && !b->empty();
    return hasA == hasB && (!hasA || a->isEqualToString(b));
}

}  // namespace

bool StyleObject::isEqualTo(const StyleObject* other) const {
    return other && bold() == other->bold() && italic() == other->italic() && underline() == other->underline() &&
           fontNameIndex() == other->fontNameIndex() && fontSize() == other->fontSize() && color() == other->color() &&
           backColor() == other->backColor() && sameFileFontName(_fileFontName.get(), other->_fileFontName.get());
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
    if (bits & kStyleChangeFontNameIndex) setFontNameIndex(change->fontNameIndex(), change->fileFontName());
    setMask(bits);
}

void StyleChange::XORStyleChange(const StyleChange* change) {
    if (!change) return;
    const int32_t bits = change->mask();
    if (bits & kStyleChangeBold) setBold(!change->bold());
    if (bits & kStyleChangeItalic) setItalic(!change->italic());
    if (bits & kStyleChangeUnderline) setUnderline(!change->underline());
    if (bits & kStyleChangeFontSize) setFontSize(change->fontSize());
    if (bits & kStyleChangeFontNameIndex) setFontNameIndex(change->fontNameIndex(), change->fileFontName());
    if (bits & kStyleChangeColor) setColor(change->color());
    if (bits & kStyleChangeBackColor) setBackColor(change->backColor());
    setMask(bits);
}

}  // namespace tsr
