// The data a content control's binding (w:dataBinding) shows: the package's custom XML parts by
// their store item ids, and the value a binding's path selects in one.
#include <optional>
#include <string>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLTag.h"
#include "engine/containers/ZipFile.h"
#include "engine/containers/ZipHelper_Read.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXHelper_ParagraphObjects.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/TextServices.h"

namespace tsr {

namespace {

// Store item ids compare without regard to letter case.
std::u16string dataStoreKey(std::u16string_view id) { return text::ToUpper(id); }

// The fixed ids of the document properties' stores, which have no item properties of their own.
constexpr std::u16string_view kCorePropertiesStore = u"{6C3C8BC8-F283-45AE-878A-BAB7291924A1}";
constexpr std::u16string_view kExtendedPropertiesStore = u"{6668398D-A668-4E3E-A5EB-62B293D839F1}";

std::u16string_view localNameOf(std::u16string_view name) {
    const size_t colon = name.find(u':');
    return colon == std::u16string_view::npos ? name : name.substr(colon + 1);
}

}  // namespace

XMLTag* DOCXDocument::GetDataStoreRoot(const String* itemID) {
    if (!itemID || !m_pZipFile) return nullptr;
    if (!m_bDataStoreItemsRead) {
        m_bDataStoreItemsRead = true;
        const auto parsed = [this](ZippedFile* entry) -> Ref<XMLDocument> {
            const Ref<Data> bytes = entry ? ZipHelper::Decompress(entry) : nullptr;
            return bytes ? XMLDocumentFromPartBytes(bytes->bytes(), uint32_t(bytes->length())) : nullptr;
        };
        const auto entryNamed = [this](std::u16string_view name) -> ZippedFile* {
            return m_pZipFile->FindZippedFile(String::create(name).get());
        };
        if (ZippedFile* core = entryNamed(u"docProps/core.xml"))
            m_dataStoreItems[std::u16string(kCorePropertiesStore)] = parsed(core);
        if (ZippedFile* app = entryNamed(u"docProps/app.xml"))
            m_dataStoreItems[std::u16string(kExtendedPropertiesStore)] = parsed(app);
        // customXml/itemN.xml beside customXml/itemPropsN.xml, whose datastoreItem names the id.
        for (uint32_t n = 1; n <= 1000; ++n) {
            std::u16string number;
            for (const char digit : std::to_string(n)) number.push_back(char16_t(digit));
            ZippedFile* item = entryNamed(u"customXml/item" + number + u".xml");
            ZippedFile* properties = entryNamed(u"customXml/itemProps" + number + u".xml");
            if (!item && !properties) break;
            const Ref<XMLDocument> described = parsed(properties);
            const XMLTag* root = described ? described->GetRootTag() : nullptr;
            if (!root || localNameOf(root->NameView()) != u"datastoreItem") continue;
            Ref<String> id;
            for (const char16_t* name : {u"ds:itemID", u"itemID"})
                if (!id) id = root->GetUnquotedAttributeValue(String::literal(name).get());
            if (id && item) m_dataStoreItems.emplace(dataStoreKey(id->view()), parsed(item));
        }
    }
    const auto found = m_dataStoreItems.find(dataStoreKey(itemID->view()));
    return found != m_dataStoreItems.end() && found->second ? found->second->GetRootTag() : nullptr;
}

namespace DOCXHelper {

namespace {

// The element a binding's path selects below the store's root: steps of a name (its prefix not
// compared) and an optional position ("/myxml[1]/element1[1]"); none for a path of any other form
// or one that selects nothing.
const XMLTag* elementOfDataBindingPath(const XMLTag* root, std::u16string_view path) {
    if (!root || path.empty() || path.front() != u'/') return nullptr;
    const XMLTag* at = nullptr;
    while (!path.empty()) {
        if (path.front() != u'/') return nullptr;
        path.remove_prefix(1);
        const size_t end = path.find_first_of(u"[/");
        const std::u16string_view name = localNameOf(path.substr(0, end));
        if (name.empty() || name.find_first_of(u"@*()=.") != std::u16string_view::npos) return nullptr;
        path.remove_prefix(end == std::u16string_view::npos ? path.size() : end);
        uint32_t position = 1;
        if (!path.empty() && path.front() == u'[') {
            const size_t close = path.find(u']');
            if (close == std::u16string_view::npos || close < 2 || close > 7) return nullptr;
            position = 0;
            for (const char16_t digit : path.substr(1, close - 1)) {
                if (digit < u'0' || digit > u'9') return nullptr;
                position = position * 10 + uint32_t(digit - u'0');
            }
            path.remove_prefix(close + 1);
        }
        if (position == 0) return nullptr;
        if (!at) {
            if (localNameOf(root->NameView()) != name || position != 1) return nullptr;
            at = root;
            continue;
        }
        const XMLTag* next = nullptr;
        for (uint32_t i = 0, seen = 0; i < at->GetSubTagCount() && !next; ++i)
            if (localNameOf(at->GetSubTag(i)->NameView()) == name && ++seen == position) next = at->GetSubTag(i);
        if (!(at = next)) return nullptr;
    }
    return at;
}

XMLTag* prefixedChild(const XMLTag* element, std::u16string_view prefix, const char16_t* localName) {
    for (uint32_t i = 0; element && i < element->GetSubTagCount(); ++i)
        if (elementNameIs(element->GetSubTag(i), prefix, localName)) return element->GetSubTag(i);
    return nullptr;
}

}  // namespace

void showDataBinding(XMLTag* control, XMLTag* content, std::u16string_view prefix, DOCXDocument* package) {
    const XMLTag* properties = prefixedChild(control, prefix, u"sdtPr");
    const XMLTag* binding = prefixedChild(properties, prefix, u"dataBinding");
    if (!binding || !content || !package || !prefixedChild(properties, prefix, u"text")) return;
    const auto attribute = [&](const char16_t* name) {
        return binding->GetUnquotedAttributeValue(String::create(std::u16string(prefix) + u":" + name).get());
    };
    const Ref<String> path = attribute(u"xpath"), store = attribute(u"storeItemID");
    const XMLTag* bound = path ? elementOfDataBindingPath(package->GetDataStoreRoot(store.get()), path->view()) : nullptr;
    // Only an element of text alone is a value a text control shows.
    if (!bound || bound->GetSubTagCount() != 0) return;
    const Ref<String> value = bound->GetCText(true);
    // The first run's text becomes the value; the other runs of text go.
    XMLTag* shown = nullptr;
    for (uint32_t i = 0; i < content->GetSubTagCount();) {
        XMLTag* run = content->GetSubTag(i);
        XMLTag* text = elementNameIs(run, prefix, u"r") ? prefixedChild(run, prefix, u"t") : nullptr;
        if (!text || !shown) {
            if (text) shown = text;
            ++i;
            continue;
        }
        content->m_pSubTags.removeObjectAtIndex(i);
    }
    if (!shown) return;
    shown->SetCText(String::create(value ? value->view() : std::u16string_view()));
    shown->SetAttribute(String::literal(u"xml:space").get(), String::literal(u"preserve").get());
}

}  // namespace DOCXHelper

}  // namespace tsr
