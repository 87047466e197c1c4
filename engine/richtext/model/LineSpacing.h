#pragma once
// The line spacing of a paragraph: a multiple of the single line height, which the presentation
// readers may reduce by a fraction, or an exact line height in points. It answers only for
// itself: the paragraph style decides which line spacing applies, so nothing here asks a parent
// or the mask.
#include "engine/richtext/model/InfoBase.h"

namespace tsr {

class LineSpacing : public InfoBase {
public:
    // 1.15 lines, no reduction.
    explicit LineSpacing(Object* owner = nullptr);
    ~LineSpacing() override;

    bool IsMultiplier() const { return m_bMultiplier; }
    // Lines, reduced; meaningful for a multiple only.
    double GetMultipler() const { return m_dMultiplierOrSize * (1 - m_dLineSpacingReduction); }
    // Points as stored; meaningful for an exact height only.
    double GetPointSize() const { return m_dMultiplierOrSize; }
    double GetLineSpacingReduction_() const { return m_dLineSpacingReduction; }

    void SetLineSpacingMultiplier_(double lines, double reduction);
    // The reduction stays as it was; the height is a least one until marked exact.
    void SetLineSpacingPointSize_(double points);
    // A point size that is the line's height exactly (taller text is cut), not its least height.
    // Kept in memory only: the byte record has no room for it, and reads back as a least height.
    bool IsExactHeight() const { return !m_bMultiplier && m_bExactHeight; }
    void SetLineSpacingExactHeight_(bool exact) { m_bExactHeight = exact; }

    Ref<InfoBase> copy() const override;
    void setContent(InfoBase* target) const override;
    uint32_t GetLength(DocSerializeHelper* context) override;
    void Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;
    void Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;

private:
    // The flags after the sizes, not between them: 64 bytes a paragraph, not 72.
    double m_dMultiplierOrSize = 1.15;
    double m_dLineSpacingReduction = 0;
    bool m_bMultiplier = true;
    bool m_bExactHeight = false;
};

}  // namespace tsr
