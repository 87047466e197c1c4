#include "engine/richtext/model/BorderInfo.h"

#include <algorithm>
#include <cmath>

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

float BorderInfo::GetLineWidth_() const {
    const BorderInfo* answering = answeringBorderInfo();
    return answering->m_wMask_ & kRoomBit ? answering->m_lineWidth : 0;
}

float BorderInfo::GetSpace_(Side side) const {
    const BorderInfo* answering = answeringBorderInfo();
    return answering->m_wMask_ & kRoomBit ? answering->m_spaces[size_t(side)] : 0;
}

float BorderInfo::GetRoom_(Side side) const {
    const bool line = side == Side::kTop      ? GetTopBorder()
                      : side == Side::kBottom ? GetBottomBorder()
                      : side == Side::kLeft   ? GetLeftBorder()
                                              : GetRightBorder();
    return line ? GetSpace_(side) + GetLineWidth_() : 0;
}

void BorderInfo::SetRoom_(float lineWidth, const std::array<float, 4>& spaces) {
    // Nothing that is not a distance: a negative or non-finite value takes no room.
    const auto room = [](float value) { return std::isfinite(value) && value > 0 ? std::min(value, 1584.0f) : 0.0f; };
    m_lineWidth = room(lineWidth);
    for (size_t i = 0; i < spaces.size(); ++i) m_spaces[i] = room(spaces[i]);
    const bool any = m_lineWidth > 0 || std::any_of(m_spaces.begin(), m_spaces.end(), [](float s) { return s > 0; });
    if (any) m_wMask_ |= kRoomBit;
    else m_wMask_ &= uint16_t(~kRoomBit);
}

bool BorderInfo::SameLines(const BorderInfo* other) const {
    if (!other) return false;
    for (Side side : {Side::kTop, Side::kLeft, Side::kBottom, Side::kRight})
        if (GetRoom_(side) != other->GetRoom_(side) || GetSpace_(side) != other->GetSpace_(side)) return false;
    return GetTopBorder() == other->GetTopBorder() && GetBottomBorder() == other->GetBottomBorder() &&
           GetLeftBorder() == other->GetLeftBorder() && GetRightBorder() == other->GetRightBorder() &&
           GetColor_() == other->GetColor_() && GetLineWidth_() == other->GetLineWidth_();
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
    info->m_lineWidth = m_lineWidth;
    info->m_spaces = m_spaces;
}

}  // namespace tsr
