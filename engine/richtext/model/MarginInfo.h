#pragma once
// Four distances. In a paragraph style they are the left and right indents and the spacing
// before and after the paragraph; in a section and in the document's defaults they are the page
// margins. Spacing before and after may instead be a fraction of the paragraph's largest font
// size, as the presentation readers give it. Lengths in inches.
#include "engine/richtext/model/InfoBase.h"

namespace tsr {

class MarginInfo : public InfoBase {
public:
    static constexpr uint16_t kLeftMarginBit = 0x0002;
    static constexpr uint16_t kRightMarginBit = 0x0004;
    static constexpr uint16_t kTopMarginBit = 0x0200;
    static constexpr uint16_t kBottomMarginBit = 0x0400;

    // All four 0, both fractions off, nothing set.
    explicit MarginInfo(Object* owner = nullptr);
    ~MarginInfo() override;

    // Each sets all four margins as absolute values.
    void SetupPageDefaults();
    void SetupParagraphDefaults();

    // The own value when set here, else the parent's; without a parent the stored value.
    double GetLeftMargin() const;
    double GetRightMargin() const;
    // The own value when set here, a fraction turned into inches; else the parent's; without a
    // parent 0.
    double GetTopMargin() const;
    double GetBottomMargin() const;

    // The stored fields, set or not.
    double GetLeftMargin_() const { return m_leftMargin; }
    double GetRightMargin_() const { return m_rightMargin; }
    double GetTopMargin_() const { return m_topMargin; }
    double GetBottomMargin_() const { return m_bottomMargin; }
    bool GetTopMarginIsPercentage_() const { return m_bTopMarginIsPercentage; }
    bool GetBottomMarginIsPercentage_() const { return m_bBottomMarginIsPercentage; }

    void SetLeftMargin_(double inches);
    void SetRightMargin_(double inches);
    // percentage: value is a fraction of the font size (1.0 is the whole size), not inches.
    void SetTopMarginEx_(double value, bool percentage);
    void SetBottomMarginEx_(double value, bool percentage);
    void SetTopMargin_(double inches) { SetTopMarginEx_(inches, false); }
    void SetBottomMargin_(double inches) { SetBottomMarginEx_(inches, false); }
    void SetTopMarginPercentage_(double fraction) { SetTopMarginEx_(fraction, true); }
    void SetBottomMarginPercentage_(double fraction) { SetBottomMarginEx_(fraction, true); }

    // Undoable changes of the paragraph whose style holds this margin info, made through the
    // document; on a margin info that no paragraph owns they do nothing.
    void SetLeftMargin(double inches);
    void SetRightMargin(double inches);
    void SetTopMargin(double inches);
    void SetBottomMargin(double inches);

    Ref<InfoBase> copy() const override;
    // The InfoBase part, then all four values and both fractions, set or not.
    void setContent(InfoBase* target) const override;
    uint32_t GetLength(DocSerializeHelper* context) override;
    void Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;
    void Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;

private:
    // Inches for a spacing stored as a fraction of the owning paragraph's largest font size
    // (11 points when no paragraph owns the style that holds this margin info).
    double inchesOfFontFraction(double fraction) const;

    // The flags after the sizes, not between them: a paragraph's margins take 80 bytes, not 88.
    double m_leftMargin = 0;
    double m_rightMargin = 0;
    double m_topMargin = 0;
    double m_bottomMargin = 0;
    bool m_bTopMarginIsPercentage = false;
    bool m_bBottomMarginIsPercentage = false;
};

// The page margins of a section or of the document's defaults.
inline Ref<MarginInfo> newPageDefaultMarginInfo(Object* owner) {
    auto margins = make<MarginInfo>(owner);
    margins->SetupPageDefaults();
    return margins;
}

}  // namespace tsr
