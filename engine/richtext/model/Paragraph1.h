#pragma once
// A paragraph: the leaves of one paragraph, usually followed by its own paragraph mark, which
// counts as its last glyph and DOC character.
#include "engine/richtext/model/DocumentObject1.h"

namespace tsr {

class TextRun;

class Paragraph1 : public DocumentObject1 {
public:
    explicit Paragraph1(bool hasEndMarker) : m_bHasEndMarker(hasEndMarker) {}

    bool GetHasEndMarker() const { return m_bHasEndMarker; }
    // Reports the one glyph the mark adds or takes away, so the caches stay right.
    void SetHasEndMarker(bool flag);
    // The new run is owned by the paragraph; an index out of range appends.
    TextRun* NewTextRun(uint32_t index);

    uint32_t DoGetGlyphLength() override;
    uint32_t GetDOCLength() override;
    // The paragraph mark answers U+000D.
    char16_t GetCharacterAtOffset(uint32_t t) override;
    // With f set, the paragraph mark holds no child.
    BaseChildObject1* GetBaseChildObjectAtOffsetEx(uint32_t t, BaseChildObject1* after, bool f) override;
    void AppendText(MutableString* text, bool k) override;
    // After the base steps, a childless paragraph set to right-to-left gets a run to carry the
    // setting, and every run takes it.
    void DoSetRTL(bool flag) override;

    bool m_bHasEndMarker;
};

}  // namespace tsr
