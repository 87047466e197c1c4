#include "engine/ooxml/Relationships.h"

#include "engine/containers/XMLTag.h"
#include "engine/foundation/RirizoReruzu_XMLText.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLPackagePaths.h"
#include "platform/foundation/TextServices.h"

namespace tsr {

namespace {

Relationship* relationshipAt(const Array* list, uint32_t index) {
    return dynamic_cast<Relationship*>(list->objectAtIndex(index));
}

}  // namespace

bool Relationship::IsExternal() const {
    return m_psTargetMode && text::EqualIgnoringCase(m_psTargetMode->view(), u"External");
}

Relationships::Relationships() : m_pRelationships(MutableArray::create()) {}

XMLDocument* Relationships::GetOrCreateXMLDocument() {
    if (!m_pXMLDocument) {
        auto document = make<XMLDocument>();
        OpenXMLHelper::SetupXMLHeaderTag(document->GetHeaderTag());
        XMLTag* root = document->GetRootTag();
        root->SetName(String::literal(u"Relationships"));
        root->AddAttribute(String::literal(u"xmlns").get(),
                           String::literal(u"http://schemas.openxmlformats.org/package/2006/relationships").get());
        m_pXMLDocument = std::move(document);
    }
    return m_pXMLDocument.get();
}

Relationship* Relationships::FindRelationshipForID(const String* id) const {
    if (!id) return nullptr;
    for (uint32_t i = 0; i < m_pRelationships->count(); ++i) {
        Relationship* relationship = relationshipAt(m_pRelationships.get(), i);
        if (relationship && relationship->m_psId && relationship->m_psId->isEqualToString(id)) return relationship;
    }
    return nullptr;
}

String* Relationships::GetTargetForID(const String* id) const {
    Relationship* relationship = FindRelationshipForID(id);
    return relationship ? relationship->m_psTarget.get() : nullptr;
}

String* Relationships::GetTargetForType(const String* type) const {
    if (!type) return nullptr;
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
    XMLTag* tag = m_pXMLDocument->GetRootTag()->CreateSubTag(String::literal(u"Relationship").get(), false);
    // Attribute values are stored as written: a target made from a file name may hold "&".
    tag->AddAttribute(String::literal(u"Id").get(), id.get());
    tag->AddAttribute(String::literal(u"Type").get(), RirizoReruzu::XMLEncodeWithAutoRelease(type, true).get());
    tag->AddAttribute(String::literal(u"Target").get(), RirizoReruzu::XMLEncodeWithAutoRelease(target, true).get());
    auto relationship = make<Relationship>();
    relationship->m_psId = id;
    relationship->m_psType = type ? type->copy() : nullptr;
    relationship->m_psTarget = target ? target->copy() : nullptr;
    relationship->m_pXMLTag = tag;
    m_pRelationships->addObject(std::move(relationship));
    return id;
}

bool Relationships::deleteRelationshipRecord(Relationship* relationship) {
    if (!relationship) return false;
    if (relationship->m_pXMLTag && m_pXMLDocument) m_pXMLDocument->GetRootTag()->DeleteSubTag(relationship->m_pXMLTag);
    relationship->m_pXMLTag = nullptr;
    m_pRelationships->removeObjectIdenticalTo(relationship);
    return true;
}

bool Relationships::DeleteRelationship(const String* id) { return deleteRelationshipRecord(FindRelationshipForID(id)); }

bool Relationships::DeleteRelationshipByType(const String* type) {
    if (!type) return false;
    for (uint32_t i = 0; i < m_pRelationships->count(); ++i) {
        Relationship* relationship = relationshipAt(m_pRelationships.get(), i);
        if (relationship && relationship->m_psType && relationship->m_psType->isEqualToString(type))
            return deleteRelationshipRecord(relationship);
    }
    return false;
}

Ref<String> Relationships::DoGetNextUniqueSubItemFilename(const String* format, const String* type) const {
    return OpenXMLPackagePaths::FirstFreeNumberedName(format, 2, [&](const String* candidate) {
        for (uint32_t i = 0; i < m_pRelationships->count(); ++i) {
            Relationship* relationship = relationshipAt(m_pRelationships.get(), i);
            if (relationship && relationship->m_psType && relationship->m_psType->isEqualToString(type) &&
                relationship->m_psTarget &&
                text::EqualIgnoringCase(relationship->m_psTarget->view(), candidate->view()))
                return true;
        }
        return false;
    });
}

Ref<String> Relationships::GetUniqueReferenceID(uint32_t first) const {
    // Ids are compared exactly, with case: "RID1" leaves "rId1" free.
    return OpenXMLPackagePaths::FirstFreeNumberedName(
        String::literal(u"rId%d").get(), first, [&](const String* id) { return FindRelationshipForID(id) != nullptr; });
}

}  // namespace tsr
