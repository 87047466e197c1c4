#pragma once
// Named nodes of the XML element tree. A name, value or text is either a slice of the
// document text it was parsed from (kept exactly as written) or a string the program set
// (an override). The text buffer that slices point into is held by the item, or, for items
// made by a parse, by the parse's region, which lives as long as any of its items; so a tree
// or a copy of one stays valid after its document is gone.
//
// Counting. The items a parse makes are members of one group, the parse's region (see
// XMLNodePool.h): a reference to any of them (a Ref, an array, a holder) holds the region, that
// is every node the parse made, and the region goes whole once nothing holds any. Entries of a
// member's lists hold nothing, so a parsed tree is released without visiting its nodes. The
// rules for what the program does to such a tree:
// - Detached (taken out of its list): a member stays a member, alive while its region is. Kept
//   after its document is gone, it keeps the whole region; dropped, it goes with the region.
// - Moved within its document's tree: nothing changes but the lists.
// - Added to a member's list, an item the program made (or a copy) joins that group, with all
//   it holds: from then on it is counted and ended like the parse's own nodes.
// - Added to a member's list, a member of another document stays where it is and the entry holds
//   its region, unless that region already holds this one's (directly or through others), when
//   the entry takes a copy instead: two regions never hold each other.
// - Added to a list of a tag outside any group (a document's root, a tag the program made that
//   no parsed tree holds), any item is held by the entry, as before.
// - Renamed, given a value or text, watched or given lists of its own: the member is noted and
//   what it holds is released when its region goes.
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
        : m_szUnits(const_cast<char16_t*>(source->data())),
          m_uiLength(source->length()),
          m_pSource(std::move(source)) {}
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

// What an item rarely needs, made the first time it does: strings the program set, the text
// buffer a copy or a program-made item holds, and slice buffers other than the text of the
// parse that made the item.
struct XMLItemExtra {
    TSR_XML_POOLED
    Ref<String> m_psNameOverride;
    Ref<String> m_psValueOverride;  // an attribute's
    Ref<String> m_psCTextOverride;  // a tag's
    Ref<XMLTextBuffer> m_pTextBuffer;
    const char16_t* m_szName_ = nullptr;
    const char16_t* m_szValue_ = nullptr;
    const char16_t* m_szCText_ = nullptr;
};

class XMLItem : public Object {
public:
    TSR_XML_POOLED
    XMLItem() = default;
    XMLItem(const char16_t* buffer, uint32_t length) : XMLItem(buffer, 0, length) {}
    XMLItem(const char16_t* buffer, uint32_t offset, uint32_t length) : m_uiNameOffset(offset), m_uiNameLength(length) {
        if (buffer) Extra().m_szName_ = buffer;
    }
    explicit XMLItem(const String* name);
    // Made by a parse whose region holds the text: the name is a slice of that text.
    struct InParsedText {};
    // A member of the parse's group, held by nothing yet.
    XMLItem(InParsedText, uint32_t offset, uint32_t length)
        : Object(GroupMember{}),
          m_uiNameOffset(offset),
          m_uiNameLength(length),
          m_uFlags(kTextInRegion | kNameInText) {}
    ~XMLItem() override { delete m_pExtra; }
    XMLItem(const XMLItem&) = delete;
    XMLItem& operator=(const XMLItem&) = delete;

    Ref<String> GetName_() const;
    Ref<String> GetNamespace() const;
    // GetNamespace's prefix without making a string (empty where it gives null), valid while the
    // item's name is.
    std::u16string_view NamespaceView() const;
    void SetName(const char16_t* buffer, uint32_t length) { SetName(buffer, 0, length); }
    void SetName(const char16_t* buffer, uint32_t offset, uint32_t length) {
        SetSliceBuffer(buffer, kNameInText, &XMLItemExtra::m_szName_);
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

    // The name as it is held (override, else slice), without making a string. A parsed name with
    // nothing set on it, as nearly every one read is, is the slice of the parse's text.
    std::u16string_view NameView() const {
        if (!m_pExtra && (m_uFlags & kNameInText)) return SliceView(RegionText(), m_uiNameOffset, m_uiNameLength);
        return HeldNameView();
    }
    // The buffer the name slice points into (null when there is none).
    const char16_t* NameBuffer() const {
        return (m_uFlags & kNameInText) ? RegionText() : (m_pExtra ? m_pExtra->m_szName_ : nullptr);
    }
    String* NameOverride() const { return m_pExtra ? m_pExtra->m_psNameOverride.get() : nullptr; }
    // The buffer the slices of this item point into; held so that they stay valid.
    void SetTextBuffer(XMLTextBuffer* buffer) {
        // The builder sets the same buffer again on every text run: skip the count traffic.
        if (m_pExtra ? m_pExtra->m_pTextBuffer.get() != buffer : buffer != nullptr) Extra().m_pTextBuffer = buffer;
    }
    XMLTextBuffer* GetTextBuffer() const {
        if (m_pExtra && m_pExtra->m_pTextBuffer) return m_pExtra->m_pTextBuffer.get();
        return (m_uFlags & kTextInRegion) ? RegionTextBuffer() : nullptr;
    }
    // Made by a parse whose region holds the text buffer (only the parsed-text constructors
    // say so, and only the tree builder calls them).
    bool TextInRegion() const { return (m_uFlags & kTextInRegion) != 0; }
    // Whether NameView() is the held slice of the parse's text (a parsed name with nothing set on
    // the item): a reader comparing many names then reads them where they lie, in ParsedText().
    bool NameIsParsedSlice() const { return !m_pExtra && (m_uFlags & kNameInText); }
    // The parse's text, for an item made by a parse (TextInRegion()) only.
    const char16_t* ParsedText() const { return RegionText(); }
    // --- the group (see the top of this file) -----------------------------------------------
    // Whether both are members of the same group.
    bool InGroupWith(const XMLItem* other) const {
        return isGroupMember() && other->isGroupMember() && XMLNodePool::SameRegion(this, other);
    }
    // Whether an entry of this item's lists for `item` holds a reference.
    bool EntryHolds(const XMLItem* item) const { return !isGroupMember() || !InGroupWith(item); }
    // A member's group ends it when it goes (what it holds must then be released).
    void NoteEndWithGroup() {
        if (m_uFlags & kEndsWithGroup) return;
        m_uFlags |= kEndsWithGroup;
        XMLNodePool::EndWithGroup(this);
    }
    // This item, which belongs to no group, joins the group of the member `groupMember`.
    void JoinGroupOf(const XMLItem* groupMember) {
        const int32_t held = enterGroup();
        m_uFlags |= kEndsWithGroup;
        XMLNodePool::JoinGroup(this, groupMember, held);
    }

    // Slices are offsets into a buffer: the text of the parse that made the item, or one held
    // in the item's extra part. A parsed part cannot exceed 32 bits of units.
    // The fields of 4 bytes or less come first, in the word the object's own fields end in.
    uint32_t m_uiNameOffset = 0;

protected:
    enum : uint8_t {
        kTextInRegion = 1,  // the item's parse region holds the text buffer
        kNameInText = 2,  // the name is a slice of that text
        kSecondInText = 4,  // so is the value or the text
        kEndsWithGroup = 8,  // a member its group ends when it goes
    };
    ObjectGroup* memberGroup() const noexcept override { return XMLNodePool::GroupOf(this); }
    std::u16string_view NameForNamespace() const;
    std::u16string_view HeldNameView() const;
    std::u16string_view SliceView(const char16_t* buffer, uint32_t offset, uint32_t length) const {
        return (buffer && length) ? std::u16string_view(buffer + offset, length) : std::u16string_view();
    }
    XMLItemExtra& Extra() {
        if (!m_pExtra) {
            m_pExtra = new XMLItemExtra();
            if (isGroupMember()) NoteEndWithGroup();
        }
        return *m_pExtra;
    }
    // Only the parser makes items whose region holds their text, and only as XMLTag and
    // XMLAttribute, which nothing derives from: the item is the start of its block, with no look
    // at its dynamic type to find it.
    XMLTextBuffer* RegionTextBuffer() const {
        return static_cast<XMLTextBuffer*>(XMLNodePool::KeptForParsed(static_cast<const void*>(this)));
    }
    const char16_t* RegionText() const { return RegionTextBuffer()->m_szUnits; }
    // Where a slice set from `buffer` finds it again: the parse's text when it is that, else
    // the extra part.
    void SetSliceBuffer(const char16_t* buffer, uint8_t inTextFlag, const char16_t* XMLItemExtra::*field) {
        if (buffer && (m_uFlags & kTextInRegion) && buffer == RegionText()) {
            m_uFlags |= inTextFlag;
            if (m_pExtra) m_pExtra->*field = nullptr;
            return;
        }
        m_uFlags &= static_cast<uint8_t>(~inTextFlag);
        if (buffer || m_pExtra) Extra().*field = buffer;
    }
    const char16_t* SecondBuffer(const char16_t* XMLItemExtra::*field) const {
        return (m_uFlags & kSecondInText) ? RegionText() : (m_pExtra ? m_pExtra->*field : nullptr);
    }

    XMLItemExtra* m_pExtra = nullptr;

public:
    uint32_t m_uiNameLength = 0;

protected:
    uint8_t m_uFlags = 0;
};

class XMLAttribute final : public XMLItem {
public:
    XMLAttribute() = default;
    XMLAttribute(const char16_t* nameBuffer, uint32_t nameLength, const char16_t* valueBuffer, uint32_t valueLength)
        : XMLAttribute(nameBuffer, 0, nameLength, valueBuffer, 0, valueLength) {}
    XMLAttribute(const char16_t* buffer, uint32_t nameOffset, uint32_t nameLength, const char16_t* valueBuffer,
                 uint32_t valueOffset, uint32_t valueLength)
        : XMLItem(buffer, nameOffset, nameLength), m_uiValueOffset(valueOffset), m_uiValueLength(valueLength) {
        if (valueBuffer) Extra().m_szValue_ = valueBuffer;
    }
    // Name and value slices of the text of the parse that makes it.
    XMLAttribute(InParsedText parsed, uint32_t nameOffset, uint32_t nameLength, uint32_t valueOffset,
                 uint32_t valueLength)
        : XMLItem(parsed, nameOffset, nameLength), m_uiValueOffset(valueOffset), m_uiValueLength(valueLength) {
        m_uFlags |= kSecondInText;
    }
    XMLAttribute(const String* name, Ref<String> value);

    void SetValue(const char16_t* buffer, uint32_t length) { SetValueEx(buffer, 0, length); }
    void SetValueEx(const char16_t* buffer, uint32_t offset, uint32_t length) {
        SetSliceBuffer(buffer, kSecondInText, &XMLItemExtra::m_szValue_);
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

    // The value as it is held (override, else slice), quotes included; a parsed value with nothing
    // set on it is the slice of the parse's text.
    std::u16string_view ValueView() const {
        if (!m_pExtra && (m_uFlags & kSecondInText)) return SliceView(RegionText(), m_uiValueOffset, m_uiValueLength);
        return HeldValueView();
    }
    // Whether ValueView() is the held slice of ParsedText() (a parsed value with nothing set on
    // the attribute).
    bool ValueIsParsedSlice() const { return !m_pExtra && (m_uFlags & kSecondInText); }
    // The value as it is held without its quotes, references not decoded.
    std::u16string_view UnquotedValueView() const {
        std::u16string_view value = ValueView();
        if (!value.empty() && (value.front() == u'"' || value.front() == u'\'')) value.remove_prefix(1);
        if (!value.empty() && (value.back() == u'"' || value.back() == u'\'')) value.remove_suffix(1);
        return value;
    }
    bool HasValue() const { return ValueOverride() || ValueBuffer(); }
    // The buffer the value slice points into (null when there is none).
    const char16_t* ValueBuffer() const { return SecondBuffer(&XMLItemExtra::m_szValue_); }
    String* ValueOverride() const { return m_pExtra ? m_pExtra->m_psValueOverride.get() : nullptr; }

    uint32_t m_uiValueOffset = 0;
    uint32_t m_uiValueLength = 0;

private:
    std::u16string_view HeldValueView() const;
};

// Value preparation shared by XMLAttribute::SetValue_ and XMLTag::AddAttributeEx.
Ref<String> XMLPrepareAttributeValue(const String* value, bool copy, bool quote);

}  // namespace tsr
