/*
 * Passes changes of a shape's outline to the document's write-back object, then stores them. A
 * plain setter looks up that object through the shape, calls it if found, and ends in the
 * underscore form; without a shape it only stores. Colours are kept as RGBA with full alpha, and
 * converted from and to the client's form in SetColor and GetColor.
 */
#include "engine/drawing/objects/TessaryLineStyle.h"

#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/officeart/OfficeProtocolInfo.h"
#include "engine/foundation/ColorTransformHelper.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

namespace {
OfficeProtocolInfo* lineStyleProtocolInfo(TessaryGraphicObjectBase* shape) {
    return shape ? shape->GetProtocolInfo() : nullptr;
}
}  // namespace

void TessaryLineStyle::SetHasLine(bool flag) {
    if (auto* info = lineStyleProtocolInfo(m_pShape)) info->SetShapeHasLine(m_pShape, flag);
    if (m_pShape) m_pShape->SetParentDirty();
    SetHasLine_(flag);
}

uint32_t TessaryLineStyle::GetColor() const { return ColorTransformHelper::RGBAToClientColor(GetColor_()); }

void TessaryLineStyle::SetColor(uint32_t clientColor) {
    // The write-back objects convert the client colour themselves.
    if (auto* info = lineStyleProtocolInfo(m_pShape)) info->SetShapeLineColor(m_pShape, clientColor);
    if (m_pShape) m_pShape->SetParentDirty();
    SetColor_(ColorTransformHelper::ClientColorToRGBA(clientColor));
}

void TessaryLineStyle::SetThickness(double points) {
    if (auto* info = lineStyleProtocolInfo(m_pShape)) info->SetShapeLineThickness(m_pShape, points);
    SetThickness_(points);
}

void TessaryLineStyle::SetStyle(int32_t style) {
    if (auto* info = lineStyleProtocolInfo(m_pShape)) info->SetShapeLineStyle(m_pShape, style);
    if (m_pShape) m_pShape->SetParentDirty();
    SetStyle_(style);
}

void TessaryLineStyle::SetOpacity(double opacity) {
    if (auto* info = lineStyleProtocolInfo(m_pShape)) info->SetShapeLineOpacity(m_pShape, opacity);
    if (m_pShape) m_pShape->SetParentDirty();
    SetOpacity_(opacity);
}

Ref<TessaryLineStyle> TessaryLineStyle::copy() const {
    auto result = make<TessaryLineStyle>(m_pShape);
    // The copy belongs to the same shape, so the plain setters used here pass the values to that
    // shape's document again.
    setContent(result.get());
    return result;
}

void TessaryLineStyle::setContent(TessaryLineStyle* target) const {
    target->SetHasLine(m_bHasLine);
    target->SetColor_(m_color);
    target->SetThickness(m_dThickness_);
    // Marks the target's shape changed, which also covers the thickness set just before.
    target->SetOpacity(m_dOpacity);
}

// The order has to be that of Write: flag 1 byte, colour 4, thickness 8, style 2 and opacity 8,
// the 23 of GetLength.
bool TessaryLineStyle::Read(BaseBinaryInputStream* stream, Object*) {
    m_bHasLine = RirizoReruzu::ReadBoolX(stream);
    m_color = RirizoReruzu::ReadColorX(stream);
    m_dThickness_ = RirizoReruzu::ReadDoubleX(stream);
    m_lineStyle = RirizoReruzu::ReadShortX(stream);
    m_dOpacity = RirizoReruzu::ReadDoubleX(stream);
    return true;
}

// The first failed write stops the chain, so the later values are not written.
bool TessaryLineStyle::Write(BaseBinaryOutputStream* stream, Object*) const {
    return RirizoReruzu::WriteBool(stream, m_bHasLine) && RirizoReruzu::WriteColor(stream, m_color) &&
           RirizoReruzu::WriteDouble(stream, m_dThickness_) &&
           RirizoReruzu::WriteShort(stream, static_cast<int16_t>(m_lineStyle)) &&
           RirizoReruzu::WriteDouble(stream, m_dOpacity);
}

}  // namespace tsr
