/*
 * Applies edits to the outline and fill of a shape, and reads and writes both as short sequences
 * of values. A setter without the underscore first hands the new value to the shape's protocol
 * info, if there is one, and stores it last, so the protocol info runs while the style still holds
 * the old value. Read fills the fields directly and reports nothing to the shape. Each Read takes
 * the fields in the order its Write puts them, so a change to one has to be made in both.
 */
#include "engine/drawing/objects/TessaryStyles.h"

#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/officeart/OfficeProtocolInfo.h"
#include "engine/foundation/ColorTransformHelper.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

namespace {
// No shape and a shape without protocol info both end in null here, so the setters need a single
// test and still store the value for a style that has no shape.
OfficeProtocolInfo* styleProtocolInfo(TessaryGraphicObjectBase* shape) {
    return shape ? shape->GetProtocolInfo() : nullptr;
}
}  // namespace

void TessaryLineStyle::SetHasLine(bool flag) {
    if (auto* info = styleProtocolInfo(m_pShape)) info->SetShapeHasLine(m_pShape, flag);
    if (m_pShape) m_pShape->SetParentDirty();
    SetHasLine_(flag);
}

void TessaryLineStyle::SetColor(uint32_t clientColor) {
    if (auto* info = styleProtocolInfo(m_pShape)) info->SetShapeLineColor(m_pShape, clientColor);
    if (m_pShape) m_pShape->SetParentDirty();
    // The protocol info gets the client colour as it came, while the style keeps RGBA. The fill's
    // SetColor takes RGBA from the start and converts nothing.
    SetColor_(ColorTransformHelper::ClientColorToRGBA(clientColor));
}

void TessaryLineStyle::SetThickness(double points) {
    if (auto* info = styleProtocolInfo(m_pShape)) info->SetShapeLineThickness(m_pShape, points);
    SetThickness_(points);
}

void TessaryLineStyle::SetStyle(int32_t style) {
    if (auto* info = styleProtocolInfo(m_pShape)) info->SetShapeLineStyle(m_pShape, style);
    if (m_pShape) m_pShape->SetParentDirty();
    SetStyle_(style);
}

void TessaryLineStyle::SetOpacity(double opacity) {
    if (auto* info = styleProtocolInfo(m_pShape)) info->SetShapeLineOpacity(m_pShape, opacity);
    if (m_pShape) m_pShape->SetParentDirty();
    SetOpacity_(opacity);
}

bool TessaryLineStyle::Read(BaseBinaryInputStream* stream, Object*) {
    m_bHasLine = RirizoReruzu::ReadBoolX(stream);
    m_color = RirizoReruzu::ReadColorX(stream);
    m_dThickness_ = RirizoReruzu::ReadDoubleX(stream);
    m_lineStyle = RirizoReruzu::ReadShortX(stream);
    m_dOpacity = RirizoReruzu::ReadDoubleX(stream);
    return true;
}

bool TessaryLineStyle::Write(BaseBinaryOutputStream* stream, Object*) const {
    // The chain stops at the first write that fails. The style is narrowed to 16 bits, so it must
    // lie between -32768 and 32767: 65537 would go out as 1.
    return RirizoReruzu::WriteBool(stream, m_bHasLine) && RirizoReruzu::WriteColor(stream, m_color) &&
           RirizoReruzu::WriteDouble(stream, m_dThickness_) &&
           RirizoReruzu::WriteShort(stream, static_cast<int16_t>(m_lineStyle)) &&
           RirizoReruzu::WriteDouble(stream, m_dOpacity);
}

void TessaryFillStyle::SetFillType(int32_t type) {
    if (auto* info = styleProtocolInfo(m_pParent)) info->SetShapeFillType(m_pParent, type);
    if (m_pParent) m_pParent->SetParentDirty();
    SetFillType_(type);
}

void TessaryFillStyle::SetColor(uint32_t rgba) {
    if (auto* info = styleProtocolInfo(m_pParent)) info->SetShapeFillColor(m_pParent, rgba);
    if (m_pParent) m_pParent->SetParentDirty();
    SetColor_(rgba);
}

void TessaryFillStyle::SetOpacity(double opacity) {
    if (auto* info = styleProtocolInfo(m_pParent)) info->SetShapeFillOpacity(m_pParent, opacity);
    if (m_pParent) m_pParent->SetParentDirty();
    SetOpacity_(opacity);
}

// The copy has the same parent, but its fields are set directly, so making it neither calls the
// protocol info nor marks the shape dirty.
Ref<TessaryFillStyle> TessaryFillStyle::copy() const {
    auto result = make<TessaryFillStyle>(m_pParent);
    setContent_(result.get());
    return result;
}

void TessaryFillStyle::setContent_(TessaryFillStyle* target) const {
    target->m_fillType = m_fillType;
    target->m_color = m_color;
    target->m_dOpacity = m_dOpacity;
}

bool TessaryFillStyle::Read(BaseBinaryInputStream* stream, Object*) {
    m_fillType = RirizoReruzu::ReadShortX(stream);
    m_color = RirizoReruzu::ReadColorX(stream);
    m_dOpacity = RirizoReruzu::ReadDoubleX(stream);
    // Type 2 alone is followed by one more unsigned integer, which Write sets to 0. Any other
    // number there makes the read fail.
    if (m_fillType != 2) return true;
    return RirizoReruzu::ReadUIntX(stream) == 0;
}

bool TessaryFillStyle::Write(BaseBinaryOutputStream* stream, Object*) const {
    if (!RirizoReruzu::WriteShort(stream, static_cast<int16_t>(m_fillType)) ||
        !RirizoReruzu::WriteColor(stream, m_color) || !RirizoReruzu::WriteDouble(stream, m_dOpacity))
        return false;
    return m_fillType != 2 || RirizoReruzu::WriteUInt(stream, 0);
}

}  // namespace tsr
