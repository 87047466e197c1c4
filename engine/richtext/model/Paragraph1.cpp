#include "engine/richtext/model/Paragraph1.h"

#include "engine/richtext/model/TextRun.h"

namespace tsr {

void Paragraph1::SetHasEndMarker(bool flag) {
    if (flag == m_bHasEndMarker) return;
    const uint32_t mark = GetGlyphOffset() + sumOfChildGlyphLengths();
    m_bHasEndMarker = flag;
    // Taking the mark away is a deletion: what follows now starts at the mark's offset.
    ContentLengthChanged(mark, flag ? 1 : -1, !flag, false);
}

TextRun* Paragraph1::NewTextRun(uint32_t index) {
    auto run = make<TextRun>();
    AddObject_(run.get(), index);
    return run.get();
}

uint32_t Paragraph1::DoGetGlyphLength() { return sumOfChildGlyphLengths() + (m_bHasEndMarker ? 1 : 0); }

uint32_t Paragraph1::GetDOCLength() {
    if (!m_bDOCLengthLoaded) {
        m_cpDOCLength = sumOfChildDOCLengths() + (m_bHasEndMarker ? 1 : 0);
        m_bDOCLengthLoaded = true;
    }
    return m_cpDOCLength;
}

char16_t Paragraph1::GetCharacterAtOffset(uint32_t t) {
    if (m_bHasEndMarker) {
        const uint32_t after = GetGlyphAfterOffset();
        if (after > 0 && t >= after - 1) return 0x0D;
    }
    return BaseChildObject1::GetCharacterAtOffset(t);
}

BaseChildObject1* Paragraph1::GetBaseChildObjectAtOffsetEx(uint32_t t, BaseChildObject1* after, bool f) {
    if (f && m_bHasEndMarker) {
        const uint32_t end = GetGlyphAfterOffset();
        if (end > 0 && t >= end - 1) return nullptr;
    }
    return BaseChildObject1::GetBaseChildObjectAtOffsetEx(t, after, f);
}

void Paragraph1::AppendText(MutableString* text, bool k) {
    BaseChildObject1::AppendText(text, k);
    if (!m_bHasEndMarker || !text) return;
    text->appendCharacter(0x0D);
    if (!k) text->appendCharacter(0x0A);
}

void Paragraph1::DoSetRTL(bool flag) {
    BaseChildObject1::DoSetRTL(flag);
    if (flag && GetObjectCount() == 0) NewTextRun(0xFFFFFFFFu);
    const uint32_t count = GetObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (auto* run = cast<TextRun>(GetObjectEx(i))) run->DoSetRTL(flag);
    }
}

}  // namespace tsr
