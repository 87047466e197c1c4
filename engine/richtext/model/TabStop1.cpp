/*
 * Copies a tab stop into a new or an existing one; the target's hidden flag stays as it was, so
 * the list taking the stop recomputes it.
 */
#include "engine/richtext/model/TabStop1.h"

namespace tsr {

TabStop1::TabStop1(bool ignoreStop) : m_bIgnoreStop(ignoreStop) {}

TabStop1::~TabStop1() = default;

Ref<TabStop1> TabStop1::copy() const {
    auto stop = make<TabStop1>(m_bIgnoreStop);
    setContent(stop);
    return stop;
}

void TabStop1::setContent(TabStop1* target) const {
    if (!target || target == this) return;
    target->m_bIgnoreStop = m_bIgnoreStop;
    target->m_position = m_position;
    target->m_eType = m_eType;
    target->m_eLeaderType = m_eLeaderType;
}

}  // namespace tsr
