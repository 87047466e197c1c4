#include "engine/drawing/objects/TessaryLine.h"

#include <cmath>

#include "engine/drawing/officeart/OfficeProtocolInfo.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

TessaryLine::~TessaryLine() = default;

void TessaryLine::setContent(TessaryObjectBase* target) const {
    TessaryGraphicObjectBase::setContent(target);
    auto* line = cast<TessaryLine>(target);
    if (!line) return;
    line->SetConnectorType(m_eConnectorType);
    line->SetConnectionPoint(m_dConnectionPoint);
    if (m_pStartArrowhead) line->SetStartArrowheadStyle(m_pStartArrowhead->GetStyle());
    if (m_pEndArrowhead) line->SetEndArrowheadStyle(m_pEndArrowhead->GetStyle());
}

void TessaryLine::setContent_(TessaryObjectBase* target) const {
    TessaryGraphicObjectBase::setContent_(target);
    auto* line = cast<TessaryLine>(target);
    if (!line) return;
    line->SetConnectorType_(m_eConnectorType);
    line->SetConnectionPoint_(m_dConnectionPoint);
    if (m_pStartArrowhead) line->SetStartArrowheadStyle_(m_pStartArrowhead->GetStyle());
    if (m_pEndArrowhead) line->SetEndArrowheadStyle_(m_pEndArrowhead->GetStyle());
}

void TessaryLine::SetupHandles() {
    m_pHandles.push_back(make<LineEndHandle>(this, true));
    m_pHandles.push_back(make<LineEndHandle>(this, false));
    if (m_eConnectorType != 0) m_pHandles.push_back(make<ConnectionPointHandle>(this));
}

void TessaryLine::SetConnectorType(int32_t type) {
    if (auto* info = GetProtocolInfo()) info->SetLineConnectorType(this, type);
    SetConnectorType_(type);
    SetParentDirty();
}

void TessaryLine::SetConnectorType_(int32_t type) {
    if (type == m_eConnectorType) return;
    m_eConnectorType = type;
    ResetPaths();
    ResetHandles();
}

bool TessaryLine::GetVerticalFirst(double width, double height) {
    return RirizoReruzu::CompareDoublesWithDP(width, height, 2) < 0;
}

void TessaryLine::SetConnectionPoint(double ratio) {
    if (auto* info = GetProtocolInfo()) info->SetLineConnectionPoint(this, ratio);
    SetConnectionPoint_(ratio);
    SetParentDirty();
}

void TessaryLine::SetConnectionPoint_(double ratio) {
    if (std::isnan(ratio)) return;
    if (ratio > 1) ratio = 1;
    if (ratio < 0) ratio = 0;
    if (ratio != m_dConnectionPoint) m_dConnectionPoint = ratio;
}

QuilletArrowhead* TessaryLine::GetStartArrowhead() {
    if (!m_pStartArrowhead) m_pStartArrowhead = make<QuilletArrowhead>(this, true);
    return m_pStartArrowhead.get();
}

QuilletArrowhead* TessaryLine::GetEndArrowhead() {
    if (!m_pEndArrowhead) m_pEndArrowhead = make<QuilletArrowhead>(this, false);
    return m_pEndArrowhead.get();
}

void TessaryLine::SetStartArrowLength(double length) {
    GetStartArrowhead()->SetSideLength(length);
    SetParentDirty();
}

void TessaryLine::SetStartArrowWidth(double width) {
    GetStartArrowhead()->SetWidth(width);
    SetParentDirty();
}

void TessaryLine::SetEndArrowLength(double length) {
    GetEndArrowhead()->SetSideLength(length);
    SetParentDirty();
}

void TessaryLine::SetEndArrowWidth(double width) {
    GetEndArrowhead()->SetWidth(width);
    SetParentDirty();
}

uint32_t TessaryLine::GetLength() const {
    uint32_t length = TessaryGraphicObjectBase::GetLength() + 2 + 8 + 2;
    if (m_pStartArrowhead) length += m_pStartArrowhead->GetLength();
    if (m_pEndArrowhead) length += m_pEndArrowhead->GetLength();
    return length;
}

bool TessaryLine::Read(BaseBinaryInputStream* stream, Object* context) {
    bool ok = TessaryGraphicObjectBase::Read(stream, context);
    m_eConnectorType = RirizoReruzu::ReadShortX(stream);
    m_dConnectionPoint = RirizoReruzu::ReadDoubleX(stream);
    if (RirizoReruzu::ReadBoolX(stream)) {
        m_pStartArrowhead = make<QuilletArrowhead>(this, true);
        ok = m_pStartArrowhead->Read(stream, context) && ok;
    }
    if (RirizoReruzu::ReadBoolX(stream)) {
        m_pEndArrowhead = make<QuilletArrowhead>(this, false);
        ok = m_pEndArrowhead->Read(stream, context) && ok;
    }
    return ok;
}

bool TessaryLine::Write(BaseBinaryOutputStream* stream, Object* context) const {
    if (!TessaryGraphicObjectBase::Write(stream, context)) return false;
    if (!RirizoReruzu::WriteShort(stream, static_cast<int16_t>(m_eConnectorType)) ||
        !RirizoReruzu::WriteDouble(stream, m_dConnectionPoint))
        return false;
    for (const QuilletArrowhead* arrowhead : {m_pStartArrowhead.get(), m_pEndArrowhead.get()}) {
        if (!RirizoReruzu::WriteBool(stream, arrowhead != nullptr)) return false;
        if (arrowhead && !arrowhead->Write(stream, context)) return false;
    }
    return true;
}

void TessaryLine::DoSetupPaths() {
    // A straight line runs from the frame's top-left to its bottom-right corner; the connectors'
    // outlines come from their presets.
    if (m_eConnectorType != 0) return;
    auto path = make<TessaryPath>();
    path->AddPathPoint(TessaryPathPoint::initWithPoint(TessaryPathPoint::kMove, 0, 0));
    path->AddPathPoint(TessaryPathPoint::initWithPoint(TessaryPathPoint::kLine, 1, 1));
    m_pPaths.push_back(path);
}

}  // namespace tsr
