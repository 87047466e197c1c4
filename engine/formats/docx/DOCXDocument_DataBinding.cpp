// The data a content control's binding (w:dataBinding) shows: the package's custom XML parts by
// their store item ids, and the value a binding's path selects in one.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLTag.h"
#include "engine/containers/ZipFile.h"
#include "engine/containers/ZipHelper_Read.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXHelper_ParagraphObjects.h"
#include "engine/formats/docx/DOCXStyles.h"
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

namespace {

char16_t lowerASCII(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; }

bool sameWordIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerASCII(a[i]) != lowerASCII(b[i])) return false;
    return true;
}

// The instructions' words; a word in double quotes is one word without them.
std::vector<std::u16string_view> instructionWords(std::u16string_view text) {
    std::vector<std::u16string_view> words;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == u' ' || text[at] == u'\t')) ++at;
        if (at == text.size()) break;
        const bool quoted = text[at] == u'"';
        const size_t start = quoted ? at + 1 : at;
        size_t end = quoted ? text.find(u'"', start) : text.find_first_of(u" \t", start);
        if (end == std::u16string_view::npos) end = text.size();
        words.push_back(text.substr(start, end - start));
        at = quoted && end < text.size() ? end + 1 : end;
    }
    return words;
}

// The text of a property element holding text alone; none for one the part lacks or one holding
// elements.
std::optional<std::u16string> propertyText(const XMLTag* root, std::u16string_view localName) {
    for (uint32_t i = 0; root && i < root->GetSubTagCount(); ++i) {
        const XMLTag* child = root->GetSubTag(i);
        if (localNameOf(child->NameView()) != localName) continue;
        if (child->GetSubTagCount() != 0) return std::nullopt;
        const Ref<String> text = child->GetCText(true);
        return std::u16string(text ? text->view() : std::u16string_view());
    }
    return std::nullopt;
}

// The date and time of a W3CDTF value in universal time ("2013-04-06T00:27:00Z", seconds and
// their fraction optional): year, month, day, hour and minute; none for any other form (a
// local offset, which would need the zone's rules to show).
std::optional<std::array<int32_t, 5>> universalTimeOf(std::u16string_view text) {
    const auto digits = [&](size_t at, size_t count) -> int32_t {
        if (at + count > text.size()) return -1;
        int32_t value = 0;
        for (size_t i = at; i < at + count; ++i) {
            if (text[i] < u'0' || text[i] > u'9') return -1;
            value = value * 10 + (text[i] - u'0');
        }
        return value;
    };
    if (text.size() < 17 || text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':' ||
        text.back() != u'Z')
        return std::nullopt;
    const std::array<int32_t, 5> parts = {digits(0, 4), digits(5, 2), digits(8, 2), digits(11, 2), digits(14, 2)};
    for (const int32_t part : parts)
        if (part < 0) return std::nullopt;
    if (parts[1] < 1 || parts[1] > 12 || parts[2] < 1 || parts[2] > 31 || parts[3] > 23 || parts[4] > 59)
        return std::nullopt;
    return parts;
}

std::u16string twoDigits(int32_t value) {
    std::u16string text;
    for (const char c : (value < 10 ? "0" : "") + std::to_string(value)) text.push_back(char16_t(c));
    return text;
}

std::u16string decimalText(int32_t value) {
    std::u16string text;
    for (const char c : std::to_string(value)) text.push_back(char16_t(c));
    return text;
}

// A date in the short form of the text's language, as the property fields of LibreOffice 7.4 show
// it in the languages it was seen in; none for another language.
std::optional<std::u16string> shortDateIn(std::u16string_view language, const std::array<int32_t, 5>& at) {
    const std::u16string day = twoDigits(at[2]), month = twoDigits(at[1]), year = decimalText(at[0]);
    if (sameWordIgnoringCase(language, u"en-US")) return month + u"/" + day + u"/" + year;
    if (sameWordIgnoringCase(language, u"en-AU") || sameWordIgnoringCase(language, u"en-GB") ||
        sameWordIgnoringCase(language, u"fr-FR"))
        return day + u"/" + month + u"/" + year;
    if (sameWordIgnoringCase(language, u"de-DE")) return day + u"." + month + u"." + year;
    if (sameWordIgnoringCase(language, u"ja-JP")) return year + u"/" + month + u"/" + day;
    return std::nullopt;
}

}  // namespace

Ref<String> DOCXDocument::DocumentPropertyText(std::u16string_view instructions) {
    const std::vector<std::u16string_view> words = instructionWords(instructions);
    if (words.size() < 2 || !sameWordIgnoringCase(words[0], u"DOCPROPERTY")) return nullptr;
    // Only the result's own formatting may follow: a picture or case switch shapes the text.
    for (size_t i = 2; i < words.size(); i += 2) {
        if (words[i] != u"\\*" || i + 1 == words.size()) return nullptr;
        if (!sameWordIgnoringCase(words[i + 1], u"MERGEFORMAT") && !sameWordIgnoringCase(words[i + 1], u"CHARFORMAT"))
            return nullptr;
    }
    const std::u16string_view name = words[1];
    const auto is = [&](std::u16string_view property) { return sameWordIgnoringCase(name, property); };
    const XMLTag* core = GetDataStoreRoot(String::create(kCorePropertiesStore).get());
    std::optional<std::u16string> shown;
    if (is(u"LastSavedBy")) {
        shown = propertyText(core, u"lastModifiedBy");
    } else if (is(u"RevisionNumber")) {
        shown = propertyText(core, u"revision");
    } else if (is(u"Title") || is(u"Subject")) {
        shown = propertyText(core, is(u"Title") ? u"title" : u"subject");
    } else if (is(u"Comments")) {
        shown = propertyText(core, u"description");
    } else if (is(u"Keywords")) {
        // Shown as a list: the words the value's spaces, commas and semicolons part.
        if (const std::optional<std::u16string> keywords = propertyText(core, u"keywords")) {
            shown.emplace();
            for (const std::u16string_view word : instructionWords(*keywords)) {
                size_t at = 0;
                while (at <= word.size()) {
                    const size_t end = std::min(word.find_first_of(u",;", at), word.size());
                    if (end > at) *shown += (shown->empty() ? u"" : u", ") + std::u16string(word.substr(at, end - at));
                    at = end + 1;
                }
            }
        }
    } else if (is(u"TotalEditingTime")) {
        // Minutes as hours and minutes.
        const XMLTag* extended = GetDataStoreRoot(String::create(kExtendedPropertiesStore).get());
        const std::optional<std::u16string> minutes = propertyText(extended, u"TotalTime");
        if (!minutes || minutes->empty() || minutes->size() > 9) return nullptr;
        int32_t total = 0;
        for (const char16_t digit : *minutes) {
            if (digit < u'0' || digit > u'9') return nullptr;
            total = total * 10 + (digit - u'0');
        }
        shown = twoDigits(total / 60) + u":" + twoDigits(total % 60);
    } else if (is(u"LastPrinted") || is(u"LastSavedTime")) {
        const std::optional<std::u16string> stamp =
            propertyText(core, is(u"LastPrinted") ? u"lastPrinted" : u"modified");
        const auto at = stamp ? universalTimeOf(*stamp) : std::nullopt;
        if (!at) return nullptr;
        if (is(u"LastPrinted")) {
            // The printing's time of day.
            shown = twoDigits((*at)[3]) + u":" + twoDigits((*at)[4]);
        } else {
            DOCXStyles* styles = GetStyles();
            const Ref<String> language = styles ? styles->GetDefaultRunFormatting().language : nullptr;
            shown = language ? shortDateIn(language->view(), *at) : std::nullopt;
        }
    }
    return shown ? String::create(*shown) : nullptr;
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
