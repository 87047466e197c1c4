/*
 * Keeps an arrowhead's style, length and width in step with the line it belongs to. The full
 * setters first pass the value to the line's protocol info, where m_bLineStart picks the start or
 * end call, and then store it here through their underscore twins. Without a line, or without
 * protocol info, they still store it.
 */
#include "engine/drawing/objects/QuilletArrowhead.h"

#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/officeart/OfficeProtocolInfo.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

void QuilletArrowhead::SetStyle(int32_t style) {
    if (m_pParent) {
        if (auto* info = m_pParent->GetProtocolInfo()) {
            if (m_bLineStart) info->SetLineStartArrow(m_pParent, style);
            else info->SetLineEndArrow(m_pParent, style);
        }
        // Runs even when the line has no protocol info, since the style changes either way.
        m_pParent->SetParentDirty();
    }
    SetStyle_(style);
}

void QuilletArrowhead::SetSideLength(double length) {
    if (auto* info = m_pParent ? m_pParent->GetProtocolInfo() : nullptr) {
        if (m_bLineStart) info->SetLineStartArrowLength(m_pParent, length);
        else info->SetLineEndArrowLength(m_pParent, length);
    }
    SetSideLength_(length);
}

void QuilletArrowhead::SetWidth(double width) {
    if (auto* info = m_pParent ? m_pParent->GetProtocolInfo() : nullptr) {
        if (m_bLineStart) info->SetLineStartArrowWidth(m_pParent, width);
        else info->SetLineEndArrowWidth(m_pParent, width);
    }
    SetWidth_(width);
}

Ref<QuilletArrowhead> QuilletArrowhead::copy() const {
    // The copy names the same line and the same end, so its full setters write to the same place
    // as this one's.
    auto result = make<QuilletArrowhead>(m_pParent, m_bLineStart);
    setContent(result.get());
    return result;
}

void QuilletArrowhead::setContent(QuilletArrowhead* target) const {
    if (target) target->m_style = m_style;
}

bool QuilletArrowhead::Read(BaseBinaryInputStream* stream, Object*) {
    // The order must match Write: flag, style, length, width, or 1 + 2 + 8 + 8 = 19 bytes, as
    // GetLength says.
    m_bLineStart = RirizoReruzu::ReadBoolX(stream);
    m_style = RirizoReruzu::ReadShortX(stream);
    m_length = RirizoReruzu::ReadDoubleX(stream);
    m_width = RirizoReruzu::ReadDoubleX(stream);
    return true;
}

bool QuilletArrowhead::Write(BaseBinaryOutputStream* stream, Object*) const {
    return RirizoReruzu::WriteBool(stream, m_bLineStart) &&
           RirizoReruzu::WriteShort(stream, static_cast<int16_t>(m_style)) &&
           RirizoReruzu::WriteDouble(stream, m_length) && RirizoReruzu::WriteDouble(stream, m_width);
}

}  // namespace tsr
