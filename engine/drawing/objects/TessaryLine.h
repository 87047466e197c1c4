#pragma once
// A line or connector: its two end handles, a connection point for bent and curved connectors,
// and an arrowhead at each end.
#include <cstdint>

#include "engine/drawing/objects/QuilletArrowhead.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"

namespace tsr {

class TessaryLine final : public TessaryGraphicObjectBase {
public:
    // Connector types: 0 straight, 1 curved, 2 bent.
    explicit TessaryLine(Object* parent) : TessaryGraphicObjectBase(parent) {}
    ~TessaryLine() override;

    Ref<TessaryObjectBase> GetObjectCopy() const override { return make<TessaryLine>(m_pParent); }
    void setContent(TessaryObjectBase* target) const override;
    void setContent_(TessaryObjectBase* target) const override;
    void SetupHandles() override;
    // Copies the line bits of the mask (0x2000 to 0x100000) through the writing setters.
    void SetupFromShape(TessaryGraphicObjectBase* source, uint32_t mask) override;
    // Exchanges the arrowhead objects; each keeps its own start flag.
    void SwitchEnds();

    int32_t GetConnectorType() const { return m_eConnectorType; }
    void SetConnectorType(int32_t type);
    // A new type drops the outline and the handle list, which hold a connection point or not.
    void SetConnectorType_(int32_t type);
    // True when the width is below the height to two decimal places.
    static bool GetVerticalFirst(double width, double height);
    double GetConnectionPoint() const { return m_dConnectionPoint; }
    void SetConnectionPoint(double ratio);
    // Held to 0 ... 1; a value that is not a number is not stored.
    void SetConnectionPoint_(double ratio);

    QuilletArrowhead* GetStartArrowhead();
    QuilletArrowhead* GetEndArrowhead();
    int32_t GetStartArrowheadStyle() { return GetStartArrowhead()->GetStyle(); }
    double GetStartArrowLength() { return GetStartArrowhead()->GetSideLength(); }
    double GetStartArrowWidth() { return GetStartArrowhead()->GetWidth(); }
    int32_t GetEndArrowheadStyle() { return GetEndArrowhead()->GetStyle(); }
    double GetEndArrowLength() { return GetEndArrowhead()->GetSideLength(); }
    double GetEndArrowWidth() { return GetEndArrowhead()->GetWidth(); }
    void SetStartArrowheadStyle(int32_t style) { GetStartArrowhead()->SetStyle(style); }
    void SetStartArrowLength(double length);
    void SetStartArrowWidth(double width);
    void SetEndArrowheadStyle(int32_t style) { GetEndArrowhead()->SetStyle(style); }
    void SetEndArrowLength(double length);
    void SetEndArrowWidth(double width);
    void SetStartArrowheadStyle_(int32_t style) { GetStartArrowhead()->SetStyle_(style); }
    void SetStartArrowLength_(double length) { GetStartArrowhead()->SetSideLength_(length); }
    void SetStartArrowWidth_(double width) { GetStartArrowhead()->SetWidth_(width); }
    void SetEndArrowheadStyle_(int32_t style) { GetEndArrowhead()->SetStyle_(style); }
    void SetEndArrowLength_(double length) { GetEndArrowhead()->SetSideLength_(length); }
    void SetEndArrowWidth_(double width) { GetEndArrowhead()->SetWidth_(width); }

    uint32_t GetLength() const override;
    bool Read(BaseBinaryInputStream* stream, Object* context) override;
    bool Write(BaseBinaryOutputStream* stream, Object* context) const override;

    int32_t m_eConnectorType = 0;
    double m_dConnectionPoint = 0;
    Ref<QuilletArrowhead> m_pStartArrowhead;
    Ref<QuilletArrowhead> m_pEndArrowhead;

protected:
    void DoSetupPaths() override;
};

}  // namespace tsr
