#pragma once
// A relationships part ("_rels/….rels"): its element tree, which is what is saved, and one record
// per Relationship element in document order. Additions and deletions change both together.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/containers/XMLDocument.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr {

class Relationship : public Object {
public:
    Relationship() = default;

    // A TargetMode of "External" (case ignored): the target is a URI outside the package and
    // names no part of it.
    bool IsExternal() const;

    Ref<String> m_psId;
    Ref<String> m_psType;
    Ref<String> m_psTarget;
    Ref<String> m_psTargetMode;
    // The element in the relationships' tree, which owns it.
    XMLTag* m_pXMLTag = nullptr;
};

class Relationships : public Object {
public:
    Relationships();

    // The tree, made with its declaration and an empty Relationships root when there is none.
    XMLDocument* GetOrCreateXMLDocument();
    // The target of the first relationship whose id (or type) is the argument exactly; null for
    // null or when none is.
    String* GetTargetForID(const String* id) const;
    String* GetTargetForType(const String* type) const;
    // The first relationship whose id is the argument exactly, or null. Records are appended and
    // deleted through this class (or appended to m_pRelationships as a reader does).
    Relationship* FindRelationshipForID(const String* id) const;
    // Appends a relationship with the first free "rId<n>" from 1 (or from first) and answers the
    // id. The tree must exist (GetOrCreateXMLDocument).
    Ref<String> AddRelationship(const String* type, const String* target);
    Ref<String> AddRelationshipEx(const String* type, const String* target, uint32_t first);
    // Appends one under the id given (a relationship carried over keeps the id its source part
    // refers to it by); the target mode may be null. The caller keeps the ids distinct.
    Relationship* AddRelationshipWithID(const String* id, const String* type, const String* target,
                                        const String* targetMode);
    // Removes the first relationship that matches exactly, element and record; false when none does.
    bool DeleteRelationship(const String* id);
    bool DeleteRelationshipByType(const String* type);
    // The format filled with 2, 3, ... until no relationship of the type has it as its target
    // (case ignored).
    Ref<String> DoGetNextUniqueSubItemFilename(const String* format, const String* type) const;
    Ref<String> GetUniqueReferenceID(uint32_t first) const;

    Ref<MutableArray> m_pRelationships;
    Ref<XMLDocument> m_pXMLDocument;

private:
    // The numbers already taken by names of one format, and the least number from which the
    // next free one may be: every number below it was taken when last asked, and records are only
    // appended until a deletion starts the index afresh.
    struct NumberedNames {
        std::unordered_set<uint32_t> taken;
        uint32_t indexed = 0;
        uint32_t from = 0;
    };

    bool deleteRelationshipRecord(Relationship* relationship);
    // Brings the index up to the records as they stand: records appended since it was last
    // brought join it; any other change of the list (seen by the last indexed record's place)
    // starts it afresh.
    void refreshRecordIndex() const;
    Ref<String> firstFreeNumberedName(const String* format, uint32_t first, const String* type) const;

    // A workbook of thousands of sheets asks for a free id, a free part name and a target by id
    // once a sheet: walked record by record, a save grew with the cube of the sheet count.
    mutable std::unordered_map<std::u16string, Relationship*> m_recordsById;
    mutable std::unordered_map<std::u16string, NumberedNames> m_numberedNames;
    mutable uint32_t m_uiIndexedRecords = 0;
    mutable const Object* m_pLastIndexedRecord = nullptr;
};

}  // namespace tsr
