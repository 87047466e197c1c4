// The storage library's element tree: names, values and texts read from slices or overrides,
// written out as XML, searched, edited and copied.
#include <cstdlib>
#include <string>

#include "CloudSDK/Services/CloudRirizoReruzu_Arrays.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Encodings.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Values.h"
#include "CloudSDK/Services/CloudXML.h"

namespace tsr {
namespace RR = CloudRirizoReruzu;
namespace {

// An empty slice gives the shared empty string, not null, so callers may call methods on the
// answer without a check.
Ref<String> cloudSliceString(const char16_t* chars, uint32_t offset, uint32_t length) {
    if (length == 0 || !chars) return RR::GetEmptyString();
    return RR::StringWithTChars(chars, offset, length);
}

// The lengths are compared first, which bounds the loop for both sides. With length 0 chars is
// never read and may be null.
bool cloudSliceEquals(const char16_t* chars, uint32_t offset, uint32_t length, std::u16string_view other) {
    if (other.size() != length) return false;
    for (uint32_t i = 0; i < length; ++i)
        if (chars[offset + i] != other[i]) return false;
    return true;
}

// A null string reads as an empty view, so the matching code needs no null branch of its own. The
// view borrows the string's units and must not outlive it.
std::u16string_view cloudViewOf(const String* s) { return RR::IsNull(s) ? std::u16string_view() : s->view(); }

// A slice as the XML writer emits it: ASCII unit by unit without a string, else through UTF-8.
bool cloudWriteSlice(CloudBaseBinaryOutputStream* stream, const char16_t* chars, uint32_t offset, uint32_t length) {
    if (length == 0) return true;
    if (CloudRirizoReruzu::NeedsUTF8Encoding(chars, offset, length)) {
        Ref<String> s = RR::StringWithTChars(chars, offset, length);
        return RR::WriteANSIString(stream, s.get(), false);
    }
    // Goes out in pieces of at most 256 bytes: 600 units make writes of 256, 256 and 88. If one
    // write fails, the earlier pieces are already in the stream.
    uint8_t chunk[256];
    for (uint32_t done = 0; done < length;) {
        const uint32_t n = std::min<uint32_t>(length - done, sizeof chunk);
        // One unit becomes one byte here. That holds only because a slice needing UTF-8 has left
        // through the branch above.
        for (uint32_t i = 0; i < n; ++i) chunk[i] = static_cast<uint8_t>(chars[offset + done + i]);
        if (!RR::WriteData(stream, chunk, 0, n)) return false;
        done += n;
    }
    return true;
}

// A text slice the parser took from a CDATA section: the source holds the section's opening right
// before it and its closing right after. Ordinary text never directly follows "<![CDATA[", since
// an unclosed section is read as a tag whose name runs on from there. Only a slice into the parsed
// block it is kept by is looked around: the block's length bounds the look, where a slice a
// caller set by hand has no known end.
bool cloudSliceIsCData(const Object* keeper, const char16_t* chars, uint32_t offset, uint32_t length) {
    static constexpr std::u16string_view kOpen = u"<![CDATA[";
    static constexpr std::u16string_view kClose = u"]]>";
    const auto* block = dynamic_cast<const CloudXMLTextBlock*>(keeper);
    // The minimum offset keeps the look backwards inside the block; without it the subtraction
    // below would wrap. A null keeper, or one of another type, also ends here, because the cast
    // gives null.
    if (!chars || !block || block->m_pUnits != chars || offset < kOpen.size()) return false;
    // Summed in 64 bits so that a large offset and length cannot wrap around and pass the test.
    if (uint64_t(offset) + length + kClose.size() > block->m_uiLength) return false;
    // For "<a><![CDATA[x]]></a>" the slice is offset 12, length 1: units 3 to 11 are compared with
    // the opening and units 13 to 15 with the closing.
    return std::u16string_view(chars + offset - kOpen.size(), kOpen.size()) == kOpen &&
           std::u16string_view(chars + offset + length, kClose.size()) == kClose;
}

// The cast is unchecked, so the sub-tag list must hold nothing but tags and null markers. A marker
// is turned into a plain null, which the callers test for.
CloudXMLTag* cloudTagAt(const Array* list, uint32_t index) {
    Object* o = RR::GetObjectAtSafe(list, index);
    return RR::IsNull(o) ? nullptr : static_cast<CloudXMLTag*>(o);
}

CloudXMLAttribute* cloudAttributeAt(const Array* list, uint32_t index) {
    Object* o = RR::GetObjectAtSafe(list, index);
    return RR::IsNull(o) ? nullptr : static_cast<CloudXMLAttribute*>(o);
}

}  // namespace

// The units are given back with free, so the block must come from the malloc family and belong to
// this object alone.
CloudXMLTextBlock::~CloudXMLTextBlock() { std::free(m_pUnits); }

// ===== names ==================================================================================

CloudXMLItem* CloudXMLItem::init(const char16_t* chars, uint32_t length) { return init(chars, 0, length); }

// The item only points at the characters and does not own them. Whatever holds them, normally the
// text keeper, has to live as long as the slice is used. Clearing the override makes the slice
// count.
CloudXMLItem* CloudXMLItem::init(const char16_t* chars, uint32_t offset, uint32_t length) {
    m_szName_ = chars;
    m_uiNameOffset = offset;
    m_uiNameLength = length;
    m_psNameOverride = nullptr;
    return this;
}

// A name given as a string becomes the override, which takes precedence over the slice in
// GetName_, MatchName and WriteNameToStream.
CloudXMLItem* CloudXMLItem::init(const String* name) {
    init(nullptr, 0, 0);
    m_psNameOverride = RR::StringWithString(name, false, -1);
    return this;
}

Ref<String> CloudXMLItem::GetName_() const {
    if (m_psNameOverride) return m_psNameOverride;
    return cloudSliceString(m_szName_, m_uiNameOffset, m_uiNameLength);
}

// Returns the part before the first colon, or null without a colon: "a:b" gives "a" and "b" gives
// null. An override that is empty does not count here; the slice is read instead.
Ref<String> CloudXMLItem::GetNamespace() const {
    if (m_psNameOverride && !m_psNameOverride->empty()) {
        const size_t colon = m_psNameOverride->view().find(u':');
        if (colon == std::u16string_view::npos) return nullptr;
        return RR::SubStringToIndex(m_psNameOverride.get(), static_cast<uint32_t>(colon));
    }
    for (uint32_t i = 0; i < m_uiNameLength; ++i)
        if (m_szName_[m_uiNameOffset + i] == u':') return RR::StringWithTChars(m_szName_, m_uiNameOffset, i);
    return nullptr;
}

// Changes the slice only. If the item has an override, GetName_ goes on answering with that.
void CloudXMLItem::SetName(const char16_t* chars, uint32_t offset, uint32_t length) {
    m_szName_ = chars;
    m_uiNameOffset = offset;
    m_uiNameLength = length;
}

// The string is shared, not copied, so later changes to it would show in the name. A null pointer
// removes the override and lets the slice count again.
void CloudXMLItem::SetName(const String* name) {
    if (name == m_psNameOverride.get()) return;
    m_psNameOverride = const_cast<String*>(name);
}

bool CloudXMLItem::Match(const CloudXMLItem* other) const {
    if (!other) return false;
    return RR::MatchString(GetName_().get(), other->GetName_().get());
}

// A slice is compared in place, with no string made for it; lookups run this for one list entry
// after another. A null name matches only an empty slice.
bool CloudXMLItem::MatchName(const String* name) const {
    if (m_psNameOverride) return RR::MatchString(m_psNameOverride.get(), name);
    return cloudSliceEquals(m_szName_, m_uiNameOffset, m_uiNameLength, cloudViewOf(name));
}

// Compares with "prefix:localName", or with the local name alone when the prefix is null or empty.
// An override is compared without regard to case, a slice unit by unit.
bool CloudXMLItem::MatchFullName(const String* prefix, const String* localName) const {
    const std::u16string_view p = cloudViewOf(prefix);
    const std::u16string_view l = cloudViewOf(localName);
    if (m_psNameOverride && !m_psNameOverride->empty()) {
        if (p.empty()) return RR::MatchStringNoCase(m_psNameOverride.get(), localName);
        Ref<MutableString> full = MutableString::create(p);
        full->appendCharacter(u':');
        full->append(l);
        return RR::MatchStringNoCase(m_psNameOverride.get(), full.get());
    }
    // The whole length is settled first, so the reads below stay inside the name. Prefix "a" with
    // local name "bc" needs 1 + 1 + 2 = 4 units.
    const size_t expected = p.empty() ? l.size() : p.size() + 1 + l.size();
    if (m_uiNameLength != expected) return false;
    const char16_t* name = m_szName_ + m_uiNameOffset;
    if (!p.empty()) {
        if (name[p.size()] != u':') return false;
        if (std::u16string_view(name, p.size()) != p) return false;
        name += p.size() + 1;
    }
    return std::u16string_view(name, l.size()) == l;
}

// Works on the slice alone, so an item named only by a string has length 0 and gives false. The
// holder is optional and is set only on a match.
bool CloudXMLItem::MatchNamespace(const String* prefix, CloudObjectRef* holder) const {
    const std::u16string_view p = cloudViewOf(prefix);
    // The name must be longer than the prefix, which also guarantees that the unit tested for the
    // colon exists.
    if (p.size() >= m_uiNameLength) return false;
    const char16_t* name = m_szName_ + m_uiNameOffset;
    if (std::u16string_view(name, p.size()) != p || name[p.size()] != u':') return false;
    const uint32_t rest = static_cast<uint32_t>(p.size()) + 1;
    // For "xmlns:a" and the prefix "xmlns", rest is 6 and the holder receives the 7 - 6 = 1 unit
    // "a".
    if (holder) holder->SetRef(RR::StringWithTChars(m_szName_, m_uiNameOffset + rest, m_uiNameLength - rest));
    return true;
}

// Looks at the slice only and ignores an override. For length 0 the function returns before any
// pointer arithmetic on chars.
bool CloudXMLItem::MatchNameEx(const char16_t* chars, uint32_t offset, uint32_t length) const {
    if (m_uiNameLength != length) return false;
    return length == 0 || cloudSliceEquals(m_szName_, m_uiNameOffset, m_uiNameLength, {chars + offset, length});
}

// A bare item has no written form, so it reports failure; attributes and tags bring their own
// version.
bool CloudXMLItem::WriteToStream(CloudBaseBinaryOutputStream*, int32_t) const { return false; }

bool CloudXMLItem::WriteNameToStream(CloudBaseBinaryOutputStream* stream) const {
    if (m_psNameOverride) return RR::WriteANSIString(stream, m_psNameOverride.get(), false);
    return cloudWriteSlice(stream, m_szName_, m_uiNameOffset, m_uiNameLength);
}

// ===== attributes ===============================================================================

CloudXMLAttribute* CloudXMLAttribute::init(const char16_t* name, uint32_t nameLength, const char16_t* value,
                                           uint32_t valueLength) {
    return init(name, 0, nameLength, value, 0, valueLength);
}

CloudXMLAttribute* CloudXMLAttribute::init(const char16_t* name, uint32_t nameOffset, uint32_t nameLength,
                                           const char16_t* value, uint32_t valueOffset, uint32_t valueLength) {
    CloudXMLItem::init(name, nameOffset, nameLength);
    SetValueEx(value, valueOffset, valueLength);
    m_psValueOverride = nullptr;
    return this;
}

// A null value leaves the attribute with an empty slice and no override, which reads as an empty
// string.
CloudXMLAttribute* CloudXMLAttribute::init(const String* name, String* value) {
    CloudXMLItem::init(name);
    SetValueEx(nullptr, 0, 0);
    m_psValueOverride = RR::IsNull(value) ? nullptr : value;
    return this;
}

// Only the slice is replaced; an override, if there is one, still decides what the value reads and
// writes as.
void CloudXMLAttribute::SetValueEx(const char16_t* chars, uint32_t offset, uint32_t length) {
    m_szValue_ = chars;
    m_uiValueOffset = offset;
    m_uiValueLength = length;
}

// The stored value has to carry its own quotes, because WriteToStream adds none. With quote set
// they are put on here; with neither flag the caller's string is shared as it is and should
// already have them.
void CloudXMLAttribute::SetValue_(String* value, bool copy, bool quote) {
    SetValueEx(nullptr, 0, 0);
    m_psValueOverride = nullptr;
    if (!copy && !quote) {
        m_psValueOverride = RR::IsNull(value) ? nullptr : value;
        return;
    }
    Ref<MutableString> prepared = RR::CopyAndMakeMutable(value, quote);
    if (quote) {
        // Quoting a missing value still has to give a pair of quotes, so an empty string is made
        // for them to go around.
        if (!prepared) prepared = MutableString::create();
        RR::DoPrependChar(prepared.get(), u'"');
        RR::DoAppendChar(prepared.get(), u'"');
    }
    m_psValueOverride = prepared;
}

// The answer includes the quotes as they stand in the value. GetUnquotedValue is the one to use
// for the bare content.
Ref<String> CloudXMLAttribute::GetValue_(bool decode) const {
    Ref<String> value =
        m_psValueOverride ? m_psValueOverride : cloudSliceString(m_szValue_, m_uiValueOffset, m_uiValueLength);
    return decode ? CloudXMLHelper::XMLDecodeTakingOwnership(std::move(value)) : value;
}

Ref<String> CloudXMLAttribute::GetUnquotedValue(bool decode) const {
    // The override is read in place: its units are the slice for the trimming below.
    const char16_t* chars = m_szValue_;
    uint32_t offset = m_uiValueOffset;
    uint32_t length = m_uiValueLength;
    if (m_psValueOverride) {
        chars = m_psValueOverride->data();
        offset = 0;
        length = m_psValueOverride->length();
    }
    auto isQuote = [](char16_t c) { return c == u'"' || c == u'\''; };
    if (length == 0) return RR::GetEmptyString();
    // At most one quote goes from each end, and the ends are treated independently, so a value
    // with a quote on one side only is accepted too. A lone quote mark becomes empty here, before
    // the last unit is looked at.
    if (isQuote(chars[offset])) {
        ++offset;
        if (--length == 0) return RR::GetEmptyString();
    }
    // The length shrinks only if the last unit is a quote, thanks to the order of the two
    // conditions. A quoted x of length 3 is 2 after the first step and 1 after this one.
    if (isQuote(chars[offset + length - 1]) && --length == 0) return RR::GetEmptyString();
    Ref<String> s = RR::StringWithTChars(chars, offset, length);
    // Decoding comes after the trimming, so a quote written as "&#34;" at the edge of the value
    // survives as content.
    return decode ? CloudXMLHelper::XMLDecodeTakingOwnership(std::move(s)) : s;
}

// The comparison ignores case, the kind of quotes and whether characters were written as
// references.
bool CloudXMLAttribute::MatchValue(const String* value) const {
    return RR::MatchStringNoCase(GetUnquotedValue(true).get(), value);
}

// The cast refuses null as well as items that are not attributes. Values are compared bare, so the
// same value in single and in double quotes is equal.
bool CloudXMLAttribute::Match(const CloudXMLItem* other) const {
    const auto* attribute = dynamic_cast<const CloudXMLAttribute*>(other);
    if (!attribute || !CloudXMLItem::Match(other)) return false;
    return RR::MatchString(GetUnquotedValue(true).get(), attribute->GetUnquotedValue(true).get());
}

// The value goes out just as it is stored. A parsed slice thereby keeps its original quotes and
// references, and nothing is escaped at this point.
bool CloudXMLAttribute::WriteToStream(CloudBaseBinaryOutputStream* stream, int32_t) const {
    if (!WriteNameToStream(stream) || !RR::WriteByte(stream, '=')) return false;
    if (m_psValueOverride) return RR::WriteANSIString(stream, m_psValueOverride.get(), false);
    return cloudWriteSlice(stream, m_szValue_, m_uiValueOffset, m_uiValueLength);
}

// The copy shares the name and value strings and points at the same characters. It takes the text
// keeper along because its slices would otherwise dangle once the source tree is gone.
Ref<CloudXMLItem> CloudXMLAttribute::Clone() const {
    Ref<CloudXMLAttribute> clone = make<CloudXMLAttribute>();
    if (m_psNameOverride) clone->CloudXMLItem::init(m_psNameOverride.get());
    else clone->CloudXMLItem::init(m_szName_, m_uiNameOffset, m_uiNameLength);
    clone->SetValueEx(m_szValue_, m_uiValueOffset, m_uiValueLength);
    clone->m_psValueOverride = m_psValueOverride;
    clone->SetTextKeeper(GetTextKeeper());
    return clone;
}

// ===== tags: construction, text and lists =======================================================

CloudXMLTag* CloudXMLTag::init(const char16_t* chars, uint32_t length, bool expand, bool header) {
    return init(chars, 0, length, expand, header);
}

// Sets the name and the two flags only; attributes, sub-tags and text that are already there stay.
CloudXMLTag* CloudXMLTag::init(const char16_t* chars, uint32_t offset, uint32_t length, bool expand, bool header) {
    CloudXMLItem::init(chars, offset, length);
    m_bExpandEmptyTag = expand;
    m_bHeaderTag = header;
    return this;
}

CloudXMLTag* CloudXMLTag::init(const String* name, bool expand, bool header) {
    CloudXMLItem::init(name);
    m_bExpandEmptyTag = expand;
    m_bHeaderTag = header;
    return this;
}

CloudXMLTag::~CloudXMLTag() {
    // Attributes first, then sub-tags, then the text: the order the lists were documented to go.
    if (m_pAttributes) RR::EmptyArray(m_pAttributes.get());
    m_pAttributes = nullptr;
    if (m_pSubTags) RR::EmptyArray(m_pSubTags.get());
    m_pSubTags = nullptr;
    m_psCTextOverride = nullptr;
}

Ref<String> CloudXMLTag::GetCText(bool decode) const {
    // An override is plain text, not XML, so it is returned as it is even when decode is set;
    // WriteToStream escapes it on the way out. Only a slice can hold references to decode.
    if (m_psCTextOverride) return m_psCTextOverride;
    Ref<String> text = cloudSliceString(m_szCText_, m_uiCTextOffset, m_uiCTextLength);
    return decode ? CloudXMLHelper::XMLDecodeTakingOwnership(std::move(text)) : text;
}

// The answer is a string of its own in the slice cases, so editing it does not change the tag. To
// store an edited text, hand it to SetCText.
Ref<MutableString> CloudXMLTag::GetMutableCText(bool decode) const {
    if (m_psCTextOverride) return RR::CopyAndMakeMutable(m_psCTextOverride.get(), true);
    if (m_uiCTextLength == 0) return RR::CreateEmptyMutableString();
    Ref<String> text = RR::StringWithTChars(m_szCText_, m_uiCTextOffset, m_uiCTextLength);
    return decode ? CloudXMLHelper::XMLDecode_(text.get()) : RR::CopyAndMakeMutable(text.get(), false);
}

// Replaces the slice and leaves an override alone, which then still wins in GetCText.
void CloudXMLTag::SetCText(const char16_t* chars, uint32_t offset, uint32_t length) {
    m_szCText_ = chars;
    m_uiCTextOffset = offset;
    m_uiCTextLength = length;
}

void CloudXMLTag::SetCText(String* text) {
    if (text == m_psCTextOverride.get()) return;
    // The old slice goes when a new string comes in; otherwise its length would still make
    // WriteToStream count the tag as having text, even with an empty override.
    SetCText(nullptr, 0, 0);
    m_psCTextOverride = RR::IsNull(text) ? nullptr : text;
}

// Both lists are created at the first addition, so a tag without any has null here, which counts
// as zero.
uint32_t CloudXMLTag::GetAttributeCount() const { return RR::CountSafe(m_pAttributes.get()); }
uint32_t CloudXMLTag::GetSubTagCount() const { return RR::CountSafe(m_pSubTags.get()); }
CloudXMLTag* CloudXMLTag::GetSubTag(uint32_t index) const { return cloudTagAt(m_pSubTags.get(), index); }
CloudXMLAttribute* CloudXMLTag::GetAttributeAt(uint32_t index) const {
    return cloudAttributeAt(m_pAttributes.get(), index);
}

void CloudXMLTag::GetAllAttributes(MutableArray* list) const {
    if (m_pAttributes) RR::AddObjectsToArray(list, m_pAttributes.get(), true);
}

void CloudXMLTag::GetAllSubTags(MutableArray* list) const {
    if (m_pSubTags) RR::AddObjectsToArray(list, m_pSubTags.get(), true);
}

// ===== tags: writing ============================================================================

bool CloudXMLTag::WriteToStream(CloudBaseBinaryOutputStream* stream, int32_t mode) const {
    // Writes straight into the stream and stops at the first failure, so false can leave an
    // incomplete element behind.
    if (!RR::WriteByte(stream, '<')) return false;
    if (m_bHeaderTag && !RR::WriteByte(stream, '?')) return false;
    if (!WriteNameToStream(stream)) return false;
    const uint32_t attributes = GetAttributeCount();
    for (uint32_t i = 0; i < attributes; ++i) {
        CloudXMLAttribute* attribute = GetAttributeAt(i);
        if (!RR::WriteByte(stream, ' ') || (attribute && !attribute->WriteToStream(stream, mode))) return false;
    }
    // A header tag ends here with "?>": text or sub-tags on it are not written, and it has no end
    // tag.
    if (m_bHeaderTag) return RR::WriteByte(stream, '?') && RR::WriteByte(stream, '>');
    // Mode 1 writes empty tags in the long form, mode 0 in the short one, and any other mode
    // leaves it to each tag's own flag. The mode is passed down unchanged to the sub-tags.
    const bool expand = mode == 1 ? true : mode == 0 ? false : m_bExpandEmptyTag != 0;
    const uint32_t subTags = GetSubTagCount();
    const bool hasText = m_uiCTextLength != 0 || (m_psCTextOverride && !m_psCTextOverride->empty());
    // The long form applies only to an empty tag without attributes. With expand set, an empty a
    // becomes "<a></a>", but with an attribute it still ends in "/>".
    const bool content = subTags != 0 || hasText || (expand && attributes == 0);
    if (!content) return RR::WriteByte(stream, '/') && RR::WriteByte(stream, '>');
    if (!RR::WriteByte(stream, '>')) return false;
    // Sub-tags take precedence over text: a tag that has both writes only its sub-tags.
    if (subTags != 0) {
        for (uint32_t i = 0; i < subTags; ++i) {
            CloudXMLTag* sub = GetSubTag(i);
            if (sub && !sub->WriteToStream(stream, mode)) return false;
        }
    } else if (m_psCTextOverride) {
        // An override holds plain text, so its markup characters are escaped. A slice comes from
        // the source and is already in XML form, which is why the branches below copy it
        // unchanged.
        Ref<String> escaped = CloudXMLHelper::CloudXMLEscapeText(m_psCTextOverride.get());
        if (!RR::WriteANSIString(stream, escaped.get(), false)) return false;
    } else if (cloudSliceIsCData(GetTextKeeper(), m_szCText_, m_uiCTextOffset, m_uiCTextLength)) {
        // A CDATA section's content is written with its markers: bare, a "<" or "&" in it
        // would make the output ill-formed.
        if (!cloudWriteSlice(stream, m_szCText_, m_uiCTextOffset - 9, m_uiCTextLength + 12)) return false;
    } else if (!cloudWriteSlice(stream, m_szCText_, m_uiCTextOffset, m_uiCTextLength)) {
        return false;
    }
    return RR::WriteByte(stream, '<') && RR::WriteByte(stream, '/') && WriteNameToStream(stream) &&
           RR::WriteByte(stream, '>');
}

// ===== tags: matching and lookup ================================================================

bool CloudXMLTag::Match(const CloudXMLItem* other) const {
    // Equality covers the whole subtree. Attributes and sub-tags are compared position by
    // position, so the same attributes in another order make two tags differ.
    const auto* tag = dynamic_cast<const CloudXMLTag*>(other);
    if (!tag || !CloudXMLItem::Match(other)) return false;
    const uint32_t attributes = GetAttributeCount();
    if (attributes != tag->GetAttributeCount()) return false;
    for (uint32_t i = 0; i < attributes; ++i) {
        CloudXMLAttribute* mine = GetAttributeAt(i);
        if (!mine || !mine->Match(tag->GetAttributeAt(i))) return false;
    }
    const uint32_t subTags = GetSubTagCount();
    if (subTags != tag->GetSubTagCount()) return false;
    // Text counts only where there are no sub-tags, as in WriteToStream. Tags with sub-tags can
    // match although their texts differ.
    if (subTags == 0) return RR::MatchString(GetCText(true).get(), tag->GetCText(true).get());
    for (uint32_t i = 0; i < subTags; ++i) {
        CloudXMLTag* mine = GetSubTag(i);
        if (!mine || !mine->Match(tag->GetSubTag(i))) return false;
    }
    return true;
}

// The first match wins if a name occurs twice. The index is written only on success, so a caller
// must not read it after a null answer.
CloudXMLAttribute* CloudXMLTag::FindAttribute(const String* name, uint32_t* index) const {
    for (uint32_t i = 0; i < GetAttributeCount(); ++i) {
        CloudXMLAttribute* attribute = GetAttributeAt(i);
        if (attribute && attribute->MatchName(name)) {
            if (index) *index = i;
            return attribute;
        }
    }
    return nullptr;
}

CloudXMLAttribute* CloudXMLTag::FindAttributeEx(const String* prefix, const String* localName, uint32_t* index) const {
    for (uint32_t i = 0; i < GetAttributeCount(); ++i) {
        CloudXMLAttribute* attribute = GetAttributeAt(i);
        if (attribute && attribute->MatchFullName(prefix, localName)) {
            if (index) *index = i;
            return attribute;
        }
    }
    return nullptr;
}

// The value arrives with its quotes; the unquoted variants below strip them. If the attribute is
// missing the holder keeps what it had.
bool CloudXMLTag::GetAttributeValue(const String* name, CloudObjectRef* holder, bool decode) const {
    CloudXMLAttribute* attribute = FindAttribute(name);
    if (!attribute) return false;
    holder->SetRef(attribute->GetValue_(decode));
    return true;
}

bool CloudXMLTag::GetAttributeValueEx(const String* prefix, const String* localName, CloudObjectRef* holder,
                                      bool decode) const {
    CloudXMLAttribute* attribute = FindAttributeEx(prefix, localName);
    if (!attribute) return false;
    holder->SetRef(attribute->GetValue_(decode));
    return true;
}

bool CloudXMLTag::GetUnquotedAttributeValue(const String* name, CloudObjectRef* holder) const {
    CloudXMLAttribute* attribute = FindAttribute(name);
    if (!attribute) return false;
    holder->SetRef(attribute->GetUnquotedValue(true));
    return true;
}

bool CloudXMLTag::GetUnquotedAttributeValueEx(const String* prefix, const String* localName,
                                              CloudObjectRef* holder) const {
    CloudXMLAttribute* attribute = FindAttributeEx(prefix, localName);
    if (!attribute) return false;
    holder->SetRef(attribute->GetUnquotedValue(true));
    return true;
}

// Null means that the attribute is missing, while a present but empty one gives an empty string.
// Callers that care about the difference can test for null.
Ref<String> CloudXMLTag::GetUnquotedAttributeValue(const String* name) const {
    CloudObjectRef holder;
    return GetUnquotedAttributeValue(name, &holder) ? holder.TakeStr() : nullptr;
}

Ref<String> CloudXMLTag::GetUnquotedAttributeValueEx(const String* prefix, const String* localName) const {
    CloudObjectRef holder;
    return GetUnquotedAttributeValueEx(prefix, localName, &holder) ? holder.TakeStr() : nullptr;
}

// The prefixes are tried in their order and the first hit ends the search, so their order is a
// ranking. An empty entry stands for the name without a prefix.
bool CloudXMLTag::GetUnquotedNamespaceAttributeValue(const String* name, const Array* prefixes,
                                                     CloudObjectRef* holder) const {
    bool found = false;
    bool plainTried = false;
    for (uint32_t i = 0; i < RR::CountSafe(prefixes) && !found; ++i) {
        Object* o = RR::GetObjectAtSafe(prefixes, i);
        const String* prefix = RR::IsNull(o) ? nullptr : cast<String>(o);
        if (RR::IsEmptySafe(prefix)) {
            found = GetUnquotedAttributeValue(name, holder);
            plainTried = true;
        } else {
            found = GetUnquotedAttributeValueEx(prefix, name, holder);
        }
    }
    // The plain name is the last resort when no prefix matched, unless an empty entry in the list
    // has already had it looked up.
    if (!found && !plainTried) found = GetUnquotedAttributeValue(name, holder);
    return found;
}

// n counts matching sub-tags from 0, and only direct ones. The decrement runs on matches alone:
// with n = 1 the first match lowers it to 0 and the second is returned.
CloudXMLTag* CloudXMLTag::FindSubTag(const String* name, uint32_t n) const {
    for (uint32_t i = 0; i < GetSubTagCount(); ++i) {
        CloudXMLTag* sub = GetSubTag(i);
        if (sub && sub->MatchName(name) && n-- == 0) return sub;
    }
    return nullptr;
}

CloudXMLTag* CloudXMLTag::FindSubTagEx(const String* prefix, const String* localName, uint32_t n) const {
    for (uint32_t i = 0; i < GetSubTagCount(); ++i) {
        CloudXMLTag* sub = GetSubTag(i);
        if (sub && sub->MatchFullName(prefix, localName) && n-- == 0) return sub;
    }
    return nullptr;
}

int32_t CloudXMLTag::GetSubTagIndex(const CloudXMLTag* tag) const {
    if (!m_pSubTags) return -1;
    return RR::FindObjectIndex(m_pSubTags.get(), tag);
}

// Searches depth first, each sub-tag before its own descendants. The index counts within the
// direct parent, which may lie deeper than this tag, so it is of use only together with the parent
// in the holder.
int32_t CloudXMLTag::FindSubTagIndex(const CloudXMLTag* tag, CloudObjectRef* holder) const {
    for (uint32_t i = 0; i < GetSubTagCount(); ++i) {
        CloudXMLTag* sub = GetSubTag(i);
        if (!sub) continue;
        if (sub == tag) {
            // The holder names the parent without keeping it: the tree owns it.
            if (holder) holder->SetRef(Ref<Object>(const_cast<CloudXMLTag*>(this)));
            return static_cast<int32_t>(i);
        }
        // The recursion sets the holder at the level where the tag is found, so nothing needs
        // adjusting on the way back up.
        const int32_t below = sub->FindSubTagIndex(tag, holder);
        if (below != -1) return below;
    }
    return -1;
}

// Looks at direct sub-tags only and adds to the list without clearing it, which lets FindSubTagsEx
// gather several searches in one list.
void CloudXMLTag::FindSubTags(const String* name, MutableArray* list) const {
    for (uint32_t i = 0; i < GetSubTagCount(); ++i) {
        CloudXMLTag* sub = GetSubTag(i);
        if (sub && sub->MatchName(name)) RR::AddObjectToArray(list, sub, true);
    }
}

void CloudXMLTag::FindSubTagsEx(const String* name, const Array* prefixes, MutableArray* list) const {
    // Matches without a prefix come first, then those of each prefix in turn, so the result is not
    // in document order. Empty prefixes are skipped below because this call has already covered
    // them.
    FindSubTags(name, list);
    for (uint32_t i = 0; i < RR::CountSafe(prefixes); ++i) {
        Object* o = RR::GetObjectAtSafe(prefixes, i);
        const String* prefix = RR::IsNull(o) ? nullptr : cast<String>(o);
        if (!RR::IsEmptySafe(prefix)) FindSubTagsWithFullName(name, prefix, nullptr, list);
    }
}

// A sub-tag matches by the given prefix or, failing that, by the prefix found for uri among its
// namespaces. That way a document may use another prefix for the same namespace.
void CloudXMLTag::FindSubTagsWithFullName(const String* localName, const String* prefix, const String* uri,
                                          MutableArray* list) const {
    for (uint32_t i = 0; i < GetSubTagCount(); ++i) {
        CloudXMLTag* sub = GetSubTag(i);
        if (!sub) continue;
        if (sub->MatchFullName(prefix, localName)) {
            RR::AddObjectToArray(list, sub, true);
            // Going on at once keeps a sub-tag from being added a second time through the uri.
            continue;
        }
        if (RR::IsEmptySafe(uri)) continue;
        // Fresh lists for each sub-tag, so that namespaces gathered for one cannot decide the
        // match of another.
        Ref<MutableArray> prefixes = RR::CreateArray();
        Ref<MutableArray> uris = RR::CreateArray();
        CloudXMLHelper::GetUsedNamespaces(sub, prefixes.get(), uris.get());
        Ref<String> declared = CloudXMLHelper::GetNamespaceFromURI(prefixes.get(), uris.get(), uri);
        if (!RR::IsEmptySafe(declared.get()) && sub->MatchFullName(declared.get(), localName))
            RR::AddObjectToArray(list, sub, true);
    }
}

// Looks through this tag's own attributes only, not those of its ancestors. An attribute xmlns:a
// whose value equals uri gives "a"; the first such attribute wins.
Ref<String> CloudXMLTag::GetTagAttributeNamespaceForURI(const String* uri) const {
    for (uint32_t i = 0; i < GetAttributeCount(); ++i) {
        CloudXMLAttribute* attribute = GetAttributeAt(i);
        if (!attribute) continue;
        Ref<String> name = attribute->GetName_();
        const size_t colon = name->view().find(u':');
        // A plain xmlns attribute has no colon and is passed over, since it declares no prefix
        // that could be returned.
        if (colon == std::u16string_view::npos || name->view().substr(0, colon) != u"xmlns") continue;
        if (RR::MatchStringNoCase(attribute->GetUnquotedValue(true).get(), uri))
            return String::create(name->view().substr(colon + 1));
    }
    return nullptr;
}

// ===== tags: editing ============================================================================

void CloudXMLTag::DoAddAttribute(Ref<CloudXMLAttribute> attribute) {
    // A missing attribute would sit in the list as the null marker, which the readers trip over.
    if (!attribute) return;
    if (!m_pAttributes) m_pAttributes = RR::CreateArray();
    // An attribute that already has a keeper holds slices into another block and must keep it
    // alive. Only one without a keeper takes over the tag's.
    if (!attribute->GetTextKeeper()) attribute->SetTextKeeper(GetTextKeeper());
    // Handed over, not retained and released again: a parse adds one per attribute it reads.
    m_pAttributes->mutableObjects().push_back(std::move(attribute));
}

CloudXMLAttribute* CloudXMLTag::AddAttribute_(const char16_t* chars, uint32_t nameOffset, uint32_t nameLength,
                                              uint32_t valueOffset, uint32_t valueLength) {
    Ref<CloudXMLAttribute> attribute = make<CloudXMLAttribute>();
    attribute->init(chars, nameOffset, nameLength, chars, valueOffset, valueLength);
    // The pointer is taken before the move empties the reference. The list owns the attribute
    // afterwards, so the pointer is good only while the attribute stays in it.
    CloudXMLAttribute* answer = attribute.get();
    DoAddAttribute(std::move(attribute));
    return answer;
}

CloudXMLAttribute* CloudXMLTag::AddAttributeEx(const String* name, String* value, bool copy, bool quote) {
    Ref<CloudXMLAttribute> attribute = make<CloudXMLAttribute>();
    attribute->init(name, nullptr);
    // The value is set separately because init would store it as given, without the copying and
    // quoting asked for here.
    attribute->SetValue_(value, copy, quote);
    CloudXMLAttribute* answer = attribute.get();
    DoAddAttribute(std::move(attribute));
    return answer;
}

// A null value means removal, and removing what is not there does nothing. An existing attribute
// keeps its place in the list and gets a quoted copy of the new value.
void CloudXMLTag::SetAttribute(const String* name, String* value) {
    CloudXMLAttribute* attribute = FindAttribute(name);
    const bool hasValue = !RR::IsNull(value);
    if (attribute && hasValue) attribute->SetValue_(value, true, true);
    else if (attribute) DeleteAttribute(attribute);
    else if (hasValue) AddAttribute(name, value);
}

// With adopt the tag itself joins the list, so the caller's later changes to it show in the tree.
// Without it a clone goes in and the original stays independent.
void CloudXMLTag::AddTag(Ref<CloudXMLTag> tag, bool adopt) {
    if (!tag) return;
    if (!m_pSubTags) {
        m_pSubTags = RR::CreateArray();
        // Room for a few from the start: a parse adds the sub-tags one by one, and growing from
        // one slot cost most elements a reallocation or two.
        m_pSubTags->mutableObjects().reserve(4);
    }
    if (!adopt) {
        RR::AddObjectToArray(m_pSubTags.get(), tag->Clone().get(), true);
        return;
    }
    // Handed over, not retained and released again: a parse adds one per element it reads.
    m_pSubTags->mutableObjects().push_back(std::move(tag));
}

// Every tag is added as a copy, so the ones in the given array can stay part of another tree.
void CloudXMLTag::AddTags(const Array* tags) {
    for (uint32_t i = 0; i < RR::CountSafe(tags); ++i) {
        Object* o = RR::GetObjectAtSafe(tags, i);
        if (!RR::IsNull(o)) AddTag(Ref<CloudXMLTag>(static_cast<CloudXMLTag*>(o)), false);
    }
}

CloudXMLTag* CloudXMLTag::CreateSubTag(const char16_t* chars, uint32_t offset, uint32_t length, bool expand) {
    Ref<CloudXMLTag> tag = make<CloudXMLTag>();
    tag->init(chars, offset, length, expand, false);
    // The name is a slice of the parsed block, so the new tag has to hold the block too. Sub-tags
    // created from a string own their name and need no keeper.
    tag->SetTextKeeper(GetTextKeeper());
    CloudXMLTag* answer = tag.get();
    AddTag(std::move(tag), true);
    return answer;
}

CloudXMLTag* CloudXMLTag::CreateSubTag(const String* name, bool expand) {
    Ref<CloudXMLTag> tag = make<CloudXMLTag>();
    tag->init(name, expand, false);
    CloudXMLTag* answer = tag.get();
    AddTag(std::move(tag), true);
    return answer;
}

// Unlike CreateSubTag, this places the tag at a chosen index. The returned pointer outlives the
// local reference only through the list's hold on the tag.
CloudXMLTag* CloudXMLTag::CreateSubTagEx(const String* name, bool expand, uint32_t index) {
    Ref<CloudXMLTag> tag = make<CloudXMLTag>();
    tag->init(name, expand, false);
    if (!m_pSubTags) m_pSubTags = RR::CreateArray();
    RR::InsertObjectIntoArray(m_pSubTags.get(), tag.get(), index, true);
    return tag.get();
}

CloudXMLTag* CloudXMLTag::CreateSubTagWithAttribute(const String* name, const String* attributeName,
                                                    String* attributeValue) {
    CloudXMLTag* tag = CreateSubTag(name, false);
    tag->AddAttribute(attributeName, attributeValue);
    return tag;
}

// An existing sub-tag is returned as it is; expand applies only if a new one has to be created.
CloudXMLTag* CloudXMLTag::GetOrCreateSubTag(const String* name, bool expand) {
    if (CloudXMLTag* found = FindSubTag(name, 0)) return found;
    return CreateSubTag(name, expand);
}

// The index counts only for a new tag. One that is found stays where it is.
CloudXMLTag* CloudXMLTag::GetOrCreateSubTagEx(const String* name, bool expand, uint32_t index) {
    if (CloudXMLTag* found = FindSubTag(name, 0)) return found;
    return CreateSubTagEx(name, expand, index);
}

void CloudXMLTag::DeleteAllSubTags() {
    // The list is emptied but stays in place for later additions. Pointers to the former sub-tags
    // must not be used afterwards unless someone else holds them.
    if (m_pSubTags) RR::EmptyArray(m_pSubTags.get());
}

// Only a direct sub-tag can be removed this way; for anything else the index is -1 and nothing
// happens.
void CloudXMLTag::DeleteSubTag(const CloudXMLTag* tag) {
    const int32_t index = GetSubTagIndex(tag);
    if (index >= 0) RR::RemoveObjectFromArrayByIndexEx(m_pSubTags.get(), static_cast<uint32_t>(index), true);
}

// Removes the first match and returns the place it had, or -1 if there was none. The index has to
// be read before the deletion, as the tag cannot be found afterwards.
int32_t CloudXMLTag::DeleteSubTagByName(const String* name) {
    CloudXMLTag* tag = FindSubTag(name, 0);
    if (!tag) return -1;
    const int32_t index = GetSubTagIndex(tag);
    DeleteSubTag(tag);
    return index;
}

void CloudXMLTag::DeleteAttribute(const CloudXMLAttribute* attribute) {
    if (!m_pAttributes) return;
    const int32_t index = RR::FindObjectIndex(m_pAttributes.get(), attribute);
    if (index >= 0) RR::RemoveObjectFromArrayByIndexEx(m_pAttributes.get(), static_cast<uint32_t>(index), true);
}

// Removes the first attribute of that name only; a duplicate further back would stay.
void CloudXMLTag::DeleteAttributeByName(const String* name) {
    if (CloudXMLAttribute* attribute = FindAttribute(name)) DeleteAttribute(attribute);
}

// Copies the whole subtree, but the characters behind name and text slices are shared with the
// original, which is why the keeper is passed on.
Ref<CloudXMLItem> CloudXMLTag::Clone() const {
    Ref<CloudXMLTag> clone = make<CloudXMLTag>();
    if (m_psNameOverride) clone->init(m_psNameOverride.get(), m_bExpandEmptyTag, m_bHeaderTag);
    else clone->init(m_szName_, m_uiNameOffset, m_uiNameLength, m_bExpandEmptyTag, m_bHeaderTag);
    clone->SetTextKeeper(GetTextKeeper());
    // The kind of text is kept: an override stays plain text that is escaped on writing, and a
    // slice stays a slice, so a CDATA section is still recognised in the copy.
    if (m_psCTextOverride) clone->SetCText(m_psCTextOverride.get());
    else clone->SetCText(m_szCText_, m_uiCTextOffset, m_uiCTextLength);
    for (uint32_t i = 0; i < GetAttributeCount(); ++i) {
        CloudXMLAttribute* attribute = GetAttributeAt(i);
        if (!attribute) continue;
        // Taken without decoding, so that a reference such as "&amp;" stays in the copy as it was
        // written instead of turning into a bare "&".
        Ref<String> value = attribute->GetUnquotedValue(false);
        clone->AddAttribute(attribute->GetName_().get(), value.get());
    }
    // Each clone is fresh and belongs to nobody yet, so it is adopted. Passing false would make
    // AddTag copy the whole subtree a second time.
    for (uint32_t i = 0; i < GetSubTagCount(); ++i)
        if (CloudXMLTag* sub = GetSubTag(i))
            clone->AddTag(Ref<CloudXMLTag>(static_cast<CloudXMLTag*>(sub->Clone().get())), true);
    return clone;
}

}  // namespace tsr
