#include "engine/ooxml/OpenXMLNamespaces.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLTag.h"

namespace tsr {

namespace {

// "xmlns" declares the default namespace ("" here), "xmlns:p" the prefix p; null for any other
// attribute.
bool xmlnsDeclarationPrefix(std::u16string_view name, std::u16string_view* prefix) {
    if (name == u"xmlns") {
        *prefix = {};
        return true;
    }
    if (name.size() > 6 && name.starts_with(u"xmlns:")) {
        *prefix = name.substr(6);
        return true;
    }
    return false;
}

struct OpenXMLHouseRename {
    std::u16string from;  // "" for the default namespace
    std::u16string_view to;
};

// Renamed names are shared: a part holds a few dozen distinct ones over many elements.
class OpenXMLHouseNames {
public:
    Ref<String> Renamed(std::u16string_view to, std::u16string_view localName) {
        std::u16string name(to);
        name += u':';
        name += localName;
        auto found = m_names.find(name);
        if (found != m_names.end()) return found->second;
        Ref<String> made = String::create(name);
        m_names.emplace(std::move(name), made);
        return made;
    }

private:
    std::unordered_map<std::u16string, Ref<String>> m_names;
};

// The rename for a written prefix among those still active, or -1.
int houseRenameIndexOf(const std::vector<OpenXMLHouseRename>& renames, uint32_t active, std::u16string_view prefix) {
    for (size_t i = 0; i < renames.size(); ++i)
        if ((active & (1u << i)) && renames[i].from == prefix) return static_cast<int>(i);
    return -1;
}

// The renames a subtree keeps: one whose prefix, or house prefix, the element declares again no
// longer holds beneath it.
uint32_t houseRenamesKeptBelow(const XMLTag* tag, const std::vector<OpenXMLHouseRename>& renames, uint32_t active) {
    for (XMLAttribute* attribute : tag->m_pAttributes) {
        std::u16string_view declared;
        if (!xmlnsDeclarationPrefix(attribute->NameView(), &declared)) continue;
        for (size_t i = 0; i < renames.size(); ++i)
            if (renames[i].from == declared || renames[i].to == declared) active &= ~(1u << i);
    }
    return active;
}

// Prefix lists in attribute values (which namespaces a consumer may ignore) name prefixes too.
Ref<String> houseRenamedPrefixList(std::u16string_view list, const std::vector<OpenXMLHouseRename>& renames,
                                   uint32_t active) {
    std::u16string out;
    bool changed = false;
    size_t at = 0;
    while (at <= list.size()) {
        size_t end = list.find(u' ', at);
        if (end == std::u16string_view::npos) end = list.size();
        std::u16string_view token = list.substr(at, end - at);
        const int rename = token.empty() ? -1 : houseRenameIndexOf(renames, active, token);
        if (!out.empty() || at > 0) out += u' ';
        if (rename >= 0) {
            out += renames[rename].to;
            changed = true;
        } else {
            out += token;
        }
        at = end + 1;
    }
    return changed ? String::create(std::move(out)) : nullptr;
}

void houseRenameItemsOf(XMLTag* tag, const std::vector<OpenXMLHouseRename>& renames, uint32_t active,
                        OpenXMLHouseNames& names) {
    const std::u16string_view name = tag->NameView();
    const size_t colon = name.find(u':');
    const std::u16string_view prefix =
        colon == std::u16string_view::npos ? std::u16string_view() : name.substr(0, colon);
    const int rename = houseRenameIndexOf(renames, active, prefix);
    if (rename >= 0) {
        const std::u16string_view local = colon == std::u16string_view::npos ? name : name.substr(colon + 1);
        tag->SetName(names.Renamed(renames[rename].to, local));
    }
    for (XMLAttribute* attribute : tag->m_pAttributes) {
        const std::u16string_view attributeName = attribute->NameView();
        const size_t at = attributeName.find(u':');
        const std::u16string_view local =
            at == std::u16string_view::npos ? attributeName : attributeName.substr(at + 1);
        const std::u16string_view attributePrefix = at == std::u16string_view::npos ? u"" : attributeName.substr(0, at);
        if (attributePrefix == u"xmlns") continue;
        if (local == u"Ignorable" || local == u"ProcessContent" || local == u"Requires")
            if (Ref<String> list = houseRenamedPrefixList(attribute->UnquotedValueView(), renames, active))
                attribute->SetValue_(list.get(), true, true);
        if (at == std::u16string_view::npos) continue;
        const int attributeRename = houseRenameIndexOf(renames, active, attributePrefix);
        if (attributeRename >= 0) attribute->SetName(names.Renamed(renames[attributeRename].to, local));
    }
}

}  // namespace

namespace OpenXMLNamespaces {

bool UseHousePrefixes(XMLDocument* document, std::span<const OpenXMLHousePrefix> house) {
    XMLTag* root = document ? document->GetRootTag() : nullptr;
    if (!root) return false;
    // What the root declares, as prefix → namespace.
    std::vector<std::pair<std::u16string, std::u16string>> declared;
    for (XMLAttribute* attribute : root->m_pAttributes) {
        std::u16string_view prefix;
        if (!xmlnsDeclarationPrefix(attribute->NameView(), &prefix)) continue;
        Ref<String> value = attribute->GetUnquotedValue(true);
        declared.emplace_back(std::u16string(prefix), value ? std::u16string(value->view()) : std::u16string());
    }
    auto boundTo = [&](std::u16string_view prefix) -> const std::u16string* {
        for (const auto& [p, uri] : declared)
            if (p == prefix) return &uri;
        return nullptr;
    };
    std::vector<OpenXMLHouseRename> renames;
    for (const auto& [prefix, uri] : declared) {
        for (const OpenXMLHousePrefix& wanted : house) {
            if (uri != wanted.uri || prefix == wanted.prefix) continue;
            const std::u16string* houseBinding = boundTo(wanted.prefix);
            if (houseBinding && *houseBinding != wanted.uri) break;
            if (renames.size() < 32) renames.push_back({prefix, wanted.prefix});
            break;
        }
    }
    if (renames.empty()) return false;

    // The root's declarations follow: a written prefix's becomes the house one's, or goes where
    // the root declares the house prefix already; the default namespace keeps its declaration
    // (attributes without a prefix may still stand in it) and gains the house one.
    for (const OpenXMLHouseRename& rename : renames) {
        std::u16string houseName = u"xmlns:" + std::u16string(rename.to);
        const bool houseDeclared = boundTo(rename.to) != nullptr;
        for (XMLAttribute* attribute : root->m_pAttributes) {
            std::u16string_view prefix;
            if (!xmlnsDeclarationPrefix(attribute->NameView(), &prefix) || prefix != rename.from) continue;
            if (rename.from.empty()) {
                if (!houseDeclared)
                    root->AddAttribute(String::create(houseName).get(), attribute->GetUnquotedValue(false).get());
            } else if (houseDeclared) {
                root->DeleteAttribute(attribute);
            } else {
                attribute->SetName(String::create(houseName));
            }
            break;
        }
        declared.emplace_back(rename.to, std::u16string());
    }

    OpenXMLHouseNames names;
    const uint32_t all = renames.size() >= 32 ? 0xFFFFFFFFu : (1u << renames.size()) - 1u;
    // Depth first without recursion: parts nest as deep as their writers please.
    std::vector<std::pair<XMLTag*, uint32_t>> pending{{root, all}};
    while (!pending.empty()) {
        auto [tag, active] = pending.back();
        pending.pop_back();
        if (tag != root) active = houseRenamesKeptBelow(tag, renames, active);
        if (active == 0) continue;
        houseRenameItemsOf(tag, renames, active, names);
        for (uint32_t i = tag->GetSubTagCount(); i-- > 0;) pending.emplace_back(tag->GetSubTag(i), active);
    }
    return true;
}

}  // namespace OpenXMLNamespaces
}  // namespace tsr
