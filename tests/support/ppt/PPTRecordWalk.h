#pragma once
// Record trees walked through the reflection table: every record under a record, the record types
// counted as the fixtures' walker (tests/fixtures/ppt/ppt_walk.py) counts the headers of the bytes
// they were read from, and the top-level records of a document stream read one after another by
// the class the table gives their type.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/drawing/officeart/OfficeArtDrawingGroup.h"
#include "engine/formats/ppt/PPTOfficeArtClientRecords.h"
#include "engine/formats/ppt/PPTOfficeArtDgContainer.h"
#include "engine/formats/ppt/PPTRecordBase.h"
#include "engine/formats/ppt/records/PPTAnimationRecords.h"
#include "engine/formats/ppt/records/PPTAnimationValues.h"
#include "engine/formats/ppt/records/PPTBuildRecords.h"
#include "engine/formats/ppt/records/PPTDocumentRecords.h"
#include "engine/formats/ppt/records/PPTParaBuildLevel.h"
#include "engine/formats/ppt/records/PPTRecordBases.h"
#include "engine/formats/ppt/records/PPTShapeRecords.h"
#include "engine/formats/ppt/records/PPTShapeTextRecords.h"
#include "engine/formats/ppt/records/PPTSlidePartRecords.h"
#include "engine/formats/ppt/records/PPTStorageRecords.h"
#include "engine/formats/ppt/records/PPTTextRuns.h"
#include "engine/formats/ppt/records/PPTTextStyleRecords.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "tests/support/ppt/PPTRecordReflection_Table.h"

namespace tsr::testing {

inline const PPTReflectedClass* FindPPTReflectedClassNamed(const std::string& name) {
    for (const PPTReflectedClass& reflected : PPTReflectedClasses())
        if (reflected.name == name) return &reflected;
    return nullptr;
}

// The reflected class of the record's own class; null when the table has none.
inline const PPTReflectedClass* FindPPTReflectedClass(const MSOfficeRecordBase* record) {
    for (const PPTReflectedClass& reflected : PPTReflectedClasses())
        if (*reflected.type == typeid(*record)) return &reflected;
    return nullptr;
}

// The two records of each entry of an outline text property container, which the table cannot
// name: its entries are values that hold records.
template <class Entry, class Style>
void appendPPTOutlineEntryRecords(const std::vector<Ref<Entry>>& entries, Style Entry::*style,
                                  std::vector<std::pair<PPTReflectedKind, MSOfficeRecordBase*>>& children) {
    for (const Ref<Entry>& entry : entries) {
        children.emplace_back(PPTReflectedKind::List, entry->outlineTextHeaderAtom.get());
        children.emplace_back(PPTReflectedKind::List, (entry.get()->*style).get());
    }
}

// The child records of the record, its class's and its bases' (bases first), with their kind.
inline std::vector<std::pair<PPTReflectedKind, MSOfficeRecordBase*>> PPTChildRecords(MSOfficeRecordBase* record) {
    std::vector<const PPTReflectedClass*> chain;
    for (const PPTReflectedClass* reflected = FindPPTReflectedClass(record); reflected;
         reflected = FindPPTReflectedClassNamed(reflected->base))
        chain.insert(chain.begin(), reflected);
    std::vector<std::pair<PPTReflectedKind, MSOfficeRecordBase*>> children;
    for (const PPTReflectedClass* reflected : chain)
        for (const PPTReflectedChildren& field : reflected->children)
            for (MSOfficeRecordBase* child : field.records(record)) children.emplace_back(field.kind, child);
    if (auto* outline = dynamic_cast<OutlineTextProps9Container*>(record))
        appendPPTOutlineEntryRecords(outline->rgOutlineTextProps9Entry, &OutlineTextProps9Entry::styleTextProp9Atom,
                                     children);
    if (auto* outline = dynamic_cast<OutlineTextProps10Container*>(record))
        appendPPTOutlineEntryRecords(outline->rgOutlineTextProps10Entry, &OutlineTextProps10Entry::styleTextProp10Atom,
                                     children);
    if (auto* outline = dynamic_cast<OutlineTextProps11Container*>(record))
        appendPPTOutlineEntryRecords(outline->rgOutlineTextProps11Entry, &OutlineTextProps11Entry::styleTextProp11Atom,
                                     children);
    return children;
}

// The slide-show records of every shape's client data and text box in a drawing's group and the
// groups in it.
inline void ForEachPPTClientDataRecord(OfficeArtSpgrContainer* group,
                                       const std::function<void(PPTRecordBase*)>& visit) {
    if (!group) return;
    for (const Ref<OfficeArtSpgrContainerFileBlock>& block : group->rgfb) {
        OfficeArtBase* member = block ? block->m_pContainedObject_.get() : nullptr;
        if (auto* inner = OfficeArtRecordCast<OfficeArtSpgrContainer>(member)) ForEachPPTClientDataRecord(inner, visit);
        auto* shape = OfficeArtRecordCast<OfficeArtSpContainer>(member);
        if (auto* data = shape ? dynamic_cast<PPTOfficeArtClientData*>(shape->clientData.get()) : nullptr)
            for (PPTRecordBase* child : data->GetChildRecords()) visit(child);
        if (auto* box = shape ? dynamic_cast<PPTOfficeArtClientTextbox*>(shape->clientTextbox.get()) : nullptr)
            for (const Ref<TextClientDataSubContainerOrAtom>& child : box->rgChildRec_) visit(child.get());
    }
}

// The record and every record under it, the record first; a slide's drawing leads to the records
// its shapes' client data hold.
inline void ForEachPPTRecord(MSOfficeRecordBase* record, const std::function<void(MSOfficeRecordBase*)>& visit) {
    visit(record);
    for (const auto& [kind, child] : PPTChildRecords(record)) ForEachPPTRecord(child, visit);
    if (auto* drawing = dynamic_cast<DrawingContainer*>(record))
        ForEachPPTClientDataRecord(drawing->OfficeArtDg->groupShape.get(),
                                   [&](PPTRecordBase* child) { ForEachPPTRecord(child, visit); });
}

// Adds to counts the type of every header in bytes as the walker reads them: one after another
// while a whole header and its body fit, going into the body of a container (version 0xF) and of
// a binary tag's data (0x138B).
inline void CountPPTHeaders(const uint8_t* bytes, uint64_t length, std::map<uint16_t, int>& counts) {
    uint64_t at = 0;
    while (at + 8 <= length) {
        const uint16_t word = LittleEndian::LoadWord(bytes + at);
        const uint16_t type = LittleEndian::LoadWord(bytes + at + 2);
        const uint32_t size = LittleEndian::LoadDWord(bytes + at + 4);
        if (at + 8 + size > length) return;
        ++counts[type];
        if ((word & 0xF) == 0xF || type == 0x138B) CountPPTHeaders(bytes + at + 8, size, counts);
        at += 8 + size;
    }
}

inline bool PPTWalkerGoesInto(const OfficeBinaryRecordHeaderBase& header) {
    return header.recVer == 0xF || header.recType == 0x138B;
}

inline void CountPPTRecordTypes(MSOfficeRecordBase* record, std::map<uint16_t, int>& counts);

// What a record keeps inside a body the walker goes into: its records, and its bytes by the
// walker's rule.
inline void CountPPTKeptRecordTypes(PPTRecordBase* record, std::map<uint16_t, int>& counts) {
    if (record->m_pUnknownPPTRecords)
        for (const Ref<PPTBlobRecordBase>& kept : *record->m_pUnknownPPTRecords)
            CountPPTRecordTypes(kept.get(), counts);
    if (record->m_pUnknownTrailingBytes)
        CountPPTHeaders(record->m_pUnknownTrailingBytes->data(), record->m_pUnknownTrailingBytes->size(), counts);
}

// The types of the headers the record was read from, as the walker counts them: a choice child
// counts as the record it holds, a record kept as bytes by the walker's rule over its bytes, and
// what a record kept inside its body only where the walker goes into that body. The drawing
// group's OfficeArt record and a binary tag extension's data header are no slide-show records of
// the tree: they are counted from the bytes they write and from the header kept.
inline void CountPPTRecordTypes(MSOfficeRecordBase* record, std::map<uint16_t, int>& counts) {
    if (auto* choice = dynamic_cast<VariableTypePPTRecord*>(record)) {
        if (choice->m_pContainedItem_) CountPPTRecordTypes(choice->m_pContainedItem_.get(), counts);
        return;
    }
    auto* ppt = dynamic_cast<PPTRecordBase*>(record);
    if (!ppt) {
        // A record without a header of its own (a binary tag kept whole) is its children; a diff
        // container keeps its header and its atom's in its leading bytes, and the bytes it left
        // inside its body the walker goes into.
        if (auto* diff = dynamic_cast<DiffContainerBase*>(record)) {
            ++counts[diff->rhs->rh_.recType];
            ++counts[diff->rhs->rhAtom.recType];
            CountPPTHeaders(diff->m_unreadBytes.data(), diff->m_unreadBytes.size(), counts);
        }
        for (const auto& [kind, child] : PPTChildRecords(record)) CountPPTRecordTypes(child, counts);
        return;
    }
    ++counts[ppt->rh_.recType];
    const bool into = PPTWalkerGoesInto(ppt->rh_);
    if (auto* blob = dynamic_cast<PPTBlobRecordBase*>(record)) {
        if (into) CountPPTHeaders(blob->data, blob->m_ulDataLength, counts);
    }
    for (const auto& [kind, child] : PPTChildRecords(record)) {
        if (kind == PPTReflectedKind::Kept && !into) continue;
        if (kind != PPTReflectedKind::Contained) CountPPTRecordTypes(child, counts);
    }
    if (into && ppt->m_pUnknownTrailingBytes)
        CountPPTHeaders(ppt->m_pUnknownTrailingBytes->data(), ppt->m_pUnknownTrailingBytes->size(), counts);
    if (auto* group = dynamic_cast<DrawingGroupContainer*>(record)) {
        MemoryOutputStream stream;
        if (group->OfficeArtDgg->Write(&stream)) {
            uint32_t length = 0;
            const uint8_t* bytes = stream.GetBytes(&length);
            CountPPTHeaders(bytes, length, counts);
        }
    }
    // A slide's drawing is one OfficeArt record, and a paragraph build's levels are values: both
    // are counted from the bytes they write.
    if (auto* drawing = dynamic_cast<DrawingContainer*>(record)) {
        MemoryOutputStream stream;
        if (drawing->OfficeArtDg->Write(&stream)) {
            uint32_t length = 0;
            const uint8_t* bytes = stream.GetBytes(&length);
            CountPPTHeaders(bytes, length, counts);
        }
    }
    if (auto* build = dynamic_cast<ParaBuildContainer*>(record)) {
        for (const Ref<ParaBuildLevel>& level : build->rgParaBuildLevel) {
            MemoryOutputStream stream;
            if (!level->WriteToStream(&stream, nullptr)) continue;
            uint32_t length = 0;
            const uint8_t* bytes = stream.GetBytes(&length);
            CountPPTHeaders(bytes, length, counts);
        }
    }
    if (auto* extension = dynamic_cast<BinaryTagExtensionBase*>(record)) {
        ++counts[extension->rhData.recType];
        if (extension->m_pDataRest) CountPPTKeptRecordTypes(extension->m_pDataRest.get(), counts);
    }
    // A font collection's entries are values that group records.
    auto countFontEntries = [&](const std::vector<Ref<FontCollectionEntry>>& entries) {
        for (const Ref<FontCollectionEntry>& entry : entries)
            for (PPTRecordBase* member : {static_cast<PPTRecordBase*>(entry->fontEntityAtom.get()),
                                          static_cast<PPTRecordBase*>(entry->fontEmbedData1.get()),
                                          static_cast<PPTRecordBase*>(entry->fontEmbedData2.get()),
                                          static_cast<PPTRecordBase*>(entry->fontEmbedData3.get()),
                                          static_cast<PPTRecordBase*>(entry->fontEmbedData4.get())})
                if (member) CountPPTRecordTypes(member, counts);
    };
    // So are an animate behaviour's value-list entries.
    if (auto* values = dynamic_cast<TimeAnimationValueListContainer*>(record))
        for (const Ref<TimeAnimationValueListEntry>& entry : values->rgTimeAnimValueList)
            for (PPTRecordBase* member : {static_cast<PPTRecordBase*>(entry->timeAnimationValueAtom.get()),
                                          static_cast<PPTRecordBase*>(entry->varValue.get()),
                                          static_cast<PPTRecordBase*>(entry->varFormula.get())})
                if (member) CountPPTRecordTypes(member, counts);
    if (auto* fonts = dynamic_cast<FontCollectionContainer*>(record)) countFontEntries(fonts->rgFontCollectionEntry);
    if (auto* fonts = dynamic_cast<FontCollection10Container*>(record)) countFontEntries(fonts->rgFontCollectionEntry);
}

// The class a top-level record of the type is read as: the one class of the table that is made by
// itself and whose init sets that type; none when no class or several do. Worked out once for
// every type: a stream reads thousands of records, and the table holds hundreds of classes.
inline const PPTReflectedClass* PPTTopLevelClassOfType(uint16_t type) {
    static const std::unordered_map<uint16_t, const PPTReflectedClass*> classes = [] {
        std::unordered_map<uint16_t, const PPTReflectedClass*> found;
        std::set<uint16_t> shared;
        for (const PPTReflectedClass& reflected : PPTReflectedClasses()) {
            if (!reflected.make || !reflected.recType) continue;
            if (!found.emplace(reflected.recType, &reflected).second) shared.insert(reflected.recType);
        }
        for (uint16_t recType : shared) found.erase(recType);
        return found;
    }();
    const auto found = classes.find(type);
    return found == classes.end() ? nullptr : found->second;
}

struct PPTStreamRecord {
    uint32_t offset;
    Ref<MSOfficeRecordBase> record;
};

// The records of a document stream read one after another from its start, each of the class
// classesAt gives its offset (the storages that external objects name, whose type several classes
// share), else of the class the table gives its type, else kept as bytes. Reading stops at the
// first record that fails, whose entry is the last; the records before it stand.
inline std::vector<PPTStreamRecord> ReadPPTStreamRecords(
    const std::vector<uint8_t>& bytes, Object* context, bool* complete = nullptr,
    const std::map<uint32_t, const PPTReflectedClass*>* classesAt = nullptr) {
    std::vector<PPTStreamRecord> records;
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    if (complete) *complete = true;
    while (stream.GetOffset() < bytes.size()) {
        const uint32_t at = stream.GetOffset();
        if (bytes.size() - at < 8) {
            if (complete) *complete = false;
            break;
        }
        const auto named =
            classesAt ? classesAt->find(at) : std::map<uint32_t, const PPTReflectedClass*>::const_iterator();
        const PPTReflectedClass* reflected =
            classesAt && named != classesAt->end()
                ? named->second
                : PPTTopLevelClassOfType(LittleEndian::LoadWord(bytes.data() + at + 2));
        Ref<MSOfficeRecordBase> record =
            reflected ? reflected->make() : Ref<MSOfficeRecordBase>(make<PPTBlobRecordBase>(0, 0, 0));
        records.push_back({at, record});
        if (!record->ReadFromStream(&stream, context)) {
            if (complete) *complete = false;
            break;
        }
    }
    return records;
}

inline std::vector<uint8_t> WritePPTStreamRecords(const std::vector<PPTStreamRecord>& records, Object* context) {
    MemoryOutputStream stream;
    for (const PPTStreamRecord& entry : records)
        if (!entry.record->WriteToStream(&stream, context)) return {};
    uint32_t length = 0;
    const uint8_t* written = stream.GetBytes(&length);
    return written ? std::vector<uint8_t>(written, written + length) : std::vector<uint8_t>();
}

}  // namespace tsr::testing
