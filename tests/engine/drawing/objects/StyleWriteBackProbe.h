#pragma once
// A recording write-back interface that also notes what the shape's fill and line held when each
// of their calls arrived, so a test sees that every call came before the value was stored, and an
// owner that hands it out and records change marks into the same log.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "tests/support/drawing/RecordingProtocolInfo.h"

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

class StyleWriteBackProbe : public RecordingProtocolInfo {
public:
    void SetShapeFillType(TessaryObjectBase* s, int32_t v) override {
        see(s), RecordingProtocolInfo::SetShapeFillType(s, v);
    }
    void SetShapeFillColor(TessaryObjectBase* s, uint32_t v) override {
        see(s), RecordingProtocolInfo::SetShapeFillColor(s, v);
    }
    void SetShapeFillOpacity(TessaryObjectBase* s, double v) override {
        see(s), RecordingProtocolInfo::SetShapeFillOpacity(s, v);
    }
    void SetShapeHasLine(TessaryObjectBase* s, bool v) override {
        see(s), RecordingProtocolInfo::SetShapeHasLine(s, v);
    }
    void SetShapeLineColor(TessaryObjectBase* s, uint32_t v) override {
        see(s), RecordingProtocolInfo::SetShapeLineColor(s, v);
    }
    void SetShapeLineThickness(TessaryObjectBase* s, double v) override {
        see(s), RecordingProtocolInfo::SetShapeLineThickness(s, v);
    }
    void SetShapeLineStyle(TessaryObjectBase* s, int32_t v) override {
        see(s), RecordingProtocolInfo::SetShapeLineStyle(s, v);
    }
    void SetShapeLineOpacity(TessaryObjectBase* s, double v) override {
        see(s), RecordingProtocolInfo::SetShapeLineOpacity(s, v);
    }

    std::vector<std::string> m_snapshotsAtCall;  // StyleSnapshot when each call arrived

private:
    void see(TessaryObjectBase* shape) {
        auto* graphic = cast<TessaryGraphicObjectBase>(shape);
        m_snapshotsAtCall.push_back(graphic ? StyleSnapshot(graphic) : "not a drawn shape");
    }
};

// A parentless group that hands the probe to its members and notes their change marks in its log.
class StyleProbeOwner : public TessaryObjectGroup {
public:
    StyleProbeOwner() : TessaryObjectGroup(nullptr, false), m_pProbe(make<StyleWriteBackProbe>()) {}
    OfficeProtocolInfo* GetProtocolInfo() const override { return m_pProbe.get(); }
    void SetParentDirty() override { m_pProbe->NoteDirty(); }

    StyleWriteBackProbe* Probe() const { return m_pProbe.get(); }
    std::vector<std::string> Texts() const { return m_pProbe->Texts(); }

private:
    Ref<StyleWriteBackProbe> m_pProbe;
};

}  // namespace tsr::testing
