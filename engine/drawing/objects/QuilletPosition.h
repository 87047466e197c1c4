#pragma once
// Two small value objects of the drawing model: a pair of doubles (a corner, an end point, an
// extent) and a rectangle made of an optional origin and an optional extent.
#include <cstdint>

#include "platform/foundation/Object.h"
#include "platform/foundation/SmallObjectPool.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class QuilletPosition final : public Object {
public:
    // Every shape has two (its corners).
    TSR_SMALL_OBJECT_POOLED
    QuilletPosition() = default;

    double GetX() const { return m_ulX; }
    double GetY() const { return m_ulY; }
    // Both forms only store: a position has nobody to tell.
    void SetPosition(double x, double y) { SetPosition_(x, y); }
    void SetPosition_(double x, double y) {
        m_ulX = x;
        m_ulY = y;
    }
    Ref<QuilletPosition> copy() const;
    void Copy(QuilletPosition* target) const;

    uint32_t GetLength() const { return 16; }
    // The context is accepted for the callers' sake and not used.
    bool Read(BaseBinaryInputStream* stream, Object* context);
    bool Write(BaseBinaryOutputStream* stream, Object* context) const;

    double m_ulX = 0;
    double m_ulY = 0;
};

class TessaryRect : public Object {
public:
    TessaryRect() = default;

    double GetX() const { return m_pOrigin ? m_pOrigin->GetX() : 0; }
    double GetY() const { return m_pOrigin ? m_pOrigin->GetY() : 0; }
    double GetWidth() const { return m_pExtent ? m_pExtent->GetX() : 0; }
    double GetHeight() const { return m_pExtent ? m_pExtent->GetY() : 0; }
    void SetOrigin_(double x, double y);
    void SetExtent_(double width, double height);
    Ref<TessaryRect> copy() const;
    // Members this rectangle lacks leave the target's as they were.
    void Copy(TessaryRect* target) const;

    uint32_t GetLength() const { return 32; }
    bool Read(BaseBinaryInputStream* stream, Object* context);
    bool Write(BaseBinaryOutputStream* stream, Object* context) const;

    Ref<QuilletPosition> m_pOrigin;
    Ref<QuilletPosition> m_pExtent;
};

}  // namespace tsr
