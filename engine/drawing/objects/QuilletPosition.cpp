/*
 * Copies and streams a pair of doubles and the rectangle built from two such pairs. The rectangle
 * makes its origin and extent when they are first set, and its copies clone them, so source and
 * copy can change independently.
 */
#include "engine/drawing/objects/QuilletPosition.h"

#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

Ref<QuilletPosition> QuilletPosition::copy() const {
    auto result = make<QuilletPosition>();
    Copy(result.get());
    return result;
}

void QuilletPosition::Copy(QuilletPosition* target) const {
    if (target) target->SetPosition_(m_ulX, m_ulY);
}

bool QuilletPosition::Read(BaseBinaryInputStream* stream, Object*) {
    // Each value is stored as it arrives, so a record cut short after x keeps that x.
    m_ulX = RirizoReruzu::ReadDoubleX(stream);
    m_ulY = RirizoReruzu::ReadDoubleX(stream);
    return true;
}

bool QuilletPosition::Write(BaseBinaryOutputStream* stream, Object*) const {
    return RirizoReruzu::WriteDouble(stream, m_ulX) && RirizoReruzu::WriteDouble(stream, m_ulY);
}

void TessaryRect::SetOrigin_(double x, double y) {
    // An origin that already exists is changed in place, so whoever holds it sees the new values.
    if (!m_pOrigin) m_pOrigin = make<QuilletPosition>();
    m_pOrigin->SetPosition_(x, y);
}

void TessaryRect::SetExtent_(double width, double height) {
    if (!m_pExtent) m_pExtent = make<QuilletPosition>();
    // The extent keeps the width as its x and the height as its y; GetWidth and GetHeight rely on
    // this.
    m_pExtent->SetPosition_(width, height);
}

Ref<TessaryRect> TessaryRect::copy() const {
    auto result = make<TessaryRect>();
    Copy(result.get());
    return result;
}

void TessaryRect::Copy(TessaryRect* target) const {
    if (!target) return;
    // The target gets a new object in place of its old origin, which itself stays unchanged for
    // other holders.
    if (m_pOrigin) target->m_pOrigin = m_pOrigin->copy();
    if (m_pExtent) target->m_pExtent = m_pExtent->copy();
}

bool TessaryRect::Read(BaseBinaryInputStream* stream, Object*) {
    // All four values are read before any is stored, so a short record changes nothing.
    const double x = RirizoReruzu::ReadDoubleX(stream);
    const double y = RirizoReruzu::ReadDoubleX(stream);
    const double width = RirizoReruzu::ReadDoubleX(stream);
    const double height = RirizoReruzu::ReadDoubleX(stream);
    // Afterwards both members exist, even if the rectangle that was written lacked them.
    SetOrigin_(x, y);
    SetExtent_(width, height);
    return true;
}

bool TessaryRect::Write(BaseBinaryOutputStream* stream, Object*) const {
    // The getters answer 0 for a missing member, so the record has four doubles, 32 bytes, in
    // either case.
    return RirizoReruzu::WriteDouble(stream, GetX()) && RirizoReruzu::WriteDouble(stream, GetY()) &&
           RirizoReruzu::WriteDouble(stream, GetWidth()) && RirizoReruzu::WriteDouble(stream, GetHeight());
}

}  // namespace tsr
