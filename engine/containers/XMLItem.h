#pragma once
// Named nodes of the XML element tree. A name, value or text is either a slice of the
// document text it was parsed from (kept exactly as written) or a string the program set
// (an override). The text buffer that slices point into is held by the item, or, for items
// made by a parse, by the parse's region, which lives as long as any of its items; so a tree
// or a copy of one stays valid after its document is gone.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/containers/XMLNodePool.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class BaseBinaryOutputStream;
class ObjectRef;

// The UTF-16 text of a parsed document: a buffer from the C allocator that it owns, or the
// units of an immutable string that it holds.
class XMLTextBuffer final : public Object {
public:
    XMLTextBuffer(char16_t* units, uint32_t length) : m_szUnits(units), m_uiLength(length) {}
    explicit XMLTextBuffer(Ref<String> source)
        : m_szUnits(const_cast<char16_t*>(source->data())), m_uiLength(source->length()), m_pSource(std::move(source)) {}
    ~XMLTextBuffer() override {
        if (!m_pSource) std::free(m_szUnits);
    }
    XMLTextBuffer(const XMLTextBuffer&) = delete;
    XMLTextBuffer& operator=(const XMLTextBuffer&) = delete;

    char16_t* m_szUnits;
    uint32_t m_uiLength;

private:
    Ref<String> m_pSource;
};

class XMLItem : public Object {
public:
    TSR_XML_POOLED
    XMLItem() = default;
    XMLItem(const char16_t* buffer, uint32_t length) : XMLItem(buffer, 0, length) {}
    XMLItem(const char16_t* buffer, uint32_t offset, uint32_t length)
        : m_szName_(buffer), m_uiNameOffset(offset), m_uiNameLength(length) {}
    explicit XMLItem(const String* name);

    Ref<String> GetName_() const;
    Ref<String> GetNamespace() const;
    void SetName(const char16_t* buffer, uint32_t length) { SetName(buffer, 0, length); }
    void SetName(const char16_t* buffer, uint32_t offset, uint32_t length) {
        m_szName_ = buffer;
        m_uiNameOffset = offset;
        m_uiNameLength = length;
    }
    void SetName(Ref<String> name);

    bool MatchName(const String* name) const;
    bool MatchName(std::u16string_view name) const;
    bool MatchFullName(const String* prefix, const String* localName) const;
    bool MatchNamespace(const String* prefix, ObjectRef* holder) const;
    bool MatchNameEx(const char16_t* buffer, uint32_t offset, uint32_t length) const;
    bool Match(const XMLItem* other) const;

    virtual bool WriteToStream(BaseBinaryOutputStream* stream, int32_t mode);
    bool WriteNameToStream(BaseBinaryOutputStream* stream) const;
    void Output() const {}
    void OutputName() const {}

    // The name as it is held (override, else slice), without making a string.
    std::u16string_view NameView() const;
    // The buffer the slices of this item point into; held so that they stay valid.
    void SetTextBuffer(XMLTextBuffer* buffer) {
        // The builder sets the same buffer again on every text run: skip the count traffic.
        if (m_pTextBuffer.get() != buffer) m_pTextBuffer = buffer;
    }
    XMLTextBuffer* GetTextBuffer() const {
        if (m_pTextBuffer || !m_bTextInRegion) return m_pTextBuffer.get();
        return static_cast<XMLTextBuffer*>(XMLNodePool::KeptFor(dynamic_cast<const void*>(this)));
    }
    // Made by a parse whose region holds the text buffer (set by the tree builder only).
    void SetTextInRegion() { m_bTextInRegion = true; }
    bool TextInRegion() const { return m_bTextInRegion; }

    const char16_t* m_szName_ = nullptr;
    uint32_t m_uiNameOffset = 0;
    uint32_t m_uiNameLength = 0;
    Ref<String> m_psNameOverride;

protected:
    std::u16string_view SliceView(const char16_t* buffer, uint32_t offset, uint32_t length) const {
        return (buffer && length) ? std::u16string_view(buffer + offset, length) : std::u16string_view();
    }
    Ref<XMLTextBuffer> m_pTextBuffer;
    bool m_bTextInRegion = false;
};

class XMLAttribute : public XMLItem {
public:
    XMLAttribute() = default;
    XMLAttribute(const char16_t* nameBuffer, uint32_t nameLength, const char16_t* valueBuffer, uint32_t valueLength)
        : XMLItem(nameBuffer, 0, nameLength), m_szValue_(valueBuffer), m_uiValueLength(valueLength) {}
    XMLAttribute(const char16_t* buffer, uint32_t nameOffset, uint32_t nameLength, const char16_t* valueBuffer,
                 uint32_t valueOffset, uint32_t valueLength)
        : XMLItem(buffer, nameOffset, nameLength),
          m_szValue_(valueBuffer),
          m_uiValueOffset(valueOffset),
          m_uiValueLength(valueLength) {}
    XMLAttribute(const String* name, Ref<String> value);

    void SetValue(const char16_t* buffer, uint32_t length) { SetValueEx(buffer, 0, length); }
    void SetValueEx(const char16_t* buffer, uint32_t offset, uint32_t length) {
        m_szValue_ = buffer;
        m_uiValueOffset = offset;
        m_uiValueLength = length;
    }
    void SetValue_(const String* value, bool copy, bool quote);
    Ref<String> GetValue_(bool decode) const;
    Ref<String> GetUnquotedValue(bool decode) const;
    Ref<XMLAttribute> copy() const;
    bool MatchValue(const String* string) const;
    bool Match(const XMLAttribute* other) const;
    bool WriteToStream(BaseBinaryOutputStream* stream, int32_t mode) override;
    void Output() const {}

    // The value as it is held (override, else slice), quotes included.
    std::u16string_view ValueView() const;
    bool HasValue() const { return m_psValueOverride || m_szValue_; }

    const char16_t* m_szValue_ = nullptr;
    uint32_t m_uiValueOffset = 0;
    uint32_t m_uiValueLength = 0;
    Ref<String> m_psValueOverride;
};

// Value preparation shared by XMLAttribute::SetValue_ and XMLTag::AddAttributeEx.
Ref<String> XMLPrepareAttributeValue(const String* value, bool copy, bool quote);

}  // namespace tsr
