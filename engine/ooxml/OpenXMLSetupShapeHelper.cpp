#include "engine/ooxml/OpenXMLSetupShapeHelper.h"

#include "engine/containers/XMLDocument.h"
#include "engine/ooxml/OpenXMLDocument.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/Relationships.h"

namespace tsr {

OpenXMLSetupShapeHelper::OpenXMLSetupShapeHelper() = default;
OpenXMLSetupShapeHelper::~OpenXMLSetupShapeHelper() = default;

void OpenXMLSetupShapeHelper::SetRelationshipsOverride(Relationships* relationships) {
    if (m_pRelationshipsOverride.get() == relationships) return;
    m_pRelationshipsOverride = Ref<Relationships>(relationships);
}

OpenXMLDocument* OpenXMLSetupShapeHelper::GetOpenXMLDocument() { return nullptr; }

Ref<Relationships> OpenXMLSetupShapeHelper::GetRelationships() {
    if (m_pRelationshipsOverride) return m_pRelationshipsOverride;
    if (!m_psXMLDocumentPath || m_psXMLDocumentPath->length() == 0) return nullptr;
    OpenXMLDocument* package = GetOpenXMLDocument();
    if (!package) return nullptr;
    Ref<String> relsPath = OpenXMLHelper::RelTargetFromTarget(m_psXMLDocumentPath.get());
    Ref<XMLDocument> document = package->GetXMLDocumentFromZippedFile(relsPath.get());
    if (!document) return nullptr;
    return package->RelationshipsFromXML(std::move(document));
}

String* OpenXMLSetupShapeHelper::GetRootStartPath() { return nullptr; }

Ref<String> OpenXMLSetupShapeHelper::GetContainerStartPath() {
    if (!m_psXMLDocumentPath || m_psXMLDocumentPath->length() == 0) return nullptr;
    const std::u16string_view path = m_psXMLDocumentPath->view();
    const size_t slash = path.rfind(u'/');
    return String::create(
        std::u16string(slash == std::u16string_view::npos ? path.substr(0, 0) : path.substr(0, slash)));
}

XMLTag* OpenXMLSetupShapeHelper::FindXMLClrMapTag() { return nullptr; }

XMLDocument* OpenXMLSetupShapeHelper::GetThemeXMLDocument() { return nullptr; }

}  // namespace tsr
