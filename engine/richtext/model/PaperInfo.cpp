/*
 * Copies paper settings: copy makes an object with the same owner and setContent fills it,
 * skipping the paper fields when the target is itself or no PaperInfo.
 */
#include "engine/richtext/model/PaperInfo.h"

namespace tsr {

PaperInfo::PaperInfo(Object* owner) : InfoBase(owner) {}

PaperInfo::~PaperInfo() = default;

Ref<InfoBase> PaperInfo::copy() const {
    auto info = make<PaperInfo>(m_pOwner_.get());
    setContent(info);
    return info;
}

void PaperInfo::setContent(InfoBase* target) const {
    InfoBase::setContent(target);
    PaperInfo* info = cast<PaperInfo>(target);
    if (!info || info == this) return;
    info->m_width = m_width;
    info->m_height = m_height;
    info->m_bPortrait = m_bPortrait;
}

}  // namespace tsr
