#include "engine/containers/XMLTag.h"

#include <vector>

#include "engine/containers/XMLHelper.h"
#include "engine/containers/XMLParseRegion.h"
#include "engine/containers/XMLWriter.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/foundation/Null.h"

namespace tsr {
namespace {

// Tags whose last reference went while another tag was being released; the outermost
// release empties it, so a deep tree never recurses.
thread_local std::vector<XMLTag*>* t_pendingTags = nullptr;

Ref<String> ViewString(std::u16string_view units) {
    if (units.empty()) return RirizoReruzu::GetEmptyString();
    return String::create(units);
}

}  // namespace

XMLTag::~XMLTag() {
    if (m_pSubTags.empty()) return;
    if (std::vector<XMLTag*>* pending = t_pendingTags) {
        m_pSubTags.TakeAll([pending](XMLTag* child) { pending->push_back(child); });
        return;
    }
    // The children are stacked last first, so the tree goes in document order.
    std::vector<XMLTag*> pending;
    pending.reserve(m_pSubTags.count());
    m_pSubTags.TakeAll([&pending](XMLTag* child) { pending.push_back(child); });
    XMLNodePool::ReleaseScope batch;
    t_pendingTags = &pending;
    while (!pending.empty()) {
        XMLTag* child = pending.back();
        pending.pop_back();
        child->releaseOwned();
    }
    t_pendingTags = nullptr;
}

// --- the group of a parse's nodes (see XMLItem.h) ------------------------------------------

namespace {

// The entries of `owner`, which has just joined a group, each held a reference (it was outside
// any group): they become what a member's entries are.
template <class T>
void joinXMLListEntries(XMLTag* owner, XMLNodeList<T>& list);

// `item`, outside any group, joins the group of `groupMember` with everything its lists hold.
void joinXMLGroup(XMLItem* item, const XMLItem* groupMember) {
    item->JoinGroupOf(groupMember);
    if (auto* tag = dynamic_cast<XMLTag*>(item)) {
        joinXMLListEntries(tag, tag->m_pAttributes);
        joinXMLListEntries(tag, tag->m_pSubTags);
    }
}

template <class T>
void joinXMLListEntries(XMLTag* owner, XMLNodeList<T>& list) {
    T* const* items = list.begin();
    for (uint32_t i = 0; i < list.count(); ++i) {
        T* item = items[i];
        if (!item->isGroupMember()) {
            joinXMLGroup(item, owner);
            item->release();
        } else if (owner->InGroupWith(item)) {
            item->release();
        } else if (XMLNodePool::HoldGroup(owner, item)) {
            // Held across groups: the entry keeps its reference.
        } else {
            Ref<T> copy = item->copy();
            joinXMLGroup(copy.get(), owner);
            const_cast<T**>(items)[i] = copy.get();
            item->release();
        }
    }
    // The array, if the heap's, is the group's to free now.
    if (list.count()) owner->NoteEndWithGroup();
}

}  // namespace

XMLAdmission XMLAdmitToGroup(XMLItem* owner, XMLItem* item) {
    if (!item->isGroupMember()) {
        joinXMLGroup(item, owner);
        return XMLAdmission::Unheld;
    }
    if (owner->InGroupWith(item)) return XMLAdmission::Unheld;
    if (!XMLNodePool::HoldGroup(owner, item)) return XMLAdmission::Copy;
    owner->NoteEndWithGroup();
    return XMLAdmission::Held;
}

void XMLGroupEndLists(XMLItem* member) noexcept {
    if (auto* tag = dynamic_cast<XMLTag*>(member)) {
        tag->m_pAttributes.ForgetForGroupEnd();
        tag->m_pSubTags.ForgetForGroupEnd();
    }
}

void XMLGroupEndItem(XMLItem* member, bool joined) noexcept {
    if (joined) delete member;
    else member->~XMLItem();
}

// --- text ----------------------------------------------------------------------------------

Ref<String> XMLTag::GetCText(bool decode) const {
    Ref<String> text = ViewString(CTextView());
    // CDATA content is literal text: there is nothing in it to decode.
    if (decode && !m_bCTextFromCData) text = XMLHelper::XMLDecodeTakingOwnership(std::move(text));
    return text;
}

Ref<MutableString> XMLTag::GetMutableCText(bool decode) const {
    const std::u16string_view text = CTextView();
    if (text.empty()) return RirizoReruzu::CreateEmptyMutableString();
    // Decoded from the parse's text where it lies: a copy made first only to be read cost every
    // run of a document a second allocation of its text.
    if (decode && !m_bCTextFromCData) return XMLHelper::XMLDecodeView(text);
    return MutableString::create(text);
}

void XMLTag::SetCText(const char16_t* buffer, uint32_t offset, uint32_t length) {
    SetSliceBuffer(buffer, kSecondInText, &XMLItemExtra::m_szCText_);
    m_uiCTextOffset = offset;
    m_uiCTextLength = length;
    m_bCTextFromCData = false;
}

void XMLTag::SetCText(Ref<String> text) {
    if (text.get() == CTextOverride()) return;
    SetCText(nullptr, 0, 0);
    Extra().m_psCTextOverride = std::move(text);
}

// --- copying -------------------------------------------------------------------------------

Ref<XMLTag> XMLTag::copy() const {
    Ref<XMLTag> tag = make<XMLTag>(NameBuffer(), m_uiNameOffset, m_uiNameLength, m_bExpandEmptyTag, m_bHeaderTag);
    // The copy holds the text buffer too, so its slices outlive the document.
    tag->SetTextBuffer(GetTextBuffer());
    if (String* name = NameOverride())
        tag->Extra().m_psNameOverride = RirizoReruzu::newStringWithString(name, false, -1);
    if (String* text = CTextOverride()) {
        tag->SetCText(Ref<String>(text));
    } else {
        tag->SetCText(CTextBuffer(), m_uiCTextOffset, m_uiCTextLength);
        tag->m_bCTextFromCData = m_bCTextFromCData;
    }
    // A value in double quotes shares its slice of the text buffer the copy holds: building
    // strings for every name and value made copying a long part (an undo snapshot of the whole
    // text) costly. Other values are written again in double quotes.
    for (XMLAttribute* a : m_pAttributes) {
        const std::u16string_view value = a->ValueView();
        if (!value.empty() && value.front() == u'"') tag->DoAddAttribute(a->copy());
        else tag->AddAttribute(a->GetName_(), a->GetUnquotedValue(false));
    }
    for (XMLTag* child : m_pSubTags) tag->AddTag(child->copy(), true);
    return tag;
}

// --- adding, setting and deleting ----------------------------------------------------------

void XMLTag::DoAddAttribute(Ref<XMLAttribute> attribute) { m_pAttributes.addObject(std::move(attribute)); }

XMLAttribute* XMLTag::AddAttribute_(const char16_t* buffer, uint32_t nameOffset, uint32_t nameLength,
                                    uint32_t valueOffset, uint32_t valueLength) {
    Ref<XMLAttribute> attribute = make<XMLAttribute>(buffer, nameOffset, nameLength, buffer, valueOffset, valueLength);
    XMLAttribute* result = attribute.get();
    DoAddAttribute(std::move(attribute));
    return result;
}

XMLAttribute* XMLTag::AddAttributeEx(const String* name, const String* value, bool copy, bool quote) {
    Ref<XMLAttribute> attribute = make<XMLAttribute>(name, XMLPrepareAttributeValue(value, copy, quote));
    XMLAttribute* result = attribute.get();
    DoAddAttribute(std::move(attribute));
    return result;
}

void XMLTag::SetAttribute(const String* name, const String* value) {
    XMLAttribute* attribute = FindAttribute(name, nullptr);
    const bool present = !RirizoReruzu::IsNull(value);
    if (attribute) {
        if (present) attribute->SetValue_(value, true, true);
        else DeleteAttribute(attribute);
    } else if (present) {
        AddAttribute(name, value);
    }
}

void XMLTag::AddTag(Ref<XMLTag> tag, bool takeOwnership) {
    if (!tag) return;
    InsertSubTag(takeOwnership ? std::move(tag) : tag->copy(), UINT32_MAX);
}

void XMLTag::AddTags(const Array* tags) {
    if (!tags) return;
    for (const Ref<Object>& o : tags->objects())
        if (auto* tag = dynamic_cast<XMLTag*>(o.get())) InsertSubTag(tag->copy(), UINT32_MAX);
}

XMLTag* XMLTag::InsertSubTag(Ref<XMLTag> tag, uint32_t index) {
    XMLTag* result = tag.get();
    if (result) m_pSubTags.insertObject(std::move(tag), index);
    return result;
}

void XMLTag::DeleteAllSubTags() {
    if (m_pSubTags.empty()) return;
    // Released through the same path as the tag's own release, without recursion.
    Ref<XMLTag> holder = make<XMLTag>(nullptr, 0, false, false);
    XMLTagList& held = holder->m_pSubTags;
    m_pSubTags.TakeAll([&held](XMLTag* child) { held.addObject(Ref<XMLTag>::adopt(child)); });
}

bool XMLTag::DeleteSubTag(XMLTag* tag) {
    const int32_t index = GetSubTagIndex(tag);
    if (index < 0) return false;
    m_pSubTags.removeObjectAtIndex(static_cast<uint32_t>(index));
    return true;
}

int32_t XMLTag::DeleteSubTagByName(const String* name) {
    XMLTag* tag = FindSubTag(name, 0);
    if (!tag) return -1;
    const int32_t index = GetSubTagIndex(tag);
    m_pSubTags.removeObjectAtIndex(static_cast<uint32_t>(index));
    return index;
}

void XMLTag::DeleteAttribute(XMLAttribute* attribute) {
    if (!attribute) return;
    const int64_t index = m_pAttributes.indexOfObjectIdenticalTo(attribute);
    if (index >= 0) m_pAttributes.removeObjectAtIndex(static_cast<uint32_t>(index));
}

void XMLTag::DeleteAttributeByName(const String* name) { DeleteAttribute(FindAttribute(name, nullptr)); }

XMLTag* XMLTag::CreateSubTag(const char16_t* buffer, uint32_t offset, uint32_t length, bool expandEmptyTag) {
    return InsertSubTag(make<XMLTag>(buffer, offset, length, expandEmptyTag, false), UINT32_MAX);
}

XMLTag* XMLTag::CreateSubTag(const String* name, bool expandEmptyTag) {
    return InsertSubTag(make<XMLTag>(name, expandEmptyTag, false), UINT32_MAX);
}

XMLTag* XMLTag::CreateSubTagEx(const String* name, bool expandEmptyTag, uint32_t index) {
    return InsertSubTag(make<XMLTag>(name, expandEmptyTag, false), index);
}

XMLTag* XMLTag::CreateOrderedSubTag(const String* name, uint32_t occurrence, int32_t atEnd) {
    int64_t position = -1;
    int64_t lastMatch = -1;
    const uint32_t count = GetSubTagCount();
    for (uint32_t i = 0; i < count; ++i) {
        XMLTag* child = m_pSubTags[i];
        if (!child->MatchName(name)) continue;
        if (occurrence == 0) {
            position = i;
            break;
        }
        --occurrence;
        lastMatch = i;
    }
    if (position < 0) position = lastMatch >= 0 ? lastMatch + 1 : (atEnd != 0 ? count : 0);
    return CreateSubTagEx(name, false, static_cast<uint32_t>(position));
}

XMLTag* XMLTag::CreateSubTagWithAttribute(const String* name, const String* attributeName,
                                          const String* attributeValue) {
    XMLTag* tag = CreateSubTag(name, false);
    tag->AddAttribute(attributeName, attributeValue);
    return tag;
}

XMLTag* XMLTag::GetOrCreateSubTag(const String* name, bool expandEmptyTag) {
    if (XMLTag* tag = FindSubTag(name, 0)) return tag;
    return CreateSubTag(name, expandEmptyTag);
}

XMLTag* XMLTag::GetOrCreateSubTagEx(const String* name, bool expandEmptyTag, uint32_t index) {
    if (XMLTag* tag = FindSubTag(name, 0)) return tag;
    return CreateSubTagEx(name, expandEmptyTag, index);
}

// --- attribute look-ups --------------------------------------------------------------------

XMLAttribute* XMLTag::FindAttribute(const String* name, uint32_t* outIndex) const {
    for (uint32_t i = 0; i < m_pAttributes.count(); ++i) {
        if (outIndex) *outIndex = i;
        XMLAttribute* a = m_pAttributes[i];
        if (a->MatchName(name)) return a;
    }
    return nullptr;
}

XMLAttribute* XMLTag::FindAttributeEx(const String* prefix, const String* localName, uint32_t* outIndex) const {
    for (uint32_t i = 0; i < m_pAttributes.count(); ++i) {
        if (outIndex) *outIndex = i;
        XMLAttribute* a = m_pAttributes[i];
        if (a->MatchFullName(prefix, localName)) return a;
    }
    return nullptr;
}

bool XMLTag::GetAttributeValue(const String* name, ObjectRef* holder, bool decode) const {
    XMLAttribute* a = FindAttribute(name, nullptr);
    if (!a) return false;
    if (holder) holder->SetRef(a->GetValue_(decode));
    return true;
}

bool XMLTag::GetAttributeValueEx(const String* prefix, const String* localName, ObjectRef* holder, bool decode) const {
    XMLAttribute* a = FindAttributeEx(prefix, localName, nullptr);
    if (!a) return false;
    if (holder) holder->SetRef(a->GetValue_(decode));
    return true;
}

bool XMLTag::GetUnquotedAttributeValue(const String* name, ObjectRef* holder) const {
    XMLAttribute* a = FindAttribute(name, nullptr);
    if (!a) return false;
    if (holder) holder->SetRef(a->GetUnquotedValue(true));
    return true;
}

bool XMLTag::GetUnquotedAttributeValueEx(const String* prefix, const String* localName, ObjectRef* holder) const {
    XMLAttribute* a = FindAttributeEx(prefix, localName, nullptr);
    if (!a) return false;
    if (holder) holder->SetRef(a->GetUnquotedValue(true));
    return true;
}

bool XMLTag::GetUnquotedNamespaceAttributeValue(const String* name, const Array* prefixes, ObjectRef* holder) const {
    bool plainTried = false;
    bool found = false;
    if (prefixes) {
        for (const Ref<Object>& o : prefixes->objects()) {
            auto* prefix = dynamic_cast<const String*>(o.get());
            if (!prefix || prefix->empty()) {
                plainTried = true;
                found = GetUnquotedAttributeValue(name, holder);
            } else {
                found = GetUnquotedAttributeValueEx(prefix, name, holder);
            }
            if (found) return true;
        }
    }
    if (!plainTried) found = GetUnquotedAttributeValue(name, holder);
    return found;
}

Ref<String> XMLTag::GetUnquotedAttributeValue(const String* name) const {
    ObjectRef holder;
    if (!GetUnquotedAttributeValue(name, &holder)) return nullptr;
    return holder.TakeStr();
}

Ref<String> XMLTag::GetUnquotedAttributeValueEx(const String* prefix, const String* localName) const {
    ObjectRef holder;
    if (!GetUnquotedAttributeValueEx(prefix, localName, &holder)) return nullptr;
    return holder.TakeStr();
}

void XMLTag::GetAllAttributes(MutableArray* list) const {
    if (!list) return;
    for (XMLAttribute* a : m_pAttributes) list->addObject(Ref<Object>(a));
}

// --- sub-element look-ups ------------------------------------------------------------------

XMLTag* XMLTag::FindSubTag(const String* name, uint32_t occurrence) const {
    for (XMLTag* child : m_pSubTags) {
        if (!child->MatchName(name)) continue;
        if (occurrence == 0) return child;
        --occurrence;
    }
    return nullptr;
}

XMLTag* XMLTag::FindSubTagEx(const String* prefix, const String* localName, uint32_t occurrence) const {
    for (XMLTag* child : m_pSubTags) {
        if (!child->MatchFullName(prefix, localName)) continue;
        if (occurrence == 0) return child;
        --occurrence;
    }
    return nullptr;
}

int32_t XMLTag::GetSubTagIndex(const XMLTag* tag) const {
    return static_cast<int32_t>(m_pSubTags.indexOfObjectIdenticalTo(tag));
}

int32_t XMLTag::FindSubTagIndex(const XMLTag* tag, ObjectRef* parentHolder) const {
    for (uint32_t i = 0; i < m_pSubTags.count(); ++i) {
        XMLTag* child = m_pSubTags[i];
        if (child == tag) {
            if (parentHolder) parentHolder->SetRef(Ref<Object>(const_cast<XMLTag*>(this)));
            return static_cast<int32_t>(i);
        }
        const int32_t inner = child->FindSubTagIndex(tag, parentHolder);
        if (inner >= 0) return inner;
    }
    return -1;
}

void XMLTag::GetAllSubTags(MutableArray* list) const {
    if (!list) return;
    for (XMLTag* child : m_pSubTags) list->addObject(Ref<Object>(child));
}

void XMLTag::FindSubTags(const String* name, MutableArray* list) const {
    if (!list) return;
    for (XMLTag* child : m_pSubTags)
        if (child->MatchName(name)) list->addObject(Ref<Object>(child));
}

void XMLTag::FindSubTagsEx(const String* name, const Array* prefixes, MutableArray* list) const {
    FindSubTags(name, list);
    if (!prefixes) return;
    for (const Ref<Object>& o : prefixes->objects()) {
        auto* prefix = dynamic_cast<const String*>(o.get());
        if (prefix && !prefix->empty()) FindSubTagsWithFullName(name, prefix, nullptr, list);
    }
}

void XMLTag::FindSubTagsWithFullName(const String* localName, const String* prefix, const String* uri,
                                     MutableArray* list) const {
    if (!list) return;
    const bool withURI = !RirizoReruzu::IsNull(uri) && !uri->empty();
    for (XMLTag* child : m_pSubTags) {
        if (child->MatchFullName(prefix, localName)) {
            list->addObject(Ref<Object>(child));
            continue;
        }
        if (!withURI) continue;
        Ref<MutableArray> prefixes = MutableArray::create();
        Ref<MutableArray> uris = MutableArray::create();
        XMLHelper::GetUsedNamespaces(child, prefixes, uris);
        Ref<String> declared = XMLHelper::GetNamespaceFromURI(prefixes, uris, uri);
        if (declared && !declared->empty() && child->MatchFullName(declared, localName))
            list->addObject(Ref<Object>(child));
    }
}

bool XMLTag::Match(const XMLTag* other) const {
    if (!other || !XMLItem::Match(other)) return false;
    if (GetAttributeCount() != other->GetAttributeCount()) return false;
    for (uint32_t i = 0; i < GetAttributeCount(); ++i) {
        if (!m_pAttributes[i]->Match(other->m_pAttributes[i])) return false;
    }
    if (GetSubTagCount() != other->GetSubTagCount()) return false;
    if (GetSubTagCount() == 0) return RirizoReruzu::MatchString(GetCText(true), other->GetCText(true));
    for (uint32_t i = 0; i < GetSubTagCount(); ++i) {
        if (!m_pSubTags[i]->Match(other->m_pSubTags[i])) return false;
    }
    return true;
}

// --- namespaces ----------------------------------------------------------------------------

Ref<String> XMLTag::GetTagAttributeNamespaceForURI(const String* uri) const {
    for (XMLAttribute* a : m_pAttributes) {
        const std::u16string_view name = a->NameView();
        const size_t colon = name.find(u':');
        if (colon == std::u16string_view::npos || name.substr(0, colon) != u"xmlns") continue;
        if (RirizoReruzu::MatchStringNoCase(a->GetUnquotedValue(true), uri)) return ViewString(name.substr(colon + 1));
    }
    return nullptr;
}

// --- writing -------------------------------------------------------------------------------

bool XMLTag::WriteToStream(BaseBinaryOutputStream* stream, int32_t mode) {
    XMLWriter writer(stream);
    writer.WriteTag(this, mode);
    return writer.Finish();
}

}  // namespace tsr
