#pragma once
// The content types of an XML office package ("[Content_Types].xml"): the element tree that is
// saved, and records of the parts a package cares about. Every Default and Override element read
// stays in the tree whether or not a record points to it, so unknown ones are saved unchanged.
#include <cstdint>

#include "engine/containers/XMLDocument.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr {

class OpenXMLDocument;

// One part named by an Override element.
class ContentTypePart : public Object {
public:
    ContentTypePart() = default;
    ContentTypePart(Ref<String> path, Ref<String> contentType)
        : m_psPath(std::move(path)), m_psContentType(std::move(contentType)) {}

    Ref<String> m_psPath;
    Ref<String> m_psContentType;
    // The Override element in the content types' tree, which owns it.
    XMLTag* m_pXMLTag = nullptr;
};

class ContentTypes : public Object {
public:
    explicit ContentTypes(OpenXMLDocument* document);

    String* GetStylesPartName() const;
    // Appends an Override element for the part (PartName, then ContentType) and records it there.
    void CreateOverrideTag(ContentTypePart* part);
    // Adds a Default element, as the first child, only when none exists for the extension (case
    // ignored); an existing one keeps its content type.
    void SetExtensionContentType(const String* extension, const String* contentType);
    // The new part, kept in m_pOverrides_ with its new element.
    virtual ContentTypePart* AddPartNameOverride(const String* partName, const String* contentType);
    void RemovePartNameOverride(const String* partName);
    virtual bool RemovePart(ContentTypePart* part);
    static bool DoRemovePart(MutableArray* list, ContentTypePart* part);
    virtual ContentTypePart* FindPartByName(const String* partName) const;
    static ContentTypePart* DoFindPartByName(const Array* list, const String* partName);
    // The format filled with 1, 2, ... until no part of m_pOverrides_ of that content type has the
    // name (case ignored).
    virtual Ref<String> GetNextUniquePartName(const String* format, const String* contentType);
    static Ref<String> DoGetNextUniquePartName(const String* format, const String* contentType, const Array* list);

    OpenXMLDocument* m_pOpenXMLDocument = nullptr;
    Ref<ContentTypePart> m_pTheme;
    Ref<ContentTypePart> m_pStyles;
    Ref<String> m_psRelsContentType;
    Ref<String> m_psXmlContentType;
    Ref<ContentTypePart> m_pDocPropsApps;
    Ref<ContentTypePart> m_pDocPropsCore;
    Ref<MutableArray> m_pOverrides_;
    Ref<XMLDocument> m_pXMLDocument;
};

}  // namespace tsr
