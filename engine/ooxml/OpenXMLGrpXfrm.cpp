#include "engine/ooxml/OpenXMLGrpXfrm.h"

namespace tsr {

namespace {

using GrpXfrmField = double OpenXMLGrpXfrm::*;

// One axis of the mapping, from the innermost group up to the drawing. A coordinate passes the
// offsets too; a length (null offsets) is only scaled. The chain is walked in a loop, not by
// recursion: groups nest as deep as the file says.
double grpXfrmMapChildValue(const OpenXMLGrpXfrm* level, double value, GrpXfrmField offset, GrpXfrmField extent,
                            GrpXfrmField childOffset, GrpXfrmField childExtent) {
    for (; level->m_pOpenXMLGrpXfrm; level = level->m_pOpenXMLGrpXfrm) {
        const double childSize = level->*childExtent;
        if (!(childSize > 0)) continue;  // 0, negative or not a number: this level maps nothing
        if (offset) value = (value - level->*childOffset) / childSize * (level->*extent) + level->*offset;
        else value = value * (level->*extent / childSize);
    }
    return value;
}

}  // namespace

void OpenXMLGrpXfrm::SetExtent(double x, double y, double cx, double cy) {
    m_xOffset = x;
    m_yOffset = y;
    m_cxExt = cx;
    m_cyExt = cy;
}

Ref<OpenXMLGrpXfrm> OpenXMLGrpXfrm::copy() const {
    Ref<OpenXMLGrpXfrm> result = make<OpenXMLGrpXfrm>(m_pOpenXMLGrpXfrm);
    Copy(result.get());
    return result;
}

void OpenXMLGrpXfrm::Copy(OpenXMLGrpXfrm* target) const {
    if (!target) return;
    target->m_xOffset = m_xOffset;
    target->m_yOffset = m_yOffset;
    target->m_cxExt = m_cxExt;
    target->m_cyExt = m_cyExt;
    target->m_xChOffset = m_xChOffset;
    target->m_yChOffset = m_yChOffset;
    target->m_cxChExt = m_cxChExt;
    target->m_cyChExt = m_cyChExt;
}

void OpenXMLGrpXfrm::AlignChildExtent() {
    m_xChOffset = 0;
    m_yChOffset = 0;
    m_cxChExt = m_cxExt;
    m_cyChExt = m_cyExt;
}

double OpenXMLGrpXfrm::TransformChildX(double x) const {
    return grpXfrmMapChildValue(this, x, &OpenXMLGrpXfrm::m_xOffset, &OpenXMLGrpXfrm::m_cxExt,
                                &OpenXMLGrpXfrm::m_xChOffset, &OpenXMLGrpXfrm::m_cxChExt);
}

double OpenXMLGrpXfrm::TransformChildY(double y) const {
    return grpXfrmMapChildValue(this, y, &OpenXMLGrpXfrm::m_yOffset, &OpenXMLGrpXfrm::m_cyExt,
                                &OpenXMLGrpXfrm::m_yChOffset, &OpenXMLGrpXfrm::m_cyChExt);
}

double OpenXMLGrpXfrm::TransformChildCx(double cx) const {
    return grpXfrmMapChildValue(this, cx, nullptr, &OpenXMLGrpXfrm::m_cxExt, nullptr, &OpenXMLGrpXfrm::m_cxChExt);
}

double OpenXMLGrpXfrm::TransformChildCy(double cy) const {
    return grpXfrmMapChildValue(this, cy, nullptr, &OpenXMLGrpXfrm::m_cyExt, nullptr, &OpenXMLGrpXfrm::m_cyChExt);
}

}  // namespace tsr
