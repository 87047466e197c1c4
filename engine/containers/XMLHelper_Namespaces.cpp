// Namespace declarations of one element, qualified names, and colours written as "#RRGGBB".
#include "engine/containers/XMLHelper.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/foundation/RirizoReruzu_XMLText.h"

namespace tsr::XMLHelper {

// Gathers an element's xmlns declarations into two parallel arrays, a prefix and its URI at the
// same index. GetNamespaceFromURI searches such a pair to turn a URI back into a prefix, and
// PrependNamespace joins a prefix to a name. The colour and sub-tag helpers work on their own.
void GetUsedNamespaces(const XMLTag* tag, MutableArray* prefixes, MutableArray* uris) {
    if (!tag || !prefixes || !uris) return;
    Ref<MutableArray> attributes = MutableArray::create();
    tag->GetAllAttributes(attributes);
    const Ref<String> xmlns = String::literal(u"xmlns");
    for (const Ref<Object>& o : attributes->objects()) {
        auto* attribute = dynamic_cast<XMLAttribute*>(o.get());
        if (!attribute) continue;
        Ref<String> prefix;
        if (attribute->MatchName(xmlns)) {
            // A plain xmlns="..." is stored under the empty prefix, which PrependNamespace leaves
            // off without a colon.
            prefix = RirizoReruzu::GetEmptyString();
        } else {
            ObjectRef rest;
            if (!attribute->MatchNamespace(xmlns, &rest)) continue;
            prefix = rest.TakeStr();
        }
        // Both lists grow together, so the indexes stay paired; entries already there are kept.
        prefixes->addObject(std::move(prefix));
        uris->addObject(attribute->GetUnquotedValue(true));
    }
}

Ref<String> GetNamespaceFromURI(const Array* prefixes, const Array* uris, const String* uri) {
    if (!prefixes || !uris) return nullptr;
    const uint32_t count = uris->count() < prefixes->count() ? uris->count() : prefixes->count();
    for (uint32_t i = 0; i < count; ++i) {
        auto* candidate = dynamic_cast<const String*>(uris->objects()[i].get());
        // Letter case is ignored, and the first match wins when a URI is declared twice.
        if (!RirizoReruzu::MatchStringNoCase(candidate, uri)) continue;
        auto* prefix = dynamic_cast<const String*>(prefixes->objects()[i].get());
        return RirizoReruzu::newStringWithString(prefix, true, -1);
    }
    return nullptr;
}

Ref<MutableString> PrependNamespace(const String* name, const String* prefix) {
    Ref<MutableString> result = RirizoReruzu::CopyAndMakeMutable(name, true);
    if (prefix && !prefix->empty()) {
        std::u16string& text = result->mutableU16();
        // The colon goes in before the prefix: "blip" becomes ":blip", then "a:blip".
        text.insert(text.begin(), u':');
        text.insert(0, prefix->u16());
    }
    return result;
}

uint32_t ColorFromXMLColor(const String* text) {
    // Without a leading '#' the result equals that of "#000000".
    if (!text || text->empty() || text->view()[0] != u'#') return 0xFF;
    Ref<String> digits = text->substring(1, text->length() - 1);
    // The low byte is 255: "#FF8000" gives 0xFF8000FF.
    return RirizoReruzu::HexValue(digits) * 256u + 255u;
}

XMLTag* GetFirstSubTag(const XMLTag* tag, const String* name, const Array* prefixes) {
    if (!tag) return nullptr;
    Ref<MutableArray> found = MutableArray::create();
    if (prefixes) tag->FindSubTagsEx(name, prefixes, found);
    else tag->FindSubTags(name, found);
    // The bare pointer carries no ownership, and the list is released on return.
    return found->empty() ? nullptr : dynamic_cast<XMLTag*>(found->firstObject());
}

}  // namespace tsr::XMLHelper
