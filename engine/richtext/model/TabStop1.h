#pragma once
// One tab stop of a paragraph: a position with an alignment and a leader, or an ignore stop,
// which stands for a tab the paragraph clears: it hides the stops near its position and is
// hidden itself. Positions in inches.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class DocSerializeHelper;

class TabStop1 : public Object {
public:
    // Alignment types.
    static constexpr int32_t kLeft = 0;
    static constexpr int32_t kCenter = 1;
    static constexpr int32_t kRight = 2;
    static constexpr int32_t kDecimal = 3;
    static constexpr int32_t kBar = 4;
    // Leaders.
    static constexpr int32_t kNoLeader = 0;
    static constexpr int32_t kDotLeader = 1;
    static constexpr int32_t kHyphenLeader = 2;
    static constexpr int32_t kUnderscoreLeader = 3;

    // Position 0, left, no leader, not hidden.
    explicit TabStop1(bool ignoreStop);
    ~TabStop1() override;

    bool IsIgnoreStop() const { return m_bIgnoreStop; }
    double GetPosition() const { return m_position; }
    int32_t GetType() const { return m_eType; }
    int32_t GetLeaderType() const { return m_eLeaderType; }
    // Kept up to date by the tab info that lists the stop.
    bool IsIgnored_() const { return m_bIgnore; }

    void SetPosition_(double inches) { m_position = inches; }
    void SetType_(int32_t type) { m_eType = type; }
    void SetLeaderType_(int32_t leader) { m_eLeaderType = leader; }
    void SetIgnored_(bool ignored) { m_bIgnore = ignored; }

    Ref<TabStop1> copy() const;
    // Kind, position, type and leader; whether the stop is hidden is its list's business.
    void setContent(TabStop1* target) const;
    // The engine byte format: the record's length, and reading and writing it at a moving offset.
    uint32_t GetLength(DocSerializeHelper* context);
    void Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context);
    void Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context);

private:
    bool m_bIgnoreStop;
    double m_position = 0;
    int32_t m_eType = kLeft;
    int32_t m_eLeaderType = kNoLeader;
    bool m_bIgnore = false;
};

}  // namespace tsr
