#include "platform/foundation/String.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/Utf.h"

namespace tsr {
namespace {

void checkRange(uint32_t location, uint32_t length, size_t size) {
    if (location > size || length > size - location)
        throw Exception("NSRangeException", "Range or index out of bounds");
}

}  // namespace

Ref<String> String::createFromUTF8(std::string_view utf8) {
    auto decoded = utf::decodeUTF8(utf8);
    if (!decoded) return nullptr;
    return make<String>(std::move(*decoded));
}

Ref<String> String::fromUTF8(std::string_view utf8) { return make<String>(utf::decodeUTF8Lossy(utf8)); }

char16_t String::characterAtIndex(uint32_t index) const {
    checkRange(index, 1, m_text.size());
    return m_text[index];
}

std::string String::toUTF8() const { return utf::encodeUTF8(m_text); }

Ref<String> String::substring(uint32_t location, uint32_t length) const {
    checkRange(location, length, m_text.size());
    return make<String>(m_text.substr(location, length));
}

int String::compare(const String* other) const {
    const std::u16string_view b = other ? other->view() : std::u16string_view();
    const int c = view().compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool String::isEqual(const Object* other) const {
    if (other == this) return true;
    auto* s = dynamic_cast<const String*>(other);
    return s && s->m_text == m_text;
}

size_t String::hash() const { return std::hash<std::u16string_view>()(m_text); }

Ref<String> String::description() const { return copy(); }

Ref<String> String::copy() const { return Ref<String>(const_cast<String*>(this)); }

void MutableString::insertString(std::u16string_view text, uint32_t location) {
    checkRange(location, 0, m_text.size());
    m_text.insert(location, text);
}

void MutableString::deleteCharactersInRange(uint32_t location, uint32_t length) {
    checkRange(location, length, m_text.size());
    m_text.erase(location, length);
}

void MutableString::replaceCharactersInRange(uint32_t location, uint32_t length, std::u16string_view text) {
    checkRange(location, length, m_text.size());
    m_text.replace(location, length, text);
}

}  // namespace tsr
