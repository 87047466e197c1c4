#pragma once
// The format of one level of a list: numbering format, level text, start number, the alignment
// and positions of the number. Positions in inches.
#include <cstdint>

#include "engine/richtext/model/CharacterStyle.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class ListStyle : public Object {
public:
    // Numbering formats: the names of the word-processing numbering-format list, "none" and
    // "bullet" first, the others in alphabetical order from 2.
    static constexpr int32_t kNone = 0;
    static constexpr int32_t kBullet = 1;
    static constexpr int32_t kDecimal = 14;
    static constexpr int32_t kLowerLetter = 46;
    static constexpr int32_t kLowerRoman = 47;
    static constexpr int32_t kUpperLetter = 59;
    static constexpr int32_t kUpperRoman = 60;

    // Decimal, starting at 0, left-aligned, no level text.
    ListStyle();
    ~ListStyle() override;

    uint32_t GetPrevLevel() const { return m_uiPrevLevel; }
    String* GetFormat() const { return m_psFormat.get(); }
    CharacterStyle* GetCharacterStyle() const { return m_pCharacterStyle.get(); }
    int32_t GetStyle() const { return m_eStyle; }
    uint32_t GetStartAt() const { return m_uiStartAt; }
    int32_t GetNumberAlignment() const { return m_eNumberAlignment; }
    double GetAlignedAt() const { return m_luAlignedAt; }
    bool GetAddTabStop() const { return m_bAddTabStop; }
    double GetTabStopAt() const { return m_luTabStopAt; }
    double GetIndentAt() const { return m_luIndentAt; }
    bool GetIsLegal() const { return m_bIsLegal; }
    uint32_t GetLevelRestart() const { return m_uiLevelRestart; }

    void SetPrevLevel_(uint32_t level) { m_uiPrevLevel = level; }
    // The style keeps the object given, not a copy.
    void SetFormat_(String* format) { m_psFormat = format; }
    void SetCharacterStyle_(CharacterStyle* style) { m_pCharacterStyle = style; }
    void SetStyle_(int32_t style) { m_eStyle = style; }
    void SetStartAt_(uint32_t startAt) { m_uiStartAt = startAt; }
    void SetNumberAlignment_(int32_t alignment) { m_eNumberAlignment = alignment; }
    void SetAlignedAt_(double inches) { m_luAlignedAt = inches; }
    void SetAddTabStop_(bool add) { m_bAddTabStop = add; }
    void SetTabStopAt_(double inches) { m_luTabStopAt = inches; }
    void SetIndentAt_(double inches) { m_luIndentAt = inches; }
    void SetIsLegal_(bool legal) { m_bIsLegal = legal; }
    void SetLevelRestart_(uint32_t level) { m_uiLevelRestart = level; }

private:
    uint32_t m_uiPrevLevel = 0;
    Ref<String> m_psFormat;
    Ref<CharacterStyle> m_pCharacterStyle;
    int32_t m_eStyle = kDecimal;
    uint32_t m_uiStartAt = 0;
    int32_t m_eNumberAlignment = 0;
    double m_luAlignedAt = 0;
    bool m_bAddTabStop = false;
    double m_luTabStopAt = 0;
    double m_luIndentAt = 0;
    bool m_bIsLegal = false;
    uint32_t m_uiLevelRestart = 0;
};

}  // namespace tsr
