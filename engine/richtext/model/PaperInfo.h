#pragma once
// The paper of a section's pages, or the document's default paper. Lengths in inches, as stored:
// a landscape page keeps its width and height and only turns its orientation off.
#include "engine/richtext/model/InfoBase.h"

namespace tsr {

class PaperInfo : public InfoBase {
public:
    // 0 by 0, portrait.
    explicit PaperInfo(Object* owner = nullptr);
    ~PaperInfo() override;

    bool GetPortrait() const { return m_bPortrait; }
    double GetWidth() const { return m_width; }
    double GetHeight() const { return m_height; }
    void SetPortrait_(bool portrait) { m_bPortrait = portrait; }
    void SetWidth_(double inches) { m_width = inches; }
    void SetHeight_(double inches) { m_height = inches; }

    // Same owner; the caller owns the copy.
    Ref<InfoBase> copy() const override;
    // The InfoBase part, then width, height and orientation.
    void setContent(InfoBase* target) const override;
    // The InfoBase part, width, height, orientation: 19 bytes.
    uint32_t GetLength(DocSerializeHelper* context) override;
    void Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;
    void Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;

    double m_width = 0;
    double m_height = 0;
    bool m_bPortrait = true;
};

}  // namespace tsr
