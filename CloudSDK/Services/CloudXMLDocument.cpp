// The storage library's XML document, its namespace helpers and the byte-level helpers its
// writer shares with the tree.
#include <cstdlib>
#include <cstring>

#include "CloudSDK/Services/CloudRirizoReruzu_Arrays.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "CloudSDK/Services/CloudXML.h"

namespace tsr {
namespace RR = CloudRirizoReruzu;

// ===== document =================================================================================

void CloudXMLDocument::makeTags(Ref<CloudXMLTextBlock> block) {
    // The block is stored first because the text pointer, the length and both tags' keepers are
    // taken from it. Without a block the text is null with length 0.
    m_pTextBlock = std::move(block);
    m_szXML = m_pTextBlock ? m_pTextBlock->m_pUnits : nullptr;
    m_uiXMLLength = m_pTextBlock ? m_pTextBlock->m_uiLength : 0;
    m_psVersion = u"1.0"_s;
    m_psEncoding = u"UTF-8"_s;
    m_pHeaderTag = make<CloudXMLTag>();
    m_pHeaderTag->init(nullptr, 0, 0, false, true);
    m_pHeaderTag->SetTextKeeper(m_pTextBlock.get());
    m_pRootTag = make<CloudXMLTag>();
    m_pRootTag->init(nullptr, 0, 0, false, false);
    m_pRootTag->SetTextKeeper(m_pTextBlock.get());
}

CloudXMLDocument* CloudXMLDocument::init() {
    makeTags(nullptr);
    return this;
}

CloudXMLDocument* CloudXMLDocument::init(const String* text) {
    const uint32_t length = RR::GetLength_(text);
    // An empty text needs no block, so nothing is allocated for it.
    if (length == 0) return init();
    // The caller's text is copied because the block takes ownership of its units and frees them
    // through the C allocator.
    auto* units = static_cast<char16_t*>(CloudSafeMalloc(size_t{length} * sizeof(char16_t)));
    std::memcpy(units, text->data(), size_t{length} * sizeof(char16_t));
    makeTags(make<CloudXMLTextBlock>(units, length));
    return this;
}

CloudXMLDocument* CloudXMLDocument::init(char16_t* units, uint32_t length) {
    // A null buffer gives a document without text, whatever length says.
    makeTags(units ? make<CloudXMLTextBlock>(units, length) : nullptr);
    return this;
}

void CloudXMLDocument::ReplaceRootTag(Ref<CloudXMLTag> tag) {
    if (tag.get() == m_pRootTag.get()) return;
    // The former root loses the document's reference here, so a borrowed pointer from GetRootTag
    // may no longer be valid afterwards.
    m_pRootTag = std::move(tag);
}

bool CloudXMLDocument::Match(const CloudXMLDocument* other) const {
    // Only the root tags are compared; header, version and encoding play no part. A missing
    // document or a missing root on this side answers false.
    return other && m_pRootTag && m_pRootTag->Match(other->m_pRootTag.get());
}

bool CloudXMLDocument::WriteToStream(CloudBaseBinaryOutputStream* stream, int32_t mode) {
    // Writing changes the header tag: its encoding is set to UTF-8 each time, whatever
    // m_psEncoding holds.
    m_pHeaderTag->SetAttribute(u"encoding"_s.get(), u"UTF-8"_s.get());
    if (!m_pHeaderTag->WriteToStream(stream, mode)) return false;
    return m_pRootTag->WriteToStream(stream, mode);
}

// ===== namespaces ===============================================================================

namespace CloudXMLHelper {

// Looks at the attributes of this one tag only; declarations on its sub-tags are not gathered.
void GetUsedNamespaces(const CloudXMLTag* tag, MutableArray* prefixes, MutableArray* uris) {
    if (!tag) return;
    const Ref<String> kXmlns = u"xmlns"_s;
    for (uint32_t i = 0; i < tag->GetAttributeCount(); ++i) {
        CloudXMLAttribute* attribute = tag->GetAttributeAt(i);
        if (!attribute) continue;
        CloudObjectRef prefix;
        // A plain xmlns attribute declares the default namespace and is listed with an empty
        // prefix, while xmlns:d is listed as d. Other attributes are skipped.
        if (attribute->MatchName(kXmlns.get())) prefix.SetRef(RR::GetEmptyString());
        else if (!attribute->MatchNamespace(kXmlns.get(), &prefix)) continue;
        // The two lists are parallel: GetNamespaceFromURI finds a URI at index i and takes the
        // prefix at the same index.
        RR::AddObjectToArray(prefixes, prefix.Object(), true);
        RR::AddObjectToArray(uris, attribute->GetUnquotedValue(true).get(), true);
    }
}

Ref<String> GetNamespaceFromURI(const Array* prefixes, const Array* uris, const String* uri) {
    for (uint32_t i = 0; i < RR::CountSafe(uris); ++i) {
        Object* o = RR::GetObjectAtSafe(uris, i);
        // The first match wins, ignoring case. Callers must tell an empty answer, the default
        // namespace, from null, which means no URI matched or its prefix is missing.
        if (RR::IsNull(o) || !RR::MatchStringNoCase(cast<String>(o), uri)) continue;
        Object* prefix = RR::GetObjectAtSafe(prefixes, i);
        return RR::IsNull(prefix) ? nullptr : String::create(cast<String>(prefix)->view());
    }
    return nullptr;
}

Ref<MutableString> PrependNamespace(const String* name, const String* prefix) {
    // Works on a copy, so the caller's name stays as it was.
    Ref<MutableString> out = RR::CopyAndMakeMutable(name, true);
    if (!RR::IsEmptySafe(prefix)) {
        // Each step adds at the front, so the colon goes before the prefix: href becomes :href,
        // then d:href. An empty prefix adds no colon.
        RR::DoPrependChar(out.get(), u':');
        RR::DoPrependString(out.get(), prefix);
    }
    return out;
}

CloudXMLTag* GetFirstSubTag(const CloudXMLTag* tag, const String* name, const Array* prefixes) {
    if (!tag) return nullptr;
    Ref<MutableArray> found = RR::CreateArray();
    if (!prefixes) tag->FindSubTags(name, found.get());
    else tag->FindSubTagsEx(name, prefixes, found.get());
    Object* first = RR::GetObjectAtSafe(found.get(), 0);
    // The answer is borrowed from the tree; the local list goes away on return, so the tag must
    // stay in the tree while it is used.
    return RR::IsNull(first) ? nullptr : static_cast<CloudXMLTag*>(first);
}

uint32_t ColorFromXMLColor(const String* text) {
    // Text that is empty or lacks the leading # gives black with a low byte of 255.
    if (RR::IsEmptySafe(text) || text->view()[0] != u'#') return 0x000000FF;
    // The digits after '#' as one 32-bit value; a longer text keeps only its low digits.
    uint32_t value = 0;
    for (char16_t c : text->view().substr(1)) {
        uint32_t digit;
        if (c >= u'0' && c <= u'9') digit = c - u'0';
        else if (c >= u'a' && c <= u'f') digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
        else break;
        // Reading stops at the first character that is not a hex digit. Unsigned wrap-around drops
        // the high digits: 123456789 leaves 0x23456789.
        value = value * 16 + digit;
    }
    // Shifts the colour up one byte and fills the low byte with 255, so #FF8000 gives 0xFF8000FF.
    // Of eight digits the first two fall off the top, so #80FF8000 gives the same value.
    return value * 256u + 255u;
}

// ===== text helper for the writer ================================================================

Ref<String> CloudXMLEscapeText(const String* text) {
    if (RR::IsNull(text)) return nullptr;
    const std::u16string_view s = text->view();
    // With nothing to escape, the caller's own string comes back with one more reference, not a
    // copy, so the result must not be modified.
    if (s.find_first_of(u"\"&<>") == std::u16string_view::npos) return Ref<String>(const_cast<String*>(text));
    std::u16string out;
    out.reserve(s.size() + 16);
    // Each source character is handled once, so the ampersands added here are not escaped again.
    // Text that is already escaped does get a second layer: &lt; becomes &amp;lt;.
    for (char16_t c : s) {
        switch (c) {
            case u'"': out += u"&quot;"; break;
            case u'&': out += u"&amp;"; break;
            case u'<': out += u"&lt;"; break;
            case u'>': out += u"&gt;"; break;
            default: out.push_back(c);
        }
    }
    return String::create(std::move(out));
}

}  // namespace CloudXMLHelper
}  // namespace tsr
