#include "engine/richtext/model/BorderInfo.h"

namespace tsr {

BorderInfo::BorderInfo(Object* owner) : InfoBase(owner) {}

BorderInfo::~BorderInfo() = default;

const BorderInfo* BorderInfo::answeringBorderInfo() const {
    if (m_wMask_ & kBordersBit) return this;
    const BorderInfo* parent = cast<BorderInfo>(m_pParentInfo.get());
    return parent ? parent->answeringBorderInfo() : this;
}

bool BorderInfo::GetTopBorder() const { return answeringBorderInfo()->m_bTopBorder; }
bool BorderInfo::GetBottomBorder() const { return answeringBorderInfo()->m_bBottomBorder; }
bool BorderInfo::GetLeftBorder() const { return answeringBorderInfo()->m_bLeftBorder; }
bool BorderInfo::GetRightBorder() const { return answeringBorderInfo()->m_bRightBorder; }

void BorderInfo::SetTopBorder_(bool border) {
    m_bTopBorder = border;
    m_wMask_ |= kBordersBit;
}

void BorderInfo::SetBottomBorder_(bool border) {
    m_bBottomBorder = border;
    m_wMask_ |= kBordersBit;
}

void BorderInfo::SetLeftBorder_(bool border) {
    m_bLeftBorder = border;
    m_wMask_ |= kBordersBit;
}

void BorderInfo::SetRightBorder_(bool border) {
    m_bRightBorder = border;
    m_wMask_ |= kBordersBit;
}

uint32_t BorderInfo::GetColor_() const {
    const BorderInfo* answering = answeringBorderInfo();
    return answering->m_wMask_ & kColorBit ? answering->m_uiColor : kBlack;
}

void BorderInfo::SetColor_(uint32_t rgba) {
    m_uiColor = rgba;
    if (rgba == kBlack) m_wMask_ &= uint16_t(~kColorBit);
    else m_wMask_ |= kColorBit;
}

Ref<InfoBase> BorderInfo::copy() const {
    Ref<BorderInfo> info = make<BorderInfo>(m_pOwner_.get());
    setContent(info);
    return info;
}

void BorderInfo::setContent(InfoBase* target) const {
    InfoBase::setContent(target);
    BorderInfo* info = cast<BorderInfo>(target);
    if (!info || info == this || !(m_wMask_ & kBordersBit)) return;
    info->m_bTopBorder = m_bTopBorder;
    info->m_bBottomBorder = m_bBottomBorder;
    info->m_bLeftBorder = m_bLeftBorder;
    info->m_bRightBorder = m_bRightBorder;
    info->m_uiColor = m_uiColor;
}

}  // namespace tsr
