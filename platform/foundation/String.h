#pragma once
// Immutable and mutable UTF-16 strings. Lengths and indexes count 16-bit code units.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/foundation/Object.h"
#include "platform/foundation/SmallObjectPool.h"

namespace tsr {

class String : public Object {
public:
    TSR_SMALL_OBJECT_POOLED
    String() = default;
    explicit String(std::u16string text) : m_text(std::move(text)) {}
    String(const char16_t* units, size_t count) : m_text(units, count) {}

    static Ref<String> create(std::u16string text) { return make<String>(std::move(text)); }
    static Ref<String> create(std::u16string_view text) { return make<String>(std::u16string(text)); }
    static Ref<String> literal(const char16_t* text) { return make<String>(std::u16string(text)); }
    // Null when the bytes are not valid UTF-8.
    static Ref<String> createFromUTF8(std::string_view utf8);
    // Invalid bytes become U+FFFD; for text known to be ours (messages, literals).
    static Ref<String> fromUTF8(std::string_view utf8);

    uint32_t length() const { return static_cast<uint32_t>(m_text.size()); }
    bool empty() const { return m_text.empty(); }
    char16_t characterAtIndex(uint32_t index) const;  // throws "NSRangeException" past the end
    const std::u16string& u16() const { return m_text; }
    std::u16string_view view() const { return m_text; }
    const char16_t* data() const { return m_text.data(); }
    std::string toUTF8() const;

    Ref<String> substring(uint32_t location, uint32_t length) const;
    bool isEqualToString(const String* other) const { return other && other->m_text == m_text; }
    bool hasPrefix(std::u16string_view prefix) const { return view().starts_with(prefix); }
    bool hasSuffix(std::u16string_view suffix) const { return view().ends_with(suffix); }
    // Ordinal (code unit) comparison: negative, 0 or positive.
    int compare(const String* other) const;

    bool isEqual(const Object* other) const override;
    size_t hash() const override;
    Ref<String> description() const override;
    // An immutable copy (or this object when it is already immutable).
    virtual Ref<String> copy() const;
    virtual bool isMutable() const { return false; }

protected:
    std::u16string m_text;
};

class MutableString : public String {
public:
    MutableString() = default;
    explicit MutableString(std::u16string text) : String(std::move(text)) {}
    static Ref<MutableString> create(std::u16string_view text = {}) {
        return make<MutableString>(std::u16string(text));
    }

    std::u16string& mutableU16() { return m_text; }
    void setString(std::u16string_view text) { m_text.assign(text); }
    void appendString(const String* text) {
        if (text) m_text.append(text->view());
    }
    void append(std::u16string_view text) { m_text.append(text); }
    void appendCharacter(char16_t c) { m_text.push_back(c); }
    // Range operations throw "NSRangeException" when the range leaves the string.
    void insertString(std::u16string_view text, uint32_t location);
    void deleteCharactersInRange(uint32_t location, uint32_t length);
    void replaceCharactersInRange(uint32_t location, uint32_t length, std::u16string_view text);

    Ref<String> copy() const override { return String::create(m_text); }
    bool isMutable() const override { return true; }
};

inline Ref<String> operator""_s(const char16_t* text, size_t length) {
    return String::create(std::u16string_view(text, length));
}

// UTF-8 source text ("abc"_s).
inline Ref<String> operator""_s(const char* text, size_t length) {
    return String::fromUTF8(std::string_view(text, length));
}

}  // namespace tsr
