// The picture parts of the main document that go when the last picture naming them is deleted.
#include <string>
#include <string_view>

#include "engine/containers/ZipFile.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "platform/foundation/TextServices.h"

namespace tsr {

namespace {

bool docxRelationshipsName(OpenXMLDocument* document, const Relationships* relationships, const String* startFolder,
                           const ZippedFile* entry) {
    if (!relationships) return false;
    for (const auto& object : *relationships->m_pRelationships) {
        auto* relationship = cast<Relationship>(object.get());
        if (relationship && !relationship->IsExternal() &&
            document->FindZippedFileForTarget(startFolder, relationship->m_psTarget.get()) == entry)
            return true;
    }
    return false;
}

bool docxEntryNameIs(std::u16string_view name, std::u16string_view wanted) {
    if (name.starts_with(u'/')) name.remove_prefix(1);
    return text::EqualIgnoringCase(name, wanted);
}

}  // namespace

void DOCXDocument::deleteMainDocumentMedia(const String* relationshipId) {
    if (!relationshipId || !m_pMainDocumentRelationships) return;
    const Ref<String> folder = String::literal(u"/word");
    Relationship* relationship = m_pMainDocumentRelationships->FindRelationshipForID(relationshipId);
    ZippedFile* entry = relationship && !relationship->IsExternal()
                            ? FindZippedFileForTarget(folder.get(), relationship->m_psTarget.get())
                            : nullptr;
    m_pMainDocumentRelationships->DeleteRelationship(relationshipId);
    if (!entry) return;
    std::u16string_view path = entry->GetFilePath()->view();
    if (path.starts_with(u'/')) path.remove_prefix(1);
    if (path.size() <= 11 || !text::EqualIgnoringCase(path.substr(0, 11), u"word/media/")) return;
    if (isEntryNamedByRelationships(entry)) return;
    m_pZipFile->m_pZippedFiles->removeObjectIdenticalTo(entry);
}

bool DOCXDocument::isEntryNamedByRelationships(const ZippedFile* entry) {
    if (!entry || !m_pZipFile) return false;
    if (docxRelationshipsName(this, m_pMainDocumentRelationships.get(), String::literal(u"/word").get(), entry) ||
        docxRelationshipsName(this, m_pRelationships.get(), nullptr, entry))
        return true;
    // The other relationships parts reach the saved package as the archive holds them, whether or
    // not a header or footer read them: those copies are the ones to ask.
    const Ref<Array> entries = m_pZipFile->m_pZippedFiles->copy();
    for (const auto& object : *entries) {
        auto* candidate = cast<ZippedFile>(object.get());
        if (!candidate || candidate == entry) continue;
        std::u16string_view name = candidate->GetFilePath()->view();
        if (name.starts_with(u'/')) name.remove_prefix(1);
        if (name.size() < 5 || !text::EqualIgnoringCase(name.substr(name.size() - 5), u".rels")) continue;
        if (docxEntryNameIs(name, u"_rels/.rels") || docxEntryNameIs(name, u"word/_rels/document.xml.rels")) continue;
        // "folder/_rels/part.rels" belongs to a part in "folder".
        const size_t rels = name.rfind(u"_rels/");
        const std::u16string_view owner =
            rels == std::u16string_view::npos ? std::u16string_view() : name.substr(0, rels);
        Ref<String> start;
        if (owner.size() > 1) start = String::create(u"/" + std::u16string(owner.substr(0, owner.size() - 1)));
        Ref<Relationships> relationships = RelationshipsFromXML(GetXMLDocumentFromZippedFile(candidate->GetFilePath()));
        if (docxRelationshipsName(this, relationships.get(), start.get(), entry)) return true;
    }
    return false;
}

}  // namespace tsr
