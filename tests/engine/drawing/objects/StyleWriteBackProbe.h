#pragma once
// A shape's owner whose write-back interface records each fill and line call with its value, and
// what the shape's fill and line held when the call arrived, so a test sees the order of calls and
// change marks and that every call came before the value was stored.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/officeart/OfficeProtocolInfo.h"

namespace tsr::testing {

// The fill and line values of a shape, as one text to compare.
inline std::string StyleSnapshot(TessaryGraphicObjectBase* shape) {
    TessaryFillStyle* fill = shape->GetFillStyle();
    TessaryLineStyle* line = shape->GetLineStyle();
    char text[200];
    std::snprintf(text, sizeof text, "fill %d %08X %.15g %p line %d %08X %.15g %d %.15g", fill->GetFillType(),
                  fill->GetColor_(), fill->GetOpacity(), static_cast<void*>(fill->GetImage()), line->GetHasLine(),
                  line->GetColor_(), line->GetThickness(), line->GetStyle(), line->GetOpacity());
    return text;
}

class StyleWriteBackProbe : public OfficeProtocolInfo {
public:
    void SetShapeFillType(TessaryObjectBase* s, int32_t v) override { note(s, "SetShapeFillType", std::to_string(v)); }
    void SetShapeFillColor(TessaryObjectBase* s, uint32_t v) override { note(s, "SetShapeFillColor", hex(v)); }
    void SetShapeFillOpacity(TessaryObjectBase* s, double v) override { note(s, "SetShapeFillOpacity", num(v)); }
    void SetShapeHasLine(TessaryObjectBase* s, bool v) override { note(s, "SetShapeHasLine", v ? "true" : "false"); }
    void SetShapeLineColor(TessaryObjectBase* s, uint32_t v) override { note(s, "SetShapeLineColor", hex(v)); }
    void SetShapeLineThickness(TessaryObjectBase* s, double v) override { note(s, "SetShapeLineThickness", num(v)); }
    void SetShapeLineStyle(TessaryObjectBase* s, int32_t v) override {
        note(s, "SetShapeLineStyle", std::to_string(v));
    }
    void SetShapeLineOpacity(TessaryObjectBase* s, double v) override { note(s, "SetShapeLineOpacity", num(v)); }

    std::vector<std::string> m_log;  // "Name(value)" or "dirty", in order
    std::vector<std::string> m_snapshotsAtCall;  // StyleSnapshot when each call arrived
    std::vector<TessaryObjectBase*> m_shapesCalled;  // the shape each call named

private:
    static std::string hex(uint32_t v) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%08X", v);
        return text;
    }
    static std::string num(double v) {
        char text[40];
        std::snprintf(text, sizeof text, "%.15g", v);
        return text;
    }
    void note(TessaryObjectBase* shape, const char* name, const std::string& value) {
        m_log.push_back(std::string(name) + "(" + value + ")");
        m_shapesCalled.push_back(shape);
        auto* graphic = cast<TessaryGraphicObjectBase>(shape);
        m_snapshotsAtCall.push_back(graphic ? StyleSnapshot(graphic) : "not a drawn shape");
    }
};

// A parentless group that hands the probe to its members and notes their change marks in its log.
class StyleProbeOwner : public TessaryObjectGroup {
public:
    StyleProbeOwner() : TessaryObjectGroup(nullptr, false), m_pProbe(make<StyleWriteBackProbe>()) {}
    OfficeProtocolInfo* GetProtocolInfo() const override { return m_pProbe.get(); }
    void SetParentDirty() override { m_pProbe->m_log.push_back("dirty"); }

    StyleWriteBackProbe* Probe() const { return m_pProbe.get(); }

private:
    Ref<StyleWriteBackProbe> m_pProbe;
};

}  // namespace tsr::testing
