#include "engine/formats/docx/DOCXDocumentObject.h"

namespace tsr {

DOCXBaseChildObject::~DOCXBaseChildObject() = default;

Ref<String> DOCXBaseChildObject::GetNamespace() const {
    return m_psNamespaceOverride ? m_psNamespaceOverride : String::literal(u"w");
}

DOCXDocumentObject::DOCXDocumentObject(DOCXDocumentObjectContainer* container)
    : m_pDOCXDocumentObjectContainer(container) {}

DOCXDocumentObjectContainer* DOCXDocumentObject::GetDocumentObjectContainer() const {
    return m_pDOCXDocumentObjectContainer.get();
}

void DOCXDocumentObject::SetDocumentObjectContainer(DOCXDocumentObjectContainer* container) {
    m_pDOCXDocumentObjectContainer = container;
}

uint32_t DOCXDocumentObject::GetGlyphLength() { return 0; }

DOCXDocumentObjectContainer::DOCXDocumentObjectContainer() : m_pDocumentObjects(MutableArray::create()) {}

DOCXDocumentObject* DOCXDocumentObjectContainer::GetDocumentObject(uint32_t index) const {
    if (index >= m_pDocumentObjects->count()) return nullptr;
    return cast<DOCXDocumentObject>(m_pDocumentObjects->objectAtIndex(index));
}

int32_t DOCXDocumentObjectContainer::FindDocumentObject(const DOCXDocumentObject* object) const {
    if (!object) return -1;
    return static_cast<int32_t>(m_pDocumentObjects->indexOfObjectIdenticalTo(object));
}

void DOCXDocumentObjectContainer::InsertDocumentObject(DOCXDocumentObject* object, uint32_t index) {
    if (!object) return;
    if (index >= m_pDocumentObjects->count()) m_pDocumentObjects->addObject(object);
    else m_pDocumentObjects->insertObject(object, index);
    object->SetDocumentObjectContainer(this);
}

Ref<DOCXParagraph> DOCXDocumentObjectContainer::NewParagraph(uint32_t index) {
    Ref<DOCXParagraph> paragraph = make<DOCXParagraph>(this);
    InsertDocumentObject(paragraph, index);
    return paragraph;
}

uint32_t DOCXParagraphObject::GetLength() { return 0; }

DOCXRevision::DOCXRevision() : m_pParagraphObjects(MutableArray::create()) {}

void DOCXRevision::AddParagraphObject(DOCXParagraphObject* object) {
    if (!object) return;
    m_pParagraphObjects->addObject(object);
    object->SetDOCXParent(this);
}

uint32_t DOCXRevision::GetLength() {
    uint32_t length = 0;
    for (const Ref<Object>& object : *m_pParagraphObjects) {
        if (DOCXParagraphObject* child = cast<DOCXParagraphObject>(object.get())) length += child->GetLength();
    }
    return length;
}

DOCXParagraph::DOCXParagraph(DOCXDocumentObjectContainer* container) : DOCXDocumentObject(container) {}

Ref<DOCXParagraphObject> DOCXParagraph::InsertText(const String* /*text*/, uint32_t /*offset*/,
                                                   const String* /*author*/) {
    return nullptr;
}

DOCXParagraph* DOCXParagraph::Split(uint32_t /*offset*/) { return nullptr; }

}  // namespace tsr
