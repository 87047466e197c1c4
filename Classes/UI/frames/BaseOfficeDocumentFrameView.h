#pragma once
// The view that shows one drawing object of a document: its frame in the container's points, the
// object it shows, its frame style and its scale. The least form the chart view needs: the
// selection, handles and touches of the frame views come with their own views.
#include <cstdint>

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"

namespace tsr {

class TessaryObjectBase;

class BaseOfficeDocumentFrameView : public Object {
public:
    explicit BaseOfficeDocumentFrameView(const Rect& frame);
    ~BaseOfficeDocumentFrameView() override;

    const Rect& frame() const { return m_frame; }
    void setFrame(const Rect& frame) { m_frame = frame; }

    // 0 none, 1 solid, 2 dotted.
    int32_t frameType() const { return m_iFrameType; }
    void setFrameType(int32_t type) { m_iFrameType = type; }

    float scaleFactor() const { return m_fScaleFactor; }
    virtual void setScaleFactor(float scale) { m_fScaleFactor = scale; }

    // The object shown; held by the view.
    TessaryObjectBase* GetQuilletObjectBase() const { return m_pQuilletObject.get(); }
    // The application's name for GetQuilletObjectBase (Classes/TsrAdaptors.cpp).
    TessaryObjectBase* quilletObjectBase() const;
    void SetQuilletObjectBase(TessaryObjectBase* object);

    // Logical units (inches on a slide) in view points: the top-level view's points per logical
    // unit when the view sits in one, else the scale factor; multiplied in double precision and
    // narrowed to float.
    float UnitFromLogicalUnit(double value) const {
        return float(value * double(m_fTopLevelUnits > 0 ? m_fTopLevelUnits : m_fScaleFactor));
    }
    // What the top-level view (a slide view: its width over the slide's) makes of one logical
    // unit; 0 for a view in none.
    void setTopLevelUnitsPerLogicalUnit(float units) { m_fTopLevelUnits = units; }

private:
    Rect m_frame;
    int32_t m_iFrameType = 0;
    float m_fScaleFactor = 1.0f;
    float m_fTopLevelUnits = 0;
    Ref<TessaryObjectBase> m_pQuilletObject;
};

}  // namespace tsr
