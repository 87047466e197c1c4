#include "engine/ooxml/ContentTypes.h"

#include "engine/containers/XMLTag.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/foundation/RirizoReruzu_XMLText.h"
#include "engine/ooxml/OpenXMLHelper_ConstantTags.h"
#include "engine/ooxml/OpenXMLPackagePaths.h"
#include "platform/foundation/TextServices.h"

namespace tsr {

namespace {

bool contentTypeNameMatches(const String* a, const String* b) {
    return a && b && text::EqualIgnoringCase(a->view(), b->view());
}

// Attribute values are stored as written, so text from callers is escaped first.
Ref<String> contentTypeAttributeText(const String* value) {
    return RirizoReruzu::XMLEncodeWithAutoRelease(value, true);
}

// As XMLTag::AddAttribute, which writes no value as an empty one.
void addContentTypeAttribute(XMLTag* tag, OpenXMLHelper::ConstantName name, const String* value) {
    const Ref<String> text = contentTypeAttributeText(value);
    OpenXMLHelper::AddAttributeText(tag, name, RirizoReruzu::IsNull(text.get()) ? std::u16string_view() : text->view());
}

}  // namespace

ContentTypes::ContentTypes(OpenXMLDocument* document)
    : m_pOpenXMLDocument(document), m_pOverrides_(MutableArray::create()) {}

String* ContentTypes::GetStylesPartName() const { return m_pStyles ? m_pStyles->m_psPath.get() : nullptr; }

void ContentTypes::CreateOverrideTag(ContentTypePart* part) {
    if (!part || !m_pXMLDocument) return;
    XMLTag* tag = OpenXMLHelper::AppendConstantTag(m_pXMLDocument->GetRootTag(), u"Override");
    addContentTypeAttribute(tag, u"PartName", part->m_psPath.get());
    addContentTypeAttribute(tag, u"ContentType", part->m_psContentType.get());
    part->m_pXMLTag = tag;
}

void ContentTypes::SetExtensionContentType(const String* extension, const String* contentType) {
    if (!m_pXMLDocument) return;
    XMLTag* root = m_pXMLDocument->GetRootTag();
    const Ref<String> defaultName = String::literal(u"Default");
    const Ref<String> extensionName = String::literal(u"Extension");
    for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
        XMLTag* tag = root->GetSubTag(i);
        if (!tag->MatchName(defaultName.get())) continue;
        if (contentTypeNameMatches(tag->GetUnquotedAttributeValue(extensionName.get()).get(), extension)) return;
    }
    XMLTag* tag = root->CreateSubTagEx(defaultName.get(), false, 0);
    tag->AddAttribute(extensionName.get(), contentTypeAttributeText(extension).get());
    tag->AddAttribute(String::literal(u"ContentType").get(), contentTypeAttributeText(contentType).get());
}

ContentTypePart* ContentTypes::AddPartNameOverride(const String* partName, const String* contentType) {
    auto part =
        make<ContentTypePart>(partName ? partName->copy() : nullptr, contentType ? contentType->copy() : nullptr);
    m_pOverrides_->addObject(part);
    CreateOverrideTag(part.get());
    return part.get();
}

void ContentTypes::RemovePartNameOverride(const String* partName) {
    Ref<ContentTypePart> part(FindPartByName(partName));
    if (!part) return;
    if (part->m_pXMLTag && m_pXMLDocument) m_pXMLDocument->GetRootTag()->DeleteSubTag(part->m_pXMLTag);
    part->m_pXMLTag = nullptr;
    RemovePart(part.get());
}

bool ContentTypes::RemovePart(ContentTypePart* part) {
    if (!part) return false;
    if (DoRemovePart(m_pOverrides_.get(), part)) return true;
    for (Ref<ContentTypePart>* field : {&m_pTheme, &m_pStyles, &m_pDocPropsApps, &m_pDocPropsCore}) {
        if (field->get() != part) continue;
        field->reset();
        return true;
    }
    return false;
}

bool ContentTypes::DoRemovePart(MutableArray* list, ContentTypePart* part) {
    if (!list || !part) return false;
    const int64_t index = list->indexOfObjectIdenticalTo(part);
    if (index < 0) return false;
    list->removeObjectAtIndex(uint32_t(index));
    return true;
}

ContentTypePart* ContentTypes::FindPartByName(const String* partName) const {
    if (ContentTypePart* part = DoFindPartByName(m_pOverrides_.get(), partName)) return part;
    for (const Ref<ContentTypePart>* field : {&m_pTheme, &m_pStyles, &m_pDocPropsApps, &m_pDocPropsCore})
        if (*field && contentTypeNameMatches((*field)->m_psPath.get(), partName)) return field->get();
    return nullptr;
}

ContentTypePart* ContentTypes::DoFindPartByName(const Array* list, const String* partName) {
    if (!list || !partName) return nullptr;
    for (const auto& object : *list) {
        auto* part = dynamic_cast<ContentTypePart*>(object.get());
        if (part && contentTypeNameMatches(part->m_psPath.get(), partName)) return part;
    }
    return nullptr;
}

Ref<String> ContentTypes::GetNextUniquePartName(const String* format, const String* contentType) {
    return DoGetNextUniquePartName(format, contentType, m_pOverrides_.get());
}

Ref<String> ContentTypes::DoGetNextUniquePartName(const String* format, const String* contentType, const Array* list) {
    return OpenXMLPackagePaths::FirstFreeNumberedName(format, 1, [&](const String* candidate) {
        if (!list) return false;
        for (const auto& object : *list) {
            auto* part = dynamic_cast<ContentTypePart*>(object.get());
            if (part && part->m_psContentType && part->m_psContentType->isEqualToString(contentType) &&
                contentTypeNameMatches(part->m_psPath.get(), candidate))
                return true;
        }
        return false;
    });
}

}  // namespace tsr
