#include "engine/richtext/model/DocumentIterator1.h"


#include "engine/foundation/TextSelection.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/Tsr_Field.h"

namespace tsr {

// --- the walk

void BaseChildObject1::DoIterate(int32_t level, int32_t index, int32_t count, DocumentIterator1* iterator) {
    iterator->HandleObjectStart(this, level, index, count);
    // Counted once: callbacks change styles, never the children of the nodes being walked.
    const uint32_t children = GetObjectCount();
    for (uint32_t i = 0; i < children; ++i)
        if (BaseChildObject1* child = GetObject(i))
            child->DoIterate(level + 1, int32_t(i), int32_t(children), iterator);
    iterator->HandleObjectEnd(this, level, index, count);
}

void ParagraphObject::DoIterate(int32_t level, int32_t, int32_t, DocumentIterator1* iterator) {
    iterator->HandleLeaf(this, level);
}

bool DocumentContent::Iterate(DocumentIterator1* iterator) {
    try {
        DoIterate(0, 0, 1, iterator);
        return true;
    } catch (...) {
        // Whatever a visitor or the tree raised ends the walk; the caller only learns it failed.
        return false;
    }
}

// --- DocumentIterator1

DocumentIterator1::~DocumentIterator1() = default;

void DocumentIterator1::HandleObjectStart(BaseChildObject1*, int32_t, int32_t, int32_t) {}

void DocumentIterator1::HandleObjectEnd(BaseChildObject1*, int32_t, int32_t, int32_t) {}

void DocumentIterator1::HandleLeaf(BaseChildObject1*, int32_t) {}

bool DocumentIterator1::EmitEndParagraph(BaseChildObject1* node, int32_t index, int32_t count) {
    if (dynamic_cast<TableRow1*>(node) || dynamic_cast<TableCell1*>(node)) return true;
    if (dynamic_cast<Paragraph1*>(node) || dynamic_cast<Section1*>(node)) return index < count - 1;
    return dynamic_cast<DocumentContent*>(node) != nullptr;
}

// --- ParagraphBoundaryDocumentIterator

ParagraphBoundaryDocumentIterator::ParagraphBoundaryDocumentIterator(MutableString* text, Document1* document,
                                                                     MutableArray* boundaries)
    : m_psText(text), m_pDocument(document), m_pTextBoundaries(boundaries) {}

MutableString* ParagraphBoundaryDocumentIterator::searchText() {
    if (!m_psText) m_psText = MutableString::create();
    return m_psText.get();
}

void ParagraphBoundaryDocumentIterator::HandleObjectStart(BaseChildObject1* node, int32_t, int32_t, int32_t) {
    m_nodeStarts.push_back(searchText()->length());
    if (!dynamic_cast<Paragraph1*>(node) || !m_pTextBoundaries) return;
    m_pTextBoundaries->addObject(make<TextBoundary>(searchText()->length(), m_pDocument, node));
}

void ParagraphBoundaryDocumentIterator::HandleObjectEnd(BaseChildObject1* node, int32_t, int32_t, int32_t) {
    // A node's marks (paragraph, cell, row, section ends) are the glyphs its children left
    // uncounted: one space each keeps every later match at its glyph offset.
    if (m_nodeStarts.empty()) return;
    const uint32_t start = m_nodeStarts.back();
    m_nodeStarts.pop_back();
    MutableString* text = searchText();
    const uint32_t glyphs = node->GetGlyphLength();
    for (uint32_t written = text->length() - start; written < glyphs; ++written) text->appendCharacter(u' ');
}

void ParagraphBoundaryDocumentIterator::HandleLeaf(BaseChildObject1* node, int32_t) {
    MutableString* text = searchText();
    if (auto* run = dynamic_cast<TextRun*>(node)) {
        text->appendString(run->GetText());
        return;
    }
    // One unit per glyph: a field is searched in its result, a hidden run or a deleted stretch
    // adds nothing, and any other leaf (item, break, anchor) a space per glyph.
    const uint32_t start = text->length();
    if (auto* field = dynamic_cast<Tsr_Field*>(node); field && field->GetFieldContent()) {
        // The result is walked like the main text, but its paragraphs are no search boundaries.
        ParagraphBoundaryDocumentIterator result(text, m_pDocument, nullptr);
        field->GetFieldContent()->DoIterate(0, 0, 1, &result);
    }
    const uint32_t glyphs = node->GetGlyphLength();
    for (uint32_t written = text->length() - start; written < glyphs; ++written) text->appendCharacter(u' ');
}

// --- shape text formatting

void SetBoldDocumentIterator::HandleLeaf(BaseChildObject1* node, int32_t) {
    if (auto* run = dynamic_cast<TextRun*>(node)) run->GetOrCreateCharacterStyle()->SetBold_(m_bBold);
}

void SetItalicDocumentIterator::HandleLeaf(BaseChildObject1* node, int32_t) {
    if (auto* run = dynamic_cast<TextRun*>(node)) run->GetOrCreateCharacterStyle()->SetItalic_(m_bItalic);
}

void SetTextColorDocumentIterator::HandleLeaf(BaseChildObject1* node, int32_t) {
    if (auto* run = dynamic_cast<TextRun*>(node)) run->GetOrCreateCharacterStyle()->SetTextColor_(m_color);
}

}  // namespace tsr
