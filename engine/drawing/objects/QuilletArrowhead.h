#pragma once
// The arrowhead at one end of a line: style, length and width, written through to the document's
// kept records and carried in the line's stream.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class TessaryGraphicObjectBase;

class QuilletArrowhead : public Object {
public:
    // Styles: 0 none, 1 triangle, 2 stealth, 3 diamond, 4 oval, 5 open arrow.
    QuilletArrowhead(TessaryGraphicObjectBase* line, bool isStart) : m_pParent(line), m_bLineStart(isStart) {}

    int32_t GetStyle() const { return m_style; }
    double GetSideLength() const { return m_length; }
    double GetWidth() const { return m_width; }
    void SetStyle_(int32_t style) { m_style = style; }
    void SetSideLength_(double length) { m_length = length; }
    void SetWidth_(double width) { m_width = width; }
    // Writes through and marks the line changed.
    void SetStyle(int32_t style);
    // Write through only; the line's own setter marks it changed.
    void SetSideLength(double length);
    void SetWidth(double width);

    // A copy keeps only the style: length and width start again at their defaults.
    Ref<QuilletArrowhead> copy() const;
    void setContent(QuilletArrowhead* target) const;

    uint32_t GetLength() const { return 19; }
    bool Read(BaseBinaryInputStream* stream, Object* context);
    bool Write(BaseBinaryOutputStream* stream, Object* context) const;

    TessaryGraphicObjectBase* m_pParent;  // the line, not held
    bool m_bLineStart;
    int32_t m_style = 0;
    double m_length = 0.2;
    double m_width = 0.2;
};

}  // namespace tsr
