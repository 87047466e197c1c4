#pragma once
// The conservation check of the element classes: an element object, put back together from its
// typed fields, m_psVal_, its kept lists and its child objects (children in document order by the
// positions of their tags), must give the tag it was made from, less only what its class may drop.
// Every element family's tests run it over their fixtures, so a name a class claims but fails to
// store, a field filled from the wrong item, or an item neither read nor kept shows up here.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/containers/XMLTag.h"
#include "tests/support/ElementReflection_Table.h"

namespace tsr::testing {

inline const ReflectedClass* FindReflectedClass(std::string_view name) {
    for (const ReflectedClass& cls : ReflectedClasses()) {
        if (name == cls.name) return &cls;
    }
    return nullptr;
}

// The class and its bases that the table knows, the class first.
inline std::vector<const ReflectedClass*> ReflectedChain(std::string_view name) {
    std::vector<const ReflectedClass*> chain;
    for (const ReflectedClass* cls = FindReflectedClass(name); cls; cls = FindReflectedClass(cls->base)) {
        chain.push_back(cls);
    }
    return chain;
}

namespace conservation {

inline std::string Utf8Of(const String* text) { return text ? text->toUTF8() : std::string("(null)"); }
inline std::string Utf8Of(std::u16string_view text) { return String::create(text)->toUTF8(); }

// One item of a tag as the object gives it back: where it stands in the source and how it was
// obtained.
struct PlacedItem {
    uint32_t position;
    std::string how;
};

inline int64_t FirstAttributeNamed(const XMLTag* tag, std::u16string_view name) {
    for (uint32_t i = 0; i < tag->GetAttributeCount(); ++i) {
        if (tag->m_pAttributes[i]->MatchName(name)) return i;
    }
    return -1;
}

inline int64_t LastAttributeNamed(const XMLTag* tag, std::u16string_view name) {
    int64_t found = -1;
    for (uint32_t i = 0; i < tag->GetAttributeCount(); ++i) {
        if (tag->m_pAttributes[i]->MatchName(name)) found = i;
    }
    return found;
}

// A field claims a name unless a class lower in the chain claimed the same name first.
struct ClaimedField {
    const ReflectedField* field;
    bool shadowed;
};

inline std::vector<ClaimedField> ClaimedFields(const std::vector<const ReflectedClass*>& chain) {
    std::vector<ClaimedField> claimed;
    for (const ReflectedClass* cls : chain) {
        for (const ReflectedField& field : cls->fields) {
            const bool shadowed = std::any_of(claimed.begin(), claimed.end(), [&](const ClaimedField& c) {
                return c.field->IsAttribute() == field.IsAttribute() &&
                       std::u16string_view(c.field->name) == std::u16string_view(field.name);
            });
            claimed.push_back({&field, shadowed});
        }
    }
    return claimed;
}

inline const ReflectedField* NameClaimed(const std::vector<ClaimedField>& claimed, const XMLItem* item,
                                         bool attribute) {
    for (const ClaimedField& c : claimed) {
        if (c.field->IsAttribute() == attribute && item->MatchName(std::u16string_view(c.field->name))) {
            return c.field;
        }
    }
    return nullptr;
}

// The positions of the source's items that must come back: every item, except that only the last
// of a name read into one field survives, a dropped name never does, and a class that keeps
// nothing gives back only what it reads (a walking class keeps children only).
inline std::vector<uint32_t> ExpectedPositions(const ReflectedClass& cls, const std::vector<ClaimedField>& claimed,
                                               const XMLTag* source, bool attributes) {
    const uint32_t count = attributes ? source->GetAttributeCount() : source->GetSubTagCount();
    auto itemAt = [&](uint32_t i) -> const XMLItem* {
        return attributes ? static_cast<const XMLItem*>(source->m_pAttributes[i]) : source->GetSubTag(i);
    };
    std::vector<uint32_t> positions;
    for (uint32_t i = 0; i < count; ++i) {
        const XMLItem* item = itemAt(i);
        const ReflectedField* field = NameClaimed(claimed, item, attributes);
        if (field && (field->kind == ReflectedKind::Dropped || field->kind == ReflectedKind::DroppedChild)) continue;
        const bool single = !field || field->kind != ReflectedKind::List;
        bool claimedName = field != nullptr;
        if (!claimedName && attributes && cls.keepsUnrecognised && item->MatchName(std::u16string_view(u"val"))) {
            claimedName = true;  // the base's value
        }
        if (!claimedName) {
            if (cls.KeepsUnrecognised(attributes)) positions.push_back(i);
            continue;
        }
        bool later = false;
        // A class that looks attributes up by name reads the first of a name, not the last.
        if (attributes && cls.readsFirstAttribute) {
            for (uint32_t j = 0; j < i && !later; ++j)
                later = itemAt(j)->GetName_()->view() == item->GetName_()->view();
            if (!later) positions.push_back(i);
            continue;
        }
        for (uint32_t j = i + 1; single && j < count && !later; ++j) {
            // A later item of the same name, or of another name read into the same field.
            const ReflectedField* next = field ? NameClaimed(claimed, itemAt(j), attributes) : nullptr;
            later = itemAt(j)->GetName_()->view() == item->GetName_()->view() ||
                    (next && std::string_view(next->field) == field->field);
        }
        if (!later) positions.push_back(i);
    }
    return positions;
}

inline void CompareOrder(std::vector<PlacedItem> rebuilt, const std::vector<uint32_t>& expected,
                         const std::string& where, const char* what, std::vector<std::string>& differences) {
    std::sort(rebuilt.begin(), rebuilt.end(),
              [](const PlacedItem& a, const PlacedItem& b) { return a.position < b.position; });
    std::string got, wanted;
    for (const PlacedItem& item : rebuilt) got += std::to_string(item.position) + "(" + item.how + ") ";
    for (uint32_t position : expected) wanted += std::to_string(position) + " ";
    bool same = rebuilt.size() == expected.size();
    for (size_t i = 0; same && i < expected.size(); ++i) same = rebuilt[i].position == expected[i];
    if (!same) differences.push_back(where + ": " + what + " rebuilt at " + got + "but the source gives " + wanted);
}

inline void Walk(const OpenXMLBase* element, std::string_view className, const XMLTag* source, const std::string& where,
                 std::vector<std::string>& differences);

inline void WalkChildren(const OpenXMLBase* element, const std::vector<ClaimedField>& claimed, const XMLTag* source,
                         const std::string& where, std::vector<PlacedItem>& rebuilt,
                         std::vector<std::string>& differences) {
    for (const ClaimedField& c : claimed) {
        if (c.field->IsAttribute() || !c.field->objects) continue;
        for (const OpenXMLBase* child : c.field->objects(element)) {
            const std::string at = where + "/" + c.field->field;
            int64_t position = -1;
            for (uint32_t i = 0; i < source->GetSubTagCount() && position < 0; ++i) {
                if (source->GetSubTag(i) == child->m_pXMLTag) position = i;
            }
            if (position < 0 || c.shadowed || !child->m_pXMLTag->MatchName(std::u16string_view(c.field->name))) {
                differences.push_back(at + ": an object over no child of that name");
                continue;
            }
            rebuilt.push_back({static_cast<uint32_t>(position), c.field->field});
            Walk(child, c.field->elementClass, child->m_pXMLTag, at, differences);
        }
    }
    if (OpenXMLKeptSubTags* kept = element->GetUnrecognisedSubTags()) {
        for (XMLTag* tag : *kept) {
            int64_t position = -1;
            for (uint32_t i = 0; i < source->GetSubTagCount() && position < 0; ++i) {
                if (source->GetSubTag(i) == tag) position = i;
            }
            if (position < 0) {
                differences.push_back(where + ": a kept child that is not the source's own");
            } else {
                rebuilt.push_back({static_cast<uint32_t>(position), "kept"});
            }
        }
    }
}

inline void Walk(const OpenXMLBase* element, std::string_view className, const XMLTag* source, const std::string& where,
                 std::vector<std::string>& differences) {
    const std::vector<const ReflectedClass*> chain = ReflectedChain(className);
    if (chain.empty()) {
        differences.push_back(where + ": no reflected class " + std::string(className));
        return;
    }
    if (element->m_pXMLTag != source) differences.push_back(where + ": not made over its tag");
    const std::vector<ClaimedField> claimed = ClaimedFields(chain);
    if (!source) return;

    std::vector<PlacedItem> attributes;
    for (const ClaimedField& c : claimed) {
        const ReflectedField& field = *c.field;
        if (!field.IsAttribute() || field.kind == ReflectedKind::Dropped) continue;
        const int64_t last = chain.front()->readsFirstAttribute ? FirstAttributeNamed(source, field.name)
                                                                : LastAttributeNamed(source, field.name);
        const String* text = field.kind == ReflectedKind::Text ? field.text(element) : nullptr;
        if (field.kind == ReflectedKind::Text && (c.shadowed || last < 0) != (text == nullptr)) {
            differences.push_back(where + ": " + field.field + " is " + Utf8Of(text) + " for " +
                                  (last < 0 ? "no attribute" : "an attribute"));
            continue;
        }
        if (c.shadowed || last < 0) continue;
        // A converted value has lost its spelling; its presence is what comes back.
        if (text && text->view() != source->m_pAttributes[last]->GetUnquotedValue(true)->view()) {
            differences.push_back(where + ": " + field.field + " is " + Utf8Of(text) + ", not the value read");
        }
        attributes.push_back({static_cast<uint32_t>(last), field.field});
    }
    const bool valClaimed = std::any_of(claimed.begin(), claimed.end(), [](const ClaimedField& c) {
        return c.field->IsAttribute() && std::u16string_view(c.field->name) == u"val";
    });
    const int64_t lastVal = LastAttributeNamed(source, u"val");
    if (!valClaimed && chain.front()->keepsUnrecognised) {
        if ((lastVal < 0) != (element->m_psVal_ == nullptr)) {
            differences.push_back(where + ": m_psVal_ is " + Utf8Of(element->m_psVal_.get()));
        } else if (lastVal >= 0) {
            if (element->m_psVal_->view() != source->m_pAttributes[lastVal]->GetUnquotedValue(true)->view()) {
                differences.push_back(where + ": m_psVal_ is not the last value written");
            }
            attributes.push_back({static_cast<uint32_t>(lastVal), "m_psVal_"});
        }
    } else if (element->m_psVal_) {
        differences.push_back(where + ": m_psVal_ set by a class that does not keep it");
    }
    if (OpenXMLKeptAttributes* kept = element->GetUnrecognisedAttributes()) {
        for (XMLAttribute* attribute : *kept) {
            int64_t position = -1;
            for (uint32_t i = 0; i < source->GetAttributeCount() && position < 0; ++i) {
                if (source->m_pAttributes[i] == attribute) position = i;
            }
            if (position < 0) {
                differences.push_back(where + ": a kept attribute that is not the source's own");
            } else {
                attributes.push_back({static_cast<uint32_t>(position), "kept"});
            }
        }
    }
    const ReflectedClass& cls = *chain.front();
    CompareOrder(attributes, ExpectedPositions(cls, claimed, source, true), where, "attributes", differences);

    std::vector<PlacedItem> children;
    WalkChildren(element, claimed, source, where, children, differences);
    CompareOrder(children, ExpectedPositions(cls, claimed, source, false), where, "children", differences);
}

}  // namespace conservation

// What the object, walked through the reflection table, fails to give back of its source tag; empty
// when nothing is lost beyond what each class may drop.
inline std::vector<std::string> ConservationDifferences(const OpenXMLBase* element, std::string_view className) {
    std::vector<std::string> differences;
    conservation::Walk(element, className, element->m_pXMLTag, std::string(className), differences);
    return differences;
}

// The (class, name) pairs of the items that the object tree keeps unrecognised, each once, in the
// order first met: a reviewed inventory of these per fixture catches a misspelt claim.
inline void CollectUnrecognised(const OpenXMLBase* element, std::string_view className,
                                std::vector<std::pair<std::string, std::string>>& inventory) {
    auto note = [&](const XMLItem* item, const char* kind) {
        std::pair<std::string, std::string> entry(std::string(className), kind + item->GetName_()->toUTF8());
        if (std::find(inventory.begin(), inventory.end(), entry) == inventory.end()) inventory.push_back(entry);
    };
    if (OpenXMLKeptAttributes* kept = element->GetUnrecognisedAttributes()) {
        for (XMLAttribute* attribute : *kept) note(attribute, "@");
    }
    if (OpenXMLKeptSubTags* kept = element->GetUnrecognisedSubTags()) {
        for (XMLTag* tag : *kept) note(tag, "");
    }
    for (const ReflectedClass* cls : ReflectedChain(className)) {
        for (const ReflectedField& field : cls->fields) {
            if (field.IsAttribute() || !field.objects) continue;
            for (const OpenXMLBase* child : field.objects(element)) {
                CollectUnrecognised(child, field.elementClass, inventory);
            }
        }
    }
}

}  // namespace tsr::testing
