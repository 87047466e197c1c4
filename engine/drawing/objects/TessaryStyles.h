#pragma once
// The outline and fill of a drawn shape, and a colour held as an object. The plain setters write
// the change through the shape's document before storing it; the forms ending in an underscore
// only store.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class TessaryGraphicObjectBase;

class TessaryLineStyle : public Object {
public:
    explicit TessaryLineStyle(TessaryGraphicObjectBase* shape) : m_pShape(shape) {}

    bool GetHasLine() const { return m_bHasLine; }
    uint32_t GetColor_() const { return m_color | 0xFF; }
    double GetThickness() const { return m_dThickness_; }
    int32_t GetStyle() const { return m_lineStyle; }
    double GetOpacity() const { return m_dOpacity; }
    void SetHasLine_(bool flag) { m_bHasLine = flag; }
    void SetColor_(uint32_t rgba) { m_color = rgba | 0xFF; }
    void SetThickness_(double points) { m_dThickness_ = points; }
    void SetStyle_(int32_t style) { m_lineStyle = style; }
    void SetOpacity_(double opacity) { m_dOpacity = opacity; }
    void SetHasLine(bool flag);
    void SetColor(uint32_t clientColor);
    // Leaves marking the shape changed to its caller.
    void SetThickness(double points);
    void SetStyle(int32_t style);
    void SetOpacity(double opacity);

    uint32_t GetLength() const { return 23; }
    bool Read(BaseBinaryInputStream* stream, Object* context);
    bool Write(BaseBinaryOutputStream* stream, Object* context) const;

    TessaryGraphicObjectBase* m_pShape;  // not held
    bool m_bHasLine = false;
    uint32_t m_color = 0x000000FF;
    double m_dThickness_ = 0.75;
    int32_t m_lineStyle = 0;
    double m_dOpacity = 1.0;
};

class TessaryFillStyle : public Object {
public:
    explicit TessaryFillStyle(TessaryGraphicObjectBase* parent) : m_pParent(parent) {}

    int32_t GetFillType() const { return m_fillType; }
    uint32_t GetColor_() const { return m_color; }
    double GetOpacity() const { return m_dOpacity; }
    void SetFillType_(int32_t type) { m_fillType = type; }
    void SetColor_(uint32_t rgba) { m_color = rgba; }
    void SetOpacity_(double opacity) { m_dOpacity = opacity; }
    void SetFillType(int32_t type);
    void SetColor(uint32_t rgba);
    void SetOpacity(double opacity);
    Ref<TessaryFillStyle> copy() const;
    void setContent_(TessaryFillStyle* target) const;

    // The picture of a picture fill is not carried: its length is written as 0, and a record that
    // holds picture bytes reads as failed.
    uint32_t GetLength() const { return m_fillType == 2 ? 18 : 14; }
    bool Read(BaseBinaryInputStream* stream, Object* context);
    bool Write(BaseBinaryOutputStream* stream, Object* context) const;

    TessaryGraphicObjectBase* m_pParent;  // not held
    int32_t m_fillType = 0;
    uint32_t m_color = 0xFFFFFF00;
    double m_dOpacity = 1.0;
};

class TessaryColor : public Object {
public:
    explicit TessaryColor(uint32_t rgba = 0) : m_color(rgba) {}
    uint32_t m_color;
};

}  // namespace tsr
