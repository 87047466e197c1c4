/*
 * Resolves relationship ids and types to targets, and adds, deletes and numbers relationships.
 * Adding puts escaped text into the tree and plain text into a record; lookups read only the
 * records and so work without a tree, while additions need one first. Lookups by id and searches
 * for a free number use caches filled on demand from the record list, reading just what was
 * appended since the last call; a deletion through this class empties them. The const methods
 * update those caches, so calls on one object from several threads need outside locking.
 */
#include "engine/ooxml/Relationships.h"

#include <algorithm>
#include <string>

#include "engine/containers/XMLTag.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/foundation/RirizoReruzu_XMLText.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLHelper_ConstantTags.h"
#include "engine/ooxml/OpenXMLPackagePaths.h"
#include "platform/foundation/TextServices.h"

namespace tsr {

namespace {

using OpenXMLHelper::operator""_xmlValue;

Relationship* relationshipAt(const Array* list, uint32_t index) {
    // Null for an object of another class, so callers test the result before using it.
    return dynamic_cast<Relationship*>(list->objectAtIndex(index));
}

// As XMLTag::AddAttribute, which writes no value as an empty one.
void addRelationshipAttribute(XMLTag* tag, OpenXMLHelper::ConstantName name, const String* value) {
    OpenXMLHelper::AddAttributeText(tag, name, RirizoReruzu::IsNull(value) ? std::u16string_view() : value->view());
}

}  // namespace

bool Relationship::IsExternal() const {
    // Without a target mode the relationship counts as internal.
    return m_psTargetMode && text::EqualIgnoringCase(m_psTargetMode->view(), u"External");
}

Relationships::Relationships() : m_pRelationships(MutableArray::create()) {}

XMLDocument* Relationships::GetOrCreateXMLDocument() {
    if (!m_pXMLDocument) {
        auto document = make<XMLDocument>();
        OpenXMLHelper::SetupXMLHeaderTag(document->GetHeaderTag());
        XMLTag* root = document->GetRootTag();
        root->SetName(String::literal(u"Relationships"));
        OpenXMLHelper::AddConstantAttribute(root, u"xmlns",
                                            u"http://schemas.openxmlformats.org/package/2006/relationships"_xmlValue);
        // Stored only once header and root are complete; later calls return this same tree, which
        // the member keeps owning.
        m_pXMLDocument = std::move(document);
    }
    return m_pXMLDocument.get();
}

void Relationships::refreshRecordIndex() const {
    const uint32_t count = m_pRelationships->count();
    // With three records indexed, a fourth appended leaves the object at place 2 unchanged, so
    // only place 3 is read below. A shorter list, or another object at place 2, drops everything
    // and reads again from 0. The remembered pointer is only compared, never followed.
    if (m_uiIndexedRecords > count ||
        (m_uiIndexedRecords > 0 && m_pRelationships->objectAtIndex(m_uiIndexedRecords - 1) != m_pLastIndexedRecord)) {
        m_recordsById.clear();
        m_numberedNames.clear();
        m_uiIndexedRecords = 0;
    }
    for (; m_uiIndexedRecords < count; ++m_uiIndexedRecords) {
        Relationship* relationship = relationshipAt(m_pRelationships.get(), m_uiIndexedRecords);
        // The first record of an id is the one found.
        if (relationship && relationship->m_psId) m_recordsById.emplace(relationship->m_psId->u16(), relationship);
    }
    m_pLastIndexedRecord = count > 0 ? m_pRelationships->objectAtIndex(count - 1) : nullptr;
}

Relationship* Relationships::FindRelationshipForID(const String* id) const {
    if (!id) return nullptr;
    refreshRecordIndex();
    const auto found = m_recordsById.find(id->u16());
    return found == m_recordsById.end() ? nullptr : found->second;
}

String* Relationships::GetTargetForID(const String* id) const {
    Relationship* relationship = FindRelationshipForID(id);
    // Null means either that no record has the id or that its record has no target. The string
    // still belongs to the record.
    return relationship ? relationship->m_psTarget.get() : nullptr;
}

String* Relationships::GetTargetForType(const String* type) const {
    if (!type) return nullptr;
    // Types have no index, so this walks the list. The first record of the type decides, even if
    // its target is null.
    for (uint32_t i = 0; i < m_pRelationships->count(); ++i) {
        Relationship* relationship = relationshipAt(m_pRelationships.get(), i);
        if (relationship && relationship->m_psType && relationship->m_psType->isEqualToString(type))
            return relationship->m_psTarget.get();
    }
    return nullptr;
}

Ref<String> Relationships::AddRelationship(const String* type, const String* target) {
    return AddRelationshipEx(type, target, 1);
}

Ref<String> Relationships::AddRelationshipEx(const String* type, const String* target, uint32_t first) {
    if (!m_pXMLDocument) return nullptr;
    Ref<String> id = GetUniqueReferenceID(first);
    // The id was free among the records a moment ago, and the new record makes it taken for the
    // next request.
    AddRelationshipWithID(id.get(), type, target, nullptr);
    return id;
}

Relationship* Relationships::AddRelationshipWithID(const String* id, const String* type, const String* target,
                                                   const String* targetMode) {
    if (!m_pXMLDocument || !id) return nullptr;
    XMLTag* tag = OpenXMLHelper::AppendConstantTag(m_pXMLDocument->GetRootTag(), u"Relationship");
    // Attribute values are stored as written: a target made from a file name may hold "&".
    addRelationshipAttribute(tag, u"Id", RirizoReruzu::XMLEncodeWithAutoRelease(id, true).get());
    addRelationshipAttribute(tag, u"Type", RirizoReruzu::XMLEncodeWithAutoRelease(type, true).get());
    addRelationshipAttribute(tag, u"Target", RirizoReruzu::XMLEncodeWithAutoRelease(target, true).get());
    if (targetMode)
        addRelationshipAttribute(tag, u"TargetMode", RirizoReruzu::XMLEncodeWithAutoRelease(targetMode, true).get());
    auto relationship = make<Relationship>();
    // The record keeps unescaped copies, so lookups compare against the text callers pass, not
    // against the escaped form in the tree.
    relationship->m_psId = id->copy();
    relationship->m_psType = type ? type->copy() : nullptr;
    relationship->m_psTarget = target ? target->copy() : nullptr;
    relationship->m_psTargetMode = targetMode ? targetMode->copy() : nullptr;
    relationship->m_pXMLTag = tag;
    Relationship* added = relationship.get();
    // The caches are not touched here: the next refresh sees a longer list and picks the record
    // up. The list owns the record, and the pointer returned is borrowed from it.
    m_pRelationships->addObject(std::move(relationship));
    return added;
}

bool Relationships::deleteRelationshipRecord(Relationship* relationship) {
    if (!relationship) return false;
    // Numbers a deleted record held are free again: the index starts afresh.
    m_recordsById.clear();
    m_numberedNames.clear();
    m_uiIndexedRecords = 0;
    m_pLastIndexedRecord = nullptr;
    // The element goes while the record still holds its pointer; removing the record first could
    // release it and leave nothing to read the pointer from.
    if (relationship->m_pXMLTag && m_pXMLDocument) m_pXMLDocument->GetRootTag()->DeleteSubTag(relationship->m_pXMLTag);
    relationship->m_pXMLTag = nullptr;
    // Removal goes by identity, so another record with the same id or type stays.
    m_pRelationships->removeObjectIdenticalTo(relationship);
    return true;
}

bool Relationships::DeleteRelationship(const String* id) { return deleteRelationshipRecord(FindRelationshipForID(id)); }

bool Relationships::DeleteRelationshipByType(const String* type) {
    if (!type) return false;
    for (uint32_t i = 0; i < m_pRelationships->count(); ++i) {
        Relationship* relationship = relationshipAt(m_pRelationships.get(), i);
        // Returning straight after the deletion means the walk never goes on over a list whose
        // places have shifted.
        if (relationship && relationship->m_psType && relationship->m_psType->isEqualToString(type))
            return deleteRelationshipRecord(relationship);
    }
    return false;
}

Ref<String> Relationships::DoGetNextUniqueSubItemFilename(const String* format, const String* type) const {
    // Targets of the type are compared ignoring case; a null type names no record's type.
    if (!type) return OpenXMLPackagePaths::FirstFreeNumberedName(format, 2, [](const String*) { return false; });
    return firstFreeNumberedName(format, 2, type);
}

Ref<String> Relationships::GetUniqueReferenceID(uint32_t first) const {
    // Ids are compared exactly, with case: "RID1" leaves "rId1" free.
    return firstFreeNumberedName(String::literal(u"rId%d").get(), first, nullptr);
}

Ref<String> Relationships::firstFreeNumberedName(const String* format, uint32_t first, const String* type) const {
    if (!format) return nullptr;
    const std::u16string_view pattern = format->view();
    const size_t at = pattern.find(u"%d");
    // A format without a number is its own answer, taken or not.
    if (at == std::u16string_view::npos) return OpenXMLPackagePaths::FillNumberPlaceholder(format, first);
    // This has to come before the reference into m_numberedNames is taken, since a refresh may
    // clear that map.
    refreshRecordIndex();
    // The key holds all that shapes the answer: targets or ids, the first number, the format and
    // the type. The first number belongs in it because the stored starting point is valid only for
    // searches beginning there. The zero characters keep neighbours apart: without them, 1 with
    // "2%d" and 12 with "%d" would both give "i12%d".
    std::u16string key(1, type ? u't' : u'i');
    for (char digit : std::to_string(first)) key += char16_t(digit);
    key += u'\0';
    key += pattern;
    if (type) {
        key += u'\0';
        key += type->view();
    }
    NumberedNames& names = m_numberedNames[key];
    const std::u16string_view prefix = pattern.substr(0, at);
    const std::u16string_view suffix = pattern.substr(at + 2);
    // Each key counts its own progress, so a format asked for the first time reads all records and
    // later calls only the new ones. Skipped records are counted too and are not looked at again.
    for (const uint32_t count = m_pRelationships->count(); names.indexed < count; ++names.indexed) {
        Relationship* relationship = relationshipAt(m_pRelationships.get(), names.indexed);
        if (!relationship) continue;
        if (type && !(relationship->m_psType && relationship->m_psType->isEqualToString(type))) continue;
        const String* name = type ? relationship->m_psTarget.get() : relationship->m_psId.get();
        if (!name) continue;
        // The last argument turns on ignoring case, for targets but not for ids.
        if (const auto number =
                OpenXMLPackagePaths::NumberInNumberedName(name->view(), prefix, suffix, type != nullptr))
            names.taken.insert(*number);
        // A target may name the same part from the package root ("/xl/worksheets/sheet3.xml") or
        // through a parent ("../worksheets/sheet3.xml"): a new part given that number would share
        // the old one's name, and a save would hand it the old part's relationships.
        if (type) {
            const std::u16string_view whole = name->view();
            // Each tail after a slash is tried. For "/xl/worksheets/sheet3.xml" and the format
            // "worksheets/sheet%d.xml", the tail after the first slash does not fit, and the one
            // after the second gives 3.
            for (size_t slash = whole.find(u'/'); slash != std::u16string_view::npos;
                 slash = whole.find(u'/', slash + 1))
                if (const auto number =
                        OpenXMLPackagePaths::NumberInNumberedName(whole.substr(slash + 1), prefix, suffix, true))
                    names.taken.insert(*number);
        }
    }
    // With rId1, rId2 and rId4 present and first 1, the search passes 1 and 2 and answers rId3.
    // Once that is added, the next search starts at 3, passes 3 and 4 and answers rId5. The loop
    // stops at UINT32_MAX instead of wrapping to 0.
    uint32_t number = std::max(first, names.from);
    while (number != UINT32_MAX && names.taken.count(number) != 0) ++number;
    // The number is remembered as a starting point, not marked as taken: asking again without
    // adding a record gives the same name.
    names.from = number;
    return OpenXMLPackagePaths::FillNumberPlaceholder(format, number);
}

}  // namespace tsr
