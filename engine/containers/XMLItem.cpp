/*
 * Answers what an XML item is called and what value an attribute carries, matches both, and writes
 * them out. Text comes from one of two places: an override string in the item's extra part, or an
 * offset and length into a buffer. Most readers prefer the override, while MatchNamespace,
 * MatchNameEx and GetValue_ look at the slice alone. Views point into the held text and last only
 * as long as it does, whereas methods returning a Ref hand out a held string or build one from the
 * slice.
 */
#include "engine/containers/XMLItem.h"

#include "engine/containers/XMLHelper.h"
#include "engine/containers/XMLWriter.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/foundation/RirizoReruzu_Strings.h"

namespace tsr {
namespace {

// An empty slice gives the shared empty string, not null.
Ref<String> StringOfView(std::u16string_view units) {
    if (units.empty()) return RirizoReruzu::GetEmptyString();
    return String::create(units);
}

// Null becomes an empty view, so a null name and an empty one compare alike against a slice.
std::u16string_view ViewOf(const String* s) { return s ? s->view() : std::u16string_view(); }

}  // namespace

// --- XMLItem -------------------------------------------------------------------------------

XMLItem::XMLItem(const String* name) {
    if (!RirizoReruzu::IsNull(name)) Extra().m_psNameOverride = RirizoReruzu::newStringWithString(name, false, -1);
}

// The slower path of NameView(). Even an empty override wins here, unlike in NameForNamespace().
std::u16string_view XMLItem::HeldNameView() const {
    if (String* name = NameOverride()) return name->view();
    return SliceView(NameBuffer(), m_uiNameOffset, m_uiNameLength);
}

// An override is returned as the same object, not a copy; a slice costs a new string on each call.
Ref<String> XMLItem::GetName_() const {
    if (String* name = NameOverride()) return Ref<String>(name);
    return StringOfView(SliceView(NameBuffer(), m_uiNameOffset, m_uiNameLength));
}

// The name a prefix is taken from: a name the program set, unless it set an empty one.
std::u16string_view XMLItem::NameForNamespace() const {
    const String* nameOverride = NameOverride();
    return (nameOverride && !nameOverride->empty()) ? nameOverride->view()
                                                    : SliceView(NameBuffer(), m_uiNameOffset, m_uiNameLength);
}

std::u16string_view XMLItem::NamespaceView() const {
    const std::u16string_view name = NameForNamespace();
    // The first colon decides: "a:b:c" gives "a". A name such as ":b" gives an empty view, the
    // same as a name without a colon.
    const size_t colon = name.find(u':');
    return colon == std::u16string_view::npos ? std::u16string_view() : name.substr(0, colon);
}

Ref<String> XMLItem::GetNamespace() const {
    const std::u16string_view name = NameForNamespace();
    const size_t colon = name.find(u':');
    // Null means there is no colon at all; ":b" gives an empty string instead.
    if (colon == std::u16string_view::npos) return nullptr;
    return String::create(name.substr(0, colon));
}

void XMLItem::SetName(Ref<String> name) {
    // Also covers null when nothing is set, so no extra part is allocated for it. Passing null
    // over an existing override drops it, and the slice becomes the name again.
    if (name.get() == NameOverride()) return;
    Extra().m_psNameOverride = std::move(name);
}

bool XMLItem::MatchName(const String* name) const {
    if (String* nameOverride = NameOverride()) return RirizoReruzu::MatchString(nameOverride, name);
    return SliceView(NameBuffer(), m_uiNameOffset, m_uiNameLength) == ViewOf(name);
}

bool XMLItem::MatchName(std::u16string_view name) const {
    if (String* nameOverride = NameOverride()) {
        // MatchString takes strings, so a temporary is built, but only for items with an override.
        Ref<String> s = String::create(name);
        return RirizoReruzu::MatchString(nameOverride, s);
    }
    return SliceView(NameBuffer(), m_uiNameOffset, m_uiNameLength) == name;
}

bool XMLItem::MatchFullName(const String* prefix, const String* localName) const {
    const std::u16string_view p = ViewOf(prefix);
    const std::u16string_view l = ViewOf(localName);
    const String* nameOverride = NameOverride();
    if (nameOverride && !nameOverride->empty()) {
        // Without a prefix the whole name must match, so "a:bc" is not matched by the local name
        // "bc".
        if (p.empty()) return RirizoReruzu::MatchStringNoCase(nameOverride, localName);
        std::u16string joined(p);
        joined += u':';
        joined += l;
        Ref<String> full = String::create(std::move(joined));
        return RirizoReruzu::MatchStringNoCase(nameOverride, full);
    }
    const std::u16string_view name = SliceView(NameBuffer(), m_uiNameOffset, m_uiNameLength);
    if (p.empty()) return name == l;
    // The exact length keeps the index below in range: for "a" and "bc" the name must have 1 + 1 +
    // 2 = 4 units, with the colon at index 1.
    if (name.size() != p.size() + 1 + l.size()) return false;
    return name[p.size()] == u':' && name.substr(0, p.size()) == p && name.substr(p.size() + 1) == l;
}

bool XMLItem::MatchNamespace(const String* prefix, ObjectRef* holder) const {
    const std::u16string_view p = ViewOf(prefix);
    const std::u16string_view name = SliceView(NameBuffer(), m_uiNameOffset, m_uiNameLength);
    // The size test comes first because name[p.size()] is read last. With prefix "a", "a:bc"
    // passes and the holder gets "bc"; on failure the holder is left untouched.
    if (p.size() >= name.size() || name.substr(0, p.size()) != p || name[p.size()] != u':') return false;
    if (holder) holder->SetRef(String::create(name.substr(p.size() + 1)));
    return true;
}

// Compares units, not buffer addresses, so slices of different buffers can match, and two empty
// slices do.
bool XMLItem::MatchNameEx(const char16_t* buffer, uint32_t offset, uint32_t length) const {
    return SliceView(NameBuffer(), m_uiNameOffset, m_uiNameLength) == SliceView(buffer, offset, length);
}

bool XMLItem::Match(const XMLItem* other) const {
    if (!other) return false;
    return RirizoReruzu::MatchString(GetName_(), other->GetName_());
}

// The base item writes nothing and reports failure; derived types supply the output.
bool XMLItem::WriteToStream(BaseBinaryOutputStream*, int32_t) { return false; }

bool XMLItem::WriteNameToStream(BaseBinaryOutputStream* stream) const {
    XMLWriter writer(stream);
    writer.WriteName(NameView());
    return writer.Finish();
}

// --- XMLAttribute --------------------------------------------------------------------------

XMLAttribute::XMLAttribute(const String* name, Ref<String> value) : XMLItem(name) {
    if (!RirizoReruzu::IsNull(value.get())) Extra().m_psValueOverride = std::move(value);
}

Ref<String> XMLPrepareAttributeValue(const String* value, bool copy, bool quote) {
    // With neither flag set the caller's own string comes back, shared rather than copied. Quoting
    // needs the mutable copy below, since it edits the text in place.
    if (!copy && !quote) return Ref<String>(const_cast<String*>(value));
    Ref<MutableString> prepared =
        RirizoReruzu::CopyAndMakeMutable(RirizoReruzu::IsNull(value) ? nullptr : value, quote);
    if (prepared && quote) {
        prepared->mutableU16().insert(prepared->mutableU16().begin(), u'"');
        prepared->appendCharacter(u'"');
    }
    return prepared;
}

void XMLAttribute::SetValue_(const String* value, bool copy, bool quote) {
    // A null buffer also clears the in-text flag, so the old slice no longer counts as a value. If
    // the prepared string then tests as null, the attribute has neither slice nor override and
    // HasValue() is false.
    SetValueEx(nullptr, 0, 0);
    if (m_pExtra) m_pExtra->m_psValueOverride = nullptr;
    Ref<String> prepared = XMLPrepareAttributeValue(value, copy, quote);
    if (!RirizoReruzu::IsNull(prepared.get())) Extra().m_psValueOverride = std::move(prepared);
}

std::u16string_view XMLAttribute::HeldValueView() const {
    if (String* value = ValueOverride()) return value->view();
    return SliceView(ValueBuffer(), m_uiValueOffset, m_uiValueLength);
}

Ref<String> XMLAttribute::GetValue_(bool decode) const {
    // The slice is taken as written, so surrounding quotes stay in the result.
    Ref<String> value = StringOfView(SliceView(ValueBuffer(), m_uiValueOffset, m_uiValueLength));
    if (decode) value = XMLHelper::XMLDecodeTakingOwnership(std::move(value));
    return value;
}

Ref<String> XMLAttribute::GetUnquotedValue(bool decode) const {
    // Quotes come off before decoding, so a quote produced by decoding is not mistaken for a
    // delimiter. A value of just two quotes ends up as the empty string.
    const std::u16string_view value = UnquotedValueView();
    if (value.empty()) return RirizoReruzu::GetEmptyString();
    Ref<String> result = String::create(value);
    if (decode) result = XMLHelper::XMLDecodeTakingOwnership(std::move(result));
    return result;
}

Ref<XMLAttribute> XMLAttribute::copy() const {
    // The ordinary constructor is used even for a parsed attribute, so the copy joins no group and
    // keeps its buffer pointers in its own extra part.
    Ref<XMLAttribute> attribute = make<XMLAttribute>(NameBuffer(), m_uiNameOffset, m_uiNameLength, ValueBuffer(),
                                                     m_uiValueOffset, m_uiValueLength);
    if (String* name = NameOverride())
        attribute->Extra().m_psNameOverride = RirizoReruzu::newStringWithString(name, false, -1);
    if (String* value = ValueOverride()) attribute->Extra().m_psValueOverride = value;
    // GetTextBuffer() finds the region's buffer for a parsed attribute. Holding it here keeps the
    // copy's slices valid once that region is gone.
    attribute->SetTextBuffer(GetTextBuffer());
    return attribute;
}

bool XMLAttribute::MatchValue(const String* string) const {
    return RirizoReruzu::MatchStringNoCase(GetUnquotedValue(true), string);
}

bool XMLAttribute::Match(const XMLAttribute* other) const {
    if (!other || !XMLItem::Match(other)) return false;
    // Both sides are unquoted and decoded first, so the kind of quote used in the document makes
    // no difference.
    return RirizoReruzu::MatchString(GetUnquotedValue(true), other->GetUnquotedValue(true));
}

bool XMLAttribute::WriteToStream(BaseBinaryOutputStream* stream, int32_t) {
    XMLWriter writer(stream);
    writer.WriteAttribute(this);
    return writer.Finish();
}

}  // namespace tsr

namespace tsr {

// Marks an item so that its group ends it and what it holds gets released. Repeated calls are
// harmless, as the flag stops a second registration.
void XMLGroupWatched(const Object* member) noexcept {
    // Only the tree's items are members of a parse's group.
    static_cast<XMLItem*>(const_cast<Object*>(member))->NoteEndWithGroup();
}

}  // namespace tsr
