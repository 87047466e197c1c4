#pragma once
// The outline of a drawn shape. The plain setters write the change through the shape's document
// before storing it; the forms ending in an underscore only store, for readers.
#include <cstdint>

#include "platform/foundation/Object.h"
#include "platform/foundation/SmallObjectPool.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class TessaryGraphicObjectBase;

// Dash styles.
enum : int32_t {
    kTessaryLineSolid = 0,
    kTessaryLineSquareDots = 1,
    kTessaryLineDashed = 2,
    kTessaryLineLongDashes = 3,
    kTessaryLineRoundDots = 4,
};

class TessaryLineStyle final : public Object {
public:
    TSR_SMALL_OBJECT_POOLED
    explicit TessaryLineStyle(TessaryGraphicObjectBase* shape) : m_pShape(shape) {}

    bool GetHasLine() const { return m_bHasLine; }
    void SetHasLine(bool flag);
    void SetHasLine_(bool flag) { m_bHasLine = flag; }
    // The colour in the client's form; the forms ending in an underscore take and give 0xRRGGBBAA,
    // with the alpha byte always 0xFF: transparency is the opacity's.
    uint32_t GetColor() const;
    uint32_t GetColor_() const { return m_color | 0xFF; }
    void SetColor(uint32_t clientColor);
    void SetColor_(uint32_t rgba) { m_color = rgba | 0xFF; }
    double GetThickness() const { return m_dThickness_; }
    // Leaves marking the shape changed to its caller.
    void SetThickness(double points);
    void SetThickness_(double points) { m_dThickness_ = points; }
    int32_t GetStyle() const { return m_lineStyle; }
    void SetStyle(int32_t style);
    void SetStyle_(int32_t style) { m_lineStyle = style; }
    double GetOpacity() const { return m_dOpacity; }
    void SetOpacity(double opacity);
    void SetOpacity_(double opacity) { m_dOpacity = opacity; }
    // The colour, and its alpha byte as the opacity.
    void SetColorWithOpacity_(uint32_t rgba) {
        SetColor_(rgba);
        SetOpacity_((rgba & 0xFF) / 255.0);
    }

    // A line style for the same shape.
    Ref<TessaryLineStyle> copy() const;
    // Copies everything but the dash style, which stays the target's own.
    void setContent(TessaryLineStyle* target) const;

    static uint32_t GetLength() { return 23; }
    bool Read(BaseBinaryInputStream* stream, Object* context);
    bool Write(BaseBinaryOutputStream* stream, Object* context) const;

    TessaryGraphicObjectBase* m_pShape;  // not held; may be none
    bool m_bHasLine = false;
    uint32_t m_color = 0x000000FF;
    double m_dThickness_ = 0.75;
    int32_t m_lineStyle = kTessaryLineSolid;
    double m_dOpacity = 1.0;
};

}  // namespace tsr
