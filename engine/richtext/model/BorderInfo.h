#pragma once
// The four border flags of a paragraph. Bit 0x4000 of the mask says the borders were set here;
// without it the flags come from the parent info, when there is one.
#include <array>

#include "engine/richtext/model/InfoBase.h"

namespace tsr {

class BorderInfo : public InfoBase {
public:
    static constexpr uint16_t kBordersBit = 0x4000;
    // Set only while the lines have a colour other than black, so that a record of black lines
    // is the record it always was.
    static constexpr uint16_t kColorBit = 0x2000;
    // Set only while the file gives the lines' width or their distances from the text, so that a
    // record of lines that take no room is the record it always was.
    static constexpr uint16_t kRoomBit = 0x1000;
    enum class Side : uint8_t { kTop, kLeft, kBottom, kRight };

    explicit BorderInfo(Object* owner = nullptr);
    ~BorderInfo() override;

    bool GetTopBorder() const;
    bool GetBottomBorder() const;
    bool GetLeftBorder() const;
    bool GetRightBorder() const;

    // Each also marks the borders as set here, so that they win over the parent's and survive a
    // copy.
    void SetTopBorder_(bool border);
    void SetBottomBorder_(bool border);
    void SetLeftBorder_(bool border);
    void SetRightBorder_(bool border);
    // The lines' colour, RGBA: the answering info's, black where it gives none.
    uint32_t GetColor_() const;
    void SetColor_(uint32_t rgba);
    // Points of the answering info: the room a line takes across (a double line's three widths),
    // and the distance between the text and a side's line; 0 where the file gives none.
    float GetLineWidth_() const;
    float GetSpace_(Side side) const;
    // The room the lines take on each side: the distance and the line's width, where that side
    // has a line.
    float GetRoom_(Side side) const;
    void SetRoom_(float lineWidth, const std::array<float, 4>& spaces);
    // The same lines: the four flags, the colour and the room (paragraphs of such borders stand in
    // one box).
    bool SameLines(const BorderInfo* other) const;

    Ref<InfoBase> copy() const override;
    // The InfoBase part; the flags only when they were set here.
    void setContent(InfoBase* target) const override;
    uint32_t GetLength(DocSerializeHelper* context) override;
    void Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;
    void Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;

private:
    // The info that answers for the flags: this one when they were set here or there is no
    // bordered parent to ask.
    const BorderInfo* answeringBorderInfo() const;

    bool m_bTopBorder = false;
    bool m_bBottomBorder = false;
    bool m_bLeftBorder = false;
    bool m_bRightBorder = false;
    uint32_t m_uiColor = kBlack;
    float m_lineWidth = 0;
    // Top, left, bottom, right.
    std::array<float, 4> m_spaces{0, 0, 0, 0};
    static constexpr uint32_t kBlack = 0x000000FFu;
};

}  // namespace tsr
