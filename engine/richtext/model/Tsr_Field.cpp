#include "engine/richtext/model/Tsr_Field.h"

#include "engine/richtext/model/TextRun.h"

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

void Tsr_Field::Copy_(BaseChildObject1* target, const CopyParams* params) {
    ParagraphObject::Copy_(target, params);
    auto* field = cast<Tsr_Field>(target);
    if (!field) return;
    auto copyContent = [params](FieldContent* content) -> Ref<FieldContent> {
        if (!content) return nullptr;
        Ref<BaseChildObject1> made = content->copy(params);
        return Ref<FieldContent>(cast<FieldContent>(made.get()));
    };
    field->SetFieldInstructions(copyContent(m_pFieldInstructions.get()).get());
    field->SetOriginalFieldContent(copyContent(m_pOriginalFieldContent.get()).get());
    // The result is the field's only child, so it goes along only when the children do.
    if (!params || params->m_bCopySubObjects) field->SetFieldContent(copyContent(m_pFieldContent.get()).get());
}

Ref<BaseChildObject1> Tsr_Field::newPlaceholderImpl() { return make<FieldPlaceholder>(); }

namespace {

TextRun* firstTextRunOfFieldResult(BaseChildObject1* node) {
    if (!node) return nullptr;
    if (auto* run = cast<TextRun>(node)) return run;
    const uint32_t count = node->GetObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (TextRun* run = firstTextRunOfFieldResult(node->GetObjectEx(i))) return run;
    }
    return nullptr;
}

}  // namespace

Ref<TextRun> Tsr_Field::CreateNonFieldObject() {
    auto run = make<TextRun>();
    Ref<MutableString> result = GetText(false);
    run->SetText(result.get());
    if (TextRun* first = firstTextRunOfFieldResult(m_pFieldContent.get())) run->SetStyleClone(first->GetStyle());
    run->m_ulOriginalObjectNumber = m_ulObjectNumber;
    run->m_b3RTL = m_b3RTL;
    run->m_pTrackInsertInfo = m_pTrackInsertInfo;
    return run;
}

}  // namespace tsr
