/*
 * Answers questions about an object's place in the package by handing them upwards. Block-level
 * objects ask the container that lists them, and objects inside a paragraph ask their parent,
 * which may be another such object, until something on the way answers. Both upward links are
 * weak, so an object that is detached or has outlived its holder gets null or the base's default.
 * The base class ends each chain with such neutral answers.
 */
#include "engine/formats/docx/DOCXDocumentObject.h"

#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXParagraphProperties.h"
#include "engine/formats/docx/DOCXStyles.h"

namespace tsr {

DOCXBaseChildObject::~DOCXBaseChildObject() = default;

DOCXMainDocument* DOCXBaseChildObject::GetMainDocument() const { return nullptr; }

DOCXDocumentObjectContainer* DOCXBaseChildObject::GetStoryContainer() const { return nullptr; }

Ref<String> DOCXBaseChildObject::GetNamespace() const {
    if (m_psNamespaceOverride) return m_psNamespaceOverride;
    // Every lookup of a run or its properties asks for the prefix: one shared string spares an
    // allocation per question.
    static const Ref<String> defaultPrefix = String::literal(u"w");
    return defaultPrefix;
}

int16_t DOCXBaseChildObject::GetTopMargin(int16_t defaultMargin) const { return defaultMargin; }
int16_t DOCXBaseChildObject::GetBottomMargin(int16_t defaultMargin) const { return defaultMargin; }
int16_t DOCXBaseChildObject::GetRightMargin(int16_t defaultMargin) const { return defaultMargin; }
int16_t DOCXBaseChildObject::GetLeftMargin(uint32_t /*index*/, int16_t defaultMargin) const { return defaultMargin; }
DOCXParagraph* DOCXBaseChildObject::GetNextParagraph(DOCXBaseChildObject* /*object*/) { return nullptr; }
DOCXParagraph* DOCXBaseChildObject::GetNextParagraphFromParent() { return nullptr; }

DOCXDocumentObject::DOCXDocumentObject(DOCXDocumentObjectContainer* container)
    : m_pDOCXDocumentObjectContainer(container) {}

// Defined here because the header only forward-declares the types of the property and style
// references destroyed with the object.
DOCXDocumentObject::~DOCXDocumentObject() = default;

DOCXMainDocument* DOCXDocumentObject::GetMainDocument() const {
    DOCXDocumentObjectContainer* container = GetDocumentObjectContainer();
    return container ? container->GetMainDocument() : nullptr;
}

DOCXDocumentObjectContainer* DOCXDocumentObject::GetStoryContainer() const {
    DOCXDocumentObjectContainer* container = GetDocumentObjectContainer();
    return container ? container->GetStoryContainer() : nullptr;
}

Ref<String> DOCXDocumentObject::GetNamespace() const {
    // The main document's prefix wins: an override set on this object itself is read only when no
    // main document can be reached.
    if (DOCXMainDocument* main = GetMainDocument()) return main->GetNamespace();
    return DOCXBaseChildObject::GetNamespace();
}

DOCXDocumentObjectContainer* DOCXDocumentObject::GetDocumentObjectContainer() const {
    return m_pDOCXDocumentObjectContainer.get();
}

// Changes the back link only. The lists of the old and new containers stay as they are, so the
// caller must keep them in step.
void DOCXDocumentObject::SetDocumentObjectContainer(DOCXDocumentObjectContainer* container) {
    m_pDOCXDocumentObjectContainer = container;
}

uint32_t DOCXDocumentObject::GetGlyphLength() { return 0; }

// Callers must initialise the bits themselves, since they come back untouched here.
DOCXStyle* DOCXDocumentObject::GetStyle(uint32_t* /*conditionalBits*/) { return m_pStyle.get(); }

DOCXMainDocument* DOCXParagraphObject::GetMainDocument() const {
    DOCXBaseChildObject* parent = GetDOCXParent();
    return parent ? parent->GetMainDocument() : nullptr;
}

DOCXDocumentObjectContainer* DOCXParagraphObject::GetStoryContainer() const {
    DOCXBaseChildObject* parent = GetDOCXParent();
    return parent ? parent->GetStoryContainer() : nullptr;
}

Ref<String> DOCXParagraphObject::GetNamespace() const {
    if (DOCXBaseChildObject* parent = GetDOCXParent()) return parent->GetNamespace();
    return DOCXBaseChildObject::GetNamespace();
}

DOCXParagraph* DOCXParagraphObject::GetParagraph() const {
    DOCXBaseChildObject* parent = GetDOCXParent();
    if (auto* paragraph = cast<DOCXParagraph>(parent)) return paragraph;
    // A run in an insertion has the revision as its parent, so the first cast fails and the
    // revision is asked in turn; its own parent is the paragraph.
    if (auto* holder = cast<DOCXParagraphObject>(parent)) return holder->GetParagraph();
    return nullptr;
}

uint32_t DOCXParagraphObject::GetGlyphLength() { return 0; }

// The call is virtual, so a subclass that overrides only the glyph length changes this answer too.
uint32_t DOCXParagraphObject::GetLength() { return GetGlyphLength(); }

void DOCXParagraphObject::DeleteMedia() {}

}  // namespace tsr
