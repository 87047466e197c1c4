#include "engine/richtext/model/Tsr_Field.h"

namespace tsr {

Tsr_Field::~Tsr_Field() {
    for (FieldContent* content : {m_pFieldInstructions.get(), m_pFieldContent.get(), m_pOriginalFieldContent.get()}) {
        if (content && content->parent.get() == this) content->SetParent(nullptr);
    }
}

namespace {

void attachFieldContent(Tsr_Field* field, Ref<FieldContent>& slot, FieldContent* content) {
    if (slot && slot->parent.get() == field) slot->SetParent(nullptr);
    slot = content;
    if (content) content->SetParent(field);
}

}  // namespace

void Tsr_Field::SetFieldInstructions(FieldContent* content) { attachFieldContent(this, m_pFieldInstructions, content); }

void Tsr_Field::SetFieldContent(FieldContent* content) { attachFieldContent(this, m_pFieldContent, content); }

void Tsr_Field::SetOriginalFieldContent(FieldContent* content) {
    attachFieldContent(this, m_pOriginalFieldContent, content);
}

BaseChildObject1* Tsr_Field::GetObjectEx(uint32_t index) { return index == 0 ? m_pFieldContent.get() : nullptr; }

uint32_t Tsr_Field::resultDOCStart() {
    return 1 + (m_pFieldInstructions ? m_pFieldInstructions->GetDOCLength() : 0) + 1;
}

uint32_t Tsr_Field::GetDOCLength() {
    if (!m_bDOCLengthLoaded) {
        // Begin mark, instruction, separator, result, end mark; no separator without a result.
        const uint32_t instruction = m_pFieldInstructions ? m_pFieldInstructions->GetDOCLength() : 0;
        m_cpDOCLength = 1 + instruction + (m_pFieldContent ? 1 + m_pFieldContent->GetDOCLength() : 0) + 1;
        m_bDOCLengthLoaded = true;
    }
    return m_cpDOCLength;
}

uint32_t Tsr_Field::GlyphOffsetToDOCOffsetRelative(uint32_t g) {
    if (!m_pFieldContent) return g == 0 ? 0 : GetDOCLength();
    return resultDOCStart() + m_pFieldContent->GlyphOffsetToDOCOffsetRelative(g);
}

uint32_t Tsr_Field::DoConvertDOCOffsetToGlyphOffset(uint32_t d) {
    const uint32_t start = GetGlyphOffset();
    if (!m_pFieldContent) return start;
    const uint32_t resultStart = resultDOCStart();
    if (d < resultStart) return start;
    if (d < resultStart + m_pFieldContent->GetDOCLength()) {
        return m_pFieldContent->DoConvertDOCOffsetToGlyphOffset(d - resultStart);
    }
    return start + GetGlyphLength();
}

void Tsr_Field::AppendText(MutableString* text, bool k) {
    if (m_pFieldContent) m_pFieldContent->AppendText(text, k);
}

void Tsr_Field::DoClearCache() {
    BaseChildObject1::DoClearCache();
    for (FieldContent* content : {m_pFieldInstructions.get(), m_pFieldContent.get(), m_pOriginalFieldContent.get()}) {
        if (content) content->DoClearCache();
    }
}

void Tsr_Field::ResetOffset() {
    BaseChildObject1::ResetOffset();
    for (FieldContent* content : {m_pFieldInstructions.get(), m_pFieldContent.get(), m_pOriginalFieldContent.get()}) {
        if (content) content->ResetOffset();
    }
}

void Tsr_Field::ContentLengthChanged(uint32_t t, int32_t d, bool a, bool) {
    clearLengthCaches();
    // A change of the instruction moves the result's DOC start; the glyph offsets of all three
    // contents are the field's own.
    for (FieldContent* content : {m_pFieldContent.get(), m_pOriginalFieldContent.get()}) {
        if (content) content->ResetOffset();
    }
    if (BaseChildObject1* p = parent.get()) p->ContentLengthChanged(t, d, a, false);
}

}  // namespace tsr
