#include "engine/richtext/model/LineSpacing.h"

namespace tsr {

LineSpacing::LineSpacing(Object* owner) : InfoBase(owner) {}

LineSpacing::~LineSpacing() = default;

void LineSpacing::SetLineSpacingMultiplier_(double lines, double reduction) {
    m_bMultiplier = true;
    m_dMultiplierOrSize = lines;
    m_dLineSpacingReduction = reduction;
}

void LineSpacing::SetLineSpacingPointSize_(double points) {
    m_bMultiplier = false;
    m_dMultiplierOrSize = points;
    m_bExactHeight = false;
}

Ref<InfoBase> LineSpacing::copy() const {
    auto spacing = make<LineSpacing>(m_pOwner_.get());
    setContent(spacing);
    return spacing;
}

void LineSpacing::setContent(InfoBase* target) const {
    InfoBase::setContent(target);
    LineSpacing* spacing = cast<LineSpacing>(target);
    if (!spacing || spacing == this) return;
    spacing->m_dMultiplierOrSize = m_dMultiplierOrSize;
    spacing->m_bMultiplier = m_bMultiplier;
    spacing->m_dLineSpacingReduction = m_dLineSpacingReduction;
    spacing->m_bExactHeight = m_bExactHeight;
}

}  // namespace tsr
