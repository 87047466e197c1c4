/*
 * Keeps a line's connector type, connection point and two arrowheads, and carries changes to them
 * into the document. SetConnectorType and SetConnectionPoint hand the value to the write-back
 * object if there is one, store it through the underscore form, then mark the owner changed; the
 * arrowhead setters go through the arrowhead's own setters. Arrowheads are made when a getter
 * first asks for one, and their presence decides what GetLength counts and Write stores. The
 * connector type also decides the handles and the outline, so changing it drops both.
 */
#include "engine/drawing/objects/TessaryLine.h"

#include <cmath>
#include <utility>

#include "engine/drawing/officeart/OfficeProtocolInfo.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

TessaryLine::~TessaryLine() = default;

namespace {

// The line's own values into the target, through its writing setters or its storing ones; read
// through the getters, which make both arrowheads on the source as on the target.
template <bool kWriting>
void copyLineValuesInto(TessaryLine* source, TessaryLine* line) {
    // Both branches have to list the same values: one left out of either is lost in that kind of
    // copy.
    if constexpr (kWriting) {
        line->SetConnectorType(source->GetConnectorType());
        line->SetConnectionPoint(source->GetConnectionPoint());
        line->SetStartArrowheadStyle(source->GetStartArrowheadStyle());
        line->SetStartArrowLength(source->GetStartArrowLength());
        line->SetStartArrowWidth(source->GetStartArrowWidth());
        line->SetEndArrowheadStyle(source->GetEndArrowheadStyle());
        line->SetEndArrowLength(source->GetEndArrowLength());
        line->SetEndArrowWidth(source->GetEndArrowWidth());
    } else {
        line->SetConnectorType_(source->GetConnectorType());
        line->SetConnectionPoint_(source->GetConnectionPoint());
        line->SetStartArrowheadStyle_(source->GetStartArrowheadStyle());
        line->SetStartArrowLength_(source->GetStartArrowLength());
        line->SetStartArrowWidth_(source->GetStartArrowWidth());
        line->SetEndArrowheadStyle_(source->GetEndArrowheadStyle());
        line->SetEndArrowLength_(source->GetEndArrowLength());
        line->SetEndArrowWidth_(source->GetEndArrowWidth());
    }
}

}  // namespace

void TessaryLine::setContent(TessaryObjectBase* target) const {
    TessaryGraphicObjectBase::setContent(target);
    // The const is cast away because the getters may make the source's arrowheads. A source that
    // had none then stores two, so its GetLength grows after a copy.
    if (auto* line = cast<TessaryLine>(target)) copyLineValuesInto<true>(const_cast<TessaryLine*>(this), line);
}

void TessaryLine::setContent_(TessaryObjectBase* target) const {
    TessaryGraphicObjectBase::setContent_(target);
    if (auto* line = cast<TessaryLine>(target)) copyLineValuesInto<false>(const_cast<TessaryLine*>(this), line);
}

void TessaryLine::SetupFromShape(TessaryGraphicObjectBase* source, uint32_t mask) {
    TessaryGraphicObjectBase::SetupFromShape(source, mask);
    auto* line = cast<TessaryLine>(source);
    if (!line) return;
    // Each bit copies one value, so a mask of 0x6000 takes the start arrowhead's style and width
    // and leaves the rest. An arrowhead getter runs on the source only when its bit is set.
    if (mask & 0x2000) SetStartArrowheadStyle(line->GetStartArrowheadStyle());
    if (mask & 0x4000) SetStartArrowWidth(line->GetStartArrowWidth());
    if (mask & 0x8000) SetStartArrowLength(line->GetStartArrowLength());
    if (mask & 0x10000) SetEndArrowheadStyle(line->GetEndArrowheadStyle());
    if (mask & 0x20000) SetEndArrowWidth(line->GetEndArrowWidth());
    if (mask & 0x40000) SetEndArrowLength(line->GetEndArrowLength());
    if (mask & 0x80000) SetConnectorType(line->GetConnectorType());
    if (mask & 0x100000) SetConnectionPoint(line->GetConnectionPoint());
}

void TessaryLine::SwitchEnds() { std::swap(m_pStartArrowhead, m_pEndArrowhead); }

// Appends, so the list has to be empty beforehand. A straight line gets two handles, a curved or
// bent one three.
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
    // An unchanged type returns early, so the outline and handles already built are kept.
    if (type == m_eConnectorType) return;
    m_eConnectorType = type;
    ResetPaths();
    ResetHandles();
}

// Equal sizes, 5 by 5 for one, answer false.
bool TessaryLine::GetVerticalFirst(double width, double height) {
    return RirizoReruzu::CompareDoublesWithDP(width, height, 2) < 0;
}

void TessaryLine::SetConnectionPoint(double ratio) {
    if (auto* info = GetProtocolInfo()) info->SetLineConnectionPoint(this, ratio);
    SetConnectionPoint_(ratio);
    SetParentDirty();
}

void TessaryLine::SetConnectionPoint_(double ratio) {
    // Has to come before the limits: comparisons with a NaN are false, so it would pass both and
    // be stored. An infinity is caught by them, just as 1.3 becomes 1 and -0.2 becomes 0.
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
    // Two bytes of type, eight of connection point and one presence flag for each arrowhead: 12
    // beyond the base, to agree with Write.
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
        // The arrowhead's Read stands before ok so that it runs even after an earlier failure;
        // skipped, its bytes would be taken for the next flag.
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
        // The flag goes out for a missing arrowhead too, since Read expects one for the start and
        // one for the end.
        if (!RirizoReruzu::WriteBool(stream, arrowhead != nullptr)) return false;
        if (arrowhead && !arrowhead->Write(stream, context)) return false;
    }
    return true;
}

void TessaryLine::DoSetupPaths() {
    switch (m_eConnectorType) {
        case 0: m_pPaths = GetPrimitivePaths(String::literal(u"line").get()); break;
        case 1: m_pPaths = GetPrimitivePaths1(String::literal(u"curvedConnector3").get(), m_dConnectionPoint); break;
        // Type 2 and any other value give the bent form; the straight case alone ignores the
        // connection point.
        default: m_pPaths = GetPrimitivePaths1(String::literal(u"bentConnector3").get(), m_dConnectionPoint); break;
    }
}

}  // namespace tsr
